// How the highlighters page shows an element's values in its boxes and stores them back.
#pragma once

#include "platform/framework/Color.h"

#include <string>
#include <string_view>

namespace options
{

// An element keeps "no colour" as kColorNone; the colour boxes show it as their default entry.
framework::Color ShownElementColor(framework::Color stored) noexcept;
framework::Color StoredElementColor(framework::Color shown) noexcept;
// Whether a colour box's colour is a real one (its check box ticked).
bool IsRealElementColor(framework::Color shown) noexcept;

// "L (a;b)|a;b": the language's filter for the extensions typed.
std::string HighlighterFilterOf(std::string_view language, std::string_view extensions);
// What the extension field shows: the filter after its first "|" (nothing without one).
std::string FilterExtensionsOf(std::string_view filter);

// The edges box offers "Around", "Bottom" and "Left"; an element's edges take the four values none 0,
// around 1, bottom 2, left 3. Item i stands for value i + 1, so that every item means what it says;
// "none" selects no item, and no selection stores "around", the editor's own default.
int FrameEdgesItemOf(int edges) noexcept;
int FrameEdgesOfItem(int item) noexcept;

} // namespace options
