// The highlighters page's mappings: no colour and the default entry, the language filter of typed
// extensions, and the edges box's three items over the four frame-edge values.
#include "options/pages/EditorColorsRules.h"
#include "platform/framework/editor/SynHighlighter.h"

#include <gtest/gtest.h>

namespace options
{
namespace
{

using framework::kColorDefault;
using framework::kColorNone;
using framework::TSynFrameEdges;

TEST(EditorColorsRules, NoColourShowsAsTheDefaultEntryAndTheDefaultEntryStoresNoColour)
{
    struct Case
    {
        framework::Color stored;
        framework::Color shown;
        bool real;
    };
    const Case cases[] = {
        {kColorNone, kColorDefault, false},
        {0x0000FF, 0x0000FF, true},
        {0, 0, true}, // black is a colour
        {framework::kColorWindow, framework::kColorWindow, true},
        {framework::kColorWhite, framework::kColorWhite, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShownElementColor(c.stored), c.shown) << c.stored;
        EXPECT_EQ(StoredElementColor(c.shown), c.stored) << c.stored;
        EXPECT_EQ(IsRealElementColor(c.shown), c.real) << c.stored;
    }
    // A default entry that reached an element anyway goes back as no colour.
    EXPECT_EQ(StoredElementColor(kColorDefault), kColorNone);
    EXPECT_EQ(ShownElementColor(kColorDefault), kColorDefault);
}

TEST(EditorColorsRules, TypedExtensionsMakeTheLanguagesFilterAndTheFieldShowsThePartAfterTheBar)
{
    EXPECT_EQ(HighlighterFilterOf("L", "a;b"), "L (a;b)|a;b");
    EXPECT_EQ(HighlighterFilterOf("C++", "*.cpp;*.h"), "C++ (*.cpp;*.h)|*.cpp;*.h");
    EXPECT_EQ(HighlighterFilterOf("L", ""), "L ()|");
    struct Case
    {
        const char* filter;
        const char* extensions;
    };
    const Case cases[] = {
        {"L (a;b)|a;b", "a;b"},
        {"INI Files (*.ini)|*.ini;*.inf", "*.ini;*.inf"},
        // Only the first bar divides: what follows it stays whole.
        {"X|a|b", "a|b"},
        {"no bar", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterExtensionsOf(c.filter), c.extensions) << c.filter;
    EXPECT_EQ(FilterExtensionsOf(HighlighterFilterOf("L", "a;b")), "a;b");
}

TEST(EditorColorsRules, EachEdgesItemStandsForTheEdgesItNames)
{
    struct Case
    {
        TSynFrameEdges edges;
        int item;
        TSynFrameEdges stored;
    };
    const Case cases[] = {
        {TSynFrameEdges::sfeNone, -1, TSynFrameEdges::sfeAround},
        {TSynFrameEdges::sfeAround, 0, TSynFrameEdges::sfeAround},
        {TSynFrameEdges::sfeBottom, 1, TSynFrameEdges::sfeBottom},
        {TSynFrameEdges::sfeLeft, 2, TSynFrameEdges::sfeLeft},
    };
    for (const Case& c : cases)
    {
        const int item = FrameEdgesItemOf(static_cast<int>(c.edges));
        EXPECT_EQ(item, c.item) << static_cast<int>(c.edges);
        EXPECT_EQ(static_cast<TSynFrameEdges>(FrameEdgesOfItem(item)), c.stored) << static_cast<int>(c.edges);
    }
    EXPECT_EQ(FrameEdgesItemOf(7), -1);
    EXPECT_EQ(FrameEdgesOfItem(3), static_cast<int>(TSynFrameEdges::sfeAround));
}

} // namespace
} // namespace options
