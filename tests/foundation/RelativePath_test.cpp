/*
 * Runs CreateRelativePath over a table of file name, base folder and expected result.
 */
#include "foundation/RelativePath.h"

#include <gtest/gtest.h>

namespace
{

struct RelativeCase
{
    const char* fileName;
    const char* base;
    const char* expected;
};

TEST(RelativePath, DropsSharedFoldersAndClimbsOutOfTheRest)
{
    // From C:\a\b to C:\a\x\file the shared C:\a drops out, b costs one ".." and x\file follows,
    // giving ..\x\file. Names compare whole and without case: C:\ab shares only the drive with
    // C:\a, and the result keeps the file name's own spelling.
    const RelativeCase cases[] = {
        {"C:\\a\\x\\file", "C:\\a\\b", "..\\x\\file"},
        {"C:\\a\\x\\file", "C:\\a\\b\\", "..\\x\\file"},
        {"C:\\a\\b\\file", "C:\\a\\b", "file"},
        {"C:\\a\\b\\c\\file", "C:\\a\\b\\", "c\\file"},
        {"C:\\file", "C:\\a\\b\\", "..\\..\\file"},
        {"C:\\A\\X\\File", "c:\\a\\b", "..\\X\\File"},
        {"C:\\a\\b", "C:\\a\\b", "."},
        {"C:\\ab\\file", "C:\\a", "..\\ab\\file"},
        {"\\\\server\\share\\x\\f", "\\\\server\\share\\y", "..\\x\\f"},
        // No relative form: the path stays absolute.
        {"D:\\a\\file", "C:\\a\\b", "D:\\a\\file"},
        {"\\\\server\\other\\f", "\\\\server\\share\\y", "\\\\server\\other\\f"},
        {"file", "C:\\a", "file"},
    };
    for (const RelativeCase& c : cases)
        EXPECT_EQ(foundation::CreateRelativePath(c.fileName, c.base), c.expected) << c.fileName << " from " << c.base;
}

} // namespace
