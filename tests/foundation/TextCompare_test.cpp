/*
 * Runs CompareTextByOptions over a table of text pairs, each in both directions, and checks only
 * the sign of the result. The table is compared with NoLocale, so its outcomes don't depend on the
 * system's language settings. The later tests cover an unknown case mode, a stand-alone locale
 * function with a fixed answer, and the locale used when the last argument is left out.
 */
#include "foundation/TextCompare.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using namespace foundation;

// A locale that never answers: the natural comparison of the unit itself decides, on every system.
std::optional<int> NoLocale(std::string_view, std::string_view, CollationOptions)
{
    return std::nullopt;
}

struct CompareCase
{
    const char* a;
    const char* b;
    bool natural;
    bool special;
    CaseSensitivity mode;
    // The sign for a against b: -1 when a sorts first, 0 when they are equal, 1 when b sorts
    // first.
    int expected;
};

class CompareTextTest : public testing::TestWithParam<CompareCase>
{
};

TEST_P(CompareTextTest, OrdersByOptions)
{
    const CompareCase& c = GetParam();
    const int forward = CompareTextByOptions(c.a, c.b, c.natural, c.special, c.mode, NoLocale);
    const int backward = CompareTextByOptions(c.b, c.a, c.natural, c.special, c.mode, NoLocale);
    // Reduces a result of any size to its sign, so 7 counts as 1 and -3 as -1.
    EXPECT_EQ((forward > 0) - (forward < 0), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    // Swapping the texts must flip the sign. An order that fails this would make a sort
    // unpredictable.
    EXPECT_EQ((backward > 0) - (backward < 0), -c.expected) << '"' << c.b << "\" vs \"" << c.a << '"';
}

constexpr auto kIgnore = CaseSensitivity::IgnoreCase;
constexpr auto kRespect = CaseSensitivity::RespectCase;
constexpr auto kBytes = CaseSensitivity::ByteValues;

// The 21-digit pair doesn't fit in 64 bits, so runs of digits can't simply be parsed into an
// integer. In the U+1F600 pair the natural comparison sees the surrogate 0xD83D, which is below
// 0xFF61, while the plain one sees the bytes 0xF0 and 0xEF, which order the other way round.
// "a--b" sorts before "a-b" because its second dash meets a letter.
const CompareCase kCompareCases[] = {
    // Plain comparisons.
    {"File", "file", false, false, kIgnore, 0},
    {"abc", "ABD", false, false, kIgnore, -1},
    {"File", "file", false, false, kRespect, -1},
    {"file10", "file9", false, false, kBytes, -1},
    {"\xD0\x9F", "\xD0\xBF", false, false, kIgnore, 0}, // П and п
    // Numbers by value.
    {"file9", "file10", true, false, kIgnore, -1},
    {"file007", "file7", true, false, kIgnore, 0},
    {"x2y", "x10a", true, false, kIgnore, -1},
    {"10", "9", true, false, kIgnore, 1},
    {"a10b2", "a10b10", true, false, kRespect, -1},
    {"a0000000000000000000000001", "a2", true, false, kIgnore, -1},
    {"a123456789012345678901", "a123456789012345678900", true, false, kIgnore, 1},
    {"File9", "file10", true, false, kIgnore, -1},
    {"Abc", "abc", true, false, kRespect, -1},
    // A number against a word at the start compares as words.
    {"1a", "a", true, false, kIgnore, -1},
    // A text that has ended sorts before digits, digits before the rest.
    {"abc", "abc1", true, false, kIgnore, -1},
    {"abc1", "abcd", true, false, kIgnore, -1},
    // Punctuation first.
    {"_a", "a", false, true, kIgnore, -1},
    {"_b", "a", true, true, kIgnore, -1},
    {"a-b", "a_b", false, true, kIgnore, -1},
    {"a--b", "a-b", false, true, kIgnore, -1},
    {"a b", "ab", false, true, kIgnore, -1},
    {"a.txt", "a1.txt", true, true, kIgnore, 1},
    // Byte values inside natural runs are UTF-16 code units: U+FF61 sorts after U+1F600.
    {"\xEF\xBD\xA1", "\xF0\x9F\x98\x80", true, false, kBytes, 1},
    {"\xEF\xBD\xA1", "\xF0\x9F\x98\x80", false, false, kBytes, -1},
    // An empty text sorts first, also against punctuation.
    {"", "", true, true, kIgnore, 0},
    {"", "a", true, false, kIgnore, -1},
    {"", "_a", true, true, kIgnore, -1},
    // Bytes that are not UTF-8 still order.
    {"a\xFF", "a\xFE", true, false, kBytes, 0},
    {"a\xFF", "a\xFE", true, false, kIgnore, 1},
};

// Cases are named by their index, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, CompareTextTest, testing::ValuesIn(kCompareCases));

TEST(CompareTextTest, RejectsAnUnknownCaseMode)
{
    try
    {
        CompareTextByOptions("a", "b", false, false, static_cast<CaseSensitivity>(3));
        // Reached only when nothing was thrown; it records the failure and leaves the test.
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Invalid CaseSensitivity parameter");
    }
    // Natural and punctuation order are on here, so the mode is checked on that route as well.
    EXPECT_THROW(CompareTextByOptions("a", "b", true, true, static_cast<CaseSensitivity>(-1)), std::invalid_argument);
}

// Answers only when digits are to be compared as numbers. The 7 shows whether the caller reduces
// the answer to 1.
std::optional<int> DigitLocale(std::string_view, std::string_view, CollationOptions options)
{
    if (options.digitsAsNumbers)
        return 7;
    return std::nullopt;
}

TEST(CompareTextTest, AskTheLocaleFirstExceptForByteValues)
{
    EXPECT_EQ(CompareTextByOptions("b", "a", true, false, kIgnore, DigitLocale), 1);
    // "a" against "b" gives 1 only because the locale said so; with byte values, below, the
    // locale's answer is not used and the result is -1.
    EXPECT_EQ(CompareTextByOptions("a", "b", true, false, kRespect, DigitLocale), 1);
    EXPECT_EQ(CompareTextByOptions("a", "b", true, false, kBytes, DigitLocale), -1);
}

TEST(CompareTextTest, SystemLocaleSortsNumbersByValue)
{
    EXPECT_LT(CompareTextByOptions("file9", "file10", true, false, kIgnore), 0);
    EXPECT_EQ(CompareTextByOptions("FILE", "file", false, false, kIgnore), 0);
    // The number outweighs the case: 10 against 9 decides, although the words differ in their
    // first letter's case.
    EXPECT_GT(CompareTextByOptions("file10", "File9", true, false, kRespect), 0);
}

} // namespace
