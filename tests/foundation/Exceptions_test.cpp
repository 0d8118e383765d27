/*
 * Checks exception reporting from the throw to the error file, the log and the dialog, including
 * the source line in the stack trace. The fixture replaces the log and the dialog by lists and
 * directs the error file to the temporary folder; tests hand an exception to ReportException and
 * then read the lists and the file. Reports from worker threads are carried out in the main
 * thread, which has to keep calling CheckSynchronize meanwhile. A real access violation is tested
 * in a child process, because it ends the program.
 */
#include "foundation/Exceptions.h"
#include "foundation/LineInfo.h"
#include "foundation/ProcessUtf8.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace foundation
{
namespace
{

RTL_DECLARE_EXCEPTION(EDiskTrouble, rtl::Exception);

// Filled in at the throw itself, so the expected line number follows when the file is edited.
int g_throwLine = 0;

// Must stay a function of its own so that it has its own frame, hence noinline. The assignment and
// the throw share one line because __LINE__ has to be the line of the throw; the formatter is kept
// from splitting them.
[[noreturn]] __attribute__((noinline)) void ThrowOnPurpose()
{
    // clang-format off
    g_throwLine = __LINE__; throw EDiskTrouble("the disk is on fire");
    // clang-format on
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

// Sets up reporting as a program would have it, but with a log and a dialog that just collect
// their texts. These settings are process-wide, so TearDown takes them back.
class ExceptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The test's thread becomes the main one: its own reports run directly, and those of
        // workers are handed to it.
        rtl::SetMainThread();
        // What InstallExceptionHandling does, without the process-wide filter for system exceptions.
        rtl::SetStackCaptureHook(&rtl::CaptureStackFrames);
        InstallLineInfoBackTrace();
        // The process id keeps parallel runs apart, and the "é" checks that the UTF-8 name reaches
        // the file system intact.
        m_errorFile = std::filesystem::temp_directory_path() /
                      ("ravlen-errors-" + std::to_string(::GetCurrentProcessId()) + "-\u00e9.err");
        std::filesystem::remove(m_errorFile);
        const std::u8string name = m_errorFile.u8string();
        SetErrorFileName(std::string(name.begin(), name.end()));
        ExceptionServices services;
        services.versions.ProgramVersionText = "0.1.0";
        services.versions.OSVersionText = "Windows";
        services.logDebug = [this](const std::string& text) { m_logged.push_back(text); };
        // Returning true means going on, as with Ignore, so a report does not end the test
        // program.
        services.askContinue = [this](const std::string&, const std::string& text)
        {
            m_dialogs.push_back(text);
            return true;
        };
        SetExceptionServices(services);
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture and must be gone before it is destroyed.
        SetExceptionServices({});
        rtl::SetStackCaptureHook(nullptr);
        SetErrorFileName("");
        std::filesystem::remove(m_errorFile);
    }

    std::filesystem::path m_errorFile;
    std::vector<std::string> m_logged;
    std::vector<std::string> m_dialogs;
};

TEST_F(ExceptionsTest, ThrownExceptionWritesEntryWhoseFrameNamesTheThrowLine)
{
    try
    {
        ThrowOnPurpose();
    }
    catch (...)
    {
        ReportException(std::current_exception(), nullptr);
    }
    const std::string content = ReadFile(m_errorFile);
    EXPECT_EQ(content.rfind("--------------- ", 0), 0u) << content;
    EXPECT_NE(content.find("| RV v0.1.0 Rev. Unknown -- x86_64-Win64-win32/win64\r\n"), std::string::npos);
    EXPECT_NE(content.find("Unhandled exception: foundation::(anonymous namespace)::EDiskTrouble: the disk is on "
                           "fire\r\n  Stack trace:\r\n"),
              std::string::npos)
        << content;
    // The frame must name the very line of the throw. The dot of the file name is escaped, and the
    // path before it may be anything on the same line.
    const std::regex frame(" line " + std::to_string(g_throwLine) +
                           ", column [0-9]+ of [^\r\n]*Exceptions_test\\.cpp in ");
    EXPECT_TRUE(std::regex_search(content, frame)) << content;
    // One line end closes the last stack line and two more close the entry.
    EXPECT_EQ(content.substr(content.size() - 6), "\r\n\r\n\r\n");

    ASSERT_EQ(m_logged.size(), 1u);
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs[0].rfind("Error:\r\nthe disk is on fire\r\n\r\n", 0), 0u);
    EXPECT_NE(m_dialogs[0].find(ErrorFileName()), std::string::npos);
}

TEST_F(ExceptionsTest, WorkerReportsAreWrittenOneAfterTheOtherInTheMainThread)
{
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 2; ++i)
        workers.emplace_back(
            [&finished, i]
            {
                ReportException(std::make_exception_ptr(std::runtime_error("worker " + std::to_string(i))), nullptr);
                ++finished;
            });
    // The reports wait for the main thread, so it serves them until both workers have counted up.
    // Joining first would leave them unserved.
    while (finished < 2)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    for (std::thread& worker : workers)
        worker.join();

    const std::string content = ReadFile(m_errorFile);
    size_t entries = 0;
    // Counts headers by their opening dashes with a space behind. The dashes that close a header
    // are followed by a line end, so an entry counts once.
    for (size_t at = content.find("--------------- "); at != std::string::npos;
         at = content.find("--------------- ", at + 1))
        ++entries;
    EXPECT_EQ(entries, 2u) << content;
    EXPECT_NE(content.find("std::runtime_error: worker 0"), std::string::npos);
    EXPECT_NE(content.find("std::runtime_error: worker 1"), std::string::npos);
    EXPECT_EQ(m_dialogs.size(), 2u);
}

TEST_F(ExceptionsTest, WithoutAnErrorFileNameOnlyTheLogAndTheDialog)
{
    SetErrorFileName("");
    ReportException(std::make_exception_ptr(std::logic_error("early")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_errorFile));
    ASSERT_EQ(m_dialogs.size(), 1u);
    // The empty name leaves its place blank: one line end after "file:" and the two that follow
    // the name.
    EXPECT_NE(m_dialogs[0].find("following file:\r\n\r\n\r\n"), std::string::npos);
    EXPECT_EQ(m_logged.size(), 1u);
}

TEST_F(ExceptionsTest, ErrorFileIsKeptToItsSize)
{
    {
        // The inner block closes the stream, so the old entries are on disk before the new one is
        // written.
        std::ofstream old(m_errorFile, std::ios::binary);
        const std::string entry =
            "--------------- 01-01-2020, 00:00:00 ---------------\r\n" + std::string(1000, 'x') + "\r\n\r\n";
        // An entry has 54 + 1000 + 4 = 1058 bytes. The loop stops once the limit is reached or
        // passed, so adding one more entry forces a trim.
        for (size_t written = 0; written < kMaxErrorFileSize; written += entry.size())
            old << entry;
    }
    WriteErrorFileEntry("newest report\r\n");
    const std::string content = ReadFile(m_errorFile);
    EXPECT_LE(content.size(), kMaxErrorFileSize);
    EXPECT_EQ(content.rfind("--------------- ", 0), 0u);
    EXPECT_NE(content.find("newest report\r\n\r\n\r\n"), std::string::npos);
}

// The child is expected in the folder of the test program. The path is returned in UTF-8, as
// TProcessUtf8 is given its texts here.
std::string ChildProgram()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::filesystem::path program(std::wstring(path, length));
    const std::u8string name = program.replace_filename("process_child.exe").u8string();
    return std::string(name.begin(), name.end());
}

TEST_F(ExceptionsTest, FaultInAChildWritesItsLineAndAbortEndsWithNonZeroCode)
{
    TProcessUtf8 child;
    child.Executable = ChildProgram();
    const std::u8string errorFile = m_errorFile.u8string();
    child.Parameters = {"crash", std::string(errorFile.begin(), errorFile.end())};
    child.Options = {poUsePipes};
    child.Execute();
    // Nothing is sent to the child, and closing the pipe gives it the end of input.
    child.Input()->Close();
    // The output is read to its end before waiting: a child blocked on a full pipe would never
    // exit.
    const std::string faultLine = child.Output()->ReadAll();
    ASSERT_TRUE(child.WaitOnExit(60000));
    EXPECT_EQ(child.ExitStatus(), kAbortExitCode);

    const std::string content = ReadFile(m_errorFile);
    EXPECT_NE(content.find("Unhandled exception: EAccessViolation: Access violation\r\n"), std::string::npos)
        << content;
    // The child prints the number of the line that is about to fail; what follows the first line
    // end is dropped.
    const std::string expectedLine = faultLine.substr(0, faultLine.find('\n'));
    // The frame has to come directly after the heading, so the faulting line must be the top of
    // the trace, not merely somewhere in it.
    const std::regex frame("Stack trace:\r\n  \\$[0-9A-F]{16} line " + expectedLine +
                           ", column [0-9]+ of [^\r\n]*ProcessChild\\.cpp in [^\r\n]*process_child\\.exe\r\n");
    EXPECT_TRUE(std::regex_search(content, frame)) << content;
    // The frames above the fault are walked too: the child's main function called by the start-up code.
    EXPECT_NE(content.find("crtexe.c"), std::string::npos) << content;
}

} // namespace
} // namespace foundation
