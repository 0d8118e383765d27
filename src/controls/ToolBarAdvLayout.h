// Where a wrapping tool bar puts its buttons: in rows left to right or right to left, or in columns
// when the bar stands upright, starting a new row or column where the next button would pass the
// edge. A pure table over the buttons' sizes, so that every flow is tested without a window.
#pragma once

#include "platform/framework/Geometry.h"

#include <vector>

namespace controls
{

struct ToolBarAdvButton
{
    int width = 0;
    int height = 0;
    bool visible = true;
};

struct ToolBarAdvInput
{
    bool vertical = false;
    bool rightToLeft = false; // followed only by horizontal bars
    bool wrapable = true;
    int buttonWidth = 23;
    int buttonHeight = 22;
    // The client rectangle with the available extent as its width (horizontal) or height (vertical),
    // and the same rectangle less the bar's borders.
    framework::Rect client;
    framework::Rect adjusted;
    std::vector<ToolBarAdvButton> buttons;
};

struct ToolBarAdvLayout
{
    // The top-left corner of each button's cell; invisible buttons keep {0, 0} and count nowhere.
    std::vector<framework::Point> positions;
    framework::Size needed;
};

ToolBarAdvLayout LayOutToolBarAdv(const ToolBarAdvInput& input);

} // namespace controls
