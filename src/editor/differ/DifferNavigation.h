// What the differ's commands do with an aligned result, apart from any window: the row a move to a
// difference lands on (from the kinds of the left pane's lines), the entry of the binary result a move
// shows, and the edits that copy a block of rows from one pane to the other.
#pragma once

#include "editor/differ/DiffLineTags.h"

#include <cstddef>

namespace editor::differ
{

enum class TDifferMove
{
    First,
    Last,
    Next,
    Prev,
};

// The 1-based row a move from the caret's row `caret` lands on, or 0 when there is nowhere to go.
// Next and Prev step from run to run of one kind; a changed row is one whose kind is not equal.
template <class Lines> int DifferenceTarget(const Lines& lines, int caret, TDifferMove move)
{
    const int count = lines.Count();
    const auto kind = [&lines](int row) { return LineKind(lines, row - 1); };
    const auto runBegin = [&lines](int row) { return DiffBegin(lines, row - 1) + 1; };
    switch (move)
    {
    case TDifferMove::First:
        if (count == 0)
            return 0;
        for (int row = 1; row <= count; ++row)
            if (kind(row) != TDiffKind::dkEqual)
                return row;
        return count;
    case TDifferMove::Next:
    {
        if (count == 0 || caret >= count || caret < 1)
            return 0;
        const TDiffKind own = kind(caret);
        int row = caret;
        while (row <= count && kind(row) == own)
            ++row;
        while (row <= count && kind(row) == TDiffKind::dkEqual)
            ++row;
        return row > count ? count : row;
    }
    case TDifferMove::Prev:
    {
        if (caret <= 1 || caret > count)
            return 0;
        const TDiffKind own = kind(caret);
        int row = caret;
        while (row >= 1 && kind(row) == own)
            --row;
        while (row >= 1 && kind(row) == TDiffKind::dkEqual)
            --row;
        return row < 1 ? 1 : runBegin(row);
    }
    case TDifferMove::Last:
    {
        if (count <= 1)
            return 0;
        int row = count;
        while (row >= 1 && kind(row) == TDiffKind::dkEqual)
            --row;
        return row < 1 ? 1 : runBegin(row);
    }
    }
    return 0;
}

// The index of the binary result a move shows after `index` (-1 right after a compare), or -1 when
// there is nowhere to go.
int BinaryDifferenceIndex(int index, std::size_t count, TDifferMove move) noexcept;

// Copies the run around row `line` (0-based) of `source` to `target`, the two panes of one aligned
// result. `sourceFake` is the kind whose source rows are fake lines (added rows when the left pane is
// the source, deleted rows when the right one is): such a row with no text leaves both panes, one typed
// into gives its text across. Every other row gives its text to the target row; a target fake line
// becomes a real line, and the source row opposite it becomes an equal one. Both panes are renumbered.
template <class Lines> void CopyDifferBlock(Lines& source, Lines& target, int line, TDiffKind sourceFake)
{
    if (line < 0 || line >= source.Count() || source.Count() != target.Count())
        return;
    const int first = DiffBegin(source, line);
    const int last = DiffEnd(source, line);
    const TDiffKind targetFake = sourceFake == TDiffKind::dkAdd ? TDiffKind::dkDelete : TDiffKind::dkAdd;
    if (LineKind(source, first) == sourceFake)
    {
        int cursor = first;
        for (int visited = first; visited <= last; ++visited)
        {
            const std::string text = source.Get(cursor);
            if (text.empty())
            {
                source.Delete(cursor);
                target.Delete(cursor);
            }
            else
            {
                if (target.Get(cursor) != text)
                    target.Set(cursor, text);
                ++cursor;
            }
        }
    }
    else
    {
        for (int row = first; row <= last; ++row)
        {
            const std::string text = source.Get(row);
            if (target.Get(row) != text)
                target.Set(row, text);
            if (LineKind(source, row) == targetFake)
            {
                SetLineKind(source, row, TDiffKind::dkEqual);
                SetLineKindAndNumber(target, row, TDiffKind::dkEqual, 0);
            }
        }
    }
    RenumberLines(source);
    RenumberLines(target);
}

} // namespace editor::differ
