// The change signature of real controls: each control's run-time class by its exact type, its state
// read for the folding of OptionsSignatures, and the walk over a page's owner tree.
#pragma once

#include "options/OptionsSignatures.h"

#include <string_view>

namespace framework
{
class Component;
}

namespace options
{

// "TCheckBox" for exactly a framework::CheckBox; empty for a class the signatures do not fold,
// a derived class included.
std::string_view RunTimeClassName(const framework::Component& component);

uint32_t ControlSignature(const framework::Component& control, uint32_t seed);
uint32_t ControlTreeSignature(const framework::Component& control, uint32_t seed);

} // namespace options
