/*
 * Tests resizing and fading of pictures whose colours are already multiplied by their alpha.
 */
#include "fileviews/icons/IconPixels.h"

#include <gtest/gtest.h>

using namespace fileviews::icons;

TEST(IconPixels, HermiteKeepsFlatPicturesFlatAndShrinksEdgesSoftly)
{
    TPixels flat{4, 4, std::vector<uint32_t>(16, 0x80402010)};
    for (int size : {1, 2, 3, 7, 16})
    {
        // The sizes cover shrinking, enlarging and the unchanged 4 by 4 case.
        TPixels scaled = ResampleHermite(flat, size, size);
        ASSERT_EQ(scaled.data.size(), static_cast<size_t>(size * size));
        for (uint32_t p : scaled.data)
            EXPECT_EQ(p, 0x80402010u) << size;
    }
    // Left half opaque white, right half transparent: halving blends a little across the edge, evenly,
    // and keeps the whole coverage.
    TPixels half{4, 1, {0xFFFFFFFF, 0xFFFFFFFF, 0, 0}};
    TPixels small = ResampleHermite(half, 2, 1);
    ASSERT_EQ(small.data.size(), 2u);
    EXPECT_GT(small.data[0] >> 24, 0xC0u);
    // Two opaque pixels of four become a total alpha of 255 over two pixels.
    EXPECT_EQ((small.data[0] >> 24) + (small.data[1] >> 24), 0xFFu);
    TPixels large = ResampleHermite(half, 8, 1);
    EXPECT_EQ(large.data.front(), 0xFFFFFFFFu);
    EXPECT_EQ(large.data.back(), 0u);
    // No colour may exceed its alpha, even where the filter blends the edge.
    for (uint32_t p : large.data)
        EXPECT_LE(p & 0xFF, p >> 24) << "colour above its alpha";
    EXPECT_TRUE(ResampleHermite(TPixels{}, 16, 16).data.empty());
}

TEST(IconPixels, ScalesAlphaAndColourTogether)
{
    uint32_t pixels[] = {0xFF804020, 0x00000000, 0x64646464};
    // Half of 0xFF is 127.5, which rounds up to 0x80; 0x80, 0x40 and 0x20 halve exactly.
    ScaleAlpha(pixels, 3, 0.5);
    EXPECT_EQ(pixels[0], 0x80402010u);
    EXPECT_EQ(pixels[1], 0u);
    EXPECT_EQ(pixels[2], 0x32323232u);
}
