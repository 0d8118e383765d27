// Two blocks built from the input (the second a copy of the first with runs of changed bytes, so that
// long stretches are equal, and its own length) against a byte-by-byte reference of the same rule:
// each run of differing 16-byte rows, the shorter last row included, starts one entry, and extra bytes
// after an equal end start one more.
#include "editor/differ/BinaryCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

std::vector<std::int64_t> Reference(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second)
{
    std::vector<std::int64_t> result;
    const size_t size = std::min(first.size(), second.size());
    bool equalBefore = true;
    for (size_t row = 0; row < size; row += 16)
    {
        bool differs = false;
        for (size_t i = row; i < std::min(row + 16, size); ++i)
            differs = differs || first[i] != second[i];
        if (differs && equalBefore)
            result.push_back(static_cast<std::int64_t>(row));
        equalBefore = !differs;
    }
    if (first.size() != second.size() && equalBefore)
        result.push_back(static_cast<std::int64_t>(size));
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // Byte 0 scales the first block (up to 255 KiB), byte 1 and 2 give the second's length change,
    // and each following pair changes a run: its distance from the last, its length.
    const size_t firstSize = static_cast<size_t>(data[0]) * 1024 + data[3];
    std::vector<std::uint8_t> first(firstSize);
    for (size_t i = 0; i < firstSize; ++i)
        first[i] = static_cast<std::uint8_t>(i * 31 + (i >> 8));
    std::vector<std::uint8_t> second = first;
    const int change = (data[1] << 8 | data[2]) - 32768;
    second.resize(static_cast<size_t>(std::max<long>(0, static_cast<long>(firstSize) + change / 64)), 0x5A);
    size_t at = 0;
    for (size_t i = 4; i + 1 < size; i += 2)
    {
        at += static_cast<size_t>(data[i]) * static_cast<size_t>(1 + data[i] % 97);
        for (size_t k = 0; k < data[i + 1] % 40 && at + k < second.size(); ++k)
            second[at + k] ^= static_cast<std::uint8_t>(1 + k);
    }
    const bool swap = data[3] & 1;
    const auto& a = swap ? second : first;
    const auto& b = swap ? first : second;
    std::vector<std::int64_t> result;
    editor::differ::CompareBinaryBlocks(
        a.data(), static_cast<std::int64_t>(a.size()), b.data(), static_cast<std::int64_t>(b.size()),
        [] { return false; }, result);
    if (result != Reference(a, b))
    {
        std::fprintf(stderr, "offsets differ from the reference (%zu against %zu entries)\n", result.size(),
                     Reference(a, b).size());
        std::abort();
    }
    return 0;
}
