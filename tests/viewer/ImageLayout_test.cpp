// The image panel's layout: zoom, stretching, stretching only large pictures, centring and the
// scroll position where the picture is larger, the status texts, and zoom steps after a stretch.
#include "viewer/ImageLayout.h"

#include <gtest/gtest.h>

namespace viewer
{
namespace
{

// One row of the table: the input, the zoom in percent to start from, and the layout wanted. The
// last field of expected is left empty in the rows because the loop works out sizeText from the
// input.
struct LayoutCase
{
    const char* what;
    TImageLayoutInput input;
    int zoom;
    TImageLayout expected;
};

TEST(ImageLayout, PlacesThePictureAsTheOptionsSay)
{
    // Centring halves the free space: 200 x 100 in a 400 x 300 box gives left (400 - 200) / 2 =
    // 100 and top (300 - 100) / 2 = 100. At 300 % the width of 600 is 200 too many, so scrollX is
    // 100, while the height of 300 just fits and scrollY stays 0. Fitting takes the smaller ratio:
    // 1600 x 600 gives min(0.25, 0.5), so 400 x 150 with top 75. With 1.5 device pixels a pixel,
    // 300 is drawn 200 wide, yet the text still says 300.
    const LayoutCase cases[] = {
        {"as it is",
         {200, 100, 1, 400, 300, false, false, false},
         100,
         {true, 0, 0, 200, 100, 0, 0, "200x100 (100 %)", {}}},
        {"centred",
         {200, 100, 1, 400, 300, false, false, true},
         100,
         {true, 100, 100, 200, 100, 0, 0, "200x100 (100 %)", {}}},
        {"zoomed, larger than the box: scrolled to its middle",
         {200, 100, 1, 400, 300, false, false, true},
         300,
         {true, 0, 0, 600, 300, 100, 0, "600x300 (300 %)", {}}},
        {"stretched up",
         {200, 100, 1, 400, 300, true, false, false},
         100,
         {true, 0, 0, 400, 200, 0, 0, "400x200 (200 %)", {}}},
        {"stretched down",
         {800, 600, 1, 400, 300, true, false, true},
         100,
         {true, 0, 0, 400, 300, 0, 0, "400x300 (50 %)", {}}},
        {"only large: a small one stays at 100 %",
         {200, 100, 1, 400, 300, false, true, true},
         100,
         {true, 100, 100, 200, 100, 0, 0, "200x100 (100 %)", {}}},
        {"only large: a large one fits",
         {1600, 600, 1, 400, 300, false, true, true},
         100,
         {true, 0, 75, 400, 150, 0, 0, "400x150 (25 %)", {}}},
        {"a canvas of 1.5 device pixels a pixel draws the picture's pixels as its own",
         {300, 150, 1.5, 400, 300, false, false, false},
         100,
         {true, 0, 0, 200, 100, 0, 0, "300x150 (100 %)", {}}},
    };
    for (const LayoutCase& c : cases)
    {
        // A new zoom for each case, because AdjustImageSize writes the scale it used back into it.
        TImageZoom zoom;
        zoom.zoom = c.zoom;
        const TImageLayout layout = AdjustImageSize(c.input, zoom);
        EXPECT_TRUE(layout.laidOut) << c.what;
        EXPECT_EQ(layout.left, c.expected.left) << c.what;
        EXPECT_EQ(layout.top, c.expected.top) << c.what;
        EXPECT_EQ(layout.width, c.expected.width) << c.what;
        EXPECT_EQ(layout.height, c.expected.height) << c.what;
        EXPECT_EQ(layout.scrollX, c.expected.scrollX) << c.what;
        EXPECT_EQ(layout.scrollY, c.expected.scrollY) << c.what;
        EXPECT_EQ(layout.shownText, c.expected.shownText) << c.what;
        // This text gives the picture's own size at 100 %, whatever zoom or stretch was applied.
        EXPECT_EQ(layout.sizeText, std::to_string(c.input.width) + "x" + std::to_string(c.input.height) + " (100 %)")
            << c.what;
    }
    TImageZoom zoom;
    EXPECT_FALSE(AdjustImageSize({0, 100, 1, 400, 300, false, false, false}, zoom).laidOut) << "an empty picture";
    // One pixel at 3 device pixels a pixel is a third of a pixel wide, which leaves nothing to
    // draw although the picture isn't empty.
    EXPECT_FALSE(AdjustImageSize({1, 100, 3, 400, 300, false, false, false}, zoom).laidOut) << "scaled to nothing";
}

TEST(ImageLayout, ZoomingAfterAStretchStartsFromTheFittedScale)
{
    TImageZoom zoom;
    const TImageLayoutInput stretched{800, 600, 1, 400, 300, true, false, false};
    // Called for its effect on zoom: the fit of 800 x 600 into 400 x 300 leaves the scale 0.5 that
    // the next zoom step starts from.
    AdjustImageSize(stretched, zoom);
    EXPECT_DOUBLE_EQ(zoom.scale, 0.5);
    ImageZoom(zoom, true, 1.1);
    EXPECT_TRUE(zoom.zoomInitialised);
    EXPECT_EQ(zoom.zoom, 55) << "50 % times 1.1, not 110 %";
    // The stretch option is still on, but once zoomInitialised is set the chosen zoom wins: 800 x
    // 0.55 = 440, wider than the box of 400.
    const TImageLayout layout = AdjustImageSize(stretched, zoom);
    EXPECT_EQ(layout.width, 440);
    EXPECT_EQ(layout.shownText, "440x330 (55 %)");
    // 55 x 0.909 is 49.995, so the result has to be rounded, not cut, to come back to 50.
    ImageZoom(zoom, true, 0.909);
    EXPECT_EQ(zoom.zoom, 50);

    TImageZoom plain;
    // Without stretching the step multiplies the zoom itself, from 100 to 110, and the flag stays
    // off.
    ImageZoom(plain, false, 1.1);
    EXPECT_FALSE(plain.zoomInitialised);
    EXPECT_EQ(plain.zoom, 110);
}

TEST(ImageLayout, TheCheckerboardCoversTheEdges)
{
    using Squares = std::vector<std::pair<int, int>>;
    EXPECT_EQ(CheckerboardSquares(0, 0), Squares{});
    // Columns at -8, 0 and 8 and rows at -8 and 0 over 10 x 5: the filled ones alternate.
    EXPECT_EQ(CheckerboardSquares(10, 5), (Squares{{0, -8}, {-8, 0}, {8, 0}}));
    // Three columns by three rows, at -8, 0 and 8, make nine squares, of which four are the filled
    // ones.
    EXPECT_EQ(CheckerboardSquares(16, 16).size(), 4u);
}

} // namespace
} // namespace viewer

namespace viewer
{
namespace
{

// Ticks of the full-screen timer until the slide show first moves on, for the button's values.
TEST(ImageLayout, TheSlideShowMovesOnEveryValueTimesSixtyTicks)
{
    for (const int value : {1, 2, 3, 7, 25})
    {
        TFullScreenTickInput input;
        input.slideShowDown = true;
        input.slideShowValue = value;
        input.pointerY = 500;
        input.barHeight = 30;
        int idle = 0;
        std::vector<int> moves;
        // Runs for two full periods to show that the count starts again after a move: a value of 2
        // must give ticks 120 and 240. The pointer at 500 is far below the bar of 30, which keeps
        // the bar out of it.
        for (int tick = 1; tick <= value * 60 * 2; ++tick)
            if (FullScreenTick(idle, input).nextFile)
                moves.push_back(tick);
        EXPECT_EQ(moves, (std::vector<int>{value * 60, value * 120})) << value;
    }
    TFullScreenTickInput up;
    up.slideShowValue = 1;
    up.pointerY = 500;
    int idle = 0;
    for (int tick = 0; tick < 600; ++tick)
        EXPECT_FALSE(FullScreenTick(idle, up).nextFile) << "the button is up";
}

TEST(ImageLayout, TheFullScreenBarAndPointerFollowTheIdleTicks)
{
    TFullScreenTickInput input;
    input.toolBarVisible = true;
    input.barHeight = 30;
    input.pointerY = 200;
    // FullScreenTick advances idle through the reference, so the two calls below are consecutive
    // ticks and their order matters.
    int idle = 60;
    EXPECT_FALSE(FullScreenTick(idle, input).hideBar) << "not after 60 ticks";
    EXPECT_TRUE(FullScreenTick(idle, input).hideBar);
    input.pointerOverBar = true;
    idle = 100;
    EXPECT_FALSE(FullScreenTick(idle, input).hideBar) << "the pointer is over it";

    input = {};
    input.barHeight = 30;
    // Half of the bar's height of 30 is 15: 14 is the last row that shows the bar, 15 the first
    // that doesn't.
    input.pointerY = 14;
    idle = 0;
    EXPECT_TRUE(FullScreenTick(idle, input).showBar) << "the pointer in the upper half of the bar's height";
    input.pointerY = 15;
    EXPECT_FALSE(FullScreenTick(idle, input).showBar);

    input.pointerY = 200;
    // Two calls bring the count to 180. The answer is true for that one tick, so the caller gets a
    // single signal and not one per tick.
    idle = 178;
    EXPECT_FALSE(FullScreenTick(idle, input).hidePointer);
    EXPECT_TRUE(FullScreenTick(idle, input).hidePointer) << "at 180";
    EXPECT_FALSE(FullScreenTick(idle, input).hidePointer) << "only then";

    // The slide show's step hides a visible bar the pointer is not over.
    input = {};
    input.toolBarVisible = true;
    input.slideShowDown = true;
    input.pointerOverBar = true;
    input.barHeight = 30;
    // The next tick is the 60th and, with slideShowValue left at its default, moves to the next
    // file. The step sets idle back to 0, and the pointer over the bar keeps the bar in place.
    idle = 59;
    const TFullScreenTick over = FullScreenTick(idle, input);
    EXPECT_TRUE(over.nextFile);
    EXPECT_FALSE(over.hideBar);
    EXPECT_EQ(idle, 0);
}

} // namespace
} // namespace viewer
