#include "main/window/DrivesListPopupLogic.h"

#include "foundation/SizeFormat.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

namespace mainwindow
{

using foundation::TDrive;

std::array<bool, dpcCount> DrivesPopupColumns(int32_t options)
{
    return {true, true, (options & kDrivesListShowLabel) != 0, (options & kDrivesListShowFileSystem) != 0,
            (options & kDrivesListShowFreeSpace) != 0};
}

std::string DriveShortcut(const TDrive& drive)
{
    if (drive.DisplayName.empty())
        return {};
    const std::string upper = rtl::Utf8UpperCase(drive.DisplayName);
    return rtl::Utf8Copy(upper, 1, 1);
}

std::string DrivesPopupName(const TDrive& drive)
{
    return drive.DisplayName.empty() ? drive.Path : drive.DisplayName;
}

bool DrivesPopupMeasuresSpace(const TDrive& drive)
{
    switch (drive.DriveType)
    {
    case foundation::dtHardDisk:
    case foundation::dtOptical:
    case foundation::dtRamDisk:
    case foundation::dtRemovableUsb:
        return true;
    default:
        return false;
    }
}

std::string DrivesPopupSpaceText(const TDrive& drive, bool spaceKnown, int64_t freeBytes, int64_t totalBytes)
{
    using foundation::FormatSizeForContext;
    using foundation::SizeContext;
    if (spaceKnown && DrivesPopupMeasuresSpace(drive))
        return FormatSizeForContext(freeBytes, SizeContext::Header) + "/" +
               FormatSizeForContext(totalBytes, SizeContext::Header);
    if (drive.TotalSize > 0)
        return FormatSizeForContext(drive.TotalSize, SizeContext::Header);
    return {};
}

int FindDriveByShortcut(const std::vector<std::string>& shortcuts, std::string_view character)
{
    if (character.empty())
        return -1;
    const std::string key = rtl::Utf8Copy(rtl::Utf8UpperCase(character), 1, 1);
    for (size_t i = 0; i < shortcuts.size(); ++i)
        if (!shortcuts[i].empty() && shortcuts[i] == key)
            return static_cast<int>(i);
    return -1;
}

int DrivesPopupRowOf(int driveIndex, int driveCount)
{
    return driveIndex >= 0 && driveIndex < driveCount ? driveIndex + 1 : 0;
}

TDrivesPopupKey DrivesPopupKey(uint16_t key, int row, const std::vector<std::string>& shortcuts)
{
    const int count = static_cast<int>(shortcuts.size());
    const auto moveTo = [count](int target) -> TDrivesPopupKey
    {
        if (target < 1 || target > count)
            return {TDrivesPopupAction::None, 0, true};
        return {TDrivesPopupAction::MoveTo, target, true};
    };
    switch (key)
    {
    case kKeyReturn:
    case kKeySpace:
    case kKeySelect:
        if (row >= 1 && row <= count)
            return {TDrivesPopupAction::Choose, row, true};
        return {TDrivesPopupAction::None, 0, true};
    case kKeyEscape:
        return {TDrivesPopupAction::Close, 0, true};
    case kKeyPageUp:
    case kKeyHome:
        return moveTo(1);
    case kKeyPageDown:
    case kKeyEnd:
        return moveTo(count);
    case kKeyUp:
    case kKeyLeft:
        if (row <= 0)
            return moveTo(count);
        return row > 1 ? moveTo(row - 1) : TDrivesPopupKey{TDrivesPopupAction::None, 0, true};
    case kKeyDown:
    case kKeyRight:
        return row < count ? moveTo(row + 1) : TDrivesPopupKey{TDrivesPopupAction::None, 0, true};
    case kKeyApps:
        if (row >= 1 && row <= count)
            return {TDrivesPopupAction::ContextMenu, row, true};
        return {TDrivesPopupAction::None, 0, true};
    default:
        break;
    }
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    {
        const char character = static_cast<char>(key);
        const int drive = FindDriveByShortcut(shortcuts, std::string_view(&character, 1));
        if (drive >= 0)
            return {TDrivesPopupAction::Choose, drive + 1, true};
    }
    return {};
}

} // namespace mainwindow
