// The path routines that run once per listed file: dot segments, containment, target-name masks and
// the long-path form. Prints nanoseconds per call.
#include "foundation/PathUtils.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Builds a set of paths before any timing, then hands each routine to one timing template as a
// callable that takes the round number and returns a size_t. The template sums those results and
// prints the last digit of the sum, so the calls have a visible use; the time is divided by the
// rounds, so 50 ms over 2,000,000 rounds prints 25 ns.
template <class Function> void Measure(const char* name, size_t rounds, Function function)
{
    size_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < rounds; ++i)
        sink += function(i);
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%-28s %8.1f ns/call  (%zu)\n", name, elapsed.count() / static_cast<double>(rounds), sink % 10);
}

} // namespace

int main()
{
    using namespace foundation;
    std::vector<std::string> paths;
    for (int i = 0; i < 1000; ++i)
        paths.push_back("C:\\Users\\someone\\Documents\\Projects\\" + std::to_string(i) + "\\src\\..\\build\\.\\file" +
                        std::to_string(i) + ".tar.gz");
    constexpr size_t kRounds = 2'000'000;
    // Wraps round the 1,000 paths, so round 1000 takes path 0 again and each path is used 2,000
    // times. Returning a reference keeps a string copy out of the timings.
    const auto path = [&](size_t i) -> const std::string& { return paths[i % paths.size()]; };

    Measure("ResolveDotSegments", kRounds, [&](size_t i) { return ResolveDotSegments(path(i)).size(); });
    Measure("IsPathWithin direct", kRounds,
            [&](size_t i)
            {
                return static_cast<size_t>(IsPathWithin("C:\\Users\\someone\\Documents\\Projects\\", path(i),
                                                        PathDepth::Direct, PathEquality::Excluded));
            });
    Measure("IsPathWithin any depth", kRounds,
            [&](size_t i)
            {
                return static_cast<size_t>(
                    IsPathWithin("C:\\Users\\someone\\Documents", path(i), PathDepth::Any, PathEquality::Allowed));
            });
    // The time of ExtractNamePart is part of this figure, as it runs inside the timed call.
    Measure("ApplyNameMask ?x*.bak", kRounds,
            [&](size_t i) { return ApplyNameMask(ExtractNamePart(path(i)), "?x*", ".bak").size(); });
    Measure("ExtractNameWithoutExt", kRounds, [&](size_t i) { return ExtractNameWithoutExt(path(i)).size(); });
    Measure("ToLongPathUtf8", kRounds, [&](size_t i) { return ToLongPathUtf8(path(i)).size(); });
    return 0;
}
