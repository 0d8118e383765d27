// Without the Windows shell there are no special folders.
#include "config/SettingsUtils.h"

namespace config
{

std::string GetSpecialFolderPath(int)
{
    return {};
}

} // namespace config
