// The file-search and multi-rename pages' mappings: the default template and the rename log.
#include "options/pages/ToolPagesRules.h"

#include <gtest/gtest.h>

namespace options
{
namespace
{

TEST(ToolPagesRules, DefaultTemplateIsNoneUnlessATemplateHasTheName)
{
    const std::vector<std::string> names = {"Pictures", "Old logs"};
    struct Case
    {
        const char* stored;
        int item;
        const char* saved;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"Pictures", 1, "Pictures"},
        {"Old logs", 2, "Old logs"},
        // Deleted in the find window: "<none>", stored back as empty.
        {"Gone", 0, ""},
        {"pictures", 0, ""},
    };
    for (const Case& c : cases)
    {
        const int item = DefaultTemplateItem(names, c.stored);
        EXPECT_EQ(item, c.item) << c.stored;
        EXPECT_EQ(DefaultTemplateOf(names, item), c.saved) << c.stored;
    }
    // Neither no selection (-1) nor an item past the last name (3 with two names) may index the
    // list; both read as no template.
    EXPECT_EQ(DefaultTemplateOf(names, -1), "");
    EXPECT_EQ(DefaultTemplateOf(names, 3), "");
    EXPECT_EQ(DefaultTemplateItem({}, "Pictures"), 0);
}

TEST(ToolPagesRules, RenameLogModeEnablesTheFileControlsOnlyForOneFile)
{
    struct Case
    {
        int32_t stored;
        bool perPreset;
        bool enabled;
    };
    // Zero alone means a log per preset. Other values, negative ones included, mean one file, and
    // saving that choice writes 1, so a stored 5 does not survive a save.
    const Case cases[] = {{0, true, false}, {1, false, true}, {5, false, true}, {-1, false, true}};
    for (const Case& c : cases)
    {
        const TRenameLogState state = RenameLogStateOf(c.stored);
        EXPECT_EQ(state.perPreset, c.perPreset) << c.stored;
        EXPECT_EQ(state.fileControlsEnabled, c.enabled) << c.stored;
    }
    EXPECT_EQ(RenameLogValueOf(true), 0);
    EXPECT_EQ(RenameLogValueOf(false), 1);
}

TEST(ToolPagesRules, TheViewedLogOfADayIsInThatDaysFolder)
{
    struct Case
    {
        const char* name;
        bool daily;
        const char* viewed;
    };
    // The day folder goes in front of the file name, after the last separator of either kind, and
    // is itself followed by a backslash. Variables stay unexpanded, and a bare name gets the day
    // folder as its only folder.
    const Case cases[] = {
        {"%RV_CONFIG_PATH%\\multirename.log", false, "%RV_CONFIG_PATH%\\multirename.log"},
        {"%RV_CONFIG_PATH%\\multirename.log", true, "%RV_CONFIG_PATH%\\2026-12-20\\multirename.log"},
        {"c:/logs/r.log", true, "c:/logs/2026-12-20\\r.log"},
        {"r.log", true, "2026-12-20\\r.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenameLogFileToView(c.name, c.daily, "2026-12-20"), c.viewed) << c.name;
}

TEST(ToolPagesRules, EditorBoxesAreTheirBitsAndEveryOtherBitIsKept)
{
    // 856075 = bits 0, 1, 3, 12, 16, 18, 19.
    const TEditorOptionBoxes stored = EditorOptionBoxesOf(856075, true);
    // In rising order the boxes' bits are 0, 3, 5, 12, 15, 16, 17, 18 and 19. Bit 5 works the
    // other way round: it is clear in 856075, so its box, the right margin, is ticked.
    EXPECT_EQ(stored, (TEditorOptionBoxes{true, true, true, true, false, true, false, true, true}));
    EXPECT_EQ(EditorOptionsOf(856075, stored), 856075);
    // All boxes flipped: only the nine bits change.
    TEditorOptionBoxes flipped{};
    for (size_t i = 0; i < flipped.size(); ++i)
        flipped[i] = !stored[i];
    const int32_t nine =
        (1 << 0) | (1 << 3) | (1 << 5) | (1 << 12) | (1 << 15) | (1 << 16) | (1 << 17) | (1 << 18) | (1 << 19);
    // Flipping the nine boxes must equal an XOR with their mask. Bit 1 is set in 856075 but has no
    // box, so it has to come through unchanged.
    EXPECT_EQ(EditorOptionsOf(856075, flipped), 856075 ^ nine);
    // With no box ticked the boxes' bits may change, so they are masked in before comparing; what
    // is left to check is that the other bits of -1 are all still set.
    EXPECT_EQ(EditorOptionsOf(-1, TEditorOptionBoxes{}) | nine, -1) << "the high bits stay";
    EXPECT_EQ(EditorOptionsOf(0, TEditorOptionBoxes{}), 1 << 5) << "no right margin sets its hiding bit";
    // No special characters to show: the box is off, and saving clears bit 15.
    const TEditorOptionBoxes noSpecial = EditorOptionBoxesOf(1 << 15, false);
    EXPECT_FALSE(noSpecial[kShowSpecialCharsBox]);
    EXPECT_EQ(EditorOptionsOf(1 << 15, noSpecial) & (1 << 15), 0);
}

TEST(ToolPagesRules, ATabWidthTheEditorCannotTakeCountsAsNoNumber)
{
    struct Case
    {
        const char* text;
        int32_t width;
    };
    // Whole numbers from 1 to 256 are taken and anything else gives 8. That covers a leading
    // blank, trailing letters and a number too large for 32 bits. The tabs page's limit is more
    // lenient and reads " 7 " as 7.
    const Case cases[] = {{"4", 4},  {"1", 1},   {"256", 256}, {"abc", 8}, {"", 8},           {"0", 8},
                          {"-3", 8}, {"257", 8}, {" 4", 8},    {"4x", 8},  {"99999999999", 8}};
    for (const Case& c : cases)
        EXPECT_EQ(TabWidthFromText(c.text), c.width) << c.text;
}

} // namespace
} // namespace options
