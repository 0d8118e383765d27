/*
 * Checks line break detection, the joining of a range of lines, and that two new GUIDs differ.
 */
#include "foundation/TextUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using namespace foundation;
using rtl::TextLineBreakStyle;

TEST(TextUtilsTest, DetectsTheFirstLineBreak)
{
    // The first break decides, whatever follows. A CR as the last character counts as CR, and a
    // text without a break gives CRLF.
    const std::pair<const char*, TextLineBreakStyle> cases[] = {
        {"a\nb\r\n", TextLineBreakStyle::LF}, {"a\r\nb\n", TextLineBreakStyle::CRLF},
        {"a\rb\r\n", TextLineBreakStyle::CR}, {"a\r", TextLineBreakStyle::CR},
        {"abc", TextLineBreakStyle::CRLF},    {"", TextLineBreakStyle::CRLF},
        {"\n\r", TextLineBreakStyle::LF},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DetectLineBreakStyle(text), expected) << testing::PrintToString(text);
}

TEST(TextUtilsTest, TextRangeEndsEveryLineWithTheBreak)
{
    const std::vector<std::string> lines = {"a", "b", "c"};
    EXPECT_EQ(GetTextRange(lines, 0, 1, TextLineBreakStyle::LF), "a\nb\n");
    EXPECT_EQ(GetTextRange(lines, 1, 2, TextLineBreakStyle::CRLF), "b\r\nc\r\n");
    EXPECT_EQ(GetTextRange(lines, 2, 2, TextLineBreakStyle::CR), "c\r");
    // Both ends are clamped to the list: -5 becomes 0 and 9 becomes 2. A reversed range gives an
    // empty text.
    EXPECT_EQ(GetTextRange(lines, -5, 9, TextLineBreakStyle::LF), "a\nb\nc\n");
    EXPECT_EQ(GetTextRange(lines, 2, 1, TextLineBreakStyle::LF), "");
}

TEST(TextUtilsTest, NewGuidsDiffer)
{
    Guid a{};
    Guid b{};
    NewGuid(a);
    NewGuid(b);
    // Both start as zeros, so a call that left its argument untouched would show up as equal.
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
}

} // namespace
