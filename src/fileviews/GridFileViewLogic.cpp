/*
 * Computes wheel notches, cell colours and shortened names from plain values, so that a grid view
 * supplies only the theme, the state of the cell and a way to measure text. Both fitting functions
 * return a text that fits unchanged; otherwise they reserve the suffix's width, get a count of
 * code points from CharsFittingWidth and turn it into bytes for the cut. Only the wheel sums live
 * on between calls.
 */
#include "fileviews/GridFileViewLogic.h"

#include "foundation/ColorUtils.h"

namespace fileviews
{

int32_t TWheelAccumulator::Accumulate(bool vertical, int32_t delta) noexcept
{
    // Each axis has its own sum, so sideways movement never adds to a vertical notch.
    int32_t& sum = m_sums[vertical ? 1 : 0];
    if ((delta > 0 && sum < 0) || (delta < 0 && sum > 0))
        sum = 0;
    sum += delta;
    const int32_t notch = sum >= 120 ? 120 : sum <= -120 ? -120 : 0;
    // The rest is kept for the next event: deltas of 50, 50 and 50 return 0, 0 and 120 and leave
    // 30. A single 360 returns 120 and leaves 240 to be paid out by later events.
    sum -= notch;
    return notch;
}

namespace
{

bool NotComputed(framework::Color color) noexcept
{
    return color == framework::kColorNone || color == static_cast<framework::Color>(-1);
}

framework::Color Inverted(framework::Color color) noexcept
{
    return foundation::ColorToRgbValue(color) ^ 0x00FFFFFFu;
}

bool IsLight(framework::Color color) noexcept
{
    const framework::Color rgb = foundation::ColorToRgbValue(color);
    // Green weighs most: pure green gives 0.587 and counts as light, pure red gives 0.299 and
    // counts as dark.
    return (0.299 * framework::RedOf(rgb) + 0.587 * framework::GreenOf(rgb) + 0.114 * framework::BlueOf(rgb)) / 255 >
           0.5;
}

// The byte length of the first `count` code points.
size_t CodePointsLength(std::string_view text, int32_t count)
{
    size_t i = 0;
    for (; i < text.size() && count > 0; --count)
    {
        ++i;
        // Bytes of the form 10xxxxxx continue a UTF-8 character; stepping over them keeps a cut
        // from splitting one.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

std::string FitWithSuffix(std::string_view text, int32_t width, const TTextWidthFunction& measure,
                          const std::string& suffix)
{
    if (measure(text) <= width)
        return std::string(text);
    // When the suffix alone is wider than the cell, the remaining width is negative, no character
    // fits and the result is just the suffix.
    const int32_t fitting = CharsFittingWidth(text, width - measure(suffix), measure);
    return std::string(text.substr(0, CodePointsLength(text, fitting))) + suffix;
}

} // namespace

TCellColors PrepareCellColors(const TCellColorInput& input, const TFilePanelCellColors& theme,
                              const std::function<framework::Color(framework::Color)>& viewBackground)
{
    // With a frame cursor both cursor cases below are false, so the cell is coloured like its
    // neighbours.
    const bool atCursor = input.isCurrentCell && !input.useFrameCursor;
    const bool activeCursor = atCursor && input.viewActive;
    const bool inactiveCursor = atCursor && !input.viewActive;
    const bool inactiveColors = !input.viewActive && input.useInactiveSelColor;
    TCellColors colors;
    if (activeCursor)
        colors.background = theme.cursor;
    else if (inactiveCursor && input.useInactiveSelColor)
        colors.background = theme.inactiveCursor;
    else
        colors.background = input.row % 2 == 1 ? theme.background : theme.alternateBackground;
    colors.text = NotComputed(input.fileTextColor) ? theme.text : input.fileTextColor;
    const framework::Color mark = inactiveColors ? theme.inactiveMark : theme.mark;
    if (input.selected)
    {
        if (!input.useInvertedSelection)
            colors.text = mark;
        else if (activeCursor || (inactiveCursor && input.useInactiveSelColor))
            colors.text = Inverted(theme.cursorText);
        else
        {
            // Away from a filled cursor, inverted selection swaps the roles: the mark colour fills
            // the cell and the panel background becomes the text colour.
            colors.background = mark;
            colors.text = theme.background;
        }
    }
    else if (activeCursor)
        colors.text = theme.cursorText;
    // This runs before the highlight, because the choice between lightening and darkening depends
    // on the background as the view finally wants it.
    if (viewBackground)
        colors.background = viewBackground(colors.background);
    if (input.highlightPercent > 0)
    {
        const bool light = IsLight(colors.background);
        const auto shade = [&](framework::Color color)
        {
            return light ? foundation::LightenColor(color, input.highlightPercent)
                         : foundation::DarkenColor(color, input.highlightPercent);
        };
        colors.text = shade(colors.text);
        colors.background = shade(colors.background);
    }
    return colors;
}

int32_t CharsFittingWidth(std::string_view text, int32_t width, const TTextWidthFunction& measure)
{
    // Widths grow with every character, so the longest fitting head is found by halving.
    int32_t low = 0;
    int32_t high = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++high;
    while (low < high)
    {
        // Rounding up is needed for the loop to end: with low 3 and high 4, rounding down would
        // test 3 again and set low to 3 for ever.
        const int32_t middle = (low + high + 1) / 2;
        if (measure(text.substr(0, CodePointsLength(text, middle))) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::string FitFileName(std::string_view text, int32_t width, const TTextWidthFunction& measure, bool isDirectory,
                        bool dirBrackets, std::string_view folderPostfix)
{
    std::string suffix = "..";
    if (dirBrackets && isDirectory)
        suffix += folderPostfix;
    return FitWithSuffix(text, width, measure, suffix);
}

std::string FitOtherCellText(std::string_view text, int32_t width, const TTextWidthFunction& measure)
{
    return FitWithSuffix(text, width, measure, "..");
}

} // namespace fileviews
