/*
 * Passes each call of the watcher interface on to TFileSystemWatcher without an instance and keeps
 * no state here, so a watch added through one object can be removed through another.
 */
#include "filesources/FileSystemFileSourceWatcher.h"

#include "filesources/DirectoryWatcher.h"

namespace filesources
{

bool TFileSystemFileSourceWatcher::CanWatch(std::string_view path)
{
    // The list overload is the one called, so the single path becomes a one-element list.
    return TFileSystemWatcher::CanWatch({std::string(path)});
}

bool TFileSystemFileSourceWatcher::CanWatchAll(const std::vector<std::string>& paths)
{
    return TFileSystemWatcher::CanWatch(paths);
}

bool TFileSystemFileSourceWatcher::AddWatch(std::string_view path, TFSWatchFilter filter, TFSWatcherEvent handler,
                                            void* userData)
{
    return TFileSystemWatcher::AddWatch(path, filter, handler, userData);
}

void TFileSystemFileSourceWatcher::RemoveWatch(std::string_view path, TFSWatcherEvent handler)
{
    TFileSystemWatcher::RemoveWatch(path, handler);
}

} // namespace filesources
