// The main menu bar: one menu per command category, in the categories' numbered order, each item a
// built command's action (its caption, picture and the shortcut its hot key gives the action). The
// operation items that the progress part adds stay at the bar's right end.
#include "foundation/StringUtils.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Menus.h"

#include <map>

namespace mainwindow
{

using namespace framework;

void TfrmMain::BuildMainMenu()
{
    const auto categories = foundation::SplitToArray(commands::rsCmdCategoryListInOrder.Text(), ';');
    // A translation may list fewer names.
    const auto english = foundation::SplitToArray(commands::rsCmdCategoryListInOrder.English(), ';');
    // By category number, each in the action list's order.
    std::map<int, std::vector<Action*>> byCategory;
    for (Action* action : actionLst->Actions())
        if (action->Tag() > 0 && commands::IsMainCommandBuilt("cm_" + action->Name().substr(3)))
            byCategory[static_cast<int>(action->Tag())].push_back(action);
    for (const auto& [category, actions] : byCategory)
    {
        const auto index = static_cast<size_t>(category);
        const std::string caption = index < categories.size() ? categories[index]
                                    : index < english.size()  ? english[index]
                                                              : std::to_string(category);
        MenuItem& menu = mnuMain->Add(caption);
        menu.SetName("mnuCategory" + std::to_string(category));
        for (Action* action : actions)
            menu.Add({}).SetAction(action);
    }
}

} // namespace mainwindow
