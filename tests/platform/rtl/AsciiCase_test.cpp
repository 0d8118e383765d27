#include "platform/rtl/AsciiCase.h"

#include <gtest/gtest.h>

namespace
{

TEST(AsciiCaseTest, OnlyAsciiLettersChange)
{
    EXPECT_EQ(rtl::AsciiLowerCase("ISO-8859-1 Az@[`{"), "iso-8859-1 az@[`{");
    EXPECT_EQ(rtl::AsciiLowerCase("\xC3\x84\xC3\xA4 \xD0\x96"), "\xC3\x84\xC3\xA4 \xD0\x96"); // Ää Ж stay
    EXPECT_EQ(rtl::AsciiLowerCase(""), "");
    EXPECT_EQ(rtl::AsciiLowerCase('Q'), 'q');
    EXPECT_EQ(rtl::AsciiLowerCase('\xC4'), '\xC4');
}

TEST(AsciiCaseTest, EqualsIgnoringAsciiCase)
{
    EXPECT_TRUE(rtl::EqualsIgnoringAsciiCase("UTF-8", "utf-8"));
    EXPECT_TRUE(rtl::EqualsIgnoringAsciiCase("", ""));
    EXPECT_FALSE(rtl::EqualsIgnoringAsciiCase("utf-8", "utf-8 "));
    EXPECT_FALSE(rtl::EqualsIgnoringAsciiCase("[", "{")) << "not a letter";
    EXPECT_FALSE(rtl::EqualsIgnoringAsciiCase("\xC3\x84", "\xC3\xA4")) << "Ä is not ASCII";
}

} // namespace
