// The directory watcher of the local file system: one background thread that keeps a change
// notification pending on every watched directory and hands each change to the directory's observers
// in the main thread; a watch the system ends, or whose path comes to name another folder, is opened
// again or its observers are told it ended. The thread exists only while something is watched.
#pragma once

#include "filesources/FileSourceWatcher.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

// Called from the main thread only.
class TFileSystemWatcher
{
public:
    TFileSystemWatcher() = delete;

    // Starts the thread when none runs. False when the directory cannot be watched (views then do
    // without automatic refresh). The same handler added twice for a path is one observer.
    static bool AddWatch(std::string_view path, TFSWatchFilter filter, TFSWatcherEvent handler, void* userData);
    // Stops the thread when no watch is left. A handler may remove watches, its own included.
    static void RemoveWatch(std::string_view path, TFSWatcherEvent handler);
    // False for network shares and mapped network drives; true for no paths.
    static bool CanWatch(const std::vector<std::string>& paths);
    static TFSWatchFilter AvailableWatchFilter() { return {fwfNameChanges, fwfAttributeChanges}; }
    // Renames that a view made itself are not reported back to it.
    static TFSWatcherCapabilities GetCapabilities() { return {}; }

    // Whether the thread exists; for tests.
    static bool IsRunning();
    // Called before each read of changes starts, in the watcher thread; a non-zero answer fails the
    // read with that system error instead. For tests; empty (the default) starts every read.
    static void SetReadFailureForTests(std::function<uint32_t()> failure);
    // Stops and frees the thread (program end).
    static void Stop();
};

} // namespace filesources
