/*
 * Exercises the UTF-8 helpers from single characters up to whole-string conversion. A table fixes
 * what the decoder returns for good and broken sequences, and the decoder then serves to verify
 * the encoder over the whole code space. The position tests share kMixed, in which byte offsets
 * and character numbers soon drift apart, so mixing up the two units shows. Broken input is
 * expected to yield a replacement character or a shorter count, not an exception.
 */
#include "platform/rtl/Utf8.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

struct DecodeCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Built from a string literal, so a case holding a zero byte would be cut short there.
    std::string bytes;
    uint32_t codePoint;
    // Bytes consumed, also for invalid input: a caller steps on by this amount.
    size_t length;
    bool valid;
};

class Utf8DecodeTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(Utf8DecodeTest, DecodesFirstCharacter)
{
    const DecodeCase& c = GetParam();
    const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(c.bytes);
    EXPECT_EQ(static_cast<uint32_t>(decoded.codePoint), c.codePoint);
    EXPECT_EQ(decoded.length, c.length);
    EXPECT_EQ(decoded.valid, c.valid);
}

// Invalid input consumes only what could still have begun a character. E2 82 is a proper start of
// a three-byte sequence and goes as one unit of 2, while E0 80 is already wrong at its second
// byte, so only the lead is taken. F4 90 80 80 would be 0x110000, one past the last code point.
const DecodeCase kDecodeCases[] = {
    {"Ascii", "A", U'A', 1, true},
    {"TwoBytes", "\xC3\xA9", 0xE9, 2, true},
    {"ThreeBytes", "\xE2\x82\xAC", 0x20AC, 3, true},
    {"FourBytes", "\xF0\x9F\x98\x80", 0x1F600, 4, true},
    {"LastScalar", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
    {"OverlongTwo", "\xC0\xAF", 0xFFFD, 1, false},
    {"OverlongThree", "\xE0\x80\xAF", 0xFFFD, 1, false},
    {"OverlongFour", "\xF0\x80\x80\xAF", 0xFFFD, 1, false},
    {"EncodedSurrogate", "\xED\xA0\x80", 0xFFFD, 1, false},
    {"AboveMaximum", "\xF4\x90\x80\x80", 0xFFFD, 1, false},
    {"LoneContinuation", "\x80", 0xFFFD, 1, false},
    {"TruncatedKeepsPrefix", "\xE2\x82", 0xFFFD, 2, false},
    {"BrokenByAscii", "\xE2\x82\x41", 0xFFFD, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Table, Utf8DecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(Utf8Test, ValidityOfWholeStrings)
{
    EXPECT_TRUE(rtl::IsValidUtf8(""));
    // The "e" is spelt \x65 because a hex escape takes in every hex digit after it: "\x9Fe" would
    // be a single, too large escape.
    EXPECT_TRUE(rtl::IsValidUtf8("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(rtl::IsValidUtf8("ok\xC3"));
    // These bytes would decode to 0xDFFF, the last surrogate.
    EXPECT_FALSE(rtl::IsValidUtf8("\xED\xBF\xBF"));
}

TEST(Utf8Test, EncodeRoundTripsEveryScalarValue)
{
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp)
    {
        // Surrogates are no scalar values and come back as U+FFFD, so they cannot round-trip.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::string encoded;
        rtl::AppendUtf8(encoded, cp);
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(encoded);
        // An assertion that ends the test at once, as a broken encoder could otherwise report over
        // a million failures.
        ASSERT_TRUE(decoded.valid) << std::hex << static_cast<uint32_t>(cp);
        ASSERT_EQ(static_cast<uint32_t>(decoded.codePoint), static_cast<uint32_t>(cp));
        ASSERT_EQ(decoded.length, encoded.size());
    }
}

TEST(Utf8Test, SurrogatesEncodeAsReplacement)
{
    std::string encoded;
    rtl::AppendUtf8(encoded, 0xD800);
    EXPECT_EQ(encoded, "\xEF\xBF\xBD");
}

} // namespace

namespace
{

// "aé€😀b": characters of 1, 2, 3, 4 and 1 bytes.
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                           "b";

// kMixed: a (0), é (1-2), € (3-5), 😀 (6-9), b (10).
TEST(Utf8PositionTest, FitBytesCutsOnlyBetweenCharacters)
{
    // Pairs of a byte budget and the length that fits. The emoji fills bytes 6 to 9, so budgets 6
    // to 9 all give 6 and only 10 lets it in; 50 is capped at the size, 11.
    const std::pair<size_t, size_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3},   {4, 3},   {5, 3},
                                               {6, 6}, {7, 6}, {9, 6}, {10, 10}, {11, 11}, {50, 11}};
    for (const auto& [maxBytes, fit] : cases)
        EXPECT_EQ(rtl::Utf8FitBytes(kMixed, maxBytes), fit) << maxBytes;
    // Stray continuation bytes are characters of their own; a lead whose sequence ends early is cut off.
    EXPECT_EQ(rtl::Utf8FitBytes("\x80\x80\x80\x80\x80", 4), 4u);
    EXPECT_EQ(rtl::Utf8FitBytes("ab\xE2\x82", 3), 2u);
}

TEST(Utf8PositionTest, CountsAndCopiesByCharacters)
{
    EXPECT_EQ(rtl::Utf8Length(kMixed), 5u);
    EXPECT_EQ(rtl::Utf8Length(""), 0u);
    // An invalid byte counts as one character, so a scan always ends.
    EXPECT_EQ(rtl::Utf8Length("a\xFF\xC3"), 3u);
    // Characters are numbered from 1. The third starts after 1 + 2 bytes, so number and offset
    // agree here by chance.
    EXPECT_EQ(rtl::Utf8CharStart(kMixed, 3), 3u);
    // A number past the last character gives the end of the text.
    EXPECT_EQ(rtl::Utf8CharStart(kMixed, 9), kMixed.size());
    EXPECT_EQ(rtl::Utf8Copy(kMixed, 2, 2), "\xC3\xA9\xE2\x82\xAC");
    // A start of 0 is taken as 1.
    EXPECT_EQ(rtl::Utf8Copy(kMixed, 0, 1), "a");
    EXPECT_EQ(rtl::Utf8Copy(kMixed, 4, 100), "\xF0\x9F\x98\x80"
                                             "b");
    EXPECT_EQ(rtl::Utf8Copy(kMixed, 7, 1), "");
}

TEST(Utf8PositionTest, PosCountsCharactersFromOne)
{
    // The letter sits at byte 10 but is character 5.
    EXPECT_EQ(rtl::Utf8Pos("b", kMixed), 5u);
    EXPECT_EQ(rtl::Utf8Pos("\xE2\x82\xAC", kMixed), 3u);
    EXPECT_EQ(rtl::Utf8Pos("a", kMixed, 2), 0u);
    EXPECT_EQ(rtl::Utf8Pos("x", kMixed), 0u);
    // An empty search text is not found, rather than found at the start.
    EXPECT_EQ(rtl::Utf8Pos("", kMixed), 0u);
    // The search starts at character 2, so the match at 1 is passed over.
    EXPECT_EQ(rtl::Utf8Pos("ab", "abab", 2), 3u);
}

TEST(Utf8ConversionTest, RoundTripsAndReplacesBrokenInput)
{
    const std::u16string wide = rtl::Utf8ToUtf16(kMixed);
    EXPECT_EQ(wide, u"a\u00E9\u20AC\U0001F600b");
    EXPECT_EQ(rtl::Utf16ToUtf8(wide), kMixed);
    EXPECT_EQ(rtl::Utf8ToUtf16("a\xFF"), u"a\uFFFD");
    const char16_t loneSurrogate[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(rtl::Utf16ToUtf8(loneSurrogate), "x\xEF\xBF\xBDy");

    // Into a text that held something longer: nothing of it stays, before or after an ASCII run.
    std::string reused = "a much longer text than any of these";
    const struct
    {
        std::u16string_view wide;
        std::string_view utf8;
    } cases[] = {{u"document 12.txt", "document 12.txt"},
                 {u"ab\u00E9\U0001F600", "ab\xC3\xA9\xF0\x9F\x98\x80"},
                 {std::u16string_view(loneSurrogate, 2), "x\xEF\xBF\xBD"},
                 {u"\u20ACz", "\xE2\x82\xACz"},
                 {u"", ""}};
    for (const auto& c : cases)
    {
        // The same string is overwritten on each pass, so a case also has to clear what the one
        // before it left.
        rtl::AssignUtf16ToUtf8(reused, c.wide);
        EXPECT_EQ(reused, c.utf8);
    }
}

// The system's wide strings: what every file name and message passes through on its way to the system.
TEST(Utf8ConversionTest, WideStringsReplaceBrokenInputToo)
{
    EXPECT_EQ(rtl::Utf8ToWide(kMixed), L"a\u00E9\u20AC\U0001F600b");
    EXPECT_EQ(rtl::WideToUtf8(rtl::Utf8ToWide(kMixed)), kMixed);
    // An incomplete E2 82 becomes one replacement, but C0 AF gives two and the encoded surrogate
    // three, hence five after the "b".
    EXPECT_EQ(rtl::Utf8ToWide("a\xE2\x82"
                              "b\xC0\xAF\xED\xA0\x80"),
              L"a\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(rtl::Utf8ToWide(""), L"");
    const wchar_t loneSurrogates[] = {static_cast<wchar_t>(0xDC00), L'x', static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(rtl::WideToUtf8(loneSurrogates), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

} // namespace
