#include "platform/framework/IconFile.h"

namespace framework
{
namespace
{

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Icon files hold straight alpha.
std::uint32_t Unpremultiplied(std::uint32_t pixel) noexcept
{
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0)
        return 0;
    if (alpha == 255)
        return pixel;
    std::uint32_t result = alpha << 24;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const std::uint32_t channel = (pixel >> shift) & 0xFF;
        const std::uint32_t straight = (channel * 255 + alpha / 2) / alpha;
        result |= (straight > 255 ? 255 : straight) << shift;
    }
    return result;
}

} // namespace

std::string EncodeIconFile(int width, int height, const std::uint32_t* pixels)
{
    if (pixels == nullptr || width < 1 || height < 1 || width > 256 || height > 256)
        return {};
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    const std::uint32_t maskStride = (w + 31) / 32 * 4;
    const std::uint32_t imageSize = 40 + w * h * 4 + maskStride * h;

    std::string out;
    out.reserve(22 + imageSize);
    PutLittleEndian(out, 0, 2);        // reserved
    PutLittleEndian(out, 1, 2);        // an icon
    PutLittleEndian(out, 1, 2);        // one image
    PutLittleEndian(out, w & 0xFF, 1); // 256 is written as 0
    PutLittleEndian(out, h & 0xFF, 1);
    PutLittleEndian(out, 0, 1); // no palette
    PutLittleEndian(out, 0, 1);
    PutLittleEndian(out, 1, 2);  // planes
    PutLittleEndian(out, 32, 2); // bits per pixel
    PutLittleEndian(out, imageSize, 4);
    PutLittleEndian(out, 22, 4);

    PutLittleEndian(out, 40, 4);
    PutLittleEndian(out, w, 4);
    PutLittleEndian(out, h * 2, 4); // colour and mask
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 32, 2);
    PutLittleEndian(out, 0, 4); // uncompressed
    PutLittleEndian(out, imageSize - 40, 4);
    for (int i = 0; i < 4; ++i)
        PutLittleEndian(out, 0, 4);

    for (std::uint32_t row = h; row-- > 0;)
        for (std::uint32_t column = 0; column < w; ++column)
            PutLittleEndian(out, Unpremultiplied(pixels[row * w + column]), 4);
    for (std::uint32_t row = h; row-- > 0;)
    {
        std::string mask(maskStride, '\0');
        for (std::uint32_t column = 0; column < w; ++column)
            if ((pixels[row * w + column] >> 24) == 0)
                mask[column / 8] = static_cast<char>(mask[column / 8] | (0x80 >> (column % 8)));
        out += mask;
    }
    return out;
}

} // namespace framework
