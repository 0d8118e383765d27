// Small helpers the windows share for their controls: the enabled and disabled looks, colour-box
// entries, combo-box histories, the screen's scaling, the spacing of child rows and the mouse.
#pragma once

#include "foundation/ColorUtils.h"
#include "platform/framework/ColorBox.h"
#include "platform/framework/StdControls.h"

#include <cstdint>
#include <string>

namespace foundation
{

// Selects the entry of `color` (null: nothing), adding a "$" and eight hexadecimal digits entry
// for a colour the box lacks.
void ChooseColorBoxEntry(framework::ColorBox* box, TColor color);
void SetEnabledLookColor(framework::Control& control, bool enabled);
void EnableControlWithLook(framework::Control& control, bool enabled);
// The canvas scale factor of the first form (1 without one). The system draws every window at its
// device pixels, so the factor is 1 here; densities show in FirstFormPpiScale.
double FirstFormScaleFactor();
// The first form's pixels per inch over 96; 1 without a form or at 96 and less.
double FirstFormPpiScale();
double ControlScaleFactor(const framework::Control* control);
// When `a` is taller than `b` by d, the container's vertical and top-bottom child spacing grow by d.
void GrowChildSpacing(framework::Control& container, const framework::Control& a, const framework::Control& b);
// Moves a pointer that lies outside the control to 10 pixels inside its right edge, at its middle.
void MoveMouseIntoControl(const framework::Control& control);
// Puts `text` first in the combo box's list (moved or inserted), selects it and attaches `object`
// to it; an empty text does nothing.
void AddToHistoryList(const std::string& text, framework::ComboBox& combo, intptr_t object);

} // namespace foundation
