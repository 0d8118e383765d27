// The window's menus built from the lists' menu models, and shown where a command's placement says.
#pragma once

#include "config/MenuModel.h"
#include "main/commands/MainWindowServices.h"
#include "main/window/TreeViewMenuLogic.h"

#include <functional>

namespace framework
{
class ActionList;
class Control;
class MenuItem;
class PopupMenu;
} // namespace framework
namespace fileviews
{
class TFileView;
}

namespace mainwindow
{

// Builds framework menu items from a menu model; `click` gets every clicked item's model. An item that
// stands for an action gets that action of `actions`, and is left out when there is none.
void FillMenu(framework::MenuItem& parent, const config::TMenuItemModel& model,
              const std::function<void(const config::TMenuItemModel&)>& click,
              framework::ActionList* actions = nullptr);

// The tree view covers the active view at the panel and takes its own size at the mouse; the chosen
// item is clicked. The popup shows at the placement's point.
void PopupPlaced(framework::PopupMenu& menu, TTreeViewMenuMode mode, const commands::TMenuPlacement& placement,
                 fileviews::TFileView* activeView, framework::Control* owner);

} // namespace mainwindow
