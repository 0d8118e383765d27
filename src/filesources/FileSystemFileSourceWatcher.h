// The watcher of the local file-system source: the directory watcher behind the file-source interface.
#pragma once

#include "filesources/FileSourceWatcher.h"

namespace filesources
{

class TFileSystemFileSourceWatcher : public TFileSourceWatcher
{
public:
    bool CanWatch(std::string_view path) override;
    bool CanWatchAll(const std::vector<std::string>& paths) override;
    bool AddWatch(std::string_view path, TFSWatchFilter filter, TFSWatcherEvent handler, void* userData) override;
    void RemoveWatch(std::string_view path, TFSWatcherEvent handler) override;
};

} // namespace filesources
