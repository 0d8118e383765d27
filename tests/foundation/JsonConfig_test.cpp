#include "TestData.h"
#include "foundation/JsonConfig.h"
#include "foundation/LayoutDocument.h"
#include "foundation/StoreErrors.h"

#include <gtest/gtest.h>

namespace
{

using foundation::TJsonConfig;

TEST(JsonConfig, WritesTheProgramLayout)
{
    TJsonConfig config;
    EXPECT_EQ(config.SaveToString(), "{}\r\n");
    config.Root() = testing_support::LayoutDocument();
    EXPECT_EQ(config.SaveToString(), testing_support::ReadTestData("foundation/layout.json"));
}

TEST(JsonConfig, LoadsItsOwnLayoutAndStandardJson)
{
    TJsonConfig config;
    config.LoadFromString(testing_support::ReadTestData("foundation/layout.json"));
    EXPECT_EQ(config.Root(), testing_support::LayoutDocument());
    config.LoadFromString("{\"Name\": \"Light\", \"List\": [1, 2]}");
    EXPECT_EQ(config.Root().Find("Name")->AsString(), "Light");
}

TEST(JsonConfig, FailedLoadKeepsTheCurrentRoot)
{
    TJsonConfig config;
    config.Root().Set("Keep", 1);
    EXPECT_THROW(config.LoadFromString("[1, 2]"), foundation::EInvalidCast);
    EXPECT_THROW(config.LoadFromString("{ Keep : "), json::EJSONParserError);
    EXPECT_THROW(config.LoadFromString(""), json::EJSONParserError);
    ASSERT_TRUE(config.Root().IsObject());
    EXPECT_EQ(config.Root().Find("Keep")->AsInteger(), 1);
}

} // namespace
