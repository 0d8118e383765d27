/*
 * Draws and drives a scrollable grid of cells in a native window, with a string grid and its
 * in-place editors on top. Keys, mouse and scroll bar messages end in MoveTo, ScrollRowsTo or
 * ScrollColsTo, which change a GridAxis, shift or invalidate the pixels, then call
 * UpdateScrollBars and TopLeftChanged. Painting looks up the lines under the clip and sends their
 * cells through DrawCell to DrawCellContent, where the string grid puts its text. The string grid
 * also hooks the notifications for selection, scrolling, counts and moved columns to keep the open
 * editor over its cell. Between BeginUpdate and EndUpdate, changes are noted in m_updatePending
 * and shown together.
 */
#include "platform/framework/Grids.h"

#include "platform/framework/ExtControls.h"
#include "platform/framework/FallbackText.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Wide.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

namespace framework
{

namespace
{

// Axis positions are 64-bit but scroll bars and sizes take an int, so large extents saturate:
// 200,000,000 rows of 20 pixels make 4,000,000,000, which becomes 2,147,483,647. Negative values
// become 0.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// Under Wine a themed scroll bar takes 3-5 ms to draw (its parts are transparent blits, each with
// server and X round trips); while pages follow each other faster than the screen shows them, a
// moved thumb is drawn once a frame, and its last position always.
constexpr UINT_PTR kScrollBarTimer = 0x52534231;
constexpr unsigned long long kScrollBarFrameMs = 16;

// The system's tick moves in steps of about 16 ms: too coarse for a frame.
unsigned long long MonotonicMs()
{
    return static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

int WheelLines()
{
    // The 3 stays in force when the system call fails.
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // WHEEL_PAGESCROLL has every bit set and would turn into -1 as an int, reversing the direction
    // in DoMouseWheel. It becomes 0, which DoMouseWheel takes as a page instead of a number of
    // lines.
    return lines == WHEEL_PAGESCROLL ? 0 : static_cast<int>(lines);
}

} // namespace

// The axes are set directly, not through SetColCount and its like, so no count notification runs
// during construction. With one fixed line each way, the cursor starts at column 1, row 1, the
// first cell that is not fixed.
DrawGrid::DrawGrid()
{
    SetTabStop(true);
    m_cols.SetDefaultSize(64);
    m_rows.SetDefaultSize(20);
    m_cols.SetCount(5);
    m_rows.SetCount(5);
    m_cols.SetFixedCount(1);
    m_rows.SetFixedCount(1);
    m_col = 1;
    m_row = 1;
    SetBounds(0, 0, 320, 120);
}

DrawGrid::~DrawGrid() = default;

// Both scroll bar styles are requested up front; the range and page that UpdateScrollBars sends
// later decide which bar the system shows. SetFlat and SetBorder repeat the choice of edge made
// here for a window that already exists, so the three must agree.
void DrawGrid::FillCreateParams(CreateParams& params)
{
    Control::FillCreateParams(params);
    params.style |= WS_HSCROLL | WS_VSCROLL;
    if (m_border)
    {
        if (m_flat)
            params.style |= WS_BORDER;
        else
            params.exStyle |= WS_EX_CLIENTEDGE;
    }
}

void DrawGrid::HandleCreated()
{
    Control::HandleCreated();
    // Widths come first: auto-fill needs the client width, and the horizontal range is computed
    // from the widths. Before this point UpdateScrollBars could do no more than set
    // m_updatePending.
    ApplyColumnWidths();
    UpdateScrollBars();
}

void DrawGrid::HandleDestroying()
{
    if (m_barTimer)
        ::KillTimer(Handle(), kScrollBarTimer);
    // The bar state belongs to the window that goes away. Clearing m_lastVertical and
    // m_lastHorizontal sets their cbSize to 0, which UpdateScrollBars reads as nothing sent yet,
    // so a window created later gets the full range and not just a position.
    m_barTimer = false;
    m_barsToRedraw = 0;
    m_lastVertical = {};
    m_lastHorizontal = {};
    m_painter.Reset();
    Control::HandleDestroying();
}

Size DrawGrid::ClientSizeNow() const
{
    const Rect client = ClientRect();
    return {client.Width(), client.Height()};
}

// The full extent of the lines without regard to scrolling, limited to the int range; the argument
// has no influence.
Size DrawGrid::MeasureContent(int) const
{
    return {ClampToInt(m_cols.TotalExtent()), ClampToInt(m_rows.TotalExtent())};
}

// Counts and sizes.

void DrawGrid::ClampCursor()
{
    // std::clamp needs its lower bound not to exceed the upper one. With 1 fixed column and 1
    // column in all, ColCount() - 1 is 0, so the upper bound is raised to 1 and the cursor rests
    // one past the last column. MoveBy, MoveTo and Paint check for that state before they use the
    // cursor.
    m_col = std::clamp(m_col, FixedCols(), std::max(FixedCols(), ColCount() - 1));
    m_row = std::clamp(m_row, FixedRows(), std::max(FixedRows(), RowCount() - 1));
}

// Brings cursor and scrolling back into range after counts or default sizes changed, without
// raising selection events. CountsChanged comes last because the string grid places or closes its
// editor there, which needs the final counts and scroll position.
void DrawGrid::AfterCountsChanged()
{
    ClampCursor();
    const Size client = ClientSizeNow();
    // A smaller grid scrolls back so that its last rows still fill the window. The inner maximum
    // keeps First out of the fixed rows when MaxFirst gives a smaller number.
    if (m_rows.First() > m_rows.MaxFirst(client.height))
        m_rows.SetFirst(std::max(m_rows.MaxFirst(client.height), FixedRows()));
    if (m_cols.ScrollPosition() > m_cols.ScrollLimit(client.width))
        m_cols.SetScrollPosition(m_cols.ScrollLimit(client.width), client.width, HasOption(GridSmoothScroll));
    UpdateScrollBars();
    Invalidate();
    CountsChanged();
}

void DrawGrid::SetColCount(int count)
{
    count = std::max(count, 0);
    if (count == ColCount())
        return;
    // A column list has one entry for each column that is not fixed, so it is cut or filled with
    // default entries to match: with 1 fixed column and a new count of 7 it gets 6. An empty list
    // stays empty, and the grid then works from the count alone.
    if (!m_columns.empty())
        m_columns.resize(static_cast<size_t>(std::max(count - FixedCols(), 0)));
    m_cols.SetCount(count);
    ApplyColumnWidths();
    AfterCountsChanged();
}

void DrawGrid::SetRowCount(int count)
{
    count = std::max(count, 0);
    if (count == RowCount())
        return;
    m_rows.SetCount(count);
    AfterCountsChanged();
}

// The column count grows first when more columns are to be fixed than exist. The new fixed count
// must be in place before ApplyColumnWidths, which puts list entry i at column FixedCols() + i.
void DrawGrid::SetFixedCols(int count)
{
    if (count == FixedCols())
        return;
    if (count > ColCount())
        m_cols.SetCount(count);
    m_cols.SetFixedCount(count);
    ApplyColumnWidths();
    AfterCountsChanged();
}

void DrawGrid::SetFixedRows(int count)
{
    if (count == FixedRows())
        return;
    if (count > RowCount())
        m_rows.SetCount(count);
    m_rows.SetFixedCount(count);
    AfterCountsChanged();
}

// The axis stores no own size for a column that equals the default, so listed widths must be
// written again after the default changes. With a default of 64, a listed column of 64 would
// follow a new default of 80 until ApplyColumnWidths sets 64 for it again.
void DrawGrid::SetDefaultColWidth(int width)
{
    m_cols.SetDefaultSize(width);
    ApplyColumnWidths();
    AfterCountsChanged();
}

void DrawGrid::SetDefaultRowHeight(int height)
{
    m_rows.SetDefaultSize(height);
    AfterCountsChanged();
}

void DrawGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    // The width of a listed column is kept in the list, because ApplyColumnWidths rewrites the
    // axis from there and a width put into the axis alone would be lost. With auto-fill the width
    // is the starting value for sharing out the space, so the column may end up wider or narrower.
    if (const int index = ColumnIndex(col); index >= 0)
    {
        m_columns[static_cast<size_t>(index)].width = std::max(width, 0);
        ApplyColumnWidths();
    }
    else
    {
        m_cols.SetLineSize(col, width);
    }
    UpdateScrollBars();
    Invalidate();
}

void DrawGrid::SetRowHeight(int row, int height)
{
    // Rows outside the grid and unchanged heights stop here; negative heights count as 0, which
    // hides the row.
    if (row < 0 || row >= RowCount() || RowHeight(row) == std::max(height, 0))
        return;
    const int top = CellRect(0, row).top;
    m_rows.SetLineSize(row, height);
    UpdateScrollBars();
    // What is below the row moved.
    if (HandleAllocated())
    {
        const Size client = ClientSizeNow();
        // Nothing above the changed row moves, so repainting starts at its top. A top above the
        // window is cut to 0, a changed fixed row repaints the whole client area, and a row below
        // the window gives an empty rectangle, which InvalidateRect drops.
        InvalidateRect({0, row < FixedRows() ? 0 : std::max(top, 0), client.width, client.height});
    }
}

// The list widths are scaled along with the axis, because ApplyColumnWidths copies them over the
// axis sizes and would otherwise bring the old widths back.
void DrawGrid::ScaleAxes(int toDpi, int fromDpi, bool horizontal, bool vertical)
{
    if (horizontal)
    {
        m_cols.ScaleSizes(toDpi, fromDpi);
        for (GridColumn& column : m_columns)
            column.width = ScaleByDpi(column.width, toDpi, fromDpi);
        ApplyColumnWidths();
    }
    if (vertical)
        m_rows.ScaleSizes(toDpi, fromDpi);
    UpdateScrollBars();
    Invalidate();
}

void DrawGrid::ScaleDesign(int toDpi, int fromDpi)
{
    Control::ScaleDesign(toDpi, fromDpi);
    ScaleAxes(toDpi, fromDpi, true, true);
}

// The column list.

int DrawGrid::ColumnIndex(int col) const
{
    // Gives the position in m_columns, or -1 for fixed columns and for a grid without a list: with
    // 1 fixed column, column 3 is entry 2. Callers test for -1 before they use it as a subscript.
    const int index = col - FixedCols();
    return index >= 0 && index < static_cast<int>(m_columns.size()) ? index : -1;
}

// The list sets the column count, fixed columns included: 1 fixed column and 4 entries make 5.
// AfterCountsChanged runs even when the count stays the same, because other widths change how far
// the grid can scroll. An empty list leaves just the fixed columns.
void DrawGrid::SetColumns(std::vector<GridColumn> columns)
{
    m_columns = std::move(columns);
    const int count = FixedCols() + static_cast<int>(m_columns.size());
    if (count != ColCount())
        m_cols.SetCount(count);
    ApplyColumnWidths();
    AfterCountsChanged();
}

// Goes through SetColumns with an extended copy, so that count, widths and scrolling are updated
// in one place. The returned reference points into m_columns and ends with the next change of the
// list; a width set through it reaches the axis when ApplyColumnWidths next runs.
GridColumn& DrawGrid::AddColumn(GridColumn column)
{
    std::vector<GridColumn> columns = m_columns;
    columns.push_back(std::move(column));
    SetColumns(std::move(columns));
    return m_columns.back();
}

void DrawGrid::ClearColumns()
{
    SetColumns({});
}

void DrawGrid::SetColumnTitle(int index, std::string title)
{
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return;
    m_columns[static_cast<size_t>(index)].title = std::move(title);
    // A column title is drawn in the fixed rows, so no other cell needs a repaint.
    for (int row = 0; row < FixedRows(); ++row)
        InvalidateCell(FixedCols() + index, row);
}

void DrawGrid::SetAutoFillColumns(bool autoFill)
{
    if (m_autoFill == autoFill)
        return;
    m_autoFill = autoFill;
    ApplyColumnWidths();
    UpdateScrollBars();
    Invalidate();
}

// Copies the column widths into the axis, passing them through FillColumnWidths when auto-fill is
// on. For example, widths 100 and 100 with priorities 0 and 1 in 300 available pixels become 100
// and 200. Without a list and without auto-fill the vectors stay empty, and the axis keeps the
// widths it has. A nested call returns at once through m_applyingWidths.
void DrawGrid::ApplyColumnWidths()
{
    if (m_applyingWidths)
        return;
    m_applyingWidths = true;
    std::vector<int> widths;
    std::vector<int> priorities;
    for (const GridColumn& column : m_columns)
    {
        widths.push_back(column.width);
        priorities.push_back(column.sizePriority);
    }
    if (m_columns.empty() && m_autoFill && ColCount() > FixedCols())
    {
        // Without a column list the last column takes the spare width.
        for (int col = FixedCols(); col < ColCount(); ++col)
        {
            // The last column starts from the default width each time, because its current width
            // already contains the spare space handed out by an earlier call.
            widths.push_back(col == ColCount() - 1 ? DefaultColWidth() : ColWidth(col));
            priorities.push_back(0);
        }
    }
    if (m_autoFill && !widths.empty())
    {
        // Fixed columns keep their widths and take no part in the sharing. When they leave no room
        // at all, the listed widths are used as they are.
        const int available = ClientSizeNow().width - m_cols.FixedExtent();
        if (available > 0)
            widths = FillColumnWidths(widths, priorities, available, Scale96(16));
    }
    for (size_t i = 0; i < widths.size(); ++i)
        m_cols.SetLineSize(FixedCols() + static_cast<int>(i), widths[i]);
    // Auto-filled columns are fitted to the window, so horizontal scrolling goes back to the first
    // column that is not fixed, with no part of it hidden.
    if (m_autoFill)
        m_cols.SetFirst(FixedCols());
    m_applyingWidths = false;
}

// The cursor and scrolling.

bool DrawGrid::SelectCell(int col, int row)
{
    // Without a handler the move is allowed. A handler that clears the flag makes MoveTo return
    // false before anything has changed.
    bool allow = true;
    if (onSelectCell)
        onSelectCell(*this, col, row, allow);
    return allow;
}

void DrawGrid::BeforeSelection(int col, int row)
{
    if (onBeforeSelection)
        onBeforeSelection(*this, col, row);
}

void DrawGrid::Selection(int col, int row)
{
    if (onSelection)
        onSelection(*this, col, row);
}

void DrawGrid::TopLeftChanged()
{
    if (onTopLeftChanged)
        onTopLeftChanged(*this);
}

// Moves one column and shifts those between by one place, along with the widths, the cursor and,
// through ColumnMoved, the texts of a string grid. Fixed columns can be neither source nor target.
// The cursor keeps to its column: after moving column 1 to 3, a cursor on column 3 is on 2.
void DrawGrid::MoveColumn(int from, int to)
{
    if (from == to || from < FixedCols() || to < FixedCols() || from >= ColCount() || to >= ColCount())
        return;
    // With items A B C D, moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C. The items
    // must be indexed by grid column, fixed ones included.
    const auto rotate = [from, to](auto& items)
    {
        const auto first = items.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    };
    if (ColumnIndex(from) >= 0 && ColumnIndex(to) >= 0)
    {
        // Empty entries stand in for the fixed columns so that the rotation can use grid column
        // numbers; they are dropped again when the list is assigned back.
        std::vector<GridColumn> columns(FixedCols());
        columns.insert(columns.end(), m_columns.begin(), m_columns.end());
        rotate(columns);
        m_columns.assign(columns.begin() + FixedCols(), columns.end());
        ApplyColumnWidths();
    }
    else
    {
        // Without a list the axis is the one place that holds the widths. Columns outside the span
        // between the two places keep theirs and are not written.
        std::vector<int> widths;
        for (int col = 0; col < ColCount(); ++col)
            widths.push_back(ColWidth(col));
        rotate(widths);
        for (int col = std::min(from, to); col <= std::max(from, to); ++col)
            m_cols.SetLineSize(col, widths[static_cast<size_t>(col)]);
    }
    // The cursor stays on the column it was on.
    if (m_col == from)
        m_col = to;
    else if (from < m_col && m_col <= to)
        --m_col;
    else if (to <= m_col && m_col < from)
        ++m_col;
    // Runs before the repaint and before onColumnMoved, so a handler that reads cells finds the
    // texts already in their new columns.
    ColumnMoved(from, to);
    UpdateScrollBars();
    Invalidate();
    if (onColumnMoved)
        onColumnMoved(*this, from, to);
}

void DrawGrid::HeaderClick(bool isColumn, int index)
{
    if (onHeaderClick)
        onHeaderClick(*this, isColumn, index);
}

void DrawGrid::HeaderSized(bool isColumn, int index)
{
    if (onHeaderSized)
        onHeaderSized(*this, isColumn, index);
}

// The one place that moves the cursor on request. It returns false for a fixed or outside cell and
// for a vetoed move, and true when the cursor was already there, in which case it still scrolls
// but raises no event. During SelectCell and BeforeSelection the old cursor is still set;
// Selection comes after moving and scrolling. CursorEvents::Suppress skips the veto and the
// events, as row insertion and deletion need.
bool DrawGrid::MoveTo(int col, int row, CursorScroll scroll, CursorEvents events)
{
    if (col < FixedCols() || col >= ColCount() || row < FixedRows() || row >= RowCount())
        return false;
    const bool moves = col != m_col || row != m_row;
    if (moves && events == CursorEvents::Raise)
    {
        if (!SelectCell(col, row))
            return false;
        BeforeSelection(col, row);
    }
    if (moves)
    {
        // This call marks the old cursor cell and the one after the assignments marks the new one;
        // both need a repaint.
        InvalidateCursor();
        m_col = col;
        m_row = row;
        InvalidateCursor();
    }
    // Read after BeforeSelection, which may change the option for this move.
    if (scroll != CursorScroll::None)
        ScrollToCell(col, row, scroll == CursorScroll::Full && !HasOption(GridDontScrollPartCell));
    if (moves && events == CursorEvents::Raise)
        Selection(col, row);
    return true;
}

bool DrawGrid::MoveBy(int cols, int rows, CursorScroll scroll)
{
    // Leaving early here keeps the bounds below in order for std::clamp. At an edge the target
    // equals the current cell, so MoveTo merely scrolls it into view.
    if (ColCount() <= FixedCols() || RowCount() <= FixedRows())
        return false;
    const int col = std::clamp(m_col + cols, FixedCols(), ColCount() - 1);
    const int row = std::clamp(m_row + rows, FixedRows(), RowCount() - 1);
    return MoveTo(col, row, scroll, CursorEvents::Raise);
}

void DrawGrid::ScrollToCell(int col, int row, bool fully)
{
    const Size client = ClientSizeNow();
    if (row >= FixedRows() && row < RowCount())
        ScrollRowsTo(m_rows.FirstToShow(row, client.height, !fully));
    // With row selection the cursor covers the whole row, so moving it does not disturb the
    // horizontal position.
    if (col >= FixedCols() && col < ColCount() && !HasOption(GridRowSelect))
    {
        // FirstToShow answers in whole columns. When the wanted column is already the first one
        // but smooth scrolling hides, say, 12 pixels of it, the number does not change; the second
        // branch then clears the offset.
        const int first = m_cols.FirstToShow(col, client.width, !fully);
        if (first != m_cols.First())
            ScrollColsTo(first, 0);
        else if (col == first && m_cols.Offset() > 0 && fully)
            ScrollColsTo(first, 0);
    }
}

// Accepts any number and limits it to the rows that may stand at the top. ScrollVertical relies on
// this when it subtracts a page near the start or passes RowCount() to reach the end.
void DrawGrid::SetTopRow(int row)
{
    const int last = std::max(m_rows.MaxFirst(ClientSizeNow().height), FixedRows());
    ScrollRowsTo(std::clamp(row, FixedRows(), last));
}

// Places a whole column at the left, which also drops a partial offset left by smooth scrolling.
void DrawGrid::SetLeftCol(int col)
{
    const Size client = ClientSizeNow();
    const int last = std::max(m_cols.MaxFirst(client.width), FixedCols());
    ScrollColsTo(std::clamp(col, FixedCols(), last), 0);
}

int DrawGrid::VisibleRowCount() const
{
    return m_rows.FullyVisibleCount(ClientSizeNow().height);
}

int DrawGrid::VisibleColCount() const
{
    return m_cols.FullyVisibleCount(ClientSizeNow().width);
}

int DrawGrid::LastVisibleRow() const
{
    return m_rows.LastVisible(ClientSizeNow().height);
}

int DrawGrid::LastVisibleCol() const
{
    return m_cols.LastVisible(ClientSizeNow().width);
}

// Does not clamp: callers pass a row that may stand at the top. A scroll within BeginUpdate still
// changes the axis and raises TopLeftChanged at once, while the repaint waits for EndUpdate.
void DrawGrid::ScrollRowsTo(int first)
{
    if (first == m_rows.First() || RowCount() <= FixedRows())
        return;
    // Old start less new start, taken while First still holds the old row. Going from row 1 to row
    // 3 with rows of 20 pixels gives 20 - 60 = -40, which moves the picture up by 40.
    const std::int64_t delta = m_rows.LineStart(m_rows.First()) - m_rows.LineStart(first);
    m_rows.SetFirst(first);
    if (HandleAllocated() && !Updating())
    {
        const Size client = ClientSizeNow();
        // Fixed rows stay where they are, so they are left out of the moved area. In an area 400
        // pixels high a step of 40 is shifted and only the uncovered strip is repainted; a step of
        // 200 or more repaints the whole area.
        const RECT area{0, m_rows.FixedExtent(), client.width, client.height};
        // Moving what stays on the screen pays off while much of it stays.
        if (delta != 0 && std::abs(delta) * 2 < area.bottom - area.top)
            ::ScrollWindowEx(Handle(), 0, static_cast<int>(delta), &area, &area, nullptr, nullptr, SW_INVALIDATE);
        else
            ::InvalidateRect(Handle(), &area, FALSE);
    }
    else
    {
        // Without a window, or with other changes still waiting, the pixels on the screen cannot
        // simply be shifted. The flag makes EndUpdate repaint everything.
        m_updatePending = true;
    }
    UpdateScrollBars();
    TopLeftChanged();
}

void DrawGrid::ScrollColsTo(int first, int offset)
{
    if ((first == m_cols.First() && offset == m_cols.Offset()) || ColCount() <= FixedCols())
        return;
    // The distance comes from the scroll position before and after, because the first column alone
    // does not tell how much of it is hidden. Going from 100 to 130 gives a shift of -30, to the
    // left.
    const std::int64_t delta = m_cols.ScrollPosition();
    m_cols.SetFirst(first, offset);
    const std::int64_t shift = delta - m_cols.ScrollPosition();
    if (HandleAllocated() && !Updating())
    {
        const Size client = ClientSizeNow();
        const RECT area{m_cols.FixedExtent(), 0, client.width, client.height};
        if (shift != 0 && std::abs(shift) * 2 < area.right - area.left)
            ::ScrollWindowEx(Handle(), static_cast<int>(shift), 0, &area, &area, nullptr, nullptr, SW_INVALIDATE);
        else
            ::InvalidateRect(Handle(), &area, FALSE);
    }
    else
    {
        m_updatePending = true;
    }
    UpdateScrollBars();
    TopLeftChanged();
}

void DrawGrid::ScrollVertical(WORD code)
{
    // At least 1, so that paging still moves on when the window is too low to show a whole row.
    const int page = std::max(VisibleRowCount(), 1);
    switch (code)
    {
    case SB_LINEUP:
        SetTopRow(TopRow() - 1);
        break;
    case SB_LINEDOWN:
        SetTopRow(TopRow() + 1);
        break;
    case SB_PAGEUP:
        SetTopRow(TopRow() - page);
        break;
    case SB_PAGEDOWN:
        SetTopRow(TopRow() + page);
        break;
    case SB_TOP:
        SetTopRow(FixedRows());
        break;
    case SB_BOTTOM:
        SetTopRow(RowCount());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        // Without GridThumbTracking the grid stays still while the thumb is dragged and jumps when
        // it is released.
        if (code == SB_THUMBTRACK && !HasOption(GridThumbTracking))
            break;
        // The message carries 16 bits of the position; the scroll bar has all 32.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        // The bar counts from 0 at the first scrolled row, so the fixed rows are added back. This
        // must match how UpdateScrollBars sets nPos.
        if (::GetScrollInfo(Handle(), SB_VERT, &info))
            SetTopRow(FixedRows() + info.nTrackPos);
        break;
    }
    default:
        break;
    }
}

// Works in pixels, unlike the vertical direction, which counts rows. GridAxis turns a pixel
// position into a first column and an offset, or into a whole column without smooth scrolling.
void DrawGrid::ScrollHorizontal(WORD code)
{
    const Size client = ClientSizeNow();
    const bool smooth = HasOption(GridSmoothScroll);
    auto scrollTo = [&](std::int64_t position)
    {
        // The new position is worked out on a copy. ScrollColsTo compares its arguments with
        // m_cols and measures the shift from it, so changing m_cols here would make it see no
        // difference and repaint nothing.
        GridAxis target = m_cols;
        target.SetScrollPosition(position, client.width, smooth);
        ScrollColsTo(target.First(), target.Offset());
    };
    switch (code)
    {
    case SB_LINELEFT:
        // A first column that is partly hidden is shown fully before the grid goes one column
        // further left.
        if (m_cols.Offset() > 0)
            ScrollColsTo(LeftCol(), 0);
        else
            SetLeftCol(LeftCol() - 1);
        break;
    case SB_LINERIGHT:
        // LineStart measures from column 0 while scroll positions start at the first scrolled
        // column, hence the subtraction: with a fixed column of 30 pixels, a column starting at
        // 190 is at scroll position 160.
        if (LeftCol() + 1 < ColCount())
            scrollTo(m_cols.LineStart(LeftCol() + 1) - m_cols.LineStart(FixedCols()));
        break;
    case SB_PAGELEFT:
        scrollTo(m_cols.ScrollPosition() - std::max(client.width - m_cols.FixedExtent(), 1));
        break;
    case SB_PAGERIGHT:
        scrollTo(m_cols.ScrollPosition() + std::max(client.width - m_cols.FixedExtent(), 1));
        break;
    case SB_LEFT:
        scrollTo(0);
        break;
    case SB_RIGHT:
        scrollTo(m_cols.ScrollLimit(client.width));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        if (code == SB_THUMBTRACK && !HasOption(GridThumbTracking))
            break;
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        if (::GetScrollInfo(Handle(), SB_HORZ, &info))
            scrollTo(info.nTrackPos);
        break;
    }
    default:
        break;
    }
}

// Sends the scroll state to both bars, the vertical one in rows and the horizontal one in pixels.
// Without a window or during an update it leaves a note for EndUpdate. Setting a bar can resize
// the client area, which leads back here through OnSize.
void DrawGrid::UpdateScrollBars()
{
    if (!HandleAllocated() || Updating())
    {
        m_updatePending = true;
        return;
    }
    // Showing or hiding one bar changes the client area, which may change the other; it settles
    // within a few rounds.
    static thread_local int depth = 0;
    // Lets three nested calls through and stops the fourth, so two bars that keep changing each
    // other cannot recurse without end. The counter is shared by the grids of a thread.
    if (depth > 2)
        return;
    ++depth;
    const Size client = ClientSizeNow();
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof(vertical);
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    const int scrolledRows = std::max(RowCount() - FixedRows(), 0);
    const int maxFirst = std::max(m_rows.MaxFirst(client.height), FixedRows());
    vertical.nMin = 0;
    vertical.nMax = std::max(scrolledRows - 1, 0);
    // The system lets the thumb go up to nMax - nPage + 1, so the page is chosen to make that the
    // last valid first row. With 1 fixed row, 100 scrolled ones and a MaxFirst of 81, nMax is 99
    // and nPage 100 - 80 = 20, so the thumb stops at 80. When every row fits, the page covers the
    // range and the system hides the bar.
    vertical.nPage = static_cast<UINT>(std::max(scrolledRows - (maxFirst - FixedRows()), 0));
    vertical.nPos = std::max(TopRow() - FixedRows(), 0);
    // Only changes are sent, and of a scroll only the position.
    auto update = [this](int bar, SCROLLINFO now, SCROLLINFO& last)
    {
        // A cbSize of 0 means that this window's bar was not set yet; the range then counts as
        // changed, whatever the numbers are.
        const bool sameRange =
            last.cbSize != 0 && now.nMin == last.nMin && now.nMax == last.nMax && now.nPage == last.nPage;
        if (sameRange && now.nPos == last.nPos)
            return;
        // Stored before the mask is narrowed, so that the drawing code can later send the complete
        // state again, and before the bar is set, because that can come back here through OnSize
        // and must then compare with the new values.
        last = now;
        if (sameRange)
            now.fMask = SIF_POS;
        SetScrollBar(bar, now);
    };
    update(SB_VERT, vertical, m_lastVertical);

    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof(horizontal);
    horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    const std::int64_t scrolledWidth = m_cols.TotalExtent() - m_cols.LineStart(FixedCols());
    const int page = std::max(client.width - m_cols.FixedExtent(), 0);
    horizontal.nMin = 0;
    horizontal.nMax = ClampToInt(std::max<std::int64_t>(scrolledWidth - 1, 0));
    // With auto-fill the page covers the whole range, which makes the system hide the bar.
    // Otherwise the last position is the scrolled width less the page: 1000 pixels with 300
    // visible give nMax 999 and a last position of 700.
    horizontal.nPage = static_cast<UINT>(m_autoFill ? horizontal.nMax + 1 : page);
    horizontal.nPos = ClampToInt(m_cols.ScrollPosition());
    update(SB_HORZ, horizontal, m_lastHorizontal);
    --depth;
}

// Sets the bar without drawing it and compares how the system describes it before and after. A
// changed state or rectangle is drawn at once, a moved thumb goes to RedrawScrollBarSoon, and a
// thumb on the same pixels costs no drawing.
void DrawGrid::SetScrollBar(int bar, const SCROLLINFO& info)
{
    // Over many rows a page moves the thumb by less than a pixel: the bar is drawn again only when
    // it looks different.
    const LONG object = bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL;
    SCROLLBARINFO before{};
    before.cbSize = sizeof(before);
    // Without a description to compare, the bar is simply set and drawn.
    if (!::GetScrollBarInfo(Handle(), object, &before))
    {
        ::SetScrollInfo(Handle(), bar, &info, TRUE);
        return;
    }
    ::SetScrollInfo(Handle(), bar, &info, FALSE);
    SCROLLBARINFO after{};
    after.cbSize = sizeof(after);
    if (!::GetScrollBarInfo(Handle(), object, &after) ||
        !std::equal(std::begin(before.rgstate), std::end(before.rgstate), std::begin(after.rgstate)) ||
        !::EqualRect(&before.rcScrollBar, &after.rcScrollBar))
    {
        // Shown, hidden, enabled or resized: at once. A bar shown or hidden resized the grid, and
        // what its size handler changed (the counts of a grid that fits its columns to its width)
        // has set the bar again meanwhile: that newer state is drawn, not `info`.
        ::SetScrollInfo(Handle(), bar, bar == SB_VERT ? &m_lastVertical : &m_lastHorizontal, TRUE);
        // The bar has just been drawn in its latest state, so a redraw still waiting for it is
        // dropped.
        m_barsToRedraw &= ~(1u << bar);
    }
    else if (before.xyThumbTop != after.xyThumbTop || before.xyThumbBottom != after.xyThumbBottom)
    {
        RedrawScrollBarSoon(bar);
    }
}

// Limits thumb drawing to one per frame. If the last drawing was 5 ms ago, a timer is set for the
// remaining 11 ms, and further moves until then just keep the bit set. When that time has already
// passed, the bar is drawn right away.
void DrawGrid::RedrawScrollBarSoon(int bar)
{
    m_barsToRedraw |= 1u << bar;
    const unsigned long long now = MonotonicMs();
    if (now - m_barsRedrawnAt >= kScrollBarFrameMs)
    {
        RedrawPendingScrollBars();
    }
    else if (!m_barTimer)
    {
        m_barTimer = ::SetTimer(Handle(), kScrollBarTimer,
                                static_cast<UINT>(kScrollBarFrameMs - (now - m_barsRedrawnAt)), nullptr) != 0;
        // Without a timer nothing would draw the last position later, so it is drawn now.
        if (!m_barTimer)
            RedrawPendingScrollBars();
    }
}

void DrawGrid::RedrawPendingScrollBars()
{
    // A window timer repeats until it is killed; stopping it here makes it fire once for a
    // request.
    if (m_barTimer)
    {
        ::KillTimer(Handle(), kScrollBarTimer);
        m_barTimer = false;
    }
    // Taken and cleared before drawing, so that a bar marked again meanwhile keeps its mark.
    const unsigned bars = m_barsToRedraw;
    m_barsToRedraw = 0;
    if (!HandleAllocated())
        return;
    // The bar holds what was set without drawing; setting it again draws it.
    if (bars & (1u << SB_HORZ))
        ::SetScrollInfo(Handle(), SB_HORZ, &m_lastHorizontal, TRUE);
    if (bars & (1u << SB_VERT))
        ::SetScrollInfo(Handle(), SB_VERT, &m_lastVertical, TRUE);
    // Read after drawing, so the pause between two drawings does not shrink by the time the
    // drawing itself takes.
    m_barsRedrawnAt = MonotonicMs();
}

// A larger window may leave empty space after the last row or column, so the grid scrolls back to
// fill it. Widths are applied first because the horizontal limit depends on them. The axes are
// changed directly, without TopLeftChanged; the string grid places its editor again in its own
// OnSize.
void DrawGrid::OnSize()
{
    ApplyColumnWidths();
    const Size client = ClientSizeNow();
    if (TopRow() > std::max(m_rows.MaxFirst(client.height), FixedRows()))
    {
        m_rows.SetFirst(std::max(m_rows.MaxFirst(client.height), FixedRows()));
        Invalidate();
    }
    if (m_cols.ScrollPosition() > m_cols.ScrollLimit(client.width))
    {
        m_cols.SetScrollPosition(m_cols.ScrollLimit(client.width), client.width, HasOption(GridSmoothScroll));
        Invalidate();
    }
    if (m_autoFill)
        Invalidate();
    UpdateScrollBars();
    Control::OnSize();
}

// Invalidation and update batching.

void DrawGrid::InvalidateRect(const Rect& rect)
{
    if (!HandleAllocated() || rect.IsEmpty())
        return;
    // During an update the rectangle is not remembered: EndUpdate repaints the whole client area.
    if (Updating())
    {
        m_updatePending = true;
        return;
    }
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::InvalidateRect(Handle(), &r, FALSE);
}

// Cells scrolled out of view are skipped, and so is the invalid cell that SetHot passes when
// nothing was or is hot, since its rectangle is empty.
void DrawGrid::InvalidateCell(int col, int row)
{
    const Rect rect = CellRect(col, row);
    const Size client = ClientSizeNow();
    if (rect.Intersects({0, 0, client.width, client.height}))
        InvalidateRect(rect);
}

void DrawGrid::InvalidateRow(int row)
{
    // A row outside the grid has size 0 and ends here, which lets the string grid pass -1 for no
    // hot row. Column 0 serves just to find the top and bottom; the repaint spans the full width.
    const Rect rect = m_rows.LineSize(row) > 0 ? CellRect(0, row) : Rect{};
    if (ColCount() == 0 || rect.IsEmpty())
        return;
    const Size client = ClientSizeNow();
    if (rect.bottom > 0 && rect.top < client.height)
        InvalidateRect({0, rect.top, client.width, rect.bottom});
}

void DrawGrid::InvalidateCol(int col)
{
    const Rect rect = CellRect(col, 0);
    const Size client = ClientSizeNow();
    if (RowCount() > 0 && rect.right > 0 && rect.left < client.width)
        InvalidateRect({rect.left, 0, rect.right, client.height});
}

void DrawGrid::InvalidateCursor()
{
    if (HasOption(GridRowSelect))
        InvalidateRow(m_row);
    else
        InvalidateCell(m_col, m_row);
}

void DrawGrid::BeginUpdate()
{
    ++m_updateCount;
}

// Calls may be nested, and the outermost one does the work; a call without a matching BeginUpdate
// is ignored. The flag is cleared first because UpdateScrollBars sets it again when there is no
// window.
void DrawGrid::EndUpdate(bool refresh)
{
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    if (refresh || m_updatePending)
    {
        m_updatePending = false;
        UpdateScrollBars();
        Invalidate();
    }
}

// Options and looks.

void DrawGrid::SetOptions(unsigned options)
{
    if (options == m_options)
        return;
    // The exclusive or leaves the bits that differ. The options in the mask below change how the
    // grid reacts and not how it looks.
    const unsigned changed = options ^ m_options;
    m_options = options;
    // Only the drawing options need a repaint.
    if (changed & ~(GridThumbTracking | GridTabs | GridTabMovesFocus | GridDontScrollPartCell | GridColSizing))
        Invalidate();
}

void DrawGrid::SetFlat(bool flat)
{
    if (m_flat == flat)
        return;
    m_flat = flat;
    if (HandleAllocated() && m_border)
    {
        // A bordered grid has either the thin line or the sunken edge, so setting one clears the
        // other. Changing the styles alone does not move the frame; SWP_FRAMECHANGED makes the
        // system work it out again.
        LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
        LONG_PTR exStyle = ::GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
        style = flat ? style | WS_BORDER : style & ~WS_BORDER;
        exStyle = flat ? exStyle & ~WS_EX_CLIENTEDGE : exStyle | WS_EX_CLIENTEDGE;
        ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);
        ::SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle);
        ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    Invalidate();
}

void DrawGrid::SetBorder(bool border)
{
    if (m_border == border)
        return;
    m_border = border;
    if (HandleAllocated())
    {
        // Both kinds of edge are removed first, then at most the one that fits m_flat is added.
        LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE) & ~WS_BORDER;
        LONG_PTR exStyle = ::GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE;
        if (border && m_flat)
            style |= WS_BORDER;
        else if (border)
            exStyle |= WS_EX_CLIENTEDGE;
        ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);
        ::SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle);
        ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void DrawGrid::SetDoubleBuffered(bool doubleBuffered)
{
    m_doubleBuffered = doubleBuffered;
}

void DrawGrid::SetTitleStyle(GridTitleStyle style)
{
    m_titleStyle = style;
    Invalidate();
}

void DrawGrid::SetGridLineColor(Color color)
{
    m_gridLineColor = color;
    Invalidate();
}

void DrawGrid::SetFixedColor(Color color)
{
    m_fixedColor = color;
    Invalidate();
}

void DrawGrid::SetSelectedColor(Color color)
{
    m_selectedColor = color;
    Invalidate();
}

void DrawGrid::SetFocusRectVisible(bool visible)
{
    m_focusRect = visible;
    InvalidateCursor();
}

void DrawGrid::SetFocusColor(Color color)
{
    m_focusColor = color;
    InvalidateCursor();
}

HeaderLook DrawGrid::Look() const
{
    // A native title style takes precedence over the flat setting.
    if (m_titleStyle == GridTitleStyle::Native)
        return HeaderLook::Native;
    return m_flat ? HeaderLook::Flat : HeaderLook::Raised;
}

// Geometry.

GridCell DrawGrid::MouseToCell(Point point) const
{
    // m_allowOutbound decides whether a point beside the cells counts as the nearest cell or as
    // none.
    return GridCellAt(m_cols, m_rows, ClientSizeNow(), point, m_allowOutbound);
}

Rect DrawGrid::CellRect(int col, int row) const
{
    return GridCellRect(m_cols, m_rows, col, row);
}

bool DrawGrid::IsSelected(int col, int row) const
{
    // Fixed columns do not count as selected, even in the cursor's row with row selection.
    if (row != m_row || col < FixedCols())
        return false;
    return HasOption(GridRowSelect) || col == m_col;
}

unsigned DrawGrid::CellState(int col, int row) const
{
    unsigned state = 0;
    if (col < FixedCols() || row < FixedRows())
    {
        state |= GridStateFixed;
        if (HasOption(GridHeaderHotTracking) && m_hot == GridCell{col, row})
            state |= GridStateHot;
        // The pressed look shows while the pointer is over the pressed header: sliding off raises
        // it again, and sliding back presses it. m_pushed itself stays until the button is
        // released, the capture is lost or a drag ends.
        if (HasOption(GridHeaderPushedLook) && m_pushed == GridCell{col, row} && m_hot == m_pushed)
            state |= GridStatePushed;
        return state;
    }
    if (IsSelected(col, row))
    {
        state |= GridStateSelected;
        // Asking the system for the focus is a server round trip under Wine: once a paint.
        if (m_painting ? m_paintFocused : (Handle() && ::GetFocus() == Handle()))
            state |= GridStateFocused;
    }
    return state;
}

// Painting.

void DrawGrid::FillCell(Canvas& canvas, const Rect& rect, Color color)
{
    // The canvas draws text transparently: the background colour matters to nothing else, so it
    // is not put back.
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::SetBkColor(canvas.Handle(), ColorToRgb(color, kColorWindow));
    ::ExtTextOutW(canvas.Handle(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// Draws one line of UTF-8 text, centred vertically and clipped to the cell. It is called for each
// text cell in a paint, so it reuses the font height and the conversion buffer between calls.
void DrawGrid::DrawCellText(Canvas& canvas, const Rect& rect, std::string_view text, Alignment alignment)
{
    if (text.empty() || rect.IsEmpty())
        return;
    HDC dc = canvas.Handle();
    HFONT font = canvas.GetFont().Handle(canvas.Dpi());
    // Within a paint the height is fetched again when the font changes; Paint clears m_metricsFont
    // so that its first text measures. Outside a paint nothing tells whether the remembered height
    // still holds, so it is fetched for each call.
    if (!m_painting || font != m_metricsFont)
    {
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        m_metricsFont = font;
        m_metricsHeight = metrics.tmHeight;
    }
    // Into one buffer for every cell, ASCII without a conversion call: no allocation a cell.
    std::wstring& wide = m_cellText;
    // The buffer is sized for the largest possible result, one unit a byte. Text with an accented
    // letter needs fewer units, so `length` and not the buffer's size says how much is drawn. A
    // failed conversion gives 0 and draws no characters.
    wide.resize(text.size());
    size_t length = 0;
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    {
        std::copy(text.begin(), text.end(), wide.begin());
        length = text.size();
    }
    else
    {
        // UTF-16 never takes more units than UTF-8 takes bytes.
        length =
            static_cast<size_t>(std::max(::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                               wide.data(), static_cast<int>(wide.size())),
                                         0));
    }
    const RECT clip{rect.left, rect.top, rect.right, rect.bottom};
    // In a cell 20 pixels high, a font of 16 starts 2 pixels below the top. Text taller than the
    // cell starts above it and is cut by the clip rectangle.
    const int y = rect.top + (rect.Height() - m_metricsHeight) / 2;
    const int padding = 2;
    UINT align = TA_LEFT;
    int x = rect.left + padding;
    if (alignment == Alignment::Right)
    {
        align = TA_RIGHT;
        x = rect.right - padding;
    }
    else if (alignment == Alignment::Center)
    {
        align = TA_CENTER;
        x = (rect.left + rect.right) / 2;
    }
    // The canvas aligns left and top; only the other alignments change it and put it back.
    const UINT oldAlign = align == TA_LEFT ? TA_LEFT : ::SetTextAlign(dc, align | TA_TOP);
    DrawTextLine(dc, x, y, ETO_CLIPPED, &clip, std::wstring_view(wide.data(), length));
    if (align != TA_LEFT)
        ::SetTextAlign(dc, oldAlign);
}

// Lines take the last pixel column and row inside the cell, so no room between cells is reserved
// for them. DrawCell calls this after the contents, which puts the lines over text that reaches
// the edge.
void DrawGrid::DrawCellGrid(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    const bool fixed = (state & GridStateFixed) != 0;
    // Themed headers bring their own separators, so no lines are added to them.
    if (fixed && m_titleStyle == GridTitleStyle::Native && m_painter.Themed(Handle(), HeaderLook::Native))
        return;
    const bool vertical = HasOption(fixed ? GridFixedVertLine : GridVertLine);
    const bool horizontal = HasOption(fixed ? GridFixedHorzLine : GridHorzLine);
    if (fixed)
    {
        // Raised header items draw their own edges.
        if (!m_flat && m_titleStyle != GridTitleStyle::Native)
            return;
        if (vertical)
            FillCell(canvas, {rect.right - 1, rect.top, rect.right, rect.bottom}, kColorBtnShadow);
        if (horizontal)
            FillCell(canvas, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, kColorBtnShadow);
        return;
    }
    (void)col;
    (void)row;
    if (vertical)
        FillCell(canvas, {rect.right - 1, rect.top, rect.right, rect.bottom}, m_gridLineColor);
    if (horizontal)
        FillCell(canvas, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, m_gridLineColor);
}

void DrawGrid::DefaultDrawCell(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    if (state & GridStateFixed)
    {
        const HeaderItemState item = (state & GridStatePushed) ? HeaderItemState::Pressed
                                     : (state & GridStateHot)  ? HeaderItemState::Hot
                                                               : HeaderItemState::Normal;
        // The grid's own fixed colour applies to headers that are not native, at rest, and set to
        // something other than the button colour. Hot and pressed headers go to the painter.
        if (m_titleStyle != GridTitleStyle::Native && m_fixedColor != kColorBtnFace && item == HeaderItemState::Normal)
        {
            FillCell(canvas, rect, m_fixedColor);
            if (!m_flat)
                canvas.DrawEdge(rect, true);
        }
        else
        {
            m_painter.DrawBackground(Handle(), canvas, rect, item, Look());
        }
        canvas.SetTextColor(kColorBtnText);
        // In a fixed row a listed column shows the title from the list. Fixed columns and columns
        // without a list entry get their content from DrawCellContent instead.
        if (row < FixedRows() && ColumnIndex(col) >= 0)
            DrawColumnTitle(canvas, col, rect, state);
        else
            DrawCellContent(canvas, col, row, rect, state);
        return;
    }
    FillCell(canvas, rect, (state & GridStateSelected) ? m_selectedColor : EffectiveColor());
    canvas.SetTextColor((state & GridStateSelected) ? kColorHighlightText
                                                    : static_cast<Color>(ColorToRgb(GetFont().GetColor())));
    DrawCellContent(canvas, col, row, rect, state);
}

void DrawGrid::DrawColumnTitle(Canvas& canvas, int col, const Rect& rect, unsigned state)
{
    Rect text = rect;
    text.left += Scale96(2);
    text.right -= Scale96(2);
    // Without a theme the pressed look includes text moved by one pixel; a theme draws its own
    // pressed state.
    if ((state & GridStatePushed) && !m_painter.Themed(Handle(), Look()))
        text = text.Offset(1, 1);
    // The handler draws first and the title goes over it, inside the same inset rectangle.
    if (onDrawColumnTitle)
        onDrawColumnTitle(*this, canvas, col, text, state);
    // Relies on DefaultDrawCell having checked that the column has a list entry; a -1 here would
    // become a huge subscript.
    const GridColumn& column = m_columns[static_cast<size_t>(ColumnIndex(col))];
    DrawCellText(canvas, text, column.title, column.titleAlignment);
}

void DrawGrid::DrawCellContent(Canvas&, int, int, const Rect&, unsigned) {}

// With default drawing on, the handler draws over the finished cell. With it off, the handler is
// alone responsible for the cell, background included, because areas are invalidated without
// erasing. Grid lines come last in both cases.
void DrawGrid::DrawCell(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    if (m_defaultDrawing || !onDrawCell)
        DefaultDrawCell(canvas, col, row, rect, state);
    if (onDrawCell)
        onDrawCell(*this, canvas, col, row, rect, state);
    DrawCellGrid(canvas, col, row, rect, state);
}

// Draws the cells the clip touches, the empty area beside them, the focus frame and finally
// whatever onPaint adds. Handlers called from here should leave counts and sizes alone, since the
// line ranges were worked out at the start.
void DrawGrid::Paint(Canvas& canvas)
{
    const Size client = ClientSizeNow();
    Rect clip = canvas.ClipRect();
    clip = {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, client.width),
            std::min(clip.bottom, client.height)};
    if (clip.IsEmpty())
        return;
    const GridLineRange cols = GridLinesInSpan(m_cols, clip.left, clip.right);
    const GridLineRange rows = GridLinesInSpan(m_rows, clip.top, clip.bottom);
    m_paintFocused = Handle() && ::GetFocus() == Handle();
    m_painting = true;
    m_metricsFont = nullptr;
    struct PaintingGuard
    {
        // Clears the flag when the method ends in whatever way, also when a handler throws. It
        // stays set during onPaint, so cell states asked for there use the remembered focus.
        bool& painting;
        ~PaintingGuard() { painting = false; }
    } guard{m_painting};
    auto paintCols = [&](int firstCol, int lastCol)
    {
        auto paintRows = [&](int firstRow, int lastRow)
        {
            for (int row = firstRow; row <= lastRow; ++row)
            {
                // A row or column of size 0 is hidden; its cells are passed over, and no draw
                // handler is called for them.
                if (m_rows.LineSize(row) == 0)
                    continue;
                for (int col = firstCol; col <= lastCol; ++col)
                {
                    if (m_cols.LineSize(col) == 0)
                        continue;
                    const Rect rect = CellRect(col, row);
                    DrawCell(canvas, col, row, rect, CellState(col, row));
                }
            }
        };
        paintRows(rows.scrolledFirst, rows.scrolledLast);
        paintRows(rows.fixedFirst, rows.fixedLast);
    };
    // Scrolled columns first: a column scrolled partly under the fixed ones is then covered by them.
    paintCols(cols.scrolledFirst, cols.scrolledLast);
    // The fixed rows come last within each group of columns, so the corner cells, fixed both ways,
    // are the last ones painted.
    paintCols(cols.fixedFirst, cols.fixedLast);

    // The grid's colour beyond the last column and below the last row.
    const int right = ColCount() > 0 ? std::max(m_cols.ScreenEnd(ColCount() - 1), m_cols.FixedExtent()) : 0;
    const int bottom = RowCount() > 0 ? std::max(m_rows.ScreenEnd(RowCount() - 1), m_rows.FixedExtent()) : 0;
    // The strip on the right takes the full clip height, and the one below stops at `right`, so
    // the corner between them is filled once.
    if (right < clip.right)
        FillCell(canvas, {std::max(right, clip.left), clip.top, clip.right, clip.bottom}, EffectiveColor());
    if (bottom < clip.bottom)
        FillCell(canvas, {clip.left, std::max(bottom, clip.top), std::min(right, clip.right), clip.bottom},
                 EffectiveColor());

    if (m_focusRect && m_paintFocused && m_row >= FixedRows() && m_row < RowCount() && m_col >= FixedCols() &&
        m_col < ColCount())
    {
        Rect focus = CellRect(m_col, m_row);
        if (HasOption(GridRowSelect))
        {
            // With row selection the frame runs from the end of the fixed columns to the end of
            // the last column or the window edge, whichever comes first.
            focus.left = m_cols.FixedExtent();
            focus.right = std::min(right, client.width);
        }
        // Trims what lies under the fixed lines. A cursor cell scrolled completely behind them
        // becomes empty here and gets no frame.
        focus.left = std::max(focus.left, m_cols.FixedExtent());
        focus.top = std::max(focus.top, m_rows.FixedExtent());
        if (!focus.IsEmpty() && focus.Intersects(clip))
        {
            if (m_focusColor == kColorDefault)
                canvas.DrawFocusRect(focus);
            else
                canvas.FrameRect(focus, m_focusColor);
        }
    }
    if (onPaint)
        onPaint(*this, canvas);
}

// Keys and mouse.

bool DrawGrid::WantsKey(std::uint16_t key, unsigned shift) const
{
    switch (key)
    {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        return true;
    case VK_TAB:
    {
        // Ctrl+Tab and Alt+Tab are left to others even when the grid uses Tab.
        if (!HasOption(GridTabs) || (shift & (ShiftCtrl | ShiftAlt)))
            return false;
        if (!HasOption(GridTabMovesFocus))
            return true;
        // At the end (or the start, backwards) Tab leaves the grid.
        const bool backwards = (shift & ShiftShift) != 0;
        const int firstCol = FixedCols();
        const int lastCol = ColCount() - 1;
        // On the first cell that is not fixed, Shift+Tab is refused so that the focus can leave
        // the grid. With row selection the first row is enough, because Tab then moves by rows.
        if (backwards)
            return !(m_row <= FixedRows() && (m_col <= firstCol || HasOption(GridRowSelect)));
        return !(m_row >= RowCount() - 1 && (m_col >= lastCol || HasOption(GridRowSelect)));
    }
    default:
        return false;
    }
}

bool DrawGrid::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    const bool ctrl = (shift & ShiftCtrl) != 0;
    const bool rowSelect = HasOption(GridRowSelect);
    switch (key)
    {
    case VK_UP:
        MoveBy(0, -1);
        return true;
    case VK_DOWN:
        MoveBy(0, 1);
        return true;
    case VK_LEFT:
        // With row selection there is no column to move to, so the arrows scroll sideways instead.
        if (rowSelect)
            ScrollHorizontal(SB_LINELEFT);
        else
            MoveBy(-1, 0);
        return true;
    case VK_RIGHT:
        if (rowSelect)
            ScrollHorizontal(SB_LINERIGHT);
        else
            MoveBy(1, 0);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
    {
        // The cursor keeps its place in the window while the page turns.
        const int page = std::max(VisibleRowCount(), 1) * (key == VK_PRIOR ? -1 : 1);
        if (RowCount() <= FixedRows())
            return true;
        const int row = std::clamp(m_row + page, FixedRows(), RowCount() - 1);
        SetTopRow(TopRow() + page);
        MoveTo(m_col, row, CursorScroll::Full, CursorEvents::Raise);
        return true;
    }
    case VK_HOME:
        if (ctrl || rowSelect)
            MoveTo(m_col, FixedRows(), CursorScroll::Full, CursorEvents::Raise);
        else
            MoveTo(FixedCols(), m_row, CursorScroll::Full, CursorEvents::Raise);
        return true;
    case VK_END:
        if (ctrl || rowSelect)
            MoveTo(m_col, RowCount() - 1, CursorScroll::Full, CursorEvents::Raise);
        else
            MoveTo(ColCount() - 1, m_row, CursorScroll::Full, CursorEvents::Raise);
        return true;
    case VK_TAB:
    {
        // The same test that decides whether the grid wants Tab is used here, so a Tab that should
        // leave the grid is not consumed.
        if (!WantsKey(key, shift))
            return false;
        const bool backwards = (shift & ShiftShift) != 0;
        if (rowSelect)
        {
            MoveBy(0, backwards ? -1 : 1);
            return true;
        }
        // Tab goes past the last column to the first column that is not fixed in the next row, and
        // backwards the other way round. On the last cell the row ends up outside the grid: the
        // key is used up, but the cursor stays.
        int col = m_col + (backwards ? -1 : 1);
        int row = m_row;
        if (col >= ColCount())
        {
            col = FixedCols();
            ++row;
        }
        else if (col < FixedCols())
        {
            col = ColCount() - 1;
            --row;
        }
        if (row >= FixedRows() && row < RowCount())
            MoveTo(col, row, CursorScroll::Full, CursorEvents::Raise);
        return true;
    }
    default:
        return false;
    }
}

// Finds the column whose right edge is near the point, within the fixed rows only. With a slack of
// 3 pixels, an edge at 100 answers from 97 to 103. When two edges are within reach the later
// column wins, so a column dragged very narrow can be widened again.
int DrawGrid::ColSizingEdgeAt(Point point) const
{
    if (!HasOption(GridColSizing) || point.y < 0 || point.y >= m_rows.FixedExtent())
        return -1;
    const int slack = std::max(Scale96(3), 2);
    const Size client = ClientSizeNow();
    const GridLineRange cols = GridLinesInSpan(m_cols, 0, client.width);
    int found = -1;
    auto test = [&](int first, int last)
    {
        for (int col = first; col <= last; ++col)
        {
            const int edge = m_cols.ScreenEnd(col);
            if (point.x >= edge - slack && point.x <= edge + slack)
                found = col;
        }
    };
    test(cols.fixedFirst, cols.fixedLast);
    test(cols.scrolledFirst, cols.scrolledLast);
    return found;
}

void DrawGrid::SetHot(GridCell cell)
{
    if (cell == m_hot)
        return;
    const GridCell old = m_hot;
    // The cell is remembered even when neither look needs a repaint, because CellState compares it
    // with the pressed one.
    m_hot = cell;
    if (HasOption(GridHeaderHotTracking) || HasOption(GridHeaderPushedLook))
    {
        InvalidateCell(old.col, old.row);
        InvalidateCell(cell.col, cell.row);
    }
}

void DrawGrid::OnMouseDown(const MouseEvent& event)
{
    if (event.button == MouseButton::Left)
    {
        // Tested before the header press, since the edge lies inside a header cell and a drag for
        // the width would otherwise count as a click. The starting width and position are kept so
        // that later moves are measured from them.
        if (const int edge = ColSizingEdgeAt(event.point); edge >= 0)
        {
            m_sizingCol = edge;
            m_sizingStartX = event.point.x;
            m_sizingStartWidth = ColWidth(edge);
        }
        else
        {
            const GridCell cell = MouseToCell(event.point);
            if (cell.IsValid() && (cell.col < FixedCols() || cell.row < FixedRows()))
            {
                // The hot cell is set as well, because the pressed look needs both to match and no
                // mouse move may have come before the press.
                m_pushed = cell;
                m_hot = cell;
                InvalidateCell(cell.col, cell.row);
            }
            else if (cell.IsValid())
            {
                MoveTo(cell.col, cell.row, CursorScroll::Full, CursorEvents::Raise);
                m_selecting = true;
            }
        }
    }
    Control::OnMouseDown(event);
}

void DrawGrid::OnMouseMove(unsigned shift, Point point)
{
    if (m_sizingCol >= 0)
    {
        // Measured from the press and not from the last move, so the edge stays with the pointer
        // even after the width was stopped at 0. Starting at 64 pixels and x = 100, a pointer at
        // 130 gives 94.
        const int width = std::max(m_sizingStartWidth + point.x - m_sizingStartX, 0);
        if (width != ColWidth(m_sizingCol))
            SetColWidth(m_sizingCol, width);
    }
    // Once the press became a drag of this grid's items, the cursor stays on what is dragged.
    else if (m_selecting && (shift & ShiftLeft) && !Dragging())
    {
        // Takes the nearest shown cell, so a drag that leaves the cells or the window still moves
        // the cursor along. Fixed cells met on the way are ignored below.
        const GridCell cell = GridCellAt(m_cols, m_rows, ClientSizeNow(), point, true);
        if (cell.IsValid() && cell.col >= FixedCols() && cell.row >= FixedRows() &&
            (cell.col != m_col || cell.row != m_row))
            MoveTo(cell.col, cell.row, CursorScroll::Full, CursorEvents::Raise);
    }
    else
    {
        // Only fixed cells can be hot, so over ordinary cells the lookup is skipped and the
        // invalid cell clears the hot one.
        const GridCell cell = point.y < m_rows.FixedExtent() || point.x < m_cols.FixedExtent()
                                  ? GridCellAt(m_cols, m_rows, ClientSizeNow(), point, false)
                                  : GridCell{};
        const bool fixed = cell.IsValid() && (cell.col < FixedCols() || cell.row < FixedRows());
        SetHot(fixed ? cell : GridCell{});
        SetCursor(ColSizingEdgeAt(point) >= 0 ? kCursorSizeWE : kCursorDefault);
    }
    Control::OnMouseMove(shift, point);
}

void DrawGrid::OnMouseUp(const MouseEvent& event)
{
    if (event.button == MouseButton::Left)
    {
        m_selecting = false;
        if (m_sizingCol >= 0)
        {
            const int sized = m_sizingCol;
            // The sizing state ends before the notification, so a handler finds the grid at rest.
            m_sizingCol = -1;
            HeaderSized(true, sized);
        }
        else if (m_pushed.IsValid())
        {
            const GridCell pushed = m_pushed;
            m_pushed = {};
            InvalidateCell(pushed.col, pushed.row);
            const GridCell released = GridCellAt(m_cols, m_rows, ClientSizeNow(), event.point, false);
            // A header released over another column moves there, whatever row the pointer is in.
            // Otherwise it counts as a click if it is released on the cell where it was pressed. A
            // corner cell counts as a column header, because the row is tested first.
            if ((m_options & GridColMoving) && pushed.row < FixedRows() && pushed.col >= FixedCols() &&
                released.IsValid() && released.col >= FixedCols() && released.col != pushed.col)
                MoveColumn(pushed.col, released.col);
            else if (released == pushed)
            {
                if (pushed.row < FixedRows())
                    HeaderClick(true, pushed.col);
                else
                    HeaderClick(false, pushed.row);
            }
        }
    }
    Control::OnMouseUp(event);
}

void DrawGrid::OnMouseLeave()
{
    SetHot({});
    Control::OnMouseLeave();
}

void DrawGrid::OnEnter()
{
    // The cursor cell looks different with and without the focus, so it is repainted on entering
    // and on leaving.
    InvalidateCursor();
    Control::OnEnter();
}

void DrawGrid::OnExit()
{
    InvalidateCursor();
    Control::OnExit();
}

bool DrawGrid::DoMouseWheel(unsigned shift, int delta, Point)
{
    // Devices with fine steps send less than WHEEL_DELTA (120) at a time, so the parts are added
    // up: three deltas of 40 make one notch, and 150 gives one notch with 30 kept. The division
    // rounds toward zero, so the remainder keeps its sign.
    m_wheelRemainder += delta;
    const int notches = m_wheelRemainder / WHEEL_DELTA;
    m_wheelRemainder -= notches * WHEEL_DELTA;
    // Too little for a notch still counts as handled; the amount is already stored in the
    // remainder.
    if (notches == 0)
        return true;
    if (m_wheelMode == GridWheelMode::Cursor)
    {
        // Turning the wheel away from the user is positive and moves up, hence the minus sign.
        MoveBy(0, -notches);
        return true;
    }
    if (shift & ShiftCtrl)
    {
        for (int i = 0; i < std::abs(notches); ++i)
            ScrollHorizontal(notches > 0 ? SB_LINELEFT : SB_LINERIGHT);
        return true;
    }
    const int lines = WheelLines();
    if (lines == 0)
        ScrollVertical(notches > 0 ? SB_PAGEUP : SB_PAGEDOWN);
    else
        SetTopRow(TopRow() - notches * lines);
    return true;
}

bool DrawGrid::DoMouseWheelHorz(unsigned, int delta, Point)
{
    // Kept apart from the vertical remainder, so that small movements in one direction do not add
    // to the other.
    m_horzWheelRemainder += delta;
    const int notches = m_horzWheelRemainder / WHEEL_DELTA;
    m_horzWheelRemainder -= notches * WHEEL_DELTA;
    if (m_wheelMode == GridWheelMode::Cursor && !HasOption(GridRowSelect))
    {
        if (notches != 0)
            MoveBy(notches, 0);
        return true;
    }
    // Tilting right (positive) scrolls right.
    for (int i = 0; i < std::abs(notches); ++i)
        ScrollHorizontal(notches > 0 ? SB_LINERIGHT : SB_LINELEFT);
    return true;
}

void DrawGrid::DoEndDrag(Control* target, Point point)
{
    // A drag and drop ends the press that began it; clearing the three states keeps a later mouse
    // move from going on with selecting or sizing.
    m_selecting = false;
    m_sizingCol = -1;
    m_pushed = {};
    Control::DoEndDrag(target, point);
}

LRESULT DrawGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_TIMER:
        if (wParam == kScrollBarTimer)
        {
            RedrawPendingScrollBars();
            return 0;
        }
        break;
    case WM_VSCROLL:
        // A zero lParam means the window's own scroll bars. Messages from scroll bar controls
        // carry their handle there and go to the base class.
        if (!lParam)
        {
            ScrollVertical(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_HSCROLL:
        if (!lParam)
        {
            ScrollHorizontal(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    {
        const bool vertical = message == WM_MOUSEWHEEL;
        // Wheel messages carry screen coordinates, unlike other mouse messages. The macros keep
        // the sign, which matters on monitors left of or above the main one.
        const Point point = ScreenToClient({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        unsigned shift = ShiftNone;
        const WORD keys = GET_KEYSTATE_WPARAM(wParam);
        if (keys & MK_SHIFT)
            shift |= ShiftShift;
        if (keys & MK_CONTROL)
            shift |= ShiftCtrl;
        if (::GetKeyState(VK_MENU) < 0)
            shift |= ShiftAlt;
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // The event handler is asked first and ends the handling by returning true; otherwise the
        // grid's own scrolling runs.
        auto& handler = vertical ? onMouseWheel : onMouseWheelHorz;
        if ((handler && handler(*this, shift, delta, point)) ||
            (vertical ? DoMouseWheel(shift, delta, point) : DoMouseWheelHorz(shift, delta, point)))
            return vertical ? 0 : TRUE;
        break;
    }
    case WM_PAINT:
        if (!m_doubleBuffered)
        {
            // Every pixel of the client is painted once, cells and the space around them: no back
            // buffer is needed against flicker, and the copy out of one is the dearest part of a page.
            PaintDc paint(Handle());
            Canvas canvas(paint.Get(), Dpi());
            canvas.SetFont(GetFont());
            Paint(canvas);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // Without this answer a dialog would take the arrow keys, and Tab when GridTabs is set,
        // for moving between controls.
        return DLGC_WANTARROWS | (HasOption(GridTabs) ? DLGC_WANTTAB : 0);
    case WM_THEMECHANGED:
        m_painter.Reset();
        Invalidate();
        break;
    case WM_CAPTURECHANGED:
        // When another window takes the mouse, no button release will arrive here. A sizing in
        // progress is finished with the width reached so far, and a pressed header is let go
        // without a click.
        if (reinterpret_cast<HWND>(lParam) != Handle())
        {
            if (m_sizingCol >= 0)
            {
                const int sized = m_sizingCol;
                m_sizingCol = -1;
                HeaderSized(true, sized);
            }
            if (m_pushed.IsValid())
            {
                InvalidateCell(m_pushed.col, m_pushed.row);
                m_pushed = {};
            }
            m_selecting = false;
        }
        break;
    default:
        break;
    }
    return Control::WindowProc(message, wParam, lParam);
}

// The string grid.

StringGrid::StringGrid() = default;

// Storage is filled on demand: m_cells may have fewer rows than the grid, and a row fewer texts
// than there are columns. What is not stored reads as the shared empty string. The reference lasts
// until the stored texts change next.
const std::string& StringGrid::Cell(int col, int row) const
{
    static const std::string empty;
    if (row < 0 || col < 0 || row >= static_cast<int>(m_cells.size()))
        return empty;
    const std::vector<std::string>& line = m_cells[static_cast<size_t>(row)];
    return col < static_cast<int>(line.size()) ? line[static_cast<size_t>(col)] : empty;
}

// Rows and texts are added up to the cell being written. Cells outside the current counts are
// ignored, so the counts must be set before the texts.
void StringGrid::SetCell(int col, int row, std::string text)
{
    if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount())
        return;
    if (row >= static_cast<int>(m_cells.size()))
        m_cells.resize(static_cast<size_t>(row) + 1);
    std::vector<std::string>& line = m_cells[static_cast<size_t>(row)];
    if (col >= static_cast<int>(line.size()))
        line.resize(static_cast<size_t>(col) + 1);
    line[static_cast<size_t>(col)] = std::move(text);
    InvalidateCell(col, row);
}

void StringGrid::SetRowTexts(int row, std::vector<std::string> texts)
{
    if (row < 0 || row >= RowCount())
        return;
    if (row >= static_cast<int>(m_cells.size()))
        m_cells.resize(static_cast<size_t>(row) + 1);
    // Replaces the whole row. Texts beyond the last column are kept but not drawn; they appear if
    // columns are added later.
    m_cells[static_cast<size_t>(row)] = std::move(texts);
    InvalidateRow(row);
}

// Inserting at RowCount() appends. Rows past the stored texts are empty anyway, so there is
// nothing to shift there. The count change and the cursor move are batched into one repaint.
void StringGrid::InsertRow(int at)
{
    at = std::clamp(at, 0, RowCount());
    if (at < static_cast<int>(m_cells.size()))
        m_cells.insert(m_cells.begin() + at, std::vector<std::string>{});
    BeginUpdate();
    const int row = Row();
    SetRowCount(RowCount() + 1);
    // The cursor keeps to its data without raising events: with the cursor on row 5, inserting at
    // 3 moves it to 6. The second test covers a grid that had just fixed rows, where the cursor
    // already stands on the new row.
    if (at <= row && row + 1 < RowCount())
        MoveTo(Col(), row + 1, CursorScroll::None, CursorEvents::Suppress);
    EndUpdate();
}

void StringGrid::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    if (row < static_cast<int>(m_cells.size()))
        m_cells.erase(m_cells.begin() + row);
    BeginUpdate();
    const int cursor = Row();
    SetRowCount(RowCount() - 1);
    // A cursor below the deleted row moves up with its data, without events. When its own row
    // goes, the cursor keeps its number and so stands on the following row; SetRowCount has
    // already pulled it back if that was the last one.
    if (row < cursor)
        MoveTo(Col(), cursor - 1, CursorScroll::None, CursorEvents::Suppress);
    EndUpdate();
}

void StringGrid::Clear()
{
    // Texts of the fixed rows stay. The repaint is asked for separately because SetRowCount
    // returns early when the grid had just its fixed rows.
    m_cells.resize(std::min(m_cells.size(), static_cast<size_t>(FixedRows())));
    SetRowCount(FixedRows());
    Invalidate();
}

// Measures the title and each stored text of the column, including rows that are not on the
// screen, so the cost grows with the number of rows. The margin is added after the minimum: the
// column gets at least minWidth plus the scaled 8 pixels.
void StringGrid::AutoSizeColumn(int col, int minWidth)
{
    if (col < 0 || col >= ColCount())
        return;
    HWND window = HandleAllocated() ? Handle() : nullptr;
    WindowDc screen(window);
    Canvas canvas(screen.Get(), Dpi());
    canvas.SetFont(GetFont());
    int width = minWidth;
    if (const int index = ColumnIndex(col); index >= 0)
        width = std::max(width, canvas.TextWidth(Columns()[static_cast<size_t>(index)].title));
    for (const std::vector<std::string>& line : m_cells)
        if (col < static_cast<int>(line.size()) && !line[static_cast<size_t>(col)].empty())
            width = std::max(width, canvas.TextWidth(line[static_cast<size_t>(col)]));
    SetColWidth(col, width + Scale96(8));
}

void StringGrid::AutoSizeColumns(int minWidth)
{
    BeginUpdate();
    for (int col = 0; col < ColCount(); ++col)
        AutoSizeColumn(col, minWidth);
    EndUpdate();
}

void StringGrid::SetHotTrack(bool hotTrack)
{
    m_hotTrack = hotTrack;
    if (!hotTrack && m_hotRow >= 0)
    {
        const int row = m_hotRow;
        m_hotRow = -1;
        InvalidateRow(row);
    }
}

void StringGrid::DefaultDrawCell(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    // The hot colour is used for ordinary cells; fixed and selected ones in the same row keep
    // their usual look.
    if (m_hotTrack && row == m_hotRow && !(state & (GridStateFixed | GridStateSelected)))
    {
        FillCell(canvas, rect, m_hotColor);
        canvas.SetTextColor(static_cast<Color>(ColorToRgb(GetFont().GetColor())));
        DrawCellContent(canvas, col, row, rect, state);
        return;
    }
    DrawGrid::DefaultDrawCell(canvas, col, row, rect, state);
}

void StringGrid::DrawCellContent(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    const std::string& text = Cell(col, row);
    if (text.empty())
        return;
    const int index = ColumnIndex(col);
    Alignment alignment = Alignment::Left;
    if (index >= 0)
        alignment = (state & GridStateFixed) ? Columns()[static_cast<size_t>(index)].titleAlignment
                                             : Columns()[static_cast<size_t>(index)].alignment;
    DrawCellText(canvas, rect, text, alignment);
}

void StringGrid::OnMouseMove(unsigned shift, Point point)
{
    DrawGrid::OnMouseMove(shift, point);
    // A column being sized drags the editor's cell with it.
    if (EditorMode())
        PlaceEditor();
    if (!m_hotTrack)
        return;
    // Looked up without taking the nearest cell, so the hot row disappears when the pointer is
    // over the empty area or a fixed row.
    const GridCell cell = GridCellAt(ColAxis(), RowAxis(), {ClientWidth(), ClientHeight()}, point, false);
    const int hot = cell.IsValid() && cell.row >= FixedRows() ? cell.row : -1;
    if (hot == m_hotRow)
        return;
    const int old = m_hotRow;
    m_hotRow = hot;
    InvalidateRow(old);
    InvalidateRow(hot);
}

void StringGrid::OnMouseLeave()
{
    DrawGrid::OnMouseLeave();
    if (m_hotRow >= 0)
    {
        const int old = m_hotRow;
        m_hotRow = -1;
        InvalidateRow(old);
    }
}

// Cell editors.

void GridUpDown::FillCreateParams(CreateParams& params)
{
    params.className = UPDOWN_CLASSW;
    params.ownClass = false;
    params.style &= ~static_cast<DWORD>(WS_TABSTOP | WS_CLIPCHILDREN);
}

// Starting in the middle of a wide range leaves room both ways, so either arrow reports a step
// whatever the limits of GridUpDown are.
void GridUpDown::HandleCreated()
{
    // The control's own position never moves: every step goes through Step.
    ::SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(-1000000), 1000000);
    ::SendMessageW(Handle(), UDM_SETPOS32, 0, 0);
}

void GridUpDown::SetRange(int minValue, int maxValue)
{
    // The bounds may come in either order: 10 and 1 become 1 to 10, since std::clamp needs them
    // sorted. A position outside the new range is moved into it without an event.
    m_min = std::min(minValue, maxValue);
    m_max = std::max(minValue, maxValue);
    m_position = std::clamp(m_position, m_min, m_max);
}

void GridUpDown::SetPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
}

// Limits the step, asks for permission, stores the position and then reports it, so onClick
// already reads the new value. At a limit, such as position 5 in 0 to 5 with a step up, it returns
// false without any event.
bool GridUpDown::Step(int delta)
{
    const int target = std::clamp(m_position + delta, m_min, m_max);
    if (target == m_position)
        return false;
    bool allow = true;
    if (onChanging)
        onChanging(*this, allow);
    if (!allow)
        return false;
    m_position = target;
    if (onClick)
        onClick(*this);
    return true;
}

bool GridUpDown::OnNotify(NMHDR& header, LRESULT& result)
{
    if (header.code != UDN_DELTAPOS)
        return false;
    const NMUPDOWN& change = reinterpret_cast<NMUPDOWN&>(header);
    // The size of the reported step, which grows while an arrow is held down, is ignored; just its
    // direction counts.
    Step(change.iDelta > 0 ? 1 : -1);
    // A nonzero result tells the control not to change its own position, which therefore stays at
    // 0.
    result = TRUE;
    return true;
}

// m_editorKind tells whether an editor is open and which. The editor pointers do not: a control
// stays in place, hidden, after its first use.
Control* StringGrid::Editor() const noexcept
{
    switch (m_editorKind)
    {
    case CellEditorKind::Text:
        return m_textEditor;
    case CellEditorKind::SpinEdit:
        return m_spinEditor;
    case CellEditorKind::PickList:
        return m_pickListEditor;
    case CellEditorKind::EditButton:
        return m_buttonEditEditor;
    case CellEditorKind::UpDown:
        return m_upDownEditor;
    case CellEditorKind::Button:
        return m_buttonEditor;
    case CellEditorKind::None:
        break;
    }
    return nullptr;
}

// Each editor is made on first use, hidden, as a child of the grid, so that its keys pass the grid
// on their way to the form.
Edit& StringGrid::TextEditor()
{
    if (!m_textEditor)
    {
        m_textEditor = &Add<Edit>();
        m_textEditor->SetVisible(false);
        // PlaceEditor gives the control the size of the cell, so its own sizing is turned off.
        m_textEditor->SetAutoSize(false);
        m_textEditor->onChange = [this](Edit& edit) { EditorChanged(edit.Text()); };
    }
    return *m_textEditor;
}

SpinEdit& StringGrid::SpinEditor()
{
    if (!m_spinEditor)
    {
        m_spinEditor = &Add<SpinEdit>();
        m_spinEditor->SetVisible(false);
        m_spinEditor->SetAutoSize(false);
        m_spinEditor->onChange = [this](SpinEdit& spin) { EditorChanged(spin.Field().Text()); };
    }
    return *m_spinEditor;
}

ComboBox& StringGrid::PickListEditor()
{
    if (!m_pickListEditor)
    {
        m_pickListEditor = &Add<ComboBox>();
        m_pickListEditor->SetVisible(false);
        m_pickListEditor->SetStyle(ComboStyle::DropDownList);
        // While the list reports a new selection its window text is still the old one.
        m_pickListEditor->onSelect = [this](ComboBox& list)
        {
            const int index = list.ItemIndex();
            if (index >= 0 && index < static_cast<int>(list.Items().size()))
                EditorChanged(list.Items()[static_cast<size_t>(index)]);
        };
    }
    return *m_pickListEditor;
}

EditButton& StringGrid::ButtonEditEditor()
{
    if (!m_buttonEditEditor)
    {
        m_buttonEditEditor = &Add<EditButton>();
        m_buttonEditEditor->SetVisible(false);
        m_buttonEditEditor->SetAutoSize(false);
        m_buttonEditEditor->Field().onChange = [this](Edit& edit) { EditorChanged(edit.Text()); };
        m_buttonEditEditor->onButtonClick = [this](EditButton&)
        {
            if (onEditorButtonClick && EditorMode())
                onEditorButtonClick(*this, m_editCol, m_editRow);
        };
    }
    return *m_buttonEditEditor;
}

GridUpDown& StringGrid::UpDownEditor()
{
    if (!m_upDownEditor)
    {
        m_upDownEditor = &Add<GridUpDown>();
        m_upDownEditor->SetVisible(false);
        // The handlers read the edited cell when they run, so one control serves whichever cell is
        // open. The up-down writes nothing into the cell; that is left to the click handler.
        m_upDownEditor->onChanging = [this](GridUpDown&, bool& allow)
        {
            if (onUpDownChanging)
                onUpDownChanging(*this, m_editCol, m_editRow, allow);
        };
        m_upDownEditor->onClick = [this](GridUpDown& upDown)
        {
            if (onUpDownClick)
                onUpDownClick(*this, m_editCol, m_editRow, upDown.Position());
        };
    }
    return *m_upDownEditor;
}

Button& StringGrid::ButtonEditor()
{
    if (!m_buttonEditor)
    {
        m_buttonEditor = &Add<Button>();
        m_buttonEditor->SetVisible(false);
        m_buttonEditor->SetTabStop(false);
        m_buttonEditor->onClick = [this](Control&)
        {
            if (onEditorButtonClick && EditorMode())
                onEditorButtonClick(*this, m_editCol, m_editRow);
        };
    }
    return *m_buttonEditor;
}

// Opens the editor that onSelectEditor chooses for the cursor cell. The order is to close the old
// one, fill the control, mark it as open, place it, show it and focus it. It returns false without
// the option, on a fixed or missing cell, or when the kind is None.
bool StringGrid::ShowEditor()
{
    if (!HasOption(GridEditing) || Col() < FixedCols() || Row() < FixedRows() || Row() >= RowCount())
        return false;
    // One editor is open at a time, and closing it reports its end. The cursor is read afterwards,
    // because a handler called from here may have moved it.
    HideEditor();
    const int col = Col();
    const int row = Row();
    CellEditor editor;
    if (onSelectEditor)
        onSelectEditor(*this, col, row, editor);
    if (editor.kind == CellEditorKind::None)
        return false;
    m_editCol = col;
    m_editRow = row;
    // HideEditor puts this text back when the edit is cancelled.
    m_textBeforeEdit = Cell(col, row);
    // Filling a control can raise its change event, which must not count as an edit. A cell with
    // "abc" shows 0 in a number field, since atoi finds no number; without the flag that 0 could
    // be written into the cell just by opening it.
    m_fillingEditor = true;
    Control* control = nullptr;
    switch (editor.kind)
    {
    case CellEditorKind::Text:
        TextEditor().SetText(m_textBeforeEdit);
        control = m_textEditor;
        break;
    case CellEditorKind::SpinEdit:
        SpinEditor().SetRange(editor.minValue, editor.maxValue);
        m_spinEditor->SetValue(std::atoi(m_textBeforeEdit.c_str()));
        control = m_spinEditor;
        break;
    case CellEditorKind::PickList:
        PickListEditor().SetItems(editor.items);
        m_pickListEditor->SetItemIndex(m_pickListEditor->IndexOf(m_textBeforeEdit));
        control = m_pickListEditor;
        break;
    case CellEditorKind::EditButton:
        ButtonEditEditor().SetText(m_textBeforeEdit);
        m_buttonEditEditor->ButtonPart().SetCaption(editor.buttonCaption);
        control = m_buttonEditEditor;
        break;
    case CellEditorKind::UpDown:
        UpDownEditor().SetRange(editor.minValue, editor.maxValue);
        m_upDownEditor->SetPosition(editor.position);
        control = m_upDownEditor;
        break;
    case CellEditorKind::Button:
        ButtonEditor().SetCaption(editor.buttonCaption);
        control = m_buttonEditor;
        break;
    case CellEditorKind::None:
        break;
    }
    m_fillingEditor = false;
    // Set before PlaceEditor, which finds the control through it, and the control is placed before
    // it is shown, so it does not appear at its previous cell first.
    m_editorKind = editor.kind;
    PlaceEditor();
    control->SetVisible(true);
    // The editor takes the focus if the grid or the editor had it, and does not pull it away from
    // another control.
    if (Focused() || FocusInEditor())
        control->SetFocus();
    return true;
}

// Ends the edit, or does nothing when none is open. The cell already holds the typed text, because
// EditorChanged writes each change at once; so accepting needs no step here, while `restore`
// writes the earlier text back.
void StringGrid::HideEditor(bool restore)
{
    Control* editor = Editor();
    if (!editor)
        return;
    // Read before the kind is cleared, because FocusInEditor looks up the open editor through it.
    const bool hadFocus = FocusInEditor();
    const int col = m_editCol;
    const int row = m_editRow;
    // Cleared before the control is hidden and handlers run, so that nothing raised by them is
    // taken as another edit or closes the editor twice.
    m_editorKind = CellEditorKind::None;
    editor->SetVisible(false);
    if (restore && Cell(col, row) != m_textBeforeEdit)
    {
        SetCell(col, row, m_textBeforeEdit);
        if (onCellEdited)
            onCellEdited(*this, col, row);
    }
    // Otherwise the focus would be left with a control that is now hidden.
    if (hadFocus)
        SetFocus();
    if (onEditingDone)
        onEditingDone(*this, col, row, restore);
}

void StringGrid::EditorChanged(std::string text)
{
    // Ignores changes made while the control is filled, those arriving after closing, and text
    // equal to the cell's, so onCellEdited is raised for real changes.
    if (m_fillingEditor || !EditorMode() || Cell(m_editCol, m_editRow) == text)
        return;
    SetCell(m_editCol, m_editRow, std::move(text));
    if (onCellEdited)
        onCellEdited(*this, m_editCol, m_editRow);
}

bool StringGrid::FocusInEditor() const
{
    const Control* editor = Editor();
    if (!editor || !editor->HandleAllocated())
        return false;
    HWND focus = ::GetFocus();
    // Some editors consist of several windows, such as a field with a button, and the focus may be
    // in an inner one.
    return focus && (focus == editor->Handle() || ::IsChild(editor->Handle(), focus));
}

void StringGrid::PlaceEditor()
{
    Control* editor = Editor();
    if (!editor)
        return;
    Rect rect = CellRect(m_editCol, m_editRow);
    // The up-down and the button keep to the cell's grid lines.
    rect.right -= 1;
    rect.bottom -= 1;
    // A cell without width or height cannot hold the control, which is moved past the left edge
    // and not hidden, so it can keep the focus. With a cell 80 wide and 0 high, the control gets
    // 79 by 1 at x = -179.
    if (rect.IsEmpty())
    {
        editor->SetBounds(-rect.Width() - 100, 0, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
        return;
    }
    editor->SetBounds(rect.left, rect.top, rect.Width(), rect.Height());
}

bool StringGrid::WantsKey(std::uint16_t key, unsigned shift) const
{
    // Escape is wanted just while an editor is open; otherwise it is left to the form. Enter is
    // also wanted without an editor when editing is allowed, because it opens one.
    if (EditorMode() && (key == VK_RETURN || key == VK_ESCAPE))
        return true;
    if (HasOption(GridEditing) && key == VK_RETURN)
        return true;
    return DrawGrid::WantsKey(key, shift);
}

bool StringGrid::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // Enter keeps what was typed and Escape brings the earlier text back. The key is set to 0 so
    // that the caller does not see it again.
    if (EditorMode() && (key == VK_RETURN || key == VK_ESCAPE) && (shift & (ShiftCtrl | ShiftAlt)) == 0)
    {
        HideEditor(key == VK_ESCAPE);
        key = 0;
        return true;
    }
    // Keys of an editor are its own (the arrows of a list or a number field).
    if (FocusInEditor())
        return false;
    if (HasOption(GridEditing) && (key == VK_F2 || key == VK_RETURN) && shift == 0)
        return ShowEditor();
    // Down on the last row adds a row, through the handler if there is one. The handler may decide
    // not to add any, so the cursor moves only if there is now a row below it.
    if (key == VK_DOWN && shift == 0 && HasOption(GridAutoAppendRow) && Row() == RowCount() - 1 &&
        RowCount() > FixedRows())
    {
        if (onAppendRow)
            onAppendRow(*this);
        else
            InsertRow(RowCount());
        if (Row() < RowCount() - 1)
            MoveBy(0, 1);
        return true;
    }
    return DrawGrid::OnKeyDown(key, shift);
}

void StringGrid::OnMouseDown(const MouseEvent& event)
{
    // Looked up before the base class handles the press, because that may scroll the grid and
    // leave another cell under the same point.
    const GridCell cell = MouseToCell(event.point);
    const bool onCell = cell.IsValid() && cell.col >= FixedCols() && cell.row >= FixedRows() && cell.row < RowCount() &&
                        cell.col < ColCount();
    DrawGrid::OnMouseDown(event);
    if (!HasOption(GridEditing) || event.button != MouseButton::Left)
        return;
    // Opens the editor if the cursor really arrived on the clicked cell; a vetoed move leaves it
    // elsewhere. Selection may have opened the editor during the move, so it is not opened twice.
    // A click beside the cells or on a header closes it.
    if (onCell && Col() == cell.col && Row() == cell.row)
    {
        // A click takes the focus to the grid, and so into the editor it opens.
        if (!Focused() && !FocusInEditor())
            SetFocus();
        if (!EditorMode() || m_editCol != cell.col || m_editRow != cell.row)
            ShowEditor();
    }
    else if (!onCell)
        HideEditor();
}

void StringGrid::Selection(int col, int row)
{
    // The editor follows the cursor while it is open.
    if (EditorMode() && (col != m_editCol || row != m_editRow))
    {
        // Asked before closing, which changes the focus. The old edit is finished before
        // onSelection runs, and a new editor opens afterwards unless the handler has opened one
        // itself.
        const bool follow = FocusInEditor() || Focused();
        HideEditor();
        DrawGrid::Selection(col, row);
        if (follow && !EditorMode())
            ShowEditor();
        return;
    }
    DrawGrid::Selection(col, row);
}

void StringGrid::OnSize()
{
    DrawGrid::OnSize();
    PlaceEditor();
}

void StringGrid::TopLeftChanged()
{
    DrawGrid::TopLeftChanged();
    PlaceEditor();
}

void StringGrid::HeaderSized(bool isColumn, int index)
{
    DrawGrid::HeaderSized(isColumn, index);
    PlaceEditor();
}

void StringGrid::CountsChanged()
{
    DrawGrid::CountsChanged();
    // An editor whose cell no longer exists is closed; otherwise it is placed again, because
    // changed counts may have scrolled the grid.
    if (EditorMode() && (m_editRow >= RowCount() || m_editCol >= ColCount()))
        HideEditor();
    else
        PlaceEditor();
}

void StringGrid::ColumnMoved(int from, int to)
{
    // An editor keeps its cell's text where the cell was; close it first.
    if (EditorMode())
        HideEditor();
    // Rows are stored only as far as they have texts, so each is extended to the later of the two
    // columns before rotating. Moving 1 to 3 in a row with A and B first gives A, B and two empty
    // texts, then A, two empty texts and B. Texts of fixed rows move too.
    const size_t last = static_cast<size_t>(std::max(from, to));
    for (std::vector<std::string>& line : m_cells)
    {
        if (line.size() <= last)
            line.resize(last + 1);
        const auto first = line.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    }
}

} // namespace framework
