/*
 * Pins small string helpers by example: searching, splitting and joining, line handling, octal
 * numbers, time stamps, fixed buffers and string arrays. The search functions count positions from
 * 1 and mostly return 0 for not found, while array indices start at 0. Some helpers count code
 * points and others bytes, which the examples with two-byte letters bring out. Each test stands
 * alone and shares no state with the others.
 */
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace foundation;

TEST(StringUtilsTest, PrefixAndSuffix)
{
    EXPECT_TRUE(HasPrefix("abc", "ab"));
    EXPECT_TRUE(HasPrefix("abc", "abc"));
    // An empty prefix does not match, unlike std::string::starts_with. HasSuffix keeps the same
    // rule.
    EXPECT_FALSE(HasPrefix("abc", ""));
    EXPECT_FALSE(HasPrefix("ab", "abc"));
    EXPECT_FALSE(HasPrefix("abc", "AB"));
    EXPECT_TRUE(HasSuffix("abc", "bc"));
    EXPECT_FALSE(HasSuffix("abc", ""));
    EXPECT_FALSE(HasSuffix("bc", "abc"));
}

TEST(StringUtilsTest, CharacterSearches)
{
    EXPECT_TRUE(ContainsAnyChar("a;b", ",;"));
    EXPECT_FALSE(ContainsAnyChar("ab", ",;"));
    EXPECT_FALSE(ContainsAnyChar("ab", ""));
    EXPECT_EQ(CountCharOccurrences('a', "banana"), 3u);
    // The start position is included in the search: from 2 the "a" at 2 is found, from 3 the one
    // at 4. A start behind the end, 7 in a text of 6, gives 0.
    EXPECT_EQ(CharPosFrom('a', "banana", 1), 2u);
    EXPECT_EQ(CharPosFrom('a', "banana", 2), 2u);
    EXPECT_EQ(CharPosFrom('a', "banana", 3), 4u);
    EXPECT_EQ(CharPosFrom('a', "banana", 7), 0u);
    EXPECT_EQ(CharPosFrom('x', "banana", 1), 0u);
}

TEST(StringUtilsTest, FindDelimiterPosCountsCodePoints)
{
    // "é" is two bytes: positions are code points.
    const std::string text = "\xC3\xA9\\b\\c";
    // The code points are é, \, b, \, c at 1 to 5. Counted in bytes, the first delimiter would be
    // at 3 and not at 2.
    EXPECT_EQ(FindDelimiterPos("\\", text, 0), 2u);
    EXPECT_EQ(FindDelimiterPos("\\", text, 3), 4u);
    EXPECT_EQ(FindDelimiterPos("\\", text, 5), 6u); // not found: length + 1
    // Searching backward returns 0 when nothing is found, while searching forward returns length +
    // 1. Callers must test for the value that fits the direction.
    EXPECT_EQ(FindDelimiterPos("\\", text, 5, ScanDirection::Backward), 4u);
    EXPECT_EQ(FindDelimiterPos("\\", text, 3, ScanDirection::Backward), 2u);
    EXPECT_EQ(FindDelimiterPos("\\", text, 1, ScanDirection::Backward), 0u);
    EXPECT_EQ(FindDelimiterPos("/\\", "", 0), 1u);
}

TEST(StringUtilsTest, LastPosWide)
{
    EXPECT_EQ(LastPosWide(u"a", u"abca"), 4u);
    EXPECT_EQ(LastPosWide(u"a", u"a"), 1u);
    // The result is where the last match starts: "bc" occurs at 2 and 4.
    EXPECT_EQ(LastPosWide(u"bc", u"abcbc"), 4u);
    EXPECT_EQ(LastPosWide(u"x", u"abc"), 0u);
    EXPECT_EQ(LastPosWide(u"", u"abc"), 0u);
    EXPECT_EQ(LastPosWide(u"abcd", u"abc"), 0u);
    EXPECT_EQ(LastPosWide(L"a", L"ba"), 2u);
}

TEST(StringUtilsTest, AppendWithSeparator)
{
    std::string text;
    AppendWithSeparator(text, "a", ", ");
    // An empty part adds neither text nor separator, so no ", , " can arise. The first part gets
    // no separator in front.
    AppendWithSeparator(text, "", ", ");
    AppendWithSeparator(text, "b", ", ");
    EXPECT_EQ(text, "a, b");
    AppendWithSeparatorChar(text, "c", ';');
    EXPECT_EQ(text, "a, b;c");
}

TEST(StringUtilsTest, LineBreaks)
{
    EXPECT_EQ(StripTrailingLineBreak("a\n", LineBreak::Lf), "a");
    EXPECT_EQ(StripTrailingLineBreak("a\r\n", LineBreak::CrLf), "a");
    EXPECT_EQ(StripTrailingLineBreak("a\r", LineBreak::Cr), "a");
    EXPECT_EQ(StripTrailingLineBreak("", LineBreak::CrLf), "");

    // Breaks go only between pieces: seven characters give 3 + 3 + 1, and six give two lines with
    // no break at the end.
    EXPECT_EQ(BreakTextIntoLines("abcdefg", 3), "abc\r\ndef\r\ng");
    EXPECT_EQ(BreakTextIntoLines("abcdef", 3), "abc\r\ndef");
    EXPECT_EQ(BreakTextIntoLines("", 3), "");
    // The width counts code points, so a two-byte letter is never cut in half.
    EXPECT_EQ(BreakTextIntoLines("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9\r\n\xC3\xA9");
    // A width of 0 leaves the text whole instead of cutting it into endless empty pieces.
    EXPECT_EQ(BreakTextIntoLines("abc", 0), "abc");
}

TEST(StringUtilsTest, ExtractNextLineOnGrowingBuffer)
{
    std::string buffer = "one\r\ntwo\rthree\nfour";
    std::string line;
    // Counts from 1 and moves behind each break: 1, then 6 after "one" and CRLF, 10 after "two"
    // and CR, 16 after "three" and LF.
    size_t position = 1;
    ASSERT_TRUE(ExtractNextLine(buffer, line, position));
    EXPECT_EQ(line, "one");
    EXPECT_EQ(position, 6u);
    ASSERT_TRUE(ExtractNextLine(buffer, line, position));
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(ExtractNextLine(buffer, line, position));
    EXPECT_EQ(line, "three");
    // A last line without a break waits for more text.
    EXPECT_FALSE(ExtractNextLine(buffer, line, position));
    // A failed call leaves the position where it was, so the caller can append more text and try
    // again from the same place.
    EXPECT_EQ(position, 16u);
    buffer += "\n";
    ASSERT_TRUE(ExtractNextLine(buffer, line, position));
    EXPECT_EQ(line, "four");
    // Behind the last of the 20 bytes the position is 21, and the next call finds nothing.
    EXPECT_EQ(position, buffer.size() + 1);
    EXPECT_FALSE(ExtractNextLine(buffer, line, position));

    position = 1;
    ASSERT_TRUE(ExtractNextLine("\n", line, position));
    EXPECT_EQ(line, "");
    position = 1;
    EXPECT_FALSE(ExtractNextLine("x", line, position));
    // Positions start at 1, so 0 is refused even though the text holds a complete line.
    position = 0;
    EXPECT_FALSE(ExtractNextLine("a\n", line, position));
}

TEST(StringUtilsTest, SemicolonListAndSplitToArray)
{
    StringArray list{"old"};
    // The old content is replaced, not added to. An empty item in the middle is kept, but a
    // separator at the end starts no further item.
    SemicolonListToStrings("a;;b;", list);
    EXPECT_EQ(list, (StringArray{"a", "", "b"}));
    SemicolonListToStrings("", list);
    EXPECT_TRUE(list.empty());

    EXPECT_EQ(SplitToArray("a,,b,", ','), (StringArray{"a", "", "b"}));
    EXPECT_EQ(SplitToArray(",a", ','), (StringArray{"", "a"}));
    EXPECT_EQ(SplitToArray("", ','), StringArray{});
}

TEST(StringUtilsTest, BuildDialogFilter)
{
    EXPECT_EQ(BuildDialogFilter({"Text", "*.txt", "All", "*.*"}), "Text|*.txt|All|*.*");
    // Entries are taken in pairs of name and mask; a last one without a partner is dropped.
    EXPECT_EQ(BuildDialogFilter({"Text", "*.txt", "odd"}), "Text|*.txt");
    EXPECT_EQ(BuildDialogFilter({}), "");
}

TEST(StringUtilsTest, OctalNumbers)
{
    EXPECT_EQ(IntToOctalStr(0), "0");
    EXPECT_EQ(IntToOctalStr(0755), "755");
    EXPECT_EQ(IntToOctalStr(8), "10");
    EXPECT_EQ(OctalStrToInt("755"), 0755u);
    EXPECT_EQ(OctalStrToInt(""), 0u);
    // 1 * 8 + 9 = 17.
    EXPECT_EQ(OctalStrToInt("19"), 17u); // digits 8 and 9 are read, not rejected
    EXPECT_THROW(OctalStrToInt("7a"), ConvertError);
    EXPECT_THROW(OctalStrToInt("-1"), ConvertError);
    // Thirty octal digits of 7 need 90 bits, so the value overflows and throws instead of wrapping
    // round.
    EXPECT_THROW(OctalStrToInt(std::string(30, '7')), ConvertError);
}

TEST(StringUtilsTest, DateTimeStamp)
{
    // 2024-03-05 06:07:08 is day 45356 after 1899-12-30.
    const double dateTime = 45356.0 + (6 * 3600 + 7 * 60 + 8) / 86400.0;
    EXPECT_EQ(DateTimeStamp(dateTime), "2024-03-05@06-07-08");
    EXPECT_EQ(DateTimeStamp(0), "1899-12-30@00-00-00");
    // 1e-9 days is about 86 microseconds before midnight. Rounding to whole seconds must carry
    // into the date, or the time would read 24:00:00.
    EXPECT_EQ(DateTimeStamp(2.0 - 1e-9), "1900-01-01@00-00-00"); // rounds up to the next day
    // A value that is no date gives the same text as 0.
    EXPECT_EQ(DateTimeStamp(std::numeric_limits<double>::infinity()), "1899-12-30@00-00-00");
}

TEST(StringUtilsTest, WideStrToBuffer)
{
    char16_t buffer[8];
    WideStrToBuffer(buffer, u"abc");
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // The length must be given, since a literal alone would end at its NUL. Reading the buffer
    // back stops at that NUL too, hence "ab".
    WideStrToBuffer(buffer, std::u16string_view(u"ab\0cd", 5));
    EXPECT_EQ(std::u16string(buffer), u"ab");

    // Filled with x so that no terminator is there by chance. The limit of 3 does not count the
    // terminator, which takes the fourth element.
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    WideStrToBufferN(small, u"abcdef", 3);
    EXPECT_EQ(std::u16string(small), u"abc");
    wchar_t wide[4];
    WideStrToBufferN(wide, L"ab", 3);
    EXPECT_EQ(std::wstring(wide), L"ab");
}

TEST(StringUtilsTest, StringArrays)
{
    StringArray array = CopyToStringArray({"a", "b"});
    AddToStringArray(array, "c");
    EXPECT_EQ(array, (StringArray{"a", "b", "c"}));

    // Only an empty string at the end is dropped; one at the front stays.
    EXPECT_EQ(StringsToArray({"x", "y", ""}), (StringArray{"x", "y"}));
    EXPECT_EQ(StringsToArray({"", "y"}), (StringArray{"", "y"}));
    StringArray list{"old"};
    ArrayToStrings(array, list);
    EXPECT_EQ(list, array);

    EXPECT_TRUE(StringArraysEqual({"a", "b"}, {"a", "b"}));
    EXPECT_FALSE(StringArraysEqual({"a", "b"}, {"a", "B"}));
    EXPECT_FALSE(StringArraysEqual({"a"}, {"a", "b"}));

    EXPECT_TRUE(StringArrayHasPrefix({"a", "b", "c"}, {"a", "b"}));
    EXPECT_FALSE(StringArrayHasPrefix({"a"}, {"a", "b"}));
    // With Allowed, an array shorter than the prefix matches if the items it has agree, so {"a"}
    // passes and {"x"} does not.
    EXPECT_TRUE(StringArrayHasPrefix({"a"}, {"a", "b"}, ShorterArray::Allowed));
    EXPECT_FALSE(StringArrayHasPrefix({"x"}, {"a", "b"}, ShorterArray::Allowed));
    EXPECT_TRUE(StringArrayHasPrefix({"a"}, {}));

    EXPECT_TRUE(StringInArray(array, "b"));
    EXPECT_FALSE(StringInArray(array, "B"));
    EXPECT_TRUE(AnyStringInArray(array, {"x", "c"}));
    EXPECT_FALSE(AnyStringInArray(array, {"x", "y"}));

    DeleteStringArrayItem(array, 1);
    EXPECT_EQ(array, (StringArray{"a", "c"}));
    // Two items are left, so index 2 is just past the end and throws. Removing a value that is
    // absent, as below, changes nothing.
    EXPECT_THROW(DeleteStringArrayItem(array, 2), std::out_of_range);
    RemoveFromStringArray(array, "z");
    RemoveFromStringArray(array, "a");
    EXPECT_EQ(array, StringArray{"c"});
}

TEST(StringUtilsTest, SetNameValueAndJoin)
{
    StringArray array{"ab=0", "a=1", "a=2"};
    // The whole name up to "=" must match, so "ab=0" is passed over, and only the first "a" is
    // changed. A name not found is appended, as "b=" shows.
    SetNameValueInArray(array, "a", "9");
    EXPECT_EQ(array, (StringArray{"ab=0", "a=9", "a=2"}));
    SetNameValueInArray(array, "b", "");
    EXPECT_EQ(array.back(), "b=");

    // Empty items are skipped, so no double space appears.
    EXPECT_EQ(JoinArrayWithSpaces({"a", "", "b", "c"}), "a b c");
    EXPECT_EQ(JoinArrayWithSpaces({}), "");
}

TEST(StringUtilsTest, CodePointHelpersStepOverInvalidBytes)
{
    EXPECT_EQ(CodePointCount("a\xC3\xA9\xE2\x82\xAC"), 3u);
    // A three-byte sequence cut off after two bytes counts as one code point.
    EXPECT_EQ(CodePointCount("\xE2\x82"), 1u);
    // Two code points, "a" and é, take 1 + 2 = 3 bytes. Asking for more code points than there are
    // gives the length of the text.
    EXPECT_EQ(CodePointOffset("a\xC3\xA9z", 2), 3u);
    EXPECT_EQ(CodePointOffset("ab", 5), 2u);
}

} // namespace
