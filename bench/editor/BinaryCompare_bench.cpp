// The differ's binary compare over two 1 GiB files that are equal but for 1,000 scattered bytes: both
// mapped by partner viewers and compared by the compare thread, beside a bare memcmp loop over the same
// two mappings (the floor), median of five rounds each after one that brings the files into memory.
// The ratio ours / floor has the goal 1.1. binary-compare-bench.sh makes the files, times `cmp -l`
// natively and passes its seconds in, to be printed beside.
//
//   binary_compare_bench.exe <first> <second> [cmp seconds]
#include "editor/differ/BinaryCompare.h"
#include "editor/differ/BinaryDiffViewer.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace
{

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One memcmp a page over both mappings: memcmp stops at a difference, so with larger pieces the loop
// would skip the rest of every differing piece and read a third less than a compare that finds them all.
size_t FloorCompare(const std::uint8_t* first, const std::uint8_t* second, std::int64_t size)
{
    constexpr std::int64_t kChunk = 4096;
    size_t differing = 0;
    for (std::int64_t at = 0; at < size; at += kChunk)
    {
        const auto count = static_cast<size_t>(std::min(kChunk, size - at));
        if (std::memcmp(first + at, second + at, count) != 0)
            ++differing;
    }
    return differing;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: binary_compare_bench <first> <second> [cmp seconds]\n");
        return 2;
    }
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    const auto narrow = [](const wchar_t* text)
    {
        std::string out;
        for (; *text; ++text)
            out += static_cast<char>(*text);
        return out;
    };
    editor::differ::TBinaryDiffViewer left;
    editor::differ::TBinaryDiffViewer right;
    left.SetFileName(narrow(argv[1]));
    right.SetFileName(narrow(argv[2]));
    const std::uint8_t* first = left.GetDataAdr();
    const std::uint8_t* second = right.GetDataAdr();
    if (!first || !second)
    {
        std::fprintf(stderr, "the files are not mapped: %s %s\n", left.LastError().c_str(), right.LastError().c_str());
        return 1;
    }
    const std::int64_t firstSize = left.FileSize();
    const std::int64_t secondSize = right.FileSize();
    std::vector<std::int64_t> result;
    const auto ours = [&]
    {
        bool finished = false;
        auto* thread = new editor::differ::TBinaryCompare(first, second, firstSize, secondSize, result);
        thread->onFinish = [&] { finished = true; };
        const auto start = Clock::now();
        thread->Start();
        while (!finished)
            rtl::CheckSynchronize(std::chrono::milliseconds(1));
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    size_t differing = 0;
    const auto floor = [&]
    {
        const auto start = Clock::now();
        differing = FloorCompare(first, second, std::min(firstSize, secondSize));
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    floor();
    ours();
    std::vector<double> ourTimes, floorTimes;
    for (int round = 0; round < 5; ++round)
    {
        floorTimes.push_back(floor());
        ourTimes.push_back(ours());
    }
    const double ourTime = Median(ourTimes);
    const double floorTime = Median(floorTimes);
    std::printf("files: %lld and %lld bytes; %zu runs listed, %zu differing pages\n", static_cast<long long>(firstSize),
                static_cast<long long>(secondSize), result.size(), differing);
    std::printf("compare thread %.3f s, memcmp floor %.3f s: ours / floor %.2f (goal at most 1.1)\n", ourTime,
                floorTime, ourTime / floorTime);
    if (argc > 3)
    {
        const double cmpTime = std::wcstod(argv[3], nullptr);
        std::printf("native cmp -l %.3f s: ours / cmp %.2f\n", cmpTime, ourTime / cmpTime);
    }
    // The pair differs in scattered bytes: a compare that found none compared nothing.
    if (result.empty() || differing == 0)
    {
        std::printf("no difference found between files that differ: the timing is void\n");
        return 1;
    }
    return 0;
}
