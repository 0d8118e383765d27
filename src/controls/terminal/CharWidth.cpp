/*
 * Finds a character's cell width by a chain of tests whose order matters: invisible formatting
 * characters, then controls, then a binary search in two interval tables, and 1 for whatever is
 * left. The UTF-8 entry point decodes the first character and hands its code point to the same
 * chain.
 */
#include "controls/terminal/CharWidth.h"

#include "platform/rtl/Utf8.h"

#include <iterator>

namespace controls
{

namespace
{

#include "controls/terminal/CharWidthTables.inc"

// Halves the range on the bounds of the middle interval, so the table must be sorted and free of
// overlaps.
template <size_t N> bool InTable(const CodePointInterval (&table)[N], char32_t codePoint) noexcept
{
    if (codePoint < table[0].first || codePoint > table[N - 1].last)
        return false;
    size_t low = 0;
    size_t high = N;
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (codePoint < table[middle].first)
            high = middle;
        else if (codePoint > table[middle].last)
            low = middle + 1;
        else
            return true;
    }
    return false;
}

} // namespace

int UnicodeCharWidth(char32_t codePoint) noexcept
{
    // Formatting characters that other tables give a width although they show nothing.
    if (codePoint == 0 || codePoint == 0x034F || (codePoint >= 0x200B && codePoint <= 0x200F) ||
        (codePoint >= 0x2028 && codePoint <= 0x202E) || (codePoint >= 0x2060 && codePoint <= 0x2063))
        return 0;
    // U+0000 would match here too, but has already returned 0 above.
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F))
        return -1;
    // Searched first, so a code point found in both tables counts as 0.
    if (InTable(kZeroWidth, codePoint))
        return 0;
    if (InTable(kDoubleWidth, codePoint))
        return 2;
    return 1;
}

int UTF8CharWidth(const TUTF8Char& ch) noexcept
{
    if (ch.IsEmpty())
        return UnicodeCharWidth(0);
    return UnicodeCharWidth(rtl::DecodeUtf8(ch.View()).codePoint);
}

CodePointTable ZeroWidthTable() noexcept
{
    return {kZeroWidth, std::size(kZeroWidth)};
}

CodePointTable DoubleWidthTable() noexcept
{
    return {kDoubleWidth, std::size(kDoubleWidth)};
}

} // namespace controls
