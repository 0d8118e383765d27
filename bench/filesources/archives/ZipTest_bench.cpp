// Testing every entry of a zip through our zip packer ("OpenArchive", then "ReadHeader" and
// "ProcessFile" with the test operation for each entry), as the test command does. zip-test-bench.sh
// makes a zip of many empty entries with Debian's zip and times `unzip -tq` over it beside this.
//
//   zip_test_bench.exe <zip> <packer library> <entries expected> [rounds]
#include "filesources/archives/WcxModule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: zip_test_bench <zip> <packer library> <entries expected> [rounds]\n");
        return 2;
    }
    const std::string archive = argv[1];
    const long expected = std::atol(argv[3]);
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    filesources::TWcxModule module;
    if (!module.LoadModule(argv[2]))
    {
        std::fprintf(stderr, "the packer %s does not load\n", argv[2]);
        return 2;
    }
    double best = 1e9;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        int32_t result = 0;
        const filesources::wcx::THandle handle = module.OpenArchive(archive, filesources::wcx::kOpenExtract, result);
        if (handle == nullptr)
        {
            std::fprintf(stderr, "the packer did not open %s: %d\n", archive.c_str(), result);
            return 1;
        }
        long tested = 0;
        std::unique_ptr<filesources::TWCXHeader> header;
        int32_t code = 0;
        while ((code = module.ReadHeader(handle, header)) == 0)
        {
            code = module.ProcessFile(handle, filesources::wcx::kTest, "", "");
            if (code != 0)
                break;
            ++tested;
        }
        module.CloseArchive(handle);
        best = std::min(best, Seconds(start));
        if (code != filesources::wcx::kEndArchive || tested != expected)
        {
            std::fprintf(stderr, "tested %ld of %ld entries, last code %d\n", tested, expected, code);
            return 1;
        }
    }
    std::printf("%.4f\n", best);
    return 0;
}
