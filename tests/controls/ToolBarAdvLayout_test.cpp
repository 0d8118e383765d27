/*
 * Checks LayOutToolBarAdv against a table of bars, comparing the position of each button and the
 * size that the bar needs. Bar builds the input of a case from the flags, rectangles and buttons
 * that differ between cases. The single test walks the table and puts the name of the case into
 * the trace, so a failure tells which bar went wrong.
 */
#include "controls/ToolBarAdvLayout.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using framework::Point;
using framework::Rect;
using framework::Size;

// The nominal button size is fixed at 24 by 22 for every case. The gap between client and adjusted
// is the border: {0, 0, 100, 30} with {2, 1, 97, 27} leaves 2 left, 1 above, 3 right and 3 below.
ToolBarAdvInput Bar(bool vertical, bool rightToLeft, bool wrapable, Rect client, Rect adjusted,
                    std::vector<ToolBarAdvButton> buttons)
{
    ToolBarAdvInput input;
    input.vertical = vertical;
    input.rightToLeft = rightToLeft;
    input.wrapable = wrapable;
    input.buttonWidth = 24;
    input.buttonHeight = 22;
    input.client = client;
    input.adjusted = adjusted;
    input.buttons = std::move(buttons);
    return input;
}

TEST(ToolBarAdvLayoutTest, FlowsAndWrapsByTheBarsOrientationAndAlignment)
{
    const ToolBarAdvButton b{24, 22, true};
    const ToolBarAdvButton wide{40, 22, true};
    const ToolBarAdvButton hidden{24, 22, false};
    struct Case
    {
        const char* name;
        ToolBarAdvInput input;
        // One entry per button, hidden ones included: a hidden button is expected at {0, 0}.
        std::vector<Point> positions;
        Size needed;
    };
    // In a bar 70 wide the third button would end at 72, so it moves to {0, 22}. From the right
    // the starts are 70 - 24 = 46 and then 22; the next would be -2 and wraps. With borders the
    // needed width is 2 + 48 + 3 = 53.
    const std::vector<Case> cases = {
        {"left to right in one row",
         Bar(false, false, true, {0, 0, 100, 30}, {0, 0, 100, 30}, {b, wide, b}),
         {{0, 0}, {24, 0}, {64, 0}},
         {88, 22}},
        {"left to right wraps the button that passes the right edge",
         Bar(false, false, true, {0, 0, 70, 30}, {0, 0, 70, 30}, {b, b, b, b}),
         {{0, 0}, {24, 0}, {0, 22}, {24, 22}},
         {48, 44}},
        {"without Wrapable one row runs past the edge",
         Bar(false, false, false, {0, 0, 70, 30}, {0, 0, 70, 30}, {b, b, b}),
         {{0, 0}, {24, 0}, {48, 0}},
         {72, 22}},
        {"a first button wider than the bar stays in its row",
         Bar(false, false, true, {0, 0, 30, 30}, {0, 0, 30, 30}, {wide, b}),
         {{0, 0}, {0, 22}},
         {40, 44}},
        {"right to left starts at the right edge and wraps back to it",
         Bar(false, true, true, {0, 0, 70, 30}, {0, 0, 70, 30}, {b, b, b}),
         {{46, 0}, {22, 0}, {46, 22}},
         {48, 44}},
        {"borders: the start inside them, the needed size with them",
         Bar(false, false, true, {0, 0, 100, 30}, {2, 1, 97, 27}, {b, b}),
         {{2, 1}, {26, 1}},
         {53, 26}},
        {"right to left with borders",
         Bar(false, true, true, {0, 0, 100, 30}, {2, 1, 97, 27}, {b, b}),
         {{73, 1}, {49, 1}},
         {53, 26}},
        {"invisible buttons take no place",
         Bar(false, false, true, {0, 0, 100, 30}, {0, 0, 100, 30}, {b, hidden, b}),
         {{0, 0}, {0, 0}, {24, 0}},
         {48, 22}},
        {"vertical stacks and wraps into the next column",
         Bar(true, true, true, {0, 0, 30, 50}, {0, 0, 30, 50}, {b, b, b}),
         {{0, 0}, {0, 22}, {24, 0}},
         {48, 44}},
        {"vertical without Wrapable stays in one column",
         Bar(true, false, false, {0, 0, 30, 50}, {0, 0, 30, 50}, {b, b, b}),
         {{0, 0}, {0, 22}, {0, 44}},
         {24, 66}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ToolBarAdvLayout layout = LayOutToolBarAdv(c.input);
        EXPECT_EQ(layout.positions, c.positions);
        EXPECT_EQ(layout.needed, c.needed);
    }
}

} // namespace
} // namespace controls
