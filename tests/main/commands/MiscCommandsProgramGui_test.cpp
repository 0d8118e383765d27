// ravlen.exe with real key events: the command chooser runs the command typed into its filter, the
// about box copies the version text, the command line takes the path and the name, Ctrl+. shows a
// hidden file, and the panels stack and the settings are saved from the command line.
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class MiscCommandsProgramGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("misc-commands-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        fs::create_directories(m_root / "my work");
        std::ofstream(m_root / "my work" / "alpha.txt") << "alpha";
        // Without watching, only a reload shows what others change in the folder.
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
               "</OnlyOneAppInstance></Behaviours><AutoRefresh><Options>0</Options></AutoRefresh></Velmora>";
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Starts the program on the work folder, its window in front, the cursor on alpha.txt.
    HWND Start()
    {
        const int index =
            m_programs.Start(m_root / "cfg", m_root / "log.txt", L"\"" + (m_root / "my work").wstring() + L"\"");
        if (index < 0)
            return nullptr;
        const HWND window = m_programs.WaitForMainWindow(index);
        if (!window)
            return nullptr;
        BringToFront(window);
        // Keys move over the listing only once it has come and the panel takes them.
        Reaches([window] { return ListedEntries(window) > 0 && PanelHasFocus(window); });
        CursorToFirstFile(window);
        return window;
    }

    HWND TopWindowNamed(const wchar_t* caption) const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t text[256] = {};
            ::GetWindowTextW(window, text, 256);
            if (std::wstring(text) == caption)
                return window;
        }
        return nullptr;
    }

    HWND ChildOfClass(HWND parent, const wchar_t* className, const wchar_t* text = nullptr) const
    {
        struct Search
        {
            const wchar_t* className;
            const wchar_t* text;
            HWND found;
        } search{className, text, nullptr};
        ::EnumChildWindows(
            parent,
            [](HWND child, LPARAM raw) -> BOOL
            {
                auto& search = *reinterpret_cast<Search*>(raw);
                wchar_t name[64] = {};
                wchar_t caption[256] = {};
                ::GetClassNameW(child, name, 64);
                ::GetWindowTextW(child, caption, 256);
                if (_wcsicmp(name, search.className) == 0 && ::IsWindowVisible(child) &&
                    (search.text == nullptr || std::wstring(caption) == search.text))
                    search.found = child;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    std::wstring CommandLineText() const
    {
        const HWND main = MainWindowsOf(m_programs.ProcessId(0)).front();
        const HWND edit = ChildOfClass(main, L"Edit");
        wchar_t text[1024] = {};
        // Another process's edit answers its text only to the message.
        if (edit)
            ::SendMessageW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
        return text;
    }

    // A click into the command line, as a person would, then the line and Enter.
    void RunCommandLine(const wchar_t* line)
    {
        const HWND edit = ChildOfClass(MainWindowsOf(m_programs.ProcessId(0)).front(), L"Edit");
        ASSERT_TRUE(edit);
        // A click while the window still lays out after the command before can miss the line: a
        // second click into it does no harm.
        ClickUntilFocused(edit);
        Type(line);
        Reaches([&] { return EditText(edit) == line; });
        Press(VK_RETURN);
        // The line is empty again once the command has taken it.
        Reaches([edit] { return EditText(edit).empty(); });
    }

    static std::string ClipboardText()
    {
        std::string text;
        if (!::OpenClipboard(nullptr))
            return text;
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT))
        {
            const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data));
            for (const wchar_t* c = wide; c && *c; ++c)
                text += static_cast<char>(*c);
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
        return text;
    }

    static void ClearClipboard()
    {
        if (::OpenClipboard(nullptr))
        {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }

    // Whether a footer counts every file of its panel marked ("files: 2 of 2").
    static bool AllFilesMarked(HWND main)
    {
        bool all = false;
        ::EnumChildWindows(
            main,
            [](HWND child, LPARAM raw) -> BOOL
            {
                wchar_t text[512] = {};
                ::GetWindowTextW(child, text, 512);
                const wchar_t* files = wcsstr(text, L"files: ");
                int marked = 0, listed = 0;
                if (files && swscanf(files, L"files: %d of %d", &marked, &listed) == 2 && marked > 0 &&
                    marked == listed)
                    *reinterpret_cast<bool*>(raw) = true;
                return !*reinterpret_cast<bool*>(raw);
            },
            reinterpret_cast<LPARAM>(&all));
        return all;
    }

    // Every name the active panel lists, through marking all and copying the names.
    std::string ListedNames()
    {
        ClearClipboard();
        Press('A', {VK_CONTROL});
        const HWND main = MainWindowsOf(m_programs.ProcessId(0)).front();
        Reaches([main] { return AllFilesMarked(main); });
        Press('X', {VK_CONTROL, VK_SHIFT});
        std::string names;
        Reaches(
            [&]
            {
                names = ClipboardText();
                return !names.empty();
            });
        Press(VK_SUBTRACT, {VK_CONTROL}); // nothing marked again: cm_MarkUnmarkAll's default key
        return names;
    }

    fs::path m_root;
    TProgramProcesses m_programs;
};

TEST_F(MiscCommandsProgramGui, ShiftF12RunsTheCommandTypedIntoTheChoosersFilter)
{
    ASSERT_TRUE(Start());
    std::ofstream(m_root / "my work" / "beta.txt") << "made from outside";
    Press(VK_F12, {VK_SHIFT});
    ASSERT_TRUE(Reaches([&] { return TopWindowNamed(L"Select your internal command") != nullptr; }))
        << ReadFile(m_root / "log.txt");
    const HWND chooser = TopWindowNamed(L"Select your internal command");
    Reaches([chooser] { return HasFocus(chooser); });
    Type(L"refresh");
    Reaches([&] { return EditText(ChildOfClass(chooser, L"Edit")) == L"refresh"; });
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return TopWindowNamed(L"Select your internal command") == nullptr; }));
    const HWND main = MainWindowsOf(m_programs.ProcessId(0)).front();
    Reaches([main] { return PanelHasFocus(main); });
    // The reload comes after the chooser has gone: the names are read again until it has.
    EXPECT_TRUE(Reaches([&] { return ListedNames().find("beta.txt") != std::string::npos; }));
}

TEST_F(MiscCommandsProgramGui, CtrlRShowsAFileMadeFromOutside)
{
    ASSERT_TRUE(Start());
    std::ofstream(m_root / "my work" / "gamma.txt") << "made from outside";
    ::Sleep(500);
    EXPECT_EQ(ListedNames().find("gamma.txt"), std::string::npos) << "nothing watches the folder";
    Press('R', {VK_CONTROL});
    EXPECT_TRUE(Reaches([&] { return ListedNames().find("gamma.txt") != std::string::npos; }));
}

TEST_F(MiscCommandsProgramGui, TheAboutBoxCopiesTheVersionText)
{
    ASSERT_TRUE(Start());
    ClearClipboard();
    RunCommandLine(L"cm_About");
    HWND about = nullptr;
    ASSERT_TRUE(Reaches([&] { return (about = TopWindowNamed(L"About")) != nullptr; }));
    const HWND copy = ChildOfClass(about, L"Button", L"Copy to clipboard");
    ASSERT_TRUE(copy);
    ::SendMessageW(copy, BM_CLICK, 0, 0);
    std::string text;
    ASSERT_TRUE(Reaches(
        [&]
        {
            text = ClipboardText();
            return !text.empty();
        }));
    EXPECT_TRUE(text.ends_with("\r\n")) << text;
    for (const char* part : {"Version", "Build", "x86_64-Win64-", "Windows"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    EXPECT_TRUE(PressUntil(VK_ESCAPE, {}, [&] { return TopWindowNamed(L"About") == nullptr; }));
}

TEST_F(MiscCommandsProgramGui, CtrlPAndCtrlEnterFillTheCommandLine)
{
    ASSERT_TRUE(Start());
    Press('P', {VK_CONTROL});
    Press(VK_RETURN, {VK_CONTROL});
    // The path has a blank, so it is quoted; the name has none.
    const std::string expected = "\"" + (m_root / "my work").string() + "\\\"alpha.txt ";
    std::string shown;
    EXPECT_TRUE(Reaches(
        [&]
        {
            shown = fs::path(CommandLineText()).string();
            return shown == expected;
        }))
        << shown << " instead of " << expected;
}

TEST_F(MiscCommandsProgramGui, CtrlDotShowsAHiddenFileAndHidesItAgain)
{
    const fs::path hidden = m_root / "my work" / "secret.txt";
    std::ofstream(hidden) << "hidden";
    ::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(Start());
    EXPECT_EQ(ListedNames().find("secret.txt"), std::string::npos);
    Press(VK_OEM_PERIOD, {VK_CONTROL});
    EXPECT_TRUE(Reaches([&] { return ListedNames().find("secret.txt") != std::string::npos; }));
    Press(VK_OEM_PERIOD, {VK_CONTROL});
    EXPECT_TRUE(Reaches([&] { return ListedNames().find("secret.txt") == std::string::npos; }));
}

TEST_F(MiscCommandsProgramGui, ConfigSaveSettingsWritesTheStackedPanelsTabsAndWindow)
{
    const HWND window = Start();
    ASSERT_TRUE(window);
    RunCommandLine(L"cm_HorizontalFilePanels");
    RunCommandLine(L"cm_ConfigSaveSettings");
    const fs::path config = m_root / "cfg" / "ravlen.xml";
    EXPECT_TRUE(Reaches([&] { return ReadFile(config).find("<HorizontalFilePanels>True") != std::string::npos; }))
        << ReadFile(config);
    EXPECT_TRUE(fs::exists(m_root / "cfg" / "tabs.xml") || ReadFile(config).find("OpenedTabs") != std::string::npos)
        << ReadFile(config);
    EXPECT_NE(ReadFile(config).find("MainWindow"), std::string::npos);
}

} // namespace
