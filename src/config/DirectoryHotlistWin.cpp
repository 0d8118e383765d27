// The hot list's editing cycle over the tree view of the options page: the model does the work, the
// view keeps its selection on the entries.
#include "config/DirectoryHotlist.h"
#include "platform/framework/TreeView.h"

namespace config
{

framework::TreeNode* TDirectoryHotlist::FillTreeView(framework::TreeView& tree, ptrdiff_t indexToSelect)
{
    return FillTreeView(tree.Items(), indexToSelect);
}

void TDirectoryHotlist::RebuildFromTreeView(framework::TreeView& tree)
{
    framework::TreeNode* node = RebuildFromTreeView(tree.Items(), tree.Selected());
    tree.SetSelected(node);
}

size_t TDirectoryHotlist::AddFromTreeViewSelection(framework::TreeView& source, framework::TreeView* destination,
                                                   bool all)
{
    return AddFromTreeViewSelection(source.Items(), source.Selections(), destination ? &destination->Items() : nullptr,
                                    all);
}

} // namespace config
