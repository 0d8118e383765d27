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
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = date.Handle();
    change.nmhdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(date.Handle()));
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st = picked;
    change.st.wHour = 0;
    change.st.wMinute = 0;
    ::SendMessageW(form.Handle(), WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(date.Value(), rtl::EncodeDate(2024, 3, 1) + rtl::EncodeTime(13, 45, 30, 0));

    date.SetReadOnly(true);
    EXPECT_FALSE(::IsWindowEnabled(date.Handle()));
    EXPECT_TRUE(date.Enabled());
    date.SetReadOnly(false);
    EXPECT_TRUE(::IsWindowEnabled(date.Handle()));
}

TEST_F(PickerGuiTest, CalculatorResultReplacesTheNumberOnlyOnOk)
{
    Form form;
    CalcEdit& edit = form.Add<CalcEdit>();
    form.Show();
    edit.SetValue(2.5);
    EXPECT_DOUBLE_EQ(edit.Value(), 2.5);
    double seen = 0;
    edit.runCalculator = [&seen](double& value)
    {
        seen = value;
        value = 10;
        return false;
    };
    EXPECT_FALSE(edit.ShowCalculator());
    EXPECT_DOUBLE_EQ(seen, 2.5);
    EXPECT_DOUBLE_EQ(edit.Value(), 2.5);
    edit.runCalculator = [](double& value)
    {
        value *= 4;
        return true;
    };
    EXPECT_TRUE(edit.ShowCalculator());
    EXPECT_DOUBLE_EQ(edit.Value(), 10);
    edit.SetText("abc");
    EXPECT_DOUBLE_EQ(edit.Value(), 0);
}

} // namespace
} // namespace framework
