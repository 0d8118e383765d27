// Splits a large file into 100 MiB parts with the verification file and combines the parts again
// through the split and combine operations (each on its own thread, as the program runs them), and
// measures a bare 512 KiB ReadFile/WriteFile loop over the same bytes in the same run: the floor.
// Prints each time and its ratio to the floor, and to the native split and cat times when given.
//
//   split_combine_bench.exe <data folder with big.bin> [native split seconds] [native cat seconds]
#include "OperationBench.h"
#include "filesources/FileSource.h"
#include "filesources/filesystem/FileSystemCombineOperation.h"
#include "filesources/filesystem/FileSystemSplitOperation.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/rtl/Interfaced.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using namespace filesources;
using Clock = std::chrono::steady_clock;

constexpr int64_t kPartSize = 100 << 20;

using operationbench::TBenchSource;

double Run(TFileSourceOperation& operation)
{
    return operationbench::RunOnThread(operation);
}

// The floor: the same bytes read and written in 512 KiB blocks, nothing else.
double BareCopy(const std::string& source, const std::string& target)
{
    std::vector<char> buffer(512 * 1024);
    const auto start = Clock::now();
    const HANDLE in = foundation::FileOpen(source, foundation::kOpenRead | foundation::kShareAll);
    const HANDLE out = foundation::FileCreate(target, foundation::kOpenCreate);
    DWORD read = 0;
    while (::ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read > 0)
    {
        DWORD written = 0;
        ::WriteFile(out, buffer.data(), read, &written, nullptr);
    }
    ::CloseHandle(out);
    ::CloseHandle(in);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(const char* label, double seconds, double bytes, double floor, double native)
{
    std::printf("%-30s %8.2f s %9.1f MiB/s   %.2f x floor", label, seconds, bytes / (1 << 20) / seconds,
                seconds / floor);
    if (native > 0)
        std::printf("   %.2f x native", seconds / native);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: split_combine_bench <data folder> [native split s] [native cat s]\n");
        return 2;
    }
    rtl::SetMainThread();
    std::string folder = argv[1];
    if (folder.back() != '\\')
        folder += '\\';
    const double nativeSplit = argc > 2 ? std::atof(argv[2]) : 0;
    const double nativeCat = argc > 3 ? std::atof(argv[3]) : 0;
    const std::string big = folder + "big.bin";
    const int64_t size = foundation::GetFileSizeByName(big);
    const double bytes = static_cast<double>(size);
    std::printf("data: big.bin %.0f MiB, parts of %lld MiB\n", bytes / (1 << 20),
                static_cast<long long>(kPartSize >> 20));
    if (size <= 0)
    {
        std::printf("%s holds no big.bin: nothing to split\n", folder.c_str());
        return 1;
    }
    bool wrong = false;

    // The floor is taken again before each operation, so that both meet the page cache as the
    // operation does (the parts written by the split are still in it when the combine runs).
    const auto measureFloor = [&]
    {
        const double seconds = BareCopy(big, folder + "floor.bin");
        foundation::DeleteFile(folder + "floor.bin");
        Report("floor: 512 KiB read/write loop", seconds, bytes, seconds, 0);
        return seconds;
    };

    const std::string parts = folder + "parts\\";
    const std::string out = folder + "out\\";
    foundation::ForceDirectories(parts);
    foundation::ForceDirectories(out);
    IFileSourceRef source = rtl::MakeRef<TBenchSource>();
    {
        TFileSystemSplitOperation split(source, FileFromDisk(big), parts);
        split.PartSize = kPartSize;
        split.NumberOfParts = static_cast<int32_t>((size + kPartSize - 1) / kPartSize);
        split.VerificationMode = true;
        const double floor = measureFloor();
        Report("split, with verification", Run(split), bytes, floor, nativeSplit);
    }
    {
        auto files = std::make_unique<TFiles>(parts);
        files->Add(FileFromDisk(parts + "big.001"));
        TFileSystemCombineOperation combine(source, std::move(files), out + "combined.bin");
        combine.FindPartsAutomatically = true;
        const double floor = measureFloor();
        Report("combine, numbered with CRC", Run(combine), bytes, floor, nativeCat);
        const std::string combined = out + "big.bin";
        if (foundation::GetFileSizeByName(combined) != size ||
            !operationbench::SameFile(std::wstring(big.begin(), big.end()),
                                      std::wstring(combined.begin(), combined.end())))
        {
            std::printf("the combined file differs from the one split: the timing is void\n");
            wrong = true;
        }
    }
    foundation::DeleteFileOrFolderTree(parts);
    foundation::DeleteFileOrFolderTree(out);
    return wrong ? 1 : 0;
}
