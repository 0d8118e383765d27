// Whether the system's window colour is dark: the one question the colour themes ask of the system.
#pragma once

#include <cstdint>
#include <functional>

namespace config
{

// Colour values: 0x00BBGGRR for RGB, 0x80000000 + n for system colour n, kDefaultColor for "the
// control's own colour".
using TColor = int32_t;
constexpr TColor kDefaultColor = 0x20000000;
constexpr TColor kSystemColorBase = static_cast<TColor>(0x80000000u);

constexpr TColor Rgb(int red, int green, int blue) noexcept
{
    return static_cast<TColor>(static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
                               (static_cast<uint32_t>(blue) << 16));
}

constexpr TColor SystemColor(int index) noexcept
{
    return static_cast<TColor>(0x80000000u + static_cast<uint32_t>(index));
}

// True when the RGB colour is not light: (0.299 R + 0.587 G + 0.114 B) / 255 is not above 0.5.
bool IsRgbDark(uint32_t rgb) noexcept;

// Asked afresh at every call. On Windows it reads the system's window colour (colour 5) unless a
// query was set; natively the answer is "light" unless a query was set.
bool IsWindowColorDark();
// Replaces the system query (tests, or a forced theme); an empty function restores it.
void SetWindowColorDarkQuery(std::function<bool()> query);

} // namespace config
