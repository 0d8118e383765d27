#include "main/commands/CommandParams.h"

#include <gtest/gtest.h>

namespace commands
{
namespace
{

TEST(CommandParamsTest, DefaultParamIsTheWholeFirstElement)
{
    EXPECT_EQ(GetDefaultParam({}), "");
    EXPECT_EQ(GetDefaultParam({"x=1", "y"}), "x=1");
}

TEST(CommandParamsTest, NamedValuesMatchExactlyAndTheFirstWins)
{
    struct Case
    {
        TCommandParams params;
        std::string key;
        bool found;
        std::string value;
    };
    const Case cases[] = {
        {{"mode=", "mode=full"}, "mode", true, ""}, // the first match wins, even empty
        {{"side=left", "Side=right"}, "Side", true, "right"},
        {{"Side=left"}, "side", false, ""},                 // names are case-sensitive
        {{"side = left", " side=left"}, "side", false, ""}, // nothing is trimmed
        {{"filter=a=b"}, "filter", true, "a=b"},            // the value keeps later "="
        {{"sidebar=1", "side"}, "side", false, ""},         // a longer name or a bare word is no match
        {{}, "side", false, ""},
    };
    for (const Case& c : cases)
    {
        std::string value = "untouched";
        EXPECT_EQ(FindParamValue(c.params, c.key, value), c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

TEST(CommandParamsTest, BooleanWordsIgnoreCaseAndNothingElseIsBoolean)
{
    struct Case
    {
        std::string text;
        bool isBool;
        bool value;
    };
    const Case cases[] = {
        {"yes", true, true}, {"On", true, true},   {"tRuE", true, true},   {"1", true, true},
        {"NO", true, false}, {"off", true, false}, {"False", true, false}, {"0", true, false},
        {"2", false, false}, {"", false, false},   {" yes", false, false}, {"yes ", false, false},
    };
    for (const Case& c : cases)
    {
        bool value = !c.value;
        EXPECT_EQ(GetBoolValue(c.text, value), c.isBool) << '"' << c.text << '"';
        // A text that is no boolean leaves the value as it was.
        EXPECT_EQ(value, c.isBool ? c.value : !c.value) << '"' << c.text << '"';
    }

    bool value = false;
    EXPECT_TRUE(GetParamBoolValue("confirmation=Yes", "confirmation", value));
    EXPECT_TRUE(value);
    EXPECT_FALSE(GetParamBoolValue("confirmation=2", "confirmation", value)); // named, but no boolean
    EXPECT_FALSE(GetParamBoolValue("Confirmation=yes", "confirmation", value));
}

} // namespace
} // namespace commands
