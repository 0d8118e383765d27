// The per-source-class interface through which views ask to be told of changes in the directories
// they show, and the events it reports. The default watcher watches nothing; the local file system's
// watcher forwards to the directory watcher (DirectoryWatcher.h).
#pragma once

#include "filesources/EnumSet.h"
#include "filesources/Method.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

enum TFSWatchFilterItem : uint8_t
{
    fwfNameChanges = 0,      // entries created, deleted or given a new name
    fwfAttributeChanges = 1, // attributes, size, last-write time
};
// Held in a 32-bit word where it is stored.
using TFSWatchFilter = TEnumSet<TFSWatchFilterItem, 32>;

enum TFSWatcherEventType : int32_t
{
    fweCreated = 0,
    fweChanged = 1,
    fweDeleted = 2,
    fweRenamed = 3,
    // The watched folder itself went away.
    fweWatchedFolderDeleted = 4,
    // The watcher lost track (its buffer overflowed, or the system reported something unknown):
    // listeners reload everything.
    fweUnknownChange = 5,
};

struct TFSWatcherEventData
{
    // The watched directory; in the whole-drive mode the directory the observer registered.
    std::string Path;
    TFSWatcherEventType EventType = fweUnknownChange;
    // Relative to the watched directory; the old name of a rename.
    std::string FileName;
    // The new name of a rename; empty otherwise.
    std::string NewFileName;
    void* UserData = nullptr;
    // The watch ended (its folder went, or the system stopped its reads) after this change: the
    // observer is no longer watching and must read the folder itself from now on.
    bool WatchEnded = false;
};

using TFSWatcherEvent = TMethod<TFSWatcherEventData&>;

enum TFSWatcherCapability : uint8_t
{
    // The watcher reports renames of entries that a view renamed itself, so the view may wait for it.
    fwcReportsRenames = 0,
};
using TFSWatcherCapabilities = TEnumSet<TFSWatcherCapability, 8>;

class TFileSourceWatcher
{
public:
    virtual ~TFileSourceWatcher() = default;

    virtual bool CanWatch(std::string_view path) = 0;
    // True when every path can be watched (also for none).
    virtual bool CanWatchAll(const std::vector<std::string>& paths);
    // A view switched its flat view on or off.
    virtual void ViewModeChanged() {}
    // Handlers run in the main thread. False when the path cannot be watched.
    virtual bool AddWatch(std::string_view path, TFSWatchFilter filter, TFSWatcherEvent handler, void* userData) = 0;
    virtual void RemoveWatch(std::string_view path, TFSWatcherEvent handler) = 0;
};

class TDefaultFileSourceWatcher : public TFileSourceWatcher
{
public:
    bool CanWatch(std::string_view) override { return false; }
    bool AddWatch(std::string_view, TFSWatchFilter, TFSWatcherEvent, void*) override { return false; }
    void RemoveWatch(std::string_view, TFSWatcherEvent) override {}
};

// The one default watcher of the program.
TFileSourceWatcher& DefaultFileSourceWatcher();

} // namespace filesources
