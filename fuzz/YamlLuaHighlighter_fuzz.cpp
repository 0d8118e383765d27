// Random lines through the YAML and the Lua highlighter, each starting from a random range: every
// Next before the end of a line moves on within the line, and every line ends.
#include "HighlighterFuzz.h"
#include "editor/highlighters/SynHighlighterLua.h"
#include "editor/highlighters/SynHighlighterYAML.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{

void Scan(framework::TSynCustomHighlighter& highlighter, std::string_view text, std::intptr_t range)
{
    highlighter.SetRange(range);
    int number = 0;
    for (std::string_view line : fuzzing::FuzzLines(text))
        fuzzing::ScanLineChecked(highlighter, line, number++);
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
