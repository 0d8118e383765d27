// What the copy/move options frame shows and gives: the rows of its three combos against the
// engine's options, its three-state boxes against the three-state values, and all its values read
// from and written to the settings. The frame itself only moves these values in and out of controls.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"

namespace config
{
struct TMainSettings;
}

namespace filesources
{

// A check box with a grayed state.
enum class TTriCheck : uint8_t
{
    Unchecked,
    Checked,
    Grayed,
};

// Grayed is 0 (ask, default), checked 1 (follow, yes), unchecked 2 (don't follow, no).
TTriCheck TriCheckOf(int32_t value) noexcept;
int32_t TriStateValueOf(TTriCheck check) noexcept;

// Combo rows: -1 is no row, for an option the combo does not offer. A combo without a row leaves the
// option as it was.
int FileExistsRow(TFileExistsOption option) noexcept;
TFileExistsOption FileExistsOfRow(int row, TFileExistsOption unchanged) noexcept;
int DirectoryExistsRow(TDirectoryExistsOption option) noexcept;
TDirectoryExistsOption DirectoryExistsOfRow(int row, TDirectoryExistsOption unchanged) noexcept;
int SetPropertyErrorRow(TFileSourceOperationOptionSetPropertyError option) noexcept;
TFileSourceOperationOptionSetPropertyError SetPropertyErrorOfRow(
    int row, TFileSourceOperationOptionSetPropertyError unchanged) noexcept;

// The frame's values: combo rows and box states.
struct TCopyMoveOptionValues
{
    int fileExists = -1;
    int directoryExists = -1;
    int setPropertyError = -1;
    bool verify = false;
    bool checkFreeSpace = true;
    bool reserveSpace = true;
    TTriCheck followLinks = TTriCheck::Grayed;
    bool correctLinks = false;
    bool copyAttributes = true;
    bool dropReadOnlyFlag = false;
    bool copyTime = true;
    bool copyOwnership = false;
    bool copyPermissions = false;
    TTriCheck copyOnWrite = TTriCheck::Unchecked;
    bool excludeEmptyDirectories = true;
};

// Values out of an enumeration's range show as no row (and a save keeps them).
TCopyMoveOptionValues LoadCopyMoveOptionValues(const config::TMainSettings& settings) noexcept;
// The reverse; "CopyXattributes" is not the frame's and stays.
void SaveCopyMoveOptionValues(const TCopyMoveOptionValues& values, config::TMainSettings& settings) noexcept;
// The same values as the defaults of the next operation.
void SaveCopyMoveOptionValues(const TCopyMoveOptionValues& values, TCopyEngineSettings& engine) noexcept;

// The property flags of an operation with the boxes' bits set or cleared and every other bit kept;
// a move takes no drop-read-only bit from its box.
TCopyPropertyFlags ApplyCopyPropertyChecks(TCopyPropertyFlags flags, const TCopyMoveOptionValues& values,
                                           bool move) noexcept;

// "Reserve space" checked holds "Check free space" checked (and disabled) and keeps what it was, to
// give it back when reserve space is unchecked again.
struct TReserveSpaceLink
{
    bool savedCheckFreeSpace = false;

    // Returns the new state of "Check free space".
    bool ReserveSpaceChanged(bool reserveSpace, bool checkFreeSpace) noexcept;
};

} // namespace filesources
