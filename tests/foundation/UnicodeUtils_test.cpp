/*
 * Checks the UTF-8 stepping functions, the UTF-16 and UCS-4 conversions, and the two ways of
 * cleaning broken UTF-8. The stepping and UTF-16 decoding tests run over tables whose case name is
 * printed on failure; the others state their inputs in place. Much of the input is broken on
 * purpose, because the functions differ in what they make of it: a replacement character, a
 * question mark, a marker byte, the raw byte value or nothing.
 */
#include "foundation/UnicodeUtils.h"

#include <gtest/gtest.h>

using namespace foundation;

namespace
{

struct SequenceCase
{
    const char* name;
    std::string bytes; // the buffer; forward cases start at its first byte, backward ones end at its end
    size_t length;
    // How many bytes belong to the broken stretch; 0 when the sequence is whole or the buffer is
    // empty.
    size_t invalid;
};

// 0xE2 announces three bytes. With only two present the step is 1 and both count as invalid,
// whether the buffer ends there or a letter follows. The five- and seven-byte forms pass as whole,
// so this function judges structure and not whether the character exists.
const SequenceCase kForward[] = {
    {"Ascii", "A", 1, 0},
    {"Euro", "\xE2\x82\xAC", 3, 0},
    {"CutByBuffer", "\xE2\x82", 1, 2},
    {"BrokenByAscii",
     "\xE2\x82"
     "b",
     1, 2},
    {"StrayContinuation", "\x82", 1, 1},
    {"ByteFF", "\xFF\x80", 1, 1},
    {"FiveByteForm", "\xF8\x80\x80\x80\x80", 5, 0},
    {"SevenByteForm", "\xFE\x80\x80\x80\x80\x80\x80", 7, 0},
    {"Empty", "", 0, 0},
};

TEST(UnicodeUtilsTest, Utf8SequenceLengthForward)
{
    for (const SequenceCase& c : kForward)
    {
        // No case expects 99, so the check fails if the function leaves the count unset.
        size_t invalid = 99;
        EXPECT_EQ(Utf8SequenceLength(c.bytes.data(), c.bytes.size(), invalid), c.length) << c.name;
        EXPECT_EQ(invalid, c.invalid) << c.name;
    }
    size_t invalid = 99;
    EXPECT_EQ(Utf8SequenceLength(nullptr, 5, invalid), 0u);
    EXPECT_EQ(invalid, 0u);
}

// Going backwards, the continuation bytes are gathered until another byte turns up. 0xC3 announces
// two bytes, but with two continuations there are three, so all three count as invalid. The 'a'
// before a stray 0x82 is counted too, although it is a good character itself.
const SequenceCase kBackward[] = {
    {"Ascii", "A", 1, 0},
    {"Euro", "\xE2\x82\xAC", 3, 0},
    {"NoLead", "\x82\xAC", 1, 2},
    {"LeadOfOtherLength", "\xC3\x82\xAC", 1, 3},
    {"AsciiBeforeContinuation", "a\x82", 1, 2},
    {"LoneLead", "\xC3", 1, 1},
    {"SevenContinuations", "\x80\x80\x80\x80\x80\x80\x80", 1, 7},
    {"SixByteForm", "\xFC\x80\x80\x80\x80\x80", 6, 0},
    {"Empty", "", 0, 0},
};

TEST(UnicodeUtilsTest, Utf8SequenceLengthBackward)
{
    for (const SequenceCase& c : kBackward)
    {
        size_t invalid = 99;
        // The pointer passed is one past the last byte, and the size is what lies before it.
        EXPECT_EQ(PrevUtf8SequenceLength(c.bytes.data() + c.bytes.size(), c.bytes.size(), invalid), c.length) << c.name;
        EXPECT_EQ(invalid, c.invalid) << c.name;
    }
}

TEST(UnicodeUtilsTest, StepsToValidCharacters)
{
    // The offsets are 0 for the stray 0x82, 1 and 2 for the cut sequence, 3 for 'a', 4 to 6 for
    // the euro sign and 7 for the stray 0x80. The literal is split because 'a' would otherwise be
    // read as part of the hex escape.
    const std::string text = "\x82\xE2\x82"
                             "a\xE2\x82\xAC\x80";
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Forward, the result is the start of a character; backward, it is the position just after
    // one.
    EXPECT_EQ(NextValidUtf8Char(begin, text.size()), begin + 3);
    EXPECT_EQ(NextValidUtf8Char(begin + 4, text.size() - 4), begin + 4);
    EXPECT_EQ(NextValidUtf8Char(end - 1, 1), nullptr);
    // Backwards from the end: the stray 0x80 is skipped and the euro sign is whole.
    EXPECT_EQ(PrevValidUtf8Char(end, text.size()), begin + 7);
    // The 'a' directly before the euro sign survives even though the broken sequence before it
    // is reported together with it.
    EXPECT_EQ(PrevValidUtf8Char(begin + 4, 4), begin + 4);
    // Only the three broken bytes lie before this position, so there is nothing to stop at.
    EXPECT_EQ(PrevValidUtf8Char(begin + 3, 3), nullptr);
}

struct DecodeCase
{
    const char* name;
    std::string bytes;
    std::string utf8;
};

// Explicit lengths keep the zero bytes. The bytes 3D D8 00 DE are the units 0xD83D and 0xDE00,
// giving 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. After two high halves only the first is
// replaced, as the second still finds its partner. An odd last byte is dropped.
const DecodeCase kUtf16LE[] = {
    {"Pair", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
    {"Nul", std::string("\x00\x00", 2), std::string("\x00", 1)},
    {"TrailingByte", std::string("A\x00\x42", 3), "A"},
    {"HighThenNonSurrogate", std::string("\x3D\xD8\x41\x00", 4),
     "\xEF\xBF\xBD"
     "A"},
    {"LoneLow", std::string("\x00\xDE\x41\x00", 4),
     "\xEF\xBF\xBD"
     "A"},
    {"HighAtEnd", std::string("A\x00\x3D\xD8", 4), "A\xEF\xBF\xBD"},
    {"TwoHighsThenLow", std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6), "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {"Bmp", std::string("\xAC\x20\x4F\x04", 4), "€я"},
    {"Short", "A", ""},
};

TEST(UnicodeUtilsTest, DecodesUtf16)
{
    for (const DecodeCase& c : kUtf16LE)
    {
        EXPECT_EQ(DecodeUtf16LEBytes(c.bytes), c.utf8) << c.name;
        std::string swapped = c.bytes;
        // The big-endian decoder gets the same cases with swapped bytes. Some have an odd length,
        // which the swap must accept as well.
        SwapUtf16ByteOrder(swapped);
        EXPECT_EQ(DecodeUtf16BEBytes(swapped), c.utf8) << c.name;
    }
}

TEST(UnicodeUtilsTest, DecodesUcs4)
{
    EXPECT_EQ(DecodeUcs4BEBytes(std::string("\x00\x00\x00\x41\x00", 5)), "A");
    EXPECT_EQ(DecodeUcs4LEBytes(std::string("\x00\xF6\x01\x00", 4)), "\xF0\x9F\x98\x80");
    // 0x110000 lies just above the last code point and vanishes, whereas the lone surrogate 0xD800
    // below turns into U+FFFD.
    EXPECT_EQ(DecodeUcs4LEBytes(std::string("\x00\x00\x11\x00"
                                            "B\x00\x00\x00",
                                            8)),
              "B");
    EXPECT_EQ(DecodeUcs4BEBytes(std::string("\x00\x00\xD8\x00", 4)), "\xEF\xBF\xBD");
    EXPECT_EQ(DecodeUcs4BEBytes(std::string("\x00\x00\x00", 3)), "");
}

// Invalid input gives one question mark for each byte, so the overlong pair gives two and the
// out-of-range form four.
TEST(UnicodeUtilsTest, EncodesUtf16)
{
    EXPECT_EQ(EncodeUtf16LEBytes("A€\xF0\x9F\x98\x80"), std::string("A\x00\xAC\x20\x3D\xD8\x00\xDE", 8));
    EXPECT_EQ(EncodeUtf16BEBytes("A€"), std::string("\x00"
                                                    "A\x20\xAC",
                                                    4));
    // Broken, overlong, surrogate and out-of-range forms each become '?'.
    EXPECT_EQ(DecodeUtf16LEBytes(EncodeUtf16LEBytes("\xFF|\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80")), "?|??|???|????");
    EXPECT_EQ(EncodeUtf16LEBytes(""), "");
    const std::string text = "Grüße, мир, 日本, \xF0\x9F\x98\x80";
    EXPECT_EQ(DecodeUtf16LEBytes(EncodeUtf16LEBytes(text)), text);
    EXPECT_EQ(DecodeUtf16BEBytes(EncodeUtf16BEBytes(text)), text);
}

TEST(UnicodeUtilsTest, ConvertsToUcs4Array)
{
    EXPECT_EQ(Utf8ToUcs4Array("A\xC3\xA9\xF0\x9F\x98\x80"), (std::vector<uint32_t>{0x41, 0xE9, 0x1F600}));
    // Bytes that form no sequence come through with their own values.
    EXPECT_EQ(Utf8ToUcs4Array("\x82"
                              "a\xE2\x82"),
              (std::vector<uint32_t>{0x82, 0x61, 0xE2, 0x82}));
    // Sequences of correct shape but without a valid character give one 0 each: here a two-byte
    // and a four-byte one.
    EXPECT_EQ(Utf8ToUcs4Array("\xC0\xAF\xF4\x90\x80\x80"), (std::vector<uint32_t>{0, 0}));
}

TEST(UnicodeUtilsTest, CleansInvalidUtf8)
{
    EXPECT_EQ(ReplaceInvalidUtf8("a\xE2\x82"
                                 "b"),
              "a?b");
    // Each stray continuation byte gets its own question mark, while the cut two-byte sequence
    // above gets one for both.
    EXPECT_EQ(ReplaceInvalidUtf8("\x80\x80z\xE2"), "??z?");
    EXPECT_EQ(ReplaceInvalidUtf8("ok €"), "ok €");

    std::string marked = "a\x80"
                         "b";
    // Works in place and byte for byte, so the length and the offsets of the good characters stay
    // as they were.
    MarkInvalidUtf8Bytes(marked);
    EXPECT_EQ(marked, "a\x1A"
                      "b");
    // Overlong forms and encoded surrogates are not valid characters.
    marked = "\xC0\x80\xED\xA0\x80\xE2\x82\xAC";
    MarkInvalidUtf8Bytes(marked);
    EXPECT_EQ(marked, "\x1A\x1A\x1A\x1A\x1A\xE2\x82\xAC");
}

TEST(UnicodeUtilsTest, CombinesSurrogatePairs)
{
    EXPECT_EQ(Utf16PairToCodePoint(0xD83D, 0xDE00), U'\U0001F600');
    // A first unit that is no surrogate is returned as it is and the second is ignored. A high
    // half without a low one, or a low half in first place, gives U+FFFD.
    EXPECT_EQ(Utf16PairToCodePoint(u'A', 0xDE00), U'A');
    EXPECT_EQ(Utf16PairToCodePoint(0xD83D, u'A'), U'\uFFFD');
    EXPECT_EQ(Utf16PairToCodePoint(0xDE00, u'A'), U'\uFFFD');
}

} // namespace
