/*
 * Checks ExpandFullPath against the real current folder and a real environment variable.
 */
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathVariables.h"
#include "foundation/TestFolder.h"

#include <gtest/gtest.h>

namespace
{

TEST(ExpandFullPath, UrlsDrivesRelativePathsAndVariables)
{
    // Relative paths are resolved against the current folder, which belongs to the whole process,
    // so it is changed for the test and put back at the end.
    const std::string saved = foundation::GetCurrentDir();
    const testing_support::TestFolder temp;
    ASSERT_TRUE(foundation::SetCurrentDir(temp.Path()));
    ASSERT_TRUE(foundation::SetEnvVar("RAVLEN_FULL_PATH_TEST", "C:\\Env\\Folder"));

    EXPECT_EQ(foundation::ExpandFullPath("ftp://host/a/../b"), "ftp://host/a/../b");
    EXPECT_EQ(foundation::ExpandFullPath("C:\\\\Windows\\x"), "C:\\Windows\\x");
    EXPECT_EQ(foundation::ExpandFullPath("C:/Windows/./sub/../x"), "C:\\Windows\\x");
    EXPECT_EQ(foundation::ExpandFullPath("sub\\..\\a\\b"), temp.Path() + "a\\b");
    EXPECT_EQ(foundation::ExpandFullPath("notes.txt"), "notes.txt"); // a bare name is not made absolute
    // The variable is expanded before "..", which therefore removes "Folder" from its value.
    EXPECT_EQ(foundation::ExpandFullPath("%RAVLEN_FULL_PATH_TEST%\\..\\x"), "C:\\Env\\x");
    EXPECT_EQ(foundation::ExpandFullPath(""), "");

    foundation::SetCurrentDir(saved);
}

} // namespace
