// The panels' tab rows and what lies between the panels: clicks on tabs (the focus, the tab menu, the
// middle button's close, double clicks), the turn to another tab, the tab menu acting on the tab it was
// opened on, and the splitter dragged by hand with its percentage hint and menu.
#include "config/ConfigKeys.h"
#include "filesources/FileSourceUtil.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/QuickViewPanel.h"
#include "foundation/ResourceStrings.h"
#include "main/commands/MainCommands.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowCommandTarget.h"
#include "main/window/NotebooksLogic.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"

#include <windows.h>

#include <algorithm>

namespace mainwindow
{

using namespace framework;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;
using fileviews::TFileViewPage;

namespace
{

const foundation::ResourceString rsTabOptions{"TfrmMain.miTabOptions.Caption", "Tab options"};

constexpr int kHintMaxWidth = 200;
constexpr int kHintOffsetX = 8;
constexpr int kHintOffsetY = 12;

// Searches depth first, testing an item before its children, so entries inside the tab options
// submenu are found too. With equal names the first in menu order wins. Returns nullptr when
// nothing matches.
MenuItem* FindMenuItem(MenuItem& parent, std::string_view name)
{
    for (MenuItem* item : parent.Items())
    {
        if (item->Name() == name)
            return item;
        if (MenuItem* found = FindMenuItem(*item, name))
            return found;
    }
    return nullptr;
}

// Returns screen coordinates. The struct is zeroed first, so the result never holds uninitialised
// values.
Point CursorPosition()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return {cursor.x, cursor.y};
}

} // namespace

// Needs the menus, action list, splitter and side panels to exist already. It appends without
// clearing, so a second run would double the menu entries.
void TfrmMain::BuildNotebookControls()
{
    MenuItem* submenu = nullptr;
    for (const TTabMenuEntry& entry : kTabMenuEntries)
    {
        // Table order matters: an entry flagged for the submenu lands there only once the
        // submenu's own entry has been passed, otherwise it goes to the top level. Separators
        // follow the same rule.
        MenuItem& parent = entry.submenu && submenu ? *submenu : pmTabMenu->Items();
        if (entry.name.empty())
        {
            parent.AddSeparator();
            continue;
        }
        // Only an entry without an action gets text here.
        MenuItem& item = parent.Add(entry.action.empty() ? rsTabOptions.Str() : std::string());
        item.SetName(std::string(entry.name));
        if (entry.name == kTabOptionsSubmenu)
        {
            submenu = &item;
            continue;
        }
        if (Action* action = actionLst->Find(entry.action))
            item.SetAction(action);
        if (entry.onClickedTab)
            item.onClick = [this](MenuItem& clicked) { mnuTabMenuClick(clicked); };
    }
    // One check mark among the lock states of the tab the menu is opened for.
    for (int32_t state = 0; state < 4; ++state)
        if (MenuItem* item = FindMenuItem(pmTabMenu->Items(), TabLockStateItem(state)))
        {
            // The shared group is what keeps the marks exclusive: PopupTabMenu checks one item and
            // never unchecks the others itself.
            item->SetRadioItem(true);
            item->SetGroupIndex(1);
        }

    for (const TSplitterPercentItem& entry : kSplitterPercentItems)
    {
        MenuItem& item = pmSplitterPercent->Add(std::string(entry.caption),
                                                [this](MenuItem& clicked) { mnuSplitterPercentClick(clicked); });
        // The tag carries the percentage to mnuSplitterPercentClick, so one handler serves the
        // whole menu: an entry with percent 30 ends in DoPanelsSplitterPerPos(30).
        item.SetTag(entry.percent);
    }

    MainSplitter->onMouseDown = [this](Control&, const MouseEvent& event) { MainSplitterMouseDown(event); };
    MainSplitter->onMouseMove = [this](Control&, unsigned, Point point) { MainSplitterMouseMove(point); };
    MainSplitter->onMouseUp = [this](Control&, const MouseEvent& event) { MainSplitterMouseUp(event); };
    MainSplitter->onDblClick = [this](Control&) { MainSplitterDblClick(); };
    pnlLeft->onDblClick = [this](Control& sender) { pnlLeftRightDblClick(sender); };
    pnlRight->onDblClick = [this](Control& sender) { pnlLeftRightDblClick(sender); };
}

// The handlers hold the notebook by reference, and it is that reference which later tells left
// from right. Double clicks share pnlLeftRightDblClick with the side panels.
void TfrmMain::InstallNotebookEvents(TFileViewNotebook& notebook)
{
    // The cast is unchecked, so a notebook wired here may contain only TFileViewPage pages.
    notebook.onCloseTabClicked = [this](Notebook&, NotebookPage& page)
    { NotebookCloseTabClicked(static_cast<TFileViewPage&>(page)); };
    notebook.onMouseDown = [this, &notebook](Control&, const MouseEvent& event) { nbPageMouseDown(notebook, event); };
    notebook.onMouseUp = [this, &notebook](Control&, const MouseEvent& event) { nbPageMouseUp(notebook, event); };
    notebook.onChange = [this, &notebook](Notebook&) { nbPageChanged(notebook); };
    notebook.OnDblClick = [this](TFileViewNotebook& sender) { pnlLeftRightDblClick(sender); };
}

// The event is not examined, so a press of the right or middle button queues the focus step as
// well.
void TfrmMain::nbPageMouseDown(TFileViewNotebook& notebook, const MouseEvent&)
{
    // The framework turns the page and moves the focus after this handler.
    Application::Instance().QueueAsyncCall([this, &notebook] { nbPageAfterMouseDown(notebook); }, &notebook);
}

void TfrmMain::nbPageAfterMouseDown(TFileViewNotebook& notebook)
{
    // Read only now, after the turn, so this is the view of the tab just clicked and not of the
    // one left behind.
    TFileView* clicked = notebook.GetActiveView();
    // Without the second test, any other notebook would be taken for the right panel below.
    if (!clicked || (&notebook != LeftNotebook && &notebook != RightNotebook))
        return;
    const int32_t side = &notebook == LeftNotebook ? 0 : 1;
    // The clicked side (0 left, 1 right), the selected panel and the tab options decide together.
    // FocusSelectedPanel hands the focus back to the active panel, so the tab turns while the user
    // keeps working on the other side.
    switch (TabClickFocus(side, SelectedPanel, m_settings->tabsOptions))
    {
    case TTabClickFocus::FocusClickedPanel:
        if (clicked->CanFocus())
            clicked->SetFocus();
        break;
    case TTabClickFocus::ActivateClickedPanel:
        SetActiveFrame(side);
        break;
    case TTabClickFocus::FocusSelectedPanel:
        if (TFileView* selected = ActiveFrame(); selected && selected->CanFocus())
            selected->SetFocus();
        break;
    }
}

// Handles the tab under the pointer, which need not be the active one; its index is therefore
// passed on instead of being looked up later.
void TfrmMain::nbPageMouseUp(TFileViewNotebook& notebook, const MouseEvent& event)
{
    if (event.button != MouseButton::Right && event.button != MouseButton::Middle)
        return;
    const int index = notebook.IndexOfPageAt(event.point);
    if (index < 0)
        return;
    if (event.button == MouseButton::Right)
        PopupTabMenu(notebook, index, notebook.ClientToScreen(event.point));
    else if (commands::IMainNotebook* target =
                 &notebook == LeftNotebook ? m_commandTarget->LeftNotebook() : m_commandTarget->RightNotebook())
        m_commands->DoCloseTab(*target, index);
}

// The menu remembers its target as a pair: the index in its tag and the notebook as popup
// component. mnuTabMenuClick reads both back and looks the page up again, so no page pointer is
// kept while the menu is open.
void TfrmMain::PopupTabMenu(TFileViewNotebook& notebook, int index, Point screenPoint)
{
    const TFileViewPage* page = notebook.GetPage(index);
    if (!page)
        return;
    if (MenuItem* item = FindMenuItem(pmTabMenu->Items(), TabLockStateItem(page->LockState)))
        item->SetChecked(true);
    pmTabMenu->SetTag(index);
    pmTabMenu->Popup(screenPoint, &notebook);
}

void TfrmMain::nbPageChanged(TFileViewNotebook& notebook)
{
    if (TFileViewPage* page = notebook.GetActivePage())
    {
        // A tab in this lock state is sent to its LockPath each time it is turned to. This comes
        // before the path and caption updates at the end.
        if (page->LockState == fileviews::tlsPathResets)
            if (TFileView* view = page->GetFileView())
                filesources::ChooseFileSource(*view, page->LockPath);
        const int32_t side = &notebook == LeftNotebook ? 0 : 1;
        // Covers a tab turned in the panel that stays unselected. With SelectedPanel 0 and the
        // right notebook changing, side is 1, so the right drive button and the right free space
        // are refreshed here.
        if (side != SelectedPanel && !(m_settings->tabsOptions & config::kTabsActivateOnClick))
        {
            UpdateDriveButton(side == 0 ? *btnLeftDrive : *btnRightDrive, notebook.GetActiveView());
            UpdateFreeSpace(side, true);
        }
    }
    // From here on the steps run even when the notebook has no active page.
    fileviews::QuickViewClose();
    if (Visible())
        UpdateCommandLinePath();
    SyncTreeToActivePath();
    UpdateCaption();
}

void TfrmMain::NotebookCloseTabClicked(TFileViewPage& page)
{
    if (TFileViewNotebook* notebook = page.GetNotebook())
        RemovePage(*notebook, page.PageIndex(), true);
}

void TfrmMain::pnlLeftRightDblClick(Control& sender)
{
    // The pointer and the view's top edge are compared in screen coordinates: with the view
    // starting at y 140, a double click at 120 opens a tab and one at 150 does nothing.
    if (&sender == pnlLeft || &sender == pnlRight)
    {
        TFileViewNotebook* notebook = &sender == pnlLeft ? LeftNotebook : RightNotebook;
        TFileView* view = notebook ? notebook->GetActiveView() : nullptr;
        commands::IMainNotebook* target =
            &sender == pnlLeft ? m_commandTarget->LeftNotebook() : m_commandTarget->RightNotebook();
        // Only on the tab row: the view begins below it.
        if (view && target && CursorPosition().y < view->ClientToScreen({0, 0}).y)
            m_commands->DoNewTab(*target);
        return;
    }
    auto* notebook = dynamic_cast<TFileViewNotebook*>(&sender);
    if (!notebook || (notebook != LeftNotebook && notebook != RightNotebook))
        return;
    commands::IMainNotebook* target =
        notebook == LeftNotebook ? m_commandTarget->LeftNotebook() : m_commandTarget->RightNotebook();
    if (!target)
        return;
    // The handler receives no position, so the notebook supplies the page index; the tab menu
    // below likewise opens at the pointer.
    const int index = notebook->DblClickPageIndex;
    switch (TabDoubleClick(index, m_settings->tabsActionOnDoubleClick))
    {
    case TTabDoubleClick::Nothing:
        break;
    case TTabDoubleClick::NewTab:
        m_commands->DoNewTab(*target);
        break;
    case TTabDoubleClick::CloseTab:
        m_commands->DoCloseTab(*target, index);
        break;
    case TTabDoubleClick::FavoriteTabs:
        CommandTable().ExecuteCommand("cm_LoadFavoriteTabs", {"position=cursor"});
        break;
    case TTabDoubleClick::TabMenu:
        PopupTabMenu(*notebook, index, CursorPosition());
        break;
    }
}

// Acts on the tab the menu was opened for, then neutralises the item's own action. The item's
// name, not its caption, selects the operation.
void TfrmMain::mnuTabMenuClick(MenuItem& item)
{
    Action* action = item.GetAction();
    // If the popup component is not a file view notebook, page and target stay null and the
    // operation is skipped, yet the action is still held back below.
    auto* notebook = dynamic_cast<TFileViewNotebook*>(pmTabMenu->PopupComponent());
    const int index = static_cast<int>(pmTabMenu->Tag());
    TFileViewPage* page = notebook ? notebook->GetPage(index) : nullptr;
    commands::IMainNotebook* target = nullptr;
    if (notebook == LeftNotebook)
        target = m_commandTarget->LeftNotebook();
    else if (notebook == RightNotebook)
        target = m_commandTarget->RightNotebook();
    if (page && target)
    {
        const TTabMenuChoice choice = TabMenuChoice(item.Name());
        switch (choice.action)
        {
        case TTabMenuAction::CloseTab:
            m_commands->DoCloseTab(*target, index);
            break;
        case TTabMenuAction::RenameTab:
            if (commands::IMainFileViewPage* renamed = m_commandTarget->PageOf(page))
                m_commands->DoRenameTab(*renamed);
            break;
        case TTabMenuAction::SetLockState:
            page->SetLockState(static_cast<fileviews::TTabLockState>(choice.lockState));
            break;
        case TTabMenuAction::RunCommand:
            // The notebooks have no name the commands know, so they act as for the active panel.
            if (action)
                CommandTable().ExecuteCommand(TabMenuCommandName(action->Name()), {std::string()});
            break;
        }
    }
    if (!action)
        return;
    // The item's action runs next and would act again, on the active tab: it only puts itself back.
    // Should it not run (disabled meanwhile), the queued call puts it back instead.
    action->onExecute = [this](Action& fired) { mnuTabMenuExecute(fired); };
    // Marks the swap as pending. Whichever comes first, the action firing or the queued call,
    // restores the handler and clears the mark; the queued call then finds no match and does
    // nothing.
    m_tabMenuAction = action;
    Application::Instance().QueueAsyncCall(
        [this, action]
        {
            if (m_tabMenuAction == action)
                mnuTabMenuExecute(*action);
        },
        this);
}

// Restores the regular handler without running the command, which is how this one firing is
// swallowed. The mark is cleared only for this action, so another action's pending swap survives.
void TfrmMain::mnuTabMenuExecute(Action& action)
{
    action.onExecute = [this](Action& fired) { actExecute(fired); };
    if (m_tabMenuAction == &action)
        m_tabMenuAction = nullptr;
}

void TfrmMain::MainSplitterMouseDown(const MouseEvent& event)
{
    if (event.button != MouseButton::Left || SplitterMoving)
        return;
    MainSplitter->SetColor(kColorBlack);
    // The grab point inside the splitter; MainSplitterMouseMove passes it on with each new pointer
    // position.
    SplitterMouseDownX = event.point.x;
    SplitterMouseDownY = event.point.y;
    SplitterMoving = true;
}

// Dragging moves only the bar and updates the percentage; the left panel is resized in
// MainSplitterMouseUp. Stacked panels use the vertical axis, side by side panels the horizontal
// one.
void TfrmMain::MainSplitterMouseMove(Point point)
{
    if (!SplitterMoving)
        return;
    const bool stacked = m_settings->layoutHorizontalFilePanels;
    const std::optional<int> moved = stacked ? SplitterDragPosition(point.y, SplitterMouseDownY, MainSplitter->Top(),
                                                                    MainSplitter->Height(), pnlNotebooks->Height())
                                             : SplitterDragPosition(point.x, SplitterMouseDownX, MainSplitter->Left(),
                                                                    MainSplitter->Width(), pnlNotebooks->Width());
    if (!moved)
        return;
    if (stacked)
        MainSplitter->SetTop(*moved);
    else
        MainSplitter->SetLeft(*moved);

    // It paints in the hint colours by itself.
    if (!SplitterHintWindow)
        SplitterHintWindow = std::make_unique<HintWindow>();
    // The middle toolbar counts with its extent along the drag axis, and with 0 while hidden.
    const int middleBar = MiddleToolBar->Visible() ? (stacked ? MiddleToolBar->Height() : MiddleToolBar->Width()) : 0;
    // Without a result the previous percentage stays and is what the hint shows.
    if (const std::optional<double> percent =
            stacked ? SplitterPercent(*moved, pnlNotebooks->Height(), MainSplitter->Height(), middleBar)
                    : SplitterPercent(*moved, pnlNotebooks->Width(), MainSplitter->Width(), middleBar))
        PanelsSplitterPercent = *percent;
    const std::string hint = SplitterHintText(PanelsSplitterPercent);
    const Size size = SplitterHintWindow->CalcHintRect(kHintMaxWidth, hint, Dpi());
    const Point cursor = CursorPosition();
    // With the pointer at (500, 300) and a computed width of 260, the hint appears at (508, 312),
    // 200 wide.
    SplitterHintWindow->ActivateHint(Rect::FromBounds(cursor.x + kHintOffsetX, cursor.y + kHintOffsetY,
                                                      std::min(size.width, kHintMaxWidth), size.height),
                                     hint);
}

void TfrmMain::MainSplitterMouseUp(const MouseEvent&)
{
    // Done before the SplitterMoving test, because MainSplitterDblClick ends a drag without
    // removing the hint.
    if (SplitterHintWindow)
    {
        SplitterHintWindow->HideHint();
        SplitterHintWindow.reset();
    }
    if (!SplitterMoving)
        return;
    MainSplitter->SetColor(kColorDefault);
    SplitterMoving = false;
    if (ResizingFilePanels)
        return;
    // The flag is up only while the size is set, so a nested call returns early. A bar whose Left
    // is 400 makes pnlLeft 400 wide.
    ResizingFilePanels = true;
    if (m_settings->layoutHorizontalFilePanels)
        pnlLeft->SetHeight(MainSplitter->Top());
    else
        pnlLeft->SetWidth(MainSplitter->Left());
    ResizingFilePanels = false;
}

void TfrmMain::MainSplitterDblClick()
{
    // Ends the drag that a press of the double click may have begun; otherwise the following mouse
    // up would size the panel from the bar and could override the even split.
    SplitterMoving = false;
    MainSplitter->SetColor(kColorDefault);
    m_commands->DoPanelsSplitterPerPos(50);
}

void TfrmMain::mnuSplitterPercentClick(MenuItem& item)
{
    m_commands->DoPanelsSplitterPerPos(static_cast<int>(item.Tag()));
}

} // namespace mainwindow
