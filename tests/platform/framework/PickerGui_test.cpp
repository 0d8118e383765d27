/*
 * Checks date and time pickers and a calculator edit against the values they keep and, for the
 * pickers, what their windows hold. User actions are mostly imitated by sending the form the
 * notifications a native picker sends its parent; one part types real keys and so needs the form
 * in front with the focus on the picker. Change events are counted to tell user edits from values
 * set by code.
 */
#include "platform/framework/CalcEdit.h"
#include "platform/framework/DateTimePicker.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <commctrl.h>

namespace framework
{
namespace
{

using PickerGuiTest = testing_support::GuiTestFixture;

// Reads the control's own time, so a value that never reached the window is noticed even when
// Value() is right.
SYSTEMTIME WindowTime(const DateTimePicker& picker)
{
    SYSTEMTIME time{};
    ::SendMessageW(picker.Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return time;
}

TEST_F(PickerGuiTest, PickerShowsItsPartAndKeepsTheOther)
{
    Form form;
    form.SetClientSize(300, 100);
    DateTimePicker& date = form.Add<DateTimePicker>();
    DateTimePicker& time = form.Add<DateTimePicker>();
    time.SetKind(DateTimeKind::Time);
    time.SetTop(40);
    // A date is a count of days and a time a fraction of a day, so their sum is one moment. Both
    // pickers get the same one and each shows its part.
    const rtl::TDateTime value = rtl::EncodeDate(2024, 2, 29) + rtl::EncodeTime(13, 45, 30, 0);
    date.SetValue(value);
    time.SetValue(value);
    form.Show();
    const SYSTEMTIME shown = WindowTime(date);
    EXPECT_EQ(shown.wYear, 2024);
    EXPECT_EQ(shown.wMonth, 2);
    EXPECT_EQ(shown.wDay, 29);
    EXPECT_EQ(WindowTime(time).wHour, 13);
    EXPECT_EQ(WindowTime(time).wMinute, 45);
    EXPECT_TRUE(::GetWindowLongW(time.Handle(), GWL_STYLE) & DTS_TIMEFORMAT);

    // The user changes the date: the time of day set before stays.
    int changes = 0;
    date.onChange = [&changes](DateTimePicker&) { ++changes; };
    SYSTEMTIME picked = shown;
    picked.wDay = 1;
    picked.wMonth = 3;
    ::SendMessageW(date.Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
    // Built by hand as the control would send it for a user's pick; hwndFrom and idFrom tell the
    // form which picker it concerns.
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = date.Handle();
    change.nmhdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(date.Handle()));
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st = picked;
    // The message carries midnight's hour and minute, so the 13:45 expected below can come only
    // from the value kept before.
    change.st.wHour = 0;
    change.st.wMinute = 0;
    ::SendMessageW(form.Handle(), WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(date.Value(), rtl::EncodeDate(2024, 3, 1) + rtl::EncodeTime(13, 45, 30, 0));

    // Read-only disables the native window alone; the picker's own Enabled state stays true and is
    // not lost when read-only ends.
    date.SetReadOnly(true);
    EXPECT_FALSE(::IsWindowEnabled(date.Handle()));
    EXPECT_TRUE(date.Enabled());
    date.SetReadOnly(false);
    EXPECT_TRUE(::IsWindowEnabled(date.Handle()));
}

// SendInput feeds whichever window has the keyboard focus, so the caller must focus the target
// first. The two passes are the press and the release.
void PressKey(WORD key)
{
    for (const DWORD flag : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}})
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flag;
        ::SendInput(1, &input, sizeof(INPUT));
    }
}

std::wstring WindowText(const Control& control)
{
    wchar_t text[128] = {};
    ::GetWindowTextW(control.Handle(), text, 128);
    return text;
}

TEST_F(PickerGuiTest, APrecisePickerShowsMillisecondsTakesTypedOnesAndABlankNullDate)
{
    Form form;
    form.SetClientSize(400, 100);
    DateTimePicker& picker = form.Add<DateTimePicker>();
    picker.SetKind(DateTimeKind::DateTime);
    picker.SetPreciseTime(true);
    picker.SetWidth(300);
    picker.SetNull();
    form.Show();
    EXPECT_TRUE(picker.IsNull());
    // An empty text passes as well as one of spaces: both give npos.
    EXPECT_EQ(WindowText(picker).find_first_not_of(L' '), std::wstring::npos) << "blank: " << WindowText(picker);

    int changes = 0;
    picker.onChange = [&changes](DateTimePicker&) { ++changes; };
    // Setting a value ends the null state and isn't counted as a change; the 4 expected below are
    // one for each key.
    picker.SetValue(rtl::EncodeDate(2024, 2, 29) + rtl::EncodeTime(13, 45, 30, 123));
    EXPECT_FALSE(picker.IsNull());
    // The millisecond field's keys as the control hands them on: digits replace, arrows step.
    for (const WORD key : std::initializer_list<WORD>{'0', '4', '5', VK_UP})
    {
        NMDATETIMEWMKEYDOWNW down{};
        down.nmhdr.hwndFrom = picker.Handle();
        down.nmhdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(picker.Handle()));
        down.nmhdr.code = DTN_WMKEYDOWNW;
        down.nVirtKey = key;
        down.pszFormat = L"XXX";
        ::SendMessageW(form.Handle(), WM_NOTIFY, down.nmhdr.idFrom, reinterpret_cast<LPARAM>(&down));
    }
    // The digits 0, 4, 5 turn 123 into 45 and the up arrow makes it 46, while the seconds stay at
    // 30.
    EXPECT_EQ(rtl::DecodeDateTime(picker.Value()).millisecond, 46);
    EXPECT_EQ(rtl::DecodeDateTime(picker.Value()).second, 30);
    EXPECT_EQ(changes, 4);

    Settle();
    if (!picker.MillisecondsShown())
        GTEST_SKIP() << "the system's picker draws no callback fields (Wine's shows the time to the second)";
    EXPECT_NE(WindowText(picker).find(L"13:45:30.046"), std::wstring::npos) << WindowText(picker);
    // By real keys: End reaches the last field, the milliseconds'.
    form.BringToFront();
    picker.SetFocus();
    Settle();
    for (const WORD key : std::initializer_list<WORD>{VK_END, '1', '2', '3'})
    {
        PressKey(key);
        // Lets each key be handled before the next one, which depends on the field the picker has
        // reached.
        Settle();
    }
    EXPECT_EQ(rtl::DecodeDateTime(picker.Value()).millisecond, 123) << WindowText(picker);
}

TEST_F(PickerGuiTest, CalculatorResultReplacesTheNumberOnlyOnOk)
{
    Form form;
    CalcEdit& edit = form.Add<CalcEdit>();
    form.Show();
    edit.SetValue(2.5);
    EXPECT_DOUBLE_EQ(edit.Value(), 2.5);
    double seen = 0;
    // Writes 10 and then returns false: the calculator works on a copy, and the edit must stay at
    // 2.5.
    edit.runCalculator = [&seen](double& value)
    {
        seen = value;
        value = 10;
        return false;
    };
    EXPECT_FALSE(edit.ShowCalculator());
    EXPECT_DOUBLE_EQ(seen, 2.5);
    EXPECT_DOUBLE_EQ(edit.Value(), 2.5);
    // Returning true accepts the result: 2.5 * 4 = 10.
    edit.runCalculator = [](double& value)
    {
        value *= 4;
        return true;
    };
    EXPECT_TRUE(edit.ShowCalculator());
    EXPECT_DOUBLE_EQ(edit.Value(), 10);
    // Text that isn't a number reads as 0.
    edit.SetText("abc");
    EXPECT_DOUBLE_EQ(edit.Value(), 0);
}

} // namespace
} // namespace framework
