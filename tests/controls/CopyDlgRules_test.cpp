// The copy/move dialog's rules: the selection toggle's steps through the target, the tab buttons of
// the other panel's distinct paths, and the digit keys that pick them.
#include "controls/CopyDlgRules.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

TEST(CopyDlgRules, TheToggleStepsThroughNameExtensionPathAndEverything)
{
    // "C:\dir\name.txt": L 15, P 7, E 4.
    const std::string text = "C:\\dir\\name.txt";
    TTextSelection selection{0, 15}; // as the dialog opens
    int counter = 0;
    const TTextSelection expected[] = {{7, 4}, {7, 8}, {12, 3}, {0, 6}, {0, 15}, {7, 4}};
    for (const TTextSelection& next : expected)
    {
        const auto got = NextNameSelection(text, selection, counter);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, next) << got->start << "," << got->length;
        selection = *got;
    }
}

TEST(CopyDlgRules, TheToggleSkipsStepsThatGiveNothingNewAndStopsAfterOneRound)
{
    struct Case
    {
        const char* text;
        TTextSelection current;
        int counter;
        std::optional<TTextSelection> next;
        int counterAfter;
    };
    const Case cases[] = {
        // "abc" all selected: steps 1, 2 and 0 give (0, 3), steps 3 and 4 nothing.
        {"abc", {0, 3}, 0, std::nullopt, 0},
        {"abc", {0, 3}, 3, std::nullopt, 3},
        {"abc", {1, 1}, 0, TTextSelection{0, 3}, 1},
        // No extension: the name with and without it are the same, so step 2 is passed over.
        {"C:\\dir\\name", {7, 4}, 1, TTextSelection{0, 6}, 4},
        {"C:\\name.txt", {0, 11}, 0, TTextSelection{3, 4}, 1},
        // Code points, not bytes.
        {"C:\\\xC3\xA4\xC3\xB6.txt", {0, 9}, 0, TTextSelection{3, 2}, 1},
        {"", {0, 0}, 0, std::nullopt, 0},
    };
    for (const Case& c : cases)
    {
        int counter = c.counter;
        EXPECT_EQ(NextNameSelection(c.text, c.current, counter), c.next) << c.text;
        EXPECT_EQ(counter, c.counterAfter) << c.text;
    }
}

TEST(CopyDlgRules, TenDistinctPathsOfVisibleTabsGetButtonsOneToNineAndZero)
{
    std::vector<TTabPath> tabs;
    for (int i = 0; i < 11; ++i)
        tabs.push_back({"tab" + std::to_string(i), "C:\\p" + std::to_string(i) + "\\", true});
    tabs.insert(tabs.begin() + 1, {"again", "C:\\p0\\", true});
    tabs.insert(tabs.begin() + 2, {"hidden", "C:\\hidden\\", false});
    const std::vector<TTabButton> buttons = TabButtons(tabs);
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_EQ(buttons[0].caption, "1 - tab0");
    EXPECT_EQ(buttons[0].tabIndex, 0);
    EXPECT_EQ(buttons[1].caption, "2 - tab1");
    EXPECT_EQ(buttons[1].tabIndex, 3);
    EXPECT_EQ(buttons[8].caption, "9 - tab8");
    EXPECT_EQ(buttons[9].caption, "0 - tab9");
    EXPECT_EQ(buttons[9].tabIndex, 11); // the eleventh path (tab10) gets none

    EXPECT_TRUE(TabButtons({{"only", "C:\\", true}}).empty());
    EXPECT_EQ(TabButtons({{"a", "C:\\", true}, {"b", "C:\\", true}}).size(), 1u);
}

TEST(CopyDlgRules, DigitsPickButtonsWithAltOrWhenTheEditHasNoFocus)
{
    struct Case
    {
        char digit;
        int count;
        bool alt;
        bool editFocused;
        int button;
    };
    const Case cases[] = {
        {'1', 10, false, false, 0}, {'9', 10, false, false, 8}, {'0', 10, false, false, 9}, {'0', 9, false, false, -1},
        {'5', 4, true, true, -1},   {'3', 4, true, true, 2},    {'3', 4, false, true, -1},  {'a', 4, true, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabButtonForKey(c.digit, c.count, c.alt, c.editFocused), c.button) << c.digit << c.count;
}

} // namespace
} // namespace controls
