// The universal charset detector (uchardet): the whole text in, the charset it found out, as its name
// and the code page behind that name. Windows loads "libuchardet.dll" from the program folder once;
// native builds link the system's library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foundation
{

struct DetectedCharset
{
    // 0 when the name has no code page of its own (an unknown or empty answer).
    uint32_t codePage = 0;
    std::string name;
};

// The detector's answer for the text; nullopt when the detector is not available.
std::optional<DetectedCharset> RunCharsetDetector(std::string_view text);

// The code page of a charset name as the detector writes it ("WINDOWS-1253", "SHIFT_JIS", "EUC-KR"):
// ASCII letters compared without regard to case; 0 for names without one.
uint32_t CodePageOfCharsetName(std::string_view name);

namespace detail
{
// The kit's own calls: a text in, its charset name out (empty when it found none); nullopt when the
// kit is missing. Each platform provides it.
std::optional<std::string> DetectorCharsetName(std::string_view text);
} // namespace detail

} // namespace foundation
