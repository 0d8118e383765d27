// Text to number and back as the run-time library reads them: decimal, "$" or "0x" hexadecimal,
// the Boolean words, and floating-point numbers with the settings' decimal separator.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl
{

// Leading blanks and a sign are allowed; "$1F", "0x1F" and "x1F" are hexadecimal and may use the
// full unsigned range (reading back a negative value written as hex). Anything else, trailing text
// or a value out of range fails.
bool TryStrToInt64(std::string_view text, int64_t& value) noexcept;
bool TryStrToInt(std::string_view text, int32_t& value) noexcept;
int64_t StrToInt64Def(std::string_view text, int64_t fallback) noexcept;
int32_t StrToIntDef(std::string_view text, int32_t fallback) noexcept;

// "true"/"false" in any case, or a number (0 false, anything else true).
bool TryStrToBool(std::string_view text, bool& value) noexcept;
bool StrToBoolDef(std::string_view text, bool fallback) noexcept;

// Blanks around the number are allowed; the decimal separator is the settings' one.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings) noexcept;
double StrToFloatDef(std::string_view text, double fallback, const TFormatSettings& settings) noexcept;
// The shortest text that reads back as the same value (at most 15 significant digits, as the
// run-time library writes them).
std::string FloatToStr(double value, const TFormatSettings& settings);

} // namespace rtl
