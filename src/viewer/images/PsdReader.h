// The composite picture of a Photoshop document: the merged image a PSD file keeps after its layers,
// in RGB or greyscale, 8 or 16 bits a channel, raw or PackBits-compressed. Every size and offset is
// checked against the file before memory is taken for it.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "viewer/images/Pixels.h"

#include <string_view>

namespace rtl
{
class TStream;
}

namespace viewer
{

RTL_DECLARE_EXCEPTION(EPsdError, rtl::Exception);

// At least 6 bytes: "8BPS" and version 1.
bool IsPsd(std::string_view head);

// The composite as 32-bit pixels (premultiplied; a fourth RGB channel or a second grey channel is
// the transparency, 16-bit samples give the nearest 8-bit value). Raises EPsdError naming what is wrong for
// a damaged, truncated or unsupported file (large-document format, other colour modes and depths,
// more than 2^28 pixels), whatever the stream's size.
TPixels ReadPsd(rtl::TStream& stream);

} // namespace viewer
