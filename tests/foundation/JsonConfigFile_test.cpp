#include "TestData.h"
#include "foundation/FilePrimitives.h"
#include "foundation/JsonConfig.h"
#include "foundation/LayoutDocument.h"
#include "foundation/StoreErrors.h"
#include "foundation/SystemText.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using foundation::TJsonConfig;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::WriteFileBytes;

TEST(JsonConfigFile, SavesTheGoldenLayoutAndLoadsItBack)
{
    TestFolder folder;
    const std::string fileName = folder / "colors.json";
    WriteFileBytes(fileName, std::string(5000, 'x'));
    TJsonConfig config;
    config.Root() = testing_support::LayoutDocument();
    config.SaveToFile(fileName);
    EXPECT_EQ(ReadFileBytes(fileName), testing_support::ReadTestData("foundation/layout.json"))
        << "an older, longer file is replaced whole";
    EXPECT_EQ(testing_support::ListFolder(folder.Path()).size(), 1u);

    TJsonConfig reread;
    reread.LoadFromFile(fileName);
    EXPECT_EQ(reread.Root(), config.Root());
}

TEST(JsonConfigFile, LoadFailuresKeepTheRootAndSaveFailuresKeepTheFile)
{
    TestFolder folder;
    const std::string fileName = folder / "colors.json";
    TJsonConfig config;
    config.Root().Set("Keep", 1);
    EXPECT_THROW(config.LoadFromFile(fileName), foundation::EFOpenError);
    WriteFileBytes(fileName, "[1]");
    EXPECT_THROW(config.LoadFromFile(fileName), foundation::EInvalidCast);
    WriteFileBytes(fileName, "{ Keep : 2, ");
    EXPECT_THROW(config.LoadFromFile(fileName), json::EJSONParserError);
    EXPECT_EQ(config.Root().Find("Keep")->AsInteger(), 1);

    ASSERT_TRUE(::SetFileAttributesW(foundation::detail::WideFromUtf8(fileName).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(config.SaveToFile(fileName), foundation::EWriteError);
    EXPECT_EQ(ReadFileBytes(fileName), "{ Keep : 2, ");
}

} // namespace
