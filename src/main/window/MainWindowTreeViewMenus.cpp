// The window's menus that its settings can show as tree-view menus.
#include "fileviews/FileView.h"
#include "main/window/MainWindow.h"
#include "main/window/TreeViewMenu.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/StringList.h"

namespace mainwindow
{

using namespace framework;

void TfrmMain::ShowCommandLineHistory(std::optional<bool> treeView)
{
    if (!edtCommand->IsVisible() || !pnlCommand->IsVisible())
        return;
    if (!treeView.value_or(m_settings->treeViewMenuUseTVMCommandLineHistory))
    {
        edtCommand->SetFocus();
        if (!edtCommand->Items().empty())
            edtCommand->SetDroppedDown(true);
        return;
    }
    rtl::TStringList history;
    for (const std::string& line : edtCommand->Items())
        history.Add(line);
    const Point corner = edtCommand->ClientToScreen({0, 0});
    const fileviews::TFileView* active = ActiveFrame();
    const int height = active ? active->Height() : edtCommand->Height() * 10;
    const std::string chosen = GetUserChoiceFromStrings(history, tvmCommandLineHistory, corner.x, corner.y - height,
                                                        edtCommand->Width(), height);
    if (chosen.empty())
        return;
    edtCommand->SetItemIndex(edtCommand->IndexOf(chosen));
    edtCommand->SetFocus();
}

void TfrmMain::ChooseFromMainMenu(const Rect& bounds)
{
    MenuItem* chosen =
        GetUserChoiceFromMenu(*mnuMain, tvmMainMenu, bounds.left, bounds.top, bounds.Width(), bounds.Height());
    if (!chosen)
        return;
    if (Action* action = chosen->GetAction(); action && action->onExecute)
        action->Execute();
    else
        chosen->Click();
}

} // namespace mainwindow
