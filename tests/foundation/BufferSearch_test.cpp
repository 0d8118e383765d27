/*
 * Tests searches over raw buffers: plain bytes, single-byte code pages through a 256-entry case
 * table, UTF-8 and UTF-16 in both byte orders. They share one contract: the result is a byte
 * offset from the start of the buffer, or -1. Fixed cases pin down starts, ends, window edges and
 * characters whose lower case has another length. Randomised ones compare each fast search with a
 * slower or independent one that must give the same answer.
 */
#include "foundation/BufferSearch.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

using namespace foundation;

constexpr auto kForward = SearchDirection::Forward;
constexpr auto kBackward = SearchDirection::Backward;

// Points into the caller's text without copying, so the text must outlive the search call.
const uint8_t* Bytes(std::string_view text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Signed, because the searches take signed positions: a start may be negative and -1 reports a
// miss.
int64_t Size(std::string_view text)
{
    return static_cast<int64_t>(text.size());
}

// Windows-1251 for the letters the tests use: ASCII, А..я at 0xC0..0xFF, Ё and ё.
CodePageConverter Cp1251()
{
    CodePageConverter codePage;
    // Converts one character, looking at the first byte only, so the argument must not be empty.
    // An empty result means that the byte stands for no character.
    codePage.toUtf8 = [](std::string_view bytes) -> std::string
    {
        const uint8_t b = static_cast<uint8_t>(bytes[0]);
        std::string out;
        // The letters from 0xC0 up lie in the same order as in Unicode: 0xEF becomes 0x410 + 0x2F
        // = 0x43F, the small п. Zero marks an unmapped byte, which is why the next test lets a
        // real zero byte through.
        char32_t c = b < 0x80 ? b : (b >= 0xC0 ? 0x410 + (b - 0xC0) : (b == 0xA8 ? 0x401 : (b == 0xB8 ? 0x451 : 0)));
        if (c == 0 && b != 0)
            return out;
        if (c < 0x80)
            return std::string(1, static_cast<char>(c));
        // Two bytes are enough, since the largest value here is 0x44F: 0x43F gives 0xD0 0xBF.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
        return out;
    };
    codePage.fromUtf8 = [](std::string_view utf8) -> std::string
    {
        if (utf8.size() == 1)
            return std::string(utf8);
        if (utf8.size() != 2)
            return {};
        // Undoes the two-byte form: 0xD0 0x9F gives (0x10 << 6) | 0x1F = 0x41F, which lies 15 past
        // 0x410 and so becomes byte 0xCF.
        const char32_t c = ((static_cast<uint8_t>(utf8[0]) & 0x1F) << 6) | (static_cast<uint8_t>(utf8[1]) & 0x3F);
        if (c >= 0x410 && c <= 0x44F)
            return std::string(1, static_cast<char>(0xC0 + (c - 0x410)));
        if (c == 0x401)
            return "\xA8";
        if (c == 0x451)
            return "\xB8";
        return {};
    };
    return codePage;
}

TEST(BufferSearchTest, FindInBufferForwardsAndBackwards)
{
    const std::string_view text = "abcABCabc";
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 0, "abc", true, kForward), 0);
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 1, "abc", true, kForward), 6);
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 1, "abc", false, kForward), 3);
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 7, "abc", true, kForward), -1);
    // Backwards from beyond the end: the match that ends at the end of the buffer.
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 100, "abc", true, kBackward), 6);
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 5, "abc", true, kBackward), 0);
    // The match covers bytes 3 to 5, so a backward start at 5 still admits it.
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 5, "ABC", false, kBackward), 3);
    // A negative start finds nothing; it is not moved up to 0, although a backward start beyond
    // the end is accepted.
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), -1, "abc", true, kForward), -1);
}

TEST(BufferSearchTest, FindInBufferFoldsOnlyAsciiLetters)
{
    const std::string_view text = "x\xC3\x84y"; // xÄy
    // 0xA4 and 0x84 differ by 0x20, just as ASCII cases do, so a search that ignored that bit in
    // all bytes would match here.
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 0, "\xC3\xA4", false, kForward), -1);
    // The two bytes of Ä are compared as they are, while 'y' and 'Y' still fold beside them.
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 0, "\xC3\x84Y", false, kForward), 1);
    EXPECT_EQ(FindInBuffer(Bytes("[{"), 2, 0, "{", false, kForward), 1); // '[' is not '{' upper-cased
}

TEST(BufferSearchTest, EmptyPatternsAndBuffersFindNothing)
{
    const std::string_view text = "abc";
    // An empty converter is enough for a case-sensitive table, in which each byte stands for
    // itself.
    const CaseTable identity = []
    {
        CaseTable t{};
        BuildCaseFoldTable(t, {}, true);
        return t;
    }();
    // Unlike std::string::find, which reports an empty pattern at the start position, these
    // searches treat it as a miss.
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 0, "", false, kForward), -1);
    EXPECT_EQ(FindInBufferWithTable(Bytes(text), Size(text), 0, "", false, kBackward, identity), -1);
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, "", kForward), -1);
    EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), 0, "", kForward, ByteOrder::LittleEndian), -1);
    EXPECT_EQ(BoyerMooreFind(Bytes(text), Size(text), "", identity), -1);
    // The pointer is valid and 'a' is really there; the size of 0 alone has to stop the search.
    EXPECT_EQ(FindInBuffer(Bytes(text), 0, 0, "a", false, kForward), -1);
    // Here size minus pattern length is -1, so the last possible start lies before the buffer.
    EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 0, "abcd", true, kBackward), -1);
    EXPECT_EQ(BoyerMooreFind(Bytes(text), Size(text), "abcd", identity), -1);
}

TEST(BufferSearchTest, CodePageCaseTable)
{
    CaseTable table{};
    // The table maps each byte to its upper-case form; passing true as the last argument gives the
    // identity instead.
    BuildCaseFoldTable(table, Cp1251(), false);
    EXPECT_EQ(table['a'], 'A');
    EXPECT_EQ(table[0xEF], 0xCF); // п -> П
    EXPECT_EQ(table[0xB8], 0xA8); // ё -> Ё
    EXPECT_EQ(table[0x98], 0x98); // no character: itself
    CaseTable identity{};
    BuildCaseFoldTable(identity, Cp1251(), true);
    EXPECT_EQ(identity[0xEF], 0xEF);

    const std::string_view text =
        "\xE7\xE4\xF0\xE0\xE2\xF1\xF2\xE2\xF3\xE9, \xEF\xF0\xE8\xE2\xE5\xF2!"; // здравствуй, привет!
    const std::string_view pattern = "\xCF\xD0\xC8\xC2\xC5\xD2";               // ПРИВЕТ
    // Ten letters, a comma and a space come before the match, hence 12.
    EXPECT_EQ(BoyerMooreFind(Bytes(text), Size(text), pattern, table), 12);
    EXPECT_EQ(BoyerMooreFind(Bytes(text), Size(text), pattern, identity), -1);
    EXPECT_EQ(FindInBufferWithTable(Bytes(text), Size(text), 100, pattern, false, kBackward, table), 12);
    // The case-sensitive flag wins over the table: the folding table is passed, yet the lower-case
    // word is not found.
    EXPECT_EQ(FindInBufferWithTable(Bytes(text), Size(text), 0, pattern, true, kForward, table), -1);
}

TEST(BufferSearchTest, BoyerMooreAgreesWithAPlainScan)
{
    CaseTable identity{};
    BuildCaseFoldTable(identity, {}, true);
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round)
    {
        // Small alphabets make repeated suffixes, where the good-suffix rule matters.
        const int alphabet = 2 + round % 3;
        std::string text(static_cast<size_t>(random() % 60), 'a');
        for (char& c : text)
            c = static_cast<char>('a' + random() % alphabet);
        // Between 1 and 8 letters, so it can be longer than the text, which may even be empty. It
        // is not empty itself, since the plain scan would then answer 0 where the tested search
        // answers -1.
        std::string pattern(static_cast<size_t>(1 + random() % 8), 'a');
        for (char& c : pattern)
            c = static_cast<char>('a' + random() % alphabet);
        const size_t expected = text.find(pattern);
        const int64_t found = BoyerMooreFind(Bytes(text), Size(text), pattern, identity);
        ASSERT_EQ(found, expected == std::string::npos ? -1 : static_cast<int64_t>(expected))
            << "pattern " << pattern << " in " << text;
        // The other table-driven search must give the same answer, so both are checked against the
        // plain scan.
        ASSERT_EQ(FindThroughCaseTable(Bytes(text), Size(text), pattern, identity), found);
    }
    // Through a folding table, with letters of both cases and bytes that stand for more than two.
    CaseTable folded{};
    BuildCaseFoldTable(folded, CodePageConverterFor("cp1251"), false);
    // Ten bytes now share one folded value, so '0' matches '1'; a search that tried just an upper
    // and a lower form of a byte would miss such hits.
    for (int b = '0'; b <= '9'; ++b)
        folded[static_cast<size_t>(b)] = '0';
    for (int round = 0; round < 3000; ++round)
    {
        // The remainder by 8 picks one of the eight listed bytes and leaves out the terminating
        // zero.
        static constexpr char kBytes[] = "aAbB01\xE0\xC0";
        std::string text(static_cast<size_t>(random() % 60), 'a');
        for (char& c : text)
            c = kBytes[random() % 8];
        std::string pattern(static_cast<size_t>(1 + random() % 6), 'a');
        for (char& c : pattern)
            c = kBytes[random() % 8];
        // With folding there is no plain scan to ask, so the two searches check each other.
        ASSERT_EQ(FindThroughCaseTable(Bytes(text), Size(text), pattern, folded),
                  BoyerMooreFind(Bytes(text), Size(text), pattern, folded))
            << "pattern " << pattern << " in " << text;
    }
}

// A long text of filler with one match of `inserted` at `at`.
std::string TextWith(size_t length, size_t at, std::string_view inserted, std::string_view filler)
{
    std::string text;
    // The filler must not be empty, or this loop would not end.
    while (text.size() < length)
        text += filler;
    text.resize(length);
    // Replaces as many bytes as it inserts, so the length stays as asked, provided that `at` plus
    // the inserted size does not exceed it.
    text.replace(at, inserted.size(), inserted);
    return text;
}

TEST(BufferSearchTest, Utf8MatchAcrossWindowBoundaries)
{
    const std::string_view upper = "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"; // ПРИВЕТ
    const std::string_view lower = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"; // привет
    // Offsets around the forward windows' edges (4096, 8192 less the overlap) and the backward ones.
    std::vector<size_t> offsets;
    // The word takes 12 bytes, so these offsets put it wholly before 4096 (4070 to 4081), across
    // that edge, and wholly after it (from 4096 on).
    for (size_t at = 4070; at < 4100; at += 2)
        offsets.push_back(at);
    for (size_t at = 8120; at < 8200; at += 2)
        offsets.push_back(at);
    // Backward windows are counted from the end of the text: 12000 - 4096 = 7904 is the first
    // edge.
    for (size_t at = 12000 - 4096 - 20; at < 12000 - 4096 + 20; at += 2)
        offsets.push_back(at);
    for (const size_t at : offsets)
    {
        const std::string text = TextWith(12000, at, upper, "ab");
        // The word occurs once, so both directions must report the same offset.
        EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, lower, kForward), static_cast<int64_t>(at));
        EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), Size(text), lower, kBackward), static_cast<int64_t>(at));
    }
}

TEST(BufferSearchTest, Utf8SearchStartsAndEndsWhereAsked)
{
    // Places one spelling at 100 and another at 7000. Both take 7 bytes, as ß has two, so the
    // second replacement does not shift the text.
    const std::string text = TextWith(9000, 100,
                                      "Stra\xC3\x9F"
                                      "e",
                                      "..")
                                 .replace(7000, 7,
                                          "STRA\xC3\x9F"
                                          "E");
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0,
                                  "stra\xC3\x9F"
                                  "e",
                                  kForward),
              100);
    // A start one byte past the first match must skip it and go on to the next.
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 101,
                                  "stra\xC3\x9F"
                                  "e",
                                  kForward),
              7000);
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 9000,
                                  "stra\xC3\x9F"
                                  "e",
                                  kBackward),
              7000);
    // Backwards the match must end before the start.
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 7006,
                                  "stra\xC3\x9F"
                                  "e",
                                  kBackward),
              100);
    // The start is an exclusive end for the match: 7000 + 7 = 7007 just admits it, while 7006
    // above falls back to the earlier one.
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 7007,
                                  "stra\xC3\x9F"
                                  "e",
                                  kBackward),
              7000);
    // The first match ends at 107, one byte too far, and nothing lies before it.
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 106,
                                  "stra\xC3\x9F"
                                  "e",
                                  kBackward),
              -1);
}

TEST(BufferSearchTest, Utf8PositionsSurviveLowerCasingThatChangesLengths)
{
    // The Kelvin sign (3 bytes) lower-cases to 'k', the dotted capital I (2 bytes) to 'i' and a combining dot.
    const std::string text = "ab\xE2\x84\xAA"
                             "cd x\xC4\xB0yz";
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, "KC", kForward), 2);
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, "cd", kForward), 5);
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, "yz", kForward), 11);
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), Size(text), "cD", kBackward), 5);
}

TEST(BufferSearchTest, Utf8InvalidBytesAreMarkedAndSkipped)
{
    // A lead byte without its continuation stands for itself only (as SUB); the next letter still matches.
    const std::string text = "a\xC3"
                             "b\xC3\xA4\xE2\x82";
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, "B\xC3\x84", kForward), 2);
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0,
                                  "a\x1A"
                                  "B",
                                  kForward),
              0);
    // A cut sequence yields one mark for each byte: 0xE2 and 0x82 become two SUB characters after
    // the ä at 3.
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, "\xC3\xA4\x1A\x1A", kForward), 3);
    // Invalid bytes in the pattern are marked in the same way as those in the text, so they can be
    // searched for.
    EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, "\xE2\x82", kForward), 5);
}

// Splits the units by arithmetic and not by copying memory, so the result does not depend on the
// byte order of the machine.
std::string Utf16Bytes(std::u16string_view units, ByteOrder order)
{
    std::string out;
    for (const char16_t u : units)
    {
        const char low = static_cast<char>(u & 0xFF);
        const char high = static_cast<char>(u >> 8);
        out += order == ByteOrder::LittleEndian ? low : high;
        out += order == ByteOrder::LittleEndian ? high : low;
    }
    return out;
}

TEST(BufferSearchTest, Utf16MatchAcrossWindowBoundariesInBothByteOrders)
{
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian})
    {
        const std::string filler = Utf16Bytes(u"xy", order);
        // Ten units make 20 bytes. It mixes Cyrillic, a space, an ASCII letter and accented Latin,
        // so one match exercises several kinds of folding.
        const std::string upper = Utf16Bytes(u"\u041F\u0420\u0418\u0412\u0415\u0422 \u00C9T\u00C9", order);
        const std::string lower = Utf16Bytes(u"\u043F\u0440\u0438\u0432\u0435\u0442 \u00E9t\u00E9", order);
        // From 4072, where the match ends before the edge at 4096, to 4098, where it starts after
        // it. Steps of 2 keep the match on whole units.
        for (size_t at = 4096 - 24; at <= 4096 + 2; at += 2)
        {
            const std::string text = TextWith(10000, at, upper, filler);
            EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), 0, lower, kForward, order), static_cast<int64_t>(at));
            EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), Size(text), lower, kBackward, order),
                      static_cast<int64_t>(at));
        }
        // The same sweep around 5904, the edge of the first window when the search runs from the
        // end.
        for (size_t at = 10000 - 4096 - 24; at <= 10000 - 4096 + 2; at += 2)
        {
            const std::string text = TextWith(10000, at, upper, filler);
            EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), Size(text), lower, kBackward, order),
                      static_cast<int64_t>(at));
        }
    }
}

TEST(BufferSearchTest, Utf16MatchesOnlyWholeUnits)
{
    // "ab" in little-endian; the bytes "\0a" at offset 1 would be a big-endian 'a' at an odd place.
    const std::string text = Utf16Bytes(u"bab", ByteOrder::LittleEndian);
    // The odd start lies inside the first unit, so the search goes on at the next whole one, at 2.
    EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), 1, Utf16Bytes(u"A", ByteOrder::LittleEndian), kForward,
                              ByteOrder::LittleEndian),
              2);
    // The explicit length keeps the leading zero byte. These two bytes do occur at offset 1, but
    // that is not the start of a unit.
    EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), 0, std::string("\0a", 2), kForward, ByteOrder::BigEndian), -1);
    EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), 3, Utf16Bytes(u"b", ByteOrder::LittleEndian), kBackward,
                              ByteOrder::LittleEndian),
              0);
}

// Forwards the searches look only at the places where the needle's first (and last) byte or unit could
// match, sixteen bytes at a time: a match at any offset of those blocks, after near misses, in text that
// ends anywhere, is the first one found; a needle cut off by the end is none.
TEST(BufferSearchTest, ForwardSearchesFindTheFirstMatchAtEveryOffsetAfterNearMisses)
{
    // The pieces share most of the needle: one has a wrong last letter, one lacks it and one lacks
    // the first. Filters on the first or last byte therefore get false candidates before the real
    // match.
    const std::string nearMisses = "needlx Needl eedle ";
    struct Case
    {
        const char* what;
        std::string placed;  // in the text
        std::string pattern; // searched for
    };
    const Case byteCases[] = {{"exact", "needle", "needle"}, {"ASCII caseless", "NeEdLe", "nEeDlE"}};
    const Case utf8Cases[] = {{"ASCII", "NEEDLE", "needle"},
                              {"Kelvin sign",
                               "\xE2\x84\xAA"
                               "ey",
                               "KEY"},
                              {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xBF\xD0\xA0\xD0\x98"},
                              {"after a near miss beyond ASCII",
                               "ne\xC3\xA9"
                               "dle",
                               "NE\xC3\x89"
                               "DLE"}};
    // Runs through three blocks of sixteen. The tails end the text right at the match, one byte
    // after it, or more than a block later.
    for (size_t at = 0; at < 48; ++at)
        for (size_t tail : {size_t{0}, size_t{1}, size_t{17}})
        {
            const auto textWith = [&](const std::string& placed)
            {
                std::string text;
                while (text.size() < at)
                    text += nearMisses;
                // Cuts the filler at exactly `at` bytes, even inside a word, so the match starts
                // there.
                text.resize(at);
                return text + placed + nearMisses.substr(0, tail);
            };
            for (const Case& c : byteCases)
            {
                const std::string text = textWith(c.placed);
                // Equal spellings are searched case-sensitively and the others with case ignored,
                // so one loop serves both modes.
                const bool exact = c.placed == c.pattern;
                EXPECT_EQ(FindInBuffer(Bytes(text), Size(text), 0, c.pattern, exact, kForward),
                          static_cast<int64_t>(at))
                    << c.what << " at " << at;
                // Drops the last byte of the match and whatever follows; reading past the given
                // size could still find it.
                const std::string cut = text.substr(0, at + c.placed.size() - 1);
                EXPECT_EQ(FindInBuffer(Bytes(cut), Size(cut), 0, c.pattern, exact, kForward), -1) << c.what << " cut";
            }
            for (const Case& c : utf8Cases)
            {
                const std::string text = textWith(c.placed);
                EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), 0, c.pattern, kForward),
                          static_cast<int64_t>(at))
                    << c.what << " at " << at << " with " << tail << " after";
                // In the Cyrillic case this splits the last letter, and half a character must not
                // count as a match.
                const std::string cut = text.substr(0, at + c.placed.size() - 1);
                EXPECT_EQ(FindInMultiByteText(Bytes(cut), Size(cut), 0, c.pattern, kForward), -1) << c.what << " cut";
            }
            for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian})
            {
                // Holds a near miss, the first two letters of the needle without the third. For
                // small `at` it is cut short, for larger ones padded with 'x'.
                std::u16string units = u"ab\u0420c\u041F\u0440";
                units.resize(at, u'x');
                const std::string text = Utf16Bytes(units + u"\u041F\u0420\u0418" + u"xyz", order);
                const std::string pattern = Utf16Bytes(u"\u043F\u0440\u0438", order);
                EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), 0, pattern, kForward, order),
                          static_cast<int64_t>(2 * at))
                    << "UTF-16 at unit " << at;
                // One byte past the start of the only match is an odd offset; it must move forward
                // to the next unit, not back to the match.
                EXPECT_EQ(FindInUtf16Text(Bytes(text), Size(text), 2 * static_cast<int64_t>(at) + 1, pattern, kForward,
                                          order),
                          -1);
            }
        }
}

// The plain-ASCII shortcut knows the only characters whose lower-case form holds an ASCII byte; a case
// table that gained one would make it miss hits.
TEST(BufferSearchTest, OnlyTwoCharactersLowerCaseToAscii)
{
    std::vector<char32_t> found;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c)
    {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string utf8;
        if (c < 0x800)
            utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        else
            utf8 = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        const std::string lowered = rtl::Utf8LowerCase(utf8);
        for (const char byte : lowered)
            if (static_cast<unsigned char>(byte) < 0x80)
            {
                // One ASCII byte is enough, so the character is noted once and the rest of its
                // lower case is skipped.
                found.push_back(c);
                break;
            }
    }
    EXPECT_EQ(found, (std::vector<char32_t>{0x130, 0x212A}));
}

TEST(BufferSearchTest, Utf8AsciiPatternsAgreeWithTheLongWay)
{
    // Around the characters that lower-case to ASCII letters, and between valid and invalid bytes.
    const std::string text = std::string("x\xC4\xB0nside ") + std::string(5000, 'a') +
                             "\xE2\x84\xAA"
                             "elvin \xC3 K\xC3\xA9 " +
                             std::string(5000, '\xC3') + "\xC4\xB0 k\xE2\x84\xAA stop";
    for (const char* pattern :
         {"inside", "i", "kelvin", "k", "kk", "elvin k", "stop", "k\xC3\xA9", "KE", "a\xE2\x84\xAA"})
        for (const int64_t start : {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{5010}, int64_t{10000}})
            EXPECT_EQ(FindInMultiByteText(Bytes(text), Size(text), start, pattern, kForward),
                      FindInMultiByteTextWindowed(Bytes(text), Size(text), start, pattern, kForward))
                << pattern << " from " << start;
}

// The anchored search against the long way on texts made of the characters that make caseless UTF-8 hard:
// both cases of ASCII and of letters beyond it, forms of other lengths (the Kelvin sign, U+0130, capital
// sharp s, the Ohm sign), invalid and cut bytes; patterns cut from the text with their case changed.
TEST(BufferSearchTest, Utf8PatternsAgreeWithTheLongWayOnMixedText)
{
    const std::vector<std::string> pieces = {"a",
                                             "K",
                                             "k",
                                             "i",
                                             "I",
                                             " ",
                                             "\xC3\xBC" /* ü */,
                                             "\xC3\x9C" /* Ü */,
                                             "\xC3\xB6" /* ö */,
                                             "\xE2\x84\xAA" /* Kelvin */,
                                             "\xC4\xB0" /* İ */,
                                             "\xCC\x87" /* combining dot */,
                                             "\xC3\x9F" /* ß */,
                                             "\xE1\xBA\x9E" /* ẞ */,
                                             "\xCE\xA9" /* Ω */,
                                             "\xE2\x84\xA6" /* Ohm */,
                                             "\xCF\x89" /* ω */,
                                             "\xD0\x9F" /* П */,
                                             "\xD0\xBF" /* п */,
                                             "\xF0\x90\x90\x80" /* Deseret capital */,
                                             "\xC3" /* cut */,
                                             "\x84\xAA" /* stray */};
    // Changes the case of the whole pattern at once. It draws from the caller's generator, so the
    // sequence stays repeatable.
    const auto changeCase = [](const std::string& text, std::mt19937& random)
    { return random() % 2 == 0 ? rtl::Utf8UpperCase(text) : rtl::Utf8LowerCase(text); };
    std::mt19937 random(20261230);
    for (int round = 0; round < 300; ++round)
    {
        std::string text;
        while (text.size() < 200)
            text += pieces[random() % pieces.size()];
        for (int probe = 0; probe < 8; ++probe)
        {
            // Any byte may be the start, so a pattern can begin or end in the middle of a
            // character. It has 1 to 9 bytes before the case change and does not run past the end
            // of the text.
            const size_t from = random() % text.size();
            const std::string pattern =
                changeCase(text.substr(from, 1 + random() % std::min<size_t>(9, text.size() - from)), random);
            // Starts at the beginning, exactly where the pattern was cut, and one byte later,
            // where that occurrence must no longer count.
            for (const int64_t start : {int64_t{0}, static_cast<int64_t>(from), static_cast<int64_t>(from) + 1})
                ASSERT_EQ(FindInMultiByteText(Bytes(text), Size(text), start, pattern, kForward),
                          FindInMultiByteTextWindowed(Bytes(text), Size(text), start, pattern, kForward))
                    << "round " << round << " pattern at " << from << " from " << start;
        }
    }
}

// The lowering takes a character without a simple lower case as its own lower case; a case table that
// gave one a full mapping alone would make the searches miss it.
TEST(BufferSearchTest, EveryFullLowerCaseHasASimpleOne)
{
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c)
    {
        // Characters with a simple lower case are skipped, as are surrogates; what remains must
        // come out of the full lowering unchanged.
        if ((c >= 0xD800 && c <= 0xDFFF) || rtl::ToLower(c) != c)
            continue;
        std::string utf8;
        rtl::AppendUtf8(utf8, c);
        // Stops at the first exception and prints its code point in hexadecimal.
        ASSERT_EQ(rtl::Utf8LowerCase(utf8), utf8) << std::hex << static_cast<uint32_t>(c);
    }
}

} // namespace
