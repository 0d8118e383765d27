#include "platform/framework/Layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace framework
{
namespace
{

// A control whose content asks for a fixed size, or for a word-wrapped text of `area` pixels.
class Item : public LayoutItem
{
public:
    explicit Item(Size content = {}, int area = 0)
        : m_content(content)
        , m_area(area)
    {
    }
    Size MeasureContent(int widthLimit) const override
    {
        if (m_area > 0 && widthLimit > 0)
            return {widthLimit, (m_area + widthLimit - 1) / widthLimit};
        return m_content;
    }
    bool SizesToChildren() const override { return !LayoutChildren().empty(); }

private:
    Size m_content;
    int m_area;
};

class Tree
{
public:
    Item& Root(Rect bounds)
    {
        m_items.push_back(std::make_unique<Item>());
        m_items.back()->SetDesignBounds(bounds);
        return *m_items.back();
    }
    Item& Add(LayoutItem& parent, Rect bounds, Size content = {}, int area = 0)
    {
        m_items.push_back(std::make_unique<Item>(content, area));
        Item& item = *m_items.back();
        item.SetLayoutParent(&parent);
        item.SetDesignBounds(bounds);
        return item;
    }

private:
    std::vector<std::unique_ptr<Item>> m_items;
};

Rect R(int left, int top, int width, int height)
{
    return Rect::FromBounds(left, top, width, height);
}

TEST(LayoutAlign, StacksTopBottomLeftRightAndClient)
{
    Tree tree;
    Item& root = tree.Root(R(0, 0, 400, 300));
    Item& top = tree.Add(root, R(0, 0, 10, 30));
    Item& bottom = tree.Add(root, R(0, 0, 10, 20));
    Item& left = tree.Add(root, R(0, 0, 50, 10));
    Item& right = tree.Add(root, R(0, 0, 60, 10));
    Item& client = tree.Add(root, R(0, 0, 1, 1));
    top.SetAlign(Align::Top);
    bottom.SetAlign(Align::Bottom);
    left.SetAlign(Align::Left);
    right.SetAlign(Align::Right);
    client.SetAlign(Align::Client);
    LayoutEngine::LayoutTree(root);
    EXPECT_EQ(top.GetBounds(), R(0, 0, 400, 30));
    EXPECT_EQ(bottom.GetBounds(), R(0, 280, 400, 20));
    EXPECT_EQ(left.GetBounds(), R(0, 30, 50, 250));
    EXPECT_EQ(right.GetBounds(), R(340, 30, 60, 250));
    EXPECT_EQ(client.GetBounds(), R(50, 30, 290, 250));
}

TEST(LayoutAlign, SameAlignmentStacksInTheOrderOfPosition)
{
    Tree tree;
    Item& root = tree.Root(R(0, 0, 200, 200));
    Item& first = tree.Add(root, R(0, 50, 10, 10));
    Item& second = tree.Add(root, R(0, -100, 10, 20)); // moved above before the pass: goes first
    first.SetAlign(Align::Bottom);
    second.SetAlign(Align::Bottom);
    LayoutEngine::LayoutTree(root);
    // Bottoms stack upwards from the lowest: second sits above first's old position, so it ends higher.
    EXPECT_EQ(first.GetBounds(), R(0, 190, 200, 10));
    EXPECT_EQ(second.GetBounds(), R(0, 170, 200, 20));
}

TEST(LayoutAlign, BorderSpacingTakesTheLargerOfNeighbourAndParentSpacing)
{
    Tree tree;
    Item& root = tree.Root(R(0, 0, 300, 200));
    root.GetChildSizing().leftRightSpacing = 6;
    root.GetChildSizing().topBottomSpacing = 6;
    Item& label = tree.Add(root, R(0, 0, 10, 20));
    label.SetAlign(Align::Top);
    label.SetBorderSpacing({12, 12, 12, 0, 0});
    Item& panel = tree.Add(root, R(0, 0, 10, 10));
    panel.SetAlign(Align::Client);
    panel.SetBorderSpacing({0, 0, 0, 0, 12});
    Item& status = tree.Add(root, R(0, 0, 10, 22));
    status.SetAlign(Align::Bottom);
    LayoutEngine::LayoutTree(root);
    EXPECT_EQ(label.GetBounds(), R(12, 12, 276, 20));
    EXPECT_EQ(status.GetBounds(), R(6, 172, 288, 22));
    EXPECT_EQ(panel.GetBounds(), R(12, 44, 276, 172 - 12 - 44));
}

struct AnchorCase
{
    const char* name;
    unsigned anchors;
    Rect design;   // in a 200 x 100 parent
    Rect expected; // after the parent grew to 300 x 150
};

class LayoutAnchors : public ::testing::TestWithParam<AnchorCase>
{
};

TEST_P(LayoutAnchors, KeepTheDesignedDistances)
{
    const AnchorCase& c = GetParam();
    Tree tree;
    Item& root = tree.Root(R(0, 0, 200, 100));
    Item& child = tree.Add(root, c.design);
    child.SetAnchors(c.anchors);
    root.SetLayoutBounds(R(0, 0, 300, 150));
    LayoutEngine::LayoutTree(root);
    EXPECT_EQ(child.GetBounds(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutAnchors,
    ::testing::Values(AnchorCase{"left top", AnchorLeft | AnchorTop, R(10, 10, 50, 20), R(10, 10, 50, 20)},
                      AnchorCase{"right bottom", AnchorRight | AnchorBottom, R(140, 70, 50, 20), R(240, 120, 50, 20)},
                      AnchorCase{"left right", AnchorLeft | AnchorRight | AnchorTop, R(10, 10, 180, 20),
                                 R(10, 10, 280, 20)},
                      AnchorCase{"all", kAllAnchors, R(10, 10, 180, 80), R(10, 10, 280, 130)},
                      AnchorCase{"none: centre kept in proportion", 0, R(90, 40, 20, 20), R(140, 65, 20, 20)}));

TEST(LayoutAnchors, ToSiblingsAndCentres)
{
    Tree tree;
    Item& root = tree.Root(R(0, 0, 300, 100));
    Item& button = tree.Add(root, R(5, 5, 40, 30));
    Item& hotList = tree.Add(root, R(0, 5, 30, 30));
    hotList.SetAnchors(AnchorTop | AnchorRight);
    hotList.SetDesignBounds(R(265, 5, 30, 30)); // 5 from the right
    Item& label = tree.Add(root, R(0, 0, 10, 16));
    label.SetAnchorSide(Side::Left, &button, AnchorTo::Far);
    label.SetAnchorSide(Side::Right, &hotList, AnchorTo::Near);
    label.GetBorderSpacing().left = 4;
    label.GetBorderSpacing().right = 2;
    label.AnchorVerticalCenterTo(&button);
    Item& below = tree.Add(root, R(0, 0, 50, 10));
    below.SetAnchorSide(Side::Top, &label, AnchorTo::Far);
    below.AnchorParallel(Side::Left, &label);
    below.GetBorderSpacing().top = 3;
    root.SetLayoutBounds(R(0, 0, 400, 100));
    LayoutEngine::LayoutTree(root);
    EXPECT_EQ(hotList.GetBounds(), R(365, 5, 30, 30));
    EXPECT_EQ(label.GetBounds(), R(49, 12, 365 - 2 - 49, 16));
    EXPECT_EQ(below.GetBounds(), R(49, 31, 50, 10));
}

TEST(LayoutAnchors, BottomOfParentAndCyclesDoNotHang)
{
    Tree tree;
    Item& root = tree.Root(R(0, 0, 100, 100));
    Item& a = tree.Add(root, R(0, 0, 10, 10));
    Item& b = tree.Add(root, R(0, 0, 10, 10));
    a.SetAnchorSide(Side::Top, &b, AnchorTo::Far);
    b.SetAnchorSide(Side::Top, &a, AnchorTo::Far);
    Item& c = tree.Add(root, R(0, 0, 10, 10));
    c.SetAnchors(AnchorLeft | AnchorBottom);
    c.SetAnchorSide(Side::Bottom, &root, AnchorTo::Far);
    c.GetBorderSpacing().bottom = 7;
    LayoutEngine::LayoutTree(root);
    EXPECT_EQ(c.GetBounds(), R(0, 83, 10, 10));
    EXPECT_EQ(a.GetBounds().Height(), 10);
}

TEST(LayoutChildSizing, ThreePerLineWithSharedSpace)
{
    Tree tree;
    Item& panel = tree.Root(R(0, 0, 300, 100));
    ChildSizing& sizing = panel.GetChildSizing();
    sizing.layout = ChildLayout::LeftToRightThenTopToBottom;
    sizing.controlsPerLine = 3;
    sizing.horizontalSpacing = 12;
    sizing.leftRightSpacing = 12;
    sizing.verticalSpacing = 4;
    sizing.enlargeHorizontal = ChildResize::HomogenousChildResize;
    std::vector<Item*> buttons;
    for (int i = 0; i < 6; ++i)
    {
        Item& button = tree.Add(panel, R(0, 0, 0, 0), {i == 4 ? 90 : 75, 25});
        button.SetAutoSize(true);
        buttons.push_back(&button);
    }
    // Preferred: columns 75, 90, 75 wide, 12 apart and 12 from the edges; two rows 4 apart.
    EXPECT_EQ(LayoutEngine::PreferredSize(panel), (Size{12 + 75 + 12 + 90 + 12 + 75 + 12, 25 + 4 + 25}));
    LayoutEngine::LayoutTree(panel);
    // 300 - 288 = 12 extra pixels, 4 to each column.
    EXPECT_EQ(buttons[0]->GetBounds(), R(12, 0, 79, 25));
    EXPECT_EQ(buttons[1]->GetBounds(), R(103, 0, 94, 25));
    EXPECT_EQ(buttons[2]->GetBounds(), R(209, 0, 79, 25));
    EXPECT_EQ(buttons[4]->GetBounds(), R(103, 29, 94, 25));
    EXPECT_EQ(buttons[5]->GetBounds(), R(209, 29, 79, 25));
}

TEST(LayoutChildSizing, TopToBottomAndSpaceResize)
{
    Tree tree;
    Item& panel = tree.Root(R(0, 0, 100, 100));
    ChildSizing& sizing = panel.GetChildSizing();
    sizing.layout = ChildLayout::TopToBottomThenLeftToRight;
    sizing.controlsPerLine = 2;
    sizing.enlargeVertical = ChildResize::HomogenousSpaceResize;
    Item& a = tree.Add(panel, R(0, 0, 20, 10));
    Item& b = tree.Add(panel, R(0, 0, 20, 10));
    Item& c = tree.Add(panel, R(0, 0, 30, 10));
    LayoutEngine::LayoutTree(panel);
    // 80 extra pixels over three spaces: 27, 27, 26.
    EXPECT_EQ(a.GetBounds(), R(0, 27, 20, 10));
    EXPECT_EQ(b.GetBounds(), R(0, 64, 20, 10));
    EXPECT_EQ(c.GetBounds(), R(20, 27, 30, 10));
}

TEST(LayoutAutoSize, MessageBoxShapedFormSizesToItsContent)
{
    Tree tree;
    Item& form = tree.Root(R(100, 100, 10, 10));
    form.SetAutoSize(true);
    form.GetConstraints().minWidth = 250;
    form.GetChildSizing().leftRightSpacing = 6;
    form.GetChildSizing().topBottomSpacing = 6;
    Item& label = tree.Add(form, R(0, 0, 0, 0), {200, 15});
    label.SetAlign(Align::Top);
    label.SetAutoSize(true);
    label.SetBorderSpacing({12, 12, 12, 0, 0});
    Item& panel = tree.Add(form, R(0, 0, 0, 0));
    panel.SetAlign(Align::Client);
    panel.GetBorderSpacing().around = 12;
    panel.GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    panel.GetChildSizing().controlsPerLine = 3;
    panel.GetChildSizing().horizontalSpacing = 12;
    panel.GetChildSizing().leftRightSpacing = 12;
    panel.GetChildSizing().verticalSpacing = 4;
    for (int i = 0; i < 6; ++i)
        tree.Add(panel, R(0, 0, 0, 0), {75, 25}).SetAutoSize(true);
    LayoutEngine::LayoutTree(form);
    const int panelWidth = 12 + 3 * 75 + 2 * 12 + 12;
    EXPECT_EQ(form.GetBounds(), R(100, 100, 12 + panelWidth + 12, 12 + 15 + 12 + 54 + 12));
    EXPECT_EQ(label.GetBounds(), R(12, 12, 12 + panelWidth - 12, 15));
    EXPECT_EQ(panel.GetBounds(), R(12, 39, panelWidth, 54));

    // A short text keeps the minimum width.
    Tree small;
    Item& narrow = small.Root(R(0, 0, 0, 0));
    narrow.SetAutoSize(true);
    narrow.GetConstraints().minWidth = 250;
    small.Add(narrow, R(0, 0, 0, 0), {20, 10}).SetAutoSize(true);
    LayoutEngine::LayoutTree(narrow);
    EXPECT_EQ(narrow.GetBounds().Width(), 250);
}

TEST(LayoutAutoSize, WordWrapGrowsDownWithinMaximumWidth)
{
    Tree tree;
    Item& form = tree.Root(R(0, 0, 0, 0));
    form.SetAutoSize(true);
    form.GetConstraints().maxWidth = 600;
    Item& label = tree.Add(form, R(0, 0, 0, 0), {3000, 15}, 3000 * 15);
    label.SetAlign(Align::Top);
    label.SetAutoSize(true);
    LayoutEngine::LayoutTree(form);
    EXPECT_EQ(form.GetBounds().Width(), 600);
    EXPECT_EQ(label.GetBounds(), R(0, 0, 600, 75));
}

TEST(LayoutConstraints, ClampAlignedAndAutoSizedControls)
{
    Tree tree;
    Item& root = tree.Root(R(0, 0, 200, 200));
    Item& left = tree.Add(root, R(0, 0, 500, 10));
    left.SetAlign(Align::Left);
    left.SetConstraints({0, 0, 120, 0});
    Item& button = tree.Add(root, R(150, 0, 10, 10), {30, 20});
    button.SetAutoSize(true);
    button.SetConstraints({75, 0, 0, 0});
    LayoutEngine::LayoutTree(root);
    EXPECT_EQ(left.GetBounds(), R(0, 0, 120, 200));
    EXPECT_EQ(button.GetBounds(), R(150, 0, 75, 20));
}

TEST(LayoutBatch, DisabledAlignLeavesBoundsUntilEnabled)
{
    Tree tree;
    Item& root = tree.Root(R(0, 0, 100, 100));
    Item& top = tree.Add(root, R(0, 50, 10, 10));
    root.DisableAlign();
    top.SetAlign(Align::Top);
    LayoutEngine::LayoutTree(root);
    EXPECT_EQ(top.GetBounds(), R(0, 50, 10, 10));
    root.EnableAlign();
    LayoutEngine::LayoutTree(root);
    EXPECT_EQ(top.GetBounds(), R(0, 0, 100, 10));
}

TEST(LayoutScale, ScalesBoundsSpacingAndConstraints)
{
    Tree tree;
    Item& root = tree.Root(R(0, 0, 200, 100));
    root.GetChildSizing().horizontalSpacing = 12;
    Item& child = tree.Add(root, R(10, 11, 75, 25));
    child.GetBorderSpacing().around = 6;
    child.GetConstraints().minWidth = 250;
    LayoutEngine::ScaleTree(root, 144, 96);
    EXPECT_EQ(root.GetBounds(), R(0, 0, 300, 150));
    EXPECT_EQ(child.GetBounds(), R(15, 17, 113, 38));
    EXPECT_EQ(child.GetBorderSpacing().around, 9);
    EXPECT_EQ(child.GetConstraints().minWidth, 375);
    EXPECT_EQ(root.GetChildSizing().horizontalSpacing, 18);
    EXPECT_EQ(ScaleByDpi(-3, 144, 96), -5);
}

TEST(LayoutTreeLifetime, DestroyedSiblingIsNoLongerAnAnchor)
{
    Item root;
    root.SetDesignBounds(R(0, 0, 100, 100));
    Item child;
    child.SetLayoutParent(&root);
    {
        Item sibling;
        sibling.SetLayoutParent(&root);
        child.SetAnchorSide(Side::Top, &sibling, AnchorTo::Far);
    }
    EXPECT_EQ(child.GetAnchorSide(Side::Top).control, nullptr);
    EXPECT_EQ(root.LayoutChildren().size(), 1u);
    LayoutEngine::LayoutTree(root);
}

} // namespace
} // namespace framework
