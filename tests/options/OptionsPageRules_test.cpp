// Stored values against what the plain-settings pages show and store again: a value outside the
// choices must neither break a page nor be rewritten by an OK that changed nothing.
#include "options/OptionsPageRules.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace options
