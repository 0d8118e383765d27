/*
 * Runs TComTermBuffer against a FakeTermOwner and checks both the cells an operation leaves behind
 * and the repaint requests the owner recorded. The tests fill a grid with known letters, apply an
 * operation and read the cells back through GetChar. SetSize has to come first, because there is
 * no grid before it and because it resets tab stops and margins. Positions count from 1 and are
 * given column first, whereas SetSize takes the rows first. A rejected operation must leave the
 * cells alone and also ask for no repaint.
 */
#include "controls/terminal/ComTermBuffer.h"
#include "controls/terminal/FakeTermOwner.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace controls;
using controls::fakes::FakeTermOwner;

namespace
{

TComTermChar Letter(char c, bool underline = false, bool bold = false)
{
    TComTermChar cell;
    // The view is given its length because a lone char has no terminating NUL to stop at.
    cell.Ch = TUTF8Char(std::string_view(&c, 1));
    cell.FrontColor = 0x00000011;
    cell.BackColor = 0x00000022;
    cell.Underline = underline;
    cell.Bold = bold;
    return cell;
}

// A blank is a written space in the owner's colours, so a never-written cell, whose character is
// empty, does not count. Underline and bold are not looked at; a test that cares about them must
// check them itself.
bool IsBlank(const TComTermChar& cell)
{
    return cell.Ch.View() == " " && cell.FrontColor == FakeTermOwner::kFront && cell.BackColor == FakeTermOwner::kBack;
}

// Every cell holds the letter 'x', underlined on odd columns and bold on odd rows, so that blanking
// shows which flags survive.
void FillGrid(TComTermBuffer& buffer)
{
    for (int row = 1; row <= buffer.Rows(); ++row)
        for (int column = 1; column <= buffer.Columns(); ++column)
            buffer.SetChar(column, row, Letter('x', column % 2 == 1, row % 2 == 1));
}

// Each row holds its own letter ('A' for row 1) in every cell: a row reads back as that letter, or '.'
// when it is wholly blank, or '?' when it is mixed.
void LabelRows(TComTermBuffer& buffer)
{
    // Row 24 gets 'X'. A grid of more than 26 rows would run past 'Z' into other characters.
    for (int row = 1; row <= buffer.Rows(); ++row)
        for (int column = 1; column <= buffer.Columns(); ++column)
            buffer.SetChar(column, row, Letter(static_cast<char>('A' + row - 1)));
}

// Gives one character per row, top to bottom, so a whole grid compares as one string. The rows
// must have been written before, since the label is the first byte of the cell in column 1.
std::string RowLabels(const TComTermBuffer& buffer)
{
    std::string labels;
    for (int row = 1; row <= buffer.Rows(); ++row)
    {
        const TComTermChar first = buffer.GetChar(1, row);
        bool same = true;
        for (int column = 2; column <= buffer.Columns(); ++column)
            same = same && buffer.GetChar(column, row) == first;
        // The mixed case is decided first, because column 1 speaks for the row only when all its
        // cells are equal.
        labels += !same ? '?' : IsBlank(first) ? '.' : first.Ch.View()[0];
    }
    return labels;
}

TEST(ComTermBuffer, SetSizeClearsTheGridAndResetsTabsAndRegion)
{
    FakeTermOwner owner;
    TComTermBuffer buffer(owner);
    EXPECT_EQ(buffer.GetChar(1, 1), TComTermChar{}) << "no grid before the first size";
    buffer.SetSize(100, 80);
    // Cells, tab stops and margins are all moved off their defaults, so that the next SetSize has
    // something to reset.
    FillGrid(buffer);
    buffer.ClearTabs();
    buffer.SetTab(5, 1);
    buffer.SetScrollRegion(3, 7);

    // A size below 1 keeps the old one, here 100 by 80, but the call still clears the grid.
    buffer.SetSize(0, 0);
    EXPECT_EQ(buffer.Rows(), 100);
    EXPECT_EQ(buffer.Columns(), 80);
    for (int row = 1; row <= 100; ++row)
        for (int column = 1; column <= 80; ++column)
        {
            // Cleared means never written, with an empty character, and not a space as after an
            // erase.
            const TComTermChar cell = buffer.GetChar(column, row);
            ASSERT_TRUE(cell.Ch.IsEmpty() && cell == TComTermChar{}) << column << "," << row;
        }
    // The default stops are columns 1, 9, 17 and so on up to 73; the stop set at column 5 is gone.
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(buffer.GetTab(column) != 0, column % 8 == 1) << column;
    EXPECT_EQ(buffer.TopMargin(), 1);
    EXPECT_EQ(buffer.BottomMargin(), 100);

    // Rows and columns are judged separately: -3 rows keeps 100, while 40 columns is taken.
    buffer.SetSize(-3, 40);
    EXPECT_EQ(buffer.Rows(), 100);
    EXPECT_EQ(buffer.Columns(), 40);
    // Neither resizing nor SetChar asks for a repaint. Later tests rely on this when they expect
    // exactly one request after filling the grid.
    EXPECT_TRUE(owner.invalidated.empty());
}

TEST(ComTermBuffer, CellsOutsideTheGridReadAsZeroAndIgnoreWrites)
{
    FakeTermOwner owner;
    TComTermBuffer buffer(owner);
    buffer.SetSize(24, 80);
    TComTermChar placeholder;
    // The length is explicit because a view made from the bare literal would end at the NUL and be
    // empty. That would make the cell equal to a never-written one.
    placeholder.Ch = TUTF8Char(std::string_view("\0", 1));
    buffer.SetChar(2, 1, placeholder);
    EXPECT_EQ(buffer.GetChar(2, 1).Ch.length, 1) << "a placeholder is not a never-written cell";
    EXPECT_EQ(buffer.GetChar(2, 1), placeholder);

    // One position just past each of the four edges, and one outside in both directions.
    for (const auto& [column, row] : {std::pair{81, 1}, {1, 25}, {0, 1}, {1, 0}, {-1, -1}})
    {
        buffer.SetChar(column, row, Letter('z'));
        EXPECT_EQ(buffer.GetChar(column, row), TComTermChar{}) << column << "," << row;
    }
    EXPECT_EQ(buffer.GetChar(80, 24), TComTermChar{}) << "a write outside must not land in the grid";
    EXPECT_EQ(buffer.GetChar(1, 1), TComTermChar{});
}

TEST(ComTermBuffer, TabStops)
{
    FakeTermOwner owner;
    TComTermBuffer buffer(owner);
    buffer.SetSize(24, 80);
    // The last default stop is 73, so from 74 there is none and the answer is 0. The starting
    // column itself counts, hence 73 from 73, and a start left of the grid finds column 1.
    EXPECT_EQ(buffer.NextTab(74), 0);
    EXPECT_EQ(buffer.NextTab(73), 73);
    EXPECT_EQ(buffer.NextTab(2), 9);
    EXPECT_EQ(buffer.NextTab(-4), 1);
    buffer.SetTab(80, 1);
    EXPECT_EQ(buffer.NextTab(74), 80);
    // Column 81 is outside the grid: the call is ignored and the stop reads as not set.
    buffer.SetTab(81, 1);
    EXPECT_EQ(buffer.GetTab(81), 0);
    EXPECT_EQ(buffer.GetTab(0), 0);
    buffer.ClearTabs();
    EXPECT_EQ(buffer.NextTab(1), 0);
}

// One erase call with the cells it must blank and the repaint it must ask for.
struct EraseCase
{
    const char* name;
    std::function<void(TComTermBuffer&)> erase;
    // Whether the cell (column, row) is to be blank afterwards.
    std::function<bool(int, int)> blanked;
    // The cells to repaint as left, top, right, bottom, ends included; no value means that no
    // request may be made.
    std::optional<TermCellRect> repainted;
};

// Erased cells take the current colours only, as on every terminal: an underline or bold kept there
// paints stray lines after a coloured listing.
TEST(ComTermBuffer, EraseBlanksItsCellsOnlyInTheCurrentColours)
{
    const auto nothing = [](int, int) { return false; };
    // The repaint may be larger than the erased part: EraseChars (10, 2, 3) blanks columns 10 to
    // 12 but repaints 10 to 80. A count past the line's end is cut there and does not run on into
    // the next row, so (79, 1, 5) blanks 79 and 80. With the huge count, column plus count would
    // not fit in an int, so the count has to be limited before it is added.
    const EraseCase cases[] = {
        {"EraseLineLeft (5, 3)", [](TComTermBuffer& b) { b.EraseLineLeft(5, 3); },
         [](int c, int r) { return r == 3 && c <= 5; }, TermCellRect{1, 3, 5, 3}},
        {"EraseLineRight (5, 3)", [](TComTermBuffer& b) { b.EraseLineRight(5, 3); },
         [](int c, int r) { return r == 3 && c >= 5; }, TermCellRect{5, 3, 80, 3}},
        {"EraseChars (80, 1, 1)", [](TComTermBuffer& b) { b.EraseChars(80, 1, 1); },
         [](int c, int r) { return r == 1 && c == 80; }, TermCellRect{80, 1, 80, 1}},
        {"EraseChars (79, 1, 5)", [](TComTermBuffer& b) { b.EraseChars(79, 1, 5); },
         [](int c, int r) { return r == 1 && c >= 79; }, TermCellRect{79, 1, 80, 1}},
        {"EraseChars (10, 2, 3)", [](TComTermBuffer& b) { b.EraseChars(10, 2, 3); },
         [](int c, int r) { return r == 2 && c >= 10 && c <= 12; }, TermCellRect{10, 2, 80, 2}},
        {"EraseChars with a huge count", [](TComTermBuffer& b) { b.EraseChars(78, 24, 0x7FFFFFFF); },
         [](int c, int r) { return r == 24 && c >= 78; }, TermCellRect{78, 24, 80, 24}},
        {"EraseScreenLeft (5, 3)", [](TComTermBuffer& b) { b.EraseScreenLeft(5, 3); },
         [](int c, int r) { return r < 3 || (r == 3 && c <= 5); }, TermCellRect{1, 1, 80, 3}},
        {"EraseScreenRight (5, 3)", [](TComTermBuffer& b) { b.EraseScreenRight(5, 3); },
         [](int c, int r) { return r > 3 || (r == 3 && c >= 5); }, TermCellRect{1, 3, 80, 24}},
        // A count below 1 and positions outside the grid change nothing.
        {"EraseChars count 0", [](TComTermBuffer& b) { b.EraseChars(5, 1, 0); }, nothing, std::nullopt},
        {"EraseChars count -5", [](TComTermBuffer& b) { b.EraseChars(5, 1, -5); }, nothing, std::nullopt},
        {"EraseLineLeft column 81", [](TComTermBuffer& b) { b.EraseLineLeft(81, 1); }, nothing, std::nullopt},
        {"EraseLineRight row 25", [](TComTermBuffer& b) { b.EraseLineRight(1, 25); }, nothing, std::nullopt},
        {"EraseScreenLeft column 0", [](TComTermBuffer& b) { b.EraseScreenLeft(0, 3); }, nothing, std::nullopt},
        {"EraseScreenRight row 0", [](TComTermBuffer& b) { b.EraseScreenRight(1, 0); }, nothing, std::nullopt},
        {"EraseChars row 25", [](TComTermBuffer& b) { b.EraseChars(1, 25, 3); }, nothing, std::nullopt},
    };
    for (const EraseCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new owner and buffer for each case, so no request or blank is carried over from the
        // one before.
        FakeTermOwner owner;
        TComTermBuffer buffer(owner);
        buffer.SetSize(24, 80);
        FillGrid(buffer);
        test.erase(buffer);
        int blanks = 0;
        for (int row = 1; row <= 24; ++row)
            for (int column = 1; column <= 80; ++column)
            {
                const TComTermChar cell = buffer.GetChar(column, row);
                const bool expected = test.blanked(column, row);
                ASSERT_EQ(IsBlank(cell), expected) << column << "," << row;
                // A kept cell must still have the flags FillGrid gave it, and a blanked one must
                // have lost both.
                ASSERT_EQ(cell.Underline, !expected && column % 2 == 1) << column << "," << row;
                ASSERT_EQ(cell.Bold, !expected && row % 2 == 1) << column << "," << row;
                blanks += expected;
            }
        if (test.repainted)
        {
            ASSERT_EQ(owner.invalidated.size(), 1u);
            EXPECT_EQ(owner.invalidated[0], *test.repainted);
            // The entry in erased belongs to the request at the same index in invalidated.
            EXPECT_TRUE(owner.erased[0]);
        }
        else
        {
            EXPECT_TRUE(owner.invalidated.empty());
            EXPECT_EQ(blanks, 0);
        }
        if (std::string_view(test.name) == "EraseScreenLeft (5, 3)")
        {
            // Two whole rows of 80 and five cells of row 3 make 165. The figure is counted by
            // hand, so it also checks the case's own predicate.
            EXPECT_EQ(blanks, 165);
        }
    }
}

TEST(ComTermBuffer, DeleteCharsMovesTheRestOfTheLineLeft)
{
    FakeTermOwner owner;
    TComTermBuffer buffer(owner);
    buffer.SetSize(24, 80);
    // Row 1 as 80 characters with '.' for a blank. It takes the first byte of the other cells, so
    // the whole row must have been written.
    const auto line = [&]
    {
        std::string text;
        for (int column = 1; column <= 80; ++column)
        {
            const TComTermChar cell = buffer.GetChar(column, 1);
            text += IsBlank(cell) ? '.' : cell.Ch.View()[0];
        }
        return text;
    };
    // Turns the never-written row into real blanks, which line() can read.
    buffer.EraseLineRight(1, 1);
    buffer.SetChar(1, 1, Letter('a'));
    buffer.SetChar(2, 1, Letter('b'));
    buffer.SetChar(3, 1, Letter('c'));
    // Drops the request made by the erase above, leaving the list to DeleteChars alone.
    owner.invalidated.clear();

    buffer.DeleteChars(1, 1, 1);
    // Deleting the 'a' moves two letters left and brings one blank in at column 80: 2 + 78 = 80.
    EXPECT_EQ(line(), "bc" + std::string(78, '.'));
    ASSERT_EQ(owner.invalidated.size(), 1u);
    EXPECT_EQ(owner.invalidated[0], (TermCellRect{1, 1, 80, 1}));

    // Each cell shows the last digit of its column, so a shift by one is visible anywhere on the
    // line.
    for (int column = 1; column <= 80; ++column)
        buffer.SetChar(column, 1, Letter(static_cast<char>('0' + column % 10)));
    const std::string digits = line();
    buffer.DeleteChars(5, 1, 0);
    buffer.DeleteChars(5, 1, -5);
    buffer.DeleteChars(81, 1, 1);
    EXPECT_EQ(line(), digits);
    // Columns 78 and 79 go, and the '0' of column 80 lands in 78. In the string that is index 79,
    // followed by two blanks.
    buffer.DeleteChars(78, 1, 2);
    EXPECT_EQ(line(), digits.substr(0, 77) + digits.substr(79) + "..");
    // Only five cells remain from column 76 on, so a count of 1000 blanks 76 to 80 and keeps the
    // first 75.
    buffer.DeleteChars(76, 1, 1000);
    EXPECT_EQ(line(), digits.substr(0, 75) + ".....");
    EXPECT_EQ(buffer.GetChar(1, 2), TComTermChar{}) << "the next line is untouched";
}

// One line operation under given margins, with the row labels and the repaint expected after it.
struct LineCase
{
    const char* name;
    int top, bottom; // the margins as an escape sequence gave them
    std::function<void(TComTermBuffer&)> change;
    const char* rows; // row labels afterwards, 24 of them
    std::optional<TermCellRect> repainted;
};

TEST(ComTermBuffer, LineOperationsMoveRowsInsideTheClampedRegionOnly)
{
    // Rows move only between the start row and the bottom margin. DeleteLines (3, 2) in 1..10
    // lifts E to J into rows 3 to 8, blanks 9 and 10 and leaves K onwards alone. A count too large
    // is cut to what fits: InsertLines (9, 5) has just rows 9 and 10 to blank. The repaint covers
    // the start row to the bottom margin over the full width, so rows outside the region are not
    // redrawn.
    const LineCase cases[] = {
        {"DeleteLines (5, 10) in 1..10", 1, 10, [](TComTermBuffer& b) { b.DeleteLines(5, 10); },
         "ABCD......KLMNOPQRSTUVWX", TermCellRect{1, 5, 80, 10}},
        {"DeleteLines (11, 10) in 1..10", 1, 10, [](TComTermBuffer& b) { b.DeleteLines(11, 10); },
         "ABCDEFGHIJKLMNOPQRSTUVWX", std::nullopt},
        {"DeleteLines (3, 2) in 1..10", 1, 10, [](TComTermBuffer& b) { b.DeleteLines(3, 2); },
         "ABEFGHIJ..KLMNOPQRSTUVWX", TermCellRect{1, 3, 80, 10}},
        {"InsertLines (3, 2) in 1..10", 1, 10, [](TComTermBuffer& b) { b.InsertLines(3, 2); },
         "AB..CDEFGHKLMNOPQRSTUVWX", TermCellRect{1, 3, 80, 10}},
        {"InsertLines (9, 5) in 1..10", 1, 10, [](TComTermBuffer& b) { b.InsertLines(9, 5); },
         "ABCDEFGH..KLMNOPQRSTUVWX", TermCellRect{1, 9, 80, 10}},
        {"ScrollUp in 2..5", 2, 5, [](TComTermBuffer& b) { b.ScrollUp(); }, "ACDE.FGHIJKLMNOPQRSTUVWX",
         TermCellRect{1, 2, 80, 5}},
        {"ScrollDown in 2..5", 2, 5, [](TComTermBuffer& b) { b.ScrollDown(); }, "A.BCDFGHIJKLMNOPQRSTUVWX",
         TermCellRect{1, 2, 80, 5}},
        {"ScrollUp in the whole grid", 1, 24, [](TComTermBuffer& b) { b.ScrollUp(); }, "BCDEFGHIJKLMNOPQRSTUVWX.",
         TermCellRect{1, 1, 80, 24}},
        // Margins from "ESC[0;999r" are the whole grid.
        {"ScrollUp in 0..999", 0, 999, [](TComTermBuffer& b) { b.ScrollUp(); }, "BCDEFGHIJKLMNOPQRSTUVWX.",
         TermCellRect{1, 1, 80, 24}},
        {"ScrollDown in 0..999", 0, 999, [](TComTermBuffer& b) { b.ScrollDown(); }, ".ABCDEFGHIJKLMNOPQRSTUVW",
         TermCellRect{1, 1, 80, 24}},
        {"DeleteLines (20, 100) in 0..999", 0, 999, [](TComTermBuffer& b) { b.DeleteLines(20, 100); },
         "ABCDEFGHIJKLMNOPQRS.....", TermCellRect{1, 20, 80, 24}},
        {"InsertLines (23, 3) in -5..30", -5, 30, [](TComTermBuffer& b) { b.InsertLines(23, 3); },
         "ABCDEFGHIJKLMNOPQRSTUV..", TermCellRect{1, 23, 80, 24}},
        // Empty and inverted regions, rows outside the grid and counts below 1 move nothing.
        {"ScrollUp in 10..5", 10, 5, [](TComTermBuffer& b) { b.ScrollUp(); }, "ABCDEFGHIJKLMNOPQRSTUVWX", std::nullopt},
        {"DeleteLines (7, 1) in 10..5", 10, 5, [](TComTermBuffer& b) { b.DeleteLines(7, 1); },
         "ABCDEFGHIJKLMNOPQRSTUVWX", std::nullopt},
        {"ScrollDown in 30..40", 30, 40, [](TComTermBuffer& b) { b.ScrollDown(); }, "ABCDEFGHIJKLMNOPQRSTUVWX",
         std::nullopt},
        {"InsertLines (25, 1) in 0..999", 0, 999, [](TComTermBuffer& b) { b.InsertLines(25, 1); },
         "ABCDEFGHIJKLMNOPQRSTUVWX", std::nullopt},
        {"DeleteLines (0, 1) in 0..999", 0, 999, [](TComTermBuffer& b) { b.DeleteLines(0, 1); },
         "ABCDEFGHIJKLMNOPQRSTUVWX", std::nullopt},
        {"DeleteLines count 0", 1, 24, [](TComTermBuffer& b) { b.DeleteLines(3, 0); }, "ABCDEFGHIJKLMNOPQRSTUVWX",
         std::nullopt},
        {"InsertLines count -5", 1, 24, [](TComTermBuffer& b) { b.InsertLines(3, -5); }, "ABCDEFGHIJKLMNOPQRSTUVWX",
         std::nullopt},
    };
    for (const LineCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        FakeTermOwner owner;
        TComTermBuffer buffer(owner);
        buffer.SetSize(24, 80);
        LabelRows(buffer);
        // This has to follow SetSize, which would put the margins back to the whole grid.
        buffer.SetScrollRegion(test.top, test.bottom);
        test.change(buffer);
        EXPECT_EQ(RowLabels(buffer), test.rows);
        // Margins such as 0 or -5 read back unchanged, so the limiting to the grid happens when an
        // operation uses them, not when they are set.
        EXPECT_EQ(buffer.TopMargin(), test.top) << "the margins stay as they were set";
        if (test.repainted)
        {
            ASSERT_EQ(owner.invalidated.size(), 1u);
            EXPECT_EQ(owner.invalidated[0], *test.repainted);
        }
        else
        {
            // An unchanged grid is not enough: a call that moves nothing must not cause a redraw
            // either.
            EXPECT_TRUE(owner.invalidated.empty());
        }
    }
}

// With a double-buffered owner, an erase, a scroll and a character delete each ask once for the
// whole control and never for a rectangle. The count of 3 would also show an operation that asks
// twice.
TEST(ComTermBuffer, DoubleBufferedOwnerIsRepaintedWhole)
{
    FakeTermOwner owner;
    owner.doubleBuffered = true;
    TComTermBuffer buffer(owner);
    buffer.SetSize(24, 80);
    buffer.EraseChars(3, 3, 2);
    buffer.ScrollUp();
    buffer.DeleteChars(1, 1, 1);
    EXPECT_EQ(owner.wholeInvalidations, 3);
    EXPECT_TRUE(owner.invalidated.empty());
}

} // namespace
