/*
 * Sets the panel's width from its text before passing on to the base class; the index is checked
 * before the lookup.
 */
#include "controls/LUXStatusBar.h"

namespace controls
{

void TLUXStatusBar::InvalidatePanelText(size_t index)
{
    if (index < Panels().size() && !Panels()[index].text.empty())
        SetPanelWidth(index, MeasureText("WW" + Panels()[index].text, framework::TextSingleLine).width);
    framework::StatusBar::InvalidatePanelText(index);
}

} // namespace controls
