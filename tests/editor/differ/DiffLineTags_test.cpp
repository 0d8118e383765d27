/*
 * Checks how a line's kind and number are packed into the one integer kept beside its text, and
 * the functions that work on such tags. The low byte holds the kind and the bits above it the
 * number; a number with all its bits set marks a fake line, one that stands in a pane without
 * being in its file. Inserting, renumbering and removing lines all depend on that mark.
 */
#include "editor/differ/DiffLineTags.h"
#include "editor/differ/TestLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor::differ
{
namespace
{

using testing_support::TestLines;

TEST(DiffLineTags, KindAndNumberShareOneTag)
{
    struct Case
    {
        std::intptr_t tag;
        TDiffKind kind;
        std::uint64_t number;
        bool fake;
    };
    // 0x303 is 3 * 256 + 3: number 3 and kind 3, which is dkModify. In the same way -256 + 3 has
    // all upper 56 bits set above kind 3, giving the fake number 2^56 - 1. This needs an intptr_t
    // of 64 bits.
    const Case cases[] = {
        {0, TDiffKind::dkEqual, 0, false}, // a typed line
        {MakeLineTag(TDiffKind::dkAdd, 1), TDiffKind::dkAdd, 1, false},
        {MakeLineTag(TDiffKind::dkModify, 70000), TDiffKind::dkModify, 70000, false},
        {0x303, TDiffKind::dkModify, 3, false},
        {FakeLineTag(TDiffKind::dkEqual), TDiffKind::dkEqual, 72'057'594'037'927'935ull, true},
        {FakeLineTag(TDiffKind::dkAdd), TDiffKind::dkAdd, 72'057'594'037'927'935ull, true},
        {FakeLineTag(TDiffKind::dkDelete), TDiffKind::dkDelete, 72'057'594'037'927'935ull, true},
        {-256 + 3, TDiffKind::dkModify, kFakeLineNumber, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(LineTagKind(c.tag), c.kind);
        EXPECT_EQ(LineTagNumber(c.tag), c.number);
        EXPECT_EQ(IsFakeLineTag(c.tag), c.fake);
    }
    EXPECT_EQ(static_cast<std::uint64_t>(FakeLineTag(TDiffKind::dkDelete)), 0xFFFFFFFFFFFFFF02ull);
}

TEST(DiffLineTags, SettersKeepTheOtherField)
{
    TestLines lines;
    lines.Add("a", 0);
    // With dkDelete as 2 the tag is 41 * 256 + 2 = 10498; the kind setter makes it 10499 and the
    // number setter 42 * 256 + 3 = 10755.
    SetLineKindAndNumber(lines, 0, TDiffKind::dkDelete, 41);
    SetLineKind(lines, 0, TDiffKind::dkModify);
    EXPECT_EQ(LineNumber(lines, 0), 41u);
    SetLineNumber(lines, 0, 42);
    EXPECT_EQ(LineKind(lines, 0), TDiffKind::dkModify);
    EXPECT_EQ(lines.Objects(0), MakeLineTag(TDiffKind::dkModify, 42));
}

TEST(DiffLineTags, FakeLinesGoUnlessTypedIntoAndRenumberingSkipsThem)
{
    TestLines lines;
    lines.Add("one", MakeLineTag(TDiffKind::dkEqual, 1));
    lines.Add("two", MakeLineTag(TDiffKind::dkModify, 2));
    // Each insertion shifts the lines after it, so index 3 below already counts this one.
    InsertFakeLine(lines, 1, TDiffKind::dkAdd);
    InsertFakeLine(lines, 3, TDiffKind::dkDelete);
    InsertFakeLine(lines, lines.Count(), TDiffKind::dkAdd);
    ASSERT_EQ(lines.texts, (std::vector<std::string>{"one", "", "two", "", ""}));
    EXPECT_EQ(lines.Objects(1), FakeLineTag(TDiffKind::dkAdd));
    EXPECT_EQ(lines.Objects(4), FakeLineTag(TDiffKind::dkAdd));

    // Changes the text and leaves the fake tag. Renumbering therefore passes the line over and
    // gives "new" the 3, while removal, which takes fake lines that are empty, keeps it.
    lines.texts[3] = "typed";
    lines.Add("new", 0);
    RenumberLines(lines);
    EXPECT_EQ(LineNumber(lines, 0), 1u);
    EXPECT_EQ(LineNumber(lines, 2), 2u);
    EXPECT_EQ(LineKind(lines, 2), TDiffKind::dkModify);
    EXPECT_EQ(LineNumber(lines, 5), 3u);
    EXPECT_TRUE(IsFakeLineTag(lines.Objects(1)));
    EXPECT_TRUE(IsFakeLineTag(lines.Objects(3)));

    RemoveFakeLines(lines);
    EXPECT_EQ(lines.texts, (std::vector<std::string>{"one", "two", "typed", "new"}));
    EXPECT_TRUE(IsFakeLineTag(lines.Objects(2)));
}

TEST(DiffLineTags, RunsReachTheFirstAndTheLastLine)
{
    TestLines lines;
    const TDiffKind kinds[] = {TDiffKind::dkModify, TDiffKind::dkModify, TDiffKind::dkEqual,
                               TDiffKind::dkAdd,    TDiffKind::dkAdd,    TDiffKind::dkAdd};
    for (TDiffKind kind : kinds)
        lines.Add("x", MakeLineTag(kind, 1));
    struct Case
    {
        int line, begin, end;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{2, 2, 2}, Case{4, 3, 5}, Case{5, 3, 5}})
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DiffBegin(lines, c.line), c.begin);
        EXPECT_EQ(DiffEnd(lines, c.line), c.end);
    }
}

TEST(DiffLineTags, LineNumbersAndMarksFillTheWidth)
{
    struct Case
    {
        std::uint64_t number;
        TDiffKind kind;
        int digits;
        bool zeros;
        const char* text;
    };
    // The width is a minimum, so 123456 is not cut to four digits. A fake line shows its kind's
    // mark instead of a number, and marks are padded with spaces even where zeros are asked for.
    const Case cases[] = {
        {kFakeLineNumber, TDiffKind::dkAdd, 4, false, "   +"},
        {kFakeLineNumber, TDiffKind::dkDelete, 4, false, "   -"},
        {kFakeLineNumber, TDiffKind::dkModify, 4, false, "   ."},
        {0, TDiffKind::dkEqual, 4, true, "   ."},
        {7, TDiffKind::dkEqual, 4, false, "   7"},
        {7, TDiffKind::dkAdd, 4, true, "0007"},
        {123456, TDiffKind::dkEqual, 4, false, "123456"},
        {1234, TDiffKind::dkDelete, 4, true, "1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLineNumber(c.number, c.kind, c.digits, c.zeros), c.text) << c.number;
}

} // namespace
} // namespace editor::differ
