/*
 * Checks plain functions that turn paths, numbers and names into text, against literal expected
 * strings. No test opens a window or creates a file, and none depends on another. The one
 * collaborator, the translation of a path into a network name, is handed in as a lambda, so no
 * mapped drive is needed.
 */
#include "controls/OSFormsRules.h"

#include <gtest/gtest.h>

namespace
{

using namespace controls;

TEST(OSFormsRules, IconReferencesNameAFileAndAnIcon)
{
    // A refused name is expected to leave an empty path and index 0. The rows separate the last
    // comma from earlier ones: "C:\a,b\lib.dll,-3" splits before -3 and keeps "a,b" in the path,
    // while "name.ico" after a comma is no number.
    struct Case
    {
        const char* name;
        bool split;
        const char* path;
        int32_t index;
    } const cases[] = {
        {"C:\\Windows\\shell32.dll,12", true, "C:\\Windows\\shell32.dll", 12},
        {"C:\\a,b\\lib.dll,-3", true, "C:\\a,b\\lib.dll", -3},
        {"C:\\pictures\\icon.png", false, "", 0},
        {"C:\\odd,name.ico", false, "", 0},
        {"C:\\lib.dll,", false, "", 0},
        {",5", false, "", 0},
        {"C:\\lib.dll,99999999999", false, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path;
        int32_t index = 0;
        EXPECT_EQ(SplitIconFileName(c.name, path, index), c.split);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(index, c.index);
    }
    EXPECT_EQ(JoinIconFileName("C:\\x.exe", 4), "C:\\x.exe,4");
}

TEST(OSFormsRules, AMappedDriveOpensAtItsRootAndAConnectionWithoutALetterNowhere)
{
    // Drives count from 1, so 1 gives a: and 26 gives z:; 0, 27 and negative numbers give no root.
    EXPECT_EQ(NetworkDriveRoot(1), "a:\\");
    EXPECT_EQ(NetworkDriveRoot(26), "z:\\");
    EXPECT_EQ(NetworkDriveRoot(-1), std::nullopt);
    EXPECT_EQ(NetworkDriveRoot(0), std::nullopt);
    EXPECT_EQ(NetworkDriveRoot(27), std::nullopt);
}

TEST(OSFormsRules, NetworkNamesGoOnePerLineWithoutAFinalBreak)
{
    // Swaps the two characters "N:" for the share and keeps the backslash after them; a local path
    // comes back unchanged.
    const auto unc = [](const std::string& path)
    { return path.starts_with("N:") ? "\\\\server\\share" + path.substr(2) : path; };
    EXPECT_EQ(JoinNetNames({"N:\\dir\\a.txt", "C:\\local.txt"}, unc), "\\\\server\\share\\dir\\a.txt\r\nC:\\local.txt");
    EXPECT_EQ(JoinNetNames({"C:\\one"}, unc), "C:\\one");
    EXPECT_EQ(JoinNetNames({}, unc), "");
}

TEST(OSFormsRules, ShortcutNamesAndTheirQuestion)
{
    // Just the last extension gives way to .lnk, so "report.final" survives; a name without a dot
    // has it appended.
    EXPECT_EQ(ProposedShortcutName("D:\\target\\", "report.final.doc"), "D:\\target\\report.final.lnk");
    EXPECT_EQ(ProposedShortcutName("D:\\", "folder"), "D:\\folder.lnk");
    EXPECT_EQ(ShortcutOverwriteQuestion("C:\\a.lnk"), "File C:\\a.lnk exists, overwrite?");
    const std::string longName(250, 'x');
    // The name is broken after each 100 characters, so 250 make pieces of 100, 100 and 50, and
    // "File " is not counted in the first.
    EXPECT_EQ(ShortcutOverwriteQuestion(longName), "File " + std::string(100, 'x') + "\n" + std::string(100, 'x') +
                                                       "\n" + std::string(50, 'x') + " exists, overwrite?");
    EXPECT_EQ(MainWindowTitle("Velmora", true), "Velmora - Administrator");
    EXPECT_EQ(MainWindowTitle("Velmora", false), "Velmora");
}

} // namespace
