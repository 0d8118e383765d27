/*
 * Holds the fixed table of the main window's commands and turns it into actions. A row gives the
 * bare name, the caption, the hint and the category number; the name becomes "actCopy" for the
 * action and "cm_Copy" for the command. FillMainActionList has to run before the window's
 * TFormCommands is made, since that constructor looks the actions up by these names and gives them
 * their handlers. The category becomes the action's tag, by which the command listings group. Row
 * order matters too, as the legacy listing follows the order of the action list.
 */
#include "main/commands/MainActions.h"

#include "platform/framework/Actions.h"

#include <string>

namespace commands
{

// Made on first use: the command class of the main commands reads the names while the program's
// statics are made, in an order across units that nothing fixes.
std::span<const TMainActionRec> MainActions()
{
    // clang-format off
    static const TMainActionRec kMainActions[] = {
        {"Copy", {"TfrmMain.actCopy.Caption", "&Copy"}, {"TfrmMain.actCopy.Hint", "Copy files"}, 4},
        {"Rename", {"TfrmMain.actRename.Caption", "&Move"}, {"TfrmMain.actRename.Hint", "Rename or move files"}, 4},
        {"Delete", {"TfrmMain.actDelete.Caption", "&Delete"}, {"TfrmMain.actDelete.Hint", "Delete files"}, 4},
        {"Wipe", {"TfrmMain.actWipe.Caption", "&Wipe"}, {"TfrmMain.actWipe.Hint", "Wipe files: overwrite their contents, then delete them"}, 4},
        {"CopyNoAsk", {"TfrmMain.actCopyNoAsk.Caption", "Copy without asking"}, {"TfrmMain.actCopyNoAsk.Hint", "Copy files without asking for confirmation"}, 4},
        {"RenameNoAsk", {"TfrmMain.actRenameNoAsk.Caption", "Move without asking"}, {"TfrmMain.actRenameNoAsk.Hint", "Move or rename files without asking for confirmation"}, 4},
        {"MakeDir", {"TfrmMain.actMakeDir.Caption", "Create &Directory"}, {"TfrmMain.actMakeDir.Hint", "Create a directory"}, 4},
        {"View", {"TfrmMain.actView.Caption", "&View"}, {"TfrmMain.actView.Hint", "View files"}, 4},
        {"Edit", {"TfrmMain.actEdit.Caption", "&Edit"}, {"TfrmMain.actEdit.Hint", "Edit files"}, 4},
        {"QuickView", {"TfrmMain.actQuickView.Caption", "&Quick View Panel"}, {"TfrmMain.actQuickView.Hint", "Show the file under the cursor in the other panel"}, 4},
        {"EditPath", {"TfrmMain.actEditPath.Caption", "Edit &Path"}, {"TfrmMain.actEditPath.Hint", "Edit the path shown above the file list"}, 4},
        {"FlatView", {"TfrmMain.actFlatView.Caption", "&Flat View"}, {"TfrmMain.actFlatView.Hint", "Show the files of all subdirectories in one list"}, 19},
        {"BriefView", {"TfrmMain.actBriefView.Caption", "&Brief"}, {"TfrmMain.actBriefView.Hint", "Brief view"}, 19},
        {"LeftBriefView", {"TfrmMain.actLeftBriefView.Caption", "Brief"}, {"TfrmMain.actLeftBriefView.Hint", "Brief view in the left panel"}, 2},
        {"RightBriefView", {"TfrmMain.actRightBriefView.Caption", "Brief"}, {"TfrmMain.actRightBriefView.Hint", "Brief view in the right panel"}, 3},
        {"ColumnsView", {"TfrmMain.actColumnsView.Caption", "&Columns"}, {"TfrmMain.actColumnsView.Hint", "Columns view"}, 19},
        {"LeftColumnsView", {"TfrmMain.actLeftColumnsView.Caption", "Columns"}, {"TfrmMain.actLeftColumnsView.Hint", "Columns view in the left panel"}, 2},
        {"RightColumnsView", {"TfrmMain.actRightColumnsView.Caption", "Columns"}, {"TfrmMain.actRightColumnsView.Hint", "Columns view in the right panel"}, 3},
        {"ThumbnailsView", {"TfrmMain.actThumbnailsView.Caption", "&Thumbnails"}, {"TfrmMain.actThumbnailsView.Hint", "Thumbnails view"}, 19},
        {"LeftThumbView", {"TfrmMain.actLeftThumbView.Caption", "Thumbnails"}, {"TfrmMain.actLeftThumbView.Hint", "Thumbnails view in the left panel"}, 2},
        {"RightThumbView", {"TfrmMain.actRightThumbView.Caption", "Thumbnails"}, {"TfrmMain.actRightThumbView.Hint", "Thumbnails view in the right panel"}, 3},
        {"TreeView", {"TfrmMain.actTreeView.Caption", "&Tree View"}, {"TfrmMain.actTreeView.Hint", "Show or hide the directory tree beside the panels"}, 19},
        {"FocusTreeView", {"TfrmMain.actFocusTreeView.Caption", "Focus Tree View"}, {"TfrmMain.actFocusTreeView.Hint", "Switch the focus between the directory tree and the file list"}, 19},
        {"LeftFlatView", {"TfrmMain.actLeftFlatView.Caption", "Flat View"}, {"TfrmMain.actLeftFlatView.Hint", "Flat view in the left panel"}, 2},
        {"RightFlatView", {"TfrmMain.actRightFlatView.Caption", "Flat View"}, {"TfrmMain.actRightFlatView.Hint", "Flat view in the right panel"}, 3},
        {"FlatViewSel", {"TfrmMain.actFlatViewSel.Caption", "Flat View, Only Selected"}, {"TfrmMain.actFlatViewSel.Hint", "Flat view of the selected directories only"}, 19},
        {"ShowTabsList", {"TfrmMain.actShowTabsList.Caption", "Show &Tabs List"}, {"TfrmMain.actShowTabsList.Hint", "Show the list of the panel's tabs"}, 21},
        {"ActivateTabByIndex", {"TfrmMain.actActivateTabByIndex.Caption", "Activate Tab by Index"}, {"TfrmMain.actActivateTabByIndex.Hint", "Activate the tab with the given number"}, 21},
        {"LoadTabs", {"TfrmMain.actLoadTabs.Caption", "&Load Tabs from File"}, {"TfrmMain.actLoadTabs.Hint", "Load tabs from a file"}, 21},
        {"NewTab", {"TfrmMain.actNewTab.Caption", "&New Tab"}, {"TfrmMain.actNewTab.Hint", "Open a new tab"}, 21},
        {"RenameTab", {"TfrmMain.actRenameTab.Caption", "&Rename Tab"}, {"TfrmMain.actRenameTab.Hint", "Rename the tab"}, 21},
        {"CloseTab", {"TfrmMain.actCloseTab.Caption", "&Close Tab"}, {"TfrmMain.actCloseTab.Hint", "Close the tab"}, 21},
        {"CloseAllTabs", {"TfrmMain.actCloseAllTabs.Caption", "Close &All Tabs"}, {"TfrmMain.actCloseAllTabs.Hint", "Close all tabs of the panel"}, 21},
        {"CloseDuplicateTabs", {"TfrmMain.actCloseDuplicateTabs.Caption", "Close &Duplicate Tabs"}, {"TfrmMain.actCloseDuplicateTabs.Hint", "Close the tabs that show the same folder as another tab"}, 21},
        {"NextTab", {"TfrmMain.actNextTab.Caption", "Switch to Nex&t Tab"}, {"TfrmMain.actNextTab.Hint", "Switch to the next tab"}, 21},
        {"PrevTab", {"TfrmMain.actPrevTab.Caption", "Switch to &Previous Tab"}, {"TfrmMain.actPrevTab.Hint", "Switch to the previous tab"}, 21},
        {"MoveTabLeft", {"TfrmMain.actMoveTabLeft.Caption", "Move Tab Left"}, {"TfrmMain.actMoveTabLeft.Hint", "Move the tab one place to the left"}, 21},
        {"MoveTabRight", {"TfrmMain.actMoveTabRight.Caption", "Move Tab Right"}, {"TfrmMain.actMoveTabRight.Hint", "Move the tab one place to the right"}, 21},
        {"SaveTabs", {"TfrmMain.actSaveTabs.Caption", "&Save Tabs to File"}, {"TfrmMain.actSaveTabs.Hint", "Save the tabs to a file"}, 21},
        {"SetTabOptionNormal", {"TfrmMain.actSetTabOptionNormal.Caption", "&Normal"}, {"TfrmMain.actSetTabOptionNormal.Hint", "Tab option: normal"}, 21},
        {"SetTabOptionPathLocked", {"TfrmMain.actSetTabOptionPathLocked.Caption", "&Locked"}, {"TfrmMain.actSetTabOptionPathLocked.Hint", "Tab option: locked"}, 21},
        {"SetTabOptionPathResets", {"TfrmMain.actSetTabOptionPathResets.Caption", "Locked, &Resets to Its Folder"}, {"TfrmMain.actSetTabOptionPathResets.Hint", "Tab option: locked, going back to its folder after a change"}, 21},
        {"SetTabOptionDirsInNewTab", {"TfrmMain.actSetTabOptionDirsInNewTab.Caption", "Locked, Folders Open in New &Tabs"}, {"TfrmMain.actSetTabOptionDirsInNewTab.Hint", "Tab option: locked, directories open in new tabs"}, 21},
        {"OpenDirInNewTab", {"TfrmMain.actOpenDirInNewTab.Caption", "Open &Folder in a New Tab"}, {"TfrmMain.actOpenDirInNewTab.Hint", "Open the folder under the cursor in a new tab"}, 21},
        {"TestArchive", {"TfrmMain.actTestArchive.Caption", "&Test Archive(s)"}, {"TfrmMain.actTestArchive.Hint", "Test the selected archives"}, 4},
        {"OpenArchive", {"TfrmMain.actOpenArchive.Caption", "Open as Archive"}, {"TfrmMain.actOpenArchive.Hint", "Try to open the file under the cursor as an archive"}, 4},
        {"PackFiles", {"TfrmMain.actPackFiles.Caption", "&Pack Files..."}, {"TfrmMain.actPackFiles.Hint", "Pack files into an archive"}, 4},
        {"ExtractFiles", {"TfrmMain.actExtractFiles.Caption", "&Extract Files..."}, {"TfrmMain.actExtractFiles.Hint", "Extract files from archives"}, 4},
        {"OpenVirtualFileSystemList", {"TfrmMain.actOpenVirtualFileSystemList.Caption", "Open &Virtual File Systems"}, {"TfrmMain.actOpenVirtualFileSystemList.Hint", "Open the list of file-system plug-ins"}, 4},
        {"Open", {"TfrmMain.actOpen.Caption", "Open"}, {"TfrmMain.actOpen.Hint", "Open the file under the cursor"}, 4},
        {"ShellExecute", {"TfrmMain.actShellExecute.Caption", "Open with the Shell"}, {"TfrmMain.actShellExecute.Hint", "Open the file under the cursor as the system would"}, 4},
        {"OpenBar", {"TfrmMain.actOpenBar.Caption", "Open Bar File"}, {"TfrmMain.actOpenBar.Hint", "Show the buttons of a tool-bar file"}, 7},
        {"TransferLeft", {"TfrmMain.actTransferLeft.Caption", "Transfer to Left"}, {"TfrmMain.actTransferLeft.Hint", "Open the folder under the cursor in the left panel"}, 14},
        {"TransferRight", {"TfrmMain.actTransferRight.Caption", "Transfer to Right"}, {"TfrmMain.actTransferRight.Hint", "Open the folder under the cursor in the right panel"}, 14},
        {"GoToFirstEntry", {"TfrmMain.actGoToFirstEntry.Caption", "First Entry"}, {"TfrmMain.actGoToFirstEntry.Hint", "Place the cursor on the first entry of the list"}, 14},
        {"GoToLastEntry", {"TfrmMain.actGoToLastEntry.Caption", "Last Entry"}, {"TfrmMain.actGoToLastEntry.Hint", "Place the cursor on the last entry of the list"}, 14},
        {"GoToFirstFile", {"TfrmMain.actGoToFirstFile.Caption", "First File"}, {"TfrmMain.actGoToFirstFile.Hint", "Place the cursor on the first file of the list"}, 14},
        {"GoToLastFile", {"TfrmMain.actGoToLastFile.Caption", "Last File"}, {"TfrmMain.actGoToLastFile.Hint", "Place the cursor on the last file of the list"}, 14},
        {"GoToNextEntry", {"TfrmMain.actGoToNextEntry.Caption", "Next Entry"}, {"TfrmMain.actGoToNextEntry.Hint", "Place the cursor on the next entry of the list"}, 14},
        {"GoToPrevEntry", {"TfrmMain.actGoToPrevEntry.Caption", "Previous Entry"}, {"TfrmMain.actGoToPrevEntry.Hint", "Place the cursor on the previous entry of the list"}, 14},
        {"QuickSearch", {"TfrmMain.actQuickSearch.Caption", "Quick Search"}, {"TfrmMain.actQuickSearch.Hint", "Search the list for a name as it is typed"}, 14},
        {"QuickFilter", {"TfrmMain.actQuickFilter.Caption", "Quick Filter"}, {"TfrmMain.actQuickFilter.Hint", "Show only the files whose names match what is typed"}, 14},
        {"ContextMenu", {"TfrmMain.actContextMenu.Caption", "Show Context Menu"}, {"TfrmMain.actContextMenu.Hint", "Show the context menu of the selected files"}, 14},
        {"TargetEqualSource", {"TfrmMain.actTargetEqualSource.Caption", "Target &= Source"}, {"TfrmMain.actTargetEqualSource.Hint", "Show the active panel's folder in the other panel"}, 14},
        {"LeftEqualRight", {"TfrmMain.actLeftEqualRight.Caption", "Left &= Right"}, {"TfrmMain.actLeftEqualRight.Hint", "Show the right panel's folder in the left panel"}, 2},
        {"RightEqualLeft", {"TfrmMain.actRightEqualLeft.Caption", "Right &= Left"}, {"TfrmMain.actRightEqualLeft.Hint", "Show the left panel's folder in the right panel"}, 3},
        {"Exchange", {"TfrmMain.actExchange.Caption", "S&wap Panels"}, {"TfrmMain.actExchange.Hint", "Swap the two panels"}, 14},
        {"SrcOpenDrives", {"TfrmMain.actSrcOpenDrives.Caption", "Open Drive List"}, {"TfrmMain.actSrcOpenDrives.Hint", "Open the drives list of the active panel"}, 14},
        {"LeftOpenDrives", {"TfrmMain.actLeftOpenDrives.Caption", "Open Left Drive List"}, {"TfrmMain.actLeftOpenDrives.Hint", "Open the drives list of the left panel"}, 2},
        {"RightOpenDrives", {"TfrmMain.actRightOpenDrives.Caption", "Open Right Drive List"}, {"TfrmMain.actRightOpenDrives.Hint", "Open the drives list of the right panel"}, 3},
        {"Minimize", {"TfrmMain.actMinimize.Caption", "Minimize Window"}, {"TfrmMain.actMinimize.Hint", "Minimize the main window"}, 16},
        {"Exit", {"TfrmMain.actExit.Caption", "E&xit"}, {"TfrmMain.actExit.Hint", "Exit the program"}, 16},
        {"ShowButtonMenu", {"TfrmMain.actShowButtonMenu.Caption", "Show Button Menu"}, {"TfrmMain.actShowButtonMenu.Hint", "Show the tool bar's buttons as a menu"}, 7},
        {"ExecuteToolbarItem", {"TfrmMain.actExecuteToolbarItem.Caption", "Execute Toolbar Item"}, {"TfrmMain.actExecuteToolbarItem.Hint", "Run a tool-bar item"}, 7},
        {"AddPathToCmdLine", {"TfrmMain.actAddPathToCmdLine.Caption", "Copy Path to Command Line"}, {"TfrmMain.actAddPathToCmdLine.Hint", "Add the current path to the command line"}, 17},
        {"AddFilenameToCmdLine", {"TfrmMain.actAddFilenameToCmdLine.Caption", "Copy Name to Command Line"}, {"TfrmMain.actAddFilenameToCmdLine.Hint", "Add the name of the file under the cursor to the command line"}, 17},
        {"AddPathAndFilenameToCmdLine", {"TfrmMain.actAddPathAndFilenameToCmdLine.Caption", "Copy Full Name to Command Line"}, {"TfrmMain.actAddPathAndFilenameToCmdLine.Hint", "Add the full name of the file under the cursor to the command line"}, 17},
        {"CopyFullNamesToClip", {"TfrmMain.actCopyFullNamesToClip.Caption", "Copy Full Names"}, {"TfrmMain.actCopyFullNamesToClip.Hint", "Copy the full names of the selected files to the clipboard"}, 12},
        {"CopyNamesToClip", {"TfrmMain.actCopyNamesToClip.Caption", "Copy &Filenames"}, {"TfrmMain.actCopyNamesToClip.Hint", "Copy the names of the selected files to the clipboard"}, 12},
        {"CopyFileDetailsToClip", {"TfrmMain.actCopyFileDetailsToClip.Caption", "Copy File Details"}, {"TfrmMain.actCopyFileDetailsToClip.Hint", "Copy the shown columns of the selected files to the clipboard"}, 12},
        {"SaveFileDetailsToFile", {"TfrmMain.actSaveFileDetailsToFile.Caption", "Save File Details to File"}, {"TfrmMain.actSaveFileDetailsToFile.Hint", "Save the shown columns of the selected files to a file"}, 17},
        {"CheckSumVerify", {"TfrmMain.actCheckSumVerify.Caption", "&Verify Checksum..."}, {"TfrmMain.actCheckSumVerify.Hint", "Verify files against their checksum files"}, 4},
        {"CheckSumCalc", {"TfrmMain.actCheckSumCalc.Caption", "Calculate Check&sum..."}, {"TfrmMain.actCheckSumCalc.Hint", "Calculate checksums of the selected files"}, 4},
        {"MarkMarkAll", {"TfrmMain.actMarkMarkAll.Caption", "&Select All"}, {"TfrmMain.actMarkMarkAll.Hint", "Select all files"}, 10},
        {"MarkUnmarkAll", {"TfrmMain.actMarkUnmarkAll.Caption", "&Unselect All"}, {"TfrmMain.actMarkUnmarkAll.Hint", "Unselect all files"}, 10},
        {"MarkInvert", {"TfrmMain.actMarkInvert.Caption", "&Invert Selection"}, {"TfrmMain.actMarkInvert.Hint", "Invert the selection"}, 10},
        {"MarkPlus", {"TfrmMain.actMarkPlus.Caption", "Select a &Group..."}, {"TfrmMain.actMarkPlus.Hint", "Select the files that match a mask"}, 10},
        {"MarkMinus", {"TfrmMain.actMarkMinus.Caption", "Unselect a Gro&up..."}, {"TfrmMain.actMarkMinus.Hint", "Unselect the files that match a mask"}, 10},
        {"MarkCurrentName", {"TfrmMain.actMarkCurrentName.Caption", "Select All with the Same Name"}, {"TfrmMain.actMarkCurrentName.Hint", "Select the files with the name of the file under the cursor"}, 10},
        {"UnmarkCurrentName", {"TfrmMain.actUnmarkCurrentName.Caption", "Unselect All with the Same Name"}, {"TfrmMain.actUnmarkCurrentName.Hint", "Unselect the files with the name of the file under the cursor"}, 10},
        {"MarkCurrentNameExt", {"TfrmMain.actMarkCurrentNameExt.Caption", "Select All with the Same Name and Extension"}, {"TfrmMain.actMarkCurrentNameExt.Hint", "Select the files with the name and extension of the file under the cursor"}, 10},
        {"UnmarkCurrentNameExt", {"TfrmMain.actUnmarkCurrentNameExt.Caption", "Unselect All with the Same Name and Extension"}, {"TfrmMain.actUnmarkCurrentNameExt.Hint", "Unselect the files with the name and extension of the file under the cursor"}, 10},
        {"MarkCurrentExtension", {"TfrmMain.actMarkCurrentExtension.Caption", "Select All with the Same Ext&ension"}, {"TfrmMain.actMarkCurrentExtension.Hint", "Select the files with the extension of the file under the cursor"}, 10},
        {"UnmarkCurrentExtension", {"TfrmMain.actUnmarkCurrentExtension.Caption", "Unselect All with the Same Extension"}, {"TfrmMain.actUnmarkCurrentExtension.Hint", "Unselect the files with the extension of the file under the cursor"}, 10},
        {"MarkCurrentPath", {"TfrmMain.actMarkCurrentPath.Caption", "Select All in the Same Path"}, {"TfrmMain.actMarkCurrentPath.Hint", "Select the files in the folder of the file under the cursor"}, 10},
        {"UnmarkCurrentPath", {"TfrmMain.actUnmarkCurrentPath.Caption", "Unselect All in the Same Path"}, {"TfrmMain.actUnmarkCurrentPath.Hint", "Unselect the files in the folder of the file under the cursor"}, 10},
        {"SaveSelection", {"TfrmMain.actSaveSelection.Caption", "Sa&ve Selection"}, {"TfrmMain.actSaveSelection.Hint", "Remember the selection"}, 10},
        {"RestoreSelection", {"TfrmMain.actRestoreSelection.Caption", "&Restore Selection"}, {"TfrmMain.actRestoreSelection.Hint", "Select the remembered files again"}, 10},
        {"SaveSelectionToFile", {"TfrmMain.actSaveSelectionToFile.Caption", "Save S&election to File..."}, {"TfrmMain.actSaveSelectionToFile.Hint", "Save the selection to a file"}, 10},
        {"LoadSelectionFromFile", {"TfrmMain.actLoadSelectionFromFile.Caption", "&Load Selection from File..."}, {"TfrmMain.actLoadSelectionFromFile.Hint", "Load a selection from a file"}, 10},
        {"LoadSelectionFromClip", {"TfrmMain.actLoadSelectionFromClip.Caption", "Load Selection from Clip&board"}, {"TfrmMain.actLoadSelectionFromClip.Hint", "Select the files named on the clipboard"}, 10},
        {"CompareDirectories", {"TfrmMain.actCompareDirectories.Caption", "Compare &Directories"}, {"TfrmMain.actCompareDirectories.Hint", "Select the files that are newer or missing in the other panel"}, 10},
        {"UniversalSingleDirectSort", {"TfrmMain.actUniversalSingleDirectSort.Caption", "Sort by the Given Columns"}, {"TfrmMain.actUniversalSingleDirectSort.Hint", "Sort the panel by the columns the parameters name"}, 22},
        {"SortByName", {"TfrmMain.actSortByName.Caption", "Sort by &Name"}, {"TfrmMain.actSortByName.Hint", "Sort by name"}, 22},
        {"LeftSortByName", {"TfrmMain.actLeftSortByName.Caption", "Sort by &Name"}, {"TfrmMain.actLeftSortByName.Hint", "Sort the left panel by name"}, 2},
        {"RightSortByName", {"TfrmMain.actRightSortByName.Caption", "Sort by &Name"}, {"TfrmMain.actRightSortByName.Hint", "Sort the right panel by name"}, 3},
        {"SortByExt", {"TfrmMain.actSortByExt.Caption", "Sort by &Extension"}, {"TfrmMain.actSortByExt.Hint", "Sort by extension"}, 22},
        {"LeftSortByExt", {"TfrmMain.actLeftSortByExt.Caption", "Sort by &Extension"}, {"TfrmMain.actLeftSortByExt.Hint", "Sort the left panel by extension"}, 2},
        {"RightSortByExt", {"TfrmMain.actRightSortByExt.Caption", "Sort by &Extension"}, {"TfrmMain.actRightSortByExt.Hint", "Sort the right panel by extension"}, 3},
        {"SortBySize", {"TfrmMain.actSortBySize.Caption", "Sort by &Size"}, {"TfrmMain.actSortBySize.Hint", "Sort by size"}, 22},
        {"LeftSortBySize", {"TfrmMain.actLeftSortBySize.Caption", "Sort by &Size"}, {"TfrmMain.actLeftSortBySize.Hint", "Sort the left panel by size"}, 2},
        {"RightSortBySize", {"TfrmMain.actRightSortBySize.Caption", "Sort by &Size"}, {"TfrmMain.actRightSortBySize.Hint", "Sort the right panel by size"}, 3},
        {"SortByDate", {"TfrmMain.actSortByDate.Caption", "Sort by &Date"}, {"TfrmMain.actSortByDate.Hint", "Sort by date"}, 22},
        {"LeftSortByDate", {"TfrmMain.actLeftSortByDate.Caption", "Sort by &Date"}, {"TfrmMain.actLeftSortByDate.Hint", "Sort the left panel by date"}, 2},
        {"RightSortByDate", {"TfrmMain.actRightSortByDate.Caption", "Sort by &Date"}, {"TfrmMain.actRightSortByDate.Hint", "Sort the right panel by date"}, 3},
        {"SortByAttr", {"TfrmMain.actSortByAttr.Caption", "Sort by &Attributes"}, {"TfrmMain.actSortByAttr.Hint", "Sort by attributes"}, 22},
        {"LeftSortByAttr", {"TfrmMain.actLeftSortByAttr.Caption", "Sort by &Attributes"}, {"TfrmMain.actLeftSortByAttr.Hint", "Sort the left panel by attributes"}, 2},
        {"RightSortByAttr", {"TfrmMain.actRightSortByAttr.Caption", "Sort by &Attributes"}, {"TfrmMain.actRightSortByAttr.Hint", "Sort the right panel by attributes"}, 3},
        {"ReverseOrder", {"TfrmMain.actReverseOrder.Caption", "&Reverse Order"}, {"TfrmMain.actReverseOrder.Hint", "Reverse the order"}, 22},
        {"LeftReverseOrder", {"TfrmMain.actLeftReverseOrder.Caption", "&Reverse Order"}, {"TfrmMain.actLeftReverseOrder.Hint", "Reverse the order of the left panel"}, 2},
        {"RightReverseOrder", {"TfrmMain.actRightReverseOrder.Caption", "&Reverse Order"}, {"TfrmMain.actRightReverseOrder.Hint", "Reverse the order of the right panel"}, 3},
        {"DirHotList", {"TfrmMain.actDirHotList.Caption", "Directory &Hotlist"}, {"TfrmMain.actDirHotList.Hint", "Show the directory hotlist"}, 14},
        {"ConfigDirHotList", {"TfrmMain.actConfigDirHotList.Caption", "Configuration of Directory Hotlist"}, {"TfrmMain.actConfigDirHotList.Hint", "Configure the directory hotlist"}, 14},
        {"WorkWithDirectoryHotlist", {"TfrmMain.actWorkWithDirectoryHotlist.Caption", "Work with Directory Hotlist"}, {"TfrmMain.actWorkWithDirectoryHotlist.Hint", "Edit the directory hotlist"}, 14},
        {"DirHistory", {"TfrmMain.actDirHistory.Caption", "Directory &History"}, {"TfrmMain.actDirHistory.Hint", "Show the history of visited folders"}, 14},
        {"ViewHistory", {"TfrmMain.actViewHistory.Caption", "Show History of Visited Paths"}, {"TfrmMain.actViewHistory.Hint", "Show the visited paths of the active view"}, 14},
        {"ViewHistoryPrev", {"TfrmMain.actViewHistoryPrev.Caption", "Go to Previous Entry in History"}, {"TfrmMain.actViewHistoryPrev.Hint", "Go back in the history of visited paths"}, 14},
        {"ViewHistoryNext", {"TfrmMain.actViewHistoryNext.Caption", "Go to Next Entry in History"}, {"TfrmMain.actViewHistoryNext.Hint", "Go forward in the history of visited paths"}, 14},
        {"ShowCmdLineHistory", {"TfrmMain.actShowCmdLineHistory.Caption", "Show Command Line History"}, {"TfrmMain.actShowCmdLineHistory.Hint", "Show the history of the command line"}, 17},
        {"ShowMainMenu", {"TfrmMain.actShowMainMenu.Caption", "Menu"}, {"TfrmMain.actShowMainMenu.Hint", "Show or hide the main menu"}, 16},
        {"SetAllTabsOptionNormal", {"TfrmMain.actSetAllTabsOptionNormal.Caption", "Set All Tabs to Normal"}, {"TfrmMain.actSetAllTabsOptionNormal.Hint", "Set the option of all tabs to normal"}, 21},
        {"SetAllTabsOptionPathLocked", {"TfrmMain.actSetAllTabsOptionPathLocked.Caption", "Set All Tabs to Locked"}, {"TfrmMain.actSetAllTabsOptionPathLocked.Hint", "Set the option of all tabs to locked"}, 21},
        {"SetAllTabsOptionPathResets", {"TfrmMain.actSetAllTabsOptionPathResets.Caption", "Set All Tabs to Locked, Resetting"}, {"TfrmMain.actSetAllTabsOptionPathResets.Hint", "Set all tabs to locked, each going back to its folder after a change"}, 21},
        {"SetAllTabsOptionDirsInNewTab", {"TfrmMain.actSetAllTabsOptionDirsInNewTab.Caption", "Set All Tabs to Locked, Folders in New Tabs"}, {"TfrmMain.actSetAllTabsOptionDirsInNewTab.Hint", "Set all tabs to locked with directories opened in new tabs"}, 21},
        {"CopyAllTabsToOpposite", {"TfrmMain.actCopyAllTabsToOpposite.Caption", "Copy All Tabs to Opposite Side"}, {"TfrmMain.actCopyAllTabsToOpposite.Hint", "Copy all tabs of the panel to the other panel"}, 21},
        {"ConfigFolderTabs", {"TfrmMain.actConfigFolderTabs.Caption", "Configuration of Folder Tabs"}, {"TfrmMain.actConfigFolderTabs.Hint", "Configure the folder tabs"}, 5},
        {"Options", {"TfrmMain.actOptions.Caption", "&Options..."}, {"TfrmMain.actOptions.Hint", "Open the options"}, 5},
        {"ConfigFavoriteTabs", {"TfrmMain.actConfigFavoriteTabs.Caption", "Configuration of Favorite Tabs"}, {"TfrmMain.actConfigFavoriteTabs.Hint", "Configure the favorite tabs"}, 5},
        {"SaveFavoriteTabs", {"TfrmMain.actSaveFavoriteTabs.Caption", "Save Tabs as New Favorite Tabs"}, {"TfrmMain.actSaveFavoriteTabs.Hint", "Save the open tabs as a new set of favorite tabs"}, 21},
        {"ResaveFavoriteTabs", {"TfrmMain.actResaveFavoriteTabs.Caption", "Save Tabs over the Last Loaded Favorite Tabs"}, {"TfrmMain.actResaveFavoriteTabs.Hint", "Save the open tabs over the favorite tabs loaded last"}, 21},
        {"ReloadFavoriteTabs", {"TfrmMain.actReloadFavoriteTabs.Caption", "Reload the Last Loaded Favorite Tabs"}, {"TfrmMain.actReloadFavoriteTabs.Hint", "Load the favorite tabs loaded last again"}, 21},
        {"PreviousFavoriteTabs", {"TfrmMain.actPreviousFavoriteTabs.Caption", "Previous Favorite Tabs"}, {"TfrmMain.actPreviousFavoriteTabs.Hint", "Load the previous set of favorite tabs"}, 21},
        {"NextFavoriteTabs", {"TfrmMain.actNextFavoriteTabs.Caption", "Next Favorite Tabs"}, {"TfrmMain.actNextFavoriteTabs.Hint", "Load the next set of favorite tabs"}, 21},
        {"LoadFavoriteTabs", {"TfrmMain.actLoadFavoriteTabs.Caption", "Load Favorite Tabs"}, {"TfrmMain.actLoadFavoriteTabs.Hint", "Choose a set of favorite tabs to load"}, 21},
        {"CopyToClipboard", {"TfrmMain.actCopyToClipboard.Caption", "&Copy"}, {"TfrmMain.actCopyToClipboard.Hint", "Copy the selected files to the clipboard"}, 12},
        {"CutToClipboard", {"TfrmMain.actCutToClipboard.Caption", "Cu&t"}, {"TfrmMain.actCutToClipboard.Hint", "Cut the selected files to the clipboard"}, 12},
        {"PasteFromClipboard", {"TfrmMain.actPasteFromClipboard.Caption", "&Paste"}, {"TfrmMain.actPasteFromClipboard.Hint", "Paste files from the clipboard"}, 12},
        {"CopyPathOfFilesToClip", {"TfrmMain.actCopyPathOfFilesToClip.Caption", "Copy Paths of Selected Files"}, {"TfrmMain.actCopyPathOfFilesToClip.Hint", "Copy the paths of the selected files to the clipboard"}, 12},
        {"CopyPathNoSepOfFilesToClip", {"TfrmMain.actCopyPathNoSepOfFilesToClip.Caption", "Copy Paths without Last Separator"}, {"TfrmMain.actCopyPathNoSepOfFilesToClip.Hint", "Copy the paths of the selected files without their last separator"}, 12},
        {"ChangeDir", {"TfrmMain.actChangeDir.Caption", "Change Directory"}, {"TfrmMain.actChangeDir.Hint", "Change to the given directory"}, 14},
        {"ChangeDirToRoot", {"TfrmMain.actChangeDirToRoot.Caption", "Change Directory to Root"}, {"TfrmMain.actChangeDirToRoot.Hint", "Change to the root of the current path"}, 14},
        {"ChangeDirToHome", {"TfrmMain.actChangeDirToHome.Caption", "Change Directory to Home"}, {"TfrmMain.actChangeDirToHome.Hint", "Change to the home directory"}, 14},
        {"ChangeDirToParent", {"TfrmMain.actChangeDirToParent.Caption", "Change Directory to Parent"}, {"TfrmMain.actChangeDirToParent.Hint", "Change to the parent directory"}, 14},
        {"SyncChangeDir", {"TfrmMain.actSyncChangeDir.Caption", "Synchronous Navigation"}, {"TfrmMain.actSyncChangeDir.Hint", "Change directories in both panels at once"}, 14},
        {"SymLink", {"TfrmMain.actSymLink.Caption", "Create Symbolic &Link..."}, {"TfrmMain.actSymLink.Hint", "Create a symbolic link"}, 4},
        {"HardLink", {"TfrmMain.actHardLink.Caption", "Create &Hard Link..."}, {"TfrmMain.actHardLink.Hint", "Create a hard link"}, 4},
        {"FileLinker", {"TfrmMain.actFileLinker.Caption", "Com&bine Files..."}, {"TfrmMain.actFileLinker.Hint", "Combine split files into one"}, 4},
        {"FileSpliter", {"TfrmMain.actFileSpliter.Caption", "Spl&it File..."}, {"TfrmMain.actFileSpliter.Hint", "Split a file into parts"}, 4},
        {"SetFileProperties", {"TfrmMain.actSetFileProperties.Caption", "Change &Attributes..."}, {"TfrmMain.actSetFileProperties.Hint", "Change the attributes and times of files"}, 4},
        {"FileProperties", {"TfrmMain.actFileProperties.Caption", "Show File &Properties"}, {"TfrmMain.actFileProperties.Hint", "Show the properties of the selected files"}, 4},
        {"EditComment", {"TfrmMain.actEditComment.Caption", "Edit Co&mment..."}, {"TfrmMain.actEditComment.Hint", "Edit the comment of the file"}, 4},
        {"CalculateSpace", {"TfrmMain.actCalculateSpace.Caption", "Calculate &Occupied Space"}, {"TfrmMain.actCalculateSpace.Hint", "Count the files, folders and bytes of the selection"}, 4},
        {"CountDirContent", {"TfrmMain.actCountDirContent.Caption", "Show Occupied Space"}, {"TfrmMain.actCountDirContent.Hint", "Show the size of every folder in the list"}, 4},
        {"Search", {"TfrmMain.actSearch.Caption", "&Search..."}, {"TfrmMain.actSearch.Hint", "Search for files"}, 18},
        {"AddNewSearch", {"TfrmMain.actAddNewSearch.Caption", "New Search..."}, {"TfrmMain.actAddNewSearch.Hint", "Open a new search window"}, 18},
        {"ViewSearches", {"TfrmMain.actViewSearches.Caption", "View Open Searches"}, {"TfrmMain.actViewSearches.Hint", "Show the open search windows"}, 18},
        {"DeleteSearches", {"TfrmMain.actDeleteSearches.Caption", "Close All Searches"}, {"TfrmMain.actDeleteSearches.Hint", "Cancel and close every search window"}, 18},
        {"SyncDirs", {"TfrmMain.actSyncDirs.Caption", "Synchronize Dirs..."}, {"TfrmMain.actSyncDirs.Hint", "Synchronize two directories"}, 18},
        {"CompareContents", {"TfrmMain.actCompareContents.Caption", "Compare by &Contents"}, {"TfrmMain.actCompareContents.Hint", "Compare the contents of two files"}, 18},
        {"MultiRename", {"TfrmMain.actMultiRename.Caption", "Multi-&Rename Tool"}, {"TfrmMain.actMultiRename.Hint", "Rename many files at once by masks"}, 18},
        {"EditNew", {"TfrmMain.actEditNew.Caption", "Edit New File"}, {"TfrmMain.actEditNew.Hint", "Create a file and edit it"}, 18},
        {"RunTerm", {"TfrmMain.actRunTerm.Caption", "Run &Terminal"}, {"TfrmMain.actRunTerm.Hint", "Open a terminal in the current folder"}, 18},
        {"CopySamePanel", {"TfrmMain.actCopySamePanel.Caption", "Copy to Same Panel"}, {"TfrmMain.actCopySamePanel.Hint", "Copy files within the same panel"}, 18},
        {"RenameOnly", {"TfrmMain.actRenameOnly.Caption", "Rename"}, {"TfrmMain.actRenameOnly.Hint", "Rename the file under the cursor"}, 18},
        {"OperationsViewer", {"TfrmMain.actOperationsViewer.Caption", "Operations &Viewer"}, {"TfrmMain.actOperationsViewer.Hint", "Show the running and queued operations"}, 18},
        {"Benchmark", {"TfrmMain.actBenchmark.Caption", "Benchmark"}, {"TfrmMain.actBenchmark.Hint", "Measure the speed of the hash algorithms"}, 18},
        {"ShowSysFiles", {"TfrmMain.actShowSysFiles.Caption", "Show &Hidden and System Files"}, {"TfrmMain.actShowSysFiles.Hint", "Show or hide hidden and system files"}, 5},
        {"ConfigToolbars", {"TfrmMain.actConfigToolbars.Caption", "Configuration of Toolbars"}, {"TfrmMain.actConfigToolbars.Hint", "Configure the tool bars"}, 5},
        {"ConfigTreeViewMenus", {"TfrmMain.actConfigTreeViewMenus.Caption", "Configuration of Tree View Menus"}, {"TfrmMain.actConfigTreeViewMenus.Hint", "Configure the tree-view menus"}, 5},
        {"ConfigTreeViewMenusColors", {"TfrmMain.actConfigTreeViewMenusColors.Caption", "Configuration of Tree View Menus Colors"}, {"TfrmMain.actConfigTreeViewMenusColors.Hint", "Configure the colours of the tree-view menus"}, 5},
        {"ConfigArchivers", {"TfrmMain.actConfigArchivers.Caption", "Configuration of Archivers"}, {"TfrmMain.actConfigArchivers.Hint", "Configure the external archivers"}, 5},
        {"ConfigTooltips", {"TfrmMain.actConfigTooltips.Caption", "Configuration of Tooltips"}, {"TfrmMain.actConfigTooltips.Hint", "Configure the file tool tips"}, 5},
        {"ConfigPlugins", {"TfrmMain.actConfigPlugins.Caption", "Configuration of Plugins"}, {"TfrmMain.actConfigPlugins.Hint", "Configure the plug-ins"}, 5},
        {"ConfigSearches", {"TfrmMain.actConfigSearches.Caption", "Configuration of Searches"}, {"TfrmMain.actConfigSearches.Hint", "Configure the search templates"}, 5},
        {"ConfigHotKeys", {"TfrmMain.actConfigHotKeys.Caption", "Configuration of Hot Keys"}, {"TfrmMain.actConfigHotKeys.Hint", "Configure the hot keys"}, 5},
        {"FileAssoc", {"TfrmMain.actFileAssoc.Caption", "File &Associations..."}, {"TfrmMain.actFileAssoc.Hint", "Edit the file associations"}, 5},
        {"SwitchIgnoreList", {"TfrmMain.actSwitchIgnoreList.Caption", "Ignore List On/Off"}, {"TfrmMain.actSwitchIgnoreList.Hint", "Show or hide the files of the ignore list"}, 5},
        {"HorizontalFilePanels", {"TfrmMain.actHorizontalFilePanels.Caption", "&Horizontal Panels"}, {"TfrmMain.actHorizontalFilePanels.Hint", "Show the panels one above the other"}, 16},
        {"MainFontZoomIn", {"TfrmMain.actMainFontZoomIn.Caption", "Zoom In"}, {"TfrmMain.actMainFontZoomIn.Hint", "Make the font of the file lists bigger"}, 16},
        {"MainFontZoomOut", {"TfrmMain.actMainFontZoomOut.Caption", "Zoom Out"}, {"TfrmMain.actMainFontZoomOut.Hint", "Make the font of the file lists smaller"}, 16},
        {"PanelsSplitterPerPos", {"TfrmMain.actPanelsSplitterPerPos.Caption", "Set Splitter Position"}, {"TfrmMain.actPanelsSplitterPerPos.Hint", "Set the split between the panels in percent"}, 16},
        {"FocusSwap", {"TfrmMain.actFocusSwap.Caption", "Swap Focus"}, {"TfrmMain.actFocusSwap.Hint", "Make the other panel the active one"}, 16},
        {"FocusCmdLine", {"TfrmMain.actFocusCmdLine.Caption", "Focus Command Line"}, {"TfrmMain.actFocusCmdLine.Hint", "Move the focus to the command line"}, 17},
        {"ToggleFullscreenConsole", {"TfrmMain.actToggleFullscreenConsole.Caption", "Terminal over the Whole Window"}, {"TfrmMain.actToggleFullscreenConsole.Hint", "Show the terminal over the whole window or give the room back"}, 16},
        {"OpenDriveByIndex", {"TfrmMain.actOpenDriveByIndex.Caption", "Open Drive by Index"}, {"TfrmMain.actOpenDriveByIndex.Hint", "Open the drive with the given number"}, 5},
        {"Refresh", {"TfrmMain.actRefresh.Caption", "&Refresh"}, {"TfrmMain.actRefresh.Hint", "Refresh the file lists"}, 5},
        {"ConfigSavePos", {"TfrmMain.actConfigSavePos.Caption", "Save Position"}, {"TfrmMain.actConfigSavePos.Hint", "Save the window's position"}, 5},
        {"ConfigSaveSettings", {"TfrmMain.actConfigSaveSettings.Caption", "Save Settings"}, {"TfrmMain.actConfigSaveSettings.Hint", "Save the settings now"}, 5},
        {"ClearLogWindow", {"TfrmMain.actClearLogWindow.Caption", "Clear Log Window"}, {"TfrmMain.actClearLogWindow.Hint", "Clear the log window"}, 23},
        {"ViewLogFile", {"TfrmMain.actViewLogFile.Caption", "View Log File"}, {"TfrmMain.actViewLogFile.Hint", "View the log file"}, 23},
        {"ClearLogFile", {"TfrmMain.actClearLogFile.Caption", "Clear Log File"}, {"TfrmMain.actClearLogFile.Hint", "Clear the log file"}, 23},
        {"CmdLineNext", {"TfrmMain.actCmdLineNext.Caption", "Next Command Line"}, {"TfrmMain.actCmdLineNext.Hint", "Set the command line to the next command of its history"}, 17},
        {"CmdLinePrev", {"TfrmMain.actCmdLinePrev.Caption", "Previous Command Line"}, {"TfrmMain.actCmdLinePrev.Hint", "Set the command line to the previous command of its history"}, 17},
        {"NetworkConnect", {"TfrmMain.actNetworkConnect.Caption", "Network &Connect..."}, {"TfrmMain.actNetworkConnect.Hint", "Connect to a network file system"}, 6},
        {"NetworkDisconnect", {"TfrmMain.actNetworkDisconnect.Caption", "Network &Disconnect"}, {"TfrmMain.actNetworkDisconnect.Hint", "Disconnect from a network file system"}, 6},
        {"CopyNetNamesToClip", {"TfrmMain.actCopyNetNamesToClip.Caption", "Copy Network Names"}, {"TfrmMain.actCopyNetNamesToClip.Hint", "Copy the network names of the selected files to the clipboard"}, 12},
        {"MapNetworkDrive", {"TfrmMain.actMapNetworkDrive.Caption", "Map Network Drive..."}, {"TfrmMain.actMapNetworkDrive.Hint", "Map a network drive"}, 6},
        {"HelpIndex", {"TfrmMain.actHelpIndex.Caption", "&Contents"}, {"TfrmMain.actHelpIndex.Hint", "Show the help contents"}, 15},
        {"Keyboard", {"TfrmMain.actKeyboard.Caption", "&Keyboard"}, {"TfrmMain.actKeyboard.Hint", "Show the help on the keyboard"}, 15},
        {"VisitHomePage", {"TfrmMain.actVisitHomePage.Caption", "&Visit Home Page"}, {"TfrmMain.actVisitHomePage.Hint", "Visit the program's home page"}, 15},
        {"About", {"TfrmMain.actAbout.Caption", "&About"}, {"TfrmMain.actAbout.Hint", "Show the about box"}, 15},
        {"DoAnyCmCommand", {"TfrmMain.actDoAnyCmCommand.Caption", "Run &Internal Command..."}, {"TfrmMain.actDoAnyCmCommand.Hint", "Choose an internal command and run it"}, 7},
        {"DebugShowCommandParameters", {"TfrmMain.actDebugShowCommandParameters.Caption", "Debug Show Command Parameters"}, {"TfrmMain.actDebugShowCommandParameters.Hint", "Show the parameters a command was given"}, 7},
        {"LoadList", {"TfrmMain.actLoadList.Caption", "Load List"}, {"TfrmMain.actLoadList.Hint", "Load a list of files into the panel"}, 7},
        {"AddPlugin", {"TfrmMain.actAddPlugin.Caption", "Add Plugin"}, {"TfrmMain.actAddPlugin.Hint", "Add a plug-in"}, 7},
        {"ExecuteScript", {"TfrmMain.actExecuteScript.Caption", "Execute Script"}, {"TfrmMain.actExecuteScript.Hint", "Run a script"}, 7},
    };
    // clang-format on
    return kMainActions;
}

namespace
{
// The texts join the catalogue before the language file is read, as every catalogue text does.
[[maybe_unused]] const std::span<const TMainActionRec> s_registered = MainActions();
} // namespace

// Finds a row by its bare name: "Copy" is found, while "cm_Copy", "actCopy" and "copy" give null,
// as the comparison is exact and heeds case. This differs from the command lookup of
// TFormCommands, which takes the full name in any case. The pointer leads into the static table,
// so the caller does not own it and may keep it while the program runs.
const TMainActionRec* FindMainAction(std::string_view name)
{
    // A plain search from the top, so with two rows of one name the first would be found. The loop
    // goes by reference because the returned address must be that of the table's row, not of a
    // local copy.
    for (const TMainActionRec& rec : MainActions())
        if (rec.name == name)
            return &rec;
    return nullptr;
}

// Appends an action for each row, in table order, without clearing the list first; a second call
// on the same list would go through all the rows again. No handler is set here: TFormCommands does
// that when it finds a method for the action's name. isBuilt must not be null. It is asked once
// for each row, and its answer is fixed into the action's state, so a command that becomes
// available later is not enabled by itself.
void FillMainActionList(framework::ActionList& actionList, bool (*isBuilt)(std::string_view command))
{
    // In a list that was empty before, a row's place in the table is the action's position. "Copy"
    // is at 0 and sorts as "04001" in the legacy listing, "Rename" at 1 as "04002", and
    // "FlatView", the twelfth row, as "19012". Moving a row thus moves its command within its
    // category, and a new row shifts the positions of those after it, but not their order.
    for (const TMainActionRec& rec : MainActions())
    {
        // The "act" prefix is part of the contract with TFormCommands, which swaps "cm_" for it to
        // find the action; another prefix would leave the command without one. Str() is read at
        // this moment, so the caption keeps the language in force now and does not follow a later
        // change. Its ampersands stay in and are stripped by the listings.
        framework::Action& action = actionList.Add("act" + std::string(rec.name), rec.caption.Str());
        // The tag is the index into the list of category names, counted from 0. It must not be 0
        // if the category is to appear in the list of categories, which skips that tag, and it
        // must stay below 100, as the legacy sort sets aside two digits for it. The rows use
        // numbers from 2 to 23.
        action.SetTag(rec.category);
        // The question is put with the full command name, "cm_Copy" for the row "Copy". The text
        // is a temporary that ends with the condition, so isBuilt must not keep the view it is
        // given.
        if (isBuilt("cm_" + std::string(rec.name)))
        {
            // The action is left as the list made it; no call here enables it. The hint serves as
            // the long caption and as the description in the command listing.
            action.SetHint(rec.hint.Str());
        }
        else
        {
            // The action is added all the same, so that the command keeps its name, caption,
            // category and place. If the command table has a method of that name, ExecuteCommand
            // answers cerDisabled and does not call it; without such a method the answer is
            // cerNotFound.
            action.SetEnabled(false);
            // Takes the place of the row's own hint, which is not used in this case. As the long
            // caption and the listing both prefer the hint, they show this text for the command,
            // while the short caption still names it.
            action.SetHint(rsMsgNotAvailableYet.Str());
        }
    }
}

} // namespace commands
