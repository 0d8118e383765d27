/*
 * Exercises the text side of the compare without a window: bytes are decoded and encoded, lines
 * are joined and hashed, and the engine's script is checked and laid out over both panes. The
 * compare path has a fixed order: BuildHashList turns each side into hashes, TDiff matches those
 * hashes, CheckEqualRows corrects matches whose texts differ, and AlignPanes pads the panes so
 * that rows belonging together share an index. TestLines holds the texts and tags of one pane in
 * two plain lists.
 */
#include "editor/diff/DiffOND.h"
#include "editor/differ/DifferText.h"
#include "editor/differ/TestLines.h"
#include "foundation/LineHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor::differ
{
namespace
{

using testing_support::TestLines;

TEST(DifferText, ReadingDropsOnlyAUtf16MarkThatIsThere)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string encoding;
        std::string text;
    };
    // The lengths are passed because the bytes hold NULs, at which a plain literal would end: a
    // 2-byte mark and two characters of 2 bytes give 6. The mark and the text are separate
    // literals since the hex escape would otherwise take the following "a" as one more digit.
    const Case cases[] = {
        {"detected UTF-16LE",
         std::string("\xFF\xFE"
                     "a\0b\0",
                     6),
         "", "ab"},
        {"chosen as the menu names it",
         std::string("\xFF\xFE"
                     "a\0b\0",
                     6),
         "UTF-16LE", "ab"},
        {"chosen, without a mark", std::string("a\0b\0", 4), "UTF-16LE", "ab"},
        {"big-endian", std::string("\xFE\xFF\0a\0b", 6), "UTF-16BE", "ab"},
        {"UTF-8 keeps its bytes", "x\r\ny\n", "utf8", "x\r\ny\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TDifferText read = ReadDifferText(c.bytes, c.encoding);
        EXPECT_EQ(read.text, c.text);
        // Where a case names an encoding, reading must hand back that very name; the detected case
        // checks the text alone.
        if (!c.encoding.empty())
        {
            EXPECT_EQ(read.encoding, c.encoding);
        }
    }
}

TEST(DifferText, WritingPutsTheMarkForEitherNameAndRefusesWhatTheEncodingLacks)
{
    struct Case
    {
        const char* encoding;
        std::string text;
        std::string bytes;
        std::string unmappable;
    };
    // Both spellings of little-endian UTF-16 write the same mark, while utf8 is written without
    // one. In the sixth case the euro sign has a place in cp1252, so only the Devanagari letter is
    // reported. A refusal gives no bytes at all rather than the part that could be encoded.
    const Case cases[] = {
        {"UTF-16LE", "ab",
         std::string("\xFF\xFE"
                     "a\0b\0",
                     6),
         ""},
        {"utf16le", "ab",
         std::string("\xFF\xFE"
                     "a\0b\0",
                     6),
         ""},
        {"UTF-16BE", "a", std::string("\xFE\xFF\0a", 4), ""},
        {"utf8", "caf\xC3\xA9\n", "caf\xC3\xA9\n", ""},
        {"cp1252", "caf\xC3\xA9", "caf\xE9", ""},
        {"cp1252", "a \xE2\x82\xAC b \xE0\xA4\x85 c", "", "\xE0\xA4\x85"},
        {"cp1251", "\xC3\xA9", "", "\xC3\xA9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.encoding) + " " + c.text);
        const TDifferEncoded encoded = EncodeDifferText(c.text, c.encoding);
        EXPECT_EQ(encoded.bytes, c.bytes);
        EXPECT_EQ(encoded.unmappable, c.unmappable);
        EXPECT_EQ(encoded.Succeeded(), c.unmappable.empty());
    }
}

TEST(DifferText, AFinalLineBreakSurvivesReadingAndWriting)
{
    // The control's lines of a text ending in a break end in an empty line; joined, the break is back.
    const TestLines lines({"one", "two", ""});
    // Breaks go between lines only: three entries give two breaks, and the single line below gets
    // none.
    EXPECT_EQ(JoinDifferLines(lines, rtl::LineBreakText(rtl::TextLineBreakStyle::LF)), "one\ntwo\n");
    EXPECT_EQ(JoinDifferLines(TestLines({"one"}), "\r\n"), "one");
}

TEST(DifferText, HashesFollowTheOptionsAndTheLongestLineIsMeasuredAsItStands)
{
    const TestLines lines({"Alpha  Beta", "alphabeta", std::string(70000, 'x')});
    const TDifferHashes plain = BuildHashList(lines, false, false);
    EXPECT_NE(plain.hashes[0], plain.hashes[1]);
    const TDifferHashes ignoring = BuildHashList(lines, true, true);
    EXPECT_EQ(ignoring.hashes[0], ignoring.hashes[1]);
    // With both options on, case and blanks drop out before hashing, so "Alpha  Beta" must hash as
    // "alphabeta" does with the options off.
    EXPECT_EQ(ignoring.hashes[0], foundation::LineHash("alphabeta", false, false));
    EXPECT_EQ(plain.longestLine, 70000);
    EXPECT_GT(plain.longestLine, kLongestInLineDifference);
}

TEST(DifferText, RowsThatOnlyTheHashesCallEqualBecomeModifications)
{
    // Every line hashes alike, as if all their CRC-32s collided.
    const auto collide = [](std::string_view, bool, bool) { return 7; };
    const std::vector<std::string> left{"a", "B c", "d"};
    const std::vector<std::string> right{"a", "b  c", "e"};
    const TestLines leftLines(left), rightLines(right);
    const TDifferHashes leftHashes = BuildHashList(leftLines, false, false, collide);
    const TDifferHashes rightHashes = BuildHashList(rightLines, false, false, collide);
    editor::diff::uDiffOND::TDiff engine;
    ASSERT_TRUE(engine.Execute(leftHashes.hashes, rightHashes.hashes));
    // The engine sees hashes and never the texts, so to it all three rows are equal.
    ASSERT_EQ(engine.Counts().Matches, 3);

    // CheckEqualRows adjusts the counts it is given, so it works on a copy, taken afresh from the
    // engine before the second call.
    TDiffCounts counts = engine.Counts();
    std::vector<TDiffEntry> checked = CheckEqualRows(engine.AllEntries(), left, right, false, false, counts);
    ASSERT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked[0].Kind, TDiffKind::dkEqual);
    EXPECT_EQ(checked[1].Kind, TDiffKind::dkModify);
    EXPECT_EQ(checked[2].Kind, TDiffKind::dkModify);
    // The fields are matches, adds, deletes and modifies: two of the 3 matches turn out to differ,
    // which leaves 1 match and 2 modifies.
    EXPECT_EQ(counts, (TDiffCounts{1, 0, 0, 2}));
    // Under the ignore options the middle row is equal text.
    counts = engine.Counts();
    checked = CheckEqualRows(engine.AllEntries(), left, right, true, true, counts);
    EXPECT_EQ(checked[1].Kind, TDiffKind::dkEqual);
    // Only "d" against "e" still differs, so just one of the 3 matches becomes a modify.
    EXPECT_EQ(counts, (TDiffCounts{2, 0, 0, 1}));
}

TEST(DifferText, TheScriptAlignsBothPanes)
{
    struct Case
    {
        std::vector<std::string> left, right;
        std::vector<std::string> leftRows, rightRows;
        std::vector<std::intptr_t> leftTags, rightTags;
        TDiffCounts counts;
    };
    const auto tag = MakeLineTag;
    const Case cases[] = {
        {{"a", "c"},
         {"a", "b", "c"},
         {"a", "", "c"},
         {"a", "b", "c"},
         {tag(TDiffKind::dkEqual, 1), FakeLineTag(TDiffKind::dkAdd), tag(TDiffKind::dkEqual, 2)},
         {tag(TDiffKind::dkEqual, 1), tag(TDiffKind::dkAdd, 2), tag(TDiffKind::dkEqual, 3)},
         {2, 1, 0, 0}},
        {{"a", "b", "c", "d"},
         {"a", "x", "y", "d"},
         {"a", "b", "c", "d"},
         {"a", "x", "y", "d"},
         {tag(TDiffKind::dkEqual, 1), tag(TDiffKind::dkModify, 2), tag(TDiffKind::dkModify, 3),
          tag(TDiffKind::dkEqual, 4)},
         {tag(TDiffKind::dkEqual, 1), tag(TDiffKind::dkModify, 2), tag(TDiffKind::dkModify, 3),
          tag(TDiffKind::dkEqual, 4)},
         {2, 0, 0, 2}},
        {{"a", "b"},
         {"b"},
         {"a", "b"},
         {"", "b"},
         {tag(TDiffKind::dkDelete, 1), tag(TDiffKind::dkEqual, 2)},
         {FakeLineTag(TDiffKind::dkDelete), tag(TDiffKind::dkEqual, 1)},
         {1, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        TestLines left(c.left), right(c.right);
        // The hashes must be taken before AlignPanes, which rewrites both lists in place;
        // afterwards the padding rows would be hashed too.
        const TDifferHashes leftHashes = BuildHashList(left, false, false);
        const TDifferHashes rightHashes = BuildHashList(right, false, false);
        editor::diff::uDiffOND::TDiff engine;
        ASSERT_TRUE(engine.Execute(leftHashes.hashes, rightHashes.hashes));
        EXPECT_EQ(engine.Counts(), c.counts);
        AlignPanes(engine.AllEntries(), left, right);
        EXPECT_EQ(left.texts, c.leftRows);
        EXPECT_EQ(right.texts, c.rightRows);
        EXPECT_EQ(left.objects, c.leftTags);
        EXPECT_EQ(right.objects, c.rightTags);
    }
}

TEST(DifferText, TheIdenticalFilesMessages)
{
    // The facts are changed step by step and not reset, so each message reflects the earlier
    // changes as well.
    TIdenticalFacts facts;
    facts.leftPath = "C:\\a.txt";
    facts.rightPath = "C:\\b.txt";
    facts.leftEncoding = facts.rightEncoding = "utf8";
    EXPECT_EQ(IdenticalFilesMessage(facts), "The two files are identical!\r\n\r\nC:\\a.txt\r\nC:\\b.txt");
    EXPECT_EQ(TextNotMatchMessage(facts), "");
    facts.ignoreCase = true;
    EXPECT_EQ(IdenticalFilesMessage(facts),
              "The text is identical, but the following options are used:\r\nIgnore Case");
    facts.ignoreWhiteSpace = true;
    EXPECT_EQ(IdenticalFilesMessage(facts),
              "The text is identical, but the following options are used:\r\nIgnore Case\r\nIgnore Blanks");
    facts.rightBreaks = rtl::TextLineBreakStyle::LF;
    const std::string notMatch =
        "The text is identical, but the files do not match!\nThe following differences were found:";
    // Differences between the files outrank the options: both ignore options are still set here,
    // yet neither is listed.
    EXPECT_EQ(IdenticalFilesMessage(facts), notMatch + "\r\nLine-endings");
    facts.rightEncoding = "utf16le";
    EXPECT_EQ(IdenticalFilesMessage(facts), notMatch + "\r\nEncoding (utf8, utf16le)\r\nLine-endings");
    EXPECT_EQ(TextNotMatchMessage(facts), notMatch + "\r\nEncoding\r\nLine-endings");
    // Binary mode says only that the bytes are the same.
    facts.textMode = false;
    // rfind limited to position 0 tests for a prefix. The different encodings and breaks set above
    // no longer matter.
    EXPECT_EQ(IdenticalFilesMessage(facts).rfind("The two files are identical!", 0), 0u);
}

} // namespace
} // namespace editor::differ
