// The hash by which the differ compares lines: two lines count as equal exactly when their hashes are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation
{

// The zlib CRC-32 (start value 0) of the line's bytes, as a signed value, after the ignore options:
// ignoring white space drops every space and tab byte, ignoring case lower-cases the UTF-8 text.
int32_t LineHash(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace);
// The bytes LineHash hashes: the line after the ignore options.
std::string LineHashText(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace);

} // namespace foundation
