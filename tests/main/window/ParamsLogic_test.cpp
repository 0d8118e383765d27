/*
 * Tests how a path from the command line becomes the path a panel opens, with the expansion of
 * variables and the file and folder tests replaced by callbacks over fixed sets, so that no real
 * disk is touched.
 */
#include "main/window/ParamsLogic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mainwindow
{
namespace
{

TEST(ParamsLogic, PathsAreExpandedThenTestedAndMissingOnesFallBackToTheirDeepestFolder)
{
    // The sets match text exactly, so a folder needs an entry for each spelling, with and without
    // the closing backslash, that should be found.
    const std::set<std::string> folders{"C:\\", "C:\\a\\", "C:\\a", "C:\\prog\\", "C:\\prog\\sub"};
    const std::set<std::string> files{"C:\\a\\f.txt", "C:\\prog\\run.bat"};
    // Holds the result of the last expansion; still empty after a call, it shows that the
    // expansion was not reached.
    std::string expanded;
    const TCommandLinePathProbe probe{
        [&](std::string_view text)
        {
            std::string result(text);
            // The 6 is the length of "%PROG%". Other text passes through unchanged, which is how
            // "%UNKNOWN%\\x" ends up with no existing folder.
            if (const auto at = result.find("%PROG%"); at != std::string::npos)
                result.replace(at, 6, "C:\\prog");
            expanded = result;
            return result;
        },
        [&](std::string_view path) { return files.contains(std::string(path)); },
        [&](std::string_view path) { return folders.contains(std::string(path)); },
    };
    struct Case
    {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"C:\\a\\", "C:\\a\\"},
        {"C:\\a", "C:\\a"},
        // A file stays a file: its folder opens with the cursor on it.
        {"C:\\a\\f.txt", "C:\\a\\f.txt"},
        {"C:\\a\\gone\\deeper\\", "C:\\a\\"},
        {"C:\\a\\gone.txt", "C:\\a\\"},
        // The variable is expanded before anything is tested.
        {"%PROG%\\sub", "C:\\prog\\sub"},
        {"%PROG%\\run.bat", "C:\\prog\\run.bat"},
        {"%PROG%\\none\\x", "C:\\prog\\"},
        // Nothing of it exists: the panel stays.
        {"Q:\\nowhere\\", ""},
        {"%UNKNOWN%\\x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveCommandLinePath(c.path, probe), c.expected) << c.path;

    expanded.clear();
    ResolveCommandLinePath("", probe);
    EXPECT_TRUE(expanded.empty()) << "an empty path is not expanded";
}

} // namespace
} // namespace mainwindow
