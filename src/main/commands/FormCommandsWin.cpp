/*
 * Extends the plain cloning of an action with a menu item, so that a menu entry and the cloned
 * action work as one.
 */
#include "main/commands/FormCommands.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Menus.h"

namespace commands
{

framework::Action& CloneAction(const framework::Action& source, framework::ActionList& actionList,
                               framework::MenuItem* parentMenu, int menuIndex)
{
    framework::Action& action = CloneAction(source, actionList);
    // Without a menu the result is the same as that of the two-argument form.
    if (parentMenu == nullptr)
        return action;
    // The item is made without a text of its own; the action is attached next.
    framework::MenuItem& item = parentMenu->Add(std::string());
    item.SetAction(&action);
    // Add has already put the item into the menu, so a negative index needs nothing more.
    if (menuIndex >= 0)
        parentMenu->Insert(static_cast<size_t>(menuIndex), item);
    return action;
}

} // namespace commands
