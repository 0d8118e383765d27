/*
 * Checks that controls behave the same whether their window exists or is still to be made. Two
 * tables of cases drive the tests: each entry builds a control on a panel and hooks its change
 * events to a counter, and the tests then run it with the panel shown and hidden. The first table
 * asks whether state set early turns up in the new window silently, the second whether a change
 * made in code reports the same number of events either way. Windows are questioned by plain
 * messages, so the answer comes from the system's control and not only from the object.
 */
#include "platform/framework/DateTimePicker.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace framework
{
namespace
{

class StdControlsGui : public testing_support::GuiTestFixture
{
};

std::wstring WindowTextOf(HWND window)
{
    // Zero-filled, so a window without text, or a failed call, gives an empty string. Longer texts
    // are cut at 63 characters, which is ample for the short ones used here.
    wchar_t text[64] = {};
    ::GetWindowTextW(window, text, 64);
    return text;
}

// What tells whether a control's window shows the state the control was given before it had one.
struct KeptState
{
    // The lambdas refer to controls that live in the form, so this may only be called while the
    // form exists.
    std::function<bool()> inWindow;
};

// Each build sets the state first and hooks the handlers afterwards. The order matters: an event
// raised by the setup itself would be counted and fail the test.
struct KeptStateCase
{
    const char* name;
    // Adds the control (or controls) to `parent` and counts every change event into `changes`.
    std::function<KeptState(Control& parent, int& changes)> build;
};

const KeptStateCase kKeptStateCases[] = {
    {"check box",
     [](Control& parent, int& changes)
     {
         CheckBox& box = parent.Add<CheckBox>();
         box.SetChecked(true);
         // Both events are counted, since putting the check mark into the new window must not pass
         // for a click either.
         box.onChange = [&changes](CheckBox&) { ++changes; };
         box.onClick = [&changes](Control&) { ++changes; };
         return KeptState{[&box] { return ::SendMessageW(box.Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }};
     }},
    {"grayed check box",
     [](Control& parent, int& changes)
     {
         CheckBox& box = parent.Add<CheckBox>();
         // Allowed before the third state is set, as the state below depends on it.
         box.SetAllowGrayed(true);
         box.SetState(CheckState::Grayed);
         box.onChange = [&changes](CheckBox&) { ++changes; };
         return KeptState{[&box] { return ::SendMessageW(box.Handle(), BM_GETCHECK, 0, 0) == BST_INDETERMINATE; }};
     }},
    {"radio buttons",
     [](Control& parent, int& changes)
     {
         RadioButton& first = parent.Add<RadioButton>();
         RadioButton& second = parent.Add<RadioButton>();
         // Only the second button is set. The first is watched as well, because creating the
         // windows must neither check it nor take the mark from the second.
         second.SetChecked(true);
         for (RadioButton* radio : {&first, &second})
         {
             radio->onChange = [&changes](RadioButton&) { ++changes; };
             radio->onClick = [&changes](Control&) { ++changes; };
         }
         return KeptState{[&first, &second]
                          {
                              return ::SendMessageW(first.Handle(), BM_GETCHECK, 0, 0) == BST_UNCHECKED &&
                                     ::SendMessageW(second.Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED &&
                                     second.Checked() && !first.Checked();
                          }};
     }},
    {"edit",
     [](Control& parent, int& changes)
     {
         Edit& edit = parent.Add<Edit>();
         edit.SetText("kept");
         // Start and length, whereas EM_GETSEL reports start and end: 1 and 1 + 2 = 3.
         edit.SetSelection(1, 2);
         edit.onChange = [&changes](Edit&) { ++changes; };
         return KeptState{[&edit]
                          {
                              DWORD start = 0;
                              DWORD end = 0;
                              ::SendMessageW(edit.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                             reinterpret_cast<LPARAM>(&end));
                              return WindowTextOf(edit.Handle()) == L"kept" && start == 1 && end == 3;
                          }};
     }},
    {"memo",
     [](Control& parent, int& changes)
     {
         Memo& memo = parent.Add<Memo>();
         memo.SetLines({"one", "two"});
         memo.onChange = [&changes](Edit&) { ++changes; };
         // The lines are joined by a carriage return and line feed, with none after the last.
         return KeptState{[&memo] { return WindowTextOf(memo.Handle()) == L"one\r\ntwo"; }};
     }},
    {"combo box with typed text",
     [](Control& parent, int& changes)
     {
         ComboBox& combo = parent.Add<ComboBox>();
         combo.SetStyle(ComboStyle::DropDown);
         combo.SetItems({"a", "b"});
         // Matches no item, so the text must be kept by itself and cannot be restored from a
         // selected index.
         combo.SetText("typed");
         combo.onChange = [&changes](ComboBox&) { ++changes; };
         combo.onSelect = [&changes](ComboBox&) { ++changes; };
         return KeptState{[&combo] { return WindowTextOf(combo.Handle()) == L"typed"; }};
     }},
    {"combo box list",
     [](Control& parent, int& changes)
     {
         ComboBox& combo = parent.Add<ComboBox>();
         combo.SetStyle(ComboStyle::DropDownList);
         combo.SetItems({"a", "b", "c"});
         combo.SetItemIndex(1);
         combo.onChange = [&changes](ComboBox&) { ++changes; };
         combo.onSelect = [&changes](ComboBox&) { ++changes; };
         return KeptState{[&combo] { return ::SendMessageW(combo.Handle(), CB_GETCURSEL, 0, 0) == 1; }};
     }},
    {"list box",
     [](Control& parent, int& changes)
     {
         ListBox& list = parent.Add<ListBox>();
         list.SetItems({"a", "b", "c"});
         list.SetItemIndex(2);
         list.onSelectionChange = [&changes](ListBox&) { ++changes; };
         list.onClick = [&changes](Control&) { ++changes; };
         return KeptState{[&list] { return ::SendMessageW(list.Handle(), LB_GETCURSEL, 0, 0) == 2; }};
     }},
    {"track bar",
     [](Control& parent, int& changes)
     {
         TrackBar& bar = parent.Add<TrackBar>();
         // The range comes first, so that 7 is a valid position when it is set.
         bar.SetRange(0, 10);
         bar.SetPosition(7);
         bar.onChange = [&changes](TrackBar&) { ++changes; };
         return KeptState{[&bar] { return ::SendMessageW(bar.Handle(), TBM_GETPOS, 0, 0) == 7; }};
     }},
    {"spin edit",
     [](Control& parent, int& changes)
     {
         SpinEdit& spin = parent.Add<SpinEdit>();
         spin.SetValue(42);
         spin.onChange = [&changes](SpinEdit&) { ++changes; };
         // The number is shown by an edit inside the control, so the text is read from that
         // field's window and compared with the object's value.
         return KeptState{[&spin] { return WindowTextOf(spin.Field().Handle()) == L"42" && spin.Value() == 42; }};
     }},
    {"page control",
     [](Control& parent, int& changes)
     {
         PageControl& pages = parent.Add<PageControl>();
         pages.AddPage("one");
         pages.AddPage("two");
         TabSheet& third = pages.AddPage("three");
         pages.SetActivePageIndex(2);
         pages.onChange = [&changes](PageControl&) { ++changes; };
         return KeptState{[&pages, &third]
                          {
                              // The tab, the object and the page's own window must agree. The
                              // style bit is read instead of asking IsWindowVisible, which also
                              // needs every parent to be visible, and this form is never shown.
                              return ::SendMessageW(pages.Handle(), TCM_GETCURSEL, 0, 0) == 2 &&
                                     pages.ActivePage() == &third && third.HandleAllocated() &&
                                     (::GetWindowLongPtrW(third.Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
                          }};
     }},
    {"date time picker",
     [](Control& parent, int& changes)
     {
         DateTimePicker& picker = parent.Add<DateTimePicker>();
         // The half is exact in binary, so the value can be compared with == below.
         picker.SetValue(45000.5);
         picker.onChange = [&changes](DateTimePicker&) { ++changes; };
         return KeptState{[&picker]
                          {
                              SYSTEMTIME time{};
                              return ::SendMessageW(picker.Handle(), DTM_GETSYSTEMTIME, 0,
                                                    reinterpret_cast<LPARAM>(&time)) == GDT_VALID &&
                                     picker.Value() == 45000.5;
                          }};
     }},
};

// Putting the state a control kept into its new window is no change: no handler hears of it, whether the
// window comes with its form's or, hidden in a form that waits, only when the control is first shown.
TEST_F(StdControlsGui, AWindowMadeLaterTakesTheKeptStateWithoutAChangeEvent)
{
    for (const KeptStateCase& entry : kKeptStateCases)
        for (const bool waits : {true, false})
        {
            // Names the table entry and the mode in any failure, as every case fails on the same
            // few lines.
            SCOPED_TRACE(std::string(entry.name) + (waits ? ", shown later" : ", with the form"));
            // A fresh form for each run, so no window or state carries over from the case before.
            auto form = std::make_unique<Form>();
            form->SetWindowsForShownControlsOnly(waits);
            form->SetClientSize(400, 300);
            Panel& panel = form->Add<Panel>();
            panel.SetAlign(Align::Client);
            // Hidden before the control is added, so that creating the form's window makes none
            // for the panel.
            if (waits)
                panel.Hide();
            int changes = 0;
            // The control gets its state here, before the form has a window in either mode.
            const KeptState kept = entry.build(panel, changes);
            // Makes the form's window without showing it. In the mode without waiting, this is
            // where the control's window takes over the kept state.
            form->HandleNeeded();
            if (waits)
            {
                // Confirms the premise: had the panel a window already, showing it would prove
                // nothing about a window made late.
                ASSERT_FALSE(panel.HandleAllocated());
                panel.Show();
            }
            Settle();
            EXPECT_TRUE(kept.inWindow());
            EXPECT_EQ(changes, 0);
        }
}

// A check box set while it has no window yet keeps what it was set to, and a click still reports its change.
TEST_F(StdControlsGui, ACheckBoxSetBeforeItsWindowReportsOnlyRealChanges)
{
    Form form;
    form.SetWindowsForShownControlsOnly(true);
    form.SetClientSize(300, 200);
    Panel& panel = form.Add<Panel>();
    panel.Hide();
    CheckBox& box = panel.Add<CheckBox>();
    int changes = 0;
    // Hooked before the first change, unlike in the table above, because here the changes
    // themselves are counted.
    box.onChange = [&changes](CheckBox&) { ++changes; };
    form.Show();
    // The first call goes from unchecked to checked and counts 1; the second changes nothing and
    // must not count.
    box.SetChecked(true);
    box.SetChecked(true);
    EXPECT_EQ(changes, 1) << "set once, then set to what it was";
    EXPECT_FALSE(box.HandleAllocated()) << "its state waits in the object";
    EXPECT_TRUE(box.Checked());
    panel.Show();
    ASSERT_TRUE(box.HandleAllocated());
    // Showing the panel made the window and moved the check mark into it, which is no new change.
    EXPECT_EQ(changes, 1);
    ::SendMessageW(box.Handle(), BM_CLICK, 0, 0);
    // BM_CLICK acts like a mouse click and is handled before SendMessageW returns. It clears the
    // mark, and this second real change raises the count to 2.
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(changes, 2);
}

// Here the handler is hooked in build, while the change is handed back as a function, so the test
// can choose the moment: after the form has its window and the panel's state is settled.
struct CodeChangeCase
{
    const char* name;
    // Adds the control to `parent`, counting its change events into `changes`; returns the change in code.
    std::function<std::function<void()>(Control& parent, int& changes)> build;
    // Events expected from one run of the change, the same with and without a window.
    int reported; // as the system's control reports it
};

// The expected counts differ by control and not by mode. Setting a text, a value, a check mark or
// a page counts 1, while selecting an item of a list in code counts 0, as Windows sends no
// selection notice for that.
const CodeChangeCase kCodeChangeCases[] = {
    {"edit text",
     [](Control& parent, int& changes)
     {
         Edit& edit = parent.Add<Edit>();
         edit.onChange = [&changes](Edit&) { ++changes; };
         return [&edit] { edit.SetText("new"); };
     },
     1},
    {"spin edit value",
     [](Control& parent, int& changes)
     {
         SpinEdit& spin = parent.Add<SpinEdit>();
         spin.onChange = [&changes](SpinEdit&) { ++changes; };
         return [&spin] { spin.SetValue(12); };
     },
     1},
    {"memo lines", // a multi-line edit reports no text set in code
     [](Control& parent, int& changes)
     {
         Memo& memo = parent.Add<Memo>();
         memo.onChange = [&changes](Edit&) { ++changes; };
         return [&memo] { memo.SetLines({"one", "two"}); };
     },
     0},
    {"memo appended line",
     [](Control& parent, int& changes)
     {
         Memo& memo = parent.Add<Memo>();
         memo.onChange = [&changes](Edit&) { ++changes; };
         // Unlike replacing all lines above, appending one is reported.
         return [&memo] { memo.Append("more"); };
     },
     1},
    {"check box",
     [](Control& parent, int& changes)
     {
         CheckBox& box = parent.Add<CheckBox>();
         box.onChange = [&changes](CheckBox&) { ++changes; };
         return [&box] { box.SetChecked(true); };
     },
     1},
    {"combo box selection",
     [](Control& parent, int& changes)
     {
         ComboBox& combo = parent.Add<ComboBox>();
         combo.SetStyle(ComboStyle::DropDownList);
         // Filled before the handlers are hooked, so only the selection made later can count.
         combo.SetItems({"a", "b"});
         combo.onChange = [&changes](ComboBox&) { ++changes; };
         combo.onSelect = [&changes](ComboBox&) { ++changes; };
         // Both handlers feed the same counter, so 0 means that neither of them ran.
         return [&combo] { combo.SetItemIndex(1); };
     },
     0},
    {"list box selection",
     [](Control& parent, int& changes)
     {
         ListBox& list = parent.Add<ListBox>();
         list.SetItems({"a", "b"});
         list.onSelectionChange = [&changes](ListBox&) { ++changes; };
         return [&list] { list.SetItemIndex(1); };
     },
     0},
    {"page control",
     [](Control& parent, int& changes)
     {
         PageControl& pages = parent.Add<PageControl>();
         pages.AddPage("one");
         // Two pages are needed, as the change below moves to index 1.
         pages.AddPage("two");
         pages.onChange = [&changes](PageControl&) { ++changes; };
         return [&pages] { pages.SetActivePageIndex(1); };
     },
     1},
};

// A change made in code is reported alike whether the control's window is made or still waits for the
// control to be shown: a dialog's handler (a spin edit that ticks its box) works on every page.
TEST_F(StdControlsGui, AChangeInCodeIsReportedAlikeWhileTheWindowWaits)
{
    for (const CodeChangeCase& entry : kCodeChangeCases)
        for (const bool waits : {true, false})
        {
            SCOPED_TRACE(std::string(entry.name) + (waits ? ", window waits" : ", window made"));
            Form form;
            // The same in both modes; here only the panel's visibility decides whether its window
            // is made.
            form.SetWindowsForShownControlsOnly(true);
            Panel& panel = form.Add<Panel>();
            panel.SetVisible(!waits);
            int changes = 0;
            // Built before the form's window exists, but the change is not run yet.
            const std::function<void()> change = entry.build(panel, changes);
            form.HandleNeeded();
            // The panel must have a window exactly when it is shown; otherwise both modes would
            // test the same thing.
            ASSERT_EQ(panel.HandleAllocated(), !waits);
            change();
            // Checked straight after the call, so an event that arrives only later, through the
            // message queue, would not be counted.
            EXPECT_EQ(changes, entry.reported);
        }
}

} // namespace
} // namespace framework
