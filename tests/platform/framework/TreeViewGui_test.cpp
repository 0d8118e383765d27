#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/TreeView.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework
{
namespace
{

class TreeViewGui : public testing_support::GuiTestFixture
{
};

LPARAM At(Point point)
{
    return MAKELPARAM(point.x, point.y);
}

Point Centre(const Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(TreeViewGui, HiddenNodesAndOwnHeightsShapeTheRowsThatClicksAndKeysReach)
{
    Form form;
    form.SetClientSize(300, 300);
    TreeView& tree = form.Add<TreeView>();
    tree.SetAlign(Align::Client);
    TreeModel& items = tree.Items();
    TreeNode& docs = items.Add(nullptr, "Docs");
    TreeNode& letters = items.Add(&docs, "Letters");
    TreeNode& notes = items.Add(&docs, "Notes");
    TreeNode& music = items.Add(nullptr, "Music");
    letters.SetVisible(false);
    notes.SetHeight(50);
    std::vector<std::string> changes;
    tree.onChange = [&](TreeView&, TreeNode* node) { changes.push_back(node ? node->Text() : "-"); };
    form.HandleNeeded();
    form.RunLayout();

    // A click on the button opens the branch without selecting it; the hidden child makes no row.
    ::SendMessageW(tree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(Centre(tree.ButtonRect(docs))));
    ::SendMessageW(tree.Handle(), WM_LBUTTONUP, 0, At(Centre(tree.ButtonRect(docs))));
    EXPECT_TRUE(docs.Expanded());
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_TRUE(tree.NodeRect(letters).IsEmpty());
    const Rect notesRow = tree.NodeRect(notes);
    EXPECT_EQ(notesRow.Height(), 50);
    EXPECT_EQ(notesRow.top, tree.NodeRect(docs).bottom);
    EXPECT_EQ(tree.NodeRect(music).top, notesRow.bottom);
    EXPECT_EQ(tree.NodeAt({5, notesRow.top + 40}), &notes);
    EXPECT_EQ(tree.NodeAt({5, tree.NodeRect(music).bottom + 1}), nullptr);
    EXPECT_GT(tree.TextRect(notes).left, tree.TextRect(docs).left);

    // A right click selects before the context menu; keys walk the shown rows only.
    const Point onMusic = Centre(tree.TextRect(music));
    ::SendMessageW(tree.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, At(onMusic));
    ::SendMessageW(tree.Handle(), WM_RBUTTONUP, 0, At(onMusic));
    EXPECT_EQ(tree.Selected(), &music);
    std::uint16_t up = VK_UP;
    tree.DoKeyDown(up, 0);
    EXPECT_EQ(tree.Selected(), &notes);
    std::uint16_t left = VK_LEFT;
    tree.DoKeyDown(left, 0); // to the parent
    tree.DoKeyDown(left, 0); // closes it
    EXPECT_FALSE(docs.Expanded());
    EXPECT_EQ(changes, (std::vector<std::string>{"Music", "Notes", "Docs"}));

    // The selection inside a branch closed by code moves up to it; deleting it clears it.
    tree.FullExpand();
    tree.SetSelected(&notes);
    tree.CollapseNode(docs);
    EXPECT_EQ(tree.Selected(), &docs);
    items.Delete(docs);
    EXPECT_EQ(tree.Selected(), nullptr);
}

TEST_F(TreeViewGui, CtrlAndShiftClicksSelectSeveralNodes)
{
    Form form;
    form.SetClientSize(200, 200);
    TreeView& tree = form.Add<TreeView>();
    tree.SetAlign(Align::Client);
    tree.SetMultiSelect(true);
    std::vector<TreeNode*> nodes;
    for (const char* text : {"a", "b", "c", "d"})
        nodes.push_back(&tree.Items().Add(nullptr, text));
    form.HandleNeeded();
    auto click = [&](TreeNode& node, WPARAM keys)
    {
        const LPARAM point = At(Centre(tree.TextRect(node)));
        ::SendMessageW(tree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
        ::SendMessageW(tree.Handle(), WM_LBUTTONUP, keys, point);
    };
    auto selected = [&]
    {
        std::string text;
        for (TreeNode* node : tree.Selections())
            text += node->Text();
        return text;
    };
    click(*nodes[1], 0);
    click(*nodes[3], MK_SHIFT);
    EXPECT_EQ(selected(), "bcd");
    EXPECT_EQ(tree.Selected(), nodes[3]);
    click(*nodes[2], MK_CONTROL);
    EXPECT_EQ(selected(), "bd");
    click(*nodes[0], MK_CONTROL);
    EXPECT_EQ(selected(), "abd");
    EXPECT_EQ(tree.Selected(), nodes[0]);
    tree.Items().Delete(*nodes[3]);
    EXPECT_EQ(selected(), "ab");
    click(*nodes[2], 0);
    EXPECT_EQ(selected(), "c");
}

TEST_F(TreeViewGui, OwnersDrawAfterTheDefaultPaintingOrInsteadOfParts)
{
    Form form;
    form.SetClientSize(200, 100);
    TreeView& tree = form.Add<TreeView>();
    tree.SetAlign(Align::Client);
    TreeNode& first = tree.Items().Add(nullptr, "First");
    tree.Items().Add(nullptr, "Second");
    TreeNode& hidden = tree.Items().Add(nullptr, "Hidden");
    hidden.SetVisible(false);
    std::vector<std::string> drawn;
    const Color mark = Rgb(255, 0, 255);
    tree.onDrawNode = [&](TreeView&, Canvas&, TreeNodePaint& paint)
    {
        if (&paint.node == &first)
            paint.drawText = false;
    };
    tree.onAfterDrawNode = [&](TreeView&, Canvas& canvas, const TreeNodePaint& paint)
    {
        drawn.push_back(paint.node.Text());
        if (&paint.node == &first)
            canvas.FillRect(paint.textRect, mark);
    };
    form.Show();
    form.RunLayout();
    ::UpdateWindow(tree.Handle());
    drawn.clear();
    ::InvalidateRect(tree.Handle(), nullptr, FALSE);
    ::UpdateWindow(tree.Handle());
    EXPECT_EQ(drawn, (std::vector<std::string>{"First", "Second"}));
    // The owner's paint lies over the default one, on the screen.
    HDC dc = ::GetDC(tree.Handle());
    const Point probe = Centre(tree.TextRect(first));
    const COLORREF pixel = ::GetPixel(dc, probe.x, probe.y);
    ::ReleaseDC(tree.Handle(), dc);
    EXPECT_EQ(pixel, RGB(255, 0, 255));
    form.Hide();
}

} // namespace
} // namespace framework
