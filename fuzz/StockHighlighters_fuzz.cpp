// Random text through every stock lexer and the form files' highlighter, line by line from the top
// and again from a random line with the range kept there: every token moves on within its line, every
// line ends, and the second scan gives what the first gave from that line on.
#include "editor/highlighters/Highlighters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{

struct Scanned
{
    std::vector<int> tokens; // position, length and kind of each token, flat
    std::intptr_t range = 0;
    bool operator==(const Scanned& other) const = default;
};

Scanned ScanLine(framework::TSynCustomHighlighter& highlighter, std::string_view line, int number)
{
    Scanned scanned;
    highlighter.SetLine(line, number);
    int reached = 0;
    size_t steps = 0;
    while (!highlighter.GetEol())
    {
        const char* token = nullptr;
        int length = 0;
        highlighter.GetTokenEx(token, length);
        const int position = highlighter.GetTokenPos();
        if (length <= 0 || position < reached ||
            static_cast<size_t>(position) + static_cast<size_t>(length) > line.size() || ++steps > line.size())
        {
            std::fprintf(stderr, "%s: a token that does not move on at %d, length %d\n",
                         highlighter.LanguageName().c_str(), position, length);
            std::abort();
        }
        scanned.tokens.insert(scanned.tokens.end(), {position, length, highlighter.GetTokenKind()});
        reached = position + length;
        highlighter.Next();
    }
    scanned.range = highlighter.GetRange();
    return scanned;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 4096)
        return 0;
    const auto& classes = editor::highlighters::HighlighterClasses();
    // The first byte picks the class, the second the line to start again from.
    const auto classInfo = classes[data[0] % classes.size()];
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::vector<std::string_view> lines;
    for (size_t start = 0;;)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    auto fromTop = classInfo->create(nullptr);
    std::vector<Scanned> scanned;
    fromTop->ResetRange();
    for (size_t i = 0; i < lines.size(); ++i)
        scanned.push_back(ScanLine(*fromTop, lines[i], static_cast<int>(i)));
    const size_t from = data[1] % lines.size();
    auto fromKept = classInfo->create(nullptr);
    fromKept->SetRange(from == 0 ? 0 : scanned[from - 1].range);
    for (size_t i = from; i < lines.size(); ++i)
    {
        if (!(ScanLine(*fromKept, lines[i], static_cast<int>(i)) == scanned[i]))
        {
            std::fprintf(stderr, "%s: line %zu scans otherwise from its kept range\n", classInfo->languageName.c_str(),
                         i + 1);
            std::abort();
        }
    }
    return 0;
}
