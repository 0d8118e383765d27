// ravlen.exe with our fake lister plug-ins configured (the one without previews first): the quick
// view and the viewer show a text file in the plug-in's window, and the thumbnails view takes its
// pictures from the plug-in that has previews, passing over the other.
#include "main/ProgramProcess.h"
#include "main/commands/ProgramGuiFixture.h"
#include "viewer/FakeWlx.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

std::wstring Quoted(const fs::path& path)
{
    return L"\"" + path.wstring() + L"\"";
}

// The fake plug-in's windows among the window's descendants, shown ones only.
int PluginWindowsIn(HWND window)
{
    int count = 0;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            wchar_t name[64] = {};
            ::GetClassNameW(child, name, 64);
            if (std::wstring(name) == L"RavlenFakeListerWindow" && ::IsWindowVisible(child))
                ++*reinterpret_cast<int*>(raw);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// The class of the window with the keyboard focus in the window's thread, for a failure's message.
std::string FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    wchar_t name[64] = {};
    if (::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus)
        ::GetClassNameW(info.hwndFocus, name, 64);
    return "focus: " + Narrow(name);
}

class MainWindowViewerPluginsRunGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        const fs::path plugins = TProgramProcesses::ProgramPath().parent_path() / "testplugins";
        if (!fs::exists(plugins / "fakewlx.wlx64") || !fs::exists(plugins / "fakewlxbare.wlx64"))
            GTEST_SKIP() << "the fake lister plug-ins are not built";
        const std::wstring tag = L"RavlenFakeWlxRun-" + std::to_wstring(::GetCurrentProcessId());
        // ravlen.exe inherits the name its plug-ins count under.
        ::SetEnvironmentVariableW(L"RAVLEN_FAKE_WLX", tag.c_str());
        m_full = fake_wlx::OpenCounters(L"fakewlx");
        m_bare = fake_wlx::OpenCounters(L"fakewlxbare");
        ASSERT_TRUE(m_full && m_bare);
        std::memset(m_full, 0, sizeof *m_full);
        std::memset(m_bare, 0, sizeof *m_bare);
        m_root = fs::temp_directory_path() / ("viewer-plugins-run-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        for (const char* folder : {"cfg", "work", "other"})
            fs::create_directories(m_root / folder);
        for (const char* name : {"a-locked.txt", "alpha.txt", "beta.txt"})
            std::ofstream(m_root / "work" / name) << name;
        const auto entry = [&](const char* name)
        {
            return "<WlxPlugin Enabled=\"True\"><Name>" + std::string(name) + "</Name><Path>" +
                   (plugins / (std::string(name) + ".wlx64")).string() +
                   "</Path><DetectString>EXT=\"TXT\"</DetectString></WlxPlugin>";
        };
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
               "</OnlyOneAppInstance></Behaviours><Plugins Version=\"3\"><WlxPlugins>"
            << entry("fakewlxbare") << entry("fakewlx") << "</WlxPlugins></Plugins></Velmora>";
    }
    void TearDown() override
    {
        m_programs.EndAll();
        ::SetEnvironmentVariableW(L"RAVLEN_FAKE_WLX", nullptr);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path m_root;
    TProgramProcesses m_programs;
    fake_wlx::TCounters* m_full = nullptr;
    fake_wlx::TCounters* m_bare = nullptr;
};

TEST_F(MainWindowViewerPluginsRunGui, TheQuickViewTheViewerAndTheThumbnailsGoThroughThePlugins)
{
    const fs::path log = m_root / "log.txt";
    const int index = m_programs.Start(m_root / "cfg", log, Quoted(m_root / "work") + L" " + Quoted(m_root / "other"));
    ASSERT_GE(index, 0);
    const HWND window = m_programs.WaitForMainWindow(index);
    ASSERT_TRUE(window);
    ASSERT_TRUE(BringToFront(window));
    const DWORD process = m_programs.ProcessId(index);

    // The cursor on alpha.txt, after ".." and a-locked.txt: the quick view shows it in the first
    // plug-in that takes it. Keys pressed before the panel has listed, or as it lists again, are lost.
    ASSERT_TRUE(Reaches([window] { return ListedEntries(window) > 0; }));
    CursorToFirstFile(window);
    Press(VK_DOWN);
    Press('Q', {VK_CONTROL});
    ASSERT_TRUE(Reaches([&] { return PluginWindowsIn(window) == 1; })) << "the quick view shows the plug-in";
    EXPECT_GE(m_bare->listLoad, 1);
    EXPECT_EQ(fs::path(m_bare->lastFile).filename(), L"alpha.txt");
    // The next file under the cursor goes to the same window.
    Press(VK_DOWN);
    EXPECT_TRUE(Reaches([&] { return fs::path(m_bare->lastFile).filename() == L"beta.txt"; })) << FocusOf(window);
    Press('Q', {VK_CONTROL});
    EXPECT_TRUE(Reaches([&] { return PluginWindowsIn(window) == 0; })) << "closing the quick view closes it";
    EXPECT_GE(m_bare->listCloseWindow, 1);

    // F3: the viewer window shows the file in the plug-in too.
    const auto viewerWindows = [process] { return ViewerWindowsOf(process); };
    Press(VK_F3);
    ASSERT_TRUE(Reaches([&] { return viewerWindows().size() == 1; })) << "F3 opens the viewer window";
    const HWND viewer = viewerWindows()[0];
    EXPECT_TRUE(Reaches([&] { return PluginWindowsIn(viewer) == 1; })) << "the viewer shows the plug-in";
    ::PostMessageW(viewer, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Reaches([&] { return viewerWindows().empty(); }));

    // The thumbnails view: the plug-in without previews is passed over, the other one draws them,
    // in the order of the list; a file locked exclusively (the first) gets none.
    const HANDLE locked = ::CreateFileW((m_root / "work" / "a-locked.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(BringToFront(window));
    Press(VK_F1, {VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(Reaches([&] { return m_full->listPreview >= 2; })) << "both text files get the plug-in's picture";
    EXPECT_EQ(m_bare->listPreview, 0);
    EXPECT_EQ(std::wstring(m_full->previewed[0]), L"alpha.txt");
    EXPECT_EQ(std::wstring(m_full->previewed[1]), L"beta.txt");
    ::CloseHandle(locked);

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_programs.WaitForEnd(index));
    std::ifstream stream(log);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    for (const char* fault : {"rror", "xception", "left empty"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << ":\n" << text;
}

} // namespace
