#include "platform/framework/DateTimePicker.h"

#include <windows.h>

#include <commctrl.h>

#include <cmath>

namespace framework
{

namespace
{

SYSTEMTIME ToSystemTime(rtl::TDateTime value)
{
    const rtl::DecodedDateTime parts = rtl::DecodeDateTime(value);
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(parts.year);
    time.wMonth = static_cast<WORD>(parts.month);
    time.wDay = static_cast<WORD>(parts.day);
    time.wDayOfWeek = static_cast<WORD>(parts.dayOfWeek - 1);
    time.wHour = static_cast<WORD>(parts.hour);
    time.wMinute = static_cast<WORD>(parts.minute);
    time.wSecond = static_cast<WORD>(parts.second);
    time.wMilliseconds = static_cast<WORD>(parts.millisecond);
    return time;
}

rtl::TDateTime DatePart(rtl::TDateTime value)
{
    return std::trunc(value);
}

rtl::TDateTime TimePart(rtl::TDateTime value)
{
    return std::fabs(value - std::trunc(value));
}

} // namespace

DateTimePicker::DateTimePicker()
{
    // The picker's class is registered with the date classes, which the application does not ask for.
    static const bool s_registered = []
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES};
        return ::InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)s_registered;
    SetTabStop(true);
    SetAutoSize(true);
    SetBounds(0, 0, 110, 23);
    SetColor(kColorWindow);
}

void DateTimePicker::SetKind(DateTimeKind kind)
{
    m_kind = kind;
}

void DateTimePicker::FillCreateParams(CreateParams& params)
{
    Control::FillCreateParams(params);
    params.className = DATETIMEPICK_CLASSW;
    params.ownClass = false;
    params.style |= m_kind == DateTimeKind::Time ? DTS_TIMEFORMAT : DTS_SHORTDATEFORMAT;
}

void DateTimePicker::HandleCreated()
{
    if (m_kind == DateTimeKind::DateTime)
    {
        // The short date and the long time in one field, as the user's locale writes them.
        wchar_t date[80] = {};
        wchar_t time[80] = {};
        ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date, 80);
        ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time, 80);
        const std::wstring format = std::wstring(date) + L" " + time;
        ::SendMessageW(Handle(), DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
    }
    PutValue();
    ::EnableWindow(Handle(), IsEnabled() && !m_readOnly);
}

void DateTimePicker::PutValue()
{
    if (!Handle())
        return;
    SYSTEMTIME time = ToSystemTime(m_value);
    ::SendMessageW(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

void DateTimePicker::SetValue(rtl::TDateTime value)
{
    m_value = value;
    PutValue();
}

void DateTimePicker::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (Handle())
        ::EnableWindow(Handle(), IsEnabled() && !m_readOnly);
}

void DateTimePicker::EnabledChanged()
{
    if (Handle())
        ::EnableWindow(Handle(), IsEnabled() && !m_readOnly);
    Control::EnabledChanged();
}

bool DateTimePicker::OnNotify(NMHDR& header, LRESULT& result)
{
    if (header.code != DTN_DATETIMECHANGE)
        return false;
    const NMDATETIMECHANGE& change = reinterpret_cast<const NMDATETIMECHANGE&>(header);
    result = 0;
    if (change.dwFlags != GDT_VALID)
        return true;
    const SYSTEMTIME& time = change.st;
    rtl::TDateTime date = 0;
    rtl::TDateTime clock = 0;
    if (!rtl::TryEncodeDate(time.wYear, time.wMonth, time.wDay, date) ||
        !rtl::TryEncodeTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds, clock))
        return true;
    // Only the shown part comes from the window; the other stays as set.
    rtl::TDateTime value = date + clock;
    if (m_kind == DateTimeKind::Date)
        value = date + TimePart(m_value);
    else if (m_kind == DateTimeKind::Time)
        value = DatePart(m_value) + clock;
    if (value == m_value)
        return true;
    m_value = value;
    if (onChange)
        onChange(*this);
    return true;
}

Size DateTimePicker::MeasureContent(int) const
{
    return {Width(), GetFont().PixelHeight(Dpi()) + Scale96(8)};
}

} // namespace framework
