/*
 * Checks the edit's caret, selection and line arithmetic on plain strings and numbers, without a
 * window. Positions count characters while the text is UTF-8, so two-byte letters appear among the
 * cases.
 */
#include "controls/LUXCDEditRules.h"
#include "platform/rtl/Utf8.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

// Every character 10 pixels wide, "W" 20.
int Width(std::string_view text)
{
    int width = 0;
    // Utf8Copy counts characters from 1, so the loop runs through the length itself.
    for (size_t i = 1; i <= rtl::Utf8Length(text); ++i)
        width += rtl::Utf8Copy(text, i, 1) == "W" ? 20 : 10;
    return width;
}

TEST(LUXCDEditRulesTest, ThePointChoosesTheNearestBoundary)
{
    struct Case
    {
        int x;
        const char* line;
        int expected;
    };
    // The boundaries of "aWb" lie at 0, 10, 30 and 40: inside the W the middle is 20, so 19 gives
    // 1 and 21 gives 2.
    const std::vector<Case> cases = {
        {-5, "abc", 0},
        {0, "abc", 0},
        {4, "abc", 0},
        {6, "abc", 1},
        {14, "abc", 1},
        {16, "abc", 2},
        {29, "abc", 3},
        {99, "abc", 3},
        {19, "aWb", 1},
        {21, "aWb", 2},
        {36, "aWb", 3},
        {0, "", 0},
        {9, "\xC3\xA4\xC3\xB6", 1},
        {19, "\xC3\xA4\xC3\xB6", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestBoundary(c.x, c.line, 0, &Width), c.expected) << c.x << " " << c.line;
    // Boundaries start at the left spacing.
    EXPECT_EQ(NearestBoundary(14, "abc", 5, &Width), 1);
    // With spacing 5 the boundaries are 5, 15, 25 and 35, so 14 and 16 both belong to 15.
    EXPECT_EQ(NearestBoundary(16, "abc", 5, &Width), 1);
}

TEST(LUXCDEditRulesTest, ColumnsSelectionsAndLines)
{
    EXPECT_EQ(CaretColumnForBoundary(1, 0, 5), 0);
    EXPECT_EQ(CaretColumnForBoundary(1, 5, 5), 5);
    EXPECT_EQ(CaretColumnForBoundary(3, 2, 1), 3);

    EXPECT_EQ(SelectedCharacters("Archive", 2, 3), "chi");
    // A negative length reaches back from the start: 5 and -3 cover characters 2 to 4.
    EXPECT_EQ(SelectedCharacters("Archive", 5, -3), "chi");
    EXPECT_EQ(SelectedCharacters("Archive", 2, 0), "");
    EXPECT_EQ(SelectedCharacters("Archive", 0, 99), "Archive");
    EXPECT_EQ(SelectedCharacters("\xC3\xA4\xC3\xB6x", 1, 1), "\xC3\xB6");
    EXPECT_EQ(SelectedCharacters("", 1, 0), "");

    EXPECT_EQ(SplitEditLines("one\r\ntwo\nthree\rfour\r\n"), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_TRUE(SplitEditLines("").empty());

    EXPECT_EQ(LineAtY(10, 3, 16, 1, 1), 0);
    EXPECT_EQ(LineAtY(40, 3, 16, 3, 5), 2);
    EXPECT_EQ(LineAtY(400, 3, 16, 3, 2), 1);
    EXPECT_EQ(LineAtY(-9, 3, 16, 3, 2), 0);
    // Without lines there is none to clamp to.
    EXPECT_EQ(LineAtY(10, 3, 16, 0, 0), -1);
}

} // namespace
} // namespace controls
