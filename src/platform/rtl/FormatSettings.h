// The number and date conventions that formatting and parsing follow: one process-wide record,
// filled from the user's locale at start-up, and an invariant English one for files and parsing.
#pragma once

#include <array>
#include <string>

namespace rtl
{

struct TFormatSettings
{
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    char dateSeparator = '/';
    char timeSeparator = ':';
    // Patterns of FormatDateTime.
    std::string shortDateFormat = "d/m/yyyy";
    std::string longDateFormat = "dd\" \"mmmm\" \"yyyy";
    std::string shortTimeFormat = "hh:nn";
    std::string longTimeFormat = "hh:nn:ss";
    std::string timeAmString = "AM";
    std::string timePmString = "PM";
    // January first.
    std::array<std::string, 12> shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonthNames = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    // Sunday first, as DayOfWeek counts.
    std::array<std::string, 7> shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> longDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
};

// The English conventions with '.' for decimals: what files store and what parsers of English
// month and day names use, whatever the user's locale.
const TFormatSettings& InvariantFormatSettings() noexcept;

// The record Format, FormatDateTime and the conversions use by default. Set once at start-up,
// before other threads run; read-only afterwards.
const TFormatSettings& DefaultFormatSettings() noexcept;
void SetDefaultFormatSettings(const TFormatSettings& settings);

// What the user's locale says, as UTF-8 texts in the system's own notation (Windows pictures such
// as "dd.MM.yyyy" and "H:mm:ss"). Day names start with Monday, as the system gives them.
struct LocaleFormatInfo
{
    std::string decimalSeparator;
    std::string thousandSeparator;
    std::string dateSeparator;
    std::string timeSeparator;
    std::string shortDate;
    std::string longDate;
    std::string shortTime;
    std::string longTime;
    std::string am;
    std::string pm;
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 12> longMonthNames;
    std::array<std::string, 7> shortDayNamesFromMonday;
    std::array<std::string, 7> longDayNamesFromMonday;
};

// Turns the locale's texts into a record: system pictures become FormatDateTime patterns, and the
// start-up rules apply: a thousands separator that is no ASCII character (a no-break space, say)
// becomes a space. A decimal, date or time separator that is no single ASCII character keeps the
// invariant one, since the record holds single bytes. Empty texts keep the invariant values.
TFormatSettings FormatSettingsFromLocale(const LocaleFormatInfo& locale);

// Converts a Windows date or time picture (M month, m minute, H 24-hour, tt AM/PM, 'quoted') to a
// FormatDateTime pattern.
std::string DatePictureToPattern(std::string_view picture);
std::string TimePictureToPattern(std::string_view picture);

#ifdef _WIN32
// Reads the user's locale (GetLocaleInfoEx). The Windows start-up passes the result through
// FormatSettingsFromLocale and SetDefaultFormatSettings.
LocaleFormatInfo ReadUserLocaleFormatInfo();
#endif

} // namespace rtl
