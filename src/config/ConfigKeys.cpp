/*
 * Describes the main configuration as data: tables of keys and fonts and lists of tools and
 * sections, each handed out as a read-only span. A row of the key table ties a section and path to
 * a default, sometimes a range, and a pointer to a settings member. Builder functions make the
 * rows, and wrapper functions take a finished row and add one trait. No settings object is touched
 * here, so whoever walks the span has to supply the object that the member pointers apply to. A
 * section used by a row has to stand in the section list too.
 */
#include "config/ConfigKeys.h"

#include "foundation/TextSettings.h"

namespace config
{
namespace
{

using S = TMainSettings;
using H = THistorySettings;

// Formats count from 0, so the highest one is the count less one. The four size format rows under
// Behaviours share this bound, and a larger foundation::kFileSizeFormatCount widens all four
// without an edit here.
constexpr int32_t kLastSizeFormat = foundation::kFileSizeFormatCount - 1;
// Upper bound of DfltLeftGoTo, DfltRightGoTo and DfltKeep, whose lower bound is 0. DfltKeep has 5
// as its default, which is the bound itself, so lowering the bound would put that default outside
// its own range.
constexpr int32_t kLastPanelCode = 5;

// Fills the row purely by position, so the order of ConfigKey's first five fields matters here:
// the fifth takes the pointer to a bool member. The builders for other types stop after the
// default and assign their pointer by field name, since a pointer to an int32_t or std::string
// member has a different type and can't go into that place.
ConfigKey Bool(std::string_view section, std::string_view path, bool value, bool S::*member)
{
    return {section, path, KeyForm::Element, value, member};
}

// A row without a range accepts the whole of int32_t, as FileSizeDigits does. Nothing compares the
// default with the range here, so a new row has to keep the two in step by hand:
// Mouse/WheelScrollLines gives 3 with 1 to 10.
ConfigKey Int(std::string_view section, std::string_view path, int32_t value, int32_t S::*member,
              int32_t minimum = INT32_MIN, int32_t maximum = INT32_MAX)
{
    ConfigKey key{section, path, KeyForm::Element, value};
    // The pointer names a member of the class, not of an object. It stays valid for any
    // TMainSettings, so the same row can serve the live settings as well as a temporary set.
    key.integer = member;
    key.minimum = minimum;
    // Both ends belong to the range: InactivePanelBrightness runs from 0 to 100 and has 100 as its
    // default.
    key.maximum = maximum;
    return key;
}

// Taking the default as a string_view turns a literal into text before ConfigKey sees it, so the
// row isn't handed a bare character pointer. No length limit or check of the content is attached;
// a row that needs one has no field set for it here.
ConfigKey Text(std::string_view section, std::string_view path, std::string_view value, std::string S::*member)
{
    // The views don't own their characters. The rows pass string literals, which last as long as
    // the program; text built in a temporary string would be gone before the table is used.
    ConfigKey key{section, path, KeyForm::Element, value};
    key.text = member;
    return key;
}

// For members that are 64 bits wide, here PaintColor and TextPosition of the viewer. The parameter
// type widens the plain literal 255 to int64_t, so the default has the width of the member. Unlike
// Int it takes no range.
ConfigKey Int64(std::string_view section, std::string_view path, int64_t value, int64_t S::*member)
{
    ConfigKey key{section, path, KeyForm::Element, value};
    key.integer64 = member;
    return key;
}

// Carries four numbers in one row. The parameter type lets the row write its default as a braced
// list, as PrintMargins does with {200, 200, 200, 200}. No range is set for the single sides.
ConfigKey Rect(std::string_view section, std::string_view path, foundation::TRect value, foundation::TRect S::*member)
{
    ConfigKey key{section, path, KeyForm::Element, value};
    key.rect = member;
    return key;
}

// Reuses Bool and then changes the form, so both kinds get their default and member in the same
// way. The path keeps the same slash notation, which means that the path alone doesn't show
// whether a row is an element or an attribute: SyncDirs has the element Asymmetric and the
// attribute Asymmetric/Save.
ConfigKey AttrBool(std::string_view section, std::string_view path, bool value, bool S::*member)
{
    ConfigKey key = Bool(section, path, value, member);
    // Has to follow the call of Bool, which sets the form to Element.
    key.form = KeyForm::Attribute;
    return key;
}

// Passes no range on, so Int fills in the full int32_t span. Log/Count and Sounds/Duration rely on
// that, the latter with a default of -1. An attribute that needs a limit has to set it on the
// finished row, as the one for MaxStringItems further down does.
ConfigKey AttrInt(std::string_view section, std::string_view path, int32_t value, int32_t S::*member)
{
    ConfigKey key = Int(section, path, value, member);
    key.form = KeyForm::Attribute;
    return key;
}

// A Boolean element that sets or clears one bit of an option set.
ConfigKey Bit(std::string_view section, std::string_view path, int32_t S::*member, int bit)
{
    // Each bit starts as set. The three DrivesListButton rows on bits 0, 1 and 2 therefore give 1
    // + 2 + 4 = 7 together, and the two QuickSearch rows on bits 0 and 1 give 3. An option that
    // should start cleared can't be described with this builder as it stands.
    ConfigKey key{section, path, KeyForm::Element, bool{true}};
    // Several rows point to the same member, so none of them owns it. A value for one row must
    // change just its own bit and leave the neighbours alone.
    key.bits = member;
    // This is the position of the bit, not a mask: 0 stands for the value 1, and 2 for the value
    // 4. Two rows on the same member must not use the same position.
    key.bit = bit;
    return key;
}

// Wraps a finished row of any type: the key comes in by value, gets one flag and goes out again.
// The wrappers each touch fields of their own, so they can be nested in any order. The rows for
// the operation sounds and the version of the plugins section carry this flag.
ConfigKey ReadOnly(ConfigKey key)
{
    key.readOnly = true;
    return key;
}

// Marks a setting that a reset to defaults has to leave as it is. PluginFilenameStyle and
// PluginPathToBeRelativeTo carry it, while similar pairs in Miscellaneous, Layout and
// InternalAssociations don't, so copying a row from one section to another needs a look at this
// wrapper.
ConfigKey KeptOnReset(ConfigKey key)
{
    key.keptOnReset = true;
    return key;
}

// Gives a row a second number beside its default, and the two may differ: ActionOnDoubleClick has
// the default 2 and the fallback 1. Changing one doesn't move the other. With SortOrder both are
// 1, and with TreeType and HotKeySortOrder both are 0.
ConfigKey FixedFallback(ConfigKey key, int32_t fallback)
{
    // The separate flag is needed because 0 is a real fallback, as in TreeType. A test of the
    // number alone couldn't tell such a row from one that has no fallback.
    key.hasFixedFallback = true;
    key.fixedFallback = fallback;
    return key;
}

// Adds a second member to a row that already names one, so that one key covers two values. The
// Icons row for Size holds iconsSize in `integer` and iconsSizeNext in `savedInteger`; ShowMode
// and ShowInMenus/Size are built alike. Default and range exist once per row and so apply to the
// pair.
ConfigKey Saved(ConfigKey key, int32_t S::*savedMember)
{
    // `integer` stays set, and code that handles such a row has to know which of the two it wants.
    // Testing `integer` alone would miss that a second member exists.
    key.savedInteger = savedMember;
    return key;
}

// For the switches that live in THistorySettings instead of TMainSettings. Section, attribute form
// and the default true are fixed here, so a row gives just its path and member. A history switch
// that should start as off needs a row of its own making.
ConfigKey HistoryBool(std::string_view path, bool H::*member)
{
    ConfigKey key{"History", path, KeyForm::Attribute, true};
    // A pointer to a member of THistorySettings can't be applied to a TMainSettings object, which
    // is why it has a field of its own. Code that walks the table needs both objects at hand.
    key.historyBoolean = member;
    return key;
}

// Describes one entry of a group: the rows for NoModifier, Alt and CtrlAlt all point to
// keyTypingActions and differ in the modifier that selects their entry. Their defaults are 2, 0
// and 3.
ConfigKey TypingAction(std::string_view path, TKeyTypingModifier modifier, int32_t value)
{
    ConfigKey key{"Keyboard", path, KeyForm::Element, value};
    // The same for every row made here, so this pointer alone doesn't identify a setting; it takes
    // the modifier as well.
    key.typingActions = &S::keyTypingActions;
    key.typingModifier = modifier;
    key.minimum = 0;
    // The action is a number from 0 to 3, and the CtrlAlt row has the top value as its default. A
    // further action needs a higher bound here, or its number falls outside the range of all three
    // rows.
    key.maximum = 3;
    return key;
}

// What the pages offer, at the density the file was saved at (sizes are scaled to the screen after the
// load): icons of 16 to 48 pixels, bars of 16 to 80; up to four times that on a dense screen.
constexpr int32_t kMaxIconSize = 256;
// Well below the 16 pixels that the pages offer, so a smaller size in a file is still within the
// range. It is the lower bound for the height as well as for the icon size of both the button bar
// and the middle bar.
constexpr int32_t kMinBarSize = 2;
// Leaves room above the largest case: a bar of 80 pixels at four times the density gives 320,
// which is below 400. The icon limit follows the same sum, with 48 times 4 giving 192 below 256. A
// larger choice on the pages has to be checked against these figures.
constexpr int32_t kMaxBarSize = 400;

// Section and path are the key under which a value is stored, so a new spelling loses touch with
// values saved under the old one. Rows of a section needn't be neighbours: AutoRefresh and
// FavoriteTabsOptions each occur in two places. A member may also have two rows, as
// filesViewsBriefViewFileExtAligned has under Behaviours and FilesViews, and then their defaults
// have to agree. The builders aren't constexpr, so the array may be filled at start-up; static
// initialisers in other source files must not count on it.
const ConfigKey s_keys[] = {
    Text("Language", "POFileName", "", &S::poFileName),

    Bool("Behaviours", "GoToRoot", false, &S::goToRoot),
    Bool("Behaviours", "ShowCurDirTitleBar", false, &S::showCurDirTitleBar),
    Bool("Behaviours", "ActiveRight", false, &S::activeRight),
    Text("Behaviours", "RunInTerminalStayOpenCmd", "cmd.exe", &S::runInTerminalStayOpenCmd),
    Text("Behaviours", "RunInTerminalStayOpenParams", "/K {command}", &S::runInTerminalStayOpenParams),
    Text("Behaviours", "RunInTerminalCloseCmd", "cmd.exe", &S::runInTerminalCloseCmd),
    Text("Behaviours", "RunInTerminalCloseParams", "/C {command}", &S::runInTerminalCloseParams),
    Text("Behaviours", "JustRunTerminal", "cmd.exe", &S::justRunTerminal),
    Text("Behaviours", "JustRunTermParams", "", &S::justRunTermParams),
    Bool("Behaviours", "OnlyOneAppInstance", false, &S::onlyOneAppInstance),
    Bool("Behaviours", "LynxLike", true, &S::lynxLike),
    Int("Behaviours", "FileSizeFormat", 0, &S::fileSizeFormat, 0, kLastSizeFormat),
    Int("Behaviours", "OperationSizeFormat", 0, &S::operationSizeFormat, 0, kLastSizeFormat),
    Int("Behaviours", "HeaderSizeFormat", 0, &S::headerSizeFormat, 0, kLastSizeFormat),
    Int("Behaviours", "FooterSizeFormat", 0, &S::footerSizeFormat, 0, kLastSizeFormat),
    Int("Behaviours", "FileSizeDigits", 1, &S::fileSizeDigits),
    Int("Behaviours", "HeaderDigits", 1, &S::headerDigits),
    Int("Behaviours", "FooterDigits", 1, &S::footerDigits),
    Int("Behaviours", "OperationSizeDigits", 1, &S::operationSizeDigits),
    Text("Behaviours", "PersonalizedByte", "B", &S::personalizedByte),
    Text("Behaviours", "PersonalizedKilo", "KB", &S::personalizedKilo),
    Text("Behaviours", "PersonalizedMega", "MB", &S::personalizedMega),
    Text("Behaviours", "PersonalizedGiga", "GB", &S::personalizedGiga),
    Text("Behaviours", "PersonalizedTera", "TB", &S::personalizedTera),
    Bool("Behaviours", "ConfirmQuit", false, &S::confirmQuit),
    Bool("Behaviours", "MinimizeToTray", false, &S::minimizeToTray),
    Bool("Behaviours", "AlwaysShowTrayIcon", false, &S::alwaysShowTrayIcon),
    AttrBool("Behaviours", "Mouse/Selection/Enabled", true, &S::mouseSelectionEnabled),
    Int("Behaviours", "Mouse/Selection/Button", 0, &S::mouseSelectionButton),
    Int("Behaviours", "Mouse/SingleClickStart", 0, &S::mouseSingleClickStart),
    Int("Behaviours", "Mouse/Selection/IconClick", 0, &S::mouseSelectionIconClick),
    Int("Behaviours", "Mouse/ScrollMode", 1, &S::mouseScrollMode),
    Int("Behaviours", "Mouse/WheelScrollLines", 3, &S::mouseWheelScrollLines, 1, 10),
    Bool("Behaviours", "Mouse/ZoomWithCtrlWheel", true, &S::mouseZoomWithCtrlWheel),
    Bool("Behaviours", "AutoFillColumns", false, &S::autoFillColumns),
    Int("Behaviours", "AutoSizeColumn", 1, &S::autoSizeColumn),
    Bool("Behaviours", "CustomColumnsChangeAllColumns", false, &S::customColumnsChangeAllColumns),
    Bool("Behaviours", "BriefViewFileExtAligned", false, &S::filesViewsBriefViewFileExtAligned),
    Text("Behaviours", "DateTimeFormat", "", &S::dateTimeFormat),
    Bool("Behaviours", "ColumnsTitleLikeValues", false, &S::columnsTitleLikeValues),
    Bool("Behaviours", "CutTextToColumnWidth", true, &S::cutTextToColumnWidth),
    Bool("Behaviours", "ExtendCellWidth", false, &S::extendCellWidth),
    Bool("Behaviours", "ShowSystemFiles", false, &S::showSystemFiles),
    Bool("Behaviours", "ListFilesInThread", true, &S::listFilesInThread),
    Bool("Behaviours", "LoadIconsSeparately", true, &S::loadIconsSeparately),
    Bool("Behaviours", "DelayLoadingTabs", true, &S::delayLoadingTabs),
    Bool("Behaviours", "HighlightUpdatedFiles", true, &S::highlightUpdatedFiles),
    Text("Behaviours", "DriveBlackList", "", &S::driveBlackList),
    Bool("Behaviours", "DriveBlackListUnmounted", false, &S::driveBlackListUnmounted),

    TypingAction("Typing/Actions/NoModifier", ktmNone, 2),
    TypingAction("Typing/Actions/Alt", ktmAlt, 0),
    TypingAction("Typing/Actions/CtrlAlt", ktmCtrlAlt, 3),

    HistoryBool("SearchReplaceHistory/Save", &H::saveSearchReplaceHistory),
    HistoryBool("DirHistory/Save", &H::saveDirHistory),
    []
    {
        // A lambda called on the spot, so that a row can be put together in several steps inside
        // the array's initialiser. int32_t{30} spells out the type of the default, which has to
        // match the member it belongs to.
        ConfigKey key{"History", "DirHistory/Count", KeyForm::Attribute, int32_t{30}};
        // Although the row belongs to the History section, this count is a member of
        // TMainSettings, while the Save switch of the same DirHistory path is one of
        // THistorySettings. The section therefore doesn't tell which object a value goes to; the
        // pointer that is set does.
        key.integer = &S::dirHistoryCount;
        return key;
    }(),
    []
    {
        // Put together by hand because the integer builders accept members of TMainSettings, and
        // this limit belongs to THistorySettings.
        ConfigKey key{"History", "MaxStringItems", KeyForm::Attribute, int32_t{50}};
        // With this field set and `integer` left alone, the row leads to the history settings. A
        // row should set one such target, apart from the second member that Saved adds.
        key.historyInteger = &H::maxStringItems;
        // A list keeps at least one entry, so that reading and writing agree on the limit.
        key.minimum = 1;
        // Just the lower end is narrowed. The upper end stays as ConfigKey initialises it, so a
        // limit on long lists would have to be added before this return.
        return key;
    }(),
    HistoryBool("CmdLineHistory/Save", &H::saveCmdLineHistory),
    HistoryBool("FileMaskHistory/Save", &H::saveFileMaskHistory),
    HistoryBool("VolumeSizeHistory/Save", &H::saveVolumeSizeHistory),
    HistoryBool("CreateDirectoriesHistory/Save", &H::saveCreateDirectoriesHistory),

    Int("AutoRefresh", "Options", 3, &S::autoRefreshOptions),

    Bool("FavoriteTabsOptions", "FavoriteTabsUseRestoreExtraOptions", false, &S::favoriteTabsUseRestoreExtraOptions),
    Int("FavoriteTabsOptions", "WhereToAdd", 1, &S::whereToAdd, 0, 2),
    Bool("FavoriteTabsOptions", "GotoConfigAftReSav", false, &S::gotoConfigAftReSav),
    Int("FavoriteTabsOptions", "DfltLeftGoTo", 0, &S::defaultLeftGoTo, 0, kLastPanelCode),
    Int("FavoriteTabsOptions", "DfltRightGoTo", 1, &S::defaultRightGoTo, 0, kLastPanelCode),
    Int("FavoriteTabsOptions", "DfltKeep", 5, &S::defaultKeep, 0, kLastPanelCode),
    Bool("FavoriteTabsOptions", "DfltSaveDirHistory", false, &S::defaultSaveDirHistory),

    Bool("Colors", "UseCursorBorder", false, &S::colorsUseCursorBorder),
    Bool("Colors", "UseFrameCursor", false, &S::colorsUseFrameCursor),
    Bool("Colors", "UseInvertedSelection", false, &S::colorsUseInvertedSelection),
    Bool("Colors", "UseInactiveSelColor", false, &S::colorsUseInactiveSelColor),
    Bool("Colors", "AllowOverColor", true, &S::colorsAllowOverColor),
    Int("Colors", "gBorderFrameWidth", 1, &S::colorsGBorderFrameWidth),
    Int("Colors", "InactivePanelBrightness", 100, &S::colorsInactivePanelBrightness, 0, 100),
    Bool("Colors", "FreeSpaceIndicator/UseGradient", true, &S::colorsFreeSpaceIndicatorUseGradient),
    Bool("ToolTips", "ShowToolTipMode", true, &S::toolTipsShowToolTipMode),
    Int("ToolTips", "ActualToolTipMode", 0, &S::toolTipsActualToolTipMode),
    Int("ToolTips", "ToolTipHideTimeOut", 0, &S::toolTipsToolTipHideTimeOut),
    Bool("Layout", "MainMenu", true, &S::layoutMainMenu),
    AttrBool("Layout", "ButtonBar/Enabled", true, &S::layoutButtonBarEnabled),
    Bool("Layout", "ButtonBar/FlatIcons", true, &S::layoutButtonBarFlatIcons),
    Int("Layout", "ButtonBar/ButtonHeight", 24, &S::layoutButtonBarButtonHeight, kMinBarSize, kMaxBarSize),
    Int("Layout", "ButtonBar/IconSize", 16, &S::layoutButtonBarIconSize, kMinBarSize, kMaxBarSize),
    Bool("Layout", "ButtonBar/ShowCaptions", false, &S::layoutButtonBarShowCaptions),
    Bool("Layout", "ButtonBar/ReportErrorWithCommands", false, &S::layoutButtonBarReportErrorWithCommands),
    Int("Layout", "ButtonBar/FilenameStyle", 0, &S::layoutButtonBarFilenameStyle),
    Text("Layout", "ButtonBar/PathToBeRelativeTo", "%NAVIGATOR_PATH%", &S::layoutButtonBarPathToBeRelativeTo),
    Int("Layout", "ButtonBar/PathModifierElements", 0, &S::layoutButtonBarPathModifierElements),
    AttrBool("Layout", "MiddleBar/Enabled", false, &S::layoutMiddleBarEnabled),
    Bool("Layout", "MiddleBar/FlatIcons", true, &S::layoutMiddleBarFlatIcons),
    Int("Layout", "MiddleBar/ButtonHeight", 24, &S::layoutMiddleBarButtonHeight, kMinBarSize, kMaxBarSize),
    Int("Layout", "MiddleBar/IconSize", 16, &S::layoutMiddleBarIconSize, kMinBarSize, kMaxBarSize),
    Bool("Layout", "MiddleBar/ShowCaptions", false, &S::layoutMiddleBarShowCaptions),
    Bool("Layout", "MiddleBar/ReportErrorWithCommands", false, &S::layoutMiddleBarReportErrorWithCommands),
    Bool("Layout", "DriveBar1", true, &S::layoutDriveBar1),
    Bool("Layout", "DriveBar2", true, &S::layoutDriveBar2),
    Bool("Layout", "DriveBarFlat", true, &S::layoutDriveBarFlat),
    Bool("Layout", "DriveBarFreeSpace", false, &S::layoutDriveBarFreeSpace),
    AttrBool("Layout", "DrivesListButton/Enabled", true, &S::layoutDrivesListButtonEnabled),
    Bit("Layout", "DrivesListButton/ShowLabel", &S::layoutDrivesListButtonOptions, 0),
    Bit("Layout", "DrivesListButton/ShowFileSystem", &S::layoutDrivesListButtonOptions, 1),
    Bit("Layout", "DrivesListButton/ShowFreeSpace", &S::layoutDrivesListButtonOptions, 2),
    Bool("Layout", "SeparateTree", false, &S::layoutSeparateTree),
    Bool("Layout", "DirectoryTabs", true, &S::layoutDirectoryTabs),
    Bool("Layout", "CurrentDirectory", true, &S::layoutCurrentDirectory),
    Bool("Layout", "TabHeader", true, &S::layoutTabHeader),
    Bool("Layout", "StatusBar", true, &S::layoutStatusBar),
    Bool("Layout", "CmdLine", true, &S::layoutCmdLine),
    Bool("Layout", "LogWindow", false, &S::layoutLogWindow),
    Bool("Layout", "TermWindow", false, &S::layoutTermWindow),
    Bool("Layout", "KeyButtons", true, &S::layoutKeyButtons),
    Bool("Layout", "InterfaceFlat", true, &S::layoutInterfaceFlat),
    Bool("Layout", "DriveFreeSpace", true, &S::layoutDriveFreeSpace),
    Bool("Layout", "DriveIndicator", false, &S::layoutDriveIndicator),
    Bool("Layout", "ProgressInMenuBar", false, &S::layoutProgressInMenuBar),
    Bool("Layout", "PanelOfOperationsInBackground", true, &S::layoutPanelOfOperationsInBackground),
    Bool("Layout", "HorizontalFilePanels", false, &S::layoutHorizontalFilePanels),
    Bool("Layout", "ShortFormatDriveInfo", true, &S::layoutShortFormatDriveInfo),
    Bool("Layout", "UppercaseDriveLetter", false, &S::layoutUppercaseDriveLetter),
    Bool("Layout", "ShowColonAfterDrive", false, &S::layoutShowColonAfterDrive),
    Int("FilesViews", "Sorting/CaseSensitivity", 0, &S::filesViewsSortingCaseSensitivity),
    Bool("FilesViews", "Sorting/NaturalSorting", false, &S::filesViewsSortingNaturalSorting),
    Bool("FilesViews", "Sorting/SpecialSorting", false, &S::filesViewsSortingSpecialSorting),
    Int("FilesViews", "Sorting/SortFolderMode", 1, &S::filesViewsSortingSortFolderMode),
    Int("FilesViews", "Sorting/NewFilesPosition", 2, &S::filesViewsSortingNewFilesPosition),
    Int("FilesViews", "Sorting/UpdatedFilesPosition", 2, &S::filesViewsSortingUpdatedFilesPosition),
    Bool("FilesViews", "ColumnsView/LongInStatus", false, &S::filesViewsColumnsViewLongInStatus),
    Bool("FilesViews", "ColumnsView/AutoSaveWidth", true, &S::filesViewsColumnsViewAutoSaveWidth),
    Int("FilesViews", "ColumnsView/TitleStyle", 2, &S::filesViewsColumnsViewTitleStyle),
    Bool("FilesViews", "BriefView/FileExtAligned", false, &S::filesViewsBriefViewFileExtAligned),
    Int("FilesViews", "BriefView/Columns/FixedWidth", 100, &S::filesViewsBriefViewColumnsFixedWidth, 1, 1000),
    Int("FilesViews", "BriefView/Columns/FixedCount", 2, &S::filesViewsBriefViewColumnsFixedCount, 1, 1000),
    Int("FilesViews", "BriefView/Columns/AutoSize", 2, &S::filesViewsBriefViewColumnsAutoSize),
    Int("FilesViews", "ExtraLineSpan", 2, &S::filesViewsExtraLineSpan),
    Text("FilesViews", "FolderPrefix", "[", &S::filesViewsFolderPrefix),
    Text("FilesViews", "FolderPostfix", "]", &S::filesViewsFolderPostfix),
    Bool("FilesViews", "RenameConfirmMouse", false, &S::filesViewsRenameConfirmMouse),
    Int("FileOperations", "BufferSize", 524288, &S::fileOperationsBufferSize),
    Bool("FileOperations", "LongNameAlert", true, &S::fileOperationsLongNameAlert),
    Int("FileOperations", "HashBufferSize", 8388608, &S::fileOperationsHashBufferSize),
    Bool("FileOperations", "UseMmapInSearch", false, &S::fileOperationsUseMmapInSearch),
    Bool("FileOperations", "PartialNameSearch", true, &S::fileOperationsPartialNameSearch),
    Bool("FileOperations", "InitiallyClearFileMask", true, &S::fileOperationsInitiallyClearFileMask),
    Int("FileOperations", "NewSearchClearFiltersAction", 0, &S::fileOperationsNewSearchClearFiltersAction),
    Bool("FileOperations", "ShowMenuBarInFindFiles", true, &S::fileOperationsShowMenuBarInFindFiles),
    Int("FileOperations", "WipePassNumber", 1, &S::fileOperationsWipePassNumber),
    Bool("FileOperations", "DropReadOnlyFlag", false, &S::fileOperationsDropReadOnlyFlag),
    Bool("FileOperations", "ProcessComments", false, &S::fileOperationsProcessComments),
    Bool("FileOperations", "RenameSelOnlyName", false, &S::fileOperationsRenameSelOnlyName),
    Bool("FileOperations", "ShowCopyTabSelectPanel", false, &S::fileOperationsShowCopyTabSelectPanel),
    Bool("FileOperations", "UseTrash", true, &S::fileOperationsUseTrash),
    Bool("FileOperations", "SkipFileOpError", false, &S::fileOperationsSkipFileOpError),
    Int("FileOperations", "TypeOfDuplicatedRename", 0, &S::fileOperationsTypeOfDuplicatedRename),
    Bool("FileOperations", "DefaultDropEffect", true, &S::fileOperationsDefaultDropEffect),
    Bool("FileOperations", "ShowDialogOnDragDrop", true, &S::fileOperationsShowDialogOnDragDrop),
    Int("FileOperations", "DragAndDropTextRichtextDesireLevel", 0,
        &S::fileOperationsDragAndDropTextRichtextDesireLevel),
    Int("FileOperations", "DragAndDropTextHtmlDesireLevel", 1, &S::fileOperationsDragAndDropTextHtmlDesireLevel),
    Int("FileOperations", "DragAndDropTextUnicodeDesireLevel", 2, &S::fileOperationsDragAndDropTextUnicodeDesireLevel),
    Int("FileOperations", "DragAndDropTextSimpletextDesireLevel", 3,
        &S::fileOperationsDragAndDropTextSimpletextDesireLevel),
    Bool("FileOperations", "DragAndDropAskFormatEachTime", false, &S::fileOperationsDragAndDropAskFormatEachTime),
    Bool("FileOperations", "DragAndDropTextAutoFilename", false, &S::fileOperationsDragAndDropTextAutoFilename),
    Bool("FileOperations", "DragAndDropSaveUnicodeTextInUFT8", true,
         &S::fileOperationsDragAndDropSaveUnicodeTextInUFT8),
    Bool("FileOperations", "AutoCopyBackward", true, &S::fileOperationsAutoCopyBackward),
    Bool("FileOperations", "NtfsHourTimeDelay", false, &S::fileOperationsNtfsHourTimeDelay),
    Text("FileOperations", "AutoExtractOpenMask", "", &S::fileOperationsAutoExtractOpenMask),
    Text("FileOperations", "SearchDefaultTemplate", "", &S::fileOperationsSearchDefaultTemplate),
    Int("FileOperations", "ProgressKind", 0, &S::fileOperationsProgressKind),
    Int("FileOperations", "Confirmations", 15, &S::fileOperationsConfirmations),
    Int("FileOperations", "Options/Symlink", 0, &S::fileOperationsOptionsSymlink),
    Bool("FileOperations", "Options/CorrectLinks", false, &S::fileOperationsOptionsCorrectLinks),
    Int("FileOperations", "Options/CopyOnWrite", 2, &S::fileOperationsOptionsCopyOnWrite),
    Int("FileOperations", "Options/FileExists", 0, &S::fileOperationsOptionsFileExists),
    Int("FileOperations", "Options/DirectoryExists", 0, &S::fileOperationsOptionsDirectoryExists),
    Int("FileOperations", "Options/SetPropertyError", 0, &S::fileOperationsOptionsSetPropertyError),
    Bool("FileOperations", "Options/ReserveSpace", true, &S::fileOperationsOptionsReserveSpace),
    Bool("FileOperations", "Options/CheckFreeSpace", true, &S::fileOperationsOptionsCheckFreeSpace),
    Bool("FileOperations", "Options/CopyAttributes", true, &S::fileOperationsOptionsCopyAttributes),
    Bool("FileOperations", "Options/CopyXattributes", true, &S::fileOperationsOptionsCopyXattributes),
    Bool("FileOperations", "Options/Verify", false, &S::fileOperationsOptionsVerify),
    Bool("FileOperations", "Options/CopyTime", true, &S::fileOperationsOptionsCopyTime),
    Bool("FileOperations", "Options/CopyOwnership", false, &S::fileOperationsOptionsCopyOwnership),
    Bool("FileOperations", "Options/CopyPermissions", false, &S::fileOperationsOptionsCopyPermissions),
    Bool("FileOperations", "Options/ExcludeEmptyTemplateDirectories", true,
         &S::fileOperationsOptionsExcludeEmptyTemplateDirectories),
    Bool("FileOperations", "Extract/Overwrite", false, &S::fileOperationsExtractOverwrite),
    Bool("FileOperations", "MultiRename/MulRenShowMenuBarOnTop", true,
         &S::fileOperationsMultiRenameMulRenShowMenuBarOnTop),
    Text("FileOperations", "MultiRename/MulRenInvalidCharReplacement", ".",
         &S::fileOperationsMultiRenameMulRenInvalidCharReplacement),
    Int("FileOperations", "MultiRename/MulRenLaunchBehavor", 0, &S::fileOperationsMultiRenameMulRenLaunchBehavor),
    Int("FileOperations", "MultiRename/MulRenExitModifiedPreset", 0,
        &S::fileOperationsMultiRenameMulRenExitModifiedPreset),
    Int("FileOperations", "MultiRename/MulRenSaveRenamingLog", 0, &S::fileOperationsMultiRenameMulRenSaveRenamingLog),
    Text("FileOperations", "MultiRename/MulRenLogFilename", "%RV_CONFIG_PATH%\\multirename.log",
         &S::fileOperationsMultiRenameMulRenLogFilename),
    Bool("FileOperations", "MultiRename/MultRenDailyIndividualDirLog", true,
         &S::fileOperationsMultiRenameMultRenDailyIndividualDirLog),
    Bool("FileOperations", "MultiRename/MulRenFilenameWithFullPathInLog", false,
         &S::fileOperationsMultiRenameMulRenFilenameWithFullPathInLog),
    Text("FileOperations", "MultiRename/MulRenPathRangeSeparator", " - ",
         &S::fileOperationsMultiRenameMulRenPathRangeSeparator),
    ReadOnly(AttrInt("FileOperations", "Sounds/Duration", -1, &S::fileOperationsSoundsDuration)),
    ReadOnly(Text("FileOperations", "Sounds/Copy", "", &S::fileOperationsSoundsCopy)),
    ReadOnly(Text("FileOperations", "Sounds/Move", "", &S::fileOperationsSoundsMove)),
    ReadOnly(Text("FileOperations", "Sounds/Wipe", "", &S::fileOperationsSoundsWipe)),
    ReadOnly(Text("FileOperations", "Sounds/Delete", "", &S::fileOperationsSoundsDelete)),
    ReadOnly(Text("FileOperations", "Sounds/Split", "", &S::fileOperationsSoundsSplit)),
    ReadOnly(Text("FileOperations", "Sounds/Combine", "", &S::fileOperationsSoundsCombine)),
    Int("Tabs", "Options", 54033, &S::tabsOptions),
    Int("Tabs", "CharacterLimit", 32, &S::tabsCharacterLimit, 1, 10000),
    Int("Tabs", "Position", 0, &S::tabsPosition),
    FixedFallback(Int("Tabs", "ActionOnDoubleClick", 2, &S::tabsActionOnDoubleClick), 1),
    AttrBool("Log", "Enabled", false, &S::logEnabled),
    AttrInt("Log", "Count", 0, &S::logCount),
    AttrBool("Log", "LogFileWithDateInName", false, &S::logLogFileWithDateInName),
    Text("Log", "FileName", "%RV_CONFIG_PATH%\\ravlen.log", &S::logFileName),
    Int("Log", "Options", 1023, &S::logOptions),
    AttrBool("Configuration", "Save", true, &S::configurationSave),
    AttrBool("MainWindow", "Position/Save", true, &S::mainWindowPositionSave),
    AttrBool("Configuration", "FolderTabs/Save", true, &S::configurationFolderTabsSave),
    FixedFallback(AttrInt("Configuration", "SortOrder", 1, &S::configurationSortOrder), 1),
    FixedFallback(AttrInt("Configuration", "TreeType", 0, &S::configurationTreeType), 0),
    Bit("QuickSearch", "MatchBeginning", &S::quickSearchMatch, 0),
    Bit("QuickSearch", "MatchEnding", &S::quickSearchMatch, 1),
    Int("QuickSearch", "Case", 1, &S::quickSearchCase),
    Int("QuickSearch", "Items", 2, &S::quickSearchItems),
    Bool("QuickFilter", "AutoHide", true, &S::quickFilterAutoHide),
    Bool("QuickFilter", "SaveSessionModifications", false, &S::quickFilterSaveSessionModifications),
    Bool("Miscellaneous", "GridVertLine", false, &S::miscellaneousGridVertLine),
    Bool("Miscellaneous", "GridHorzLine", false, &S::miscellaneousGridHorzLine),
    Bool("Miscellaneous", "ShowWarningMessages", true, &S::miscellaneousShowWarningMessages),
    Bool("Miscellaneous", "SpaceMovesDown", false, &S::miscellaneousSpaceMovesDown),
    Bool("Miscellaneous", "DirBrackets", true, &S::miscellaneousDirBrackets),
    Bool("Miscellaneous", "InplaceRename", false, &S::miscellaneousInplaceRename),
    Bool("Miscellaneous", "InplaceRenameButton", true, &S::miscellaneousInplaceRenameButton),
    Bool("Miscellaneous", "DblClickToParent", false, &S::miscellaneousDblClickToParent),
    Bool("Miscellaneous", "DoubleClickEditPath", false, &S::miscellaneousDoubleClickEditPath),
    Bool("Miscellaneous", "HotDirAddTargetOrNot", false, &S::miscellaneousHotDirAddTargetOrNot),
    Bool("Miscellaneous", "HotDirFullExpandOrNot", false, &S::miscellaneousHotDirFullExpandOrNot),
    Bool("Miscellaneous", "ShowPathInPopup", false, &S::miscellaneousShowPathInPopup),
    Bool("Miscellaneous", "ShowOnlyValidEnv", true, &S::miscellaneousShowOnlyValidEnv),
    Int("Miscellaneous", "WhereToAddNewHotDir", 2, &S::miscellaneousWhereToAddNewHotDir),
    Int("Miscellaneous", "FilenameStyle", 0, &S::miscellaneousFilenameStyle),
    Text("Miscellaneous", "PathToBeRelativeTo", "%NAVIGATOR_PATH%", &S::miscellaneousPathToBeRelativeTo),
    Int("Miscellaneous", "PathModifierElements", 0, &S::miscellaneousPathModifierElements),
    Text("Miscellaneous", "DefaultTextEncoding", "none", &S::miscellaneousDefaultTextEncoding),
    Text("Miscellaneous", "DecimalSeparator", "\xEF\xBF\xBD", &S::miscellaneousDecimalSeparator),
    AttrBool("Thumbnails", "Save", true, &S::thumbnailsSave),
    Int("Thumbnails", "Width", 128, &S::thumbnailsWidth, 16, 512),
    Int("Thumbnails", "Height", 128, &S::thumbnailsHeight, 16, 512),
    Bool("Description", "CreateNewUnicode", true, &S::descriptionCreateNewUnicode),
    Int("Description", "DefaultEncoding", 2, &S::descriptionDefaultEncoding),
    Int("Description", "CreateNewEncoding", 3, &S::descriptionCreateNewEncoding),
    Text("AutoRefresh", "ExcludeDirs", "", &S::autoRefreshExcludeDirs),
    Int("AutoRefresh", "Mode", 1, &S::autoRefreshMode),
    Text("Icons", "Theme", "rvtheme", &S::iconsTheme),
    Bool("Icons", "ShowHiddenDimmed", false, &S::iconsShowHiddenDimmed),
    Saved(Int("Icons", "ShowMode", 3, &S::iconsShowMode), &S::iconsShowModeNext),
    Bool("Icons", "ShowOverlays", false, &S::iconsShowOverlays),
    Saved(Int("Icons", "Size", 32, &S::iconsSize, 16, kMaxIconSize), &S::iconsSizeNext),
    Int("Icons", "DiskSize", 16, &S::iconsDiskSize, 16, kMaxIconSize),
    Int("Icons", "DiskAlpha", 50, &S::iconsDiskAlpha, 0, 100),
    Int("Icons", "ToolSize", 24, &S::iconsToolSize, 8, kMaxIconSize),
    Bool("Icons", "Exclude", false, &S::iconsExclude),
    Text("Icons", "ExcludeDirs", "", &S::iconsExcludeDirs),
    Int("Icons", "CustomIcons", 0, &S::iconsCustomIcons),
    Int("Icons", "PixelsPerInch", 96, &S::iconsPixelsPerInch),
    AttrBool("Icons", "ShowInMenus/Enabled", false, &S::iconsShowInMenusEnabled),
    Saved(Int("Icons", "ShowInMenus/Size", 16, &S::iconsShowInMenusSize, 16, 32), &S::iconsShowInMenusSizeNext),
    Int("Icons", "ShowButtonGlyphs", 0, &S::iconsShowButtonGlyphs),
    AttrBool("IgnoreList", "Enabled", false, &S::ignoreListEnabled),
    Text("IgnoreList", "IgnoreListFile", "%RV_CONFIG_PATH%\\ignorelist.txt", &S::ignoreListIgnoreListFile),
    Bool("Viewer", "PreviewVisible", false, &S::viewerPreviewVisible),
    Bool("Viewer", "ImageStretch", false, &S::viewerImageStretch),
    Bool("Viewer", "ImageExifRotate", true, &S::viewerImageExifRotate),
    Bool("Viewer", "ImageStretchLargeOnly", true, &S::viewerImageStretchLargeOnly),
    Bool("Viewer", "ImageShowTransparency", false, &S::viewerImageShowTransparency),
    Bool("Viewer", "ImageCenter", true, &S::viewerImageCenter),
    Text("Viewer", "CopyMovePath1", "", &S::viewerCopyMovePath1),
    Text("Viewer", "CopyMovePath2", "", &S::viewerCopyMovePath2),
    Text("Viewer", "CopyMovePath3", "", &S::viewerCopyMovePath3),
    Text("Viewer", "CopyMovePath4", "", &S::viewerCopyMovePath4),
    Text("Viewer", "CopyMovePath5", "", &S::viewerCopyMovePath5),
    Int("Viewer", "PaintMode", 0, &S::viewerPaintMode),
    Int("Viewer", "PaintWidth", 5, &S::viewerPaintWidth),
    Int("Viewer", "NumberOfColumns", 1, &S::viewerNumberOfColumns),
    Int("Viewer", "TabSpaces", 8, &S::viewerTabSpaces),
    Int("Viewer", "MaxCodeSize", 128, &S::viewerMaxCodeSize),
    Int("Viewer", "MaxTextWidth", 1024, &S::viewerMaxTextWidth),
    Int("Viewer", "ViewerMode", 0, &S::viewerViewerMode),
    Rect("Viewer", "PrintMargins", {200, 200, 200, 200}, &S::viewerPrintMargins),
    Bool("Viewer", "ShowCaret", false, &S::viewerShowCaret),
    Bool("Viewer", "WrapText", false, &S::viewerWrapText),
    Int("Viewer", "LeftMargin", 4, &S::viewerLeftMargin),
    Int("Viewer", "ExtraLineSpan", 0, &S::viewerExtraLineSpan),
    Int64("Viewer", "PaintColor", 255, &S::viewerPaintColor),
    Int64("Viewer", "TextPosition", 0, &S::viewerTextPosition),
    Bool("Viewer", "AutoCopy", true, &S::viewerAutoCopy),
    Text("Viewer", "SynEditMask", "*", &S::viewerSynEditMask),
    Int("Viewer", "JpegQuality", 80, &S::viewerJpegQuality),
    Int("Editor", "EditWaitTime", 2000, &S::editorEditWaitTime),
    Int("Editor", "SynEditOptions", 856075, &S::editorSynEditOptions),
    Int("Editor", "SynEditSpecialChars", 5, &S::editorSynEditSpecialChars),
    Int("Editor", "SynEditTabWidth", 8, &S::editorSynEditTabWidth),
    Int("Editor", "SynEditRightEdge", 80, &S::editorSynEditRightEdge),
    Int("Editor", "SynEditBlockIndent", 2, &S::editorSynEditBlockIndent),
    Bool("Editor", "FindWordAtCursor", true, &S::editorFindWordAtCursor),
    Bool("Differ", "IgnoreCase", false, &S::differIgnoreCase),
    Bool("Differ", "AutoCompare", true, &S::differAutoCompare),
    Bool("Differ", "KeepScrolling", true, &S::differKeepScrolling),
    Bool("Differ", "PaintBackground", true, &S::differPaintBackground),
    Bool("Differ", "LineDifferences", false, &S::differLineDifferences),
    Bool("Differ", "IgnoreWhiteSpace", false, &S::differIgnoreWhiteSpace),
    Bool("SyncDirs", "Subdirs", false, &S::syncDirsSubdirs),
    Bool("SyncDirs", "ByContent", false, &S::syncDirsByContent),
    Bool("SyncDirs", "Asymmetric", false, &S::syncDirsAsymmetric),
    AttrBool("SyncDirs", "Asymmetric/Save", false, &S::syncDirsAsymmetricSave),
    Bool("SyncDirs", "IgnoreDate", false, &S::syncDirsIgnoreDate),
    Bool("SyncDirs", "FilterCopyRight", true, &S::syncDirsFilterCopyRight),
    Bool("SyncDirs", "FilterEqual", true, &S::syncDirsFilterEqual),
    Bool("SyncDirs", "FilterNotEqual", true, &S::syncDirsFilterNotEqual),
    Bool("SyncDirs", "FilterUnknown", true, &S::syncDirsFilterUnknown),
    Bool("SyncDirs", "FilterCopyLeft", true, &S::syncDirsFilterCopyLeft),
    Bool("SyncDirs", "FilterDuplicates", true, &S::syncDirsFilterDuplicates),
    Bool("SyncDirs", "FilterSingles", true, &S::syncDirsFilterSingles),
    Text("SyncDirs", "FileMask", "*", &S::syncDirsFileMask),
    AttrBool("SyncDirs", "FileMask/Save", true, &S::syncDirsFileMaskSave),
    Text("SyncDirs", "DateTimeFormat", "yyyy.mm.dd hh:nn:ss", &S::syncDirsDateTimeFormat),
    Bool("InternalAssociations", "OfferToAddNewFileType", false, &S::internalAssociationsOfferToAddNewFileType),
    Text("InternalAssociations", "LastCustomAction", "Custom action", &S::internalAssociationsLastCustomAction),
    Bool("InternalAssociations", "ExpandedContextMenu", false, &S::internalAssociationsExpandedContextMenu),
    Bool("InternalAssociations", "DefaultContextActions", true, &S::internalAssociationsDefaultContextActions),
    Bool("InternalAssociations", "ExecuteViaShell", false, &S::internalAssociationsExecuteViaShell),
    Bool("InternalAssociations", "OpenSystemWithTerminalClose", false,
         &S::internalAssociationsOpenSystemWithTerminalClose),
    Bool("InternalAssociations", "OpenSystemWithTerminalStayOpen", false,
         &S::internalAssociationsOpenSystemWithTerminalStayOpen),
    Bool("InternalAssociations", "IncludeFileAssociation", false, &S::internalAssociationsIncludeFileAssociation),
    Int("InternalAssociations", "FilenameStyle", 0, &S::internalAssociationsFilenameStyle),
    Text("InternalAssociations", "PathToBeRelativeTo", "%NAVIGATOR_PATH%", &S::internalAssociationsPathToBeRelativeTo),
    Int("InternalAssociations", "PathModifierElements", 0, &S::internalAssociationsPathModifierElements),
    Bool("TreeViewMenu", "UseTVMDirectoryHotlistFMC", false, &S::treeViewMenuUseTVMDirectoryHotlistFMC),
    Bool("TreeViewMenu", "UseTVMDirectoryHotlistFDC", false, &S::treeViewMenuUseTVMDirectoryHotlistFDC),
    Bool("TreeViewMenu", "UseTVMFavoriteTabsFMC", false, &S::treeViewMenuUseTVMFavoriteTabsFMC),
    Bool("TreeViewMenu", "UseTVMFavoriteTabsFDC", false, &S::treeViewMenuUseTVMFavoriteTabsFDC),
    Bool("TreeViewMenu", "UseTVMDirHistory", false, &S::treeViewMenuUseTVMDirHistory),
    Bool("TreeViewMenu", "UseTVMViewHistory", false, &S::treeViewMenuUseTVMViewHistory),
    Bool("TreeViewMenu", "UseTVMCommandLineHistory", false, &S::treeViewMenuUseTVMCommandLineHistory),
    Bool("TreeViewMenu", "TreeViewMenuShortcutExit", true, &S::treeViewMenuTreeViewMenuShortcutExit),
    Bool("TreeViewMenu", "TreeViewMenuSingleClickExit", true, &S::treeViewMenuTreeViewMenuSingleClickExit),
    Bool("TreeViewMenu", "TreeViewMenuDoubleClickExit", true, &S::treeViewMenuTreeViewMenuDoubleClickExit),
    Bool("TreeViewMenu", "TreeViewMenuUseKeyboardShortcut", true, &S::treeViewMenuTreeViewMenuUseKeyboardShortcut),
    Bool("FavoriteTabsOptions", "Expand", true, &S::favoriteTabsOptionsExpand),
    Bool("FavoriteTabsOptions", "GotoConfigAftSav", false, &S::favoriteTabsOptionsGotoConfigAftSav),
    Text("FavoriteTabsOptions", "FavTabsLastUniqueID", "", &S::favoriteTabsOptionsFavTabsLastUniqueID),
    Text("", "Lua/PathToLibrary", "lua5.1.dll", &S::luaPathToLibrary),
    Text("", "NameShortcutFile", "shortcuts.scf", &S::nameShortcutFile),
    FixedFallback(Int("", "HotKeySortOrder", 0, &S::hotKeySortOrder), 0),
    Bool("", "UseEnterToCloseHotKeyEditor", true, &S::useEnterToCloseHotKeyEditor),
    Text("", "LastUsedPacker", "zip", &S::lastUsedPacker),
    Text("", "LastDoAnyCommand", "cm_Refresh", &S::lastDoAnyCommand),
    Bool("", "MarkMaskCaseSensitive", false, &S::markMaskCaseSensitive),
    Bool("", "MarkMaskIgnoreAccents", false, &S::markMaskIgnoreAccents),
    Bool("", "MarkMaskFilterWindows", false, &S::markMaskFilterWindows),
    Bool("", "MarkShowWantedAttribute", false, &S::markShowWantedAttribute),
    Text("", "MarkDefaultWantedAttribute", "", &S::markDefaultWantedAttribute),
    Text("", "MarkLastWantedAttribute", "", &S::markLastWantedAttribute),
    Text("QZSection", "QZExecutableFilename", "", &S::qZSectionQZExecutableFilename),
    Text("QZSection", "QZConfigFilename", "", &S::qZSectionQZConfigFilename),
    Text("QZSection", "QZToolbarPath", "", &S::qZSectionQZToolbarPath),
    ReadOnly(AttrInt("Plugins", "Version", 0, &S::pluginsVersion)),
    Bool("Plugins", "AutoTweak", false, &S::pluginsAutoTweak),
    Int("Plugins", "WCXConfigViewMode", 0, &S::pluginsWCXConfigViewMode),
    KeptOnReset(Int("Plugins", "PluginFilenameStyle", 0, &S::pluginsPluginFilenameStyle)),
    KeptOnReset(Text("Plugins", "PluginPathToBeRelativeTo", "%NAVIGATOR_PATH%", &S::pluginsPluginPathToBeRelativeTo)),
};

// Each row joins a name for storage, the font's identifier, a caption and the default face, size
// and style. The name and the caption are separate, so a caption can be reworded without touching
// the stored name. An ampersand marks the access key of a caption; the letters F, E, V, B, L and C
// are each used once, and a further one should be free. A style of 0 means no style bits, while
// Main and ViewerBook start as bold. StatusBar is the one row with size 0.
constexpr FontKey s_fonts[] = {
    {"Main", rvfMain, "Main &Font", "default", 10, foundation::kFontStyleBold},
    {"Editor", rvfEditor, "&Editor Font", "Courier New", 14, 0},
    {"Viewer", rvfViewer, "&Viewer Font", "Courier New", 14, 0},
    {"ViewerBook", rvfViewerBook, "Viewer&Book Font", "default", 16, foundation::kFontStyleBold},
    {"Log", rvfLog, "&Log Font", "Courier New", 12, 0},
    {"Console", rvfConsole, "&Console Font", "Courier New", 12, 0},
    {"PathEdit", rvfPathEdit, "Path Font", "default", 10, 0},
    {"FunctionButtons", rvfFunctionButtons, "Function Buttons Font", "default", 10, 0},
    {"SearchResults", rvfSearchResults, "Search Results Font", "default", 10, 0},
    {"TreeViewMenu", rvfTreeViewMenu, "Tree View Menu Font", "default", 10, 0},
    {"StatusBar", rvfStatusBar, "Status Bar Font", "default", 0, 0},
};

// The same three words also occur as section names, where they have ordinary rows in s_keys, and
// Viewer and Editor are font names too. The lists are independent, so adding a tool here creates
// neither a section nor a font.
constexpr std::string_view s_tools[] = {"Viewer", "Editor", "Differ"};

// Has an entry for each section that s_keys uses, plus Tools and Fonts, which have no rows there
// because their contents come from the two tables above. Nothing ties the lists together at
// compile time: a row with a new or misspelt section compiles, so the name has to be added here by
// hand. The order is this list's own and not that of the rows: AutoRefresh follows Description
// here, but its first row in s_keys comes straight after those of History.
constexpr std::string_view s_sections[] = {
    "Language",
    "Behaviours",
    "Tools",
    "Fonts",
    "Colors",
    "ToolTips",
    "Layout",
    "FilesViews",
    "Keyboard",
    "FileOperations",
    "Tabs",
    "Log",
    "Configuration",
    "MainWindow",
    "History",
    "QuickSearch",
    "QuickFilter",
    "Miscellaneous",
    "Thumbnails",
    "Description",
    "AutoRefresh",
    "Icons",
    "IgnoreList",
    "Viewer",
    "Editor",
    "Differ",
    "SyncDirs",
    "InternalAssociations",
    "TreeViewMenu",
    "FavoriteTabsOptions",
    "",
    "QZSection",
    "Plugins",
};

} // namespace

// Returns a view of the static table, not a copy, so it costs nothing to call repeatedly and stays
// valid until the program ends. Positions in it shift whenever a row is inserted, so a key should
// be looked up by section and path and not by a remembered index.
std::span<const ConfigKey> MainConfigKeys()
{
    return s_keys;
}

// The span takes its length from the array, so a new font needs a row in the table and no change
// here. The table is constexpr and thus complete before any code runs, unlike the key table.
std::span<const FontKey> MainConfigFonts()
{
    return s_fonts;
}

// Gives bare names without defaults or member pointers; whatever is stored for a tool has to be
// described by the code that reads it.
std::span<const std::string_view> MainConfigTools()
{
    return s_tools;
}

// Walking this list and picking the matching rows of MainConfigKeys for each name reaches every
// key, even where a section's rows are scattered. A walk over the keys alone would pass by Tools
// and Fonts.
std::span<const std::string_view> MainConfigSections()
{
    return s_sections;
}

} // namespace config
