#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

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

// A hidden control costs no window until it is shown, or until its window is asked for; it then keeps
// what was set on it and takes its place in the tab order. A form that turns this off makes every window
// with its own.
TEST_F(ControlGui, AHiddenControlGetsItsWindowWhenFirstShown)
{
    auto form = std::make_unique<Form>();
    form->SetWindowsForShownControlsOnly(true);
    form->SetClientSize(300, 200);
    Panel& panel = form->Add<Panel>();
    panel.SetAlign(Align::Client);
    Button& first = panel.Add<Button>();
    Edit& hidden = panel.Add<Edit>();
    hidden.SetText("kept");
    hidden.SetBounds(10, 40, 120, 24);
    hidden.Hide();
    Button& last = panel.Add<Button>();
    Panel& hiddenPanel = panel.Add<Panel>();
    hiddenPanel.Hide();
    Button& inHiddenPanel = hiddenPanel.Add<Button>();
    Edit& asked = panel.Add<Edit>();
    asked.Hide();
    form->HandleNeeded();

    ASSERT_TRUE(first.HandleAllocated() && last.HandleAllocated());
    EXPECT_FALSE(hidden.HandleAllocated());
    EXPECT_FALSE(hiddenPanel.HandleAllocated());
    EXPECT_FALSE(inHiddenPanel.HandleAllocated());
    EXPECT_EQ(::FindWindowExW(panel.Handle(), nullptr, L"Edit", nullptr), nullptr);

    hidden.Show();
    ASSERT_TRUE(hidden.HandleAllocated());
    EXPECT_TRUE(::GetWindowLongPtrW(hidden.Handle(), GWL_STYLE) & WS_VISIBLE); // the form is not shown
    wchar_t text[16] = {};
    ::GetWindowTextW(hidden.Handle(), text, 16);
    EXPECT_STREQ(text, L"kept");
    RECT rect{};
    ::GetWindowRect(hidden.Handle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(::GetWindow(first.Handle(), GW_HWNDNEXT), hidden.Handle());
    EXPECT_EQ(::GetWindow(hidden.Handle(), GW_HWNDNEXT), last.Handle());

    // Showing a hidden panel makes the windows of what it shows.
    hiddenPanel.Show();
    EXPECT_TRUE(inHiddenPanel.HandleAllocated());
    EXPECT_EQ(::GetParent(inHiddenPanel.Handle()), hiddenPanel.Handle());

    // Asked for, a hidden control's window is made and stays hidden.
    const HWND askedWindow = asked.Handle();
    ASSERT_TRUE(askedWindow);
    EXPECT_FALSE(::GetWindowLongPtrW(askedWindow, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(Control::FromHandle(askedWindow), &asked);

    EXPECT_TRUE(Form().WindowsForShownControlsOnly()) << "every form waits unless it says otherwise";
    Form plain;
    plain.SetWindowsForShownControlsOnly(false);
    Edit& hiddenInPlain = plain.Add<Edit>();
    hiddenInPlain.Hide();
    plain.HandleNeeded();
    EXPECT_TRUE(hiddenInPlain.HandleAllocated());
}

// A form that asks its controls' windows to wait for its first show makes each once, at the bounds the
// layout gives it for the form's size when shown (a maximized one's too), and in tab order; a window
// asked for before is made at once, with its parents, and the others still come in their places.
TEST_F(ControlGui, AFormsWindowsWaitForItsFirstShowAndComeInTheirPlaces)
{
    for (const bool maximized : {false, true})
    {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        auto form = std::make_unique<Form>();
        form->SetChildWindowsWaitForShow(true);
        form->SetClientSize(300, 200);
        Panel& top = form->Add<Panel>();
        top.SetAlign(Align::Top);
        top.SetHeight(30);
        Button& topButton = top.Add<Button>();
        Panel& rest = form->Add<Panel>();
        rest.SetAlign(Align::Client);
        Panel& first = rest.Add<Panel>();
        first.SetAlign(Align::Top);
        first.SetHeight(40);
        Button& inner = first.Add<Button>();
        Edit& asked = rest.Add<Edit>();
        asked.SetAlign(Align::Client);
        // Every size the panel's window hears from its making on: made in its place, only its final one.
        std::vector<int> widths;
        first.windowProc = [&widths](Control&, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (message == WM_SIZE)
                widths.push_back(LOWORD(lParam));
            return std::nullopt;
        };
        form->HandleNeeded();
        ASSERT_TRUE(form->HandleAllocated());
        EXPECT_FALSE(top.HandleAllocated());
        EXPECT_FALSE(topButton.HandleAllocated());
        EXPECT_FALSE(rest.HandleAllocated());

        const HWND askedWindow = asked.Handle();
        ASSERT_TRUE(askedWindow);
        EXPECT_TRUE(rest.HandleAllocated()) << "the parents come with a window asked for";
        EXPECT_FALSE(first.HandleAllocated());
        EXPECT_FALSE(top.HandleAllocated());

        form->SetClientSize(400, 300);
        if (maximized)
            form->SetWindowState(WindowState::Maximized);
        // Looked at as the show leaves it: a desktop without a window manager may give a maximized
        // window its old size back later.
        form->Show();
        ASSERT_TRUE(top.HandleAllocated() && topButton.HandleAllocated() && first.HandleAllocated() &&
                    inner.HandleAllocated());
        EXPECT_EQ(asked.Handle(), askedWindow);
        RECT client{};
        ::GetClientRect(form->Handle(), &client);
        if (maximized)
            EXPECT_TRUE(::IsZoomed(form->Handle()));
        else
            EXPECT_EQ(client.right, 400);
        RECT restRect{};
        ::GetClientRect(rest.Handle(), &restRect);
        EXPECT_EQ(restRect.right, client.right);
        EXPECT_EQ(restRect.bottom, client.bottom - 30);
        RECT firstClient{};
        ::GetClientRect(first.Handle(), &firstClient);
        EXPECT_GT(firstClient.right, client.right / 2);
        ASSERT_FALSE(widths.empty());
        for (const int width : widths)
            EXPECT_EQ(width, firstClient.right);
        // Tab order follows the children, the window made early included.
        EXPECT_EQ(::GetWindow(top.Handle(), GW_HWNDNEXT), rest.Handle());
        EXPECT_EQ(::GetWindow(first.Handle(), GW_HWNDNEXT), askedWindow);
        EXPECT_EQ(::GetWindow(askedWindow, GW_HWNDNEXT), nullptr);
    }
}

} // namespace
} // namespace framework
