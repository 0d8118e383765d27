/*
 * Checks the main settings file in both directions, through a foundation::TXmlConfig tree held in
 * memory. Defaults are saved to an empty tree and compared as stored text with a table, then every
 * key of MainConfigKeys() is checked against that same table. Other tests load stored text over
 * defaults and look at the resulting TMainSettings, or save changed settings over a tree that
 * already has content. The order is the same throughout: SetDefaultOptions first, then the load or
 * save, then the checks. Backups written by a load land in a TMemoryConfigFiles object, so no test
 * needs a real configuration directory.
 */
#include "config/ConfigFakes.h"
#include "config/ConfigKeys.h"
#include "config/FavoriteTabs.h"
#include "config/MainConfig.h"
#include "platform/framework/editor/SynEditOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace config
{
namespace
{

// One expected key of a saved file. Expectations are held as text and not as typed values, so a
// change in how a value is spelled fails just as a changed default does.
struct DocumentedDefault
{
    const char* path; // from the root; for an attribute its last segment names it
    // Must match the way the writer stores the key, because attributes and elements are read by
    // different calls. The same element can appear in both forms: SyncDirs/Asymmetric is its text
    // and SyncDirs/Asymmetric/Save is an attribute on it.
    bool attribute;
    // Compared exactly, so a Boolean has to be "True" or "False" with that capital, numbers are
    // decimal, and a variable such as %RV_CONFIG_PATH% is expected unexpanded.
    const char* text; // as the file holds it
};

// Every key of the main file with the default the key lists give it, in the stored form.
const DocumentedDefault kDocumentedDefaults[] = {
    {"Language/POFileName", false, ""},
    {"Behaviours/GoToRoot", false, "False"},
    {"Behaviours/ShowCurDirTitleBar", false, "False"},
    {"Behaviours/ActiveRight", false, "False"},
    {"Behaviours/RunInTerminalStayOpenCmd", false, "cmd.exe"},
    {"Behaviours/RunInTerminalStayOpenParams", false, "/K {command}"},
    {"Behaviours/RunInTerminalCloseCmd", false, "cmd.exe"},
    {"Behaviours/RunInTerminalCloseParams", false, "/C {command}"},
    {"Behaviours/JustRunTerminal", false, "cmd.exe"},
    {"Behaviours/JustRunTermParams", false, ""},
    {"Behaviours/OnlyOneAppInstance", false, "False"},
    {"Behaviours/LynxLike", false, "True"},
    {"Behaviours/FileSizeFormat", false, "0"},
    {"Behaviours/OperationSizeFormat", false, "0"},
    {"Behaviours/HeaderSizeFormat", false, "0"},
    {"Behaviours/FooterSizeFormat", false, "0"},
    {"Behaviours/FileSizeDigits", false, "1"},
    {"Behaviours/HeaderDigits", false, "1"},
    {"Behaviours/FooterDigits", false, "1"},
    {"Behaviours/OperationSizeDigits", false, "1"},
    {"Behaviours/ConfirmQuit", false, "False"},
    {"Behaviours/MinimizeToTray", false, "False"},
    {"Behaviours/AlwaysShowTrayIcon", false, "False"},
    {"Behaviours/Mouse/Selection/Enabled", true, "True"},
    {"Behaviours/Mouse/Selection/Button", false, "0"},
    {"Behaviours/Mouse/SingleClickStart", false, "0"},
    {"Behaviours/Mouse/Selection/IconClick", false, "0"},
    {"Behaviours/Mouse/ScrollMode", false, "1"},
    {"Behaviours/Mouse/ZoomWithCtrlWheel", false, "True"},
    {"Behaviours/AutoFillColumns", false, "False"},
    {"Behaviours/AutoSizeColumn", false, "1"},
    {"Behaviours/CustomColumnsChangeAllColumns", false, "False"},
    {"Behaviours/BriefViewFileExtAligned", false, "False"},
    {"Behaviours/ColumnsTitleLikeValues", false, "False"},
    {"Behaviours/CutTextToColumnWidth", false, "True"},
    {"Behaviours/ExtendCellWidth", false, "False"},
    {"Behaviours/ShowSystemFiles", false, "False"},
    {"Behaviours/ListFilesInThread", false, "True"},
    {"Behaviours/LoadIconsSeparately", false, "True"},
    {"Behaviours/DelayLoadingTabs", false, "True"},
    {"Behaviours/HighlightUpdatedFiles", false, "True"},
    {"Behaviours/DriveBlackList", false, ""},
    {"Behaviours/DriveBlackListUnmounted", false, "False"},
    {"Colors/UseCursorBorder", false, "False"},
    {"Colors/UseFrameCursor", false, "False"},
    {"Colors/UseInvertedSelection", false, "False"},
    {"Colors/UseInactiveSelColor", false, "False"},
    {"Colors/AllowOverColor", false, "True"},
    {"Colors/gBorderFrameWidth", false, "1"},
    {"Colors/InactivePanelBrightness", false, "100"},
    {"Colors/FreeSpaceIndicator/UseGradient", false, "True"},
    {"ToolTips/ShowToolTipMode", false, "True"},
    {"ToolTips/ActualToolTipMode", false, "0"},
    {"ToolTips/ToolTipHideTimeOut", false, "0"},
    {"Layout/MainMenu", false, "True"},
    {"Layout/ButtonBar/Enabled", true, "True"},
    {"Layout/ButtonBar/FlatIcons", false, "True"},
    {"Layout/ButtonBar/ButtonHeight", false, "24"},
    {"Layout/ButtonBar/IconSize", false, "16"},
    {"Layout/ButtonBar/ShowCaptions", false, "False"},
    {"Layout/ButtonBar/ReportErrorWithCommands", false, "False"},
    {"Layout/ButtonBar/FilenameStyle", false, "0"},
    {"Layout/ButtonBar/PathToBeRelativeTo", false, "%NAVIGATOR_PATH%"},
    {"Layout/ButtonBar/PathModifierElements", false, "0"},
    {"Layout/MiddleBar/Enabled", true, "False"},
    {"Layout/MiddleBar/FlatIcons", false, "True"},
    {"Layout/MiddleBar/ButtonHeight", false, "24"},
    {"Layout/MiddleBar/IconSize", false, "16"},
    {"Layout/MiddleBar/ShowCaptions", false, "False"},
    {"Layout/MiddleBar/ReportErrorWithCommands", false, "False"},
    {"Layout/DriveBar1", false, "True"},
    {"Layout/DriveBar2", false, "True"},
    {"Layout/DriveBarFlat", false, "True"},
    {"Layout/DriveBarFreeSpace", false, "False"},
    {"Layout/DrivesListButton/Enabled", true, "True"},
    {"Layout/DrivesListButton/ShowLabel", false, "True"},
    {"Layout/DrivesListButton/ShowFileSystem", false, "True"},
    {"Layout/DrivesListButton/ShowFreeSpace", false, "True"},
    {"Layout/SeparateTree", false, "False"},
    {"Layout/DirectoryTabs", false, "True"},
    {"Layout/CurrentDirectory", false, "True"},
    {"Layout/TabHeader", false, "True"},
    {"Layout/StatusBar", false, "True"},
    {"Layout/CmdLine", false, "True"},
    {"Layout/LogWindow", false, "False"},
    {"Layout/TermWindow", false, "False"},
    {"Layout/KeyButtons", false, "True"},
    {"Layout/InterfaceFlat", false, "True"},
    {"Layout/DriveFreeSpace", false, "True"},
    {"Layout/DriveIndicator", false, "False"},
    {"Layout/ProgressInMenuBar", false, "False"},
    {"Layout/PanelOfOperationsInBackground", false, "True"},
    {"Layout/HorizontalFilePanels", false, "False"},
    {"Layout/ShortFormatDriveInfo", false, "True"},
    {"Layout/UppercaseDriveLetter", false, "False"},
    {"Layout/ShowColonAfterDrive", false, "False"},
    {"FilesViews/Sorting/CaseSensitivity", false, "0"},
    {"FilesViews/Sorting/NaturalSorting", false, "False"},
    {"FilesViews/Sorting/SpecialSorting", false, "False"},
    {"FilesViews/Sorting/SortFolderMode", false, "1"},
    {"FilesViews/Sorting/NewFilesPosition", false, "2"},
    {"FilesViews/Sorting/UpdatedFilesPosition", false, "2"},
    {"FilesViews/ColumnsView/LongInStatus", false, "False"},
    {"FilesViews/ColumnsView/AutoSaveWidth", false, "True"},
    {"FilesViews/ColumnsView/TitleStyle", false, "2"},
    {"FilesViews/BriefView/FileExtAligned", false, "False"},
    {"FilesViews/BriefView/Columns/FixedWidth", false, "100"},
    {"FilesViews/BriefView/Columns/FixedCount", false, "2"},
    {"FilesViews/BriefView/Columns/AutoSize", false, "2"},
    {"FilesViews/ExtraLineSpan", false, "2"},
    {"FilesViews/FolderPrefix", false, "["},
    {"FilesViews/FolderPostfix", false, "]"},
    {"FilesViews/RenameConfirmMouse", false, "False"},
    {"Keyboard/Typing/Actions/NoModifier", false, "2"},
    {"Keyboard/Typing/Actions/Alt", false, "0"},
    {"Keyboard/Typing/Actions/CtrlAlt", false, "3"},
    {"FileOperations/BufferSize", false, "524288"},
    {"FileOperations/LongNameAlert", false, "True"},
    {"FileOperations/HashBufferSize", false, "8388608"},
    {"FileOperations/UseMmapInSearch", false, "False"},
    {"FileOperations/PartialNameSearch", false, "True"},
    {"FileOperations/InitiallyClearFileMask", false, "True"},
    {"FileOperations/NewSearchClearFiltersAction", false, "0"},
    {"FileOperations/ShowMenuBarInFindFiles", false, "True"},
    {"FileOperations/WipePassNumber", false, "1"},
    {"FileOperations/DropReadOnlyFlag", false, "False"},
    {"FileOperations/ProcessComments", false, "False"},
    {"FileOperations/RenameSelOnlyName", false, "False"},
    {"FileOperations/ShowCopyTabSelectPanel", false, "False"},
    {"FileOperations/UseTrash", false, "True"},
    {"FileOperations/SkipFileOpError", false, "False"},
    {"FileOperations/TypeOfDuplicatedRename", false, "0"},
    {"FileOperations/DefaultDropEffect", false, "True"},
    {"FileOperations/ShowDialogOnDragDrop", false, "True"},
    {"FileOperations/DragAndDropTextRichtextDesireLevel", false, "0"},
    {"FileOperations/DragAndDropTextHtmlDesireLevel", false, "1"},
    {"FileOperations/DragAndDropTextUnicodeDesireLevel", false, "2"},
    {"FileOperations/DragAndDropTextSimpletextDesireLevel", false, "3"},
    {"FileOperations/DragAndDropAskFormatEachTime", false, "False"},
    {"FileOperations/DragAndDropTextAutoFilename", false, "False"},
    {"FileOperations/DragAndDropSaveUnicodeTextInUFT8", false, "True"},
    {"FileOperations/AutoCopyBackward", false, "True"},
    {"FileOperations/NtfsHourTimeDelay", false, "False"},
    {"FileOperations/AutoExtractOpenMask", false, ""},
    {"FileOperations/SearchDefaultTemplate", false, ""},
    {"FileOperations/ProgressKind", false, "0"},
    {"FileOperations/Confirmations", false, "15"},
    {"FileOperations/Options/Symlink", false, "0"},
    {"FileOperations/Options/CorrectLinks", false, "False"},
    {"FileOperations/Options/CopyOnWrite", false, "2"},
    {"FileOperations/Options/FileExists", false, "0"},
    {"FileOperations/Options/DirectoryExists", false, "0"},
    {"FileOperations/Options/SetPropertyError", false, "0"},
    {"FileOperations/Options/ReserveSpace", false, "True"},
    {"FileOperations/Options/CheckFreeSpace", false, "True"},
    {"FileOperations/Options/CopyAttributes", false, "True"},
    {"FileOperations/Options/CopyXattributes", false, "True"},
    {"FileOperations/Options/Verify", false, "False"},
    {"FileOperations/Options/CopyTime", false, "True"},
    {"FileOperations/Options/CopyOwnership", false, "False"},
    {"FileOperations/Options/CopyPermissions", false, "False"},
    {"FileOperations/Options/ExcludeEmptyTemplateDirectories", false, "True"},
    {"FileOperations/Extract/Overwrite", false, "False"},
    {"FileOperations/MultiRename/MulRenShowMenuBarOnTop", false, "True"},
    {"FileOperations/MultiRename/MulRenInvalidCharReplacement", false, "."},
    {"FileOperations/MultiRename/MulRenLaunchBehavor", false, "0"},
    {"FileOperations/MultiRename/MulRenExitModifiedPreset", false, "0"},
    {"FileOperations/MultiRename/MulRenSaveRenamingLog", false, "0"},
    {"FileOperations/MultiRename/MulRenLogFilename", false, "%RV_CONFIG_PATH%\\multirename.log"},
    {"FileOperations/MultiRename/MultRenDailyIndividualDirLog", false, "True"},
    {"FileOperations/MultiRename/MulRenFilenameWithFullPathInLog", false, "False"},
    {"FileOperations/MultiRename/MulRenPathRangeSeparator", false, " - "},
    {"Tabs/Options", false, "54033"},
    {"Tabs/CharacterLimit", false, "32"},
    {"Tabs/Position", false, "0"},
    {"Tabs/ActionOnDoubleClick", false, "2"},
    {"Log/Enabled", true, "False"},
    {"Log/Count", true, "0"},
    {"Log/LogFileWithDateInName", true, "False"},
    {"Log/FileName", false, "%RV_CONFIG_PATH%\\ravlen.log"},
    {"Log/Options", false, "1023"},
    {"Configuration/Save", true, "True"},
    {"MainWindow/Position/Save", true, "True"},
    {"Configuration/FolderTabs/Save", true, "True"},
    {"History/SearchReplaceHistory/Save", true, "True"},
    {"History/DirHistory/Save", true, "True"},
    {"History/DirHistory/Count", true, "30"},
    {"History/MaxStringItems", true, "50"},
    {"History/CmdLineHistory/Save", true, "True"},
    {"History/FileMaskHistory/Save", true, "True"},
    {"History/VolumeSizeHistory/Save", true, "True"},
    {"History/CreateDirectoriesHistory/Save", true, "True"},
    {"Configuration/SortOrder", true, "1"},
    {"Configuration/TreeType", true, "0"},
    {"QuickSearch/MatchBeginning", false, "True"},
    {"QuickSearch/MatchEnding", false, "True"},
    {"QuickSearch/Case", false, "1"},
    {"QuickSearch/Items", false, "2"},
    {"QuickFilter/AutoHide", false, "True"},
    {"QuickFilter/SaveSessionModifications", false, "False"},
    {"Miscellaneous/GridVertLine", false, "False"},
    {"Miscellaneous/GridHorzLine", false, "False"},
    {"Miscellaneous/ShowWarningMessages", false, "True"},
    {"Miscellaneous/SpaceMovesDown", false, "False"},
    {"Miscellaneous/DirBrackets", false, "True"},
    {"Miscellaneous/InplaceRename", false, "False"},
    {"Miscellaneous/InplaceRenameButton", false, "True"},
    {"Miscellaneous/DblClickToParent", false, "False"},
    {"Miscellaneous/DoubleClickEditPath", false, "False"},
    {"Miscellaneous/HotDirAddTargetOrNot", false, "False"},
    {"Miscellaneous/HotDirFullExpandOrNot", false, "False"},
    {"Miscellaneous/ShowPathInPopup", false, "False"},
    {"Miscellaneous/ShowOnlyValidEnv", false, "True"},
    {"Miscellaneous/WhereToAddNewHotDir", false, "2"},
    {"Miscellaneous/FilenameStyle", false, "0"},
    {"Miscellaneous/PathToBeRelativeTo", false, "%NAVIGATOR_PATH%"},
    {"Miscellaneous/PathModifierElements", false, "0"},
    {"Miscellaneous/DefaultTextEncoding", false, "none"},
    {"Thumbnails/Save", true, "True"},
    {"Thumbnails/Width", false, "128"},
    {"Thumbnails/Height", false, "128"},
    {"Description/CreateNewUnicode", false, "True"},
    {"Description/DefaultEncoding", false, "2"},
    {"Description/CreateNewEncoding", false, "3"},
    {"AutoRefresh/Options", false, "3"},
    {"AutoRefresh/ExcludeDirs", false, ""},
    {"AutoRefresh/Mode", false, "1"},
    {"Icons/Theme", false, "rvtheme"},
    {"Icons/ShowHiddenDimmed", false, "False"},
    {"Icons/ShowMode", false, "3"},
    {"Icons/ShowOverlays", false, "False"},
    {"Icons/Size", false, "32"},
    {"Icons/DiskSize", false, "16"},
    {"Icons/DiskAlpha", false, "50"},
    {"Icons/ToolSize", false, "24"},
    {"Icons/Exclude", false, "False"},
    {"Icons/ExcludeDirs", false, ""},
    {"Icons/CustomIcons", false, "0"},
    {"Icons/PixelsPerInch", false, "96"},
    {"Icons/ShowInMenus/Enabled", true, "False"},
    {"Icons/ShowInMenus/Size", false, "16"},
    {"IgnoreList/Enabled", true, "False"},
    {"IgnoreList/IgnoreListFile", false, "%RV_CONFIG_PATH%\\ignorelist.txt"},
    {"Viewer/PreviewVisible", false, "False"},
    {"Viewer/ImageStretch", false, "False"},
    {"Viewer/ImageExifRotate", false, "True"},
    {"Viewer/ImageStretchLargeOnly", false, "True"},
    {"Viewer/ImageShowTransparency", false, "False"},
    {"Viewer/ImageCenter", false, "True"},
    {"Viewer/CopyMovePath1", false, ""},
    {"Viewer/CopyMovePath2", false, ""},
    {"Viewer/CopyMovePath3", false, ""},
    {"Viewer/CopyMovePath4", false, ""},
    {"Viewer/CopyMovePath5", false, ""},
    {"Viewer/PaintMode", false, "0"},
    {"Viewer/PaintWidth", false, "5"},
    {"Viewer/NumberOfColumns", false, "1"},
    {"Viewer/TabSpaces", false, "8"},
    {"Viewer/MaxCodeSize", false, "128"},
    {"Viewer/MaxTextWidth", false, "1024"},
    {"Viewer/ViewerMode", false, "0"},
    {"Viewer/ShowCaret", false, "False"},
    {"Viewer/WrapText", false, "False"},
    {"Viewer/LeftMargin", false, "4"},
    {"Viewer/ExtraLineSpan", false, "0"},
    {"Viewer/PaintColor", false, "255"},
    {"Viewer/TextPosition", false, "0"},
    {"Viewer/AutoCopy", false, "True"},
    {"Viewer/SynEditMask", false, "*"},
    {"Viewer/JpegQuality", false, "80"},
    {"Editor/EditWaitTime", false, "2000"},
    {"Editor/SynEditOptions", false, "856075"},
    {"Editor/SynEditSpecialChars", false, "5"},
    {"Editor/SynEditTabWidth", false, "8"},
    {"Editor/SynEditRightEdge", false, "80"},
    {"Editor/SynEditBlockIndent", false, "2"},
    {"Editor/FindWordAtCursor", false, "True"},
    {"Differ/IgnoreCase", false, "False"},
    {"Differ/AutoCompare", false, "True"},
    {"Differ/KeepScrolling", false, "True"},
    {"Differ/PaintBackground", false, "True"},
    {"Differ/LineDifferences", false, "False"},
    {"Differ/IgnoreWhiteSpace", false, "False"},
    {"SyncDirs/Subdirs", false, "False"},
    {"SyncDirs/ByContent", false, "False"},
    {"SyncDirs/Asymmetric", false, "False"},
    {"SyncDirs/Asymmetric/Save", true, "False"},
    {"SyncDirs/IgnoreDate", false, "False"},
    {"SyncDirs/FilterCopyRight", false, "True"},
    {"SyncDirs/FilterEqual", false, "True"},
    {"SyncDirs/FilterNotEqual", false, "True"},
    {"SyncDirs/FilterUnknown", false, "True"},
    {"SyncDirs/FilterCopyLeft", false, "True"},
    {"SyncDirs/FilterDuplicates", false, "True"},
    {"SyncDirs/FilterSingles", false, "True"},
    {"SyncDirs/FileMask", false, "*"},
    {"SyncDirs/FileMask/Save", true, "True"},
    {"SyncDirs/DateTimeFormat", false, "yyyy.mm.dd hh:nn:ss"},
    {"InternalAssociations/OfferToAddNewFileType", false, "False"},
    {"InternalAssociations/ExpandedContextMenu", false, "False"},
    {"InternalAssociations/DefaultContextActions", false, "True"},
    {"InternalAssociations/ExecuteViaShell", false, "False"},
    {"InternalAssociations/OpenSystemWithTerminalClose", false, "False"},
    {"InternalAssociations/OpenSystemWithTerminalStayOpen", false, "False"},
    {"InternalAssociations/IncludeFileAssociation", false, "False"},
    {"InternalAssociations/FilenameStyle", false, "0"},
    {"InternalAssociations/PathToBeRelativeTo", false, "%NAVIGATOR_PATH%"},
    {"InternalAssociations/PathModifierElements", false, "0"},
    {"TreeViewMenu/UseTVMDirectoryHotlistFMC", false, "False"},
    {"TreeViewMenu/UseTVMDirectoryHotlistFDC", false, "False"},
    {"TreeViewMenu/UseTVMFavoriteTabsFMC", false, "False"},
    {"TreeViewMenu/UseTVMFavoriteTabsFDC", false, "False"},
    {"TreeViewMenu/UseTVMDirHistory", false, "False"},
    {"TreeViewMenu/UseTVMViewHistory", false, "False"},
    {"TreeViewMenu/UseTVMCommandLineHistory", false, "False"},
    {"TreeViewMenu/TreeViewMenuShortcutExit", false, "True"},
    {"TreeViewMenu/TreeViewMenuSingleClickExit", false, "True"},
    {"TreeViewMenu/TreeViewMenuDoubleClickExit", false, "True"},
    {"TreeViewMenu/TreeViewMenuUseKeyboardShortcut", false, "True"},
    {"FavoriteTabsOptions/FavoriteTabsUseRestoreExtraOptions", false, "False"},
    {"FavoriteTabsOptions/WhereToAdd", false, "1"},
    {"FavoriteTabsOptions/Expand", false, "True"},
    {"FavoriteTabsOptions/GotoConfigAftSav", false, "False"},
    {"FavoriteTabsOptions/GotoConfigAftReSav", false, "False"},
    {"FavoriteTabsOptions/DfltLeftGoTo", false, "0"},
    {"FavoriteTabsOptions/DfltRightGoTo", false, "1"},
    {"FavoriteTabsOptions/DfltKeep", false, "5"},
    {"FavoriteTabsOptions/DfltSaveDirHistory", false, "False"},
    {"Lua/PathToLibrary", false, "lua5.1.dll"},
    {"NameShortcutFile", false, "shortcuts.scf"},
    {"HotKeySortOrder", false, "0"},
    {"UseEnterToCloseHotKeyEditor", false, "True"},
    {"LastUsedPacker", false, "zip"},
    {"LastDoAnyCommand", false, "cm_Refresh"},
    {"MarkMaskCaseSensitive", false, "False"},
    {"MarkMaskIgnoreAccents", false, "False"},
    {"MarkMaskFilterWindows", false, "False"},
    {"MarkShowWantedAttribute", false, "False"},
    {"MarkDefaultWantedAttribute", false, ""},
    {"MarkLastWantedAttribute", false, ""},
    {"Plugins/AutoTweak", false, "False"},
    {"Plugins/WCXConfigViewMode", false, "0"},
    {"Plugins/PluginFilenameStyle", false, "0"},
    {"Plugins/PluginPathToBeRelativeTo", false, "%NAVIGATOR_PATH%"},
    {"Tools/Viewer/Enabled", true, "False"},
    {"Tools/Viewer/Path", false, ""},
    {"Tools/Viewer/Parameters", false, ""},
    {"Tools/Viewer/RunInTerminal", false, "False"},
    {"Tools/Viewer/KeepTerminalOpen", false, "False"},
    {"Tools/Editor/Enabled", true, "False"},
    {"Tools/Editor/Path", false, ""},
    {"Tools/Editor/Parameters", false, ""},
    {"Tools/Editor/RunInTerminal", false, "False"},
    {"Tools/Editor/KeepTerminalOpen", false, "False"},
    {"Tools/Differ/Enabled", true, "False"},
    {"Tools/Differ/Path", false, ""},
    {"Tools/Differ/Parameters", false, ""},
    {"Tools/Differ/RunInTerminal", false, "False"},
    {"Tools/Differ/KeepTerminalOpen", false, "False"},
    {"Tools/Differ/FramePosAfterComp", false, "0"},
    {"TreeViewMenu/Context00/CaseSensitive", false, "False"},
    {"TreeViewMenu/Context00/IgnoreAccents", false, "True"},
    {"TreeViewMenu/Context00/ShowWholeBranchIfMatch", false, "False"},
    {"TreeViewMenu/Context01/CaseSensitive", false, "False"},
    {"TreeViewMenu/Context01/IgnoreAccents", false, "True"},
    {"TreeViewMenu/Context01/ShowWholeBranchIfMatch", false, "False"},
    {"TreeViewMenu/Context02/CaseSensitive", false, "False"},
    {"TreeViewMenu/Context02/IgnoreAccents", false, "True"},
    {"TreeViewMenu/Context02/ShowWholeBranchIfMatch", false, "False"},
    {"TreeViewMenu/Context03/CaseSensitive", false, "False"},
    {"TreeViewMenu/Context03/IgnoreAccents", false, "True"},
    {"TreeViewMenu/Context03/ShowWholeBranchIfMatch", false, "False"},
    {"TreeViewMenu/Context04/CaseSensitive", false, "False"},
    {"TreeViewMenu/Context04/IgnoreAccents", false, "True"},
    {"TreeViewMenu/Context04/ShowWholeBranchIfMatch", false, "False"},
    {"TreeViewMenu/Context05/CaseSensitive", false, "False"},
    {"TreeViewMenu/Context05/IgnoreAccents", false, "True"},
    {"TreeViewMenu/Context05/ShowWholeBranchIfMatch", false, "False"},
    {"TreeViewMenu/Context06/CaseSensitive", false, "False"},
    {"TreeViewMenu/Context06/IgnoreAccents", false, "True"},
    {"TreeViewMenu/Context06/ShowWholeBranchIfMatch", false, "False"},
    {"Plugins/Version", true, "3"},
    {"Plugins/TweakPluginWidth0", false, "0"},
    {"Plugins/TweakPluginHeight0", false, "0"},
    {"Plugins/TweakPluginWidth1", false, "0"},
    {"Plugins/TweakPluginHeight1", false, "0"},
    {"Plugins/TweakPluginWidth2", false, "0"},
    {"Plugins/TweakPluginHeight2", false, "0"},
    {"Plugins/TweakPluginWidth3", false, "0"},
    {"Plugins/TweakPluginHeight3", false, "0"},
    {"Plugins/TweakPluginWidth4", false, "0"},
    {"Plugins/TweakPluginHeight4", false, "0"},
    {"Behaviours/PersonalizedByte", false, "B"},
    {"Behaviours/PersonalizedKilo", false, "KB"},
    {"Behaviours/PersonalizedMega", false, "MB"},
    {"Behaviours/PersonalizedGiga", false, "GB"},
    {"Behaviours/PersonalizedTera", false, "TB"},
    {"Behaviours/Mouse/WheelScrollLines", false, "3"},
    {"Icons/ShowButtonGlyphs", false, "0"},
    {"Miscellaneous/DecimalSeparator", false, "\xEF\xBF\xBD"},
    {"Viewer/PrintMargins", false, "200|200|200|200"},
    {"InternalAssociations/LastCustomAction", false, "Custom action"},
    {"QZSection/QZExecutableFilename", false, ""},
    {"QZSection/QZConfigFilename", false, ""},
    {"QZSection/QZToolbarPath", false, ""},
};

// Reads one key back as raw text, with no conversion to a number or Boolean. The table check uses
// it to compare values, and the key list check uses it to prove that a key was not written.
std::string ReadStored(const foundation::TXmlConfig& config, const DocumentedDefault& key)
{
    // Many keys have an empty text as their default, so an empty fallback would let an absent key
    // pass as a correct one. This marker equals no text in the table, which keeps "absent" and
    // "stored empty" apart.
    const char* missing = "<missing>";
    // The whole path goes to either call. For an attribute such as Log/Enabled the last segment is
    // the attribute's name and the segments before it lead to the element.
    return key.attribute ? config.ReadAttr(config.GetRootNode(), key.path, missing)
                         : config.ReadString(config.GetRootNode(), key.path, missing);
}

// Compares the written defaults and the documented ones both ways: each table row must be found in
// the saved tree with its text, and each key the program lists must have a row. Adding a key to
// the program or changing a default therefore needs a matching change in the table.
TEST(ConfigKeys, EveryDefaultIsTheDocumentedOne)
{
    TMainSettings settings;
    SetDefaultOptions(settings);
    foundation::TXmlConfig config;
    // The tree is empty before this save, so whatever the checks find in it was written from the
    // default settings.
    SaveMainConfig(config, settings, {});

    // Collects the paths that are accounted for. It has to be complete before the loop over
    // MainConfigKeys() runs, which is why the two keys with no fixed text are inserted by hand.
    // Only the path is kept, so this set does not tell an attribute from an element; the value
    // check does that through ReadStored.
    std::set<std::string> documented;
    for (const DocumentedDefault& key : kDocumentedDefaults)
    {
        documented.insert(key.path);
        // EXPECT lets the loop go on after a mismatch, so one run reports all the wrong keys, each
        // named by its path.
        EXPECT_EQ(ReadStored(config, key), key.text) << key.path;
    }
    // The system's short date with the time.
    documented.insert("Behaviours/DateTimeFormat");
    // The expected text depends on the machine the test runs on, so it is taken from
    // gSystemDefaults and cannot be a row of the table.
    EXPECT_EQ(config.ReadString(config.GetRootNode(), "Behaviours/DateTimeFormat", ""), gSystemDefaults.dateTimeFormat);
    // A fresh identifier in registry form.
    documented.insert("FavoriteTabsOptions/FavTabsLastUniqueID");
    // The value differs from one save to the next, so only its form can be checked. The parsed
    // result is not compared with anything; the conversion succeeding is the whole test. A missing
    // key gives an empty text here.
    foundation::Guid guid{};
    EXPECT_TRUE(
        TryStringToGuid(config.ReadString(config.GetRootNode(), "FavoriteTabsOptions/FavTabsLastUniqueID", ""), guid));
    // The other way round: the table writes no key the lists don't name.
    for (const ConfigKey& key : MainConfigKeys())
    {
        // Builds the path in the form the table uses. A key with section "Plugins" and path
        // "Version" becomes "Plugins/Version", while a key with no section keeps its bare path.
        // Without the empty test such a key would start with a slash and match no row.
        const std::string path =
            key.section.empty() ? std::string(key.path) : std::string(key.section) + "/" + std::string(key.path);
        // Read-only keys are ones the writer must leave out of the file, so they are expected to
        // be missing and need no row. Those in the Plugins section are the exception: they go to
        // the other branch and must be documented like the written keys. The temporary row passed
        // to ReadStored borrows the characters of path, which lives until the end of this pass,
        // and its text is not used.
        if (key.readOnly && key.section != "Plugins")
            EXPECT_EQ(ReadStored(config, {path.c_str(), key.form == KeyForm::Attribute, ""}), "<missing>") << path;
        else
            EXPECT_TRUE(documented.contains(path)) << path;
    }
    // Fonts: element, name, size, style, quality.
    const struct
    {
        // Completes the path Fonts/<element>/ under which the four values of a font are read.
        // These paths are not added to the documented set, so the loop above would fail if
        // MainConfigKeys() listed one of them as a written key.
        const char* element;
        const char* name;
        int32_t size;
        // Quality has no field because the same value, 0, is expected for all the fonts in the
        // list.
        int32_t style;
    } fonts[] = {
        {"Main", "default", 10, 1},         {"Editor", "Courier New", 14, 0},      {"Viewer", "Courier New", 14, 0},
        {"ViewerBook", "default", 16, 1},   {"Log", "Courier New", 12, 0},         {"Console", "Courier New", 12, 0},
        {"PathEdit", "default", 10, 0},     {"FunctionButtons", "default", 10, 0}, {"SearchResults", "default", 10, 0},
        {"TreeViewMenu", "default", 10, 0}, {"StatusBar", "default", 0, 0},
    };
    for (const auto& font : fonts)
    {
        const std::string prefix = std::string("Fonts/") + font.element + "/";
        EXPECT_EQ(config.ReadString(config.GetRootNode(), prefix + "Name", ""), font.name) << font.element;
        // The fallback is -1 because 0 is a real expected value: StatusBar has size 0, and several
        // styles and all the qualities are 0. With a fallback of 0, a key that was not written
        // would pass unnoticed.
        EXPECT_EQ(config.ReadInteger(config.GetRootNode(), prefix + "Size", -1), font.size) << font.element;
        EXPECT_EQ(config.ReadInteger(config.GetRootNode(), prefix + "Style", -1), font.style) << font.element;
        EXPECT_EQ(config.ReadInteger(config.GetRootNode(), prefix + "Quality", -1), 0) << font.element;
    }
    // Defaults held in memory only.
    EXPECT_EQ(settings.fileOperationsSoundsDuration, -1);
    // Three flags packed into one number, 1 + 2 + 4. In the file they are the separate keys
    // ShowLabel, ShowFileSystem and ShowFreeSpace under DrivesListButton, all "True" by default.
    EXPECT_EQ(settings.layoutDrivesListButtonOptions, 7);
    // Packed in the same way from two flags, 1 + 2, which the file holds as
    // QuickSearch/MatchBeginning and QuickSearch/MatchEnding, both "True" by default.
    EXPECT_EQ(settings.quickSearchMatch, 3);
    EXPECT_TRUE(settings.quickSearchIgnoreAccents);
    // The saved tree nevertheless holds "3" under Plugins/Version, as the table demands, so the
    // stored number does not come from this field's default.
    EXPECT_EQ(settings.pluginsVersion, 0) << "a file without plug-in lists gets the built-in plug-ins";
}

} // namespace
} // namespace config

namespace config
{
namespace
{

// Files of older versions load to the settings their keys meant then.
// The editor's default options are the seven named ones (hexadecimal D100B) and no other bit; a value
// stored in a file stays as it was stored.
TEST(ConfigKeys, TheEditorOptionsDefaultIsItsNamedOptions)
{
    TMainSettings settings;
    SetDefaultOptions(settings);
    using namespace framework;
    // Starts from an empty set and adds the options by name, so the expected value is built
    // independently of the number in SetDefaultOptions.
    const TSynEditorOptions named = TSynEditorOptions()
                                        .With(eoAutoIndent)
                                        .With(eoBracketHighlight)
                                        .With(eoGroupUndo)
                                        .With(eoScrollPastEol)
                                        .With(eoSmartTabs)
                                        .With(eoTabsToSpaces)
                                        .With(eoTrimTrailingSpaces);
    // The cast makes both sides unsigned, which avoids comparing a signed setting with unsigned
    // bits.
    EXPECT_EQ(static_cast<std::uint32_t>(settings.editorSynEditOptions), named.Bits());
    // Pins the numeric values of the named options as well, since that number is what files store.
    // D100B has three bits set in D, one in 1 and three in B, seven in all, and is 856075 in
    // decimal, the text the table expects for Editor/SynEditOptions. Renumbering an option would
    // change the meaning of existing files and fail here.
    EXPECT_EQ(named.Bits(), 0xD100Bu);

    foundation::TXmlConfig config;
    SaveMainConfig(config, settings, {});
    // Written after the save, because the save itself puts the default 856075 under this key. The
    // value 852011 is hexadecimal D002B: compared with the default D100B it lacks bit 1000 and has
    // bit 20, which belongs to none of the seven named options.
    config.WriteInteger(config.GetRootNode(), "Editor/SynEditOptions", 852011);
    TMemoryConfigFiles files;
    TMainSettings loaded;
    // Loading works on top of settings that already hold the defaults, so a key the file lacks
    // keeps its default. The defaults must therefore be set before the load and not after it,
    // where they would overwrite what was read.
    SetDefaultOptions(loaded);
    LoadMainConfig(config, loaded, {&files, "C:\\cfg\\", "1.0", nullptr, nullptr, nullptr});
    // Exact equality rules out both ways of tampering with the stored bits. Masking with the named
    // options would give 851979 (D000B), and merging the defaults in would give 856107 (D102B).
    EXPECT_EQ(loaded.editorSynEditOptions, 852011);
}

// Loads one stored file for each of versions 1, 8 and 11 and one in the current form, each into
// fresh defaults, and checks the settings that result. It covers keys that moved, were renamed or
// changed meaning between versions, and whether the load left a backup.
TEST(ConfigKeys, OlderFilesLoadToTheirSettings)
{
    struct Fixture
    {
        // Passed to test::ReadFixture to get the file's text, and shown by SCOPED_TRACE so that a
        // failure inside a shared check names the file it belongs to.
        const char* name;
        const char* backup; // the copy the load leaves beside the file, empty for none
        // Runs after the load. It receives the tree as well as the settings, because a load may
        // change the tree too and some checks look for a node in it.
        std::function<void(const TMainSettings&, const foundation::TXmlConfig&)> check;
    };
    const Fixture fixtures[] = {
        {"legacy/ravlen-v1.xml", "ravlen-1.xml.bak",
         [](const TMainSettings& s, const foundation::TXmlConfig& config)
         {
             // The expected values are mostly chosen to differ from the defaults, so a key that
             // was not picked up shows as a failure. Here the defaults are 0 for case sensitivity
             // and the size format, False for natural sorting and the extension alignment, and
             // True for the button bar.
             EXPECT_EQ(s.filesViewsSortingCaseSensitivity, 1);
             EXPECT_TRUE(s.filesViewsSortingNaturalSorting);
             EXPECT_EQ(s.fileSizeFormat, 1);
             EXPECT_TRUE(s.filesViewsBriefViewFileExtAligned);
             EXPECT_FALSE(s.layoutButtonBarEnabled);
             // The default is 16, so 20 cannot be a value that was simply left in place.
             EXPECT_EQ(s.layoutButtonBarIconSize, 20) << "the icon size came from SmallIconSize";
             EXPECT_FALSE(s.layoutDrivesListButtonEnabled) << "from DriveMenuButton";
             EXPECT_EQ(s.layoutDrivesListButtonOptions, 7) << "the list options keep their defaults";
             // Quick search moved to Alt, quick filter to no modifier, each taken from its old slot.
             EXPECT_EQ(s.keyTypingActions[ktmNone], 3);
             // The table's defaults for no modifier, Alt and Ctrl+Alt are 2, 0 and 3; here the
             // result is 3, 2 and 0. The same three actions are still present, each in one slot,
             // so the conversion must read all the old slots before it overwrites any of them.
             EXPECT_EQ(s.keyTypingActions[ktmAlt], 2);
             EXPECT_EQ(s.keyTypingActions[ktmCtrlAlt], 0);
             EXPECT_FALSE(s.thumbnailsSave);
             // The default is 54033, hexadecimal D311, so these are its upper bits with none of
             // the lower ones. The version 8 file expects the same upper bits plus bit 0, while
             // the version 11 file expects bit 0 alone.
             EXPECT_EQ(s.tabsOptions, 0xD000);
             EXPECT_EQ(s.tabsActionOnDoubleClick, 1);
             EXPECT_EQ(s.iconsCustomIcons, 5);
             // Looks at the tree and not at the settings: after a version 1 load this node must be
             // gone. The version 11 check expects the opposite, so whether the node remains
             // depends on the version of the file.
             EXPECT_EQ(config.LocateNode(config.GetRootNode(), "Icons/CustomDriveIcons", false), nullptr);
             EXPECT_EQ(s.fonts[rvfSearchResults].name, "default") << "older files kept another font there";
         }},
        {"legacy/ravlen-v8.xml", "ravlen-8.xml.bak",
         [](const TMainSettings& s, const foundation::TXmlConfig&)
         {
             EXPECT_EQ(s.filesViewsSortingCaseSensitivity, 2) << "the sorting keys win";
             EXPECT_EQ(s.fileSizeFormat, 3);
             // Two keys of the table carry this option, Behaviours/BriefViewFileExtAligned and
             // FilesViews/BriefView/FileExtAligned. The file's version decides which of them
             // counts; the version 1 file above gives true.
             EXPECT_FALSE(s.filesViewsBriefViewFileExtAligned) << "read from the brief view from version 8 on";
             // Header and footer digits both default to 1, so 2 shows that each of them received a
             // value from the file.
             EXPECT_EQ(s.headerDigits, 2);
             EXPECT_EQ(s.footerDigits, 2);
             EXPECT_FALSE(s.layoutDrivesListButtonEnabled);
             // The default 7 with the flag worth 2 cleared, so one of the three list options is
             // off and the other two, 1 and 4, are on.
             EXPECT_EQ(s.layoutDrivesListButtonOptions, 5);
             EXPECT_EQ(s.keyTypingActions[ktmNone], 2) << "no conversion from version 4 on";
             // One of the two match flags, where the default 3 has both.
             EXPECT_EQ(s.quickSearchMatch, 1);
             EXPECT_EQ(s.tabsOptions, 0xD001);
             EXPECT_EQ(s.tabsActionOnDoubleClick, 3);
             EXPECT_EQ(s.iconsCustomIcons, 5);
             EXPECT_EQ(s.fonts[rvfSearchResults].size, 10);
         }},
        {"legacy/ravlen-v11.xml", "ravlen-11.xml.bak",
         [](const TMainSettings& s, const foundation::TXmlConfig& config)
         {
             EXPECT_EQ(s.headerSizeFormat, 3);
             EXPECT_EQ(s.footerSizeFormat, 3);
             // In memory a unit carries a leading space, which the file does not store. An empty
             // unit has to stay empty and not turn into a lone space, which is what the next check
             // covers.
             EXPECT_EQ(s.personalizedKilo, " Ki");
             EXPECT_EQ(s.personalizedByte, "");
             EXPECT_EQ(s.personalizedMega, " MB");
             EXPECT_EQ(s.tabsOptions, 1);
             // The default for a fresh file is 2, so this 1 is not the default left in place:
             // having the Tabs element but not the key is a case of its own, with its own
             // fallback.
             EXPECT_EQ(s.tabsActionOnDoubleClick, 1) << "a Tabs element without the key gives 1";
             EXPECT_EQ(s.iconsCustomIcons, 4);
             EXPECT_NE(config.LocateNode(config.GetRootNode(), "Icons/CustomDriveIcons", false), nullptr);
             EXPECT_EQ(s.miscellaneousDefaultTextEncoding, "utf8");
             EXPECT_TRUE(s.syncDirsAsymmetric);
             // Context03 defaults to case sensitive off and ignore accents on, and both are
             // reversed here. Context 2 is checked alongside it to show that the values reached
             // only the context they were stored for.
             EXPECT_TRUE(s.treeViewMenuContexts[3].caseSensitive);
             EXPECT_FALSE(s.treeViewMenuContexts[3].ignoreAccents);
             EXPECT_TRUE(s.treeViewMenuContexts[2].ignoreAccents);
             EXPECT_EQ(s.fonts[rvfSearchResults].name, "Arial");
             EXPECT_EQ(s.pluginsTweakWidth[2], 640);
             EXPECT_EQ(s.pluginsVersion, 0);
         }},
        {"legacy/ravlen-current.xml", "",
         [](const TMainSettings& s, const foundation::TXmlConfig&)
         {
             EXPECT_EQ(s.filesViewsSortingCaseSensitivity, 0) << "legacy keys are ignored in a current file";
             EXPECT_EQ(s.fileSizeFormat, 4);
             // Both terminal commands default to "cmd.exe". An element that is present but empty
             // must replace that default and not be treated as absent.
             EXPECT_EQ(s.runInTerminalCloseCmd, "") << "an empty element is an empty text";
             EXPECT_EQ(s.runInTerminalStayOpenCmd, "cmd.exe");
             EXPECT_EQ(s.tabsActionOnDoubleClick, 1);
             // The default is 1, so 0 has to be accepted as a stored value and not taken for "not
             // set".
             EXPECT_EQ(s.configurationSortOrder, 0);
             EXPECT_EQ(s.configurationTreeType, 0);
             // The file holds the four numbers in one text joined by bars, "200|200|200|200" by
             // default.
             EXPECT_EQ(s.viewerPrintMargins, (foundation::TRect{1, 200, 3, 4}));
             // This is 2 to the power 32, one more than an unsigned 32-bit number can hold.
             // Reading it through a 32-bit type would lose it, and plain truncation would give 0.
             EXPECT_EQ(s.viewerPaintColor, int64_t{4294967296});
             EXPECT_EQ(s.pluginsVersion, 3);
             // SaveMainConfig writes Icons/ShowMode from iconsShowModeNext and not from
             // iconsShowMode. The load has to fill this field as well, or the next save would
             // replace the 1 from the file with the default 3.
             EXPECT_EQ(s.iconsShowModeNext, 1) << "what was read is saved again";
         }},
    };
    for (const Fixture& fixture : fixtures)
    {
        SCOPED_TRACE(fixture.name);
        // New for each file, so a backup left by one load cannot satisfy or spoil the check of the
        // next.
        TMemoryConfigFiles files;
        foundation::TXmlConfig config;
        config.LoadFromString(test::ReadFixture(fixture.name));
        TMainSettings settings;
        SetDefaultOptions(settings);
        // The directory ends with a separator because file names are appended to it directly, as
        // the backup check below does. The conversion happens inside this call, on the tree as
        // well as in the settings.
        LoadMainConfig(config, settings, {&files, "C:\\cfg\\", "1.0", nullptr, nullptr, nullptr});
        fixture.check(settings, config);
        // For an older file the backup's name carries the version the file had, as in
        // ravlen-8.xml.bak. For a current file the store must be completely empty, so loading it
        // may write nothing at all, not just no backup.
        if (*fixture.backup != '\0')
            EXPECT_TRUE(files.FileExists(std::string("C:\\cfg\\") + fixture.backup));
        else
            EXPECT_TRUE(files.files.empty());
    }
}

// Covers the settings whose stored form differs on purpose from what is in memory, and what a save
// does to content already in the tree. The starting tree is not empty here, unlike in the test of
// the defaults.
TEST(ConfigKeys, TheWriterStoresWhatTheFileMeans)
{
    TMainSettings settings;
    SetDefaultOptions(settings);
    settings.personalizedKilo = " Ki";
    // The flag is the attribute SyncDirs/Asymmetric/Save, "False" by default. While it is off, the
    // option applies to this run but must not reach the file.
    settings.syncDirsAsymmetric = true; // without its save flag
    settings.iconsShowMode = 1;         // in effect this run
    settings.iconsShowModeNext = 2;     // chosen in the options
    // Conflicts on purpose with the path in the tree below, so the check can tell whether the save
    // touched the sounds.
    settings.fileOperationsSoundsCopy = "C:\\done.wav";
    foundation::TXmlConfig config;
    // Plants two kinds of existing content: a Sounds element whose values differ from the
    // settings, and an element under Behaviours that the program does not know. The save that
    // follows must keep the first and drop the second.
    config.LoadFromString("<Velmora><FileOperations><Sounds Duration=\"5\"><Copy>%RV_CONFIG_PATH%\\a.wav</Copy>"
                          "</Sounds></FileOperations><Behaviours><Foreign/></Behaviours></Velmora>");
    SaveMainConfig(config, settings, {});
    const xml::Element* root = config.GetRootNode();
    // The setting is " Ki"; the leading space is taken off on saving and is back after a load, as
    // the version 11 check shows.
    EXPECT_EQ(config.ReadString(root, "Behaviours/PersonalizedKilo", ""), "Ki");
    // The fallback is the opposite of the expected value, so the check passes only if "False" was
    // really written and not if the key was left out.
    EXPECT_FALSE(config.ReadBool(root, "SyncDirs/Asymmetric", true));
    // Of the two modes set above, 1 and 2, the file gets the one chosen for later, not the one in
    // effect now.
    EXPECT_EQ(config.ReadInteger(root, "Icons/ShowMode", -1), 2);
    EXPECT_EQ(config.ReadString(root, "FileOperations/Sounds/Copy", ""), "%RV_CONFIG_PATH%\\a.wav") << "kept as it was";
    // The setting for the duration is still its default of -1, so 5 proves that the old attribute
    // was left alone. The fallback 0 would expose a lost one.
    EXPECT_EQ(config.ReadAttrInteger(root, "FileOperations/Sounds/Duration", 0), 5);
    // Saving does not just add to the tree: an unknown element inside Behaviours is gone
    // afterwards. Anything that should outlive a save, as the sounds do, needs the writer to leave
    // it alone.
    EXPECT_EQ(config.LocateNode(root, "Behaviours/Foreign", false), nullptr);
}

} // namespace
} // namespace config
