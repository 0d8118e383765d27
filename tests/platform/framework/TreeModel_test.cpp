#include "platform/framework/TreeModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework
{
namespace
{

// Docs (Letters (Anna, Bert), Notes), Music (Jazz), Pictures
struct SampleTree
{
    TreeModel model;
    TreeNode& docs = model.Add(nullptr, "Docs");
    TreeNode& letters = model.Add(&docs, "Letters");
    TreeNode& anna = model.Add(&letters, "Anna");
    TreeNode& bert = model.Add(&letters, "Bert");
    TreeNode& notes = model.Add(&docs, "Notes");
    TreeNode& music = model.Add(nullptr, "Music");
    TreeNode& jazz = model.Add(&music, "Jazz");
    TreeNode& pictures = model.Add(nullptr, "Pictures");

    std::string ShownRows() const
    {
        std::string text;
        for (const TreeRow& row : model.Rows())
            text += (text.empty() ? "" : " ") + std::string(static_cast<size_t>(row.level), '.') + row.node->Text();
        return text;
    }
};

bool Contains(const TreeNode& node, const std::string& part)
{
    return node.Text().find(part) != std::string::npos;
}

TEST(TreeModel, FilterHidesWhatDoesNotMatchChainByChain)
{
    struct Case
    {
        const char* search;
        TreeFilterOptions options;
        const char* rows; // after FullExpand
        const char* first;
    };
    const Case cases[] = {
        // A leaf keeps its branch; the branch's other leaves go.
        {"Bert", {}, "Docs .Letters ..Bert", "Bert"},
        // A branch's own text counts for nothing unless one of the options says so.
        {"Letters", {}, "", nullptr},
        {"Letters", {false, true}, "Docs .Letters", "Docs"},
        {"Letters", {true, false}, "Docs .Letters ..Anna ..Bert", "Anna"},
        // Matches in several chains; the first node to choose is the first in tree order.
        {"a", {}, "Docs .Letters ..Anna Music .Jazz", "Anna"},
        {"Pic", {}, "Pictures", "Pictures"},
        {"zzz", {true, true}, "", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.search);
        SampleTree tree;
        tree.model.FullExpand();
        const std::string search = c.search;
        TreeNode* first = tree.model.Filter([&](const TreeNode& node) { return Contains(node, search); }, c.options);
        EXPECT_EQ(tree.ShownRows(), c.rows);
        EXPECT_EQ(first ? first->Text() : "(none)", c.first ? c.first : "(none)");
    }
}

TEST(TreeModel, FilterAgainShowsWhatTheLastOneHid)
{
    SampleTree tree;
    tree.model.FullExpand();
    tree.model.Filter([](const TreeNode& node) { return Contains(node, "Jazz"); }, {});
    EXPECT_EQ(tree.ShownRows(), "Music .Jazz");
    tree.model.Filter([](const TreeNode& node) { return Contains(node, "Notes"); }, {});
    EXPECT_EQ(tree.ShownRows(), "Docs .Notes");
    tree.model.ShowAll();
    EXPECT_EQ(tree.ShownRows(), "Docs .Letters ..Anna ..Bert .Notes Music .Jazz Pictures");
    // Hidden nodes keep their place in tree order: absolute indexes count them.
    EXPECT_EQ(tree.jazz.AbsoluteIndex(), 6);
}

TEST(TreeModel, RowsFollowExpansionHiddenNodesAndOwnHeights)
{
    SampleTree tree;
    tree.model.SetDefaultRowHeight(20);
    EXPECT_EQ(tree.ShownRows(), "Docs Music Pictures");
    tree.docs.Expand();
    tree.letters.SetVisible(false);
    tree.notes.SetHeight(45);
    EXPECT_EQ(tree.ShownRows(), "Docs .Notes Music Pictures");
    EXPECT_FALSE(tree.anna.IsShown());
    EXPECT_EQ(tree.model.TotalHeight(), 20 + 45 + 20 + 20);
    struct Hit
    {
        int y;
        int row;
    };
    for (const Hit hit :
         {Hit{-1, -1}, Hit{0, 0}, Hit{19, 0}, Hit{20, 1}, Hit{64, 1}, Hit{65, 2}, Hit{104, 3}, Hit{105, -1}})
        EXPECT_EQ(tree.model.RowAtY(hit.y), hit.row) << "y " << hit.y;
    EXPECT_EQ(tree.model.RowOf(tree.music), 2);
    EXPECT_EQ(tree.model.RowOf(tree.anna), -1);
    tree.model.MakeVisible(tree.jazz);
    EXPECT_TRUE(tree.jazz.IsShown());
}

TEST(TreeModel, AbsoluteIndexesFollowInsertMoveAndDelete)
{
    SampleTree tree;
    EXPECT_EQ(tree.model.Count(), 8);
    EXPECT_EQ(tree.notes.AbsoluteIndex(), 4);
    EXPECT_EQ(tree.model.NodeAt(4), &tree.notes);
    EXPECT_EQ(tree.model.NodeAt(8), nullptr);
    EXPECT_EQ(tree.model.NodeAt(-1), nullptr);

    TreeNode& first = tree.model.Insert(&tree.letters, 0, "Aaron");
    EXPECT_EQ(first.AbsoluteIndex(), 2);
    EXPECT_EQ(tree.notes.AbsoluteIndex(), 5);

    tree.model.Move(tree.pictures, &tree.music, 0);
    EXPECT_EQ(tree.pictures.Parent(), &tree.music);
    EXPECT_EQ(tree.pictures.AbsoluteIndex(), 7);
    EXPECT_THROW(tree.model.Move(tree.docs, &tree.anna, 0), std::invalid_argument);

    std::vector<std::string> deleted;
    tree.model.onDeleting = [&](TreeNode& node) { deleted.push_back(node.Text()); };
    tree.model.Delete(tree.letters);
    EXPECT_EQ(deleted, (std::vector<std::string>{"Aaron", "Anna", "Bert", "Letters"}));
    EXPECT_EQ(tree.model.Count(), 5);
    EXPECT_EQ(tree.notes.AbsoluteIndex(), 1);
    EXPECT_EQ(tree.model.NodeAt(1)->Prev(), &tree.docs);
}

TEST(TreeModel, UpdatesNotifyOnceAndLazyChildrenShowAButton)
{
    TreeModel model;
    int changes = 0;
    model.onChange = [&] { ++changes; };
    model.BeginUpdate();
    TreeNode& drive = model.Add(nullptr, "C:");
    model.Add(&drive, "Windows");
    drive.Expand(Recursive::Yes);
    model.EndUpdate();
    EXPECT_EQ(changes, 1);

    TreeNode& share = model.Add(nullptr, "\\\\server\\share");
    EXPECT_FALSE(share.HasChildren());
    share.SetHasChildren(true);
    EXPECT_TRUE(share.HasChildren());
    EXPECT_EQ(share.Count(), 0);
}

} // namespace
} // namespace framework
