/*
 * Checks the arithmetic behind the thumbnail view on plain numbers, with no window: tile sizes,
 * grid shape, cells and indexes, the range of files to fetch, cursor keys, picture placement and
 * auto-scroll. The functions take all they need as arguments; only the auto-scroll keeps state
 * between calls, and it is handed the time, so the test does not have to wait. An empty optional
 * means that there is nothing to apply: no layout, or a key left to the grid.
 */
#include "fileviews/ThumbFileViewLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace
{

using namespace fileviews;

TEST(ThumbFileViewLogic, TileSizesFollowTheThumbnailAndTheFrameCursor)
{
    // Text 16 high, thumbnails 128 × 96.
    EXPECT_EQ(ThumbRowHeight(16, 96, false, 1), 16 + 96 + 6);
    // The frame cursor of width 3 makes both sides 4 larger: the row goes from 118 to 122, the
    // column from 132 to 136.
    EXPECT_EQ(ThumbRowHeight(16, 96, true, 3), 16 + 96 + 6 + 4);
    EXPECT_EQ(ThumbColumnWidth(128, false, 1), 132);
    EXPECT_EQ(ThumbColumnWidth(128, true, 3), 128 + 2 + 6);
}

// The count of columns is the usable width divided by the column width, rounded down, and the
// width is then shared out: 540 / 132 gives 4, and 540 / 4 = 135. Rows are rounded up, so 10 files
// in 4 columns need 3. When no column fits, the previous count stays and the new width is given as
// 0.
TEST(ThumbFileViewLogic, ColumnsFillThePanelWidthInEqualParts)
{
    struct Case
    {
        const char* what;
        int clientWidth, border, colWidth, files, previousCols;
        std::optional<TThumbGridLayout> layout;
    };
    // In the second case the border comes off once, not per side: 530 - 2 = 528 is exactly 4 ×
    // 132, while 526 would hold just three columns.
    const std::vector<Case> cases = {
        {"four columns fit, the rest of the width shared", 540, 0, 132, 10, 1, TThumbGridLayout{4, 3, 135}},
        {"the border is taken off first", 530, 2, 132, 10, 1, TThumbGridLayout{4, 3, 132}},
        {"exactly one column", 132, 0, 132, 3, 4, TThumbGridLayout{1, 3, 132}},
        {"no files, no rows", 540, 0, 132, 0, 1, TThumbGridLayout{4, 0, 135}},
        {"a panel narrower than a column keeps its columns", 131, 0, 132, 10, 4, TThumbGridLayout{4, 3, 0}},
        {"and gives a new list the rows it needs", 131, 0, 132, 21, 4, TThumbGridLayout{4, 6, 0}},
        {"no width at all", 0, 0, 132, 10, 3, TThumbGridLayout{3, 4, 0}},
        {"no columns before either", 0, 0, 132, 10, 0, std::nullopt},
        {"no column width yet", 540, 0, 0, 10, 2, TThumbGridLayout{2, 5, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbColRowCount(c.clientWidth, c.border, c.colWidth, c.files, c.previousCols), c.layout) << c.what;
}

TEST(ThumbFileViewLogic, CellsAndIndexesMapBothWays)
{
    // 10 files in 4 columns: rows 0-3, 4-7, 8-9.
    for (int index = 0; index < 10; ++index)
    {
        // Index 6, for example, is column 2 of row 1, and 1 × 4 + 2 leads back to 6.
        const auto [col, row] = ThumbIndexToCell(index, 4, 10);
        EXPECT_EQ(col, index % 4);
        EXPECT_EQ(row, index / 4);
        EXPECT_EQ(ThumbCellToIndex(col, row, 4, 3, 10), index);
    }
    // This cell would be index 10, one past the last file, though it lies inside the grid; the
    // three after it lie outside the grid.
    EXPECT_EQ(ThumbCellToIndex(2, 2, 4, 3, 10), -1) << "the empty cells of the last row";
    EXPECT_EQ(ThumbCellToIndex(4, 0, 4, 3, 10), -1);
    EXPECT_EQ(ThumbCellToIndex(0, 3, 4, 3, 10), -1);
    EXPECT_EQ(ThumbCellToIndex(-1, 0, 4, 3, 10), -1);
    EXPECT_EQ(ThumbIndexToCell(10, 4, 10), std::make_pair(-1, -1));
    EXPECT_EQ(ThumbIndexToCell(-1, 4, 10), std::make_pair(-1, -1));
    EXPECT_EQ(ThumbIndexToCell(3, 0, 10), std::make_pair(-1, -1)) << "no columns laid out yet";
}

// The range begins one cell before the top row and takes one row more than is shown. For top row 5
// that is 5 × 4 - 1 = 19 up to 20 + 12 - 1 = 31; for row 23 the end would be 103 and is cut to 99.
// {0, -1} is the empty range: a loop from first to last does not run.
TEST(ThumbFileViewLogic, VisibleRangeTakesOneRowMore)
{
    struct Case
    {
        const char* what;
        int topRow, visibleRows, cols, files;
        bool loading;
        std::pair<int, int> range;
    };
    const std::vector<Case> cases = {
        {"from the top: two rows shown, three asked", 0, 2, 4, 100, false, {0, 11}},
        {"scrolled: the last cell of the row above too", 5, 2, 4, 100, false, {19, 31}},
        {"at the end: cut at the last file", 23, 2, 4, 100, false, {91, 99}},
        {"fewer files than cells", 0, 3, 4, 6, false, {0, 5}},
        {"no top row", -1, 2, 4, 100, false, {0, -1}},
        {"loading", 0, 2, 4, 100, true, {0, -1}},
        {"no files", 0, 2, 4, 0, false, {0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbVisibleRange(c.topRow, c.visibleRows, c.cols, c.files, c.loading), c.range) << c.what;
}

// Only moves that the grid would not make by itself yield an index; for the rest the result is
// empty. Down from 6 would be 10, past the end, so it yields 9, while Down from 5 reaches 9 the
// ordinary way.
TEST(ThumbFileViewLogic, KeysWrapBetweenRowsAndEndOnTheLastFile)
{
    struct Case
    {
        const char* what;
        ThumbKey key;
        int index;
        std::optional<int> to;
    };
    // 10 files in 4 columns.
    const std::vector<Case> cases = {
        {"Right at the end of a row goes to the next row", ThumbKey::Right, 7, 8},
        {"Right on the last file stays there", ThumbKey::Right, 9, 9},
        {"Right inside a row is the grid's", ThumbKey::Right, 5, std::nullopt},
        {"Down without a file below goes to the last file", ThumbKey::Down, 6, 9},
        {"Down on the last row goes to the last file", ThumbKey::Down, 8, 9},
        {"Down with a file below is the grid's", ThumbKey::Down, 5, std::nullopt},
        {"Left at the start of a row goes to the row above", ThumbKey::Left, 4, 3},
        {"Left on the first file is the grid's", ThumbKey::Left, 0, std::nullopt},
        {"Left inside a row is the grid's", ThumbKey::Left, 6, std::nullopt},
        {"Home", ThumbKey::Home, 9, 0},
        {"End", ThumbKey::End, 2, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbKeyMove(c.key, c.index, 4, 10), c.to) << c.what;
    EXPECT_EQ(ThumbKeyMove(ThumbKey::End, 0, 4, 0), std::nullopt) << "an empty view";
    // With 8 files the last row is full, so Right at the end of a row wraps from 3 to 4 but stays
    // on 7, where no file follows.
    EXPECT_EQ(ThumbKeyMove(ThumbKey::Right, 3, 4, 8), 4) << "a full last row";
    EXPECT_EQ(ThumbKeyMove(ThumbKey::Right, 7, 4, 8), 7);
}

// Centring halves the space left: 128 × 64 in 132 × 100 starts at (132 - 128) / 2 = 2 and (100 -
// 64) / 2 = 18. When 16 × 8 grows to 32 × 16, the left edge still comes from the old width, (132 -
// 16) / 2 = 58, but the top from the new height, (100 - 16) / 2 = 42.
TEST(ThumbFileViewLogic, PicturesAreCentredAndSmallOnesEnlargedToTheIconSize)
{
    struct Case
    {
        const char* what;
        int width, height;
        double scale;
        TThumbRect placed;
    };
    // The area 0,0 to 132,100; icons 32.
    const std::vector<Case> cases = {
        {"a thumbnail centred", 128, 64, 1.0, {2, 18, 130, 82}},
        {"at 144 DPI the device pixels are halved back", 192, 96, 1.5, {2, 18, 130, 82}},
        {"a small picture grows to the icon size, from where its own width centres", 16, 8, 1.0, {58, 42, 90, 58}},
        {"a tall small one grows by its height", 10, 20, 1.0, {61, 34, 77, 66}},
        {"one side as big as an icon: as is", 32, 8, 1.0, {50, 46, 82, 54}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbPicturePlacement(c.width, c.height, c.scale, 0, 0, 132, 100, 32), c.placed) << c.what;
    EXPECT_EQ(ThumbPicturePlacement(16, 8, 1.0, 0, 0, 30, 100, 32), (TThumbRect{7, 46, 23, 54}))
        << "an area narrower than an icon keeps the picture's size";
    // The area need not start at zero: 10 + (132 - 32) / 2 = 60 and 20 + (100 - 32) / 2 = 54.
    EXPECT_EQ(ThumbIconPlacement(10, 20, 142, 120, 32), (TThumbRect{60, 54, 92, 86}));
}

// The order of calls matters, since each Step builds on what the ones before it left in the state.
// The arguments are the mouse's height, the row height, the client height and the time in
// milliseconds, then a flag.
TEST(ThumbFileViewLogic, AutoScrollWaitsThenStepsAtMostEvery50ms)
{
    // Rows 120 high: the bands are 40 pixels; the client 600 high.
    TThumbAutoScrollState state;
    state.Press(300);
    EXPECT_EQ(state.Step(200, 120, 600, 1000, false), ThumbAutoScroll::Stop) << "between the bands";
    EXPECT_EQ(state.Step(10, 120, 600, 1000, false), ThumbAutoScroll::None) << "first time in a band: the start";
    EXPECT_EQ(state.Step(14, 120, 600, 1300, false), ThumbAutoScroll::None) << "a move within 8 pixels of the test";
    EXPECT_EQ(state.Step(10, 120, 600, 1010, true), ThumbAutoScroll::None) << "second: the last-scroll time";
    EXPECT_EQ(state.Step(10, 120, 600, 1150, true), ThumbAutoScroll::None) << "not 200 ms yet";
    // 200 ms after the time noted at 1010. From here the shorter wait applies: 1250 is 40 ms after
    // this step and too early, 1261 is 51 ms after it and scrolls.
    EXPECT_EQ(state.Step(10, 120, 600, 1210, true), ThumbAutoScroll::LineUp);
    EXPECT_EQ(state.Step(10, 120, 600, 1250, true), ThumbAutoScroll::None) << "not 50 ms since the step";
    EXPECT_EQ(state.Step(10, 120, 600, 1261, true), ThumbAutoScroll::LineUp);

    // Down needs the mouse more than 8 pixels below the press; a step down forgets the press.
    TThumbAutoScrollState down;
    down.Press(575);
    // 580 lies in the lower band, which begins at 600 - 40 = 560, but only 5 pixels below the
    // press at 575; 590 is 15 below it and starts the wait.
    EXPECT_EQ(down.Step(580, 120, 600, 1000, true), ThumbAutoScroll::Stop);
    EXPECT_EQ(down.Step(590, 120, 600, 1000, true), ThumbAutoScroll::None);
    EXPECT_EQ(down.Step(590, 120, 600, 1001, true), ThumbAutoScroll::None);
    EXPECT_EQ(down.Step(590, 120, 600, 1300, true), ThumbAutoScroll::LineDown);
    EXPECT_EQ(down.MouseDownY, -1);
    // 570 is above the old press and would have stopped the scrolling had that still been
    // remembered; with -1 in its place, being in the band is enough.
    EXPECT_EQ(down.Step(570, 120, 600, 1400, true), ThumbAutoScroll::LineDown);
}

} // namespace
