/*
 * Each encoder builds a complete file in memory and returns it as a byte string. The input is
 * checked before a pixel is read, and bad input ends in an exception, never in a partial file.
 * Bitmaps and icons share the little-endian helpers, the 40-byte info header and the bottom-up row
 * writer, so a change there affects both formats. The sizes written into their headers are
 * computed ahead of the rows and must agree with what the row writer then appends. The anymaps
 * share only the check and write their rows top-down.
 */
#include "viewer/images/PictureWriters.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdint>

namespace viewer
{
namespace
{

// Low byte first; bits above the sixteenth are dropped, so callers keep values in range.
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Besides empty sizes this catches a pixel vector shorter than width x height, which the unchecked
// At() would read past.
void CheckNotEmpty(const TPixels& pixels)
{
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.data.size() < static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height))
        throw rtl::Exception("The picture is empty");
}

// Files hold straight alpha; the pixels are premultiplied.
uint32_t Straight(uint32_t pixel)
{
    const uint32_t alpha = Channel(pixel, kAlphaShift);
    // Alpha 0 must leave here, as the formula below divides by it; at 255 both forms are equal.
    if (alpha == 255 || alpha == 0)
        return alpha == 0 ? 0 : pixel;
    // Rounds to nearest: 100 at alpha 128 gives (25500 + 64) / 128 = 199. The cap holds a channel
    // larger than its alpha, which isn't valid premultiplied data, at 255 instead of letting the
    // byte wrap.
    const auto undo = [alpha](uint32_t value) { return std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha); };
    return PixelOf(static_cast<uint8_t>(undo(Channel(pixel, kRedShift))),
                   static_cast<uint8_t>(undo(Channel(pixel, kGreenShift))),
                   static_cast<uint8_t>(undo(Channel(pixel, kBlueShift))), static_cast<uint8_t>(alpha));
}

void PutInfoHeader(std::string& out, int width, int height, int bits, uint32_t imageSize)
{
    // The fields add up to the 40 bytes given first. A positive height declares the rows bottom
    // up, matching PutRows.
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    Put32(out, 3780); // 96 dots per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
}

// Rows bottom up, as bitmaps store them.
void PutRows(std::string& out, const TPixels& pixels, bool withAlpha)
{
    // Rows are padded to a multiple of four bytes: five pixels of 24 bits take 15 bytes and are
    // stored as 16. With alpha a row is already a multiple of four.
    const size_t rowBytes = (static_cast<size_t>(pixels.width) * (withAlpha ? 4 : 3) + 3) & ~size_t(3);
    for (int y = pixels.height - 1; y >= 0; --y)
    {
        const size_t start = out.size();
        for (int x = 0; x < pixels.width; ++x)
        {
            const uint32_t pixel = withAlpha ? Straight(pixels.At(x, y)) : pixels.At(x, y);
            out += static_cast<char>(Channel(pixel, kBlueShift));
            out += static_cast<char>(Channel(pixel, kGreenShift));
            out += static_cast<char>(Channel(pixel, kRedShift));
            if (withAlpha)
                out += static_cast<char>(Channel(pixel, kAlphaShift));
        }
        out.resize(start + rowBytes, '\0');
    }
}

} // namespace

std::string EncodeBmp(const TPixels& pixels)
{
    CheckNotEmpty(pixels);
    // A single pixel that isn't fully opaque switches the whole file to 32 bits.
    bool opaque = true;
    for (const uint32_t pixel : pixels.data)
        opaque = opaque && Channel(pixel, kAlphaShift) == 255;
    // Same formula as in PutRows, but in 64 bits so that the limit can be tested before anything
    // is narrowed to the header's 32-bit fields.
    const uint64_t rowBytes = (static_cast<uint64_t>(pixels.width) * (opaque ? 3 : 4) + 3) & ~uint64_t(3);
    const uint64_t imageSize = rowBytes * static_cast<uint64_t>(pixels.height);
    if (imageSize > 0xFFFFFFFFull - 54)
        throw rtl::Exception("The picture is too large for a bitmap file");
    std::string out;
    out.reserve(static_cast<size_t>(54 + imageSize));
    out += "BM";
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // rows. An opaque 5 x 2 picture has 2 x 16 bytes of rows and a file size of 86.
    Put32(out, static_cast<uint32_t>(54 + imageSize));
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, pixels.width, pixels.height, opaque ? 24 : 32, static_cast<uint32_t>(imageSize));
    PutRows(out, pixels, !opaque);
    return out;
}

std::string EncodeIco(const TPixels& pixels)
{
    // The span views the caller's picture, so nothing is copied.
    return EncodeIco(std::span<const TPixels>(&pixels, 1));
}

std::string EncodeIco(std::span<const TPixels> images)
{
    // The directory stores the count in 16 bits.
    if (images.empty() || images.size() > 0xFFFF)
        throw rtl::Exception("The picture is empty");
    std::string directory;
    Put16(directory, 0);
    Put16(directory, 1); // an icon
    Put16(directory, static_cast<uint32_t>(images.size()));
    std::string data;
    for (const TPixels& pixels : images)
    {
        CheckNotEmpty(pixels);
        if (pixels.width > 256 || pixels.height > 256)
            throw rtl::Exception("An icon is at most 256 x 256 pixels");
        // Mask rows have one bit a pixel, padded to 32 bits: width 16 takes 4 bytes, width 48
        // takes 8.
        const uint32_t maskRow = ((static_cast<uint32_t>(pixels.width) + 31) / 32) * 4;
        const uint32_t colourBytes = static_cast<uint32_t>(pixels.width) * 4 * static_cast<uint32_t>(pixels.height);
        const uint32_t imageBytes = 40 + colourBytes + maskRow * static_cast<uint32_t>(pixels.height);
        // The size field is one byte, so 256 is stored as 0.
        directory += static_cast<char>(pixels.width == 256 ? 0 : pixels.width);
        directory += static_cast<char>(pixels.height == 256 ? 0 : pixels.height);
        directory += '\0'; // no palette
        directory += '\0';
        Put16(directory, 1);
        Put16(directory, 32);
        Put32(directory, imageBytes);
        // The offset counts from the start of the file and must be taken before this image is
        // appended to data. With two 16 x 16 images the first starts at 6 + 32 = 38; it takes 40 +
        // 1024 + 64 = 1128 bytes, so the second starts at 1166.
        Put32(directory, static_cast<uint32_t>(6 + 16 * images.size() + data.size()));
        // An icon's bitmap is as high as its colour and mask rows together.
        PutInfoHeader(data, pixels.width, pixels.height * 2, 32, colourBytes);
        PutRows(data, pixels, true);
        // Bottom up like the colour rows. Only pixels with alpha 0 set their mask bit, the
        // leftmost pixel in the highest bit; partly transparent ones rely on the alpha channel.
        for (int y = pixels.height - 1; y >= 0; --y)
        {
            std::string row(maskRow, '\0');
            for (int x = 0; x < pixels.width; ++x)
                if (Channel(pixels.At(x, y), kAlphaShift) == 0)
                    row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            data += row;
        }
    }
    return directory + data;
}

std::string EncodePnm(const TPixels& pixels, TPnmKind kind)
{
    CheckNotEmpty(pixels);
    // The alpha is dropped and the premultiplied channels are written as they are, so transparent
    // areas come out as if laid over black.
    const char* magic = kind == TPnmKind::Bitmap ? "P4" : kind == TPnmKind::Grey ? "P5" : "P6";
    std::string out = std::string(magic) + "\n" + std::to_string(pixels.width) + " " + std::to_string(pixels.height) +
                      "\n" + (kind == TPnmKind::Bitmap ? "" : "255\n");
    const auto grey = [](uint32_t pixel)
    {
        // The weights add up to 1000 and 500 rounds, so white stays 255. Pure red gives (76245 +
        // 500) / 1000 = 76, which the bitmap kind stores as black.
        return static_cast<uint8_t>((Channel(pixel, kRedShift) * 299 + Channel(pixel, kGreenShift) * 587 +
                                     Channel(pixel, kBlueShift) * 114 + 500) /
                                    1000);
    };
    for (int y = 0; y < pixels.height; ++y)
    {
        if (kind == TPnmKind::Bitmap)
        {
            // Each row starts on a new byte: ten pixels take two bytes, the last six bits staying
            // 0.
            std::string row((static_cast<size_t>(pixels.width) + 7) / 8, '\0');
            for (int x = 0; x < pixels.width; ++x)
                if (grey(pixels.At(x, y)) < 128) // 1 is black
                    row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            out += row;
            continue;
        }
        for (int x = 0; x < pixels.width; ++x)
        {
            const uint32_t pixel = pixels.At(x, y);
            if (kind == TPnmKind::Grey)
                out += static_cast<char>(grey(pixel));
            else
            {
                out += static_cast<char>(Channel(pixel, kRedShift));
                out += static_cast<char>(Channel(pixel, kGreenShift));
                out += static_cast<char>(Channel(pixel, kBlueShift));
            }
        }
    }
    return out;
}

} // namespace viewer
