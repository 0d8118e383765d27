// The stock highlighters over a big text: freedesktop.org.xml and the program's sources joined into
// one text of at least 20 MB, styled line by line through the highlighters' line interface by
// TSynXMLSyn and TSynCppSyn (every token's attribute taken, as a painter takes it), against a bare
// loop over the same lines that finds every "<" and ">" or cuts at blanks and punctuation (the
// floor). Each is taken three times in turns and the best kept. Goal: at most 3 times the floor.
// Beside it the lexer alone styles the whole text in one call (StyleText), which shows how much of
// the time is Lexilla's and how much the line interface's.
//
//   stock_highlighters_bench [freedesktop.org.xml [source folder]]
#include "editor/highlighters/StockHighlighters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string_view> Lines(const std::string& text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The floor: a pass that looks at every byte once and cuts where a tokeniser would.
size_t Floor(const std::vector<std::string_view>& lines, bool markup)
{
    size_t cuts = 0;
    for (std::string_view line : lines)
    {
        for (char c : line)
        {
            if (markup)
                cuts += c == '<' || c == '>';
            else
                cuts += c == ' ' || c == '\t' || c == ';' || c == ',' || c == '(' || c == ')' || c == '{' || c == '}' ||
                        c == '.' || c == '=' || c == '*' || c == '"';
        }
    }
    return cuts;
}

size_t Style(framework::TSynCustomHighlighter& highlighter, const std::vector<std::string_view>& lines)
{
    size_t tokens = 0;
    highlighter.ResetRange();
    int number = 0;
    for (std::string_view line : lines)
    {
        highlighter.SetLine(line, number++);
        while (!highlighter.GetEol())
        {
            tokens += highlighter.GetTokenAttribute() != nullptr;
            highlighter.Next();
        }
    }
    return tokens;
}

size_t LexWhole(const framework::TSynLexillaHighlighter& highlighter, const std::string& text)
{
    return static_cast<unsigned char>(highlighter.StyleText(text).back());
}

template <class Work> double Best(Work work, size_t& result)
{
    double best = 1e30;
    for (int round = 0; round < 3; ++round)
    {
        const auto start = Clock::now();
        result = work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path xmlFile = argc > 1 ? argv[1] : "/usr/share/mime/packages/freedesktop.org.xml";
    const fs::path sources = argc > 2 ? fs::path(argv[2]) : fs::path(RAVLEN_SOURCE_DIR) / "src";
    const std::string xml = ReadFile(xmlFile);
    std::string code;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(sources, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        const std::string extension = it->path().extension().string();
        if (extension == ".cpp" || extension == ".h")
            code += ReadFile(it->path());
    }
    if (xml.empty() || code.empty())
    {
        std::printf("no text: %s or %s is missing\n", xmlFile.string().c_str(), sources.string().c_str());
        return 1;
    }
    // Both texts grow to at least 20 MB by repeating themselves.
    std::string xmlText = xml;
    while (xmlText.size() < (20u << 20))
        xmlText += xml;
    std::string codeText = code;
    while (codeText.size() < (20u << 20))
        codeText += code;
    const struct
    {
        const char* name;
        const std::string& text;
        bool markup;
    } runs[] = {{"TSynXMLSyn over freedesktop.org.xml", xmlText, true}, {"TSynCppSyn over src/", codeText, false}};
    for (const auto& run : runs)
    {
        const std::vector<std::string_view> lines = Lines(run.text);
        editor::highlighters::TSynXMLSyn xmlHighlighter;
        editor::highlighters::TSynCppSyn cppHighlighter;
        framework::TSynLexillaHighlighter& highlighter =
            run.markup ? static_cast<framework::TSynLexillaHighlighter&>(xmlHighlighter) : cppHighlighter;
        size_t cuts = 0;
        size_t tokens = 0;
        double floor = 1e30;
        double styled = 1e30;
        double whole = 1e30;
        size_t lastStyle = 0;
        for (int turn = 0; turn < 3; ++turn)
        {
            floor = std::min(floor, Best([&] { return Floor(lines, run.markup); }, cuts));
            styled = std::min(styled, Best([&] { return Style(highlighter, lines); }, tokens));
            whole = std::min(whole, Best([&] { return LexWhole(highlighter, run.text); }, lastStyle));
        }
        const double megabytes = static_cast<double>(run.text.size()) / (1 << 20);
        std::printf("%s: %.1f MB, %zu lines, %zu tokens; styled %.3f s (%.0f MB/s), floor %.3f s (%zu cuts), "
                    "ratio %.2f (goal at most 3)\n",
                    run.name, megabytes, lines.size(), tokens, styled, megabytes / styled, floor, cuts, styled / floor);
        std::printf("  the lexer alone over the whole text in one call: %.3f s (%.0f MB/s), %.2f times the floor\n",
                    whole, megabytes / whole, whole / floor);
    }
    return 0;
}
