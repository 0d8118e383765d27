/*
 * Runs the rotation, mirroring and fading of pixel buffers and compares the results with values
 * worked out by hand. The functions change their argument in place, so each turning case starts
 * from a fresh copy of one small numbered picture, whose values show where each pixel went. Fading
 * is checked for its rounding and at both ends of its range.
 */
#include "viewer/images/BitmapUtilities.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace viewer
{
namespace
{

// 3 x 2: the pixel value is its position, 1 to 6, row by row.
TPixels Numbered()
{
    return TPixels(3, 2, {1, 2, 3, 4, 5, 6});
}

TEST(BitmapUtilities, TurnsAndMirrorsByRightAngles)
{
    struct Case
    {
        const char* name;
        std::function<void(TPixels&)> change;
        int width, height;
        std::vector<uint32_t> pixels;
    };
    const std::vector<Case> cases = {
        // The top-left of the turned picture is the source's bottom-left.
        {"90", [](TPixels& p) { BitmapRotate(p, 90); }, 2, 3, {4, 1, 5, 2, 6, 3}},
        {"180", [](TPixels& p) { BitmapRotate(p, 180); }, 3, 2, {6, 5, 4, 3, 2, 1}},
        {"270", [](TPixels& p) { BitmapRotate(p, 270); }, 2, 3, {3, 6, 2, 5, 1, 4}},
        {"45 is no right angle", [](TPixels& p) { BitmapRotate(p, 45); }, 3, 2, {1, 2, 3, 4, 5, 6}},
        {"upside down", [](TPixels& p) { BitmapFlip(p, FlipDirection::Vertical); }, 3, 2, {4, 5, 6, 1, 2, 3}},
        {"mirrored", [](TPixels& p) { BitmapFlip(p, FlipDirection::Horizontal); }, 3, 2, {3, 2, 1, 6, 5, 4}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        TPixels pixels = Numbered();
        testCase.change(pixels);
        // A quarter turn makes 2 x 3 out of 3 x 2. The pixel list alone would not show a forgotten
        // swap, as it holds six values either way.
        EXPECT_EQ(pixels.width, testCase.width);
        EXPECT_EQ(pixels.height, testCase.height);
        EXPECT_EQ(pixels.data, testCase.pixels);
    }
    // With three rows the middle one has no partner and must stay where it is.
    TPixels odd(1, 3, {1, 2, 3});
    BitmapFlip(odd, FlipDirection::Vertical);
    EXPECT_EQ(odd.data, (std::vector<uint32_t>{3, 2, 1}));
}

TEST(BitmapUtilities, FadingScalesAlphaAndThePremultipliedColourTogether)
{
    TPixels pixels(4, 1, {0xFFFFFFFF, 0xFF804020, 0x00000000, 0x64646464});
    BitmapAlpha(pixels, 0.5f);
    // 255 / 2 = 127.5 goes to the even 128; 0x20 / 2 is exact.
    EXPECT_EQ(pixels.data, (std::vector<uint32_t>{0x80808080, 0x80402010, 0, 0x32323232}));
    TPixels opaque(1, 1, {0xFF102030});
    BitmapAlpha(opaque, 1.0f);
    EXPECT_EQ(opaque.data[0], 0xFF102030u);
    // At zero the colour goes too, not just the alpha.
    BitmapAlpha(opaque, 0.0f);
    EXPECT_EQ(opaque.data[0], 0u);
}

} // namespace
} // namespace viewer
