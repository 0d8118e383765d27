#include "platform/framework/Application.h"
#include "platform/framework/ImageList.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace framework
{
namespace
{

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

Bitmap Solid(int size, std::uint32_t colour)
{
    Bitmap bitmap(size, size);
    std::uint32_t* pixels = bitmap.Pixels();
    for (int i = 0; i < size * size; ++i)
        pixels[i] = colour;
    return bitmap;
}

// The middle pixel of image `index` drawn at `dpi` on white.
std::uint32_t DrawnColour(const ImageList& list, int index, int dpi)
{
    const int size = list.DrawSize(dpi);
    Bitmap target = Solid(size, 0xFFFFFFFF);
    {
        Canvas canvas(target.Dc(), dpi);
        list.Draw(canvas, index, 0, 0);
    }
    ::GdiFlush();
    return target.Pixels()[(size / 2) * size + size / 2] | 0xFF000000;
}

class ImageListGui : public ::testing::Test
{
protected:
    void SetUp() override { Application::Instance().Initialize(); }

    // A decoder of a solid picture that counts its calls in `m_decoded[slot]`.
    std::function<Bitmap()> Decoder(int slot, std::uint32_t colour)
    {
        m_decoded.resize(std::max<size_t>(m_decoded.size(), slot + 1));
        return [this, slot, colour]
        {
            ++m_decoded[slot];
            return Solid(32, colour);
        };
    }

    std::vector<int> m_decoded;
};

TEST_F(ImageListGui, ADeferredImageIsDecodedOnceWhenFirstDrawnAndOnlyIt)
{
    ImageList list(16, 16);
    list.RegisterResolution(32);
    EXPECT_EQ(list.AddDeferred(Decoder(0, kRed)), 0);
    EXPECT_EQ(list.AddDeferred(Decoder(1, kGreen)), 1);
    EXPECT_EQ(list.AddBitmap(Solid(16, kBlue)), 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(m_decoded, (std::vector<int>{0, 0}));

    // An image added after the deferred ones keeps its index without decoding them.
    EXPECT_EQ(DrawnColour(list, 2, 96), kBlue);
    EXPECT_EQ(m_decoded, (std::vector<int>{0, 0}));
    EXPECT_EQ(DrawnColour(list, 1, 96), kGreen);
    EXPECT_EQ(m_decoded, (std::vector<int>{0, 1}));
    // The other resolution got the picture from the same decoding.
    EXPECT_EQ(DrawnColour(list, 1, 192), kGreen);
    EXPECT_EQ(m_decoded, (std::vector<int>{0, 1}));
}

TEST_F(ImageListGui, AHandleOfTheListDecodesWhatIsLeftInItsPlaces)
{
    ImageList list(16, 16);
    list.AddDeferred(Decoder(0, kRed));
    list.AddBitmap(Solid(16, kBlue));
    list.AddDeferred(Decoder(1, kGreen));
    // A resolution registered after them gets them when they are decoded.
    list.RegisterResolution(24);
    DrawnColour(list, 0, 96);

    for (const int width : list.Resolutions())
    {
        const HIMAGELIST handle = list.Handle(width);
        EXPECT_EQ(::ImageList_GetImageCount(handle), 3) << width;
    }
    EXPECT_EQ(m_decoded, (std::vector<int>{1, 1}));
    EXPECT_EQ(DrawnColour(list, 0, 144), kRed);
    EXPECT_EQ(DrawnColour(list, 1, 144), kBlue);
    EXPECT_EQ(DrawnColour(list, 2, 144), kGreen);
    EXPECT_EQ(m_decoded, (std::vector<int>{1, 1}));
}

// The system lists get the places of deferred images only when next used: a blank place at the end
// (no decoder) is there all the same when a control asks for a list, and an image added after it keeps
// its index at every resolution, a resolution registered meanwhile included.
TEST_F(ImageListGui, DeferredPlacesAtTheEndAreInEveryListWhenItIsUsed)
{
    ImageList list(16, 16);
    list.AddBitmap(Solid(16, kBlue));
    list.AddDeferred({});
    list.AddDeferred(Decoder(0, kRed));
    list.RegisterResolution(32);
    EXPECT_EQ(list.AddBitmap(Solid(16, kGreen)), 3);
    list.AddDeferred({});
    for (const int width : list.Resolutions())
        EXPECT_EQ(::ImageList_GetImageCount(list.Handle(width)), 5) << width;
    for (const int dpi : {96, 192})
    {
        EXPECT_EQ(DrawnColour(list, 0, dpi), kBlue) << dpi;
        EXPECT_EQ(DrawnColour(list, 2, dpi), kRed) << dpi;
        EXPECT_EQ(DrawnColour(list, 3, dpi), kGreen) << dpi;
    }
    EXPECT_EQ(m_decoded, (std::vector<int>{1}));
}

TEST_F(ImageListGui, AReplacedOrClearedDeferredImageIsNeverDecoded)
{
    ImageList list(16, 16);
    list.AddDeferred(Decoder(0, kRed));
    list.AddDeferred(Decoder(1, kGreen));
    EXPECT_TRUE(list.ReplaceBitmap(0, Solid(16, kBlue)));
    EXPECT_EQ(DrawnColour(list, 0, 96), kBlue);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Handle(16);
    EXPECT_EQ(m_decoded, (std::vector<int>{0, 0}));
}

} // namespace
} // namespace framework
