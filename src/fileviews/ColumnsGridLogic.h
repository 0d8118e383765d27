// The rules of the columns grid that need no window: the row height from the set's fonts, the colours
// of a file cell, the frame cursor's lines, where texts run with "ExtendCellWidth", and the pacing of
// the automatic scroll while the mouse drags past the rows.
#pragma once

#include "platform/framework/Color.h"
#include "platform/framework/Geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace fileviews
{

// The default row height: the icon size (0 without icons) raised by any column font's text height,
// plus the extra line span. Only a result above 0 is applied.
int32_t ColumnsGridRowHeight(int32_t iconSize, const std::vector<int32_t>& fontTextHeights, int32_t extraLineSpan);

// The header row's height: the title font's text height or the icon size, whichever is larger, plus 2
// when the grid is flat and 4 otherwise.
int32_t ColumnsGridHeaderHeight(int32_t titleTextHeight, int32_t iconSize, bool flat);

// A colour that reads on the cursor when the cursor text colour is shown inverted: a colour near the
// middle grey gets its dark channels lightened and its light ones darkened by 160, any other its
// channels mirrored. Works on RGB values (system colours resolved first).
framework::Color ColumnsContrastColor(framework::Color rgb) noexcept;

// The colours of one column of the set, as the cell drawing reads them.
struct TColumnCellPalette
{
    framework::Color text = 0, background = 0, background2 = 0, mark = 0, cursor = 0, cursorText = 0,
                     inactiveCursor = 0, inactiveMark = 0;
    bool useInvertedSelection = false;
    bool useInactiveSelColor = false;
    bool overcolor = false; // the file-type colour replaces the column's text colour
};

struct TColumnCellInput
{
    bool cursorRow = false;
    bool viewActive = false;
    bool frameCursor = false;
    bool selected = false;
    int32_t gridRow = 0; // odd rows take the first background
    framework::Color fileTextColor = framework::kColorNone;
    int32_t recentlyUpdatedPct = 0;
};

struct TColumnCellColors
{
    framework::Color text = 0;
    framework::Color background = 0;
    bool operator==(const TColumnCellColors&) const = default;
};

// The text and background of a file cell; `adjust` (the view's dimming of an inactive panel) sees the
// background before the highlight of a recent change is applied; null keeps it. Colours in the
// palette are RGB values.
TColumnCellColors ColumnCellColors(const TColumnCellInput& input, const TColumnCellPalette& palette,
                                   const std::function<framework::Color(framework::Color)>& adjust = {});

// How far the frame cursor's lines lie inside the cell for a pen width: 0 up to 1, half for an odd
// width, half and one for an even one.
int32_t FrameCursorInset(int32_t penWidth) noexcept;

enum class FrameCellPosition
{
    First,  // column 0: top, bottom and left lines
    Middle, // top and bottom lines
    Last,   // top, bottom and right lines
};

struct TFrameLine
{
    framework::Point from;
    framework::Point to;
    bool operator==(const TFrameLine&) const = default;
};

// The lines of the frame cursor (or the drop frame) in one cell, so that the frames of a row's cells
// surround the whole row.
std::vector<TFrameLine> FrameCursorLines(const framework::Rect& cell, int32_t penWidth, FrameCellPosition position);

// "ExtendCellWidth": texts run into empty neighbour cells of their row.
enum class CellTextAlign
{
    Left,
    Right,
    Center,
};

// One cell of the row as the extended drawing sees it.
struct TExtendedCell
{
    int32_t left = 0; // the cell's rectangle
    int32_t right = 0;
    int32_t textWidth = 0; // of the cell's string in the column's font
    bool empty = true;     // the string is empty
    CellTextAlign align = CellTextAlign::Left;
};

// A text to draw: the column whose text it is and the horizontal extent it is drawn in.
struct TExtendedDraw
{
    int32_t column = 0;
    int32_t left = 0;
    int32_t right = 0;
    bool operator==(const TExtendedDraw&) const = default;
};

// The texts to draw in cell `column` of a row, in drawing order: neighbours' texts that reach into
// it, then its own. `iconWidth` is the icon size + 2 when icons are shown in column 0, else 0.
std::vector<TExtendedDraw> ExtendedCellDraws(const std::vector<TExtendedCell>& row, int32_t column, int32_t iconWidth,
                                             bool cutTextToColumnWidth);

// The pacing of the automatic scroll while the mouse selects or drags above or below the rows.
enum class AutoScrollStep
{
    Stop,     // out of both zones: the view's auto-scroll timer stops
    Wait,     // in a zone, too early for a step
    LineUp,   // one line up, then the timer runs
    LineDown, // one line down, then the timer runs
};

struct TAutoScrollState
{
    // Y of the last press in the grid; -1 once a step has gone down.
    int32_t MouseDownY = 0;
    // Milliseconds: the first event in a zone since the last press, and the last step (0 none).
    uint64_t ScrollZoneEnterTick = 0;
    uint64_t LastAutoScrollTick = 0;

    // A press: the ticks start again.
    void ResetTicks() noexcept { ScrollZoneEnterTick = LastAutoScrollTick = 0; }
    // The mouse at `y` of a client area `clientHeight` high with rows `rowHeight` high, at `now`. Nothing
    // scrolls for 200 ms after the first event in a zone, then a step at most every 50 ms.
    AutoScrollStep Step(int32_t y, int32_t rowHeight, int32_t clientHeight, uint64_t now) noexcept;
};

} // namespace fileviews
