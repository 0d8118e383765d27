// ravlen.exe restarted with the same configuration folder: the tabs of both panels and the window's
// place, size and maximised state come back as the program left them.
#include "foundation/AppName.h"
#include "foundation/TestFolder.h"
#include "main/ProgramProcess.h"
#include "main/window/TabsXml.h"
#include "main/window/WindowState.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;
using namespace mainwindow;

// Every configuration file has the program's root element.
const std::string kRoot(foundation::GetAppName());

// The two notebooks' tab controls, left one first.
std::vector<HWND> Notebooks(HWND window)
{
    // The list's address goes through the enumeration as a plain LPARAM. EnumChildWindows returns
    // only after its last callback, so the local vector outlives every use of the pointer.
    std::vector<HWND> children;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            wchar_t name[64] = {};
            ::GetClassNameW(child, name, 64);
            // Child windows are walked at any depth, so the tab controls are found wherever they
            // are nested. Hidden ones are left out, as callers index the result as left and right
            // panel.
            if (std::wstring(name) == WC_TABCONTROLW && ::IsWindowVisible(child))
                reinterpret_cast<std::vector<HWND>*>(raw)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    // The enumeration order says nothing about the place on the screen, so the left edges decide:
    // index 0 is the left panel, index 1 the right one.
    std::sort(children.begin(), children.end(),
              [](HWND a, HWND b)
              {
                  RECT ra{}, rb{};
                  ::GetWindowRect(a, &ra);
                  ::GetWindowRect(b, &rb);
                  return ra.left < rb.left;
              });
    return children;
}

// Polls a state of the other process, which sends this one no signal when it changes. With 200
// pauses of 50 ms it gives up after about ten seconds.
bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 200; ++i)
    {
        if (done())
            return true;
        ::Sleep(50);
    }
    // One more look after the last pause, so that a change during that pause still counts.
    return done();
}

class MainWindowTabsStartGui : public testing::Test
{
protected:
    void SetUp() override
    {
        // GoogleTest still runs TearDown after a skip here. m_root is then an empty path, for
        // which remove_all finds nothing to delete.
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        // The process id keeps test programs that run side by side in separate folders. Leftovers
        // of an earlier process with the same id are removed next.
        m_root = fs::temp_directory_path() / ("main-window-tabs-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        for (const char* name : {"a", "b", "c", "d", "e"})
            fs::create_directories(m_root / name);
    }
    void TearDown() override
    {
        // The programs have to end before the folder is removed, since Windows does not delete
        // files that a running process holds open. The error code overload keeps a failed removal
        // from throwing.
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The closing backslash is part of the expected value: ExpectSavedTabs compares this text
    // exactly with the paths in the saved file.
    std::string Folder(const char* name) const { return (m_root / name).string() + "\\"; }

    // `position` is raw XML placed inside the Position element. ConfirmQuit is off because
    // CloseAndWait only posts WM_CLOSE and answers no question.
    void WriteConfig(const std::string& position = {})
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a program is started on it.
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><" << kRoot
            << " ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False</OnlyOneAppInstance><ConfirmQuit>False"
               "</ConfirmQuit></Behaviours><MainWindow><Position>"
            << position << "</Position></MainWindow></" << kRoot << ">";
    }

    // `extra` is raw XML that lands beside FileView, directly in the Tab element; the lock options
    // and the title of a tab go in this way.
    std::string Tab(const char* folder, const std::string& extra = {}) const
    {
        return "<Tab>" + extra +
               "<FileView Type=\"columns\"><History><Entry Active=\"True\"><FileSource Type=\"FileSystem\"/><Paths>"
               "<Path>" +
               Folder(folder) + "</Path></Paths></Entry></History></FileView></Tab>";
    }

    // Each start uses the same cfg folder, so a second call reads what the first program wrote.
    // The index is kept for CloseAndWait.
    HWND Start()
    {
        m_index = m_programs.Start(m_root / "cfg", m_root / "log.txt");
        return m_index < 0 ? nullptr : m_programs.WaitForMainWindow(m_index);
    }

    void CloseAndWait(HWND window)
    {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        // The posted message returns at once. Only after the process has ended are its files
        // complete enough to be read by StoredPosition and ExpectSavedTabs.
        ASSERT_TRUE(m_programs.WaitForEnd(m_index)) << ReadFile(m_root / "log.txt");
    }

    void ExpectTabs(HWND window)
    {
        std::vector<HWND> notebooks;
        ASSERT_TRUE(WaitFor(
            [&]
            {
                // Collected afresh on each poll, since the window can appear before its tabs do.
                // The handles of the last successful poll serve the checks below.
                notebooks = Notebooks(window);
                return notebooks.size() == 2 && ::SendMessageW(notebooks[0], TCM_GETITEMCOUNT, 0, 0) == 3;
            }))
            << ReadFile(m_root / "log.txt");
        // The right side was stored without an ActiveTab element, so its first tab is expected to
        // be selected.
        EXPECT_EQ(::SendMessageW(notebooks[1], TCM_GETITEMCOUNT, 0, 0), 2);
        EXPECT_EQ(::SendMessageW(notebooks[0], TCM_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(::SendMessageW(notebooks[1], TCM_GETCURSEL, 0, 0), 0);
    }

    // The tabs the program wrote at its end.
    void ExpectSavedTabs()
    {
        foundation::TXmlConfig saved((m_root / "cfg" / "tabs.xml").string(), true);
        xml::Element* branch = saved.LocateNode(saved.GetRootNode(), kOpenedTabsBranch, false);
        ASSERT_NE(branch, nullptr) << ReadFile(m_root / "cfg" / "tabs.xml");
        const TStoredSide left = ReadStoredSide(saved, saved.LocateNode(branch, "Left", false), {});
        const TStoredSide right = ReadStoredSide(saved, saved.LocateNode(branch, "Right", false), {});
        // The sizes are asserted first because the lines below index into both lists.
        ASSERT_EQ(left.tabs.size(), 3u);
        ASSERT_EQ(right.tabs.size(), 2u);
        EXPECT_EQ(left.activeTab, 1);
        EXPECT_EQ(left.tabs[1].lockState, 1);
        // Only tab b was written with Options, LockPath and Title. Tab a had none of them and has
        // to stay unlocked.
        EXPECT_EQ(left.tabs[1].lockPath, Folder("b"));
        EXPECT_EQ(left.tabs[1].title, "Own");
        EXPECT_EQ(left.tabs[0].lockState, 0);
        EXPECT_EQ(left.tabs[0].viewType, "columns");
        const char* folders[] = {"a", "b", "c", "d", "e"};
        for (size_t i = 0; i < 5; ++i)
        {
            // The five folders run on across both sides: i = 2 is the last left tab, i = 3 is
            // right.tabs[0].
            const TStoredTab& tab = i < 3 ? left.tabs[i] : right.tabs[i - 3];
            EXPECT_EQ(saved.ReadString(tab.viewNode, "History/Entry/Paths/Path", ""), Folder(folders[i])) << i;
        }
    }

    TStoredWindowPosition StoredPosition() const
    {
        foundation::TXmlConfig config((m_root / "cfg" / "ravlen.xml").string(), true);
        return ReadWindowPosition(config, config.GetRootNode(), 0);
    }

    static void ExpectNormalBounds(HWND window)
    {
        RECT frame{};
        RECT client{};
        ::GetWindowRect(window, &frame);
        ::GetClientRect(window, &client);
        // The stored place is that of the outer frame, but the stored size is that of the client
        // area. A client rectangle starts at 0,0, so its right and bottom are the width and
        // height.
        EXPECT_EQ(frame.left, 100);
        EXPECT_EQ(frame.top, 80);
        EXPECT_EQ(client.right, 700);
        EXPECT_EQ(client.bottom, 500);
    }

    fs::path m_root;
    TProgramProcesses m_programs;
    int m_index = -1;
};

TEST_F(MainWindowTabsStartGui, TabsOfBothPanelsComeBackAfterARestart)
{
    WriteConfig("<Maximized>False</Maximized>");
    std::ofstream(m_root / "cfg" / "tabs.xml")
        << "<?xml version=\"1.0\"?><" << kRoot << "><Tabs><OpenedTabs><Left><ActiveTab>1</ActiveTab>" << Tab("a")
        << Tab("b", "<Options>1</Options><LockPath>" + Folder("b") + "</LockPath><Title>Own</Title>") << Tab("c")
        << "</Left><Right>" << Tab("d") << Tab("e") << "</Right></OpenedTabs></Tabs></" << kRoot << ">";

    HWND window = Start();
    ASSERT_TRUE(window) << ReadFile(m_root / "log.txt");
    ExpectTabs(window);
    CloseAndWait(window);
    ExpectSavedTabs();

    // This time the program starts from the tabs.xml it wrote itself, so anything lost in writing
    // or in reading back shows up here.
    window = Start();
    ASSERT_TRUE(window) << ReadFile(m_root / "log.txt");
    ExpectTabs(window);
    CloseAndWait(window);
    ExpectSavedTabs();
}

TEST_F(MainWindowTabsStartGui, WindowMaximisedAtExitComesBackMaximisedAndRestoresToItsNormalBounds)
{
    const std::string normal = "<Left>100</Left><Top>80</Top><Width>700</Width><Height>500</Height><PixelsPerInch>96"
                               "</PixelsPerInch><Splitter>40</Splitter>";
    WriteConfig(normal + "<Maximized>True</Maximized>");
    HWND window = Start();
    ASSERT_TRUE(window) << ReadFile(m_root / "log.txt");
    EXPECT_TRUE(::IsZoomed(window));
    CloseAndWait(window);
    TStoredWindowPosition stored = StoredPosition();
    EXPECT_TRUE(stored.maximized);
    // Saved while maximised, the bounds are still the normal ones and not those of the full
    // screen.
    EXPECT_EQ(stored.bounds, (TWindowRect{100, 80, 700, 500}));
    EXPECT_EQ(stored.splitter, 40.0);

    window = Start();
    ASSERT_TRUE(window) << ReadFile(m_root / "log.txt");
    EXPECT_TRUE(::IsZoomed(window));
    // As a click on the restore box does.
    ::PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    // This only shows that the maximised state has ended. The pause after it gives the other
    // process time to settle before its bounds are measured.
    ASSERT_TRUE(WaitFor([&] { return !::IsZoomed(window); }));
    ::Sleep(500);
    ExpectNormalBounds(window);
    CloseAndWait(window);
    stored = StoredPosition();
    EXPECT_FALSE(stored.maximized);
    EXPECT_EQ(stored.bounds, (TWindowRect{100, 80, 700, 500}));
}

TEST_F(MainWindowTabsStartGui, WindowMaximisedByTheUserIsSavedMaximisedWithItsNormalBounds)
{
    WriteConfig("<Left>100</Left><Top>80</Top><Width>700</Width><Height>500</Height><PixelsPerInch>96"
                "</PixelsPerInch><Maximized>False</Maximized>");
    HWND window = Start();
    ASSERT_TRUE(window) << ReadFile(m_root / "log.txt");
    EXPECT_FALSE(::IsZoomed(window));
    ExpectNormalBounds(window);
    // As a click on the maximise box does.
    ::PostMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitFor([&] { return ::IsZoomed(window) != FALSE; }));
    ::Sleep(1000);
    // The window was seen maximised just above, so finding it restored after the pause is skipped
    // under Wine only; elsewhere the checks below decide.
    if (!::IsZoomed(window) && ::testing_support::IsWine())
    {
        CloseAndWait(window);
        GTEST_SKIP() << "Wine: under Xvfb without a window manager the X server keeps the window's size and Wine "
                        "restores the window it maximised (SC_RESTORE)";
    }
    CloseAndWait(window);
    const TStoredWindowPosition stored = StoredPosition();
    EXPECT_TRUE(stored.maximized);
    EXPECT_EQ(stored.bounds, (TWindowRect{100, 80, 700, 500}));
}

} // namespace
