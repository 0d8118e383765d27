/*
 * Finds the line break style of a text, joins a range of lines and fills GUIDs. The three services
 * share no state; the GUID one tries the system generator first and falls back to random numbers.
 */
#include "foundation/TextUtils.h"

#include <algorithm>
#include <random>

namespace foundation
{

rtl::TextLineBreakStyle DetectLineBreakStyle(std::string_view text) noexcept
{
    using rtl::TextLineBreakStyle;
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return TextLineBreakStyle::CRLF;
    if (text[at] == '\n')
        return TextLineBreakStyle::LF;
    // A CR at the very end has no next byte to read and counts as CR.
    return at + 1 < text.size() && text[at + 1] == '\n' ? TextLineBreakStyle::CRLF : TextLineBreakStyle::CR;
}

std::string GetTextRange(std::span<const std::string> lines, int first, int last, rtl::TextLineBreakStyle style)
{
    const std::string_view lineBreak = rtl::LineBreakText(style);
    std::string out;
    const int count = static_cast<int>(lines.size());
    for (int i = std::max(first, 0); i <= last && i < count; ++i)
    {
        out += lines[static_cast<size_t>(i)];
        out += lineBreak;
    }
    return out;
}

void NewGuid(Guid& guid)
{
    if (SystemNewGuid(guid))
        return;
    std::random_device device;
    std::mt19937 generator(device());
    // The distributions draw uint32_t and the results are narrowed, because the standard does not
    // allow uint8_t as their type.
    guid.data1 = std::uniform_int_distribution<uint32_t>(0, 590686429)(generator);
    guid.data2 = static_cast<uint16_t>(std::uniform_int_distribution<uint32_t>(0, 0xFFFE)(generator));
    guid.data3 = static_cast<uint16_t>(std::uniform_int_distribution<uint32_t>(0, 0xFFFE)(generator));
    for (uint8_t& byte : guid.data4)
        byte = static_cast<uint8_t>(std::uniform_int_distribution<uint32_t>(0, 0xFE)(generator));
}

} // namespace foundation
