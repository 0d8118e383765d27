// The settings the file views read: the configuration's, once start-up has handed them over, and
// until then (and in tests) the built-in defaults. Beside them the configuration objects the file
// lists consult (the file colours, the ignore list) and the icon manager's questions, which answer
// "no icon" until the icon manager installs itself.
#pragma once

#include "config/ConfigKeys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace config
{
class TColorExt;
class TColorThemes;
} // namespace config
namespace filesources
{
class IFileSource;
class TFile;
} // namespace filesources

namespace fileviews
{

class TDisplayFile;

// Main thread only for writing; workers read the values while no configuration load runs.
const config::TMainSettings& FileViewSettings() noexcept;
// Null returns to the built-in defaults. The settings must outlive every view.
void SetFileViewSettings(const config::TMainSettings* settings) noexcept;

// Null members: no colour rules (every file gets the default colour), an empty ignore list. What
// they point to must outlive every view; workers read them on their threads.
struct TFileViewObjects
{
    const config::TColorExt* fileColors = nullptr;
    const std::vector<std::string>* ignoreList = nullptr;
    // Null: the built-in theme colours.
    config::TColorThemes* colorThemes = nullptr;
};
const TFileViewObjects& FileViewObjects() noexcept;
void SetFileViewObjects(TFileViewObjects objects);

// The icon manager's answers; they run on workers as well as on the main thread. Unset: -1.
struct TFileViewIconHooks
{
    std::function<intptr_t(filesources::IFileSource& fileSource, TDisplayFile& file, bool directAccess, bool loadIcon,
                           int32_t iconsMode)>
        getIconByDisplayFile;
    std::function<intptr_t(const filesources::TFile& file, bool directAccess)> getIconOverlayByFile;
};
void SetFileViewIconHooks(TFileViewIconHooks hooks);
intptr_t GetIconByDisplayFile(filesources::IFileSource& fileSource, TDisplayFile& file, bool directAccess,
                              bool loadIcon, int32_t iconsMode);
intptr_t GetIconOverlayByFile(const filesources::TFile& file, bool directAccess);

} // namespace fileviews
