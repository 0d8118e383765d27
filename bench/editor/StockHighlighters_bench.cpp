// The stock highlighters over big texts: freedesktop.org.xml repeated, and C and C++ headers joined,
// each to at least 20 MB, styled line by line through the highlighters' line interface by TSynXMLSyn
// and TSynCppSyn (every token's attribute taken, as a painter takes it). Two yardsticks in the same
// run: Lexilla's lexer over the whole text in one call (StyleText; goal: the line interface at most
// 1.25 times it), and, natively, Debian's `highlight` over the same text with its output thrown away
// (goal: ahead of it). The line interface's tokens must be the lexer's style runs within 2 per cent,
// line by line, or the bench fails: a line interface that loses the state a line carries to the next
// shows there. Each timing of ours is the best of three turns; the tool runs once.
//
//   stock_highlighters_bench [freedesktop.org.xml [header folder]]
#include "editor/highlighters/StockHighlighters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The lexer's runs of one style inside each line, as the line interface cuts its tokens.
size_t LexWhole(const framework::TSynLexillaHighlighter& highlighter, const std::string& text)
{
    const std::string styles = highlighter.StyleText(text);
    size_t runs = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\n' && (i == 0 || text[i - 1] == '\n' || styles[i] != styles[i - 1]))
            ++runs;
    return runs;
}

// Seconds `highlight` takes over the text in a file, its output thrown away; negative when it failed
// or is not there.
double HighlightTool(const std::string& text, const char* syntax)
{
#ifdef _WIN32
    (void)text;
    (void)syntax;
    return -1;
#else
    const fs::path file = fs::temp_directory_path() / "stock-highlighters-bench.txt";
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    const std::string command = std::string("highlight --syntax=") + syntax +
                                " --out-format=html --inline-css --input='" + file.string() + "' > /dev/null 2>&1";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    fs::remove(file);
    return status == 0 ? seconds : -1;
#endif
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
    const fs::path headers = argc > 2 ? fs::path(argv[2]) : fs::path("/usr/include");
    const std::string xml = ReadFile(xmlFile);
    // The C headers and the C++ library's, which have no extension, in a fixed order.
    std::vector<fs::path> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(headers, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        const std::string extension = it->path().extension().string();
        if (it->is_regular_file(error) &&
            (extension == ".h" || (extension.empty() && it->path().string().find("/c++/") != std::string::npos)))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::string code;
    for (const fs::path& file : files)
    {
        if (code.size() >= (20u << 20))
            break;
        code += ReadFile(file);
        if (!code.empty() && code.back() != '\n')
            code += '\n';
    }
    if (xml.empty() || code.empty())
    {
        std::printf("no text: %s or %s is missing\n", xmlFile.string().c_str(), headers.string().c_str());
        return 1;
    }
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
        const char* syntax;
    } runs[] = {{"TSynXMLSyn over freedesktop.org.xml", xmlText, true, "xml"},
                {"TSynCppSyn over C and C++ headers", codeText, false, "cpp"}};
    bool wrong = false;
    for (const auto& run : runs)
    {
        const std::vector<std::string_view> lines = Lines(run.text);
        editor::highlighters::TSynXMLSyn xmlHighlighter;
        editor::highlighters::TSynCppSyn cppHighlighter;
        framework::TSynLexillaHighlighter& highlighter =
            run.markup ? static_cast<framework::TSynLexillaHighlighter&>(xmlHighlighter) : cppHighlighter;
        size_t tokens = 0;
        size_t styleRuns = 0;
        double styled = 1e30;
        double whole = 1e30;
        for (int turn = 0; turn < 3; ++turn)
        {
            styled = std::min(styled, Best([&] { return Style(highlighter, lines); }, tokens));
            whole = std::min(whole, Best([&] { return LexWhole(highlighter, run.text); }, styleRuns));
        }
        const double tool = HighlightTool(run.text, run.syntax);
        const double megabytes = static_cast<double>(run.text.size()) / (1 << 20);
        const double apart = std::abs(static_cast<double>(tokens) - static_cast<double>(styleRuns)) /
                             static_cast<double>(std::max<size_t>(styleRuns, 1));
        std::printf("%s: %.1f MB, %zu lines; line interface %.3f s (%.0f MB/s), %zu tokens\n", run.name, megabytes,
                    lines.size(), styled, megabytes / styled, tokens);
        std::printf("  the lexer over the whole text in one call: %.3f s, %zu style runs; ratio %.2f (goal at most "
                    "1.25)\n",
                    whole, styleRuns, styled / whole);
        if (tool > 0)
            std::printf("  highlight --syntax=%s: %.3f s; it takes %.1f times the line interface (goal above 1)\n",
                        run.syntax, tool, tool / styled);
        else
            std::printf("  highlight --syntax=%s: not measured (not installed, or not native)\n", run.syntax);
        if (apart > 0.02)
        {
            std::printf("  WRONG: the tokens are %.1f%% apart from the lexer's style runs\n", 100 * apart);
            wrong = true;
        }
    }
    return wrong ? 1 : 0;
}
