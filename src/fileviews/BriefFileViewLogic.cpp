/*
 * Turns plain numbers and display files into the brief view's geometry, cell texts, cursor moves
 * and scroll pacing. The row height feeds the row and column counts, and these feed the mapping
 * between a file and its cell, index = col * rowCount + row, on which the key moves and the
 * visible range rest. Measuring, fitting, clock, scroll and timer come in as callbacks. What must
 * last between calls is kept by the caller: name widths in the display files' Tag, scroll times in
 * two variables passed by reference.
 */
#include "fileviews/BriefFileViewLogic.h"

#include "filesources/File.h"
#include "fileviews/DisplayFile.h"

#include <algorithm>

namespace fileviews
{

namespace
{

// The zone at the left and right edges where the mouse scrolls the list sideways.
constexpr int kAutoScrollZone = 25;
constexpr uint64_t kAutoScrollDelay = 200;
constexpr uint64_t kAutoScrollStep = 50;

} // namespace

int BriefRowHeight(int textHeight, bool iconsShown, int iconSize, int extraLineSpan) noexcept
{
    return std::max(textHeight, iconsShown ? iconSize : 0) + extraLineSpan;
}

std::optional<TBriefGridLayout> BriefColRowCount(int clientHeight, int border, int rowHeight, int fileCount) noexcept
{
    if (clientHeight <= 0 || rowHeight <= 0)
        return std::nullopt;
    // A height of 205 with a border of 2 and rows of 20 gives 201 / 20 = 10 rows; the remainder
    // stays blank.
    const int rows = (clientHeight - 2 * border) / rowHeight;
    if (rows <= 0)
        return std::nullopt;
    const int files = std::max(fileCount, 0);
    // Rounds up so that a partly filled last column counts: 25 files in 10 rows give 34 / 10 = 3
    // columns, and no files give 0.
    return TBriefGridLayout{rows, (files + rows - 1) / rows};
}

int BriefCellToIndex(int col, int row, int colCount, int rowCount, int fileCount) noexcept
{
    if (col < 0 || row < 0 || col >= colCount || row >= rowCount)
        return -1;
    const int64_t index = static_cast<int64_t>(col) * rowCount + row;
    return index < fileCount ? static_cast<int>(index) : -1;
}

std::pair<int, int> BriefIndexToCell(int index, int rowCount, int fileCount) noexcept
{
    if (index < 0 || index >= fileCount || rowCount <= 0)
        return {-1, -1};
    return {index / rowCount, index % rowCount};
}

std::pair<int, int> BriefVisibleRange(int leftCol, int visibleColCount, int visibleRowCount, int fileCount,
                                      bool valid) noexcept
{
    if (!valid)
        return {0, -1};
    // With leftCol 2, 3 visible columns and 10 rows the range is 19 to 59, before it is cut to the
    // files there are.
    const int64_t first = static_cast<int64_t>(leftCol) * visibleRowCount - 1;
    const int64_t last = (static_cast<int64_t>(leftCol) + visibleColCount + 1) * visibleRowCount - 1;
    return {static_cast<int>(std::max<int64_t>(first, 0)), static_cast<int>(std::min<int64_t>(last, fileCount - 1))};
}

std::optional<int> BriefFixedColumnWidth(const TBriefColumnSizing& sizing, int clientWidth) noexcept
{
    switch (sizing.autoSize)
    {
    case 0:
        return std::min(clientWidth, static_cast<int>(sizing.fixedWidth));
    case 1:
        return clientWidth / std::max(static_cast<int>(sizing.fixedCount), 1);
    default:
        return std::nullopt;
    }
}

int BriefWidestName(const std::vector<TDisplayFile*>& files, bool fontChanged, const TTextWidthFunction& measure)
{
    int widest = -1;
    intptr_t widestWidth = 0;
    for (size_t i = 0; i < files.size(); ++i)
    {
        TDisplayFile& file = *files[i];
        if (file.FSFile() == nullptr)
            continue;
        // A Tag below 1 means not measured yet, so resetting it is enough to have a name measured
        // again.
        if (fontChanged || file.Tag < 1)
            file.Tag = measure(file.FSFile()->GetName());
        if (widest < 0 || file.Tag > widestWidth)
        {
            widest = static_cast<int>(i);
            widestWidth = file.Tag;
        }
    }
    return widest;
}

int BriefAutoColumnWidth(int clientWidth, bool onlyParent, int widestNameWidth, bool iconsShown, int iconSize) noexcept
{
    if (onlyParent)
        return clientWidth / 3;
    const int width = widestNameWidth + (iconsShown ? iconSize + 4 : 2);
    return clientWidth < width ? clientWidth - 4 : width;
}

TBriefCellText BriefCellText(const filesources::TFile& file, const TBriefCellInput& input,
                             const TTextWidthFunction& measure, const TFitTextFunction& fit)
{
    TBriefCellText cell;
    const int iconRoom = input.iconsShown ? input.iconSize + 4 : 2;
    // The width of an "I" is held back as a gap on the right; the aligned extension is measured
    // with the same "I" to keep that gap.
    const int available = input.colWidth - measure("I") - iconRoom;
    cell.textX = iconRoom;
    const std::string& extension = file.GetExtension();
    if (input.extAligned && !extension.empty())
    {
        const int extensionWidth = measure(extension + "I");
        cell.extension = extension;
        cell.extensionX = input.colWidth - extensionWidth;
        cell.text = fit(file.GetNameNoExt(), available - extensionWidth);
    }
    else
        cell.text = fit(input.displayString, available);
    return cell;
}

TBriefKeyMove BriefKeyMove(BriefKey key, int index, int rowCount, int colCount, int visibleRowCount,
                           int fileCount) noexcept
{
    if (fileCount <= 0 || rowCount <= 0 || index < 0 || index >= fileCount)
        return {};
    const int last = fileCount - 1;
    const int col = index / rowCount;
    const int row = index % rowCount;
    switch (key)
    {
    case BriefKey::PageUp:
        return {true, std::max(0, index - std::max(visibleRowCount - 1, 0))};
    case BriefKey::PageDown:
        return {true, std::min(last, index + std::max(visibleRowCount - 1, 0))};
    case BriefKey::Home:
        return {true, 0};
    case BriefKey::End:
        return {true, last};
    case BriefKey::Left:
        if (col == 0)
            return {true, 0};
        return {};
    case BriefKey::Right:
        // With 25 files in 10 rows, Right from 17 would reach cell 27, which has no file, so the
        // cursor goes to 24. Otherwise the grid's own move runs.
        if (BriefCellToIndex(col + 1, row, colCount, rowCount, fileCount) < 0)
            return {true, last};
        return {};
    case BriefKey::Down:
        if (index == last)
            return {true, -1};
        // In 10 rows, Down from 9 goes to 10, the top of the next column; Up from 10 goes back to
        // 9.
        if (row == rowCount - 1)
            return {true, col + 1 < colCount ? (col + 1) * rowCount : -1};
        return {};
    case BriefKey::Up:
        if (row == 0)
            return {true, col > 0 ? (col - 1) * rowCount + rowCount - 1 : -1};
        return {};
    }
    return {};
}

void TBriefAutoScroller::Step(int x, int clientWidth, uint64_t& startTime, uint64_t& lastScrollTime) const
{
    const uint64_t now = clock();
    bool right = false;
    if (x < kAutoScrollZone)
        right = false;
    else if (x > clientWidth - kAutoScrollZone)
        right = true;
    else
    {
        // Leaving the edge zones keeps both times, so coming back during the same press needs no
        // new delay.
        timer(false);
        return;
    }
    // Zero means not set: the first step in a zone starts the delay and the second starts the
    // pause, so neither scrolls.
    if (startTime == 0)
    {
        startTime = now;
        return;
    }
    if (lastScrollTime == 0)
    {
        lastScrollTime = now;
        return;
    }
    if (now - startTime > kAutoScrollDelay && now - lastScrollTime > kAutoScrollStep)
    {
        scroll(right);
        // The clock is read again so that the time spent scrolling does not shorten the pause.
        lastScrollTime = clock();
        timer(true);
    }
}

} // namespace fileviews
