// What the main window's commands use of the file panels and the main window, as interfaces the
// main window implements, so that the commands run without a window under the sanitizers.
#pragma once

#include "digests/Hash.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperationKinds.h"
#include "fileviews/FileSorting.h"
#include "main/commands/IFormCommands.h"
#include "platform/framework/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{
class TFileSourceOperation;
}
namespace framework
{
class MenuItem;
}
namespace toolbar
{
class TLUXToolItem;
}
namespace fileviews
{
class TPanelColumnsClass;
}

namespace config
{
class IConfigFiles;
class IFavoriteTabsHost;
class TFavoriteTabsList;
} // namespace config

namespace commands
{

class IMainFileViewPage;

// The view classes a page can hold; None where a page remembers no class.
enum class TFileViewKind
{
    None,
    Columns,
    Brief,
    Thumbnails,
};

// A file panel's view as the commands see it.
class IMainFileView
{
public:
    virtual filesources::IFileSourceRef GetFileSource() const = 0;
    virtual std::string GetCurrentPath() const = 0;
    // The file under the cursor, ".." included; null when there is none.
    virtual std::unique_ptr<filesources::TFile> CloneActiveFile() const = 0;
    // The selection, or the file under the cursor when nothing is selected; never "..".
    virtual std::unique_ptr<filesources::TFiles> CloneSelectedOrActiveFiles() const = 0;
    virtual void SetCurrentPath(std::string_view path) = 0;
    // Puts the cursor on the name now or when the list arrives.
    virtual void SetActiveFile(std::string_view name) = 0;
    // Leaves the view's sources and shows the local file system at `path`.
    virtual void ChooseFileSystemFileSource(std::string_view path) = 0;
    // Enters `fileSource` at `path` on top of the view's sources.
    virtual void AddFileSource(const filesources::IFileSourceRef& fileSource, std::string_view path) = 0;
    // Shows `path`, choosing the source that serves it (a local folder, an archive, a plug-in's root).
    virtual void ChooseFileSource(std::string_view path) = 0;
    // Opens the file as an archive or through a plug-in in this view; false when neither takes it.
    virtual bool ChooseArchiveOrPlugin(const filesources::IFileSourceRef& fileSource,
                                       const filesources::TFile& file) = 0;
    virtual bool CanFocus() const = 0;
    virtual void SetFocus() = 0;

    // The notebook page that holds the view; null for none.
    virtual IMainFileViewPage* NotebookPage() const { return nullptr; }
    virtual fileviews::TFileSortings GetSorting() const { return {}; }
    virtual void SetSorting(const fileviews::TFileSortings&) {}
    // Lists the view's files anew as after a change of its file source (an option that filters or
    // shows them changed).
    virtual void AfterChangeFileSource() {}

    // View modes, tabs and sorting.
    virtual TFileViewKind ViewKind() const { return TFileViewKind::None; }
    // A columns view's column set; empty for others.
    virtual std::string ColumnSetName() const { return {}; }
    // A columns view switches to the set only when one of that name exists.
    virtual void SetColumnSet(std::string_view /*name*/) {}
    // A columns view shows a copy of this set of its own (a fed duplicate search).
    virtual void SetPrivateColumnSet(const fileviews::TPanelColumnsClass& /*set*/) {}
    virtual bool FlatView() const { return false; }
    virtual void SetFlatView(bool /*flat*/) {}
    virtual void Reload() {}
    // The sizes of every displayed folder but "..", counted in the background into the size column;
    // nothing while the file list is still loading.
    virtual void CalculateSpaceOfAllDirectories() {}
    // Goes up a level; at the root of a source that lies on another, `allowChangingFileSource` leaves it.
    virtual void ChangePathToParent(bool /*allowChangingFileSource*/) {}
    // The selected files only, never the file under the cursor; null for none.
    virtual std::unique_ptr<filesources::TFiles> CloneSelectedFiles() const { return nullptr; }
    virtual bool Focused() const { return false; }
    // Opens the file as an archive chosen by its name alone; false when none takes it.
    virtual bool ChooseArchive(const filesources::TFile& /*file*/) { return false; }

    // Archive and open commands.
    // Enters the folder (or the link's folder) under the cursor.
    virtual void ChangePathToChild(const filesources::TFile& /*file*/) {}
    // Opens the file as an archive, asking the archivers by content when none claims its name; false
    // when none takes it.
    virtual bool OpenArchiveProbingContent(const filesources::TFile& /*file*/) { return false; }

    // Hot list, history and menu commands.
    // The path with the address of a remote source in front, as the hot list stores places.
    virtual std::string GetCurrentLocation() const { return GetCurrentPath(); }
    // A step back or forward in the view's history of visited paths.
    virtual void GoToPrevHistory() {}
    virtual void GoToNextHistory() {}

    // Marking and selection commands.
    // Mode 0 selects, 1 unselects, 2 inverts every entry but ".." whose attributes pass `pattern`
    // (none: the default wanted attribute).
    virtual void MarkFilesWithAttributes(int /*mode*/, const std::optional<std::string>& /*pattern*/) {}
    // Options left unset take the settings'; the attribute pattern likewise (a ">name" mask ignores it).
    virtual void MarkGroup(std::string_view /*mask*/, bool /*select*/, std::optional<bool> /*caseSensitive*/,
                           std::optional<bool> /*ignoreAccents*/, std::optional<bool> /*windowsInterpretation*/,
                           const std::optional<std::string>& /*pattern*/)
    {
    }
    // The mask dialog first; nothing for an empty view or Cancel.
    virtual void MarkGroupWithDialog(bool /*select*/, std::optional<bool> /*caseSensitive*/,
                                     std::optional<bool> /*ignoreAccents*/,
                                     std::optional<bool> /*windowsInterpretation*/,
                                     const std::optional<std::string>& /*pattern*/)
    {
    }
    virtual void MarkCurrentName(bool /*select*/) {}
    virtual void MarkCurrentNameExt(bool /*select*/) {}
    virtual void MarkCurrentExtension(bool /*select*/) {}
    virtual void MarkCurrentPath(bool /*select*/) {}
    virtual void SaveSelection() {}
    virtual void RestoreSelection() {}
    // An empty name asks with the save or open dialog.
    virtual void SaveSelectionToFile(const std::string& /*fileName*/) {}
    virtual void LoadSelectionFromFile(const std::string& /*fileName*/) {}
    virtual void LoadSelectionFromClipboard() {}
    // A columns view showing the results of a duplicate search, and its selection dialog.
    virtual bool ShowsDuplicates() const { return false; }
    virtual void ShowSelectDuplicates() {}
    // The displayed entries but "..", in display order, as the directory compare reads them.
    struct TCompareEntry
    {
        std::string name;
        bool directory = false; // a directory or a link to one
        double modificationTime = 0;
        int key = 0; // the view's own position of the entry
    };
    virtual std::vector<TCompareEntry> CompareEntries() const { return {}; }
    // Marks an entry CompareEntries gave, without repainting; never "..".
    virtual void MarkCompareEntry(const TCompareEntry& /*entry*/, bool /*select*/) {}
    // Repaints after MarkCompareEntry, telling the selection's listeners once.
    virtual void SelectionMarked() {}
    // The current path in the file system under the source (a plug-in's real folder, say).
    virtual std::string GetCurrentRealPath() const { return GetCurrentPath(); }

    // View and edit commands.
    // The files the view shows, in display order, ".." left out; null for none.
    virtual std::unique_ptr<filesources::TFiles> CloneDisplayedFiles() const { return nullptr; }

    // Navigation and panel commands.

    // Runs a command of the view's own command table.
    virtual TCommandExecResult ExecuteCommand(std::string_view /*command*/, const TCommandParams& /*params*/)
    {
        return cerNotFound;
    }

protected:
    virtual ~IMainFileView() = default;
};

// A view taken out of its page's ownership: it lives, and can be cloned, until this object goes,
// whatever the page shows meanwhile.
class IMainDetachedFileView : public IMainFileView
{
public:
    ~IMainDetachedFileView() override = default;
};

// A page's lock state, as the tabs store it.
enum class TTabLockState : int
{
    Normal = 0,
    PathLocked = 1,
    PathResets = 2,
    DirsInNewTab = 3,
};

// A notebook page of a file panel.
class IMainFileViewPage
{
public:
    // Null while the page holds no view.
    virtual IMainFileView* FileView() const = 0;
    virtual TTabLockState LockState() const = 0;
    virtual void SetLockState(TTabLockState lockState) = 0;
    // The folder a locked page keeps or returns to.
    virtual std::string LockPath() const = 0;
    // The title the user gave the tab; empty for none.
    virtual std::string PermanentTitle() const = 0;
    virtual void SetPermanentTitle(std::string_view title) = 0;
    // The title the tab shows now: the permanent title, else the one made from the path (without the
    // lock mark).
    virtual std::string CurrentTitle() const = 0;
    virtual void MakeActive() = 0;
    // The page's view goes (freed if the page still owns it) and a clone of `view` made for this page
    // takes its place.
    virtual void SetFileViewCloneOf(const IMainFileView& view) = 0;

    // View modes, tabs and sorting.
    // The page's view goes and a clone of `view` of the given class takes its place; a columns view
    // gets `columnSet` (empty: the default set).
    virtual void SetFileViewCloneAs(const IMainFileView& /*view*/, TFileViewKind /*kind*/,
                                    std::string_view /*columnSet*/)
    {
    }
    // What a thumbnails view replaced, so that toggling back restores it.
    virtual TFileViewKind BackupViewKind() const { return TFileViewKind::None; }
    virtual void SetBackupViewKind(TFileViewKind) {}
    virtual std::string BackupColumnSet() const { return {}; }
    virtual void SetBackupColumnSet(std::string_view) {}
    // The caption of the tab, with the lock mark ("*" first) where the tab options show it.
    virtual std::string Caption() const { return CurrentTitle(); }

    // Navigation and panel commands.

    // The page no longer frees its view when the view is replaced; the view stays shown until then.
    // Null when the page has no view or can't let it go.
    virtual std::unique_ptr<IMainDetachedFileView> TakeFileView() { return nullptr; }

protected:
    virtual ~IMainFileViewPage() = default;
};

// The tabs of one file panel.
class IMainNotebook
{
public:
    virtual int PageCount() const = 0;
    virtual int ActivePageIndex() const = 0;
    // Null outside 0 .. PageCount() - 1.
    virtual IMainFileViewPage* GetPage(int index) const = 0;
    virtual IMainFileViewPage* ActivePage() const = 0;
    // A new last page holding a clone of `view`; it is not made active.
    virtual IMainFileViewPage& NewPage(const IMainFileView& view) = 0;

    // View modes, tabs and sorting.
    // Moves a page to another place; the pages between shift by one.
    virtual void MovePage(int /*fromIndex*/, int /*toIndex*/) {}
    // Where a tab's header stands on the screen.
    virtual framework::Rect TabScreenBounds(int /*index*/) const { return {}; }

protected:
    virtual ~IMainNotebook() = default;
};

enum class TFilePanelSelect : int
{
    Left = 0,
    Right = 1,
};

// How the main window's page removal asks about a locked page.
enum class TLockedTabConfirm : int
{
    BySetting = 0, // when the tab option to confirm closing locked tabs is set
    Always = 1,
    Never = 2,
};

enum class TRemovePageResult : int
{
    NothingDone = -1, // a bad index, or the last page
    Closed = 0,
    Kept = 1,
    Cancelled = 2,
    ClosedWithAll = 3, // closed, and the user answered All
};

// The tab options the tab commands read.
enum class TTabOption
{
    ConfirmCloseAll,        // ask before closing all inactive tabs
    NewTabInForeground,     // a tab opened for the folder under the cursor becomes the active one
    LockedTabsWithAsterisk, // locked tabs' captions start with "*"
};

// One entry of the tabs popup list; the tag is the page's index.
struct TTabsMenuEntry
{
    std::string caption;
    int tag = 0;
};

enum class THistoryStep
{
    Up,   // towards the first item
    Down, // towards the last item
};

// The command line's edit as the commands see it; the caret counts characters.
class IMainCommandLine
{
public:
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual int GetCaret() const = 0;
    virtual void SetCaret(int position) = 0;
    // Makes the command line visible without moving the focus to it.
    virtual void ShowWithoutFocus() = 0;

    // Whether the edit takes input at all.
    virtual bool IsEnabled() const { return false; }
    // Makes the command line visible and focuses it.
    virtual void ShowAndFocus() {}
    // The history of the edit's drop-down and the chosen item (-1 for none).
    virtual int HistoryCount() const { return 0; }
    virtual int HistoryIndex() const { return -1; }
    virtual void SetHistoryIndex(int) {}

protected:
    virtual ~IMainCommandLine() = default;
};

// What making a new file for the editor found.
enum class TNewFileResult
{
    Created,
    Exists,    // a file of that name, opened as it is
    Directory, // a folder of that name; nothing made
    Failed     // the system's text says why
};

enum class TMsgAnswer
{
    Yes,
    No,
    Other,
};

// The tool bars a tool-bar item can be clicked on by its identifier.
enum class TToolBarSelect
{
    Main,
    Middle,
};

// What the user picked in a tree-view menu over a tool bar's items: a menu entry of its own (1) or a
// tool item of the bar (2).
enum class TToolBarChoiceKind : int
{
    None = 0,
    MenuEntry = 1,
    ToolItem = 2,
};

struct TToolBarChoice
{
    TToolBarChoiceKind kind = TToolBarChoiceKind::None;
    framework::MenuItem* menuEntry = nullptr;
    toolbar::TLUXToolItem* toolItem = nullptr;
};

// The members of the file-operation confirmation set, in the settings' order.
enum class TFileOpConfirmation
{
    Copy = 0,
    Move = 1,
    Delete = 2,
    DeleteToTrash = 3,
    VerifyChecksum = 4,
    TestArchive = 5,
};

// The tree-view menu options of the menus a command offers.
enum class TTreeViewMenuOption
{
    DirectoryHotlistFromCommand,     // "UseTVMDirectoryHotlistFMC"
    DirectoryHotlistFromDoubleClick, // "UseTVMDirectoryHotlistFDC"
    DirHistory,                      // "UseTVMDirHistory"
    ViewHistory,                     // "UseTVMViewHistory"
    CommandLineHistory,              // "UseTVMCommandLineHistory"
    FavoriteTabsFromCommand,         // "UseTVMFavoriteTabsFMC"
    FavoriteTabsFromDoubleClick,     // "UseTVMFavoriteTabsFDC"
};

// The favourite-tabs settings the commands read.
enum class TFavoriteTabsOption
{
    GotoConfigAfterSave,     // "GotoConfigAftSav"
    GotoConfigAfterResave,   // "GotoConfigAftReSav"
    ReportErrorWithCommands, // the main tool bar's "ReportErrorWithCommands"
};

// Where a menu of choices shows: as the tree-view menu or as a popup menu, at the active panel (a tree
// view covers it) or at the mouse. `point` is the panel's top-left corner or the mouse, on the screen.
struct TMenuPlacement
{
    bool useTreeView = false;
    bool atPanel = true;
    framework::Point point;
};

// What the hot-list page of the options is asked to do: 1 add the source path, 2 add it alone, 3 add
// source and target, 4 configure the entry of the path, 5 show, 6 add the selected directories,
// 7 configure the entry at `index`.
struct THotlistActionRequest
{
    int action = 5;
    std::string sourcePath;
    std::string targetPath;
    int index = 0;
};

// A font's size and the limits it keeps to.
struct TFontSizeRange
{
    int size = 10;
    int minimum = 6;
    int maximum = 200;
};

// The calculation dialog's choices: in, the proposed name; out, the checksum file(s) and options.
struct TCheckSumCalcChoice
{
    std::string fileName;
    bool hasFiles = false;
    bool separateFile = false;
    bool separateFolder = false;
    bool openAfter = false;
    digests::THashAlgorithm algorithm = digests::THashAlgorithm::HASH_BLAKE3;
    int32_t lineBreakStyle = 0; // 0 Windows, 1 Unix
    int32_t queueId = 0;
};

// The main window, its settings and the services its commands reach through it.
class IMainWindow
{
public:
    virtual IMainFileView& ActiveFrame() = 0;
    virtual IMainFileView& NotActiveFrame() = 0;
    // Copy or move the active panel's selection; the dialog, the operation kind and the queue are the
    // window's matter.
    virtual void CopyFiles(std::string_view targetPath, bool showDialog, int32_t queueId) = 0;
    virtual void MoveFiles(std::string_view targetPath, bool showDialog, int32_t queueId) = 0;

    virtual bool IsConfirmed(TFileOpConfirmation member) const = 0;
    virtual bool UseTrash() const = 0;

    // The delete-style confirmation dialog; false for Cancel. `queueId` is the queue chosen in it, 0 for none.
    virtual bool ShowDeleteDialog(std::string_view message, const filesources::IFileSourceRef& fileSource,
                                  int32_t& queueId) = 0;
    // The make-directory dialog; false for Cancel.
    virtual bool ShowMkDir(std::string& name) = 0;
    virtual void MsgWarning(std::string_view text) = 0;
    virtual void MsgError(std::string_view text) = 0;
    // A question with the buttons Yes and No; `yesByDefault` makes Yes the default and the escape
    // button, otherwise No is both.
    virtual TMsgAnswer MsgYesNoBox(std::string_view text, bool yesByDefault) = 0;
    virtual IMainCommandLine& CommandLine() = 0;
    // The command line's history as a drop-down or, with `treeView` (unset: as the settings say), as
    // the tree-view menu.
    virtual void ShowCommandLineHistory(std::optional<bool> /*treeView*/) {}
    virtual void SetClipboardText(std::string_view text) = 0;
    // The target of a Windows shortcut file; false when it is none or can't be read.
    virtual bool ResolveLnkTarget(std::string_view fileName, std::string& target) = 0;

    // Whether the source is the local file system, and whether the recycle bin serves `path`.
    virtual bool IsLocalFileSystem(const filesources::IFileSourceRef& fileSource) const = 0;
    virtual bool IsArchive(const filesources::IFileSourceRef& fileSource) const = 0;
    // Search results and flat views: lists whose files carry paths of their own.
    virtual bool IsMultiList(const filesources::IFileSourceRef& fileSource) const = 0;
    virtual bool TrashAvailable(std::string_view path) const = 0;
    // Sets the recycle flag of a local delete operation; other operations are left alone.
    virtual void SetRecycle(filesources::TFileSourceOperation& operation, bool recycle) = 0;

    // The operations manager: queued, with progress, insert-first false; or run at once in the main
    // thread with questions as message boxes.
    virtual void AddOperationToQueue(std::unique_ptr<filesources::TFileSourceOperation> operation, int32_t queueId) = 0;
    virtual void AddOperation(std::unique_ptr<filesources::TFileSourceOperation> operation) = 0;
    virtual void ExecuteInMainThread(filesources::TFileSourceOperation& operation) = 0;
    // Makes `name` with its missing parents in a fresh folder of the session's temporary folder and
    // lists its first component from disk, rooted at that folder; null after showing the error.
    virtual std::unique_ptr<filesources::TFiles> MakeTemporaryTree(std::string_view name) = 0;
    virtual filesources::IFileSourceRef LocalFileSystem() = 0;

    // What follows has bodies that answer "none" or do nothing, so that a window without the piece
    // still builds; the main window overrides them as it gets the piece.

    // The notebooks of the active and of the other panel.
    virtual IMainNotebook* ActiveNotebook() { return nullptr; }
    virtual IMainNotebook* NotActiveNotebook() { return nullptr; }
    // Closes a page: `closeLocked` allows a locked page, `confirm` says whether to ask about one first,
    // `offerAll` adds an "All" button to that question. A notebook keeps its last page.
    virtual TRemovePageResult RemovePage(IMainNotebook&, int /*pageIndex*/, bool /*closeLocked*/,
                                         TLockedTabConfirm /*confirm*/, bool /*offerAll*/)
    {
        return TRemovePageResult::NothingDone;
    }
    // The input dialog; false for Cancel.
    virtual bool ShowInputQuery(std::string_view /*caption*/, std::string_view /*prompt*/, std::string& /*value*/)
    {
        return false;
    }
    // A message with one OK button.
    virtual void MsgOK(std::string_view /*text*/) {}

    // The "MainMenu" setting of "Layout", and whether the main menu is attached to the window now.
    virtual void StoreMainMenuShown(bool /*shown*/) {}
    virtual bool IsMainMenuAttached() const { return false; }
    virtual void AttachMainMenu(bool /*attach*/) {}
    virtual void Repaint() {}
    // The split between the panels in percent, stored in the settings, and the panels' layout after it.
    virtual void StorePanelsSplitPercent(int /*percent*/) {}
    virtual void RelayoutPanels() {}
    // Where a file panel (its notebook) stands on the screen.
    virtual framework::Rect PanelScreenBounds(TFilePanelSelect) const { return {}; }

    // The virtual root ("vfs:\") over the file-system plug-ins; null while the shell sources are not built.
    virtual filesources::IFileSourceRef CreateVirtualRootFileSource() { return nullptr; }
    // The Windows shell's context menu for local files at a screen point, or the folder's background
    // menu; `justActionMenu` is handed on unchanged.
    virtual void ShowShellContextMenu(std::unique_ptr<filesources::TFiles> /*files*/, framework::Point /*point*/,
                                      bool /*background*/, bool /*justActionMenu*/)
    {
    }
    // The program's own file context menu at a screen point, with its Delete and Rename items shown or
    // hidden.
    virtual void PopupFileContextMenu(framework::Point /*point*/, bool /*showDelete*/, bool /*showRenameOnly*/) {}

    // View modes, tabs and sorting.
    // The views and notebooks of the left and the right panel, and which of them is selected.
    virtual IMainFileView* FrameLeft() { return nullptr; }
    virtual IMainFileView* FrameRight() { return nullptr; }
    virtual IMainNotebook* LeftNotebook() { return nullptr; }
    virtual IMainNotebook* RightNotebook() { return nullptr; }
    virtual TFilePanelSelect SelectedPanel() const { return TFilePanelSelect::Left; }
    // Selects the panel without focusing it.
    virtual void SetSelectedPanel(TFilePanelSelect) {}
    virtual bool TabOptionSet(TTabOption) const { return false; }
    // Pops the tabs list up at a screen point; a chosen entry comes back through
    // TMainCommands::TabsMenuItemClick with its tag.
    virtual void PopupTabsMenu(const std::vector<TTabsMenuEntry>& /*entries*/, framework::Point /*point*/) {}
    // The "Save" setting of the directory history, the default for saving it with the tabs.
    virtual bool SaveDirHistorySetting() const { return false; }
    // "Tools/Differ/FramePosAfterComp": 0 puts the active panel's file first, 1 the left panel's.
    virtual int32_t DifferFramePosAfterCompSetting() const { return 0; }
    // The save or open dialog of tab files (extension "tab", filter "*.tab|*.tab"), starting at
    // `fileName`; false for Cancel.
    virtual bool AskTabsFileName(bool /*save*/, std::string& /*fileName*/) { return false; }
    // What writes and reads the panels' tabs, and the favourite tab sets; null until the window has them.
    virtual config::IFavoriteTabsHost* TabsHost() { return nullptr; }
    virtual config::TFavoriteTabsList* FavoriteTabs() { return nullptr; }
    // The files that tab files are written to and read from; null until the window has them.
    virtual config::IConfigFiles* TabFiles() { return nullptr; }
    // The separate directory tree: the "SeparateTree" setting of "Layout", the tree panel following it
    // (created on first use), its synchronisation with a path, and its focus.
    virtual bool SeparateTreeSetting() const { return false; }
    virtual void StoreSeparateTreeSetting(bool) {}
    virtual void UpdateTreePanelVisibility() {}
    virtual void SyncTreeWithPath(std::string_view /*path*/) {}
    virtual bool IsTreePanelShown() const { return false; }
    virtual void FocusTreeView() {}
    // Holds the automatic layout of the window while several parts change, and lays it out once after.
    virtual void DisableAutoLayout() {}
    virtual void EnableAutoLayout() {}

    // Navigation and panel commands.

    virtual bool IsQuickViewShown() const { return false; }
    virtual void QuickViewClose() {}
    // The drive buttons of a side follow the path its panel shows now.
    virtual void UpdateDriveButtons(TFilePanelSelect) {}
    // The drives popup of a panel.
    virtual void ShowDrivesList(TFilePanelSelect) {}
    virtual void MinimizeMainWindow() {}
    // Empties the log window.
    virtual void ClearLogWindow() {}
    // Closes the main window as its close box does: the close query and the shutdown apply.
    virtual void CloseMainWindow() {}
    // The "Enabled" setting of "Layout/ButtonBar" (true by default), and the window's layout after it.
    virtual bool MainToolBarShown() const { return true; }
    virtual void StoreMainToolBarShown(bool) {}
    virtual void UpdateWindowView() {}
    // The main tool bar's items offered in the tree-view menu, in its tool-bar mode, at `bounds`.
    virtual TToolBarChoice GetUserChoiceFromMainToolBar(const framework::Rect& /*bounds*/) { return {}; }
    // A menu entry as when it is clicked, and a tool item as the main tool bar runs it.
    virtual void ClickMenuEntry(framework::MenuItem&) {}
    virtual bool ExecuteMainToolBarItem(toolbar::TLUXToolItem&) { return false; }
    // The tool bar's ClickItem: the item of that identifier, also inside its menus, runs.
    virtual void ClickToolBarItem(TToolBarSelect, std::string_view /*id*/) {}

    // Hot list, history and menu commands.
    virtual bool TreeViewMenuOptionSet(TTreeViewMenuOption) const { return false; }
    // Where the mouse cursor is on the screen.
    virtual framework::Point MouseScreenPos() const { return {}; }
    // The hot list, the directory history and the active view's history as menus placed so.
    virtual void ShowDirHotList(const TMenuPlacement&) {}
    virtual void ShowDirHistory(const TMenuPlacement&) {}
    virtual void ShowViewHistory(const TMenuPlacement&) {}
    // The options window's hot-list page performing the action; nothing until the options window
    // exists.
    virtual void WorkWithDirectoryHotlist(const THotlistActionRequest&) {}
    // The "MainMenu" setting of "Layout".
    virtual bool MainMenuSetting() const { return true; }
    // The main menu offered in the tree-view menu at `bounds`; the chosen item runs its action, or its
    // own click handler when the action has none.
    virtual void ChooseFromMainMenu(const framework::Rect& /*bounds*/) {}

    // Tab-set and favourite-tabs commands.
    virtual bool FavoriteTabsOptionSet(TFavoriteTabsOption) const { return false; }
    // The favourite-tabs menu rebuilt with the sets and its own items and placed so; a chosen set comes
    // back through TMainCommands::FavoriteTabsMenuItemClick with its tag.
    virtual void ShowFavoriteTabsMenu(const TMenuPlacement&) {}
    // The options window at the favourite-tabs page with the last loaded set selected, else the first;
    // nothing until the options window exists.
    virtual void ShowFavoriteTabsOptions() {}
    // The options window at the page of that class name (empty: the page shown last).
    virtual void ShowOptionsByName(const std::string& /*pageClassName*/) {}
    // Command-line, checksum, configuration, window, log, network and other commands.
    // The checksum dialogs: the calculation's choices (false for Cancel), the expected hash with its
    // algorithm and queue for one file, and the verification's result window.
    virtual bool ShowCalcCheckSum(TCheckSumCalcChoice& /*choice*/) { return false; }
    virtual bool ShowVerifyCheckSum(std::string& /*hash*/, digests::THashAlgorithm& /*algorithm*/, int32_t& /*queueId*/)
    {
        return false;
    }
    virtual void ShowVerifyCheckSumResult(const filesources::TVerifyChecksumResult&) {}
    // "ShowSystemFiles": stored, the separate tree following it.
    virtual bool ShowSystemFilesSetting() const { return false; }
    virtual void StoreShowSystemFiles(bool) {}
    // "IgnoreList/Enabled".
    virtual bool IgnoreListSetting() const { return false; }
    virtual void StoreIgnoreList(bool) {}
    // "HorizontalFilePanels".
    virtual bool HorizontalFilePanelsSetting() const { return false; }
    virtual void StoreHorizontalFilePanels(bool) {}
    // Selects the panel and gives its view the focus.
    virtual void SetActiveFrame(TFilePanelSelect) {}
    virtual void ToggleFullscreenConsole() {}
    // The drives list of the drive bars; opening one of them (0-based) in a panel.
    virtual int DriveCount() const { return 0; }
    virtual void OpenDrive(TFilePanelSelect, int /*index*/) {}
    // Rebuilds the drives list, the drives popup and the drive bars.
    virtual void UpdateDriveList() {}
    // "MainWindow/Position" written and the main configuration saved; the tabs, the window, the tool bars
    // and the configuration. Each says what failed.
    virtual void SaveWindowPosition() {}
    virtual void SaveMainState() {}
    // The hot-key page with a category chosen (empty: as it is) and the file-association page on the
    // type of the file under the cursor; both focused when they can be.
    virtual void ShowHotkeysOptions(const std::string& /*category*/) {}
    virtual void ShowFileAssocOptions() {}
    // The plug-in page of the kind (0 RSX, 1 WCX, 2 WDX, 3 WFX, 4 WLX) adds the file as a new plug-in.
    virtual void AddPluginInOptions(int /*kindIndex*/, const std::string& /*fileName*/) {}
    virtual void InstallPluginFromArchive(const std::string& /*fileName*/) {}
    // The plug-in file chosen in the open dialog, starting in `folder`; false for Cancel.
    virtual bool ChoosePluginFile(const std::string& /*folder*/, std::string& /*fileName*/) { return false; }
    virtual bool FileExists(const std::string& /*fileName*/) const { return false; }
    virtual bool FileOrDirectoryExists(const std::string& /*path*/) const { return false; }
    virtual bool DeleteLocalFile(const std::string& /*fileName*/) { return false; }
    // A text file's lines; false when it cannot be read.
    virtual bool ReadTextLines(const std::string& /*fileName*/, std::vector<std::string>& /*lines*/) { return false; }
    // The local entries of full paths (all existing) as the children of a tree's root.
    virtual std::unique_ptr<filesources::TFileTreeNode> LocalTreeFromDisk(const std::vector<std::string>& /*paths*/)
    {
        return nullptr;
    }
    // The current operation log file's name.
    virtual std::string LogFileName() const { return {}; }
    virtual void ShowViewerByGlob(const std::string& /*fileName*/) {}
    // Closes the plug-in connection the active, else the other panel shows, else the newest one.
    virtual void NetworkDisconnect() {}
    virtual void CopyNetNamesToClip(const filesources::TFiles&) {}
    // The system's connect dialog; the active panel goes to the new drive.
    virtual void MapNetworkDrive() {}
    // A help page ("/index.html"), and an address in the browser with a title.
    virtual void ShowHelpPage(const std::string& /*page*/) {}
    virtual void ShowBrowserAddress(const std::string& /*address*/, const std::string& /*title*/) {}
    virtual void ShowAboutBox() {}
    // The command chooser proposing `initial`; false when nothing was chosen.
    virtual bool ShowMainCommandDlg(const std::string& /*initial*/, std::string& /*chosen*/) { return false; }
    // "LastDoAnyCommand".
    virtual std::string LastDoAnyCommand() const { return "cm_Refresh"; }
    virtual void StoreLastDoAnyCommand(const std::string&) {}
    // Quick view and font zoom.
    // Opens the quick view in the other panel's active page for the active view.
    virtual void QuickViewShow() {}
    // The file-panel font ("Fonts/Main"), and a new size of it stored.
    virtual TFontSizeRange MainFontSize() const { return {}; }
    virtual void StoreMainFontSize(int /*size*/) {}

    // Marking, clipboard and change-directory commands.
    // The option that counts exact one-hour shifts as equal times between FAT32 and NTFS.
    virtual bool NtfsHourTimeDelay() const { return false; }
    virtual bool IsFat32NtfsPair(const std::string& /*pathA*/, const std::string& /*pathB*/) const { return false; }
    // The files as the shell's copy or cut; false when the clipboard took nothing.
    virtual bool PutFilesOnClipboard(const std::vector<std::string>& /*fileNames*/, bool /*cut*/) { return false; }
    // The clipboard's files and whether they were cut; false when it holds none that exist, after the
    // shell's own paste was given the active folder.
    virtual bool PasteFilesFromClipboard(bool& /*cut*/, std::vector<std::string>& /*fileNames*/) { return false; }
    virtual void ClearFileClipboard() {}
    // Local files listed from disk by their full names; null or empty when none can be read.
    virtual std::unique_ptr<filesources::TFiles> LocalFilesFromDisk(const std::vector<std::string>& /*fileNames*/)
    {
        return nullptr;
    }
    // A local copy makes a free name where the target is the source instead of asking; others stay.
    virtual void SetRenameWhenTargetIsSource(filesources::TFileSourceOperation&) {}
    // %-variables and panel placeholders of a command's parameter; the program's and the environment's
    // variables of a bare path.
    virtual std::string PrepareCommandParameters(std::string_view text) { return std::string(text); }
    virtual std::string ExpandVariables(std::string_view text) { return std::string(text); }
    virtual std::string UserHomeDir() const { return {}; }
    // Inverts synchronous navigation, starting at the active panel's path when it turns on.
    virtual void ToggleSyncChangeDir() {}

    // View and edit commands.
    // The layout setting that shows the current directory above the panels ("CurrentDirectory").
    virtual bool ShowsCurrentDirectory() const { return false; }

    // The tool-launching commands' window side.
    virtual bool CommandLineFocused() const { return false; }
    // The configured terminal program in `path`.
    virtual void RunTerminal(const std::string& /*path*/) {}
    virtual void ShowOperationsViewer() {}
    // A hash benchmark owned by the window, shown while it runs.
    virtual void StartHashBenchmark() {}
    // An empty local file made when none is there, with the elevation-aware calls.
    virtual TNewFileResult CreateNewFile(const std::string& /*fileName*/, std::string& error)
    {
        error.clear();
        return TNewFileResult::Failed;
    }
    virtual void MsgWarningBox(std::string_view /*caption*/, std::string_view text) { MsgWarning(text); }
    virtual void ReloadPath(const filesources::IFileSourceRef& /*fileSource*/, const std::string& /*path*/) {}
    // The file's "edit" association, else the configured editor.
    virtual void EditFileByAssociation(const std::string& /*fileName*/) {}

protected:
    virtual ~IMainWindow() = default;
};

} // namespace commands
