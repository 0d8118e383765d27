// The shell folder tree: a tree view of the drives and their folders (folders only), each folder's
// subfolders read when it is first expanded, hidden folders by a flag, children sorted by a
// comparison a descendant may replace, and a path that selects its folder, expanding down to it.
#pragma once

#include "platform/framework/ShellTreeViewLogic.h"
#include "platform/framework/TreeView.h"

#include <memory>
#include <string>
#include <string_view>

namespace framework
{

class ShellTreeView : public TreeView
{
public:
    // Null: the local drives and folders of the system.
    explicit ShellTreeView(std::unique_ptr<IShellFolderSource> source = nullptr);
    ~ShellTreeView() override;

    // The selected folder with its trailing separator; empty without a selection.
    std::string Path() const;
    // Selects the deepest folder of `path` the tree holds; false (the selection kept) when no
    // drive holds it.
    bool SetPath(std::string_view path);

    bool ShowHidden() const noexcept { return m_filler.ShowHidden(); }
    // Reads the tree again when the flag changes, keeping the selected folder.
    void SetShowHidden(bool show);
    // Reads the drives again, keeping the selected folder where it still is.
    void Refresh();
    // The image list index every node is drawn with (-1 none).
    void SetFolderImageIndex(int index);

protected:
    bool Expanding(TreeNode& node) override;
    // How two folder names of one parent sort: negative, 0 or positive. By default without regard
    // to case.
    virtual int CompareNames(const std::string& a, const std::string& b) const;

private:
    std::unique_ptr<IShellFolderSource> m_source;
    ShellTreeFiller m_filler;
    int m_imageIndex = -1;
};

// The folders of the local drives, read with the system's directory listing.
std::unique_ptr<IShellFolderSource> MakeSystemShellFolderSource();

} // namespace framework
