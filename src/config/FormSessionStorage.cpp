#include "config/FormSessionStorage.h"

#include "config/ConfigPaths.h"
#include "config/Histories.h"

#include <windows.h>

namespace config
{

foundation::TIniPropStorageEx& CreateFormSessionStorage(framework::Form& window, const std::string& className)
{
    auto& storage = window.Make<foundation::TIniPropStorageEx>(window, className);
    storage.SetIniFileName(ConfigDir + "session.ini");
    // A window without a handle yet lies where its bounds say.
    HMONITOR monitor = nullptr;
    if (HWND handle = window.Handle())
        monitor = ::MonitorFromWindow(handle, MONITOR_DEFAULTTONULL);
    else
    {
        const framework::Rect bounds = window.BoundsRect();
        const RECT rect{bounds.left, bounds.top, bounds.right, bounds.bottom};
        monitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
    }
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const bool hasMonitor = monitor != nullptr && ::GetMonitorInfoW(monitor, &info);
    storage.SetIniSection(SessionSectionName(className, hasMonitor, info.rcMonitor.right - info.rcMonitor.left,
                                             info.rcMonitor.bottom - info.rcMonitor.top));
    return storage;
}

} // namespace config
