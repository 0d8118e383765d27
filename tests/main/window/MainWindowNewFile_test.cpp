/*
 * Checks that CreateNewLocalFile makes an empty file where nothing is, reports an existing file or
 * folder without touching it, and passes on the system's text when the creation is refused. The
 * tests work in a folder of their own and look at the disk afterwards.
 */
#include "filesources/filesystem/FileSystemCalls.h"
#include "foundation/TestFolder.h"
#include "main/window/MainWindowCommandTarget.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace mainwindow
{
namespace
{

using commands::TNewFileResult;
using testing_support::TestFolder;

class MainWindowNewFile : public testing::Test
{
protected:
    // The table of file calls is shared by the whole process, so a replaced entry would also reach
    // later tests.
    void TearDown() override { filesources::FileSystemCalls() = filesources::DefaultFileSystemCalls(); }
    TestFolder folder;
};

TEST_F(MainWindowNewFile, MakesAnEmptyFileOnlyWhereNothingIs)
{
    testing_support::WriteFileBytes(folder / "kept.txt", "keep me");
    ::CreateDirectoryW(testing_support::Wide(folder / "docs").c_str(), nullptr);
    std::string error;
    EXPECT_EQ(CreateNewLocalFile(folder / "new.txt", error), TNewFileResult::Created);
    EXPECT_EQ(testing_support::ReadFileBytes(folder / "new.txt"), "");
    EXPECT_EQ(CreateNewLocalFile(folder / "kept.txt", error), TNewFileResult::Exists);
    EXPECT_EQ(testing_support::ReadFileBytes(folder / "kept.txt"), "keep me");
    EXPECT_EQ(CreateNewLocalFile(folder / "docs", error), TNewFileResult::Directory);
    // The three are new.txt, kept.txt and docs, so the refused calls left nothing behind.
    EXPECT_EQ(testing_support::ListFolder(folder.Path()).size(), 3u);
}

// Wine enforces no access rights on folders, so the refusal comes through the calls table.
TEST_F(MainWindowNewFile, AFolderWithoutRightsGivesTheSystemsText)
{
    filesources::FileSystemCalls().FileCreate = [](std::string_view, uint32_t)
    {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    };
    std::string error;
    EXPECT_EQ(CreateNewLocalFile(folder / "locked.txt", error), TNewFileResult::Failed);
    // The text must come from the error code set in the replaced call.
    EXPECT_NE(error.find("denied"), std::string::npos) << error;
    EXPECT_TRUE(testing_support::ListFolder(folder.Path()).empty());
}

} // namespace
} // namespace mainwindow
