// Writing a picture as an icon file: one 32-bit image with its alpha channel and a mask for readers
// that know no alpha. Portable, so that the bytes are tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace framework
{

// The file's bytes for a `width` x `height` picture (1 to 256 pixels each way; empty otherwise) whose
// pixels run top-down as 0xAARRGGBB with premultiplied alpha, as a Bitmap holds them.
std::string EncodeIconFile(int width, int height, const std::uint32_t* pixels);

} // namespace framework
