// The GIF reader: header checks and the screen bound, the LZW decoder's edge cases, damaged images
// (named once, their frame invalid, later frames loaded), and files cut short.
#include "TestData.h"
#include "platform/rtl/Exceptions.h"
#include "viewer/AllocationHook.h"
#include "viewer/gif/GifAnimation.h"
#include "viewer/gif/GifBuilder.h"
#include "viewer/gif/GifImageLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace viewer
{
namespace
{

using testing_support::GifBuilder;
using testing_support::Rgb;

// Builds small GIF files in memory with GifBuilder, loads them with TGIFImageLoader and checks
// frames, pixels and messages. Two kinds of failure are kept apart: a bad header or missing file
// throws rtl::Exception, which LoadError turns into its text, while damage in an image is
// collected in ErrorList and loading goes on. Loading leaves the pixels undecoded, so Pixels
// decodes a frame when a test asks for it. The last tests call the memory stream and the LZW
// decoder directly, then load files cut at many places.
const std::vector<Rgb> kPalette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
// Named in palette order, so indices 0 to 3 decode to red, green, blue and white. Four colours fit
// the builder's default minCodeSize of 2.
const TColor32 kRed = Color32(255, 0, 0), kGreen = Color32(0, 255, 0), kBlue = Color32(0, 0, 255),
               kWhite = Color32(255, 255, 255);

void Load(TGIFImageLoader& loader, const GifBuilder& gif)
{
    loader.LoadFromBytes(gif.bytes);
}

// An empty result means only that nothing was thrown; damage noted in ErrorList does not show
// here. Exceptions of other types pass through and fail the test.
std::string LoadError(const std::vector<std::uint8_t>& bytes)
{
    TGIFImageLoader loader;
    try
    {
        loader.LoadFromBytes(bytes);
    }
    catch (const rtl::Exception& e)
    {
        return e.Message();
    }
    return {};
}

// Returns the frame's own rectangle row by row, not the screen: a 3x2 frame on a 10x8 screen gives
// 6 colours.
std::vector<TColor32> Pixels(const TGIFImageLoader& loader, int frame)
{
    TFastBitmap bitmap;
    std::vector<std::uint8_t> scratch;
    loader.DecodeFrame(frame, bitmap, scratch);
    std::vector<TColor32> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        pixels.insert(pixels.end(), bitmap.GetScanLine(y), bitmap.GetScanLine(y) + bitmap.Width());
    return pixels;
}

TEST(GifImageLoader, HeaderAndScreenChecks)
{
    // The limit holds for each side and not for the area: 16384x16384 passes while 16385x1 is
    // refused. The accepted files contain no image at all, which is not an error when loading.
    struct Case
    {
        std::string signature;
        int width, height;
        std::string error;
    } cases[] = {
        {"GIF87a", 4, 3, ""},
        {"GIF89a", 4, 3, ""},
        {"GIF88a", 4, 3, "Unknown GIF version"},
        {"PNG89a", 4, 3, "GIF invalid signature: PNG"},
        {"GIF89a", 0, 5, "Invalid image size: 0x5"},
        {"GIF89a", 5, 0, "Invalid image size: 5x0"},
        {"GIF89a", 16384, 16384, ""},
        {"GIF89a", 16385, 1, "Invalid image size: 16385x1"},
        {"GIF89a", 1, 16385, "Invalid image size: 1x16385"},
        {"GIF89a", 65535, 65535, "Invalid image size: 65535x65535"},
    };
    for (const Case& c : cases)
    {
        GifBuilder gif(c.signature);
        gif.Screen(c.width, c.height, kPalette).Trailer();
        EXPECT_EQ(LoadError(gif.bytes), c.error) << c.signature << " " << c.width << "x" << c.height;
    }
    // Cut inside the header: the signature of what is there.
    EXPECT_TRUE(LoadError({'G', 'I'}).starts_with("GIF invalid signature: GI"));
}

TEST(GifImageLoader, HugeScreensAreRefusedBeforeAnythingOfTheirSizeIsAllocated)
{
    // Each is an image the size of the screen, its width 0 in the descriptor, with a little data.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{65535, 65535}, {16385, 16384}, {16384, 16384}})
    {
        GifBuilder gif;
        gif.Screen(w, h, kPalette).Image({0, 0, 0, 0}, std::vector<std::uint8_t>(100, 1)).Trailer();
        // Created after the file is built and before the loader, so it stands around the load.
        viewer_test::LargestAllocation largest;
        TGIFImageLoader loader;
        try
        {
            Load(loader, gif);
            // Only the 16384x16384 file gets here; the two larger screens throw and are checked by
            // their message.
            EXPECT_EQ(loader.ScreenWidth(), 16384);
            EXPECT_EQ(loader.Frames()[0]->width, 16384) << "width 0 takes the screen's";
        }
        catch (const rtl::Exception& e)
        {
            EXPECT_EQ(e.Message(), "Invalid image size: " + std::to_string(w) + "x" + std::to_string(h));
        }
        // The loader measures the data and keeps it; frames are decoded only when composed.
        EXPECT_LT(largest.Bytes(), size_t{1} << 20) << w << "x" << h;
    }
}

TEST(GifImageLoader, MinimumCodeSizesAreClampedToTwoAndEight)
{
    const std::vector<std::uint8_t> indices{0, 1, 2, 3, 3, 2};
    GifBuilder gif;
    // The first image declares size 1 but is packed at 2, the second declares 11 but is packed at
    // 8. Both decode correctly only if the loader brings the declared size back to the packed one.
    gif.Screen(3, 2, kPalette).Image({0, 0, 3, 2}, indices, 2, 1).Image({0, 0, 3, 2}, indices, 8, 11).Trailer();
    TGIFImageLoader loader;
    Load(loader, gif);
    ASSERT_EQ(loader.FrameCount(), 2);
    EXPECT_EQ(loader.ErrorCount(), 0);
    const std::vector<TColor32> expected{kRed, kGreen, kBlue, kWhite, kWhite, kBlue};
    EXPECT_EQ(Pixels(loader, 0), expected);
    EXPECT_EQ(Pixels(loader, 1), expected);
}

TEST(GifImageLoader, InterlacedRowsGoToTheirPasses)
{
    // Index i has red i * 10, so a pixel's red tells which sent row it came from. The image is one
    // pixel wide, so a position in the result is a row number.
    std::vector<Rgb> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({static_cast<std::uint8_t>(i * 10), 0, 0});
    GifBuilder gif;
    GifBuilder::Descriptor d{0, 0, 1, 10, true};
    gif.Screen(1, 10, palette).Image(d, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4).Trailer();
    TGIFImageLoader loader;
    Load(loader, gif);
    const std::vector<TColor32> pixels = Pixels(loader, 0);
    // The passes for ten rows are 0 and 8, then 4, then 2 and 6, then the odd rows. The row sent
    // fourth has red 30 and belongs in row 2.
    const int rowOfSent[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int sent = 0; sent < 10; ++sent)
        EXPECT_EQ(RedOf32(pixels[static_cast<size_t>(rowOfSent[sent])]), sent * 10) << "row sent " << sent;
}

// Pack starts its table again after a code beyond it, so the second 7 is out of range as well.
// Both belong to one image and give one message, and the callback runs once for the whole load.
// Images are numbered from 0, so #1 is the second.
TEST(GifImageLoader, ACodeBeyondTheTableMarksOnlyItsFrameAndIsNamedOnce)
{
    GifBuilder gif;
    gif.Screen(2, 2, kPalette).Control(0, 5).Image({0, 0, 2, 2}, {0, 0, 0, 0});
    // After the clear the table's next code is 6: 7 lies beyond it, twice.
    gif.Codes({0, 0, 2, 2}, {4, 1, 7, 1, 7, 1, 1, 5}, 2);
    gif.Image({0, 0, 2, 2}, {2, 2, 2, 2}).Trailer();
    TGIFImageLoader loader;
    int reports = 0;
    loader.onLoadError = [&](int count, const std::vector<std::string>& list)
    {
        ++reports;
        EXPECT_EQ(count, 1);
        EXPECT_EQ(list,
                  std::vector<std::string>{"Image #1: The decoder encountered an invalid entry (corrupted data)"});
    };
    Load(loader, gif);
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(loader.FrameCount(), 3);
    EXPECT_FALSE(loader.Frames()[0]->invalid);
    EXPECT_TRUE(loader.Frames()[1]->invalid);
    // The damaged frame gets a delay of 1, although the control before the first image, still in
    // force, asks for 50 ms.
    EXPECT_EQ(loader.Frames()[1]->delay, 1);
    EXPECT_FALSE(loader.Frames()[2]->invalid);
    EXPECT_EQ(Pixels(loader, 2), std::vector<TColor32>(4, kBlue));
}

// The second 1 after the clear adds entry 6, which stands for two pixels of index 1. The codes 1,
// 1, 1, 6 therefore give five pixels for a 2x2 image. Unlike a code beyond the table, this is
// reported but leaves the frame valid.
TEST(GifImageLoader, ExtraDataAfterTheLastPixelKeepsTheFrameAndTheOneBefore)
{
    GifBuilder gif;
    gif.Screen(2, 2, kPalette).Image({0, 0, 2, 2}, {0, 0, 0, 0});
    // Three pixels, then a code for two more: one too many.
    gif.Codes({0, 0, 2, 2}, {4, 1, 1, 1, 6, 5}, 2);
    gif.Image({0, 0, 2, 2}, {2, 2, 2, 2}).Trailer();
    TGIFImageLoader loader;
    Load(loader, gif);
    ASSERT_EQ(loader.FrameCount(), 3);
    EXPECT_EQ(loader.ErrorList(),
              std::vector<std::string>{
                  "Image #1: The decoder could not decode all the data because the output buffer is too small"});
    EXPECT_EQ(Pixels(loader, 0), std::vector<TColor32>(4, kRed)) << "the frame before is not replaced";
    EXPECT_FALSE(loader.Frames()[1]->invalid);
    EXPECT_EQ(Pixels(loader, 1), std::vector<TColor32>(4, kGreen)) << "the pixels that fit are kept";
    EXPECT_EQ(Pixels(loader, 2), std::vector<TColor32>(4, kBlue));
}

TEST(GifImageLoader, AnImageWithoutDataIsReplacedByTheNext)
{
    GifBuilder gif;
    gif.Screen(2, 2, kPalette).Image({0, 0, 2, 2}, {0, 0, 0, 0});
    // Size byte 2 and a closing 0 form an image with no data. Since C++17 the object expression is
    // evaluated before the arguments, so end() is taken after Head has grown the vector; an
    // earlier iterator would be invalid.
    gif.Head({0, 0, 2, 2}).bytes.insert(gif.bytes.end(), {2, 0});
    gif.Image({0, 0, 2, 2}, {2, 2, 2, 2}).Trailer();
    TGIFImageLoader loader;
    Load(loader, gif);
    EXPECT_EQ(loader.ErrorList(),
              std::vector<std::string>{"Image #1: The size of the input buffer is invalid (size < = 0)"});
    // Three images were written but two frames remain: the blue one took the place of the one
    // without data.
    ASSERT_EQ(loader.FrameCount(), 2);
    EXPECT_FALSE(loader.Frames()[1]->invalid);
    EXPECT_EQ(Pixels(loader, 1), std::vector<TColor32>(4, kBlue));
}

TEST(GifImageLoader, FramesKeepTheGraphicControlUntilTheNextAndTheirPlaceOnTheScreen)
{
    GifBuilder gif;
    gif.Screen(10, 8, kPalette).Comment("hello");
    // Index 3 is white and transparent, so every second pixel decodes to white with alpha 0.
    // Delay, disposal and transparency also hold for the next image, which has no control, until
    // the third image's control replaces all three.
    gif.Control(dmErase, 5, 3).Image({1, 2, 3, 2}, {0, 3, 0, 3, 0, 3});
    gif.Image({4, 5, 0, 1}, std::vector<std::uint8_t>(10, 1)); // no control of its own, width 0
    gif.Control(dmRestore, 0).Image({0, 0, 2, 1}, {2, 2}).Trailer();
    TGIFImageLoader loader;
    Load(loader, gif);
    ASSERT_EQ(loader.FrameCount(), 3);
    const auto& f = loader.Frames();
    EXPECT_EQ(f[0]->texts, (std::vector<std::string>{"hello", ""}));
    EXPECT_EQ(f[0]->delay, 50);
    EXPECT_EQ(f[0]->disposal, dmErase);
    EXPECT_TRUE(f[0]->transparent);
    EXPECT_EQ(f[1]->delay, 50);
    EXPECT_EQ(f[1]->disposal, dmErase);
    EXPECT_TRUE(f[1]->transparent);
    EXPECT_EQ(f[1]->width, 10) << "width 0 is the screen's";
    // The frame starts at 4 and is 10 wide on a screen of 10. Its place and width are kept as they
    // are, not cut at the screen's edge.
    EXPECT_EQ((std::pair{f[1]->left, f[1]->top}), (std::pair{4, 5}));
    EXPECT_EQ(f[2]->delay, 100) << "a delay of 0 plays as 100 ms";
    EXPECT_EQ(f[2]->disposal, dmRestore);
    EXPECT_FALSE(f[2]->transparent);
    // The transparent index loses its alpha; with the switch off it keeps its colour.
    EXPECT_EQ(Pixels(loader, 0), (std::vector<TColor32>{kRed, Color32(255, 255, 255, 0), kRed,
                                                        Color32(255, 255, 255, 0), kRed, Color32(255, 255, 255, 0)}));
    // The switch is changed before the file is loaded a second time into the same loader.
    loader.SetTransparent(false);
    Load(loader, gif);
    EXPECT_EQ(Pixels(loader, 0), (std::vector<TColor32>{kRed, kWhite, kRed, kWhite, kRed, kWhite}));
}

TEST(GifImageLoader, ImagesBeyondTheFilesDecodingBudgetAreSkippedAndNamedOnce)
{
    GifBuilder gif;
    gif.Screen(20, 10, kPalette);
    for (int frame = 0; frame < 6; ++frame)
        gif.Image({0, 0, 20, 10}, std::vector<std::uint8_t>(200, 1));
    gif.Trailer();
    TGIFImageLoader loader;
    // Each image has 20 * 10 = 200 pixels. Two make 400 and fit in 500; the third would make 600,
    // so it and the ones after it are skipped. The budget is set before loading.
    loader.SetDecodeBudget(500);
    Load(loader, gif);
    ASSERT_EQ(loader.FrameCount(), 6);
    EXPECT_EQ(loader.ErrorList(),
              std::vector<std::string>{
                  "Image #2: The images from here on are beyond what one file may decode and are skipped"});
    // Skipped images still count as frames, so the frame numbers match the file. Decoding one
    // gives a clear bitmap of its full size.
    for (int frame = 0; frame < 6; ++frame)
        EXPECT_EQ(loader.Frames()[static_cast<size_t>(frame)]->invalid, frame >= 2) << frame;
    EXPECT_EQ(Pixels(loader, 1), std::vector<TColor32>(200, kGreen));
    EXPECT_EQ(Pixels(loader, 3), std::vector<TColor32>(200, kClearColor32));
}

TEST(GifImageLoader, MissingPaletteIsNamedAndTheFrameInvalid)
{
    GifBuilder gif;
    // Neither the screen nor the image has a palette. Even with its only frame invalid, the load
    // itself does not throw.
    gif.Screen(2, 1).Image({0, 0, 2, 1}, {0, 1}).Trailer();
    TGIFImageLoader loader;
    Load(loader, gif);
    EXPECT_EQ(loader.ErrorList(), std::vector<std::string>{"Error no palette of color available for this image!"});
    EXPECT_TRUE(loader.Frames()[0]->invalid);
}

TEST(GifImageLoader, MissingFileRaisesTheNotFoundMessage)
{
    TGIFImageLoader loader;
    try
    {
        loader.LoadFromFile("/nonexistent/x.gif");
        // Reached only when nothing was thrown; FAIL records the failure and returns from the
        // test.
        FAIL();
    }
    catch (const rtl::Exception& e)
    {
        EXPECT_EQ(e.Message(), "Fichier non trouvé : \"/nonexistent/x.gif\"");
    }
}

TEST(GifImageLoader, MemoryStreamReadsGiveZeroPastTheEnd)
{
    const std::uint8_t bytes[] = {1, 2, 3};
    TGIFFastMemoryStream stream(bytes);
    // Words are read low byte first: 1, 2 gives 0x0201.
    EXPECT_EQ(stream.ReadWord(), 0x0201);
    EXPECT_EQ(stream.ReadWord(), 0) << "one byte left";
    EXPECT_EQ(stream.Position(), 2);
    // A word or double word that does not fit in what is left gives 0 and does not move the
    // position, so the byte 3 can still be read afterwards.
    EXPECT_EQ(stream.ReadDWord(), 0u);
    EXPECT_EQ(stream.ReadByte(), 3);
    EXPECT_TRUE(stream.EndOfStream());
    EXPECT_EQ(stream.ReadByte(), 0);
    // Origin 2 counts from the end: 3 - 2 = 1. The block read below then gets the two bytes left,
    // not the eight asked for.
    EXPECT_EQ(stream.Seek(-2, 2), 1);
    std::uint8_t block[8] = {};
    EXPECT_EQ(stream.Read(block, sizeof(block)), 2u);
    // Origin 1 counts from the current position: 3 - 10 would be -7 and stops at 0. Three bytes
    // are too few for the double word that follows.
    EXPECT_EQ(stream.Seek(-10, 1), 0);
    EXPECT_EQ(stream.ReadDWord(), 0u);
    try
    {
        stream.Seek(0, 3);
        ADD_FAILURE();
    }
    catch (const rtl::Exception& e)
    {
        EXPECT_EQ(e.Message(), "TFastStream.Seek: Origine Invalide");
    }
}

TEST(GifImageLoader, LzwSizeChecks)
{
    const std::uint8_t byte = 0;
    std::uint8_t out = 0;
    // The third argument is the input size and the fourth the output size. When both are 0, that
    // has a status of its own instead of being reported as one of the two.
    EXPECT_EQ(DecodeLzw(&byte, &out, 0, 0, 2, 0, nullptr).status, lzwBothSizesInvalid);
    EXPECT_EQ(DecodeLzw(&byte, &out, 0, 1, 2, 0, nullptr).status, lzwInputSizeInvalid);
    EXPECT_EQ(DecodeLzw(&byte, &out, 1, 0, 2, 0, nullptr).status, lzwOutputSizeInvalid);
    // Without a clear code first, a code above the clear code walks an empty table until the stack
    // is full: stopped, not run past its end.
    const std::vector<std::uint8_t> codes = GifBuilder::Pack({6, 6, 6}, 2);
    std::vector<std::uint8_t> output(100);
    EXPECT_EQ(
        DecodeLzw(codes.data(), output.data(), static_cast<std::int64_t>(codes.size()), 100, 2, 0, nullptr).status,
        lzwStackOverflow);
}

TEST(GifImageLoader, FileCutAtEveryTenthByteLoadsWhatItHoldsOrRaisesAKnownError)
{
    GifBuilder gif;
    gif.Screen(20, 10, kPalette).Control(dmNone, 5, 0);
    // The third image is interlaced, so the cuts also fall inside interlaced data. The control
    // before the first image makes index 0 transparent, and that image consists of nothing else.
    for (int frame = 0; frame < 4; ++frame)
        gif.Image({0, 0, 20, 10, frame == 2}, std::vector<std::uint8_t>(200, static_cast<std::uint8_t>(frame)));
    gif.Trailer();
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files{{"hand-made", gif.bytes}};
    // Made by ImageMagick's convert: each disposal, an interlaced file with local palettes, an optimised one.
    for (const char* name : {"dispose-none.gif", "dispose-background.gif", "dispose-previous.gif",
                             "interlaced-local-palettes.gif", "optimised.gif"})
    {
        // The leading :: is needed: inside viewer, the plain name would find
        // viewer::testing_support, the builder's namespace.
        const std::string bytes = ::testing_support::ReadTestData(std::string("viewer/gif/") + name);
        files.emplace_back(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    for (const auto& [name, bytes] : files)
    {
        TGIFImageLoader whole;
        whole.LoadFromBytes(bytes);
        // The whole file must load without errors first, so that a failure further down comes from
        // the cut.
        EXPECT_EQ(whole.ErrorCount(), 0) << name;
        // Starts with an empty file. In the hand-made one, cut 10 ends just after the screen's
        // width and height, and cut 20 inside the palette.
        for (size_t cut = 0; cut < bytes.size(); cut += 10)
        {
            const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            std::string error;
            try
            {
                // Loading, AfterLoad and composing share one try, so a known message may come from
                // any of them. An exception of another type is not caught and fails the test.
                TGIFImageLoader loader;
                loader.LoadFromBytes(part);
                GifAnimation animation(loader, [](const TFastBitmap&) { return nullptr; });
                animation.AfterLoad();
                for (int frame = 0; frame < animation.GetFrameCount(); ++frame)
                    animation.ComposeFrame(frame);
            }
            catch (const rtl::Exception& e)
            {
                error = e.Message();
            }
            EXPECT_TRUE(error.empty() || error.starts_with("GIF invalid signature: ") ||
                        error == "Unknown GIF version" || error.starts_with("Invalid image size: ") ||
                        error == "All images in the GIF are corrupted. Unable to display GIF file.")
                << name << " cut at " << cut << ": " << error;
        }
    }
}

} // namespace
} // namespace viewer
