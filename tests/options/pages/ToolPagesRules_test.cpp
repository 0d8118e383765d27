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
    const Case cases[] = {
        {"%RV_CONFIG_PATH%\\multirename.log", false, "%RV_CONFIG_PATH%\\multirename.log"},
        {"%RV_CONFIG_PATH%\\multirename.log", true, "%RV_CONFIG_PATH%\\2026-12-20\\multirename.log"},
        {"c:/logs/r.log", true, "c:/logs/2026-12-20\\r.log"},
        {"r.log", true, "2026-12-20\\r.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenameLogFileToView(c.name, c.daily, "2026-12-20"), c.viewed) << c.name;
}

} // namespace
} // namespace options
