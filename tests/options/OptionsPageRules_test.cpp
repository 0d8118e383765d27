// Stored values against what the plain-settings pages show and store again: a value outside the
// choices must neither break a page nor be rewritten by an OK that changed nothing.
#include "options/OptionsPageRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace options
{
namespace
{

TEST(OptionsPageRules, TypingActionsShowTheirItemOrTheModifiersDefault)
{
    struct Case
    {
        int32_t stored;
        config::TKeyTypingModifier modifier;
        int item;
    };
    const Case cases[] = {
        {2, config::ktmNone, 2}, {0, config::ktmAlt, 0},  {3, config::ktmCtrlAlt, 3},  {1, config::ktmAlt, 1},
        {4, config::ktmNone, 2}, {-1, config::ktmAlt, 0}, {99, config::ktmCtrlAlt, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyTypingItemIndex(c.stored, c.modifier), c.item) << c.stored << " " << c.modifier;
    EXPECT_EQ(KeyTypingActionOf(1, 3), 1);
    EXPECT_EQ(KeyTypingActionOf(-1, 3), 3) << "a list without selection keeps the stored action";
    EXPECT_EQ(KeyTypingActionOf(-1, 42), 42);
}

TEST(OptionsPageRules, SingleClickStartLoadsAndSavesTheOpenGroup)
{
    struct Case
    {
        int32_t stored;
        int radio;
        bool cursorEnabled;
        bool cursorChecked;
    };
    const Case cases[] = {
        {0, 0, false, false}, {1, 1, true, false},  {2, 2, true, false},  {5, 1, true, true},
        {6, 2, true, true},   {3, -1, true, false}, {4, -1, true, false}, {7, -1, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        const TMouseOpenState state = MouseOpenStateOf(c.stored);
        EXPECT_EQ(state.radio, c.radio);
        EXPECT_EQ(state.cursorEnabled, c.cursorEnabled);
        EXPECT_EQ(state.cursorChecked, c.cursorChecked);
        EXPECT_EQ(MouseOpenValueOf(state, c.stored), c.stored) << "left untouched, saved unchanged";
    }
    EXPECT_EQ(MouseOpenValueOf({0, false, false}, 6), 0) << "\"Double click\" chosen";
    EXPECT_EQ(MouseOpenValueOf({1, true, true}, 0), 5);
    EXPECT_EQ(MouseOpenValueOf({2, true, false}, 6), 2);
    EXPECT_EQ(MouseOpenValueOf({2, true, true}, 3), 6);
}

TEST(OptionsPageRules, ScrollModeOutsideTheChoicesIsLineByLine)
{
    const std::pair<int32_t, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {-5, 1}};
    for (const auto& [stored, radio] : cases)
        EXPECT_EQ(MouseScrollRadioOf(stored), radio) << stored;
}

TEST(OptionsPageRules, OnlyIconChangesThatNeedAStartAskForARestart)
{
    TIconsRestartState before;
    before.theme = "rvtheme";
    const int32_t menuInUse = before.menuSize;
    struct Case
    {
        const char* what;
        void (*change)(TIconsRestartState&);
        bool restart;
    };
    const Case cases[] = {
        {"nothing", [](TIconsRestartState&) {}, false},
        {"theme", [](TIconsRestartState& s) { s.theme = "other"; }, true},
        {"file-panel size", [](TIconsRestartState& s) { s.fileSize = 48; }, true},
        {"mode", [](TIconsRestartState& s) { s.showMode = 1; }, true},
        {"menu icons", [](TIconsRestartState& s) { s.menuIcons = true; }, true},
        {"menu size", [](TIconsRestartState& s) { s.menuSize = 24; }, true},
        {"button glyphs", [](TIconsRestartState& s) { s.buttonGlyphs = 1; }, true},
    };
    for (const Case& c : cases)
    {
        TIconsRestartState after = before;
        c.change(after);
        EXPECT_EQ(IconsSaveNeedsRestart(before, after, menuInUse), c.restart) << c.what;
    }
    // A menu size chosen earlier in the run and chosen back is what runs: no restart.
    TIconsRestartState chosen = before;
    chosen.menuSize = 32;
    TIconsRestartState back = chosen;
    back.menuSize = menuInUse;
    EXPECT_FALSE(IconsSaveNeedsRestart(chosen, back, menuInUse));
    EXPECT_TRUE(IconsSaveNeedsRestart(chosen, chosen, menuInUse)) << "32 is not what runs";
}

TEST(OptionsPageRules, TheLogCountBoxGivesSevenForNoLimitAndNoLimitWhenUnticked)
{
    EXPECT_EQ(LogCountAfterToggle(true, 0), 7);
    EXPECT_EQ(LogCountAfterToggle(true, 12), 12);
    EXPECT_EQ(LogCountAfterToggle(false, 12), 0);
}

TEST(OptionsPageRules, TextFormatsAreOrderedByTheirLevels)
{
    const std::array<int32_t, 4> builtIn = {0, 1, 2, 3};
    struct Case
    {
        std::vector<std::string> given;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {{"Unicode format", "Other format", "Richtext format"}, {"Richtext format", "Other format", "Unicode format"}},
        {{"Simple text format", "HTML format"}, {"HTML format", "Simple text format"}},
        {{"unicode format", "Richtext format"}, {"unicode format", "Richtext format"}},
        {{}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> formats = c.given;
        SortTextFormatsByPreference(formats, builtIn);
        EXPECT_EQ(formats, c.sorted);
    }
    std::vector<std::string> reversed = {"Richtext format", "Simple text format"};
    SortTextFormatsByPreference(reversed, {3, 1, 2, 0});
    EXPECT_EQ(reversed, (std::vector<std::string>{"Simple text format", "Richtext format"}));
}

TEST(OptionsPageRules, TheFormatListShowsEveryFormatOnceWhateverTheLevels)
{
    struct Case
    {
        std::array<int32_t, 4> levels;
        std::array<int, 4> order;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 3}}, {{3, 2, 1, 0}, {3, 2, 1, 0}},  {{1, 0, 3, 2}, {1, 0, 3, 2}},
        {{5, 5, 5, 5}, {2, 0, 1, 3}}, {{-1, 0, 0, 9}, {2, 0, 1, 3}},
    };
    for (const Case& c : cases)
    {
        const std::array<int, 4> order = TextDropFormatOrder(c.levels);
        EXPECT_EQ(order, c.order) << c.levels[0] << c.levels[1] << c.levels[2] << c.levels[3];
        std::array<int, 4> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<int, 4>{0, 1, 2, 3}));
    }
}

TEST(OptionsPageRules, ADroppedItemTakesThePlaceItFallsOnOrTheEnd)
{
    struct Case
    {
        int from;
        int to;
        std::vector<std::string> result;
    };
    const Case cases[] = {
        {0, 2, {"b", "c", "a", "d"}}, {3, 0, {"d", "a", "b", "c"}}, {1, -1, {"a", "c", "d", "b"}},
        {2, 2, {"a", "b", "c", "d"}}, {7, 0, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> items = {"a", "b", "c", "d"};
        MoveListItem(items, c.from, c.to);
        EXPECT_EQ(items, c.result) << c.from << " to " << c.to;
    }
}

} // namespace
} // namespace options
