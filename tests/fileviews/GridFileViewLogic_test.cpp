/*
 * Checks the grid view's rules that need no window: gathering wheel deltas into notches, cutting
 * names to a width, and choosing cell colours. Most checks are tables whose rows name the rule
 * they stand for, and that name is printed when a row fails. Text is measured by a stand-alone
 * function with a fixed character width, so the expected cuts can be worked out by hand.
 */
#include "fileviews/GridFileViewLogic.h"
#include "foundation/ColorUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace fileviews;
using framework::Rgb;

TEST(WheelAccumulator, GivesWholeNotchesOnePerEvent)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> deltas;
        std::vector<int32_t> notches;
    };
    // A notch is 120. Three deltas of 40 make one, and the sum starts again. In the second case 80
    // is dropped at the reversal, so three deltas of -40 are needed to reach -120. Of 240, the
    // first event gives 120 and the rest is kept for the next event, even one with a delta of 0.
    const std::vector<Case> cases = {
        {"deltas of 40 scroll on every third event", {40, 40, 40, 40, 40, 40}, {0, 0, 120, 0, 0, 120}},
        {"a reversal drops the partial deltas", {40, 40, -40, -40, -40}, {0, 0, 0, 0, -120}},
        {"240 scrolls one notch now and one on the next event", {240, 0, 0}, {120, 120, 0}},
        {"classic notches pass through", {-120, -120, 120}, {-120, -120, 120}},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh accumulator, so no partial delta is carried over from the one
        // before.
        TWheelAccumulator wheel;
        std::vector<int32_t> notches;
        for (const int32_t delta : c.deltas)
            notches.push_back(wheel.Accumulate(true, delta));
        EXPECT_EQ(notches, c.notches) << c.what;
    }
    // The two directions gather apart.
    TWheelAccumulator wheel;
    EXPECT_EQ(wheel.Accumulate(true, 80), 0);
    EXPECT_EQ(wheel.Accumulate(false, 80), 0);
    // 80 + 40 completes a notch in this direction. The -40 in the other one meets its own 80, is a
    // reversal there and gives nothing.
    EXPECT_EQ(wheel.Accumulate(true, 40), 120);
    EXPECT_EQ(wheel.Accumulate(false, -40), 0);
}

// Every character is 10 wide.
const TTextWidthFunction kMeasure = [](std::string_view text)
{
    // Counts UTF-8 code points by leaving out the continuation bytes, those of the form 10xxxxxx.
    // "\xC3\xA4" is two bytes but one character, so it measures 10.
    int32_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count * 10;
};

TEST(FitFileName, CutsWithDotsAndKeepsTheFolderPostfix)
{
    struct Case
    {
        const char* what;
        const char* text;
        int32_t width;
        bool isDirectory;
        bool dirBrackets;
        const char* expected;
    };
    // The suffix is paid for first. "longname.txt" in 80: ".." takes 20, and the remaining 60 hold
    // six characters. The bracketed folder needs 30 for "..]", so only five characters stay,
    // bracket included; without brackets it is six again. At width 20 nothing but the dots fits.
    const std::vector<Case> cases = {
        {"fits", "short.txt", 90, false, true, "short.txt"},
        {"a file is cut with ..", "longname.txt", 80, false, true, "longna.."},
        {"a bracketed directory keeps the postfix", "[longfolder]", 80, true, true, "[long..]"},
        {"without brackets only ..", "[longfolder]", 80, true, false, "[longf.."},
        {"no room for anything but the suffix", "abcdef", 20, false, true, ".."},
        {"code points are not split", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6", 40, false, true,
         "\xC3\xA4\xC3\xB6.."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitFileName(c.text, c.width, kMeasure, c.isDirectory, c.dirBrackets, "]"), c.expected) << c.what;
    // Cells other than the name get the plain dots: 50 less 20 leaves three characters.
    EXPECT_EQ(FitOtherCellText("1234567890", 50, kMeasure), "123..");
}

TEST(PrepareCellColors, FollowsTheCursorSelectionAndRowRules)
{
    // Every theme colour differs from the others, so a wrong choice can't pass by chance.
    TFilePanelCellColors theme;
    theme.text = Rgb(1, 1, 1);
    theme.background = Rgb(250, 250, 250);
    theme.alternateBackground = Rgb(240, 240, 240);
    theme.mark = Rgb(200, 0, 0);
    theme.cursor = Rgb(0, 0, 200);
    theme.cursorText = Rgb(255, 255, 255);
    theme.inactiveCursor = Rgb(100, 100, 100);
    theme.inactiveMark = Rgb(0, 150, 0);
    const framework::Color own = Rgb(0, 80, 0);
    struct Case
    {
        const char* what;
        TCellColorInput input;
        TCellColors expected;
    };
    // Starts from an active view and applies the case's change, so a case states only what
    // differs.
    auto in = [](auto change)
    {
        TCellColorInput input;
        input.viewActive = true;
        change(input);
        return input;
    };
    // Cases that don't set a row expect the alternate background, like row 0.
    const std::vector<Case> cases = {
        {"odd row", in([](auto& i) { i.row = 1; }), {theme.text, theme.background}},
        {"even row, row 0 too", in([](auto& i) { i.row = 0; }), {theme.text, theme.alternateBackground}},
        {"the file's own colour", in([&](auto& i) { i.fileTextColor = own; }), {own, theme.alternateBackground}},
        {"the cursor", in([](auto& i) { i.isCurrentCell = true; }), {theme.cursorText, theme.cursor}},
        {"the frame cursor leaves the cell alone",
         in(
             [](auto& i)
             {
                 i.isCurrentCell = true;
                 i.useFrameCursor = true;
             }),
         {theme.text, theme.alternateBackground}},
        {"an inactive cursor without its colour",
         in(
             [](auto& i)
             {
                 // Without its own colour an inactive cursor isn't drawn at all, and the cell
                 // looks like any other in its row.
                 i.isCurrentCell = true;
                 i.viewActive = false;
             }),
         {theme.text, theme.alternateBackground}},
        {"an inactive cursor with its colour",
         in(
             [](auto& i)
             {
                 i.isCurrentCell = true;
                 i.viewActive = false;
                 i.useInactiveSelColor = true;
             }),
         {theme.text, theme.inactiveCursor}},
        {"selected", in([](auto& i) { i.selected = true; }), {theme.mark, theme.alternateBackground}},
        {"selected at the cursor",
         in(
             [](auto& i)
             {
                 // The two states share the cell: the selection gives the text colour and the
                 // cursor the background.
                 i.selected = true;
                 i.isCurrentCell = true;
             }),
         {theme.mark, theme.cursor}},
        {"selected in an inactive view",
         in(
             [](auto& i)
             {
                 // The inactive mark colour changes the text only; the background stays the row's,
                 // as the cursor isn't here.
                 i.selected = true;
                 i.viewActive = false;
                 i.useInactiveSelColor = true;
             }),
         {theme.inactiveMark, theme.alternateBackground}},
        {"inverted selection",
         in(
             [](auto& i)
             {
                 // The mark colour moves to the background, and the text takes the theme's plain
                 // background colour, not the row's alternate one.
                 i.selected = true;
                 i.useInvertedSelection = true;
             }),
         {theme.background, theme.mark}},
        {"inverted selection at the cursor",
         in(
             [](auto& i)
             {
                 // The cursor's colour wins over the mark as background, and the text is black,
                 // not the usual cursor text colour.
                 i.selected = true;
                 i.useInvertedSelection = true;
                 i.isCurrentCell = true;
             }),
         {Rgb(0, 0, 0), theme.cursor}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrepareCellColors(c.input, theme), c.expected) << c.what;

    // The view's background rule, then the highlight: lighter on a light background, darker on a dark one.
    TCellColorInput highlighted = in(
        [](auto& i)
        {
            i.row = 1;
            i.highlightPercent = 50;
        });
    // The background decides the direction for both colours: on 250 the text is lightened as well.
    const TCellColors light = PrepareCellColors(highlighted, theme);
    EXPECT_EQ(light.background, foundation::LightenColor(theme.background, 50));
    EXPECT_EQ(light.text, foundation::LightenColor(theme.text, 50));
    // The third argument replaces the row's background before the highlight is applied, so the
    // same input now starts from the dark 20 and both colours are darkened.
    const TCellColors dark = PrepareCellColors(highlighted, theme, [](framework::Color) { return Rgb(20, 20, 20); });
    EXPECT_EQ(dark.background, foundation::DarkenColor(Rgb(20, 20, 20), 50));
    EXPECT_EQ(dark.text, foundation::DarkenColor(theme.text, 50));
}

} // namespace
