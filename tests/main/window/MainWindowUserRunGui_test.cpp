// ravlen.exe used as a person uses it, with real key events on its window: start,
// move the cursor, sort, select, copy to the other panel, make a folder, delete, open a new tab, quit,
// and start again; the files show each step, and the debug log has no error.
#include "main/ProgramProcess.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

std::wstring Quoted(const fs::path& path)
{
    return L"\"" + path.wstring() + L"\"";
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class MainWindowUserRunGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("user-run-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        for (const char* folder : {"cfg", "work", "other"})
            fs::create_directories(m_root / folder);
        for (const char* name : {"alpha.txt", "beta.doc", "gamma.txt"})
            std::ofstream(m_root / "work" / name) << name;
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
               "</OnlyOneAppInstance></Behaviours></Velmora>";
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path LogOf(int index) const { return m_root / ("log" + std::to_string(index) + ".txt"); }

    // Starts the program on the two folders and brings its window to the front.
    HWND Start()
    {
        const int index = m_programs.Start(m_root / "cfg", LogOf(m_programs.Count()),
                                           Quoted(m_root / "work") + L" " + Quoted(m_root / "other"));
        if (index < 0)
            return nullptr;
        const HWND window = m_programs.WaitForMainWindow(index);
        if (window)
            ToFront(window);
        return window;
    }

    // Whether a panel's footer counts `files` files: its listing has arrived, so keys move over it.
    static bool PanelLists(HWND window, const std::wstring& files)
    {
        struct TLook
        {
            std::wstring wanted;
            bool found = false;
        } look{L"files: 0 of " + files + L",", false};
        ::EnumChildWindows(
            window,
            [](HWND child, LPARAM raw) -> BOOL
            {
                auto& look = *reinterpret_cast<TLook*>(raw);
                wchar_t text[256] = {};
                ::GetWindowTextW(child, text, 256);
                look.found = look.found || std::wstring(text).find(look.wanted) != std::wstring::npos;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&look));
        return look.found;
    }

    // Whether a tab strip of the window shows two tabs.
    static bool ShowsTwoTabs(HWND window)
    {
        bool two = false;
        ::EnumChildWindows(
            window,
            [](HWND child, LPARAM raw) -> BOOL
            {
                wchar_t name[64] = {};
                ::GetClassNameW(child, name, 64);
                DWORD_PTR count = 0;
                if (_wcsicmp(name, WC_TABCONTROLW) == 0 &&
                    ::SendMessageTimeoutW(child, TCM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count) && count == 2)
                    *reinterpret_cast<bool*>(raw) = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&two));
        return two;
    }

    // The keys go to the foreground window and its focus: the main one again once a dialog (or the
    // progress window of an operation) has gone.
    static void ToFront(HWND window)
    {
        Reaches(
            [window]
            {
                if (::GetForegroundWindow() != window)
                    ::SetForegroundWindow(window);
                GUITHREADINFO info{};
                info.cbSize = sizeof(info);
                return ::GetForegroundWindow() == window &&
                       ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus &&
                       (info.hwndFocus == window || ::IsChild(window, info.hwndFocus));
            });
    }

    // A window of the program other than the main one: a dialog.
    bool DialogShows(int index) const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(index)))
        {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) != L"DualPanelMainWindow" && ::GetWindowTextLengthW(window) > 0)
                return true;
        }
        return false;
    }

    // A dialog shows and has the keys.
    bool DialogHasTheKeys(int index) const
    {
        const HWND foreground = ::GetForegroundWindow();
        DWORD process = 0;
        ::GetWindowThreadProcessId(foreground, &process);
        wchar_t name[64] = {};
        ::GetClassNameW(foreground, name, 64);
        return DialogShows(index) && process == m_programs.ProcessId(index) &&
               std::wstring(name) != L"DualPanelMainWindow";
    }

    // What was on screen, for a failure's message: the foreground window, the program's top windows
    // and the focus of its main thread.
    std::string WindowsReport(HWND mainWindow) const
    {
        const auto describe = [](HWND window)
        {
            wchar_t name[64] = {};
            wchar_t text[128] = {};
            ::GetClassNameW(window, name, 64);
            ::GetWindowTextW(window, text, 128);
            const std::wstring wide = std::wstring(name) + L" '" + text + L"'";
            return std::string(wide.begin(), wide.end());
        };
        std::string report = "foreground: " + describe(::GetForegroundWindow());
        for (HWND top : TopWindowsOf(m_programs.ProcessId(0)))
            report += "; top: " + describe(top) + (::IsWindowVisible(top) ? " shown" : " hidden");
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        if (::GetGUIThreadInfo(::GetWindowThreadProcessId(mainWindow, nullptr), &info))
            report += "; focus: " + describe(info.hwndFocus);
        return report;
    }

    fs::path m_root;
    TProgramProcesses m_programs;
};

TEST_F(MainWindowUserRunGui, ARoundOfWorkByKeysLeavesTheFilesAsDoneAndNoErrorInTheLog)
{
    const HWND window = Start();
    ASSERT_TRUE(window);
    const fs::path work = m_root / "work";
    const fs::path other = m_root / "other";

    // Move about and sort: by extension, then by name again (Ctrl+F4, Ctrl+F3).
    for (WORD key : {VK_DOWN, VK_DOWN, VK_END, VK_HOME})
        Press(key);
    Press(VK_F4, {VK_CONTROL});
    Press(VK_F3, {VK_CONTROL});
    // The cursor to alpha.txt (after ".."), Insert selects it and moves on.
    Press(VK_HOME);
    Press(VK_DOWN);
    Press(VK_INSERT);

    // F5 copies the selection to the other panel: the dialog, then Enter.
    Press(VK_F5);
    ASSERT_TRUE(Reaches([&] { return DialogHasTheKeys(0); })) << "the copy dialog; " << WindowsReport(window);
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return fs::exists(other / "alpha.txt"); }));
    EXPECT_TRUE(Reaches([&] { return !DialogShows(0); }));

    // F7 makes a folder.
    ToFront(window);
    Press(VK_F7);
    ASSERT_TRUE(Reaches([&] { return DialogHasTheKeys(0); })) << "the make-directory dialog; " << WindowsReport(window);
    Type(L"made by keys");
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return fs::is_directory(work / "made by keys"); }));
    EXPECT_TRUE(Reaches([&] { return !DialogShows(0); }));

    // Tab to the other panel, the cursor to the copy, and Shift+F8 deletes it for good (the reverse
    // of the trash setting, through the hot key's parameter).
    ToFront(window);
    Press(VK_TAB);
    Press(VK_HOME);
    Press(VK_DOWN);
    Press(VK_F8, {VK_SHIFT});
    ASSERT_TRUE(Reaches([&] { return DialogHasTheKeys(0); })) << "the delete question";
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return !fs::exists(other / "alpha.txt"); }));
    EXPECT_TRUE(Reaches([&] { return !DialogShows(0); }));

    // Ctrl+T opens a new tab there; Alt+X quits, saving the tabs. Each key again until its effect
    // shows, as one sent before the window took the keys is lost: Ctrl+T only once its strip has not
    // shown two tabs for a while, so that a slow tab is not doubled.
    ToFront(window);
    const bool tabbed = Reaches(
        [&]
        {
            Press('T', {VK_CONTROL});
            for (int tick = 0; tick < 100 && !ShowsTwoTabs(window); ++tick)
                ::Sleep(50);
            return ShowsTwoTabs(window);
        });
    ASSERT_TRUE(tabbed) << WindowsReport(window);
    ToFront(window);
    Reaches(
        [&]
        {
            Press('X', {VK_MENU});
            return m_programs.WaitForEnd(0, 5000);
        });
    ASSERT_TRUE(m_programs.WaitForEnd(0)) << "Alt+X quits; " << m_programs.Describe(0) << "; " << WindowsReport(window);
    const std::string tabs = ReadFile(m_root / "cfg" / "tabs.xml");
    EXPECT_EQ(Count(tabs, "<Tab>"), 3u) << tabs;

    // Started again, it shows the three tabs' window and ends as asked.
    const HWND again = Start();
    ASSERT_TRUE(again);
    ::PostMessageW(again, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_programs.WaitForEnd(1));

    for (int index : {0, 1})
    {
        const std::string log = ReadFile(LogOf(index));
        ExpectInOrder(log, {"Starting Ravlen", "Finished Ravlen"});
        for (const char* fault : {"rror", "xception", "left empty"})
            EXPECT_EQ(log.find(fault), std::string::npos) << fault << " in start " << index << ":\n" << log;
    }
    EXPECT_TRUE(fs::exists(work / "alpha.txt"));
    EXPECT_TRUE(fs::exists(work / "beta.doc"));
}

// The viewer window of the program on the two selected files: F3 opens it on the first, N shows the
// next, Esc closes it; the quick view (Ctrl+Q) is the viewer, its status line following the cursor.
TEST_F(MainWindowUserRunGui, TheViewerOpensOnTheSelectedFilesAndTheQuickViewFollowsTheCursor)
{
    const HWND window = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Reaches([window] { return PanelLists(window, L"3"); })) << "the left panel's three files";
    const DWORD process = m_programs.ProcessId(0);
    const auto viewerWindows = [process] { return ViewerWindowsOf(process); };
    const auto captionOf = [](HWND candidate)
    {
        wchar_t text[MAX_PATH] = {};
        ::GetWindowTextW(candidate, text, MAX_PATH);
        return fs::path(text).filename().wstring();
    };

    // alpha.txt and beta.doc, after "..".
    Press(VK_HOME);
    Press(VK_DOWN);
    Press(VK_INSERT);
    Press(VK_INSERT);
    Press(VK_F3);
    ASSERT_TRUE(Reaches([&] { return viewerWindows().size() == 1; })) << "F3 opens the viewer window";
    const HWND viewer = viewerWindows()[0];
    EXPECT_EQ(captionOf(viewer), L"alpha.txt");
    ToFront(viewer);
    Press('N');
    EXPECT_TRUE(Reaches([&] { return captionOf(viewer) == L"beta.doc"; })) << "N shows the next file";
    Press(VK_ESCAPE);
    EXPECT_TRUE(Reaches([&] { return viewerWindows().empty(); })) << "Esc closes it";

    // The quick view's status line ends with the path of the file under the cursor.
    ToFront(window);
    Press('Q', {VK_CONTROL});
    const auto statusPathLength = [window]
    {
        int length = -1;
        ::EnumChildWindows(
            window,
            [](HWND child, LPARAM raw) -> BOOL
            {
                wchar_t className[64] = {};
                ::GetClassNameW(child, className, 64);
                if (std::wstring(className) == L"msctls_statusbar32" && ::IsWindowVisible(child) &&
                    ::SendMessageW(child, SB_GETPARTS, 0, 0) == 6)
                    *reinterpret_cast<int*>(raw) = LOWORD(::SendMessageW(child, SB_GETTEXTLENGTHW, 5, 0));
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&length));
        return length;
    };
    const fs::path work = m_root / "work";
    Press(VK_HOME);
    Press(VK_DOWN);
    EXPECT_TRUE(Reaches([&] { return statusPathLength() == static_cast<int>((work / "alpha.txt").wstring().size()); }));
    Press(VK_DOWN);
    EXPECT_TRUE(Reaches([&] { return statusPathLength() == static_cast<int>((work / "beta.doc").wstring().size()); }))
        << "the quick view follows the cursor";
    Press('Q', {VK_CONTROL});
    EXPECT_TRUE(Reaches([&] { return statusPathLength() == -1; })) << "Ctrl+Q closes it again";

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_programs.WaitForEnd(0));
    const std::string log = ReadFile(LogOf(0));
    for (const char* fault : {"rror", "xception", "left empty"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << ":\n" << log;
}

// The viewer's find in the program: F3 on alpha.txt, F7 asks for the text, Enter finds and selects it
// (Ctrl+C puts the selection on the clipboard), and a text that is not there says so.
TEST_F(MainWindowUserRunGui, TheViewerFindsTextItsDialogAsksFor)
{
    const HWND window = Start();
    ASSERT_TRUE(window);
    const DWORD process = m_programs.ProcessId(0);
    const auto topWithCaption = [process](const std::wstring& caption)
    {
        for (HWND top : TopWindowsOf(process))
        {
            wchar_t text[128] = {};
            ::GetWindowTextW(top, text, 128);
            if (::IsWindowVisible(top) && (text == caption || fs::path(text).filename().wstring() == caption))
                return top;
        }
        return HWND{};
    };
    const auto clipboard = []
    {
        std::wstring text;
        if (!::OpenClipboard(nullptr))
            return text;
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT))
        {
            text = static_cast<const wchar_t*>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
        return text;
    };
    // The text of the find dialog's focused box, as typed.
    const auto typed = [](HWND dialog)
    {
        wchar_t text[64] = {};
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        if (::GetGUIThreadInfo(::GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus &&
            ::IsChild(dialog, info.hwndFocus))
            ::SendMessageTimeoutW(info.hwndFocus, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                  1000, nullptr);
        return std::wstring(text);
    };
    const auto type = [](const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c)
            Press(static_cast<WORD>(std::toupper(static_cast<unsigned char>(*c))));
    };

    ASSERT_TRUE(Reaches([window] { return PanelLists(window, L"3"); })) << "the left panel's three files";
    Press(VK_HOME);
    Press(VK_DOWN);
    Press(VK_F3);
    HWND viewer = nullptr;
    ASSERT_TRUE(Reaches(
        [&]
        {
            viewer = topWithCaption(L"alpha.txt");
            return viewer != nullptr;
        }))
        << WindowsReport(window);
    ToFront(viewer);
    Press(VK_F7);
    HWND find = nullptr;
    ASSERT_TRUE(Reaches([&] { return (find = topWithCaption(L"Find")) != nullptr; })) << WindowsReport(window);
    ToFront(find);
    type("pha");
    ASSERT_TRUE(Reaches([&] { return typed(find) == L"pha"; })) << "typed: " << fs::path(typed(find)).string();
    Press(VK_RETURN);
    ASSERT_TRUE(Reaches([&] { return !::IsWindowVisible(find); }));
    ToFront(viewer);
    Press('C', {VK_CONTROL});
    EXPECT_TRUE(Reaches([&] { return clipboard() == L"pha"; })) << "the hit is selected";

    // The dialog again, with a text that is not there.
    Press(VK_F7);
    ASSERT_TRUE(Reaches([&] { return (find = topWithCaption(L"Find")) != nullptr; })) << WindowsReport(window);
    ToFront(find);
    type("zq");
    ASSERT_TRUE(Reaches([&] { return typed(find) == L"zq"; })) << "typed: " << fs::path(typed(find)).string();
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return DialogHasTheKeys(0) && !::IsWindowVisible(find); })) << WindowsReport(window);
    Press(VK_RETURN);
    ToFront(viewer);
    Press(VK_ESCAPE);
    EXPECT_TRUE(Reaches([&] { return topWithCaption(L"alpha.txt") == nullptr; }));

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_programs.WaitForEnd(0));
    const std::string log = ReadFile(LogOf(0));
    for (const char* fault : {"rror", "xception"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << ":\n" << log;
}

} // namespace
