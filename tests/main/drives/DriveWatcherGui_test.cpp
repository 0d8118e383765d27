/*
 * Tests the drive watcher against Windows itself: device messages sent to a real window, and a
 * remembered network drive written to the registry. Initialize takes over the window's procedure,
 * WM_DEVICECHANGE then turns into events for the observers, and the last matching Finalize gives
 * the procedure back. SendMessageW to a window of the same thread returns after the message is
 * handled, so the listener can be read right away.
 */
#include "main/drives/DriveWatcher.h"

#include <windows.h>

#include <dbt.h>
#include <gtest/gtest.h>

using namespace drives;

namespace
{

// Notes an event as its number and the drive's path, or "-" when no drive comes with it: "0E:\" is
// event 0 for E:.
struct Listener
{
    std::vector<std::string> heard;
    void OnDrive(TDriveWatcherEvent event, const TDrive* drive)
    {
        heard.push_back(std::to_string(event) + (drive ? drive->Path : "-"));
    }
};

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow()
{
    WNDCLASSW cls{};
    cls.lpfnWndProc = PlainProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"RavlenDriveWatcherTest";
    RegisterClassW(&cls);
    return CreateWindowExW(0, cls.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance,
                           nullptr);
}

} // namespace

TEST(DriveWatcherGui, DeviceMessagesReachTheObserversUntilTheLastFinalize)
{
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    Listener listener;
    TDriveWatcher::Initialize(window, {true, false});
    TDriveWatcher::Initialize(window);
    TDriveWatcher::AddObserver(TDriveWatcherEventNotify::Of<&Listener::OnDrive>(&listener));

    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Bit 0 is A:, so bit 4 is E:.
    volume.dbcv_unitmask = 1u << 4;
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume));
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&volume));
    // This message carries no volume, so the observer gets a null drive and notes "2-".
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"0E:\\", "1E:\\", "2-"}));

    TDriveWatcher::Finalize();
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(listener.heard.size(), 4u) << "one Initialize is still open";
    TDriveWatcher::Finalize();
    // The window has its own procedure again, so the next message cannot reach the listener.
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&PlainProc));
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(listener.heard.size(), 4u);
    DestroyWindow(window);
}

TEST(DriveWatcher, ListsARememberedNetworkDriveFromTheRegistry)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Network\\q", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t remote[] = L"\\\\nas\\archive";
    // The size is in bytes and counts the closing null, as REG_SZ data should.
    RegSetValueExW(key, L"RemotePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(remote), sizeof(remote));
    RegCloseKey(key);
    auto list = TDriveWatcher::GetDrivesList({false, true});
    // Deleted before the checks: a skip or a failed ASSERT leaves the test at once and would leave
    // the made-up drive in the user's registry.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Network\\q");

    if (GetLogicalDrives() & (1u << ('q' - 'a')))
        GTEST_SKIP() << "Q: is a real drive here";
    const TDrive* found = nullptr;
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetItem(i)->Path == "q:\\")
            found = list->GetItem(i);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->DisplayName, "q:");
    EXPECT_EQ(found->DriveType, foundation::dtNetwork);
    EXPECT_EQ(found->VolumeLabel, "\\\\nas\\archive");
    EXPECT_FALSE(found->MediaPresent);
    bool hasC = false;
    for (int i = 0; i < list->GetCount(); ++i)
        hasC |= list->GetItem(i)->Path == "c:\\" && list->GetItem(i)->DriveType == foundation::dtHardDisk;
    EXPECT_TRUE(hasC);
}
