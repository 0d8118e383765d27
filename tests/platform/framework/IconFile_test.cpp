#include "platform/framework/IconFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace framework
{
namespace
{

uint32_t Word(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

TEST(IconFile, WritesOneStraightAlphaImageBottomUpWithItsMask)
{
    // 2 x 2, top-down: opaque red, half-transparent premultiplied green; transparent, opaque blue.
    const uint32_t pixels[] = {0xFFFF0000u, 0x80008000u, 0x00000000u, 0xFF0000FFu};
    const std::string bytes = EncodeIconFile(2, 2, pixels);
    const size_t imageSize = 40 + 2 * 2 * 4 + 4 * 2;
    ASSERT_EQ(bytes.size(), 22 + imageSize);
    EXPECT_EQ(Word(bytes, 0, 2), 0u);
    EXPECT_EQ(Word(bytes, 2, 2), 1u); // an icon
    EXPECT_EQ(Word(bytes, 4, 2), 1u); // one image
    EXPECT_EQ(Word(bytes, 6, 1), 2u); // width
    EXPECT_EQ(Word(bytes, 7, 1), 2u); // height
    EXPECT_EQ(Word(bytes, 12, 2), 32u);
    EXPECT_EQ(Word(bytes, 14, 4), imageSize);
    EXPECT_EQ(Word(bytes, 18, 4), 22u);
    EXPECT_EQ(Word(bytes, 22, 4), 40u);
    EXPECT_EQ(Word(bytes, 26, 4), 2u);
    EXPECT_EQ(Word(bytes, 30, 4), 4u); // colour and mask
    EXPECT_EQ(Word(bytes, 36, 2), 32u);
    // Bottom row first; green is stored unpremultiplied.
    EXPECT_EQ(Word(bytes, 62, 4), 0x00000000u);
    EXPECT_EQ(Word(bytes, 66, 4), 0xFF0000FFu);
    EXPECT_EQ(Word(bytes, 70, 4), 0xFFFF0000u);
    EXPECT_EQ(Word(bytes, 74, 4), 0x8000FF00u);
    // The mask marks the transparent pixel (bottom row, left).
    EXPECT_EQ(static_cast<unsigned char>(bytes[78]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(bytes[82]), 0x00);
}

TEST(IconFile, TakesSizesFromOneTo256)
{
    std::vector<uint32_t> pixels(256 * 256, 0xFF000000u);
    EXPECT_EQ(EncodeIconFile(256, 256, pixels.data()).substr(6, 2), std::string("\0\0", 2));
    EXPECT_FALSE(EncodeIconFile(1, 1, pixels.data()).empty());
    EXPECT_TRUE(EncodeIconFile(0, 16, pixels.data()).empty());
    EXPECT_TRUE(EncodeIconFile(257, 16, pixels.data()).empty());
    EXPECT_TRUE(EncodeIconFile(16, 16, nullptr).empty());
}

} // namespace
} // namespace framework
