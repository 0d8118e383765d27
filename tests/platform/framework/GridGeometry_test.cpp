#include "platform/framework/GridGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace framework
{
namespace
{

// Four columns 50, 80 (own), 50, 50 with one fixed; 100,000 rows of 20 with one fixed row of 24 and
// row 5 of 40. A client of 200 x 150.
struct GridGeometryTest : ::testing::Test
{
    GridAxis cols;
    GridAxis rows;
    Size client{200, 150};

    GridGeometryTest()
    {
        cols.SetDefaultSize(50);
        cols.SetCount(4);
        cols.SetFixedCount(1);
        cols.SetLineSize(1, 80);
        rows.SetDefaultSize(20);
        rows.SetCount(100000);
        rows.SetFixedCount(1);
        rows.SetLineSize(0, 24);
        rows.SetLineSize(5, 40);
    }
};

TEST_F(GridGeometryTest, LineStartsAndLinesAtPositionsAgree)
{
    EXPECT_EQ(rows.LineStart(0), 0);
    EXPECT_EQ(rows.LineStart(1), 24);
    EXPECT_EQ(rows.LineStart(5), 24 + 4 * 20);
    EXPECT_EQ(rows.LineStart(6), 24 + 4 * 20 + 40);
    EXPECT_EQ(rows.TotalExtent(), 24 + 40 + 99998LL * 20);
    for (int line : {0, 1, 4, 5, 6, 777, 99999})
    {
        EXPECT_EQ(rows.LineAt(rows.LineStart(line)), line);
        EXPECT_EQ(rows.LineAt(rows.LineStart(line + 1) - 1), line);
    }
    EXPECT_EQ(rows.LineAt(-1), -1);
    EXPECT_EQ(rows.LineAt(rows.TotalExtent()), -1);
    // Deleting a row moves the own sizes after it; inserting moves them back.
    rows.DeleteLine(2);
    EXPECT_EQ(rows.LineSize(4), 40);
    rows.InsertLine(2);
    EXPECT_EQ(rows.LineSize(5), 40);
    EXPECT_EQ(rows.LineSize(4), 20);
}

TEST_F(GridGeometryTest, CellRectTable)
{
    rows.SetFirst(3);
    cols.SetFirst(2, 10); // smooth: 10 pixels of column 2 hidden
    struct Case
    {
        int col, row;
        Rect rect;
    } cases[] = {
        {0, 0, {0, 0, 50, 24}},      // fixed corner
        {2, 0, {40, 0, 90, 24}},     // header over a partly scrolled column
        {3, 1, {90, -16, 140, 4}},   // above the first row shown: off the top
        {2, 3, {40, 24, 90, 44}},    // first row shown
        {0, 5, {0, 64, 50, 104}},    // fixed column, tall row
        {3, 6, {90, 104, 140, 124}}, // after the tall row
        {1, 3, {-40, 24, 40, 44}},   // scrolled out to the left
        {4, 3, {}},                  // past the columns
        {0, 100000, {}},             // past the rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridCellRect(cols, rows, c.col, c.row), c.rect) << c.col << "," << c.row;
}

TEST_F(GridGeometryTest, MouseToCellTable)
{
    rows.SetFirst(3);
    cols.SetFirst(1);
    struct Case
    {
        Point point;
        bool nearest;
        GridCell cell;
    } cases[] =
        {
            {{10, 10}, false, {0, 0}},   {{49, 23}, false, {0, 0}},
            {{50, 24}, false, {1, 3}},   {{129, 43}, false, {1, 3}},
            {{130, 44}, false, {2, 4}},  {{60, 64}, false, {1, 5}},
            {{60, 103}, false, {1, 5}},  {{60, 104}, false, {1, 6}},
            {{199, 149}, false, {3, 8}}, {{-1, 10}, false, {}},
            {{230, 10}, false, {}}, // past the last column (and the client)
            {{-5, -5}, true, {0, 0}},    {{230, 60}, true, {3, 4}},
            {{60, 400}, true, {1, 8}}, // below the client: the last row shown
        };
    for (const Case& c : cases)
        EXPECT_EQ(GridCellAt(cols, rows, client, c.point, c.nearest), c.cell)
            << c.point.x << "," << c.point.y << (c.nearest ? " nearest" : "");
    // Right of the last column inside the client: no cell, or the last column when nearest.
    GridAxis narrow = cols;
    narrow.SetFirst(1);
    client.width = 400;
    EXPECT_EQ(GridCellAt(narrow, rows, client, {300, 30}, false), GridCell{});
    EXPECT_EQ(GridCellAt(narrow, rows, client, {300, 30}, true), (GridCell{3, 3}));
}

TEST_F(GridGeometryTest, VisibleCountsAndLimits)
{
    // 150 - 24 = 126 pixels for rows: rows 1..4 (80) and row 5 (40) fit fully, row 6 partly.
    EXPECT_EQ(rows.FullyVisibleCount(150), 5);
    EXPECT_EQ(rows.LastVisible(150), 6);
    EXPECT_EQ(rows.MaxFirst(150), 100000 - 6); // the last 6 rows take 120 of 126 pixels
    rows.SetFirst(rows.MaxFirst(150));
    EXPECT_LE(rows.ScreenEnd(99999), 150);
    EXPECT_GT(rows.ScreenEnd(99999), 150 - 20);
    // Smooth scrolling goes to the exact end; by lines it stops at a line start.
    cols.SetScrollPosition(1000, 200, true);
    EXPECT_EQ(cols.ScrollPosition(), cols.ScrollLimit(200));
    EXPECT_EQ(cols.ScrollLimit(200), 180 - 150);
    EXPECT_EQ(cols.ScreenEnd(3), 200);
    cols.SetScrollPosition(1000, 200, false);
    EXPECT_EQ(cols.First(), 2);
    EXPECT_EQ(cols.Offset(), 0);
}

TEST_F(GridGeometryTest, FirstToShow)
{
    rows.SetFirst(10);
    struct Case
    {
        int line;
        bool partialIsEnough;
        int first;
    } cases[] = {
        {0, false, 10},  // fixed rows never scroll
        {12, false, 10}, // shown
        {5, false, 5},   // above: becomes the first
        {15, false, 10}, // the last fully shown (rows 10..15 take 120 of 126 pixels)
        {16, false, 11}, // partly shown: scrolls by one
        {16, true, 10},  // partly shown is enough
        {17, true, 12},  // not shown at all: ends at the bottom
        {500, false, 495}, {99999, false, 99994},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows.FirstToShow(c.line, 150, c.partialIsEnough), c.first) << c.line;
    EXPECT_EQ(rows.LastVisible(150), 16);
    // A column partly hidden at the left comes back whole.
    cols.SetFirst(1, 30);
    EXPECT_EQ(cols.FirstToShow(1, 200, false), 1);
    EXPECT_EQ(cols.FirstToShow(1, 200, true), 1);
}

TEST_F(GridGeometryTest, LinesInSpanTouchOnlyWhatIsShown)
{
    rows.SetFirst(50000);
    const GridLineRange all = GridLinesInSpan(rows, 0, 150);
    EXPECT_EQ(all.fixedFirst, 0);
    EXPECT_EQ(all.fixedLast, 0);
    EXPECT_EQ(all.scrolledFirst, 50000);
    EXPECT_EQ(all.scrolledLast, 50006);
    const GridLineRange band = GridLinesInSpan(rows, 60, 70);
    EXPECT_EQ(band.fixedLast, -1);
    EXPECT_EQ(band.scrolledFirst, 50001);
    EXPECT_EQ(band.scrolledLast, 50002);
    rows.SetCount(3);
    rows.SetFirst(1);
    const GridLineRange few = GridLinesInSpan(rows, 0, 150);
    EXPECT_EQ(few.scrolledLast, 2);
}

TEST(GridFillColumnWidths, SpareAndShortageGoToSizedColumns)
{
    struct Case
    {
        std::vector<int> widths, priorities;
        int width;
        std::vector<int> result;
    } cases[] = {
        {{250, 50, 70}, {0, 0, 0}, 400, {250, 50, 100}}, // none sized: the last takes it
        {{250, 50, 70}, {1, 0, 0}, 400, {280, 50, 70}},
        {{100, 50, 70}, {1, 0, 1}, 301, {140, 50, 111}}, // shared, remainder to the last
        {{250, 50, 70}, {1, 0, 0}, 300, {180, 50, 70}},  // too wide: the sized column gives
        {{250, 50, 70}, {1, 0, 0}, 100, {20, 50, 70}},   // but not below the minimum
        {{}, {}, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillColumnWidths(c.widths, c.priorities, c.width, 20), c.result) << c.width;
}

} // namespace
} // namespace framework
