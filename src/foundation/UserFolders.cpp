/*
 * Finds the user's home folder and the application's data folders on Windows as UTF-8 paths. The
 * data folder lookups try several sources in turn and append the application name at the end; the
 * local folder falls back to the roaming one.
 */
#include "foundation/UserFolders.h"

#include "foundation/AppName.h"
#include "foundation/Environment.h"
#include "foundation/PathUtils.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <lmcons.h>
#include <shlobj.h>

namespace foundation
{

namespace
{

std::string AppendAppName(std::string folder)
{
    // An empty folder stays empty, so a failed lookup does not turn into a path at the drive root.
    if (!folder.empty())
    {
        folder += '\\';
        folder += GetAppName();
    }
    return folder;
}

// Creates the system folder if it is missing. On failure the output is left untouched, so lookups
// can be chained.
bool QueryFolderPath(int csidl, std::string& folder)
{
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return false;
    buffer[MAX_PATH - 1] = L'\0';
    folder = detail::Utf8FromWide(buffer);
    return true;
}

} // namespace

std::string GetUserHomeDir()
{
    return StripTrailingDelimiter(GetEnvVar("USERPROFILE"));
}

std::string GetRoamingAppDataDir()
{
    std::string folder;
    if (!QueryFolderPath(CSIDL_APPDATA, folder) && !QueryFolderPath(CSIDL_LOCAL_APPDATA, folder))
    {
        wchar_t user[UNLEN + 1] = {};
        DWORD size = UNLEN + 1;
        if (!::GetUserNameW(user, &size))
            return std::string();
        wchar_t temp[MAX_PATH + 1] = {};
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
        // GetTempPathW returns 0 on failure and the needed size when the buffer is too small; both
        // give an empty view.
        folder = detail::Utf8FromWide(std::wstring_view(temp, length <= MAX_PATH ? length : 0));
        if (!folder.empty() && folder.back() != '\\')
            folder += '\\';
        folder += detail::Utf8FromWide(user);
    }
    return AppendAppName(folder);
}

std::string GetUserDataDir()
{
    wchar_t buffer[MAX_PATH] = {};
    if (::SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_LOCAL_APPDATA, TRUE))
    {
        buffer[MAX_PATH - 1] = L'\0';
        return AppendAppName(detail::Utf8FromWide(buffer));
    }
    return GetRoamingAppDataDir();
}

} // namespace foundation
