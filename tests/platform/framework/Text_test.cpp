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

TEST(Accelerators, AMenuWithoutThemGetsOneEachWhereALetterIsFree)
{
    using Captions = std::vector<std::string>;
    struct
    {
        Captions captions;
        Captions expected;
    } const cases[] = {
        // Given ones stay and are not given twice; word starts come first.
        {{"&Copy", "Copy without asking", "-", "Create Directory"},
         {"&Copy", "Copy &without asking", "-", "Create &Directory"}},
        {{"Open", "Options", "Other"}, {"&Open", "O&ptions", "O&ther"}},
        // A literal ampersand is no place; a caption with every letter taken stays as it is.
        {{"&A", "&B", "AB", "&&B A"}, {"&A", "&B", "AB", "&&B A"}},
        {{"Fish && Chips", "Fish"}, {"&Fish && Chips", "F&ish"}},
        {{"Zoom In", "Zoom Out"}, {"&Zoom In", "Zoom &Out"}},
        // Only ASCII letters are chosen, never a byte inside a UTF-8 sequence.
        {{"\xC3\x84pfel", "Sort by Date"}, {"\xC3\x84&pfel", "&Sort by Date"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoAccelerators(c.captions), c.expected) << testing::PrintToString(c.captions);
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
