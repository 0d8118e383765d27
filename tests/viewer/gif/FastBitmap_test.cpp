// The in-memory bitmap: sizes, row and pixel access at the edges, clipped drawing in its modes, and the
// colour helpers.
#include "platform/rtl/Exceptions.h"
#include "viewer/gif/FastBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace viewer
{
namespace
{

TEST(FastBitmap, SizesAndAccessAtTheEdges)
{
    // A side below 1 is raised to 1: width 0 gives 1 × 5 here, and height -2 further down gives 3
    // × 1. A default bitmap is therefore 1 × 1, not empty.
    TFastBitmap bitmap(0, 5);
    EXPECT_EQ((std::pair{bitmap.Width(), bitmap.Height()}), (std::pair{1, 5}));
    EXPECT_EQ(TFastBitmap().Width() * TFastBitmap().Height(), 1);
    bitmap.SetSize(4, 3);
    bitmap.Clear(Color32(1, 2, 3));
    bitmap.SetSize(3, -2);
    EXPECT_EQ((std::pair{bitmap.Width(), bitmap.Height()}), (std::pair{3, 1}));
    EXPECT_EQ(bitmap.GetPixel(2, 0), kClearColor32) << "a new size is cleared";
    bitmap.SetSize(3, 4);
    // Size counts bytes: 3 × 4 pixels of 4 bytes each.
    EXPECT_EQ(bitmap.Size(), 48);

    // The first row on either side of the valid range 0 to 3 must raise.
    for (const int row : {-1, 4})
    {
        try
        {
            bitmap.GetScanLine(row);
            ADD_FAILURE() << row;
        }
        catch (const rtl::Exception& e)
        {
            EXPECT_EQ(e.Message(), "Scanline : Index Out of range");
        }
    }
    // Rows run from the top down without padding, so row 3 starts 3 × 3 = 9 pixels after row 0.
    EXPECT_EQ(bitmap.GetScanLine(3), bitmap.GetScanLine(0) + 9); // a small bitmap is one band of rows

    EXPECT_TRUE(bitmap.SetPixel(2, 3, Color32(9, 9, 9)));
    EXPECT_EQ(bitmap.GetPixel(2, 3), Color32(9, 9, 9));
    // One step past each edge: a write is refused, while a read gives the same value as a cleared
    // pixel. Only the null pointer tells a caller that the place lies outside.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 0}, {0, 4}, {-1, 0}, {0, -1}})
    {
        EXPECT_FALSE(bitmap.SetPixel(x, y, Color32(9, 9, 9))) << x << "," << y;
        EXPECT_EQ(bitmap.GetPixel(x, y), kClearColor32);
        EXPECT_EQ(bitmap.GetPixelPtr(x, y), nullptr);
    }
    const std::unique_ptr<TFastBitmap> copy = bitmap.Clone();
    EXPECT_EQ(copy->GetPixel(2, 3), Color32(9, 9, 9));
    EXPECT_EQ(copy->Height(), 4);
}

TEST(FastBitmap, DrawClipsAndFollowsItsMode)
{
    const TColor32 back = Color32(10, 10, 10);
    const TColor32 front = Color32(200, 100, 50);
    // The drawn area is clipped against both bitmaps. At 95 only 5 columns and 5 rows of the
    // target are left, so 25 pixels change; at -5 the source's first 5 are cut instead. From
    // source offset 5 a width of 10 reaches past the source, which again leaves 5 × 5. The far
    // positions lie close to the limits of a 32-bit int, where adding a size can overflow.
    struct Case
    {
        const char* name;
        int srcX, srcY, width, height, destX, destY;
        int changed; // pixels that take the source
    } cases[] = {
        {"corner", 0, 0, 10, 10, 95, 95, 25},
        {"before the start", 0, 0, 10, 10, -5, -5, 25},
        {"source offset", 5, 5, 10, 10, 0, 0, 25},
        {"outside", 0, 0, 10, 10, 100, 0, 0},
        {"empty", 0, 0, 0, 0, 10, 10, 0},
        {"one pixel", 3, 3, 1, 1, 50, 60, 1},
        {"far positions", 0, 0, 10, 10, 2147483600, -2147483600, 0},
    };
    TFastBitmap source(10, 10);
    source.Clear(front);
    for (const Case& c : cases)
    {
        // A fresh target for each case, since the count covers the whole bitmap and would include
        // what an earlier case drew.
        TFastBitmap target(100, 100);
        target.Clear(back);
        target.Draw(source, c.srcX, c.srcY, c.width, c.height, c.destX, c.destY, DrawMode::Copy);
        int changed = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                changed += target.GetPixel(x, y) == front;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
    // The count above says how many pixels changed, not where; this checks the place for the
    // corner case.
    TFastBitmap target(100, 100);
    target.Draw(source, 0, 0, 10, 10, 95, 95, DrawMode::Copy);
    for (int y = 95; y < 100; ++y)
        for (int x = 95; x < 100; ++x)
            EXPECT_EQ(target.GetPixel(x, y), front);

    // Transparent mode: alpha 0 leaves what is there, alpha 255 replaces it; copy takes both.
    TFastBitmap sprite(2, 1);
    sprite.SetPixel(0, 0, Color32(1, 2, 3, 0));
    sprite.SetPixel(1, 0, front);
    TFastBitmap screen(2, 1);
    screen.Clear(back);
    screen.Draw(sprite, 0, 0, 2, 1, 0, 0, DrawMode::Transparent);
    EXPECT_EQ(screen.GetPixel(0, 0), back);
    EXPECT_EQ(screen.GetPixel(1, 0), front);
    screen.Draw(sprite, 0, 0, 2, 1, 0, 0, DrawMode::Copy);
    EXPECT_EQ(screen.GetPixel(0, 0), Color32(1, 2, 3, 0));
    // Copy has just stored the pixel with alpha 0, so the background must be put back before Blend
    // can be seen to leave it alone.
    screen.Clear(back);
    screen.Draw(sprite, 0, 0, 2, 1, 0, 0, DrawMode::Blend);
    EXPECT_EQ(screen.GetPixel(0, 0), back);
}

TEST(FastBitmap, ColourHelpers)
{
    const TColor32 c = Color32(10, 20, 30, 40);
    // Channels are numbered from blue: 0 blue, 1 green, 2 red, 3 alpha, the reverse of the order
    // in which Color32 takes the colours.
    EXPECT_EQ(GetColor32Channel(c, 0), 30);
    EXPECT_EQ(GetColor32Channel(c, 1), 20);
    EXPECT_EQ(GetColor32Channel(c, 2), 10);
    EXPECT_EQ(GetColor32Channel(c, 3), 40);
    EXPECT_EQ(SetColor32Channel(c, 1, 99), Color32(10, 99, 30, 40));
    EXPECT_EQ(Color32(TRGBTriple{10, 20, 30}), Color32(10, 20, 30, 255));
    // Red goes into the lowest byte and alpha 40 is dropped.
    EXPECT_EQ(Color32ToColor(c), 10u + 20u * 256 + 30u * 65536);
    // Widening to 16 bits multiplies by 257, so that 255 becomes exactly 65535; 2 becomes 514.
    EXPECT_EQ(Color32ToFPColor(Color32(1, 2, 255, 0)), (TFPColor{257, 514, 65535, 0}));
    // With alpha 0 on both sides the differing red does not count; opaque colours must match.
    EXPECT_TRUE(Color32Equal(Color32(1, 2, 3, 0), Color32(200, 2, 3, 0)));
    EXPECT_FALSE(Color32Equal(Color32(1, 2, 3), Color32(200, 2, 3)));
    EXPECT_TRUE(Color32Equal(c, c));
    EXPECT_EQ(BlendColor32(Color32(5, 5, 5), c), Color32(5, 5, 5));
    EXPECT_EQ(BlendColor32(Color32(5, 5, 5, 0), c), c);
    // Red is 255 × 128 / 255 = 128, blue takes the remaining 127 parts, and the result is opaque.
    EXPECT_EQ(BlendColor32(Color32(255, 0, 0, 128), Color32(0, 0, 255)), Color32(128, 0, 127, 255));

    TColor32Item item;
    EXPECT_EQ(item.Value(), Color32(0, 0, 0));
    EXPECT_EQ(item.Name(), "Black");
    item.SetGreen(0);
    EXPECT_EQ(item.Changes(), 0) << "the current green changes nothing";
    item.SetGreen(77);
    EXPECT_EQ(item.Green(), 77);
    EXPECT_EQ(item.Value(), Color32(0, 77, 0));
    // Setting the value it already has leaves the count at 1, from the change to 77.
    item.SetValue(Color32(0, 77, 0));
    EXPECT_EQ(item.Changes(), 1);
    TColor32List list;
    list.AddColor(Color32(1, 2, 3));
    list.AddColor(Color32(4, 5, 6, 0));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1).Value(), Color32(4, 5, 6, 0));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
} // namespace viewer
