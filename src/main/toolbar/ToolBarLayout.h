// Where a tool bar's buttons go: rows of equal height, wrapping, dividers and vertical bars. Pure
// arithmetic over the sizes the buttons report, so the rules are tested without windows.
#pragma once

#include <vector>

namespace toolbar
{

enum class ToolLayoutKind
{
    Button,
    Divider,
};

struct ToolLayoutButton
{
    ToolLayoutKind kind = ToolLayoutKind::Button;
    int dividerStyle = 0;
    // The button's own wish (glyph and frame).
    int preferredWidth = 0;
    int preferredHeight = 0;
    // Of a non-empty caption the button shows; 0 when it shows none.
    int captionWidth = 0;
    int captionHeight = 0;
    int glyphWidth = 0;
};

struct ToolBarLayoutOptions
{
    int buttonWidth = 23;
    int buttonHeight = 22;
    bool wrap = false;
    bool vertical = false;
    bool showDividerAsButton = false;
    // The bar's width (a vertical bar: its height) that rows wrap at.
    int extent = 0;
    // The fixed sizes (a thin divider, the room around a caption) are pixels at 96 per inch.
    int dpi = 96;
};

struct ToolLayoutRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ToolLayoutRect&) const = default;
};

struct ToolBarLayoutResult
{
    std::vector<ToolLayoutRect> rects;
    int buttonWidth = 0;
    int buttonHeight = 0;
    // The size the buttons take, wrapped at the extent: the bar's preferred size.
    int width = 0;
    int height = 0;
};

ToolBarLayoutResult LayoutToolBar(const std::vector<ToolLayoutButton>& buttons, const ToolBarLayoutOptions& options);

} // namespace toolbar
