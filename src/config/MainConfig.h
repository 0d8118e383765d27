// The main configuration document: its defaults, its reading with the conversions of older
// versions (and the backup of such a file), and its writing section by section.
#pragma once

#include "config/ColorThemes.h"
#include "config/ConfigFiles.h"
#include "config/ConfigKeys.h"
#include "config/DirectoryHotlist.h"
#include "config/FileColors.h"

#include <functional>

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

// An owner of a section of its own inside the main document (file tool tips, search templates,
// column sets, plug-in lists): it reads and writes below the element it is given.
struct SectionOwner
{
    std::function<void(const foundation::TXmlConfig&, const xml::Element*)> load;
    std::function<void(foundation::TXmlConfig&, xml::Element*)> save;
};

struct MainConfigOwners
{
    SectionOwner toolTips;        // given the ToolTips element
    SectionOwner searchTemplates; // given the root
    SectionOwner columnsSets;     // given the root
    // Search, packer, content, file-system and lister plug-ins, given the Plugins element.
    std::array<SectionOwner, kPluginKindCount> plugins;
    // Given "Language/POFileName" before any other key is read, so that the texts the reader prepares
    // are already translated.
    std::function<void(const std::string& poFileName)> loadLanguage;
    // Last of every load (the built-in content module, the templates' content plug-ins).
    std::function<void()> afterLoad;
};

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
    const MainConfigOwners* owners = nullptr;
    // Each value the reader could not use, as "Section/Path = value"; its key took its default.
    std::vector<std::string>* unusableValues = nullptr;
};

// "Context00" to "Context06", the elements of the tree-view-menu contexts.
std::string TreeViewMenuContextName(size_t index);

void SetDefaultOptions(TMainSettings& settings);
void LoadMainConfig(foundation::TXmlConfig& config, TMainSettings& settings, const MainConfigContext& context);
void SaveMainConfig(foundation::TXmlConfig& config, const TMainSettings& settings, const MainConfigContext& context);

} // namespace config
