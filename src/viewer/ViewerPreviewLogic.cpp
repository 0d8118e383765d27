#include "viewer/ViewerPreviewLogic.h"

namespace viewer
{

int PreviewColumns(int clientWidth, int defaultColWidth, int current)
{
    const int columns = clientWidth / (defaultColWidth + 6);
    return columns >= 1 ? columns : current;
}

int PreviewRows(int count, int columns)
{
    if (columns <= 0 || count <= 0)
        return 0;
    return count / columns + (count % columns != 0 ? 1 : 0);
}

int PreviewCellToIndex(TPreviewCell cell, int columns, int rows, int count)
{
    if (cell.col < 0 || cell.row < 0 || cell.col >= columns || cell.row >= rows)
        return -1;
    const int index = cell.col + cell.row * columns;
    return index < count ? index : -1;
}

TPreviewCell PreviewIndexToCell(int index, int columns, int count)
{
    if (index < 0 || index >= count || columns <= 0)
        return {};
    return {index % columns, index / columns};
}

std::optional<TPreviewCell> PreviewKeyTarget(TPreviewKey key, TPreviewCell at, int columns, int rows, int count)
{
    if (count <= 0 || columns <= 0)
        return std::nullopt;
    const TPreviewCell last = PreviewIndexToCell(count - 1, columns, count);
    switch (key)
    {
    case TPreviewKey::End:
        return last;
    case TPreviewKey::Home:
        return TPreviewCell{0, 0};
    case TPreviewKey::Left:
        if (at.col == 0 && at.row > 0)
            return TPreviewCell{columns - 1, at.row - 1};
        return std::nullopt;
    case TPreviewKey::Right:
        if (PreviewCellToIndex({at.col + 1, at.row}, columns, rows, count) >= 0)
            return std::nullopt;
        if (at.row + 1 < rows)
            return TPreviewCell{0, at.row + 1};
        return last;
    case TPreviewKey::Down:
        if (PreviewCellToIndex({at.col, at.row + 1}, columns, rows, count) >= 0)
            return std::nullopt;
        return last;
    case TPreviewKey::Other:
        break;
    }
    return std::nullopt;
}

} // namespace viewer
