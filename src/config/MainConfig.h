// The main configuration document: its defaults, its reading with the conversions of older
// versions (and the backup of such a file), and its writing section by section.
#pragma once

#include "config/ColorThemes.h"
#include "config/ConfigFiles.h"
#include "config/ConfigKeys.h"
#include "config/DirectoryHotlist.h"
#include "config/FileColors.h"

namespace config
{

class TFavoriteTabsList;

constexpr int32_t kConfigVersion = 16;
// The layout of the plug-in lists that a save writes; a file with another one gets the plug-ins that
// come with the program registered.
constexpr int32_t kPluginsVersion = 3;
constexpr const char* kSyncDirsDateTimeFormat = "yyyy.mm.dd hh:nn:ss";

// Defaults that come from the system and the language rather than from the key table; start-up fills
// them (InitErrorLogOptions, the language load) before the first SetDefaultOptions.
struct TSystemDefaults
{
    std::string dateTimeFormat = "dd.mm.yyyy hh:nn:ss";
    int32_t wheelScrollLines = 3;
    int32_t showButtonGlyphs = 0;
    std::string customActionName = "Custom action";
};
inline TSystemDefaults gSystemDefaults;

// The owners of the shared sections and what the reader needs around it; any may be null.
struct MainConfigContext
{
    IConfigFiles* files = nullptr;
    std::string configDir; // with its trailing separator
    std::string versionText;
    TColorThemes* colorThemes = nullptr;
    TColorExt* fileColors = nullptr;
    TDirectoryHotlist* hotlist = nullptr;
    TFavoriteTabsList* favoriteTabs = nullptr;
};

// "Context00" to "Context06", the elements of the tree-view-menu contexts.
std::string TreeViewMenuContextName(size_t index);

void SetDefaultOptions(TMainSettings& settings);
void LoadMainConfig(foundation::TXmlConfig& config, TMainSettings& settings, const MainConfigContext& context);
void SaveMainConfig(foundation::TXmlConfig& config, const TMainSettings& settings, const MainConfigContext& context);

} // namespace config
