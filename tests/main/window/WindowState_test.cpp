/*
 * Checks how the main window's place is kept in the XML settings, how it becomes bounds on a given
 * monitor, and which window sizes are accepted. Stored values run from ReadWindowPosition, which
 * fills gaps with defaults, into PlaceStoredWindow, which scales the size to the screen's density
 * and fits the result into the work area. No window is created: densities, work areas and frame
 * sizes are plain numbers. Each test builds its own values, so their order does not matter.
 */
#include "foundation/XmlConfig.h"
#include "main/window/WindowState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mainwindow
{
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the named namespace;
// moved into the unnamed one below, failures would print raw bytes.
void PrintTo(const TWindowRect& rect, std::ostream* out)
{
    *out << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height;
}

namespace
{

TEST(WindowPosition, MissingKeysReadAsTheDefaultsAndWrittenKeysReadBack)
{
    foundation::TXmlConfig config;
    // The document is empty, so 120 can only come from the argument: a missing density reads as
    // the caller's screen density.
    const TStoredWindowPosition defaults = ReadWindowPosition(config, config.GetRootNode(), 120);
    EXPECT_EQ(defaults.bounds, (TWindowRect{80, 48, 800, 480}));
    EXPECT_EQ(defaults.pixelsPerInch, 120);
    EXPECT_TRUE(defaults.maximized);
    EXPECT_EQ(defaults.splitter, 50.0);

    // Every value differs from its default, so a key that is not written or not read shows up. The
    // negative left must survive too.
    TStoredWindowPosition written{{-20, 30, 1000, 700}, 144, false, 37.5};
    WriteWindowPosition(config, config.GetRootNode(), written);
    config.LoadFromString(config.SaveToString());
    const TStoredWindowPosition read = ReadWindowPosition(config, config.GetRootNode(), 96);
    EXPECT_EQ(read.bounds, written.bounds);
    EXPECT_EQ(read.pixelsPerInch, 144);
    EXPECT_FALSE(read.maximized);
    EXPECT_EQ(read.splitter, 37.5);
}

TEST(WindowPosition, StoredPlaceOpensOnTheMonitorAtTheScreensDensity)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TWindowRect monitor{0, 0, 1920, 1040};
    const TWindowRect big{0, 0, 3840, 2120};
    struct Case
    {
        const char* name;
        TStoredWindowPosition stored;
        int screen;
        TWindowRect workArea;
        TWindowRect expected;
        // Without a value the stored splitter is refused; it is not clamped to the nearest end.
        std::optional<double> splitter;
    };
    // Sizes scale by screen over stored density, 800 × 192 / 96 = 1600, while the position stays.
    // A window past the edge is pulled back until its frame fits: 1920 - 800 - 16 = 1104. The
    // minimum of 400 by 300 yields to a small work area, as 316 - 16 leaves only 300. In the
    // overflow row 2000000000 × 192 exceeds 32 bits, yet the width must end at 1904.
    const Case cases[] = {
        {"same density", {{80, 48, 800, 480}, 96, false, 50}, 96, monitor, {80, 48, 800, 480}, 50},
        {"96 to 192 doubles the size, not the place",
         {{80, 48, 800, 480}, 96, false, 50},
         192,
         big,
         {80, 48, 1600, 960},
         50},
        {"192 to 96 halves it", {{10, 10, 1600, 960}, 192, false, 50}, 96, monitor, {10, 10, 800, 480}, 50},
        {"stored density 0 scales nothing", {{80, 48, 900, 700}, 0, false, 50}, 192, big, {80, 48, 900, 700}, 50},
        {"negative stored density", {{80, 48, 900, 700}, -96, false, 50}, 192, big, {80, 48, 900, 700}, 50},
        {"far off the monitor",
         {{5000, 5000, 800, 480}, 96, false, 50},
         96,
         monitor,
         {1920 - 800 - 16, 1040 - 480 - 39, 800, 480},
         50},
        {"above and left of it", {{-3000, -200, 800, 480}, 96, false, 50}, 96, monitor, {0, 0, 800, 480}, 50},
        {"on a second monitor's work area",
         {{2000, 100, 800, 480}, 96, false, 50},
         96,
         {1920, 0, 1280, 984},
         {2000, 100, 800, 480},
         50},
        {"larger than the monitor", {{0, 0, 5000, 4000}, 96, false, 50}, 96, monitor, {0, 0, 1920 - 16, 1040 - 39}, 50},
        {"too small to use", {{100, 100, 5, -40}, 96, false, 50}, 96, monitor, {100, 100, 400, 300}, 50},
        {"scaled past the integers", {{0, 0, 2000000000, 480}, 1, false, 50}, 192, monitor, {0, 0, 1904, 1001}, 50},
        {"work area below the minimum", {{0, 0, 800, 480}, 96, false, 50}, 96, {0, 0, 316, 239}, {0, 0, 300, 200}, 50},
        {"maximised keeps its normal bounds", {{80, 48, 800, 480}, 96, true, 50}, 96, monitor, {80, 48, 800, 480}, 50},
        {"splitter NaN", {{80, 48, 800, 480}, 96, false, nan}, 96, monitor, {80, 48, 800, 480}, std::nullopt},
        {"splitter 200", {{80, 48, 800, 480}, 96, false, 200}, 96, monitor, {80, 48, 800, 480}, std::nullopt},
        {"splitter below 0", {{80, 48, 800, 480}, 96, false, -0.5}, 96, monitor, {80, 48, 800, 480}, std::nullopt},
        {"splitter at the ends", {{80, 48, 800, 480}, 96, false, 100}, 96, monitor, {80, 48, 800, 480}, 100},
    };
    for (const Case& item : cases)
    {
        // The last two arguments are the frame's width and height, which the work area must hold
        // besides the bounds.
        const TWindowPlacement placement = PlaceStoredWindow(item.stored, item.screen, item.workArea, 16, 39);
        EXPECT_EQ(placement.bounds, item.expected) << item.name;
        EXPECT_EQ(placement.maximized, item.stored.maximized) << item.name;
        EXPECT_EQ(placement.splitter, item.splitter) << item.name;
    }
}

TEST(WindowPosition, NaNSplitterInTheFileIsNotTaken)
{
    foundation::TXmlConfig config;
    // Both values are present but unusable: the width falls back to 800, and the splitter must be
    // gone by the time the window is placed.
    config.LoadFromString("<?xml version=\"1.0\"?><Ravlen><MainWindow><Position><Splitter>NaN</Splitter>"
                          "<Width>x</Width></Position></MainWindow></Ravlen>");
    const TStoredWindowPosition stored = ReadWindowPosition(config, config.GetRootNode(), 96);
    EXPECT_EQ(stored.bounds.width, 800);
    EXPECT_FALSE(PlaceStoredWindow(stored, 96, {0, 0, 1920, 1040}, 0, 0).splitter);
}

TEST(WindowPosition, SizeMessagesWithBit15AreDropped)
{
    // 32767 is the largest value without bit 15 and 32768 the first with it. One bad dimension
    // refuses the pair; zero is accepted.
    for (const auto& [width, height, valid] : {std::tuple{800u, 600u, true},
                                               {32767u, 32767u, true},
                                               {32768u, 600u, false},
                                               {800u, 0x8000u, false},
                                               {0xFFFFu, 0xFFFFu, false},
                                               {0u, 0u, true}})
        EXPECT_EQ(IsValidWindowSize(width, height), valid) << width << " x " << height;
}

} // namespace
} // namespace mainwindow
