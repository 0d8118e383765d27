/*
 * Converts the case of single code points and of whole UTF-8 strings. ConvertCase walks the text
 * once: ASCII bytes go through the ASCII helpers, while other characters are decoded, mapped and
 * encoded again. For those it tries the one-to-many table first, then the final sigma rule when
 * lowering, then the one-to-one runs behind ToUpper and ToLower. The lookups are binary searches
 * over the included tables, which must therefore stay sorted by code point.
 */
#include "platform/rtl/Utf8Case.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace rtl
{
namespace
{

// The code points first, first + step, ... (count of them) map to themselves plus delta.
struct CaseRun
{
    char32_t first;
    uint16_t count;
    uint8_t step;
    int32_t delta;
};

struct FullCaseMapping
{
    char32_t codePoint;
    char32_t mapping[3]; // unused places are 0
};

struct CodePointRange
{
    char32_t first;
    char32_t last;
};

#include "platform/rtl/Utf8CaseTable.inc"

constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kFinalSigma = 0x03C2;

template <size_t N> char32_t MapByRuns(const CaseRun (&runs)[N], char32_t codePoint) noexcept
{
    // The run to try is the last one that starts at or below the code point. Earlier runs are not
    // tried, so runs must not interleave.
    const auto after = std::upper_bound(std::begin(runs), std::end(runs), codePoint,
                                        [](char32_t value, const CaseRun& run) { return value < run.first; });
    if (after == std::begin(runs))
        return codePoint;
    const CaseRun& run = *std::prev(after);
    const char32_t offset = codePoint - run.first;
    // With first 0x0101, step 2, count 3 and delta -1, 0x0103 has offset 2 and maps to 0x0102.
    // 0x0102 has offset 1 and falls between the steps, and 0x0107 has index 3, just past the run.
    if (offset % run.step != 0 || offset / run.step >= run.count)
        return codePoint;
    return static_cast<char32_t>(static_cast<int32_t>(codePoint) + run.delta);
}

template <size_t N> const FullCaseMapping* FindFull(const FullCaseMapping (&table)[N], char32_t codePoint) noexcept
{
    const auto found = std::lower_bound(std::begin(table), std::end(table), codePoint,
                                        [](const FullCaseMapping& m, char32_t value) { return m.codePoint < value; });
    return found != std::end(table) && found->codePoint == codePoint ? &*found : nullptr;
}

template <size_t N> bool InRanges(const CodePointRange (&ranges)[N], char32_t codePoint) noexcept
{
    // Finds the last range that starts at or below the code point; `last` is inclusive, and ranges
    // must not overlap.
    const auto after = std::upper_bound(std::begin(ranges), std::end(ranges), codePoint,
                                        [](char32_t value, const CodePointRange& r) { return value < r.first; });
    return after != std::begin(ranges) && codePoint <= std::prev(after)->last;
}

// The code point that ends just before `end`, or nothing when the bytes there are not valid UTF-8.
bool DecodeBefore(std::string_view text, size_t end, char32_t& codePoint, size_t& start) noexcept
{
    // Steps back over continuation bytes (10xxxxxx) to a lead byte, at most four bytes because no
    // UTF-8 sequence is longer.
    for (size_t length = 1; length <= 4 && length <= end; ++length)
    {
        const auto byte = static_cast<unsigned char>(text[end - length]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const DecodedCodePoint decoded = DecodeUtf8(text.substr(end - length, length));
        // The sequence must end exactly at `end`. For C3 A9 80 the lead is found at length 3 but
        // decodes to length 2, so the stray 80 makes this fail.
        if (!decoded.valid || decoded.length != length)
            return false;
        codePoint = decoded.codePoint;
        start = end - length;
        return true;
    }
    return false;
}

// Unicode's Final_Sigma condition: a cased letter comes before the sigma and none after it, with
// case-ignorable characters (apostrophes, combining marks) skipped on both sides.
bool IsFinalSigma(std::string_view text, size_t position, size_t length) noexcept
{
    bool casedBefore = false;
    for (size_t end = position;;)
    {
        char32_t codePoint = 0;
        size_t start = 0;
        if (!DecodeBefore(text, end, codePoint, start))
            break;
        if (!InRanges(kCaseIgnorable, codePoint))
        {
            // The nearest character that is not ignorable decides. A lone sigma, or one after a
            // space, has no cased letter before it and becomes the ordinary small sigma.
            casedBefore = InRanges(kCased, codePoint);
            break;
        }
        end = start;
    }
    if (!casedBefore)
        return false;
    for (size_t i = position + length; i < text.size();)
    {
        const DecodedCodePoint decoded = DecodeUtf8(text.substr(i));
        // Invalid bytes end the word, just as the end of the text does.
        if (!decoded.valid)
            return true;
        if (!InRanges(kCaseIgnorable, decoded.codePoint))
            return !InRanges(kCased, decoded.codePoint);
        i += decoded.length;
    }
    return true;
}

enum class Direction
{
    Upper,
    Lower
};

std::string ConvertCase(std::string_view text, Direction direction)
{
    std::string result;
    // Only a first estimate: a mapping can take more or fewer bytes than its source.
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            result += direction == Direction::Upper ? AsciiUpperCase(text[i]) : AsciiLowerCase(text[i]);
            ++i;
            continue;
        }
        const DecodedCodePoint decoded = DecodeUtf8(text.substr(i));
        if (!decoded.valid)
        {
            // An invalid sequence still has a length of at least 1, so the loop moves on.
            result.append(text.substr(i, decoded.length));
            i += decoded.length;
            continue;
        }
        const char32_t codePoint = decoded.codePoint;
        const FullCaseMapping* full =
            direction == Direction::Upper ? FindFull(kFullUpper, codePoint) : FindFull(kFullLower, codePoint);
        if (full != nullptr)
        {
            for (const char32_t mapped : full->mapping)
            {
                if (mapped != 0)
                    AppendUtf8(result, mapped);
            }
        }
        else if (direction == Direction::Lower && codePoint == kCapitalSigma && IsFinalSigma(text, i, decoded.length))
        {
            // The context is judged on the source text, not on the partly converted result.
            AppendUtf8(result, kFinalSigma);
        }
        else
        {
            AppendUtf8(result, direction == Direction::Upper ? ToUpper(codePoint) : ToLower(codePoint));
        }
        i += decoded.length;
    }
    return result;
}

} // namespace

char32_t ToUpper(char32_t codePoint) noexcept
{
    // The runs are consulted from U+0080 up only, so ASCII never depends on the table.
    if (codePoint < 0x80)
        return static_cast<unsigned char>(AsciiUpperCase(static_cast<char>(codePoint)));
    return MapByRuns(kUpperRuns, codePoint);
}

char32_t ToLower(char32_t codePoint) noexcept
{
    if (codePoint < 0x80)
        return static_cast<unsigned char>(AsciiLowerCase(static_cast<char>(codePoint)));
    return MapByRuns(kLowerRuns, codePoint);
}

std::string Utf8UpperCase(std::string_view text)
{
    return ConvertCase(text, Direction::Upper);
}

std::string Utf8LowerCase(std::string_view text)
{
    return ConvertCase(text, Direction::Lower);
}

} // namespace rtl
