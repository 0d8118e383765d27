// The edit-hotkey dialog in a real window under real keys: Esc is a key until pressed twice, Enter
// closes unless the free-keys menu made it a key, and a letter that would type shows the typing
// conflict while the same letter with Ctrl does not.
#include "options/EditHotkey.h"
#include "options/OptionsWindowFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

// Presses the keys in the order given and releases them in reverse: Ctrl, Alt, K go down, then K,
// Alt, Ctrl come up. The input goes to whichever window has the keyboard focus, so callers focus
// the box first.
void SendKeys(std::initializer_list<WORD> keys)
{
    // All events go out in one SendInput call, which keeps other keyboard input from slipping in
    // between them.
    std::vector<INPUT> inputs;
    for (const WORD key : keys)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    // The iterator starts past the end and is stepped back before each read, so the first key is
    // released last and an empty list sends nothing.
    for (auto it = keys.end(); it != keys.begin();)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--it;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Gives each test the program's hot-key manager with known contents and puts the former manager
// and settings back afterwards. The script that drives the dialog is kept in static members,
// because a timer callback cannot capture the fixture.
class EditHotkeyGui : public OptionsWindowFixture
{
protected:
    void SetUp() override
    {
        OptionsWindowFixture::SetUp();
        StartConfiguration();
        // The key names, as start-up makes them.
        foundation::InitKeyboard();
        // The former manager is remembered before the switch, and ClearAll follows the switch
        // because it works on the current manager; earlier it would empty the one to be restored.
        m_savedManager = hotkeys::HotMan();
        hotkeys::SetHotMan(&config::ProgramHotKeyManager());
        hotkeys::HotMan()->ClearAll();
        // The only hot key at the start. The conflict test relies on F5 belonging to cm_Copy.
        hotkeys::HotMan()->Forms().FindOrCreate("Main").Hotkeys.Add({"F5"}, {}, "cm_Copy");
        // A control of the form: the dialog shows its group.
        hotkeys::HotMan()->Forms().FindOrCreate("Main").Controls.FindOrCreate("Files Panel");
        m_savedEnter = OptionsSettings().useEnterToCloseHotKeyEditor;
        m_savedTyping = OptionsSettings().keyTypingActions;
        // No key typing action is active by default, so a typing conflict appears only in a test
        // that sets one.
        OptionsSettings().keyTypingActions = {};
    }
    void TearDown() override
    {
        OptionsSettings().useEnterToCloseHotKeyEditor = m_savedEnter;
        OptionsSettings().keyTypingActions = m_savedTyping;
        // Emptied while the program's manager is still the current one; after the switch back this
        // would wipe the saved manager.
        hotkeys::HotMan()->ClearAll();
        hotkeys::SetHotMan(m_savedManager);
        OptionsWindowFixture::TearDown();
    }

    // Runs the dialog for cm_Move of "Main" while `steps` drive it, one step a timer tick once the
    // previous one returned true; the result of Execute. A timer, not posted calls: input goes before
    // timer messages but after posted ones, so the keys sent reach the dialog between the steps.
    bool RunDialog(TfrmEditHotkey& dialog, std::vector<std::function<bool()>> steps)
    {
        // The script is static and still holds the steps of the previous run.
        s_steps.clear();
        // The first step is added for every test. It fails, and so is repeated at the next tick,
        // until the dialog is modal and visible and its first box really has the focus; keys sent
        // earlier would go elsewhere.
        s_steps.push_back(
            [&dialog]
            {
                if (!dialog.IsModal() || !::IsWindowVisible(dialog.Handle()))
                    return false;
                // The buttons lie inside the window, whatever rows it shows.
                RECT client{};
                ::GetClientRect(dialog.Handle(), &client);
                for (const Button* button : {dialog.btnOK, dialog.btnCancel})
                {
                    RECT bounds{};
                    ::GetWindowRect(button->Handle(), &bounds);
                    ::MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
                    // A height above 10 pixels shows that the button has been laid out and not
                    // squeezed to nothing.
                    EXPECT_GT(bounds.bottom - bounds.top, 10) << button->Caption();
                    EXPECT_LE(bounds.bottom, client.bottom) << button->Caption();
                }
                ::SetForegroundWindow(dialog.Handle());
                dialog.shortcutEdits.front()->SetFocus();
                // SetFocus alone proves nothing, so the step counts as done only when the system
                // reports the box as focused.
                return ::GetFocus() == dialog.shortcutEdits.front()->Handle();
            });
        for (auto& step : steps)
            s_steps.push_back(std::move(step));
        // Both counters are reset before the timer starts, since the callback reads them from its
        // first tick.
        s_next = 0;
        s_ticks = 0;
        s_dialog = &dialog;
        // With no window the system picks the timer's identifier, so the returned value is what
        // KillTimer needs. The ticks are delivered by the message loop that runs inside Execute.
        const UINT_PTR timer =
            ::SetTimer(nullptr, 0, 30,
                       [](HWND, UINT, UINT_PTR, DWORD)
                       {
                           if (s_next >= s_steps.size())
                           {
                               // A box nobody expected would wait for ever.
                               if (auto* box = controls::testing_support::OpenForm<controls::TfrmMsg>())
                               {
                                   ADD_FAILURE() << "unexpected box " << box->lblMsg->Caption();
                                   ::PostMessageW(box->Handle(), WM_CLOSE, 0, 0);
                               }
                               // The script is finished, but ticks continue until Execute returns.
                               // The last step must therefore close the dialog or send the key
                               // that does.
                               return;
                           }
                           // At most one step passes per tick, so the keys it sent are handled
                           // before the next step looks at the result.
                           if (s_steps[s_next]())
                               ++s_next;
                           else if (++s_ticks > 300)
                           {
                               ADD_FAILURE() << "step " << s_next << " never could run";
                               // Skipping to the end stops further steps while the dialog closes.
                               // The limit is shared by the whole run: 300 failed ticks of 30 ms
                               // are about nine seconds, not nine for each step.
                               s_next = s_steps.size();
                               ::PostMessageW(s_dialog->Handle(), WM_CLOSE, 0, 0);
                           }
                       });
        // Blocks until the dialog closes; the steps run meanwhile.
        const bool result = dialog.Execute(false, "Main", "cm_Move", nullptr, {}, 0);
        ::KillTimer(nullptr, timer);
        // Catches a dialog that closed before the script was through. After a time-out it holds,
        // as that failure has already been reported.
        EXPECT_EQ(s_next, s_steps.size());
        return result;
    }

    static inline std::vector<std::function<bool()>> s_steps;
    static inline size_t s_next = 0;
    static inline int s_ticks = 0;
    // Not owned: the test keeps the dialog alive while the timer may use it to close the window.
    static inline TfrmEditHotkey* s_dialog = nullptr;
    hotkeys::THotKeyManager* m_savedManager = nullptr;
    bool m_savedEnter = true;
    config::TKeyTypingActions m_savedTyping{};
};

TEST_F(EditHotkeyGui, EscIsAKeyUntilPressedTwiceAndEnterCloses)
{
    OptionsSettings().useEnterToCloseHotKeyEditor = true;
    auto owned = std::make_unique<TfrmEditHotkey>();
    TfrmEditHotkey& dialog = *owned;
    Edit& box = *dialog.shortcutEdits.front();
    std::vector<std::string> seen;
    // Sending and checking are separate steps because the keys are handled only after the callback
    // has returned to the message loop. A check that returns false is simply asked again at the
    // next tick.
    const bool applied = RunDialog(dialog, {[&]
                                            {
                                                SendKeys({VK_ESCAPE});
                                                return true;
                                            },
                                            [&] { return box.Text() == "Esc"; },
                                            [&]
                                            {
                                                seen.push_back(box.Text());
                                                // The second Esc in a row clears the box instead of
                                                // being added to it, and the dialog has to stay
                                                // open.
                                                SendKeys({VK_ESCAPE});
                                                return true;
                                            },
                                            [&] { return box.Text().empty(); },
                                            [&]
                                            {
                                                EXPECT_TRUE(dialog.IsModal())
                                                    << "Esc in a box does not close the dialog";
                                                // VK_MENU is the Alt key.
                                                SendKeys({VK_CONTROL, VK_MENU, 'K'});
                                                return true;
                                            },
                                            [&]
                                            {
                                                // Releasing the whole combination moves on to the next control.
                                                if (box.Text().empty() || ::GetFocus() == box.Handle())
                                                    return false;
                                                // Recorded only after the focus has left the box,
                                                // when the combination is complete.
                                                seen.push_back(box.Text());
                                                return true;
                                            },
                                            [&]
                                            {
                                                // The focus has moved on, so the box takes it back:
                                                // the test is about Enter pressed inside a hot-key
                                                // box. Here that closes the dialog and accepts the
                                                // keys.
                                                box.SetFocus();
                                                SendKeys({VK_RETURN});
                                                return true;
                                            }});
    EXPECT_EQ(seen, (std::vector<std::string>{"Esc", "Ctrl+Alt+K"}));
    EXPECT_TRUE(applied);
    // Looks in the manager itself, since a true result alone would not show that the hot key was
    // stored. No control was ticked, so it belongs in the form's own list.
    hotkeys::THMForm* form = hotkeys::HotMan()->Forms().Find("Main");
    ASSERT_NE(form, nullptr);
    const hotkeys::THotkey* added = form->Hotkeys.Find({"Ctrl+Alt+K"});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Command, "cm_Move");
}

TEST_F(EditHotkeyGui, EnterIsCapturedOnceTheFreeKeysMenuItemIsUnticked)
{
    OptionsSettings().useEnterToCloseHotKeyEditor = true;
    auto owned = std::make_unique<TfrmEditHotkey>();
    TfrmEditHotkey& dialog = *owned;
    Edit& box = *dialog.shortcutEdits.front();
    const bool applied = RunDialog(dialog, {[&]
                                            {
                                                MenuItem& items = dialog.pmWithAllShortcuts->Items();
                                                // The Enter setting is the last item of the menu and
                                                // starts ticked because the setting was turned on
                                                // above.
                                                MenuItem& enter = *items.Items().back();
                                                EXPECT_TRUE(enter.Checked());
                                                enter.Click();
                                                // The click changes the setting at once, without
                                                // waiting for the dialog to be accepted.
                                                EXPECT_FALSE(OptionsSettings().useEnterToCloseHotKeyEditor);
                                                box.SetFocus();
                                                SendKeys({VK_RETURN});
                                                return true;
                                            },
                                            [&] { return box.Text() == "Enter"; },
                                            [&]
                                            {
                                                EXPECT_TRUE(dialog.IsModal());
                                                // Enter no longer closes the dialog, so the script
                                                // must; otherwise Execute would not return.
                                                dialog.SetModalResult(mrCancel);
                                                return true;
                                            }});
    EXPECT_FALSE(applied);
}

TEST_F(EditHotkeyGui, ALetterShowsTheTypingConflictAndWithCtrlTheHotkeyConflictOnly)
{
    // The first entry covers letters without Ctrl or Alt, and 2 makes them start Quick Search.
    OptionsSettings().keyTypingActions = {2, 0, 0};
    auto owned = std::make_unique<TfrmEditHotkey>();
    TfrmEditHotkey& dialog = *owned;
    Edit& box = *dialog.shortcutEdits.front();
    std::vector<std::string> conflicts;
    RunDialog(dialog, {[&]
                       {
                           SendKeys({'A'});
                           return true;
                       },
                       [&] { return box.Text() == "A"; },
                       [&]
                       {
                           // Visibility is checked first because a hidden label may still carry a
                           // caption. The marker keeps hidden apart from an empty text.
                           conflicts.push_back(dialog.lblHotKeyConflict->Visible() ? dialog.lblHotKeyConflict->Caption()
                                                                                   : "<hidden>");
                           // Releasing A moved the focus on. The next combination replaces the
                           // box's text, it does not extend it.
                           box.SetFocus();
                           SendKeys({VK_CONTROL, 'A'});
                           return true;
                       },
                       [&] { return box.Text() == "Ctrl+A"; },
                       [&]
                       {
                           conflicts.push_back(dialog.lblHotKeyConflict->Visible() ? dialog.lblHotKeyConflict->Caption()
                                                                                   : "<hidden>");
                           box.SetFocus();
                           // F5 types nothing, so the conflict left to show is the one with
                           // cm_Copy from SetUp.
                           SendKeys({VK_F5});
                           return true;
                       },
                       [&] { return box.Text() == "F5"; },
                       [&]
                       {
                           conflicts.push_back(dialog.lblHotKeyConflict->Caption());
                           // Ends the dialog without storing F5 for cm_Move.
                           dialog.SetModalResult(mrCancel);
                           return true;
                       }});
    EXPECT_EQ(conflicts,
              (std::vector<std::string>{"used for Quick Search in Keys", "<hidden>", "used for cm_Copy in Main"}));
}

} // namespace
} // namespace options
