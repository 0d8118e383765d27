/*
 * Tests the rules for editing a directory hotlist as a tree: finding where a new folder belongs,
 * then deleting, sorting, cutting, moving and renaming nodes. A small helper turns short text
 * lines into a list, lets the list build its tree and writes the tree back as lines, so each
 * expected result can be read as text. Tests pick nodes by their text, run one rule and compare
 * the shape. The remaining tests replace text in the list's entries and check how names and stored
 * forms are made from paths.
 */
#include "foundation/PathVariables.h"
#include "options/pages/HotlistRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace options::pages
{
namespace
{

using config::THotDir;
using framework::TreeModel;
using framework::TreeNode;

// A list written as lines: "name=path" a path entry, "-" a separator, "[name" a submenu start, "]" its
// end, "cm:name=cm_x" a command.
class HotlistTree
{
public:
    // Submenu starts and ends are entries of their own in a flat list, and the nesting appears
    // only when the tree is filled. A line must not be empty, since its first character is read.
    // The brackets have to pair up for the tree to match the lines.
    explicit HotlistTree(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
        {
            auto entry = std::make_unique<THotDir>();
            if (line == "-")
                entry->kind = config::hdkSeparator;
            else if (line == "]")
                entry->kind = config::hdkSubmenuEnd;
            else if (line.front() == '[')
            {
                entry->kind = config::hdkSubmenuStart;
                entry->name = line.substr(1);
            }
            else
            {
                const size_t equals = line.find('=');
                entry->kind = line.starts_with("cm:") ? config::hdkCommand : config::hdkChangePath;
                // In "cm:b=cm_x" the '=' is at 4 and the name starts at 3, so one character is
                // taken: "b". Without a '=' the count is huge and substr stops at the end of the
                // line, so the rest is the name and the path stays empty.
                entry->name = line.substr(line.starts_with("cm:") ? 3 : 0, equals - (line.starts_with("cm:") ? 3 : 0));
                entry->path = equals == std::string::npos ? "" : line.substr(equals + 1);
            }
            list.Add(std::move(entry));
        }
        list.FillTreeView(tree, -1);
        // The key moves depend on open submenus: going up from below an expanded one enters it.
        tree.FullExpand();
    }

    // Returns the first node with that text in tree order, so texts should be unique within a
    // test. A wrong name throws, which fails the test instead of handing out a null node.
    TreeNode& Node(std::string_view text) const
    {
        for (TreeNode* node = tree.First(); node != nullptr; node = node->Next())
            if (node->Text() == text)
                return *node;
        throw std::logic_error("no node " + std::string(text));
    }

    // The tree as lines again: "a" a leaf, "[s" a branch, its children, "]".
    std::vector<std::string> Shape() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < tree.RootCount(); ++i)
            AddShape(tree.Root(i), lines);
        return lines;
    }

    // Declared before the tree so that the tree, destroyed first, does not outlive the entries its
    // nodes were made from.
    config::TDirectoryHotlist list;
    TreeModel tree;

private:
    // Walks depth first, so a branch's children stand between its "[" line and its "]". A node
    // counts as a branch only while it has children: an emptied submenu is written like a leaf.
    static void AddShape(const TreeNode& node, std::vector<std::string>& lines)
    {
        const bool separator = node.Text() == config::kHotlistSeparatorText;
        if (node.Count() == 0)
        {
            lines.push_back(separator ? "-" : node.Text());
            return;
        }
        lines.push_back("[" + node.Text());
        for (int i = 0; i < node.Count(); ++i)
            AddShape(node.Item(i), lines);
        lines.push_back("]");
    }
};

// Tells a separator by the kind of its entry and not by its text. The first test covers a node
// that has no entry.
bool IsSeparator(const TreeNode& node)
{
    return HotDirOf(node) && HotDirOf(node)->kind == config::hdkSeparator;
}

// Code points, so that the order does not depend on the machine's locale.
TNameOrder PlainOrder()
{
    TNameOrder order;
    // nullopt means that the locale gave no answer, which leaves the comparison to the fallback
    // order.
    order.locale = [](std::string_view, std::string_view, foundation::CollationOptions) -> std::optional<int>
    { return std::nullopt; };
    return order;
}

// The result is the entry nearest to the path in sorted order, and where tells on which side the
// new one goes. "C:\Work\pictures" shares 8 characters with docs and 9 with projects, so it goes
// before projects. That entry lies in a submenu, so nested entries take part too. Without an
// anchor the result is null and where is twAfter.
TEST(TryToGetCloserHotDir, ExactMatchNeighboursByLeadingCharactersAndNoAnchor)
{
    struct Case
    {
        std::string path;
        std::string expected; // empty: no anchor
        int where;
    };
    const Case cases[] = {
        // The same folder in another case: that entry, the new one after it.
        {"c:\\WORK\\projects", "projects", twAfter},
        // Between "C:\Work\docs" and "C:\Work\projects": "C:\Work\p" shares more with the one after.
        {"C:\\Work\\pictures", "projects", twBefore},
        // "C:\Work\docs2" shares "c:\work\docs" with the one before.
        {"C:\\Work\\docs2", "docs", twAfter},
        // Nothing in common with either neighbour.
        {"Z:\\", "", twAfter},
    };
    for (const Case& c : cases)
    {
        HotlistTree hot({"docs=C:\\Work\\docs", "[sub", "projects=C:\\Work\\projects", "]", "zz=Y:\\zz"});
        int where = 0;
        TreeNode* node = TryToGetCloserHotDir(hot.tree, c.path, {}, PlainOrder(), where);
        EXPECT_EQ(node ? node->Text() : "", c.expected) << c.path;
        EXPECT_EQ(where, c.where) << c.path;
    }
}

// The entry's variable is resolved before the comparison. As written, "%X%\plugins" shares no
// leading character with the path and would give no anchor.
TEST(TryToGetCloserHotDir, ComparesExpandedPaths)
{
    HotlistTree hot({"prog=%X%\\plugins"});
    int where = 0;
    // Swaps the first three characters, "%X%", for the folder, so the entry reads
    // "C:\Prog\plugins" and matches in spite of the capital P.
    const auto expand = [](std::string_view path)
    {
        std::string text(path);
        return text.replace(0, 3, "C:\\Prog");
    };
    TreeNode* node = TryToGetCloserHotDir(hot.tree, "C:\\Prog\\Plugins", expand, PlainOrder(), where);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), "prog");
}

// Runs one deletion on a fresh tree for each row and checks the shape, the number of questions
// asked, the number of nodes deleted and the node to select next. An empty select stands for a
// cancelled run.
TEST(DeleteTreeNodes, ModesOnSubmenusAndLeaves)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> selected;
        int mode;
        std::vector<TSubmenuDeleteAnswer> answers;
        std::vector<std::string> expected;
        std::string select;
    };
    const std::vector<std::string> lines = {"a=C:\\a", "[outer", "b=C:\\b", "[inner", "c=C:\\c", "]", "]", "d=C:\\d"};
    const Case cases[] = {
        // Only the direct children move out: the nested submenu stays whole.
        {"keep", {"outer"}, tdmKeepElements, {}, {"a", "b", "[inner", "c", "]", "d"}, "d"},
        {"with", {"outer"}, tdmWithElements, {}, {"a", "d"}, "d"},
        // The submenu modes delete a leaf as it is.
        {"leaf", {"d"}, tdmWithElements, {}, {"a", "[outer", "b", "[inner", "c", "]", "]"}, "outer"},
        {"leafKeep", {"a"}, tdmKeepElements, {}, {"[outer", "b", "[inner", "c", "]", "]", "d"}, "outer"},
        // Mode 1 asks: No keeps the content, Cancel stops with nothing deleted.
        {"askNo", {"inner"}, tdmSelected, {TSubmenuDeleteAnswer::No}, {"a", "[outer", "b", "c", "]", "d"}, "c"},
        {"askCancel",
         {"outer"},
         tdmSelected,
         {TSubmenuDeleteAnswer::Cancel},
         {"a", "[outer", "b", "[inner", "c", "]", "]", "d"},
         ""},
        // "All" answers every further submenu of the run: the second is never asked.
        {"all", {"outer", "x"}, tdmSelected, {TSubmenuDeleteAnswer::All}, {"a", "d"}, "d"},
    };
    for (const Case& c : cases)
    {
        // Only the "all" row gets a second submenu. With just one there would be no further
        // question for the answer to cover.
        std::vector<std::string> withSecond = lines;
        if (std::string(c.name) == "all")
            withSecond.insert(withSecond.end(), {"[x", "e=C:\\e", "]"});
        HotlistTree hot(withSecond);
        std::vector<TreeNode*> nodes;
        for (const std::string& text : c.selected)
            nodes.push_back(&hot.Node(text));
        size_t asked = 0;
        int deleting = 0;
        // Answers are handed out in order. A question beyond the planned ones gets Cancel, which
        // makes the outcome differ from the row and so exposes the extra question. The second
        // callback counts, and its total has to equal the number of deletions reported.
        const TTreeDeleteOutcome outcome = DeleteTreeNodes(
            hot.tree, nodes, c.mode,
            [&](const TreeNode&)
            { return asked < c.answers.size() ? c.answers[asked++] : TSubmenuDeleteAnswer::Cancel; },
            [&] { ++deleting; });
        EXPECT_EQ(hot.Shape(), c.expected) << c.name;
        EXPECT_EQ(asked, c.answers.size()) << c.name;
        EXPECT_EQ(outcome.cancelled, c.select.empty()) << c.name;
        EXPECT_EQ(deleting, outcome.deleted) << c.name;
        if (!c.select.empty())
        {
            // Stops here on null, as the next line reads the node.
            ASSERT_NE(outcome.select, nullptr) << c.name;
            EXPECT_EQ(outcome.select->Text(), c.select) << c.name;
        }
    }
}

// A run is a stretch of neighbours between separators, and only nodes within one run change
// places. A submenu sorts by its own name and takes its content along: at the root level z, b, m
// becomes b, m, z while y and x inside m stay as they are. The plain submenu scope sorts m's
// direct children only; the deep one also turns q, p inside n into p, q.
TEST(SortTreeRuns, FiveScopesSeparatorsStay)
{
    const std::vector<std::string> lines = {"c=1", "a=2", "-",   "z=3", "b=4", "[m", "y=5",
                                            "x=6", "[n",  "q=7", "p=8", "]",   "]"};
    struct Case
    {
        int scope;
        std::string selected;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {tssGroup, "a", {"a", "c", "-", "z", "b", "[m", "y", "x", "[n", "q", "p", "]", "]"}},
        // The level: both runs at the roots sort, each on its side of the separator.
        {tssLevel, "a", {"a", "c", "-", "b", "[m", "y", "x", "[n", "q", "p", "]", "]", "z"}},
        {tssSubmenu, "m", {"c", "a", "-", "z", "b", "[m", "[n", "q", "p", "]", "x", "y", "]"}},
        {tssSubmenuDeep, "m", {"c", "a", "-", "z", "b", "[m", "[n", "p", "q", "]", "x", "y", "]"}},
        {tssEverything, "a", {"a", "c", "-", "b", "[m", "[n", "p", "q", "]", "x", "y", "]", "z"}},
    };
    for (const Case& c : cases)
    {
        HotlistTree hot(lines);
        SortTreeRuns(hot.tree, {&hot.Node(c.selected)}, c.scope, IsSeparator, PlainOrder());
        EXPECT_EQ(hot.Shape(), c.expected) << c.scope;
    }
}

// Both selected nodes lie in the run before the separator. The run after it holds no selected
// node, so f stays in front of e.
TEST(SortTreeRuns, TwoSelectedInOneRunSortItOnce)
{
    HotlistTree hot({"c=1", "b=2", "a=3", "-", "f=4", "e=5"});
    SortTreeRuns(hot.tree, {&hot.Node("c"), &hot.Node("a")}, tssGroup, IsSeparator, PlainOrder());
    EXPECT_EQ(hot.Shape(), (std::vector<std::string>{"a", "b", "c", "-", "f", "e"}));
}

// The nodes keep their order and take the anchor's level: a and b land inside s because c is
// there. The paste uses up the list, so a second one would move nothing.
TEST(TTreeCutList, PasteMovesInFrontOfTheAnchorAndAnyEditVoidsIt)
{
    HotlistTree hot({"a=1", "b=2", "[s", "c=3", "]", "d=4"});
    TTreeCutList cut;
    cut.Cut({&hot.Node("a"), &hot.Node("b")});
    EXPECT_EQ(cut.Paste(hot.tree, hot.Node("c")).size(), 2u);
    EXPECT_EQ(hot.Shape(), (std::vector<std::string>{"[s", "a", "b", "c", "]", "d"}));
    EXPECT_TRUE(cut.Empty());

    // An edit empties the list (as the pages do on every edit): the stored places would now name
    // other nodes.
    cut.Cut({&hot.Node("d")});
    // Every node at the root moves down one place here, so a place stored for d would now point
    // elsewhere.
    hot.tree.Insert(nullptr, 0, "new");
    cut.Clear();
    EXPECT_TRUE(cut.Paste(hot.tree, hot.Node("a")).empty());
    EXPECT_EQ(hot.Shape(), (std::vector<std::string>{"new", "[s", "a", "b", "c", "]", "d"}));

    // A cut submenu never goes into itself.
    cut.Cut({&hot.Node("s")});
    // b lies inside s by now, so the paste is refused and returns no nodes.
    EXPECT_TRUE(cut.Paste(hot.tree, hot.Node("b")).empty());
}

// The direction of the drag decides the side. A node dragged up lands in front of the target, one
// dragged down lands behind it, and several nodes keep their order.
TEST(MoveTreeNodes, DropAboveOrBelowAndKeysThroughExpandedSubmenus)
{
    HotlistTree hot({"a=1", "b=2", "[s", "c=3", "]", "d=4"});
    // d comes from below a and so goes in front of it. In the next move d and a come from above c
    // and follow it into the submenu.
    ASSERT_TRUE(MoveNodesToDropTarget(hot.tree, {&hot.Node("d")}, hot.Node("a")));
    EXPECT_EQ(hot.Shape(), (std::vector<std::string>{"d", "a", "b", "[s", "c", "]"}));
    ASSERT_TRUE(MoveNodesToDropTarget(hot.tree, {&hot.Node("d"), &hot.Node("a")}, hot.Node("c")));
    EXPECT_EQ(hot.Shape(), (std::vector<std::string>{"b", "[s", "c", "d", "a", "]"}));
    // A submenu cannot be dropped on its own content: the call gives false.
    EXPECT_FALSE(MoveNodesToDropTarget(hot.tree, {&hot.Node("s")}, hot.Node("c")));

    // Up from the first child leaves the submenu; up from below an expanded submenu enters it;
    // down goes behind the next row's node, a whole submenu included.
    ASSERT_TRUE(MoveNodeUp(hot.tree, hot.Node("c")));
    EXPECT_EQ(hot.Shape(), (std::vector<std::string>{"b", "c", "[s", "d", "a", "]"}));
    // a is on the last visible row, so there is no next row to pass.
    EXPECT_FALSE(MoveNodeDown(hot.tree, hot.Node("a")));
    ASSERT_TRUE(MoveNodeDown(hot.tree, hot.Node("c")));
    EXPECT_EQ(hot.Shape(), (std::vector<std::string>{"b", "[s", "d", "a", "]", "c"}));
    // The row above c is a, the last child of the open submenu, so c goes in front of a and
    // becomes a child of s.
    ASSERT_TRUE(MoveNodeUp(hot.tree, hot.Node("c")));
    EXPECT_EQ(hot.Shape(), (std::vector<std::string>{"b", "[s", "d", "c", "a", "]"}));
    EXPECT_FALSE(MoveNodeUp(hot.tree, hot.Node("b")));
}

// A name may end in a dash but not begin with one. An accepted rename changes the node's text and
// the entry's name together, and a refused one leaves the entry's name as it was.
TEST(RenameHotDirNode, DashOrEmptyKeepTheNameSeparatorsNeverRenamed)
{
    HotlistTree hot({"a=1", "-"});
    TreeNode& entry = hot.Node("a");
    for (const char* text : {"", "-x", "--"})
    {
        EXPECT_FALSE(RenameHotDirNode(entry, text)) << text;
        EXPECT_EQ(HotDirOf(entry)->name, "a");
    }
    ASSERT_TRUE(RenameHotDirNode(entry, "x-"));
    EXPECT_EQ(entry.Text(), "x-");
    EXPECT_EQ(HotDirOf(entry)->name, "x-");
    EXPECT_FALSE(RenameHotDirNode(hot.Node(std::string(config::kHotlistSeparatorText)), "name"));
}

// The fields are flags and can be combined. Three hits in one path count as 1. The target "D:\X"
// does not match "x" when case counts, hence 0, and with both fields and case ignored the count is
// 2.
TEST(ReplaceInHotlist, CountsChangedFieldsNotOccurrences)
{
    struct Case
    {
        int fields;
        bool caseSensitive;
        int count;
    };
    for (const Case& c : {Case{hrfPath, false, 1}, Case{hrfTarget, true, 0}, Case{hrfPath | hrfTarget, false, 2}})
    {
        HotlistTree fresh({"a=C:\\x\\x\\x", "cm:b=cm_x"});
        // The line notation has no place for a target, so it is set on the entry directly.
        fresh.list.GetHotDir(0).target = "D:\\X";
        EXPECT_EQ(ReplaceInHotlist(fresh.list, c.fields, "x", "y", c.caseSensitive), c.count) << c.fields;
        // Commands are never touched.
        EXPECT_EQ(fresh.list.GetHotDir(1).path, "cm_x");
        if (c.fields == hrfPath)
        {
            EXPECT_EQ(fresh.list.GetHotDir(0).path, "C:\\y\\y\\y");
        }
    }
}

// The name is the last folder, with a separator at the end ignored. A drive root gives the drive
// alone, and an empty path gives a single backslash. Doubling "&" matters for menu captions, where
// Windows takes a single one as the mark of an access key.
TEST(HotDirNameOfPath, LastFolderDriveAndAmpersands)
{
    struct Case
    {
        std::string path;
        bool escape;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\Work\\a&b\\", true, "a&&b"},
        {"C:\\Work\\a&b", false, "a&b"},
        {"C:\\", false, "C:"},
        {"\\", false, "\\"},
        {"", false, "\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotDirNameOfPath(c.path, c.escape), c.expected) << c.path;
}

// Sets the global folders so that %NAVIGATOR_PATH% stands for C:\Prog, and clears them again for
// the tests that follow.
class ApplyFilenameStyleTest : public ::testing::Test
{
protected:
    void SetUp() override { foundation::SetPathVariableFolders("C:\\Prog\\", "C:\\Prog\\settings\\"); }
    void TearDown() override { foundation::SetPathVariableFolders({}, {}); }
};

// Each element has its own bit in the mask: element 0 uses 1 and element 1 uses 2. The last row
// therefore leaves its path alone, because element 1 is asked for while only bit 1 is set.
TEST_F(ApplyFilenameStyleTest, BaseWithoutSeparatorOtherDriveAndBitClear)
{
    struct Case
    {
        int element;
        std::string path;
        int32_t style;
        std::string base;
        int32_t bits;
        std::string expected;
    };
    const Case cases[] = {
        // The base as written, one separator, the relative part.
        {0, "C:\\Work\\Sub\\Deep\\", 2, "C:\\Work", 1, "C:\\Work\\Sub\\Deep\\"},
        {0, "C:\\Other\\Deep\\", 2, "C:\\Work", 1, "C:\\Work\\..\\Other\\Deep\\"},
        {1, "C:\\Prog\\lang\\", 1, "", 2, "%NAVIGATOR_PATH%\\lang\\"},
        // Another drive stays absolute.
        {0, "D:\\Data\\", 2, "C:\\Work", 1, "D:\\Data\\"},
        // The element's bit clear: the style does nothing, variables expand.
        {0, "%NAVIGATOR_PATH%\\lang\\", 1, "", 2, "C:\\Prog\\lang\\"},
        {1, "C:\\Prog\\lang\\", 2, "C:\\Prog", 1, "C:\\Prog\\lang\\"},
    };
    for (const Case& c : cases)
    {
        TToolbarPathStyle style;
        style.filenameStyle = c.style;
        // An empty base in the table leaves the style's default base in place.
        if (!c.base.empty())
            style.pathToBeRelativeTo = c.base;
        style.modifierElements = c.bits;
        EXPECT_EQ(ApplyFilenameStyle(c.element, c.path, style), c.expected) << c.path;
    }
}

} // namespace
} // namespace options::pages
