// The main window's navigation and panel commands: moving the cursor and searching through the
// active view's own commands, showing one panel's place in the other, swapping the panels, the drives
// list, the window's state and the main tool bar.
#include "main/commands/MainCommands.h"

namespace commands
{
namespace
{

// A missing notebook, active page or view comes back as null, so callers test the result once
// instead of checking each step.
IMainFileView* ActiveViewOf(const IMainNotebook* notebook)
{
    const IMainFileViewPage* page = notebook != nullptr ? notebook->ActivePage() : nullptr;
    return page != nullptr ? page->FileView() : nullptr;
}

// A value that is not Left maps to Left, so the result is one of the two real sides.
TFilePanelSelect OtherSide(TFilePanelSelect side)
{
    return side == TFilePanelSelect::Left ? TFilePanelSelect::Right : TFilePanelSelect::Left;
}

// Accepts null, so the result of ActiveViewOf can be passed straight in. The view is asked first
// because SetFocus is meant for a view that can take the focus at that moment.
void FocusIfPossible(IMainFileView* view)
{
    if (view != nullptr && view->CanFocus())
        view->SetFocus();
}

} // namespace

// The command travels by name, and the view looks it up among its own commands. The strings below
// must therefore match the view's command names exactly; the compiler can't check them.
void TMainCommands::ForwardToActiveView(std::string_view command, const TCommandParams& params)
{
    m_mainWindow.ActiveFrame().ExecuteCommand(command, params);
}

// Like the other five cursor moves below, this one sends an empty parameter list, so whatever a
// button or hot key supplied is dropped here. The search, filter, open, rename and context menu
// commands pass theirs on unchanged.
void TMainCommands::cm_GoToFirstEntry(const TCommandParams&)
{
    ForwardToActiveView("cm_GoToFirstEntry", {});
}

void TMainCommands::cm_GoToLastEntry(const TCommandParams&)
{
    ForwardToActiveView("cm_GoToLastEntry", {});
}

void TMainCommands::cm_GoToFirstFile(const TCommandParams&)
{
    ForwardToActiveView("cm_GoToFirstFile", {});
}

void TMainCommands::cm_GoToLastFile(const TCommandParams&)
{
    ForwardToActiveView("cm_GoToLastFile", {});
}

void TMainCommands::cm_GoToNextEntry(const TCommandParams&)
{
    ForwardToActiveView("cm_GoToNextEntry", {});
}

void TMainCommands::cm_GoToPrevEntry(const TCommandParams&)
{
    ForwardToActiveView("cm_GoToPrevEntry", {});
}

void TMainCommands::cm_QuickSearch(const TCommandParams& params)
{
    ForwardToActiveView("cm_QuickSearch", params);
}

// The active view acts on the file under the cursor as Enter does: up, into, open or run.
void TMainCommands::cm_Open(const TCommandParams& params)
{
    ForwardToActiveView("cm_Open", params);
}

void TMainCommands::cm_QuickFilter(const TCommandParams& params)
{
    ForwardToActiveView("cm_QuickFilter", params);
}

// F2: the active view renames the file under the cursor in place.
void TMainCommands::cm_RenameOnly(const TCommandParams& params)
{
    ForwardToActiveView("cm_RenameOnly", params);
}

void TMainCommands::cm_ContextMenu(const TCommandParams& params)
{
    ForwardToActiveView("cm_ContextMenu", params);
}

// `from` names the panel whose cursor entry is used; the opposite panel shows it. Both panels need
// an active view, otherwise nothing happens.
void TMainCommands::TransferBetweenPanels(TFilePanelSelect from)
{
    const bool fromLeft = from == TFilePanelSelect::Left;
    IMainFileView* source = ActiveViewOf(fromLeft ? m_mainWindow.LeftNotebook() : m_mainWindow.RightNotebook());
    IMainFileView* target = ActiveViewOf(fromLeft ? m_mainWindow.RightNotebook() : m_mainWindow.LeftNotebook());
    if (source == nullptr || target == nullptr)
        return;
    // The last argument tells whether the source is also the selected panel. Transferring from the
    // right while the left is selected passes false.
    ShowCursorTargetInPanel(*source, *target, m_mainWindow.SelectedPanel() == from);
}

// The command is named after the destination and the helper takes the origin, hence the opposite
// side here and in cm_TransferRight.
void TMainCommands::cm_TransferLeft(const TCommandParams&)
{
    TransferBetweenPanels(TFilePanelSelect::Right);
}

void TMainCommands::cm_TransferRight(const TCommandParams&)
{
    TransferBetweenPanels(TFilePanelSelect::Left);
}

// Works from whichever panel is active, unlike the two fixed-side commands below, and leaves the
// focus alone because the active panel's own view is not replaced.
void TMainCommands::cm_TargetEqualSource(const TCommandParams&)
{
    if (IMainNotebook* target = m_mainWindow.NotActiveNotebook())
        DoCopyViewIntoNotebook(m_mainWindow.ActiveFrame(), *target);
}

// The sides are fixed by `from`, whichever panel is selected, so the copy can land in the panel
// the user is working in.
void TMainCommands::CopyViewBetweenPanels(TFilePanelSelect from)
{
    const bool fromLeft = from == TFilePanelSelect::Left;
    const IMainFileView* source = ActiveViewOf(fromLeft ? m_mainWindow.LeftNotebook() : m_mainWindow.RightNotebook());
    IMainNotebook* target = fromLeft ? m_mainWindow.RightNotebook() : m_mainWindow.LeftNotebook();
    if (source == nullptr || target == nullptr)
        return;
    DoCopyViewIntoNotebook(*source, *target);
    // If the copy landed in the selected panel, the view that had the focus may have been
    // replaced. Example: cm_LeftEqualRight with the left panel selected has `from` Right,
    // OtherSide gives Left, and the left panel's view is fetched again and focused.
    if (m_mainWindow.SelectedPanel() == OtherSide(from))
        FocusIfPossible(ActiveViewOf(target));
}

void TMainCommands::cm_LeftEqualRight(const TCommandParams&)
{
    CopyViewBetweenPanels(TFilePanelSelect::Right);
}

void TMainCommands::cm_RightEqualLeft(const TCommandParams&)
{
    CopyViewBetweenPanels(TFilePanelSelect::Left);
}

// Swaps the active tabs' views by cloning each into the other notebook. Every condition that
// refuses the swap up front is tested before the first change, so a refused swap leaves both
// panels and the quick view as they were.
void TMainCommands::cm_Exchange(const TCommandParams&)
{
    IMainNotebook* activeNotebook = m_mainWindow.ActiveNotebook();
    IMainNotebook* otherNotebook = m_mainWindow.NotActiveNotebook();
    if (activeNotebook == nullptr || otherNotebook == nullptr)
        return;
    IMainFileViewPage* activePage = activeNotebook->ActivePage();
    IMainFileViewPage* otherPage = otherNotebook->ActivePage();
    if (activePage == nullptr || otherPage == nullptr || activePage->FileView() == nullptr ||
        otherPage->FileView() == nullptr)
        return;
    const TTabLockState activeLock = activePage->LockState();
    const TTabLockState otherLock = otherPage->LockState();
    // One path-locked tab on either side is enough to refuse, since a swap has to change both.
    if (activeLock == TTabLockState::PathLocked || otherLock == TTabLockState::PathLocked)
        return;
    if (m_mainWindow.IsQuickViewShown())
        m_mainWindow.QuickViewClose();

    // A page that opens folders in new tabs keeps its tab and view; any other page lets its view go
    // before the view is replaced, so that it can still be cloned into the other panel. Both former
    // views live until both clones exist.
    std::unique_ptr<IMainDetachedFileView> heldActive;
    // Points at the view to clone into the other panel. It stays with the page when the tab is
    // kept; otherwise it is redirected to the detached view that heldActive owns.
    const IMainFileView* formerActive = activePage->FileView();
    if (activeLock != TTabLockState::DirsInNewTab)
    {
        heldActive = activePage->TakeFileView();
        // Nothing has been cloned yet, so giving up here can't leave both panels showing the same
        // view.
        if (!heldActive)
            return;
        formerActive = heldActive.get();
    }
    // The active notebook is filled first. From here on activePage->FileView() may be the new
    // clone, which is why the second copy goes through formerActive.
    DoCopyViewIntoNotebook(*otherPage->FileView(), *activeNotebook);

    // Its clone exists already: a page that can't let the view go just frees it when it is replaced.
    std::unique_ptr<IMainDetachedFileView> heldOther;
    if (otherLock != TTabLockState::DirsInNewTab)
        heldOther = otherPage->TakeFileView();
    DoCopyViewIntoNotebook(*formerActive, *otherNotebook);

    // Not before this point: formerActive may point into heldActive, and the second copy has just
    // read from it.
    heldActive.reset();
    heldOther.reset();
    // The active frame is asked for again because the view that was active at the start may have
    // been replaced.
    FocusIfPossible(&m_mainWindow.ActiveFrame());
    m_mainWindow.UpdateDriveButtons(OtherSide(m_mainWindow.SelectedPanel()));
}

// Follows the selection, while the next two commands name their side whatever is selected.
void TMainCommands::cm_SrcOpenDrives(const TCommandParams&)
{
    m_mainWindow.ShowDrivesList(m_mainWindow.SelectedPanel());
}

void TMainCommands::cm_LeftOpenDrives(const TCommandParams&)
{
    m_mainWindow.ShowDrivesList(TFilePanelSelect::Left);
}

void TMainCommands::cm_RightOpenDrives(const TCommandParams&)
{
    m_mainWindow.ShowDrivesList(TFilePanelSelect::Right);
}

void TMainCommands::cm_Minimize(const TCommandParams&)
{
    m_mainWindow.MinimizeMainWindow();
}

void TMainCommands::cm_Exit(const TCommandParams&)
{
    m_mainWindow.CloseMainWindow();
}

void TMainCommands::cm_ClearLogWindow(const TCommandParams&)
{
    m_mainWindow.ClearLogWindow();
}

// Without parameters the bar's visibility is toggled. With parameters the current state is the
// starting point and they are applied in order, each to the result of the one before.
void TMainCommands::cm_ShowButtonMenu(const TCommandParams& params)
{
    const bool setting = m_mainWindow.MainToolBarShown();
    bool wanted = params.empty() ? !setting : setting;
    bool treeView = false;
    for (const std::string& param : params)
    {
        bool value = false;
        if (GetParamBoolValue(param, "toolbar", value))
            wanted = value;
        else if (GetParamBoolValue(param, "treeview", value))
            treeView = value;
        else
            wanted = !wanted;
    }
    // The tree view request returns before `wanted` is looked at, so the bar's visibility stays as
    // it is even if "toolbar" was given too. A choice of neither kind, or one without its entry,
    // does nothing.
    if (treeView)
    {
        const TToolBarChoice choice = m_mainWindow.GetUserChoiceFromMainToolBar(GetTreeViewMenuBounds());
        if (choice.kind == TToolBarChoiceKind::MenuEntry && choice.menuEntry != nullptr)
            m_mainWindow.ClickMenuEntry(*choice.menuEntry);
        else if (choice.kind == TToolBarChoiceKind::ToolItem && choice.toolItem != nullptr)
            m_mainWindow.ExecuteMainToolBarItem(*choice.toolItem);
        return;
    }
    // The setting is stored and the window laid out again for a real change alone.
    if (wanted == setting)
        return;
    m_mainWindow.StoreMainToolBarShown(wanted);
    m_mainWindow.UpdateWindowView();
}

// The parameters may come in either order, and a repeated name takes its last value. Other
// parameters are ignored.
void TMainCommands::cm_ExecuteToolbarItem(const TCommandParams& params)
{
    std::string itemId;
    std::string barId;
    // Flags tell a missing parameter from an empty one: an empty ToolItemID is still passed on, a
    // missing one ends the command.
    bool hasItem = false;
    bool hasBar = false;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "ToolItemID", value))
        {
            itemId = std::move(value);
            hasItem = true;
        }
        else if (GetParamValue(param, "ToolBarID", value))
        {
            barId = std::move(value);
            hasBar = true;
        }
    }
    if (!hasItem)
        return;
    // No ToolBarID means the main bar. An ID that is neither of the two known ones ends the
    // command, so that the item is not looked for in the wrong bar.
    TToolBarSelect bar = TToolBarSelect::Main;
    if (hasBar && barId == "TfrmOptionsToolbarMiddle")
        bar = TToolBarSelect::Middle;
    else if (hasBar && barId != "TfrmOptionsToolbar")
        return;
    m_mainWindow.ClickToolBarItem(bar, itemId);
}

} // namespace commands
