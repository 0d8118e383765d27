/*
 * Turns a line's number and kind into padded text, or into a mark where the line has no number.
 */
#include "editor/differ/DiffLineTags.h"

#include <algorithm>

namespace editor::differ
{

std::string FormatLineNumber(std::uint64_t number, TDiffKind kind, int digits, bool leadingZeros)
{
    const auto width = static_cast<size_t>(std::max(digits, 1));
    // With 4 digits, 57 gives "  57", or "0057" with leading zeros, and a fake added line gives "
    // +".
    if (number == 0 || number == kFakeLineNumber)
    {
        const char mark = kind == TDiffKind::dkAdd ? '+' : kind == TDiffKind::dkDelete ? '-' : '.';
        return std::string(width - 1, ' ') + mark;
    }
    std::string text = std::to_string(number);
    if (text.size() < width)
        text.insert(0, width - text.size(), leadingZeros ? '0' : ' ');
    return text;
}

} // namespace editor::differ
