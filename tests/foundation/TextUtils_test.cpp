#include "foundation/TextUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using namespace foundation;

TEST(TextUtilsTest, DetectsTheFirstLineBreak)
{
    const std::pair<const char*, TextLineBreakStyle> cases[] = {
        {"a\nb\r\n", TextLineBreakStyle::Lf}, {"a\r\nb\n", TextLineBreakStyle::CrLf},
        {"a\rb\r\n", TextLineBreakStyle::Cr}, {"a\r", TextLineBreakStyle::Cr},
        {"abc", TextLineBreakStyle::CrLf},    {"", TextLineBreakStyle::CrLf},
        {"\n\r", TextLineBreakStyle::Lf},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DetectLineBreakStyle(text), expected) << testing::PrintToString(text);
}

TEST(TextUtilsTest, TextRangeEndsEveryLineWithTheBreak)
{
    const std::vector<std::string> lines = {"a", "b", "c"};
    EXPECT_EQ(GetTextRange(lines, 0, 1, TextLineBreakStyle::Lf), "a\nb\n");
    EXPECT_EQ(GetTextRange(lines, 1, 2, TextLineBreakStyle::CrLf), "b\r\nc\r\n");
    EXPECT_EQ(GetTextRange(lines, 2, 2, TextLineBreakStyle::Cr), "c\r");
    EXPECT_EQ(GetTextRange(lines, -5, 9, TextLineBreakStyle::Lf), "a\nb\nc\n");
    EXPECT_EQ(GetTextRange(lines, 2, 1, TextLineBreakStyle::Lf), "");
}

TEST(TextUtilsTest, NewGuidsDiffer)
{
    Guid a{};
    Guid b{};
    NewGuid(a);
    NewGuid(b);
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
}

} // namespace
