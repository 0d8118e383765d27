/*
 * Holds the column and line arithmetic behind the edit's caret, selection and text splitting. It
 * keeps no state, and text widths come from the caller's function. Positions count UTF-8
 * characters, not bytes.
 */
#include "controls/LUXCDEditRules.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cstdlib>

namespace controls
{

int NearestBoundary(int x, std::string_view visibleLine, int leftSpacing, const TextWidthFunction& textWidth)
{
    const int length = static_cast<int>(rtl::Utf8Length(visibleLine));
    int best = 0;
    int bestDistance = std::abs(x - leftSpacing);
    for (int boundary = 1; boundary <= length; ++boundary)
    {
        const int boundaryX = textWidth(rtl::Utf8Copy(visibleLine, 1, static_cast<size_t>(boundary))) + leftSpacing;
        const int distance = std::abs(x - boundaryX);
        if (distance > bestDistance)
            break;
        // A tie keeps the left boundary: with characters 10 wide and no spacing, x = 15 gives 1,
        // not 2.
        if (distance < bestDistance)
        {
            best = boundary;
            bestDistance = distance;
        }
    }
    return best;
}

int CaretColumnForBoundary(int visibleStart, int boundary, int lineLength)
{
    return std::min(visibleStart + boundary - 1, visibleStart + lineLength - 1);
}

std::string SelectedCharacters(std::string_view line, int start, int length)
{
    const SelectionSpan span = SelectionColumns(start, length);
    if (span.to <= span.from || span.from < 0)
        return {};
    // Utf8Copy counts from 1: start 5 and length -3 span 2 to 5, copying three characters from the
    // third.
    return rtl::Utf8Copy(line, static_cast<size_t>(span.from) + 1, static_cast<size_t>(span.to - span.from));
}

SelectionSpan SelectionColumns(int start, int length)
{
    return length >= 0 ? SelectionSpan{start, start + length} : SelectionSpan{start + length, start};
}

std::vector<std::string> SplitEditLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
        {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // CR LF is skipped as one break, so "a\r\n\r\nb" gives "a", "" and "b".
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

int LineAtY(int y, int topSpacing, int lineHeight, int fullyVisibleLines, int lineCount)
{
    if (lineCount <= 0)
        return -1;
    int line = lineHeight > 0 ? (y - topSpacing) / lineHeight : 0;
    // The index may equal fullyVisibleLines, which is the partly visible line below the full ones.
    line = std::min(line, std::max(fullyVisibleLines, 0));
    return std::clamp(line, 0, lineCount - 1);
}

} // namespace controls
