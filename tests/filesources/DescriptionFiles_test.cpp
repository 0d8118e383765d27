// Descriptions on the real file system: attributes, deletion and failed saves.
#include "filesources/Description.h"
#include "filesources/FileSourceSettings.h"
#include "foundation/SafeSave.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using namespace filesources;
using namespace std::string_literals;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The buffer starts with one wide character per UTF-8 byte, which is enough because UTF-16 needs
// no more units than UTF-8 has bytes. It is then cut to the converted length.
DWORD Attributes(const std::string& fileName)
{
    std::wstring wide(fileName.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, fileName.data(), static_cast<int>(fileName.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return GetFileAttributesW(wide.c_str());
}

bool SetAttributes(const std::string& fileName, DWORD attributes)
{
    std::wstring wide(fileName.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, fileName.data(), static_cast<int>(fileName.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return SetFileAttributesW(wide.c_str(), attributes) != 0;
}

class DescriptionFilesTest : public testing::Test
{
protected:
    void SetUp() override { g_fileSourceSettings = TFileSourceSettings(); }
    // The fault hook is global and captures nothing from the test; clearing it here covers a test
    // that ends early on a failed check.
    void TearDown() override { foundation::SetSafeSaveFault({}); }

    // Declared before m_file, whose initializer uses it.
    testing_support::TestFolder m_folder;
    std::string m_file = m_folder / "descript.ion";
};

TEST_F(DescriptionFilesTest, AHiddenFileIsRewrittenAndStaysHidden)
{
    // The s suffix keeps the zero bytes; a plain literal would end at the first one. The bytes are
    // UTF-16BE with its mark.
    WriteFileBytes(m_file, "\xFE\xFF\0a\0 \0x\0\r\0\n"s);
    ASSERT_TRUE(SetAttributes(m_file, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    TDescription description(false);
    EXPECT_EQ(description.ReadDescription(m_folder / "a"), "x");
    description.WriteDescription(m_folder / "b b", "\xC3\xA9");
    EXPECT_TRUE(description.SaveDescription()) << description.LastError();
    // The new line is appended in the same encoding, and its name is quoted because it contains a
    // space.
    EXPECT_EQ(ReadFileBytes(m_file), "\xFE\xFF\0a\0 \0x\0\r\0\n\0\"\0b\0 \0b\0\"\0 \0\xE9\0\r\0\n"s);
    EXPECT_NE(Attributes(m_file) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(DescriptionFilesTest, OemFilesAndTheEmptiedFile)
{
    // Byte 0x82 is not valid UTF-8 on its own, so the default encoding decides how it is read.
    g_fileSourceSettings.descriptionDefaultEncoding = foundation::TMacroEncoding::meOEM;
    WriteFileBytes(m_file, "a caf\x82\r\n");
    TDescription description(false);
    EXPECT_EQ(description.ReadDescription(m_folder / "A"), "caf\xC3\xA9");
    EXPECT_TRUE(description.DeleteDescription(m_folder / "a"));
    // Removing the sole description deletes the file from disk before any save, and the save that
    // follows still succeeds.
    EXPECT_EQ(Attributes(m_file), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(description.SaveDescription());
}

TEST_F(DescriptionFilesTest, AFailedRewriteKeepsTheOldFileAndIsReported)
{
    WriteFileBytes(m_file, "a one\r\n");
    // Fails the save at its rename step, after which the old file must be intact.
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::Rename; });
    TDescription description(false);
    description.WriteDescription(m_folder / "b", "two");
    EXPECT_FALSE(description.SaveDescription());
    EXPECT_FALSE(description.LastError().empty());
    EXPECT_EQ(ReadFileBytes(m_file), "a one\r\n");
    // The folder lists just the old file, so the failed save left no temporary file behind.
    EXPECT_EQ(testing_support::ListFolder(m_folder.Path()), std::vector<std::string>{"descript.ion"});
    foundation::SetSafeSaveFault({});
    // The change survived the failed save, so this one writes it without a second
    // WriteDescription.
    EXPECT_TRUE(description.SaveDescription());
    EXPECT_EQ(ReadFileBytes(m_file), "a one\r\nb two\r\n");
}

} // namespace
