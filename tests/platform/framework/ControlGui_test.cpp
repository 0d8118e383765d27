#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace framework
{
namespace
{

class ControlGui : public testing_support::GuiTestFixture
{
};

// Every message finds its control from its window: a stale answer is a call into a freed control.
TEST_F(ControlGui, EachWindowLeadsToItsControlUntilTheWindowGoes)
{
    auto form = std::make_unique<Form>();
    form->SetClientSize(300, 200);
    Panel& panel = form->Add<Panel>();
    panel.SetAlign(Align::Client);
    Button& button = panel.Add<Button>(); // a system control
    ComboBox& combo = panel.Add<ComboBox>();
    combo.SetStyle(ComboStyle::DropDown);
    form->HandleNeeded();
    const HWND formWindow = form->Handle();
    const HWND panelWindow = panel.Handle();
    const HWND buttonWindow = button.Handle();
    ASSERT_TRUE(formWindow && panelWindow && buttonWindow && combo.Handle());

    EXPECT_EQ(Control::FromHandle(formWindow), form.get());
    EXPECT_EQ(Control::FromHandle(panelWindow), &panel);
    EXPECT_EQ(Control::FromHandle(buttonWindow), &button);
    EXPECT_EQ(Control::FromHandle(nullptr), nullptr);
    // The edit field inside the combo box is no control of ours, but leads to the combo box.
    const HWND comboEdit = ::FindWindowExW(combo.Handle(), nullptr, L"Edit", nullptr);
    ASSERT_TRUE(comboEdit);
    EXPECT_EQ(Control::FromHandle(comboEdit), nullptr);
    EXPECT_EQ(Control::FindControl(comboEdit), &combo);
    const HWND foreign =
        ::CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 10, 10, panelWindow, nullptr, nullptr, nullptr);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(Control::FindControl(foreign), &panel);
    ::DestroyWindow(foreign);

    // Another thread asks about the GUI thread's windows (a parent's chain).
    Control* seenFromWorker = nullptr;
    std::thread([&] { seenFromWorker = Control::FindControl(buttonWindow); }).join();
    EXPECT_EQ(seenFromWorker, &button);

    // Taken out of the form, the panel's windows go and the old ones lead nowhere; put back, the new
    // ones lead to the same controls.
    panel.SetParent(nullptr);
    EXPECT_FALSE(::IsWindow(buttonWindow));
    EXPECT_EQ(Control::FromHandle(panelWindow), nullptr);
    EXPECT_EQ(Control::FromHandle(buttonWindow), nullptr);
    panel.SetParent(form.get());
    ASSERT_TRUE(button.Handle());
    EXPECT_EQ(Control::FromHandle(button.Handle()), &button);
    EXPECT_EQ(Control::FindControl(button.Handle()), &button);
    const HWND madeAgain = button.Handle();

    form.reset();
    EXPECT_EQ(Control::FromHandle(formWindow), nullptr);
    EXPECT_EQ(Control::FromHandle(madeAgain), nullptr);
}

} // namespace
} // namespace framework
