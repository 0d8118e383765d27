// The three time forms the program meets: the system's file time (100-ns units since 1601-01-01
// UTC), Unix time (seconds since 1970-01-01 UTC) and the date-time value of display and comparison
// (days since 1899-12-30 as a double, the fraction the time of day). Also the packed DOS date-time of
// archive entries, helpers for parsing archiver listings and the tolerant comparison of file times.
#pragma once

#include <cstdint>
#include <string_view>

namespace foundation
{

using TDateTime = double;

constexpr uint64_t kUnixEpochFileTime = 116444736000000000ULL;
constexpr uint64_t kFileTimeUnitsPerDay = 864000000000ULL;
constexpr int kFileTimeEpochToDateTimeEpochDays = 109205; // from 1601-01-01 to 1899-12-30

struct DateTimeFields
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Calendar arithmetic (proleptic Gregorian). Before 1899-12-30 the value is negative: its whole part
// counts the days back and its fraction, taken as positive, is the time of day.
TDateTime EncodeDateTime(const DateTimeFields& fields) noexcept;
DateTimeFields DecodeDateTime(TDateTime dateTime) noexcept;
int DaysInMonth(int year, int month) noexcept;

// Between file time and a date-time on the same clock, without any time zone.
TDateTime FileTimeToUniversalDateTime(uint64_t fileTime) noexcept;
uint64_t UniversalDateTimeToFileTime(TDateTime dateTime) noexcept;

// Local time with the zone rules in effect on that date (a summer date gets daylight time even when
// read in winter). The native build has no system time zone: there local time is UTC.
TDateTime FileTimeToLocalDateTime(uint64_t fileTime);
inline TDateTime FileTimeToDateTime(uint64_t fileTime)
{
    return FileTimeToLocalDateTime(fileTime);
}
uint64_t LocalDateTimeToFileTime(TDateTime dateTime);
TDateTime UniversalToLocalDateTime(TDateTime dateTime);

// The zone's bias in minutes (UTC = local + bias), read once: with the daylight or standard bias of
// the moment it was read; 0 when the system can't tell.
int GetTimeZoneBias();

// 0 for a file time before 1970.
int64_t FileTimeToUnixTime(uint64_t fileTime) noexcept;
// The 1970 origin itself for a time that a file time can't hold (before 1601 or too late).
uint64_t UnixTimeToFileTime(int64_t unixTime) noexcept;
int64_t LocalDateTimeToUnixTime(TDateTime dateTime);

// Fields out of range are pulled in: month 0 is January, day 0 the first, 31 February the last day of
// February, hours above 23, minutes above 59 and seconds of 60 or more the last of their range.
TDateTime DosDateTimeToDateTime(uint32_t dosDateTime) noexcept;

// 1 to 12 for "Jan" to "Dec" in any ASCII case; `defaultMonth` for anything else.
int ParseMonthName(std::string_view name, int defaultMonth) noexcept;
// 80 to 99 become 1980 to 1999, 0 to 79 become 2000 to 2079; 100 and more stay.
int ExpandTwoDigitYear(int year) noexcept;
// "AM" turns 12 into 0, "PM" adds 12 to hours below 12 (by the first letter, in any case).
int AdjustHourByAmPm(int hour, std::string_view marker) noexcept;

// -1, 0 or 1; times less than 3.1 seconds apart are equal, and with `allowHourShift` also times one
// hour apart within that tolerance (daylight-saving changes, file systems that store local time).
int CompareFileTimesTolerant(TDateTime a, TDateTime b, bool allowHourShift) noexcept;

} // namespace foundation
