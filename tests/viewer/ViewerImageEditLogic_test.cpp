// The editing arithmetic: the nine grab zones and their order, the drags at the picture's edges, and
// red-eye removal on a fixture.
#include "viewer/ModViewLogic.h"
#include "viewer/ViewerImageEditLogic.h"

#include <gtest/gtest.h>

namespace viewer
{
namespace
{

TEST(ViewerImageEditLogic, NineZonesWithTenPixelEdges)
{
    const TEditRect selection{100, 50, 200, 150};
    struct Case
    {
        int x, y, mode;
    };
    const Case cases[] = {
        {101, 51, 1},  {110, 60, 1},  {105, 100, 2}, {105, 145, 3}, {150, 55, 4},  {150, 100, 5},
        {150, 142, 6}, {195, 55, 7},  {200, 60, 7},  {195, 100, 8}, {195, 150, 9}, {100, 100, 0},
        {150, 50, 0},  {201, 100, 0}, {150, 151, 0}, {150, 140, 5}, {111, 100, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrabAt(selection, c.x, c.y).mode, c.mode) << c.x << "," << c.y;
    // The bottom zones are (bottom - 9, bottom], so the line at bottom - 9 belongs to no zone.
    EXPECT_EQ(GrabAt(selection, 150, 141).mode, 0);
    EXPECT_EQ(GrabAt(selection, 150, 142).mode, 6);

    // Without a selection the origin's corner holds nothing: the press starts a new rectangle.
    EXPECT_EQ(GrabAt({0, 0, 0, 0}, 5, 5).mode, 0);
    EXPECT_EQ(GrabAt({10, 10, 10, 60}, 10, 30).mode, 0);
    // In a narrow rectangle the zones overlap and the later one wins: the right edge over the left.
    EXPECT_EQ(GrabAt({0, 0, 15, 100}, 8, 50).mode, 8);
    const TGrab grab = GrabAt(selection, 195, 55);
    EXPECT_EQ(grab.left, 95);
    EXPECT_EQ(grab.top, 5);
    EXPECT_EQ(grab.right, -5);
    EXPECT_EQ(grab.bottom, -95);
}

TEST(ViewerImageEditLogic, DragsStopAtThePicturesEdges)
{
    const TEditRect selection{20, 30, 120, 130};
    // The left edge dragged past 0 stops there; the right edge stays.
    const TGrab left = GrabAt(selection, 25, 80);
    ASSERT_EQ(left.mode, 2);
    EXPECT_EQ(DragSelection(selection, left, -40, 80, 300, 200), (TEditRect{0, 30, 120, 130}));
    EXPECT_EQ(DragSelection(selection, left, 15, 80, 300, 200), (TEditRect{10, 30, 120, 130}));

    // The top-right corner moves the top edge by exactly the pointer's movement.
    const TGrab corner = GrabAt(selection, 115, 35);
    ASSERT_EQ(corner.mode, 7);
    EXPECT_EQ(DragSelection(selection, corner, 130, 47, 300, 200), (TEditRect{20, 42, 135, 130}));

    // Moved whole to the left past 0: the left stops at 0 and the right keeps its place.
    const TGrab whole = GrabAt(selection, 70, 80);
    ASSERT_EQ(whole.mode, 5);
    EXPECT_EQ(DragSelection(selection, whole, 40, 90, 300, 200), (TEditRect{0, 40, 120, 140}));
    // Moved past the right and the bottom: those edges are held at the picture's size.
    EXPECT_EQ(DragSelection(selection, whole, 260, 180, 300, 200), (TEditRect{210, 130, 300, 200}));

    // A new rectangle follows the pointer with its right and bottom, also leftwards.
    EXPECT_EQ(DragSelection({50, 60, 50, 60}, TGrab{}, 10, 20, 300, 200), (TEditRect{50, 60, 10, 20}));
    EXPECT_EQ(NormalizeRect({50, 60, 10, 20}), (TEditRect{10, 20, 50, 60}));
    EXPECT_EQ(InnerFrame({10, 20, 50, 60}), (TEditRect{20, 30, 40, 50}));

    EXPECT_EQ(ToPictureCoordinate(50, 300, 150), 100);
    EXPECT_EQ(ToPictureCoordinate(1, 3, 2), 2) << "rounded";
    EXPECT_EQ(ToPictureCoordinate(7, 300, 0), 7);
}

// The fixture is a 40 x 30 picture: every pixel strongly red, with a column of weakly red pixels
// (red 100) and one of reddish orange (green 100), which stay as they are.
TPixels RedFixture()
{
    TPixels pixels = TPixels::Blank(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.At(x, y) = x == 20 ? PixelOf(100, 10, 20) : x == 21 ? PixelOf(200, 100, 20) : PixelOf(200, 30, 40);
    return pixels;
}

TEST(ViewerImageEditLogic, RedEyesChangeOnlyStrongRedInsideTheEllipse)
{
    TPixels pixels = RedFixture();
    const TEditRect selection{10, 5, 30, 25};
    RemoveRedEyes(pixels, selection);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const uint32_t before = RedFixture().At(x, y);
            const uint32_t after = pixels.At(x, y);
            if (after == before)
                continue;
            ++changed;
            EXPECT_EQ(after, PixelOf(40, 30, 40)) << x << "," << y << ": red takes the blue value";
            // Inside the selection's ellipse (centre 20,15, half-axes 10).
            const double dx = (x - 20) / 10.0, dy = (y - 15) / 10.0;
            EXPECT_LE(dx * dx + dy * dy, 1.0 + 1e-9) << x << "," << y;
        }
    EXPECT_GT(changed, 200);
    EXPECT_EQ(pixels.At(20, 15), PixelOf(100, 10, 20)) << "red not above 100";
    EXPECT_EQ(pixels.At(21, 15), PixelOf(200, 100, 20)) << "green not below 100";
    EXPECT_EQ(pixels.At(10, 5), PixelOf(200, 30, 40)) << "the corner lies outside the ellipse";
    EXPECT_EQ(pixels.At(12, 15), PixelOf(40, 30, 40)) << "the middle row reaches near the left";

    // A selection reaching past the picture, or empty, changes nothing outside and does not fail.
    TPixels edge = RedFixture();
    RemoveRedEyes(edge, {30, 20, 60, 50});
    EXPECT_EQ(edge.At(39, 29), PixelOf(40, 30, 40));
    TPixels empty = RedFixture();
    RemoveRedEyes(empty, {10, 10, 10, 20});
    EXPECT_EQ(empty.data, RedFixture().data);
}

TEST(ModViewLogic, ProportionAndDigitKeys)
{
    // 800 x 600 typed to 400 wide: 300 high; 333 wide: 249.75 rounds to 250.
    EXPECT_EQ(ProportionalSide(400, 600, 800), 300);
    EXPECT_EQ(ProportionalSide(333, 600, 800), 250);
    EXPECT_EQ(ProportionalSide(300, 800, 600), 400);
    EXPECT_EQ(ProportionalSide(10, 600, 0), std::nullopt);
    EXPECT_EQ(CopyMoveRowOfKey('1'), 1);
    EXPECT_EQ(CopyMoveRowOfKey('5'), 5);
    EXPECT_EQ(CopyMoveRowOfKey('6'), 0);
    EXPECT_EQ(CopyMoveRowOfKey('a'), 0);
}

} // namespace
} // namespace viewer
