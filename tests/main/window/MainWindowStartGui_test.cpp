// ravlen.exe itself, started with a configuration folder and a debug log of the test's own: the main
// window the real start-up builds, its caption, its close question and the system's log-off query,
// and the teardown's lines in the debug log.
#include "main/ProgramProcess.h"
#include "main/commands/ProgramGuiFixture.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

std::vector<HWND> ChildrenOf(HWND parent)
{
    std::vector<HWND> children;
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM raw) -> BOOL
        {
            reinterpret_cast<std::vector<HWND>*>(raw)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

class MainWindowStartGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("main-window-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void WriteConfig(bool confirmQuit, bool activeRight = false)
    {
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
               "</OnlyOneAppInstance><ConfirmQuit>"
            << (confirmQuit ? "True" : "False") << "</ConfirmQuit>"
            << (activeRight ? "<ActiveRight>True</ActiveRight>" : "") << "</Behaviours></Velmora>";
    }

    fs::path Log() const { return m_root / "log.txt"; }

    // Starts the program and waits for its main window.
    HWND Start(const std::wstring& extra = {})
    {
        m_index = m_programs.Start(m_root / "cfg", Log(), extra);
        return m_index < 0 ? nullptr : m_programs.WaitForMainWindow(m_index);
    }

    DWORD ProcessId() const { return m_programs.ProcessId(m_index); }
    std::vector<HWND> MainWindows() const { return MainWindowsOf(ProcessId()); }
    bool Ended(DWORD timeoutMs = 30000) const { return m_programs.WaitForEnd(m_index, timeoutMs); }

    // The button of the program's box that shows `question`, found by its caption; null when no
    // such box shows within the time.
    HWND WaitForBoxButton(const std::wstring& caption) const
    {
        for (int i = 0; i < 300; ++i)
        {
            for (HWND window : TopWindowsOf(ProcessId()))
                if (ClassOf(window) != L"DualPanelMainWindow")
                    for (HWND child : ChildrenOf(window))
                        if (TextOf(child) == caption && ::IsWindowVisible(child))
                            return child;
            ::Sleep(50);
        }
        return nullptr;
    }

    bool BoxShows() const
    {
        for (HWND window : TopWindowsOf(ProcessId()))
            if (ClassOf(window) != L"DualPanelMainWindow")
                return true;
        return false;
    }

    fs::path m_root;
    TProgramProcesses m_programs;
    int m_index = -1;
};

TEST_F(MainWindowStartGui, FirstStartShowsOneDualPanelWindowWithTwoNotebooksAndItsCaption)
{
    const HWND window = Start(L"--servername=work");
    ASSERT_TRUE(window) << ReadFile(Log());
    EXPECT_EQ(MainWindows().size(), 1u);

    std::vector<HWND> notebooks;
    for (HWND child : ChildrenOf(window))
        if (ClassOf(child) == WC_TABCONTROLW && ::IsWindowVisible(child))
            notebooks.push_back(child);
    ASSERT_EQ(notebooks.size(), 2u);
    for (HWND notebook : notebooks)
        EXPECT_EQ(::SendMessageW(notebook, TCM_GETITEMCOUNT, 0, 0), 1);
    // Side by side: the left one first.
    RECT left{}, right{};
    ::GetWindowRect(notebooks[0], &left);
    ::GetWindowRect(notebooks[1], &right);
    EXPECT_NE(left.left, right.left);

    // "Velmora [work] " and the version number as the debug log wrote it.
    const std::string log = ReadFile(Log());
    const auto version = log.find("Version: ");
    ASSERT_NE(version, std::string::npos) << log;
    const std::string number = log.substr(version + 9, log.find_first_of(" \r\n", version + 9) - version - 9);
    const std::string caption = framework::Narrow(TextOf(window));
    EXPECT_TRUE(caption.starts_with("Velmora [work] " + number)) << caption;

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Ended());
    ExpectInOrder(ReadFile(Log()), {"frmMain.frmMainShow", "Destroying main form", "Drive watcher finished",
                                    "Main form destroyed", "Finished Ravlen"});
}

// The panel the configuration names has the focus once the window is up, in whatever order the start
// makes its windows, and keeps it: a key pressed then goes to that panel. A folder named on the command
// line opens there.
TEST_F(MainWindowStartGui, TheConfiguredPanelHasTheFocusAfterTheStart)
{
    for (const bool activeRight : {false, true})
        for (const bool folderNamed : {false, true})
        {
            SCOPED_TRACE(std::string(activeRight ? "right" : "left") + (folderNamed ? ", folder named" : ""));
            WriteConfig(false, activeRight);
            const HWND window = Start(folderNamed ? L"\"" + m_root.wstring() + L"\"" : std::wstring());
            ASSERT_TRUE(window) << ReadFile(Log());
            EXPECT_TRUE(BringToFront(window));
            ASSERT_TRUE(Reaches([window] { return PanelHasFocus(window); }));
            // A panel's listing coming, or the first show's later steps, leave the focus where it is.
            ASSERT_TRUE(Reaches([window] { return ListedEntries(window) > 0; }));
            const HWND focused = FocusedWindow();
            ASSERT_TRUE(PanelHasFocus(window)) << Describe(focused);
            RECT client{}, box{};
            ::GetClientRect(window, &client);
            ::GetWindowRect(focused, &box);
            POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
            ::ScreenToClient(window, &centre);
            EXPECT_EQ(centre.x > client.right / 2, activeRight) << Describe(focused);
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            ASSERT_TRUE(Ended());
        }
}

TEST_F(MainWindowStartGui, ConfirmQuitAsksAndNoKeepsTheWindow)
{
    WriteConfig(true);
    const HWND window = Start();
    ASSERT_TRUE(window);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    const HWND no = WaitForBoxButton(L"&No");
    ASSERT_TRUE(no) << "no question";
    ::PostMessageW(no, BM_CLICK, 0, 0);
    EXPECT_FALSE(Ended(1500));
    EXPECT_EQ(MainWindows().size(), 1u);

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    const HWND yes = WaitForBoxButton(L"&Yes");
    ASSERT_TRUE(yes);
    ::PostMessageW(yes, BM_CLICK, 0, 0);
    EXPECT_TRUE(Ended());
}

TEST_F(MainWindowStartGui, WithoutConfirmQuitNothingIsAsked)
{
    WriteConfig(false);
    const HWND window = Start();
    ASSERT_TRUE(window);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Ended());
    EXPECT_NE(ReadFile(Log()).find("Main form destroyed"), std::string::npos);
}

// The system's query before a log-off runs the close question; a refusal refuses the log-off, and
// the end of the session then ends the program.
TEST_F(MainWindowStartGui, RefusedQueryEndSessionRefusesTheLogOff)
{
    WriteConfig(true);
    const HWND window = Start();
    ASSERT_TRUE(window);
    const auto query = [window]
    {
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &answer);
        return answer;
    };

    auto refused = std::async(std::launch::async, query);
    const HWND no = WaitForBoxButton(L"&No");
    ASSERT_TRUE(no) << "no question";
    ::PostMessageW(no, BM_CLICK, 0, 0);
    EXPECT_EQ(refused.get(), FALSE);
    EXPECT_FALSE(Ended(500));

    auto allowed = std::async(std::launch::async, query);
    const HWND yes = WaitForBoxButton(L"&Yes");
    ASSERT_TRUE(yes);
    ::PostMessageW(yes, BM_CLICK, 0, 0);
    EXPECT_EQ(allowed.get(), TRUE);
    EXPECT_FALSE(BoxShows());

    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &ignored);
    EXPECT_TRUE(Ended());
    ExpectInOrder(ReadFile(Log()), {"Destroying main form", "Main form destroyed", "Finished Ravlen"});
}

} // namespace
