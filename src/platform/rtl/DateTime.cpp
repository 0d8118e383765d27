/*
 * Converts between calendar parts and a TDateTime, which counts days from 1899-12-30 with the time
 * of day as the fraction, and writes such values as text under a pattern. Encoding checks its
 * parts first; the Try forms return false for a bad part and the others throw EConvertError.
 * Formatting decodes the value once and then walks the pattern, looking up names, separators and
 * nested patterns in the settings. Encoding and decoding share the day offset and the month
 * lengths, so a change to either affects both directions.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"

#include <cctype>
#include <cmath>

namespace rtl
{

namespace
{

// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t kDateDelta = 693594;
constexpr double kMillisecondsPerDay = 86400000.0;

// The month must be 1 to 12, as it indexes the table directly.
int DaysInMonth(int year, int month) noexcept
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string TwoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Lowers the case of the text but not of the word, so the word must be given in lower case. The
// position must not lie beyond the end of the text, or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    }
    return true;
}

// Whether the pattern holds an AM/PM marker outside quotes: then hours count to 12.
bool UsesTwelveHours(std::string_view pattern)
{
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const char c = pattern[i];
        if (c == '"' || c == '\'')
        {
            const size_t end = pattern.find(c, i + 1);
            // An unclosed quotation mark makes the rest of the pattern literal, so no marker can
            // follow.
            if (end == std::string_view::npos)
                return false;
            i = end;
            continue;
        }
        if (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p") ||
            StartsWithNoCase(pattern, i, "ampm"))
            return true;
    }
    return false;
}

// Writes one decoded moment under a pattern. It keeps references, so the parts and the settings
// must outlive it.
class DateTimeFormatter
{
public:
    DateTimeFormatter(const DecodedDateTime& parts, const TFormatSettings& settings)
        : m_parts(parts)
        , m_settings(settings)
    {
    }

    // Reads the pattern as runs of the same letter in either case; the length of a run selects the
    // form. Each case may shorten the run to what it used, and the remainder is read again as a
    // new specifier. Nested patterns come back here one level deeper, which also ends the
    // recursion when a pattern names itself. The twelve-hour choice and the hour tracking belong
    // to one call, so a nested pattern decides them for itself.
    void Append(std::string& out, std::string_view pattern, int depth)
    {
        // The settings' own patterns may name each other; three levels are plenty for real ones.
        if (depth > 3)
            return;
        const bool twelveHours = UsesTwelveHours(pattern);
        bool afterHour = false;
        size_t i = 0;
        while (i < pattern.size())
        {
            const char c = pattern[i];
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            size_t run = 1;
            while (i + run < pattern.size() &&
                   std::toupper(static_cast<unsigned char>(pattern[i + run])) == static_cast<unsigned char>(upper))
                ++run;
            // Tells specifiers from literal text and separators, which leave the hour tracking
            // alone. That is how the "mm" in "hh:mm" still counts as following the hour despite
            // the colon.
            bool specifier = true;
            switch (upper)
            {
            case '"':
            case '\'':
            {
                const size_t end = pattern.find(c, i + 1);
                const size_t stop = end == std::string_view::npos ? pattern.size() : end;
                out += pattern.substr(i + 1, stop - i - 1);
                // Steps past the closing mark, or stops at the end of the pattern when there is
                // none.
                i = stop == pattern.size() ? stop : stop + 1;
                continue;
            }
            case '/':
                out += m_settings.dateSeparator;
                run = 1;
                specifier = false;
                break;
            case ':':
                out += m_settings.timeSeparator;
                run = 1;
                specifier = false;
                break;
            case 'A':
                run = AmPm(out, pattern, i);
                specifier = run > 0;
                if (!specifier)
                {
                    out += c;
                    // A single letter is consumed, since the next "a" may begin a marker: "aam/pm"
                    // writes "a" and then the marker's text.
                    run = 1;
                }
                break;
            case 'C':
                run = 1;
                Append(out, m_settings.shortDateFormat, depth + 1);
                // Midnight shows the date alone. Milliseconds do not count here, so a time of
                // 00:00:00.500 is left out as well.
                if (m_parts.hour != 0 || m_parts.minute != 0 || m_parts.second != 0)
                {
                    out += ' ';
                    Append(out, m_settings.longTimeFormat, depth + 1);
                }
                break;
            case 'D':
                run = run > 6 ? 6 : run;
                Day(out, run, depth);
                break;
            case 'M':
                // Directly after an hour "m" means minutes, otherwise the month. At 09:05 in March
                // "hh:mm" gives "09:05", but "mm" alone gives "03". "n" means minutes in either
                // place.
                if (afterHour)
                {
                    run = run > 2 ? 2 : run;
                    out += run == 2 ? TwoDigits(m_parts.minute) : std::to_string(m_parts.minute);
                    break;
                }
                run = run > 4 ? 4 : run;
                if (run == 1)
                    out += std::to_string(m_parts.month);
                else if (run == 2)
                    out += TwoDigits(m_parts.month);
                else if (run == 3)
                    out += m_settings.shortMonthNames[static_cast<size_t>(m_parts.month - 1)];
                else
                    out += m_settings.longMonthNames[static_cast<size_t>(m_parts.month - 1)];
                break;
            case 'Y':
                // One or two letters give the year within its century, 2024 as "24"; longer runs
                // give at least four digits, the year 800 as "0800".
                out += run <= 2 ? TwoDigits(m_parts.year % 100) : Padded(m_parts.year, 4);
                break;
            case 'H':
            {
                run = run > 2 ? 2 : run;
                int hour = m_parts.hour;
                if (twelveHours)
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                out += run == 2 ? TwoDigits(hour) : std::to_string(hour);
                break;
            }
            case 'N':
                run = run > 2 ? 2 : run;
                out += run == 2 ? TwoDigits(m_parts.minute) : std::to_string(m_parts.minute);
                break;
            case 'S':
                run = run > 2 ? 2 : run;
                out += run == 2 ? TwoDigits(m_parts.second) : std::to_string(m_parts.second);
                break;
            case 'Z':
                run = run >= 3 ? 3 : 1;
                out += run == 3 ? Padded(m_parts.millisecond, 3) : std::to_string(m_parts.millisecond);
                break;
            case 'T':
                run = run > 2 ? 2 : run;
                Append(out, run == 1 ? m_settings.shortTimeFormat : m_settings.longTimeFormat, depth + 1);
                break;
            default:
                out += pattern.substr(i, run);
                specifier = false;
                break;
            }
            if (specifier)
                afterHour = upper == 'H';
            i += run;
        }
    }

private:
    static std::string Padded(int value, size_t digits)
    {
        std::string text = std::to_string(value);
        if (text.size() < digits)
            text.insert(0, digits - text.size(), '0');
        return text;
    }

    void Day(std::string& out, size_t run, int depth)
    {
        // The day of the week counts from 1 for Sunday, while the name tables start at index 0.
        const size_t weekday = static_cast<size_t>(m_parts.dayOfWeek - 1);
        switch (run)
        {
        case 1:
            out += std::to_string(m_parts.day);
            break;
        case 2:
            out += TwoDigits(m_parts.day);
            break;
        case 3:
            out += m_settings.shortDayNames[weekday];
            break;
        case 4:
            out += m_settings.longDayNames[weekday];
            break;
        case 5:
            Append(out, m_settings.shortDateFormat, depth + 1);
            break;
        default:
            Append(out, m_settings.longDateFormat, depth + 1);
            break;
        }
    }

    // Writes the marker at `at` and returns its length, 0 when there is none. "am/pm" and "a/p"
    // keep the case they were written in; "ampm" shows the settings' texts.
    size_t AmPm(std::string& out, std::string_view pattern, size_t at)
    {
        // Noon counts as pm and midnight as am. The test needs the 24-hour value, which the
        // twelve-hour display leaves unchanged in the parts.
        const bool pm = m_parts.hour >= 12;
        if (StartsWithNoCase(pattern, at, "am/pm"))
        {
            // Skips "am/" to reach the second half, so "AM/PM" at 15:00 writes "PM".
            out += pattern.substr(pm ? at + 3 : at, 2);
            return 5;
        }
        if (StartsWithNoCase(pattern, at, "a/p"))
        {
            out += pattern[pm ? at + 2 : at];
            return 3;
        }
        if (StartsWithNoCase(pattern, at, "ampm"))
        {
            out += pm ? m_settings.timePmString : m_settings.timeAmString;
            return 4;
        }
        return 0;
    }

    const DecodedDateTime& m_parts;
    const TFormatSettings& m_settings;
};

} // namespace

bool IsLeapYear(int year) noexcept
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Turns the day into a day of the year, then adds the days of the full years before it with their
// leap days. For 2000-03-01 the day becomes 1 + 31 + 29 = 61, the 1999 earlier years hold 730119
// days, and 730180 - 693594 gives 36586.
bool TryEncodeDate(int year, int month, int day, TDateTime& result) noexcept
{
    // The month is tested before DaysInMonth runs, because that call relies on it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    for (int m = 1; m < month; ++m)
        day += DaysInMonth(year, m);
    const int64_t y = year - 1;
    const int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + day;
    result = static_cast<double>(days - kDateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError("Invalid date");
    return result;
}

// Gives a fraction of a day from 0 up to but not including 1: 18:00 is 0.75. For a date before
// 1899-12-30 the fraction has to be subtracted from the date rather than added, because
// DecodeDateTime ignores its sign.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) noexcept
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return false;
    result = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMillisecondsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    TDateTime result;
    if (!TryEncodeTime(hour, minute, second, millisecond, result))
        throw EConvertError("Invalid time");
    return result;
}

DecodedDateTime DecodeDateTime(TDateTime value) noexcept
{
    DecodedDateTime parts{};
    // Values that are not finite or lie too far out decode as 1899-12-30 00:00. This also keeps
    // the multiplication below well within 64 bits.
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        value = 0;
    // Round to the millisecond first, so that 23:59:59.9996 becomes the next day and not 24:00.
    const int64_t totalMs = static_cast<int64_t>(std::llround(value * kMillisecondsPerDay));
    int64_t days = totalMs / 86400000;
    int64_t ms = totalMs % 86400000;
    // Negative values count days backwards but the time of day forwards.
    if (ms < 0)
        ms = -ms;
    parts.millisecond = static_cast<int>(ms % 1000);
    parts.second = static_cast<int>(ms / 1000 % 60);
    parts.minute = static_cast<int>(ms / 60000 % 60);
    parts.hour = static_cast<int>(ms / 3600000);

    int64_t n = days + kDateDelta; // days since 0001-01-01, day 1
    // Earlier days are clamped to 0001-01-01, which keeps the divisions below free of negative
    // numbers.
    if (n <= 0)
        n = 1;
    // Day 1 was a Monday and gives 2, so Sunday is 1 and Saturday 7.
    parts.dayOfWeek = static_cast<int>(n % 7) + 1;
    n -= 1;
    // Peels off whole periods of 400, 100, 4 and 1 years from a zero-based day count; a period of
    // 400 years has 146097 days.
    int64_t year = 1 + 400 * (n / 146097);
    n %= 146097;
    int64_t century = n / 36524;
    // The last century of the 400 years and the last year of four are a day longer than the
    // divisor, so their final day would give 4. For 2000-12-31 both quotients are 4 and are cut to
    // 3, which leaves n at 365, the 366th day of 2000.
    if (century == 4)
        century = 3;
    year += 100 * century;
    n -= century * 36524;
    year += 4 * (n / 1461);
    n %= 1461;
    int64_t rest = n / 365;
    if (rest == 4)
        rest = 3;
    year += rest;
    n -= rest * 365;
    parts.year = static_cast<int>(year);
    int month = 1;
    // n is now the zero-based day of the year and smaller than the year's length, so the loop
    // stops by December.
    while (n >= DaysInMonth(parts.year, month))
    {
        n -= DaysInMonth(parts.year, month);
        ++month;
    }
    parts.month = month;
    parts.day = static_cast<int>(n) + 1;
    return parts;
}

std::string FormatDateTime(std::string_view pattern, TDateTime value, const TFormatSettings& settings)
{
    const DecodedDateTime parts = DecodeDateTime(value);
    std::string out;
    // The formatter refers to the local parts, which is fine because it is gone by the end of this
    // statement.
    DateTimeFormatter(parts, settings).Append(out, pattern, 0);
    return out;
}

std::string FormatDateTime(std::string_view pattern, TDateTime value)
{
    return FormatDateTime(pattern, value, DefaultFormatSettings());
}

} // namespace rtl
