// The record of one drive of the drives list. The list and its watcher live with the main window; the
// record sits here because the services below the window (making a drive ready, its context menu) take
// it as it is.
#pragma once

#include <cstdint>
#include <string>

namespace foundation
{

enum TDriveType
{
    dtUnknown,
    dtFlash,
    dtFloppy,
    dtHardDisk,
    dtNetwork,
    dtOptical,
    dtRamDisk,
    dtRemovable,
    dtRemovableUsb,
    dtVirtual,
    dtSpecial,
};

struct TDrive
{
    std::string DisplayName;
    // The root opened when the drive is chosen ("C:\" for a lettered drive).
    std::string Path;
    // The volume label; for a network drive the remote (UNC) name of the share.
    std::string VolumeLabel;
    std::string SourceId;
    TDriveType DriveType = dtUnknown;
    int64_t TotalSize = 0;
    std::string FileSystemName;
    bool MediaPresent = false;
    bool Ejectable = false;
    bool RemovableMedia = false;
    bool Mounted = false;
    bool MountOnAccess = false;
};
using PDrive = TDrive*;

} // namespace foundation
