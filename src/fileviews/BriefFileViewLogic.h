// The rules of the brief view that need no window: files run down the columns, the row count comes
// from the panel's height and the column count from the file count; the three column sizings; the
// cursor keys of a column-wise list; where a name and its right-aligned extension go in a cell; the
// files to fetch properties for; and the pacing of the sideways scroll near the left and right edges.
#pragma once

#include "fileviews/GridFileViewLogic.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace filesources
{
class TFile;
}

namespace fileviews
{

class TDisplayFile;

// The height of a row: the text or the icon, whichever is taller, and the extra line span.
int BriefRowHeight(int textHeight, bool iconsShown, int iconSize, int extraLineSpan) noexcept;

struct TBriefGridLayout
{
    int rowCount = 0;
    int colCount = 0;
    bool operator==(const TBriefGridLayout&) const = default;
};

// The rows that fit `clientHeight` (less `border` at the top and the bottom) and the columns of
// `fileCount` files; nothing when not a whole row fits, and the grid keeps its counts.
std::optional<TBriefGridLayout> BriefColRowCount(int clientHeight, int border, int rowHeight, int fileCount) noexcept;

// Files fill the cells column by column; -1 for a cell without a file.
int BriefCellToIndex(int col, int row, int colCount, int rowCount, int fileCount) noexcept;
// {col, row}; {-1, -1} for an index without a cell.
std::pair<int, int> BriefIndexToCell(int index, int rowCount, int fileCount) noexcept;

// The files to fetch properties for: one before the first visible cell to a whole column beyond the
// last visible column. {0, -1} for none (no valid top row, or the grid is still being loaded).
std::pair<int, int> BriefVisibleRange(int leftCol, int visibleColCount, int visibleRowCount, int fileCount,
                                      bool valid) noexcept;

// "AutoSize": 0 a fixed width, 1 a fixed count of columns across the panel, anything else automatic.
struct TBriefColumnSizing
{
    int32_t autoSize = 2;
    int32_t fixedWidth = 100;
    int32_t fixedCount = 2;
};

// The width of the fixed sizings; nothing for the automatic one.
std::optional<int> BriefFixedColumnWidth(const TBriefColumnSizing& sizing, int clientWidth) noexcept;

// The automatic sizing measures each name once into the display file's Tag (again for all when the
// font changed) and returns the index of the widest name, the first of equal ones; -1 for none.
int BriefWidestName(const std::vector<TDisplayFile*>& files, bool fontChanged, const TTextWidthFunction& measure);

// The automatic width: a third of the panel for ".." alone; else the widest name with "WWW"
// (`widestNameWidth` measures both together) and the icon room, but never wider than the panel less 4.
int BriefAutoColumnWidth(int clientWidth, bool onlyParent, int widestNameWidth, bool iconsShown, int iconSize) noexcept;

// What a cell shows and where, relative to the cell's left edge.
struct TBriefCellText
{
    std::string text;
    int textX = 0;
    // With "FileExtAligned": the extension without its dot, flush with the column's right edge.
    std::string extension;
    int extensionX = 0;
};

struct TBriefCellInput
{
    int colWidth = 0;
    bool iconsShown = false;
    int iconSize = 0;
    bool extAligned = false;
    // The display string, shown when the extension is not aligned.
    std::string displayString;
};

// `fit` cuts a text to a width with "..".
using TFitTextFunction = std::function<std::string(std::string_view text, int width)>;
TBriefCellText BriefCellText(const filesources::TFile& file, const TBriefCellInput& input,
                             const TTextWidthFunction& measure, const TFitTextFunction& fit);

// The keys whose moves the brief view decides itself.
enum class BriefKey
{
    PageUp,
    PageDown,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
};

struct TBriefKeyMove
{
    // The grid's own move does not run.
    bool consumed = false;
    // Where the cursor goes; -1 stays.
    int to = -1;
    bool operator==(const TBriefKeyMove&) const = default;
};

// From file `index` in a grid of `rowCount` rows (of which `visibleRowCount` show) and `colCount`
// columns holding `fileCount` files.
TBriefKeyMove BriefKeyMove(BriefKey key, int index, int rowCount, int colCount, int visibleRowCount,
                           int fileCount) noexcept;

// The sideways scroll while the mouse drags or selects near an edge. `clock` is the millisecond
// tick count; `scroll` moves one column (right when true); `timer` starts or stops the view's
// automatic-scroll timer, so scrolling goes on while the mouse rests in the edge zone.
struct TBriefAutoScroller
{
    std::function<uint64_t()> clock;
    std::function<void(bool right)> scroll;
    std::function<void(bool run)> timer;

    // The mouse at `x` in a client area `clientWidth` wide. `startTime` and `lastScrollTime` are
    // the grid's, both 0 after every press: nothing scrolls within 200 ms of the first step, then a
    // column at most every 50 ms.
    void Step(int x, int clientWidth, uint64_t& startTime, uint64_t& lastScrollTime) const;
};

} // namespace fileviews
