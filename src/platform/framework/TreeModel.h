// The data of a tree view apart from its window: nodes with text, data, images and children, which
// of them are hidden or expanded, and the rows the shown ones make with their own heights. The
// Win32 tree can neither hide a node nor give rows different heights, so the tree view draws this
// model itself; being free of Windows, the filter and the row arithmetic run natively.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework
{

class TreeModel;

enum class Recursive
{
    No,
    Yes,
};

class TreeNode
{
public:
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    TreeModel& Model() const noexcept { return *m_model; }
    TreeNode* Parent() const noexcept { return m_parent; }

    const std::string& Text() const noexcept { return m_text; }
    void SetText(std::string text);
    void* Data() const noexcept { return m_data; }
    void SetData(void* data) noexcept { m_data = data; }
    // Image-list indexes; -1 draws none. The selected image is the normal one unless set.
    int ImageIndex() const noexcept { return m_imageIndex; }
    void SetImageIndex(int index);
    int SelectedIndex() const noexcept { return m_selectedIndex < 0 ? m_imageIndex : m_selectedIndex; }
    void SetSelectedIndex(int index);

    int Count() const noexcept { return static_cast<int>(m_children.size()); }
    TreeNode& Item(int index) const { return *m_children.at(static_cast<size_t>(index)); }
    TreeNode* FirstChild() const noexcept { return m_children.empty() ? nullptr : m_children.front().get(); }
    TreeNode* NextSibling() const noexcept;
    TreeNode* PrevSibling() const noexcept;
    // The next and previous node in tree order over all nodes, hidden ones included.
    TreeNode* Next() const noexcept;
    TreeNode* Prev() const noexcept;
    // Children, or a promise of them that a lazily filled tree (the shell's folders) gives before
    // it has read them: the node gets an expand button and the tree asks for them on expanding.
    bool HasChildren() const noexcept { return !m_children.empty() || m_hasChildren; }
    void SetHasChildren(bool hasChildren);

    // The position among the siblings, the depth (0 for roots) and the position in tree order
    // among all nodes.
    int Index() const noexcept;
    int Level() const noexcept;
    int AbsoluteIndex() const;
    bool IsAncestorOf(const TreeNode& node) const noexcept;

    bool Expanded() const noexcept { return m_expanded; }
    void SetExpanded(bool expanded);
    void Expand(Recursive recursive = Recursive::No);
    void Collapse(Recursive recursive = Recursive::No);
    // Hidden nodes and everything below them make no rows.
    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);
    // Visible, with every ancestor visible and expanded: the node has a row.
    bool IsShown() const noexcept;
    // The row height in pixels; 0 takes the model's default.
    int Height() const noexcept { return m_height; }
    void SetHeight(int height);

private:
    friend class TreeModel;
    TreeNode(TreeModel& model, TreeNode* parent, std::string text, void* data);

    TreeModel* m_model;
    TreeNode* m_parent;
    std::string m_text;
    void* m_data;
    int m_imageIndex = -1;
    int m_selectedIndex = -1;
    int m_height = 0;
    bool m_expanded = false;
    bool m_visible = true;
    bool m_hasChildren = false;
    mutable int m_absoluteIndex = 0; // valid while the model's flat list is
    std::vector<std::unique_ptr<TreeNode>> m_children;
};

// One row of the shown nodes: its node, where it starts and how high it is.
struct TreeRow
{
    TreeNode* node;
    int top;
    int height;
    int level;
};

struct TreeFilterOptions
{
    // A branch whose own text matches is shown whole, even where its nodes don't match.
    bool showWholeBranchIfMatch = false;
    // Branches may be chosen, so a branch whose text matches stays without a matching child.
    bool branchesSelectable = false;
};

class TreeModel
{
public:
    TreeModel() = default;
    TreeModel(const TreeModel&) = delete;
    TreeModel& operator=(const TreeModel&) = delete;
    ~TreeModel();

    // A new node at the end of `parent`'s children (the roots when null), or at `index` there.
    TreeNode& Add(TreeNode* parent, std::string text, void* data = nullptr);
    TreeNode& Insert(TreeNode* parent, int index, std::string text, void* data = nullptr);
    // Moves `node` with its subtree under `newParent` (roots when null) at `index` (clamped); a node
    // never moves below itself.
    void Move(TreeNode& node, TreeNode* newParent, int index);
    void Delete(TreeNode& node);
    void DeleteChildren(TreeNode& node);
    void Clear();

    int RootCount() const noexcept { return static_cast<int>(m_roots.size()); }
    TreeNode& Root(int index) const { return *m_roots.at(static_cast<size_t>(index)); }
    TreeNode* First() const noexcept { return m_roots.empty() ? nullptr : m_roots.front().get(); }
    // Every node, hidden ones included, and the node at a position in tree order (null outside).
    int Count() const;
    TreeNode* NodeAt(int absoluteIndex) const;

    void FullExpand();
    void FullCollapse();
    // Expands every ancestor, so that the node has a row unless it or one of them is hidden.
    void MakeVisible(TreeNode& node);
    // Clears every node's hidden state.
    void ShowAll();
    // Hides what doesn't match, sibling chain by sibling chain: a leaf stays when it matches; a
    // branch stays when any node below it stays (see the options for its own text). Returns the
    // first node left with a row once its ancestors are expanded that may be chosen, or null.
    TreeNode* Filter(const std::function<bool(const TreeNode&)>& matches, TreeFilterOptions options);

    int DefaultRowHeight() const noexcept { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    // The rows of the shown nodes, top to bottom.
    const std::vector<TreeRow>& Rows() const;
    int RowOf(const TreeNode& node) const;
    // The row that `y` falls in, or -1 below the last one and above the first.
    int RowAtY(int y) const;
    int TotalHeight() const;

    // Many changes, one notification.
    void BeginUpdate() noexcept { ++m_updateCount; }
    void EndUpdate();

    // After a change of what is drawn or where; the rows are rebuilt on the next look.
    std::function<void()> onChange;
    // Before a node goes (each node of a deleted subtree, children first), so holders of the node
    // or of its data let go.
    std::function<void(TreeNode&)> onDeleting;

private:
    friend class TreeNode;
    std::vector<std::unique_ptr<TreeNode>>& ChildList(TreeNode* parent) noexcept;
    void Changed(bool structure);
    void NotifyDeleting(TreeNode& node);
    const std::vector<TreeNode*>& Flat() const;

    std::vector<std::unique_ptr<TreeNode>> m_roots;
    int m_defaultRowHeight = 18;
    int m_updateCount = 0;
    bool m_pendingChange = false;
    mutable bool m_rowsValid = false;
    mutable bool m_flatValid = false;
    mutable std::vector<TreeRow> m_rows;
    mutable std::vector<TreeNode*> m_flat;
};

} // namespace framework
