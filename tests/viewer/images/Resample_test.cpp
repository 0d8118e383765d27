/*
 * Scales small pictures made in memory and checks the results against values that can be worked
 * out by hand. Most tests go through Resampled, which makes a blank destination of the wanted size
 * and takes kernel and support from the filter table by name; the destination's size is what sets
 * the scale. Flat pictures must come out flat whatever the weights are, while ramps and hard edges
 * show where a kernel is centred and how its sums are clamped. Pixels hold premultiplied colour,
 * so several tests require that a colour channel does not exceed alpha.
 */
#include "platform/rtl/Exceptions.h"
#include "viewer/images/Resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace viewer
{
namespace
{

// The name must be in the table, since the search result is dereferenced without a test for the
// end.
const TResampleFilter& Filter(std::string_view name)
{
    return *std::find_if(ResampleFilters.begin(), ResampleFilters.end(),
                         [name](const TResampleFilter& filter) { return filter.name == name; });
}

TPixels Resampled(const TPixels& source, int width, int height, std::string_view filter = "Hermite")
{
    TPixels destination = TPixels::Blank(width, height);
    ResampleBitmap(source, destination, Filter(filter).filter, Filter(filter).support);
    return destination;
}

TEST(ResampleBitmap, TheFilterTableInItsOrder)
{
    // Both arrays run parallel to the table, and the loop goes to the table's size, so a filter
    // added there needs an entry in each of them.
    const char* names[] = {"Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell"};
    const float supports[] = {0.5f, 1.0f, 1.0f, 1.5f, 2.0f, 3.0f, 2.0f};
    for (size_t i = 0; i < ResampleFilters.size(); ++i)
    {
        EXPECT_EQ(ResampleFilters[i].name, names[i]);
        EXPECT_EQ(ResampleFilters[i].support, supports[i]);
        // Every kernel weighs its centre fully and nothing beyond its support.
        EXPECT_NEAR(ResampleFilters[i].filter(0.0f),
                    ResampleFilters[i].name == "B-Spline"   ? 2.0f / 3.0f
                    : ResampleFilters[i].name == "Bell"     ? 0.75f
                    : ResampleFilters[i].name == "Mitchell" ? 8.0f / 9.0f
                                                            : 1.0f,
                    1e-6f)
            << names[i];
        // Just outside the support the weight must be exactly zero, for example Lanczos3 at 3.01
        // or Box at 0.51.
        EXPECT_EQ(ResampleFilters[i].filter(supports[i] + 0.01f), 0.0f) << names[i];
    }
    // The box is open on the left and closed on the right, so a sample midway between two
    // neighbouring boxes counts in one of them and not in both.
    EXPECT_EQ(Filter("Box").filter(-0.5f), 0.0f);
    EXPECT_EQ(Filter("Box").filter(0.5f), 1.0f);
}

TEST(ResampleBitmap, ThePartsCornerCases)
{
    // One pixel wide to any width: each column is that pixel.
    const TPixels column(1, 2, {0xFF204060, 0xFF204060});
    for (int width : {1, 2, 5, 40})
    {
        const TPixels wide = Resampled(column, width, 2);
        EXPECT_TRUE(std::all_of(wide.data.begin(), wide.data.end(), [](uint32_t p) { return p == 0xFF204060; }))
            << width;
    }
    // 2 x 2 to 4 x 4 keeps the corners.
    const TPixels corners(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    // Ends map to ends, so the scale is (4 - 1) / (2 - 1) = 3 and destination columns 0 and 3 lie
    // exactly on source columns 0 and 1. That is why the corners can be compared exactly.
    const TPixels enlarged = Resampled(corners, 4, 4);
    EXPECT_EQ(enlarged.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(enlarged.At(3, 0), 0xFF00FF00u);
    EXPECT_EQ(enlarged.At(0, 3), 0xFF0000FFu);
    EXPECT_EQ(enlarged.At(3, 3), 0xFFFFFFFFu);

    // 256 to 16: the scale is 1/17, each column centred on i x 17, the last on the last source column.
    TPixels ramp = TPixels::Blank(256, 1);
    // Red equals the column number, so a result's red value tells which source column it was
    // centred on: pixel 3 must be near 51.
    for (int x = 0; x < 256; ++x)
        ramp.At(x, 0) = PixelOf(static_cast<uint8_t>(x), 0, 0);
    const TPixels small = Resampled(ramp, 16, 1);
    for (int i = 1; i < 15; ++i)
        EXPECT_NEAR(Channel(small.At(i, 0), kRedShift), i * 17, 1) << i;
    // Past column 255 there are no higher values to balance the lower ones on the left, so the
    // last mean falls a little below 255 and gets a wider tolerance.
    EXPECT_NEAR(Channel(small.At(15, 0), kRedShift), 255, 6);

    // Negative lobes ring at a hard edge: the sums beyond 0 and 255 clamp, and flat parts stay flat.
    const TPixels edge(6, 1, {0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    for (const char* name : {"Lanczos3", "Mitchell"})
    {
        const TPixels sharp = Resampled(edge, 16, 1, name);
        EXPECT_EQ(sharp.data.front(), 0u) << name;
        EXPECT_EQ(sharp.data.back(), 0xFFFFFFFFu) << name;
    }

    // No source pixels: the error, and the destination as it was.
    TPixels kept(2, 2, {1, 2, 3, 4});
    try
    {
        ResampleBitmap(TPixels(0, 5, {}), kept, HermiteFilter, 1.0f);
        ADD_FAILURE() << "no exception";
    }
    catch (const rtl::Exception& error)
    {
        EXPECT_STREQ(error.what(), "Source bitmap too small");
    }
    EXPECT_EQ(kept.data, (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST(ResampleBitmap, OnePixelFromALongRowIsItsWeightedMean)
{
    TPixels strip = TPixels::Blank(10000, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10000; ++x)
            strip.At(x, y) = 0xFF808080;
    // Each target has a side of one pixel where the source side is longer. The strip is flat, so
    // the mean is 0x80 whatever the weights, and the tolerance of 1 leaves room for rounding.
    for (const auto& [width, height] : {std::pair{16, 1}, std::pair{1, 16}, std::pair{1, 1}})
    {
        const TPixels fitted = Resampled(strip, width, height);
        for (uint32_t p : fitted.data)
            EXPECT_NEAR(Channel(p, kRedShift), 0x80, 1) << width << " x " << height;
    }
}

TEST(ResampleBitmap, EveryFilterStaysInsideTinySources)
{
    // Sources of one to three pixels are narrower than the wider kernels: Lanczos3 reaches three
    // pixels to each side, so it asks for columns and rows the source does not have.
    for (const TResampleFilter& filter : ResampleFilters)
        for (int size : {1, 2, 3})
        {
            TPixels source = TPixels::Blank(size, size);
            for (uint32_t& p : source.data)
                p = 0xFF406080;
            for (int target : {1, 2, 5, 17})
            {
                TPixels destination = TPixels::Blank(target, target);
                ResampleBitmap(source, destination, filter.filter, filter.support);
                ASSERT_EQ(destination.data.size(), static_cast<size_t>(target * target));
                for (uint32_t p : destination.data)
                    EXPECT_LE(Channel(p, kRedShift), p >> 24) << filter.name;
            }
        }
}

TEST(ResampleBitmap, FlatPicturesStayFlatAndColourNeverExceedsAlpha)
{
    // Alpha 0x80 with smaller colours is a valid premultiplied pixel. Exact equality demands that
    // the weights of every destination pixel add up to one after rounding.
    const TPixels flat(4, 4, std::vector<uint32_t>(16, 0x80402010));
    for (int size : {1, 2, 3, 7, 16})
    {
        const TPixels scaled = ResampleHermite(flat, size, size);
        for (uint32_t p : scaled.data)
            EXPECT_EQ(p, 0x80402010u) << size;
    }
    // Opaque white beside clear pixels: where the two mix, colour and alpha must shrink together,
    // or the pixel would be brighter than its alpha permits.
    const TPixels half(4, 1, {0xFFFFFFFF, 0xFFFFFFFF, 0, 0});
    for (int width : {2, 3, 8})
        for (uint32_t p : ResampleHermite(half, width, 1).data)
        {
            EXPECT_LE(Channel(p, kRedShift), p >> 24);
            EXPECT_LE(Channel(p, kBlueShift), p >> 24);
        }
}

} // namespace
} // namespace viewer
