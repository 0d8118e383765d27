/*
 * Checks how the differ finds the next place to go and how it copies a block between panes, using
 * tables of cases on line lists with no window. The row moves need kinds only, so their lists are
 * built from a string of letters; the copy cases give text and tag for each row. Every case builds
 * its own lists, so an edit made by one cannot reach the next. Rows are counted from 1 in the row
 * moves, but from 0 in the binary entries and the block copies.
 */
#include "editor/differ/DifferNavigation.h"
#include "editor/differ/TestLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor::differ
{
namespace
{

using testing_support::TestLines;

// One row a character: '=' equal, 'M' modified, 'A' added, 'D' deleted.
TestLines Kinds(std::string_view kinds)
{
    TestLines lines;
    for (const char kind : kinds)
    {
        // Any character other than M, A and D counts as equal.
        const TDiffKind value = kind == 'M'   ? TDiffKind::dkModify
                                : kind == 'A' ? TDiffKind::dkAdd
                                : kind == 'D' ? TDiffKind::dkDelete
                                              : TDiffKind::dkEqual;
        // Text and number are the same on each row, so the kinds alone can decide the target.
        lines.Add("x", MakeLineTag(value, 1));
    }
    return lines;
}

// A move lands on the first row of a run, also when going back: in "=M=AA=D" Prev from row 5 gives
// 2. With no run left in its direction it goes to the end of the list instead, so Next from row 3
// of "=MMM==" gives 6. Without any difference First goes to the last row and Last to row 1. The
// answer is 0 where the move would leave the caret on its own row, as in "M".
TEST(DifferNavigation, MovesFromRunToRun)
{
    struct Case
    {
        const char* kinds;
        int caret;
        TDifferMove move;
        int target; // 0: nowhere to go
    };
    const Case cases[] = {
        // Inside the second of three runs.
        {"=M=AA=D", 5, TDifferMove::Next, 7},
        {"=M=AA=D", 5, TDifferMove::Prev, 2},
        {"=M=AA=D", 1, TDifferMove::Next, 2},
        // Two runs of different kinds side by side are two steps.
        {"=MA=", 2, TDifferMove::Next, 3},
        {"=MA=", 3, TDifferMove::Prev, 2},
        // The only run at rows 2-4, the caret on row 6.
        {"=MMM==", 6, TDifferMove::Prev, 2},
        {"=MMM==", 1, TDifferMove::Last, 2},
        {"=MMM==", 3, TDifferMove::Next, 6},
        // A run from row 1.
        {"MM==", 2, TDifferMove::Prev, 1},
        {"MM==", 4, TDifferMove::First, 1},
        // No differences.
        {"===", 2, TDifferMove::First, 3},
        {"===", 2, TDifferMove::Last, 1},
        {"===", 2, TDifferMove::Next, 3},
        {"===", 3, TDifferMove::Prev, 1},
        // No rows, one row, the caret on the first or last row.
        {"", 1, TDifferMove::First, 0},
        {"", 1, TDifferMove::Next, 0},
        {"", 1, TDifferMove::Prev, 0},
        {"", 1, TDifferMove::Last, 0},
        {"M", 1, TDifferMove::Last, 0},
        {"=M=M", 4, TDifferMove::Next, 0},
        {"=M=M", 1, TDifferMove::Prev, 0},
    };
    for (const Case& c : cases)
    {
        // Names the failing case, since all of them share one expectation; the move is cast so
        // that it prints as a number.
        SCOPED_TRACE(testing::Message() << c.kinds << " caret " << c.caret << " move " << static_cast<int>(c.move));
        EXPECT_EQ(DifferenceTarget(Kinds(c.kinds), c.caret, c.move), c.target);
    }
}

// Unlike the row moves, these have no end of the list to fall back on: Next from entry 2 of 3
// gives -1, not 2. First and Last give 0 and count - 1, and an empty list gives -1 for every move.
TEST(DifferNavigation, BinaryStepsThroughTheEntries)
{
    struct Case
    {
        // -1 while no entry has been shown yet, so that Next arrives at 0.
        int index;
        std::size_t count;
        TDifferMove move;
        int shown; // -1: nothing
    };
    const Case cases[] = {
        {-1, 3, TDifferMove::Next, 0}, // the first use after a compare
        {-1, 3, TDifferMove::Prev, -1},  {0, 3, TDifferMove::Prev, -1},  {2, 3, TDifferMove::Next, -1},
        {1, 3, TDifferMove::Next, 2},    {2, 3, TDifferMove::Prev, 1},   {1, 3, TDifferMove::First, 0},
        {1, 3, TDifferMove::Last, 2},    {-1, 0, TDifferMove::Next, -1}, {-1, 0, TDifferMove::Prev, -1},
        {-1, 0, TDifferMove::First, -1}, {-1, 0, TDifferMove::Last, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count << " move " << static_cast<int>(c.move));
        EXPECT_EQ(BinaryDifferenceIndex(c.index, c.count, c.move), c.shown);
    }
}

// One pane row as written in the tables. The tag holds kind and line number in a single integer,
// so comparing tags checks both.
struct Row
{
    std::string text;
    std::intptr_t tag;
};

TestLines Pane(const std::vector<Row>& rows)
{
    TestLines lines;
    for (const Row& row : rows)
        lines.Add(row.text, row.tag);
    return lines;
}

std::intptr_t Tag(TDiffKind kind, std::uint64_t number)
{
    return MakeLineTag(kind, number);
}

// A fake tag has a kind but no line number. kFakeAdd stands in the left pane opposite added lines,
// kFakeDelete in the right pane opposite deleted ones.
const std::intptr_t kFakeAdd = FakeLineTag(TDiffKind::dkAdd);
const std::intptr_t kFakeDelete = FakeLineTag(TDiffKind::dkDelete);

// The row only picks the block; the whole block is copied. Real lines copied over fake ones make
// both sides equal, fake lines copied over real ones remove the rows from both panes, and a
// modified block takes the text but keeps its tags. Real lines below are renumbered: once "b" and
// "c" are gone, "d" on the right drops from 4 to 2.
TEST(DifferNavigation, BlockCopiesEditBothPanesAsTheKindsSay)
{
    using K = TDiffKind;
    struct Case
    {
        const char* name;
        std::vector<Row> left, right;
        bool leftToRight;
        int row; // 0-based, inside the block
        std::vector<Row> leftAfter, rightAfter;
    };
    const Case cases[] = {
        {"added block copied to the left: the fake lines take the text and become real",
         {{"a", Tag(K::dkEqual, 1)}, {"", kFakeAdd}, {"", kFakeAdd}, {"d", Tag(K::dkEqual, 2)}},
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkAdd, 2)}, {"c", Tag(K::dkAdd, 3)}, {"d", Tag(K::dkEqual, 4)}},
         false,
         1,
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkEqual, 2)}, {"c", Tag(K::dkEqual, 3)}, {"d", Tag(K::dkEqual, 4)}},
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkEqual, 2)}, {"c", Tag(K::dkEqual, 3)}, {"d", Tag(K::dkEqual, 4)}}},
        {"added block copied to the right: its rows leave both panes",
         {{"a", Tag(K::dkEqual, 1)}, {"", kFakeAdd}, {"", kFakeAdd}, {"d", Tag(K::dkEqual, 2)}},
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkAdd, 2)}, {"c", Tag(K::dkAdd, 3)}, {"d", Tag(K::dkEqual, 4)}},
         true,
         1,
         {{"a", Tag(K::dkEqual, 1)}, {"d", Tag(K::dkEqual, 2)}},
         {{"a", Tag(K::dkEqual, 1)}, {"d", Tag(K::dkEqual, 2)}}},
        {"deleted block copied to the right: the fake lines become real and numbered",
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkDelete, 2)}, {"c", Tag(K::dkEqual, 3)}},
         {{"a", Tag(K::dkEqual, 1)}, {"", kFakeDelete}, {"c", Tag(K::dkEqual, 2)}},
         true,
         1,
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkEqual, 2)}, {"c", Tag(K::dkEqual, 3)}},
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkEqual, 2)}, {"c", Tag(K::dkEqual, 3)}}},
        {"deleted block copied to the left: its rows leave both panes",
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkDelete, 2)}, {"c", Tag(K::dkEqual, 3)}},
         {{"a", Tag(K::dkEqual, 1)}, {"", kFakeDelete}, {"c", Tag(K::dkEqual, 2)}},
         false,
         1,
         {{"a", Tag(K::dkEqual, 1)}, {"c", Tag(K::dkEqual, 2)}},
         {{"a", Tag(K::dkEqual, 1)}, {"c", Tag(K::dkEqual, 2)}}},
        {"modified block copied to the right: equal texts, still modified",
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkModify, 2)}, {"c", Tag(K::dkModify, 3)}},
         {{"a", Tag(K::dkEqual, 1)}, {"x", Tag(K::dkModify, 2)}, {"y", Tag(K::dkModify, 3)}},
         true,
         1,
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkModify, 2)}, {"c", Tag(K::dkModify, 3)}},
         {{"a", Tag(K::dkEqual, 1)}, {"b", Tag(K::dkModify, 2)}, {"c", Tag(K::dkModify, 3)}}},
        {"modified block copied to the left",
         {{"b", Tag(K::dkModify, 1)}, {"a", Tag(K::dkEqual, 2)}},
         {{"x", Tag(K::dkModify, 1)}, {"a", Tag(K::dkEqual, 2)}},
         false,
         0,
         {{"x", Tag(K::dkModify, 1)}, {"a", Tag(K::dkEqual, 2)}},
         {{"x", Tag(K::dkModify, 1)}, {"a", Tag(K::dkEqual, 2)}}},
        {"a fake line typed into gives its text across; an empty one beside it goes",
         {{"", kFakeAdd}, {"typed", kFakeAdd}, {"d", Tag(K::dkEqual, 1)}},
         {{"b", Tag(K::dkAdd, 1)}, {"c", Tag(K::dkAdd, 2)}, {"d", Tag(K::dkEqual, 3)}},
         true,
         0,
         {{"typed", kFakeAdd}, {"d", Tag(K::dkEqual, 1)}},
         {{"typed", Tag(K::dkAdd, 1)}, {"d", Tag(K::dkEqual, 2)}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the copy edits both lists.
        TestLines left = Pane(c.left);
        TestLines right = Pane(c.right);
        // Source first, then target. The kind is not that of the block at the row but the one for
        // which the source side has the fake lines: added when copying from the left, deleted when
        // copying from the right. The modified cases pass the same values.
        if (c.leftToRight)
            CopyDifferBlock(left, right, c.row, TDiffKind::dkAdd);
        else
            CopyDifferBlock(right, left, c.row, TDiffKind::dkDelete);
        // The source is checked as well, since a copy can remove, retag or renumber its rows too.
        for (const auto& [lines, expected] : {std::pair{&left, &c.leftAfter}, std::pair{&right, &c.rightAfter}})
        {
            // An ASSERT because the loop indexes the expected rows by the actual count; with more
            // rows than expected it would read past the end.
            ASSERT_EQ(lines->Count(), static_cast<int>(expected->size()));
            for (int i = 0; i < lines->Count(); ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_EQ(lines->Get(i), (*expected)[static_cast<size_t>(i)].text);
                EXPECT_EQ(lines->Objects(i), (*expected)[static_cast<size_t>(i)].tag);
            }
        }
    }
}

} // namespace
} // namespace editor::differ
