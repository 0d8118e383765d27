// The hot list over the system: the editing cycle on the options page's tree view (the model does the
// work, the view keeps its selection on the entries) and the presence check on the real folders.
#include "config/DirectoryHotlist.h"
#include "config/DirectoryHotlistPresence.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathVariables.h"
#include "platform/framework/Application.h"
#include "platform/framework/TreeView.h"
#include "platform/rtl/MainThread.h"

#include <chrono>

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

HotDirPresenceServices SystemPresenceServices()
{
    HotDirPresenceServices services;
    services.directoryExists = [](const std::string& path) { return foundation::DirectoryExists(path); };
    services.expandPath = [](std::string_view path)
    {
        // A plain full path is its own expansion; the system's full-path and drive-type calls are
        // kept for the texts they could change.
        const bool plain = path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' &&
                           path[2] == '\\' && path.find_first_of("%/") == std::string_view::npos &&
                           path.find("\\.") == std::string_view::npos && path.find("\\\\") == std::string_view::npos &&
                           path.back() != ' ' && path.back() != '.';
        return plain ? std::string(path) : foundation::ExpandFullPath(path);
    };
    services.wait = [](int)
    {
        framework::Application::Instance().ProcessMessages();
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    };
    return services;
}

} // namespace config
