// The window's menus that its settings can show as tree-view menus.
#include "controls/ShowMsg.h"
#include "fileviews/FileView.h"
#include "foundation/ResourceStrings.h"
#include "main/window/MainWindow.h"
#include "main/window/TreeViewMenu.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/StringList.h"

namespace mainwindow
{

using namespace framework;

namespace
{
const foundation::ResourceString rsMsgCommandLineHidden{
    "ulng.rsmsgcommandlinehidden", "The command line is hidden: Configuration > Options > Layout shows it."};
const foundation::ResourceString rsMsgCommandLineHistoryEmpty{"ulng.rsmsgcommandlinehistoryempty",
                                                              "The command line history is empty."};
} // namespace

// An explicit treeView value wins over the setting, which decides only when the caller passes
// none.
void TfrmMain::ShowCommandLineHistory(std::optional<bool> treeView)
{
    // A command that shows nothing says why.
    if (!edtCommand->IsVisible() || !pnlCommand->IsVisible())
    {
        controls::MsgOK(rsMsgCommandLineHidden.Str());
        return;
    }
    // The focus goes to the command line before the message, so the user can type there once it is
    // closed.
    if (edtCommand->Items().empty())
    {
        edtCommand->SetFocus();
        controls::MsgOK(rsMsgCommandLineHistoryEmpty.Str());
        return;
    }
    if (!treeView.value_or(m_settings->treeViewMenuUseTVMCommandLineHistory))
    {
        edtCommand->SetFocus();
        edtCommand->SetDroppedDown(true);
        return;
    }
    rtl::TStringList history;
    for (const std::string& line : edtCommand->Items())
        history.Add(line);
    // The list opens above the command line and ends at its top edge: with the line at y 900 and a
    // panel 600 high it starts at 300. Without an active panel, ten times the line's own height is
    // used.
    const Point corner = edtCommand->ClientToScreen({0, 0});
    const fileviews::TFileView* active = ActiveFrame();
    const int height = active ? active->Height() : edtCommand->Height() * 10;
    const std::string chosen = GetUserChoiceFromStrings(history, tvmCommandLineHistory, corner.x, corner.y - height,
                                                        edtCommand->Width(), height);
    // An empty answer means nothing was chosen, and the command line stays as it was.
    if (chosen.empty())
        return;
    // The chosen line is only selected; nothing here runs it.
    edtCommand->SetItemIndex(edtCommand->IndexOf(chosen));
    edtCommand->SetFocus();
}

void TfrmMain::ChooseFromMainMenu(const Rect& bounds)
{
    MenuItem* chosen =
        GetUserChoiceFromMenu(*mnuMain, tvmMainMenu, bounds.left, bounds.top, bounds.Width(), bounds.Height());
    if (!chosen)
        return;
    // An action is executed directly only if it has a handler. Otherwise the item's own click
    // handler must do the work.
    if (Action* action = chosen->GetAction(); action && action->onExecute)
        action->Execute();
    else
        chosen->Click();
}

} // namespace mainwindow
