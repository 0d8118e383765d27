// The layout engine: alignment, anchors to the parent and to siblings, border spacing, auto-size,
// child sizing flows, constraints and DPI scaling, computed over rectangles and size hints. It knows
// nothing of windows: a control is a LayoutItem that reports its content size, and after a pass the
// window layer moves the windows whose bounds changed.
#pragma once

#include "platform/framework/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace framework
{

enum class Align
{
    None,
    Top,
    Bottom,
    Left,
    Right,
    Client,
};

enum class Side
{
    Left,
    Top,
    Right,
    Bottom,
};

// Bit set of the sides a control keeps its distance to.
enum Anchor : unsigned
{
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
};
constexpr unsigned kDefaultAnchors = AnchorLeft | AnchorTop;
constexpr unsigned kAllAnchors = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;

// Which side of the reference an anchored side follows: for horizontal sides Near is the left edge
// and Far the right one; for vertical sides top and bottom.
enum class AnchorTo
{
    Near,
    Far,
    Center,
};

class LayoutItem;

struct AnchorSide
{
    LayoutItem* control = nullptr; // the parent or a sibling; null keeps the designed distance
    AnchorTo to = AnchorTo::Near;
};

struct BorderSpacing
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int around = 0;

    int Left() const noexcept { return left + around; }
    int Top() const noexcept { return top + around; }
    int Right() const noexcept { return right + around; }
    int Bottom() const noexcept { return bottom + around; }
};

// A zero maximum means no maximum.
struct Constraints
{
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;

    Size Apply(Size size) const noexcept;
};

enum class ChildLayout
{
    None,
    LeftToRightThenTopToBottom,
    TopToBottomThenLeftToRight,
};

// How a child-sizing table uses space beyond its preferred size.
enum class ChildResize
{
    Anchor,                // cells keep their preferred size, at the start
    HomogenousChildResize, // every cell grows by the same amount
    HomogenousSpaceResize, // the spaces between cells grow
    ScaleChildren,         // cells grow in proportion to their size
};

struct ChildSizing
{
    int leftRightSpacing = 0; // between the children and the parent's left and right edges
    int topBottomSpacing = 0;
    int horizontalSpacing = 0; // between neighbouring children
    int verticalSpacing = 0;
    ChildLayout layout = ChildLayout::None;
    int controlsPerLine = 0; // 0: all in one line
    ChildResize enlargeHorizontal = ChildResize::Anchor;
    ChildResize enlargeVertical = ChildResize::Anchor;
};

class LayoutItem
{
public:
    LayoutItem() = default;
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;
    virtual ~LayoutItem();

    LayoutItem* LayoutParent() const noexcept { return m_layoutParent; }
    const std::vector<LayoutItem*>& LayoutChildren() const noexcept { return m_layoutChildren; }
    // Appends to the new parent's children (the stacking order); null detaches.
    void SetLayoutParent(LayoutItem* parent);
    void MoveLayoutChild(LayoutItem* child, size_t index);

    Align GetAlign() const noexcept { return m_align; }
    void SetAlign(Align align);
    unsigned GetAnchors() const noexcept { return m_anchors; }
    void SetAnchors(unsigned anchors);
    const AnchorSide& GetAnchorSide(Side side) const noexcept { return m_anchorSides[static_cast<size_t>(side)]; }
    // This control's `side` follows `to` of `control` (the parent or a sibling) and gets its anchor bit.
    void SetAnchorSide(Side side, LayoutItem* control, AnchorTo to);
    // Shorthands over SetAnchorSide (which also sets the side's anchor bit).
    void AnchorVerticalCenterTo(LayoutItem* control);
    void AnchorHorizontalCenterTo(LayoutItem* control);
    void AnchorParallel(Side side, LayoutItem* control); // same side of the other control

    BorderSpacing& GetBorderSpacing() noexcept { return m_borderSpacing; }
    const BorderSpacing& GetBorderSpacing() const noexcept { return m_borderSpacing; }
    void SetBorderSpacing(const BorderSpacing& spacing);
    Constraints& GetConstraints() noexcept { return m_constraints; }
    const Constraints& GetConstraints() const noexcept { return m_constraints; }
    void SetConstraints(const Constraints& constraints);
    ChildSizing& GetChildSizing() noexcept { return m_childSizing; }
    const ChildSizing& GetChildSizing() const noexcept { return m_childSizing; }
    void SetChildSizing(const ChildSizing& sizing);
    bool GetAutoSize() const noexcept { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool IsLayoutVisible() const noexcept { return m_layoutVisible; }
    void SetLayoutVisible(bool visible);

    // Bounds in the parent's client coordinates (for a top-level item: the screen).
    const Rect& GetBounds() const noexcept { return m_bounds; }
    // Sets the bounds as the designer does: they also become the base the anchors keep.
    void SetDesignBounds(const Rect& bounds);
    // Sets the bounds as the layout does, without touching the anchor base.
    void SetLayoutBounds(const Rect& bounds);

    // The area the children are laid out in, in their own coordinates.
    virtual Rect LayoutClientRect() const;
    // What the bounds add around the client area (a form's frame and caption).
    virtual Size NonClientSize() const { return {}; }
    // The size the content asks for (text, glyph, frame), without children. `widthLimit` is the
    // width it gets when that is known (a word-wrapped label grows down), otherwise -1.
    virtual Size MeasureContent(int widthLimit) const;
    // Whether the children define the size of this item when it is auto-sized.
    virtual bool SizesToChildren() const { return !m_layoutChildren.empty(); }
    // A container with rules of its own (a tool bar's rows) places its children within `client`
    // here and answers true; the engine then only lays out inside those children.
    virtual bool ArrangeOwnChildren(const Rect&) { return false; }
    // Called when layout changes a property, so the owner can schedule a pass.
    virtual void LayoutChanged() {}
    // Scales this item's own design values (fonts, glyph sizes) for a new pixel density; the
    // engine has scaled the bounds, spacings and constraints already.
    virtual void ScaleDesign(int toDpi, int fromDpi);
    // False for an item that sizes its width itself: a change of density then scales only its
    // vertical values (position, height, spacings, constraints).
    virtual bool ScalesHorizontally() const { return true; }

    // Suspends layout of this item's subtree while many changes are made.
    void DisableAlign() noexcept { ++m_alignDisabled; }
    void EnableAlign();
    bool IsAlignDisabled() const noexcept;

private:
    friend class LayoutEngine;
    LayoutItem* m_layoutParent = nullptr;
    std::vector<LayoutItem*> m_layoutChildren;
    Align m_align = Align::None;
    unsigned m_anchors = kDefaultAnchors;
    std::array<AnchorSide, 4> m_anchorSides{};
    BorderSpacing m_borderSpacing;
    Constraints m_constraints;
    ChildSizing m_childSizing;
    bool m_autoSize = false;
    bool m_layoutVisible = true;
    int m_alignDisabled = 0;
    Rect m_bounds;
    Rect m_baseBounds;
    Size m_baseParentSize{-1, -1}; // -1: taken at the first layout pass
};

// Runs the layout passes. All functions are pure computations over the items.
class LayoutEngine
{
public:
    // The size this item asks for when auto-sized, constraints applied.
    static Size PreferredSize(const LayoutItem& item, int widthLimit = -1);
    // Sizes an auto-sized root to its preferred size, then lays out the whole tree.
    static void LayoutTree(LayoutItem& root);
    // Lays out the children of `container` within its current bounds, recursively.
    static void ArrangeChildren(LayoutItem& container);
    // Scales bounds, spacings and constraints of the whole tree from one pixel density to another.
    static void ScaleTree(LayoutItem& root, int toDpi, int fromDpi);

private:
    static Size ChildrenSize(const LayoutItem& item, int widthLimit);
    static Size TableSize(const LayoutItem& item, std::vector<Size>* cells, std::vector<int>* columnWidths,
                          std::vector<int>* rowHeights);
    static Size ChildExtent(const LayoutItem& child, int widthLimit);
    static void ArrangeAligned(LayoutItem& container, const Rect& client);
    static void ArrangeTable(LayoutItem& container, const Rect& client);
    static void PlaceAnchored(LayoutItem& child, const Rect& client, std::vector<const LayoutItem*>& busy,
                              std::vector<const LayoutItem*>& done);
};

} // namespace framework
