// The main window's drive decisions that need no window: the order and filtering of the drives list,
// which drive holds a location, which folder of a drive a panel opens, and the free-space figures
// with the geometry and colours of the free-space bar.
#pragma once

#include "foundation/ColorUtils.h"
#include "foundation/DriveRecord.h"
#include "foundation/ResourceStrings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drives
{
class TDrivesList;
}

namespace mainwindow
{

using foundation::TColor;
using foundation::TDrive;

inline const foundation::ResourceString rsFreeMsg{"ulng.rsfreemsg", "%s of %s free"};
inline const foundation::ResourceString rsFreeMsgShort{"ulng.rsfreemsgshort", "%s free"};
inline const foundation::ResourceString rsMsgDiskNotAvail{"ulng.rsmsgdisknotavail", "Disk is not available"};

// A drive whose path is "\" before every other; the others by display name, ASCII case ignored.
int CompareDrives(const TDrive* a, const TDrive* b);
// Unmounted drives when `hideUnmounted`, and drives whose path or source identifier matches a mask of
// the ";"-separated `blackList`.
bool IsDriveHidden(const TDrive& drive, std::string_view blackList, bool hideUnmounted);
// Sorts the list and removes the hidden drives.
void SortAndFilterDrives(drives::TDrivesList& list, std::string_view blackList, bool hideUnmounted);
// The entry that ends every list and opens the list of virtual file systems.
std::unique_ptr<TDrive> MakeVirtualFileSystemsDrive(std::string label);

// The index of the drive holding a location, or -1: with an address only a special drive whose path
// begins it (the first one); without, the drive with the longest path that holds `path`.
int FindDriveIndex(const drives::TDrivesList& list, std::string_view address, std::string_view path);

// What the drive choice needs to know of a panel's view.
struct TDriveChoiceView
{
    bool exists = false;
    bool fileSystem = false; // shows the local file system
    bool archive = false;    // shows an archive
    std::string path;
    std::string archiveFileName;
};

struct TDriveChoice
{
    const TDrive* drive = nullptr;
    TDriveChoiceView target; // the panel that opens the drive
    TDriveChoiceView other;
    bool goToRoot = false;
    // Archives unpacked there (opened from inside other archives) are no place to return to.
    std::string tempFolder;
    // The folder history, most recent first, and the list its entries are matched against.
    const std::vector<std::string>* history = nullptr;
    const drives::TDrivesList* drives = nullptr;
    std::function<bool(const std::string&)> directoryExists;
};

// The folder a panel opens for a drive of the local file system: the other panel's folder on that
// drive, the folder of the other panel's archive, the last visited folder of the drive, or the root.
std::string ChooseDriveFolder(const TDriveChoice& choice);

// The used share of a volume, 0..100; -1 when the size is unknown (total below 1).
int UsedPercent(int64_t freeBytes, int64_t totalBytes);

struct TFreeSpaceTexts
{
    std::string caption;
    std::string hint;
};
TFreeSpaceTexts FreeSpaceTexts(int64_t freeBytes, int64_t totalBytes, bool shortFormat);

// One top-to-bottom gradient of the bar's inner band, columns [left, right).
struct TFreeBarFill
{
    int left = 0;
    int right = 0;
    TColor from = 0;
    TColor to = 0;
    bool operator==(const TFreeBarFill&) const = default;
};
// The colour of the gradient bar's slice i (0..99): green to yellow up to 90, then toward red.
TColor GradientSliceColor(int slice);
// The fills inside the black frame of a bar `width` pixels wide showing `percent` used; none for a
// negative percentage.
std::vector<TFreeBarFill> FreeBarFills(int width, int percent, bool gradient, TColor normal, TColor threshold,
                                       TColor background);

} // namespace mainwindow
