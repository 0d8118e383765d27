#include "foundation/IniFileEx.h"
#include "foundation/SafeSave.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

TEST(IniFileExTest, MissingFileGivesAWritableEmptyIniThatCreatesIt)
{
    TestFolder folder;
    const std::string name = folder / "настройки.ini";
    foundation::TIniFileEx ini(name);
    EXPECT_FALSE(ini.ReadOnly());
    EXPECT_FALSE(ini.SectionExists("s"));
    ini.WriteString("s", "k", "v");
    ini.UpdateFile();
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ReadFileBytes(name), "[s]\r\nk=v\r\n");
}

TEST(IniFileExTest, FileLockedAgainstWritingIsServedReadOnly)
{
    TestFolder folder;
    const std::string name = folder / "locked.ini";
    const std::string content = "[s]\r\nk=old\r\n";
    WriteFileBytes(name, content);
    // Another handle that lets others only read: the file opens for reading, not for writing.
    HANDLE holder =
        ::CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    {
        foundation::TIniFileEx ini(name);
        EXPECT_TRUE(ini.ReadOnly());
        EXPECT_EQ(ini.ReadString("s", "k", ""), "old");
        ini.WriteString("s", "k", "new");
        EXPECT_NO_THROW(ini.UpdateFile());
    }
    ::CloseHandle(holder);
    EXPECT_EQ(ReadFileBytes(name), content);
}

TEST(IniFileExTest, ReadOnlyAttributeMakesTheIniReadOnly)
{
    if (testing_support::IsWine())
        GTEST_SKIP() << "Wine: the tests run as root, where a read-only attribute does not stop writing";
    TestFolder folder;
    const std::string name = folder / "ro.ini";
    WriteFileBytes(name, "[s]\r\nk=old\r\n");
    ASSERT_TRUE(::SetFileAttributesW(Wide(name).c_str(), FILE_ATTRIBUTE_READONLY));
    foundation::TIniFileEx ini(name);
    EXPECT_TRUE(ini.ReadOnly());
    EXPECT_EQ(ini.ReadString("s", "k", ""), "old");
    ini.WriteString("s", "k", "new");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(name), "[s]\r\nk=old\r\n");
    ::SetFileAttributesW(Wide(name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(IniFileExTest, ModeDecidesReadingAndWriting)
{
    TestFolder folder;
    const std::string name = folder / "mode.ini";
    WriteFileBytes(name, "[s]\r\nk=old\r\n");
    {
        foundation::TIniFileEx ini(name, 0x40);
        EXPECT_TRUE(ini.ReadOnly());
        ini.WriteString("s", "k", "changed");
        ini.UpdateFile();
        EXPECT_EQ(ReadFileBytes(name), "[s]\r\nk=old\r\n");
    }
    {
        // Write-only never reads the old content; saving replaces it.
        foundation::TIniFileEx ini(name, 0x21);
        EXPECT_FALSE(ini.ReadOnly());
        EXPECT_FALSE(ini.SectionExists("s"));
        ini.WriteString("t", "x", "1");
        ini.UpdateFile();
        EXPECT_EQ(ReadFileBytes(name), "[t]\r\nx=1\r\n");
    }
    {
        foundation::TIniFileEx ini(name, 0x22);
        EXPECT_EQ(ini.ReadString("t", "x", ""), "1");
        EXPECT_FALSE(ini.Modified());
    }
}

TEST(IniFileExTest, FailedSaveLeavesTheOldFileWholeAndReportsIt)
{
    TestFolder folder;
    const std::string name = folder / "pwd.ini";
    const std::string content = "[s]\r\nk=old\r\n";
    WriteFileBytes(name, content);
    foundation::TIniFileEx ini(name);
    ini.WriteString("s", "k", std::string(10000, 'n'));
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::WriteTemporary; });
    EXPECT_THROW(ini.UpdateFile(), rtl::EWriteError);
    foundation::SetSafeSaveFault({});
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ReadFileBytes(name), content);
    EXPECT_EQ(testing_support::ListFolder(folder.Path()).size(), 1u) << "a temporary file was left behind";
}

} // namespace
