// The folder tree's rules apart from the window and the disk: the drives as roots, each folder's
// subfolders read only when it is first expanded (hidden ones by a flag), sorted by a comparer, and
// a path found by reading and expanding down to it. The folders come through an interface, so the
// rules run natively over a fake.
#pragma once

#include "platform/framework/TreeModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

struct ShellFolderEntry
{
    std::string name;
    bool hidden = false;
    bool hasSubfolders = false;
};

class IShellFolderSource
{
public:
    virtual ~IShellFolderSource() = default;
    // The roots ("C:\", ...), each ending in its separator.
    virtual std::vector<std::string> Roots() = 0;
    // The folders (only folders) directly inside `path`, in any order; `hasSubfolders` counts
    // hidden subfolders only with `includeHidden`.
    virtual std::vector<ShellFolderEntry> Folders(const std::string& path, bool includeHidden) = 0;
};

// Negative, 0 or positive, as two names sort.
using ShellNameComparer = std::function<int(const std::string& a, const std::string& b)>;

class ShellTreeFiller
{
public:
    ShellTreeFiller(TreeModel& model, IShellFolderSource& source);

    bool ShowHidden() const noexcept { return m_showHidden; }
    // Takes effect for folders read from now on: the owner reads the tree again.
    void SetShowHidden(bool show) noexcept { m_showHidden = show; }
    // Empty: the names sort case-insensitively by code point.
    void SetComparer(ShellNameComparer comparer) { m_comparer = std::move(comparer); }
    // The image each node gets (-1 none).
    void SetImageIndex(int index) noexcept { m_imageIndex = index; }

    // Clears the tree and adds the roots, none of them read yet.
    void FillRoots();
    // Reads the node's subfolders unless it has been read; true when it was read now.
    bool FillChildren(TreeNode& node);
    // Sorts the node's children by the comparer.
    void SortChildren(TreeNode& node);
    bool IsFilled(const TreeNode& node) const noexcept;

    // The folder a node stands for, ending in the separator.
    std::string PathOf(const TreeNode& node) const;
    // Reads and expands the tree down to the deepest folder of `path` it holds, and returns that
    // node; null when no root holds the path. Names compare without regard to case.
    TreeNode* FindPath(std::string_view path);

    static constexpr char kSeparator = '\\';
    // The order without a comparer: ASCII letters without regard to case, then code points.
    static int CompareWithoutCase(const std::string& a, const std::string& b);

private:
    TreeNode& AddFolder(TreeNode* parent, const ShellFolderEntry& entry);
    TreeNode* FindChild(TreeNode& node, std::string_view name) const;

    TreeModel& m_model;
    IShellFolderSource& m_source;
    ShellNameComparer m_comparer;
    bool m_showHidden = false;
    int m_imageIndex = -1;
};

} // namespace framework
