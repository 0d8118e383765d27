// ravlen.exe with one instance allowed and the folder in its caption: its own command line opens at
// start, and later starts hand their paths to it, which bring it back from the minimised state, open
// new tabs and never open or run a file they name.
#include "main/ProgramProcess.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

// Asks the window of another process for its text and waits at most two seconds. If it hangs or
// does not answer in time, the zeroed buffer gives an empty string.
std::wstring CaptionOf(HWND window)
{
    wchar_t text[1024] = {};
    ::SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

// Looks every 20 ms for the part anywhere in the caption, case-sensitively. Since one read can
// itself take up to two seconds, the wait may overrun its limit by about that much.
bool WaitForCaption(HWND window, const std::wstring& part, int seconds = 30)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (CaptionOf(window).find(part) != std::wstring::npos)
            return true;
        ::Sleep(20);
    }
    return false;
}

// The visible notebooks' tab counts, left to right.
std::vector<LRESULT> TabCounts(HWND window)
{
    // The callback captures nothing, as the system call needs a plain function, so the results
    // travel through its LPARAM as a pointer to this struct.
    struct Found
    {
        std::vector<std::pair<LONG, LRESULT>> tabs;
    } found;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            wchar_t name[64] = {};
            ::GetClassNameW(child, name, 64);
            // Nested children are enumerated too, so tab controls are found at whatever depth. The
            // visibility test leaves out those not on show.
            if (std::wstring(name) == WC_TABCONTROLW && ::IsWindowVisible(child))
            {
                RECT rect{};
                ::GetWindowRect(child, &rect);
                // The left edge comes first in the pair, so the plain sort below puts the panels
                // in screen order. The count message carries no pointers and so works across
                // processes.
                reinterpret_cast<Found*>(raw)->tabs.emplace_back(rect.left,
                                                                 ::SendMessageW(child, TCM_GETITEMCOUNT, 0, 0));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    std::sort(found.tabs.begin(), found.tabs.end());
    std::vector<LRESULT> counts;
    for (const auto& tab : found.tabs)
        counts.push_back(tab.second);
    return counts;
}

class MainWindowParamsStartGui : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip leaves SetUp here with m_root still empty. TearDown runs all the same and must
        // cope with that.
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        // The process id keeps simultaneous runs apart, and the removal clears what an earlier run
        // with the same id left.
        m_root = fs::temp_directory_path() / ("params-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        for (const char* folder : {"startfolder", "target", "tabfolder", "backfolder"})
            fs::create_directories(m_root / folder);
        // The tests depend on all three settings: one instance makes later starts hand over, the
        // folder in the title is what WaitForCaption reads, and without the quit question WM_CLOSE
        // can end the program unattended.
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>True"
               "</OnlyOneAppInstance><ShowCurDirTitleBar>True</ShowCurDirTitleBar><ConfirmQuit>False"
               "</ConfirmQuit></Behaviours></Velmora>";
        // Instances of other tests in the same prefix answer under other names.
        m_server = L"--servername=params" + std::to_wstring(::GetCurrentProcessId()) + L" ";
    }
    void TearDown() override
    {
        // The programs must end before the folder is removed, because a running one can keep files
        // in it open.
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // All starts of a test share the server name, which is how a later one finds the first. The
    // number of programs so far gives each its own log file. A negative result means the start
    // failed.
    int Start(const std::wstring& arguments)
    {
        return m_programs.Start(m_root / "cfg", m_root / ("log" + std::to_string(m_programs.Count()) + ".txt"),
                                m_server + arguments);
    }
    // The paths given here do not end in a backslash; one right before the closing quote would be
    // read as escaping it.
    std::wstring Quoted(const fs::path& path) const { return L"\"" + path.wstring() + L"\""; }

    fs::path m_root;
    std::wstring m_server;
    TProgramProcesses m_programs;
};

TEST_F(MainWindowParamsStartGui, OwnPathOpensAtStartAndLaterStartsOnlyNavigateTheRunningWindow)
{
    const int first = Start(Quoted(m_root / "startfolder"));
    ASSERT_GE(first, 0);
    const HWND window = m_programs.WaitForMainWindow(first);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitForCaption(window, L"startfolder")) << framework::Narrow(CaptionOf(window));

    // A batch file that would leave a mark: its folder opens, nothing runs it.
    const fs::path mark = m_root / "ran.txt";
    std::ofstream(m_root / "target" / "run.bat") << "echo ran > \"" << mark.string() << "\"\r\n";
    const int second = Start(Quoted(m_root / "target" / "run.bat"));
    // The second process has to end by itself after handing over. The caption is still polled, as
    // the running window may navigate a little later.
    ASSERT_TRUE(m_programs.WaitForEnd(second));
    EXPECT_TRUE(WaitForCaption(window, L"target")) << framework::Narrow(CaptionOf(window));
    ::Sleep(1500);
    EXPECT_FALSE(fs::exists(mark));
    // The first process still has exactly one main window, so the hand-over did not open another.
    EXPECT_EQ(MainWindowsOf(m_programs.ProcessId(first)).size(), 1u);

    // A new tab in the right panel, chosen by the record.
    ASSERT_EQ(TabCounts(window), (std::vector<LRESULT>{1, 1}));
    // The counts go from {1, 1} to {1, 2}: the new tab is added on the right and the left panel is
    // untouched.
    const int third = Start(L"-T -P R " + Quoted(m_root / "tabfolder"));
    ASSERT_TRUE(m_programs.WaitForEnd(third));
    EXPECT_TRUE(WaitForCaption(window, L"tabfolder")) << framework::Narrow(CaptionOf(window));
    EXPECT_EQ(TabCounts(window), (std::vector<LRESULT>{1, 2}));

    // A minimised window comes back.
    ::ShowWindow(window, SW_MINIMIZE);
    // Guards the checks below, which would prove nothing if the window had not been minimised.
    ASSERT_TRUE(::IsIconic(window));
    const int fourth = Start(Quoted(m_root / "backfolder"));
    ASSERT_TRUE(m_programs.WaitForEnd(fourth));
    EXPECT_TRUE(WaitForCaption(window, L"backfolder")) << framework::Narrow(CaptionOf(window));
    EXPECT_FALSE(::IsIconic(window));
    EXPECT_TRUE(::IsWindowVisible(window));

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    // The program ends through its own closing here; EndAll in TearDown is for tests that stop
    // early.
    EXPECT_TRUE(m_programs.WaitForEnd(first));
}

} // namespace
