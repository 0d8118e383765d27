// Calculates one checksum file for all over a large file through the checksum operation (on its own
// thread, as the program runs it), for SHA-256 and BLAKE3, and beside it the front end alone on the
// same file in the same run: an 8 MiB ReadFile loop into UpdateHashContext, the floor. Each is taken
// three times in turns, the best kept. Prints the throughputs, the ratio to the floor (goal: at least 0.95)
// and to the native tools' times when given.
//
//   checksum_operation_bench.exe <data folder with big.bin> [sha256sum s] [b3sum --num-threads 1 s]
#include "OperationBench.h"
#include "digests/Hash.h"
#include "filesources/filesystem/FileSystemCalcChecksumOperation.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/FilePrimitives.h"
#include "platform/rtl/Interfaced.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using namespace filesources;
using Clock = std::chrono::steady_clock;
using HashKind = digests::THashAlgorithm;

constexpr uint32_t kBufferSize = 8 << 20;

using operationbench::TBenchSource;

double Operation(const std::string& folder, HashKind algorithm, std::string& digest)
{
    IFileSourceRef source = rtl::MakeRef<TBenchSource>();
    auto files = std::make_unique<TFiles>(folder);
    files->Add(FileFromDisk(folder + "big.bin"));
    const std::string target = folder + "big.checksum";
    TFileSystemCalcChecksumOperation operation(source, std::move(files), folder, target);
    operation.Algorithm = static_cast<int32_t>(algorithm);
    operation.OneFile = true;
    foundation::DeleteFile(target);
    const double seconds = operationbench::RunOnThread(operation);
    rtl::TStringList lines;
    lines.LoadFromFile(target);
    digest = lines.Count() > 0 ? lines[0].substr(0, lines[0].find(' ')) : std::string();
    foundation::DeleteFile(target);
    return seconds;
}

// The floor: the file read in 8 MiB blocks into the front end, nothing else.
double Floor(const std::string& name, HashKind algorithm, std::string& digest)
{
    std::vector<uint8_t> buffer(kBufferSize);
    const auto start = Clock::now();
    const HANDLE in = foundation::FileOpen(name, foundation::kOpenRead | foundation::kShareRead);
    digests::THashContext context;
    digests::CreateHashContext(context, algorithm);
    DWORD read = 0;
    while (::ReadFile(in, buffer.data(), kBufferSize, &read, nullptr) && read > 0)
        digests::UpdateHashContext(context, buffer.data(), read);
    digests::FinishHashContext(context, digest);
    ::CloseHandle(in);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(const char* label, double seconds, double bytes, double floor, double native)
{
    std::printf("%-34s %8.2f s %9.1f MiB/s   %.3f x floor throughput", label, seconds, bytes / (1 << 20) / seconds,
                floor / seconds);
    if (native > 0)
        std::printf("   %.2f x native tool throughput", native / seconds);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: checksum_operation_bench <data folder> [sha256sum s] [b3sum s]\n");
        return 2;
    }
    rtl::SetMainThread();
    std::string folder = argv[1];
    if (folder.back() != '\\')
        folder += '\\';
    const double natives[] = {argc > 2 ? std::atof(argv[2]) : 0, argc > 3 ? std::atof(argv[3]) : 0};
    const std::string big = folder + "big.bin";
    const double bytes = static_cast<double>(foundation::GetFileSizeByName(big));
    std::printf("data: big.bin %.0f MiB, buffer %u MiB\n", bytes / (1 << 20), kBufferSize >> 20);
    if (bytes <= 0)
    {
        std::printf("%s holds no big.bin: nothing to hash\n", folder.c_str());
        return 1;
    }
    bool wrong = false;
    HashBufferSize() = static_cast<int32_t>(kBufferSize);

    const HashKind algorithms[] = {HashKind::HASH_SHA256, HashKind::HASH_BLAKE3};
    const char* names[] = {"sha256", "blake3"};
    for (size_t i = 0; i < std::size(algorithms); ++i)
    {
        double floor = 1e9;
        double operation = 1e9;
        std::string floorDigest;
        std::string operationDigest;
        // In turns, so that both meet the page cache and the machine alike.
        for (int round = 0; round < 3; ++round)
        {
            floor = std::min(floor, Floor(big, algorithms[i], floorDigest));
            operation = std::min(operation, Operation(folder, algorithms[i], operationDigest));
        }
        if (floorDigest != operationDigest || floorDigest.empty())
        {
            std::printf("%s: the operation wrote %s, the front end gives %s: the timing is void\n", names[i],
                        operationDigest.c_str(), floorDigest.c_str());
            wrong = true;
        }
        std::printf("%s (%s)\n", names[i], floorDigest.c_str());
        Report("  floor: 8 MiB ReadFile + hash", floor, bytes, floor, natives[i]);
        Report("  checksum operation, one file", operation, bytes, floor, natives[i]);
        if (natives[i] > 0)
            std::printf("  %-32s %8.2f s %9.1f MiB/s\n", i == 0 ? "native sha256sum" : "native b3sum --num-threads 1",
                        natives[i], bytes / (1 << 20) / natives[i]);
    }
    return wrong ? 1 : 0;
}
