// Reads the user's number and date conventions from the system.
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

namespace rtl
{

namespace
{

// GetLocaleInfoEx counts the closing null, so 0 means failure and 1 an empty setting; both give an
// empty string. A separator of one character returns 2, and the view then covers length 1. Text
// that does not fit the buffer fails the call as well.
std::string LocaleText(LCTYPE type)
{
    wchar_t buffer[128];
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
    if (length <= 1)
        return {};
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length - 1)));
}

} // namespace

LocaleFormatInfo ReadUserLocaleFormatInfo()
{
    LocaleFormatInfo info;
    info.decimalSeparator = LocaleText(LOCALE_SDECIMAL);
    info.thousandSeparator = LocaleText(LOCALE_STHOUSAND);
    info.dateSeparator = LocaleText(LOCALE_SDATE);
    info.timeSeparator = LocaleText(LOCALE_STIME);
    info.shortDate = LocaleText(LOCALE_SSHORTDATE);
    info.longDate = LocaleText(LOCALE_SLONGDATE);
    info.shortTime = LocaleText(LOCALE_SSHORTTIME);
    info.longTime = LocaleText(LOCALE_STIMEFORMAT);
    info.am = LocaleText(LOCALE_S1159);
    info.pm = LocaleText(LOCALE_S2359);
    // The name constants run consecutively from January, so i = 2 asks for March.
    for (LCTYPE i = 0; i < 12; ++i)
    {
        info.shortMonthNames[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + i);
        info.longMonthNames[i] = LocaleText(LOCALE_SMONTHNAME1 + i);
    }
    // The system numbers day names from Monday: index 0 is Monday, 6 is Sunday.
    for (LCTYPE i = 0; i < 7; ++i)
    {
        info.shortDayNamesFromMonday[i] = LocaleText(LOCALE_SABBREVDAYNAME1 + i);
        info.longDayNamesFromMonday[i] = LocaleText(LOCALE_SDAYNAME1 + i);
    }
    return info;
}

} // namespace rtl
