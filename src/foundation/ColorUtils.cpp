/*
 * Computes lighter, darker and contrasting colours channel by channel. Each colour first goes
 * through ColorToRgbValue, and EachChannel applies a formula to its three low bytes, clamps them
 * and puts them together again.
 */
#include "foundation/ColorUtils.h"

#include <algorithm>
#include <cstdint>

namespace foundation
{

namespace
{

int Channel(TColor rgb, int index)
{
    return static_cast<int>((rgb >> (8 * index)) & 0xFF);
}

// A channel kept to one byte. Clamped, not wrapped: 150 % of a light grey stays white, not dark.
TColor Clamp(int64_t value)
{
    return static_cast<TColor>(std::clamp<int64_t>(value, 0, 255));
}

template <class F> TColor EachChannel(TColor color, F change)
{
    const TColor rgb = ColorToRgbValue(color);
    // Bits above the three channels stay zero in the result.
    TColor result = 0;
    for (int i = 0; i < 3; ++i)
        result |= Clamp(change(static_cast<int64_t>(Channel(rgb, i)))) << (8 * i);
    return result;
}

// MulDiv's rounding: to the nearest, halves away from zero.
int64_t MulDiv(int64_t value, int64_t numerator, int64_t denominator)
{
    const int64_t product = value * numerator;
    const int64_t half = denominator / 2;
    return product >= 0 ? (product + half) / denominator : (product - half) / denominator;
}

} // namespace

bool IsColorLight(TColor color)
{
    const TColor rgb = ColorToRgbValue(color);
    // Weighted brightness from 0 to 1: a grey of 128 gives about 0.502 and is light, 127 gives
    // about 0.498 and is not.
    return (0.299 * Channel(rgb, 0) + 0.587 * Channel(rgb, 1) + 0.114 * Channel(rgb, 2)) / 255 > 0.5;
}

TColor MultiplyColor(TColor color, int percent)
{
    // The division truncates: 201 at 50 % becomes 100.
    return EachChannel(color, [percent](int64_t c) { return c * percent / 100; });
}

TColor DarkenColor(TColor color, int percent)
{
    // Takes away a share of the channel: 200 at 25 % becomes 150.
    return EachChannel(color, [percent](int64_t c) { return c - MulDiv(c, percent, 100); });
}

TColor LightenColor(TColor color, int percent)
{
    // Closes a share of the gap to 255: 200 at 20 % gains 11 and becomes 211.
    return EachChannel(color, [percent](int64_t c) { return c + MulDiv(255 - c, percent, 100); });
}

TColor ContrastColor(TColor color, int percent)
{
    return IsColorLight(color) ? DarkenColor(color, percent) : LightenColor(color, percent);
}

} // namespace foundation
