/*
 * Checks how a theme finds its index in the base folders, loads its parents and picks a file for a
 * name and a size. The tests of made-up themes fill a MemoryFiles tree with the help of Index and
 * Fixed, load the theme and compare the paths it answers. Two of them add zip bytes from the test
 * data and use the theme that reads archives. The last one reads the installed Adwaita through
 * SystemFilesView, once for each state of the cache, and expects the same files. The file object
 * is declared before the theme that refers to it, so it lives longer.
 */
#include "IconTestFiles.h"
#include "TestData.h"
#include "fileviews/icons/IconTheme.h"
#include "fileviews/icons/RVIconTheme.h"

#include <gtest/gtest.h>

using namespace fileviews::icons;
using icons_test::CacheView;
using icons_test::MemoryFiles;

namespace
{

// Sections must already be complete "[name]" blocks whose names match the directories list, as
// Fixed makes them. Without parents the text still holds an empty "Inherits=" line.
std::string Index(const std::string& directories, const std::string& sections, const std::string& inherits = "")
{
    return "[Icon Theme]\nName=Test\nComment=For tests\nDirectories=" + directories + "\nInherits=" + inherits + "\n" +
           sections;
}

std::string Fixed(const std::string& name, int size)
{
    return "[" + name + "]\nSize=" + std::to_string(size) + "\nType=Fixed\n";
}

// Keeps the order in which the theme holds its parents, so a test can check the load order and not
// just the set.
std::vector<std::string> Names(const TIconTheme& theme)
{
    std::vector<std::string> names;
    for (auto* parent : theme.Inherits())
        names.push_back(parent->Theme());
    return names;
}

} // namespace

TEST(IconTheme, PicksTheSubFolderByTheDistanceRules)
{
    MemoryFiles files;
    // The trailing comma in the list adds no folder and the lower-case "scalable" is accepted, as
    // the count of 5 and the answers for "s" show.
    files.Add("B\\t\\index.theme",
              Index("16,22,32,t48,s,odd,", Fixed("16", 16) + Fixed("22", 22) + Fixed("32", 32) +
                                               "[t48]\nSize=48\nType=Threshold\n"
                                               "[s]\nSize=64\nMinSize=60\nMaxSize=100\nType=scalable\n"
                                               "[odd]\nSize=16\nType=Weird\n"));
    for (const char* dir : {"16", "22", "32", "t48", "s", "odd"})
        files.Add(std::string("B\\t\\") + dir + "\\a.png", "");
    files.Add("B\\t\\22\\b.png", "");
    files.Add("B\\t\\32\\b.png", "");
    files.Add("B\\t\\t48\\c.xpm", "");
    files.Add("B\\t\\16\\c.svg", "");

    // Nothing lies under "A", so the index has to be found in the second base folder.
    TIconTheme theme(files, "t", {"A", "B"}, "");
    ASSERT_TRUE(theme.Load());
    EXPECT_EQ(theme.ThemeName(), "Test");
    EXPECT_EQ(theme.DirectoryCount(), 5) << "the folder of unknown type is skipped";
    struct Case
    {
        const char* name;
        int size;
        const char* file;
    };
    // Each expected file is the one at the least distance from the size asked. At 20, folder 16 is
    // 4 away and 22 is 2 away, so 22 wins; at 46 and 50 the threshold folder matches with distance
    // 0.
    const Case cases[] = {
        {"a", 16, "B\\t\\16\\a.png"},
        {"a", 20, "B\\t\\22\\a.png"},
        {"a", 27, "B\\t\\22\\a.png"},  // 22 and 32 lie 5 away: the first wins
        {"a", 46, "B\\t\\t48\\a.png"}, // threshold 48 +/- 2
        {"a", 50, "B\\t\\t48\\a.png"},
        {"a", 80, "B\\t\\s\\a.png"},  // inside the scalable range
        {"a", 200, "B\\t\\s\\a.png"}, // nearest to its maximum of 100
        {"b", 16, "B\\t\\22\\b.png"}, // distance 6 before 16
        {"c", 48, "B\\t\\t48\\c.xpm"},
        {"c", 16, "B\\t\\t48\\c.xpm"}, // SVG is not known until the SVG support adds it
        {"none", 16, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(theme.FindIcon(c.name, c.size, 1), c.file) << c.name << " at " << c.size;
}

TEST(IconTheme, LoadsEachParentOnceInDepthFirstOrder)
{
    MemoryFiles files;
    // The parents form loops on purpose: the root names itself, p1 names the root and itself, and
    // gp reaches p2 before the root's own list does. Loading must end all the same, with each
    // theme once.
    files.Add("B\\root\\index.theme", Index("16", Fixed("16", 16), "root,p1,p2"));
    files.Add("B\\p1\\index.theme", Index("16", Fixed("16", 16), "gp,root,p1"));
    files.Add("B\\gp\\index.theme", Index("16", Fixed("16", 16), "p2"));
    files.Add("B\\p2\\index.theme", Index("16", Fixed("16", 16), "P1"));
    files.Add("B\\def\\index.theme", Index("16", Fixed("16", 16)));
    files.Add("B\\p2\\16\\only-p2.png", "");
    files.Add("B\\def\\16\\only-def.png", "");

    TIconTheme theme(files, "root", {"B"}, "missing;def;p2");
    ASSERT_TRUE(theme.Load());
    // Depth first gives p1, then its parent gp, then gp's parent p2; breadth first would put p2
    // before gp. The default themes follow: "missing" has no index, "def" is added and p2 is there
    // already.
    EXPECT_EQ(Names(theme), (std::vector<std::string>{"p1", "gp", "p2", "def"}));
    EXPECT_EQ(theme.FindIcon("only-p2", 16, 1), "B\\p2\\16\\only-p2.png");
    EXPECT_EQ(theme.FindIcon("only-def", 16, 1), "B\\def\\16\\only-def.png");

    TIconTheme absent(files, "absent", {"B"}, "def");
    EXPECT_FALSE(absent.Load());
    EXPECT_TRUE(Names(absent).empty()) << "no default themes without the own index";
    EXPECT_EQ(absent.FindIcon("only-def", 16, 1), "");
}

TEST(IconTheme, TakesIconsFromTheZipAndTheRestFromTheDisk)
{
    MemoryFiles files;
    files.Add("B\\rv\\index.theme", Index("16,16x16,32", Fixed("16", 16) + Fixed("16x16", 16) + Fixed("32", 32)));
    files.Add("B\\rv\\icon-theme.zip", testing_support::ReadTestData("fileviews/icons/stored.zip"));
    // The archive lies under B and this file under C, so one theme has to combine both sources.
    files.Add("C\\rv\\32\\disk.png", "");
    TRVIconTheme theme(files, "rv", {"B", "C"}, "");
    ASSERT_TRUE(theme.Load());
    ASSERT_TRUE(theme.HasArchive());

    TIconSource folder = theme.LocateIcon("folder", 16);
    EXPECT_EQ(folder.FileName, "B\\rv\\16\\folder.png");
    // An assertion that ends the test, because the next line reads through ZipItem.
    ASSERT_TRUE(folder.FromArchive && folder.ZipItem);
    // The entry's bytes are not a terminated string, so the size is passed along. The text names
    // the folder the entry was stored for.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(folder.ZipItem->Data), folder.ZipItem->Size), "folder 16");
    EXPECT_EQ(theme.LocateIcon("go-up", 16).FileName, "B\\rv\\16x16\\go-up.png") << "16 does not take 16x16";
    EXPECT_EQ(theme.LocateIcon("inner", 16).FileName, "") << "nor entries of deeper folders";
    EXPECT_EQ(theme.LocateIcon("notes", 16).FileName, "");
    TIconSource disk = theme.LocateIcon("disk", 32);
    EXPECT_EQ(disk.FileName, "C\\rv\\32\\disk.png");
    EXPECT_FALSE(disk.FromArchive);
    // The index names 16, 16x16 and 32, which makes three listings under C. MemoryFiles counts
    // them although just "C\rv\32" exists there.
    EXPECT_EQ(files.listings, 3) << "only the folders of the other base folder are listed from the disk";
}

TEST(IconTheme, FallsBackToItsFoldersWhenTheZipIsRefused)
{
    MemoryFiles files;
    files.Add("B\\rv\\index.theme", Index("16", Fixed("16", 16)));
    files.Add("B\\rv\\icon-theme.zip", testing_support::ReadTestData("fileviews/icons/deflated.zip"));
    files.Add("B\\rv\\16\\folder.png", "");
    TRVIconTheme theme(files, "rv", {"B"}, "");
    ASSERT_TRUE(theme.Load());
    // A refused archive does not make Load fail. The path found below would read the same for a
    // zip entry, so FromArchive is what tells the two apart.
    EXPECT_FALSE(theme.HasArchive());
    TIconSource folder = theme.LocateIcon("folder", 16);
    EXPECT_EQ(folder.FileName, "B\\rv\\16\\folder.png");
    EXPECT_FALSE(folder.FromArchive);
}

class InstalledThemes : public testing::TestWithParam<CacheView>
{
};

TEST_P(InstalledThemes, AdwaitaAndHicolorGiveTheFilesTheRulesPick)
{
#ifdef _WIN32
    // Wine shows the Unix root as drive Z:.
    const std::string base = "Z:\\usr\\share\\icons";
#else
    const std::string base = "/usr/share/icons";
#endif
    icons_test::SystemFilesView files(GetParam());
    TIconTheme theme(files, "Adwaita", {base + "\\missing", base}, "");
    ASSERT_TRUE(theme.Load()) << "adwaita-icon-theme is not installed";
    // An outdated cache must be turned down just like a hidden one, which leaves the theme to list
    // its folders.
    EXPECT_EQ(theme.HasCache(), GetParam() == CacheView::AsItIs);
    EXPECT_EQ(Names(theme), std::vector<std::string>{"hicolor"});
    struct Case
    {
        const char* name;
        int size;
        const char* file;
    };
    // Equal distances go to the folder named first: "folder" at 40 is 8 from both 32 and 48 and
    // takes 32, and "drive-harddisk" at 52 is 4 from both 48 and the scalable minimum of 56. The
    // slash in "16x16/places" is part of the folder's name in the index; the theme joins the rest
    // with backslashes. The last row is found in the parent, hicolor.
    const Case cases[] = {
        {"folder", 16, "Adwaita\\16x16/places\\folder.png"},
        {"folder", 22, "Adwaita\\22x22/places\\folder.png"},
        {"folder", 24, "Adwaita\\24x24/places\\folder.png"},
        {"folder", 48, "Adwaita\\48x48/places\\folder.png"},
        {"folder", 20, "Adwaita\\22x22/places\\folder.png"},
        {"folder", 40, "Adwaita\\32x32/places\\folder.png"},
        {"go-up", 16, "Adwaita\\24x24/legacy\\go-up.png"},
        {"go-up", 22, "Adwaita\\24x24/legacy\\go-up.png"},
        {"go-up", 24, "Adwaita\\24x24/legacy\\go-up.png"},
        {"go-up", 48, "Adwaita\\48x48/legacy\\go-up.png"},
        {"go-up", 36, "Adwaita\\24x24/legacy\\go-up.png"},
        {"drive-harddisk", 16, "Adwaita\\16x16/devices\\drive-harddisk.png"},
        {"drive-harddisk", 22, "Adwaita\\22x22/devices\\drive-harddisk.png"},
        {"drive-harddisk", 24, "Adwaita\\24x24/devices\\drive-harddisk.png"},
        {"drive-harddisk", 48, "Adwaita\\48x48/devices\\drive-harddisk.png"},
        {"drive-harddisk", 52, "Adwaita\\48x48/devices\\drive-harddisk.png"},
        {"drive-harddisk", 100, "Adwaita\\512x512/devices\\drive-harddisk.png"}, // scalable from 56
        {"openjdk-17", 24, "hicolor\\24x24/apps\\openjdk-17.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(theme.FindIcon(c.name, c.size, 1), base + "\\" + c.file) << c.name << " at " << c.size;
}

// The same table runs for each view, so a lookup through the cache and one through folder listings
// must agree.
INSTANTIATE_TEST_SUITE_P(CacheAsItIsHiddenOrOutdated, InstalledThemes,
                         testing::Values(CacheView::AsItIs, CacheView::Hidden, CacheView::Outdated));
