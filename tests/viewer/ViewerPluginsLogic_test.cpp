// The lister hosting's decisions as tables: the show flags of the viewer's options, the order of the
// "Plugins" menu, the commands a plug-in sends its parent, and the order of the thumbnail providers.
#include "viewer/ViewerPluginsLogic.h"

#include <gtest/gtest.h>

namespace viewer
{
namespace
{

// One row per option first, then combinations. Most options add their own bit, so wrap, stretch,
// center and encoding 8 give 1 + 2 + 64 + 8 = 75. Fit larger only brings 32 together with the 2 of
// stretch, which is why its two rows agree.
TEST(ViewerPluginsLogic, ShowFlagsOfTheViewerOptions)
{
    struct Case
    {
        bool wrap, stretch, onlyLarge, center;
        int32_t encoding;
        int32_t flags;
    };
    const Case cases[] = {
        {false, false, false, false, 0, 0},
        {true, false, false, false, 0, 1},
        {false, true, false, false, 0, 2},
        // Fit larger only gives 34 with or without fit to window.
        {false, false, true, false, 0, 34},
        {false, true, true, false, 0, 34},
        {false, false, false, true, 0, 64},
        {false, false, false, false, 4, 4},
        {false, false, false, false, 8, 8},
        {true, true, false, true, 8, 1 | 2 | 8 | 64},
        // An encoding other than ANSI or OEM brings no bits, and force never shows.
        {false, false, false, false, 16, 0},
    };
    for (const Case& c : cases)
    {
        const int32_t flags = PluginShowFlagsOf({c.wrap, c.stretch, c.onlyLarge, c.center, c.encoding});
        // The rows have no names, so the four switches and the encoding are printed to tell which
        // one failed.
        EXPECT_EQ(flags, c.flags) << c.wrap << c.stretch << c.onlyLarge << c.center << " " << c.encoding;
        EXPECT_EQ(flags & kShowForce, 0);
    }
}

// Folds each entry into "caption:index", so that one comparison of vectors checks texts, order and
// indices together. Entry "shows" with index 1 becomes "shows:1"; the "None" entry and the
// separator belong to no plug-in and carry -1.
std::vector<std::string> Captions(const std::vector<TPluginMenuEntry>& entries)
{
    std::vector<std::string> captions;
    for (const TPluginMenuEntry& entry : entries)
        captions.push_back(entry.caption + ":" + std::to_string(entry.index));
    return captions;
}

// An entry's index is the plug-in's place in the list passed in, not its place in the menu. In the
// second case shows.wlx64 is second in the input and comes before other.wlx64 in the menu, yet
// keeps index 1. Captions lose folder and extension, with either kind of slash.
TEST(ViewerPluginsLogic, TheMenuListsTheMatchingPluginsFirstAndLeavesOutDisabledOnes)
{
    struct Case
    {
        const char* name;
        std::vector<TPluginMenuCandidate> plugins;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"none configured", {}, {"Non&e:-1"}},
        {"one matching, one not",
         {{"C:\\p\\other.wlx64", true, false}, {"C:\\p\\shows.wlx64", true, true}},
         {"Non&e:-1", "shows:1", "-:-1", "other:0"}},
        {"only matching ones: no separator",
         {{"a.wlx64", true, true}, {"b.wlx", true, true}},
         {"Non&e:-1", "a:0", "b:1"}},
        {"only others: no separator", {{"D:/x/a.wlx64", true, false}}, {"Non&e:-1", "a:0"}},
        {"a disabled one is not listed",
         {{"a.wlx64", false, true}, {"b.wlx64", true, true}, {"c.wlx64", false, false}},
         {"Non&e:-1", "b:1"}},
    };
    for (const Case& c : cases)
    {
        const std::vector<TPluginMenuEntry> entries = PluginMenuEntries(c.plugins);
        EXPECT_EQ(Captions(entries), c.captions) << c.name;
        // The separator flag is checked apart from the caption, as Captions does not carry it.
        for (const TPluginMenuEntry& entry : entries)
            EXPECT_EQ(entry.separator, entry.caption == "-") << c.name;
    }
}

// Packs a command the way WM_COMMAND's wParam does, with the command in the high word and the
// value in the low one: 65529 with 1 gives 0xFFF90001. The cast comes before the shift because a
// uint16_t would be promoted to a signed int, which 65529 << 16 does not fit.
uintptr_t Command(uint16_t command, uint16_t value)
{
    return (static_cast<uintptr_t>(command) << 16) | value;
}

// A value that a command does not accept turns the whole request into None with 0, as Center with
// 2 does. The font style differs: with 5 the request stays FontStyle and only its value falls back
// to 0.
TEST(ViewerPluginsLogic, TheCommandsAPluginSends)
{
    struct Case
    {
        uint16_t command, value;
        TPluginRequest request;
        int32_t result;
    };
    const Case cases[] = {
        {65529, 1, TPluginRequest::Center, 1},
        {65529, 0, TPluginRequest::Center, 0},
        {65529, 2, TPluginRequest::None, 0},
        {65530, 0, TPluginRequest::Next, 0},
        {65530, 1, TPluginRequest::None, 0},
        {65531, 0, TPluginRequest::Fit, 0},
        {65531, 2, TPluginRequest::Fit, 2},
        {65531, 3, TPluginRequest::Fit, 3},
        // Fit with 1 changes nothing.
        {65531, 1, TPluginRequest::None, 0},
        {65532, 1, TPluginRequest::Wrap, 1},
        {65532, 0, TPluginRequest::Wrap, 0},
        {65533, 4, TPluginRequest::FontStyle, 4},
        {65533, 8, TPluginRequest::FontStyle, 8},
        {65533, 5, TPluginRequest::FontStyle, 0},
        {65528, 0, TPluginRequest::None, 0},
        {65534, 0, TPluginRequest::None, 0},
        // A notification of a child control (EN_CHANGE of identifier 77).
        {0x300, 77, TPluginRequest::None, 0},
    };
    for (const Case& c : cases)
    {
        const TPluginCommand decoded = DecodePluginCommand(Command(c.command, c.value));
        EXPECT_EQ(decoded.request, c.request) << c.command << " " << c.value;
        EXPECT_EQ(decoded.value, c.result) << c.command << " " << c.value;
    }
}

// Vector equality compares the order as well as the members. Lister comes before Shell in all
// three results; Rsvg goes in front of both, while Svg comes after them and does not appear beside
// Rsvg.
TEST(ViewerPluginsLogic, TheThumbnailProvidersOrder)
{
    using K = TThumbnailProviderKind;
    EXPECT_EQ(ThumbnailProviderOrder(true, true), (std::vector<K>{K::Rsvg, K::Lister, K::Shell}));
    EXPECT_EQ(ThumbnailProviderOrder(true, false), (std::vector<K>{K::Lister, K::Shell, K::Svg}));
    EXPECT_EQ(ThumbnailProviderOrder(false, false), (std::vector<K>{K::Lister, K::Shell}));
}

} // namespace
} // namespace viewer
