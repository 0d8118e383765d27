// The thin system queries of the running-programs, system-information and drive units, under Wine
// where it answers as Windows does.
#include "foundation/Drives.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/ProcessUtf8.h"
#include "foundation/RunningPrograms.h"
#include "foundation/TestFolder.h"
#include "foundation/WindowsInfo.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <sstream>

using namespace foundation;
using testing_support::IsWine;
using testing_support::TestFolder;
using testing_support::Wide;

namespace
{

// Cuts the path of the running program after its last backslash, which stays, so that a file name
// can be appended directly: C:\t\tests.exe gives C:\t\.
std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L'\\') + 1);
    return testing_support::Narrow(folder);
}

// Splits at line feeds and drops one carriage return before each, so that CRLF and LF output
// compare equal. Empty lines inside the text are kept, while a line feed at the very end adds no
// extra entry.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(SystemInfoWin, ElevationAgreesWithTheToken)
{
    HANDLE token = nullptr;
    ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    ASSERT_TRUE(::GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size));
    ::CloseHandle(token);
    // Only the elevated state is pinned down. For a token that is not elevated the test accepts
    // every other result.
    if (elevation.TokenIsElevated)
        EXPECT_EQ(QueryElevationState(), esElevated);
    else
        EXPECT_NE(QueryElevationState(), esElevated);
}

TEST(SystemInfoWin, LocalSessionAndNativeProcess)
{
    // In a remote session the first expectation below could not hold, so the test is skipped
    // instead of failing.
    if (::GetSystemMetrics(SM_REMOTESESSION))
        GTEST_SKIP() << "the tests run in a remote session";
    EXPECT_FALSE(IsRemoteSession());
    EXPECT_FALSE(IsWow64()); // a 64-bit program
    // Both calls must succeed even though this process does not run under WOW64. What the first
    // one stores in state is handed to the second, so they belong together in this order.
    void* state = nullptr;
    EXPECT_TRUE(DisableWow64Redirection(state));
    EXPECT_TRUE(RevertWow64Redirection(state));
    uint16_t major = 0, minor = 0;
    // Names that are not installed: a package gives false and a service gives state 0.
    EXPECT_FALSE(GetPackageVersion("Ravlen.NoSuchPackage_0000000000000", major, minor));
    EXPECT_EQ(GetServiceState("RavlenNoSuchService"), 0u);
}

// Paths with blanks, a trailing backslash before the closing quote and escaped quotes arrive intact.
TEST(SystemInfoWin, ArgumentsSplitByTheSystemRules)
{
    const std::wstring line =
        L"\"C:\\Program Files\\rv.exe\" \"C:\\a b\\\\\" x\\\"y \"p q\\\"r\" \u00e9\u4e2d C:\\dir\\ \"\" end";
    // Entry 0 is the module path passed in, not the program name at the start of the line.
    const std::vector<std::string> expected = {"C:\\module.exe",       "C:\\a b\\", "x\"y", "p q\"r",
                                               "\xC3\xA9\xE4\xB8\xAD", "C:\\dir\\", "",     "end"};
    EXPECT_EQ(SplitCommandLineUtf8(line, "C:\\module.exe"), expected);

    RebuildUtf8Arguments();
    wchar_t module[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    EXPECT_EQ(ParamStrUtf8(0), testing_support::Narrow({module, length}));
    // The count includes argument 0, so valid indexes end at count - 1. The count itself is one
    // past the end and gives an empty string.
    EXPECT_GE(ParamCountUtf8(), 1);
    EXPECT_EQ(ParamStrUtf8(ParamCountUtf8()), "");
}

// Feeds three entries from two sources, of which two name the same folder in different case. The
// list must hold that folder once, in the spelling of the environment variable.
TEST(SystemInfoWin, OneDriveFoldersFromEnvironmentAndRegistry)
{
    const wchar_t* key = L"Software\\SyncEngines\\Providers\\OneDrive\\RavlenTest";
    HKEY created = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr),
              ERROR_SUCCESS);
    // The same folder as OneDriveCommercial below except for upper and lower case, which makes it
    // the duplicate that has to be dropped.
    const std::wstring mount = L"C:\\OneDrive - Work";
    ::RegSetValueExW(created, L"MountPoint", 0, REG_SZ, reinterpret_cast<const BYTE*>(mount.c_str()),
                     static_cast<DWORD>((mount.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(created);
    SetEnvVar("OneDriveConsumer", "C:\\OneDrive Personal");
    SetEnvVar("OneDriveCommercial", "c:\\onedrive - work");

    std::vector<std::string> list;
    GetOneDriveFolders(list);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, key);
    // The registry key and both variables are gone before the checks, so a failed check leaves
    // nothing behind for later tests.
    UnsetEnvVar("OneDriveConsumer");
    UnsetEnvVar("OneDriveCommercial");
    EXPECT_NE(std::find(list.begin(), list.end(), "C:\\OneDrive Personal"), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), "c:\\onedrive - work"), list.end());
    EXPECT_EQ(std::find(list.begin(), list.end(), "C:\\OneDrive - Work"), list.end());
}

TEST(SystemInfoWin, PathRefreshedFromTheRegistry)
{
    // The test overwrites both the Path of this process and the one stored for the user, so both
    // are saved first. Whether the user had a value at all is kept too, because an absent value
    // has to be deleted again and not written back empty.
    const std::string savedPath = GetEnvVar("Path");
    std::wstring savedUserPath;
    const bool hadUserPath = RegReadString(HKEY_CURRENT_USER, L"Environment", L"Path", savedUserPath);
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Holds a variable reference to show that the refresh expands it: with RAVLEN_PATH_PART set to
    // bin, the entry becomes C:\ravlen-test\bin.
    const std::wstring userPath = L"C:\\ravlen-test\\%RAVLEN_PATH_PART%";
    ::RegSetValueExW(key, L"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(userPath.c_str()),
                     static_cast<DWORD>((userPath.size() + 1) * sizeof(wchar_t)));
    SetEnvVar("RAVLEN_PATH_PART", "bin");

    RefreshPathFromRegistry();
    const std::string refreshed = GetEnvVar("Path");
    // Everything is put back before the first check on the result, since a failing ASSERT leaves
    // the function at once and would skip the restoring.
    if (hadUserPath)
        ::RegSetValueExW(key, L"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(savedUserPath.c_str()),
                         static_cast<DWORD>((savedUserPath.size() + 1) * sizeof(wchar_t)));
    else
        ::RegDeleteValueW(key, L"Path");
    ::RegCloseKey(key);
    SetEnvVar("Path", savedPath);
    UnsetEnvVar("RAVLEN_PATH_PART");

    // The user's part comes last and ends with a semicolon. Only this end is compared, because
    // what precedes it differs from machine to machine.
    const std::string expectedEnd = "C:\\ravlen-test\\bin;";
    ASSERT_GE(refreshed.size(), expectedEnd.size());
    EXPECT_EQ(refreshed.substr(refreshed.size() - expectedEnd.size()), expectedEnd);
}

TEST(SystemInfoWin, ShortcutGetsItsExtension)
{
    // Shell links are COM objects, so COM has to be initialised on this thread before the
    // shortcuts are made.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    TestFolder folder;
    const std::string target = folder.Path() + "target.txt";
    testing_support::WriteFileBytes(target, "x");
    CreateShortcut(target, folder.Path() + "plain");
    // This name already has the extension, in capitals. It must be recognised regardless of case,
    // so that no upper.LNK.lnk appears.
    CreateShortcut(target, folder.Path() + "upper.LNK");
    EXPECT_NE(::GetFileAttributesW(Wide(folder.Path() + "plain.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(::GetFileAttributesW(Wide(folder.Path() + "upper.LNK").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesW(Wide(folder.Path() + "upper.LNK.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    ::CoUninitialize();
}

TEST(SystemInfoWin, DriveQueries)
{
    EXPECT_TRUE(IsDriveReady("C:\\"));
    EXPECT_FALSE(GetFileSystemName("C:\\").empty());
    // A path inside the volume must lead to the same limit as the file system name of its root.
    EXPECT_EQ(GetMaxFileSizeOnVolume("C:\\x"), MaxFileSizeForFileSystem(GetFileSystemName("C:\\")));
    // Both paths lie on the same drive and so have the same file system, whichever that is.
    EXPECT_FALSE(IsFat32NtfsPair("C:\\a", "C:\\b"));
    // A letter that names no drive.
    char missing = 0;
    const DWORD drives = ::GetLogicalDrives();
    // Looks from Y down to E for a clear bit in the drive mask, where A is bit 0, E bit 4 and Y
    // bit 24. The loop ends at the first free letter. If all of these are taken, missing stays 0
    // and the ASSERT below ends the test.
    for (char letter = 'Y'; letter > 'D' && !missing; --letter)
        if (!(drives & (1u << (letter - 'A'))))
            missing = letter;
    ASSERT_NE(missing, 0);
    EXPECT_FALSE(IsDriveReady(std::string(1, missing) + ":\\"));
    EXPECT_EQ(GetDriveBusType(missing), 0u);
    EXPECT_EQ(GetDriveCharacteristics(missing), 0u);
    EXPECT_EQ(GetVolumeLabel(std::string(1, missing) + ":\\", true), "");
    // The text depends on the system language, so the two functions are compared with each other
    // and not with a fixed string.
    EXPECT_EQ(GetNetworkErrorText(0), GetSystemErrorText(0));

    // Starting at -1, a value that was never written would show up in the check of the total.
    int64_t freeBytes = -1, totalBytes = -1;
    EXPECT_TRUE(QueryDiskSpace("C:\\", freeBytes, totalBytes));
    EXPECT_GT(totalBytes, 0);
    EXPECT_FALSE(QueryDiskSpace(std::string(1, missing) + ":\\", freeBytes, totalBytes));
    // The variable still held the figure for C: from the successful call, so 0 proves that a
    // failed query clears it.
    EXPECT_EQ(freeBytes, 0);
}

TEST(SystemInfoWin, FileInformation)
{
    TestFolder folder;
    const std::string file = folder.Path() + "a file.txt";
    testing_support::WriteFileBytes(file, std::string(1000, 'x'));
    uint64_t changeTime = 0;
    EXPECT_TRUE(GetFileChangeTime(file, changeTime));
    EXPECT_NE(changeTime, 0u);
    EXPECT_FALSE(GetFileChangeTime(folder.Path() + "missing", changeTime));
    // Only the low 32 bits are compared, and they hold the whole size of this 1000-byte file.
    EXPECT_EQ(GetCompressedFileSize(file) & 0xFFFFFFFFu, 1000u);
    std::string shortName;
    EXPECT_TRUE(GetShortFileName(file, shortName));
    EXPECT_FALSE(shortName.empty());
    EXPECT_FALSE(GetShortFileName(folder.Path() + "missing", shortName));
    EXPECT_EQ(ExpandToUncPath(file), file); // a local path stays as it is
    // The test folder's name has an "é", which the ANSI code page holds.
    EXPECT_EQ(FileNameToAnsi(file), foundation::Utf8ToAnsi(file));
    // Filled beforehand, so that the check below can tell a cleared result from an untouched one.
    std::string owner = "x", group = "x";
    EXPECT_FALSE(GetFileOwner("", owner, group));
    EXPECT_EQ(owner, "");
}

TEST(SystemInfoWin, TemporaryFolders)
{
    // The folders below a temporary folder of this test's own: other test processes make the shared
    // one's session folder again at any moment.
    TestFolder own;
    wchar_t saved[MAX_PATH + 1] = {};
    // On success the length excludes the terminating null and is at most MAX_PATH. A larger number
    // is the size the buffer would have needed, and 0 means that there is no value to save.
    const DWORD savedLength = ::GetEnvironmentVariableW(L"TMP", saved, MAX_PATH + 1);
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TMP", Wide(own.Path()).c_str()));
    // Puts TMP back even when an ASSERT leaves the test early. A null value removes the variable.
    // As it is declared after the folder it is destroyed first, so TMP no longer points there when
    // the folder is deleted.
    struct Restore
    {
        const wchar_t* value;
        ~Restore() { ::SetEnvironmentVariableW(L"TMP", value); }
    } restore{savedLength > 0 && savedLength <= MAX_PATH ? saved : nullptr};
    const std::string program = GetProgramTempDir();
    // Finding the folder at position 0 means that the result starts with it, so the changed TMP
    // took effect.
    ASSERT_EQ(program.rfind(own.Path(), 0), 0u) << program;
    const std::string session = GetSessionTempDir();
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(program.substr(program.size() - 4), "_rv\\");
    EXPECT_EQ(session.substr(session.size() - 7), "_rv~~~\\");
    // A file and a subfolder that is not empty: the session folder can only vanish if the deletion
    // goes through the whole tree.
    testing_support::WriteFileBytes(session + "left.txt", "x");
    ::CreateDirectoryW(Wide(session + "sub").c_str(), nullptr);
    testing_support::WriteFileBytes(session + "sub\\inner.txt", "x");
    DeleteSessionTempDir();
    EXPECT_EQ(::GetFileAttributesW(Wide(session).c_str()), INVALID_FILE_ATTRIBUTES);
    // Only the session folder goes. The program's own temporary folder has to survive.
    EXPECT_NE(::GetFileAttributesW(Wide(program).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(QueryUserName().empty());
    EXPECT_FALSE(QueryComputerName().empty());
}

// Through the real command interpreter: a file name with cmd's special characters stays one argument.
std::vector<std::string> ChildArgumentsThroughCmd(const std::string& name)
{
    TProcessUtf8 process;
    AssignShellCommand(process, CommandLineOf(ProgramFolder() + "process_child.exe", "args " + QuoteIfHasSpace(name)));
    // Has to be set before Execute, as the code below talks to the child through its input and
    // output.
    process.Options.Include(poUsePipes);
    process.Execute();
    // Closing the input lets a child that reads it see the end. The output is then read to its end
    // before the wait, because a child blocked on a full pipe would never exit.
    process.Input()->Close();
    const std::string output = process.Output()->ReadAll();
    EXPECT_TRUE(process.WaitOnExit(30000));
    return Lines(output);
}

TEST(SystemInfoWin, ShellCommandKeepsTheFileNameWhole)
{
    // Outside quotes, cmd would run what follows & or | as another command and take < and > as
    // redirections. Names with and without blanks are tried, and the output must be exactly one
    // line equal to the name.
    for (const std::string name : {"a&b.txt", "x|y & z.txt", "a^b (1).txt", "<in>&&echo.txt"})
        EXPECT_EQ(ChildArgumentsThroughCmd(name), std::vector<std::string>{name}) << name;
}

TEST(SystemInfoWin, ShellCommandKeepsPercentSignsOfTheFileName)
{
    if (IsWine())
        GTEST_SKIP() << "Wine: cmd removes the carets before it expands variables, so ^%PATH^% still expands";
    // PATH is a variable that is normally set, so an expansion would visibly change the name.
    for (const std::string name : {"100%PATH%.txt", "%PATH% b.txt"})
        EXPECT_EQ(ChildArgumentsThroughCmd(name), std::vector<std::string>{name}) << name;
}

// The wait for a process dispatches what it takes and leaves WM_QUIT for the message loop.
TEST(SystemInfoWinGui, WaitDispatchesMessagesAndKeepsQuit)
{
    // Static because a lambda can only serve as a window procedure if it captures nothing.
    static int s_received = 0;
    WNDCLASSW windowClass{};
    windowClass.lpszClassName = L"RavlenWaitTest";
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT
    {
        if (message == WM_APP)
            ++s_received;
        return ::DefWindowProcW(window, message, wParam, lParam);
    };
    ::RegisterClassW(&windowClass);
    // A message-only window receives posted messages without ever being shown.
    HWND window =
        ::CreateWindowW(L"RavlenWaitTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    // Manual reset, starting unsignalled: once set, the event stays set until the explicit reset
    // before the second wait.
    HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Signals after 300 ms, which leaves the wait time to dispatch the messages posted meanwhile.
    HANDLE setter = ::CreateThread(
        nullptr, 0,
        [](void* event) -> DWORD
        {
            ::Sleep(300);
            ::SetEvent(static_cast<HANDLE>(event));
            return 0;
        },
        done, 0, nullptr);
    ::PostMessageW(window, WM_APP, 0, 0);
    ::PostQuitMessage(7);
    ::PostMessageW(window, WM_APP, 0, 0);
    // One WM_APP was posted before the quit request and one after it. A count of 2 shows that the
    // request does not keep the later message from being handled.
    EXPECT_TRUE(WaitForObjectDispatching(done, {}));
    EXPECT_EQ(s_received, 2);
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    // The quit message must still be in the queue afterwards, with its exit code 7 in wParam.
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);

    int polls = 0;
    ::ResetEvent(done);
    // Nobody sets the event this time. The callback returns true on its second call, which must
    // end the wait with false and without a third call.
    EXPECT_FALSE(WaitForObjectDispatching(done, [&polls] { return ++polls == 2; }));
    EXPECT_EQ(polls, 2);
    ::WaitForSingleObject(setter, INFINITE);
    ::CloseHandle(setter);
    ::CloseHandle(done);
    ::DestroyWindow(window);
}

TEST(SystemInfoWinGui, PauseDispatchesMessagesAndKeepsQuit)
{
    static int s_received = 0;
    WNDCLASSW windowClass{};
    windowClass.lpszClassName = L"RavlenPauseTest";
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT
    {
        if (message == WM_APP)
            ++s_received;
        return ::DefWindowProcW(window, message, wParam, lParam);
    };
    ::RegisterClassW(&windowClass);
    HWND window =
        ::CreateWindowW(L"RavlenPauseTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ::PostMessageW(window, WM_APP, 0, 0);
    ::PostQuitMessage(3);
    // Nothing but time ends this pause. The waiting WM_APP has to be dispatched within it, and the
    // quit message has to remain with its exit code 3.
    PauseDispatching(std::chrono::milliseconds(50));
    EXPECT_EQ(s_received, 1);
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
    ::DestroyWindow(window);
}

namespace
{

// Without the child style, the window passed in becomes the owner and not the parent. Registering
// the class succeeds on the first call only; later calls find it registered and still create their
// window.
HWND MakeTopLevelWindow(HWND owner, bool visible)
{
    WNDCLASSW windowClass{};
    windowClass.lpszClassName = L"RavlenMainWindowTest";
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpfnWndProc = ::DefWindowProcW;
    // Gives the class an icon, so that the reset of the class icons has something to clear.
    windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    ::RegisterClassW(&windowClass);
    return ::CreateWindowExW(0, L"RavlenMainWindowTest", L"", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10, 10,
                             300, 200, owner, nullptr, windowClass.hInstance, nullptr);
}

} // namespace

TEST(SystemInfoWinGui, MainWindowFoundAndRestored)
{
    // Expects that no earlier test has left a visible top-level window in this process.
    EXPECT_EQ(FindMainWindow(::GetCurrentProcessId()), nullptr);
    HWND hidden = MakeTopLevelWindow(nullptr, false);
    HWND main = MakeTopLevelWindow(nullptr, true);
    HWND owned = MakeTopLevelWindow(main, true);
    ASSERT_TRUE(hidden && main && owned);
    ::SetWindowPos(owned, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // first in the z-order
    // The hidden window does not count, and neither does the owned one, although it is visible and
    // lies above the main window.
    EXPECT_EQ(FindMainWindow(::GetCurrentProcessId()), main);

    ::ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(main));
    RestoreAndActivateWindow(main);
    EXPECT_FALSE(::IsIconic(main));
    EXPECT_FALSE(::IsZoomed(main));
    ::ShowWindow(main, SW_MAXIMIZE);
    RestoreAndActivateWindow(main);
    // A plain SW_RESTORE would bring a maximised window back to its normal size, so the function
    // has to leave this state alone.
    EXPECT_TRUE(::IsZoomed(main));
    // A maximised window that was minimised comes back maximised.
    ::ShowWindow(main, SW_MINIMIZE);
    RestoreAndActivateWindow(main);
    EXPECT_TRUE(::IsZoomed(main));

    EXPECT_NE(::GetClassLongPtrW(main, GCLP_HICON), 0);
    ResetWindowClassIcons(main);
    EXPECT_EQ(::GetClassLongPtrW(main, GCLP_HICON), 0);
    EXPECT_EQ(::GetClassLongPtrW(main, GCLP_HICONSM), 0);
    // Without a window manager Wine waits two seconds for each shown window to go: the shown ones go
    // with the test's process.
    ::DestroyWindow(hidden);
}

TEST(SystemInfoWin, MenuItemsInsertedAndTyped)
{
    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    // A menu item refers to its bitmap without owning it, so the bitmap is deleted separately,
    // after the menu.
    HBITMAP bitmap = ::CreateBitmap(16, 16, 1, 32, nullptr);
    ASSERT_TRUE(menu && sub && bitmap);
    EXPECT_TRUE(InsertMenuItemEx(menu, nullptr, L"&Open \u00e9", 0, 101, kMenuItemText, bitmap));
    EXPECT_TRUE(InsertMenuItemEx(menu, nullptr, L"", 1, 102, kMenuItemSeparator));
    // Inserting at position 1 moves the separator to 2. The order is then 101, 103, 102, and the
    // next item is added at the end, at position 3.
    EXPECT_TRUE(InsertMenuItemEx(menu, sub, L"More", 1, 103, kMenuItemText)); // before the separator
    EXPECT_TRUE(InsertMenuItemEx(menu, nullptr, L"Right", 3, 104, MFT_RIGHTJUSTIFY));
    ASSERT_EQ(::GetMenuItemCount(menu), 4);

    // The last argument selects how the item is found: true takes a position, false a command ID.
    // The separator is therefore found both as position 2 and as ID 102.
    EXPECT_EQ(GetMenuItemType(menu, 0, true), static_cast<uint32_t>(MFT_STRING));
    EXPECT_EQ(GetMenuItemType(menu, 2, true), static_cast<uint32_t>(MFT_SEPARATOR));
    EXPECT_EQ(GetMenuItemType(menu, 102, false), static_cast<uint32_t>(MFT_SEPARATOR));
    EXPECT_EQ(GetMenuItemType(menu, 104, false), static_cast<uint32_t>(MFT_RIGHTJUSTIFY));
    // A position without an item and a null menu both give 0. MFT_STRING is 0 as well, so the
    // result alone does not tell a text item from a missing one.
    EXPECT_EQ(GetMenuItemType(menu, 9, true), 0u);
    EXPECT_EQ(GetMenuItemType(nullptr, 0, true), 0u);

    wchar_t text[32] = {};
    ::GetMenuStringW(menu, 0, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Open \u00e9");
    EXPECT_EQ(::GetMenuItemID(menu, 0), 101u);
    EXPECT_EQ(::GetMenuItemID(menu, 2), 102u);
    EXPECT_EQ(::GetSubMenu(menu, 1), sub);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP | MIIM_STATE | MIIM_DATA;
    ASSERT_TRUE(::GetMenuItemInfoW(menu, 0, TRUE, &info));
    EXPECT_EQ(info.hbmpItem, bitmap);
    // State 0 means enabled, unchecked and not highlighted.
    EXPECT_EQ(info.fState, 0u);
    EXPECT_EQ(info.dwItemData, 0u);
    EXPECT_FALSE(InsertMenuItemEx(nullptr, nullptr, L"x", 0, 1, kMenuItemText));
    ::DestroyMenu(menu); // with its submenu
    ::DeleteObject(bitmap);
}
