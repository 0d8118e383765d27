#include "foundation/EncodingConversion.h"

#include <gtest/gtest.h>

using namespace foundation;

namespace
{

TEST(EncodingConversionTest, ConvertsBetweenUtf8AndUtf16)
{
    EXPECT_EQ(Utf8ToUtf16("A€\xF0\x9F\x98\x80"), u"A€\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"A€\U0001F600"), "A€\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16(""), u"");
    // Bad input on either side becomes U+FFFD without losing what follows.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b\xE2\x82"),
              u"a\uFFFDb\uFFFD");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(Utf16ToUtf8(lone), "a\xEF\xBF\xBD"
                                 "b\xEF\xBF\xBD");
}

TEST(EncodingConversionTest, ConvertsTheSystemCodePages)
{
    if (AnsiCodePage() != 1252)
        GTEST_SKIP() << "the cases are written for a Western system";
    EXPECT_EQ(AnsiToUtf8("caf\xE9"), "café");
    EXPECT_EQ(Utf8ToAnsi("café"), "caf\xE9");
    EXPECT_EQ(SysToUtf8("\x80"), "€");
    EXPECT_EQ(Utf8ToSys("€ 日"), "\x80 ?");
    EXPECT_EQ(LanguageCode().size(), 2u);
}

TEST(EncodingConversionTest, OemConversionKeepsWhatItCannotConvert)
{
    const std::string oem = Utf8ToOem("Straße");
    EXPECT_NE(oem, "Straße");
    EXPECT_EQ(OemToUtf8(oem), "Straße");
    // A character that the OEM code page lacks: the UTF-8 text comes back as it was.
    EXPECT_EQ(Utf8ToOem("Straße 日本"), "Straße 日本");
    EXPECT_EQ(OemToUtf8(""), "");
    EXPECT_EQ(Utf8ToOem("plain"), "plain");
}

TEST(EncodingConversionTest, EnsuresUtf8)
{
    EXPECT_EQ(EnsureUtf8("café"), "café");
    EXPECT_EQ(EnsureUtf8("plain"), "plain");
    // Overlong forms and encoded surrogates are not UTF-8: the text is read as ANSI.
    EXPECT_EQ(EnsureUtf8("\xC0\xAF"), AnsiToUtf8("\xC0\xAF"));
    EXPECT_EQ(EnsureUtf8("\xED\xA0\x80"), AnsiToUtf8("\xED\xA0\x80"));
    if (AnsiCodePage() == 1252)
    {
        EXPECT_EQ(EnsureUtf8("caf\xE9"), "café");
    }
}

} // namespace
