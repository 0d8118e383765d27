// The encodings table, the byte-order marks, stepping over characters both ways and the conversions.
#include "platform/rtl/Exceptions.h"
#include "viewer/ViewerEncodings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace viewer
{
namespace
{

using enum TViewerEncoding;

// Checks the encoding functions the viewer relies on, mostly through tables of cases. Names and
// guesses are turned into encodings, marks are measured, and characters are stepped over in both
// directions and converted to and from UTF-8. Bytes builds the raw input from plain integers,
// which spares each case its own casts. The stepping test is the central one: moving forward and
// backward must cut the same data at the same places, or line starts found in one direction would
// not match those found in the other.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (const int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

TEST(ViewerEncodings, TheThirtyFourNamesInTableOrder)
{
    // The entry already present shows that the function appends to the list and does not clear it.
    // It also shifts the expected names by one, hence the index + 1 in the loop, where the enum
    // value serves as the table index.
    std::vector<std::string> names{"kept"};
    GetSupportedEncodings(names);
    const std::vector<std::string> expected{
        "kept",   "Auto-detect", "UTF-8",   "UTF-8BOM", "ANSI",     "OEM",      "CP1250",     "CP1251",     "CP1252",
        "CP1253", "CP1254",      "CP1255",  "CP1256",   "CP1257",   "CP1258",   "CP437",      "CP850",      "CP852",
        "CP866",  "CP874",       "CP932",   "CP936",    "CP949",    "CP950",    "ISO-8859-1", "ISO-8859-2", "KOI8-R",
        "KOI8-U", "KOI8-RU",     "UCS-2LE", "UCS-2BE",  "UTF-16LE", "UTF-16BE", "UTF-32LE",   "UTF-32BE"};
    EXPECT_EQ(names, expected);
    for (int index = 0; index < kViewerEncodingCount; ++index)
        EXPECT_EQ(ViewerEncodingName(static_cast<TViewerEncoding>(index)), expected[static_cast<size_t>(index) + 1]);
}

// Case, hyphens, underscores and blanks make no difference, so iso_8859-1 and utf 32 be both
// match. An unknown or empty name gives no value, which leaves the choice of a fallback to the
// caller.
TEST(ViewerEncodings, NamesCompareNormalised)
{
    const struct
    {
        const char* name;
        std::optional<TViewerEncoding> encoding;
    } cases[] = {
        {"UTF-8", veUtf8},          {"utf8", veUtf8},      {"utf8bom", veUtf8bom},    {"Auto-detect", veAutoDetect},
        {"iso_8859-1", veIso88591}, {"koi8-ru", veKoi8ru}, {"KOI8R", veKoi8r},        {"ucs-2le", veUcs2le},
        {"utf 32 be", veUtf32be},   {"cp1251", veCp1251},  {"klingon", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ViewerEncodingFromName(test.name), test.encoding) << test.name;
}

// Unlike the lookup by name, a guess always yields an encoding in these cases. The UCS-2 guesses
// become UTF-16, so surrogate pairs are kept together. Unknown and empty guesses become ANSI, and
// so does autodetect, because a detection that answered auto-detect would resolve nothing.
TEST(ViewerEncodings, GuessedNamesMapOntoTheTextEncodings)
{
    const struct
    {
        const char* guess;
        TViewerEncoding encoding;
    } cases[] = {
        {"utf8", veUtf8},       {"utf8bom", veUtf8bom}, {"ucs2le", veUtf16le}, {"ucs2be", veUtf16be},
        {"utf16le", veUtf16le}, {"cp1251", veCp1251},   {"koi8r", veKoi8r},    {"ansi", veAnsi},
        {"oem", veOem},         {"", veAnsi},           {"shift-jis", veAnsi}, {"autodetect", veAnsi},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ViewerEncodingFromGuess(test.guess), test.encoding) << test.guess;
}

// The mark is not used to find the encoding; it counts only if it belongs to the encoding given.
// The bytes FF FE 00 00 are thus a mark of 4 for UTF-32LE, of 2 for UTF-16LE and none for
// UTF-32BE. Data shorter than the mark give 0.
TEST(ViewerEncodings, TheEncodingDecidesWhichMarkIsLookedFor)
{
    const struct
    {
        TViewerEncoding encoding;
        std::vector<uint8_t> head;
        int expected;
    } cases[] = {
        {veUtf8, Bytes({0xEF, 0xBB, 0xBF, 'a'}), 3},
        {veUtf8bom, Bytes({0xEF, 0xBB, 0xBF}), 3},
        {veUtf8, Bytes({0xEF, 0xBB}), 0}, // smaller than the mark
        {veAnsi, Bytes({0xEF, 0xBB, 0xBF}), 0},
        {veUtf16le, Bytes({0xFF, 0xFE, 'a', 0}), 2},
        {veUcs2le, Bytes({0xFF, 0xFE}), 2},
        {veUtf16le, Bytes({0xFF}), 0},
        {veUtf16be, Bytes({0xFE, 0xFF}), 2},
        {veUcs2be, Bytes({0xFF, 0xFE}), 0},
        {veUtf32le, Bytes({0xFF, 0xFE, 0, 0}), 4},
        {veUtf32le, Bytes({0xFF, 0xFE, 0}), 0},
        {veUtf16le, Bytes({0xFF, 0xFE, 0, 0}), 2}, // a UTF-32LE mark read as UTF-16LE
        {veUtf32be, Bytes({0, 0, 0xFE, 0xFF}), 4},
        {veUtf32be, Bytes({0xFF, 0xFE, 0, 0}), 0},
        {veCp1251, Bytes({0xFF, 0xFE}), 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(GetBomLength(test.encoding, test.head.data(), static_cast<int64_t>(test.head.size())), test.expected)
            << ViewerEncodingName(test.encoding) << " " << test.head.size();
}

// Lengths are listed in the order they are stepped, so in each case backward is forward reversed.
struct StepCase
{
    const char* what;
    TViewerEncoding encoding;
    std::vector<uint8_t> bytes;
    std::vector<int> forward;  // lengths stepping from the start to the end
    std::vector<int> backward; // lengths stepping from the end to the start
};

TEST(ViewerEncodings, SteppingBothWaysCutsTheSameCharacters)
{
    // Malformed input is stepped in the smallest unit, one byte in UTF-8 and two in UTF-16, so no
    // byte is skipped. C3 A9 A9 is a character of two bytes and a stray one: 2, 1 forward and 1, 2
    // backward. In CP932 the pair 82 A0 is still taken as two steps.
    const StepCase cases[] = {
        {"ASCII and a two-byte sequence", veUtf8, Bytes({'a', 0xC3, 0xA9, 'b'}), {1, 2, 1}, {1, 2, 1}},
        {"three and four bytes", veUtf8, Bytes({0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), {3, 4}, {4, 3}},
        {"a stray continuation byte", veUtf8, Bytes({0x80, 'a'}), {1, 1}, {1, 1}},
        {"a broken sequence", veUtf8, Bytes({0xC3, 'A'}), {1, 1}, {1, 1}},
        {"a sequence cut by the end", veUtf8, Bytes({'a', 0xE2, 0x82}), {1, 1, 1}, {1, 1, 1}},
        {"an extra continuation", veUtf8, Bytes({0xC3, 0xA9, 0xA9}), {2, 1}, {1, 2}},
        {"an invalid lead", veUtf8, Bytes({0xFF, 0xFE}), {1, 1}, {1, 1}},
        {"a surrogate pair", veUtf16le, Bytes({'a', 0, 0x3D, 0xD8, 0x00, 0xDE}), {2, 4}, {4, 2}},
        {"a lone high surrogate", veUtf16le, Bytes({0x3D, 0xD8, 'A', 0}), {2, 2}, {2, 2}},
        {"a lone low surrogate", veUtf16be, Bytes({0xDE, 0x00, 0, 'A'}), {2, 2}, {2, 2}},
        {"a high surrogate at the end", veUtf16le, Bytes({'a', 0, 0x3D, 0xD8}), {2, 2}, {2, 2}},
        {"UCS-2 never pairs", veUcs2le, Bytes({0x3D, 0xD8, 0x00, 0xDE}), {2, 2}, {2, 2}},
        {"UTF-32", veUtf32be, Bytes({0, 0, 0, 'a', 0, 1, 0xF6, 0x00}), {4, 4}, {4, 4}},
        {"double-byte code pages step bytes", veCp932, Bytes({0x82, 0xA0, 'a'}), {1, 1, 1}, {1, 1, 1}},
    };
    for (const StepCase& test : cases)
    {
        std::vector<int> forward;
        for (size_t pos = 0; pos < test.bytes.size();)
        {
            const TViewerChar next = NextViewerChar(test.encoding, test.bytes.data() + pos, test.bytes.size() - pos);
            // A length of 0 means that no whole unit is left. Without this exit pos would never
            // move; with it the list comes out short and the comparison fails.
            if (next.length == 0)
                break;
            forward.push_back(next.length);
            pos += static_cast<size_t>(next.length);
        }
        EXPECT_EQ(forward, test.forward) << test.what;
        std::vector<int> backward;
        for (size_t pos = test.bytes.size(); pos > 0;)
        {
            // The pointer stands just behind the character wanted, and the count says how many
            // bytes may be read before it. NextViewerChar instead takes the bytes from the pointer
            // on.
            const TViewerChar previous = PrevViewerChar(test.encoding, test.bytes.data() + pos, pos);
            if (previous.length == 0)
                break;
            backward.push_back(previous.length);
            pos -= static_cast<size_t>(previous.length);
        }
        EXPECT_EQ(backward, test.backward) << test.what;
    }
}

TEST(ViewerEncodings, CodesAndWholeUnits)
{
    const auto pair = Bytes({0x3D, 0xD8, 0x00, 0xDE});
    // The units are D83D and DE00. Their low ten bits are 3D and 200, which gives 10000 + 3D * 400
    // + 200 = 1F600 in hex. Both directions must combine them in the same order.
    EXPECT_EQ(NextViewerChar(veUtf16le, pair.data(), 4).code, 0x1F600u);
    EXPECT_EQ(PrevViewerChar(veUtf16le, pair.data() + 4, 4).code, 0x1F600u);
    const auto be = Bytes({0x12, 0x34});
    EXPECT_EQ(NextViewerChar(veUcs2be, be.data(), 2).code, 0x1234u);
    EXPECT_EQ(NextViewerChar(veUcs2le, be.data(), 2).code, 0x3412u);
    // A unit that no longer fits gives no character.
    EXPECT_EQ(NextViewerChar(veUtf16le, be.data(), 1).length, 0);
    // Three bytes are one short of a UTF-32 unit, so there is no character to step back over.
    EXPECT_EQ(PrevViewerChar(veUtf32le, pair.data() + 3, 3).length, 0);
    const auto utf8 = Bytes({0xC3, 0xA9});
    EXPECT_EQ(NextViewerChar(veUtf8, utf8.data(), 2).code, 0u) << "only ASCII codes are compared";
    EXPECT_EQ(NextViewerChar(veCp1251, utf8.data(), 2).code, 0xC3u);
    // Auto-detect has no character width of its own, so it must be resolved before any stepping.
    EXPECT_THROW(NextViewerChar(veAutoDetect, utf8.data(), 2), rtl::Exception);
}

TEST(ViewerEncodings, ConversionsToAndFromUtf8)
{
    const struct
    {
        // Several inputs contain zero bytes and are built with an explicit length. A sequence cut
        // short becomes a question mark, and the fifth byte of the last UTF-32BE case, too few for
        // another unit, is dropped.
        TViewerEncoding encoding;
        std::string bytes;
        std::string text;
    } cases[] = {
        {veUtf8, "a\xC3\xA9", "a\xC3\xA9"},
        {veUtf8, "a\xC3", "a?"},
        {veCp1251, "\xCF\xF0\xE8", "При"},
        {veKoi8r, "\xF0\xD2\xC9", "При"},
        {veCp866, "\x8F\xE0\xA8", "При"},
        {veIso88591, "\xE9", "é"},
        {veUtf16le, std::string("a\0\xAC\x20", 4), "a€"},
        {veUtf16be, std::string("\0a\x20\xAC", 4), "a€"},
        {veUcs2be, std::string("\0a", 2), "a"},
        {veUtf32le, std::string("\xAC\x20\0\0", 4), "€"},
        {veUtf32be, std::string("\0\0\x20\xAC\0", 5), "€"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ViewerBytesToUtf8(test.encoding, test.bytes), test.text) << ViewerEncodingName(test.encoding);
    EXPECT_EQ(ViewerUtf8ToBytes(veCp1251, "При"), "\xCF\xF0\xE8");
    EXPECT_EQ(ViewerUtf8ToBytes(veUtf16be, "a"), std::string("\0a", 2));
    // There is no conversion to UTF-32, and the result is empty, not an error. A caller has to
    // tell this apart from converting an empty text.
    EXPECT_EQ(ViewerUtf8ToBytes(veUtf32le, "a"), "");
    // The mark is not added, although the encoding is named after it; only the text itself is
    // converted.
    EXPECT_EQ(ViewerUtf8ToBytes(veUtf8bom, "a"), "a");
}

TEST(ViewerEncodings, ControlCharacterPictures)
{
    // Code 0 is shown as a dot, while the other codes tried here have pictures of their own.
    EXPECT_EQ(ControlCharPicture(0), ".");
    EXPECT_EQ(ControlCharPicture(1), "\u263A");
    EXPECT_EQ(ControlCharPicture(9), "\u25CB");
    EXPECT_EQ(ControlCharPicture(31), "\u25BC");
    EXPECT_TRUE(IsGlyphEncoding(veCp437));
    EXPECT_FALSE(IsGlyphEncoding(veAnsi));
    EXPECT_TRUE(IsMultiByteEncoding(veCp936));
    EXPECT_FALSE(IsMultiByteEncoding(veCp1251));
    // Even encodings are those with two-byte units. UTF-32 is not among them, although its units
    // are also of even length.
    EXPECT_TRUE(IsEvenEncoding(veUcs2be));
    EXPECT_FALSE(IsEvenEncoding(veUtf32le));
}

} // namespace
} // namespace viewer
