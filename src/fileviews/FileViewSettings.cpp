#include "fileviews/FileViewSettings.h"

namespace fileviews
{

namespace
{

const config::TMainSettings s_defaults;
const config::TMainSettings* s_settings = &s_defaults;

} // namespace

const config::TMainSettings& FileViewSettings() noexcept
{
    return *s_settings;
}

void SetFileViewSettings(const config::TMainSettings* settings) noexcept
{
    s_settings = settings ? settings : &s_defaults;
}

} // namespace fileviews
