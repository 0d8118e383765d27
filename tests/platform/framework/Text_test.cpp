#include "platform/framework/Text.h"

#include <gtest/gtest.h>

namespace framework
{
namespace
{

TEST(Accelerators, StripFindAndEscape)
{
    EXPECT_EQ(StripAccelerator("&Open"), "Open");
    EXPECT_EQ(StripAccelerator("Fish && Chips"), "Fish & Chips");
    EXPECT_EQ(StripAccelerator("Trailing&"), "Trailing");
    EXPECT_EQ(AcceleratorOf("Ot&her"), U'h');
    EXPECT_EQ(AcceleratorOf("&&Not &This"), U't');
    EXPECT_EQ(AcceleratorOf("none && here"), 0u);
    EXPECT_EQ(AcceleratorOf("&\xC3\x84pfel"), U'\u00C4');
    EXPECT_EQ(EscapeAmpersands("a&b"), "a&&b");
}

TEST(ShortCuts, TextRoundTrips)
{
    struct Case
    {
        ShortCut shortCut;
        const char* text;
    };
    const Case cases[] = {
        {{'S', ShiftCtrl}, "Ctrl+S"},      {{0x74, ShiftCtrl | ShiftShift}, "Ctrl+Shift+F5"},
        {{0x0D, ShiftAlt}, "Alt+Enter"},   {{0x2E, ShiftNone}, "Del"},
        {{0x6B, ShiftCtrl}, "Ctrl+Num +"}, {{0xBB, ShiftCtrl}, "Ctrl+="},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
    }
    EXPECT_EQ(TextToShortCut("ctrl+shift+f5"), (ShortCut{0x74, ShiftCtrl | ShiftShift}));
    EXPECT_TRUE(TextToShortCut("Ctrl+").IsEmpty());
    EXPECT_TRUE(TextToShortCut("Nonsense").IsEmpty());
    EXPECT_EQ(ShortCutToText({}), "");
}

TEST(Wheel, FractionsAddUpToNotchesAndATurnDropsTheRest)
{
    WheelAccumulator wheel;
    EXPECT_EQ(wheel.Add(40), 0);
    EXPECT_EQ(wheel.Add(40), 0);
    EXPECT_EQ(wheel.Add(50), 1); // 130: one notch, 10 kept
    EXPECT_EQ(wheel.Add(230), 2);
    EXPECT_EQ(wheel.Add(-60), 0); // the turn drops the 0 left and keeps -60
    EXPECT_EQ(wheel.Add(-60), -1);
    EXPECT_EQ(wheel.Add(-360), -3);
    EXPECT_EQ(wheel.Add(119), 0);
    wheel.Reset();
    EXPECT_EQ(wheel.Add(1), 0);
}

} // namespace
} // namespace framework
