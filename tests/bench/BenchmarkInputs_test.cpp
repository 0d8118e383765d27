// The benchmarks as a user meets them: a folder named on the command line is never deleted or written
// over (each works in a folder it made), and one fed a folder without its data, or data it did not
// time right, exits with an error instead of printing a ratio. Every run here ends before any data is
// made, so the test is cheap.
#include "TestData.h"
#include "UniqueTempName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{

namespace fs = std::filesystem;

// The folder the benchmarks are built into: the test's own.
fs::path ProgramFolder()
{
#ifdef _WIN32
    wchar_t name[MAX_PATH];
    ::GetModuleFileNameW(nullptr, name, MAX_PATH);
    return fs::path(name).parent_path();
#else
    return fs::canonical("/proc/self/exe").parent_path();
#endif
}

// A folder of the test's with one file of someone's in it.
class MarkedFolder
{
public:
    MarkedFolder()
        : m_root(fs::temp_directory_path() / testing_support::UniqueTempName("bench-inputs-"))
    {
        fs::create_directories(m_root / "mine");
        std::ofstream(Marker()) << "keep me";
    }
    ~MarkedFolder()
    {
        std::error_code error;
        fs::remove_all(m_root, error);
    }
    fs::path Folder() const { return m_root / "mine"; }
    fs::path Marker() const { return Folder() / "marker.txt"; }
    fs::path Empty() const
    {
        fs::create_directories(m_root / "empty");
        return m_root / "empty";
    }
    bool Kept() const
    {
        std::ifstream file(Marker());
        std::string text;
        std::getline(file, text);
        return text == "keep me";
    }

private:
    fs::path m_root;
};

#ifdef _WIN32

// Runs in `folder`, so that a file written to the current folder shows there.
int RunProgram(const fs::path& program, const std::vector<std::wstring>& arguments, const fs::path& folder)
{
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const std::wstring& argument : arguments)
        line += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    const HANDLE null = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    startup.hStdOutput = null;
    startup.hStdError = null;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          folder.wstring().c_str(), &startup, &process))
    {
        ::CloseHandle(null);
        return -1;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(null);
    return static_cast<int>(code);
}

// The programs that the shell benchmarks feed with data they made, given a folder without it: each must
// fail, not time nothing.
TEST(BenchmarkInputs, ProgramsFedAFolderWithoutTheirDataFail)
{
    const MarkedFolder folders;
    const std::wstring empty = folders.Empty().wstring();
    const std::wstring missing = (folders.Empty() / L"missing.bin").wstring();
    const std::wstring plugin = (ProgramFolder() / L"plugins" / L"wcx" / L"zip" / L"zip.wcx64").wstring();
    struct Case
    {
        const wchar_t* program;
        std::vector<std::wstring> arguments;
    };
    const std::vector<Case> cases = {
        {L"find_files_bench.exe", {empty, L"needle", L"0.5", L"0.5", L"0.1", L"200", L"200", L"2000"}},
        {L"copy_engine_bench.exe", {empty}},
        {L"checksum_operation_bench.exe", {empty, L"1", L"1"}},
        {L"split_combine_bench.exe", {empty, L"1", L"1"}},
        {L"tar_writer_bench.exe", {empty, missing, L"1"}},
        {L"archive_open_bench.exe", {missing, plugin, L"100", L"1", L"10000"}},
        {L"multiarc_open_bench.exe", {missing, L"100", L"1", L"10000"}},
        {L"binary_compare_bench.exe", {missing, missing}},
    };
    for (const Case& c : cases)
    {
        const fs::path program = ProgramFolder() / c.program;
        ASSERT_TRUE(fs::exists(program)) << program.string() << " is not built";
        const int code = RunProgram(program, c.arguments, folders.Empty());
        EXPECT_NE(code, 0) << program.filename().string();
        EXPECT_NE(code, -1) << program.filename().string() << " did not start";
    }
    EXPECT_TRUE(fs::is_empty(folders.Empty())) << "nothing is left behind";
}

// The viewer's window benchmarks make their files in a folder of the run's own inside the one named;
// where that cannot be made they fail rather than time an empty control, and a folder of someone's
// keeps what it holds.
TEST(BenchmarkInputsGui, ViewerBenchmarksWithoutTheirFilesFail)
{
    const MarkedFolder folders;
    const std::wstring missing = (folders.Empty() / L"missing" / L"deeper").wstring();
    for (const wchar_t* program : {L"viewer_open_bench.exe", L"viewer_window_bench.exe", L"image_open_bench.exe"})
    {
        const fs::path path = ProgramFolder() / program;
        ASSERT_TRUE(fs::exists(path)) << path.string() << " is not built";
        const int code = RunProgram(path, {missing}, folders.Empty());
        EXPECT_NE(code, 0) << path.filename().string();
        EXPECT_NE(code, -1) << path.filename().string() << " did not start";
    }
    EXPECT_TRUE(fs::is_empty(folders.Empty()));
    EXPECT_TRUE(folders.Kept());
}

#else

int RunProgram(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Every shell benchmark named a folder that exists refuses it at once and leaves it as it was.
TEST(BenchmarkInputs, ShellBenchmarksLeaveAFolderTheyAreGivenAlone)
{
    const fs::path bench = fs::path(testing_support::SourceDirectory()) / "bench";
    // Where each script takes its data folder among its arguments; every script must be here.
    const std::vector<std::pair<std::string, int>> positions = {
        {"binary-compare-bench.sh", 2},   {"editor-open-save-bench.sh", 2}, {"archive-open-bench.sh", 2},
        {"multiarc-extract-bench.sh", 2}, {"multiarc-open-bench.sh", 2},    {"tar-writer-bench.sh", 4},
        {"zip-extract-bench.sh", 4},      {"checksum-bench.sh", 2},         {"copy-engine-bench.sh", 2},
        {"split-combine-bench.sh", 2},    {"content-search-bench.sh", 3},   {"find-files-bench.sh", 2},
        {"dir-compare-bench.sh", 2},      {"zip-test-bench.sh", 2}};
    std::set<std::string> scripts;
    for (const auto& entry : fs::recursive_directory_iterator(bench))
    {
        if (entry.path().extension() == ".sh" && entry.path().filename() != "BenchData.sh")
            scripts.insert(entry.path().string());
    }
    ASSERT_EQ(scripts.size(), positions.size()) << "a shell benchmark is missing from the table";
    for (const std::string& script : scripts)
    {
        const std::string name = fs::path(script).filename().string();
        const auto found =
            std::find_if(positions.begin(), positions.end(), [&](const auto& p) { return p.first == name; });
        ASSERT_NE(found, positions.end()) << name;
        const MarkedFolder folders;
        std::string command = "bash " + Quoted(script);
        // The build trees and sizes before the folder name nothing that exists: the folder is judged first.
        for (int argument = 1; argument < found->second; ++argument)
            command += argument == 1 ? " /nonexistent-build" : " 1";
        command += " " + Quoted(folders.Folder());
        EXPECT_NE(RunProgram(command), 0) << name;
        EXPECT_TRUE(folders.Kept()) << name << " touched the folder it was given";
    }
}

TEST(BenchmarkInputs, NativeBenchmarksLeaveWhatTheyAreGivenAlone)
{
    const MarkedFolder folders;
    const fs::path zipReader = ProgramFolder() / "zip_reader_bench";
    ASSERT_TRUE(fs::exists(zipReader));
    EXPECT_NE(RunProgram(Quoted(zipReader) + " " + Quoted(folders.Folder())), 0);
    EXPECT_TRUE(folders.Kept()) << "zip_reader_bench";
    // A file of another size than the benchmark's own is not written over.
    const fs::path hashSpeed = ProgramFolder() / "hash_speed_bench";
    ASSERT_TRUE(fs::exists(hashSpeed));
    EXPECT_NE(RunProgram(Quoted(hashSpeed) + " " + Quoted(folders.Marker())), 0);
    EXPECT_TRUE(folders.Kept()) << "hash_speed_bench";
}

#endif

} // namespace
