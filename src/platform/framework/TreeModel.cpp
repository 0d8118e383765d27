#include "platform/framework/TreeModel.h"

#include <algorithm>
#include <stdexcept>

namespace framework
{

TreeNode::TreeNode(TreeModel& model, TreeNode* parent, std::string text, void* data)
    : m_model(&model)
    , m_parent(parent)
    , m_text(std::move(text))
    , m_data(data)
{
}

void TreeNode::SetText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_model->Changed(false);
}

void TreeNode::SetImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    m_model->Changed(false);
}

void TreeNode::SetSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    m_model->Changed(false);
}

TreeNode* TreeNode::NextSibling() const noexcept
{
    const auto& list = m_model->ChildList(m_parent);
    const int index = Index();
    return index + 1 < static_cast<int>(list.size()) ? list[static_cast<size_t>(index) + 1].get() : nullptr;
}

TreeNode* TreeNode::PrevSibling() const noexcept
{
    const int index = Index();
    return index > 0 ? m_model->ChildList(m_parent)[static_cast<size_t>(index) - 1].get() : nullptr;
}

TreeNode* TreeNode::Next() const noexcept
{
    if (!m_children.empty())
        return m_children.front().get();
    for (const TreeNode* node = this; node; node = node->m_parent)
        if (TreeNode* sibling = node->NextSibling())
            return sibling;
    return nullptr;
}

TreeNode* TreeNode::Prev() const noexcept
{
    TreeNode* node = PrevSibling();
    if (!node)
        return m_parent;
    while (!node->m_children.empty())
        node = node->m_children.back().get();
    return node;
}

void TreeNode::SetHasChildren(bool hasChildren)
{
    if (hasChildren == m_hasChildren)
        return;
    m_hasChildren = hasChildren;
    m_model->Changed(false);
}

int TreeNode::Index() const noexcept
{
    const auto& list = m_model->ChildList(m_parent);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

int TreeNode::Level() const noexcept
{
    int level = 0;
    for (const TreeNode* node = m_parent; node; node = node->m_parent)
        ++level;
    return level;
}

int TreeNode::AbsoluteIndex() const
{
    m_model->Flat();
    return m_absoluteIndex;
}

bool TreeNode::IsAncestorOf(const TreeNode& node) const noexcept
{
    for (const TreeNode* parent = node.m_parent; parent; parent = parent->m_parent)
        if (parent == this)
            return true;
    return false;
}

void TreeNode::SetExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_model->Changed(false);
}

void TreeNode::Expand(Recursive recursive)
{
    m_model->BeginUpdate();
    SetExpanded(true);
    if (recursive == Recursive::Yes)
        for (auto& child : m_children)
            child->Expand(recursive);
    m_model->EndUpdate();
}

void TreeNode::Collapse(Recursive recursive)
{
    m_model->BeginUpdate();
    SetExpanded(false);
    if (recursive == Recursive::Yes)
        for (auto& child : m_children)
            child->Collapse(recursive);
    m_model->EndUpdate();
}

void TreeNode::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_model->Changed(false);
}

bool TreeNode::IsShown() const noexcept
{
    if (!m_visible)
        return false;
    for (const TreeNode* parent = m_parent; parent; parent = parent->m_parent)
        if (!parent->m_visible || !parent->m_expanded)
            return false;
    return true;
}

void TreeNode::SetHeight(int height)
{
    height = std::max(0, height);
    if (height == m_height)
        return;
    m_height = height;
    m_model->Changed(false);
}

// The model

TreeModel::~TreeModel()
{
    // The holders hear of nothing while the model goes: they go with it.
    onDeleting = nullptr;
    onChange = nullptr;
}

std::vector<std::unique_ptr<TreeNode>>& TreeModel::ChildList(TreeNode* parent) noexcept
{
    return parent ? parent->m_children : m_roots;
}

TreeNode& TreeModel::Add(TreeNode* parent, std::string text, void* data)
{
    return Insert(parent, static_cast<int>(ChildList(parent).size()), std::move(text), data);
}

TreeNode& TreeModel::Insert(TreeNode* parent, int index, std::string text, void* data)
{
    if (parent && &parent->Model() != this)
        throw std::invalid_argument("TreeModel::Insert: the parent belongs to another model");
    auto& list = ChildList(parent);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    std::unique_ptr<TreeNode> node(new TreeNode(*this, parent, std::move(text), data));
    TreeNode& result = *node;
    list.insert(list.begin() + index, std::move(node));
    Changed(true);
    return result;
}

void TreeModel::Move(TreeNode& node, TreeNode* newParent, int index)
{
    if (newParent == &node || (newParent && node.IsAncestorOf(*newParent)))
        throw std::invalid_argument("TreeModel::Move: a node cannot move below itself");
    auto& from = ChildList(node.m_parent);
    const auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &node; });
    std::unique_ptr<TreeNode> owned = std::move(*it);
    from.erase(it);
    auto& to = ChildList(newParent);
    index = std::clamp(index, 0, static_cast<int>(to.size()));
    owned->m_parent = newParent;
    to.insert(to.begin() + index, std::move(owned));
    Changed(true);
}

void TreeModel::NotifyDeleting(TreeNode& node)
{
    for (auto& child : node.m_children)
        NotifyDeleting(*child);
    if (onDeleting)
        onDeleting(node);
}

void TreeModel::Delete(TreeNode& node)
{
    NotifyDeleting(node);
    auto& list = ChildList(node.m_parent);
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &node; });
    std::unique_ptr<TreeNode> gone = std::move(*it);
    list.erase(it);
    Changed(true);
}

void TreeModel::DeleteChildren(TreeNode& node)
{
    if (node.m_children.empty())
        return;
    for (auto& child : node.m_children)
        NotifyDeleting(*child);
    node.m_children.clear();
    Changed(true);
}

void TreeModel::Clear()
{
    if (m_roots.empty())
        return;
    for (auto& root : m_roots)
        NotifyDeleting(*root);
    m_roots.clear();
    Changed(true);
}

int TreeModel::Count() const
{
    return static_cast<int>(Flat().size());
}

TreeNode* TreeModel::NodeAt(int absoluteIndex) const
{
    const auto& flat = Flat();
    return absoluteIndex >= 0 && absoluteIndex < static_cast<int>(flat.size())
               ? flat[static_cast<size_t>(absoluteIndex)]
               : nullptr;
}

const std::vector<TreeNode*>& TreeModel::Flat() const
{
    if (!m_flatValid)
    {
        m_flat.clear();
        for (TreeNode* node = First(); node; node = node->Next())
        {
            node->m_absoluteIndex = static_cast<int>(m_flat.size());
            m_flat.push_back(node);
        }
        m_flatValid = true;
    }
    return m_flat;
}

void TreeModel::FullExpand()
{
    BeginUpdate();
    for (TreeNode* node : Flat())
        node->SetExpanded(true);
    EndUpdate();
}

void TreeModel::FullCollapse()
{
    BeginUpdate();
    for (TreeNode* node : Flat())
        node->SetExpanded(false);
    EndUpdate();
}

void TreeModel::MakeVisible(TreeNode& node)
{
    BeginUpdate();
    for (TreeNode* parent = node.m_parent; parent; parent = parent->m_parent)
        parent->SetExpanded(true);
    EndUpdate();
}

void TreeModel::ShowAll()
{
    BeginUpdate();
    for (TreeNode* node : Flat())
        node->SetVisible(true);
    EndUpdate();
}

namespace
{

void ShowSubtree(TreeNode& node)
{
    node.SetVisible(true);
    for (int i = 0; i < node.Count(); ++i)
        ShowSubtree(node.Item(i));
}

bool FilterChain(TreeNode* first, const std::function<bool(const TreeNode&)>& matches, TreeFilterOptions options)
{
    bool any = false;
    for (TreeNode* node = first; node; node = node->NextSibling())
    {
        bool keep = false;
        if (node->Count() == 0)
        {
            keep = matches(*node);
        }
        else if (options.showWholeBranchIfMatch && matches(*node))
        {
            ShowSubtree(*node);
            keep = true;
        }
        else
        {
            keep = FilterChain(node->FirstChild(), matches, options);
            if (!keep && !options.showWholeBranchIfMatch && options.branchesSelectable)
                keep = matches(*node);
        }
        node->SetVisible(keep);
        any = any || keep;
    }
    return any;
}

bool VisibleWithAncestors(const TreeNode& node)
{
    for (const TreeNode* n = &node; n; n = n->Parent())
        if (!n->Visible())
            return false;
    return true;
}

} // namespace

TreeNode* TreeModel::Filter(const std::function<bool(const TreeNode&)>& matches, TreeFilterOptions options)
{
    BeginUpdate();
    FilterChain(First(), matches, options);
    EndUpdate();
    for (TreeNode* node : Flat())
        if ((node->Count() == 0 || options.branchesSelectable) && VisibleWithAncestors(*node))
            return node;
    return nullptr;
}

void TreeModel::SetDefaultRowHeight(int height)
{
    height = std::max(1, height);
    if (height == m_defaultRowHeight)
        return;
    m_defaultRowHeight = height;
    Changed(false);
}

const std::vector<TreeRow>& TreeModel::Rows() const
{
    if (!m_rowsValid)
    {
        m_rows.clear();
        int top = 0;
        // Walk in tree order, stepping over the subtrees of hidden and collapsed nodes.
        TreeNode* node = First();
        while (node)
        {
            if (!node->Visible())
            {
                TreeNode* next = nullptr;
                for (const TreeNode* n = node; n && !next; n = n->Parent())
                    next = n->NextSibling();
                node = next;
                continue;
            }
            const int height = node->Height() > 0 ? node->Height() : m_defaultRowHeight;
            m_rows.push_back({node, top, height, node->Level()});
            top += height;
            if (node->Expanded() && node->FirstChild())
            {
                node = node->FirstChild();
                continue;
            }
            TreeNode* next = nullptr;
            for (const TreeNode* n = node; n && !next; n = n->Parent())
                next = n->NextSibling();
            node = next;
        }
        m_rowsValid = true;
    }
    return m_rows;
}

int TreeModel::RowOf(const TreeNode& node) const
{
    const auto& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].node == &node)
            return static_cast<int>(i);
    return -1;
}

int TreeModel::RowAtY(int y) const
{
    const auto& rows = Rows();
    if (rows.empty() || y < 0)
        return -1;
    const auto it =
        std::upper_bound(rows.begin(), rows.end(), y, [](int value, const TreeRow& row) { return value < row.top; });
    if (it == rows.begin())
        return -1;
    const TreeRow& row = *(it - 1);
    return y < row.top + row.height ? static_cast<int>(it - rows.begin()) - 1 : -1;
}

int TreeModel::TotalHeight() const
{
    const auto& rows = Rows();
    return rows.empty() ? 0 : rows.back().top + rows.back().height;
}

void TreeModel::Changed(bool structure)
{
    m_rowsValid = false;
    if (structure)
        m_flatValid = false;
    if (m_updateCount > 0)
    {
        m_pendingChange = true;
        return;
    }
    if (onChange)
        onChange();
}

void TreeModel::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0 && m_pendingChange)
    {
        m_pendingChange = false;
        if (onChange)
            onChange();
    }
}

} // namespace framework
