// The picture every image routine works on: 32-bit pixels with premultiplied alpha, rows top-down,
// each pixel 0xAARRGGBB (blue first in memory, as the system's 32-bit bitmaps hold them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace viewer
{

struct TPixels
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> data;

    TPixels() = default;
    TPixels(int w, int h, std::vector<uint32_t> pixels)
        : width(w)
        , height(h)
        , data(std::move(pixels))
    {
    }
    // A `w` x `h` picture of transparent black.
    static TPixels Blank(int w, int h)
    {
        return TPixels(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0));
    }

    uint32_t& At(int x, int y) { return data[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    uint32_t At(int x, int y) const { return data[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

constexpr uint32_t PixelOf(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
{
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           blue;
}
constexpr uint8_t Channel(uint32_t pixel, int shift)
{
    return static_cast<uint8_t>(pixel >> shift);
}
constexpr int kBlueShift = 0;
constexpr int kGreenShift = 8;
constexpr int kRedShift = 16;
constexpr int kAlphaShift = 24;

} // namespace viewer
