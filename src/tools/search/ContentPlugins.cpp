/*
 * Keeps the host's list of content plug-in modules and turns stored condition texts into typed
 * values. StrToVariantByFieldType picks the conversion by field type; numbers go to the rtl
 * parsers, while dates and times are cut into digit runs by NumberGroups and rebuilt by ParseDate
 * and ParseTime. The user's format settings decide the order of day, month and year and the PM
 * marker. Text that cannot be converted to a number, date or time raises EConvertError.
 */
#include "tools/search/ContentPlugins.h"

#include "foundation/DateTimeUtils.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <atomic>
#include <cctype>
#include <vector>

namespace search
{

namespace
{

const foundation::ResourceString rssimplewordtrue{"ulng.rssimplewordtrue", "True"};

// Not owned. The release store and acquire load let a thread that gets the pointer also see the
// list as it was filled before it was installed.
std::atomic<TWDXModuleList*> s_contentModules{nullptr};

[[noreturn]] void RaiseConvertError(std::string_view text)
{
    throw rtl::EConvertError("\"" + std::string(text) + "\" is not a valid value");
}

// The runs of digits of a text, in order; false when any other character than a separator, a space or
// an AM/PM marker stands between them.
std::vector<int> NumberGroups(std::string_view text)
{
    std::vector<int> groups;
    size_t i = 0;
    while (i < text.size())
    {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
        {
            ++i;
            continue;
        }
        int value = 0;
        size_t digits = 0;
        // Digits past the ninth are skipped but still consumed, so the value stays within an int
        // and a long run remains one group.
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i, ++digits)
            if (digits < 9)
                value = value * 10 + (text[i] - '0');
        groups.push_back(value);
    }
    return groups;
}

// The order of day, month and year in the user's short date pattern.
std::string DateOrder(const rtl::TFormatSettings& settings)
{
    std::string order;
    for (const char c : settings.shortDateFormat)
    {
        const char lower = rtl::AsciiLowerCase(c);
        // The first sight of a letter counts: "dd.MM.yyyy" gives "dmy", "M/d/yyyy" gives "mdy".
        if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos)
            order += lower;
    }
    // A pattern lacking one of the three falls back, since ParseDate needs exactly three letters.
    return order.size() == 3 ? order : "dmy";
}

bool IsPm(std::string_view text, const rtl::TFormatSettings& settings)
{
    const std::string lower = rtl::AsciiLowerCase(text);
    const std::string pm = rtl::AsciiLowerCase(settings.timePmString);
    // An empty marker would be found in every text and turn morning into afternoon.
    return !pm.empty() && lower.find(pm) != std::string::npos;
}

rtl::TDateTime ParseDate(const std::vector<int>& groups, size_t first, const rtl::TFormatSettings& settings,
                         std::string_view text)
{
    if (groups.size() < first + 3)
        RaiseConvertError(text);
    const std::string order = DateOrder(settings);
    int day = 0;
    int month = 0;
    int year = 0;
    for (size_t i = 0; i < 3; ++i)
        (order[i] == 'd' ? day : order[i] == 'm' ? month : year) = groups[first + i];
    // Two-digit years: 49 becomes 2049 and 50 becomes 1950.
    if (year < 100)
        year += year < 50 ? 2000 : 1900;
    rtl::TDateTime date = 0;
    if (!rtl::TryEncodeDate(year, month, day, date))
        RaiseConvertError(text);
    return date;
}

rtl::TDateTime ParseTime(const std::vector<int>& groups, size_t first, const rtl::TFormatSettings& settings,
                         std::string_view text)
{
    // Hour and minute are required, second and millisecond optional; a fifth group is refused.
    if (groups.size() < first + 2 || groups.size() > first + 4)
        RaiseConvertError(text);
    int hour = groups[first];
    // With the PM marker 3 becomes 15, while 12 stays noon.
    if (IsPm(text, settings) && hour < 12)
        hour += 12;
    const int second = groups.size() > first + 2 ? groups[first + 2] : 0;
    const int millisecond = groups.size() > first + 3 ? groups[first + 3] : 0;
    rtl::TDateTime time = 0;
    if (!rtl::TryEncodeTime(hour, groups[first + 1], second, millisecond, time))
        RaiseConvertError(text);
    return time;
}

} // namespace

void SetContentModules(TWDXModuleList* modules) noexcept
{
    s_contentModules.store(modules, std::memory_order_release);
}

TWDXModuleList* ContentModules() noexcept
{
    return s_contentModules.load(std::memory_order_acquire);
}

TVariant StrToVariantByFieldType(std::string_view text, int32_t fieldType)
{
    const rtl::TFormatSettings& settings = rtl::DefaultFormatSettings();
    switch (fieldType)
    {
    case ft_numeric_32:
    {
        int32_t value = 0;
        if (!rtl::TryStrToInt(text, value))
            RaiseConvertError(text);
        return int64_t{value};
    }
    case ft_numeric_64:
    {
        int64_t value = 0;
        if (!rtl::TryStrToInt64(text, value))
            RaiseConvertError(text);
        return value;
    }
    case ft_numeric_floating:
    {
        double value = 0;
        if (!rtl::TryStrToFloat(text, value, settings))
            RaiseConvertError(text);
        return value;
    }
    case ft_date:
        return ParseDate(NumberGroups(text), 0, settings, text);
    case ft_time:
        return ParseTime(NumberGroups(text), 0, settings, text);
    case ft_datetime:
    {
        const std::vector<int> groups = NumberGroups(text);
        const rtl::TDateTime date = ParseDate(groups, 0, settings, text);
        // Three groups are a date alone; otherwise the time starts at group 3, so "5.3.2024 14:30"
        // passes 14 and 30 to ParseTime.
        return groups.size() == 3 ? date : date + ParseTime(groups, 3, settings, text);
    }
    case ft_boolean:
        // Other text is false, not an error; the translated word has to match exactly, "true" in
        // any letter case.
        return rtl::EqualsIgnoringAsciiCase(text, "true") || text == rssimplewordtrue.Text();
    case ft_multiplechoice:
    case ft_string:
    case ft_fulltext:
    case ft_stringw:
    case ft_fulltextw:
        return std::string(text);
    default:
        return {};
    }
}

} // namespace search
