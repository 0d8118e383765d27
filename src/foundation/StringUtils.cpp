/*
 * Searches, splits, joins and converts byte strings, string arrays, octal numbers and date stamps
 * without keeping state between calls. Byte searches use string_view offsets and shift them by
 * one, which leaves 0 free to mean that nothing was found. Code-point functions walk the text from
 * its start with DecodeUtf8, so their cost grows with the distance covered. The array functions
 * work on plain vectors and build on one another: joining goes through the separator helpers, and
 * semicolon lists go through SplitToArray.
 */
#include "foundation/StringUtils.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace foundation
{

bool HasPrefix(std::string_view text, std::string_view prefix) noexcept
{
    // starts_with is true for an empty prefix, so the emptiness test is what makes that case
    // false.
    return !prefix.empty() && text.starts_with(prefix);
}

bool HasSuffix(std::string_view text, std::string_view suffix) noexcept
{
    return !suffix.empty() && text.ends_with(suffix);
}

bool ContainsAnyChar(std::string_view text, std::string_view chars) noexcept
{
    return !chars.empty() && text.find_first_of(chars) != std::string_view::npos;
}

size_t CountCharOccurrences(char ch, std::string_view text) noexcept
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), ch));
}

size_t CharPosFrom(char ch, std::string_view text, size_t start) noexcept
{
    // Turns the 1-based start into an offset; 0 and 1 both begin at the first byte. A start beyond
    // the text makes find return npos, hence 0.
    const size_t from = start == 0 ? 0 : start - 1;
    const size_t found = text.find(ch, from);
    return found == std::string_view::npos ? 0 : found + 1;
}

namespace
{

// Paths are mostly ASCII: step over it without decoding.
size_t CodePointLengthAt(std::string_view text, size_t offset) noexcept
{
    return static_cast<unsigned char>(text[offset]) < 0x80 ? 1 : rtl::DecodeUtf8(text.substr(offset)).length;
}

} // namespace

size_t CodePointCount(std::string_view text) noexcept
{
    size_t count = 0;
    // The index advances by whole sequences while the count rises by one. The loop ends only if
    // every step is at least one byte long.
    for (size_t i = 0; i < text.size(); ++count)
        i += CodePointLengthAt(text, i);
    return count;
}

size_t CodePointOffset(std::string_view text, size_t index) noexcept
{
    size_t offset = 0;
    // The second condition stops the walk at the end of the text, so an index that is too large
    // yields text.size() and callers can pass the result straight to substr.
    for (size_t i = 0; i < index && offset < text.size(); ++i)
        offset += CodePointLengthAt(text, offset);
    return offset;
}

size_t FindDelimiterPos(std::string_view delimiters, std::string_view text, size_t start,
                        ScanDirection direction) noexcept
{
    if (start == 0)
        start = 1;
    const auto isDelimiter = [&](size_t offset) { return delimiters.find(text[offset]) != std::string_view::npos; };
    if (direction == ScanDirection::Forward)
    {
        size_t position = 1;
        size_t offset = 0;
        for (; offset < text.size(); ++position)
        {
            // Position counts code points while offset counts bytes. In "é/a" with delimiter "/",
            // the first step moves offset by 2 and position by 1, so the result is 2 although the
            // slash is the third byte. Only the first byte of a character is tested, so delimiters
            // should be ASCII.
            if (position >= start && isDelimiter(offset))
                return position;
            offset += rtl::DecodeUtf8(text.substr(offset)).length;
        }
        return position;
    }
    // Going backward needs the offsets of code points, which only a forward walk can find: remember
    // the last delimiter met up to the start.
    size_t found = 0;
    size_t position = 1;
    // Later matches overwrite earlier ones, and a delimiter at the start position itself counts.
    // For "a/b/c" with start 3 the walk sees positions 1 to 3 and returns 2.
    for (size_t offset = 0; offset < text.size() && position <= start; ++position)
    {
        if (isDelimiter(offset))
            found = position;
        offset += rtl::DecodeUtf8(text.substr(offset)).length;
    }
    return found;
}

namespace
{

template <class Char> size_t LastPos(std::basic_string_view<Char> pattern, std::basic_string_view<Char> text) noexcept
{
    // rfind would report an empty pattern as found at the end of the text; here it counts as not
    // found.
    if (pattern.empty() || text.empty() || pattern.size() > text.size())
        return 0;
    const size_t found = text.rfind(pattern);
    return found == std::basic_string_view<Char>::npos ? 0 : found + 1;
}

template <class Char> void CopyToBuffer(Char* buffer, std::basic_string_view<Char> text, size_t limit) noexcept
{
    // At most `limit` characters are copied and the terminator follows them, so the buffer needs
    // room for limit + 1. The limit must be tested before the write, since the function has no
    // other knowledge of the buffer's size.
    size_t i = 0;
    for (; i < text.size() && i < limit && text[i] != 0; ++i)
        buffer[i] = text[i];
    buffer[i] = 0;
}

} // namespace

size_t LastPosWide(std::u16string_view pattern, std::u16string_view text) noexcept
{
    return LastPos(pattern, text);
}

size_t LastPosWide(std::wstring_view pattern, std::wstring_view text) noexcept
{
    return LastPos(pattern, text);
}

void AppendWithSeparator(std::string& text, std::string_view item, std::string_view separator)
{
    if (!text.empty() && !item.empty())
        text += separator;
    text += item;
}

void AppendWithSeparatorChar(std::string& text, std::string_view item, char separator)
{
    // The view points at the by-value parameter, which outlives the call it is passed to.
    AppendWithSeparator(text, item, std::string_view(&separator, 1));
}

std::string StripTrailingLineBreak(std::string_view text, LineBreak kind)
{
    const size_t length = kind == LineBreak::CrLf ? 2 : 1;
    // The length is capped at the text's size, so a text shorter than its break gives an empty
    // string instead of wrapping the subtraction. The removed characters are not compared with the
    // break.
    return std::string(text.substr(0, text.size() - std::min(length, text.size())));
}

std::string BreakTextIntoLines(std::string_view text, size_t width)
{
    if (width == 0)
        return std::string(text);
    std::string result;
    // Counts bytes as if they were code points, which can only overestimate the breaks. Ten ASCII
    // bytes at width 4 reserve 10 + 2 * 2 = 14, exactly the size of three pieces and two breaks.
    result.reserve(text.size() + text.size() / width * 2);
    size_t offset = 0;
    while (offset < text.size())
    {
        // Measuring in code points keeps a multi-byte sequence from being cut between two lines.
        const size_t length = CodePointOffset(text.substr(offset), width);
        if (offset != 0)
            result += "\r\n";
        result += text.substr(offset, length);
        offset += length;
    }
    return result;
}

bool ExtractNextLine(std::string_view text, std::string& line, size_t& position)
{
    if (position == 0 || position > text.size())
        return false;
    const size_t start = position - 1;
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos)
        return false;
    line.assign(text.substr(start, end - start));
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    // Moves behind the break and back to 1-based counting. For "ab\r\ncd" from position 1, end is
    // 2 and the new position is 2 + 2 + 1 = 5, the "c".
    position = end + (crLf ? 2 : 1) + 1;
    return true;
}

void SemicolonListToStrings(std::string_view text, StringArray& list)
{
    list = SplitToArray(text, ';');
}

std::string BuildDialogFilter(const StringArray& pairs)
{
    std::string filter;
    // Testing i + 1 keeps the access to the second element in range and also copes with an empty
    // array, where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    {
        if (i != 0)
            filter += '|';
        filter += pairs[i];
        filter += '|';
        filter += pairs[i + 1];
    }
    return filter;
}

std::string IntToOctalStr(uint64_t value)
{
    std::string digits;
    // The body runs once even for 0, which gives "0". Digits come out lowest first and are put in
    // front: 420 yields 4, 4, then 6, so "644".
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + (value & 7)));
        value >>= 3;
    } while (value != 0);
    return digits;
}

uint64_t OctalStrToInt(std::string_view text)
{
    uint64_t value = 0;
    for (const char ch : text)
    {
        if (ch < '0' || ch > '9')
            throw ConvertError("\"" + std::string(text) + "\" is not a valid octal number");
        // Checked before multiplying, with 9 as the largest digit accepted, so value * 8 + 9 can't
        // wrap. "644" gives 6, 52, 420, and "19" gives 1 * 8 + 9 = 17.
        if (value > (UINT64_MAX - 9) / 8)
            throw ConvertError("\"" + std::string(text) + "\" is too large");
        value = value * 8 + static_cast<uint64_t>(ch - '0');
    }
    return value;
}

namespace
{

struct CivilDate
{
    int64_t year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (the well-known era-based conversion).
CivilDate CivilFromDays(int64_t days) noexcept
{
    // Moves day 0 to 0000-03-01. Years that begin in March have the leap day at their end, so the
    // month formula below needs no leap-year case.
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down; dayOfEra
    // then stays within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close the March-based year and so belong to the next calendar year. For
    // day 0, dayOfEra is 135080, yearOfEra 369 and dayOfYear 306, giving shiftedMonth 10, thus
    // January 1 of 369 + 1600 + 1 = 1970.
    return {static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

} // namespace

std::string DateTimeStamp(double dateTime)
{
    // Outside the years 1 to 9999 the value is no date; stamp the origin rather than overflow.
    constexpr double kFirstDay = -693593.0;
    constexpr double kLastDay = 2958466.0;
    if (!std::isfinite(dateTime) || dateTime < kFirstDay || dateTime >= kLastDay)
        dateTime = 0;
    constexpr int64_t kMillisecondsPerDay = 86400000;
    // As with every date-time value, the whole part is the day and the fraction's magnitude the time.
    auto days = static_cast<int64_t>(dateTime);
    // The cast above truncates toward zero, so -1.25 is day -1 with 0.25 of a day, which is
    // 1899-12-29 at 06:00.
    int64_t milliseconds = std::llround(std::fabs(dateTime - static_cast<double>(days)) * kMillisecondsPerDay);
    // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which must become midnight of
    // day 2 rather than hour 24.
    if (milliseconds >= kMillisecondsPerDay)
    {
        milliseconds -= kMillisecondsPerDay;
        days += dateTime < 0 ? -1 : 1;
    }
    constexpr int64_t kDaysFrom1899To1970 = 25569;
    const CivilDate date = CivilFromDays(days - kDaysFrom1899To1970);
    // Whole seconds are cut, not rounded, so 59.999 seconds stays 59 and needs no further carry. A
    // value of 0.5 prints as "1899-12-30@12-00-00".
    const int64_t seconds = milliseconds / 1000;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld-%2.2u-%2.2u@%2.2lld-%2.2lld-%2.2lld", static_cast<long long>(date.year),
                  date.month, date.day, static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buffer;
}

void WideStrToBuffer(char16_t* buffer, std::u16string_view text) noexcept
{
    // The text's own size as limit means no cap: the caller's buffer must hold text.size() + 1
    // characters.
    CopyToBuffer(buffer, text, text.size());
}

void WideStrToBufferN(char16_t* buffer, std::u16string_view text, size_t n) noexcept
{
    CopyToBuffer(buffer, text, n);
}

void WideStrToBuffer(wchar_t* buffer, std::wstring_view text) noexcept
{
    CopyToBuffer(buffer, text, text.size());
}

void WideStrToBufferN(wchar_t* buffer, std::wstring_view text, size_t n) noexcept
{
    CopyToBuffer(buffer, text, n);
}

void AddToStringArray(StringArray& array, std::string_view item)
{
    array.emplace_back(item);
}

StringArray SplitToArray(std::string_view text, char delimiter)
{
    StringArray parts;
    size_t start = 0;
    // Empty parts between delimiters are kept: "a;;b" gives "a", "" and "b". After a trailing
    // delimiter, start equals text.size(), so "a;" gives just "a".
    for (size_t found; (found = text.find(delimiter, start)) != std::string_view::npos; start = found + 1)
        parts.emplace_back(text.substr(start, found - start));
    if (start < text.size())
        parts.emplace_back(text.substr(start));
    return parts;
}

StringArray CopyToStringArray(std::initializer_list<std::string_view> values)
{
    return StringArray(values.begin(), values.end());
}

StringArray StringsToArray(const StringArray& list)
{
    StringArray array(list);
    // Drops a single empty line at most: "a", "", "" becomes "a", "".
    if (!array.empty() && array.back().empty())
        array.pop_back();
    return array;
}

void ArrayToStrings(const StringArray& array, StringArray& list)
{
    list = array;
}

bool StringArraysEqual(const StringArray& a, const StringArray& b) noexcept
{
    return a == b;
}

bool StringArrayHasPrefix(const StringArray& a, const StringArray& b, ShorterArray shorter) noexcept
{
    size_t count = b.size();
    if (a.size() < count)
    {
        if (shorter == ShorterArray::Rejected)
            return false;
        // std::equal takes its length from `a`, so the count must not exceed either array. An
        // empty `a` therefore matches when Allowed.
        count = a.size();
    }
    return std::equal(a.begin(), a.begin() + static_cast<ptrdiff_t>(count), b.begin());
}

bool StringInArray(const StringArray& values, std::string_view text) noexcept
{
    return std::find(values.begin(), values.end(), text) != values.end();
}

bool AnyStringInArray(const StringArray& values, const StringArray& candidates) noexcept
{
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const std::string& candidate) { return StringInArray(values, candidate); });
}

void DeleteStringArrayItem(StringArray& array, size_t index)
{
    // erase has undefined behaviour for an index outside the array, so the check has to come
    // first.
    if (index >= array.size())
        throw std::out_of_range("string array index " + std::to_string(index) + " out of range");
    array.erase(array.begin() + static_cast<ptrdiff_t>(index));
}

void RemoveFromStringArray(StringArray& array, std::string_view text)
{
    const auto found = std::find(array.begin(), array.end(), text);
    // Only the first equal element goes; later duplicates stay, and a text that isn't there
    // changes nothing.
    if (found != array.end())
        array.erase(found);
}

void SetNameValueInArray(StringArray& array, std::string_view name, std::string_view value)
{
    std::string entry(name);
    entry += '=';
    // Taken before the value is added, so the compared prefix is "name=" including the sign:
    // setting "a" doesn't touch "ab=1". The comparison is case-sensitive.
    const size_t nameLength = entry.size();
    entry += value;
    for (std::string& element : array)
    {
        if (std::string_view(element).starts_with(std::string_view(entry).substr(0, nameLength)))
        {
            // The entry is moved from here, so the loop must end at once; later elements with the
            // same name are left as they are.
            element = std::move(entry);
            return;
        }
    }
    array.push_back(std::move(entry));
}

std::string JoinArrayWithSpaces(const StringArray& array)
{
    std::string joined;
    for (const std::string& element : array)
        AppendWithSeparatorChar(joined, element, ' ');
    return joined;
}

} // namespace foundation
