/*
 * Rotates, flips and fades a picture for the caller, who sees the result in the same TPixels.
 * Flipping and fading work in place on rows stored one after another without gaps, while rotation
 * fills a second picture and moves it in.
 */
#include "viewer/images/BitmapUtilities.h"

#include <algorithm>
#include <cmath>

namespace viewer
{

void BitmapRotate(TPixels& pixels, int angle)
{
    if (angle != 90 && angle != 180 && angle != 270)
        return;
    const int w = pixels.width;
    const int h = pixels.height;
    // A quarter turn swaps the sides. With w 3 and h 2, pixel (0, 0) goes to (1, 0) at 90 degrees
    // and to (0, 2) at 270.
    TPixels turned = angle == 180 ? TPixels::Blank(w, h) : TPixels::Blank(h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t pixel = pixels.At(x, y);
            if (angle == 90)
                turned.At(h - 1 - y, x) = pixel;
            else if (angle == 180)
                turned.At(w - 1 - x, h - 1 - y) = pixel;
            else
                turned.At(y, w - 1 - x) = pixel;
        }
    pixels = std::move(turned);
}

void BitmapFlip(TPixels& pixels, FlipDirection direction)
{
    const size_t width = static_cast<size_t>(pixels.width);
    if (direction == FlipDirection::Vertical)
    {
        // Stops at half the height, since going on would swap the rows back; an odd middle row
        // stays put.
        for (int y = 0; y < pixels.height / 2; ++y)
            std::swap_ranges(pixels.data.begin() + static_cast<ptrdiff_t>(y * width),
                             pixels.data.begin() + static_cast<ptrdiff_t>((y + 1) * width),
                             pixels.data.begin() + static_cast<ptrdiff_t>((pixels.height - 1 - y) * width));
        return;
    }
    for (int y = 0; y < pixels.height; ++y)
        std::reverse(pixels.data.begin() + static_cast<ptrdiff_t>(y * width),
                     pixels.data.begin() + static_cast<ptrdiff_t>((y + 1) * width));
}

void BitmapAlpha(TPixels& pixels, float opacity)
{
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    uint8_t scaled[256];
    // One table serves all four channels. At opacity 0.5, 255 gives 127.5, stored as 128.
    for (int value = 0; value < 256; ++value)
        scaled[value] = static_cast<uint8_t>(std::nearbyint(static_cast<double>(value) * opacity));
    for (uint32_t& pixel : pixels.data)
        pixel = PixelOf(scaled[Channel(pixel, kRedShift)], scaled[Channel(pixel, kGreenShift)],
                        scaled[Channel(pixel, kBlueShift)], scaled[Channel(pixel, kAlphaShift)]);
}

} // namespace viewer
