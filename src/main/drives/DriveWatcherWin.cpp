/*
 * Hooks the main window's procedure and passes device broadcasts and shell media notifications to
 * one shared observer list; it also answers the drive queries from Windows. Initialize and
 * Finalize are counted, so only the first and the last call install and remove the hook, and
 * observers are accepted only in between. WatcherProc turns a message into an event with a drive
 * record, or with null when no drive can be named, and then forwards it to the previous procedure.
 * No lock guards the shared state, so these calls belong on the window's thread.
 */
#include "foundation/Drives.h"
#include "foundation/WindowsInfo.h"
#include "main/drives/DriveWatcher.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <dbt.h>
#include <shlobj.h>
#include <winnetwk.h>

#include <memory>

namespace drives
{
namespace
{

constexpr UINT kMediaNotifyMessage = WM_USER + 200;
constexpr LONG kMediaInserted = 0x20;
constexpr LONG kMediaRemoved = 0x40;

struct WatcherState
{
    int useCount = 0;
    std::unique_ptr<TDriveObservers> observers;
    HWND window = nullptr;
    WNDPROC previous = nullptr;
    ULONG registration = 0;
    DriveNameOptions options;
};

WatcherState& State()
{
    static WatcherState state;
    return state;
}

// Does nothing while there is no observer list, since WatcherProc can still be called after
// Finalize has freed it.
void Notify(TDriveWatcherEvent event, const TDrive* drive)
{
    if (State().observers)
        State().observers->Notify(event, drive);
}

void NotifyVolume(TDriveWatcherEvent event, LPARAM data)
{
    // All device broadcasts share this header, so the unit mask may be read only once the type
    // says volume. Other devices and an empty mask are still reported, with a null drive.
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    TDrive drive;
    if (header && header->dbch_devicetype == DBT_DEVTYP_VOLUME &&
        DriveFromUnitMask(reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header)->dbcv_unitmask, State().options, drive))
        Notify(event, &drive);
    else
        Notify(event, nullptr);
}

void NotifyMedia(TDriveWatcherEvent event, WPARAM items)
{
    // The message carries an array of item lists, of which the first names the drive. An item
    // without a file system path is reported with a null drive.
    const auto* pidls = reinterpret_cast<const PCIDLIST_ABSOLUTE*>(items);
    wchar_t path[MAX_PATH] = {};
    if (pidls && pidls[0] && SHGetPathFromIDListW(pidls[0], path))
    {
        TDrive drive;
        drive.Path = rtl::WideToUtf8(path);
        Notify(event, &drive);
    }
    else
        Notify(event, nullptr);
}

LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // An exception must not leave a window procedure. Swallowing it here also lets the message go
    // on to the previous procedure.
    try
    {
        if (message == WM_DEVICECHANGE)
        {
            // This broadcast names no device, so observers learn only that something changed.
            if (wParam == DBT_DEVNODES_CHANGED && lParam == 0)
                Notify(dweDriveChanged, nullptr);
            else if (wParam == DBT_DEVICEARRIVAL)
                NotifyVolume(dweDriveAdded, lParam);
            else if (wParam == DBT_DEVICEREMOVECOMPLETE)
                NotifyVolume(dweDriveRemoved, lParam);
        }
        else if (message == kMediaNotifyMessage)
        {
            if (lParam == kMediaInserted)
                NotifyMedia(dweDriveAdded, wParam);
            else if (lParam == kMediaRemoved)
                NotifyMedia(dweDriveRemoved, wParam);
        }
    }
    catch (...)
    {
    }
    // Handled messages are forwarded too, so the window's own procedure sees every message as
    // before.
    return CallWindowProcW(State().previous, window, message, wParam, lParam);
}

class SystemDriveQueries final : public IDriveQueries
{
public:
    uint32_t LogicalDrives() override { return GetLogicalDrives(); }

    bool RememberedNetworkPath(char letter, std::string& remotePath) override
    {
        HKEY key = nullptr;
        const std::wstring name = L"Network\\" + std::wstring(1, static_cast<wchar_t>(letter));
        if (RegOpenKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        wchar_t buffer[260] = {}; // 520 bytes
        // Registry strings may lack their terminator, so the last character of the zeroed buffer
        // is held back: 518 of 520 bytes are offered, 259 characters. A longer value makes the
        // query fail and counts as no remembered path.
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        DWORD type = 0;
        const bool read = RegQueryValueExW(key, L"RemotePath", nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                                           &size) == ERROR_SUCCESS &&
                          (type == REG_SZ || type == REG_EXPAND_SZ);
        RegCloseKey(key);
        if (read)
            remotePath = rtl::WideToUtf8(std::wstring_view(buffer, wcsnlen(buffer, size / sizeof(wchar_t))));
        return read;
    }

    uint32_t DriveType(const std::string& root) override { return GetDriveTypeA(root.c_str()); }
    uint32_t DeviceCharacteristics(char letter) override { return foundation::GetDriveCharacteristics(letter); }
    uint32_t BusType(char letter) override { return foundation::GetDriveBusType(letter); }

    bool VolumeLabel(const std::string& root, std::string& label) override
    {
        // An unlabelled volume gives true and an empty label; only an unreadable one gives false,
        // and then `label` stays untouched.
        wchar_t name[MAX_PATH + 1] = {};
        if (!GetVolumeInformationW(rtl::Utf8ToWide(root).c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                   nullptr, 0))
            return false;
        label = rtl::WideToUtf8(name);
        return true;
    }

    std::string FileSystemName(const std::string& root) override { return foundation::GetFileSystemName(root); }
    std::string UncPath(const std::string& root) override { return foundation::ExpandToUncPath(root); }
    bool IsRemoteSession() override { return foundation::IsRemoteSession(); }

    std::vector<std::string> TerminalClientShares() override
    {
        std::vector<std::string> shares;
        NETRESOURCEW container{};
        container.dwScope = RESOURCE_GLOBALNET;
        container.dwType = RESOURCETYPE_DISK;
        container.dwDisplayType = RESOURCEDISPLAYTYPE_SERVER;
        container.dwUsage = RESOURCEUSAGE_CONTAINER;
        wchar_t server[] = L"\\\\tsclient";
        container.lpRemoteName = server;
        HANDLE enumeration = nullptr;
        if (WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_DISK, 0, &container, &enumeration) != NO_ERROR)
            return shares;
        constexpr DWORD kBufferSize = 524288;
        auto buffer = std::make_unique<BYTE[]>(kBufferSize);
        for (;;)
        {
            // Both values are overwritten by the call, so they are set again each round; -1 asks
            // for as many entries as fit.
            DWORD count = static_cast<DWORD>(-1);
            DWORD size = kBufferSize;
            const DWORD result = WNetEnumResourceW(enumeration, &count, buffer.get(), &size);
            if (result != NO_ERROR)
                break; // ERROR_NO_MORE_ITEMS ends it quietly
            // The names lie in this same buffer, so they are converted before the next round
            // overwrites it.
            const auto* items = reinterpret_cast<const NETRESOURCEW*>(buffer.get());
            for (DWORD i = 0; i < count; ++i)
                if (items[i].lpRemoteName)
                    shares.push_back(rtl::WideToUtf8(items[i].lpRemoteName));
        }
        WNetCloseEnum(enumeration);
        return shares;
    }
};

} // namespace

void TDriveWatcher::Initialize(HWND mainWindow, const DriveNameOptions& options)
{
    WatcherState& state = State();
    // Later calls only raise the count; their window and options are ignored.
    if (state.useCount++ > 0)
        return;
    state.observers = std::make_unique<TDriveObservers>();
    state.options = options;
    state.window = mainWindow;
    state.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatcherProc)));
    // If this folder cannot be located, the registration stays 0 and only device messages are
    // reported.
    PIDLIST_ABSOLUTE drives = nullptr;
    if (SUCCEEDED(SHGetFolderLocation(nullptr, CSIDL_DRIVES, nullptr, 0, &drives)))
    {
        SHChangeNotifyEntry entry{drives, FALSE};
        // The event mask 0x60 is kMediaInserted and kMediaRemoved together, the two values
        // WatcherProc tells apart.
        state.registration = SHChangeNotifyRegister(mainWindow, 0x1003, 0x60, kMediaNotifyMessage, 1, &entry);
        CoTaskMemFree(drives);
    }
}

void TDriveWatcher::Finalize()
{
    WatcherState& state = State();
    // A call without a matching Initialize is ignored, so the count cannot fall below zero.
    if (state.useCount == 0 || --state.useCount > 0)
        return;
    // The window may still send device messages after this; they must not reach freed observers.
    if (state.window && IsWindow(state.window) &&
        GetWindowLongPtrW(state.window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WatcherProc))
        SetWindowLongPtrW(state.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state.previous));
    if (state.registration)
        SHChangeNotifyDeregister(state.registration);
    // `previous` keeps its value: if another subclass sits above ours, WatcherProc stays in the
    // chain and still needs it for forwarding.
    state.registration = 0;
    state.window = nullptr;
    state.observers.reset();
}

void TDriveWatcher::AddObserver(const TDriveWatcherEventNotify& notify)
{
    // Before Initialize there is no list, and the observer is dropped without an error.
    if (State().observers)
        State().observers->Add(notify);
}

void TDriveWatcher::RemoveObserver(const TDriveWatcherEventNotify& notify)
{
    if (State().observers)
        State().observers->Remove(notify);
}

IDriveQueries& TDriveWatcher::SystemQueries()
{
    static SystemDriveQueries queries;
    return queries;
}

// Needs no Initialize, and uses the options passed here rather than the stored ones.
std::unique_ptr<TDrivesList> TDriveWatcher::GetDrivesList(const DriveNameOptions& options)
{
    return BuildDrivesList(SystemQueries(), options);
}

} // namespace drives
