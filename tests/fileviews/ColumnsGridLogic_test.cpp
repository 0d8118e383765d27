#include "fileviews/ColumnsGridLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace fileviews;
using framework::Rgb;

TEST(ColumnsGridRows, HeightComesFromIconsFontsAndTheLineSpan)
{
    struct Case
    {
        const char* what;
        int32_t iconSize;
        std::vector<int32_t> fonts;
        int32_t span;
        int32_t height;
    };
    const std::vector<Case> cases = {
        {"icons 32, fonts 20, span 2", 32, {20, 20, 20}, 2, 34},
        {"a font higher than the icons raises it", 16, {14, 23, 15}, 2, 25},
        {"without icons only the fonts count", 0, {16, 18}, 0, 18},
        {"nothing at all stays 0 (not applied)", 0, {}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnsGridRowHeight(c.iconSize, c.fonts, c.span), c.height) << c.what;
    // The header: the title font or the arrows' icon size, whichever is higher, and a flat look's 2
    // pixels against a raised one's 4.
    EXPECT_EQ(ColumnsGridHeaderHeight(15, 32, true), 34);
    EXPECT_EQ(ColumnsGridHeaderHeight(20, 16, false), 24);
}

TEST(ColumnsGridColors, ContrastOfTheCursorText)
{
    struct Case
    {
        framework::Color in;
        framework::Color out;
    };
    const std::vector<Case> cases = {
        {Rgb(255, 255, 255), Rgb(0, 0, 0)},       // far from grey: mirrored
        {Rgb(100, 100, 100), Rgb(255, 255, 255)}, // near grey: +160, at most 255
        {Rgb(128, 128, 128), Rgb(0, 0, 0)},       // channels of 128 and up lose 160
        {Rgb(0, 0, 0), Rgb(255, 255, 255)},       {Rgb(200, 30, 128), Rgb(40, 190, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnsContrastColor(c.in), c.out) << std::hex << c.in;
}

TEST(ColumnsGridColors, CellColorsFollowCursorMarksAndRows)
{
    TColumnCellPalette palette;
    palette.text = Rgb(0, 0, 0);
    palette.background = Rgb(255, 255, 255);
    palette.background2 = Rgb(240, 240, 240);
    palette.mark = Rgb(255, 0, 0);
    palette.cursor = Rgb(0, 0, 128);
    palette.cursorText = Rgb(255, 255, 255);
    palette.inactiveCursor = Rgb(128, 128, 128);
    palette.inactiveMark = Rgb(128, 0, 0);
    struct Case
    {
        const char* what;
        TColumnCellInput input;
        bool inverted;
        bool inactiveSel;
        bool overcolor;
        TColumnCellColors colors;
    };
    const framework::Color fileColor = Rgb(0, 128, 0);
    const std::vector<Case> cases = {
        {"odd row", {false, true, false, false, 1}, false, false, false, {Rgb(0, 0, 0), Rgb(255, 255, 255)}},
        {"even row (row 0 without a header)",
         {false, true, false, false, 0},
         false,
         false,
         false,
         {Rgb(0, 0, 0), Rgb(240, 240, 240)}},
        {"cursor of an active view",
         {true, true, false, false, 2},
         false,
         false,
         false,
         {Rgb(255, 255, 255), Rgb(0, 0, 128)}},
        {"frame cursor: no cursor colours",
         {true, true, true, false, 2},
         false,
         false,
         false,
         {Rgb(0, 0, 0), Rgb(240, 240, 240)}},
        {"cursor of an inactive view, inactive colours off",
         {true, false, false, false, 1},
         false,
         false,
         false,
         {Rgb(0, 0, 0), Rgb(255, 255, 255)}},
        {"cursor of an inactive view, inactive colours on",
         {true, false, false, false, 1},
         false,
         true,
         false,
         {Rgb(0, 0, 0), Rgb(128, 128, 128)}},
        {"file colour with over-colour",
         {false, true, false, false, 1, fileColor},
         false,
         false,
         true,
         {fileColor, Rgb(255, 255, 255)}},
        {"file colour not computed yet",
         {false, true, false, false, 1, framework::kColorNone},
         false,
         false,
         true,
         {Rgb(0, 0, 0), Rgb(255, 255, 255)}},
        {"file colour without over-colour",
         {false, true, false, false, 1, fileColor},
         false,
         false,
         false,
         {Rgb(0, 0, 0), Rgb(255, 255, 255)}},
        {"marked", {false, true, false, true, 1}, false, false, false, {Rgb(255, 0, 0), Rgb(255, 255, 255)}},
        {"marked in an inactive view with inactive colours",
         {false, false, false, true, 1},
         false,
         true,
         false,
         {Rgb(128, 0, 0), Rgb(255, 255, 255)}},
        {"marked under the cursor, inverted: contrast of the cursor text",
         {true, true, false, true, 1},
         true,
         false,
         false,
         {Rgb(0, 0, 0), Rgb(0, 0, 128)}},
        {"marked, inverted, off the cursor: mark background",
         {false, true, false, true, 2},
         true,
         false,
         false,
         {Rgb(255, 255, 255), Rgb(255, 0, 0)}},
        {"marked, inverted, inactive cursor without inactive colours",
         {true, false, false, true, 2},
         true,
         false,
         false,
         {Rgb(255, 255, 255), Rgb(255, 0, 0)}},
    };
    for (const Case& c : cases)
    {
        TColumnCellPalette p = palette;
        p.useInvertedSelection = c.inverted;
        p.useInactiveSelColor = c.inactiveSel;
        p.overcolor = c.overcolor;
        EXPECT_EQ(ColumnCellColors(c.input, p), c.colors) << c.what;
    }

    // The view's rule sees the background; the highlight of a recent change comes after it: light
    // backgrounds lighten both colours, dark ones darken them.
    TColumnCellInput input{false, false, false, false, 1};
    const auto halve = [](framework::Color color)
    { return Rgb(framework::RedOf(color) / 2, framework::GreenOf(color) / 2, framework::BlueOf(color) / 2); };
    EXPECT_EQ(ColumnCellColors(input, palette, halve), (TColumnCellColors{Rgb(0, 0, 0), Rgb(127, 127, 127)}));
    input.recentlyUpdatedPct = 50;
    EXPECT_EQ(ColumnCellColors(input, palette), (TColumnCellColors{Rgb(128, 128, 128), Rgb(255, 255, 255)}));
    EXPECT_EQ(ColumnCellColors(input, palette, halve), (TColumnCellColors{Rgb(0, 0, 0), Rgb(63, 63, 63)}));
}

TEST(ColumnsGridFrame, InsetsAndLinesSurroundTheRow)
{
    EXPECT_EQ(FrameCursorInset(0), 0);
    EXPECT_EQ(FrameCursorInset(1), 0);
    EXPECT_EQ(FrameCursorInset(2), 2);
    EXPECT_EQ(FrameCursorInset(3), 1);
    EXPECT_EQ(FrameCursorInset(4), 3);

    const framework::Rect cell{10, 20, 110, 40};
    using L = TFrameLine;
    EXPECT_EQ(FrameCursorLines(cell, 2, FrameCellPosition::First),
              (std::vector<L>{{{11, 22}, {110, 22}}, {{11, 37}, {110, 37}}, {{12, 22}, {12, 37}}}));
    EXPECT_EQ(FrameCursorLines(cell, 3, FrameCellPosition::Middle),
              (std::vector<L>{{{10, 21}, {110, 21}}, {{10, 38}, {110, 38}}}));
    EXPECT_EQ(FrameCursorLines(cell, 2, FrameCellPosition::Last),
              (std::vector<L>{{{10, 22}, {107, 22}}, {{10, 37}, {107, 37}}, {{107, 22}, {107, 37}}}));
    EXPECT_EQ(FrameCursorLines(cell, 1, FrameCellPosition::First),
              (std::vector<L>{{{11, 20}, {110, 20}}, {{11, 39}, {110, 39}}, {{10, 20}, {10, 39}}}));
}

TEST(ColumnsGridExtendedCells, TextsRunIntoEmptyNeighbours)
{
    using A = CellTextAlign;
    using D = TExtendedDraw;
    // A long name (150 pixels of text in a cell of 100), an empty size column, a date.
    const std::vector<TExtendedCell> emptySize = {
        {0, 100, 150, false, A::Left}, {100, 160, 0, true, A::Right}, {160, 260, 50, false, A::Center}};
    // The name runs into the empty size cell, as wide as its text and 6 pixels; the centred date
    // (182..238) stays in its own cell.
    EXPECT_EQ(ExtendedCellDraws(emptySize, 1, 0, true), (std::vector<D>{{0, 0, 156}}));
    EXPECT_EQ(ExtendedCellDraws(emptySize, 0, 0, true), (std::vector<D>{{0, 0, 156}}));
    // With icons the name's extent includes the icon.
    EXPECT_EQ(ExtendedCellDraws(emptySize, 1, 18, true), (std::vector<D>{{0, 0, 174}}));
    EXPECT_EQ(ExtendedCellDraws(emptySize, 2, 0, true), (std::vector<D>{{2, 182, 238}}));

    // Next to a centred non-empty column (its text at 117..143) the name stops where it begins.
    const std::vector<TExtendedCell> centred = {{0, 100, 150, false, A::Left}, {100, 160, 20, false, A::Center}};
    EXPECT_EQ(ExtendedCellDraws(centred, 0, 0, true), (std::vector<D>{{0, 0, 117}}));
    EXPECT_EQ(ExtendedCellDraws(centred, 1, 0, true), (std::vector<D>{{0, 0, 117}, {1, 117, 143}}));
    // Without cutting, the texts overlap as they are.
    EXPECT_EQ(ExtendedCellDraws(centred, 1, 0, false), (std::vector<D>{{0, 0, 156}, {1, 117, 143}}));

    // A right-aligned text that reaches into the name's cell: both meet at the border.
    const std::vector<TExtendedCell> wide = {{0, 100, 150, false, A::Left}, {100, 160, 74, false, A::Right}};
    EXPECT_EQ(ExtendedCellDraws(wide, 0, 0, true), (std::vector<D>{{0, 0, 100}}));
    EXPECT_EQ(ExtendedCellDraws(wide, 1, 0, true), (std::vector<D>{{1, 100, 160}}));

    // A column of width 0 is passed over when neighbours are sought.
    const std::vector<TExtendedCell> hidden = {
        {0, 100, 150, false, A::Left}, {100, 100, 30, false, A::Left}, {100, 160, 0, true, A::Left}};
    EXPECT_EQ(ExtendedCellDraws(hidden, 2, 0, true), (std::vector<D>{{0, 0, 156}}));
}

TEST(ColumnsGridAutoScroll, WaitsThenStepsAtMostEvery50Milliseconds)
{
    // A client 400 high with rows of 20: the zones are y < 20 and y > 380.
    struct Event
    {
        int32_t y;
        uint64_t now;
        AutoScrollStep step;
    };
    TAutoScrollState state;
    state.MouseDownY = 100;
    const std::vector<Event> events = {
        {390, 1000, AutoScrollStep::Wait},     // the first event in the zone
        {390, 1010, AutoScrollStep::Wait},     // the second
        {390, 1200, AutoScrollStep::Wait},     // 200 ms are not more than 200
        {390, 1201, AutoScrollStep::LineDown}, //
        {390, 1251, AutoScrollStep::Wait},     // 50 ms after the step
        {390, 1252, AutoScrollStep::LineDown}, //
        {200, 1260, AutoScrollStep::Stop},     // out of the zone: the timer stops
        {390, 1400, AutoScrollStep::LineDown}, // back before a press: at once
        {5, 1460, AutoScrollStep::LineUp},     // the upper zone
    };
    for (const Event& e : events)
        EXPECT_EQ(state.Step(e.y, 20, 400, e.now), e.step) << e.y << " at " << e.now;
    EXPECT_EQ(state.MouseDownY, -1);

    // A press starts the pause again; below the press point the lower zone does not scroll until a
    // step has gone down.
    state.ResetTicks();
    state.MouseDownY = 395;
    EXPECT_EQ(state.Step(390, 20, 400, 2000), AutoScrollStep::Stop);
    EXPECT_EQ(state.Step(396, 20, 400, 2000), AutoScrollStep::Stop);
    EXPECT_EQ(state.Step(397, 20, 400, 2000), AutoScrollStep::Wait);
    EXPECT_EQ(state.Step(397, 20, 400, 2010), AutoScrollStep::Wait);
    EXPECT_EQ(state.Step(397, 20, 400, 2150), AutoScrollStep::Wait);
    EXPECT_EQ(state.Step(397, 20, 400, 2250), AutoScrollStep::LineDown);
    EXPECT_EQ(state.Step(390, 20, 400, 2310), AutoScrollStep::LineDown);
}

} // namespace
