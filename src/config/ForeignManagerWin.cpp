// The other manager's main window among the system's top-level windows.
#include "config/ConfigPaths.h"
#include "config/ForeignManager.h"

#include <windows.h>

#include <string_view>
#include <utility>

namespace config
{
namespace
{

BOOL CALLBACK FindForeignMainWindow(HWND window, LPARAM found) noexcept
{
    // Class names of up to 99 characters are compared; a longer one can't be ours to match.
    wchar_t className[100];
    const int length = ::GetClassNameW(window, className, 100);
    if (length <= 0 || std::wstring_view(className, static_cast<size_t>(length)) != L"TQZ_MAIN")
        return TRUE;
    if (::GetPropW(window, L"WinControlRV") != nullptr)
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

} // namespace

bool IsForeignManagerRunning()
{
    bool found = false;
    ::EnumWindows(&FindForeignMainWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

TForeignManager SystemForeignManager(const TMainSettings& settings, TForeignManagerServices services)
{
    return TForeignManager(SystemConfigFiles(), ForeignManagerSettingsFrom(settings), ConfigDir, ExePath,
                           std::move(services));
}

} // namespace config
