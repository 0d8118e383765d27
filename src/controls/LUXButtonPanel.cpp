#include "controls/LUXButtonPanel.h"

#include <algorithm>
#include <vector>

namespace controls
{

using namespace framework;

TLUXButtonPanel::TLUXButtonPanel()
{
    SetAutoSize(true);
}

bool TLUXButtonPanel::EqualizeButtons()
{
    if (!GetAutoSize() || (!m_sameWidth && !m_sameHeight))
        return false;
    std::vector<ButtonControl*> buttons;
    int width = 0;
    int height = 0;
    for (Control* child : Controls())
        if (auto* button = dynamic_cast<ButtonControl*>(child))
        {
            buttons.push_back(button);
            width = std::max(width, button->Width());
            height = std::max(height, button->Height());
        }
    bool changed = false;
    for (ButtonControl* button : buttons)
    {
        Constraints& constraints = button->GetConstraints();
        if (m_sameWidth && constraints.minWidth != width)
        {
            constraints.minWidth = width;
            changed = true;
        }
        if (m_sameHeight && constraints.minHeight != height)
        {
            constraints.minHeight = height;
            changed = true;
        }
    }
    return changed;
}

void TLUXButtonPanel::ApplyLayout()
{
    Panel::ApplyLayout();
    // After the buttons took their own sizes; a change lays the form out once more, and the second
    // pass finds the same sizes.
    if (EqualizeButtons())
        LayoutChanged();
}

} // namespace controls
