// The favourite-tabs menu of the window: rebuilt from the sets each time it is offered, as a popup or
// as the tree-view menu, its set entries handed to the commands.
#include "config/FavoriteTabs.h"
#include "fileviews/FileView.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowMenus.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/Menus.h"

namespace mainwindow
{

void TfrmMain::ShowFavoriteTabsMenu(const commands::TMenuPlacement& placement)
{
    pmFavoriteTabs->Items().Clear();
    if (const config::TFavoriteTabsList* favorites = FavoriteTabsList())
        FillMenu(
            pmFavoriteTabs->Items(), favorites->PopulateMenu(1),
            [this](const config::TMenuItemModel& item)
            {
                if (item.handler == config::MenuHandler::Entry)
                    OnFavoriteTabsMenuItemClick(item.tag);
            },
            actionLst);
    framework::Application::Instance().ProcessMessages();
    PopupPlaced(*pmFavoriteTabs, tvmFavoriteTabs, placement, ActiveFrame(), this);
}

void TfrmMain::OnFavoriteTabsMenuItemClick(int32_t tag)
{
    Commands().FavoriteTabsMenuItemClick(tag);
}

} // namespace mainwindow
