// The multi-rename run over 10,000 files of one folder (two of them swapping names, so the run goes
// through temporary names) beside a bare MoveFileExW loop doing the same renames in the same run.
//
//   multirename_bench.exe [folder [files]]    (default: a new folder in the temporary folder, filled here)
#include "BenchFolder.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Wide.h"
#include "tools/multirename/MultiRename.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

int kFiles = 10000;
constexpr int kRounds = 3;

std::string Name(const char* prefix, int i)
{
    return prefix + std::to_string(i) + ".txt";
}

// Renames every "from" file to its "to" name through the run; files 0 and 1 swap.
double RunRename(const std::string& folder, const char* from, const char* to)
{
    std::vector<multirename::TRenameItem> items;
    for (int i = 0; i < kFiles; ++i)
        items.push_back({folder, Name(from, i), Name(to, i < 2 ? 1 - i : i), true});
    multirename::TLocalRenameFileSystem fs;
    uint32_t random = 1;
    const multirename::TRenamePlanServices services{[&fs](const std::string& path) { return fs.Exists(path); },
                                                    [](const std::string&) { return true; },
                                                    [&random] { return random += 7919; }};
    const auto start = std::chrono::steady_clock::now();
    const multirename::TRenamePlan plan = multirename::PlanRename(items, services);
    const multirename::TRenameRunResult run = multirename::RunRenamePlan(items, plan, fs);
    const double seconds = benchfolder::Seconds(start);
    if (run.finalNames.size() != static_cast<size_t>(kFiles))
        std::fprintf(stderr, "the run renamed %zu files\n", run.finalNames.size());
    return seconds;
}

double BareRename(const std::string& folder, const char* from, const char* to)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFiles; ++i)
        ::MoveFileExW(framework::Widen(folder + Name(from, i)).c_str(), framework::Widen(folder + Name(to, i)).c_str(),
                      0);
    return benchfolder::Seconds(start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    if (argc > 2)
        kFiles = std::max(2, std::atoi(argv[2]));
    if (argc > 1 && argv[1][0] != 0)
        folder = argv[1];
    else
    {
        wchar_t temp[MAX_PATH + 1]{};
        ::GetTempPathW(MAX_PATH + 1, temp);
        folder = framework::Narrow(temp) + "multirename-bench";
    }
    if (folder.back() != '\\')
        folder += '\\';
    ::CreateDirectoryW(framework::Widen(folder).c_str(), nullptr);
    for (int i = 0; i < kFiles; ++i)
    {
        const std::wstring name = framework::Widen(folder + Name("a", i));
        if (::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES)
            ::CloseHandle(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    }
    std::printf("%d files in %s\n", kFiles, folder.c_str());
    std::fflush(stdout);
    std::vector<double> ours;
    std::vector<double> bare;
    for (int round = 0; round < kRounds; ++round)
    {
        // a -> b by the run (0 and 1 swapped), b -> a back by the loop (so 0 and 1 stay swapped, which
        // the next round's swap undoes).
        ours.push_back(RunRename(folder, "a", "b"));
        bare.push_back(BareRename(folder, "b", "a"));
    }
    const double ourMedian = Median(ours);
    const double bareMedian = Median(bare);
    std::printf("multi-rename run: %d files, median of %d rounds %.3f s\n", kFiles, kRounds, ourMedian);
    std::printf("bare MoveFileExW loop: median %.3f s\n", bareMedian);
    std::printf("ratio run / loop: %.2f (goal at most 1.3)\n", ourMedian / bareMedian);
    // Each round renamed every file there and back: all "a" names again, no "b" one left.
    int missing = 0;
    for (int i = 0; i < kFiles; ++i)
    {
        missing += ::GetFileAttributesW(framework::Widen(folder + Name("a", i)).c_str()) == INVALID_FILE_ATTRIBUTES;
        missing += ::GetFileAttributesW(framework::Widen(folder + Name("b", i)).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    if (missing > 0)
    {
        std::printf("%d files are not where the renames put them: the timing is void\n", missing);
        return 1;
    }
    return 0;
}
