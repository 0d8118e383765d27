// The viewer's strip of thumbnails as numbers: how many columns and rows the files need, which file a
// cell holds, and the cell that End, Home and the arrows at the edges of the rows select.
#pragma once

#include <optional>

namespace viewer
{

struct TPreviewCell
{
    int col = -1;
    int row = -1;
    bool operator==(const TPreviewCell&) const = default;
};

// The client width over the column width and its gap of 6; `current` when not even one column fits.
int PreviewColumns(int clientWidth, int defaultColWidth, int current);
int PreviewRows(int count, int columns);
// -1 for a cell outside the grid or past the last file.
int PreviewCellToIndex(TPreviewCell cell, int columns, int rows, int count);
// (-1, -1) for an index outside the list.
TPreviewCell PreviewIndexToCell(int index, int columns, int count);

enum class TPreviewKey
{
    End,
    Home,
    Left,
    Right,
    Down,
    Other,
};

// The cell the key selects in place of the grid's own move; none where the grid moves as always.
std::optional<TPreviewCell> PreviewKeyTarget(TPreviewKey key, TPreviewCell at, int columns, int rows, int count);

} // namespace viewer
