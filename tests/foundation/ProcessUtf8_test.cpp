#include "foundation/ProcessUtf8.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace foundation
{
namespace
{

std::string ChildProgram()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L'\\') + 1);
    return rtl::WideToUtf8(folder + L"process_child.exe");
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Starts the child with pipes in the given mode and returns what it wrote to its standard output.
std::string RunChild(TProcessUtf8& process, std::vector<std::string> parameters)
{
    process.Executable = ChildProgram();
    process.Parameters = std::move(parameters);
    process.Options.Include(poUsePipes);
    process.Execute();
    process.Input()->Close();
    std::string output = process.Output()->ReadAll();
    EXPECT_TRUE(process.WaitOnExit(30000));
    return output;
}

bool RunsUnderWine()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(ProcessUtf8Test, ChildWithOneEntryEnvironmentSeesExactlyThatVariable)
{
    ASSERT_TRUE(::SetEnvironmentVariableW(L"RAVLEN_PARENT_ONLY", L"1"));
    TProcessUtf8 process;
    process.Environment = {"RAVLEN_ONLY=gr\xC3\xBC\xC3\x9F"};
    std::vector<std::string> entries = Lines(RunChild(process, {"env"}));
    ::SetEnvironmentVariableW(L"RAVLEN_PARENT_ONLY", nullptr);
    if (RunsUnderWine())
    {
        // Wine's loader adds its own variables (WINE..., SystemDrive, SystemRoot) to every block it is given.
        std::erase_if(entries,
                      [](const std::string& entry) {
                          return entry.rfind("WINE", 0) == 0 || entry.rfind("SystemDrive=", 0) == 0 ||
                                 entry.rfind("SystemRoot=", 0) == 0;
                      });
    }
    EXPECT_EQ(entries, std::vector<std::string>{"RAVLEN_ONLY=gr\xC3\xBC\xC3\x9F"});
}

TEST(ProcessUtf8Test, NonAsciiArgumentsAndFolderReachTheChildIntact)
{
    const std::string spaced = "gr\xC3\xBC\xC3\x9F \xD0\x96\xE6\x96\x87 \xF0\x9F\x98\x80";
    TProcessUtf8 process;
    EXPECT_EQ(Lines(RunChild(process, {"args", spaced, "plain"})), (std::vector<std::string>{spaced, "plain"}));

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"ravlen-process-\u00e9\u0416\u6587";
    std::filesystem::create_directories(folder);
    TProcessUtf8 inFolder;
    inFolder.CurrentDirectory = rtl::WideToUtf8(folder.wstring());
    const std::vector<std::string> lines = Lines(RunChild(inFolder, {"cwd"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        std::filesystem::equivalent(std::filesystem::path(std::u8string(lines[0].begin(), lines[0].end())), folder));
    std::filesystem::remove(folder);
}

TEST(ProcessUtf8Test, StandardStreamsSeparateOrMerged)
{
    TProcessUtf8 separate;
    EXPECT_EQ(RunChild(separate, {"streams"}), "out1\nout2\n");
    ASSERT_NE(separate.Stderr(), nullptr);
    EXPECT_EQ(separate.Stderr()->ReadAll(), "err1\n");

    TProcessUtf8 merged;
    merged.Options.Include(poStderrToOutPut);
    EXPECT_EQ(RunChild(merged, {"streams"}), "out1\nerr1\nout2\n");
    EXPECT_EQ(merged.Stderr(), nullptr);
}

TEST(ProcessUtf8Test, InputPipeFeedsTheChild)
{
    TProcessUtf8 process;
    process.Executable = ChildProgram();
    process.Parameters = {"echo"};
    process.Options.Include(poUsePipes);
    process.Execute();
    EXPECT_TRUE(process.Running());
    process.Input()->Write("line one\nline two\n");
    process.Input()->Close();
    EXPECT_EQ(process.Output()->ReadAll(), "line one\nline two\n");
    EXPECT_TRUE(process.WaitOnExit(30000));
    EXPECT_FALSE(process.Running());
}

TEST(ProcessUtf8Test, WaitOnExitReportsTheExitCode)
{
    TProcessUtf8 process;
    process.CommandLine = "\"" + ChildProgram() + "\" exit 42";
    process.Options = {poWaitOnExit};
    process.Execute();
    EXPECT_FALSE(process.Running());
    EXPECT_EQ(process.ExitStatus(), 42u);
}

TEST(ProcessUtf8Test, FailuresRaiseEProcess)
{
    TProcessUtf8 empty;
    try
    {
        empty.Execute();
        ADD_FAILURE() << "no exception";
    }
    catch (const EProcess& e)
    {
        EXPECT_STREQ(e.what(), "Cannot execute empty command-line");
    }

    TProcessUtf8 missing;
    missing.Executable = "C:\\no such folder\\no-such-program.exe";
    missing.Options = {poUsePipes};
    try
    {
        missing.Execute();
        ADD_FAILURE() << "no exception";
    }
    catch (const EProcess& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("Failed to execute \"C:\\no such folder\\no-such-program.exe\" : ", 0),
                  0u)
            << e.what();
    }
}

// Another start in progress holds an inheritable pipe end; the child started now must not take it, or
// that other pipe never sees its end while this child runs.
TEST(ProcessUtf8Test, ChildInheritsOnlyItsOwnPipes)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE otherRead = nullptr, otherWrite = nullptr;
    ASSERT_TRUE(::CreatePipe(&otherRead, &otherWrite, &inheritable, 0));
    ProcessHandle otherReadEnd(otherRead);

    TProcessUtf8 process;
    process.Executable = ChildProgram();
    process.Parameters = {"echo"};
    process.Options = {poUsePipes};
    process.Execute();
    ::CloseHandle(otherWrite);

    // With the last writer gone the pipe is broken; a child that inherited the write end would keep it.
    DWORD available = 0;
    EXPECT_FALSE(::PeekNamedPipe(otherReadEnd.get(), nullptr, 0, nullptr, &available, nullptr));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));

    process.Input()->Close();
    EXPECT_TRUE(process.WaitOnExit(30000));
}

} // namespace
} // namespace foundation
