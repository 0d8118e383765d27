// Measures the buffer searches over 64 MiB, finding each of 100 placed needles in turn, against the C
// library's memmem over the same buffer: exact, ASCII-caseless, UTF-8 caseless, and UTF-16 caseless over
// the same bytes (where nothing matches). Every search's hits are checked. The hash list is measured by
// hash_list_bench.
#include "foundation/BufferSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Where every search of a text is measured: 64 MiB, with the needle at `count` known places.
struct Haystack
{
    std::string text;
    std::vector<size_t> places;
};

// `filler` repeated over `megabytes`, with `placed` put at `count` places spread evenly, the last near the end.
Haystack MakeHaystack(size_t megabytes, const std::string& filler, const std::string& placed, int count)
{
    Haystack haystack;
    std::string& text = haystack.text;
    text.reserve(megabytes << 20);
    while (text.size() < (megabytes << 20))
        text += filler;
    text.resize(megabytes << 20);
    const size_t step = (text.size() - 200) / static_cast<size_t>(count);
    for (int i = 1; i <= count; ++i)
    {
        const size_t at = static_cast<size_t>(i) * step;
        text.replace(at, placed.size(), placed);
        haystack.places.push_back(at);
    }
    return haystack;
}

// Every match, searched again from one byte past the last: how a viewer's "find next" walks a file.
template <typename Find> std::vector<int64_t> AllMatches(Find find)
{
    std::vector<int64_t> hits;
    for (int64_t from = 0;;)
    {
        const int64_t hit = find(from);
        if (hit < 0)
            return hits;
        hits.push_back(hit);
        from = hit + 1;
    }
}

// The median of five timed rounds of `find` over the haystack, checked against the places.
template <typename Find> double Timed(const char* what, const Haystack& haystack, size_t expected, Find find)
{
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<int64_t> hits = AllMatches(find);
        rounds.push_back(Seconds(start));
        bool right = hits.size() == expected;
        for (size_t i = 0; right && i < expected; ++i)
            right = hits[i] == static_cast<int64_t>(haystack.places[i]);
        if (!right)
        {
            std::printf("%s: %zu hits, %zu expected at the places the needle was put: the timing is void\n", what,
                        hits.size(), expected);
            std::exit(1);
        }
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[2];
}

// The yardstick: the C library's memmem where it has one (glibc), else the standard library's
// Boyer-Moore-Horspool searcher.
int64_t Yardstick(const Haystack& haystack, std::string_view needle, int64_t from)
{
    const char* begin = haystack.text.data() + from;
    const size_t size = haystack.text.size() - static_cast<size_t>(from);
#if defined(__GLIBC__)
    const void* at = memmem(begin, size, needle.data(), needle.size());
    return at ? static_cast<const char*>(at) - haystack.text.data() : -1;
#else
    const char* at = std::search(begin, begin + size, std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
    return at == begin + size ? -1 : at - haystack.text.data();
#endif
}

void Search(const char* name, const Haystack& haystack, const std::string& exact, const std::string& caseless,
            const std::string& utf16Caseless)
{
    const auto* buffer = reinterpret_cast<const uint8_t*>(haystack.text.data());
    const auto length = static_cast<int64_t>(haystack.text.size());
    const size_t count = haystack.places.size();
    const double mib = static_cast<double>(length) / (1 << 20);
    const double floor =
        Timed("memmem", haystack, count, [&](int64_t from) { return Yardstick(haystack, exact, from); });
    std::printf("%s, %.0f MiB, %zu matches: yardstick %.4f s (%.0f MiB/s)\n", name, mib, count, floor, mib / floor);
    const auto report = [&](const char* what, double seconds)
    { std::printf("  %-30s %.4f s (%6.0f MiB/s), ratio %.2f\n", what, seconds, mib / seconds, seconds / floor); };
    report("case-sensitive", Timed("case-sensitive", haystack, count,
                                   [&](int64_t from) {
                                       return foundation::FindInBuffer(buffer, length, from, exact, true,
                                                                       foundation::SearchDirection::Forward);
                                   }));
    report("ASCII caseless", Timed("ASCII caseless", haystack, exact == caseless ? count : 0,
                                   [&](int64_t from) {
                                       return foundation::FindInBuffer(buffer, length, from, caseless, false,
                                                                       foundation::SearchDirection::Forward);
                                   }));
    report("UTF-8 caseless", Timed("UTF-8 caseless", haystack, count,
                                   [&](int64_t from) {
                                       return foundation::FindInMultiByteText(buffer, length, from, caseless,
                                                                              foundation::SearchDirection::Forward);
                                   }));
    // The same bytes read as UTF-16 hold no such text: the whole buffer is searched once.
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        const int64_t hit =
            foundation::FindInUtf16Text(buffer, length, 0, utf16Caseless, foundation::SearchDirection::Forward,
                                        foundation::ByteOrder::LittleEndian);
        rounds.push_back(Seconds(start));
        if (hit != -1)
        {
            std::printf("UTF-16 caseless: a hit at %lld where there is none: the timing is void\n",
                        static_cast<long long>(hit));
            std::exit(1);
        }
    }
    std::sort(rounds.begin(), rounds.end());
    report("UTF-16 caseless, no match", rounds[2]);
}

} // namespace

int main()
{
    // Lines of one letter (the needle's first byte nowhere) and the Cyrillic needle, as the byte scan
    // and the caseless searches always met it; then English words, where the needle's first letter is
    // everywhere and near misses ("quarter", "master") are common.
    const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"; // Привет
    Search("one letter, Cyrillic needle", MakeHaystack(64, std::string(60, 'a') + "\n", cyrillic, 100), cyrillic,
           "\xD0\xBF\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2", std::string("\x1F\x04\x40\x04", 4));
    const std::string words = "The quarter master ordered a quart of tea and the master of the quarters "
                              "answered: Quartet, quartz and quasars are queer questions. ";
    Search("English words, ASCII needle", MakeHaystack(64, words, "quartermaster", 100), "quartermaster",
           "quartermaster", std::string("q\0u\0a\0r\0t\0e\0r\0", 14));
    return 0;
}
