// Copies one large file and a tree of many small files through the copy engine (the copy operation
// on its own thread, as the program runs it), then the same data with "cmd /c copy" and "xcopy", and
// prints the throughput of each. The small files are timed beside a bare CreateDirectoryW + CopyFileW
// walk over the same tree, the least any copy of them can cost. The data folder holds "big.bin" and "small\"; the
// copies go to "out-*" beside them and are removed after each run. The engine runs with the program's
// options (space reserved before writing, as the program has it), and every copy it makes is compared
// byte for byte with its source: a copy that failed, was short or differs voids the run. The big file
// is copied, fresh and over its earlier copy, with the space reserved and without in turns, and a copy
// of it is stopped a fifth in each way: a stop that leaves a partial target, or an old target other
// than whole, voids the run too.
//
//   copy_engine_bench.exe <data folder>
#include "OperationBench.h"
#include "filesources/FileSource.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/rtl/Interfaced.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace
{

using namespace filesources;
using Clock = std::chrono::steady_clock;

using operationbench::SameFile;
using operationbench::TBenchSource;
using operationbench::TNoQuestions;
using operationbench::TRunThread;

// The engine's copy of `name` from `folder` into `target`, asking nothing.
std::unique_ptr<TFileSystemCopyOperation> MakeEngineCopy(const std::string& folder, const std::string& name,
                                                         const std::string& target)
{
    IFileSourceRef source = rtl::MakeRef<TBenchSource>();
    auto files = std::make_unique<TFiles>(folder);
    files->Add(FileFromDisk(folder + name));
    return std::make_unique<TFileSystemCopyOperation>(source, source, std::move(files), target);
}

// Runs the operation on its own thread, calling `meanwhile` (if any) once it has started; the
// seconds from `meanwhile`'s return, or from the start without one, to the end.
double RunTimed(TFileSystemCopyOperation& operation, const std::function<void()>& meanwhile = {})
{
    TNoQuestions ui;
    operation.AddUserInterface(&ui);
    auto start = Clock::now();
    {
        TRunThread thread(operation);
        thread.Start();
        if (meanwhile)
        {
            meanwhile();
            start = Clock::now();
        }
        thread.WaitFor();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    operation.RemoveUserInterface(&ui);
    return seconds;
}

// Set once any copy failed or differs from its source.
bool s_wrong = false;

// Every file below `from` is in `to` with the same bytes; counts the files compared.
bool SameTree(const std::wstring& from, const std::wstring& to, long& files)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileExW((from + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool same = true;
    do
    {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            same = SameTree(from + L"\\" + name, to + L"\\" + name, files) && same;
        else
        {
            same = SameFile(from + L"\\" + name, to + L"\\" + name) && same;
            ++files;
        }
    } while (same && ::FindNextFileW(find, &data));
    ::FindClose(find);
    return same;
}

std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                          wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

// The copy of `name` at `target` against its source, outside the timing.
void CheckCopy(const std::string& folder, const std::string& name, const std::string& target, const char* what)
{
    const std::wstring from = Wide(folder + name);
    const std::wstring to = Wide(target + name);
    long files = 0;
    const bool same = (::GetFileAttributesW(from.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
                          ? SameTree(from, to, files) && files > 0
                          : SameFile(from, to);
    if (!same)
    {
        std::printf("%s: the copy differs from its source: the timing is void\n", what);
        s_wrong = true;
    }
}

enum class Reserve
{
    Yes, // the program's default
    No,
};

// With `overwrite`, onto the targets of an earlier copy, each replaced only once its new copy is whole.
double EngineCopy(const std::string& folder, const std::string& name, const std::string& target, bool overwrite = false,
                  Reserve reserve = Reserve::Yes)
{
    auto operation = MakeEngineCopy(folder, name, target);
    operation->ReserveSpace = reserve == Reserve::Yes;
    if (overwrite)
    {
        operation->FileExistsOption = feoOverwrite;
        operation->DirExistsOption = deoCopyInto;
    }
    const double seconds = RunTimed(*operation);
    if (!operation->AllItemsDone())
    {
        std::printf("engine copy of %s failed: the timing is void\n", name.c_str());
        s_wrong = true;
    }
    CheckCopy(folder, name, target, ("engine copy of " + name).c_str());
    return seconds;
}

// The names in `folder`, without "." and "..".
long CountNames(const std::string& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((Wide(folder) + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    long names = 0;
    do
        names += std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0;
    while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

// Asks the engine's copy of `name` to stop after `delay` seconds and gives the time from the stop to
// the end of the operation. A stopped fresh copy leaves nothing at the target; a stopped overwrite
// leaves the old file, whole (the earlier copy of the same source), and nothing beside it; anything
// else (`leftOver`) voids the run.
double StopDuringCopy(const std::string& folder, const std::string& name, const std::string& target, double delay,
                      Reserve reserve, bool overwrite, bool& leftOver)
{
    auto operation = MakeEngineCopy(folder, name, target);
    operation->ReserveSpace = reserve == Reserve::Yes;
    if (overwrite)
        operation->FileExistsOption = feoOverwrite;
    const double seconds = RunTimed(*operation,
                                    [&]
                                    {
                                        ::Sleep(static_cast<DWORD>(delay * 1000));
                                        operation->Stop();
                                    });
    leftOver = overwrite ? CountNames(target) != 1 : foundation::FileExists(target + name) || CountNames(target) != 0;
    if (overwrite && (leftOver || !SameFile(Wide(folder + name), Wide(target + name))))
    {
        std::printf("a stopped overwrite of %s did not leave the old file whole and alone: the run is void\n",
                    name.c_str());
        s_wrong = true;
    }
    else if (!overwrite && leftOver)
    {
        std::printf("a stopped copy of %s left a partial target: the run is void\n", name.c_str());
        s_wrong = true;
    }
    return seconds;
}

double RunCommand(const std::string& commandLine)
{
    std::wstring line(commandLine.begin(), commandLine.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = Clock::now();
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &process))
    {
        std::fprintf(stderr, "cannot run %s\n", commandLine.c_str());
        return -1;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return seconds;
}

// Counts the engine's calls through its table and the time spent in each kind, to show what a file costs.
// The system copy (one a file) stays the system's own: the engine learns only what that one carries.
struct TCallCount
{
    const char* name;
    long calls = 0;
    double seconds = 0;
};
TCallCount s_counts[] = {{"FileGetAttr"},    {"FileGetAttrEx"},       {"FileCopyAttr"},    {"FileSetTime"},
                         {"QueryDiskSpace"}, {"GetVolumeFileSystem"}, {"CreateDirectory"}, {"DeleteFile"},
                         {"FindFirst"},      {"FileCreate"},          {"FileOpen"},        {"ReplaceOverwritten"},
                         {"FileReserve"}};

template <int Index, class Call, class... Args> auto Counted(Call call, Args&&... args)
{
    const auto start = Clock::now();
    auto result = call(std::forward<Args>(args)...);
    s_counts[Index].seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++s_counts[Index].calls;
    return result;
}

void CountEngineCalls()
{
    TFileSystemCalls& calls = FileSystemCalls();
    calls.FileGetAttr = [](std::string_view name, bool follow)
    { return Counted<0>(DefaultFileSystemCalls().FileGetAttr, name, follow); };
    calls.FileGetAttrEx = [](std::string_view name, foundation::TFileAttributeDataEx& data)
    { return Counted<1>(DefaultFileSystemCalls().FileGetAttrEx, name, data); };
    calls.FileCopyAttr = [](std::string_view from, std::string_view to, foundation::TAttrCopyOptions options)
    { return Counted<2>(DefaultFileSystemCalls().FileCopyAttr, from, to, options); };
    calls.FileSetTime = [](std::string_view name, uint64_t m, uint64_t c, uint64_t a)
    { return Counted<3>(DefaultFileSystemCalls().FileSetTime, name, m, c, a); };
    calls.QueryDiskSpace = [](std::string_view path, int64_t& free, int64_t& total)
    { return Counted<4>(DefaultFileSystemCalls().QueryDiskSpace, path, free, total); };
    calls.GetVolumeFileSystem = [](std::string_view path)
    { return Counted<5>(DefaultFileSystemCalls().GetVolumeFileSystem, path); };
    calls.CreateDirectory = [](std::string_view name)
    { return Counted<6>(DefaultFileSystemCalls().CreateDirectory, name); };
    calls.DeleteFile = [](std::string_view name) { return Counted<7>(DefaultFileSystemCalls().DeleteFile, name); };
    calls.FindFirst = [](std::string_view pattern, uint32_t flags, foundation::TSearchRecEx& rec)
    { return Counted<8>(DefaultFileSystemCalls().FindFirst, pattern, flags, rec); };
    calls.FileCreate = [](std::string_view name, uint32_t mode)
    { return Counted<9>(DefaultFileSystemCalls().FileCreate, name, mode); };
    calls.FileOpen = [](std::string_view name, uint32_t mode)
    { return Counted<10>(DefaultFileSystemCalls().FileOpen, name, mode); };
    calls.ReplaceOverwritten = [](std::string_view replaced, std::string_view replacement)
    { return Counted<11>(DefaultFileSystemCalls().ReplaceOverwritten, replaced, replacement); };
    calls.FileReserve = [](HANDLE handle, int64_t size)
    { return Counted<12>(DefaultFileSystemCalls().FileReserve, handle, size); };
}

// Prints the calls of the last run a file and what they took, and starts the count again.
void ReportEngineCalls(double files)
{
    for (TCallCount& count : s_counts)
    {
        if (count.calls > 0)
            std::printf("  %-20s %6.2f a file, %6.1f us each\n", count.name, count.calls / files,
                        count.seconds * 1e6 / count.calls);
        count.calls = 0;
        count.seconds = 0;
    }
}

// The bare walk: one enumeration a folder, CreateDirectoryW for folders, CopyFileW for files.
bool BareCopyTree(const std::wstring& from, const std::wstring& to)
{
    if (!::CreateDirectoryW(to.c_str(), nullptr))
        return false;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileExW((from + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do
    {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = BareCopyTree(from + L"\\" + name, to + L"\\" + name) && ok;
        else
            ok = ::CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), TRUE) && ok;
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return ok;
}

double BareCopy(const std::string& from, const std::string& to)
{
    const auto start = Clock::now();
    if (!BareCopyTree(std::wstring(from.begin(), from.end()), std::wstring(to.begin(), to.end())))
    {
        std::printf("bare copy of %s failed: the yardstick is void\n", from.c_str());
        s_wrong = true;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(const char* label, double seconds, double bytes, double files)
{
    std::printf("%-28s %8.2f s %9.1f MiB/s %9.0f files/s\n", label, seconds, bytes / (1 << 20) / seconds,
                files / seconds);
}

int Run(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: copy_engine_bench <data folder>\n");
        return 2;
    }
    rtl::SetMainThread();
    std::string folder = argv[1];
    if (folder.back() != '\\')
        folder += '\\';
    const double bigBytes = static_cast<double>(foundation::GetFileSizeByName(folder + "big.bin"));
    double smallBytes = 0, smallFiles = 0;
    {
        TFiles files(folder);
        files.Add(FileFromDisk(folder + "small"));
        TFileSystemTreeBuilder builder({}, {});
        builder.BuildFromFiles(files);
        smallBytes = static_cast<double>(builder.FilesSize);
        smallFiles = static_cast<double>(builder.FilesCount);
    }
    std::printf("data: big.bin %.0f MiB, small\\ %.0f files %.1f MiB\n", bigBytes / (1 << 20), smallFiles,
                smallBytes / (1 << 20));
    if (bigBytes <= 0 || smallFiles <= 0)
    {
        std::printf("%s holds no big.bin or no small\\: nothing to copy\n", folder.c_str());
        return 1;
    }

    CountEngineCalls();
    const std::string out = folder + "out-engine\\";
    const double big = EngineCopy(folder, "big.bin", out);
    Report("engine, big file", big, bigBytes, 1);
    ReportEngineCalls(1);
    foundation::DeleteFileOrFolderTree(folder + "out-engine");
    // The program reserves the target's space first; the yardstick is the same copy without, fresh and
    // over the earlier copy, in turns (with, without, without, with) after the first copy above, so that
    // neither side alone meets the colder cache or the writing back of the copies before it.
    double reserved = 0, plain = 0, overReserved = 0, overPlain = 0;
    for (const Reserve reserve : {Reserve::Yes, Reserve::No, Reserve::No, Reserve::Yes})
    {
        (reserve == Reserve::Yes ? reserved : plain) += EngineCopy(folder, "big.bin", out, false, reserve);
        foundation::DeleteFileOrFolderTree(folder + "out-engine");
    }
    ReportEngineCalls(4);
    EngineCopy(folder, "big.bin", out);
    for (const Reserve reserve : {Reserve::Yes, Reserve::No, Reserve::No, Reserve::Yes})
        (reserve == Reserve::Yes ? overReserved : overPlain) += EngineCopy(folder, "big.bin", out, true, reserve);
    ReportEngineCalls(5);
    std::printf("big file, space reserved / not reserved: fresh %.3f (%.2f s / %.2f s), overwriting %.3f (%.2f s / "
                "%.2f s)\n",
                reserved / plain, reserved / 2, plain / 2, overReserved / overPlain, overReserved / 2, overPlain / 2);
    // A stop a fifth into the big file, fresh and overwriting, with the space reserved and without; the
    // yardstick is the whole fresh copy of it in this run (the mean of the turns), which is what a copy
    // that cannot be stopped inside a file makes the user wait for at worst.
    const double whole = (reserved + plain) / 4;
    for (const bool overwrite : {true, false})
    {
        for (const Reserve reserve : {Reserve::Yes, Reserve::No})
        {
            bool leftOver = false;
            const double stopped = StopDuringCopy(folder, "big.bin", out, whole / 5, reserve, overwrite, leftOver);
            std::printf("stop inside the big file, %s, %s: %.3f s to the end, %s; / whole copy: %.3f\n",
                        overwrite ? "overwriting" : "fresh", reserve == Reserve::Yes ? "reserved" : "not reserved",
                        stopped, leftOver ? "a partial target stayed" : "no partial target", stopped / whole);
            ReportEngineCalls(1);
            if (overwrite && reserve == Reserve::No)
                foundation::DeleteFileOrFolderTree(folder + "out-engine");
        }
    }
    foundation::DeleteFileOrFolderTree(folder + "out-engine");
    // The bare loop first and last, so that neither side alone meets a cold cache.
    const double bare = BareCopy(folder + "small", folder + "out-bare");
    Report("CopyFileW loop, small files", bare, smallBytes, smallFiles);
    foundation::DeleteFileOrFolderTree(folder + "out-bare");
    const double fresh = EngineCopy(folder, "small", folder + "out-engine\\");
    Report("engine, small files", fresh, smallBytes, smallFiles);
    ReportEngineCalls(smallFiles);
    const double over = EngineCopy(folder, "small", folder + "out-engine\\", true);
    Report("engine, overwriting them", over, smallBytes, smallFiles);
    ReportEngineCalls(smallFiles);
    // The yardstick is the fresh copy of the same files in this run.
    std::printf("overwriting / fresh copy: %.2f\n", over / fresh);
    foundation::DeleteFileOrFolderTree(folder + "out-engine");
    const double bareAgain = BareCopy(folder + "small", folder + "out-bare");
    Report("CopyFileW loop again", bareAgain, smallBytes, smallFiles);
    foundation::DeleteFileOrFolderTree(folder + "out-bare");
    const double freshAgain = EngineCopy(folder, "small", folder + "out-engine\\");
    Report("engine, small files again", freshAgain, smallBytes, smallFiles);
    ReportEngineCalls(smallFiles);
    foundation::DeleteFileOrFolderTree(folder + "out-engine");
    // Higher is better: 1.0 is as fast as the bare loop. Each side ran twice, in turns, so that a
    // machine whose load changes meanwhile weighs on both alike; the faster loop beside it is shown too.
    std::printf("engine, small files / CopyFileW loop: %.2f (against the faster loop: %.2f)\n",
                (bare + bareAgain) / (fresh + freshAgain), std::min(bare, bareAgain) / std::min(fresh, freshAgain));

    foundation::ForceDirectories(folder + "out-cmd");
    Report("cmd /c copy, big file",
           RunCommand("cmd /c copy /Y \"" + folder + "big.bin\" \"" + folder + "out-cmd\\big.bin\" >NUL"), bigBytes, 1);
    foundation::DeleteFileOrFolderTree(folder + "out-cmd");
    Report("xcopy, big file", RunCommand("xcopy /Q /Y \"" + folder + "big.bin\" \"" + folder + "out-xcopy\\\""),
           bigBytes, 1);
    foundation::DeleteFileOrFolderTree(folder + "out-xcopy");
    Report("xcopy, small files",
           RunCommand("xcopy /E /I /Q /Y \"" + folder + "small\" \"" + folder + "out-xcopy\\small\""), smallBytes,
           smallFiles);
    foundation::DeleteFileOrFolderTree(folder + "out-xcopy");
    return s_wrong ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::printf("failed: %s\n", error.what());
        return 1;
    }
}
