// The special folders from the Windows shell.
#include "config/SettingsUtils.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <shlobj.h>

namespace config
{

std::string GetSpecialFolderPath(int csidl)
{
    wchar_t buffer[MAX_PATH + 1] = {};
    // Without CSIDL_FLAG_CREATE: looking for a file must not make the folder.
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)) || buffer[0] == 0)
        return {};
    std::string path = rtl::Utf16ToUtf8(reinterpret_cast<const char16_t*>(buffer));
    if (path.back() != '\\')
        path += '\\';
    return path;
}

} // namespace config
