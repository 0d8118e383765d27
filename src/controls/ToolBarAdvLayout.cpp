#include "controls/ToolBarAdvLayout.h"

#include <algorithm>

namespace controls
{

using framework::Point;
using framework::Rect;

ToolBarAdvLayout LayOutToolBarAdv(const ToolBarAdvInput& input)
{
    ToolBarAdvLayout layout;
    layout.positions.resize(input.buttons.size());
    const Rect& adjusted = input.adjusted;
    const bool leftToRight = input.vertical || !input.rightToLeft;
    const int rightBorder = input.client.right - adjusted.right;
    const int bottomBorder = input.client.bottom - adjusted.bottom;
    int x = leftToRight ? adjusted.left : adjusted.right;
    int y = adjusted.top;
    bool firstOfRow = true;
    for (size_t i = 0; i < input.buttons.size(); ++i)
    {
        const ToolBarAdvButton& button = input.buttons[i];
        if (!button.visible)
            continue;
        Rect cell;
        if (input.vertical)
        {
            cell = Rect::FromBounds(x, y, input.buttonWidth, button.height);
            if (input.wrapable && cell.top != adjusted.top && cell.bottom > adjusted.bottom)
                cell = Rect::FromBounds(cell.left + input.buttonWidth, adjusted.top, input.buttonWidth, button.height);
        }
        else if (leftToRight)
        {
            cell = Rect::FromBounds(x, y, button.width, input.buttonHeight);
            if (input.wrapable && !firstOfRow && cell.right > adjusted.right)
                cell = Rect::FromBounds(adjusted.left, y + input.buttonHeight, button.width, input.buttonHeight);
        }
        else
        {
            cell = Rect::FromBounds(x - button.width, y, button.width, input.buttonHeight);
            if (input.wrapable && !firstOfRow && cell.left < adjusted.left)
                cell = Rect::FromBounds(adjusted.right - button.width, y + input.buttonHeight, button.width,
                                        input.buttonHeight);
        }
        firstOfRow = false;
        x = cell.left;
        y = cell.top;
        layout.positions[i] = {x, y};
        if (leftToRight)
            layout.needed.width = std::max(layout.needed.width, x + button.width + rightBorder);
        else
            layout.needed.width = std::max(layout.needed.width, adjusted.right + adjusted.left + rightBorder - x);
        layout.needed.height = std::max(layout.needed.height, y + button.height + bottomBorder);
        if (input.vertical)
            y += button.height;
        else if (leftToRight)
            x += button.width;
    }
    return layout;
}

} // namespace controls
