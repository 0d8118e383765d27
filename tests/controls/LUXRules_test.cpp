/*
 * Checks the controls' sizing, colour and button-state rules without creating a window. A
 * fixed-width measuring function replaces the font, so expected widths can be worked out by hand.
 * The colour tests pass one item vector through several selections, so each call sees what the
 * earlier ones added. The button test likewise walks one state object through a sequence in which
 * the order of events matters.
 */
#include "controls/LUXRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace controls;

// Seven pixels a character, so that widths are easy to write down.
int Measure(std::string_view text)
{
    return static_cast<int>(text.size()) * 7;
}

TEST(LUXRules, ComboAutoWidthFitsTheLongestTextAndTheButton)
{
    const std::string path = "C:\\Users\\demo\\Documents\\Projects\\Ravlen2";
    // The sums below rest on this length. One character's width is added to the longest text,
    // which gives 41 * 7.
    ASSERT_EQ(path.size(), 40u);
    // The one-letter current text loses to the 40-character item.
    EXPECT_EQ(ComboAutoWidth("a", {"b", path}, Measure, 21, 0), 41 * 7 + 21);
    EXPECT_EQ(ComboAutoWidth(path + "!", {"b"}, Measure, 21, 0), 42 * 7 + 21);
    // The last argument limits the text's part before the button is added: 287 is cut to 100. Zero
    // sets no such limit.
    EXPECT_EQ(ComboAutoWidth("a", {path}, Measure, 21, 100), 100 + 21);
    EXPECT_EQ(ComboAutoWidth("", {}, Measure, 21, 0), 1);
    // Even without a limit the text's part stops at 10000; 2001 * 7 would be 14007.
    EXPECT_EQ(ComboAutoWidth(std::string(2000, 'x'), {}, Measure, 21, 0), 10000 + 21);
}

TEST(LUXRules, ColorBoxAddsAnUnlistedColourOnce)
{
    std::vector<TColorItem> items{{"Black", 0x000000}, {"Maroon", 0x000080}};
    // A listed colour returns its index and leaves the list as it was.
    EXPECT_EQ(SelectColorItem(items, 0x000080, false), 1);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(SelectColorItem(items, 0x00123456, false), 2);
    EXPECT_EQ(items.back(), (TColorItem{"$00123456", 0x00123456}));
    EXPECT_EQ(SelectColorItem(items, 0x00123456, false), 2);
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(ColorItemName(0x1FABCDEF), "$1FABCDEF");
}

TEST(LUXRules, ColorBoxNamesSystemColoursAndTheNoneAndDefaultCodes)
{
    const struct
    {
        uint32_t color;
        const char* pretty;
        const char* plain;
    } cases[] = {
        {0x80000005, "Window", "clWindow"},     {0x8000000F, "Button face", "clBtnFace"},
        {0x8000001F, "Form", "clForm"},         {0x20000000, "Default", "clDefault"},
        {0x1FFFFFFF, "None", "clNone"},         {0x80000019, "$80000019", "$80000019"},
        {0x00FFFFFF, "$00FFFFFF", "$00FFFFFF"},
    };
    // System colours have the top bit set and an index below it. Codes without a name, and
    // ordinary colours such as white, fall back to the hex form in both styles.
    for (const auto& c : cases)
    {
        EXPECT_EQ(ColorItemName(c.color), c.pretty) << std::hex << c.color;
        EXPECT_EQ(ColorItemName(c.color, false), c.plain) << std::hex << c.color;
    }
    // A box without system colours still names one it is given.
    std::vector<TColorItem> items{{"Black", 0x000000}};
    EXPECT_EQ(SelectColorItem(items, 0x8000001F, false), 1);
    EXPECT_EQ(items.back().name, "Form");
}

TEST(LUXRules, ColorBoxCustomItemTakesTheColourButIsNeverMatched)
{
    std::vector<TColorItem> items{{"Custom...", 0x00FF00}, {"Black", 0x000000}};
    // The custom item's own colour does not count as listed.
    EXPECT_EQ(SelectColorItem(items, 0x00FF00, true), 2);
    // Item 0 has the same colour but is skipped because of the true flag, so the colour is
    // appended at index 2.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].color, 0x00FF00u);
    EXPECT_EQ(SelectColorItem(items, 0x0000FF, true), 3);
    // The custom item takes on the newly selected colour as well.
    EXPECT_EQ(items[0].color, 0x0000FFu);
    EXPECT_EQ(SelectColorItem(items, 0x000000, true), 1);
}

TEST(LUXRules, ButtonStatesFollowMouseKeysFocusAndEnabling)
{
    using S = TLUXButtonDrawState;
    TLUXButtonStates button;
    button.MouseEnter();
    EXPECT_EQ(button.State(), S::Hot);
    button.MouseDown();
    EXPECT_EQ(button.State(), S::Pressed);
    // Releasing the mouse gives Normal although the pointer is still inside; that it is inside is
    // remembered and shows as Hot once the button is enabled again.
    button.MouseUp();
    EXPECT_EQ(button.State(), S::Normal);
    button.EnabledChanged(false);
    EXPECT_EQ(button.State(), S::Disabled);
    button.EnabledChanged(true);
    EXPECT_EQ(button.State(), S::Hot) << "the mouse is still inside";
    button.MouseLeave();
    button.EnabledChanged(true);
    EXPECT_EQ(button.State(), S::Normal);

    // 0x20 is Space and 0x0D is Enter; the second argument says whether a modifier is held, and
    // then the key is not taken.
    EXPECT_TRUE(button.KeyDown(0x20, false));
    EXPECT_EQ(button.State(), S::Pressed);
    EXPECT_TRUE(button.KeyUp(0x20, false)) << "Space up clicks";
    EXPECT_EQ(button.State(), S::Normal);
    EXPECT_FALSE(button.KeyDown(0x0D, true)) << "with a modifier";
    EXPECT_EQ(button.State(), S::Normal);
    // A release counts as a click only for the button's own keys, so a letter returns false.
    EXPECT_FALSE(button.KeyUp('A', false));
    button.FocusGained();
    EXPECT_EQ(button.State(), S::Focused);
    button.FocusLost();
    EXPECT_EQ(button.State(), S::Normal);
}

} // namespace

namespace
{

TEST(LUXRules, ColorBoxListsTheColoursOfItsStyle)
{
    const std::vector<TColorItem> standard = ColorBoxItems(cbStandardColors | cbPrettyNames);
    ASSERT_EQ(standard.size(), 16u);
    EXPECT_EQ(standard.front(), (TColorItem{"Black", 0x000000}));
    // Red is the lowest byte, so 0x0000FF is red and not blue.
    EXPECT_EQ(standard[9], (TColorItem{"Red", 0x0000FF})) << "colours are blue-green-red";
    EXPECT_EQ(ColorBoxItems(cbStandardColors).front().name, "clBlack");
    const std::vector<TColorItem> all = ColorBoxItems(kDefaultColorBoxStyle);
    EXPECT_EQ(all.size(), 16u + 4u + 30u);
    // The system colours come last, ending with index 30 under the top bit.
    EXPECT_EQ(all.back().color, 0x80000000u | 30);
    const std::vector<TColorItem> custom = ColorBoxItems(cbCustomColor | cbIncludeNone | cbStandardColors);
    // The special entries stand before the standard colours, custom first and then none. Without
    // cbPrettyNames the names keep their "cl" prefix.
    EXPECT_EQ(custom[0].name, "clCustom");
    EXPECT_EQ(custom[1].color, kColorBoxNone);
}

} // namespace
