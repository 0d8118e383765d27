/*
 * Computes one rectangle per button, in the order given, and the size of the whole bar. A first
 * pass raises the common button size to the largest wish, a second gives each button or divider
 * its own size, and a third sets them in rows. The third works along and across the row, so a
 * vertical bar uses the same code with the axes swapped.
 */
#include "main/toolbar/ToolBarLayout.h"

#include <algorithm>

namespace toolbar
{

ToolBarLayoutResult LayoutToolBar(const std::vector<ToolLayoutButton>& buttons, const ToolBarLayoutOptions& options)
{
    ToolBarLayoutResult result;
    result.buttonWidth = options.buttonWidth;
    result.buttonHeight = options.buttonHeight;
    for (const ToolLayoutButton& button : buttons)
    {
        result.buttonWidth = std::max(result.buttonWidth, button.preferredWidth);
        result.buttonHeight = std::max(result.buttonHeight, button.preferredHeight);
    }

    // Multiplying first keeps the fraction: 5 at 144 dpi is 720 / 96 = 7, while 144 / 96 alone
    // would already be cut to 1.
    const auto scaled = [&options](int pixels) { return pixels * options.dpi / 96; };
    // Sizes first, as width and height whatever the orientation.
    struct Placed
    {
        int width;
        int height;
        bool rowBreak;
    };
    std::vector<Placed> sizes;
    sizes.reserve(buttons.size());
    for (const ToolLayoutButton& button : buttons)
    {
        if (button.kind == ToolLayoutKind::Divider && !options.showDividerAsButton)
        {
            // Style 0 is a gap of 5 scaled pixels, style 2 takes no length but breaks the row, and
            // any other style (-1) is as large as a button.
            const int thin = button.dividerStyle == 0 ? scaled(5) : button.dividerStyle == 2 ? 0 : -1;
            if (thin < 0)
                sizes.push_back({result.buttonWidth, result.buttonHeight, false});
            else if (options.vertical)
                sizes.push_back({result.buttonWidth, thin, button.dividerStyle == 2});
            else
                sizes.push_back({thin, result.buttonHeight, button.dividerStyle == 2});
            continue;
        }
        Placed placed{result.buttonWidth, result.buttonHeight,
                      button.kind == ToolLayoutKind::Divider && button.dividerStyle == 2};
        if (button.captionWidth > 0)
        {
            placed.width = std::max(placed.width, button.captionWidth + button.glyphWidth + scaled(16));
            placed.height = std::max(placed.height, button.captionHeight + scaled(4));
        }
        sizes.push_back(placed);
    }

    // Then the rows (columns of a vertical bar): main runs along a row, cross across the rows.
    int main = 0;
    int cross = 0;
    int rowThickness = 0;
    int mainExtent = 0;
    for (const Placed& placed : sizes)
    {
        const int length = options.vertical ? placed.height : placed.width;
        const int thickness = options.vertical ? placed.width : placed.height;
        const bool atRowStart = main == 0;
        const bool overflows = options.wrap && main + length > options.extent;
        // The row-start test keeps a button longer than the extent from leaving an empty row
        // before it. With extent 60 and buttons 23 wide, the third would reach 69 and opens a new
        // row.
        if (!atRowStart && (placed.rowBreak || overflows))
        {
            cross += rowThickness;
            main = 0;
            rowThickness = 0;
        }
        ToolLayoutRect rect = options.vertical ? ToolLayoutRect{cross, main, placed.width, placed.height}
                                               : ToolLayoutRect{main, cross, placed.width, placed.height};
        result.rects.push_back(rect);
        main += length;
        mainExtent = std::max(mainExtent, main);
        rowThickness = std::max(rowThickness, thickness);
    }
    const int crossExtent = cross + rowThickness;
    result.width = options.vertical ? crossExtent : mainExtent;
    result.height = options.vertical ? mainExtent : crossExtent;
    return result;
}

} // namespace toolbar
