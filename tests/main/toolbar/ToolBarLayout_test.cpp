/*
 * Runs LayoutToolBar over a table of bars and compares the rectangles, width and height it returns
 * with worked-out values. Small helpers build plain buttons, dividers and captioned buttons, so a
 * case shows just the sizes that matter to it. The loop uses EXPECT checks tagged with the case's
 * name, so a failing bar does not hide those after it.
 */
#include "main/toolbar/ToolBarLayout.h"

#include <gtest/gtest.h>

namespace toolbar
{
namespace
{

ToolLayoutButton Button()
{
    return {};
}
ToolLayoutButton Divider(int style)
{
    return {ToolLayoutKind::Divider, style};
}
// The zeros leave the style and the wished size unset, so caption and glyph decide the width: 40
// and 16 give 72, which is 16 more than their sum.
ToolLayoutButton Captioned(int captionWidth, int glyphWidth)
{
    return {ToolLayoutKind::Button, 0, 0, 0, captionWidth, 14, glyphWidth};
}

TEST(ToolBarLayout, RulesForSizesRowsAndDividers)
{
    // Rectangles stand in button order as left, top, width, height; a divider that takes no space
    // still has its entry.
    struct Case
    {
        const char* name;
        std::vector<ToolLayoutButton> buttons;
        ToolBarLayoutOptions options;
        std::vector<ToolLayoutRect> rects;
        int width;
        int height;
    };
    const ToolBarLayoutOptions wide{23, 22, true, false, false, 500};
    const ToolBarLayoutOptions narrow{23, 22, true, false, false, 50};
    // At width 50 two buttons end at 46 and a third would reach 69, so it wraps. In the vertical
    // bar 22 + 5 + 22 makes 49 and another 22 would pass 60, so a column begins at 23.
    const std::vector<Case> cases{
        {"dividers: thin, gap of a button, row break of nothing",
         {Button(), Divider(0), Button(), Divider(1), Button()},
         wide,
         {{0, 0, 23, 22}, {23, 0, 5, 22}, {28, 0, 23, 22}, {51, 0, 23, 22}, {74, 0, 23, 22}},
         97,
         22},
        {"a style-2 divider in a wide bar begins a row",
         {Button(), Divider(2), Button()},
         wide,
         {{0, 0, 23, 22}, {0, 22, 0, 22}, {0, 22, 23, 22}},
         23,
         44},
        {"a style-2 divider at a row's start begins none",
         {Divider(2), Button()},
         wide,
         {{0, 0, 0, 22}, {0, 0, 23, 22}},
         23,
         22},
        {"wrapping at the bar's width",
         {Button(), Button(), Button()},
         narrow,
         {{0, 0, 23, 22}, {23, 0, 23, 22}, {0, 22, 23, 22}},
         46,
         44},
        {"no wrapping without the option",
         {Button(), Button(), Button()},
         {23, 22, false, false, false, 50},
         {{0, 0, 23, 22}, {23, 0, 23, 22}, {46, 0, 23, 22}},
         69,
         22},
        {"a caption widens its button; the largest wish sets every height",
         {Captioned(40, 16), {ToolLayoutKind::Button, 0, 30, 28}},
         wide,
         {{0, 0, 72, 28}, {72, 0, 30, 28}},
         102,
         28},
        {"dividers as buttons",
         {Button(), Divider(0), Divider(2)},
         {23, 22, true, false, true, 500},
         {{0, 0, 23, 22}, {23, 0, 23, 22}, {0, 22, 23, 22}},
         46,
         44},
        {"fixed sizes follow the density",
         {Divider(0), Captioned(40, 24)},
         {35, 33, true, false, false, 500, 144},
         {{0, 0, 7, 33}, {7, 0, 88, 33}},
         95,
         33},
        {"a vertical bar swaps rows and columns",
         {Button(), Divider(0), Button(), Button()},
         {23, 22, true, true, false, 60},
         {{0, 0, 23, 22}, {0, 22, 23, 5}, {0, 27, 23, 22}, {23, 0, 23, 22}},
         46,
         49},
    };
    for (const Case& c : cases)
    {
        const ToolBarLayoutResult result = LayoutToolBar(c.buttons, c.options);
        EXPECT_EQ(result.rects, c.rects) << c.name;
        EXPECT_EQ(result.width, c.width) << c.name;
        EXPECT_EQ(result.height, c.height) << c.name;
    }
}

} // namespace
} // namespace toolbar
