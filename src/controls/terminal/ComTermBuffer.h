// A screen of the terminal: a grid of character cells with tab stops and a scroll region. It changes
// cells only and tells its owner, the terminal control, which cells to repaint. Whatever the shell's
// escape sequences say, no operation touches a cell outside the grid.
#pragma once

#include "controls/terminal/TermCharacter.h"
#include "platform/framework/Geometry.h"

#include <cstdint>
#include <vector>

namespace controls
{

// One cell, copied by value. A cell nobody has written since the last resize is all zero (empty `Ch`);
// the second cell of a double-width character holds the character U+0000 and is never painted.
struct TComTermChar
{
    TUTF8Char Ch;
    TColor FrontColor = 0;
    TColor BackColor = 0;
    bool Underline = false;
    bool Bold = false;
    friend bool operator==(const TComTermChar&, const TComTermChar&) = default;
};

// Cells in buffer coordinates, 1-based, every bound inclusive.
struct TermCellRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const TermCellRect&, const TermCellRect&) = default;
};

// What a buffer needs of the control that owns it.
class ITermBufferOwner
{
public:
    // The colours that erased, inserted and deleted cells take.
    virtual TColor CurrentFrontColor() const = 0;
    virtual TColor CurrentBackColor() const = 0;
    // A double-buffered control repaints whole, so single cells are not worth the arithmetic.
    virtual bool DoubleBuffered() const = 0;
    virtual void InvalidateCells(const TermCellRect& cells, bool erase) = 0;
    virtual void Invalidate() = 0;

protected:
    ~ITermBufferOwner() = default;
};

class TComTermBuffer
{
public:
    explicit TComTermBuffer(ITermBufferOwner& owner);
    TComTermBuffer(const TComTermBuffer&) = delete;
    TComTermBuffer& operator=(const TComTermBuffer&) = delete;

    // A value of 0 or less keeps that dimension. Every cell becomes never written, the tab stops go
    // to every eighth column from 1 and the scroll region to the whole grid; (0, 0) clears the buffer.
    void SetSize(int rows, int columns);
    int Rows() const noexcept { return m_rows; }
    int Columns() const noexcept { return m_columns; }

    // Outside the grid GetChar gives an all-zero cell and SetChar does nothing. SetChar repaints nothing.
    TComTermChar GetChar(int column, int row) const noexcept;
    void SetChar(int column, int row, const TComTermChar& cell) noexcept;

    uint8_t GetTab(int column) const noexcept;
    void SetTab(int column, uint8_t value) noexcept;
    void ClearTabs() noexcept;
    // The first tab stop at or after `fromColumn`, 0 when there is none.
    int NextTab(int fromColumn) const noexcept;

    // The margins as the control last set them, unchecked: an escape sequence may have said anything.
    // The line operations use them clamped to the grid and do nothing for an empty or inverted region.
    int TopMargin() const noexcept { return m_topMargin; }
    int BottomMargin() const noexcept { return m_bottomMargin; }
    void SetScrollRegion(int topMargin, int bottomMargin) noexcept;

    // Where the control's view and caret were while this buffer was not the one shown.
    framework::Point SavedOrigin() const noexcept { return m_savedOrigin; }
    void SetSavedOrigin(framework::Point origin) noexcept { m_savedOrigin = origin; }
    framework::Point SavedCaret() const noexcept { return m_savedCaret; }
    void SetSavedCaret(framework::Point caret) noexcept { m_savedCaret = caret; }

    // Each does nothing when its position is outside the grid, and nothing for a count below 1; a count
    // past the end of the line or of the scroll region is cut there.
    void EraseLineLeft(int column, int row);
    void EraseLineRight(int column, int row);
    void EraseChars(int column, int row, int count);
    void EraseScreenLeft(int column, int row);
    void EraseScreenRight(int column, int row);
    void DeleteChars(int column, int row, int count);
    void DeleteLines(int row, int count);
    void InsertLines(int row, int count);
    void ScrollUp();
    void ScrollDown();

private:
    bool InGrid(int column, int row) const noexcept;
    size_t Index(int column, int row) const noexcept;
    // Blanks `count` cells from `first` in the current colours only: an underline kept there would
    // paint stray lines after a coloured listing.
    void Blank(size_t first, size_t count) noexcept;
    void BlankRows(int firstRow, int lastRow) noexcept;
    // The scroll region clamped to the grid; false when that leaves no row.
    bool Region(int& top, int& bottom) const noexcept;
    // Whether `row` lies in the clamped region and `count` is at least 1; cuts `count` at the region's
    // end and gives that end.
    bool LinesInRegion(int row, int& count, int& bottom) const noexcept;
    std::vector<TComTermChar>::iterator RowStart(int row) noexcept
    {
        return m_cells.begin() + static_cast<std::ptrdiff_t>(Index(1, row));
    }
    void Repaint(const TermCellRect& cells);

    ITermBufferOwner& m_owner;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<TComTermChar> m_cells;
    // Where each row's cells are in m_cells (in rows): line operations move rows by this map.
    std::vector<int> m_rowMap;
    std::vector<uint8_t> m_tabs;
    int m_topMargin = 1;
    int m_bottomMargin = 0;
    framework::Point m_savedOrigin{1, 1};
    framework::Point m_savedCaret{1, 1};
};

} // namespace controls
