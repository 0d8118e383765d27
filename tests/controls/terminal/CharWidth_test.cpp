/*
 * Pins the column width of characters: 0 for marks and invisible characters, 2 for double-width
 * ones, -1 for controls and 1 for the rest. One test compares UnicodeCharWidth with ranges written
 * out by hand, another checks the order of the two interval tables and then probes the function at
 * their ends, and the last goes through UTF8CharWidth, which starts from bytes. A change to a
 * table row can therefore fail in the first test, the second or both.
 */
#include "controls/terminal/CharWidth.h"

#include <gtest/gtest.h>

using namespace controls;

namespace
{

// Both ends belong to the range, so a single code point is written with first equal to last.
struct WidthRange
{
    char32_t first;
    char32_t last;
    int width;
};

TEST(CharWidth, ExamplesAndFixedRows)
{
    const WidthRange cases[] = {
        {0x0041, 0x0041, 1},
        {0x4E00, 0x4E00, 2},
        {0x0301, 0x0301, 0},
        {0x200D, 0x200D, 0},
        {0x0007, 0x0007, -1},
        {0x00A0, 0x00A0, 1},
        {0x1F600, 0x1F600, 2},
        {0x0020, 0x007E, 1},
        // The invisible formatting characters, then the controls.
        {0x0000, 0x0000, 0},
        {0x034F, 0x034F, 0},
        {0x200B, 0x200F, 0},
        {0x2028, 0x202E, 0},
        {0x2060, 0x2063, 0},
        {0x0001, 0x001F, -1},
        {0x007F, 0x009F, -1},
        // First and last rows of the zero-width table.
        {0x0300, 0x036F, 0},
        {0x0483, 0x0489, 0},
        {0x0591, 0x05BD, 0},
        {0x05BF, 0x05BF, 0},
        {0x05C1, 0x05C2, 0},
        {0x1E2EC, 0x1E2EF, 0},
        {0x1E8D0, 0x1E8D6, 0},
        {0x1E944, 0x1E94A, 0},
        {0xE0100, 0xE01EF, 0},
        // First and last rows of the double-width table.
        {0x1100, 0x115F, 2},
        {0x231A, 0x231B, 2},
        {0x2329, 0x232A, 2},
        {0x23E9, 0x23EC, 2},
        {0x23F0, 0x23F0, 2},
        {0x1FAD0, 0x1FAD6, 2},
        {0x20000, 0x2FFFD, 2},
        {0x30000, 0x3FFFD, 2},
        // Neighbours that are neither.
        {0x05BE, 0x05BE, 1},
        {0x1160, 0x1160, 1},
        {0x2FFFE, 0x2FFFF, 1},
        {0x10FFFF, 0x10FFFF, 1},
    };
    // The assertion stops at the first wrong code point. A bad width for 0x20000 to 0x2FFFD thus
    // gives one message, not 65534.
    for (const WidthRange& test : cases)
        for (char32_t codePoint = test.first; codePoint <= test.last; ++codePoint)
            ASSERT_EQ(UnicodeCharWidth(codePoint), test.width) << std::hex << static_cast<uint32_t>(codePoint);
}

TEST(CharWidth, TablesAreSortedAndDoNotOverlap)
{
    for (const CodePointTable table : {ZeroWidthTable(), DoubleWidthTable()})
    {
        // An empty or badly cut table would pass the loops below without checking anything.
        ASSERT_GT(table.count, 100u);
        for (size_t i = 0; i < table.count; ++i)
        {
            ASSERT_LE(table.intervals[i].first, table.intervals[i].last) << i;
            if (i > 0)
            {
                // Strictly less: two intervals sharing one code point fail, while direct
                // neighbours such as 5..6 and 7..9 would pass.
                ASSERT_LT(table.intervals[i - 1].last, table.intervals[i].first) << i;
            }
        }
    }
    // Every interval's ends are found, which a bisection over an unsorted table would miss. Marks come
    // first, so a wide mark (U+3099) is 0.
    const auto linearFind = [](CodePointTable table, char32_t codePoint)
    {
        // A plain scan gives the right answer whatever the order of the rows, so it can judge the
        // lookup under test.
        for (size_t i = 0; i < table.count; ++i)
            if (codePoint >= table.intervals[i].first && codePoint <= table.intervals[i].last)
                return true;
        return false;
    };
    for (const CodePointTable table : {ZeroWidthTable(), DoubleWidthTable()})
        for (size_t i = 0; i < table.count; ++i)
            for (const char32_t codePoint : {table.intervals[i].first, table.intervals[i].last})
            {
                const int expected = linearFind(ZeroWidthTable(), codePoint) ? 0 : 2;
                ASSERT_EQ(UnicodeCharWidth(codePoint), expected) << std::hex << static_cast<uint32_t>(codePoint);
            }
}

TEST(CharWidth, Utf8CharWidthDecodesTheFirstCharacter)
{
    // Malformed bytes count as one column, not as an error, while empty input takes no column.
    // "Ab" gives 1, not 2, as the second character is not added.
    const std::pair<std::string_view, int> cases[] = {
        {"A", 1},
        {"\xE4\xB8\x80", 2},     // U+4E00
        {"\xCC\x81", 0},         // U+0301
        {"\x07", -1},            //
        {"\xF0\x9F\x98\x80", 2}, // U+1F600
        {"\xE4\xB8", 1},         // cut short: U+FFFD
        {"\xFF", 1},             // no lead byte: U+FFFD
        {"\xC0\x80", 1},         // overlong: U+FFFD
        {"", 0},
        {"Ab", 1},
    };
    for (const auto& [bytes, width] : cases)
        EXPECT_EQ(UTF8CharWidth(TUTF8Char(bytes)), width) << bytes;
}

} // namespace
