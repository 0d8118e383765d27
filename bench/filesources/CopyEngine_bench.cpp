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
#include <string>

namespace
{

using namespace filesources;
using Clock = std::chrono::steady_clock;

using operationbench::TBenchSource;
using operationbench::TNoQuestions;
using operationbench::TRunThread;

double EngineCopy(const std::string& folder, const std::string& name, const std::string& target)
{
    IFileSourceRef source = rtl::MakeRef<TBenchSource>();
    auto files = std::make_unique<TFiles>(folder);
    files->Add(FileFromDisk(folder + name));
    TFileSystemCopyOperation operation(source, source, std::move(files), target);
    operation.ReserveSpace = false;
    operation.CheckFreeSpace = false;
    TNoQuestions ui;
    operation.AddUserInterface(&ui);
    const auto start = Clock::now();
    {
        TRunThread thread(operation);
        thread.Start();
        thread.WaitFor();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    operation.RemoveUserInterface(&ui);
    if (!operation.AllItemsDone())
        std::fprintf(stderr, "engine copy of %s failed\n", name.c_str());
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

    Report("engine, big file", EngineCopy(folder, "big.bin", folder + "out-engine\\"), bigBytes, 1);
    foundation::DeleteFileOrFolderTree(folder + "out-engine");
    Report("engine, small files", EngineCopy(folder, "small", folder + "out-engine\\"), smallBytes, smallFiles);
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
