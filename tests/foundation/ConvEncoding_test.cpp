/*
 * Checks text conversion between named encodings, the detection of a text's encoding, and two
 * small parsers for charset names and hex text. Names are matched after normalising, which drops
 * case and hyphens, so "UTF-8BOM" and "utf8bom" are one encoding. Many conversions are checked in
 * both directions, since a failed one returns its input instead of reporting an error. Detection
 * weighs a byte order mark, an {%encoding} directive, validity as UTF-8 and the caller's default,
 * and can otherwise judge by the bytes.
 */
#include "TestData.h"
#include "foundation/CharsetDetector.h"
#include "foundation/ConvEncoding.h"
#include "foundation/EncodingConversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace foundation;

namespace
{

const std::string kBom = "\xEF\xBB\xBF";

// Expects a normalised name; "CP932" would not match.
bool IsDoubleByte(const std::string& name)
{
    return name == "cp932" || name == "cp936" || name == "cp949" || name == "cp950";
}

bool IsUtfName(const std::string& name)
{
    return name.rfind("utf", 0) == 0;
}

// Every byte that a single-byte encoding assigns comes back from UTF-8 as the same byte, one by one
// and all together.
TEST(ConvEncodingTest, SingleByteEncodingsRoundTrip)
{
    for (const std::string& shown : ListTextEncodings())
    {
        const std::string name = NormalizeEncodingName(shown);
        if (IsUtfName(name) || IsDoubleByte(name))
            continue;
        std::string assigned;
        for (int byte = 0; byte < 256; ++byte)
        {
            const std::string one(1, static_cast<char>(byte));
            const std::string utf8 = ConvertTextEncoding(one, shown, "UTF-8");
            // An unassigned byte gives U+FFFD or '?' and has no way back. The test also skips
            // 0x3F, the question mark itself, so ASCII adds at most 127 bytes to assigned.
            if (utf8 == "\xEF\xBF\xBD" || utf8 == "?")
                continue;
            EXPECT_EQ(ConvertTextEncoding(utf8, "UTF-8", shown), one) << shown << " byte " << byte;
            assigned += one;
        }
        // The limit is 218; with at most 127 bytes from ASCII, at least 91 in the upper half must
        // be assigned.
        EXPECT_GE(assigned.size(), 128u + 90u) << shown;
        EXPECT_EQ(ConvertTextEncoding(ConvertTextEncoding(assigned, shown, "utf8"), "utf8", shown), assigned) << shown;
    }
}

struct SpotCase
{
    const char* encoding;
    unsigned char byte;
    const char* utf8;
};

// Positions from the published code pages, one characteristic letter each.
const SpotCase kSpots[] = {
    {"cp1250", 0x8A, "Š"},      {"cp1251", 0xC0, "А"},      {"cp1252", 0x80, "€"},      {"cp1253", 0xC1, "Α"},
    {"cp1254", 0xD0, "Ğ"},      {"cp1255", 0xE0, "א"},      {"cp1256", 0xC7, "ا"},      {"cp1257", 0xC0, "Ą"},
    {"cp1258", 0xC3, "Ă"},      {"cp437", 0x80, "Ç"},       {"cp850", 0x9B, "ø"},       {"cp852", 0xA5, "ą"},
    {"cp865", 0x9B, "ø"},       {"cp866", 0x80, "А"},       {"cp874", 0xA1, "ก"},       {"ISO-8859-1", 0xE9, "é"},
    {"ISO-8859-2", 0xA1, "Ą"},  {"ISO-8859-3", 0xA1, "Ħ"},  {"ISO-8859-4", 0xA2, "ĸ"},  {"ISO-8859-5", 0xB0, "А"},
    {"ISO-8859-7", 0xC1, "Α"},  {"ISO-8859-9", 0xD0, "Ğ"},  {"ISO-8859-10", 0xA1, "Ą"}, {"ISO-8859-13", 0xC0, "Ą"},
    {"ISO-8859-14", 0xA1, "Ḃ"}, {"ISO-8859-15", 0xA4, "€"}, {"ISO-8859-16", 0xA4, "€"}, {"KOI8-R", 0xC1, "а"},
    {"KOI8-U", 0xA4, "є"},      {"KOI8-RU", 0xAE, "ў"},     {"KOI8-RU", 0xBE, "Ў"},     {"Macintosh", 0x80, "Ä"},
};

TEST(ConvEncodingTest, SingleByteEncodingsHaveTheirLetters)
{
    // A round trip alone would pass with two letters swapped in both directions; these fixed pairs
    // tie each byte to its letter.
    for (const SpotCase& c : kSpots)
    {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(ConvertTextEncoding(byte, c.encoding, "UTF-8"), c.utf8) << c.encoding;
        EXPECT_EQ(ConvertTextEncoding(c.utf8, "UTF-8", c.encoding), byte) << c.encoding;
    }
}

TEST(ConvEncodingTest, DoubleByteEncodingsRoundTrip)
{
#ifndef _WIN32
    // GTEST_SKIP returns from the test, so nothing below runs there.
    GTEST_SKIP() << "the native build has no double-byte code pages";
#endif
    const struct
    {
        const char* encoding;
        std::string bytes;
        const char* utf8;
    } cases[] = {
        {"cp932", "\x93\xFA\x96\x7B", "日本"},
        {"cp936", "\xD6\xD0\xC8\xD5", "中日"},
        {"cp949", "\xC7\xD1\xEC\xED", "한日"},
        {"cp950", "\xA4\xA4\xA4\xE9", "中日"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ConvertTextEncoding(c.bytes, c.encoding, "UTF-8"), c.utf8) << c.encoding;
        EXPECT_EQ(ConvertTextEncoding(c.utf8, "UTF-8", c.encoding), c.bytes) << c.encoding;
    }
}

TEST(ConvEncodingTest, UnicodeEncodingsRoundTrip)
{
    // The last character, U+1F600, lies above U+FFFF, so UTF-16 needs a surrogate pair for it; the
    // names that say UCS-2 have to keep it as well.
    const std::string text = "Grüße, мир, 日本 \xF0\x9F\x98\x80";
    for (const char* name : {"UTF-16LE", "UTF-16BE", "UTF-8BOM", "utf8bom", "ucs2le", "UCS-2BE"})
        EXPECT_EQ(ConvertTextEncoding(ConvertTextEncoding(text, "UTF-8", name), name, "UTF-8"), text) << name;
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(ConvertTextEncoding("ab", "UTF-8", "UTF-16BE"), std::string("\0a\0b", 4));
    EXPECT_EQ(ConvertTextEncoding("ab", "utf8", "UTF-8BOM"), kBom + "ab");
    EXPECT_EQ(ConvertTextEncoding(kBom + "ab", "UTF-8BOM", "UTF-8"), "ab");
    // Neither side UTF-8: through UTF-8, the special names included.
    EXPECT_EQ(ConvertTextEncoding(std::string("\x10\x04", 2), "UTF-16LE", "cp1251"), "\xC0");
    // Both bytes are the capital А, U+0410: 0xC0 in cp1251 and 0xE1 in KOI8-R.
    EXPECT_EQ(ConvertTextEncoding("\xC0", "cp1251", "KOI8-R"), "\xE1");
}

TEST(ConvEncodingTest, ConversionEdges)
{
    // The mark is written even when there is no text.
    EXPECT_EQ(ConvertTextEncoding("", "UTF-8", "UTF-8BOM"), kBom);
    EXPECT_EQ(ConvertTextEncoding("", "UTF-8", "cp1251"), "");
    // Source and target normalise to the same name, so the bytes come back unchanged, although FF
    // FE is not valid UTF-8.
    EXPECT_EQ(ConvertTextEncoding("\xFF\xFE", "UTF-8", "utf8"), "\xFF\xFE");
    EXPECT_EQ(ConvertTextEncoding("\xC0\xFF", "cp-1251", "CP1251"), "\xC0\xFF");
    // An unknown name fails, and a failure returns the input.
    EXPECT_EQ(ConvertTextEncoding("\xC0", "cp1251", "no-such-code-page"), "\xC0");
    EXPECT_EQ(ConvertTextEncoding("\xC0", "cp12345", "utf8"), "\xC0");
    // A character that the code page lacks becomes '?'.
    EXPECT_EQ(ConvertTextEncoding("a日b", "UTF-8", "cp1252"), "a?b");
}

TEST(ConvEncodingTest, ListsEncodingsInOrder)
{
    std::vector<std::string> list;
    ListTextEncodings(list);
    // The indexes below fix the order as well as the count, so inserting an encoding means
    // adjusting them.
    ASSERT_EQ(list.size(), 41u);
    EXPECT_EQ(list[0], "UTF-8");
    EXPECT_EQ(list[2], "ANSI");
    EXPECT_EQ(list[3], "OEM");
    EXPECT_EQ(list[37], "KOI8-RU");
    EXPECT_EQ(list[40], "UTF-16BE");
    EXPECT_EQ(NormalizeEncodingName("ISO-8859-1"), "iso88591");
    EXPECT_EQ(NormalizeEncodingName("UTF-16LE"), "utf16le");
    EXPECT_EQ(MacroEncodingName(TMacroEncoding::meUTF8BOM), "UTF8BOM");
}

TEST(ConvEncodingTest, KnowsSingleByteEncodings)
{
    EXPECT_FALSE(IsSingleByteEncoding("CP-932"));
    EXPECT_FALSE(IsSingleByteEncoding("UTF-8BOM"));
    EXPECT_FALSE(IsSingleByteEncoding("utf-16be"));
    EXPECT_TRUE(IsSingleByteEncoding("KOI8-R"));
    EXPECT_TRUE(IsSingleByteEncoding("ANSI"));
    // "default" follows the system's ANSI page, so the expected value is computed: 65001 is UTF-8
    // and 932 is double-byte.
    EXPECT_EQ(IsSingleByteEncoding("default"), AnsiCodePage() != 65001 && AnsiCodePage() != 932);
}

struct KindCase
{
    const char* name;
    std::string bytes;
    // When set, plain ASCII is not enough to call a text UTF-8; a multi-byte character or a byte
    // order mark has to occur.
    bool requireMultiByte;
    // -1 is the default handed to DetectUtf8Kind and comes back when nothing was recognised; 2 is
    // UTF-8, 3 is UTF-8 with a mark, 4 and 5 are the two UTF-16 byte orders.
    int kind;
};

// A sequence cut off by the end of the text is accepted, since E2 82 could still be completed, but
// a wrong byte after a lead byte is not, even near the end. C0 AF would be an overlong '/', ED A0
// 80 the surrogate U+D800, and F4 90 80 80 the value U+110000, one past the last code point.
const KindCase kKinds[] = {
    {"Empty", "", false, -1},
    {"Bom", "\xEF\xBB\xBFx", true, 3},
    {"BomOnly", "\xEF\xBB\xBF", true, 3},
    {"Utf16LE", "\xFF\xFE", true, 4},
    {"Utf16BE", "\xFE\xFF", true, 5},
    {"Ascii", "plain", false, 2},
    {"AsciiNeedsMultiByte", "plain", true, -1},
    {"Valid", "caf\xC3\xA9", true, 2},
    {"CutOffAtEnd", "caf\xC3\xA9 \xE2\x82", true, 2},
    {"InvalidInside", "\xE9t\xE9 en France", true, -1},
    {"InvalidShortly", "\xE9t", true, -1},
    {"Overlong", "\xC0\xAF and more", true, -1},
    {"EncodedSurrogate", "\xED\xA0\x80 and more", true, -1},
    {"AboveMaximum", "\xF4\x90\x80\x80 and more", true, -1},
};

TEST(ConvEncodingTest, DetectsUtf8Kind)
{
    for (const KindCase& c : kKinds)
        EXPECT_EQ(DetectUtf8Kind(c.bytes, -1, c.requireMultiByte), c.kind) << c.name;
}

const char kRussian[] = "Съешь же ещё этих мягких французских булок, да выпей чаю. Широкая электрификация южных "
                        "губерний даст мощный толчок подъёму сельского хозяйства.";

TEST(ConvEncodingTest, DetectsTextEncoding)
{
    EXPECT_EQ(DetectTextEncoding("plain text"), "utf8");
    // ASCII reads the same in both, so the caller's default wins over utf8.
    EXPECT_EQ(DetectTextEncoding("plain text", "cp1251"), "cp1251");
    EXPECT_EQ(DetectTextEncoding("", "koi8r"), "koi8r");
    EXPECT_EQ(DetectTextEncoding(""), "cp" + std::to_string(AnsiCodePage()));
    EXPECT_EQ(DetectTextEncoding("ab\xE2\x82"), "utf8");
    // The mark outranks the default.
    EXPECT_EQ(DetectTextEncoding(kBom + "x", "cp1251"), "utf8bom");
    EXPECT_EQ(DetectTextEncoding("\xFF\xFEx\0"), "utf16le");

    EXPECT_EQ(DetectTextEncoding("{%encoding cp1251}\n\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0"), "cp1251");
    EXPECT_EQ(DetectTextEncoding("{%ENCODING \t ISO-8859-5} \xB0\xB1 x"), "iso88595");
    EXPECT_EQ(DetectTextEncoding("{%encoding cp1251}\nplain"), "utf8");
    // In pure ASCII the directive yields to utf8 when the caller gives no default, as above, but
    // replaces a default that is given.
    EXPECT_EQ(DetectTextEncoding("{%encoding cp1251}\nplain", "koi8r"), "cp1251");
    EXPECT_EQ(DetectTextEncoding("\xE9t\xE9 \xE0 Paris", "iso885915"), "iso885915");
}

TEST(ConvEncodingTest, DetectsCyrillicCodePages)
{
    for (const char* name : {"cp1251", "koi8r", "cp866"})
    {
        // The same sentences give different bytes in each page, and no directive or default helps
        // the detector.
        const std::string text = ConvertTextEncoding(kRussian, "UTF-8", name);
        EXPECT_EQ(DetectTextEncoding(text), name);
        EXPECT_EQ(NormalizeEncodingName(DetectCyrillicCodePage(text)), name);
    }
    // Mostly upper-case lines of box drawing and letters in the lower half of CP866 decide at once.
    EXPECT_EQ(DetectCyrillicCodePage(ConvertTextEncoding("ПРИВЕТ МИР", "UTF-8", "cp866")), "CP866");
}

TEST(ConvEncodingTest, TheDetectorFindsTheCodePagesOfLanguages)
{
    struct Case
    {
        const char* file;
        const char* expected;
    } const cases[] = {
        {"greek.txt", "CP1253"}, {"hebrew.txt", "CP1255"}, {"western.txt", "CP1252"}, {"shift-jis.txt", "CP932"},
        {"big5.txt", "CP950"},   {"gb.txt", "CP936"},      {"korean.txt", "CP949"},
    };
    for (const Case& c : cases)
    {
        // Binary mode hands the detector the bytes unaltered, with no newline translation.
        std::ifstream in(testing_support::TestDataDirectory() + "/foundation/charsets/" + c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The language stays "en" for Greek or Korean too, so the answer has to come from the
        // bytes.
        EXPECT_EQ(DetectCharset(text, "en"), c.expected) << c.file;
    }
    // E9, E0 and E8 are the same letters in CP1252 and ISO-8859-1, and nothing here is specific to
    // CP1252.
    EXPECT_EQ(DetectCharset("\xE9t\xE9 \xE0 Paris, caf\xE9 cr\xE8me", "en"), "ISO-8859-1");
}

TEST(ConvEncodingTest, FallsBackByLanguage)
{
    // Bytes that no charset explains.
    const std::string unknown = "\x81\x8d\x8f\x90\x9d\x81\x8d";
    const std::string system = "cp" + std::to_string(AnsiCodePage());
    // The fallback is the system's page, except that these bytes are not valid UTF-8, so a system
    // set to 65001 gets ISO-8859-1.
    EXPECT_EQ(NormalizeEncodingName(DetectCharset(unknown, "en")), system == "cp65001" ? "iso88591" : system);
    EXPECT_EQ(DetectCharset(unknown, "ru"), DetectCyrillicCodePage(unknown));
}

TEST(ConvEncodingTest, CharsetNamesOfTheDetectorHaveTheirCodePages)
{
    struct Case
    {
        const char* name;
        uint32_t codePage;
    } const cases[] = {{"WINDOWS-1250", 1250},
                       {"windows-1258", 1258},
                       {"WINDOWS-1249", 0},
                       {"ISO-8859-7", 28597},
                       {"ISO-8859-", 0},
                       {"ISO-8859-99", 0},
                       {"SHIFT_JIS", 932},
                       {"UHC", 949},
                       {"EUC-KR", 51949},
                       {"GB18030", 54936},
                       {"", 0},
                       {"WINDOWS-99999999999", 0}};
    // ISO-8859-n maps to 28590 + n, so 7 gives 28597. A missing or unknown number gives 0, and so
    // does one too large for 32 bits, which must not wrap round to a valid page.
    for (const Case& c : cases)
        EXPECT_EQ(foundation::CodePageOfCharsetName(c.name), c.codePage) << c.name;
}

TEST(ConvEncodingTest, ReadsHexText)
{
    EXPECT_EQ(HexTextToBytes("4A 6b"), "\x4A\x6B");
    // Blanks may separate pairs but not split one, as "4 A" below shows.
    EXPECT_EQ(HexTextToBytes("  00ff  10 "), std::string("\x00\xFF\x10", 3));
    EXPECT_EQ(HexTextToBytes(""), "");
    const struct
    {
        const char* text;
        // The character that the exception reports: '\0' when the text ends after half a pair.
        char character;
    } bad[] = {{"4A6", '\0'}, {"4 A", ' '}, {"4G", 'G'}, {"x1", 'x'}};
    for (const auto& c : bad)
    {
        try
        {
            HexTextToBytes(c.text);
            ADD_FAILURE() << c.text;
        }
        catch (const EConvertError& e)
        {
            EXPECT_EQ(e.Character(), c.character) << c.text;
            EXPECT_EQ(std::string(e.what()).rfind("Invalid hexadecimal number: \"", 0), 0u) << c.text;
        }
    }
}

} // namespace
