// The portable anymap formats: PBM, PGM and PPM in their ASCII and binary forms (P1 to P6), read
// through a small buffer of our own. A damaged or hostile file raises before it can cost memory.
#pragma once

#include "viewer/images/Pixels.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rtl
{
class TStream;
}

namespace viewer
{

// At least 3 bytes: "P", a digit 1 to 7, and a blank.
bool IsPnm(std::string_view head);

// The picture in 16 bits a channel, red, green, blue for each pixel, rows top-down.
struct TPnmImage
{
    int width = 0;
    int height = 0;
    std::vector<uint16_t> rgb;
};

// Raises rtl::Exception "Not a valid PNM image.", "Unknown PNM subtype : c" or "Invalid PNM header
// data" (also for pictures above 2^28 pixels), rtl::EReadError when the data ends early, and
// rtl::EConvertError for a malformed number.
TPnmImage ReadPnmImage(rtl::TStream& stream);
// The same as opaque 32-bit pixels, each channel its 16-bit value's high byte.
TPixels ReadPnm(rtl::TStream& stream);

} // namespace viewer
