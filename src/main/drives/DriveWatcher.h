// Tells interested parts of the program when a drive or a medium arrives, leaves or changes: device
// messages of the main window and the shell's media notifications, handed to the observers in order.
// Also the entry that builds the drives list from this system.
#pragma once

#include "main/drives/DrivesList.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace drives
{

enum TDriveWatcherEvent : int
{
    dweDriveAdded,
    dweDriveRemoved,
    dweDriveChanged,
};

// A method bound to its object. Two observers are the same only when both the object and the method
// are: two objects of one class observe side by side.
struct TDriveWatcherEventNotify
{
    void* object = nullptr;
    void (*call)(void* object, TDriveWatcherEvent event, const TDrive* drive) = nullptr;

    template <auto Method, typename T> static TDriveWatcherEventNotify Of(T* object)
    {
        return {object, [](void* o, TDriveWatcherEvent event, const TDrive* drive)
                { (static_cast<T*>(o)->*Method)(event, drive); }};
    }
    bool operator==(const TDriveWatcherEventNotify&) const = default;
};

// The observer list, in the order observers came.
class TDriveObservers
{
public:
    // Nothing when the same object and method are already in the list.
    void Add(const TDriveWatcherEventNotify& notify);
    void Remove(const TDriveWatcherEventNotify& notify);
    // Every observer of the moment, also when one of them adds or removes observers meanwhile.
    void Notify(TDriveWatcherEvent event, const TDrive* drive) const;
    int Count() const noexcept { return static_cast<int>(m_list.size()); }

private:
    std::vector<TDriveWatcherEventNotify> m_list;
};

// The record of a volume arrival or removal: the lowest letter of the unit mask; false for none.
bool DriveFromUnitMask(uint32_t unitMask, const DriveNameOptions& options, TDrive& drive);

#ifdef _WIN32
class TDriveWatcher
{
public:
    // The first call subclasses `mainWindow` and registers for the shell's media notifications.
    static void Initialize(HWND mainWindow, const DriveNameOptions& options = {});
    // The last call restores the window procedure (when still ours) and ends the shell registration.
    static void Finalize();
    static void AddObserver(const TDriveWatcherEventNotify& notify);
    static void RemoveObserver(const TDriveWatcherEventNotify& notify);
    // A new list of this system's drives, owned by the caller.
    static std::unique_ptr<TDrivesList> GetDrivesList(const DriveNameOptions& options);
    // The system's answers, for the list above.
    static IDriveQueries& SystemQueries();
};
#endif

} // namespace drives
