#include "platform/rtl/FormatSettings.h"

namespace rtl
{

namespace
{

TFormatSettings& DefaultSettings() noexcept
{
    static TFormatSettings s_settings;
    return s_settings;
}

// Copies a system picture to a pattern: quoted runs stay as they are, letters go through `map`.
template <typename Map> std::string ConvertPicture(std::string_view picture, Map map)
{
    std::string pattern;
    for (size_t i = 0; i < picture.size(); ++i)
    {
        const char c = picture[i];
        if (c == '\'')
        {
            const size_t end = picture.find('\'', i + 1);
            const size_t stop = end == std::string_view::npos ? picture.size() : end + 1;
            pattern += picture.substr(i, stop - i);
            if (end == std::string_view::npos)
                pattern += '\'';
            i = stop - 1;
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        pattern += map(c, run);
        i += run - 1;
    }
    return pattern;
}

// A separator the record can hold: one ASCII byte.
bool SingleAscii(const std::string& text)
{
    return text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80;
}

} // namespace

const TFormatSettings& InvariantFormatSettings() noexcept
{
    static const TFormatSettings s_invariant;
    return s_invariant;
}

const TFormatSettings& DefaultFormatSettings() noexcept
{
    return DefaultSettings();
}

void SetDefaultFormatSettings(const TFormatSettings& settings)
{
    DefaultSettings() = settings;
}

std::string DatePictureToPattern(std::string_view picture)
{
    return ConvertPicture(picture,
                          [](char c, size_t run) -> std::string
                          {
                              if (c == 'M')
                                  return std::string(run, 'm');
                              if (c == 'g') // the era: not shown
                                  return {};
                              return std::string(run, c);
                          });
}

std::string TimePictureToPattern(std::string_view picture)
{
    return ConvertPicture(picture,
                          [](char c, size_t run) -> std::string
                          {
                              if (c == 'H' || c == 'h')
                                  return std::string(run > 1 ? 2 : 1, 'h');
                              if (c == 'm')
                                  return std::string(run > 1 ? 2 : 1, 'n');
                              if (c == 't')
                                  return run > 1 ? "AMPM" : "A/P";
                              return std::string(run, c);
                          });
}

TFormatSettings FormatSettingsFromLocale(const LocaleFormatInfo& locale)
{
    TFormatSettings settings = InvariantFormatSettings();
    if (SingleAscii(locale.decimalSeparator))
        settings.decimalSeparator = locale.decimalSeparator[0];
    if (SingleAscii(locale.thousandSeparator))
        settings.thousandSeparator = locale.thousandSeparator[0];
    else if (!locale.thousandSeparator.empty())
        settings.thousandSeparator = ' ';
    if (SingleAscii(locale.dateSeparator))
        settings.dateSeparator = locale.dateSeparator[0];
    if (SingleAscii(locale.timeSeparator))
        settings.timeSeparator = locale.timeSeparator[0];
    if (!locale.shortDate.empty())
        settings.shortDateFormat = DatePictureToPattern(locale.shortDate);
    if (!locale.longDate.empty())
        settings.longDateFormat = DatePictureToPattern(locale.longDate);
    if (!locale.shortTime.empty())
        settings.shortTimeFormat = TimePictureToPattern(locale.shortTime);
    if (!locale.longTime.empty())
        settings.longTimeFormat = TimePictureToPattern(locale.longTime);
    if (!locale.am.empty())
        settings.timeAmString = locale.am;
    if (!locale.pm.empty())
        settings.timePmString = locale.pm;
    for (size_t i = 0; i < 12; ++i)
    {
        if (!locale.shortMonthNames[i].empty())
            settings.shortMonthNames[i] = locale.shortMonthNames[i];
        if (!locale.longMonthNames[i].empty())
            settings.longMonthNames[i] = locale.longMonthNames[i];
    }
    for (size_t i = 0; i < 7; ++i)
    {
        // Monday first in the system's list, Sunday first in ours.
        const size_t day = (i + 1) % 7;
        if (!locale.shortDayNamesFromMonday[i].empty())
            settings.shortDayNames[day] = locale.shortDayNamesFromMonday[i];
        if (!locale.longDayNamesFromMonday[i].empty())
            settings.longDayNames[day] = locale.longDayNamesFromMonday[i];
    }
    return settings;
}

} // namespace rtl
