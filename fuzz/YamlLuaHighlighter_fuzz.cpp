// Random lines through the YAML and the Lua highlighter, each starting from a random range: every
// Next before the end of a line moves on within the line, and every line ends.
#include "editor/highlighters/SynHighlighterLua.h"
#include "editor/highlighters/SynHighlighterYAML.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{

void Scan(framework::TSynCustomHighlighter& highlighter, std::string_view text, std::intptr_t range)
{
    highlighter.SetRange(range);
    size_t start = 0;
    int number = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        highlighter.SetLine(line, number++);
        int reached = 0;
        size_t steps = 0;
        while (!highlighter.GetEol())
        {
            const char* token = nullptr;
            int length = 0;
            highlighter.GetTokenEx(token, length);
            const int position = highlighter.GetTokenPos();
            if (length <= 0 || position < reached ||
                static_cast<size_t>(position) + static_cast<size_t>(length) > line.size() ||
                token != line.data() + position || ++steps > line.size())
            {
                std::fprintf(stderr, "a token that does not move on at %d, length %d\n", position, length);
                std::abort();
            }
            highlighter.GetTokenAttribute();
            reached = position + length;
            highlighter.Next();
        }
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    std::uint64_t range = 0;
    std::memcpy(&range, data, sizeof range);
    const std::string_view text(reinterpret_cast<const char*>(data) + 8, size - 8);
    editor::highlighters::TSynYAMLSyn yaml;
    Scan(yaml, text, static_cast<std::intptr_t>(range));
    yaml.GetDefaultAttribute(4);
    editor::highlighters::TSynLuaSyn lua;
    Scan(lua, text, static_cast<std::intptr_t>(range));
    return 0;
}
