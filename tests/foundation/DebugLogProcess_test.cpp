// The debug log as the program gets it: the process's own command line names the file.
#include "foundation/DebugLog.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemText.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{

// Runs only inside the child process that the test below starts with "--debug-log".
TEST(DebugLogProcess, ChildWritesFromThreads)
{
    // In an ordinary run of the test program no log is on, so the test skips itself. A skipped run
    // also ends with exit code 0, which is why the parent counts lines as well.
    if (!foundation::IsDebugLogOn())
        GTEST_SKIP() << "runs as the child of DebugLogProcess.CommandLineNamesTheFile";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 100; ++i)
                    foundation::LogDebug("child ", t, " ", i, " ", std::string(200, 'x'));
            });
    for (std::thread& thread : threads)
        thread.join();
}

TEST(DebugLogProcess, CommandLineNamesTheFile)
{
    testing_support::TestFolder folder;
    // The space and the UTF-8 "é" check both the quoting of the argument and its way through the
    // wide command line.
    const std::string log = folder / "debug \xC3\xA9.log";
    // CreateProcessW may write into the command line it is given, so the text is built in a
    // modifiable string and passed through data().
    std::wstring command = L"\"" + foundation::detail::WideFromUtf8(foundation::GetModuleFileOfAddress(nullptr)) +
                           L"\" --gtest_filter=DebugLogProcess.ChildWritesFromThreads \"--debug-log=" +
                           foundation::detail::WideFromUtf8(log) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &process));
    ::WaitForSingleObject(process.hProcess, 60000);
    // Starts as a failure, so the check below cannot pass if no code is read. A child still
    // running after 60 seconds yields STILL_ACTIVE (259), which fails too.
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    EXPECT_EQ(exitCode, 0u);

    const std::string contents = testing_support::ReadFileBytes(log);
    size_t lines = 0;
    // Walks the file line by line. Two writes mixed together would break the prefix or the
    // 200-character tail of a line.
    for (size_t start = 0; start < contents.size(); ++lines)
    {
        const size_t end = contents.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = contents.substr(start, end - start);
        EXPECT_TRUE(line.starts_with("child ") && line.ends_with(" " + std::string(200, 'x'))) << line;
        start = end + 2;
    }
    // Four threads with 100 lines each in the child.
    EXPECT_EQ(lines, 400u);
}

} // namespace

namespace
{

TEST(DebugLogProcess, RelativeNameIsTakenFromTheCurrentFolder)
{
    testing_support::TestFolder folder;
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(foundation::detail::WideFromUtf8(folder.Path()).c_str()));
    foundation::TRVLogger::Instance().Configure({"ravlen.exe", "--debug-log=relative.log"});
    foundation::LogDebug("line");
    // The logger is shared by the whole process, so it is turned off here. The old current folder
    // is then restored before `folder` goes away, because Windows does not delete a folder that is
    // some process's current one.
    foundation::TRVLogger::Instance().SetFileName("");
    ::SetCurrentDirectoryW(previous);
    EXPECT_EQ(testing_support::ReadFileBytes(folder / "relative.log"), "line\r\n");
}

} // namespace
