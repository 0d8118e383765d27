// The tree view: draws a TreeModel itself, row by row, so that nodes can hide and rows can differ
// in height. Selection, expanding, scrolling and the keys follow the system's tree; owners draw
// over a node after its default painting or take parts of that painting away.
#pragma once

#include "platform/framework/Control.h"
#include "platform/framework/TreeModel.h"

namespace framework
{

class ImageList;

// What the default painting of a node draws; a handler of onDrawNode may clear parts.
struct TreeNodePaint
{
    TreeNode& node;
    Rect rowRect;    // the whole row, client coordinates
    Rect buttonRect; // the expand button's cell; empty when the node has none
    Rect imageRect;  // empty without an image
    Rect textRect;   // the text with its margins
    bool selected;
    bool focused; // the tree has the focus
    bool hot;     // under the mouse
    bool drawBackground = true;
    bool drawButton = true;
    bool drawImage = true;
    bool drawText = true;
};

class TreeView : public Control
{
public:
    TreeView();
    ~TreeView() override;

    TreeModel& Items() noexcept { return m_model; }
    const TreeModel& Items() const noexcept { return m_model; }

    // The current node (the one keys move from). Selects a node (null: none), alone, and scrolls
    // it into view; raises onChange when it differs.
    TreeNode* Selected() const noexcept { return m_selected; }
    void SetSelected(TreeNode* node);
    // With multi-selection Ctrl+click adds or drops a node and Shift+click takes the rows from the
    // last plain click on; the current node is always among the selected.
    bool MultiSelect() const noexcept { return m_multiSelect; }
    void SetMultiSelect(bool multiSelect);
    bool IsSelected(const TreeNode& node) const;
    // Adds a node to a multi-selection as a Ctrl+click would, without making it the current one
    // (it becomes current when none is).
    void AddToSelection(TreeNode& node);
    // The selected nodes in tree order.
    std::vector<TreeNode*> Selections() const;
    // Expands the node's ancestors and scrolls so that its row shows.
    void MakeVisible(TreeNode& node);
    void FullExpand() { m_model.FullExpand(); }
    void FullCollapse() { m_model.FullCollapse(); }
    // Expands or collapses as the user would: the expanding and collapsing events are asked.
    bool ExpandNode(TreeNode& node);
    bool CollapseNode(TreeNode& node);

    // The node whose row holds the point (client coordinates), or null.
    TreeNode* NodeAt(Point point) const;
    // The row of a shown node, its text and its expand button, in client coordinates; empty when
    // the node has no row.
    Rect NodeRect(const TreeNode& node) const;
    Rect TextRect(const TreeNode& node) const;
    Rect ButtonRect(const TreeNode& node) const;
    // The row at the top of the client area and the scroll offset in pixels.
    TreeNode* TopItem() const;
    int ScrollTop() const noexcept { return m_scrollTop; }
    void SetScrollTop(int top);

    ImageList* Images() const noexcept { return m_images; }
    void SetImages(ImageList* images);
    // The indent a level, at 96 pixels per inch.
    int Indent() const noexcept { return m_indent; }
    void SetIndent(int indent);
    // The height of rows whose node sets none, at 96 pixels per inch; 0 follows the font.
    void SetDefaultItemHeight(int height);
    bool ShowButtons() const noexcept { return m_showButtons; }
    void SetShowButtons(bool show);
    // Roots with buttons and indent of their own.
    bool ShowRoot() const noexcept { return m_showRoot; }
    void SetShowRoot(bool show);
    // The selection covers the whole row, not only the text.
    bool RowSelect() const noexcept { return m_rowSelect; }
    void SetRowSelect(bool rowSelect);
    // A right click selects the node under it first (before the context menu).
    bool RightClickSelect() const noexcept { return m_rightClickSelect; }
    void SetRightClickSelect(bool select) noexcept { m_rightClickSelect = select; }
    bool HideSelection() const noexcept { return m_hideSelection; }
    void SetHideSelection(bool hide);
    // A double click on a node expands or collapses it.
    bool ExpandOnDblClick() const noexcept { return m_expandOnDblClick; }
    void SetExpandOnDblClick(bool expand) noexcept { m_expandOnDblClick = expand; }

    // Events.
    std::function<void(TreeView&, TreeNode* node)> onChange;
    std::function<void(TreeView&, TreeNode* node, bool& allow)> onChanging;
    std::function<void(TreeView&, TreeNode& node, bool& allow)> onExpanding;
    std::function<void(TreeView&, TreeNode& node)> onExpanded;
    std::function<void(TreeView&, TreeNode& node, bool& allow)> onCollapsing;
    std::function<void(TreeView&, TreeNode& node)> onCollapsed;
    std::function<void(TreeView&, TreeNode& node)> onDeletion;
    // Before the default painting of a node: clear parts of `paint` to draw them yourself.
    std::function<void(TreeView&, Canvas&, TreeNodePaint& paint)> onDrawNode;
    // After the default painting of a node.
    std::function<void(TreeView&, Canvas&, const TreeNodePaint& paint)> onAfterDrawNode;

protected:
    // A node is about to open; a lazily filled tree (the shell's folders) reads its children here.
    // Returns whether it may open.
    virtual bool Expanding(TreeNode& node);
    virtual bool Collapsing(TreeNode& node);
    // Paints one node by default (background, button, image, text).
    virtual void DrawNode(Canvas& canvas, const TreeNodePaint& paint);

    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    Color DefaultColor() const override { return kColorWindow; }
    void Paint(Canvas& canvas) override;
    void OnSize() override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    bool WantsKey(std::uint16_t key, unsigned shift) const override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseMove(unsigned shift, Point point) override;
    void OnMouseLeave() override;
    void OnScroll(UINT message, WORD code, int position) override;
    void FontChanged() override;
    void OnEnter() override;
    void OnExit() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TreeNodePaint PaintInfo(const TreeRow& row) const;
    int NodeLeft(const TreeNode& node) const;
    int ImageSize() const;
    void ModelChanged();
    void UpdateScrollBar();
    void SelectRow(int row);
    void ClickSelect(TreeNode& node, unsigned shift);

    TreeModel m_model;
    TreeNode* m_selected = nullptr;
    TreeNode* m_hot = nullptr;
    // The further selected nodes of a multi-selection, and where a Shift+click range starts.
    std::vector<TreeNode*> m_extraSelected;
    TreeNode* m_anchor = nullptr;
    bool m_multiSelect = false;
    ImageList* m_images = nullptr;
    int m_indent = 19;
    int m_itemHeight = 0;
    int m_scrollTop = 0;
    int m_wheelRest = 0;
    bool m_showButtons = true;
    bool m_showRoot = true;
    bool m_rowSelect = false;
    bool m_rightClickSelect = true;
    bool m_hideSelection = false;
    bool m_expandOnDblClick = true;
};

} // namespace framework
