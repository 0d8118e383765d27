// Opening a file for the viewer: a small file is read whole, a larger local one mapped, and a larger
// one on a remote or removable volume read through the windowed cache, since a mapped view of a
// volume that goes away raises an in-page error in whatever code touches it next.
#pragma once

#include "viewer/ViewerData.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace viewer
{

// Opens an existing file by UTF-8 name with the open-mode word; INVALID_HANDLE_VALUE on failure with
// the cause as the thread's last error. The viewer window sets the opener that retries elevated.
using TFileOpenFunction = HANDLE (*)(const std::string& name, uint32_t mode);

enum class TViewerFileAccess
{
    Automatic, // by size and volume
    ReadCache  // a large file through the cache wherever it lies
};

// A volume that can go away while a file on it is open: a network share, a removable stick or disc.
bool IsOnVolatileVolume(const std::string& name);

// Null with `error` set to the system's message when the file cannot be opened, sized, mapped or read.
std::unique_ptr<IViewerData> OpenViewerFile(const std::string& name, TFileOpenFunction opener, std::string& error,
                                            TViewerFileAccess access = TViewerFileAccess::Automatic);

} // namespace viewer
