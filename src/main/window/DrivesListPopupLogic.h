// The drives popup's rules that need no window: which columns show, the cells and the keyboard
// letter of each drive, and what a key does. Row 0 is the spacer row that stands for no drive; drive
// i sits on row i + 1.
#pragma once

#include "foundation/DriveRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow
{

enum TDrivesPopupColumn
{
    dpcIcon,
    dpcName,
    dpcLabel,
    dpcFileSystem,
    dpcSpace,
    dpcCount,
};

// Bits of the drive-list column setting.
constexpr int32_t kDrivesListShowLabel = 1;
constexpr int32_t kDrivesListShowFileSystem = 2;
constexpr int32_t kDrivesListShowFreeSpace = 4;

std::array<bool, dpcCount> DrivesPopupColumns(int32_t options);

// The first character of the upper-cased display name; empty without a name.
std::string DriveShortcut(const foundation::TDrive& drive);
// The display name, or the path for a drive without one.
std::string DrivesPopupName(const foundation::TDrive& drive);

// What the space column shows; `spaceKnown` says the free and total figures were read (only asked for
// drives that are ready without asking the user).
std::string DrivesPopupSpaceText(const foundation::TDrive& drive, bool spaceKnown, int64_t freeBytes,
                                 int64_t totalBytes);
// Whether the space column asks the volume for its figures.
bool DrivesPopupMeasuresSpace(const foundation::TDrive& drive);

// The first drive whose shortcut equals the character upper-cased, or -1.
int FindDriveByShortcut(const std::vector<std::string>& shortcuts, std::string_view character);

// The row a drive index is shown on; the spacer row for an index outside the list.
int DrivesPopupRowOf(int driveIndex, int driveCount);

enum class TDrivesPopupAction
{
    None,
    MoveTo,
    Choose,
    Close,
    ContextMenu,
};

struct TDrivesPopupKey
{
    TDrivesPopupAction action = TDrivesPopupAction::None;
    int row = 0; // the row moved to or chosen
    bool consumed = false;
};

// Key codes as the system numbers them.
constexpr uint16_t kKeyReturn = 0x0D;
constexpr uint16_t kKeyEscape = 0x1B;
constexpr uint16_t kKeySpace = 0x20;
constexpr uint16_t kKeyPageUp = 0x21;
constexpr uint16_t kKeyPageDown = 0x22;
constexpr uint16_t kKeyEnd = 0x23;
constexpr uint16_t kKeyHome = 0x24;
constexpr uint16_t kKeyLeft = 0x25;
constexpr uint16_t kKeyUp = 0x26;
constexpr uint16_t kKeyRight = 0x27;
constexpr uint16_t kKeyDown = 0x28;
constexpr uint16_t kKeySelect = 0x29;
constexpr uint16_t kKeyApps = 0x5D;

// What a key pressed on `row` does, with one shortcut per drive.
TDrivesPopupKey DrivesPopupKey(uint16_t key, int row, const std::vector<std::string>& shortcuts);

} // namespace mainwindow
