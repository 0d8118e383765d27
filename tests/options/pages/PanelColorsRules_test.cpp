// The panel-colour pages' rules: the inactive preview's dimming, the program's own defaults, and
// the rules' signature that tells the file-types page whether it changed.
#include "options/pages/PanelColorsRules.h"

#include <gtest/gtest.h>

#include <memory>

namespace options::pages
{
namespace
{

TEST(PanelColorsRules, TheInactivePreviewIsDimmedBelowAHundredOnly)
{
    struct Case
    {
        uint32_t color;
        int32_t brightness;
        uint32_t dimmed;
    };
    // Each colour channel is scaled by itself and rounded down: at 50 the channels FF, 80, 40
    // become 7F, 40, 20, and at 99 the value 255 becomes 252, or FC. From 100 upwards the colour
    // is returned as it is, and a negative brightness gives black just like 0.
    const Case cases[] = {
        {0x00FF8040, 50, 0x007F4020}, {0x00FF8040, 100, 0x00FF8040}, {0x00FF8040, 150, 0x00FF8040},
        {0x00FF8040, 0, 0x00000000},  {0x00FFFFFF, 99, 0x00FCFCFC},  {0x00FF8040, -5, 0x00000000},
    };
    // std::hex stays in force for the rest of the message, so a failure at brightness 50 is
    // printed as 32.
    for (const Case& c : cases)
        EXPECT_EQ(JustForConfigDim(c.color, c.brightness), c.dimmed) << std::hex << c.color << " at " << c.brightness;
}

TEST(PanelColorsRules, TheResetShowsSystemColoursAsTheirIndexAboveTheHighBit)
{
    const TFilePanelsColorsValues values = RVDefaultFilePanelsColors();
    // Builds the expected value from an index, for example 8 gives 0x80000008. The two mark
    // colours below are compared as plain values because they have no high bit.
    const auto system = [](uint32_t index) { return static_cast<config::TColor>(0x80000000u + index); };
    EXPECT_EQ(values.panel.ForeColor, system(8));
    EXPECT_EQ(values.panel.BackColor, system(5));
    EXPECT_EQ(values.panel.BackColor2, system(5));
    EXPECT_EQ(values.panel.MarkColor, 0x0000FF);
    EXPECT_EQ(values.panel.CursorColor, system(13));
    EXPECT_EQ(values.panel.CursorText, system(14));
    EXPECT_EQ(values.panel.InactiveCursorColor, system(3));
    EXPECT_EQ(values.panel.InactiveMarkColor, 0x000080);
    EXPECT_EQ(values.panel.CursorBorderColor, system(13));
    EXPECT_EQ(values.path.ActiveFontColor, system(14));
    EXPECT_EQ(values.path.ActiveColor, system(13));
    EXPECT_EQ(values.path.InactiveFontColor, system(18));
    EXPECT_EQ(values.path.InactiveColor, system(15));
    EXPECT_TRUE(values.allowOverColor);
    EXPECT_FALSE(values.useInvertedSelection || values.useInactiveSelColor || values.useFrameCursor ||
                 values.useCursorBorder);
    // 100 is the lowest brightness at which the preview leaves colours alone, so by default
    // nothing is dimmed.
    EXPECT_EQ(values.inactivePanelBrightness, 100);
}

// The light colour goes to index 0 and the dark one to index 1, matching the style number passed
// last to the signature. The caller keeps ownership, as the signature takes raw pointers.
std::unique_ptr<config::TMaskItem> Rule(const char* name, const char* masks, config::TColor light, config::TColor dark)
{
    auto rule = std::make_unique<config::TMaskItem>();
    rule->name = name;
    rule->SetMasks(masks, nullptr);
    rule->colors = {light, dark};
    return rule;
}

TEST(PanelColorsRules, TheRulesSignatureFollowsColourOrderAndTextsOfTheShownStyle)
{
    // Two rules with empty patterns: recolouring the first is a change.
    auto first = Rule("", "", 0x0000FF, 0x00FF00);
    auto second = Rule("", "", 0x0000FF, 0x00FF00);
    // The 7 is the starting value the rules are folded into, which the last check confirms:
    // without rules it comes back unchanged.
    const uint32_t loaded = FileTypesColorsSignature(7, {first.get(), second.get()}, 0);
    first->colors[0] = 0x00FFFF;
    EXPECT_NE(FileTypesColorsSignature(7, {first.get(), second.get()}, 0), loaded);
    // Passing the second rule twice works as a reference, since the two rules differ only in the
    // light colour, which style 1 must not look at.
    EXPECT_EQ(FileTypesColorsSignature(7, {first.get(), second.get()}, 1),
              FileTypesColorsSignature(7, {second.get(), second.get()}, 1))
        << "only the shown style's colour counts";
    // Restoring the colour restores the signature, so it depends on the present content and an
    // edit that was undone does not count as a change.
    first->colors[0] = 0x0000FF;
    EXPECT_EQ(FileTypesColorsSignature(7, {first.get(), second.get()}, 0), loaded);

    // Light and dark are equal within each rule, so the checks from here on depend on order, texts
    // and attributes alone.
    auto text = Rule("Text", "*.txt", 0x0000FF, 0x0000FF);
    auto image = Rule("Images", "*.png;*.jpg", 0x00FF00, 0x00FF00);
    const uint32_t ordered = FileTypesColorsSignature(7, {text.get(), image.get()}, 0);
    EXPECT_NE(FileTypesColorsSignature(7, {image.get(), text.get()}, 0), ordered) << "the order is a change";
    EXPECT_EQ(FileTypesColorsSignature(7, {text.get(), nullptr, image.get()}, 0), ordered)
        << "an item without a rule folds nothing";
    image->SetAttributes("d*");
    EXPECT_NE(FileTypesColorsSignature(7, {text.get(), image.get()}, 0), ordered);
    EXPECT_EQ(FileTypesColorsSignature(7, {}, 0), 7u);
}

} // namespace
} // namespace options::pages
