/*
 * Both conversions from a system handle take the same steps: read the rows as 32-bit pixels,
 * delete the GDI bitmaps, settle the alpha, then copy the rows into a new bitmap. The source's own
 * bit depth travels with the rows, because their alpha is believed only when the source had 32
 * bits and at least one pixel uses it. A picture that can't be read ends as a default-constructed
 * bitmap, not a null pointer. The remaining functions copy or move finished pixels without
 * converting them.
 */
#include "viewer/images/IconToBitmap.h"

#include <cstring>
#include <vector>

namespace viewer
{

namespace
{

// The rows of a GDI bitmap top-down in 32 bits; empty when they can't be read.
std::vector<uint32_t> ReadRows(HBITMAP bitmap, int& width, int& height, int& bitCount)
{
    // The handle stays the caller's. The sizes may already be set when an empty vector comes back,
    // so callers test the rows.
    BITMAP record{};
    if (!bitmap || ::GetObjectW(bitmap, sizeof(record), &record) == 0 || record.bmWidth < 1 || record.bmHeight == 0)
        return {};
    width = record.bmWidth;
    height = std::abs(record.bmHeight);
    bitCount = record.bmBitsPixel;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes GDI deliver the top row first; a positive one would turn the picture
    // upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = ::GetDC(nullptr);
    const int read = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // A partial read would leave zero pixels in the remaining rows, so it counts as a failure.
    if (read != height)
        return {};
    return rows;
}

bool AnyAlpha(const std::vector<uint32_t>& rows)
{
    for (uint32_t pixel : rows)
        if (pixel >> 24)
            return true;
    return false;
}

uint32_t Premultiplied(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    // Adding 127 rounds to the nearest value: channel 201 at alpha 128 gives (25728 + 127) / 255 =
    // 101, where plain division gives 100.
    const auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
    return alpha << 24 | scale((pixel >> 16) & 0xFF) << 16 | scale((pixel >> 8) & 0xFF) << 8 | scale(pixel & 0xFF);
}

std::unique_ptr<framework::Bitmap> FromRows(const std::vector<uint32_t>& rows, int width, int height)
{
    auto bitmap = std::make_unique<framework::Bitmap>(width, height);
    if (bitmap->Pixels())
        std::memcpy(bitmap->Pixels(), rows.data(), rows.size() * sizeof(uint32_t));
    return bitmap;
}

} // namespace

std::unique_ptr<framework::Bitmap> BitmapCreateFromHICON(HICON icon)
{
    // GetIconInfo creates new bitmaps that the caller must delete, so both are released below
    // before the first return that follows.
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return std::make_unique<framework::Bitmap>();
    int width = 0, height = 0, bitCount = 0;
    std::vector<uint32_t> rows;
    int maskWidth = 0, maskHeight = 0, maskBits = 0;
    std::vector<uint32_t> mask;
    if (info.hbmColor)
    {
        rows = ReadRows(info.hbmColor, width, height, bitCount);
        mask = ReadRows(info.hbmMask, maskWidth, maskHeight, maskBits);
    }
    else
    {
        // A monochrome icon: the mask's upper half is the AND mask, its lower half the picture.
        std::vector<uint32_t> both = ReadRows(info.hbmMask, width, height, bitCount);
        height /= 2;
        if (!both.empty())
        {
            // For a 32 x 64 mask bitmap the first 1024 values become the mask and the next 1024
            // the 32 x 32 picture.
            mask.assign(both.begin(), both.begin() + static_cast<ptrdiff_t>(width) * height);
            rows.assign(both.begin() + static_cast<ptrdiff_t>(width) * height, both.end());
            maskWidth = width;
            maskHeight = height;
        }
    }
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    if (rows.empty())
        return std::make_unique<framework::Bitmap>();

    if (bitCount == 32 && AnyAlpha(rows))
    {
        for (uint32_t& pixel : rows)
            pixel = Premultiplied(pixel);
    }
    else
    {
        // Transparent where the mask is set, opaque elsewhere.
        const bool haveMask = maskWidth == width && maskHeight >= height && !mask.empty();
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // A set mask bit is read as white; the top byte is left out of the test because it
            // carries no mask.
            const bool transparent = haveMask && (mask[i] & 0x00FFFFFF) != 0;
            rows[i] = transparent ? 0 : (rows[i] | 0xFF000000);
        }
    }
    return FromRows(rows, width, height);
}

std::unique_ptr<framework::Bitmap> BitmapCreateFromHBITMAP(HBITMAP bitmap)
{
    int width = 0, height = 0, bitCount = 0;
    std::vector<uint32_t> rows = ReadRows(bitmap, width, height, bitCount);
    // Deleted even when reading failed, since the handle is ours in either case.
    if (bitmap)
        ::DeleteObject(bitmap);
    if (rows.empty())
        return std::make_unique<framework::Bitmap>();
    if (bitCount != 32 || !AnyAlpha(rows))
        for (uint32_t& pixel : rows)
            pixel |= 0xFF000000;
    return FromRows(rows, width, height);
}

TPixels PixelsOf(const framework::Bitmap& bitmap)
{
    TPixels pixels = TPixels::Blank(bitmap.Width(), bitmap.Height());
    if (bitmap.Pixels() && !pixels.data.empty())
        std::memcpy(pixels.data.data(), bitmap.Pixels(), pixels.data.size() * sizeof(uint32_t));
    return pixels;
}

std::unique_ptr<framework::Bitmap> BitmapOf(const TPixels& pixels)
{
    auto bitmap = std::make_unique<framework::Bitmap>(pixels.width, pixels.height);
    if (bitmap->Pixels() && !pixels.data.empty())
        std::memcpy(bitmap->Pixels(), pixels.data.data(), pixels.data.size() * sizeof(uint32_t));
    return bitmap;
}

void BitmapAssign(framework::Bitmap& target, framework::Bitmap& source)
{
    // The source gets a fresh bitmap, so its empty state doesn't depend on what the move leaves
    // behind.
    target = std::move(source);
    source = framework::Bitmap();
}

} // namespace viewer
