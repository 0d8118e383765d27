/*
 * Keeps a screen's cells in one flat array and reaches them through a row map, so that moving
 * lines only reorders the map. The public operations check or clamp a position, turn it into an
 * array place with Index, blank cells in the owner's current colours and then ask the owner for a
 * repaint. SetSize has to come first: until then the grid has no rows and the operations find
 * nothing to change.
 */
#include "controls/terminal/ComTermBuffer.h"

#include <algorithm>
#include <numeric>

namespace controls
{

TComTermBuffer::TComTermBuffer(ITermBufferOwner& owner)
    : m_owner(owner)
{
}

void TComTermBuffer::SetSize(int rows, int columns)
{
    if (rows > 0)
        m_rows = rows;
    if (columns > 0)
        m_columns = columns;
    const size_t cellCount = static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns);
    // Fresh arrays rather than a fill, so that a buffer made smaller gives its memory back.
    std::vector<TComTermChar>(cellCount).swap(m_cells);
    std::vector<int>(static_cast<size_t>(m_rows)).swap(m_rowMap);
    // The map starts as the identity: screen row 1 uses array row 0, and so on.
    std::iota(m_rowMap.begin(), m_rowMap.end(), 0);
    std::vector<uint8_t>(static_cast<size_t>(m_columns)).swap(m_tabs);
    // With 80 columns the stops are 1, 9, 17 and so on up to 73.
    for (int column = 1; column <= m_columns; column += 8)
        m_tabs[static_cast<size_t>(column - 1)] = 1;
    m_topMargin = 1;
    m_bottomMargin = m_rows;
}

bool TComTermBuffer::InGrid(int column, int row) const noexcept
{
    return column >= 1 && column <= m_columns && row >= 1 && row <= m_rows;
}

// Does no bounds check, so callers make sure of the position first. With 80 columns and screen row
// 3 mapped to array row 5, column 4 gives 5 * 80 + 3 = 403.
size_t TComTermBuffer::Index(int column, int row) const noexcept
{
    return static_cast<size_t>(m_rowMap[static_cast<size_t>(row - 1)]) * static_cast<size_t>(m_columns) +
           static_cast<size_t>(column - 1);
}

TComTermChar TComTermBuffer::GetChar(int column, int row) const noexcept
{
    return InGrid(column, row) ? m_cells[Index(column, row)] : TComTermChar{};
}

void TComTermBuffer::SetChar(int column, int row, const TComTermChar& cell) noexcept
{
    if (InGrid(column, row))
        m_cells[Index(column, row)] = cell;
}

uint8_t TComTermBuffer::GetTab(int column) const noexcept
{
    return column >= 1 && column <= m_columns ? m_tabs[static_cast<size_t>(column - 1)] : 0;
}

void TComTermBuffer::SetTab(int column, uint8_t value) noexcept
{
    if (column >= 1 && column <= m_columns)
        m_tabs[static_cast<size_t>(column - 1)] = value;
}

void TComTermBuffer::ClearTabs() noexcept
{
    std::fill(m_tabs.begin(), m_tabs.end(), uint8_t{0});
}

int TComTermBuffer::NextTab(int fromColumn) const noexcept
{
    for (int column = std::max(fromColumn, 1); column <= m_columns; ++column)
        if (m_tabs[static_cast<size_t>(column - 1)] != 0)
            return column;
    return 0;
}

void TComTermBuffer::SetScrollRegion(int topMargin, int bottomMargin) noexcept
{
    m_topMargin = topMargin;
    m_bottomMargin = bottomMargin;
}

// On 24 rows, margins 0 and 999 give 1 to 24, while margins 10 and 5 give false.
bool TComTermBuffer::Region(int& top, int& bottom) const noexcept
{
    top = std::max(m_topMargin, 1);
    bottom = std::min(m_bottomMargin, m_rows);
    return top <= bottom;
}

// Works on array places, so a run must stay within one row: after a scroll the next array row may
// be shown anywhere on the screen.
void TComTermBuffer::Blank(size_t first, size_t count) noexcept
{
    const TColor front = m_owner.CurrentFrontColor();
    const TColor back = m_owner.CurrentBackColor();
    for (size_t i = first; i < first + count; ++i)
    {
        TComTermChar& cell = m_cells[i];
        cell.Ch = TUTF8Char(" ");
        cell.FrontColor = front;
        cell.BackColor = back;
        cell.Underline = false;
        cell.Bold = false;
    }
}

void TComTermBuffer::BlankRows(int firstRow, int lastRow) noexcept
{
    for (int row = firstRow; row <= lastRow; ++row)
        Blank(Index(1, row), static_cast<size_t>(m_columns));
}

void TComTermBuffer::Repaint(const TermCellRect& cells)
{
    if (m_owner.DoubleBuffered())
        m_owner.Invalidate();
    else
        m_owner.InvalidateCells(cells, true);
}

void TComTermBuffer::EraseLineLeft(int column, int row)
{
    if (!InGrid(column, row))
        return;
    Blank(Index(1, row), static_cast<size_t>(column));
    Repaint({1, row, column, row});
}

void TComTermBuffer::EraseLineRight(int column, int row)
{
    if (!InGrid(column, row))
        return;
    Blank(Index(column, row), static_cast<size_t>(m_columns - column + 1));
    Repaint({column, row, m_columns, row});
}

void TComTermBuffer::EraseChars(int column, int row, int count)
{
    if (!InGrid(column, row) || count < 1)
        return;
    Blank(Index(column, row), static_cast<size_t>(std::min(count, m_columns - column + 1)));
    Repaint({column, row, m_columns, row});
}

void TComTermBuffer::EraseScreenLeft(int column, int row)
{
    if (!InGrid(column, row))
        return;
    // For row 1 the range is 1 to 0, which blanks nothing.
    BlankRows(1, row - 1);
    Blank(Index(1, row), static_cast<size_t>(column));
    Repaint({1, 1, m_columns, row});
}

void TComTermBuffer::EraseScreenRight(int column, int row)
{
    if (!InGrid(column, row))
        return;
    Blank(Index(column, row), static_cast<size_t>(m_columns - column + 1));
    BlankRows(row + 1, m_rows);
    Repaint({1, row, m_columns, m_rows});
}

void TComTermBuffer::DeleteChars(int column, int row, int count)
{
    if (!InGrid(column, row) || count < 1)
        return;
    count = std::min(count, m_columns - column + 1);
    const auto line = RowStart(row);
    // With 80 columns, deleting 3 at column 10 moves cells 13 to 80 onto 10 to 77, and 78 to 80
    // are blanked. The target starts before the source, so a forward copy is correct although the
    // two overlap.
    std::copy(line + column - 1 + count, line + m_columns, line + column - 1);
    Blank(Index(m_columns - count + 1, row), static_cast<size_t>(count));
    Repaint({column, row, m_columns, row});
}

bool TComTermBuffer::LinesInRegion(int row, int& count, int& bottom) const noexcept
{
    int top = 0;
    if (!Region(top, bottom) || row < top || row > bottom || count < 1)
        return false;
    // With the region ending at row 24, a count of 10 at row 20 becomes 5.
    count = std::min(count, bottom - row + 1);
    return true;
}

void TComTermBuffer::DeleteLines(int row, int count)
{
    int bottom = 0;
    if (!LinesInRegion(row, count, bottom))
        return;
    // Rows move by their place in the map, so a scroll costs the region's height, not its cells.
    const auto first = m_rowMap.begin() + (row - 1);
    // Deleting 2 lines at row 5 of a region ending at 10 brings rows 7 to 10 up to 5 to 8. The
    // deleted rows' storage lands at 9 and 10, where it must be blanked before it shows old text.
    std::rotate(first, first + count, m_rowMap.begin() + bottom);
    BlankRows(bottom - count + 1, bottom);
    Repaint({1, row, m_columns, bottom});
}

void TComTermBuffer::InsertLines(int row, int count)
{
    int bottom = 0;
    if (!LinesInRegion(row, count, bottom))
        return;
    const auto first = m_rowMap.begin() + (row - 1);
    const auto last = m_rowMap.begin() + bottom;
    // The mirror of DeleteLines: the last `count` rows of the region fall out, and their storage
    // comes back at `row` to be blanked as the new lines.
    std::rotate(first, last - count, last);
    BlankRows(row, row + count - 1);
    Repaint({1, row, m_columns, bottom});
}

void TComTermBuffer::ScrollUp()
{
    int top = 0;
    int bottom = 0;
    // Deleting at the region's top loses that line and opens a blank one at the bottom margin.
    if (Region(top, bottom))
        DeleteLines(top, 1);
}

void TComTermBuffer::ScrollDown()
{
    int top = 0;
    int bottom = 0;
    if (Region(top, bottom))
        InsertLines(top, 1);
}

} // namespace controls
