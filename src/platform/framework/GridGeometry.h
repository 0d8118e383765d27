// The arithmetic of a grid without any window: line sizes and positions along one direction, the
// scrolled part, which cells a point and a rectangle of the client area touch, how far to scroll to
// show a cell, and how auto-filled columns share the width. Built natively so that it is tested there.
#pragma once

#include "platform/framework/Geometry.h"

#include <cstdint>
#include <map>
#include <vector>

namespace framework
{

// The lines (columns or rows) of one direction: all have the default size except those given their
// own, the first `FixedCount` never scroll, and the rest are shown from `First` on, `Offset` pixels of
// it hidden (only smooth scrolling leaves a line partly hidden). Positions are 64-bit: a million rows
// of any height still add up.
class GridAxis
{
public:
    int Count() const noexcept { return m_count; }
    // Lines past the new count lose their own sizes; the first line shown stays within the count.
    void SetCount(int count);
    int FixedCount() const noexcept { return m_fixed; }
    void SetFixedCount(int fixed);
    int DefaultSize() const noexcept { return m_defaultSize; }
    void SetDefaultSize(int size);
    // The size of `line`: 0 outside the lines.
    int LineSize(int line) const;
    // A size equal to the default one forgets the line's own size.
    void SetLineSize(int line, int size);
    bool HasOwnSize(int line) const { return m_sizes.count(line) != 0; }
    // Lines inserted or deleted in the middle keep the own sizes of those after them.
    void InsertLine(int at);
    void DeleteLine(int at);
    // Every size, default and own, from one pixel density to another.
    void ScaleSizes(int toDpi, int fromDpi);

    // The start of `line` (0 to Count) measured from the start of line 0.
    std::int64_t LineStart(int line) const;
    std::int64_t TotalExtent() const { return LineStart(m_count); }
    int FixedExtent() const;
    // The line at `position` (measured like LineStart), or -1 outside the lines.
    int LineAt(std::int64_t position) const;

    int First() const noexcept { return m_first; }
    int Offset() const noexcept { return m_offset; }
    // Unchecked: callers clamp with MaxFirst and ScrollLimit.
    void SetFirst(int first, int offset = 0);
    // The scrolled pixels: from the first scrolled line's start to the start of what is shown.
    std::int64_t ScrollPosition() const;
    // Shows the lines from `position` scrolled pixels on; without smooth scrolling it goes to the
    // start of the line there. Clamped to 0 ... ScrollLimit.
    void SetScrollPosition(std::int64_t position, int clientExtent, bool smooth);
    // The most that can be scrolled so that the last line ends at the client's end.
    std::int64_t ScrollLimit(int clientExtent) const;

    // Client coordinate of the start of `line` with the current scrolling; saturates at the int range.
    int ScreenStart(int line) const;
    int ScreenEnd(int line) const;
    // The line under client coordinate `coordinate`, or -1 where there is none.
    int LineAtScreen(int coordinate) const;
    // Scrolled lines from First that are fully shown (at least 0).
    int FullyVisibleCount(int clientExtent) const;
    // The last line at least partly shown (First - 1 when none is).
    int LastVisible(int clientExtent) const;
    // The largest First that still fills the client area to its end: scrolling by lines stops there.
    int MaxFirst(int clientExtent) const;
    // The First that brings `line` fully into view with as little scrolling as can be (the current
    // one when it is already shown; fixed lines never need scrolling). With `partialIsEnough`, a line
    // that is partly shown counts as shown.
    int FirstToShow(int line, int clientExtent, bool partialIsEnough) const;

private:
    int m_count = 0;
    int m_fixed = 0;
    int m_defaultSize = 20;
    int m_first = 0;
    int m_offset = 0;
    std::map<int, int> m_sizes; // line -> own size, only where it differs from the default
};

struct GridCell
{
    int col = -1;
    int row = -1;
    bool IsValid() const noexcept { return col >= 0 && row >= 0; }
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The client rectangle of a cell with the current scrolling (empty for a cell outside the grid).
Rect GridCellRect(const GridAxis& cols, const GridAxis& rows, int col, int row);
// The cell under `point` in a client area of `client`. Points outside the cells give -1 in that
// direction unless `nearest`, which takes the nearest line that is shown.
GridCell GridCellAt(const GridAxis& cols, const GridAxis& rows, Size client, Point point, bool nearest);

// The range of lines that a span of client coordinates touches, fixed ones and scrolled ones apart.
struct GridLineRange
{
    int fixedFirst = 0;
    int fixedLast = -1;
    int scrolledFirst = 0;
    int scrolledLast = -1;
};
GridLineRange GridLinesInSpan(const GridAxis& axis, int from, int to);

// Column widths for auto-fill: the spare width (`width` less the sum) goes to the columns whose
// priority is above 0, shared equally (the remainder to the last of them), or to the last column when
// none has one; when the sum is too large those columns give width back down to `minWidth` each.
std::vector<int> FillColumnWidths(const std::vector<int>& widths, const std::vector<int>& priorities, int width,
                                  int minWidth);

} // namespace framework
