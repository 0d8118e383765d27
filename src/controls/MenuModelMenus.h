// Menus from menu models: the configuration's portable descriptions of menus (the hot list's, the
// special folders') made into framework menu items.
#pragma once

#include "config/MenuModel.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Menus.h"

#include <functional>

namespace controls
{

// Builds framework menu items from a menu model; `click` gets every clicked item's model. An item that
// stands for an action gets that action of `actions`, and is left out when there is none.
void FillMenu(framework::MenuItem& parent, const config::TMenuItemModel& model,
              const std::function<void(const config::TMenuItemModel&)>& click,
              framework::ActionList* actions = nullptr);

// The special folders' menu of a path edit at the mouse: a choice writes into `edit` (its folder
// part, with `folder` the whole text). Nothing without the global special-folder list.
void ShowPathHelperMenu(framework::PopupMenu& menu, framework::Control& edit, bool folder, framework::Control& owner);

} // namespace controls
