// ravlen.exe itself, started beside this test with a configuration folder, a debug log and a system
// temporary folder of the test's own: the start-up order, the single-instance decisions, and the
// shared temporary folder that only the last instance removes.
#include "main/commands/ProgramGuiFixture.h"
#include "platform/framework/SimpleIpc.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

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

bool ServerListens(const std::string& name)
{
    framework::SimpleIpcClient client;
    client.SetServerId(name);
    return client.ServerRunning();
}

// The base names of the modules `processId` has loaded, in lower case.
std::vector<std::string> ModulesOf(DWORD processId)
{
    std::vector<std::string> names;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    for (BOOL more = ::Module32FirstW(snapshot, &module); more; more = ::Module32NextW(snapshot, &module))
    {
        std::string name = framework::Narrow(module.szModule);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        names.push_back(std::move(name));
    }
    ::CloseHandle(snapshot);
    return names;
}

class StartUpGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("startup-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        fs::create_directories(m_root / "tmp");
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void WriteConfig(bool onlyOneAppInstance)
    {
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>"
            << (onlyOneAppInstance ? "True" : "False") << "</OnlyOneAppInstance></Behaviours></Velmora>";
    }

    fs::path TempFolder() const { return m_root / "tmp" / L"_rv~~~"; }
    fs::path LogOf(int index) const { return m_root / ("log" + std::to_string(index) + ".txt"); }

    // Starts ravlen.exe with its own log; returns its index.
    int Start(const std::wstring& extra = {}, bool splash = false)
    {
        // The shared temporary folder of the test's own: the system's folder comes from TMP.
        std::wstring environment;
        for (const wchar_t* entry = ::GetEnvironmentStringsW(); *entry; entry += wcslen(entry) + 1)
        {
            const std::wstring text(entry);
            if (_wcsnicmp(entry, L"TMP=", 4) != 0 && _wcsnicmp(entry, L"TEMP=", 5) != 0)
                environment += text + L'\0';
        }
        environment += L"TMP=" + (m_root / "tmp").wstring() + L'\0';
        environment += L"TEMP=" + (m_root / "tmp").wstring() + L'\0';
        environment += L'\0';
        return m_programs.Start(m_root / "cfg", LogOf(m_programs.Count()), extra, splash, std::move(environment));
    }

    // Null, with what the instance had shown and logged, when no main window came.
    HWND WaitForMainWindow(int index) const
    {
        const HWND window = m_programs.WaitForMainWindow(index);
        if (!window)
            ADD_FAILURE() << "instance " << index << " showed no main window; " << m_programs.Describe(index)
                          << "\n--- its log ---\n"
                          << ReadFile(LogOf(index));
        return window;
    }
    bool WaitForEnd(int index, DWORD timeoutMs = 30000) const { return m_programs.WaitForEnd(index, timeoutMs); }

    bool Close(int index)
    {
        const HWND window = WaitForMainWindow(index);
        if (!window)
            return false;
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        return WaitForEnd(index);
    }

    DWORD ProcessId(int index) const { return m_programs.ProcessId(index); }

    fs::path m_root;
    TProgramProcesses m_programs;
};

TEST_F(StartUpGui, NormalRunLogsInThePartsOrderAndShowsOneMainWindow)
{
    const int first = Start();
    ASSERT_GE(first, 0);
    const HWND window = WaitForMainWindow(first);
    ASSERT_TRUE(window);
    EXPECT_EQ(MainWindowsOf(ProcessId(first)).size(), 1u);
    EXPECT_NE(::GlobalFindAtomA("WindowInfoRV"), 0);
    EXPECT_TRUE(ServerListens("Velmora"));
    EXPECT_TRUE(fs::exists(TempFolder()));
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitForEnd(first));
    const std::string log = ReadFile(LogOf(first));
    ExpectInOrder(log, {"Starting Ravlen", "Version: ", "System: Windows",
                        "Configuration directory: ", "Loading configuration from ", "Finished Ravlen"});
    EXPECT_EQ(log.find("Another instance"), std::string::npos);
    EXPECT_FALSE(fs::exists(TempFolder()));
}

// The libraries few sessions call load at their first call: a start neither loads them nor what they
// load in turn.
TEST_F(StartUpGui, AStartLoadsNoneOfTheLibrariesLoadedAtTheirFirstCall)
{
    const int first = Start();
    ASSERT_GE(first, 0);
    ASSERT_TRUE(WaitForMainWindow(first));
    const std::vector<std::string> loaded = ModulesOf(ProcessId(first));
    const auto has = [&loaded](const char* name)
    { return std::find(loaded.begin(), loaded.end(), name) != loaded.end(); };
    ASSERT_TRUE(has("user32.dll")) << "the module list was not read";
    for (const char* late : {"comdlg32.dll", "mpr.dll", "netapi32.dll", "winmm.dll", "libgcrypt-20.dll"})
        EXPECT_FALSE(has(late)) << late << " loaded at the start";
    EXPECT_TRUE(Close(first));
}

// Every service and hook that start-up owns is filled by the time the window shows: the program lists
// them and every member of the services records it fills (a new member must be listed to build) and
// logs each one left empty, and each one that something needed before it was installed: a saved Lua
// content plug-in loads with the configuration, so its factory must come first.
TEST_F(StartUpGui, StartUpFillsEveryServiceAndHookItOwns)
{
    std::ofstream(m_root / "greeting.lua") << "function ContentGetSupportedField(i) return '', '', 0 end\n";
    std::ofstream(m_root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Plugins><WdxPlugins><WdxPlugin>"
           "<Name>greeting</Name><Path>"
        << (m_root / "greeting.lua").string() << "</Path><DetectString>EXT=\"TXT\"</DetectString></WdxPlugin>"
        << "</WdxPlugins></Plugins></Velmora>";
    const int first = Start();
    ASSERT_GE(first, 0);
    ASSERT_TRUE(Close(first));
    const std::string log = ReadFile(LogOf(first));
    ExpectInOrder(log, {"Starting Ravlen", "Start-up services checked: ", "Finished Ravlen"});
    EXPECT_EQ(log.find("Start-up left empty"), std::string::npos) << log;
    EXPECT_EQ(log.find("Start-up installed too late"), std::string::npos) << log;
}

// The command id of the menu's item with that caption (before its tab), 0 when there is none.
UINT MenuCommandOf(HMENU menu, const std::wstring& caption)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        if (HMENU sub = ::GetSubMenu(menu, i))
        {
            if (const UINT id = MenuCommandOf(sub, caption))
                return id;
            continue;
        }
        wchar_t text[256] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        if (std::wstring(text).substr(0, std::wstring(text).find(L'\t')) == caption)
            return ::GetMenuItemID(menu, i);
    }
    return 0;
}

// The program's "&Options..." opens the real options window, and the program ends cleanly with it open.
TEST_F(StartUpGui, TheOptionsItemOpensTheOptionsWindowAndTheProgramEndsWithItOpen)
{
    const int first = Start();
    ASSERT_GE(first, 0);
    const HWND window = WaitForMainWindow(first);
    ASSERT_TRUE(window);
    if (::GetMenuItemCount(::GetMenu(window)) < 0)
        GTEST_SKIP() << "Wine: the menu of a window of another process cannot be read";
    // The menu bar is filled once the window has shown.
    UINT item = 0;
    for (int i = 0; i < 100 && item == 0; ++i, ::Sleep(50))
        item = MenuCommandOf(::GetMenu(window), L"&Options...");
    ASSERT_NE(item, 0u) << ::GetMenuItemCount(::GetMenu(window));
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(item, 0), 0);
    const auto isOptions = [](HWND top)
    {
        wchar_t caption[64] = {};
        ::GetWindowTextW(top, caption, 64);
        return std::wstring(caption) == L"Options";
    };
    std::vector<HWND> options;
    for (int i = 0; i < 300 && options.empty(); ++i, ::Sleep(50))
        options = WindowsOf(ProcessId(first), isOptions);
    ASSERT_EQ(options.size(), 1u);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitForEnd(first));
    EXPECT_EQ(m_programs.ExitCode(first), 0u);
    ExpectInOrder(ReadFile(LogOf(first)), {"Starting Ravlen", "Finished Ravlen"});
}

// A new configuration folder gets our archiver descriptions, each looked for on this machine once.
TEST_F(StartUpGui, AFreshConfigurationGetsTheArchiversConfiguredOnce)
{
    const int first = Start();
    ASSERT_GE(first, 0);
    ASSERT_TRUE(Close(first));
    const std::string archivers = ReadFile(m_root / "cfg" / "multiarc.ini");
    EXPECT_NE(archivers.find("[7Z]"), std::string::npos) << archivers;
    EXPECT_NE(archivers.find("FirstTime=0"), std::string::npos) << archivers;
    EXPECT_EQ(archivers.find("; "), std::string::npos) << "saved after it was configured";
}

// The saved searches load with the main file, a damaged value read as its default, and are written
// back whole when the program ends.
TEST_F(StartUpGui, SavedSearchesLoadAndSaveWithTheMainFile)
{
    std::ofstream(m_root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><SearchTemplates><Template><Name>Docs</Name>"
           "<FilesMasks>*.doc</FilesMasks><SearchDepth>-5</SearchDepth></Template></SearchTemplates></Velmora>";
    const int first = Start();
    ASSERT_GE(first, 0);
    ASSERT_TRUE(Close(first));
    EXPECT_NE(ReadFile(LogOf(first)).find("Invalid entry in configuration: SearchTemplates/Template/SearchDepth"),
              std::string::npos);
    const std::string saved = ReadFile(m_root / "cfg" / "ravlen.xml");
    ExpectInOrder(saved, {"<SearchTemplates>", "<Template>", "<Name>Docs</Name>", "<FilesMasks>*.doc</FilesMasks>",
                          "<SearchDepth>-1</SearchDepth>", "<ContentPlugins Enabled=\"False\"", "</SearchTemplates>"});
}

// A highlighter colour read from colors.json goes through the manager's highlighters and is written
// back with every other attribute of its highlighter, and with the tags in highlighters.xml.
TEST_F(StartUpGui, HighlighterColoursComeBackAfterARestart)
{
    const std::string highlighters = "Highlighters: [ { Name: \"C++\", Attributes: [ { Name: \"Comment\", "
                                     "Value: \"$1FFFFFFF|$00ABCDEF|$1FFFFFFF|0|1|1|0\" } ] } ]";
    std::ofstream(m_root / "cfg" / "colors.json")
        << "{ Styles: [ { Name: \"Light\", " << highlighters << " }, { Name: \"Dark\", " << highlighters << " } ] }";
    for (int run = 0; run < 2; ++run)
    {
        const int index = Start();
        ASSERT_GE(index, 0);
        ASSERT_TRUE(Close(index));
        const std::string colors = ReadFile(m_root / "cfg" / "colors.json");
        ExpectInOrder(colors, {"Light", "C++", "$1FFFFFFF|$00ABCDEF|$1FFFFFFF|0|1|1|0", "Preprocessor", "Dark"});
        ExpectInOrder(ReadFile(m_root / "cfg" / "highlighters.xml"),
                      {"<Highlighters Version=\"2\">", "Name=\"C++\"", "<DefaultFilter>"});
    }
}

TEST_F(StartUpGui, SecondStartWithOneInstanceHandsOverAndEnds)
{
    WriteConfig(true);
    const int first = Start();
    ASSERT_TRUE(WaitForMainWindow(first));
    const int second = Start(L"C:\\");
    ASSERT_TRUE(WaitForEnd(second));
    EXPECT_TRUE(MainWindowsOf(ProcessId(second)).empty());
    const std::string log = ReadFile(LogOf(second));
    ExpectInOrder(log, {"Starting Ravlen", "Another instance of RV is already running. Exiting.", "Finished Ravlen"});
    EXPECT_TRUE(log.ends_with("Finished Ravlen\n") || log.ends_with("Finished Ravlen\r\n")) << log;
    EXPECT_TRUE(fs::exists(TempFolder()));
    ASSERT_TRUE(Close(first));
}

TEST_F(StartUpGui, LaterStartsListenUnderTheNextNames)
{
    WriteConfig(false);
    const int first = Start();
    ASSERT_TRUE(WaitForMainWindow(first));
    const int second = Start();
    ASSERT_TRUE(WaitForMainWindow(second));
    const int third = Start();
    ASSERT_TRUE(WaitForMainWindow(third));
    EXPECT_TRUE(ServerListens("Velmora"));
    EXPECT_TRUE(ServerListens("Velmora-2"));
    EXPECT_TRUE(ServerListens("Velmora-3"));
    const int work = Start(L"--servername=work");
    ASSERT_TRUE(WaitForMainWindow(work));
    const int work2 = Start(L"--servername=work");
    ASSERT_TRUE(WaitForMainWindow(work2));
    EXPECT_TRUE(ServerListens("Velmora-work"));
    EXPECT_TRUE(ServerListens("Velmora-work2"));
    for (int index : {first, second, third, work, work2})
        EXPECT_TRUE(Close(index));
}

// An earlier instance that saves its settings holds the file open for writing a moment; a start in
// that moment stalled behind an "exists but is not readable" box before it loaded anything.
TEST_F(StartUpGui, StartsWhileAnotherInstanceHoldsTheSettingsOpenForWriting)
{
    WriteConfig(false);
    HANDLE writer = ::CreateFileW((m_root / "cfg" / "ravlen.xml").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const int first = Start();
    const bool shown = WaitForMainWindow(first) != nullptr;
    ::CloseHandle(writer);
    ASSERT_TRUE(shown) << ReadFile(LogOf(first));
    EXPECT_NE(ReadFile(LogOf(first)).find("Loading configuration from"), std::string::npos);
    EXPECT_TRUE(Close(first));
}

TEST_F(StartUpGui, ClientWithNobodyRunningBecomesAFullInstance)
{
    const int client = Start(L"--client");
    ASSERT_TRUE(WaitForMainWindow(client));
    EXPECT_TRUE(ServerListens("Velmora"));
    EXPECT_TRUE(Close(client));
}

TEST_F(StartUpGui, OnlyTheLastInstanceRemovesTheSharedTemporaryFolder)
{
    WriteConfig(false);
    const int first = Start();
    ASSERT_TRUE(WaitForMainWindow(first));
    // Out of the names the old scan looked for: it would have deleted this instance's files.
    const int work = Start(L"--servername=work");
    ASSERT_TRUE(WaitForMainWindow(work));
    const fs::path kept = TempFolder() / "work-instance-file.txt";
    std::ofstream(kept) << "in use";
    ASSERT_TRUE(Close(first));
    EXPECT_TRUE(fs::exists(kept));
    ASSERT_TRUE(Close(work));
    EXPECT_FALSE(fs::exists(TempFolder()));
}

// Keys pressed in ravlen.exe itself, as a user does.
void PressKey(WORD key, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(INPUT));
    ::Sleep(30);
}

void Stroke(WORD key, WORD modifier = 0)
{
    if (modifier != 0)
        PressKey(modifier, true);
    PressKey(key, true);
    PressKey(key, false);
    if (modifier != 0)
        PressKey(modifier, false);
}

void TypeText(std::wstring_view text)
{
    for (const wchar_t character : text)
        for (const bool down : {true, false})
        {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
            ::SendInput(1, &input, sizeof(INPUT));
            ::Sleep(30);
        }
}

// The visible top-level window of the process with that caption, or null.
HWND WindowOf(DWORD process, const wchar_t* caption)
{
    struct Search
    {
        DWORD process;
        const wchar_t* caption;
        HWND found;
    } search{process, caption, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL
        {
            auto& search = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t text[128]{};
            ::GetWindowTextW(window, text, 128);
            if (owner == search.process && ::IsWindowVisible(window) && std::wstring_view(text) == search.caption)
            {
                search.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

template <class Condition> bool WaitFor(Condition condition, int seconds = 20)
{
    for (int i = 0; i < seconds * 20; ++i)
    {
        if (condition())
            return true;
        ::Sleep(50);
    }
    return condition();
}

// Three files selected in the panel, Ctrl+M, a mask typed into the name mask and F9: the files carry
// the new names.
TEST_F(StartUpGui, CtrlMRenamesTheSelectedFilesWithATypedMask)
{
    WriteConfig(false);
    const fs::path folder = m_root / "files";
    fs::create_directories(folder);
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        std::ofstream(folder / name) << name;
    const int program = Start(L"\"" + folder.wstring() + L"\"");
    ASSERT_GE(program, 0);
    const HWND window = WaitForMainWindow(program);
    ASSERT_TRUE(window);
    // Keys move over the listing only once it has come and the panel takes them.
    ASSERT_TRUE(WaitFor([window] { return ListedEntries(window) > 0; }));
    ASSERT_TRUE(BringToFront(window));
    WaitFor([window] { return PanelHasFocus(window); });
    // From the first file, the three files each marked by Insert, which toggles: the next one only once
    // the footer counts the mark.
    CursorToFirstFile(window);
    for (int i = 1; i <= 3; ++i)
    {
        Stroke(VK_INSERT);
        const std::wstring marked = L"files: " + std::to_wstring(i) + L" of ";
        ASSERT_TRUE(WaitFor([&] { return ChildContaining(window, marked.c_str()); })) << i;
    }
    Stroke('M', VK_CONTROL);
    HWND rename = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (rename = WindowOf(ProcessId(program), L"Multi-Rename Tool")) != nullptr; }));
    ASSERT_TRUE(BringToFront(rename));
    WaitFor([rename] { return HasFocus(rename); });
    Stroke(VK_END);
    for (int i = 0; i < 3; ++i)
        Stroke(VK_BACK);
    TypeText(L"x_[C]");
    Stroke(VK_F9);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(folder / "x_3.txt"); }));
    std::ifstream first(folder / "x_1.txt");
    std::string text;
    std::getline(first, text);
    EXPECT_EQ(text, "a.txt");
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
    // An Escape while the tool is still busy with the renames or before it has the focus is lost: it
    // is pressed again, into the tool, until the window is gone.
    EXPECT_TRUE(PressUntil(VK_ESCAPE, {},
                           [&]
                           {
                               const HWND open = WindowOf(ProcessId(program), L"Multi-Rename Tool");
                               if (open && ::GetForegroundWindow() != open)
                                   ::SetForegroundWindow(open);
                               return open == nullptr;
                           }));
    EXPECT_TRUE(Close(program));
}

} // namespace

namespace
{

// Visible top-level windows without a caption bar: the splash.
std::vector<HWND> BorderlessWindowsOf(DWORD processId)
{
    return WindowsOf(processId, [](HWND window) { return !(::GetWindowLongW(window, GWL_STYLE) & WS_CAPTION); });
}

// The first child window of the process's windows whose text `wanted` takes.
HWND FindChild(DWORD processId, const std::function<bool(HWND child, const std::wstring& text)>& wanted)
{
    struct Search
    {
        const std::function<bool(HWND, const std::wstring&)>& wanted;
        HWND found;
    } search{wanted, nullptr};
    WindowsOf(processId,
              [&search](HWND window)
              {
                  ::EnumChildWindows(
                      window,
                      [](HWND child, LPARAM raw) -> BOOL
                      {
                          auto& search = *reinterpret_cast<Search*>(raw);
                          wchar_t text[1024] = {};
                          ::GetWindowTextW(child, text, 1024);
                          if (search.wanted(child, text))
                              search.found = child;
                          return search.found == nullptr;
                      },
                      reinterpret_cast<LPARAM>(&search));
                  return false;
              });
    return search.found;
}

// A visible control of the process's windows with this caption.
HWND FindButton(DWORD processId, const wchar_t* caption)
{
    return FindChild(processId, [caption](HWND child, const std::wstring& text)
                     { return text == caption && ::IsWindowVisible(child); });
}

TEST_F(StartUpGui, ExitAfterAFailedLoadLogsOnlyTheFinishingLine)
{
    std::ofstream(m_root / "cfg" / "ravlen.xml") << "<?xml version=\"1.0\"?><Velmora><Behaviours";
    // With the splash: it must be gone before the box shows.
    const int process = Start({}, true);
    ASSERT_GE(process, 0);
    HWND exitButton = nullptr;
    for (int i = 0; i < 300 && !exitButton; ++i)
    {
        exitButton = FindButton(ProcessId(process), L"E&xit program");
        if (!exitButton)
        {
            ASSERT_FALSE(WaitForEnd(process, 100)) << ReadFile(LogOf(process));
        }
    }
    ASSERT_TRUE(exitButton) << "no load-error box";
    EXPECT_TRUE(BorderlessWindowsOf(ProcessId(process)).empty()) << "the splash covers the box";
    ::PostMessageW(exitButton, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitForEnd(process));
    EXPECT_TRUE(MainWindowsOf(ProcessId(process)).empty());
    const std::string log = ReadFile(LogOf(process));
    ExpectInOrder(log, {"Starting Ravlen", "Loading configuration from ", "Finished Ravlen"});
    EXPECT_EQ(log.find("Another instance"), std::string::npos);
    EXPECT_FALSE(ServerListens("Velmora"));
}

} // namespace

namespace
{

// A child window of the process's windows whose text holds `part`.
bool ShowsText(DWORD processId, const std::wstring& part)
{
    return FindChild(processId, [&part](HWND, const std::wstring& text)
                     { return text.find(part) != std::wstring::npos; }) != nullptr;
}

// Values no page would take (an icon size that once ended the start with bad_alloc, a typing action
// beyond its codes, a font no row can draw) are named at start, take their defaults and are stored so.
TEST_F(StartUpGui, UnusableSettingsAreNamedAndTakeTheirDefaults)
{
    std::ofstream(m_root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance></Behaviours><Icons><Size>1000000</Size></Icons><Keyboard><Typing><Actions>"
           "<NoModifier>99</NoModifier></Actions></Typing></Keyboard><Fonts><Main><Size>99999999</Size></Main>"
           "</Fonts></Velmora>";
    const int process = Start();
    ASSERT_GE(process, 0);
    HWND continueButton = nullptr;
    for (int i = 0; i < 300 && !continueButton; ++i)
    {
        continueButton = FindButton(ProcessId(process), L"&Continue");
        if (!continueButton)
        {
            ASSERT_FALSE(WaitForEnd(process, 100)) << ReadFile(LogOf(process));
        }
    }
    ASSERT_TRUE(continueButton) << "no box names the values";
    for (const wchar_t* named :
         {L"Icons/Size = 1000000", L"Keyboard/Typing/Actions/NoModifier = 99", L"Fonts/Main/Size = 99999999"})
        EXPECT_TRUE(ShowsText(ProcessId(process), named)) << Narrow(named);
    ::PostMessageW(continueButton, BM_CLICK, 0, 0);
    ASSERT_TRUE(Close(process));
    const std::string saved = ReadFile(m_root / "cfg" / "ravlen.xml");
    EXPECT_EQ(saved.find("1000000"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(">99<"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("99999999"), std::string::npos) << saved;
}

TEST_F(StartUpGui, SplashGoesWhenTheMainWindowShows)
{
    const int process = Start({}, true);
    ASSERT_TRUE(WaitForMainWindow(process));
    // The splash ends through a queued call once the main window is up.
    bool gone = false;
    for (int i = 0; i < 50 && !gone; ++i)
    {
        gone = BorderlessWindowsOf(ProcessId(process)).empty();
        if (!gone)
            ::Sleep(100);
    }
    EXPECT_TRUE(gone);
    EXPECT_TRUE(Close(process));
}

} // namespace

namespace
{

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(StartUpGui, StartAndShutdownReachTheOperationLogOnce)
{
    const fs::path operationLog = m_root / "operations.log";
    std::ofstream(m_root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Log Enabled=\"True\"><FileName>"
        << operationLog.string() << "</FileName><Options>256</Options></Log></Velmora>";
    const int process = Start();
    ASSERT_TRUE(Close(process));
    const std::string log = ReadFile(operationLog);
    EXPECT_EQ(Count(log, "Program start ("), 1u) << log;
    EXPECT_EQ(Count(log, "Program shutdown ("), 1u) << log;
    EXPECT_LT(log.find("Program start ("), log.find("Program shutdown (")) << log;
    EXPECT_NE(log.find("/"), std::string::npos);
}

// The main menu's "Synchronize Dirs..." opens the window on both panels' folders; Compare fills it,
// Ctrl+L turns the newer right file's row to a copy to the right, and Synchronize carries it out.
TEST_F(StartUpGui, SynchronizeDirsFromTheMenuComparesBothPanelsAndCopiesTheChosenWay)
{
    WriteConfig(false);
    const fs::path left = m_root / "left", right = m_root / "right";
    fs::create_directories(left);
    fs::create_directories(right);
    std::ofstream(left / "a.txt") << "left";
    std::ofstream(right / "a.txt") << "right, newer";
    fs::last_write_time(right / "a.txt", fs::last_write_time(left / "a.txt") + std::chrono::minutes(10));
    const int program = Start(L"\"" + left.wstring() + L"\" \"" + right.wstring() + L"\"");
    ASSERT_GE(program, 0);
    const HWND window = WaitForMainWindow(program);
    ASSERT_TRUE(window);
    ::Sleep(1500);
    if (::GetMenuItemCount(::GetMenu(window)) >= 0)
    {
        UINT item = 0;
        for (int i = 0; i < 100 && item == 0; ++i, ::Sleep(50))
            item = MenuCommandOf(::GetMenu(window), L"Synchronize Dirs...");
        ASSERT_NE(item, 0u);
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(item, 0), 0);
    }
    else
    {
        // Wine cannot read the menu of another process's window: the same command from the command line.
        HWND edit = nullptr;
        ::EnumChildWindows(
            window,
            [](HWND child, LPARAM raw) -> BOOL
            {
                wchar_t name[32] = {};
                ::GetClassNameW(child, name, 32);
                if (_wcsicmp(name, L"ComboBox") != 0)
                    return TRUE;
                *reinterpret_cast<HWND*>(raw) = ::FindWindowExW(child, nullptr, L"Edit", nullptr);
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&edit));
        ASSERT_TRUE(edit);
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"cm_SyncDirs"));
        ::PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    }
    HWND sync = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (sync = WindowOf(ProcessId(program), L"Synchronize directories")) != nullptr; }));
    const HWND compare = FindButton(ProcessId(program), L"Compare");
    ASSERT_TRUE(compare);
    ::PostMessageW(compare, BM_CLICK, 0, 0);
    ::Sleep(1500);
    ::SetForegroundWindow(sync);
    ::Sleep(500);
    Stroke('L', VK_CONTROL);
    ::Sleep(300);
    ::PostMessageW(FindButton(ProcessId(program), L"Synchronize"), BM_CLICK, 0, 0);
    HWND confirm = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (confirm = FindButton(ProcessId(program), L"Confirm overwrites")) != nullptr; }));
    ::PostMessageW(confirm, BM_CLICK, 0, 0);
    ::Sleep(300);
    ::PostMessageW(FindButton(ProcessId(program), L"&OK"), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(right / "a.txt") == "left"; }));
    EXPECT_EQ(ReadFile(left / "a.txt"), "left");
    EXPECT_TRUE(Close(program));
}

} // namespace
