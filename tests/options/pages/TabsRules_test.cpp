#include "config/ConfigKeys.h"
#include "options/pages/TabsRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options::pages
{
namespace
{

using Boxes = std::vector<std::pair<int32_t, bool>>;

TEST(MergeTabsOptions, BitsWithoutABoxAndBoxesLeftAloneKeepTheStoredValue)
{
    const Boxes loaded = {{config::kTabsShowAlways, true}, {config::kTabsMultiLine, false}};
    struct Case
    {
        const char* what;
        int32_t stored;
        Boxes loaded;
        Boxes boxes;
        int32_t expected;
    };
    const Case cases[] = {
        // 54033 carries bit 12, which no box offers: an OK that changed nothing keeps it.
        {"unchanged", 54033, loaded, loaded, 54033},
        // Folder tabs hidden: the one-tab box loaded unchecked though bit 0 is set; it stays set.
        {"hidden tabs", 54033, {{config::kTabsShowAlways, false}}, {{config::kTabsShowAlways, false}}, 54033},
        // A box the user ticks or unticks writes its bit, nothing else moves.
        {"ticked", 54033, loaded, {{config::kTabsShowAlways, true}, {config::kTabsMultiLine, true}}, 54033 | 2},
        {"unticked", 54033, loaded, {{config::kTabsShowAlways, false}, {config::kTabsMultiLine, false}}, 54032},
        {"bits 2 and 5", 4 | 32, {{config::kTabsMultiLine, false}}, {{config::kTabsMultiLine, true}}, 4 | 32 | 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeTabsOptions(c.stored, c.loaded, c.boxes), c.expected) << c.what;
}

TEST(TabsCharacterLimitFromText, NumbersOrThirtyTwo)
{
    const std::pair<std::string, int32_t> cases[] = {{"20", 20}, {" 7 ", 7}, {"x", 32}, {"", 32}, {"12ab", 32}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TabsCharacterLimitFromText(text), expected) << text;
}

} // namespace
} // namespace options::pages
