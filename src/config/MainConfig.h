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

constexpr int32_t kConfigVersion = 16;

// The owners of the shared sections and what the reader needs around it; any may be null.
struct MainConfigContext
{
    IConfigFiles* files = nullptr;
    std::string configDir; // with its trailing separator
    std::string versionText;
    TColorThemes* colorThemes = nullptr;
    TColorExt* fileColors = nullptr;
    TDirectoryHotlist* hotlist = nullptr;
};

void SetDefaultOptions(TMainSettings& settings);
void LoadMainConfig(foundation::TXmlConfig& config, TMainSettings& settings, const MainConfigContext& context);
void SaveMainConfig(foundation::TXmlConfig& config, const TMainSettings& settings, const MainConfigContext& context);

} // namespace config
