/*
 * Computes the sizes, cell colours, cursor frame lines, text extents and scroll steps of the
 * columns grid from plain values, without touching a window or canvas. The colour code picks a
 * background and text colour, then passes them through the caller's adjustment and the
 * recent-update shading. The extended-cell code measures a cell's text and its nearest neighbours'
 * texts, settles overlaps between them and returns what crosses that cell. Only the auto-scroll
 * step keeps state between calls; everything else depends on its arguments alone.
 */
#include "fileviews/ColumnsGridLogic.h"

#include "foundation/ColorUtils.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace fileviews
{

// The extra span is added after the maximum, so it widens the tallest content rather than
// competing with it: icon 16, fonts 15 and 18, span 2 give 20. With no fonts the icon alone
// decides, and a negative icon size counts as 0.
int32_t ColumnsGridRowHeight(int32_t iconSize, const std::vector<int32_t>& fontTextHeights, int32_t extraLineSpan)
{
    int32_t height = std::max(iconSize, 0);
    for (const int32_t textHeight : fontTextHeights)
        height = std::max(height, textHeight);
    return height + extraLineSpan;
}

int32_t ColumnsGridHeaderHeight(int32_t titleTextHeight, int32_t iconSize, bool flat)
{
    return std::max(titleTextHeight, iconSize) + (flat ? 2 : 4);
}

// Colours near a corner of the RGB cube are mirrored, the rest stepped. Black has distance 384 and
// becomes white; (100, 128, 200) has distance 28 + 0 + 72 = 100 and becomes (255, 0, 40).
framework::Color ColumnsContrastColor(framework::Color rgb) noexcept
{
    const int red = static_cast<int>(framework::RedOf(rgb));
    const int green = static_cast<int>(framework::GreenOf(rgb));
    const int blue = static_cast<int>(framework::BlueOf(rgb));
    // Mirroring a channel near the middle would leave it near the middle: such colours move by a
    // fixed step instead, away from where they are.
    if (std::abs(128 - red) + std::abs(128 - green) + std::abs(128 - blue) < 320)
    {
        const auto step = [](int channel)
        { return channel < 128 ? std::min(channel + 160, 255) : std::max(channel - 160, 0); };
        return framework::Rgb(static_cast<unsigned>(step(red)), static_cast<unsigned>(step(green)),
                              static_cast<unsigned>(step(blue)));
    }
    return framework::Rgb(static_cast<unsigned>(255 - red), static_cast<unsigned>(255 - green),
                          static_cast<unsigned>(255 - blue));
}

TColumnCellColors ColumnCellColors(const TColumnCellInput& input, const TColumnCellPalette& palette,
                                   const std::function<framework::Color(framework::Color)>& adjust)
{
    // With a frame cursor both flags stay false, so the cursor row keeps ordinary row colours.
    const bool cursorHere = input.cursorRow && input.viewActive && !input.frameCursor;
    const bool cursorInactive = input.cursorRow && !input.viewActive && !input.frameCursor;
    TColumnCellColors colors;
    if (cursorHere)
        colors.background = palette.cursor;
    else if (cursorInactive && palette.useInactiveSelColor)
        colors.background = palette.inactiveCursor;
    else
        colors.background = input.gridRow % 2 != 0 ? palette.background : palette.background2;

    // A file without a colour of its own falls back to the palette's text colour, just as when
    // overcolor is off.
    colors.text = palette.overcolor ? input.fileTextColor : framework::kColorDefault;
    if (colors.text == framework::kColorDefault || colors.text == framework::kColorNone)
        colors.text = palette.text;

    const bool inactiveColors = !input.viewActive && palette.useInactiveSelColor;
    if (input.selected)
    {
        if (palette.useInvertedSelection)
        {
            // A cursor background already chosen is kept, and only the text shows the selection.
            // The cursor text is resolved to RGB first because the contrast is worked out per
            // channel.
            if (cursorHere || (cursorInactive && palette.useInactiveSelColor))
                colors.text = ColumnsContrastColor(foundation::ColorToRgbValue(palette.cursorText));
            else
            {
                colors.background = inactiveColors ? palette.inactiveMark : palette.mark;
                colors.text = palette.background;
            }
        }
        else
            colors.text = inactiveColors ? palette.inactiveMark : palette.mark;
    }
    else if (cursorHere)
        colors.text = palette.cursorText;

    // The adjustment must precede the shading, since the lightness test looks at the adjusted
    // background. That test runs once, before either colour changes, so text and background shift
    // in the same direction.
    if (adjust)
        colors.background = adjust(colors.background);
    if (input.recentlyUpdatedPct > 0)
    {
        const bool light = foundation::IsColorLight(colors.background);
        const auto shade = [&](framework::Color color)
        {
            return light ? foundation::LightenColor(color, input.recentlyUpdatedPct)
                         : foundation::DarkenColor(color, input.recentlyUpdatedPct);
        };
        colors.text = shade(colors.text);
        colors.background = shade(colors.background);
    }
    return colors;
}

// Even pens get one pixel more than half their width: 2 gives 2, 3 gives 1, 4 gives 3.
int32_t FrameCursorInset(int32_t penWidth) noexcept
{
    if (penWidth <= 1)
        return 0;
    return penWidth % 2 != 0 ? penWidth / 2 : penWidth / 2 + 1;
}

std::vector<TFrameLine> FrameCursorLines(const framework::Rect& cell, int32_t penWidth, FrameCellPosition position)
{
    const int32_t h = FrameCursorInset(penWidth);
    const int32_t left = cell.left;
    const int32_t top = cell.top;
    const int32_t right = cell.right;
    const int32_t bottom = cell.bottom;
    switch (position)
    {
    case FrameCellPosition::First:
        return {{{left + 1, top + h}, {right, top + h}},
                {{left + 1, bottom - 1 - h}, {right, bottom - 1 - h}},
                {{left + h, top + h}, {left + h, bottom - h - 1}}};
    case FrameCellPosition::Middle:
        return {{{left, top + h}, {right, top + h}}, {{left, bottom - 1 - h}, {right, bottom - 1 - h}}};
    case FrameCellPosition::Last:
        return {{{left, top + h}, {right - h - 1, top + h}},
                {{left, bottom - 1 - h}, {right - h - 1, bottom - 1 - h}},
                {{right - h - 1, top + h}, {right - h - 1, bottom - h - 1}}};
    }
    return {};
}

namespace
{

struct Extent
{
    int32_t column = 0;
    int32_t cellRight = 0;
    int32_t left = 0;
    int32_t right = 0;
};

Extent TextExtentOf(const std::vector<TExtendedCell>& row, int32_t column, int32_t iconWidth, bool cut)
{
    const TExtendedCell& cell = row[static_cast<size_t>(column)];
    const int32_t width = cell.textWidth + 6 + (column == 0 ? iconWidth : 0);
    Extent extent{column, cell.right, cell.left, cell.left + width};
    if (column == 0 || cell.align == CellTextAlign::Left)
        return extent;
    if (cell.align == CellTextAlign::Right)
    {
        extent.left = cell.right - width;
        extent.right = cell.right;
        return extent;
    }
    const int32_t start = (cell.left + cell.right - width) / 2;
    if (start < cell.left && cut)
    {
        extent.left = cell.left;
        extent.right = cell.right;
    }
    else
    {
        extent.left = start;
        extent.right = start + width;
    }
    return extent;
}

// The nearest column from `column` in `step` direction whose text is not empty and whose cell has a
// width.
std::optional<Extent> Neighbour(const std::vector<TExtendedCell>& row, int32_t column, int step, int32_t iconWidth,
                                bool cut)
{
    // The search ends at the first text found, so texts beyond it are not considered. The step
    // must not be 0.
    for (int32_t i = column + step; i >= 0 && i < static_cast<int32_t>(row.size()); i += step)
    {
        const TExtendedCell& cell = row[static_cast<size_t>(i)];
        if (!cell.empty && cell.right > cell.left)
            return TextExtentOf(row, i, iconWidth, cut);
    }
    return std::nullopt;
}

// Two texts that would overlap share the room between them.
void SettleOverlap(Extent& a, Extent& b, bool cut)
{
    // `a` must be the left text. With `a`'s cell ending at 100: ends 130 and start 80 both become
    // 100; an end of 90 and start 80 move `b` to 90; an end of 130 and start 110 cut `a` to 110.
    if (!cut || a.right <= b.left)
        return;
    if (b.left < a.cellRight && a.right > a.cellRight)
        a.right = b.left = a.cellRight;
    else if (a.right <= a.cellRight)
        b.left = a.right;
    else
        a.right = b.left;
}

} // namespace

std::vector<TExtendedDraw> ExtendedCellDraws(const std::vector<TExtendedCell>& row, int32_t column, int32_t iconWidth,
                                             bool cutTextToColumnWidth)
{
    std::vector<TExtendedDraw> draws;
    if (column < 0 || column >= static_cast<int32_t>(row.size()))
        return draws;
    const TExtendedCell& cell = row[static_cast<size_t>(column)];
    std::optional<Extent> left = Neighbour(row, column, -1, iconWidth, cutTextToColumnWidth);
    std::optional<Extent> right = Neighbour(row, column, 1, iconWidth, cutTextToColumnWidth);
    const auto drawLeft = [&](const Extent& extent)
    {
        if (extent.right > cell.left)
            draws.push_back({extent.column, extent.left, extent.right});
    };
    const auto drawRight = [&](const Extent& extent)
    {
        if (extent.left < cell.right)
            draws.push_back({extent.column, extent.left, extent.right});
    };
    // An empty cell can be crossed from both sides, so the two neighbours are settled against each
    // other instead of against a text here.
    if (cell.empty)
    {
        if (left && right)
            SettleOverlap(*left, *right, cutTextToColumnWidth);
        if (left)
            drawLeft(*left);
        if (right)
            drawRight(*right);
        return draws;
    }
    // The own extent is settled with the left neighbour first, and the right one then meets the
    // already shortened result. It is pushed last, after both neighbours.
    Extent own = TextExtentOf(row, column, iconWidth, cutTextToColumnWidth);
    if (left)
    {
        SettleOverlap(*left, own, cutTextToColumnWidth);
        drawLeft(*left);
    }
    if (right)
    {
        SettleOverlap(own, *right, cutTextToColumnWidth);
        drawRight(*right);
    }
    draws.push_back({own.column, own.left, own.right});
    return draws;
}

AutoScrollStep TAutoScrollState::Step(int32_t y, int32_t rowHeight, int32_t clientHeight, uint64_t now) noexcept
{
    AutoScrollStep step;
    // The top zone is tested first and wins if the zones overlap. Scrolling down also needs the
    // pointer more than one pixel below the press, so a press on the bottom row doesn't scroll by
    // itself.
    if (y < rowHeight)
        step = AutoScrollStep::LineUp;
    else if (y > clientHeight - rowHeight && MouseDownY < y - 1)
        step = AutoScrollStep::LineDown;
    else
        return AutoScrollStep::Stop;
    // Zero means unset, so the first two calls in a zone only record ticks. With calls every 60 ms
    // from 1000, ticks 1000 and 1060 are stored, 1120 and 1180 wait, and 1240 scrolls, being over
    // 200 past entry and over 50 past the last tick.
    if (ScrollZoneEnterTick == 0)
    {
        ScrollZoneEnterTick = now;
        return AutoScrollStep::Wait;
    }
    if (LastAutoScrollTick == 0)
    {
        LastAutoScrollTick = now;
        return AutoScrollStep::Wait;
    }
    if (now - ScrollZoneEnterTick <= 200 || now - LastAutoScrollTick <= 50)
        return AutoScrollStep::Wait;
    LastAutoScrollTick = now;
    // Once scrolling down has begun, the press position no longer holds it back.
    if (step == AutoScrollStep::LineDown)
        MouseDownY = -1;
    return step;
}

} // namespace fileviews
