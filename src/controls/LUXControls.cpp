#include "controls/LUXControls.h"

namespace controls
{

using namespace framework;

bool KeepLabelsAsTallAsTheirControls(Control& container)
{
    bool changed = false;
    for (Control* child : container.Controls())
    {
        if (dynamic_cast<Label*>(child) || !(child->GetAnchors() & AnchorTop))
            continue;
        auto* label = dynamic_cast<Label*>(child->GetAnchorSide(Side::Top).control);
        if (!label || label->Parent() != &container)
            continue;
        if (label->GetConstraints().minHeight != child->Height())
        {
            label->GetConstraints().minHeight = child->Height();
            changed = true;
        }
    }
    return changed;
}

// After the children took their sizes; a change lays the form out once more, which finds the same
// heights.
void TLUXPanel::ApplyLayout()
{
    Panel::ApplyLayout();
    if (!GetAutoSize())
        return;
    if (KeepLabelsAsTallAsTheirControls(*this))
        LayoutChanged();
    if (onAutoSize)
        onAutoSize(*this);
}

void TLUXGroupBox::ApplyLayout()
{
    GroupBox::ApplyLayout();
    if (!GetAutoSize())
        return;
    if (KeepLabelsAsTallAsTheirControls(*this))
        LayoutChanged();
    if (onAutoSize)
        onAutoSize(*this);
}

} // namespace controls
