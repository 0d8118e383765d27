// Small text services: which line break a text uses, a range of lines as one text, and new GUIDs.
#pragma once

#include "platform/rtl/StringList.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace foundation
{

// The kind of the first line break; CR LF when the text has none.
rtl::TextLineBreakStyle DetectLineBreakStyle(std::string_view text) noexcept;

// Lines first..last (clamped to the list), each followed by the line break.
std::string GetTextRange(std::span<const std::string> lines, int first, int last, rtl::TextLineBreakStyle style);

struct Guid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

// A new GUID from the system; a random one when the system can't make one.
void NewGuid(Guid& guid);

// The system's GUID generator; false when it failed or there is none.
bool SystemNewGuid(Guid& guid) noexcept;

} // namespace foundation
