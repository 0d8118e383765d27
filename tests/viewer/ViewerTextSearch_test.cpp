// The viewer's text search: the compare each encoding gets, hexadecimal bytes, where find-next goes
// on (after a hit, after a miss, from a moved caret), regular expressions with empty matches, and the
// data read through the cache.
#include "viewer/ViewerTestSupport.h"
#include "viewer/ViewerTextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace viewer
{
namespace
{

using enum TViewerEncoding;
using testing_support::FixedWidthMeasurer;

// The fixture holds one core and one search object for a whole test, so consecutive Find calls go
// on from each other. Open and an explicit Reset are the points where the search forgets its last
// position.
class ViewerTextSearch : public ::testing::Test
{
protected:
    // The core gets the address of the measurer, not its ownership. The measurer is declared
    // before the core and so is destroyed after it.
    void SetUp() override { core.SetMeasurer(&measurer); }
    void Open(std::string bytes, TViewerEncoding encoding, TViewerDataKind kind = TViewerDataKind::Buffered)
    {
        core.SetViewerMode(TViewerControlMode::vcmText);
        core.SetEncoding(encoding);
        core.AttachData(std::make_unique<TViewerMemoryData>(kind, std::move(bytes)), "file");
        core.SetViewSize(400, 160);
        core.UpdateTextMetrics();
        // The search object outlives the data it searched. Without the reset, a test that opens
        // several texts in a loop would carry a position from one text into the next.
        search.Reset();
    }
    // One search as the window runs it: a hit takes the caret.
    TViewerSearchResult Find(std::string_view text, TViewerSearchOptions options = {})
    {
        TViewerSearchResult result = search.Search(core, text, options);
        // A miss, a refusal or a cancelled search leaves the caret alone; the tests below rely on
        // that when they compare the caret before and after.
        if (result.outcome == TViewerSearchOutcome::Found)
            core.SetCaretPos(result.position);
        return result;
    }

    FixedWidthMeasurer measurer;
    TViewerCore core;
    TViewerTextSearch search;
};

// Splits each unit by shifting, so the result doesn't depend on the byte order of the machine:
// u'A' (0x0041) becomes 41 00, or 00 41 when bigEndian is set.
std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : text)
    {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Four bytes for each character, lowest first: U'A' becomes 41 00 00 00.
std::string Utf32Le(std::u32string_view text)
{
    std::string bytes;
    for (const char32_t c : text)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((c >> shift) & 0xFF);
    return bytes;
}

TEST_F(ViewerTextSearch, EachEncodingFindsWithItsCompare)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        TViewerEncoding encoding;
        std::string text;
        bool caseSensitive;
        int64_t expected;
    };
    // The text to find is UTF-8 in each row, whatever the data's encoding, and the expected
    // position is a byte offset, not a character index. "ABC" after two characters is therefore at
    // 4 in UTF-16 and at 8 in UTF-32; -1 stands for a miss.
    const Case cases[] = {
        {"single byte folds", "xx ABC", veCp1252, "abc", false, 3},
        {"single byte folds its own letters", "x \xC4\xD6", veCp1252, "\xC3\xA4\xC3\xB6", false, 2},
        {"single byte with case", "xx ABC abc", veCp1252, "abc", true, 7},
        {"UTF-8 with case compares bytes", "\xC3\x84x \xC3\xA4x", veUtf8, "\xC3\xA4x", true, 4},
        {"UTF-8 without case", "ab \xC3\x84X", veUtf8, "\xC3\xA4x", false, 3},
        {"UTF-16LE", Utf16(u"yyABC", false), veUtf16le, "abc", false, 4},
        {"UTF-16BE", Utf16(u"yyABC", true), veUtf16be, "abc", false, 4},
        {"UTF-16LE with case on whole units", Utf16(u"\u6100a", false), veUtf16le, "a", true, 2},
        {"UTF-32", Utf32Le(U"xyABC"), veUtf32le, "abc", false, 8},
        {"no hit", "abc", veCp1252, "abd", false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.bytes, c.encoding);
        TViewerSearchOptions options;
        options.caseSensitive = c.caseSensitive;
        const TViewerSearchResult result = Find(c.text, options);
        EXPECT_EQ(result.position, c.expected);
        EXPECT_EQ(result.outcome, c.expected < 0 ? TViewerSearchOutcome::NotFound : TViewerSearchOutcome::Found);
    }
}

TEST_F(ViewerTextSearch, HexadecimalBytesAndABadHexadecimalText)
{
    // The bytes are 61 62 0A FF 0A 63 64 0A FF, so 0A FF stands at 2 and at 7. FF cannot occur in
    // valid UTF-8, which shows that a hexadecimal search compares raw bytes although the encoding
    // is UTF-8.
    Open("ab\n\xFF\ncd\n\xFF", veUtf8);
    TViewerSearchOptions hex;
    hex.hexadecimal = true;
    TViewerSearchResult result = Find("0A FF", hex);
    EXPECT_EQ(result.position, 2);
    EXPECT_EQ(result.length, 2);
    EXPECT_EQ(Find("0A FF", hex).position, 7);

    const int64_t caret = core.CaretPos();
    // G is no hexadecimal digit. The whole text is refused, not just cut down to its valid part,
    // and the caret keeps its place.
    result = Find("0A FG", hex);
    EXPECT_EQ(result.outcome, TViewerSearchOutcome::BadHexadecimal);
    EXPECT_NE(result.message.find("Invalid hexadecimal number"), std::string::npos) << result.message;
    EXPECT_EQ(core.CaretPos(), caret);
}

TEST_F(ViewerTextSearch, FindNextMovesOnAndWrapsAfterAMiss)
{
    Open("one two one two one", veAnsi);
    std::vector<int64_t> hits;
    for (int i = 0; i < 5; ++i)
        hits.push_back(Find("one").position);
    // Three hits, a miss that stays, then from the start again.
    EXPECT_EQ(hits, (std::vector<int64_t>{0, 8, 16, -1, 0}));

    TViewerSearchOptions backwards;
    backwards.backwards = true;
    // 19 is the length of the text, so the backward search starts behind the last "one", which
    // covers 16 to 18. The reset drops the position left by the forward searches.
    core.SetCaretPos(19);
    search.Reset();
    hits.clear();
    for (int i = 0; i < 5; ++i)
        hits.push_back(Find("one", backwards).position);
    EXPECT_EQ(hits, (std::vector<int64_t>{16, 8, 0, -1, 16}));
}

TEST_F(ViewerTextSearch, AMovedCaretStartsTheNextSearchThere)
{
    Open("abc abc abc abc", veUtf8);
    EXPECT_EQ(Find("abc").position, 0);
    // 9 lies inside the third "abc", past its start at 8, so the next hit is the one at 12. Had
    // the search gone on from its last hit, it would have found 4.
    core.SetCaretPos(9);
    EXPECT_EQ(Find("abc").position, 12);
}

TEST_F(ViewerTextSearch, RegularExpressions)
{
    if (!search.HasRegExpr())
        GTEST_SKIP() << "PCRE is loaded by the Windows build only";
    TViewerSearchOptions regExpr;
    regExpr.regularExpression = true;
    Open("abc", veAnsi);
    // An empty match moves on a character each time instead of being found again.
    std::vector<int64_t> hits;
    // "x*" matches no characters at every position of "abc".
    for (int i = 0; i < 3; ++i)
        hits.push_back(Find("x*", regExpr).position);
    EXPECT_EQ(hits, (std::vector<int64_t>{0, 1, 2}));

    Open("id=12 id=345", veCp1251);
    TViewerSearchResult result = Find("ID=[0-9]+", regExpr);
    EXPECT_EQ(result.position, 0);
    EXPECT_EQ(result.length, 5);
    // The second number has a digit more, so the length must come from the match itself: "id=345"
    // starts at 6 and is 6 bytes long.
    result = Find("ID=[0-9]+", regExpr);
    EXPECT_EQ(result.position, 6);
    EXPECT_EQ(result.length, 6);
    regExpr.caseSensitive = true;
    // The text holds only lower-case "id", so this misses wherever the search starts.
    EXPECT_EQ(Find("ID=[0-9]+", regExpr).outcome, TViewerSearchOutcome::NotFound);

    Open(Utf16(u"xx ab1", false), veUtf16le);
    regExpr.caseSensitive = false;
    // The position is a byte offset here too: "b" is the fifth character of the text, so it is at
    // 4 * 2 = 8.
    EXPECT_EQ(Find("B[0-9]", regExpr).position, 8);

    regExpr.backwards = true;
    EXPECT_EQ(Find("b", regExpr).outcome, TViewerSearchOutcome::NotSupported);
}

TEST_F(ViewerTextSearch, AChangedEncodingSearchesInTheNewOne)
{
    // The bytes of a UTF-16LE "b" stand at 1 and 3 across two units; after the change only whole
    // units count.
    Open(std::string("ab\0b\0\0b\0", 8), veCp1252);
    EXPECT_EQ(Find("b").position, 1);
    // The data stay attached and only their reading changes. The search must be reset and the
    // caret put back to 0, or the hit found in the old encoding would decide where this search
    // starts.
    core.SetEncoding(veUtf16le);
    search.Reset();
    core.SetCaretPos(0);
    // Read as units, the bytes are 61 62, 00 62, 00 00 and 62 00; only the last is "b", at 6.
    EXPECT_EQ(Find("b").position, 6);
    EXPECT_EQ(Find("b").outcome, TViewerSearchOutcome::NotFound);
}

TEST_F(ViewerTextSearch, TheRegularExpressionBoxFollowsTheEncoding)
{
    EXPECT_TRUE(ViewerRegExprAllowed(veUtf16le, false));
    EXPECT_TRUE(ViewerRegExprAllowed(veCp1251, false));
    EXPECT_TRUE(ViewerRegExprAllowed(veKoi8r, false));
    // Among these encodings the second argument makes a difference for UTF-8 only. The last three
    // rows pass true and are still refused.
    EXPECT_TRUE(ViewerRegExprAllowed(veUtf8, true));
    EXPECT_FALSE(ViewerRegExprAllowed(veUtf8, false));
    EXPECT_FALSE(ViewerRegExprAllowed(veUtf16be, true));
    EXPECT_FALSE(ViewerRegExprAllowed(veCp932, true));
    EXPECT_FALSE(ViewerRegExprAllowed(veUtf32le, true));
}

TEST_F(ViewerTextSearch, CachedDataIsSearchedInPieces)
{
    // Beyond one piece of a mebibyte, and a hit across the pieces' border.
    std::string bytes((1 << 20) + 100, 'x');
    // Two of the four bytes end the first mebibyte and two begin the second, so neither piece
    // holds the whole hit.
    bytes.replace((1 << 20) - 2, 4, "\x01\x02\x03\x04");
    bytes.replace(bytes.size() - 4, 3, "Abc");
    Open(bytes, veAnsi, TViewerDataKind::Cached);
    // No address for the data as a whole means that the search has to fetch them piece by piece.
    ASSERT_EQ(core.GetDataAdr(), nullptr);
    TViewerSearchOptions hex;
    hex.hexadecimal = true;
    EXPECT_EQ(Find("01 02 03 04", hex).position, (1 << 20) - 2);
    EXPECT_EQ(Find("abc").position, static_cast<int64_t>(bytes.size()) - 4);
    hex.backwards = true;
    core.SetCaretPos(static_cast<int64_t>(bytes.size()) - 1);
    search.Reset();
    // Backwards, the two bytes found are the last two of the first mebibyte, at 1048574 and
    // 1048575.
    EXPECT_EQ(Find("01 02", hex).position, (1 << 20) - 2);
}

// A search with a progress runs in slices and asks it between them; it finds what the search in one piece
// finds, hits across the slices' borders and many slices apart, both ways; a progress that says
// stop ends it as cancelled, and the next search starts where the stopped one did.
TEST_F(ViewerTextSearch, ASearchWithAProgressFindsTheSameAndStopsWhenAsked)
{
    struct Case
    {
        const char* name;
        TViewerEncoding encoding;
        std::string filler, placed; // in the encoding
        std::string text;
        bool caseSensitive;
    };
    // The UTF-8 literals are split because D, E, d and e are hexadecimal digits: joined to the
    // escape before them they would be read as part of it.
    const Case cases[] = {
        {"UTF-8 without case", veUtf8, "x\xC3\xBC",
         "N\xC3\x84"
         "DEL",
         "n\xC3\xA4"
         "del",
         false},
        {"UTF-8 with case", veUtf8, "xy", "needle", "needle", true},
        {"code page without case", veCp1252, "xy", "NEEDLE", "needle", false},
        {"UTF-16 without case", veUtf16le, Utf16(u"xy", false), Utf16(u"NEEDLE", false), "needle", false},
    };
    // Eight mebibytes. The hits are placed around multiples of this length.
    constexpr int64_t kBorder = int64_t{8} << 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes;
        while (static_cast<int64_t>(bytes.size()) < 3 * kBorder + 4096)
            bytes += c.filler;
        // The first two hits straddle a border, and there are two borders between them. The
        // offsets also keep the filler's characters whole: each leaves 1 when divided by 3, right
        // after an "x" of the three-byte filler, and is even for UTF-16.
        for (const int64_t at : {kBorder - 4, 3 * kBorder - 2, 3 * kBorder + 1024})
            bytes.replace(static_cast<size_t>(at), c.placed.size(), c.placed);
        Open(bytes, c.encoding);
        ASSERT_NE(core.GetDataAdr(), nullptr);
        // Collects hits until the first search that finds nothing. The progress answers true while
        // there is work left, which lets the search go on.
        const auto all = [&](bool backwards, bool sliced, int& calls)
        {
            TViewerSearchOptions options;
            options.caseSensitive = c.caseSensitive;
            options.backwards = backwards;
            if (sliced)
                options.progress = [&calls](int64_t done, int64_t total)
                {
                    ++calls;
                    return done < total;
                };
            core.SetCaretPos(backwards ? static_cast<int64_t>(bytes.size()) : 0);
            search.Reset();
            std::vector<int64_t> hits;
            for (TViewerSearchResult result = Find(c.text, options); result.outcome == TViewerSearchOutcome::Found;
                 result = Find(c.text, options))
                hits.push_back(result.position);
            return hits;
        };
        for (const bool backwards : {false, true})
        {
            int calls = 0, none = 0;
            const std::vector<int64_t> whole = all(backwards, false, none);
            EXPECT_EQ(whole.size(), 3u) << (backwards ? "backwards" : "forwards");
            // The unsliced run in the same direction is the reference, so the order of the hits is
            // compared as well as their positions.
            EXPECT_EQ(all(backwards, true, calls), whole) << (backwards ? "backwards" : "forwards");
            EXPECT_GT(calls, 0);
        }

        core.SetCaretPos(0);
        search.Reset();
        TViewerSearchOptions stopped;
        stopped.caseSensitive = c.caseSensitive;
        int asked = 0;
        stopped.progress = [&asked](int64_t, int64_t)
        {
            ++asked;
            return false;
        };
        // Past the first hit at kBorder - 4. If the cancelled search made the next one start from
        // the beginning, that hit would be found instead of the one at 3 * kBorder - 2.
        core.SetCaretPos(kBorder + 64);
        EXPECT_EQ(Find(c.text, stopped).outcome, TViewerSearchOutcome::Cancelled);
        EXPECT_EQ(asked, 1) << "it stops at the first question";
        EXPECT_EQ(core.CaretPos(), kBorder + 64);
        EXPECT_EQ(Find(c.text).position, 3 * kBorder - 2) << "the next search goes on from where it was";
    }
}

} // namespace
} // namespace viewer
