#include "platform/framework/Layout.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace framework
{

Size Constraints::Apply(Size size) const noexcept
{
    if (maxWidth > 0)
        size.width = std::min(size.width, maxWidth);
    if (maxHeight > 0)
        size.height = std::min(size.height, maxHeight);
    size.width = std::max({size.width, minWidth, 0});
    size.height = std::max({size.height, minHeight, 0});
    return size;
}

LayoutItem::~LayoutItem()
{
    for (LayoutItem* child : m_layoutChildren)
        child->m_layoutParent = nullptr;
    if (m_layoutParent)
    {
        // Siblings anchored to us would keep a dangling reference.
        for (LayoutItem* sibling : m_layoutParent->m_layoutChildren)
            for (AnchorSide& side : sibling->m_anchorSides)
                if (side.control == this)
                    side = {};
        std::erase(m_layoutParent->m_layoutChildren, this);
    }
}

void LayoutItem::SetLayoutParent(LayoutItem* parent)
{
    if (parent == m_layoutParent)
        return;
    if (m_layoutParent)
    {
        std::erase(m_layoutParent->m_layoutChildren, this);
        m_layoutParent->LayoutChanged();
    }
    m_layoutParent = parent;
    if (parent)
    {
        parent->m_layoutChildren.push_back(this);
        m_baseParentSize = {-1, -1};
        parent->LayoutChanged();
    }
}

void LayoutItem::MoveLayoutChild(LayoutItem* child, size_t index)
{
    auto it = std::find(m_layoutChildren.begin(), m_layoutChildren.end(), child);
    if (it == m_layoutChildren.end())
        return;
    m_layoutChildren.erase(it);
    index = std::min(index, m_layoutChildren.size());
    m_layoutChildren.insert(m_layoutChildren.begin() + static_cast<std::ptrdiff_t>(index), child);
    LayoutChanged();
}

void LayoutItem::SetAlign(Align align)
{
    m_align = align;
    LayoutChanged();
}

void LayoutItem::SetAnchors(unsigned anchors)
{
    m_anchors = anchors & kAllAnchors;
    LayoutChanged();
}

void LayoutItem::SetAnchorSide(Side side, LayoutItem* control, AnchorTo to)
{
    m_anchorSides[static_cast<size_t>(side)] = {control, to};
    if (control)
        m_anchors |= 1u << static_cast<unsigned>(side);
    LayoutChanged();
}

void LayoutItem::AnchorVerticalCenterTo(LayoutItem* control)
{
    SetAnchorSide(Side::Top, control, AnchorTo::Center);
    m_anchors &= ~static_cast<unsigned>(AnchorBottom);
}

void LayoutItem::AnchorHorizontalCenterTo(LayoutItem* control)
{
    SetAnchorSide(Side::Left, control, AnchorTo::Center);
    m_anchors &= ~static_cast<unsigned>(AnchorRight);
}

void LayoutItem::AnchorParallel(Side side, LayoutItem* control)
{
    const bool nearSide = side == Side::Left || side == Side::Top;
    SetAnchorSide(side, control, nearSide ? AnchorTo::Near : AnchorTo::Far);
}

void LayoutItem::SetBorderSpacing(const BorderSpacing& spacing)
{
    m_borderSpacing = spacing;
    LayoutChanged();
}

void LayoutItem::SetConstraints(const Constraints& constraints)
{
    m_constraints = constraints;
    LayoutChanged();
}

void LayoutItem::SetChildSizing(const ChildSizing& sizing)
{
    m_childSizing = sizing;
    LayoutChanged();
}

void LayoutItem::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    LayoutChanged();
}

void LayoutItem::SetLayoutVisible(bool visible)
{
    if (m_layoutVisible == visible)
        return;
    m_layoutVisible = visible;
    if (m_layoutParent)
        m_layoutParent->LayoutChanged();
    LayoutChanged();
}

void LayoutItem::SetDesignBounds(const Rect& bounds)
{
    m_bounds = bounds;
    m_baseBounds = bounds;
    if (m_layoutParent)
    {
        const Rect client = m_layoutParent->LayoutClientRect();
        // A parent that has no size yet gives its size at the first pass instead.
        m_baseParentSize = client.IsEmpty() ? Size{-1, -1} : Size{client.right, client.bottom};
        m_layoutParent->LayoutChanged();
    }
    LayoutChanged();
}

void LayoutItem::SetLayoutBounds(const Rect& bounds)
{
    m_bounds = bounds;
}

Rect LayoutItem::LayoutClientRect() const
{
    const Size nonClient = NonClientSize();
    return {0, 0, std::max(0, m_bounds.Width() - nonClient.width), std::max(0, m_bounds.Height() - nonClient.height)};
}

Size LayoutItem::MeasureContent(int) const
{
    return {};
}

void LayoutItem::ScaleDesign(int, int) {}

void LayoutItem::EnableAlign()
{
    if (m_alignDisabled > 0 && --m_alignDisabled == 0)
        LayoutChanged();
}

bool LayoutItem::IsAlignDisabled() const noexcept
{
    for (const LayoutItem* item = this; item; item = item->m_layoutParent)
        if (item->m_alignDisabled > 0)
            return true;
    return false;
}

namespace
{

std::vector<LayoutItem*> VisibleChildren(const LayoutItem& item)
{
    std::vector<LayoutItem*> children;
    for (LayoutItem* child : item.LayoutChildren())
        if (child->IsLayoutVisible())
            children.push_back(child);
    return children;
}

struct AlignGroups
{
    std::vector<LayoutItem*> tops, bottoms, lefts, rights, clients, anchored;
};

// Aligned children stack in the order of their current position, so moving one before the pass
// decides where it goes; equal positions keep the order of the children.
AlignGroups GroupByAlign(const LayoutItem& item)
{
    AlignGroups groups;
    for (LayoutItem* child : VisibleChildren(item))
    {
        switch (child->GetAlign())
        {
        case Align::Top:
            groups.tops.push_back(child);
            break;
        case Align::Bottom:
            groups.bottoms.push_back(child);
            break;
        case Align::Left:
            groups.lefts.push_back(child);
            break;
        case Align::Right:
            groups.rights.push_back(child);
            break;
        case Align::Client:
            groups.clients.push_back(child);
            break;
        case Align::None:
            groups.anchored.push_back(child);
            break;
        }
    }
    auto byKey = [](auto key) { return [key](const LayoutItem* a, const LayoutItem* b) { return key(a) < key(b); }; };
    std::stable_sort(groups.tops.begin(), groups.tops.end(),
                     byKey([](const LayoutItem* c) { return c->GetBounds().top; }));
    std::stable_sort(groups.bottoms.begin(), groups.bottoms.end(),
                     byKey([](const LayoutItem* c) { return -c->GetBounds().bottom; }));
    std::stable_sort(groups.lefts.begin(), groups.lefts.end(),
                     byKey([](const LayoutItem* c) { return c->GetBounds().left; }));
    std::stable_sort(groups.rights.begin(), groups.rights.end(),
                     byKey([](const LayoutItem* c) { return -c->GetBounds().right; }));
    return groups;
}

bool Contains(const std::vector<const LayoutItem*>& items, const LayoutItem* item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// One axis of an anchored control: where its near and far sides go.
struct AxisInput
{
    bool nearAnchored, farAnchored;
    AnchorSide nearSide, farSide;
    int clientNear, clientFar;
    int baseNear, baseFar, baseParentFar;
    int spacingNear, spacingFar;
    int size;
};

struct AxisRefs
{
    // Edges of a sibling and its spacing on each side.
    int nearEdge, farEdge, spacingNear, spacingFar;
};

} // namespace

Size LayoutEngine::PreferredSize(const LayoutItem& item, int widthLimit)
{
    const Size nonClient = item.NonClientSize();
    const Rect client = item.LayoutClientRect();
    const int clientWidth = std::max(0, item.GetBounds().Width() - nonClient.width);
    const int clientHeight = std::max(0, item.GetBounds().Height() - nonClient.height);
    const int insetWidth = std::max(0, clientWidth - client.Width());
    const int insetHeight = std::max(0, clientHeight - client.Height());
    if (item.GetConstraints().maxWidth > 0)
        widthLimit =
            widthLimit < 0 ? item.GetConstraints().maxWidth : std::min(widthLimit, item.GetConstraints().maxWidth);
    const int innerLimit = widthLimit < 0 ? -1 : std::max(0, widthLimit - nonClient.width - insetWidth);
    Size content = item.MeasureContent(innerLimit);
    if (item.SizesToChildren())
    {
        const Size children = ChildrenSize(item, innerLimit);
        content = {std::max(content.width, children.width), std::max(content.height, children.height)};
    }
    return item.GetConstraints().Apply(
        {content.width + nonClient.width + insetWidth, content.height + nonClient.height + insetHeight});
}

Size LayoutEngine::ChildExtent(const LayoutItem& child, int widthLimit)
{
    if (child.GetAutoSize() || child.SizesToChildren())
        return PreferredSize(child, widthLimit);
    return child.GetConstraints().Apply(child.GetBounds().GetSize());
}

Size LayoutEngine::ChildrenSize(const LayoutItem& item, int widthLimit)
{
    const ChildSizing& sizing = item.GetChildSizing();
    if (sizing.layout != ChildLayout::None)
        return TableSize(item, nullptr, nullptr, nullptr);

    const AlignGroups groups = GroupByAlign(item);
    // The stretched side of an aligned control that is not auto-sized asks only for its minimum.
    auto extent = [&](const LayoutItem* child, int limit, bool stretchWidth, bool stretchHeight)
    {
        Size size = ChildExtent(*child, limit);
        const bool leaf = !child->GetAutoSize() && !child->SizesToChildren();
        if (leaf && stretchWidth)
            size.width = child->GetConstraints().minWidth;
        if (leaf && stretchHeight)
            size.height = child->GetConstraints().minHeight;
        return size;
    };
    auto horizontalLimit = [&](const LayoutItem* child)
    {
        if (widthLimit < 0)
            return -1;
        const BorderSpacing& spacing = child->GetBorderSpacing();
        return std::max(0, widthLimit - std::max(sizing.leftRightSpacing, spacing.Left()) -
                               std::max(sizing.leftRightSpacing, spacing.Right()));
    };

    // Vertically: tops, the middle row, the bottoms from the middle downwards.
    int width = 0;
    int height = 0;
    int gap = sizing.topBottomSpacing;
    bool any = false;
    auto stackVertically = [&](const LayoutItem* child)
    {
        const BorderSpacing& spacing = child->GetBorderSpacing();
        const Size size = extent(child, horizontalLimit(child), true, false);
        height += std::max(gap, spacing.Top()) + size.height;
        gap = std::max(spacing.Bottom(), sizing.verticalSpacing);
        width = std::max(width, std::max(sizing.leftRightSpacing, spacing.Left()) + size.width +
                                    std::max(sizing.leftRightSpacing, spacing.Right()));
        any = true;
    };
    for (const LayoutItem* child : groups.tops)
        stackVertically(child);

    std::vector<const LayoutItem*> middle(groups.lefts.begin(), groups.lefts.end());
    middle.insert(middle.end(), groups.clients.begin(), groups.clients.end());
    middle.insert(middle.end(), groups.rights.rbegin(), groups.rights.rend());
    if (!middle.empty())
    {
        int rowWidth = 0;
        int hgap = sizing.leftRightSpacing;
        int rowHeight = 0;
        int topGap = gap;
        int bottomGap = 0;
        for (const LayoutItem* child : middle)
        {
            const BorderSpacing& spacing = child->GetBorderSpacing();
            const bool client = child->GetAlign() == Align::Client;
            const Size size = extent(child, client ? horizontalLimit(child) : -1, client, true);
            rowWidth += std::max(hgap, spacing.Left()) + size.width;
            hgap = std::max(spacing.Right(), sizing.horizontalSpacing);
            rowHeight = std::max(rowHeight, size.height);
            topGap = std::max(topGap, spacing.Top());
            bottomGap = std::max(bottomGap, spacing.Bottom());
        }
        rowWidth += std::max(hgap, sizing.leftRightSpacing);
        width = std::max(width, rowWidth);
        height += topGap + rowHeight;
        gap = std::max(bottomGap, sizing.verticalSpacing);
        any = true;
    }
    for (auto it = groups.bottoms.rbegin(); it != groups.bottoms.rend(); ++it)
        stackVertically(*it);
    if (any)
        height += std::max(gap, sizing.topBottomSpacing);

    // Anchored children: a trial placement from the top-left corner gives their extent.
    if (!groups.anchored.empty())
    {
        for (const LayoutItem* child : groups.anchored)
        {
            const BorderSpacing& spacing = child->GetBorderSpacing();
            Rect bounds = child->GetBounds();
            const Size size = ChildExtent(*child, -1);
            bounds.right = bounds.left + size.width;
            bounds.bottom = bounds.top + size.height;
            // Anchors to siblings place the child relative to the sibling's current bounds.
            const AnchorSide& topSide = child->GetAnchorSide(Side::Top);
            if (topSide.control && topSide.control != &item && topSide.to == AnchorTo::Far)
            {
                const int top = topSide.control->GetBounds().bottom +
                                std::max(spacing.Top(), topSide.control->GetBorderSpacing().Bottom());
                bounds = bounds.Offset(0, top - bounds.top);
            }
            const AnchorSide& leftSide = child->GetAnchorSide(Side::Left);
            if (leftSide.control && leftSide.control != &item && leftSide.to == AnchorTo::Far)
            {
                const int left = leftSide.control->GetBounds().right +
                                 std::max(spacing.Left(), leftSide.control->GetBorderSpacing().Right());
                bounds = bounds.Offset(left - bounds.left, 0);
            }
            width = std::max(width, bounds.right + std::max(spacing.Right(), sizing.leftRightSpacing));
            height = std::max(height, bounds.bottom + std::max(spacing.Bottom(), sizing.topBottomSpacing));
        }
    }
    return {width, height};
}

Size LayoutEngine::TableSize(const LayoutItem& item, std::vector<Size>* cells, std::vector<int>* columnWidths,
                             std::vector<int>* rowHeights)
{
    const ChildSizing& sizing = item.GetChildSizing();
    const std::vector<LayoutItem*> children = VisibleChildren(item);
    const int count = static_cast<int>(children.size());
    if (count == 0)
        return {};
    const int perLine = sizing.controlsPerLine > 0 ? std::min(sizing.controlsPerLine, count) : count;
    const int lines = (count + perLine - 1) / perLine;
    const bool rowMajor = sizing.layout == ChildLayout::LeftToRightThenTopToBottom;
    const int columns = rowMajor ? perLine : lines;
    const int rows = rowMajor ? lines : perLine;
    std::vector<int> widths(static_cast<size_t>(columns), 0);
    std::vector<int> heights(static_cast<size_t>(rows), 0);
    std::vector<Size> sizes;
    for (int i = 0; i < count; ++i)
    {
        const Size size = ChildExtent(*children[static_cast<size_t>(i)], -1);
        sizes.push_back(size);
        const int column = rowMajor ? i % perLine : i / perLine;
        const int row = rowMajor ? i / perLine : i % perLine;
        widths[static_cast<size_t>(column)] = std::max(widths[static_cast<size_t>(column)], size.width);
        heights[static_cast<size_t>(row)] = std::max(heights[static_cast<size_t>(row)], size.height);
    }
    const int width = std::accumulate(widths.begin(), widths.end(), 0) + (columns - 1) * sizing.horizontalSpacing +
                      2 * sizing.leftRightSpacing;
    const int height = std::accumulate(heights.begin(), heights.end(), 0) + (rows - 1) * sizing.verticalSpacing +
                       2 * sizing.topBottomSpacing;
    if (cells)
        *cells = std::move(sizes);
    if (columnWidths)
        *columnWidths = std::move(widths);
    if (rowHeights)
        *rowHeights = std::move(heights);
    return {width, height};
}

namespace
{

// Shares `extra` pixels out over `sizes` by the resize rule; returns the extra space before each cell
// and after the last (spaces.size() == sizes.size() + 1).
std::vector<int> Enlarge(ChildResize rule, int extra, std::vector<int>& sizes)
{
    std::vector<int> spaces(sizes.size() + 1, 0);
    if (extra <= 0 || sizes.empty())
        return spaces;
    const int count = static_cast<int>(sizes.size());
    switch (rule)
    {
    case ChildResize::Anchor:
        break;
    case ChildResize::HomogenousChildResize:
        for (int i = 0; i < count; ++i)
            sizes[static_cast<size_t>(i)] += extra / count + (i < extra % count ? 1 : 0);
        break;
    case ChildResize::HomogenousSpaceResize:
        for (int i = 0; i <= count; ++i)
            spaces[static_cast<size_t>(i)] = extra / (count + 1) + (i < extra % (count + 1) ? 1 : 0);
        break;
    case ChildResize::ScaleChildren:
    {
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        int given = 0;
        for (int i = 0; i < count; ++i)
        {
            const int share =
                total > 0 ? static_cast<int>(static_cast<long long>(extra) * sizes[static_cast<size_t>(i)] / total)
                          : extra / count;
            sizes[static_cast<size_t>(i)] += share;
            given += share;
        }
        sizes.back() += extra - given;
        break;
    }
    }
    return spaces;
}

} // namespace

void LayoutEngine::ArrangeTable(LayoutItem& container, const Rect& client)
{
    const ChildSizing& sizing = container.GetChildSizing();
    std::vector<Size> cells;
    std::vector<int> widths;
    std::vector<int> heights;
    const Size table = TableSize(container, &cells, &widths, &heights);
    const std::vector<LayoutItem*> children = VisibleChildren(container);
    if (children.empty())
        return;
    const std::vector<int> columnSpaces = Enlarge(sizing.enlargeHorizontal, client.Width() - table.width, widths);
    const std::vector<int> rowSpaces = Enlarge(sizing.enlargeVertical, client.Height() - table.height, heights);

    std::vector<int> columnX(widths.size());
    int x = client.left + sizing.leftRightSpacing;
    for (size_t c = 0; c < widths.size(); ++c)
    {
        x += columnSpaces[c];
        columnX[c] = x;
        x += widths[c] + sizing.horizontalSpacing;
    }
    std::vector<int> rowY(heights.size());
    int y = client.top + sizing.topBottomSpacing;
    for (size_t r = 0; r < heights.size(); ++r)
    {
        y += rowSpaces[r];
        rowY[r] = y;
        y += heights[r] + sizing.verticalSpacing;
    }
    const bool rowMajor = sizing.layout == ChildLayout::LeftToRightThenTopToBottom;
    const int count = static_cast<int>(children.size());
    const int perLine = sizing.controlsPerLine > 0 ? std::min(sizing.controlsPerLine, count) : count;
    for (int i = 0; i < count; ++i)
    {
        const size_t column = static_cast<size_t>(rowMajor ? i % perLine : i / perLine);
        const size_t row = static_cast<size_t>(rowMajor ? i / perLine : i % perLine);
        LayoutItem& child = *children[static_cast<size_t>(i)];
        // Every control of a column takes the column's width and every control of a row its height.
        const Size size = child.GetConstraints().Apply({widths[column], heights[row]});
        child.SetLayoutBounds(Rect::FromBounds(columnX[column], rowY[row], size.width, size.height));
    }
}

void LayoutEngine::ArrangeAligned(LayoutItem& container, const Rect& client)
{
    const ChildSizing& sizing = container.GetChildSizing();
    const AlignGroups groups = GroupByAlign(container);
    Rect rest = client;
    int gapTop = sizing.topBottomSpacing;
    int gapBottom = sizing.topBottomSpacing;
    int gapLeft = sizing.leftRightSpacing;
    int gapRight = sizing.leftRightSpacing;

    auto clampSize = [](const LayoutItem& child, Size size) { return child.GetConstraints().Apply(size); };

    auto horizontalSpan = [&](const LayoutItem& child, int& left, int& right)
    {
        const BorderSpacing& spacing = child.GetBorderSpacing();
        left = rest.left + std::max(gapLeft, spacing.Left());
        right = std::max(left, rest.right - std::max(gapRight, spacing.Right()));
    };
    auto verticalSpan = [&](const LayoutItem& child, int& top, int& bottom)
    {
        const BorderSpacing& spacing = child.GetBorderSpacing();
        top = rest.top + std::max(gapTop, spacing.Top());
        bottom = std::max(top, rest.bottom - std::max(gapBottom, spacing.Bottom()));
    };

    for (LayoutItem* child : groups.tops)
    {
        int left = 0;
        int right = 0;
        horizontalSpan(*child, left, right);
        const int width = right - left;
        const int wanted = child->GetAutoSize() ? PreferredSize(*child, width).height : child->GetBounds().Height();
        const Size size = clampSize(*child, {width, wanted});
        const int top = rest.top + std::max(gapTop, child->GetBorderSpacing().Top());
        child->SetLayoutBounds(Rect::FromBounds(left, top, size.width, size.height));
        rest.top = top + size.height;
        gapTop = std::max(child->GetBorderSpacing().Bottom(), sizing.verticalSpacing);
    }
    for (LayoutItem* child : groups.bottoms)
    {
        int left = 0;
        int right = 0;
        horizontalSpan(*child, left, right);
        const int width = right - left;
        const int wanted = child->GetAutoSize() ? PreferredSize(*child, width).height : child->GetBounds().Height();
        const Size size = clampSize(*child, {width, wanted});
        const int bottom = rest.bottom - std::max(gapBottom, child->GetBorderSpacing().Bottom());
        child->SetLayoutBounds(Rect::FromBounds(left, bottom - size.height, size.width, size.height));
        rest.bottom = bottom - size.height;
        gapBottom = std::max(child->GetBorderSpacing().Top(), sizing.verticalSpacing);
    }
    for (LayoutItem* child : groups.lefts)
    {
        int top = 0;
        int bottom = 0;
        verticalSpan(*child, top, bottom);
        const int wanted = child->GetAutoSize() ? PreferredSize(*child).width : child->GetBounds().Width();
        const Size size = clampSize(*child, {wanted, bottom - top});
        const int left = rest.left + std::max(gapLeft, child->GetBorderSpacing().Left());
        child->SetLayoutBounds(Rect::FromBounds(left, top, size.width, size.height));
        rest.left = left + size.width;
        gapLeft = std::max(child->GetBorderSpacing().Right(), sizing.horizontalSpacing);
    }
    for (LayoutItem* child : groups.rights)
    {
        int top = 0;
        int bottom = 0;
        verticalSpan(*child, top, bottom);
        const int wanted = child->GetAutoSize() ? PreferredSize(*child).width : child->GetBounds().Width();
        const Size size = clampSize(*child, {wanted, bottom - top});
        const int right = rest.right - std::max(gapRight, child->GetBorderSpacing().Right());
        child->SetLayoutBounds(Rect::FromBounds(right - size.width, top, size.width, size.height));
        rest.right = right - size.width;
        gapRight = std::max(child->GetBorderSpacing().Left(), sizing.horizontalSpacing);
    }
    for (LayoutItem* child : groups.clients)
    {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        horizontalSpan(*child, left, right);
        verticalSpan(*child, top, bottom);
        const Size size = clampSize(*child, {right - left, bottom - top});
        child->SetLayoutBounds(Rect::FromBounds(left, top, size.width, size.height));
    }

    std::vector<const LayoutItem*> busy;
    std::vector<const LayoutItem*> done;
    for (LayoutItem* child : groups.anchored)
        PlaceAnchored(*child, client, busy, done);
}

namespace
{

// Places one axis; returns the near edge and the size.
std::pair<int, int> PlaceAxis(const AxisInput& in, const AxisRefs* nearRef, const AxisRefs* farRef, bool nearIsParent,
                              bool farIsParent)
{
    const int clientCentre = (in.clientNear + in.clientFar) / 2;
    auto referencePoint = [&](const AnchorSide& side, const AxisRefs* ref, bool isParent, bool forNear) -> int
    {
        if (isParent)
        {
            switch (side.to)
            {
            case AnchorTo::Near:
                return in.clientNear + (forNear ? in.spacingNear : -in.spacingFar);
            case AnchorTo::Far:
                return in.clientFar + (forNear ? in.spacingNear : -in.spacingFar);
            case AnchorTo::Center:
                return clientCentre;
            }
        }
        switch (side.to)
        {
        case AnchorTo::Near:
            return forNear ? ref->nearEdge : ref->nearEdge - std::max(in.spacingFar, ref->spacingNear);
        case AnchorTo::Far:
            return forNear ? ref->farEdge + std::max(in.spacingNear, ref->spacingFar) : ref->farEdge;
        case AnchorTo::Center:
            return (ref->nearEdge + ref->farEdge) / 2;
        }
        return 0;
    };
    const bool nearByControl = in.nearAnchored && (nearRef || nearIsParent);
    const bool farByControl = in.farAnchored && (farRef || farIsParent);

    if (in.nearAnchored && nearByControl && in.nearSide.to == AnchorTo::Center)
    {
        const int centre = referencePoint(in.nearSide, nearRef, nearIsParent, true);
        return {centre - in.size / 2, in.size};
    }
    const int nearPos = nearByControl ? referencePoint(in.nearSide, nearRef, nearIsParent, true) : in.baseNear;
    const int farPos = farByControl ? referencePoint(in.farSide, farRef, farIsParent, false)
                                    : in.clientFar - (in.baseParentFar - in.baseFar);
    if (in.nearAnchored && in.farAnchored)
        return {nearPos, std::max(0, farPos - nearPos)};
    if (in.nearAnchored)
        return {nearPos, in.size};
    if (in.farAnchored)
        return {farPos - in.size, in.size};
    // Anchored to neither side: the centre keeps its proportional place.
    const int baseCentre = (in.baseNear + in.baseFar) / 2;
    const int centre = in.baseParentFar > 0
                           ? static_cast<int>(static_cast<long long>(baseCentre) * in.clientFar / in.baseParentFar)
                           : baseCentre;
    return {centre - in.size / 2, in.size};
}

} // namespace

void LayoutEngine::PlaceAnchored(LayoutItem& child, const Rect& client, std::vector<const LayoutItem*>& busy,
                                 std::vector<const LayoutItem*>& done)
{
    if (Contains(done, &child) || Contains(busy, &child))
        return; // placed already, or a cycle of anchors: keep what it has
    busy.push_back(&child);
    LayoutItem* parent = child.LayoutParent();
    for (const AnchorSide& side : child.m_anchorSides)
    {
        LayoutItem* sibling = side.control;
        if (sibling && sibling != parent && sibling->LayoutParent() == parent && sibling->GetAlign() == Align::None &&
            sibling->IsLayoutVisible())
            PlaceAnchored(*sibling, client, busy, done);
    }
    if (child.m_baseParentSize.width < 0)
    {
        child.m_baseParentSize = {client.right, client.bottom};
        if (child.m_baseBounds == Rect{})
            child.m_baseBounds = child.m_bounds;
    }

    const unsigned anchors = child.m_anchors;
    const BorderSpacing& spacing = child.m_borderSpacing;
    const Size current = child.m_constraints.Apply(child.m_bounds.GetSize());
    Size size = child.m_autoSize ? PreferredSize(child) : current;

    auto refs = [&](const AnchorSide& side, bool horizontal, bool& isParent) -> std::optional<AxisRefs>
    {
        isParent = side.control == parent && parent;
        if (!side.control || isParent || side.control->LayoutParent() != parent)
            return std::nullopt;
        const Rect& b = side.control->GetBounds();
        const BorderSpacing& s = side.control->GetBorderSpacing();
        if (horizontal)
            return AxisRefs{b.left, b.right, s.Left(), s.Right()};
        return AxisRefs{b.top, b.bottom, s.Top(), s.Bottom()};
    };

    auto axis = [&](bool horizontal, int wanted)
    {
        const AnchorSide& nearSide = child.m_anchorSides[horizontal ? 0 : 1];
        const AnchorSide& farSide = child.m_anchorSides[horizontal ? 2 : 3];
        bool nearIsParent = false;
        bool farIsParent = false;
        std::optional<AxisRefs> nearRef = refs(nearSide, horizontal, nearIsParent);
        std::optional<AxisRefs> farRef = refs(farSide, horizontal, farIsParent);
        AxisInput in{};
        in.nearAnchored = (anchors & (horizontal ? AnchorLeft : AnchorTop)) != 0;
        in.farAnchored = (anchors & (horizontal ? AnchorRight : AnchorBottom)) != 0;
        in.nearSide = nearSide;
        in.farSide = farSide;
        in.clientNear = horizontal ? client.left : client.top;
        in.clientFar = horizontal ? client.right : client.bottom;
        in.baseNear = horizontal ? child.m_baseBounds.left : child.m_baseBounds.top;
        in.baseFar = horizontal ? child.m_baseBounds.right : child.m_baseBounds.bottom;
        in.baseParentFar = horizontal ? child.m_baseParentSize.width : child.m_baseParentSize.height;
        in.spacingNear = horizontal ? spacing.Left() : spacing.Top();
        in.spacingFar = horizontal ? spacing.Right() : spacing.Bottom();
        in.size = wanted;
        return PlaceAxis(in, nearRef ? &*nearRef : nullptr, farRef ? &*farRef : nullptr, nearIsParent, farIsParent);
    };

    auto [left, width] = axis(true, size.width);
    // A width stretched between two anchors gives a word-wrapped control its height.
    if (child.m_autoSize && width != size.width)
        size.height = PreferredSize(child, width).height;
    auto [top, height] = axis(false, size.height);
    const Size final = child.m_constraints.Apply({width, height});
    child.SetLayoutBounds(Rect::FromBounds(left, top, final.width, final.height));
    busy.pop_back();
    done.push_back(&child);
}

void LayoutEngine::ArrangeChildren(LayoutItem& container)
{
    if (container.IsAlignDisabled())
        return;
    const Rect client = container.LayoutClientRect();
    if (container.ArrangeOwnChildren(client))
    {
        // Placed by the container's own rules.
    }
    else if (container.GetChildSizing().layout != ChildLayout::None)
        ArrangeTable(container, client);
    else
        ArrangeAligned(container, client);
    for (LayoutItem* child : container.LayoutChildren())
        if (child->IsLayoutVisible() && !child->LayoutChildren().empty())
            ArrangeChildren(*child);
}

void LayoutEngine::LayoutTree(LayoutItem& root)
{
    if (root.IsAlignDisabled())
        return;
    if (root.GetAutoSize())
    {
        const Size size = PreferredSize(root);
        const Rect& bounds = root.GetBounds();
        root.SetLayoutBounds(Rect::FromBounds(bounds.left, bounds.top, size.width, size.height));
    }
    ArrangeChildren(root);
}

void LayoutEngine::ScaleTree(LayoutItem& root, int toDpi, int fromDpi)
{
    if (toDpi == fromDpi || fromDpi <= 0)
        return;
    auto scale = [&](int value) { return ScaleByDpi(value, toDpi, fromDpi); };
    const bool horizontal = root.ScalesHorizontally();
    auto scaleX = [&](int value) { return horizontal ? scale(value) : value; };
    auto scaleRect = [&](Rect r)
    { return Rect::FromBounds(scaleX(r.left), scale(r.top), scaleX(r.Width()), scale(r.Height())); };
    root.m_bounds = scaleRect(root.m_bounds);
    root.m_baseBounds = scaleRect(root.m_baseBounds);
    if (root.m_baseParentSize.width >= 0)
        root.m_baseParentSize = {scale(root.m_baseParentSize.width), scale(root.m_baseParentSize.height)};
    BorderSpacing& b = root.m_borderSpacing;
    b = {scaleX(b.left), scale(b.top), scaleX(b.right), scale(b.bottom), scale(b.around)};
    Constraints& c = root.m_constraints;
    c = {scaleX(c.minWidth), scale(c.minHeight), scaleX(c.maxWidth), scale(c.maxHeight)};
    ChildSizing& s = root.m_childSizing;
    s.leftRightSpacing = scaleX(s.leftRightSpacing);
    s.topBottomSpacing = scale(s.topBottomSpacing);
    s.horizontalSpacing = scaleX(s.horizontalSpacing);
    s.verticalSpacing = scale(s.verticalSpacing);
    root.ScaleDesign(toDpi, fromDpi);
    for (LayoutItem* child : root.m_layoutChildren)
        ScaleTree(*child, toDpi, fromDpi);
}

} // namespace framework
