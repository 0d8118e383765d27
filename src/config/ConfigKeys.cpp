#include "config/ConfigKeys.h"

#include "foundation/TextSettings.h"

namespace config
{
namespace
{

using S = TMainSettings;
using H = THistorySettings;

constexpr int32_t kLastSizeFormat = foundation::kFileSizeFormatCount - 1;
constexpr int32_t kLastPanelCode = 5;

ConfigKey Bool(std::string_view section, std::string_view path, bool value, bool S::*member)
{
    return {section, path, KeyForm::Element, value, member};
}

ConfigKey Int(std::string_view section, std::string_view path, int32_t value, int32_t S::*member,
              int32_t minimum = INT32_MIN, int32_t maximum = INT32_MAX)
{
    ConfigKey key{section, path, KeyForm::Element, value};
    key.integer = member;
    key.minimum = minimum;
    key.maximum = maximum;
    return key;
}

ConfigKey Text(std::string_view section, std::string_view path, std::string_view value, std::string S::*member)
{
    ConfigKey key{section, path, KeyForm::Element, value};
    key.text = member;
    return key;
}

ConfigKey HistoryBool(std::string_view path, bool H::*member)
{
    ConfigKey key{"History", path, KeyForm::Attribute, true};
    key.historyBoolean = member;
    return key;
}

ConfigKey TypingAction(std::string_view path, TKeyTypingModifier modifier, int32_t value)
{
    ConfigKey key{"Keyboard", path, KeyForm::Element, value};
    key.typingActions = &S::keyTypingActions;
    key.typingModifier = modifier;
    key.minimum = 0;
    key.maximum = 3;
    return key;
}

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

    TypingAction("Typing/Actions/NoModifier", ktmNone, 2),
    TypingAction("Typing/Actions/Alt", ktmAlt, 0),
    TypingAction("Typing/Actions/CtrlAlt", ktmCtrlAlt, 3),

    HistoryBool("SearchReplaceHistory/Save", &H::saveSearchReplaceHistory),
    HistoryBool("DirHistory/Save", &H::saveDirHistory),
    []
    {
        ConfigKey key{"History", "DirHistory/Count", KeyForm::Attribute, int32_t{30}};
        key.integer = &S::dirHistoryCount;
        return key;
    }(),
    []
    {
        ConfigKey key{"History", "MaxStringItems", KeyForm::Attribute, int32_t{50}};
        key.historyInteger = &H::maxStringItems;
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
};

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

constexpr std::string_view s_tools[] = {"Viewer", "Editor", "Differ"};

constexpr std::string_view s_sections[] = {
    "Language",      "Behaviours",
    "Tools",         "Fonts",
    "Colors",        "ToolTips",
    "Layout",        "FilesViews",
    "Keyboard",      "FileOperations",
    "Tabs",          "Log",
    "Configuration", "MainWindow",
    "History",       "QuickSearch",
    "QuickFilter",   "Miscellaneous",
    "Thumbnails",    "Description",
    "AutoRefresh",   "Icons",
    "IgnoreList",    "Viewer",
    "Editor",        "Differ",
    "SyncDirs",      "InternalAssociations",
    "TreeViewMenu",  "FavoriteTabsOptions",
};

} // namespace

std::span<const ConfigKey> MainConfigKeys()
{
    return s_keys;
}

std::span<const FontKey> MainConfigFonts()
{
    return s_fonts;
}

std::span<const std::string_view> MainConfigTools()
{
    return s_tools;
}

std::span<const std::string_view> MainConfigSections()
{
    return s_sections;
}

} // namespace config
