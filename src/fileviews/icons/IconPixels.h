// Pixel work on 32-bit pictures with premultiplied alpha, portable so that it is tested natively:
// Hermite resampling (support 1.0, widened when shrinking) and scaling of the alpha channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fileviews::icons
{

struct TPixels
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> data; // rows top-down, 0xAARRGGBB premultiplied
};

// A `width` x `height` copy of `source`; an empty source gives an empty result.
TPixels ResampleHermite(const TPixels& source, int width, int height);
// Multiplies every channel (premultiplied, so colour too) by `factor` in 0..1.
void ScaleAlpha(uint32_t* pixels, size_t count, double factor);

} // namespace fileviews::icons
