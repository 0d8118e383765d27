// Picture files decoded into 32-bit bitmaps and bitmaps encoded as PNG or JPEG, through the system's
// imaging component. Callable on any thread: a call enters a single-threaded COM apartment for its
// length when its thread has none, and a thread that has one keeps it.
#pragma once

#include "platform/framework/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <optional>
#include <string>
#include <string_view>

namespace framework
{

enum class PictureFormat
{
    Png,
    Jpeg,
    Bmp,
    Gif,
    Tiff,
    Ico,
};

// The format that an extension (without the dot, any case) names, or none for a foreign one.
std::optional<PictureFormat> PictureFormatOfExtension(std::string_view extension);

// A damaged, truncated, foreign or oversized picture, or a failed encoding; the message says which.
RTL_DECLARE_EXCEPTION(EPictureError, rtl::Exception);

struct TPictureDecodeOptions
{
    // The decoder of this format only; none: the one the bytes name.
    std::optional<PictureFormat> format;
    // Non-empty: a picture more than twice as large is reduced by the imaging component while it is
    // read, to about twice this box with its proportions, so that a large photo never lies in memory
    // whole. The picture's own size is still reported.
    Size fitWithin;
    // Set: this frame (an icon's image) in place of the first, or of an icon the largest; one beyond
    // the last raises.
    std::optional<unsigned> frame;
};

struct TDecodedPicture
{
    Bitmap bitmap;   // the first frame, premultiplied alpha, rows top down
    Size sourceSize; // the picture's own size, before any reduction
    unsigned frameCount = 1;
};

// Raise EPictureError.
TDecodedPicture DecodePicture(const void* data, size_t size, const TPictureDecodeOptions& options = {});
TDecodedPicture DecodePictureFile(const std::string& fileName, const TPictureDecodeOptions& options = {});

// The encoded bytes; PNG keeps the alpha channel, JPEG is opaque. Raises EPictureError for an empty
// bitmap and for another format.
std::string EncodePicture(const Bitmap& bitmap, PictureFormat format);
// JPEG at `jpegQuality` percent (1 to 100; PNG ignores it).
std::string EncodePicture(const Bitmap& bitmap, PictureFormat format, int jpegQuality);

} // namespace framework
