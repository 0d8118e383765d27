/*
 * Drives the logic that fills a folder tree, without a window or a disk: ShellTreeFiller asks a
 * fake folder source for entries and puts nodes into a TreeModel, which the tests then inspect.
 * Roots are filled first, and the folders below them are read when a node is filled or when
 * FindPath walks down to a path. The fake counts its reads, so the tests can also check when the
 * source was asked and how often.
 */
#include "platform/framework/ShellTreeViewLogic.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace framework
{
namespace
{

// Folders by their full path ("C:\a\"); a name starting with "." is hidden. Counts the reads.
class FakeFolders : public IShellFolderSource
{
public:
    std::vector<std::string> Roots() override { return roots; }
    std::vector<ShellFolderEntry> Folders(const std::string& path, bool includeHidden) override
    {
        // Counts calls by path, so a test can prove that a folder was read once or not at all.
        ++reads[path];
        std::vector<ShellFolderEntry> entries;
        // Looking up an unknown path adds an empty list, which reads as a folder without
        // subfolders. The lookup in the loop may add entries too, but a std::map keeps references
        // to its other elements valid, so this list can still be walked.
        for (const std::string& name : children[path])
        {
            // Says whether an expand button is due. "apps" holds just ".cache", so it counts as
            // empty unless hidden folders are included.
            bool sub = false;
            for (const std::string& inner : children[path + name + "\\"])
                sub = sub || includeHidden || inner[0] != '.';
            // Hidden folders are returned in either mode, marked by the second field; leaving them
            // out is the filler's part.
            entries.push_back({name, name[0] == '.', sub});
        }
        return entries;
    }

    std::vector<std::string> roots{"C:\\", "D:\\"};
    std::map<std::string, std::vector<std::string>> children{
        {"C:\\", {"windows", ".hidden", "Users", "apps"}},
        {"C:\\Users\\", {"bob", "Alice", ".config"}},
        {"C:\\Users\\bob\\", {"docs"}},
        {"C:\\.hidden\\", {"inner"}},
        {"C:\\apps\\", {".cache"}},
    };
    std::map<std::string, int> reads;
};

std::vector<std::string> Names(const TreeNode& node)
{
    std::vector<std::string> names;
    for (int i = 0; i < node.Count(); ++i)
        names.push_back(node.Item(i).Text());
    return names;
}

// The filler is built from the other two members, and members are initialised in the order they
// are declared, so it has to stay last.
class ShellTreeViewLogic : public ::testing::Test
{
protected:
    TreeModel model;
    FakeFolders folders;
    ShellTreeFiller filler{model, folders};
};

TEST_F(ShellTreeViewLogic, RootsAreTheDrivesAndFoldersAreReadOnExpandingOnly)
{
    filler.FillRoots();
    ASSERT_EQ(model.RootCount(), 2);
    EXPECT_EQ(model.Root(0).Text(), "C:\\");
    EXPECT_TRUE(model.Root(0).HasChildren());
    // Has to come before any lookup in reads, since operator[] would itself add an entry.
    EXPECT_TRUE(folders.reads.empty());

    TreeNode& c = model.Root(0);
    // True means the folder was read by this call. The second call returns false and leaves the
    // count at 1.
    EXPECT_TRUE(filler.FillChildren(c));
    EXPECT_FALSE(filler.FillChildren(c)); // read once
    EXPECT_EQ(folders.reads["C:\\"], 1);
    // Sorted without regard to case by default: the source lists "windows" first, and a plain byte
    // order would put "Users" before "apps".
    EXPECT_EQ(Names(c), (std::vector<std::string>{"apps", "Users", "windows"}));
    // The expand button only where subfolders are: "apps" holds a hidden one alone.
    EXPECT_FALSE(c.Item(0).HasChildren());
    EXPECT_TRUE(c.Item(1).HasChildren());
    EXPECT_FALSE(c.Item(2).HasChildren());
    EXPECT_EQ(filler.PathOf(c.Item(1)), "C:\\Users\\");

    // A drive without folders loses its button once read.
    TreeNode& d = model.Root(1);
    filler.FillChildren(d);
    EXPECT_EQ(d.Count(), 0);
    EXPECT_FALSE(d.HasChildren());
}

TEST_F(ShellTreeViewLogic, HiddenFoldersShowByTheFlag)
{
    // Set before anything is read, so the first reading already takes the hidden folders in.
    filler.SetShowHidden(true);
    filler.FillRoots();
    filler.FillChildren(model.Root(0));
    EXPECT_EQ(Names(model.Root(0)), (std::vector<std::string>{".hidden", "apps", "Users", "windows"}));
    EXPECT_TRUE(model.Root(0).Item(1).HasChildren()); // "apps" with its hidden ".cache"
}

TEST_F(ShellTreeViewLogic, ChildrenSortByTheComparer)
{
    // Case-sensitive, upper case first.
    filler.SetComparer([](const std::string& a, const std::string& b) { return a.compare(b); });
    filler.FillRoots();
    // Walking to this path also reads "C:\", which is why the root's children can be checked below
    // without filling them explicitly. The children of the found folder are filled separately.
    TreeNode* users = filler.FindPath("C:\\Users");
    ASSERT_TRUE(users);
    filler.FillChildren(*users);
    EXPECT_EQ(Names(*users), (std::vector<std::string>{"Alice", "bob"}));
    EXPECT_EQ(Names(model.Root(0)), (std::vector<std::string>{"Users", "apps", "windows"}));

    // Descending, re-sorting what is there.
    filler.SetComparer([](const std::string& a, const std::string& b) { return b.compare(a); });
    // With the operands swapped, lower case now comes before upper case, so "Users" ends up last.
    filler.SortChildren(model.Root(0));
    EXPECT_EQ(Names(model.Root(0)), (std::vector<std::string>{"windows", "apps", "Users"}));
}

TEST_F(ShellTreeViewLogic, APathSelectsDownToItsDeepestKnownFolder)
{
    filler.FillRoots();
    struct Case
    {
        const char* path;
        const char* found; // null: no node
    };
    // The cases share one tree, so later paths meet nodes that earlier ones have read and
    // expanded.
    const Case cases[] = {
        {"C:\\Users\\bob\\docs\\", "C:\\Users\\bob\\docs\\"},
        {"c:\\users\\BOB", "C:\\Users\\bob\\"}, // names without regard to case
        {"C:\\", "C:\\"},
        {"C:", "C:\\"},
        {"D:\\", "D:\\"},
        {"C:\\Users\\nobody\\x", "C:\\Users\\"}, // the deepest folder there is
        {"C:\\.hidden\\inner", "C:\\"},          // hidden folders are not listed
        {"E:\\x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        TreeNode* node = filler.FindPath(c.path);
        if (!c.found)
        {
            EXPECT_FALSE(node) << c.path;
            continue;
        }
        ASSERT_TRUE(node) << c.path;
        EXPECT_EQ(filler.PathOf(*node), c.found) << c.path;
        // Starts at the parent: each folder above the found one must be expanded for it to be
        // visible, while its own state is left open.
        for (TreeNode* up = node->Parent(); up; up = up->Parent())
            EXPECT_TRUE(up->Expanded()) << c.path;
    }

    // A folder made after its parent was read is found by reading the parent once more.
    folders.children["C:\\Users\\"].push_back("carol");
    TreeNode* carol = filler.FindPath("C:\\Users\\carol");
    ASSERT_TRUE(carol);
    EXPECT_EQ(filler.PathOf(*carol), "C:\\Users\\carol\\");

    // "C:\" was read above without its hidden folders, so the roots are filled anew once the flag
    // is set.
    filler.SetShowHidden(true);
    filler.FillRoots();
    TreeNode* inner = filler.FindPath("C:\\.hidden\\inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(filler.PathOf(*inner), "C:\\.hidden\\inner\\");
}

TEST_F(ShellTreeViewLogic, NodesTakeTheImage)
{
    // Set before filling. Index 0 is a real image and must reach both the roots and the nodes read
    // later.
    filler.SetImageIndex(0);
    filler.FillRoots();
    filler.FillChildren(model.Root(0));
    EXPECT_EQ(model.Root(0).ImageIndex(), 0);
    EXPECT_EQ(model.Root(0).Item(0).ImageIndex(), 0);
}

} // namespace
} // namespace framework
