// Scaling a picture with a separable filter in two passes, horizontal then vertical, with the weights
// worked out once per destination column and row. Every caller of the program uses "Hermite".
#pragma once

#include "viewer/images/Pixels.h"

#include <array>
#include <string_view>

namespace viewer
{

using TFilterProc = float (*)(float x);

struct TResampleFilter
{
    std::string_view name;
    TFilterProc filter;
    float support;
};

// Box, Triangle, Hermite, Bell, B-Spline, Lanczos3 and Mitchell, in that order.
extern const std::array<TResampleFilter, 7> ResampleFilters;
float HermiteFilter(float x);

// Replaces `destination` with `source` scaled to the destination's width and height. Raises
// rtl::Exception "Source bitmap too small" for a source without pixels; the destination stays then.
void ResampleBitmap(const TPixels& source, TPixels& destination, TFilterProc filter, float support);
// The source scaled to `width` x `height` with "Hermite".
TPixels ResampleHermite(const TPixels& source, int width, int height);

} // namespace viewer
