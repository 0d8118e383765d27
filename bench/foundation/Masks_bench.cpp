// Matches mask lists against 1,000,000 file names and prints names per second, for the options that
// panels and filters use; natively, also against glibc's fnmatch (case folded, byte by byte) on the
// same names as the yardstick, medians of rounds timed back to back, with the ratio fnmatch time /
// our time; then shows that a pathological mask costs time linear in the name length.
#include "foundation/Masks.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fnmatch.h>
#endif

using namespace foundation;

namespace
{

// A fixed mix of names like those of a real disk: mostly ASCII with common extensions, some
// upper-case, accented, Cyrillic and Chinese ones.
std::vector<std::string> MakeNames(size_t count)
{
    static const char* const kStems[] = {"report",   "IMG_",  "Straße", "café-menu", "Документ",
                                         "中文资料", "setup", "README", "a",         "node_modules.cache"};
    static const char* const kExtensions[] = {".txt", ".DOC", ".cpp", ".h", ".jpg", ".tar.gz", "", ".pdf", ".Md"};
    std::vector<std::string> names;
    names.reserve(count);
    uint32_t state = 12345;
    const auto next = [&state]
    {
        state = state * 1103515245 + 12345;
        return state >> 8;
    };
    for (size_t i = 0; i < count; ++i)
    {
        std::string name = kStems[next() % std::size(kStems)];
        name += std::to_string(next() % 100000);
        name += kExtensions[next() % std::size(kExtensions)];
        names.push_back(std::move(name));
    }
    return names;
}

void Measure(const std::vector<std::string>& names, const char* masks, TMaskOptions options, const char* label)
{
    const TMaskList list(masks, ";", options);
    const auto start = std::chrono::steady_clock::now();
    size_t matched = 0;
    for (const std::string& name : names)
        matched += list.Matches(name) ? 1 : 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-34s %-36s %8zu matched  %7.3f s  %12.0f names/s\n", label, masks, matched, seconds,
                static_cast<double>(names.size()) / seconds);
}

#ifndef _WIN32
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

template <typename F> double Seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The masks of a ';' list, case-insensitive, against fnmatch with FNM_CASEFOLD over the same patterns.
// False when the two disagree on how many names match (or both match none: nothing was compared).
bool CompareWithFnmatch(const std::vector<std::string>& names, const char* masks)
{
    constexpr int kRounds = 7;
    const TMaskList list(masks, ";", 0);
    std::vector<std::string> patterns;
    for (size_t i = 0; i < list.Count(); ++i)
        patterns.push_back(list.Items(i).MaskText());
    std::vector<double> ours, theirs, ratios;
    size_t oursMatched = 0, theirsMatched = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        ours.push_back(Seconds(
            [&]
            {
                oursMatched = 0;
                for (const std::string& name : names)
                    oursMatched += list.Matches(name) ? 1 : 0;
            }));
        theirs.push_back(Seconds(
            [&]
            {
                theirsMatched = 0;
                for (const std::string& name : names)
                {
                    for (const std::string& pattern : patterns)
                    {
                        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
                        {
                            ++theirsMatched;
                            break;
                        }
                    }
                }
            }));
        ratios.push_back(theirs.back() / ours.back());
    }
    const double count = static_cast<double>(names.size());
    std::printf("%-12s %12.0f %12.0f %7.2f  %zu / %zu matched\n", masks, count / Median(ours), count / Median(theirs),
                Median(ratios), oursMatched, theirsMatched);
    if (oursMatched != theirsMatched)
        std::printf("%s: %zu matched where fnmatch matched %zu: the timing is void\n", masks, oursMatched,
                    theirsMatched);
    return oursMatched == theirsMatched;
}
#endif

} // namespace

int main()
{
    const std::vector<std::string> names = MakeNames(1000000);
    bool right = true;
    const char* const list = "*.txt;*.doc;*.cpp;*.h;readme*;img_*.jpg";
    std::printf("%zu names\n", names.size());
    Measure(names, list, 0, "case-insensitive");
    Measure(names, list, moCaseSensitive, "case-sensitive");
    Measure(names, list, moWindowsRules, "case-insensitive, Windows rules");
    Measure(names, list, moIgnoreAccents | moPinyin, "accents folded, pinyin");
    Measure(names, "*a*e*o*x", 0, "four stars");

#ifndef _WIN32
    std::printf("\ncase-insensitive against glibc fnmatch (FNM_CASEFOLD), medians of 7 rounds\n");
    std::printf("%-12s %12s %12s %7s\n", "masks", "ours/s", "fnmatch/s", "ratio");
    for (const char* masks : {"*.txt", "*.c;*.h", "a*b*c?.d*"})
        right = CompareWithFnmatch(names, masks) && right;
#endif

    std::printf("\npathological mask *a*a*a*a*a*a*a*a*a*a*b against a...a:\n");
    const TMask mask("*a*a*a*a*a*a*a*a*a*a*b", 0);
    for (const size_t length : {1000u, 10000u, 100000u, 1000000u})
    {
        const std::string name(length, 'a');
        const auto start = std::chrono::steady_clock::now();
        const bool matches = mask.Matches(name);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("  %8zu characters: %s in %.6f s\n", length, matches ? "match" : "no match", seconds);
        // No "b" in the name: a match is wrong.
        right = !matches && right;
    }
    if (!right)
        std::printf("a match came out wrong: the timing is void\n");
    return right ? 0 : 1;
}
