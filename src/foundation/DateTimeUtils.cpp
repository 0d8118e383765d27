/*
 * Converts between calendar fields, day-based date-times, Windows file times, Unix times and
 * packed DOS times, and helps to read and compare listed dates. A date-time counts days from
 * 1899-12-30 with the time of day as its fraction; before that day the fraction still counts
 * forward in time but is subtracted, which encoding and decoding must treat alike. Calendar work
 * goes through day numbers relative to 1970, and local times reach Unix time by way of file time.
 */
#include "foundation/DateTimeUtils.h"

#include "platform/rtl/AsciiCase.h"

#include <algorithm>
#include <cmath>

namespace foundation
{
namespace
{

constexpr int64_t kMillisecondsPerDay = 86400000;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back (H. Hinnant's
// algorithms, exact for every year a double can carry).
int64_t DaysFromCivil(int64_t year, int month, int day) noexcept
{
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before. For 1970-01-01 this gives year 1969, day 306 of that year, and a result of
    // 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, DateTimeFields& fields) noexcept
{
    days += 719468;
    // Subtracting 146096 from a negative number first makes the division round down, so the day
    // within the 400-year era is never negative.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month index 0 is March; 10 and 11 are January and February, for which the year is moved on
    // by one below.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    fields.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    fields.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    fields.year = static_cast<int>(yearOfEra + era * 400 + (fields.month <= 2 ? 1 : 0));
}

// The value is -25569, the distance from 1970-01-01 back to day 0 of a date-time.
const int64_t kDateTimeEpochDays = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

int DaysInMonth(int year, int month) noexcept
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is clamped to keep the index inside the table, so 0 counts as January and 13 as
    // December.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[std::clamp(month, 1, 12) - 1];
}

TDateTime EncodeDateTime(const DateTimeFields& f) noexcept
{
    const auto days = static_cast<double>(DaysFromCivil(f.year, f.month, f.day) - kDateTimeEpochDays);
    const double time =
        static_cast<double>(((f.hour * 60 + f.minute) * 60 + f.second) * 1000 + f.millisecond) / kMillisecondsPerDay;
    // 06:00 on 1899-12-29 is day -1 with a time of 0.25 and becomes -1.25, not -0.75.
    return days >= 0 ? days + time : days - time;
}

DateTimeFields DecodeDateTime(TDateTime dateTime) noexcept
{
    // Rounded to the millisecond, like the values were made.
    const double wholeDays = std::trunc(dateTime);
    auto milliseconds = static_cast<int64_t>(std::llround(std::fabs(dateTime - wholeDays) * kMillisecondsPerDay));
    auto days = static_cast<int64_t>(wholeDays);
    // Rounding can yield a full day: 1.9999999999 gives 86400000 milliseconds, which become
    // midnight of day 2 instead of hour 24.
    if (milliseconds >= kMillisecondsPerDay)
    {
        milliseconds -= kMillisecondsPerDay;
        days += dateTime >= 0 ? 1 : -1;
    }
    DateTimeFields fields;
    CivilFromDays(days + kDateTimeEpochDays, fields);
    fields.millisecond = static_cast<int>(milliseconds % 1000);
    fields.second = static_cast<int>(milliseconds / 1000 % 60);
    fields.minute = static_cast<int>(milliseconds / 60000 % 60);
    fields.hour = static_cast<int>(milliseconds / 3600000);
    return fields;
}

TDateTime FileTimeToUniversalDateTime(uint64_t fileTime) noexcept
{
    // Whole days and the rest apart, so that the time of day keeps its precision.
    const auto days = static_cast<double>(fileTime / kFileTimeUnitsPerDay) - kFileTimeEpochToDateTimeEpochDays;
    const double time = static_cast<double>(fileTime % kFileTimeUnitsPerDay) / kFileTimeUnitsPerDay;
    return days >= 0 ? days + time : days - time;
}

uint64_t UniversalDateTimeToFileTime(TDateTime dateTime) noexcept
{
    const double wholeDays = std::trunc(dateTime);
    const double time = std::fabs(dateTime - wholeDays);
    // The time is added whatever the sign, as a file time simply counts upwards: -1.25 is one day
    // before the epoch day plus a quarter.
    const double days = wholeDays + kFileTimeEpochToDateTimeEpochDays;
    const double units = std::round((days + time) * static_cast<double>(kFileTimeUnitsPerDay));
    // Written as a negation so that a NaN gives 0 too, like dates at or before the start of file
    // times.
    if (!(units > 0))
        return 0;
    // The literal rounds to 2 to the power of 64 as a double. Converting a value that large to the
    // integer type would be undefined, so it is capped first.
    if (units >= 18446744073709551615.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(units);
}

int64_t FileTimeToUnixTime(uint64_t fileTime) noexcept
{
    // Times before 1970 become 0; the unsigned subtraction below would wrap around for them.
    if (fileTime < kUnixEpochFileTime)
        return 0;
    return static_cast<int64_t>((fileTime - kUnixEpochFileTime) / 10000000);
}

uint64_t UnixTimeToFileTime(int64_t unixTime) noexcept
{
    constexpr int64_t kEarliest = -static_cast<int64_t>(kUnixEpochFileTime / 10000000);
    constexpr auto kLatest = static_cast<int64_t>((UINT64_MAX - kUnixEpochFileTime) / 10000000);
    // Values that no file time can hold give the 1970 epoch. The check also keeps the
    // multiplications in range and the negation below from overflowing.
    if (unixTime < kEarliest || unixTime > kLatest)
        return kUnixEpochFileTime;
    if (unixTime < 0)
        return kUnixEpochFileTime - static_cast<uint64_t>(-unixTime) * 10000000;
    return kUnixEpochFileTime + static_cast<uint64_t>(unixTime) * 10000000;
}

int64_t LocalDateTimeToUnixTime(TDateTime dateTime)
{
    return FileTimeToUnixTime(LocalDateTimeToFileTime(dateTime));
}

TDateTime DosDateTimeToDateTime(uint32_t d) noexcept
{
    // From the top, the fields are 7 bits of years since 1980, 4 of month, 5 of day, 5 of hour, 6
    // of minute and 5 of seconds halved. 0x58B16DAA is 2024-05-17 13:45:20.
    DateTimeFields f;
    f.year = static_cast<int>(d >> 25) + 1980;
    f.month = std::clamp(static_cast<int>((d >> 21) & 0x0F), 1, 12);
    // Needs the year and the clamped month first. A value of 0 becomes 1980-01-01 00:00:00.
    f.day = std::clamp(static_cast<int>((d >> 16) & 0x1F), 1, DaysInMonth(f.year, f.month));
    f.hour = std::min(static_cast<int>((d >> 11) & 0x1F), 23);
    f.minute = std::min(static_cast<int>((d >> 5) & 0x3F), 59);
    // The stored 30 and 31 would mean 60 and 62 seconds and are held at 59.
    const int twoSeconds = static_cast<int>(d & 0x1F);
    f.second = twoSeconds >= 30 ? 59 : twoSeconds * 2;
    return EncodeDateTime(f);
}

int ParseMonthName(std::string_view name, int defaultMonth) noexcept
{
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    // Only three-letter names count, in any case: "MAR" is 3, "March" gives the default.
    if (name.size() != 3)
        return defaultMonth;
    for (int i = 0; i < 12; ++i)
    {
        if (rtl::EqualsIgnoringAsciiCase(name, kMonths[i]))
            return i + 1;
    }
    return defaultMonth;
}

int ExpandTwoDigitYear(int year) noexcept
{
    if (year >= 100)
        return year;
    // 80 to 99 become 1980 to 1999, and 0 to 79 become 2000 to 2079.
    return year >= 80 ? 1900 + year : 2000 + year;
}

int AdjustHourByAmPm(int hour, std::string_view marker) noexcept
{
    if (marker.empty())
        return hour;
    // Only the first letter matters, so "p" and "PM" act alike. 12 a.m. becomes 0, 12 p.m. stays
    // 12 and 1 p.m. becomes 13.
    const char first = rtl::AsciiLowerCase(marker[0]);
    if (first == 'a' && hour == 12)
        return 0;
    if (first == 'p' && hour < 12)
        return hour + 12;
    return hour;
}

int CompareFileTimesTolerant(TDateTime a, TDateTime b, bool allowHourShift) noexcept
{
    // The tolerance is 3.1 seconds as a fraction of a day. Equality does not carry over: with
    // times 0, 3 and 6 seconds, the neighbours are equal but the first and last differ, so the
    // result is no strict sort order.
    constexpr double kTolerance = 3.1 / 86400;
    constexpr double kHour = 1.0 / 24;
    const double d = a - b;
    // Accepts a shift of one hour either way, within the same tolerance: 3603 seconds apart is
    // equal, 3604 is not.
    if (allowHourShift && (std::fabs(d - kHour) < kTolerance || std::fabs(d + kHour) < kTolerance))
        return 0;
    if (std::fabs(d) < kTolerance)
        return 0;
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

} // namespace foundation
