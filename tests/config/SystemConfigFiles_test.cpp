#include "config/ConfigFiles.h"
#include "config/FileAssociations.h"
#include "foundation/FilePrimitives.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace config
{
namespace
{

// The real file layer, with the conversion of an older association file in a folder of its own.
TEST(SystemConfigFiles, ConvertsAnOlderAssociationFileOnDisk)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("rv-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string() + "\\";
    IConfigFiles& files = SystemConfigFiles();
    ASSERT_TRUE(files.WriteFile(dir + "ravlen.ext", "[txt]\r\nopen=notepad.exe %p\r\n"));
    EXPECT_TRUE(files.DirectoryExists(folder.string()));
    EXPECT_THROW(files.ReadFile(dir + "missing.xml"), rtl::EFOpenError);

    TExts exts;
    std::string error;
    ASSERT_TRUE(exts.LoadFromFile(files, dir, error)) << error;
    EXPECT_TRUE(files.FileExists(dir + "extassoc.xml"));
    EXPECT_TRUE(files.FileExists(dir + "ravlen.ext.obsolete"));
    EXPECT_FALSE(files.FileExists(dir + "ravlen.ext"));

    TExts again;
    ASSERT_TRUE(again.LoadFromFile(files, dir, error)) << error;
    ASSERT_EQ(again.Count(), 1u);
    EXPECT_EQ(again.GetItem(0).actions.at(0)->command, "notepad.exe");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace config
