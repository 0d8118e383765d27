// Picture files (PNG, ICO, BMP, JPEG, GIF, TIFF: whatever the imaging component decodes) read into
// 32-bit bitmaps with alpha.
#pragma once

#include "platform/framework/Canvas.h"

#include <string>

namespace framework
{

// The file's first frame, premultiplied for alpha blending; an empty bitmap when the file is
// missing or cannot be decoded.
Bitmap LoadPictureFile(const std::string& fileName);

} // namespace framework
