// The panels' tab rows and the splitter of a real window whose panels show folders of the disk, worked
// with real mouse input: the tab menu and where it acts, the middle button's close, the focus after a
// click on the other panel's tab, a tab that resets to its folder, and the splitter dragged by hand.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/DialogScript.h"
#include "controls/ShowMsg.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "main/drives/DriveWatcher.h"
#include "main/drives/DrivesList.h"
#include "main/startup/CommandLine.h"
#include "main/startup/SingleInstance.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/Menus.h"
#include "platform/framework/TrayIcon.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;

// Searches depth first: an item's own name is tested before its submenu is entered, so the first
// match in menu order wins. The parent passed in is not compared itself. A name found nowhere
// gives null, which the callers check before they use the item.
MenuItem* FindItem(MenuItem& parent, std::string_view name)
{
    for (MenuItem* item : parent.Items())
    {
        if (item->Name() == name)
            return item;
        if (MenuItem* found = FindItem(*item, name))
            return found;
    }
    return nullptr;
}

// The division is on integers, so an odd sum loses its half: left 10 and right 25 give 17. The
// point stays in the coordinates of the rectangle and has to be converted before the mouse can be
// sent there.
Point Centre(const Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Fixture for tests that steer a real window with injected input. The mouse helpers pump messages
// before they return, so a test can check the result on the next line. Folder names are appended
// to m_root without a separator being added.
class MainWindowNotebooksGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowNotebooksGui()
        : TLocalViewGuiFixture("mainnotebooks")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        controls::InstallDialogs();
        for (const char* folder : {"home", "a", "b", "c"})
            std::filesystem::create_directories(m_root + folder);
        // Kept before the overwrite below, because the path is a process-wide value that TearDown
        // has to put back for the tests that follow.
        m_savedExePath = config::ExePath;
        // Has to be set before a window is built: its first tabs open in this folder, which is why
        // the tests expect "home" at index 0 in both panels.
        config::ExePath = m_root + "home\\";
        // The factory is process-wide too. It is installed before any window exists, so that the
        // tabs get columns views, and TearDown clears it again.
        SetCreateFileViewFunction(
            [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> TFileView*
            { return &fileviews::CreateColumnsFileView(parent, source, path); });
    }
    void TearDown() override
    {
        // The window goes first, while the factory, the path and the settings it was given a
        // pointer to are still in place.
        m_window.reset();
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        TLocalViewGuiFixture::TearDown();
    }

    // Both panels show "home" and then the folders named, each in a tab of its own; the left panel is
    // the selected one.
    TfrmMain& MakeWindow(std::vector<std::string> left, std::vector<std::string> right)
    {
        // Destroys an earlier window before the next one is built, so a test may call this twice.
        // References taken from the earlier window are dead from here on.
        m_window.reset();
        TMainWindowEnvironment environment;
        // Given by address, so an option changed while the window is open takes effect, as the
        // test of the focus relies on.
        environment.settings = &m_settings;
        // A callback that does nothing, so that a window which asks for the program's end leaves
        // the test process running.
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->SetBounds(0, 0, 1000, 700);
        m_window->Show();
        // The tabs come after the one for "home": {"b", "c"} gives home at 0, b at 1 and c at 2.
        // The tests' indexes count on this order.
        for (const std::string& folder : left)
            m_window->OpenPathInNewTab(*m_window->LeftNotebook, m_root + folder);
        for (const std::string& folder : right)
            m_window->OpenPathInNewTab(*m_window->RightNotebook, m_root + folder);
        // Selected explicitly after the tabs are opened, so that the tests start from the left
        // panel whatever opening the tabs did to the selection.
        m_window->SetActiveFrame(0);
        ::SetForegroundWindow(m_window->Handle());
        Settle();
        return *m_window;
    }

    // Lets the queued calls and the window's messages run.
    static void Settle()
    {
        // Runs for a fixed 150 ms instead of stopping at an empty queue, so that timers and
        // messages arriving a little later are handled as well. With 5 ms of sleep in a round that
        // makes about 30 rounds at most.
        const DWORD end = ::GetTickCount() + 150;
        while (::GetTickCount() < end)
        {
            Application::Instance().ProcessMessages();
            ::Sleep(5);
        }
    }
    static void MouseTo(Point screen)
    {
        ::SetCursorPos(screen.x, screen.y);
        // SetCursorPos has already put the cursor on the exact pixel. This relative move by zero
        // pixels changes nothing about the position, but it passes through the input queue, so
        // that the window under the cursor is told of a mouse move.
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_MOVE;
        ::SendInput(1, &input, sizeof(INPUT));
        Settle();
    }
    // Sends a single button event, a press or a release depending on the flag. A button pressed
    // here stays down until a later call releases it, which is how the splitter test drags.
    static void Press(DWORD flags)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        ::SendInput(1, &input, sizeof(INPUT));
        Settle();
    }
    // Four presses in one go, well within the double-click time.
    static void DoubleClick()
    {
        INPUT inputs[4]{};
        for (int i = 0; i < 4; ++i)
        {
            inputs[i].type = INPUT_MOUSE;
            // Events 0 and 2 press, 1 and 3 release. All four go in one SendInput call, so no
            // other input can fall between them and no pumping separates the two clicks.
            inputs[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
        }
        ::SendInput(4, inputs, sizeof(INPUT));
        Settle();
    }
    static void Click(Point screen, DWORD down, DWORD up)
    {
        // Move, press and release are each followed by a Settle, so a click takes at least 450 ms
        // and its handlers have had time to run when it returns.
        MouseTo(screen);
        Press(down);
        Press(up);
    }
    static Point OnTab(TFileViewNotebook& notebook, int index)
    {
        // TabRect is read at the moment of the call. After a tab has been opened or closed the
        // point must be asked for anew, since the other tabs may have moved.
        return notebook.ClientToScreen(Centre(notebook.TabRect(index)));
    }
    static Point BesideTabs(TFileViewNotebook& notebook)
    {
        // Takes the last tab as the reference, so the notebook needs at least one page, and the
        // row must have 40 free pixels to the right of it.
        const Rect last = notebook.TabRect(notebook.PageCount() - 1);
        return notebook.ClientToScreen({last.right + 40, Centre(last).y});
    }
    static std::string PathOf(TFileViewNotebook& notebook, int index)
    {
        TFileView* view = notebook.GetFileViewOnPage(index);
        // A page without a view gives an empty string, so a comparison with a folder fails as a
        // normal test failure and not as a crash.
        return view ? view->GetCurrentPath() : std::string();
    }
    static bool FocusIn(const TFileView* view)
    {
        // GetFocus reports the focus of the calling thread's windows only, and null if another
        // thread has it. A child of the view counts as well, because the view may hand the focus
        // on to a control inside it.
        const HWND focus = ::GetFocus();
        return view && focus && (focus == view->Handle() || ::IsChild(view->Handle(), focus));
    }

    // The tab menu opens for the right click at `screen`; `keys` are then typed into it (none: it
    // closes unchosen). Returns how often it opened.
    int RightClickTabMenu(Point screen, std::vector<WORD> keys)
    {
        int opened = 0;
        // The handler captures locals by reference and runs while the click below is being
        // processed. Counting the calls lets a test tell a menu that opened once from one that
        // opened twice or not at all.
        m_window->pmTabMenu->onPopup = [&](PopupMenu& menu)
        {
            ++opened;
            // The tag, the component and the check marks are copied while the menu is coming up,
            // because the tests can look at them only after it has closed.
            popupTag = static_cast<int>(menu.Tag());
            popupComponent = menu.PopupComponent();
            checkedItems.clear();
            // The names found checked are collected in this fixed order. The tests compare with a
            // list of one name, so a second checked item would fail them.
            for (const char* name :
                 {"miTabOptionNormal", "miTabOptionPathLocked", "miTabOptionPathResets", "miTabOptionDirsInNewTab"})
                if (MenuItem* item = FindItem(menu.Items(), name); item && item->Checked())
                    checkedItems.push_back(name);
            // The timer procedure is a plain function pointer and can capture nothing, so the keys
            // and the window reach it through static members.
            s_keys = keys;
            s_owner = m_window->Handle();
            // The keys arrive once the menu's own loop runs.
            ::SetTimer(nullptr, 0, 100,
                       [](HWND, UINT, UINT_PTR timer, DWORD)
                       {
                           ::KillTimer(nullptr, timer);
                           // With no keys the menu is ended from the timer, which runs on the
                           // thread that shows it; otherwise the menu would stay up and the click
                           // would not return.
                           if (s_keys.empty())
                               ::EndMenu();
                           // The keys are posted, not sent, so that the menu's own loop takes them
                           // from the thread's queue. A sent message would go straight to the
                           // window procedure, past the menu.
                           for (const WORD key : s_keys)
                               ::PostMessageW(s_owner, WM_KEYDOWN, key, 1);
                       });
        };
        // The menu's loop runs nested inside this call, so the menu has opened and closed again by
        // the time it returns. The Settle after it lets run what the chosen item has queued.
        Click(screen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
        Settle();
        // Must be taken off before returning, as the handler refers to the local counter and to
        // the parameter holding the keys.
        m_window->pmTabMenu->onPopup = nullptr;
        return opened;
    }

    // Start values that match no tab and no control. They are written only when the menu opens, so
    // after a click that opens nothing they keep what they held.
    int popupTag = -1;
    Control* popupComponent = nullptr;
    std::vector<std::string> checkedItems;
    static inline std::vector<WORD> s_keys;
    static inline HWND s_owner = nullptr;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

TEST_F(MainWindowNotebooksGui, RightClickOnATabOpensItsMenuWithItsLockStateButNotBetweenTabs)
{
    TfrmMain& window = MakeWindow({"a"}, {"b", "c"});
    TFileViewNotebook& right = *window.RightNotebook;
    // Tab 1 gets a lock state other than the default and tab 2 keeps it, so the two menus below
    // must show different check marks.
    right.GetPage(1)->SetLockState(fileviews::tlsPathResets);

    // Done first, while popupTag is still -1: the check for tag 1 below can then pass only because
    // of the second click.
    EXPECT_EQ(RightClickTabMenu(BesideTabs(right), {}), 0);
    ASSERT_EQ(RightClickTabMenu(OnTab(right, 1), {}), 1);
    EXPECT_EQ(popupTag, 1);
    EXPECT_EQ(popupComponent, &right);
    EXPECT_EQ(checkedItems, std::vector<std::string>{"miTabOptionPathResets"});
    ASSERT_EQ(RightClickTabMenu(OnTab(right, 2), {}), 1);
    EXPECT_EQ(popupTag, 2);
    EXPECT_EQ(checkedItems, std::vector<std::string>{"miTabOptionNormal"});
    // Nothing was chosen, nothing changed.
    EXPECT_EQ(right.PageCount(), 3);
    EXPECT_EQ(window.LeftNotebook->PageCount(), 2);
}

TEST_F(MainWindowNotebooksGui, MiddleClickClosesExactlyTheTabUnderItAlsoInTheInactivePanel)
{
    TfrmMain& window = MakeWindow({"a", "b"}, {"c"});
    TFileViewNotebook& left = *window.LeftNotebook;
    TFileViewNotebook& right = *window.RightNotebook;
    // The right panel is not the selected one here. Closing its tab 0, "home", leaves "c" to move
    // up to index 0.
    Click(OnTab(right, 0), MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    ASSERT_EQ(right.PageCount(), 1);
    EXPECT_EQ(PathOf(right, 0), m_root + "c\\");
    EXPECT_EQ(left.PageCount(), 3);

    // Closes the middle one of home, a and b. Checking both remaining paths shows that it was the
    // tab under the mouse that went, and not the active or the last one.
    Click(OnTab(left, 1), MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    ASSERT_EQ(left.PageCount(), 2);
    EXPECT_EQ(PathOf(left, 0), m_root + "home\\");
    EXPECT_EQ(PathOf(left, 1), m_root + "b\\");
    // Between the tabs nothing closes.
    Click(BesideTabs(left), MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    EXPECT_EQ(left.PageCount(), 2);
    // Neither the closing in the right panel nor the click beside the tabs has moved the selection
    // from the left panel.
    EXPECT_EQ(window.SelectedPanel, 0);
}

TEST_F(MainWindowNotebooksGui, DoubleClickBetweenTabsOpensOneAndOnATabFollowsTheSetting)
{
    m_settings.tabsActionOnDoubleClick = 1;
    TfrmMain& window = MakeWindow({"a"}, {"b"});
    TFileViewNotebook& left = *window.LeftNotebook;
    MouseTo(BesideTabs(left));
    DoubleClick();
    // Two tabs, home and a, and one new one. A double click handled once for each of its presses
    // would give more.
    ASSERT_EQ(left.PageCount(), 3);
    // 1 closes the tab double-clicked, here the inactive first one.
    MouseTo(OnTab(left, 0));
    DoubleClick();
    ASSERT_EQ(left.PageCount(), 2);
    // With "home" closed, "a" moves to index 0, so it was the tab clicked that closed and not the
    // one just opened.
    EXPECT_EQ(PathOf(left, 0), m_root + "a\\");
    EXPECT_EQ(window.RightNotebook->PageCount(), 2);
}

TEST_F(MainWindowNotebooksGui, TabMenuItemActsOnceOnTheTabItWasOpenedOn)
{
    // The right panel stays the inactive one while its tab's menu is used.
    m_settings.tabsOptions &= ~config::kTabsActivateOnClick;
    TfrmMain& window = MakeWindow({"a"}, {"b"});
    TFileViewNotebook& left = *window.LeftNotebook;
    TFileViewNotebook& right = *window.RightNotebook;

    // "Tab options" is the seventh item; "Locked" the second of its submenu.
    std::vector<WORD> toLocked(7, VK_DOWN);
    // The menu opens with nothing selected, so seven Downs reach the seventh item; the arrow keys
    // pass over separators. Right opens the submenu with its first item selected, one more Down
    // goes to the second, and Return chooses it.
    toLocked.insert(toLocked.end(), {VK_RIGHT, VK_DOWN, VK_RETURN});
    ASSERT_EQ(RightClickTabMenu(OnTab(right, 1), toLocked), 1);
    EXPECT_EQ(right.GetPage(1)->LockState, fileviews::tlsPathLocked);
    // Locking stores the folder the tab shows at that moment, with its trailing delimiter.
    EXPECT_EQ(right.GetPage(1)->LockPath, m_root + "b\\");
    // The tab beside it and the active tab of the selected panel would have changed if the item
    // had acted on either of these instead of on the tab clicked.
    EXPECT_EQ(right.GetPage(0)->LockState, fileviews::tlsNormal);
    EXPECT_EQ(left.GetActivePage()->LockState, fileviews::tlsNormal);
    EXPECT_EQ(window.SelectedPanel, 0);
    // The action acts on the active tab again afterwards.
    window.actionLst->Find("actSetTabOptionPathLocked")->Execute();
    EXPECT_EQ(left.GetActivePage()->LockState, fileviews::tlsPathLocked);

    // "New tab", the first item, opens exactly one tab.
    ASSERT_EQ(RightClickTabMenu(OnTab(left, 0), {VK_DOWN, VK_RETURN}), 1);
    EXPECT_EQ(left.PageCount(), 3);
    EXPECT_EQ(right.PageCount(), 2);
    // The same choice again goes from 3 to 4 tabs. A handler left over from the first opening
    // would add more than one.
    ASSERT_EQ(RightClickTabMenu(OnTab(left, 0), {VK_DOWN, VK_RETURN}), 1);
    EXPECT_EQ(left.PageCount(), 4);
}

TEST_F(MainWindowNotebooksGui, ClickOnTheOtherPanelsTabKeepsTheFocusUnlessTheOptionActivates)
{
    m_settings.tabsOptions &= ~config::kTabsActivateOnClick;
    TfrmMain& window = MakeWindow({"a"}, {"b"});
    TFileViewNotebook& right = *window.RightNotebook;
    // The focus may come after the window is shown, so the test waits for it. Without it in the
    // left view at the start, the check after the click would say nothing.
    ASSERT_TRUE(PumpUntil([&] { return FocusIn(window.FrameLeft()); }));
    Click(OnTab(right, 0), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    // The tab is turned to although its panel is not activated: the option decides about the
    // selection and the focus, not about the page shown.
    EXPECT_EQ(right.ActivePageIndex(), 0);
    EXPECT_EQ(window.SelectedPanel, 0);
    EXPECT_TRUE(FocusIn(window.FrameLeft()));

    m_settings.tabsOptions |= config::kTabsActivateOnClick;
    Click(OnTab(right, 1), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(right.ActivePageIndex(), 1);
    EXPECT_EQ(window.SelectedPanel, 1);
    EXPECT_TRUE(PumpUntil([&] { return FocusIn(window.FrameRight()); }, 2));
}

TEST_F(MainWindowNotebooksGui, PathResettingTabReturnsToItsFolderWhenTurnedTo)
{
    TfrmMain& window = MakeWindow({"a"}, {});
    TFileViewNotebook& left = *window.LeftNotebook;
    // The state is set while the tab shows "a", which becomes the folder it returns to. The move
    // to "c" below must come after it.
    left.GetPage(1)->SetLockState(fileviews::tlsPathResets);
    left.GetFileViewOnPage(1)->SetCurrentPath(m_root + "c\\");
    ASSERT_EQ(PathOf(left, 1), m_root + "c\\");
    // The reset happens on turning to the tab, so the test has to leave it first and then come
    // back.
    Click(OnTab(left, 0), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_EQ(left.ActivePageIndex(), 0);
    Click(OnTab(left, 1), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_EQ(left.ActivePageIndex(), 1);
    EXPECT_EQ(PathOf(left, 1), m_root + "a\\");
    // A normal tab keeps wherever it went.
    left.GetFileViewOnPage(0)->SetCurrentPath(m_root + "b\\");
    Click(OnTab(left, 0), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(PathOf(left, 0), m_root + "b\\");
}

TEST_F(MainWindowNotebooksGui, SplitterDraggedByHandShowsItsShareAndStopsBeforeTheEdge)
{
    TfrmMain& window = MakeWindow({}, {});
    Panel& splitter = *window.MainSplitter;
    const int holder = window.pnlNotebooks->Width();
    // The grab point lies one pixel inside the splitter. That pixel is kept during the drag, which
    // is why the targets below are one more than the position expected.
    const Point grab = splitter.ClientToScreen({1, splitter.Height() / 2});
    MouseTo(grab);
    Press(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(window.SplitterMoving);
    const Point origin = window.pnlNotebooks->ClientToScreen({0, 0});
    MouseTo({origin.x + 301, grab.y});
    ASSERT_TRUE(window.SplitterHintWindow);
    EXPECT_TRUE(::IsWindowVisible(window.SplitterHintWindow->Handle()));
    // The mouse is at 301 in the holder, less the 1 pixel of the grab, which gives 300.
    EXPECT_EQ(splitter.Left(), 300);
    // The splitter's own width is not shared out between the panels. With a holder of 1000 and a
    // splitter of 4 pixels, for example, 300 would be 30000 / 996, about 30.12 percent.
    const double share = 300 * 100.0 / (holder - splitter.Width());
    EXPECT_DOUBLE_EQ(window.PanelsSplitterPercent, share);
    // Past the edge the splitter stays where it last was.
    MouseTo({origin.x + 1, grab.y});
    // Here 1 - 1 would put the splitter at 0, leaving no left panel. That position is refused and
    // not clamped to some smallest width.
    EXPECT_EQ(splitter.Left(), 300);
    Press(MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(window.SplitterMoving);
    // The hint belongs to the drag: it exists while the button is down and is gone after the
    // release.
    EXPECT_FALSE(window.SplitterHintWindow);
    EXPECT_EQ(window.pnlLeft->Width(), 300);

    // "&30/70" gives the left panel 30 percent; a double click on the splitter halves again.
    for (MenuItem* item : window.pmSplitterPercent->Items().Items())
        if (item->Caption() == "&30/70")
            item->Click();
    EXPECT_DOUBLE_EQ(window.PanelsSplitterPercent, 30.0);
    // The point is worked out again because the menu item has just moved the splitter.
    MouseTo(splitter.ClientToScreen({1, splitter.Height() / 2}));
    DoubleClick();
    EXPECT_DOUBLE_EQ(window.PanelsSplitterPercent, 50.0);
    EXPECT_FALSE(window.SplitterMoving);
}

// The tray icon is worked through its callback message, as the shell sends it.
class MainWindowTrayGui : public MainWindowNotebooksGui
{
protected:
    static void TrayEvent(TfrmMain& window, UINT event)
    {
        ::SendMessageW(window.MainTrayIcon->Handle(), TrayIcon::kCallbackMessage, TrayIcon::kIconId, event);
        Settle();
    }
    static void TrayClick(TfrmMain& window)
    {
        TrayEvent(window, WM_LBUTTONDOWN);
        TrayEvent(window, WM_LBUTTONUP);
    }
    // As the shell reports it: a click, then the second press as a double click and its release.
    static void TrayDoubleClick(TfrmMain& window)
    {
        // The sequence holds two releases, one from the click and one after the double-click
        // message, so a window acting on both would hide and come back at once.
        TrayClick(window);
        TrayEvent(window, WM_LBUTTONDBLCLK);
        TrayEvent(window, WM_LBUTTONUP);
    }
    // The user's minimise box.
    static void Minimize(TfrmMain& window)
    {
        ::SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Settle();
    }
    // A minimised window still counts as visible for IsIconic's sake, so tests that mean "open on
    // the screen" ask IsIconic as well.
    static bool Shown(TfrmMain& window) { return ::IsWindowVisible(window.Handle()) != FALSE; }
};

TEST_F(MainWindowTrayGui, MinimisingHidesToTheTrayByTheSettingsAndAClickBringsItBackMaximised)
{
    {
        // Neither setting: the window stays on the task bar, no icon.
        TfrmMain& window = MakeWindow({}, {});
        Minimize(window);
        EXPECT_TRUE(Shown(window));
        EXPECT_TRUE(::IsIconic(window.Handle()));
        EXPECT_FALSE(window.MainTrayIcon->Visible());
        EXPECT_FALSE(window.HiddenToTray);
    }
    // Changed between the two windows, so that the second one is built with it. MakeWindow
    // destroys the first, whose reference ended with the block above.
    m_settings.minimizeToTray = true;
    TfrmMain& window = MakeWindow({}, {});
    window.SetWindowState(WindowState::Maximized);
    Settle();
    // The state is noted before the window is minimised, because afterwards the window itself no
    // longer tells whether it was maximised.
    EXPECT_EQ(window.LastWindowState, WindowState::Maximized);
    Minimize(window);
    EXPECT_FALSE(Shown(window));
    EXPECT_TRUE(window.MainTrayIcon->Visible());
    EXPECT_TRUE(window.HiddenToTray);
    EXPECT_EQ(window.MainTrayIcon->Hint(), "Ravlen - click to restore");

    TrayClick(window);
    EXPECT_TRUE(Shown(window));
    EXPECT_EQ(window.GetWindowState(), WindowState::Maximized);
    EXPECT_FALSE(window.HiddenToTray);
    // Waited for, since the icon may be taken away a little after the window has come back.
    EXPECT_TRUE(PumpUntil([&] { return !window.MainTrayIcon->Visible(); }));
    EXPECT_FALSE(window.RestoringFromTray);

    // Restored to normal, it comes back normal the next time.
    window.SetWindowState(WindowState::Normal);
    Minimize(window);
    ASSERT_FALSE(Shown(window));
    TrayClick(window);
    EXPECT_TRUE(Shown(window));
    EXPECT_EQ(window.GetWindowState(), WindowState::Normal);
}

TEST_F(MainWindowTrayGui, DoubleClickOnTheAlwaysShownIconActsOnce)
{
    m_settings.alwaysShowTrayIcon = true;
    TfrmMain& window = MakeWindow({}, {});
    // Applies the changed view settings, among them the icon that stays although the window is
    // shown.
    window.UpdateWindowView();
    ASSERT_TRUE(window.MainTrayIcon->Visible());
    // A click on the icon of a shown window hides it there.
    TrayDoubleClick(window);
    // Hidden means that one of the two releases was acted on. With both, the second would have
    // restored the window.
    EXPECT_FALSE(Shown(window));
    EXPECT_TRUE(window.HiddenToTray);
    TrayDoubleClick(window);
    EXPECT_TRUE(Shown(window));
    EXPECT_FALSE(::IsIconic(window.Handle()));
    Settle();
    // Unlike with minimizeToTray alone, the icon outlasts the restoring.
    EXPECT_TRUE(window.MainTrayIcon->Visible());
    // A single click directly afterwards still works, so whatever holds back the second release
    // does not swallow the next click.
    TrayClick(window);
    EXPECT_FALSE(Shown(window));
}

TEST_F(MainWindowTrayGui, ExitFromTheTrayMenuAsksTheCloseQuestionOverTheVisibleWindow)
{
    m_settings.minimizeToTray = true;
    m_settings.confirmQuit = true;
    TfrmMain& window = MakeWindow({}, {});
    Minimize(window);
    ASSERT_FALSE(Shown(window));
    MenuItem* exit = FindItem(window.pmTrayIconMenu->Items(), "miTrayIconExit");
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->Caption(), "E&xit");
    ASSERT_TRUE(FindItem(window.pmTrayIconMenu->Items(), "miTrayIconRestore"));
    // Written from inside the box's handler, because the state of the window while the question is
    // open cannot be read once the click has returned.
    bool visibleWhenAsked = false;
    controls::testing_support::DialogScript script;
    script.OnBox("Are you sure you want to quit?",
                 [&](controls::TfrmMsg& box)
                 {
                     visibleWhenAsked = Shown(window) && !::IsIconic(window.Handle());
                     // Answered No: the window stays.
                     framework::Button* no = controls::testing_support::ButtonOf(box, filesources::msmbNo);
                     // ASSERT returns from this lambda only; the test body goes on and fails on
                     // its own checks.
                     ASSERT_TRUE(no);
                     box.ButtonClick(no->Tag());
                 });
    // Has to be running before the item is clicked, as nothing else would answer the question.
    script.Start();
    exit->Click();
    EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    EXPECT_TRUE(visibleWhenAsked);
    // After the answer No the window stays open and does not go back to the tray.
    EXPECT_TRUE(Shown(window));
    EXPECT_FALSE(window.HiddenToTray);
}

TEST_F(MainWindowTrayGui, SecondStartBringsTheWindowBackFromTheTrayBeforeItsPathOpens)
{
    m_settings.minimizeToTray = true;
    TfrmMain& window = MakeWindow({}, {});
    Minimize(window);
    ASSERT_TRUE(window.HiddenToTray);
    TFileView& view = *window.FrameLeft();
    // The window's own handler is kept and called from the replacement, so the window still reacts
    // to the change of folder as usual.
    const auto handler = view.OnAfterChangePath;
    std::vector<bool> shownAtChange;
    view.OnAfterChangePath = [&](TFileView& changed)
    {
        shownAtChange.push_back(Shown(window) && !::IsIconic(window.Handle()));
        handler(changed);
    };
    startup::TUniqueInstance sender("RavlenTrayTest", "");
    startup::TCommandLineParams params{};
    startup::SetFieldText(params.LeftPath, m_root + "a");
    // The message is delivered directly, so no second process is needed. Only the left path is
    // filled in, which is why the left view is the one watched.
    window.OnUniqueInstanceMessage(sender, params);
    // One element proves that the folder changed once, and its value that the window was already
    // up at that moment.
    EXPECT_EQ(shownAtChange, std::vector<bool>{true});
    EXPECT_EQ(view.GetCurrentPath(), m_root + "a\\");
    EXPECT_TRUE(PumpUntil([&] { return !window.MainTrayIcon->Visible(); }));
}

TEST_F(MainWindowTrayGui, DrivesChangedWhileMinimisedAreListedAgainOnRestoring)
{
    m_settings.minimizeToTray = true;
    TfrmMain& window = MakeWindow({}, {});
    // Gives the test a list to compare with before anything changes.
    window.UpdateDriveList();
    Minimize(window);
    // Kept for comparing addresses only. It must not be dereferenced after the restore, when its
    // list has been replaced.
    const drives::TDrivesList* before = window.DrivesList.get();
    // While the window is minimised the event just sets the flag. The list is built again on the
    // way back, and the flag is cleared then.
    window.DriveWatcherEvent(drives::dweDriveAdded, nullptr);
    EXPECT_TRUE(window.DrivesChangedWhileMinimized);
    EXPECT_EQ(window.DrivesList.get(), before);
    TrayClick(window);
    EXPECT_FALSE(window.DrivesChangedWhileMinimized);
    EXPECT_NE(window.DrivesList.get(), before);
}

} // namespace
} // namespace mainwindow
