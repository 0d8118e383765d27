// The context menu in the program's own main body, run in a second process of this test with the
// expanded form of the program's items switched on: a real right click on a file of the left panel
// shows Wine's shell menu with "Actions" and the program's items, Escape closes it, and clicking
// "Actions" and then "View (with internal viewer)" opens the viewer on that file; a right click on
// the panel's background shows "Sort by". With RAVLEN_SCREENSHOT_MARKER set, the driver writes that
// file while the file's menu is open and waits until it is gone (tests/filesources/shell/
// context-menu-screenshots photographs the screen meanwhile).
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "filesources/shell/MenuText.h"
#include "filesources/shell/ShellContextMenu.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileView.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"
#include "viewer/ViewerWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shellmenugui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr wchar_t kChildMark[] = L"--config-dir=";

std::string Narrow(const std::wstring& text)
{
    return maintest::Narrow(text);
}

std::string Describe(HMENU menu)
{
    return shelltest::MenuText(menu);
}

// The menu being tracked, as the menu's own tracking hands it over (Wine keeps its popup windows out
// of the lists of windows); null when none is up.
std::atomic<HMENU> g_trackedMenu{nullptr};

void WatchTrackedMenus()
{
    filesources::shell::MutableShellMenuHost().trackMenu = [](HMENU menu, int x, int y, HWND owner)
    {
        g_trackedMenu = menu;
        const UINT chosen =
            static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr));
        g_trackedMenu = nullptr;
        return chosen;
    };
}

class TDriver : public maintest::TDriverProblems
{
public:
    explicit TDriver(fs::path root)
        : m_root(std::move(root))
    {
    }

    void Run()
    {
        DriveThenClose([this] { Drive(); },
                       [this]
                       {
                           for (int i = 0; i < 5 && !MenuClosed(); ++i)
                           {
                               Press(VK_ESCAPE);
                               std::this_thread::sleep_for(200ms);
                           }
                           rtl::Synchronize(
                               []
                               {
                                   for (framework::Form* form : framework::Screen::Instance().Forms())
                                       if (dynamic_cast<viewer::TfrmViewer*>(form))
                                           form->Close();
                               });
                       });
    }

private:
    static mainwindow::TfrmMain* MainWindow()
    {
        for (framework::Form* form : framework::Screen::Instance().Forms())
            if (auto* window = dynamic_cast<mainwindow::TfrmMain*>(form); window && window->FrameLeft())
                return window;
        return nullptr;
    }

    static bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (done())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return done();
    }

    static void Press(WORD key) { maintest::Press(key); }

    static void Click(POINT at, bool right)
    {
        // A move as the mouse makes it, so that the system routes the buttons to the window there.
        ::SetCursorPos(at.x, at.y);
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dx = static_cast<LONG>(at.x * 65535 / std::max(::GetSystemMetrics(SM_CXSCREEN) - 1, 1));
        move.mi.dy = static_cast<LONG>(at.y * 65535 / std::max(::GetSystemMetrics(SM_CYSCREEN) - 1, 1));
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &move, sizeof(INPUT));
        std::this_thread::sleep_for(100ms);
        const DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        const DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        for (const DWORD flag : {down, up})
        {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flag;
            ::SendInput(1, &input, sizeof(INPUT));
            std::this_thread::sleep_for(50ms);
        }
    }

    // A right click that shows a menu; the system may drop the first click after a menu has closed,
    // so it is given three times at most.
    bool RightClickShowsMenu(POINT at, std::string& shown)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            Click(at, true);
            if (WaitFor([&shown] { return !(shown = ShownMenu()).empty(); }, 5s))
                return true;
        }
        return false;
    }

    // The screen points of the file's row and of the panel's background below the rows.
    bool PointsOfTheLeftPanel(const std::string& name, POINT& file, POINT& background)
    {
        bool found = false;
        rtl::Synchronize(
            [&]
            {
                mainwindow::TfrmMain* window = MainWindow();
                auto* view = window ? dynamic_cast<fileviews::TColumnsFileView*>(window->FrameLeft()) : nullptr;
                if (!view)
                    return;
                for (int i = 0; i < view->Files().Count(); ++i)
                    if (view->Files()[i]->FSFile()->GetName() == name)
                    {
                        const framework::Rect cell = view->GetFileRect(i);
                        const framework::Point centre =
                            view->Grid().ClientToScreen({cell.left + 40, (cell.top + cell.bottom) / 2});
                        const framework::Point low = view->Grid().ClientToScreen(
                            {view->Grid().ClientWidth() / 2, view->Grid().ClientHeight() - 20});
                        file = {centre.x, centre.y};
                        background = {low.x, low.y};
                        found = true;
                    }
            });
        return found;
    }

    // The menu that shows now, as text; empty when none shows.
    static std::string ShownMenu()
    {
        const HMENU menu = g_trackedMenu;
        return menu ? Describe(menu) : std::string();
    }

    static bool MenuClosed() { return g_trackedMenu.load() == nullptr; }

    // Clicks the item with that caption in the tracked menu or in its open submenu.
    bool ClickItem(const std::string& caption)
    {
        std::function<bool(HMENU)> find = [&](HMENU menu)
        {
            for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i)
            {
                wchar_t text[256] = {};
                ::GetMenuStringW(menu, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
                RECT box{};
                if (Narrow(text) == caption && ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &box))
                {
                    Click({(box.left + box.right) / 2, (box.top + box.bottom) / 2}, false);
                    return true;
                }
                if (HMENU sub = ::GetSubMenu(menu, i); sub && find(sub))
                    return true;
            }
            return false;
        };
        if (find(g_trackedMenu))
            return true;
        Fail("no menu item \"" + caption + "\" shows in " + ShownMenu());
        return false;
    }

    // Whether the submenu with that caption shows: its first item has a place on the screen.
    static bool SubMenuShows(const std::string& caption)
    {
        const HMENU menu = g_trackedMenu;
        for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i)
        {
            wchar_t text[256] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
            RECT box{};
            if (Narrow(text) == caption)
                return ::GetSubMenu(menu, i) && ::GetMenuItemRect(nullptr, ::GetSubMenu(menu, i), 0, &box) &&
                       box.right > box.left;
        }
        return false;
    }

    // The process's windows, for a failure's message.
    static std::string WindowsReport()
    {
        std::string report;
        ::EnumWindows(
            [](HWND window, LPARAM raw) -> BOOL
            {
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                if (process == ::GetCurrentProcessId())
                {
                    wchar_t name[64] = {}, caption[128] = {};
                    ::GetClassNameW(window, name, 64);
                    ::GetWindowTextW(window, caption, 128);
                    *reinterpret_cast<std::string*>(raw) += Narrow(name) + " '" + Narrow(caption) + "'" +
                                                            (::IsWindowVisible(window) ? " shown; " : " hidden; ");
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&report));
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        const HWND main = ::FindWindowW(L"DualPanelMainWindow", nullptr);
        if (::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &info))
        {
            wchar_t name[64] = {};
            ::GetClassNameW(info.hwndCapture, name, 64);
            report += "capture: " + Narrow(name) + "; ";
        }
        POINT cursor{};
        ::GetCursorPos(&cursor);
        wchar_t under[64] = {};
        ::GetClassNameW(::WindowFromPoint(cursor), under, 64);
        report += "under the cursor: " + Narrow(under) +
                  "; foreground is main: " + std::to_string(::GetForegroundWindow() == main);
        return report;
    }

    // A window of this process whose caption names the file: the viewer's.
    static bool ViewerShows(const std::string& name)
    {
        return !maintest::WindowsOf(::GetCurrentProcessId(),
                                    [&name](HWND window)
                                    {
                                        wchar_t caption[512] = {};
                                        ::GetWindowTextW(window, caption, 512);
                                        return Narrow(caption).find(name) != std::string::npos;
                                    })
                    .empty();
    }

    void Drive()
    {
        HWND window = nullptr;
        if (!WaitFor(
                [&window] {
                    return (window = ::FindWindowW(L"DualPanelMainWindow", nullptr)) != nullptr &&
                           ::IsWindowVisible(window);
                },
                60s))
            return Fail("no main window");
        POINT file{}, background{};
        if (!WaitFor([&] { return PointsOfTheLeftPanel("note.txt", file, background); }))
            return Fail("the left panel never listed note.txt");
        rtl::Synchronize(&WatchTrackedMenus);
        maintest::BringToFront(window);
        // The window settles into its place after it shows: the points are taken once it has.
        std::this_thread::sleep_for(1s);
        PointsOfTheLeftPanel("note.txt", file, background);

        // A right click on the file: the shell's menu with the program's actions.
        std::string shown;
        if (!RightClickShowsMenu(file, shown))
            return Fail("a right click on the file showed no menu at " + std::to_string(file.x) + "," +
                        std::to_string(file.y) + "; windows: " + WindowsReport());
        if (shown.find("Actions{View (with internal viewer)|Edit (with internal editor)") == std::string::npos)
            Fail("the file's menu has not the program's actions: " + shown);
        if (shown.find("Actions") == 0 || shown.size() < 60)
            Fail("the file's menu has none of the shell's items: " + shown);
        if (const char* marker = std::getenv("RAVLEN_SCREENSHOT_MARKER"))
        {
            // The photograph shows the program's items: their submenu is opened first.
            if (ClickItem("Actions") && WaitFor([] { return SubMenuShows("Actions"); }))
            {
                std::this_thread::sleep_for(500ms);
                std::ofstream(marker) << "menu";
                WaitFor([marker] { return !fs::exists(marker); }, 30s);
                Press(VK_ESCAPE);
                std::this_thread::sleep_for(300ms);
            }
        }
        Press(VK_ESCAPE);
        if (!WaitFor(&MenuClosed))
            return Fail("Escape left the menu open");

        // Again, and the viewer through the program's own item.
        std::this_thread::sleep_for(500ms);
        if (!RightClickShowsMenu(file, shown))
            return Fail("the second right click showed no menu");
        if (!ClickItem("Actions"))
            return;
        if (!WaitFor([] { return SubMenuShows("Actions"); }))
            return Fail("\"Actions\" opened no submenu");
        if (!ClickItem("View (with internal viewer)"))
            return;
        if (!WaitFor([] { return ViewerShows("note.txt"); }))
            Fail("\"View (with internal viewer)\" opened no viewer on note.txt");
        for (HWND viewer : maintest::WindowsOf(::GetCurrentProcessId(),
                                               [](HWND window)
                                               {
                                                   wchar_t caption[512] = {};
                                                   ::GetWindowTextW(window, caption, 512);
                                                   return Narrow(caption).find("note.txt") != std::string::npos;
                                               }))
            ::PostMessageW(viewer, WM_CLOSE, 0, 0);
        WaitFor([] { return !ViewerShows("note.txt"); });
        maintest::BringToFront(window);
        std::this_thread::sleep_for(300ms);

        // The background of the panel: refresh and sorting before the shell's items.
        if (!RightClickShowsMenu(background, shown))
            return Fail("a right click on the background showed no menu at " + std::to_string(background.x) + "," +
                        std::to_string(background.y) + "; windows: " + WindowsReport());
        if (shown.find("|Sort by{") == std::string::npos)
            Fail("the background's menu has no \"Sort by\": " + shown);
        Press(VK_ESCAPE);
        WaitFor(&MenuClosed);
    }

    fs::path m_root;
};

void RunInThisProcess(const fs::path& root)
{
    TDriver driver(root);
    maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
}

TEST(ShellContextMenuGui, ARightClickShowsTheShellsMenuWithTheProgramsItems)
{
    const std::wstring commandLine = ::GetCommandLineW();
    if (const auto mark = commandLine.find(kChildMark); mark != std::wstring::npos)
    {
        const auto start = mark + std::size(kChildMark) - 1;
        const auto end = commandLine.find(L'"', start);
        RunInThisProcess(fs::path(commandLine.substr(start, end - start)).parent_path());
        return;
    }

    const fs::path root = fs::temp_directory_path() / ("shellmenu-gui-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "work"})
        fs::create_directories(root / folder);
    std::ofstream(root / "work" / "note.txt", std::ios::binary) << "a note in the panel";
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours><ToolTips><ShowToolTipMode>False"
           "</ShowToolTipMode></ToolTips><InternalAssociations>"
           "<ExpandedContextMenu>True</ExpandedContextMenu></InternalAssociations></Velmora>";
    maintest::RunSelfAsProgram(root, kChildMark, L"shellmenu", root / "work", root / "work");
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace shellmenugui
