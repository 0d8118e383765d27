// The animation without the screen: where the picture goes, the play states and the hand stepping,
// damaged frames skipped, and the render cache bounded however many frames a file has.
#include "TestData.h"
#include "platform/rtl/Exceptions.h"
#include "viewer/AllocationHook.h"
#include "viewer/gif/GifAnimation.h"
#include "viewer/gif/GifBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace viewer
{
namespace
{

using testing_support::GifBuilder;
using testing_support::Rgb;

// The tests refer to these by index: 0 red, 1 green, 2 blue, 3 white.
const std::vector<Rgb> kPalette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// A composed frame as the tests keep it: the screen's pixel at one place, and how many are alive.
struct Probe : GifPicture
{
    // Counts itself on creation and the destructor takes it off again, so s_alive shows how many
    // pictures the animation and its cache hold at a moment.
    explicit Probe(TColor32 corner)
        : corner(corner)
    {
        ++s_alive;
    }
    ~Probe() override { --s_alive; }
    TColor32 corner;
    static inline int s_alive = 0;
};

GifPictureFactory ProbeFactory()
{
    // The colour is read while the frame is being composed, so a Probe keeps it after the screen
    // has moved on to another frame.
    return [](const TFastBitmap& screen) { return std::make_shared<Probe>(screen.GetPixel(0, 0)); };
}

TColor32 Corner(const GifAnimation& animation)
{
    // The cast is unchecked: it holds only for an animation whose factory makes Probes, and only
    // once a picture is shown.
    return static_cast<const Probe&>(*animation.Shown()).corner;
}

// Frames of one colour each over the whole 2 × 2 screen; `damaged` ones carry a code beyond the table.
GifBuilder Frames(const std::vector<int>& colors, const std::vector<bool>& damaged = {})
{
    GifBuilder gif;
    gif.Screen(2, 2, kPalette);
    for (size_t i = 0; i < colors.size(); ++i)
    {
        // The delay is in hundredths of a second and differs by frame, 1 for frame 0 and 2 for
        // frame 1, so the interval also tells which frame was reached.
        gif.Control(dmNone, static_cast<int>(i + 1));
        const auto c = static_cast<std::uint8_t>(colors[i]);
        // A short or missing damaged list means the remaining frames are intact. With four
        // colours, 4 is the LZW clear code and 5 the end code. After a clear and one literal the
        // highest valid code is 6, so 7 breaks the frame, but only after its first pixel has been
        // decoded.
        if (i < damaged.size() && damaged[i])
            gif.Codes({0, 0, 2, 2}, {4, c, 7, c, c, c, 5}, 2);
        else
            gif.Image({0, 0, 2, 2}, {c, c, c, c});
    }
    gif.Trailer();
    return gif;
}

TEST(GifAnimation, ComputeDestRect)
{
    // The parameters start with the picture size, then the client size. Stretching keeps the
    // proportions by taking the smaller ratio: 100 × 50 in 60 × 60 scales by 0.6 to 60 × 30, and
    // 10 × 10 in 40 × 20 doubles to 20 × 20. The smaller mode needs both sides to fit, so 10 × 30
    // in a height of 20 stays as it is. Centring halves the space left, (300 - 100) / 2 = 100 and
    // (300 - 50) / 2 = 125. The border moves the picture by 2 + 3 = 5, but not when it is centred.
    struct Case
    {
        const char* name;
        DestRectParams params;
        GifRect rect;
        bool stretch;
    } cases[] = {
        {"bigger mode, fits", {100, 50, 300, 300, smStretchOnlyBigger}, {0, 0, 100, 50}, false},
        {"bigger mode, too big", {100, 50, 60, 60, smStretchOnlyBigger}, {0, 0, 60, 30}, true},
        {"all, tall client", {100, 50, 200, 400, smStretchAll}, {0, 0, 200, 100}, true},
        {"all, wide client", {100, 50, 400, 50, smStretchAll}, {0, 0, 100, 50}, true},
        {"smaller mode, smaller", {10, 10, 40, 20, smStretchOnlySmaller}, {0, 0, 20, 20}, true},
        {"smaller mode, one side not", {10, 30, 40, 20, smStretchOnlySmaller}, {0, 0, 10, 30}, false},
        {"manual stretch", {100, 50, 60, 60, smManual, true}, {0, 0, 60, 30}, true},
        {"centred", {100, 50, 300, 300, smManual, false, true}, {100, 125, 200, 175}, false},
        {"border", {100, 50, 300, 300, smManual, false, false, true, 2, 3}, {5, 5, 105, 55}, false},
        {"border, centred", {100, 50, 300, 300, smManual, false, true, true, 2, 3}, {100, 125, 200, 175}, false},
        {"empty picture", {0, 0, 300, 300, smStretchAll}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        const DestRect result = ComputeDestRect(c.params);
        EXPECT_EQ(result.rect, c.rect) << c.name;
        EXPECT_EQ(result.stretch, c.stretch) << c.name;
        // An automatic mode counts as having decided even when its answer is not to stretch;
        // manual mode and an empty picture leave the decision open.
        EXPECT_EQ(result.stretchDecided, c.params.autoStretchMode != smManual && c.params.pictureWidth > 0) << c.name;
    }
}

TEST(GifAnimation, PlayStates)
{
    TGIFImageLoader loader;
    loader.LoadFromBytes(Frames({0, 1, 2, 3}).bytes);
    GifAnimation animation(loader, ProbeFactory());
    int changes = 0, starts = 0;
    animation.onFrameChange = [&] { ++changes; };
    animation.onStart = [&] { ++starts; };
    animation.AfterLoad();
    EXPECT_EQ(animation.GetFrameCount(), 4);
    EXPECT_EQ(Corner(animation), Color32(255, 0, 0));
    EXPECT_EQ(animation.Interval(), 10u);
    // Loading shows the first frame but does not start the timer.
    EXPECT_FALSE(animation.TimerEnabled());

    // Each row: what is done, then the frame, playing, paused and timer.
    struct Step
    {
        const char* what;
        int frame;
        bool playing, paused, timer;
    };
    // A name without a branch here does nothing, so a new kind of step needs one.
    const auto act = [&](const std::string& what)
    {
        if (what == "Start")
            animation.Start();
        else if (what == "Pause")
            animation.Pause();
        else if (what == "Stop")
            animation.Stop();
        else if (what == "Tick")
            animation.Tick();
        else if (what == "Next")
            animation.DisplayNextFrame();
        else if (what == "Previous")
            animation.DisplayPreviousFrame();
    };
    // The rows run on one animation, each from the state the last one left, so their order
    // matters. Ticks wrap from frame 3 to 0, while stepping by hand stops at either end. Pause
    // keeps playing true and only turns the timer off; Stop goes back to frame 0.
    const Step steps[] = {
        {"Start", 0, true, false, true},    {"Tick", 1, true, false, true},     {"Tick", 2, true, false, true},
        {"Pause", 2, true, true, false},    {"Start", 2, true, false, true},    {"Tick", 3, true, false, true},
        {"Tick", 0, true, false, true},     {"Tick", 1, true, false, true},     {"Stop", 0, false, false, false},
        {"Start", 0, true, false, true},    {"Next", 1, true, false, true},     {"Next", 2, true, false, true},
        {"Next", 3, true, false, true},     {"Next", 3, true, false, true},     {"Previous", 2, true, false, true},
        {"Previous", 1, true, false, true}, {"Previous", 0, true, false, true}, {"Previous", 0, true, false, true},
    };
    for (const Step& step : steps)
    {
        act(step.what);
        EXPECT_EQ(animation.CurrentFrame(), step.frame) << step.what;
        EXPECT_EQ(animation.Playing(), step.playing) << step.what;
        EXPECT_EQ(animation.Paused(), step.paused) << step.what;
        EXPECT_EQ(animation.TimerEnabled(), step.timer) << step.what;
    }
    // The Start that resumes from a pause is reported too, not just the two from rest.
    EXPECT_EQ(starts, 3);
    // Five ticks, three steps forward and three back. The steps refused at the ends do not count,
    // nor does the return to frame 0 on Stop.
    EXPECT_EQ(changes, 5 + 3 + 3) << "ticks and steps that moved";
    // The frame reached gives the picture and the interval: frame 0, red, 10 ms.
    EXPECT_EQ(Corner(animation), Color32(255, 0, 0));
    animation.DisplayNextFrame();
    EXPECT_EQ(Corner(animation), Color32(0, 255, 0));
    EXPECT_EQ(animation.Interval(), 20u);
}

TEST(GifAnimation, DamagedFramesAreSkippedUnlessShownOnPurpose)
{
    TGIFImageLoader loader;
    // Only frame 1, the red one, is intact.
    loader.LoadFromBytes(Frames({1, 0, 2, 3}, {true, false, true, true}).bytes);
    for (const bool cache : {false, true})
        for (const bool showInvalid : {false, true})
        {
            SCOPED_TRACE(std::to_string(cache) + std::to_string(showInvalid));
            GifAnimation animation(loader, ProbeFactory());
            animation.cache = cache;
            animation.displayInvalidFrames = showInvalid;
            animation.AfterLoad();
            std::vector<TColor32> shown;
            // Tick moves on although Start was never called, so eight ticks go round the four
            // frames twice when none is skipped.
            for (int i = 0; i < 8; ++i)
            {
                shown.push_back(Corner(animation));
                animation.Tick();
            }
            const TColor32 red = Color32(255, 0, 0), green = Color32(0, 255, 0), blue = Color32(0, 0, 255),
                           white = Color32(255, 255, 255);
            // A damaged frame still has its own colour at the corner, as its first pixel comes
            // before the bad code. With the cache on, the damaged frames are dropped, so asking to
            // show them has no effect and red stays throughout.
            if (showInvalid && !cache)
                EXPECT_EQ(shown, (std::vector<TColor32>{green, red, blue, white, green, red, blue, white}));
            else
                EXPECT_EQ(shown, std::vector<TColor32>(8, red));
            EXPECT_EQ(animation.GetFrameCount(), cache ? 1 : 4) << "removed from a full cache";
        }
}

TEST(GifAnimation, EveryFrameDamagedRaises)
{
    // One damaged frame alone and three in a row: with nothing intact to skip to, loading must end
    // in the exception rather than go on searching.
    for (const auto& damaged : std::vector<std::vector<bool>>{{true}, {true, true, true}})
    {
        TGIFImageLoader loader;
        loader.LoadFromBytes(Frames(std::vector<int>(damaged.size(), 1), damaged).bytes);
        for (const bool cache : {false, true})
        {
            GifAnimation animation(loader, ProbeFactory());
            animation.cache = cache;
            try
            {
                animation.AfterLoad();
                ADD_FAILURE() << damaged.size() << " frames, cache " << cache;
            }
            catch (const rtl::Exception& e)
            {
                EXPECT_EQ(e.Message(), "All images in the GIF are corrupted. Unable to display GIF file.");
            }
        }
    }
}

TEST(GifAnimation, FramesOffTheScreenAreDisposedOfWithinIt)
{
    GifBuilder gif;
    // Frame 0 fills the screen with blue, so anything disposed of wrongly shows against it.
    gif.Screen(10, 10, kPalette).Control(dmNone, 1).Image({0, 0, 10, 10}, std::vector<std::uint8_t>(100, 2));
    // At x = 300 these two frames lie wholly outside the 10 × 10 screen, so both ways of disposal
    // have nothing on it to change.
    for (const int disposal : {dmErase, dmRestore})
        gif.Control(disposal, 1).Image({300, 2, 5, 5}, std::vector<std::uint8_t>(25, 1));
    // Of this 5 × 5 frame only the 2 × 2 pixels from (8, 8) to (9, 9) are on the screen.
    gif.Control(dmErase, 1).Image({8, 8, 5, 5}, std::vector<std::uint8_t>(25, 1));
    // A frame is disposed of when the next is composed, so this last one is needed for the erasure
    // before it to show. Its single pixel is red.
    gif.Control(dmNone, 1).Image({0, 0, 1, 1}, {0}).Trailer();
    TGIFImageLoader loader;
    loader.LoadFromBytes(gif.bytes);
    GifAnimation animation(loader, ProbeFactory());
    animation.AfterLoad();
    animation.ComposeFrame(4);
    const TFastBitmap& screen = animation.Screen();
    EXPECT_EQ(screen.GetPixel(0, 0), Color32(255, 0, 0));
    // Column 7 is just left of the erased area and must keep the blue of frame 0.
    EXPECT_EQ(screen.GetPixel(7, 9), Color32(0, 0, 255));
    // Erasing leaves the clear colour, not the blue that was there before.
    EXPECT_EQ(screen.GetPixel(8, 8), kClearColor32) << "erased where it lay on the screen";
    EXPECT_EQ(screen.GetPixel(9, 9), kClearColor32);
}

// A file of a few dozen bytes that declares the largest screen allowed, 16384 x 16384: one pixel of a
// frame the size of the screen, erased afterwards, then two pixels at (100, 5000). Loading, composing
// and playing it cost the rows it paints, not the gigabyte of the screen.
TEST(GifAnimation, AScreenOfAGigabyteCostsThePixelsItsFramesPaint)
{
    const std::string bytes = ::testing_support::ReadTestData("viewer/gif/huge-screen.gif");
    ASSERT_LT(bytes.size(), 100u);
    const TColor32 red = Color32(255, 0, 0);
    const TColor32 blue = Color32(0, 0, 255);
    for (const bool cache : {false, true})
    {
        viewer_test::LargestAllocation largest;
        TGIFImageLoader loader;
        loader.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        ASSERT_EQ(loader.ScreenWidth(), 16384);
        ASSERT_EQ(loader.FrameCount(), 2);
        EXPECT_EQ(loader.ErrorCount(), 0);
        // Declared before the animation because the factory holds a reference to it and must not
        // outlive it.
        std::vector<std::pair<TColor32, TColor32>> shown;
        GifAnimation animation(loader,
                               [&](const TFastBitmap& screen)
                               {
                                   shown.emplace_back(screen.GetPixel(0, 0), screen.GetPixel(101, 5000));
                                   return std::make_shared<Probe>(screen.GetPixel(0, 0));
                               });
        animation.cache = cache;
        animation.AfterLoad();
        EXPECT_EQ(animation.Screen().GetPixel(0, 0), blue);
        // The far corner was never painted, yet it can be read and gives the clear colour.
        EXPECT_EQ(animation.Screen().GetPixel(16383, 16383), kClearColor32);
        animation.DisplayNextFrame();
        // The first frame erased, the second painted where it lies.
        EXPECT_EQ(animation.Screen().GetPixel(0, 0), kClearColor32);
        EXPECT_EQ(animation.Screen().GetPixel(100, 5000), blue);
        EXPECT_EQ(animation.Screen().GetPixel(101, 5000), red);
        // Going back has to undo the second frame: its pixels are gone and the erased pixel of the
        // first is there again.
        animation.DisplayPreviousFrame();
        EXPECT_EQ(animation.Screen().GetPixel(0, 0), blue);
        EXPECT_EQ(animation.Screen().GetPixel(101, 5000), kClearColor32);
        // Shows that the factory really ran, so the limits below cover the making of pictures as
        // well.
        ASSERT_FALSE(shown.empty());
        // A full row takes 16384 × 4 bytes, or 64 KiB, so 1 MiB leaves room for 16 of them out of
        // 16384.
        EXPECT_LE(animation.Screen().AllocatedBytes(), std::int64_t{1} << 20) << cache;
        // This bounds the largest single request, not the sum: 4 MiB is a 256th of the whole
        // screen.
        EXPECT_LT(largest.Bytes(), size_t{4} << 20) << cache;
    }
}

TEST(GifAnimation, TwoThousandFramesPlayWithTheCacheBounded)
{
    // 2,000 frames on a 1000 × 1000 screen: composed, each would take 4 MB, 8 GB in all. Every frame
    // adds a square at the corner in its own colour, so a frame composed again from the start must
    // come out the same.
    constexpr int kFrames = 2000;
    GifBuilder gif;
    gif.Screen(1000, 1000, kPalette);
    // Frame i has colour i % 4 at the corner, which lets every picture be checked from its frame
    // number alone. The squares cover each other, so the corner shows the latest one.
    for (int i = 0; i < kFrames; ++i)
        gif.Control(dmNone, 1).Image({0, 0, 4, 4}, std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(i % 4)));
    gif.Trailer();
    TGIFImageLoader loader;
    loader.LoadFromBytes(gif.bytes);
    ASSERT_EQ(loader.FrameCount(), kFrames);
    const TColor32 colors[] = {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255), Color32(255, 255, 255)};
    for (const bool cache : {true, false})
    {
        SCOPED_TRACE(cache ? "Cache on" : "Cache off");
        GifAnimation animation(loader, ProbeFactory());
        animation.cache = cache;
        animation.AfterLoad();
        EXPECT_EQ(animation.GetFrameCount(), kFrames);
        int maxAlive = 0;
        animation.Start();
        // Ten ticks more than there are frames, so that playing wraps round and ends on frame 10.
        for (int tick = 0; tick < kFrames + 10; ++tick)
        {
            animation.Tick();
            ASSERT_EQ(Corner(animation), colors[animation.CurrentFrame() % 4]) << tick;
            maxAlive = std::max(maxAlive, Probe::s_alive);
            // Checked after each tick, as the cache could pass its limit on the way and be back
            // under it by the end.
            ASSERT_LE(animation.CachedBytes(), kMaxRenderCacheBytes);
        }
        EXPECT_EQ(animation.CurrentFrame(), 10);
        // Forward by hand, then back to frames long out of the cache: composed again from frame 0.
        for (int i = 0; i < 100; ++i)
            animation.DisplayNextFrame();
        // From frame 110 back to 10, where the forward steps began.
        for (int i = 0; i < 100; ++i)
        {
            animation.DisplayPreviousFrame();
            ASSERT_EQ(Corner(animation), colors[animation.CurrentFrame() % 4]) << i;
            maxAlive = std::max(maxAlive, Probe::s_alive);
        }
        EXPECT_EQ(animation.CurrentFrame(), 10);
        // A composed screen takes 4,000,000 bytes, so the quotient is how many fit in the cache;
        // one more may be alive outside it.
        EXPECT_LE(maxAlive, kMaxRenderCacheBytes / (1000 * 1000 * 4) + 1);
    }
    // Both animations are gone by now and must have released their pictures. The counter is shared
    // by the tests here, so a picture kept alive by an earlier one would show as well.
    EXPECT_EQ(Probe::s_alive, 0);
}

} // namespace
} // namespace viewer
