/*
 * Deletes a real folder tree inside a temporary folder through foundation::DeleteFileOrFolderTree
 * while the services from InstallFileProcedureServices are in place, then looks at what is left on
 * disk and in descript.ion. The comment setting and the services both outlive the test, so it sets
 * them, calls the delete and puts them back.
 */
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "filesources/filesystem/FileSystemProcedures.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace filesources
{
namespace
{

using testing_support::TestFolder;
using testing_support::WriteFileBytes;

// After the install call, a tree goes through the local file system's delete operation (its description
// line goes too, which a plain delete leaves): read-only, hidden and system entries included, no
// question, and a missing path is no error.
TEST(FileSystemProcedures, ATreeIsDeletedByTheDeleteOperationWithoutAQuestion)
{
    TestFolder folder;
    const std::string root = folder / "tree";
    ASSERT_TRUE(foundation::ForceDirectories(root + "\\sub\\deeper"));
    WriteFileBytes(root + "\\plain.txt", "a");
    WriteFileBytes(root + "\\sub\\read-only.txt", "b");
    WriteFileBytes(root + "\\sub\\deeper\\hidden-system.txt", "c");
    // DeleteFileW refuses a read-only file, so the tree goes only if this attribute is dealt with
    // on the way.
    ASSERT_TRUE(foundation::FileSetReadOnly(root + "\\sub\\read-only.txt", true));
    ASSERT_TRUE(foundation::FileSetAttr(root + "\\sub\\deeper\\hidden-system.txt",
                                        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(foundation::FileSetReadOnly(root + "\\sub", true));
    WriteFileBytes(folder / "kept.txt", "d");
    WriteFileBytes(folder / "descript.ion", "tree a folder\r\nkept.txt stays\r\n");

    const bool processComments = g_copyEngineSettings.ProcessComments;
    g_copyEngineSettings.ProcessComments = true;
    InstallFileProcedureServices();
    foundation::DeleteFileOrFolderTree(root + "\\");
    // Restored ahead of the checks, so a failing one cannot leave the setting changed for later
    // tests.
    g_copyEngineSettings.ProcessComments = processComments;
    EXPECT_FALSE(foundation::DirectoryExists(root));
    EXPECT_TRUE(foundation::FileExists(folder / "kept.txt"));
    const std::string descriptions = foundation::ReadFileToString(folder / "descript.ion");
    // The line for kept.txt does not contain this word, so finding it would mean the deleted
    // folder's line survived.
    EXPECT_EQ(descriptions.find("tree"), std::string::npos) << descriptions;
    EXPECT_NE(descriptions.find("kept.txt stays"), std::string::npos) << descriptions;

    foundation::DeleteFileOrFolderTree(folder / "kept.txt");
    EXPECT_FALSE(foundation::FileExists(folder / "kept.txt"));
    // No check follows: this step passes as long as nothing is thrown.
    foundation::DeleteFileOrFolderTree(folder / "missing");
    foundation::SetFileProcedureServices({});
}

} // namespace
} // namespace filesources
