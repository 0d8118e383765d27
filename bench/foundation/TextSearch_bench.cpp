// Measures the hash list as it grows (the array grows geometrically, but every insertion still shifts
// the pointers behind its place) and the windowed UTF-8 and UTF-16 searches against the plain byte
// scan over a large buffer (the UTF-16 search reads the same bytes as UTF-16 and finds nothing).
#include "foundation/BufferSearch.h"
#include "foundation/StringHashListUtf8.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void HashList(int count)
{
    std::mt19937 random(3);
    std::vector<std::string> keys(static_cast<size_t>(count));
    for (std::string& key : keys)
        key = "File_" + std::to_string(random()) + ".TXT";
    auto start = std::chrono::steady_clock::now();
    foundation::TStringHashListUtf8 list(false);
    for (const std::string& key : keys)
        list.AddKey(key);
    const double add = Seconds(start);
    start = std::chrono::steady_clock::now();
    int found = 0;
    for (const std::string& key : keys)
        found += list.IndexOf(key) >= 0;
    const double lookup = Seconds(start);
    std::printf("hash list, %7d keys: add %.3f s (%.0f ns a key), look up %.3f s (%.0f ns a key), %d found\n", count,
                add, add * 1e9 / count, lookup, lookup * 1e9 / count, found);
}

void Search(size_t megabytes)
{
    std::string text(megabytes << 20, 'a');
    for (size_t i = 0; i < text.size(); i += 61)
        text[i] = '\n';
    const std::string pattern = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"; // Привет
    text.replace(text.size() - 100, pattern.size(), pattern);
    const auto* buffer = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int64_t>(text.size());
    const double mib = static_cast<double>(megabytes);

    auto start = std::chrono::steady_clock::now();
    const int64_t plain =
        foundation::FindInBuffer(buffer, length, 0, pattern, true, foundation::SearchDirection::Forward);
    double seconds = Seconds(start);
    std::printf("byte scan,     %zu MiB: %.3f s (%.0f MiB/s), at %lld\n", megabytes, seconds, mib / seconds,
                static_cast<long long>(plain));

    start = std::chrono::steady_clock::now();
    const int64_t utf8 = foundation::FindInMultiByteText(
        buffer, length, 0, "\xD0\xBF\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2", foundation::SearchDirection::Forward);
    seconds = Seconds(start);
    std::printf("UTF-8 caseless, %zu MiB: %.3f s (%.0f MiB/s), at %lld\n", megabytes, seconds, mib / seconds,
                static_cast<long long>(utf8));

    const std::string utf16Pattern("\x1F\x04\x40\x04", 4);
    start = std::chrono::steady_clock::now();
    const int64_t utf16 = foundation::FindInUtf16Text(
        buffer, length, 0, utf16Pattern, foundation::SearchDirection::Forward, foundation::ByteOrder::LittleEndian);
    seconds = Seconds(start);
    std::printf("UTF-16 caseless, %zu MiB: %.3f s (%.0f MiB/s), at %lld\n", megabytes, seconds, mib / seconds,
                static_cast<long long>(utf16));
}

} // namespace

int main()
{
    for (const int count : {10'000, 50'000, 200'000})
        HashList(count);
    Search(64);
    return 0;
}
