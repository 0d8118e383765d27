// Colour arithmetic the windows share: whether a colour is light, and darker, lighter and
// contrasting shades, channel by channel on the colour's RGB value.
#pragma once

#include <cstdint>

namespace foundation
{

// The framework's colour values: 0x00BBGGRR, system colours 0x80000000 + n, the default colour.
using TColor = uint32_t;

// The RGB value of a colour: system colours as the system paints them (none natively: black).
TColor ColorToRgbValue(TColor color);

bool IsColorLight(TColor color);
// Each channel times percent / 100, clamped to 0..255 for any percent.
TColor MultiplyColor(TColor color, int percent);
// Each channel less (or plus, towards 255) percent of its distance, clamped to 0..255.
TColor DarkenColor(TColor color, int percent);
TColor LightenColor(TColor color, int percent);
// Darker for a light colour, lighter otherwise.
TColor ContrastColor(TColor color, int percent);

} // namespace foundation
