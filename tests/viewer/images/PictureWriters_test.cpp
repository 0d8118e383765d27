// Our writers of bitmaps, icons and anymaps: the anymaps read back through our reader, the bitmap and icon
// headers and rows as the formats lay them out (bottom up, padded, straight alpha, the icon's mask), and
// the pictures they refuse. Reading them back through the system's decoders is in RuntimeImageFormats_test.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "viewer/images/PictureWriters.h"
#include "viewer/images/PnmReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace viewer
{
namespace
{

uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint8_t Byte(const std::string& bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]);
}

// 3 x 2: red, green, blue over white, black and grey at half alpha (premultiplied).
TPixels Sample(bool transparent)
{
    TPixels pixels = TPixels::Blank(3, 2);
    pixels.At(0, 0) = PixelOf(255, 0, 0);
    pixels.At(1, 0) = PixelOf(0, 255, 0);
    pixels.At(2, 0) = PixelOf(0, 0, 255);
    pixels.At(0, 1) = PixelOf(255, 255, 255);
    pixels.At(1, 1) = PixelOf(0, 0, 0);
    pixels.At(2, 1) = transparent ? PixelOf(64, 64, 64, 128) : PixelOf(128, 128, 128);
    return pixels;
}

TEST(PictureWriters, AnymapsReadBackThroughOurReader)
{
    const TPixels pixels = Sample(false);
    rtl::TStringStream colour(EncodePnm(pixels, TPnmKind::Colour));
    const TPixels read = ReadPnm(colour);
    ASSERT_EQ(read.width, 3);
    ASSERT_EQ(read.height, 2);
    EXPECT_EQ(read.data, pixels.data);

    rtl::TStringStream grey(EncodePnm(pixels, TPnmKind::Grey));
    const TPixels greyRead = ReadPnm(grey);
    EXPECT_EQ(greyRead.At(0, 0), PixelOf(76, 76, 76)) << "red's lightness";
    EXPECT_EQ(greyRead.At(0, 1), PixelOf(255, 255, 255));

    const std::string bits = EncodePnm(pixels, TPnmKind::Bitmap);
    EXPECT_EQ(bits, std::string("P4\n3 2\n\xA0\x40", 9)) << "red and blue dark, white and grey light";
    rtl::TStringStream bitsStream(bits);
    const TPixels bitsRead = ReadPnm(bitsStream);
    EXPECT_EQ(bitsRead.At(0, 0), PixelOf(0, 0, 0));
    EXPECT_EQ(bitsRead.At(1, 0), PixelOf(255, 255, 255));
}

TEST(PictureWriters, BitmapsAreBottomUpAndPaddedWithAlphaOnlyWhereNeeded)
{
    const std::string opaque = EncodeBmp(Sample(false));
    ASSERT_EQ(opaque.substr(0, 2), "BM");
    const size_t row = 12; // 3 x 3 bytes padded to 4
    EXPECT_EQ(Le32(opaque, 2), 54 + 2 * row);
    EXPECT_EQ(opaque.size(), 54 + 2 * row);
    EXPECT_EQ(Le32(opaque, 10), 54u);
    EXPECT_EQ(Le32(opaque, 18), 3u);
    EXPECT_EQ(Le32(opaque, 22), 2u);
    EXPECT_EQ(Byte(opaque, 28), 24) << "opaque: 24 bits";
    // The first row stored is the bottom one: white, black, grey.
    EXPECT_EQ(opaque.substr(54, row), std::string("\xFF\xFF\xFF\0\0\0\x80\x80\x80\0\0\0", 12));
    EXPECT_EQ(opaque.substr(54 + row, 3), std::string("\0\0\xFF", 3)) << "red as blue, green, red";

    const std::string transparent = EncodeBmp(Sample(true));
    EXPECT_EQ(Byte(transparent, 28), 32);
    EXPECT_EQ(transparent.size(), 54u + 2 * 12);
    EXPECT_EQ(transparent.substr(54 + 8, 4), std::string("\x80\x80\x80\x80", 4)) << "grey with straight alpha";

    EXPECT_THROW(EncodeBmp(TPixels()), rtl::Exception);
    EXPECT_THROW(EncodePnm(TPixels(), TPnmKind::Colour), rtl::Exception);
}

TEST(PictureWriters, AnIconHoldsOneImageWithItsMaskAndAtMost256Pixels)
{
    const std::string icon = EncodeIco(Sample(true));
    EXPECT_EQ(icon.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    EXPECT_EQ(Byte(icon, 6), 3);
    EXPECT_EQ(Byte(icon, 7), 2);
    const uint32_t colour = 3 * 4 * 2, mask = 4 * 2;
    EXPECT_EQ(Le32(icon, 14), 40 + colour + mask);
    EXPECT_EQ(Le32(icon, 18), 22u);
    EXPECT_EQ(icon.size(), 22 + 40 + colour + mask);
    EXPECT_EQ(Le32(icon, 22 + 8), 4u) << "the colour and mask rows";
    // The mask's first row is the bottom one: its last pixel is not clear, only half.
    EXPECT_EQ(Byte(icon, 22 + 40 + colour), 0x00);

    TPixels clear = TPixels::Blank(9, 1);
    clear.At(8, 0) = PixelOf(1, 2, 3);
    const std::string masked = EncodeIco(clear);
    EXPECT_EQ(masked.substr(masked.size() - 4, 2), std::string("\xFF\x00", 2)) << "eight clear pixels, one set";

    const std::string large = EncodeIco(TPixels::Blank(256, 256));
    EXPECT_EQ(Byte(large, 6), 0) << "256 is written as 0";
    EXPECT_THROW(EncodeIco(TPixels::Blank(257, 10)), rtl::Exception);
    EXPECT_THROW(EncodeIco(TPixels()), rtl::Exception);
}

} // namespace
} // namespace viewer
