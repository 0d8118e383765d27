// The decisions of the custom-drawn read-only edit: which character boundary a mouse point is
// nearest to, which characters a selection covers (also one made backwards), and how lines of the
// control's height are counted. Pure, over a text-width function, so they are tested natively.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace controls
{

// The width in pixels of a text in the control's font.
using TextWidthFunction = std::function<int(std::string_view text)>;

// The boundary (0 to the line's character count) nearest to `x` on a line drawn from `leftSpacing`:
// the scan stops as soon as the distance grows.
int NearestBoundary(int x, std::string_view visibleLine, int leftSpacing, const TextWidthFunction& textWidth);

// The caret column for a boundary of the visible part of a line, which starts at the 1-based
// character `visibleStart`: at most the line's end.
int CaretColumnForBoundary(int visibleStart, int boundary, int lineLength);

// The characters a selection of `length` from column `start` covers; a negative length selects
// backwards from the start.
std::string SelectedCharacters(std::string_view line, int start, int length);

// The selection's columns, left end first.
struct SelectionSpan
{
    int from = 0;
    int to = 0;
};
SelectionSpan SelectionColumns(int start, int length);

// Lines of `text` as the edit keeps them (CR LF, LF or CR end a line; a final break adds no line).
std::vector<std::string> SplitEditLines(std::string_view text);

// The line under `y` for lines of `lineHeight` from `topSpacing`, limited to the fully visible lines
// and to the last line; -1 when there is no line.
int LineAtY(int y, int topSpacing, int lineHeight, int fullyVisibleLines, int lineCount);

} // namespace controls
