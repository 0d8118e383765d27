// The panels' small buttons and what hangs off them: the home, up and root buttons of the tools rows
// and drive bars, middle and right clicks on drive buttons, the equal width of the two drive bars,
// the directory hot-list menu and its actions, the folder-history and view-history menus, and the
// shell folder tree beside the panels, which follows the active panel and opens what is clicked.
#include "config/ColorThemes.h"
#include "config/ConfigKeys.h"
#include "config/DirectoryHotlist.h"
#include "config/MenuModel.h"
#include "config/SettingsUtils.h"
#include "config/SpecialDir.h"
#include "controls/MenuModelMenus.h"
#include "controls/OSFormHelpers.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewHeader.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/DebugLog.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/TextCompare.h"
#include "foundation/UserFolders.h"
#include "main/commands/IFormCommands.h"
#include "main/commands/MainCommands.h"
#include "main/drives/DrivesList.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/HistoryMenusLogic.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowCommandTarget.h"
#include "main/window/MainWindowMenus.h"
#include "main/window/TreeViewMenu.h"
#include "platform/framework/Application.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/ShellTreeView.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Text.h"

#include <windows.h>

#include <memory>

// A header above brings the Win32 names back after the file sources' header undid them.
#undef GetClassName

namespace mainwindow
{

using namespace framework;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;

namespace
{

// Menu tags from this value up stand for special folders, lower ones for hot-list entries: tag
// 0x10003 is special folder 3, tag 3 is hot-list entry 3.
constexpr int32_t kSpecialDirTagBase = 0x10000;

bool KeyHeld(int key)
{
    // The high bit of the returned SHORT is set while the key is down, so a held key reads as a
    // negative number.
    return ::GetKeyState(key) < 0;
}

// Gives a usable reference even when no themes are set in the file views' objects: the static
// defaults stand in. The pointer is looked up on each call, so a later change of themes is picked
// up.
config::TColorThemes& Themes()
{
    static config::TColorThemes s_defaultThemes;
    config::TColorThemes* themes = fileviews::FileViewObjects().colorThemes;
    return themes ? *themes : s_defaultThemes;
}

// Stands in when the environment has no hot list, so the menu can still be built and index checks
// simply fail against an empty list.
config::TDirectoryHotlist& EmptyHotlist()
{
    static config::TDirectoryHotlist s_empty;
    return s_empty;
}

} // namespace

void FillMenu(MenuItem& parent, const config::TMenuItemModel& model,
              const std::function<void(const config::TMenuItemModel&)>& click, ActionList* actions)
{
    // The qualification matters: an unqualified call would find this function itself and recurse.
    controls::FillMenu(parent, model, click, actions);
}

// Shows a filled menu either as a popup or through the tree-view chooser. Both ways end in the
// same item handlers, so callers fill the menu once and needn't know which one was used.
void PopupPlaced(PopupMenu& menu, TTreeViewMenuMode mode, const commands::TMenuPlacement& placement,
                 TFileView* activeView, Control* owner)
{
    if (!placement.useTreeView)
    {
        menu.Popup(placement.point, activeView ? activeView : owner);
        return;
    }
    MenuItem* chosen = nullptr;
    // A request to open at the panel needs a view to measure; without one the chooser is called
    // with no rectangle.
    if (placement.atPanel && activeView)
    {
        const Point corner = activeView->ClientToScreen({0, 0});
        chosen = GetUserChoiceFromMenu(menu, mode, corner.x, corner.y, activeView->Width(), activeView->Height());
    }
    else
    {
        chosen = GetUserChoiceFromMenu(menu, mode);
    }
    // The chooser only returns the item, so its handler is run here. A null result means nothing
    // was chosen and nothing happens.
    if (chosen)
        chosen->Click();
}

// The folder tree of the window: the framework's, its folders in the panels' order of names.
class TShellTreeView final : public ShellTreeView
{
public:
    explicit TShellTreeView(const config::TMainSettings& settings)
        : m_settings(settings)
    {
    }

protected:
    int CompareNames(const std::string& a, const std::string& b) const override
    {
        // The setting is a plain integer and is cast only when it lies in 0 to 2; a stored 5 or -1
        // compares ignoring case.
        const int mode = m_settings.filesViewsSortingCaseSensitivity;
        return foundation::CompareTextByOptions(a, b, m_settings.filesViewsSortingNaturalSorting,
                                                m_settings.filesViewsSortingSpecialSorting,
                                                mode >= 0 && mode <= 2 ? static_cast<foundation::CaseSensitivity>(mode)
                                                                       : foundation::CaseSensitivity::IgnoreCase);
    }

private:
    // Held by reference, so the settings must outlive the tree; changed sorting options count from
    // the next comparison on.
    const config::TMainSettings& m_settings;
};

void TfrmMain::InstallHeaderHooks()
{
    // The hooks are read, changed and written back as a whole, so those set elsewhere survive. The
    // lambdas hold this window, so EndHeaderHooks has to clear them before the window goes.
    fileviews::TFileViewHeaderHooks hooks = fileviews::FileViewHeaderHooks();
    // The header has focused its view, which made its panel the active one.
    hooks.viewHistory = [this](TFileView&) { CommandTable().ExecuteCommand("cm_ViewHistory", {}); };
    hooks.dirHotList = [this](TFileView&) { CommandTable().ExecuteCommand("cm_DirHotList", {"position=cursor"}); };
    fileviews::SetFileViewHeaderHooks(std::move(hooks));
}

void TfrmMain::EndHeaderHooks() noexcept
{
    // Clears just the two hooks that InstallHeaderHooks set and leaves the rest in place. Being
    // noexcept, it ends the program if copying or setting the hooks throws.
    fileviews::TFileViewHeaderHooks hooks = fileviews::FileViewHeaderHooks();
    hooks.viewHistory = nullptr;
    hooks.dirHotList = nullptr;
    fileviews::SetFileViewHeaderHooks(std::move(hooks));
}

// Connects the controls to their handlers. The pointers are used unchecked, so the buttons,
// labels, bars and panels must exist before this is called.
void TfrmMain::InstallPanelButtons()
{
    InstallHeaderHooks();
    // One handler serves all three buttons, as PanelButtonClick tells them apart by caption.
    for (SpeedButton* button : {btnLeftHome, btnLeftUp, btnLeftRoot})
        button->onClick = [this](Control& sender) { btnLeftClick(sender); };
    for (SpeedButton* button : {btnRightHome, btnRightUp, btnRightRoot})
        button->onClick = [this](Control& sender) { btnRightClick(sender); };
    btnLeftDirectoryHotlist->onClick = [this](Control&) { btnLeftDirectoryHotlistClick(); };
    btnRightDirectoryHotlist->onClick = [this](Control&) { btnRightDirectoryHotlistClick(); };
    for (SpeedButton* button : {btnLeftDrive, btnRightDrive})
        button->onMouseUp = [this](Control& sender, const MouseEvent& event) { btnDriveMouseUp(sender, event); };
    for (Label* label : {lblLeftDriveInfo, lblRightDriveInfo})
        label->onDblClick = [this](Control& sender) { lblDriveInfoDblClick(sender); };

    // Drive items run the drives' own executor; the tools-row buttons a bar carries come here.
    dskLeft->onToolButtonClick = [this](toolbar::TLUXToolButton& button) { dskLeftToolButtonClick(button); };
    dskRight->onToolButtonClick = [this](toolbar::TLUXToolButton& button) { dskRightToolButtonClick(button); };
    for (toolbar::TLUXToolBar* bar : {dskLeft, dskRight})
    {
        // Middle clicks are handled on press and right clicks on release; each handler ignores the
        // other buttons.
        bar->onToolButtonMouseDown = [this](toolbar::TLUXToolButton& button, const MouseEvent& event)
        { dskToolButtonMouseDown(button, event); };
        bar->onToolButtonMouseUp = [this](toolbar::TLUXToolButton& button, const MouseEvent& event)
        { dskToolButtonMouseUp(button, event); };
    }
    pnlDisk->onResize = [this](Control&) { pnlDiskResize(); };
    // The middle bar takes its width from its buttons once they are made, after the strip was sized.
    MiddleToolBar->onResize = [this](Control&) { pnlDiskResize(); };
}

void TfrmMain::btnLeftClick(Control& sender)
{
    // The view of the button's own side is passed on, so the button works on that panel even while
    // the other one is active.
    if (TFileView* view = FrameLeft())
        PanelButtonClick(sender, *view);
}

void TfrmMain::btnRightClick(Control& sender)
{
    if (TFileView* view = FrameRight())
        PanelButtonClick(sender, *view);
}

// Picks the action by the button's caption, which lets the tools rows and the drive bars share it.
// Changing one of these captions therefore changes or disables the button.
void TfrmMain::PanelButtonClick(Control& button, TFileView& view)
{
    const std::string& caption = button.Caption();
    // The literal is a single backslash, escaped for C++.
    if (caption == "\\")
    {
        // The root command takes a panel wrapper instead of a bare view, so one is attached for
        // the length of the call.
        TMainFileView panel(*m_commandTarget);
        panel.Attach(&view);
        m_commands->DoChangeDirToRoot(panel);
    }
    else if (caption == "..")
        view.ChangePathToParent(true);
    else if (caption == "~")
        filesources::ChooseFileSystemFileSource(view, foundation::GetUserHomeDir());
    else
        return;
    // Reached only when one of the three captions matched. The panel is found by comparing the
    // view with both sides; a view that is neither leaves the active panel as it was.
    if (m_settings->tabsOptions & config::kTabsActivateOnClick)
    {
        if (&view == FrameLeft())
            SetActiveFrame(0);
        else if (&view == FrameRight())
            SetActiveFrame(1);
    }
}

void TfrmMain::dskLeftToolButtonClick(toolbar::TLUXToolButton& button)
{
    if (TFileView* view = FrameLeft())
        PanelButtonClick(button, *view);
}

void TfrmMain::dskRightToolButtonClick(toolbar::TLUXToolButton& button)
{
    // With the second drive bar off, the right-hand bar serves both panels, so its buttons act on
    // the active one.
    if (TFileView* view = m_settings->layoutDriveBar2 ? FrameRight() : ActiveFrame())
        PanelButtonClick(button, *view);
}

void TfrmMain::dskToolButtonMouseDown(toolbar::TLUXToolButton& button, const MouseEvent& event)
{
    if (event.button != MouseButton::Middle)
        return;
    // The same choice of side as for ordinary clicks: the left bar means the left notebook, and
    // the other bar means the right one or, without a second drive bar, the active one.
    TFileViewNotebook* notebook = button.Parent() == dskLeft    ? LeftNotebook
                                  : m_settings->layoutDriveBar2 ? RightNotebook
                                                                : ActiveNotebook();
    if (!notebook)
        return;
    // The tab has to be made before the click below is sent, or the drive would open in the old
    // tab.
    TMainNotebook target(*m_commandTarget);
    target.Attach(notebook);
    m_commands->DoNewTab(target);
    // The new tab is the notebook's active one: the click switches it, not the old one, to the drive.
    button.Click();
}

void TfrmMain::dskToolButtonMouseUp(toolbar::TLUXToolButton& button, const MouseEvent& event)
{
    // Works for bar buttons as well as the separate drive buttons because the handler reads
    // nothing but the sender's tag and position.
    btnDriveMouseUp(button, event);
}

void TfrmMain::btnDriveMouseUp(Control& sender, const MouseEvent& event)
{
    if (event.button != MouseButton::Right || !DrivesList)
        return;
    // The tag is the drive's index in DrivesList. A button with a negative tag, or one past the
    // end of the list, has no drive and gets no menu: with 4 drives, tags 0 to 3 are accepted.
    const auto index = sender.Tag();
    if (index < 0 || index >= DrivesList->GetCount())
        return;
    // The event's point is relative to the button, while the menu is placed in screen coordinates.
    const Point screen = sender.ClientToScreen(event.point);
    controls::ShowDriveContextMenu(this, *DrivesList->GetItem(static_cast<int>(index)), screen.x, screen.y, {});
}

// Gathers the measurements of the strip, lets DriveBarPanelWidth work out one width, and gives it
// to both halves so that they stay equal.
void TfrmMain::pnlDiskResize()
{
    const config::TMainSettings& s = *m_settings;
    TDriveStrip strip;
    strip.clientWidth = pnlDisk->ClientWidth();
    strip.bothBars = s.layoutDriveBar1 && s.layoutDriveBar2;
    // Panels laid out horizontally lie one above the other, so the flag is the setting reversed.
    strip.sideBySide = !s.layoutHorizontalFilePanels;
    strip.splitterWidth = MainSplitter->Width();
    strip.middleBarVisible = MiddleToolBar->Visible();
    strip.middleBarWidth = MiddleToolBar->Width();
    const int width = DriveBarPanelWidth(strip);
    for (Panel* panel : {pnlDskLeft, pnlDskRight})
    {
        Constraints constraints = panel->GetConstraints();
        // Equal minimum and maximum pin the width: a result of 400 leaves the layout no other
        // width for either half. The constraints are read first so that the height limits are
        // kept.
        constraints.minWidth = width;
        constraints.maxWidth = width;
        panel->SetConstraints(constraints);
    }
    // Inside a layout pass the strip's size has just changed: its halves are arranged again now, as
    // a pass of their own would come too late.
    if (!pnlDisk->IsAlignDisabled())
        LayoutEngine::ArrangeChildren(*pnlDisk);
}

void TfrmMain::lblDriveInfoDblClick(Control& sender)
{
    // The panel is switched before the command runs because the hot-list menu is built from, and
    // acts on, the active panel. Any sender other than the left label counts as the right side.
    if (m_settings->tabsOptions & config::kTabsActivateOnClick)
        SetActiveFrame(&sender == lblLeftDriveInfo ? 0 : 1);
    CommandTable().ExecuteCommand("cm_DirHotList", {"position=cursor"});
}

void TfrmMain::btnLeftDirectoryHotlistClick()
{
    // Activation comes first, since FillHotlistMenu reads the active panel's location and
    // selection. With the option off, the menu still opens at this button but applies to whichever
    // panel is active.
    if (m_settings->tabsOptions & config::kTabsActivateOnClick)
        SetActiveFrame(0);
    ShowHotlistMenu(0);
}

void TfrmMain::btnRightDirectoryHotlistClick()
{
    if (m_settings->tabsOptions & config::kTabsActivateOnClick)
        SetActiveFrame(1);
    ShowHotlistMenu(1);
}

void TfrmMain::ShowHotlistMenu(int32_t panel)
{
    FillHotlistMenu();
    SpeedButton& button = panel == 0 ? *btnLeftDirectoryHotlist : *btnRightDirectoryHotlist;
    Panel& row = panel == 0 ? *pnlLeftTools : *pnlRightTools;
    // The point is in the row's coordinates: a button at left 40 with height 22 gives (40, 22),
    // turned into screen coordinates for the popup.
    pmHotList->Popup(row.ClientToScreen({button.Left(), button.Height()}), &button);
}

void TfrmMain::ShowDirHotList(const commands::TMenuPlacement& placement)
{
    FillHotlistMenu();
    // Waiting messages are handled before the menu opens. The active view is asked for afterwards,
    // so no pointer is carried across them.
    Application::Instance().ProcessMessages();
    PopupPlaced(*pmHotList, tvmHotDirectory, placement, ActiveFrame(), this);
}

// Rebuilds the hot-list menu from the present state: a context is collected, the hot list turns it
// into a model, and the model replaces the old items. It runs before each showing, so the menu
// reflects the current folder and selection.
void TfrmMain::FillHotlistMenu()
{
    const config::TDirectoryHotlist& hotlist = m_environment.hotlist ? *m_environment.hotlist : EmptyHotlist();
    config::HotlistMenuContext context;
    context.iconsInMenus = m_settings->iconsShowInMenusEnabled;
    context.showPathInPopup = m_settings->miscellaneousShowPathInPopup;
    if (TFileView* view = ActiveFrame())
    {
        context.activeLocation = view->GetCurrentLocation();
        // The returned list is owned here and may be null, in which case the context simply has no
        // selected directories.
        if (const std::unique_ptr<filesources::TFiles> directories = view->CloneSelectedOrActiveDirectories())
            for (int i = 0; i < directories->GetCount(); ++i)
                context.selectedDirectories.push_back((*directories)[i]->GetFullPath());
    }
    // Each link may be missing: the hotkey manager, its Main form, the command's hotkey or its
    // shortcuts. The context's shortcut is then left unset; with several shortcuts, the first is
    // used.
    if (hotkeys::THMForm* form = hotkeys::HotMan() ? hotkeys::HotMan()->Forms().Find("Main") : nullptr)
        if (const hotkeys::THotkey* hotkey = form->Hotkeys.FindByCommand("cm_ConfigDirHotList");
            hotkey && !hotkey->Shortcuts.empty())
            context.configurationShortcut = hotkey->Shortcuts.front();
    context.expandPath = [](std::string_view path) { return foundation::ExpandFullPath(path); };
    // The special folders' submenu, the one item the list adds.
    if (config::TSpecialDirList* specialDirs = config::gSpecialDirList())
    {
        // PopulateMenu writes into a parent item, so a temporary one receives the submenu, which
        // is then moved out of it. If nothing was added, the context gets no special folders.
        config::TMenuItemModel holder;
        specialDirs->PopulateMenu(holder, 1);
        if (!holder.items.empty())
            context.specialDirectories = std::move(holder.items.front());
    }
    const config::TMenuItemModel model = hotlist.PopulateMenu(context);

    // Without clearing, every opening would add another copy of the entries.
    pmHotList->Items().Clear();
    FillMenu(pmHotList->Items(), model,
             [this](const config::TMenuItemModel& item)
             {
                 // Tags alone don't tell the two kinds of item apart, so the handler kind decides
                 // whether a tag names an action or a folder.
                 if (item.handler == config::MenuHandler::Extra)
                     HotDirActionSelected(item.tag);
                 else
                     HotDirSelected(item.tag);
             });
}

// Opens what a hot-list tag stands for. Special folders are split off first, then the index is
// checked, then Shift is tested, so Shift has no effect on special folders and wins over Ctrl on
// ordinary entries.
void TfrmMain::HotDirSelected(int32_t tag)
{
    TFileView* active = ActiveFrame();
    if (!active)
        return;
    if (tag >= kSpecialDirTagBase)
    {
        config::TSpecialDirList* specialDirs = config::gSpecialDirList();
        // Tag 0x10002 less the base gives index 2. The list is fetched again and the index
        // checked, as the menu may be older than the list.
        const size_t index = static_cast<size_t>(tag - kSpecialDirTagBase);
        if (specialDirs && index < specialDirs->Count())
            filesources::ChooseFileSource(*active, foundation::ExpandFullPath(specialDirs->GetSpecialDir(index).path));
        return;
    }
    const config::TDirectoryHotlist& hotlist = m_environment.hotlist ? *m_environment.hotlist : EmptyHotlist();
    // The sign is tested before the cast, because a negative tag would turn into a huge unsigned
    // index.
    if (tag < 0 || static_cast<size_t>(tag) >= hotlist.Count())
        return;
    // With Shift the entry opens in the options window's hot-list page instead.
    if (KeyHeld(VK_SHIFT))
    {
        // Entry 4, for example, is sent as "index=4".
        CommandTable().ExecuteCommand("cm_WorkWithDirectoryHotlist",
                                      {"action=directconfig", "index=" + std::to_string(tag)});
        return;
    }
    // The entry is copied so that it stays valid if one of the commands run below changes the hot
    // list.
    const config::THotDir entry = hotlist.GetHotDir(static_cast<size_t>(tag));
    // HotDirSteps turns the entry into an ordered list of sorts, commands and folder changes. Ctrl
    // is read once, before the first step, so letting go of it midway changes nothing.
    for (const THotDirStep& step : HotDirSteps(entry, KeyHeld(VK_CONTROL)))
    {
        switch (step.kind)
        {
        case THotDirStep::Kind::Sort:
        case THotDirStep::Kind::Command:
            CommandTable().ExecuteCommand(step.command, step.parameters);
            break;
        case THotDirStep::Kind::ChangePath:
            // The panel is looked up at each step, not once before the loop, because an earlier
            // command may have switched panels. A missing view skips just this step.
            if (TFileView* view = step.activePanel ? ActiveFrame() : NotActiveFrame())
                filesources::ChooseFileSource(*view, foundation::ExpandFullPath(step.path));
            break;
        }
    }
}

// Turns an action item into parameters for the hot-list command. Both panels must have a view, as
// the parameters are made from both locations.
void TfrmMain::HotDirActionSelected(int32_t tag)
{
    TFileView* active = ActiveFrame();
    TFileView* other = NotActiveFrame();
    if (!active || !other)
        return;
    const std::vector<std::string> parameters =
        HotDirActionParameters(tag, active->GetCurrentLocation(), other->GetCurrentLocation());
    // No parameters means the tag has no action to run.
    if (!parameters.empty())
        CommandTable().ExecuteCommand("cm_WorkWithDirectoryHotlist", parameters);
}

// Fills the folder-history menu without showing it; the callers place it. DirHistoryMenuItems
// decides which indices appear and where a "..." item leads on to the rest.
void TfrmMain::ShowDirHistoryMenu(bool showAll, int startIndex)
{
    pmDirHistory->Items().Clear();
    const config::THistoryList& history = DirectoryHistory();
    // The texts are copied, and the indices of the menu items refer to this copy.
    std::vector<std::string> folders;
    for (const config::THistoryItem& item : history)
        folders.push_back(item.text);
    for (const TDirHistoryItem& entry :
         DirHistoryMenuItems(static_cast<int>(folders.size()), showAll, startIndex, m_settings->dirHistoryCount))
    {
        if (entry.more)
        {
            // Copied for the handler, since the loop's entry is gone by the time the item is
            // clicked.
            const int start = entry.index;
            pmDirHistory->Items().Add("...",
                                      [this, start](MenuItem&)
                                      {
                                          ShowDirHistoryMenu(false, start);
                                          if (TFileView* view = ActiveFrame())
                                              pmDirHistory->Popup(view->ClientToScreen({0, 0}), view);
                                      });
            continue;
        }
        // The handler keeps the folder's text, not its index, so it opens what the user saw even
        // if the history has changed order since.
        const std::string folder = folders[static_cast<size_t>(entry.index)];
        // Only the caption is escaped for the menu; the handler gets the plain path.
        pmDirHistory->Items().Add(config::EscapeMenuCaption(folder),
                                  [this, folder](MenuItem&) { DirHistorySelected(folder); });
    }
}

void TfrmMain::ShowDirHistory(const commands::TMenuPlacement& placement)
{
    // The tree view asks for the whole history at once, whereas the popup is built with showAll
    // false and starts at the newest index, 0.
    ShowDirHistoryMenu(placement.useTreeView, 0);
    Application::Instance().ProcessMessages();
    PopupPlaced(*pmDirHistory, tvmDirHistory, placement, ActiveFrame(), this);
}

void TfrmMain::DirHistorySelected(const std::string& folder)
{
    if (TFileView* view = ActiveFrame())
        filesources::ChooseFileSource(*view, foundation::ExpandFullPath(folder));
}

// Fills and shows the menu of the active view's history: file sources, each with the paths visited
// in it. The from and to positions limit the part shown, and the Earlier and Later items call this
// again with a new limit.
void TfrmMain::ShowViewHistoryMenu(const commands::TMenuPlacement& placement, int fromFileSource, int fromPath,
                                   int toFileSource, int toPath)
{
    TFileView* view = ActiveFrame();
    if (!view)
        return;
    const fileviews::TFileViewHistory& history = view->History();
    TViewHistoryShape shape;
    // Two file sources with 3 and 1 visited paths give the counts {3, 1}.
    for (int i = 0; i < history.Count(); ++i)
        shape.pathCounts.push_back(history.PathsCount(i));
    shape.current = {history.CurrentFileSourceIndex(), history.CurrentPathIndex()};
    // Both lookups hold a reference to the view's history, so they may be used only while the view
    // is known to exist: here, while the items are being built.
    shape.path = [&history](int source, int path) { return history.Path(source, path); };
    shape.address = [&history](int source)
    {
        const filesources::IFileSourceRef fileSource = history.FileSource(source);
        // An entry whose file source is gone gets an empty address.
        return fileSource ? fileSource->GetCurrentAddress() : std::string();
    };

    pmDirHistory->Items().Clear();
    for (const TViewHistoryItem& entry :
         ViewHistoryMenuItems(shape, {fromFileSource, fromPath}, {toFileSource, toPath}))
    {
        const THistoryPosition at = entry.position;
        switch (entry.kind)
        {
        case TViewHistoryItemKind::Earlier:
            // Earlier passes -1, -1 as the start and its own position as the end; Later passes its
            // position as the start and leaves the end to the default arguments.
            pmDirHistory->Items().Add(entry.caption, [this, placement, at](MenuItem&)
                                      { ShowViewHistoryMenu(placement, -1, -1, at.fileSource, at.path); });
            break;
        case TViewHistoryItemKind::Later:
            pmDirHistory->Items().Add(entry.caption, [this, placement, at](MenuItem&)
                                      { ShowViewHistoryMenu(placement, at.fileSource, at.path); });
            break;
        case TViewHistoryItemKind::Separator:
            pmDirHistory->Items().AddSeparator();
            break;
        case TViewHistoryItemKind::Address:
            // An address is a heading for the paths around it, so it is disabled and cannot be
            // chosen.
            pmDirHistory->Items().Add(entry.caption).SetEnabled(false);
            break;
        case TViewHistoryItemKind::Position:
        {
            MenuItem& item =
                pmDirHistory->Items().Add(entry.caption,
                                          [this](MenuItem& clicked)
                                          {
                                              int source = 0;
                                              int path = 0;
                                              // The tag packs the file source and path indices
                                              // into one integer; they are unpacked here and
                                              // applied to the view active at the time of the
                                              // click.
                                              SplitHistoryTag(static_cast<int32_t>(clicked.Tag()), source, path);
                                              if (TFileView* active = ActiveFrame())
                                                  active->GoToHistoryIndex(source, path);
                                          });
            item.SetTag(entry.tag);
            item.SetChecked(entry.checked);
            break;
        }
        }
    }

    // All use of the history must be finished before this call, since serving messages can destroy
    // the view that owns it.
    Application::Instance().ProcessMessages();
    // The view may have gone while messages were served.
    PopupPlaced(*pmDirHistory, tvmViewHistory, placement, ActiveFrame(), this);
}

// Brings the folder tree in line with the settings. The tree is created the first time it is
// wanted and kept when hidden; font, colours and folder are applied on every call that shows it.
void TfrmMain::UpdateShellTree()
{
    const config::TMainSettings& s = *m_settings;
    if (Action* action = actionLst->Find("actTreeView"))
        action->SetChecked(s.layoutSeparateTree);
    TreeSplitter->SetVisible(s.layoutSeparateTree);
    TreePanel->SetVisible(s.layoutSeparateTree);
    if (!s.layoutSeparateTree)
        return;
    // Image size, handlers and row drawing are set only once, at creation, so a later change of
    // icon size does not reach an existing tree here.
    if (!ShellTreeView)
    {
        auto& tree = TreePanel->Add<TShellTreeView>(s);
        tree.SetName("ShellTreeView");
        tree.SetAlign(Align::Client);
        // A right click also selects the folder under it, which ShellTreeViewMouseUp relies on
        // when it reads the tree's path for the context menu.
        tree.SetRightClickSelect(true);
        tree.SetTabStop(true);
        ImageList& images = Make<ImageList>();
        // The size is set before the bitmap is added, so that the list is ready for an icon of
        // that size.
        images.SetSize(s.iconsSize, s.iconsSize);
        if (fileviews::icons::PixMapManager)
            if (const std::unique_ptr<Bitmap> folder = fileviews::icons::PixMapManager->GetFolderIcon(s.iconsSize))
                images.AddBitmap(*folder);
        tree.SetImages(&images);
        tree.SetFolderImageIndex(0);
        tree.onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { ShellTreeViewKeyDown(key, shift); };
        tree.onMouseUp = [this](Control&, const MouseEvent& event) { ShellTreeViewMouseUp(event); };
        tree.onDrawNode = [](TreeView& sender, Canvas& canvas, TreeNodePaint& paint)
        {
            // Nodes that aren't selected keep the control's own drawing.
            if (!paint.selected)
                return;
            // The colours are fetched at each paint, so a change of theme shows at the next
            // redraw.
            const config::TFilePanelColors& colors = Themes().FilePanelColors();
            canvas.FillRect(paint.textRect, static_cast<Color>(colors.CursorColor));
            // With a clear brush the text is drawn without a background of its own over the cursor
            // bar.
            canvas.SetBrushStyle(BrushStyle::Clear);
            canvas.SetTextColor(static_cast<Color>(colors.CursorText));
            // The negative inflation narrows the rectangle by 3 scaled pixels on each side: at 96
            // DPI a width of 100 becomes 94. TextNoPrefix keeps an ampersand in a folder name
            // visible.
            canvas.TextRect(paint.textRect.Inflate(-sender.Scale96(3), 0), paint.node.Text(),
                            TextSingleLine | TextVCenter | TextNoPrefix);
            // Both flags tell the control that this part is done; otherwise its own drawing would
            // cover the cursor colours.
            paint.drawBackground = false;
            paint.drawText = false;
        };
        ShellTreeView = &tree;
        // Must follow the assignment above, because the method does nothing while ShellTreeView is
        // null.
        UpdateTreeHiddenFiles();
    }
    const config::TFilePanelColors& colors = Themes().FilePanelColors();
    Font font;
    config::ApplyFontOptions(s.fonts[config::rvfMain], font);
    font.SetColor(static_cast<Color>(colors.ForeColor));
    ShellTreeView->SetFont(font);
    ShellTreeView->SetColor(static_cast<Color>(colors.BackColor));
    SyncTreeToActivePath();
}

void TfrmMain::UpdateTreeHiddenFiles()
{
    if (ShellTreeView)
        ShellTreeView->SetShowHidden(m_settings->showSystemFiles);
}

void TfrmMain::SyncTreeToActivePath()
{
    // Tag 1 marks a folder change that came from the tree itself. Following it would move the
    // tree's selection in the middle of its own request.
    if (!ShellTreeView || ShellTreeView->Tag() == 1)
        return;
    TFileView* view = ActiveFrame();
    if (!view)
        return;
    const filesources::IFileSourceRef source = view->GetFileSource();
    // Only sources with direct access have paths that exist as folders in the shell. For others,
    // the tree stays where it was.
    if (source && source->GetProperties().Contains(filesources::fspDirectAccess))
        ShellTreeView->SetPath(view->GetCurrentPath());
}

// Opens the tree's selected folder in the active panel, keeping the tag at 1 meanwhile so that
// SyncTreeToActivePath leaves the tree alone.
void TfrmMain::ShellTreeViewSelect()
{
    if (!ShellTreeView)
        return;
    const std::string path = ShellTreeView->Path();
    TFileView* view = ActiveFrame();
    if (path.empty() || !view)
        return;
    ShellTreeView->SetTag(1);
    try
    {
        filesources::ChooseFileSystemFileSource(*view, path);
    }
    catch (...)
    {
        // Reset on failure too: a tag left at 1 would stop the tree from following the panels for
        // good.
        ShellTreeView->SetTag(0);
        throw;
    }
    ShellTreeView->SetTag(0);
}

void TfrmMain::ShellTreeViewKeyDown(std::uint16_t& key, unsigned)
{
    if (key == VK_RETURN)
    {
        ShellTreeViewSelect();
        // Zeroing the key marks it as handled, so the control does not process Enter as well.
        key = 0;
    }
}

void TfrmMain::ShellTreeViewMouseUp(const MouseEvent& event)
{
    if (!ShellTreeView)
        return;
    if (event.button == MouseButton::Right)
    {
        // The delimiter is removed so that the last part is taken as the folder's name:
        // "C:\Docs\Work\" becomes "C:\Docs\Work".
        const std::string path = foundation::StripTrailingDelimiter(ShellTreeView->Path());
        if (path.empty())
            return;
        // Declared outside the try block because the menu below needs it after the file has been
        // read.
        std::unique_ptr<filesources::TFile> file;
        try
        {
            file = filesources::TFileSystemFileSource::CreateFileFromDisk(path);
        }
        catch (const std::exception& error)
        {
            // A folder that went away since the tree read it has no menu.
            foundation::LogDebug("Shell tree: ", error.what());
            return;
        }
        // The list carries the parent folder and its one file is the clicked folder: for
        // "C:\Docs\Work" the list belongs to the Docs folder and holds Work.
        auto files = std::make_unique<filesources::TFiles>(foundation::ExtractDirPart(path));
        files->Add(std::move(file));
        const Point screen = ShellTreeView->ClientToScreen(event.point);
        // The list is moved into the call and must not be used here afterwards.
        controls::ShowContextMenu(this, std::move(files), screen.x, screen.y, false, {});
    }
    else if (event.button == MouseButton::Left)
    {
        // A left click opens the folder on release, by the same route as Enter; other mouse
        // buttons do nothing.
        ShellTreeViewSelect();
    }
}

} // namespace mainwindow
