// Date and time values as the program stores them (days since 1899-12-30, the time as the
// fraction) and FormatDateTime with the run-time library's pattern letters.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl
{

using TDateTime = double;

// Raise EConvertError for a date or time that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime& result) noexcept;
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) noexcept;

struct DecodedDateTime
{
    int year, month, day;
    int hour, minute, second, millisecond;
    int dayOfWeek; // 1 Sunday .. 7 Saturday
};
DecodedDateTime DecodeDateTime(TDateTime value) noexcept;
bool IsLeapYear(int year) noexcept;

// Pattern letters (case-insensitive): c (short date, and the long time unless it is midnight),
// d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn,
// s ss, z zzz, t tt, am/pm a/p ampm (which make h 12-hour), '/' and ':' (the separators), and
// text in double or single quotes. Anything else is copied.
std::string FormatDateTime(std::string_view pattern, TDateTime value, const TFormatSettings& settings);
std::string FormatDateTime(std::string_view pattern, TDateTime value);

} // namespace rtl
