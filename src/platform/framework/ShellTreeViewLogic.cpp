#include "platform/framework/ShellTreeViewLogic.h"

#include <algorithm>
#include <cctype>

namespace framework
{

namespace
{

// A node's data marks that its folders have been read; the tree holds nothing else there.
char s_filledMark;

char FoldAscii(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

} // namespace

int ShellTreeFiller::CompareWithoutCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const char x = FoldAscii(a[i]);
        const char y = FoldAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace
{

std::string WithSeparator(std::string path)
{
    if (path.empty() || path.back() != ShellTreeFiller::kSeparator)
        path += ShellTreeFiller::kSeparator;
    return path;
}

} // namespace

ShellTreeFiller::ShellTreeFiller(TreeModel& model, IShellFolderSource& source)
    : m_model(model)
    , m_source(source)
{
}

void ShellTreeFiller::FillRoots()
{
    m_model.BeginUpdate();
    m_model.Clear();
    for (const std::string& root : m_source.Roots())
    {
        TreeNode& node = m_model.Add(nullptr, WithSeparator(root));
        node.SetImageIndex(m_imageIndex);
        // A drive's folders are read on expanding, which a removable drive without a disk may not allow.
        node.SetHasChildren(true);
    }
    m_model.EndUpdate();
}

TreeNode& ShellTreeFiller::AddFolder(TreeNode* parent, const ShellFolderEntry& entry)
{
    TreeNode& node = m_model.Add(parent, entry.name);
    node.SetImageIndex(m_imageIndex);
    node.SetHasChildren(entry.hasSubfolders);
    return node;
}

bool ShellTreeFiller::IsFilled(const TreeNode& node) const noexcept
{
    return node.Data() == &s_filledMark;
}

bool ShellTreeFiller::FillChildren(TreeNode& node)
{
    if (IsFilled(node))
        return false;
    m_model.BeginUpdate();
    m_model.DeleteChildren(node);
    for (const ShellFolderEntry& entry : m_source.Folders(PathOf(node), m_showHidden))
        if (m_showHidden || !entry.hidden)
            AddFolder(&node, entry);
    node.SetData(&s_filledMark);
    SortChildren(node);
    node.SetHasChildren(node.Count() > 0);
    m_model.EndUpdate();
    return true;
}

void ShellTreeFiller::SortChildren(TreeNode& node)
{
    std::vector<TreeNode*> order;
    for (int i = 0; i < node.Count(); ++i)
        order.push_back(&node.Item(i));
    const ShellNameComparer& compare = m_comparer;
    std::stable_sort(
        order.begin(), order.end(),
        [&](const TreeNode* a, const TreeNode* b)
        { return (compare ? compare(a->Text(), b->Text()) : CompareWithoutCase(a->Text(), b->Text())) < 0; });
    m_model.BeginUpdate();
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        if (order[static_cast<size_t>(i)]->Index() != i)
            m_model.Move(*order[static_cast<size_t>(i)], &node, i);
    m_model.EndUpdate();
}

std::string ShellTreeFiller::PathOf(const TreeNode& node) const
{
    std::vector<const TreeNode*> chain;
    for (const TreeNode* n = &node; n; n = n->Parent())
        chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path = WithSeparator(path + (*it)->Text());
    return path;
}

TreeNode* ShellTreeFiller::FindChild(TreeNode& node, std::string_view name) const
{
    for (int i = 0; i < node.Count(); ++i)
        if (SameName(node.Item(i).Text(), name))
            return &node.Item(i);
    return nullptr;
}

TreeNode* ShellTreeFiller::FindPath(std::string_view path)
{
    TreeNode* found = nullptr;
    size_t rest = 0;
    for (int i = 0; i < m_model.RootCount() && !found; ++i)
    {
        const std::string& root = m_model.Root(i).Text();
        const std::string_view rootWithout = std::string_view(root).substr(0, root.size() - 1);
        if (SameName(WithSeparator(std::string(path.substr(0, std::min(path.size(), root.size())))), root) ||
            SameName(path, rootWithout))
        {
            found = &m_model.Root(i);
            rest = std::min(path.size(), root.size());
        }
    }
    if (!found)
        return nullptr;
    while (rest < path.size())
    {
        size_t end = path.find(kSeparator, rest);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view name = path.substr(rest, end - rest);
        rest = end + 1;
        if (name.empty())
            continue;
        FillChildren(*found);
        TreeNode* child = FindChild(*found, name);
        if (!child)
        {
            // Made after the folder was read: read it once more.
            found->SetData(nullptr);
            FillChildren(*found);
            child = FindChild(*found, name);
        }
        if (!child)
            break;
        found->Expand();
        found = child;
    }
    return found;
}

} // namespace framework
