// Copies one large file and a tree of many small files through the copy engine (the copy operation
// on its own thread, as the program runs it), then the same data with "cmd /c copy" and "xcopy", and
// prints the throughput of each. The data folder holds "big.bin" and "small\"; the copies go to
// "out-*" beside them and are removed after each run.
//
//   copy_engine_bench.exe <data folder>
#include "OperationBench.h"
#include "filesources/FileSource.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/rtl/Interfaced.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace
{

using namespace filesources;
using Clock = std::chrono::steady_clock;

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
    auto operation = std::make_unique<TFileSystemCopyOperation>(source, source, std::move(files), target);
    operation->ReserveSpace = false;
    operation->CheckFreeSpace = false;
    return operation;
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

// With `overwrite`, onto the targets of an earlier copy, each replaced only once its new copy is whole.
double EngineCopy(const std::string& folder, const std::string& name, const std::string& target, bool overwrite = false)
{
    auto operation = MakeEngineCopy(folder, name, target);
    if (overwrite)
    {
        operation->FileExistsOption = feoOverwrite;
        operation->DirExistsOption = deoCopyInto;
    }
    const double seconds = RunTimed(*operation);
    if (!operation->AllItemsDone())
        std::fprintf(stderr, "engine copy of %s failed\n", name.c_str());
    return seconds;
}

// Asks the engine's copy of `name` to stop after `delay` seconds and gives the time from the stop to
// the end of the operation; `leftOver` tells whether anything stayed at the target.
double StopDuringCopy(const std::string& folder, const std::string& name, const std::string& target, double delay,
                      bool& leftOver)
{
    auto operation = MakeEngineCopy(folder, name, target);
    const double seconds = RunTimed(*operation,
                                    [&]
                                    {
                                        ::Sleep(static_cast<DWORD>(delay * 1000));
                                        operation->Stop();
                                    });
    leftOver = foundation::FileExists(target + name);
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

void Report(const char* label, double seconds, double bytes, double files)
{
    std::printf("%-28s %8.2f s %9.1f MiB/s %9.0f files/s\n", label, seconds, bytes / (1 << 20) / seconds,
                files / seconds);
}

} // namespace

int main(int argc, char** argv)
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

    const double big = EngineCopy(folder, "big.bin", folder + "out-engine\\");
    Report("engine, big file", big, bigBytes, 1);
    foundation::DeleteFileOrFolderTree(folder + "out-engine");
    // A stop a fifth into the big file; the yardstick is the whole copy of it in this run, which is
    // what a copy that cannot be stopped inside a file makes the user wait for at worst.
    bool leftOver = false;
    const double stopped = StopDuringCopy(folder, "big.bin", folder + "out-engine\\", big / 5, leftOver);
    std::printf("stop inside the big file: %.3f s to the end, %s; / whole copy: %.3f\n", stopped,
                leftOver ? "a partial target stayed" : "no partial target", stopped / big);
    foundation::DeleteFileOrFolderTree(folder + "out-engine");
    const double fresh = EngineCopy(folder, "small", folder + "out-engine\\");
    Report("engine, small files", fresh, smallBytes, smallFiles);
    const double over = EngineCopy(folder, "small", folder + "out-engine\\", true);
    Report("engine, small files again", over, smallBytes, smallFiles);
    // The yardstick is the fresh copy of the same files in this run.
    std::printf("overwriting / fresh copy: %.2f\n", over / fresh);
    foundation::DeleteFileOrFolderTree(folder + "out-engine");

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
    return 0;
}
