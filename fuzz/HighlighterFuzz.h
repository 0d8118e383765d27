// One line through a highlighter for the highlighters' fuzz targets: every token must lie within the
// line after the one before it and GetTokenEx show the bytes GetTokenPos says, and the line
// must end; otherwise the run aborts. The tokens (position, length, kind) and the range it ends in.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace fuzzing
{

struct ScannedLine
{
    std::vector<int> tokens;
    std::intptr_t range = 0;
    bool operator==(const ScannedLine& other) const = default;
};

inline ScannedLine ScanLineChecked(framework::TSynCustomHighlighter& highlighter, std::string_view line, int number)
{
    ScannedLine scanned;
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
            static_cast<size_t>(position) + static_cast<size_t>(length) > line.size() || !token ||
            std::memcmp(token, line.data() + position, static_cast<size_t>(length)) != 0 || ++steps > line.size())
        {
            std::fprintf(stderr, "%s: a token that does not move on at %d, length %d\n",
                         highlighter.LanguageName().c_str(), position, length);
            std::abort();
        }
        highlighter.GetTokenAttribute();
        scanned.tokens.insert(scanned.tokens.end(), {position, length, highlighter.GetTokenKind()});
        reached = position + length;
        highlighter.Next();
    }
    scanned.range = highlighter.GetRange();
    return scanned;
}

// A text's lines, cut at LF only, so that CR and NUL reach the highlighters inside lines.
inline std::vector<std::string_view> FuzzLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (size_t start = 0;;)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

} // namespace fuzzing
