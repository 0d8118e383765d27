/*
 * Keeps three process-wide values behind free functions: the settings pointer, the configuration
 * object pointers and the icon callbacks. Each setter replaces its value whole and nothing here
 * takes a lock, so a setter must not run while another thread reads.
 */
#include "fileviews/FileViewSettings.h"

namespace fileviews
{

namespace
{

const config::TMainSettings s_defaults;
// Starts at the defaults and is never set to null, so FileViewSettings() can dereference it
// without a test.
const config::TMainSettings* s_settings = &s_defaults;
TFileViewObjects s_objects;
TFileViewIconHooks s_iconHooks;

} // namespace

const config::TMainSettings& FileViewSettings() noexcept
{
    return *s_settings;
}

void SetFileViewSettings(const config::TMainSettings* settings) noexcept
{
    s_settings = settings ? settings : &s_defaults;
}

const TFileViewObjects& FileViewObjects() noexcept
{
    return s_objects;
}

void SetFileViewObjects(TFileViewObjects objects)
{
    s_objects = objects;
}

void SetFileViewIconHooks(TFileViewIconHooks hooks)
{
    s_iconHooks = std::move(hooks);
}

intptr_t GetIconByDisplayFile(filesources::IFileSource& fileSource, TDisplayFile& file, bool directAccess,
                              bool loadIcon, int32_t iconsMode)
{
    // Calling an empty std::function throws, so an unset hook is answered here with -1.
    return s_iconHooks.getIconByDisplayFile
               ? s_iconHooks.getIconByDisplayFile(fileSource, file, directAccess, loadIcon, iconsMode)
               : -1;
}

intptr_t GetIconOverlayByFile(const filesources::TFile& file, bool directAccess)
{
    return s_iconHooks.getIconOverlayByFile ? s_iconHooks.getIconOverlayByFile(file, directAccess) : -1;
}

} // namespace fileviews
