// The main window's commands: one "cm_" method a command over the active and the other panel, the
// conventions they share (panels, confirmation, queues, messages) and the helpers the main window
// calls too. Reached by name through IFormCommands, which the holder answers by delegation.
#pragma once

#include "filesources/FileSourceOperationTypes.h"
#include "foundation/ResourceStrings.h"
#include "main/commands/FormCommands.h"
#include "main/commands/MainActions.h"
#include "main/commands/MainWindowServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commands
{

inline const foundation::ResourceString rsMsgNoFilesSelected{"ulng.rsmsgnofilesselected", "No files selected."};
inline const foundation::ResourceString rsMsgErrNotSupported{"ulng.rsmsgerrnotsupported", "Function not supported!"};
inline const foundation::ResourceString rsMsgNotImplemented{"ulng.rsmsgnotimplemented", "Not implemented."};
inline const foundation::ResourceString rsMsgDelSelT{"ulng.rsmsgdelselt", "Delete selected \"%s\" into trash can?"};
inline const foundation::ResourceString rsMsgDelFldrT{"ulng.rsmsgdelfldrt",
                                                      "Delete %d selected files/directories into trash can?"};
inline const foundation::ResourceString rsMsgDelSel{"ulng.rsmsgdelsel", "Delete selected \"%s\"?"};
inline const foundation::ResourceString rsMsgDelFldr{"ulng.rsmsgdelfldr", "Delete %d selected files/directories?"};
inline const foundation::ResourceString rsMsgDelNoTrash{
    "ulng.rsmsgdelnotrash", "This drive has no recycle bin: the files will be deleted permanently."};
inline const foundation::ResourceString rsMsgWipeSel{"ulng.rsmsgwipesel", "Wipe selected \"%s\"?"};
inline const foundation::ResourceString rsMsgWipeFldr{"ulng.rsmsgwipefldr", "Wipe %d selected files/directories?"};
inline const foundation::ResourceString rsMsgAskQuoteOrNot{"ulng.rsmsgaskquoteornot",
                                                           "Do you want to enclose between quotes?"};
inline const foundation::ResourceString rsMsgInvalidDirName{"ulng.rsmsginvaliddirname",
                                                            "Invalid directory name: \"%s\"."};
inline const foundation::ResourceString rsMsgTabRenameCaption{"ulng.rsmsgtabrenamecaption", "Rename tab"};
inline const foundation::ResourceString rsMsgTabRenamePrompt{"ulng.rsmsgtabrenameprompt", "New tab name:"};
inline const foundation::ResourceString rsSpaceMsg{"ulng.rsspacemsg", "Files: %d, Dirs: %d, Size: %s (%s bytes)"};

// "confirmation" with a boolean value sets `confirm`; "queueid" with a decimal integer sets the queue,
// one that is not makes HasQueue false. The last occurrence wins.
void ReadOperationParams(const TCommandParams& params, bool& confirm, bool& hasQueue, int32_t& queueId);

enum class TPanelSide
{
    Active,
    Left,
    Right,
    Inactive,
};
// "side": "left", "right", "inactive"; any other value and none keep the active panel; the last wins.
TPanelSide ReadSideParam(const TCommandParams& params);

// The notebooks a tab-set command acts on.
enum class TTabSet : int
{
    Left = 0,
    Right = 1,
    Active = 2,
    Inactive = 3,
    Both = 4,
};

enum class TQuoteMode
{
    SmartQuote,
    ForceQuote,
    NeverQuote,
    Prompt,
};
// From the first element's "mode" only; smart-quote for none and for an unknown value.
TQuoteMode ReadQuoteMode(const TCommandParams& params);
// Smart-quote wraps a text holding a blank or a character the command interpreter treats specially
// (& ( ) [ ] { } ^ = ; ! ' + , ` ~), so that a file name cannot run a second command.
std::string QuoteForCommandLine(std::string_view text, TQuoteMode mode);

// The menu form the "menutype" elements ask for: "popup" or "combobox" the popup menu (it wins),
// "treeview" the tree-view menu; unset when none names one, so that the settings decide.
std::optional<bool> MenuTypeParam(const TCommandParams& params);
// The form and place the parameters and the two tree-view options (for a command, for a double
// click) give a menu: "menutype" as above, else the tree view when "position" is not "cursor" and the
// command's option is on, or when it is "cursor" and the double click's option is on. At the mouse
// only for "position=cursor" without "position=panel". The point is left for the caller.
TMenuPlacement MenuPlacementOf(const TCommandParams& params, bool fromCommandOption, bool fromDoubleClickOption);

// A hot-list action's parameters: the first "action" word of "add", "addsrconly", "addboth",
// "config", "show", "addsel", "directconfig" (1 to 7, else 5); "source" and "target" replace the
// paths given unless empty or holding a wildcard; "index" a decimal integer, 0 when not one.
// `expand` prepares a value before it is unquoted.
THotlistActionRequest ReadHotlistAction(const TCommandParams& params, std::string sourcePath, std::string targetPath,
                                        const std::function<std::string(std::string_view)>& expand);

// What a name copy puts on each line.
enum class TNameCopyMode
{
    FullName = 0,
    NameOnly = 1,
    PathWithDelimiter = 2,
    PathWithoutDelimiter = 3,
};

// The question for deleting `files`: one name broken at 100 characters, or the count and the first
// five names, each quoted and broken, then "..." past five.
std::string FormatDeleteQuestion(std::string_view oneFileFormat, std::string_view manyFilesFormat,
                                 const filesources::TFiles& files);

// A name that copying in may create inside a fresh temporary folder: relative, without "." or ".."
// components and without empty ones, so that neither the tree nor its first component leaves it.
bool IsSafeCopyInDirectoryName(std::string_view name);

// The directory to create for a typed name: "." and ".." components resolved against the current
// path (file systems take them literally in long-path form), otherwise the name as typed.
std::string ResolveNewDirectoryPath(std::string_view currentPath, std::string_view name);

// Search results and flat views. Kept out of the Windows units: windows.h renames a member of theirs.
bool IsMultiListFileSource(const filesources::IFileSourceRef& fileSource);

// cm_MakeDir's proposal: a directory or link by its name, another file by its name without extension;
// nothing for ".." or no file.
std::string ProposeDirectoryName(const filesources::TFile* activeFile);

// Whether the command's subsystem is built; the others' actions are disabled.
bool IsMainCommandBuilt(std::string_view command);

// Opens the multi-rename window for the files of the source (handed over) with a preset name; start-up
// fills it.
using TShowMultiRenameForm =
    std::function<bool(const filesources::IFileSourceRef& fileSource, std::unique_ptr<filesources::TFiles>& files,
                       const std::string& presetName)>;
void SetShowMultiRenameForm(TShowMultiRenameForm show);
bool HasShowMultiRenameForm();

// The find-files windows; start-up fills them. An empty template name takes the default template.
struct TFindWindowHooks
{
    std::function<void(IMainWindow& mainWindow, const std::string& templateName, bool newWindow)> showFindDlg;
    std::function<void()> viewSearches;
    std::function<void()> deleteSearches;
};
void SetFindWindowHooks(TFindWindowHooks hooks);
const TFindWindowHooks& FindWindowHooks();
// Opens the synchronisation window on the left and the right panel's views (null for a missing one);
// start-up fills it.
using TShowSyncDirsDlg = std::function<void(IMainFileView* left, IMainFileView* right)>;
void SetShowSyncDirsDlg(TShowSyncDirsDlg show);
// Whether files can be copied from `source` to `target` by any kind of copy.
bool CanCopyBetween(const filesources::IFileSourceRef& source, const filesources::IFileSourceRef& target);
bool HasShowSyncDirsDlg();

// A new sorting by the first of `functions`: the reverse of the direction the view sorts by the
// first of them it already uses, else descending for sizes and times and ascending otherwise.
// Nothing for no functions.
fileviews::TFileSortings SortingByFunctions(const fileviews::TFileSortings& current,
                                            const fileviews::TFileFunctions& functions);

// A tree-view menu laid over both panels: 68 % of their whole width, centred over them, as high as
// the left panel.
framework::Rect TreeViewMenuBounds(const framework::Rect& leftPanel, const framework::Rect& rightPanel);

// The totals of a statistics operation as its message shows them; "???" for an unknown size.
std::string FormatStatisticsMessage(int64_t files, int64_t directories, int64_t size);

class TMainCommands
    : public framework::Component
    , public ICommandPublisher
    , public IFormCommands
{
public:
    TMainCommands(IMainWindow& mainWindow, framework::ActionList* actionList);
    ~TMainCommands() override;

    static const TCommandClass kClass;
    const TCommandClass& CommandClass() const override { return kClass; }
    IMainWindow& MainWindow() const { return m_mainWindow; }

    TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams& params) override;
    std::string GetCommandCaption(std::string_view command, TCommandCaptionType captionType) const override;
    void GetCommandsList(rtl::TStringList& list) const override;
    framework::Action* GetCommandAction(std::string_view command) const override;
    void GetCommandCategoriesList(rtl::TStringList& list, int sortType) const override;
    void GetCommandsListForACommandCategory(rtl::TStringList& list, std::string_view categoryName,
                                            int sortType) const override;
    void ExtractCommandFields(std::string_view line, std::string& category, std::string& command, std::string& hint,
                              std::string& hotkey, bool& isCategoryTitle) const override;

    void cm_Copy(const TCommandParams& params);
    void cm_CopyNoAsk(const TCommandParams& params);
    void cm_Rename(const TCommandParams& params);
    void cm_RenameNoAsk(const TCommandParams& params);
    void cm_MakeDir(const TCommandParams& params);
    void cm_Delete(const TCommandParams& params);
    void cm_Wipe(const TCommandParams& params);
    void cm_MultiRename(const TCommandParams& params);
    // The find-files windows (MainCommandsSearch.cpp).
    void cm_Search(const TCommandParams& params);
    void cm_AddNewSearch(const TCommandParams& params);
    void cm_ViewSearches(const TCommandParams& params);
    void cm_DeleteSearches(const TCommandParams& params);
    void cm_SyncDirs(const TCommandParams& params);
    // Archive and open commands (MainCommandsArchive.cpp).
    void cm_OpenArchive(const TCommandParams& params);
    void cm_TestArchive(const TCommandParams& params);
    void cm_PackFiles(const TCommandParams& params);
    void cm_ExtractFiles(const TCommandParams& params);
    void cm_ShellExecute(const TCommandParams& params);
    void cm_OpenBar(const TCommandParams& params);
    // The tool-launching commands (MainCommandsTools.cpp).
    void cm_EditNew(const TCommandParams& params);
    void cm_RunTerm(const TCommandParams& params);
    void cm_CopySamePanel(const TCommandParams& params);
    void cm_OperationsViewer(const TCommandParams& params);
    void cm_Benchmark(const TCommandParams& params);

    // Navigation and panel commands.
    void cm_GoToFirstEntry(const TCommandParams& params);
    void cm_GoToLastEntry(const TCommandParams& params);
    void cm_GoToFirstFile(const TCommandParams& params);
    void cm_GoToLastFile(const TCommandParams& params);
    void cm_GoToNextEntry(const TCommandParams& params);
    void cm_GoToPrevEntry(const TCommandParams& params);
    void cm_QuickSearch(const TCommandParams& params);
    void cm_QuickFilter(const TCommandParams& params);
    void cm_Open(const TCommandParams& params);
    void cm_ContextMenu(const TCommandParams& params);
    void cm_RenameOnly(const TCommandParams& params);
    void cm_TransferLeft(const TCommandParams& params);
    void cm_TransferRight(const TCommandParams& params);
    void cm_TargetEqualSource(const TCommandParams& params);
    void cm_LeftEqualRight(const TCommandParams& params);
    void cm_RightEqualLeft(const TCommandParams& params);
    void cm_Exchange(const TCommandParams& params);
    void cm_SrcOpenDrives(const TCommandParams& params);
    void cm_LeftOpenDrives(const TCommandParams& params);
    void cm_RightOpenDrives(const TCommandParams& params);
    void cm_Minimize(const TCommandParams& params);
    void cm_Exit(const TCommandParams& params);
    void cm_ClearLogWindow(const TCommandParams& params);
    void cm_ShowButtonMenu(const TCommandParams& params);
    void cm_ExecuteToolbarItem(const TCommandParams& params);

    // View modes, tabs and sorting.
    void cm_BriefView(const TCommandParams& params);
    void cm_LeftBriefView(const TCommandParams& params);
    void cm_RightBriefView(const TCommandParams& params);
    void cm_ColumnsView(const TCommandParams& params);
    void cm_LeftColumnsView(const TCommandParams& params);
    void cm_RightColumnsView(const TCommandParams& params);
    void cm_ThumbnailsView(const TCommandParams& params);
    void cm_LeftThumbView(const TCommandParams& params);
    void cm_RightThumbView(const TCommandParams& params);
    void cm_TreeView(const TCommandParams& params);
    void cm_FocusTreeView(const TCommandParams& params);
    void cm_FlatView(const TCommandParams& params);
    void cm_LeftFlatView(const TCommandParams& params);
    void cm_RightFlatView(const TCommandParams& params);
    void cm_FlatViewSel(const TCommandParams& params);
    void cm_SortByName(const TCommandParams& params);
    void cm_SortByExt(const TCommandParams& params);
    void cm_SortBySize(const TCommandParams& params);
    void cm_SortByDate(const TCommandParams& params);
    void cm_SortByAttr(const TCommandParams& params);
    void cm_LeftSortByName(const TCommandParams& params);
    void cm_LeftSortByExt(const TCommandParams& params);
    void cm_LeftSortBySize(const TCommandParams& params);
    void cm_LeftSortByDate(const TCommandParams& params);
    void cm_LeftSortByAttr(const TCommandParams& params);
    void cm_RightSortByName(const TCommandParams& params);
    void cm_RightSortByExt(const TCommandParams& params);
    void cm_RightSortBySize(const TCommandParams& params);
    void cm_RightSortByDate(const TCommandParams& params);
    void cm_RightSortByAttr(const TCommandParams& params);
    void cm_ReverseOrder(const TCommandParams& params);
    void cm_LeftReverseOrder(const TCommandParams& params);
    void cm_RightReverseOrder(const TCommandParams& params);
    void cm_UniversalSingleDirectSort(const TCommandParams& params);
    void cm_NewTab(const TCommandParams& params);
    void cm_RenameTab(const TCommandParams& params);
    void cm_CloseTab(const TCommandParams& params);
    void cm_CloseAllTabs(const TCommandParams& params);
    void cm_CloseDuplicateTabs(const TCommandParams& params);
    void cm_NextTab(const TCommandParams& params);
    void cm_PrevTab(const TCommandParams& params);
    void cm_MoveTabLeft(const TCommandParams& params);
    void cm_MoveTabRight(const TCommandParams& params);
    void cm_ShowTabsList(const TCommandParams& params);
    void cm_ActivateTabByIndex(const TCommandParams& params);
    void cm_SaveTabs(const TCommandParams& params);
    void cm_LoadTabs(const TCommandParams& params);
    void cm_SetTabOptionNormal(const TCommandParams& params);
    void cm_SetTabOptionPathLocked(const TCommandParams& params);
    void cm_SetTabOptionPathResets(const TCommandParams& params);
    void cm_SetTabOptionDirsInNewTab(const TCommandParams& params);
    void cm_OpenDirInNewTab(const TCommandParams& params);
    void cm_OpenVirtualFileSystemList(const TCommandParams& params);
    void cm_ShowCmdLineHistory(const TCommandParams& params);

    // Hot list, history and menu commands.
    void cm_DirHotList(const TCommandParams& params);
    void cm_ConfigDirHotList(const TCommandParams& params);
    void cm_WorkWithDirectoryHotlist(const TCommandParams& params);
    void cm_DirHistory(const TCommandParams& params);
    void cm_ViewHistory(const TCommandParams& params);
    void cm_ViewHistoryPrev(const TCommandParams& params);
    void cm_ViewHistoryNext(const TCommandParams& params);
    void cm_ShowMainMenu(const TCommandParams& params);
    // The options window at the page whose class its first parameter names; none: the page shown last.
    void cm_Options(const TCommandParams& params);

    // Tab-set and favourite-tabs commands.
    void cm_SetAllTabsOptionNormal(const TCommandParams& params);
    void cm_SetAllTabsOptionPathLocked(const TCommandParams& params);
    void cm_SetAllTabsOptionPathResets(const TCommandParams& params);
    void cm_SetAllTabsOptionDirsInNewTab(const TCommandParams& params);
    void cm_CopyAllTabsToOpposite(const TCommandParams& params);
    void cm_ConfigFolderTabs(const TCommandParams& params);
    void cm_ConfigFavoriteTabs(const TCommandParams& params);
    void cm_SaveFavoriteTabs(const TCommandParams& params);
    void cm_ResaveFavoriteTabs(const TCommandParams& params);
    void cm_ReloadFavoriteTabs(const TCommandParams& params);
    void cm_PreviousFavoriteTabs(const TCommandParams& params);
    void cm_NextFavoriteTabs(const TCommandParams& params);
    void cm_LoadFavoriteTabs(const TCommandParams& params);
    // The options window at the favourite-tabs page, the last loaded set selected.
    void DoShowFavoriteTabsOptions();
    // An entry of the favourite-tabs menu was chosen: below the re-save base a set's index to load,
    // from it on the index (plus the base) of a set to re-save; anything else does nothing.
    void FavoriteTabsMenuItemClick(int tag);
    // View and edit commands.
    void cm_View(const TCommandParams& params);
    void cm_Edit(const TCommandParams& params);
    void cm_EditPath(const TCommandParams& params);
    void cm_CompareContents(const TCommandParams& params);
    void cm_ExecuteScript(const TCommandParams& params);
    // The temporary copies' listeners of cm_View and cm_Edit: they go on once the copy has finished.
    // Main thread, as operations call their listeners.
    void OnViewCopyFinished(filesources::TFileSourceOperation& operation, filesources::TFileSourceOperationState state);
    void OnEditCopyFinished(filesources::TFileSourceOperation& operation, filesources::TFileSourceOperationState state);
    // File-tool commands (MainCommandsFileTools.cpp).
    void cm_SymLink(const TCommandParams& params);
    void cm_HardLink(const TCommandParams& params);
    void cm_FileLinker(const TCommandParams& params);
    void cm_FileSpliter(const TCommandParams& params);
    void cm_FileProperties(const TCommandParams& params);
    void cm_SetFileProperties(const TCommandParams& params);
    void cm_EditComment(const TCommandParams& params);
    void cm_CalculateSpace(const TCommandParams& params);
    void cm_CountDirContent(const TCommandParams& params);
    // Quick view and font zoom.
    void cm_QuickView(const TCommandParams& params);
    void cm_MainFontZoomIn(const TCommandParams& params);
    void cm_MainFontZoomOut(const TCommandParams& params);
    // The file-panel font a point larger or smaller within its limits, then both panels' active views
    // refreshed; true when the size changed.
    bool DoMainFontZoomIn();
    bool DoMainFontZoomOut();

    // Marking and selection commands.
    void cm_MarkMarkAll(const TCommandParams& params);
    void cm_MarkUnmarkAll(const TCommandParams& params);
    void cm_MarkInvert(const TCommandParams& params);
    void cm_MarkPlus(const TCommandParams& params);
    void cm_MarkMinus(const TCommandParams& params);
    void cm_MarkCurrentName(const TCommandParams& params);
    void cm_UnmarkCurrentName(const TCommandParams& params);
    void cm_MarkCurrentNameExt(const TCommandParams& params);
    void cm_UnmarkCurrentNameExt(const TCommandParams& params);
    void cm_MarkCurrentExtension(const TCommandParams& params);
    void cm_UnmarkCurrentExtension(const TCommandParams& params);
    void cm_MarkCurrentPath(const TCommandParams& params);
    void cm_UnmarkCurrentPath(const TCommandParams& params);
    void cm_SaveSelection(const TCommandParams& params);
    void cm_RestoreSelection(const TCommandParams& params);
    void cm_SaveSelectionToFile(const TCommandParams& params);
    void cm_LoadSelectionFromFile(const TCommandParams& params);
    void cm_LoadSelectionFromClip(const TCommandParams& params);
    void cm_CompareDirectories(const TCommandParams& params);
    // Mode 0 selects, 1 unselects, 2 inverts.
    void DoMarkAllFiles(int mode, const TCommandParams& params);
    void DoMarkPlusMinus(bool select, const TCommandParams& params);
    // Clipboard and change-directory commands.
    void cm_CopyToClipboard(const TCommandParams& params);
    void cm_CutToClipboard(const TCommandParams& params);
    void cm_PasteFromClipboard(const TCommandParams& params);
    void cm_CopyPathOfFilesToClip(const TCommandParams& params);
    void cm_CopyPathNoSepOfFilesToClip(const TCommandParams& params);
    void cm_ChangeDir(const TCommandParams& params);
    void cm_ChangeDirToRoot(const TCommandParams& params);
    void cm_ChangeDirToHome(const TCommandParams& params);
    void cm_ChangeDirToParent(const TCommandParams& params);
    void cm_SyncChangeDir(const TCommandParams& params);
    // Mode 0 copies, 1 cuts.
    void DoCopyFilesToClipboard(int mode);

    // Command-line and name-copy commands (MainCommandsConfig.cpp).
    void cm_AddPathToCmdLine(const TCommandParams& params);
    void cm_AddFilenameToCmdLine(const TCommandParams& params);
    void cm_AddPathAndFilenameToCmdLine(const TCommandParams& params);
    void cm_CopyFullNamesToClip(const TCommandParams& params);
    void cm_CopyNamesToClip(const TCommandParams& params);
    void cm_CopyFileDetailsToClip(const TCommandParams& params);
    void cm_SaveFileDetailsToFile(const TCommandParams& params);
    // Checksum commands (MainCommandsChecksum.cpp).
    void cm_CheckSumCalc(const TCommandParams& params);
    void cm_CheckSumVerify(const TCommandParams& params);
    // False, with "Not implemented.", for a source without checksums.
    bool ChecksumsSupported(const filesources::IFileSourceRef& source);
    // The selection or the file under the cursor; null, with "No files selected.", for none.
    std::unique_ptr<filesources::TFiles> SelectedFilesOrWarning(IMainFileView& view);
    // The verify operation's listener for its stopped state: a finished verification shows its result.
    void OnVerifyChecksumFinished(filesources::TFileSourceOperation& operation,
                                  filesources::TFileSourceOperationState state);
    // Configuration and window commands (MainCommandsConfig.cpp).
    void cm_ConfigToolbars(const TCommandParams& params);
    void cm_ConfigTreeViewMenus(const TCommandParams& params);
    void cm_ConfigTreeViewMenusColors(const TCommandParams& params);
    void cm_ConfigArchivers(const TCommandParams& params);
    void cm_ConfigTooltips(const TCommandParams& params);
    void cm_ConfigPlugins(const TCommandParams& params);
    void cm_ConfigSearches(const TCommandParams& params);
    void cm_ConfigHotKeys(const TCommandParams& params);
    void cm_FileAssoc(const TCommandParams& params);
    void cm_ShowSysFiles(const TCommandParams& params);
    void cm_SwitchIgnoreList(const TCommandParams& params);
    void cm_HorizontalFilePanels(const TCommandParams& params);
    void cm_PanelsSplitterPerPos(const TCommandParams& params);
    void cm_FocusSwap(const TCommandParams& params);
    void cm_FocusCmdLine(const TCommandParams& params);
    void cm_ToggleFullscreenConsole(const TCommandParams& params);
    void cm_OpenDriveByIndex(const TCommandParams& params);
    void cm_Refresh(const TCommandParams& params);
    void cm_ConfigSavePos(const TCommandParams& params);
    void cm_ConfigSaveSettings(const TCommandParams& params);
    // Log, command-line, network and other commands (MainCommandsMisc.cpp).
    void cm_ViewLogFile(const TCommandParams& params);
    void cm_ClearLogFile(const TCommandParams& params);
    void cm_CmdLineNext(const TCommandParams& params);
    void cm_CmdLinePrev(const TCommandParams& params);
    void cm_NetworkConnect(const TCommandParams& params);
    void cm_NetworkDisconnect(const TCommandParams& params);
    void cm_CopyNetNamesToClip(const TCommandParams& params);
    void cm_MapNetworkDrive(const TCommandParams& params);
    void cm_HelpIndex(const TCommandParams& params);
    void cm_Keyboard(const TCommandParams& params);
    void cm_VisitHomePage(const TCommandParams& params);
    void cm_About(const TCommandParams& params);
    void cm_DoAnyCmCommand(const TCommandParams& params);
    void cm_DebugShowCommandParameters(const TCommandParams& params);
    void cm_LoadList(const TCommandParams& params);
    void cm_AddPlugin(const TCommandParams& params);
    // The action bound to the command shows the state as checked; nothing without one.
    void SetActionChecked(std::string_view command, bool checked);
    // Every view of both notebooks' pages.
    void ForEachNotebookView(void (*visit)(IMainFileView& view));

    // The menu's form and place by the parameters and the options, its point at the active panel's
    // top-left corner or at the mouse.
    TMenuPlacement ReadMenuPlacement(const TCommandParams& params, bool fromCommandOption,
                                     bool fromDoubleClickOption) const;

    // The tab set the tab-set commands act on: "side" (or one of the older words "LeftTabs" ...
    // "BothTabs" as the first element), whether locked tabs are closed too, and how they are confirmed.
    static void ReadTabSetParams(const TCommandParams& params, TTabSet& side, bool& doLocked,
                                 TLockedTabConfirm& confirmLocked);
    // What runs on each notebook of a tab set; `abort` and `confirmLocked` carry over to the next one.
    using TTabsProcedure = void (TMainCommands::*)(IMainNotebook& notebook, bool& abort, bool doLocked,
                                                   TLockedTabConfirm& confirmLocked);
    // Runs the procedure on the tab set's notebooks, then selects and focuses the panel selected before.
    void DoForAllTabs(const TCommandParams& params, TTabsProcedure procedure);
    // Closes every page but the active one, the last first.
    void CloseAllTabsOfNotebook(IMainNotebook& notebook, bool& abort, bool doLocked, TLockedTabConfirm& confirmLocked);
    // Closes the pages that show the path of an earlier page, keeping locked and titled pages rather
    // than plain ones.
    void CloseDuplicateTabsOfNotebook(IMainNotebook& notebook, bool& abort, bool doLocked,
                                      TLockedTabConfirm& confirmLocked);
    // An entry of the tabs list was chosen: its tag is the page index in the notebook it was filled for.
    void TabsMenuItemClick(int tag);
    // Tab-set and favourite-tabs commands: the per-notebook procedures of the tab-set runs.
    template <TTabLockState State>
    void SetLockStateOfNotebook(IMainNotebook& notebook, bool& abort, bool doLocked, TLockedTabConfirm& confirmLocked);
    // Opens a page in the other notebook for each page, up to the page limit of a run over both.
    void CopyTabsOfNotebookToOpposite(IMainNotebook& notebook, bool& abort, bool doLocked,
                                      TLockedTabConfirm& confirmLocked);

    // Appends the text, quoted as the first element's "mode" says, to the command line; "prompt" asks.
    void AppendToCommandLine(const TCommandParams& params, std::string_view text, bool addSpace);
    // The selection's names a line each on the clipboard; "separator" replaces the path delimiters.
    void CopySelectionNamesToClipboard(IMainFileView& view, TNameCopyMode mode, const TCommandParams& params);
    // Shows in `target` what the cursor of `source` points at: the folder, the archive, the link's
    // target, or the file's folder with the cursor on it. From the panel that is not the selected one
    // the target just takes the source's location.
    void ShowCursorTargetInPanel(IMainFileView& source, IMainFileView& target, bool fromActivePanel);
    // With the cursor on "..", the current directory itself as an entry of `files`.
    static void AddParentDirAsFile(const IMainFileView& view, filesources::TFiles& files);

    // Closes the page (a locked one too, after the question the settings ask for), then focuses the
    // active view.
    void DoCloseTab(IMainNotebook& notebook, int pageIndex);
    // A page that resets to its locked path goes there; any other view goes to the root of its path.
    void DoChangeDirToRoot(IMainFileView& view);
    // A new active page with a clone of the notebook's active view.
    void DoNewTab(IMainNotebook& notebook);
    // Asks for the tab's title, proposing the one it shows now.
    void DoRenameTab(IMainFileViewPage& page);
    // A clone of `view` in the notebook's active page: none for a locked path, a new page for one that
    // opens folders in new tabs.
    void DoCopyViewIntoNotebook(const IMainFileView& view, IMainNotebook& notebook);
    void SortViewByFunctions(IMainFileView& view, const fileviews::TFileFunctions& functions);
    void SetMainMenuShown(bool visible);
    // Only while the command line takes input: shows and focuses it and moves its history choice a step
    // (the history holds the newest first, so the next command line is a step up).
    void StepCommandLineHistory(THistoryStep step);
    // Percentages outside 0 to 100 change nothing.
    void DoPanelsSplitterPerPos(int percent);
    // Enters the virtual root of the file-system plug-ins in the view.
    void EnterVirtualRoot(IMainFileView& view);
    // The file context menu at a screen point: the shell's for sources of real local files (of the
    // current folder for the background, for ".." and for no file), the program's own otherwise, never
    // for another source's background. `justActionMenu` is handed on to the shell menu.
    void DoContextMenu(IMainFileView& view, framework::Point screenPoint, bool background, bool justActionMenu);
    framework::Rect GetTreeViewMenuBounds() const;
    // Lists the view anew, for every view after an option that shows or hides files changed.
    static void RefreshViewAfterOptionChange(IMainFileView& view);
    // A statistics operation's listener for its stopped state: shows the totals when it finished.
    // Main thread, as the operation calls its listeners.
    void OnCalcStatisticsFinished(filesources::TFileSourceOperation& operation,
                                  filesources::TFileSourceOperationState state);

private:
    // Navigation and panel commands.
    void ForwardToActiveView(std::string_view command, const TCommandParams& params);
    void TransferBetweenPanels(TFilePanelSelect from);
    void CopyViewBetweenPanels(TFilePanelSelect from);

    void CopyOrMove(const TCommandParams& params, TFileOpConfirmation member, bool move);
    void CreateLink(const TCommandParams& params, bool symbolic);
    // The folder split and combine write to.
    std::string LocalTargetPath();
    void MakeDirByCopyingIn(IMainFileView& view, std::string_view name);
    void ProtectOtherPanel(const filesources::TFiles& files);

    // View modes, tabs and sorting.
    IMainFileView* FrameOfSide(TPanelSide side);
    IMainNotebook* NotebookOfSide(TPanelSide side);
    void FocusActiveFrame();
    void SetViewKind(TPanelSide side, TFileViewKind kind, std::string_view columnSet, bool focus);
    void ShowColumnsView(TPanelSide side, const TCommandParams& params, bool focus);
    void ToggleThumbnails(TPanelSide side);
    void SortSideBy(TPanelSide side, fileviews::TFileFunction function);
    void ReverseSideOrder(TPanelSide side);
    void SetActiveTabLockState(TTabLockState lockState);
    IMainFileViewPage& OpenNewTabAt(IMainNotebook& notebook, const IMainFileView& view, std::string_view path);

    // Quick view and font zoom.
    bool ZoomMainFont(int step);

    IMainWindow& m_mainWindow;
    std::unique_ptr<TFormCommands> m_commands;

    // View modes, tabs and sorting.
    // The right notebook's page count before a run over both notebooks, -1 for all pages.
    int m_tabsPageLimit = -1;
    std::vector<TTabsMenuEntry> m_tabsMenu;
    IMainNotebook* m_tabsMenuNotebook = nullptr;
};

} // namespace commands
