// The keys of the main configuration file as data: one entry a key, with its section, path, form,
// type, default and the setting it fills, so that reading, writing and the defaults run through one
// table and the defaults can be checked against the key lists in one place.
#pragma once

#include "config/Histories.h"
#include "config/SettingsUtils.h"
#include "foundation/XmlConfig.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace config
{

// The filter options of one tree-view-menu context.
struct TTreeViewMenuContext
{
    // These initializers also set the starting state of the array in TMainSettings:
    // treeViewMenuContexts is value-initialized, so each context begins with case ignored, accents
    // ignored and partial branches shown. Changing a value here changes that start for all
    // contexts at once.
    bool caseSensitive = false;
    bool ignoreAccents = true;
    bool showWholeBranchIfMatch = false;
};
// Sizes treeViewMenuContexts, so valid context indexes run from 0 to 6. Code that walks the
// contexts should use this constant or the array's size, so that raising it needs no second edit.
constexpr size_t kTreeViewMenuContextCount = 7;
// Search, packer, content, file-system and lister plug-ins.
constexpr size_t kPluginKindCount = 5;

// The bits of TMainSettings::tabsOptions ("Tabs/Options").
constexpr int32_t kTabsShowAlways = 0x1;
// The flags are single bits to be tested with & and combined with |. The sequence has gaps: 0x4,
// 0x20 and 0x1000 have no constant here, so a new flag should not take one of them without
// checking what stored values already hold.
constexpr int32_t kTabsMultiLine = 0x2;
constexpr int32_t kTabsLimitLength = 0x8;
constexpr int32_t kTabsConfirmCloseAll = 0x10;
constexpr int32_t kTabsOpenForeground = 0x40;
constexpr int32_t kTabsOpenNearCurrent = 0x80;
constexpr int32_t kTabsLockedAsterisk = 0x100;
// Choosing a panel's tab, drive button or drive activates the panel.
constexpr int32_t kTabsActivateOnClick = 0x200;
constexpr int32_t kTabsCloseButtons = 0x400;
// Tabs showing the same place close before the tabs are saved on exit.
constexpr int32_t kTabsCloseDuplicatesOnExit = 0x800;
constexpr int32_t kTabsShowDriveLetter = 0x2000;
// A locked tab's new folder opens in a tab showing it already, where there is one.
constexpr int32_t kTabsReuseExisting = 0x4000;
constexpr int32_t kTabsConfirmCloseLocked = 0x8000;
// The highest flag, bit 16, does not fit in 16 bits. Any variable that carries the option set must
// therefore be as wide as the int32_t of tabsOptions, or this choice is lost.
constexpr int32_t kTabsKeepRenamedNameBackToNormal = 0x10000;

// The settings that the keys fill: one member a key, named after its section and key, with the
// default that SetDefaultOptions gives (the key table holds the same defaults; a test holds both to
// the documented ones).
struct TMainSettings
{
    // Text members without an initializer are constructed empty. The numbers and Booleans below
    // need their explicit initializers, because a plain local TMainSettings would otherwise hold
    // indeterminate values in them.
    std::string poFileName;

    // Behaviours
    bool goToRoot = false;
    bool showCurDirTitleBar = false;
    bool activeRight = false;
    std::string runInTerminalStayOpenCmd;
    std::string runInTerminalStayOpenParams;
    std::string runInTerminalCloseCmd;
    std::string runInTerminalCloseParams;
    std::string justRunTerminal;
    std::string justRunTermParams;
    bool onlyOneAppInstance = false;
    bool lynxLike = false;
    int32_t fileSizeFormat = 0;
    int32_t operationSizeFormat = 0;
    int32_t headerSizeFormat = 0;
    int32_t footerSizeFormat = 0;
    int32_t fileSizeDigits = 0;
    int32_t headerDigits = 0;
    int32_t footerDigits = 0;
    int32_t operationSizeDigits = 1;
    std::string personalizedByte;
    std::string personalizedKilo;
    std::string personalizedMega;
    std::string personalizedGiga;
    std::string personalizedTera;
    bool confirmQuit = false;
    bool minimizeToTray = false;
    bool alwaysShowTrayIcon = false;
    bool mouseSelectionEnabled = true;
    int32_t mouseSelectionButton = 0;
    int32_t mouseSingleClickStart = 0;
    int32_t mouseSelectionIconClick = 0;
    int32_t mouseScrollMode = 1;
    int32_t mouseWheelScrollLines = 3;
    bool mouseZoomWithCtrlWheel = true;
    bool autoFillColumns = false;
    int32_t autoSizeColumn = 1;
    bool customColumnsChangeAllColumns = false;
    std::string dateTimeFormat;
    bool columnsTitleLikeValues = false;
    bool cutTextToColumnWidth = true;
    bool extendCellWidth = false;
    bool showSystemFiles = false;
    bool listFilesInThread = true;
    bool loadIconsSeparately = true;
    bool delayLoadingTabs = true;
    bool highlightUpdatedFiles = true;
    std::string driveBlackList;
    bool driveBlackListUnmounted = false;

    // Tools and Fonts: records read and written whole, by the tables below
    TExternalToolsOptions externalTools;
    TRVFontsOptions fonts;
    int32_t toolsDifferFramePosAfterComp = 0;

    // Keyboard
    TKeyTypingActions keyTypingActions = {};

    // AutoRefresh
    int32_t autoRefreshOptions = 0;

    // History (attributes of the History and Configuration sections)
    THistorySettings history;
    // This count sits beside THistorySettings rather than in it, so a table row reaches it through
    // ConfigKey::integer. A count inside the history record needs historyInteger instead, as the
    // two pointer types do not mix.
    int32_t dirHistoryCount = 0;

    // FavoriteTabsOptions
    bool favoriteTabsUseRestoreExtraOptions = false;
    int32_t whereToAdd = 1;
    bool gotoConfigAftReSav = false;
    int32_t defaultLeftGoTo = 0;
    int32_t defaultRightGoTo = 1;
    int32_t defaultKeep = 5;
    bool defaultSaveDirHistory = false;

    // From here on most members carry their section as a prefix, which keeps equal key names
    // apart: layoutButtonBarIconSize and layoutMiddleBarIconSize can both exist in the one flat
    // struct.
    bool colorsUseCursorBorder = false;
    bool colorsUseFrameCursor = false;
    bool colorsUseInvertedSelection = false;
    bool colorsUseInactiveSelColor = false;
    bool colorsAllowOverColor = true;
    int32_t colorsGBorderFrameWidth = 1;
    int32_t colorsInactivePanelBrightness = 100;
    bool colorsFreeSpaceIndicatorUseGradient = true;
    bool toolTipsShowToolTipMode = true;
    int32_t toolTipsActualToolTipMode = 0;
    int32_t toolTipsToolTipHideTimeOut = 0;
    bool layoutMainMenu = true;
    bool layoutButtonBarEnabled = true;
    bool layoutButtonBarFlatIcons = true;
    int32_t layoutButtonBarButtonHeight = 24;
    // Icon size and button height are independent numbers. With the defaults a 16 icon in a 24
    // button leaves 8 to spare; nothing in the struct ties them together, so code that enlarges
    // one has to consider the other.
    int32_t layoutButtonBarIconSize = 16;
    bool layoutButtonBarShowCaptions = false;
    bool layoutButtonBarReportErrorWithCommands = false;
    int32_t layoutButtonBarFilenameStyle = 0;
    std::string layoutButtonBarPathToBeRelativeTo;
    int32_t layoutButtonBarPathModifierElements = 0;
    bool layoutMiddleBarEnabled = false;
    bool layoutMiddleBarFlatIcons = true;
    int32_t layoutMiddleBarButtonHeight = 24;
    int32_t layoutMiddleBarIconSize = 16;
    bool layoutMiddleBarShowCaptions = false;
    bool layoutMiddleBarReportErrorWithCommands = false;
    bool layoutDriveBar1 = true;
    bool layoutDriveBar2 = true;
    bool layoutDriveBarFlat = true;
    bool layoutDriveBarFreeSpace = false;
    bool layoutDrivesListButtonEnabled = true;
    // The default 7 is 1 + 2 + 4, so all three parts are on. Switching one part must clear just
    // its own bit: clearing the middle one gives 7 & ~2 = 5 and leaves the outer two as they were.
    int32_t layoutDrivesListButtonOptions = 7; // bits: label, file system, free space
    bool layoutSeparateTree = false;
    bool layoutDirectoryTabs = true;
    bool layoutCurrentDirectory = true;
    bool layoutTabHeader = true;
    bool layoutStatusBar = true;
    bool layoutCmdLine = true;
    bool layoutLogWindow = false;
    bool layoutTermWindow = false;
    bool layoutKeyButtons = true;
    bool layoutInterfaceFlat = true;
    bool layoutDriveFreeSpace = true;
    bool layoutDriveIndicator = false;
    bool layoutProgressInMenuBar = false;
    bool layoutPanelOfOperationsInBackground = true;
    bool layoutHorizontalFilePanels = false;
    bool layoutShortFormatDriveInfo = true;
    bool layoutUppercaseDriveLetter = false;
    bool layoutShowColonAfterDrive = false;
    int32_t filesViewsSortingCaseSensitivity = 0;
    bool filesViewsSortingNaturalSorting = false;
    bool filesViewsSortingSpecialSorting = false;
    int32_t filesViewsSortingSortFolderMode = 1;
    int32_t filesViewsSortingNewFilesPosition = 2;
    int32_t filesViewsSortingUpdatedFilesPosition = 2;
    bool filesViewsColumnsViewLongInStatus = false;
    bool filesViewsColumnsViewAutoSaveWidth = true;
    int32_t filesViewsColumnsViewTitleStyle = 2;
    bool filesViewsBriefViewFileExtAligned = false;
    int32_t filesViewsBriefViewColumnsFixedWidth = 100;
    int32_t filesViewsBriefViewColumnsFixedCount = 2;
    int32_t filesViewsBriefViewColumnsAutoSize = 2;
    int32_t filesViewsExtraLineSpan = 2;
    std::string filesViewsFolderPrefix;
    std::string filesViewsFolderPostfix;
    bool filesViewsRenameConfirmMouse = false;
    // 524288 is 512 * 1024, and the hash buffer below is 8 * 1024 * 1024 = 8388608. Both are
    // int32_t, so a size computed from larger units must stay below 2147483648 before it is
    // stored.
    int32_t fileOperationsBufferSize = 524288;
    bool fileOperationsLongNameAlert = true;
    int32_t fileOperationsHashBufferSize = 8388608;
    bool fileOperationsUseMmapInSearch = false;
    bool fileOperationsPartialNameSearch = true;
    bool fileOperationsInitiallyClearFileMask = true;
    int32_t fileOperationsNewSearchClearFiltersAction = 0;
    bool fileOperationsShowMenuBarInFindFiles = true;
    int32_t fileOperationsWipePassNumber = 1;
    bool fileOperationsDropReadOnlyFlag = false;
    bool fileOperationsProcessComments = false;
    bool fileOperationsRenameSelOnlyName = false;
    bool fileOperationsShowCopyTabSelectPanel = false;
    bool fileOperationsUseTrash = true;
    bool fileOperationsSkipFileOpError = false;
    int32_t fileOperationsTypeOfDuplicatedRename = 0;
    bool fileOperationsDefaultDropEffect = true;
    bool fileOperationsShowDialogOnDragDrop = true;
    // The four levels rank the text formats against one another, and the defaults 0, 1, 2 and 3
    // use each rank once. They are separate keys, so code that changes one rank has to move the
    // others to keep the order free of ties.
    int32_t fileOperationsDragAndDropTextRichtextDesireLevel = 0;
    int32_t fileOperationsDragAndDropTextHtmlDesireLevel = 1;
    int32_t fileOperationsDragAndDropTextUnicodeDesireLevel = 2;
    int32_t fileOperationsDragAndDropTextSimpletextDesireLevel = 3;
    bool fileOperationsDragAndDropAskFormatEachTime = false;
    bool fileOperationsDragAndDropTextAutoFilename = false;
    bool fileOperationsDragAndDropSaveUnicodeTextInUFT8 = true;
    bool fileOperationsAutoCopyBackward = true;
    bool fileOperationsNtfsHourTimeDelay = false;
    std::string fileOperationsAutoExtractOpenMask;
    std::string fileOperationsSearchDefaultTemplate;
    int32_t fileOperationsProgressKind = 0;
    int32_t fileOperationsConfirmations = 15;
    int32_t fileOperationsOptionsSymlink = 0;
    bool fileOperationsOptionsCorrectLinks = false;
    int32_t fileOperationsOptionsCopyOnWrite = 2;
    int32_t fileOperationsOptionsFileExists = 0;
    int32_t fileOperationsOptionsDirectoryExists = 0;
    int32_t fileOperationsOptionsSetPropertyError = 0;
    bool fileOperationsOptionsReserveSpace = true;
    bool fileOperationsOptionsCheckFreeSpace = true;
    bool fileOperationsOptionsCopyAttributes = true;
    bool fileOperationsOptionsCopyXattributes = true;
    bool fileOperationsOptionsVerify = false;
    bool fileOperationsOptionsCopyTime = true;
    bool fileOperationsOptionsCopyOwnership = false;
    bool fileOperationsOptionsCopyPermissions = false;
    bool fileOperationsOptionsExcludeEmptyTemplateDirectories = true;
    bool fileOperationsExtractOverwrite = false;
    bool fileOperationsMultiRenameMulRenShowMenuBarOnTop = true;
    std::string fileOperationsMultiRenameMulRenInvalidCharReplacement;
    int32_t fileOperationsMultiRenameMulRenLaunchBehavor = 0;
    int32_t fileOperationsMultiRenameMulRenExitModifiedPreset = 0;
    int32_t fileOperationsMultiRenameMulRenSaveRenamingLog = 0;
    std::string fileOperationsMultiRenameMulRenLogFilename;
    bool fileOperationsMultiRenameMultRenDailyIndividualDirLog = true;
    bool fileOperationsMultiRenameMulRenFilenameWithFullPathInLog = false;
    std::string fileOperationsMultiRenameMulRenPathRangeSeparator;
    int32_t fileOperationsSoundsDuration = -1;
    std::string fileOperationsSoundsCopy;
    std::string fileOperationsSoundsMove;
    std::string fileOperationsSoundsWipe;
    std::string fileOperationsSoundsDelete;
    std::string fileOperationsSoundsSplit;
    std::string fileOperationsSoundsCombine;
    // 54033 is 0xD311: show always (0x1), confirm close all (0x10), locked asterisk (0x100),
    // activate on click (0x200), reuse existing (0x4000) and confirm close locked (0x8000), plus
    // 0x1000, which has no constant above. Change single bits in the stored value; rebuilding it
    // from the named constants alone would drop 0x1000.
    int32_t tabsOptions = 54033;
    int32_t tabsCharacterLimit = 32;
    int32_t tabsPosition = 0;
    int32_t tabsActionOnDoubleClick = 2;
    bool logEnabled = false;
    int32_t logCount = 0;
    bool logLogFileWithDateInName = false;
    std::string logFileName;
    int32_t logOptions = 1023;
    bool configurationSave = true;
    bool mainWindowPositionSave = true;
    bool configurationFolderTabsSave = true;
    int32_t configurationSortOrder = 1;
    int32_t configurationTreeType = 0;
    // The default 3 sets both bits. A value of 1 leaves only the first, the beginning, and 2 only
    // the second, the ending, so the two are tested separately and not compared as a mode number.
    int32_t quickSearchMatch = 3;         // bits: beginning, ending
    // As the value does not go through the file, a newly built settings object begins with true
    // here whatever was chosen in an earlier run.
    bool quickSearchIgnoreAccents = true; // not stored
    int32_t quickSearchCase = 1;
    int32_t quickSearchItems = 2;
    bool quickFilterAutoHide = true;
    bool quickFilterSaveSessionModifications = false;
    bool miscellaneousGridVertLine = false;
    bool miscellaneousGridHorzLine = false;
    bool miscellaneousShowWarningMessages = true;
    bool miscellaneousSpaceMovesDown = false;
    bool miscellaneousDirBrackets = true;
    bool miscellaneousInplaceRename = false;
    bool miscellaneousInplaceRenameButton = true;
    bool miscellaneousDblClickToParent = false;
    bool miscellaneousDoubleClickEditPath = false;
    bool miscellaneousHotDirAddTargetOrNot = false;
    bool miscellaneousHotDirFullExpandOrNot = false;
    bool miscellaneousShowPathInPopup = false;
    bool miscellaneousShowOnlyValidEnv = true;
    int32_t miscellaneousWhereToAddNewHotDir = 2;
    int32_t miscellaneousFilenameStyle = 0;
    std::string miscellaneousPathToBeRelativeTo;
    int32_t miscellaneousPathModifierElements = 0;
    std::string miscellaneousDefaultTextEncoding;
    std::string miscellaneousDecimalSeparator;
    bool thumbnailsSave = true;
    int32_t thumbnailsWidth = 128;
    int32_t thumbnailsHeight = 128;
    bool descriptionCreateNewUnicode = true;
    int32_t descriptionDefaultEncoding = 2;
    int32_t descriptionCreateNewEncoding = 3;
    std::string autoRefreshExcludeDirs;
    int32_t autoRefreshMode = 1;
    std::string iconsTheme;
    bool iconsShowHiddenDimmed = false;
    int32_t iconsShowMode = 3;
    // The pair keeps the running value apart from the pending one. Once a value has been loaded
    // into iconsShowMode, this member has to be given the same value; otherwise a save with no new
    // choice would write the 3 from here over it.
    int32_t iconsShowModeNext = 3; // chosen for the next start; what a save writes
    bool iconsShowOverlays = false;
    int32_t iconsSize = 32;
    // Suppose the program runs with 32 and the user picks 48: iconsSize stays 32 for the icons in
    // use, this member becomes 48, the save writes 48, and the next start reads it into iconsSize.
    int32_t iconsSizeNext = 32; // chosen for the next start; what a save writes
    int32_t iconsDiskSize = 16;
    int32_t iconsDiskAlpha = 50;
    int32_t iconsToolSize = 24;
    bool iconsExclude = false;
    std::string iconsExcludeDirs;
    int32_t iconsCustomIcons = 0;
    int32_t iconsPixelsPerInch = 96;
    bool iconsShowInMenusEnabled = false;
    int32_t iconsShowInMenusSize = 16;
    int32_t iconsShowInMenusSizeNext = 16; // chosen for the next start; what a save writes
    int32_t iconsShowButtonGlyphs = 0;
    bool ignoreListEnabled = false;
    std::string ignoreListIgnoreListFile;
    bool viewerPreviewVisible = false;
    bool viewerImageStretch = false;
    bool viewerImageExifRotate = true;
    bool viewerImageStretchLargeOnly = true;
    bool viewerImageShowTransparency = false;
    bool viewerImageCenter = true;
    // The five paths are separate members, not an array, so a table row can address each one
    // through ConfigKey::text. C++ has no pointer to member for a single array element.
    std::string viewerCopyMovePath1;
    std::string viewerCopyMovePath2;
    std::string viewerCopyMovePath3;
    std::string viewerCopyMovePath4;
    std::string viewerCopyMovePath5;
    int32_t viewerPaintMode = 0;
    int32_t viewerPaintWidth = 5;
    int32_t viewerNumberOfColumns = 1;
    int32_t viewerTabSpaces = 8;
    int32_t viewerMaxCodeSize = 128;
    int32_t viewerMaxTextWidth = 1024;
    int32_t viewerViewerMode = 0;
    // The one TRect declared directly in this struct; a row for it uses ConfigKey::rect and a
    // TRect default. All four sides start equal, so a mix-up of their order does not show until
    // the sides differ.
    foundation::TRect viewerPrintMargins{200, 200, 200, 200};
    bool viewerShowCaret = false;
    bool viewerWrapText = false;
    int32_t viewerLeftMargin = 4;
    int32_t viewerExtraLineSpan = 0;
    // This and viewerTextPosition are 64 bits wide, so their rows need ConfigKey::integer64. An
    // int32_t pointer cannot refer to them.
    int64_t viewerPaintColor = 255;
    int64_t viewerTextPosition = 0;
    bool viewerAutoCopy = true;
    std::string viewerSynEditMask;
    int32_t viewerJpegQuality = 80;
    int32_t editorEditWaitTime = 2000;
    int32_t editorSynEditOptions = 856075;
    int32_t editorSynEditSpecialChars = 5;
    int32_t editorSynEditTabWidth = 8;
    int32_t editorSynEditRightEdge = 80;
    int32_t editorSynEditBlockIndent = 2;
    bool editorFindWordAtCursor = true;
    bool differIgnoreCase = false;
    bool differAutoCompare = true;
    bool differKeepScrolling = true;
    bool differPaintBackground = true;
    bool differLineDifferences = false;
    bool differIgnoreWhiteSpace = false;
    bool syncDirsSubdirs = false;
    bool syncDirsByContent = false;
    bool syncDirsAsymmetric = false;
    bool syncDirsAsymmetricSave = false;
    bool syncDirsIgnoreDate = false;
    bool syncDirsFilterCopyRight = true;
    bool syncDirsFilterEqual = true;
    bool syncDirsFilterNotEqual = true;
    bool syncDirsFilterUnknown = true;
    bool syncDirsFilterCopyLeft = true;
    bool syncDirsFilterDuplicates = true;
    bool syncDirsFilterSingles = true;
    std::string syncDirsFileMask;
    bool syncDirsFileMaskSave = true;
    std::string syncDirsDateTimeFormat;
    bool internalAssociationsOfferToAddNewFileType = false;
    std::string internalAssociationsLastCustomAction;
    bool internalAssociationsExpandedContextMenu = false;
    bool internalAssociationsDefaultContextActions = true;
    bool internalAssociationsExecuteViaShell = false;
    bool internalAssociationsOpenSystemWithTerminalClose = false;
    bool internalAssociationsOpenSystemWithTerminalStayOpen = false;
    bool internalAssociationsIncludeFileAssociation = false;
    int32_t internalAssociationsFilenameStyle = 0;
    std::string internalAssociationsPathToBeRelativeTo;
    int32_t internalAssociationsPathModifierElements = 0;
    bool treeViewMenuUseTVMDirectoryHotlistFMC = false;
    bool treeViewMenuUseTVMDirectoryHotlistFDC = false;
    bool treeViewMenuUseTVMFavoriteTabsFMC = false;
    bool treeViewMenuUseTVMFavoriteTabsFDC = false;
    bool treeViewMenuUseTVMDirHistory = false;
    bool treeViewMenuUseTVMViewHistory = false;
    bool treeViewMenuUseTVMCommandLineHistory = false;
    bool treeViewMenuTreeViewMenuShortcutExit = true;
    bool treeViewMenuTreeViewMenuSingleClickExit = true;
    bool treeViewMenuTreeViewMenuDoubleClickExit = true;
    bool treeViewMenuTreeViewMenuUseKeyboardShortcut = true;
    bool favoriteTabsOptionsExpand = true;
    bool favoriteTabsOptionsGotoConfigAftSav = false;
    std::string favoriteTabsOptionsFavTabsLastUniqueID;
    std::string luaPathToLibrary;
    std::string nameShortcutFile;
    int32_t hotKeySortOrder = 0;
    bool useEnterToCloseHotKeyEditor = true;
    std::string lastUsedPacker;
    std::string lastDoAnyCommand;
    bool markMaskCaseSensitive = false;
    bool markMaskIgnoreAccents = false;
    bool markMaskFilterWindows = false;
    bool markShowWantedAttribute = false;
    std::string markDefaultWantedAttribute;
    std::string markLastWantedAttribute;
    std::string qZSectionQZExecutableFilename;
    std::string qZSectionQZConfigFilename;
    std::string qZSectionQZToolbarPath;
    int32_t pluginsVersion = 0;
    bool pluginsAutoTweak = false;
    int32_t pluginsWCXConfigViewMode = 0;
    int32_t pluginsPluginFilenameStyle = 0;
    // The only text member here with a non-empty initializer. The string holds the variable's name
    // between percent signs, not a resolved folder, so it has to be expanded before it can serve
    // as a path.
    std::string pluginsPluginPathToBeRelativeTo = "%NAVIGATOR_PATH%";
    // Kept in arrays rather than keys of their own.
    std::array<TTreeViewMenuContext, kTreeViewMenuContextCount> treeViewMenuContexts{};
    // Width and height share one index, the plug-in kind, from 0 to 4, and start at zero. Since
    // ConfigKey has no pointer that can select an array element, these values need reading and
    // writing code beside the generic walk over the table.
    std::array<int32_t, kPluginKindCount> pluginsTweakWidth{};
    std::array<int32_t, kPluginKindCount> pluginsTweakHeight{};
};

// Tells where a value is stored: as an element of its own or as an attribute on one. Reading and
// writing must follow the same form, because a value saved in one form is not found by a lookup
// for the other.
enum class KeyForm
{
    Element,
    Attribute,
};

using KeyDefault = std::variant<bool, int32_t, std::string_view, int64_t, foundation::TRect>;

// One row of the table. The target is a pointer to member, so the row names a field without being
// bound to an object, and the same row works for any instance, as in settings.*key.integer. The
// pointers that are not set stay null, and applying a null one is undefined behaviour, so test
// before use. Members without an initializer come first and must be given by each row; positional
// and designated initializers both depend on this order.
struct ConfigKey
{
    // The text views own nothing. They must refer to string literals or other storage that lives
    // as long as the row.
    std::string_view section; // element below the root, may hold "/"
    std::string_view path;    // relative to the section
    KeyForm form;
    // The alternative held must match the pointer that is set. A plain literal such as 255 selects
    // int32_t, the exact match for int, so the default of a 64-bit setting has to be written as
    // int64_t{255}; std::get<int64_t> on the other form would throw.
    KeyDefault defaultValue;
    // The setting: exactly one of these is set, matching the default's type.
    bool TMainSettings::*boolean = nullptr;
    // Reaches the int32_t members of TMainSettings itself. Option sets stored whole as one number
    // fit here too; a row for one single flag uses bits and bit below.
    int32_t TMainSettings::*integer = nullptr;
    std::string TMainSettings::*text = nullptr;
    // Applies to the nested record, as in settings.history.*key.historyBoolean, not to the
    // settings object itself. The same holds for historyInteger.
    bool THistorySettings::*historyBoolean = nullptr;
    int32_t THistorySettings::*historyInteger = nullptr;
    TKeyTypingActions TMainSettings::*typingActions = nullptr; // with the slot of `typingModifier`
    // Has a meaning only when typingActions is set. Several rows can then point at the same
    // keyTypingActions member and differ only in the modifier, which selects the slot.
    TKeyTypingModifier typingModifier = ktmNone;
    int64_t TMainSettings::*integer64 = nullptr;
    foundation::TRect TMainSettings::*rect = nullptr;
    // A Boolean kept as bit `bit` of an option set.
    int32_t TMainSettings::*bits = nullptr;
    // Counted from zero, with -1 for rows that have no bit. Shifting by -1 is undefined, so use it
    // only when bits is set. For bit 3 the mask is 1 << 3 = 8: setting it turns 5 into 13, and
    // clearing it turns 13 back into 5, leaving the neighbouring flags alone.
    int bit = -1;
    // Written from this member instead (a value chosen for the next start).
    int32_t TMainSettings::*savedInteger = nullptr;
    // Lets an old key still fill its setting while a save leaves it out, so code that writes the
    // table has to skip such rows.
    bool readOnly = false;    // read from older files, never written
    // A reset that walks the rows must test this first, or the user's value would be replaced by
    // defaultValue.
    bool keptOnReset = false; // SetDefaultOptions leaves it alone
    // Read with this fallback rather than the current value.
    bool hasFixedFallback = false;
    // Counts only when hasFixedFallback is true. The separate flag is needed because 0 is itself a
    // valid fallback. If the setting holds 7 and the key is absent, a normal row keeps 7, while a
    // row with the fixed fallback 0 yields 0.
    int32_t fixedFallback = 0;
    // What the key's page offers: a value read outside it takes the key's default.
    int32_t minimum = INT32_MIN;
    // The value is replaced, not clamped: with limits 1 and 10 and a default of 5, reading 0 or 11
    // gives 5, not 1 or 10. The initial limits span the whole int32_t range, so a row that sets
    // neither accepts any number.
    int32_t maximum = INT32_MAX;
};

// Returns a read-only view, not a copy. For a new setting to be loaded, saved and reset through
// the table, it needs both a member in TMainSettings and a row here, with equal defaults in the
// two places.
std::span<const ConfigKey> MainConfigKeys();

// The elements of the Fonts section in the order they are written, with each font's defaults.
struct FontKey
{
    // The row's position gives the writing order, while font identifies which font it describes.
    // Look a font up by comparing font, not by using the TRVFont value as an index into the span.
    std::string_view element;
    TRVFont font;
    std::string_view usage;
    std::string_view defaultName;
    int32_t defaultSize;
    int32_t defaultStyle;
};
// As the order of this span is the order of the elements in the file, moving a row changes the
// saved layout even when no font has changed.
std::span<const FontKey> MainConfigFonts();
// The elements of the Tools section, by TExternalTool.
std::span<const std::string_view> MainConfigTools();
// The sections in the order a save creates and writes them.
std::span<const std::string_view> MainConfigSections();

} // namespace config
