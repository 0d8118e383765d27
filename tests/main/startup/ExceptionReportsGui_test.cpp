// ravlen.exe crashing on purpose (a switch of the test build): whatever the thread, the crash leaves an
// entry in the error file of its configuration folder, with the program's versions and a stack that
// names source lines, and the dialog names that file and offers Ignore and Abort; Abort ends the program.
#include "foundation/Exceptions.h"
#include "main/ProgramProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

std::wstring TextOf(HWND window)
{
    wchar_t text[4096] = {};
    ::GetWindowTextW(window, text, 4096);
    return text;
}

// The dialog's text, its buttons' captions and its Abort button.
struct TErrorDialog
{
    HWND window = nullptr;
    std::wstring text;
    std::vector<std::wstring> buttons;
    HWND abort = nullptr;
};

TErrorDialog ReadDialog(HWND window)
{
    TErrorDialog dialog{window, {}, {}, ::GetDlgItem(window, IDABORT)};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            wchar_t className[32] = {};
            ::GetClassNameW(child, className, 32);
            if (_wcsicmp(className, L"Static") == 0 && !TextOf(child).empty())
                reinterpret_cast<TErrorDialog*>(raw)->text += TextOf(child);
            else if (_wcsicmp(className, L"Button") == 0)
                reinterpret_cast<TErrorDialog*>(raw)->buttons.push_back(TextOf(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    return dialog;
}

struct TCrashCase
{
    const wchar_t* kind;
    const char* firstLine; // of the report
};

class ExceptionReportsGui : public testing::TestWithParam<TCrashCase>
{
protected:
    void SetUp() override
    {
#ifndef RAVLEN_TEST_SWITCHES
        GTEST_SKIP() << "the program of this build has no crash switch";
#endif
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("crash-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The error dialog of the instance; a null window when the process ends first or none shows in 60 s.
    TErrorDialog WaitForErrorDialog(int index) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const auto dialogs =
                WindowsOf(m_programs.ProcessId(index), [](HWND window) { return TextOf(window) == L"Ravlen - Error"; });
            if (!dialogs.empty())
                return ReadDialog(dialogs.front());
            if (m_programs.WaitForEnd(index, 100))
                break;
        }
        return {};
    }

    fs::path m_root;
    TProgramProcesses m_programs;
};

TEST_P(ExceptionReportsGui, ACrashWritesTheErrorFileWithItsStackAndAbortEndsTheProgram)
{
    const TCrashCase& c = GetParam();
    const int program = m_programs.Start(m_root / "cfg", m_root / "log.txt", L"--test-crash=" + std::wstring(c.kind));
    ASSERT_GE(program, 0);
    const TErrorDialog dialog = WaitForErrorDialog(program);
    ASSERT_TRUE(dialog.window) << "no error dialog; the debug log:\n" << ReadFile(m_root / "log.txt");
    const fs::path errorFile = m_root / "cfg" / "ravlen.err";
    EXPECT_NE(dialog.text.find(errorFile.wstring()), std::wstring::npos) << "the dialog names the error file";
    EXPECT_NE(dialog.text.find(L"Press Ignore to continue or Abort to abort"), std::wstring::npos);
    EXPECT_EQ(dialog.buttons, (std::vector<std::wstring>{L"&Ignore", L"Abort"}));
    ASSERT_TRUE(dialog.abort);
    ::PostMessageW(dialog.window, WM_COMMAND, MAKEWPARAM(IDABORT, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.abort));
    ASSERT_TRUE(m_programs.WaitForEnd(program, 30000));
    EXPECT_EQ(m_programs.ExitCode(program), foundation::kAbortExitCode);

    const std::string entry = ReadFile(errorFile);
    EXPECT_TRUE(
        std::regex_search(entry, std::regex("^--------------- [0-9]{2}-[0-9]{2}-[0-9]{4}, [0-9:]{8} "
                                            "---------------\r\n\\| RV v[0-9][^ ]* Rev\\. Unknown -- "
                                            "x86_64-Win64-win32/win64\r\n\\| Windows[^\r\n]* \\| PID [0-9]+\r\n")))
        << entry;
    EXPECT_NE(entry.find(std::string(c.firstLine) + "\r\n  Stack trace:\r\n"), std::string::npos) << entry;
    // The frame where the crash was made, by file and line, in the program itself.
    EXPECT_TRUE(std::regex_search(
        entry, std::regex("\r\n  \\$[0-9A-F]{16} line [0-9]+, column [0-9]+ of [^\r\n]*ExceptionReports\\.cpp in "
                          "[^\r\n]*ravlen\\.exe\r\n")))
        << entry;
    // Shown by the test's output, for whoever reads the run.
    std::printf("%s", entry.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ExceptionReportsGui,
    testing::Values(TCrashCase{L"exception", "Unhandled exception: rtl::Exception: Crash on purpose"},
                    TCrashCase{L"fault", "Unhandled exception: EAccessViolation: Access violation"}),
    [](const auto& info) { return std::string(info.param.kind[0] == L'e' ? "exception" : "fault"); });

} // namespace
