// ravlen.exe with our misbehaving test plug-ins configured: a file-system listing that never ends, a
// download that faults, a content field that faults, a lister that faults where it loads, and a
// content date. Each is bounded and said where the user looks: the log file (the same lines as the
// log window), an error box, the viewer's status, the columns' text.
#include "TestWdx.h"
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

fs::path TestPlugin(const char* name)
{
    return TProgramProcesses::ProgramPath().parent_path() / "testplugins" / name;
}

std::string Xml(const fs::path& path)
{
    return path.string();
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class PluginsProgramGui : public ProgramGuiFixture
{
protected:
    PluginsProgramGui()
        : ProgramGuiFixture("plugins-program-gui-")
    {
    }

    // The configuration with the log file on, the plug-ins' elements and a "Default" column set of
    // the name and the given content columns.
    void WritePluginConfig(const std::string& plugins, const std::vector<std::string>& contentColumns = {})
    {
        std::ofstream config(m_root / "cfg" / "ravlen.xml");
        config << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
                  "</OnlyOneAppInstance></Behaviours><Log Enabled=\"True\"><FileName>"
               << Xml(LogFile()) << "</FileName></Log><Plugins>" << plugins << "</Plugins>";
        if (!contentColumns.empty())
        {
            config << "<ColumnsSets><ColumnsSet><Name>Default</Name><Columns><Column><Title>Name</Title>"
                      "<FuncString>[RV().GETFILENAME{}]</FuncString><Width>150</Width></Column>";
            for (const std::string& column : contentColumns)
                config << "<Column><Title>" << column << "</Title><FuncString>" << column
                       << "</FuncString><Width>220</Width></Column>";
            config << "</Columns></ColumnsSet></ColumnsSets>";
        }
        config << "</Velmora>";
    }

    // Our mirror plug-in named `name` over root/"remote", its calls logged in root/(name + ".log"); the
    // element of the plug-in list.
    std::string MirrorEntry(const std::string& name)
    {
        fs::create_directories(m_root / "plugins");
        fs::create_directories(m_root / "remote");
        fs::copy_file(TestPlugin("mirror.wfx64"), m_root / "plugins" / (name + ".wfx64"));
        const std::wstring ini = L"\xFEFF[Mirror]\r\nRoot=" + (m_root / "remote").wstring() + L"\r\nLog=" +
                                 (m_root / (name + ".log")).wstring() + L"\r\n";
        std::ofstream(m_root / "plugins" / (name + ".ini"), std::ios::binary)
            .write(reinterpret_cast<const char*>(ini.data()), static_cast<std::streamsize>(ini.size() * 2));
        return "<WfxPlugin Enabled=\"True\"><Name>" + name + "</Name><Path>" +
               Xml(m_root / "plugins" / (name + ".wfx64")) + "</Path></WfxPlugin>";
    }
    std::string MirrorPlugin() { return "<WfxPlugins>" + MirrorEntry("mirror") + "</WfxPlugins>"; }
    // Whether the plug-in of that name has listed its root.
    bool ListedRoot(const std::string& name) const
    {
        return ReadFile(m_root / (name + ".log")).find("FsStatusInfoW \\ 1 1") != std::string::npos;
    }

    static std::string ContentPlugin(const char* name, const char* library)
    {
        return std::string("<WdxPlugin><Name>") + name + "</Name><Path>" + Xml(TestPlugin(library)) +
               "</Path><DetectString>EXT=\"TXT\"</DetectString></WdxPlugin>";
    }

    // With the content plug-ins' value calls written to root/"calls.txt".
    HWND StartCountingCalls()
    {
        ::SetEnvironmentVariableW(L"RAVLEN_TEST_WDX_CALLS", (m_root / "calls.txt").wstring().c_str());
        const HWND window = Start();
        ::SetEnvironmentVariableW(L"RAVLEN_TEST_WDX_CALLS", nullptr);
        return window;
    }

    fs::path LogFile() const { return m_root / "ops.log"; }
    std::string Log() const { return ReadFile(LogFile()); }
    std::string Calls() const { return ReadFile(m_root / "calls.txt"); }

    static std::string ClipboardText()
    {
        std::string text;
        if (!::OpenClipboard(nullptr))
            return text;
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT))
            if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data)))
            {
                text = Narrow(wide);
                ::GlobalUnlock(data);
            }
        ::CloseClipboard();
        return text;
    }
    static void EmptyClipboard()
    {
        if (::OpenClipboard(nullptr))
        {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }

    // Whether the main window still answers its messages.
    bool Answers(HWND window) const
    {
        DWORD_PTR ignored = 0;
        return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
    }
};

TEST_F(PluginsProgramGui, AListingThatNeverEndsIsCutAndTheLogNamesThePlugin)
{
    WritePluginConfig(MirrorPlugin());
    fs::create_directories(m_root / "remote" / "endless");
    std::ofstream(m_root / "remote" / "endless" / "seed.txt") << "1";
    const HWND window = Start();
    ASSERT_TRUE(window);
    TypeCommandLine(L"cd wfx://mirror/endless");
    EXPECT_TRUE(Reaches([&] { return Log().find("stopped answering") != std::string::npos; }))
        << Log() << ReadFile(m_root / "log.txt") << ReadFile(m_root / "mirror.log").substr(0, 2000);
    const std::string log = Log();
    EXPECT_NE(log.find("\"mirror.wfx64\""), std::string::npos) << log;
    EXPECT_NE(log.find("\\endless"), std::string::npos) << log;
    EXPECT_TRUE(Answers(window));
}

TEST_F(PluginsProgramGui, AFaultInTheDownloadIsReportedNamingThePluginAndTheFile)
{
    WritePluginConfig(MirrorPlugin());
    std::ofstream(m_root / "remote" / "fault.txt") << "12345";
    std::ofstream(m_root / "remote" / "good.txt") << "123";
    const HWND window = Start();
    ASSERT_TRUE(window);
    TypeCommandLine(L"cd wfx://mirror");
    ASSERT_TRUE(Reaches([&] { return ListedRoot("mirror"); })) << ReadFile(m_root / "mirror.log");
    // The command line keeps the keys: a click into the panel's list, then "..", then fault.txt. A click
    // or keys that came too soon on a loaded machine are lost: the copy is cancelled and all of it done
    // again until the question names fault.txt.
    RECT box{};
    ::GetWindowRect(window, &box);
    const POINT list{box.left + (box.right - box.left) / 4, box.top + (box.bottom - box.top) / 2};
    bool named = false;
    for (int attempt = 0; attempt < 5 && !named; ++attempt)
    {
        BringToFront(window, 5000);
        ClickWhereShown(list, window);
        Within(3000, [&] { return PanelHasFocus(window); });
        Press(VK_HOME);
        Press(VK_DOWN);
        Press(VK_F5);
        if (!Within(5000, [&] { return CaptionShown({L"Copy file(s)"}); }))
            continue;
        named = Within(2000, [&] { return DialogText().find(L"fault.txt") != std::wstring::npos; });
        if (!named)
            PressUntil(VK_ESCAPE, {}, [&] { return !CaptionShown({L"Copy file(s)"}); });
    }
    ASSERT_TRUE(named) << Captions();
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches(
        [&]
        {
            const std::wstring text = DialogText();
            return text.find(L"FsGetFileW") != std::wstring::npos && text.find(L"fault.txt") != std::wstring::npos;
        }))
        << Narrow(DialogText()) << "\n"
        << Log();
    EXPECT_NE(DialogText().find(L"mirror.wfx64"), std::wstring::npos) << Narrow(DialogText());
    Press(VK_RETURN); // Skip
    EXPECT_TRUE(
        Reaches([&] { return CountOf(Log(), "FsGetFileW") == 1 && Log().find("fault.txt") != std::string::npos; }))
        << Log();
    EXPECT_FALSE(fs::exists(m_root / "work" / "fault.txt"));
    EXPECT_TRUE(Answers(window));
}

TEST_F(PluginsProgramGui, AContentPluginThatFaultedIsNotCalledAgainAndSaidOnce)
{
    WritePluginConfig("<WdxPlugins>" + ContentPlugin("faulty", "faultwdx.wdx64") +
                          ContentPlugin("good", "testwdx.wdx64") + "</WdxPlugins>",
                      {"[Plugin(faulty).Text{}]", "[Plugin(good).Text{}]"});
    const HWND window = StartCountingCalls();
    ASSERT_TRUE(window);
    // Both files asked of the good module: the faulty one had its one call before them.
    ASSERT_TRUE(Reaches([&] { return CountOf(Calls(), "testwdx.wdx64 ContentGetValueW") >= 2; })) << Calls();
    for (int round = 1; round <= 2; ++round)
    {
        const int before = CountOf(Calls(), "testwdx.wdx64 ContentGetValueW");
        std::ofstream(m_root / "work" / ("new" + std::to_string(round) + ".txt")) << "n";
        TypeCommandLine(L"cm_Refresh");
        EXPECT_TRUE(Reaches([&] { return CountOf(Calls(), "testwdx.wdx64 ContentGetValueW") > before; })) << Calls();
    }
    EXPECT_EQ(CountOf(Calls(), "faultwdx.wdx64 ContentGetValueW"), 1) << Calls();
    const std::string log = Log();
    EXPECT_EQ(CountOf(log, "The content plug-in \"faulty\""), 1) << log;
    EXPECT_NE(log.find("ContentGetValueW"), std::string::npos) << log;
    EXPECT_TRUE(Answers(window));
}

TEST_F(PluginsProgramGui, AListerThatFaultsInItsLoadIsSaidAndTheFileStillShows)
{
    WritePluginConfig("<WlxPlugins><WlxPlugin Enabled=\"True\"><Name>faulty</Name><Path>" +
                      Xml(TestPlugin("faultwlx.wlx64")) +
                      "</Path><DetectString>EXT=\"TXT\"</DetectString></WlxPlugin></WlxPlugins>");
    const HWND window = Start();
    ASSERT_TRUE(window);
    Press(VK_F3);
    EXPECT_TRUE(Reaches([&] { return CaptionShown({L"alpha.txt"}); })) << Captions();
    EXPECT_TRUE(Reaches([&] { return Log().find("failed to show") != std::string::npos; })) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("\"faulty\""), std::string::npos) << log;
    EXPECT_NE(log.find("alpha.txt"), std::string::npos) << log;
    EXPECT_NE(log.find("ListLoadW"), std::string::npos) << log;
    EXPECT_TRUE(Answers(window));
}

// On a plug-in's panel, "cd" to another plug-in's address opens that plug-in at its root; the line
// does not go to the plug-in shown.
TEST_F(PluginsProgramGui, CdToAnotherPluginsAddressLeavesThePluginPanel)
{
    WritePluginConfig("<WfxPlugins>" + MirrorEntry("first") + MirrorEntry("second") + "</WfxPlugins>");
    const HWND window = Start();
    ASSERT_TRUE(window);
    TypeCommandLine(L"cd wfx://first");
    ASSERT_TRUE(Reaches([&] { return ListedRoot("first"); })) << ReadFile(m_root / "first.log");
    TypeCommandLine(L"cd wfx://second");
    EXPECT_TRUE(Reaches([&] { return ListedRoot("second"); })) << ReadFile(m_root / "second.log") << "\n--- first ---\n"
                                                               << ReadFile(m_root / "first.log");
    EXPECT_EQ(ReadFile(m_root / "first.log").find("FsExecuteFile"), std::string::npos)
        << ReadFile(m_root / "first.log");
}

// Closing the program while a column's value is being fetched: the plug-in is asked to stop, and one
// that does not listen holds the end no longer than the bounded wait.
TEST_F(PluginsProgramGui, TheEndStopsAColumnsValueAndWaitsForItABoundedTime)
{
    for (const bool ignoresStop : {false, true})
    {
        SCOPED_TRACE(ignoresStop ? "a plug-in that ignores the stop" : "a plug-in that stops when asked");
        m_programs.EndAll();
        fs::remove(m_root / "calls.txt");
        fs::remove(LogFile());
        WritePluginConfig("<WdxPlugins>" + ContentPlugin("slow", "testwdx.wdx64") + "</WdxPlugins>",
                          {"[Plugin(slow).Blocking{}]"});
        // Far longer than the test waits: only the stop, or the bounded wait, can end it in time.
        ::SetEnvironmentVariableW(L"RAVLEN_TEST_WDX_BLOCK_SECONDS", L"600");
        ::SetEnvironmentVariableW(L"RAVLEN_TEST_WDX_IGNORE_STOP", ignoresStop ? L"1" : nullptr);
        const HWND window = StartCountingCalls();
        ::SetEnvironmentVariableW(L"RAVLEN_TEST_WDX_BLOCK_SECONDS", nullptr);
        ::SetEnvironmentVariableW(L"RAVLEN_TEST_WDX_IGNORE_STOP", nullptr);
        ASSERT_TRUE(window);
        ASSERT_TRUE(Reaches([&] { return CountOf(Calls(), "testwdx.wdx64 ContentGetValueW") >= 1; })) << Calls();
        const int index = m_programs.Count() - 1;
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(m_programs.WaitForEnd(index, 60000)) << m_programs.Describe(index) << ReadFile(m_root / "log.txt");
        const std::string log = Log();
        const bool waitedOut = log.find("did not stop its value") != std::string::npos;
        EXPECT_EQ(waitedOut, ignoresStop) << log;
        EXPECT_EQ(m_programs.ExitCode(index), 0u);
    }
}

// 2024-03-04 19:00:30 UTC in the user's short date and long time, as the program's formats take them
// from the locale.
std::string ExpectedDateTime()
{
    FILETIME utc{static_cast<DWORD>(test_wdx::kDateTimeValue), static_cast<DWORD>(test_wdx::kDateTimeValue >> 32)};
    FILETIME local{};
    ::FileTimeToLocalFileTime(&utc, &local);
    SYSTEMTIME time{};
    ::FileTimeToSystemTime(&local, &time);
    wchar_t date[128] = {};
    wchar_t clock[128] = {};
    ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 128, nullptr);
    ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, clock, 128);
    return Narrow(date) + " " + Narrow(clock);
}

TEST_F(PluginsProgramGui, AContentDateShowsInTheLocalesShortDateAndTime)
{
    WritePluginConfig("<WdxPlugins>" + ContentPlugin("dates", "testwdx.wdx64") + "</WdxPlugins>",
                      {"[Plugin(dates).DateTime{}]"});
    const HWND window = Start();
    ASSERT_TRUE(window);
    const std::string expected = ExpectedDateTime();
    // The marked files' columns as the panel shows them, asked again until the value has come. Marked,
    // not the cursor's: on a loaded machine the cursor was now and then still on ".." after the start,
    // whose details are nothing, and every try waited out its time.
    TypeCommandLine(L"cm_MarkMarkAll");
    std::string copied;
    for (int attempt = 0; attempt < 10 && copied.find(expected) == std::string::npos; ++attempt)
    {
        EmptyClipboard();
        TypeCommandLine(L"cm_CopyFileDetailsToClip");
        Reaches([&] { return !(copied = ClipboardText()).empty(); });
    }
    EXPECT_NE(copied.find(expected), std::string::npos) << copied << " / " << expected;
    EXPECT_NE(copied.find("alpha.txt"), std::string::npos) << copied;
}

} // namespace
