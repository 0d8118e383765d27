/*
 * Turns icons built in memory into bitmaps, draws them stretched through GDI+ and decodes a
 * hand-made BMP stream. The icon tests share one maker whose mask clears the left half whatever
 * the alpha is, so the pixels checked tell which of the two decided the transparency. The GDI+
 * tests skip themselves where it is unavailable.
 */
#include "viewer/images/GdiPlus.h"
#include "viewer/images/IconToBitmap.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace viewer
{
namespace
{

// A 16 x 16 icon: a 32-bit colour part of `colour` with `alpha` (0 everywhere: none), and a mask that
// is set (transparent) in the left half.
HICON MakeIcon(uint32_t colour, uint8_t alpha)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    // A negative height stores the rows top down, so pixels[0] is the top-left pixel.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colourPart = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int i = 0; i < 256; ++i)
        pixels[i] = (colour & 0x00FFFFFF) | uint32_t(alpha) << 24;
    // Rows of 16 bits, padded to 16 bits: the left byte of each row set.
    std::vector<uint16_t> maskRows(16, 0x00FF);
    // Each 0x00FF lies in memory low byte first: FF covers columns 0 to 7, 00 columns 8 to 15.
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, maskRows.data());
    ICONINFO iconInfo{TRUE, 0, 0, mask, colourPart};
    // The icon gets its own copies of both bitmaps, so they are deleted here, while the caller
    // must destroy the icon.
    HICON icon = ::CreateIconIndirect(&iconInfo);
    ::DeleteObject(colourPart);
    ::DeleteObject(mask);
    return icon;
}

TEST(IconToBitmap, AnIconsAlphaIsKeptOrMadeFromItsMask)
{
    HICON withAlpha = MakeIcon(0x00FF8000, 128);
    // At alpha 128 the red 0xFF becomes 0x80 and the green 0x80 becomes 0x40 (128 * 128 / 255 is
    // about 64).
    const auto kept = BitmapCreateFromHICON(withAlpha);
    ASSERT_EQ(kept->Width(), 16);
    // Straight alpha in the icon, premultiplied in our bitmap.
    EXPECT_EQ(kept->Pixels()[0], 0x80804000u);
    EXPECT_EQ(kept->Pixels()[15], 0x80804000u) << "the mask does not matter where the icon has alpha";

    HICON withoutAlpha = MakeIcon(0x00FF8000, 0);
    const auto masked = BitmapCreateFromHICON(withoutAlpha);
    ASSERT_EQ(masked->Width(), 16);
    EXPECT_EQ(masked->Pixels()[0], 0u) << "masked: transparent";
    EXPECT_EQ(masked->Pixels()[15], 0xFFFF8000u) << "not masked: opaque";
    ::DestroyIcon(withAlpha);
    ::DestroyIcon(withoutAlpha);
    EXPECT_TRUE(BitmapCreateFromHICON(nullptr)->IsEmpty());
}

TEST(IconToBitmap, GdiPlusDrawsBothKindsStretched)
{
    if (!GdiPlusAvailable())
        GTEST_SKIP() << "GDI+ did not start here";
    for (const uint8_t alpha : {uint8_t(255), uint8_t(0)})
    {
        SCOPED_TRACE(alpha);
        HICON icon = MakeIcon(0x000000FF, alpha);
        framework::Bitmap target(48, 48);
        target.Clear(framework::kColorWhite);
        ASSERT_TRUE(GdiPlusStretchDraw(icon, target.Dc(), 0, 0, 48, 48));
        ::GdiFlush();
        // GDI may batch its drawing, hence the flush before memory is read. Each icon pixel covers
        // 3 x 3 target pixels: column 40 falls in icon column 13, outside the mask, and column 4
        // in column 1, inside it.
        const uint32_t right = target.Pixels()[24 * 48 + 40] & 0x00FFFFFF;
        const uint32_t left = target.Pixels()[24 * 48 + 4] & 0x00FFFFFF;
        EXPECT_EQ(right, 0x0000FFu) << "the icon's blue where it is opaque";
        if (alpha == 255)
            EXPECT_EQ(left, 0x0000FFu) << "its own alpha, not the mask";
        else
            EXPECT_EQ(left, 0xFFFFFFu) << "the background where the mask makes it transparent";
        ::DestroyIcon(icon);
    }
    // The switch outlives this call, so it is set back below; the check between is an EXPECT,
    // which goes on to that line even when it fails.
    SetGdiPlusDisabledForTests(true);
    HICON icon = MakeIcon(0x000000FF, 255);
    framework::Bitmap target(48, 48);
    EXPECT_FALSE(GdiPlusStretchDraw(icon, target.Dc(), 0, 0, 48, 48));
    SetGdiPlusDisabledForTests(false);
    ::DestroyIcon(icon);
}

TEST(IconToBitmap, GdiPlusDecodesAPictureStream)
{
    if (!GdiPlusAvailable())
        GTEST_SKIP() << "GDI+ did not start here";
    // A 2 x 1 24-bit BMP: red, then blue.
    std::string bmp = "BM";
    const auto put32 = [&bmp](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>(v >> (8 * i));
    };
    const auto put16 = [&bmp](uint16_t v)
    {
        bmp += static_cast<char>(v);
        bmp += static_cast<char>(v >> 8);
    };
    put32(14 + 40 + 8);
    put32(0);
    put32(14 + 40);
    put32(40);
    put32(2);
    put32(1);
    put16(1);
    put16(24);
    put32(0);
    // Two pixels of 3 bytes make 6, padded to a row of 8.
    put32(8);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // Samples go blue, green, red, so 00 00 FF is red. The explicit length keeps the zero bytes,
    // at which a plain literal would end.
    bmp += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
    TPixels pixels;
    uint32_t format = 0;
    ASSERT_EQ(GdiPlusLoadFromStream(bmp, pixels, format), 0);
    ASSERT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.data, (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
    EXPECT_EQ(format, 0x21808u);
    EXPECT_NE(GdiPlusLoadFromStream("not a picture", pixels, format), 0);
}

} // namespace
} // namespace viewer
