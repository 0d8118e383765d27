// Copies 5,000 small files through the operations manager twice in each round: once with the
// progress window shown, once without a window (the yardstick), and prints the ratio of the two
// times. The window polls the copy's statistics every 100 ms; it must not slow the copy.
//
//   progress_window_bench.exe [<work folder>]    (default: the temporary folder)
#include "../filesources/OperationBench.h"
#include "controls/FileOpDlg.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Interfaced.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace filesources;
using Clock = std::chrono::steady_clock;

constexpr int kFolders = 50;
constexpr int kFilesPerFolder = 100;
constexpr int kRounds = 4;

// Folders of a hundred: Wine slows down as one folder grows.
void MakeTree(const std::string& root)
{
    std::string data(1024, 'x');
    for (int folder = 0; folder < kFolders; ++folder)
    {
        const std::string path = root + "\\d" + std::to_string(folder);
        foundation::ForceDirectories(path);
        for (int file = 0; file < kFilesPerFolder; ++file)
        {
            data[0] = static_cast<char>('a' + file % 26);
            const std::wstring name = framework::Widen(path + "\\f" + std::to_string(file) + ".txt");
            HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD written = 0;
            ::WriteFile(handle, data.data(), static_cast<DWORD>(data.size() - file % 512), &written, nullptr);
            ::CloseHandle(handle);
        }
    }
}

double Copy(const std::string& work, bool window)
{
    const std::string target = work + "\\out";
    foundation::DeleteFileOrFolderTree(target);
    foundation::ForceDirectories(target);
    IFileSourceRef source = rtl::MakeRef<operationbench::TBenchSource>();
    auto files = std::make_unique<TFiles>(work + "\\");
    files->Add(FileFromDisk(work + "\\small"));
    auto operation = std::make_unique<TFileSystemCopyOperation>(source, source, std::move(files), target);
    operation->ReserveSpace = false;
    operation->CheckFreeSpace = false;
    framework::Application& application = framework::Application::Instance();
    TOperationsManager& manager = OperationsManager();
    const auto start = Clock::now();
    manager.AddOperation(std::move(operation), window);
    while (manager.GetOperationsCount() > 0)
        application.HandleMessage();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Let the window go before the next round.
    for (int i = 0; i < 20; ++i)
    {
        application.ProcessMessages();
        ::Sleep(5);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    controls::InstallProgressWindows();

    wchar_t temp[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, temp);
    const std::string work =
        (argc > 1 ? std::string(argv[1]) + "\\" : framework::Narrow(temp)) + "ravlen-progress-bench";
    foundation::DeleteFileOrFolderTree(work);
    MakeTree(work + "\\small");

    std::vector<double> shown;
    std::vector<double> hidden;
    // Alternating, and each going first in turn, so that a slower spell of the machine or a warm
    // cache favours neither.
    for (int round = 0; round < kRounds; ++round)
    {
        if (round % 2 == 0)
        {
            hidden.push_back(Copy(work, false));
            shown.push_back(Copy(work, true));
        }
        else
        {
            shown.push_back(Copy(work, true));
            hidden.push_back(Copy(work, false));
        }
    }
    const double best = *std::min_element(shown.begin(), shown.end());
    const double yardstick = *std::min_element(hidden.begin(), hidden.end());
    std::printf("copy of %d files of up to 1 KiB, best of %d\n", kFolders * kFilesPerFolder, kRounds);
    std::printf("  with the progress window: %.3f s\n", best);
    std::printf("  without a window:         %.3f s (yardstick)\n", yardstick);
    std::printf("  ratio: %.3f\n", best / yardstick);
    foundation::DeleteFileOrFolderTree(work);
    return 0;
}
