// Our own writers of the formats that saving offers beside PNG and JPEG: Windows bitmaps, icons and
// the binary anymaps. Each takes the viewer's premultiplied pixels and returns the file's bytes.
#pragma once

#include "viewer/images/Pixels.h"

#include <span>
#include <string>

namespace viewer
{

enum class TPnmKind
{
    Bitmap, // P4: one bit a pixel, dark below half the lightness
    Grey,   // P5
    Colour, // P6
};

// 24 bits a pixel when every pixel is opaque, else 32 bits with the alpha straight. Raises
// rtl::Exception for an empty picture.
std::string EncodeBmp(const TPixels& pixels);
// One image of 32 bits with straight alpha and its mask. Raises rtl::Exception for an empty picture
// and for one beyond the format's 256 x 256 pixels.
std::string EncodeIco(const TPixels& pixels);
// An icon of several images, in their order.
std::string EncodeIco(std::span<const TPixels> images);
// Raises rtl::Exception for an empty picture.
std::string EncodePnm(const TPixels& pixels, TPnmKind kind);

} // namespace viewer
