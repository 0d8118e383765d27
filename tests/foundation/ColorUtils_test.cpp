/*
 * Checks a weighted lightness test and the shading of colours by a percentage. Colours are laid
 * out as 0xBBGGRR, so 0xFF0000 is blue. The shading functions share one signature, which lets a
 * single table drive them through a function pointer.
 */
#include "foundation/ColorUtils.h"

#include <gtest/gtest.h>

namespace foundation
{
namespace
{

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kMidGrey = 0x808080;
constexpr TColor kLightGrey = 0xC0C0C0;

TEST(ColorUtils, LightnessAndShades)
{
    EXPECT_TRUE(IsColorLight(kWhite));
    EXPECT_FALSE(IsColorLight(kBlack));
    EXPECT_TRUE(IsColorLight(kMidGrey)) << "0.502 > 0.5";
    // 127 / 255 = 0.498 falls just under the limit that 128 / 255 passes.
    EXPECT_FALSE(IsColorLight(0x7F7F7F));
    EXPECT_FALSE(IsColorLight(0xFF0000)) << "pure blue: 0.114";

    struct Case
    {
        const char* name;
        TColor (*function)(TColor, int);
        TColor color;
        int percent;
        TColor expected;
    };
    // Fractions are cut off: 50 percent of 0x33, 0x66 and 0x99 is 25.5, 51 and 76.5, stored as
    // 0x19, 0x33 and 0x4C. Lightening black by half still gives 0x80, which is 255 - 127.
    // ContrastColor darkens a light colour and lightens a dark one by the same percentage.
    const Case cases[] = {
        {"darken 100", DarkenColor, 0x336699, 100, kBlack},
        {"lighten 100", LightenColor, 0x336699, 100, kWhite},
        {"darken 0", DarkenColor, 0x336699, 0, 0x336699},
        {"lighten 0", LightenColor, 0x336699, 0, 0x336699},
        {"multiply 100", MultiplyColor, 0x336699, 100, 0x336699},
        {"multiply 50", MultiplyColor, 0x336699, 50, 0x19334C},
        {"darken 50 rounds", DarkenColor, kWhite, 50, 0x7F7F7F},
        {"lighten 50 rounds", LightenColor, kBlack, 50, kMidGrey},
        // Beyond 100 and below 0 every channel is clamped to a byte, never wrapped.
        {"multiply 150 light grey", MultiplyColor, kLightGrey, 150, kWhite},
        {"multiply 150 per channel", MultiplyColor, 0x20C040, 150, 0x30FF60},
        {"darken 150", DarkenColor, kLightGrey, 150, kBlack},
        {"lighten 150", LightenColor, kMidGrey, 150, kWhite},
        {"multiply -50", MultiplyColor, kLightGrey, -50, kBlack},
        {"darken -100", DarkenColor, kLightGrey, -100, kWhite},
        {"lighten -100", LightenColor, 0x404040, -100, kBlack},
        {"contrast of light", ContrastColor, kWhite, 50, 0x7F7F7F},
        {"contrast of dark", ContrastColor, kBlack, 50, kMidGrey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.function(c.color, c.percent), c.expected) << c.name;
}

} // namespace
} // namespace foundation
