// The package a Windows user gets, driven from outside as a user would: tests/cmake/Package_test.sh
// copies the folder alone into a fresh prefix's C:\Program Files and runs this check with the program's
// path there, a configuration folder, a debug log and a folder holding a zip and a C++ file. Started
// from there, ravlen.exe shows its main window; Enter opens the zip and F3 views a file inside it; F4
// opens the C++ file in the editor, whose highlighter colours its keyword.
#include "main/ProgramProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;
using namespace std::chrono_literals;

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[32768] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 32768);
    return std::wstring(value, length < 32768 ? length : 0);
}

std::wstring CaptionOf(HWND window)
{
    wchar_t caption[512] = {};
    ::GetWindowTextW(window, caption, 512);
    return caption;
}

// The process's visible top-level window whose caption holds the text, else null.
HWND WindowWithCaption(DWORD processId, const std::wstring& text)
{
    const std::vector<HWND> windows =
        WindowsOf(processId, [&text](HWND window) { return CaptionOf(window).find(text) != std::wstring::npos; });
    return windows.empty() ? nullptr : windows.front();
}

HWND EditorControlOf(HWND window)
{
    HWND found = nullptr;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM result) -> BOOL
        {
            wchar_t className[64] = {};
            ::GetClassNameW(child, className, 64);
            if (std::wstring(className) != L"Scintilla")
                return TRUE;
            *reinterpret_cast<HWND*>(result) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Keys to the window in front, with time between for what each starts.
void Keys(std::initializer_list<WORD> keys)
{
    for (WORD key : keys)
    {
        Press(key);
        std::this_thread::sleep_for(300ms);
    }
}

TEST(ShippedPackage, RunsFromProgramFilesAndOpensZipsViewsEditsAndHighlights)
{
    const fs::path program = Environment(L"RAVLEN_PACKAGE_PROGRAM");
    const fs::path work = Environment(L"RAVLEN_PACKAGE_WORK");
    ASSERT_FALSE(program.empty() || work.empty()) << "run by tests/cmake/Package_test.sh";
    ASSERT_TRUE(fs::exists(program)) << program;

    std::wstring command = L"\"" + program.wstring() + L"\" --no-splash \"--config-dir=" + (work / L"cfg").wstring() +
                           L"\" \"--debug-log=" + (work / L"log.txt").wstring() + L"\" -L \"" +
                           (work / L"files").wstring() + L"\" -R \"" + (work / L"files").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Started from its own folder's parent, so that nothing is found through the current folder.
    const std::wstring elsewhere = program.parent_path().parent_path().wstring();
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, elsewhere.c_str(),
                                 &startup, &process));
    ::CloseHandle(process.hThread);
    const DWORD id = process.dwProcessId;
    const auto end = [&]
    {
        if (::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(process.hProcess, 9);
        ::CloseHandle(process.hProcess);
    };

    HWND main = nullptr;
    Reaches(
        [&]
        {
            const std::vector<HWND> windows = MainWindowsOf(id);
            main = windows.empty() ? nullptr : windows.front();
            return main != nullptr;
        });
    if (!main)
    {
        end();
        FAIL() << "no main window\n" << ReadFile(work / L"log.txt");
    }
    ASSERT_TRUE(BringToFront(main));
    // The panels list "..", "a.zip", "hello.cpp"; the cursor starts on "..".
    std::this_thread::sleep_for(1s);
    Keys({VK_DOWN, VK_RETURN});
    std::this_thread::sleep_for(1s);
    // Inside the zip: "..", "inside.txt".
    Keys({VK_DOWN, VK_F3});
    HWND viewer = nullptr;
    Reaches([&] { return (viewer = WindowWithCaption(id, L"inside.txt")) != nullptr; });
    EXPECT_TRUE(viewer) << "F3 on the zip's file showed no viewer\n" << ReadFile(work / L"log.txt");
    if (viewer)
    {
        ::PostMessageW(viewer, WM_CLOSE, 0, 0);
        Reaches([&] { return !::IsWindow(viewer); });
    }

    ASSERT_TRUE(BringToFront(main));
    // The other panel, on the same folder: "hello.cpp" is the third entry.
    Keys({VK_TAB, VK_DOWN, VK_DOWN, VK_F4});
    HWND editor = nullptr;
    Reaches([&] { return (editor = WindowWithCaption(id, L"hello.cpp")) != nullptr && EditorControlOf(editor); });
    EXPECT_TRUE(editor) << "F4 on hello.cpp showed no editor\n" << ReadFile(work / L"log.txt");
    if (editor)
    {
        // "int" at the start is a keyword: styled by the C++ highlighter, not left in the default style 0.
        const HWND control = EditorControlOf(editor);
        constexpr UINT kGetStyleAt = 2010;
        LRESULT style = 0;
        Reaches([&] { return (style = ::SendMessageW(control, kGetStyleAt, 0, 0)) != 0; });
        EXPECT_NE(style, 0) << "the C++ file is not highlighted";
        const LRESULT plain = ::SendMessageW(control, kGetStyleAt, 4, 0); // the space after "int"
        EXPECT_NE(style, plain) << "the keyword is styled as the text around it";
    }

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    Reaches([&] { return ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; });
    end();
}

} // namespace
