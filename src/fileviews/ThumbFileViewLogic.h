// The rules of the thumbnails view that need no window: the tile sizes, how many columns fit the
// panel, which cell holds which file, the files to make thumbnails for (the visible rows and one
// more), the cursor keys that wrap between rows, where a picture sits in its tile, and the pacing
// of the automatic scroll near the edges while dragging or selecting with the mouse.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace fileviews
{

// The tile sizes for a thumbnail size: a row is the name line, the picture and the margins.
int ThumbRowHeight(int textHeight, int thumbHeight, bool useFrameCursor, int borderFrameWidth) noexcept;
int ThumbColumnWidth(int thumbWidth, bool useFrameCursor, int borderFrameWidth) noexcept;

struct TThumbGridLayout
{
    int colCount = 0;
    int rowCount = 0;
    // Every column is as wide; what is left of the width stays empty. 0: the widths stay.
    int colWidth = 0;
    bool operator==(const TThumbGridLayout&) const = default;
};

// The columns that fit `clientWidth` (less the grid's border) at `defaultColWidth` each and the
// rows of `fileCount` files. When not even one column fits, the grid keeps its `previousColCount`
// columns and their widths, with the rows the files need; nothing when it had none.
std::optional<TThumbGridLayout> ThumbColRowCount(int clientWidth, int border, int defaultColWidth, int fileCount,
                                                 int previousColCount) noexcept;

// Files fill the cells row by row; -1 for a cell without a file.
int ThumbCellToIndex(int col, int row, int colCount, int rowCount, int fileCount) noexcept;
// {col, row}; {-1, -1} for an index without a cell.
std::pair<int, int> ThumbIndexToCell(int index, int colCount, int fileCount) noexcept;

// The first and last file index to make thumbnails for: the rows from the top row on that show,
// one row more, and the last cell of the row above. {0, -1} for none.
std::pair<int, int> ThumbVisibleRange(int topRow, int visibleRowCount, int colCount, int fileCount,
                                      bool loading) noexcept;

// The keys whose moves the thumbnails view makes itself rather than the grid.
enum class ThumbKey
{
    End,
    Home,
    Left,
    Right,
    Down,
};

// Where the cursor goes from `index` for the key; nothing when the grid's own move applies.
std::optional<int> ThumbKeyMove(ThumbKey key, int index, int colCount, int fileCount) noexcept;

struct TThumbRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TThumbRect&) const = default;
};

// Where a picture of `pictureWidth` × `pictureHeight` device pixels is drawn in the tile area
// (left, top, right, and `pictureBottom`, above the name line) at `scale` device pixels a logical
// one. A picture smaller than an icon in both sides is enlarged to the icon size, from the left
// edge its own width would centre it at.
TThumbRect ThumbPicturePlacement(int pictureWidth, int pictureHeight, double scale, int left, int top, int right,
                                 int pictureBottom, int iconSize) noexcept;

// The icon of a file without thumbnail, centred in the picture area.
TThumbRect ThumbIconPlacement(int left, int top, int right, int pictureBottom, int iconSize) noexcept;

// The automatic scroll while the mouse drags or selects near the top or bottom edge.
enum class ThumbAutoScroll
{
    None,     // nothing to do
    Stop,     // out of both bands: the timer stops
    LineUp,   // one line up, then the timer runs
    LineDown, // one line down, then the timer runs
};

struct TThumbAutoScrollState
{
    // Y of the last press; -1 after a step down.
    int32_t MouseDownY = 0;
    // Milliseconds; both 0 after every press.
    uint64_t StartTime = 0;
    uint64_t LastScrollTime = 0;
    // Y of the last test that did something.
    int32_t LastTestedY = 0;

    void Press(int32_t y) noexcept
    {
        MouseDownY = y;
        StartTime = LastScrollTime = 0;
    }
    // The mouse at `y` in a client area `clientHeight` high with rows `rowHeight` high, at `now`;
    // `fromTimer` is the auto-scroll timer's own tick (a mouse move within 8 pixels of the last test
    // does nothing). Nothing scrolls for 200 ms, then a line at most every 50 ms.
    ThumbAutoScroll Step(int32_t y, int32_t rowHeight, int32_t clientHeight, uint64_t now, bool fromTimer) noexcept;
};

} // namespace fileviews
