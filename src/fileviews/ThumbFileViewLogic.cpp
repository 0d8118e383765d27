/*
 * Arithmetic for a grid of tiles filled row by row: tile sizes lead to column and row counts, and
 * the key moves build on the mapping between cell and file index. The free functions depend on
 * their arguments alone, so callers must pass the same column and file counts throughout to get
 * matching answers. Only the auto-scroll step keeps state between calls, and a press restarts its
 * timing.
 */
#include "fileviews/ThumbFileViewLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fileviews
{

// With a frame width of 1 both forms give the same height: 15 for text and 94 for the picture make
// 115 either way.
int ThumbRowHeight(int textHeight, int thumbHeight, bool useFrameCursor, int borderFrameWidth) noexcept
{
    return useFrameCursor ? textHeight + thumbHeight + 2 * borderFrameWidth + 4 : textHeight + thumbHeight + 6;
}

int ThumbColumnWidth(int thumbWidth, bool useFrameCursor, int borderFrameWidth) noexcept
{
    return useFrameCursor ? thumbWidth + 2 + 2 * borderFrameWidth : thumbWidth + 4;
}

std::optional<TThumbGridLayout> ThumbColRowCount(int clientWidth, int border, int defaultColWidth, int fileCount,
                                                 int previousColCount) noexcept
{
    const int columns = clientWidth < 1 || defaultColWidth < 1 ? 0 : (clientWidth - border) / defaultColWidth;
    if (columns < 1)
    {
        if (previousColCount < 1)
            return std::nullopt;
        return TThumbGridLayout{previousColCount, (std::max(fileCount, 0) + previousColCount - 1) / previousColCount,
                                0};
    }
    TThumbGridLayout layout;
    layout.colCount = columns;
    layout.rowCount = (std::max(fileCount, 0) + columns - 1) / columns;
    // The width left over is shared out: 500 less a border of 2 at 120 each gives 4 columns,
    // widened to 124, with 2 pixels unused.
    layout.colWidth = (clientWidth - border) / columns;
    return layout;
}

int ThumbCellToIndex(int col, int row, int colCount, int rowCount, int fileCount) noexcept
{
    if (col < 0 || row < 0 || col >= colCount || row >= rowCount)
        return -1;
    // Computed in 64 bits so that a large row cannot overflow; the file count then rules out the
    // empty cells ending the last row.
    const int64_t index = static_cast<int64_t>(row) * colCount + col;
    return index < fileCount ? static_cast<int>(index) : -1;
}

std::pair<int, int> ThumbIndexToCell(int index, int colCount, int fileCount) noexcept
{
    if (index < 0 || index >= fileCount || colCount <= 0)
        return {-1, -1};
    return {index % colCount, index / colCount};
}

std::pair<int, int> ThumbVisibleRange(int topRow, int visibleRowCount, int colCount, int fileCount,
                                      bool loading) noexcept
{
    if (topRow < 0 || loading || colCount <= 0)
        return {0, -1};
    // With top row 2, 3 visible rows, 4 columns and 100 files the range is 7 to 23. Without files
    // it comes out as 0 to -1, which is empty.
    const int64_t first = std::max<int64_t>(static_cast<int64_t>(topRow) * colCount - 1, 0);
    const int64_t last =
        std::min<int64_t>((static_cast<int64_t>(topRow) + visibleRowCount + 1) * colCount - 1, fileCount - 1);
    return {static_cast<int>(first), static_cast<int>(last)};
}

std::optional<int> ThumbKeyMove(ThumbKey key, int index, int colCount, int fileCount) noexcept
{
    if (fileCount <= 0 || colCount <= 0)
        return std::nullopt;
    const int last = fileCount - 1;
    const int rowCount = (fileCount + colCount - 1) / colCount;
    // An index without a cell gives column -1, so Left, Right and Down yield nothing, while Home
    // and End still work.
    const auto [col, row] = ThumbIndexToCell(index, colCount, fileCount);
    switch (key)
    {
    case ThumbKey::End:
        return last;
    case ThumbKey::Home:
        return 0;
    case ThumbKey::Left:
        if (col == 0 && row > 0)
            return (row - 1) * colCount + colCount - 1;
        return std::nullopt;
    case ThumbKey::Right:
        if (col < 0 || ThumbCellToIndex(col + 1, row, colCount, rowCount, fileCount) >= 0)
            return std::nullopt;
        return row + 1 < rowCount ? (row + 1) * colCount : last;
    case ThumbKey::Down:
        // Only a missing cell below is handled here: with 10 files in 4 columns, Down from 7 would
        // reach 11, so the cursor goes to 9.
        if (col < 0 || ThumbCellToIndex(col, row + 1, colCount, rowCount, fileCount) >= 0)
            return std::nullopt;
        return last;
    }
    return std::nullopt;
}

TThumbRect ThumbPicturePlacement(int pictureWidth, int pictureHeight, double scale, int left, int top, int right,
                                 int pictureBottom, int iconSize) noexcept
{
    // Written as a negation so that NaN is replaced too, not just zero and negative scales.
    if (!(scale > 0))
        scale = 1;
    int w = static_cast<int>(std::lround(pictureWidth / scale));
    int h = static_cast<int>(std::lround(pictureHeight / scale));
    const int x = (right - left - w) / 2 + left;
    if (right - left >= iconSize && pictureBottom - top >= iconSize && w < iconSize && h < iconSize && w > 0 && h > 0)
    {
        // The longer side becomes the icon size and the other follows in proportion, computed
        // before its divisor is overwritten: 16 by 8 becomes 32 by 16 for icon size 32.
        if (w >= h)
        {
            h = static_cast<int>(std::lround(static_cast<double>(h) * iconSize / w));
            w = iconSize;
        }
        else
        {
            w = static_cast<int>(std::lround(static_cast<double>(w) * iconSize / h));
            h = iconSize;
        }
    }
    const int y = (pictureBottom - top - h) / 2 + top;
    return {x, y, x + w, y + h};
}

TThumbRect ThumbIconPlacement(int left, int top, int right, int pictureBottom, int iconSize) noexcept
{
    const int x = (right - left - iconSize) / 2 + left;
    const int y = (pictureBottom - top - iconSize) / 2 + top;
    return {x, y, x + iconSize, y + iconSize};
}

ThumbAutoScroll TThumbAutoScrollState::Step(int32_t y, int32_t rowHeight, int32_t clientHeight, uint64_t now,
                                            bool fromTimer) noexcept
{
    const int32_t band = rowHeight / 3;
    ThumbAutoScroll direction = ThumbAutoScroll::Stop;
    // Scrolling down also needs the mouse more than 8 pixels below the press, so a click in the
    // bottom band does not scroll.
    if (y < band)
        direction = ThumbAutoScroll::LineUp;
    else if (y > clientHeight - band && y - MouseDownY > 8)
        direction = ThumbAutoScroll::LineDown;
    if (!fromTimer && std::abs(LastTestedY - y) < 8)
        return ThumbAutoScroll::None;
    if (direction == ThumbAutoScroll::Stop)
        return ThumbAutoScroll::Stop;
    LastTestedY = y;
    // Zero means not yet set, so the first two calls that get here only record times. With those
    // at 1000 and 1050, a call at 1210 scrolls.
    if (StartTime == 0)
    {
        StartTime = now;
        return ThumbAutoScroll::None;
    }
    if (LastScrollTime == 0)
    {
        LastScrollTime = now;
        return ThumbAutoScroll::None;
    }
    if (now - StartTime > 200 && now - LastScrollTime > 50)
    {
        LastScrollTime = now;
        if (direction == ThumbAutoScroll::LineDown)
            MouseDownY = -1;
        return direction;
    }
    return ThumbAutoScroll::None;
}

} // namespace fileviews
