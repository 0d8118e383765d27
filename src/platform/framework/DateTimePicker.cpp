#include "platform/framework/DateTimePicker.h"

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <string_view>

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

// The callback field the control asks us to draw: three X's stand for the milliseconds, drawn with
// their point so that a control without callback fields shows a plain time.
constexpr wchar_t kMillisecondField[] = L"XXX";

std::wstring DateTimePicker::Format() const
{
    if (m_null)
        return L"' '";
    if (m_kind != DateTimeKind::DateTime)
        return {};
    // The short date as the user's locale writes it, then the time.
    wchar_t date[80] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date, 80);
    if (m_preciseTime)
        return std::wstring(date) + L" HH':'mm':'ss" + kMillisecondField;
    wchar_t time[80] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time, 80);
    return std::wstring(date) + L" " + time;
}

void DateTimePicker::PutFormat()
{
    if (!Handle())
        return;
    const std::wstring format = Format();
    // A null format goes back to the style's own.
    ::SendMessageW(Handle(), DTM_SETFORMATW, 0, format.empty() ? 0 : reinterpret_cast<LPARAM>(format.c_str()));
}

void DateTimePicker::HandleCreated()
{
    PutFormat();
    PutValue();
    ::EnableWindow(Handle(), IsEnabled() && !m_readOnly);
}

void DateTimePicker::PutValue()
{
    if (!Handle())
        return;
    SYSTEMTIME time = ToSystemTime(m_value);
    ::SendMessageW(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    // The control keeps no milliseconds of its own in the text: the callback field draws them anew.
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void DateTimePicker::SetValue(rtl::TDateTime value)
{
    m_value = value;
    if (m_null)
    {
        m_null = false;
        PutFormat();
    }
    PutValue();
}

void DateTimePicker::SetNull()
{
    m_null = true;
    PutFormat();
}

void DateTimePicker::ChangeValue(rtl::TDateTime value)
{
    const bool wasNull = m_null;
    if (wasNull)
    {
        m_null = false;
        PutFormat();
    }
    if (value == m_value && !wasNull)
        return;
    m_value = value;
    if (onChange)
        onChange(*this);
}

bool DateTimePicker::MillisecondKey(unsigned virtualKey)
{
    const rtl::DecodedDateTime parts = rtl::DecodeDateTime(m_value);
    int millisecond = parts.millisecond;
    if (virtualKey >= '0' && virtualKey <= '9')
    {
        const int digit = static_cast<int>(virtualKey - '0');
        millisecond = m_typedDigits == 0 ? digit : (millisecond * 10 + digit) % 1000;
        m_typedDigits = (m_typedDigits + 1) % 3;
    }
    else if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
    {
        return MillisecondKey('0' + (virtualKey - VK_NUMPAD0));
    }
    else if (virtualKey == VK_UP || virtualKey == VK_DOWN)
    {
        millisecond = (millisecond + (virtualKey == VK_UP ? 1 : 999)) % 1000;
        m_typedDigits = 0;
    }
    else
    {
        return false;
    }
    rtl::TDateTime clock = 0;
    rtl::TDateTime date = 0;
    if (!rtl::TryEncodeDate(parts.year, parts.month, parts.day, date) ||
        !rtl::TryEncodeTime(parts.hour, parts.minute, parts.second, millisecond, clock))
        return true;
    ChangeValue(date + clock);
    PutValue();
    return true;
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
    if (header.code == DTN_FORMATQUERYW)
    {
        auto& query = reinterpret_cast<NMDATETIMEFORMATQUERYW&>(header);
        if (query.pszFormat == nullptr || std::wstring_view(query.pszFormat) != kMillisecondField)
            return false;
        const HDC dc = ::GetDC(Handle());
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(Handle(), WM_GETFONT, 0, 0)));
        ::GetTextExtentPoint32W(dc, L".000", 4, &query.szMax);
        ::SelectObject(dc, old);
        ::ReleaseDC(Handle(), dc);
        m_millisecondsShown = true;
        result = 0;
        return true;
    }
    if (header.code == DTN_FORMATW)
    {
        auto& format = reinterpret_cast<NMDATETIMEFORMATW&>(header);
        if (format.pszFormat == nullptr || std::wstring_view(format.pszFormat) != kMillisecondField)
            return false;
        const int millisecond = rtl::DecodeDateTime(m_value).millisecond;
        format.szDisplay[0] = L'.';
        format.szDisplay[1] = static_cast<wchar_t>(L'0' + millisecond / 100);
        format.szDisplay[2] = static_cast<wchar_t>(L'0' + millisecond / 10 % 10);
        format.szDisplay[3] = static_cast<wchar_t>(L'0' + millisecond % 10);
        format.szDisplay[4] = L'\0';
        format.pszDisplay = format.szDisplay;
        result = 0;
        return true;
    }
    if (header.code == DTN_WMKEYDOWNW)
    {
        auto& key = reinterpret_cast<NMDATETIMEWMKEYDOWNW&>(header);
        if (key.pszFormat == nullptr || std::wstring_view(key.pszFormat) != kMillisecondField)
            return false;
        MillisecondKey(key.nVirtKey);
        result = 0;
        return true;
    }
    if (header.code != DTN_DATETIMECHANGE)
        return false;
    const NMDATETIMECHANGE& change = reinterpret_cast<const NMDATETIMECHANGE&>(header);
    result = 0;
    if (change.dwFlags != GDT_VALID)
        return true;
    const SYSTEMTIME& time = change.st;
    rtl::TDateTime date = 0;
    rtl::TDateTime clock = 0;
    // The milliseconds are ours: the control reports none it could not show.
    const WORD millisecond =
        m_preciseTime ? static_cast<WORD>(rtl::DecodeDateTime(m_value).millisecond) : time.wMilliseconds;
    if (!rtl::TryEncodeDate(time.wYear, time.wMonth, time.wDay, date) ||
        !rtl::TryEncodeTime(time.wHour, time.wMinute, time.wSecond, millisecond, clock))
        return true;
    // Only the shown part comes from the window; the other stays as set.
    rtl::TDateTime value = date + clock;
    if (m_kind == DateTimeKind::Date)
        value = date + TimePart(m_value);
    else if (m_kind == DateTimeKind::Time)
        value = DatePart(m_value) + clock;
    ChangeValue(value);
    return true;
}

Size DateTimePicker::MeasureContent(int) const
{
    return {Width(), GetFont().PixelHeight(Dpi()) + Scale96(8)};
}

} // namespace framework
