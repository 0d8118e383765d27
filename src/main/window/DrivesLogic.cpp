#include "main/window/DrivesLogic.h"

#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "foundation/SizeFormat.h"
#include "main/drives/DrivesList.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>

namespace mainwindow
{

namespace
{

constexpr TColor Rgb(int red, int green, int blue)
{
    return static_cast<TColor>(red) | (static_cast<TColor>(green) << 8) | (static_cast<TColor>(blue) << 16);
}

constexpr TColor kSilver = Rgb(192, 192, 192);
constexpr TColor kWhite = Rgb(255, 255, 255);

// "C:" for "C:\", "\\server\share" for "\\server\share\": the part a path's root is compared with.
std::string DriveRoot(std::string_view drivePath)
{
    std::string root(drivePath);
    while (root.size() > 1 && (root.back() == '\\' || root.back() == '/'))
        root.pop_back();
    return root;
}

bool SameFolder(std::string_view a, std::string_view b)
{
    return foundation::FileNamesEqual(foundation::StripTrailingDelimiter(a), foundation::StripTrailingDelimiter(b));
}

bool OnDrive(std::string_view path, const std::string& root)
{
    return !path.empty() && foundation::FileNamesEqual(foundation::GetRootOfPath(path), root);
}

} // namespace

int CompareDrives(const TDrive* a, const TDrive* b)
{
    const bool aRoot = a->Path == "\\";
    const bool bRoot = b->Path == "\\";
    if (aRoot != bRoot)
        return aRoot ? -1 : 1;
    const std::string left = rtl::AsciiLowerCase(a->DisplayName);
    const std::string right = rtl::AsciiLowerCase(b->DisplayName);
    return left.compare(right);
}

bool IsDriveHidden(const TDrive& drive, std::string_view blackList, bool hideUnmounted)
{
    if (hideUnmounted && !drive.Mounted)
        return true;
    if (blackList.empty())
        return false;
    const foundation::TMaskList masks(blackList, ";", 0);
    return masks.Matches(drive.Path) || (!drive.SourceId.empty() && masks.Matches(drive.SourceId));
}

void SortAndFilterDrives(drives::TDrivesList& list, std::string_view blackList, bool hideUnmounted)
{
    list.Sort(&CompareDrives);
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (IsDriveHidden(*list.GetItem(i), blackList, hideUnmounted))
            list.Remove(i);
}

std::unique_ptr<TDrive> MakeVirtualFileSystemsDrive(std::string label)
{
    auto drive = std::make_unique<TDrive>();
    drive->DisplayName = "\\\\";
    drive->Path = "vfs:\\";
    drive->VolumeLabel = std::move(label);
    drive->DriveType = foundation::dtVirtual;
    drive->FileSystemName = "VFS";
    drive->Mounted = true;
    return drive;
}

int FindDriveIndex(const drives::TDrivesList& list, std::string_view address, std::string_view path)
{
    int found = -1;
    size_t longest = 0;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const TDrive& drive = *list.GetItem(i);
        if (drive.DriveType == foundation::dtSpecial)
        {
            if (!address.empty() && !drive.Path.empty() && address.starts_with(drive.Path))
                return i;
            continue;
        }
        if (!address.empty() || drive.Path.empty())
            continue;
        if (foundation::IsPathWithin(drive.Path, path, foundation::PathDepth::Any, foundation::PathEquality::Allowed) &&
            drive.Path.size() > longest)
        {
            found = i;
            longest = drive.Path.size();
        }
    }
    return found;
}

std::string ChooseDriveFolder(const TDriveChoice& choice)
{
    const TDrive& drive = *choice.drive;
    const std::string root = DriveRoot(drive.Path);
    const TDriveChoiceView& target = choice.target;
    const TDriveChoiceView& other = choice.other;
    if (!choice.goToRoot)
    {
        if (other.exists && other.fileSystem && OnDrive(other.path, root) && !SameFolder(other.path, target.path))
            return other.path;
        if (other.exists && other.archive && !other.archiveFileName.empty())
        {
            const bool unpacked =
                !choice.tempFolder.empty() &&
                foundation::IsPathWithin(choice.tempFolder, other.archiveFileName, foundation::PathDepth::Any,
                                         foundation::PathEquality::Allowed);
            const std::string folder =
                foundation::StripTrailingDelimiter(foundation::ExtractDirPart(other.archiveFileName));
            if (!unpacked && OnDrive(other.archiveFileName, root) && !SameFolder(folder, target.path))
                return folder;
        }
        if (target.exists && target.fileSystem && !OnDrive(target.path, root) && choice.history && choice.drives)
            for (const std::string& visited : *choice.history)
            {
                const int index = FindDriveIndex(*choice.drives, {}, visited);
                if (index >= 0 && choice.drives->GetItem(index)->Path == drive.Path &&
                    (!choice.directoryExists || choice.directoryExists(visited)))
                    return visited;
            }
    }
    return drive.Path;
}

int UsedPercent(int64_t freeBytes, int64_t totalBytes)
{
    if (totalBytes < 1)
        return -1;
    const double freeShare = static_cast<double>(freeBytes) / static_cast<double>(totalBytes) * 100.0;
    const long used = 100 - std::lround(freeShare);
    return static_cast<int>(std::clamp(used, 0L, 100L));
}

TFreeSpaceTexts FreeSpaceTexts(int64_t freeBytes, int64_t totalBytes, bool shortFormat)
{
    const std::string freeText = foundation::FormatSizeForContext(freeBytes, foundation::SizeContext::Header);
    const std::string totalText = foundation::FormatSizeForContext(totalBytes, foundation::SizeContext::Header);
    TFreeSpaceTexts texts;
    texts.hint = rtl::Format(rsFreeMsg.Str(), {freeText, totalText});
    texts.caption = shortFormat ? rtl::Format(rsFreeMsgShort.Str(), {freeText}) : texts.hint;
    return texts;
}

TColor GradientSliceColor(int slice)
{
    if (slice <= 90)
        return Rgb(slice * 255 / 90, 255, 0);
    return Rgb(255, ((100 - slice) * 255 / 10) & 255, 0);
}

std::vector<TFreeBarFill> FreeBarFills(int width, int percent, bool gradient, TColor normal, TColor threshold,
                                       TColor background)
{
    std::vector<TFreeBarFill> fills;
    if (percent < 0 || width < 3)
        return fills;
    percent = std::min(percent, 100);
    const int inner = width - 2;
    if (gradient)
    {
        int left = 1;
        for (int i = 0; i < percent; ++i)
        {
            const int right = (i + 1) * inner / 100 + 1;
            const TColor color = GradientSliceColor(i);
            if (right > left)
                fills.push_back({left, right, color, foundation::DarkenColor(color, 50)});
            left = std::max(left, right);
        }
        if (left < width - 1)
            fills.push_back({left, width - 1, kSilver, kWhite});
        return fills;
    }
    const int usedEnd = inner * percent / 100 + 1;
    const TColor used = percent > 90 ? threshold : normal;
    if (usedEnd > 1)
        fills.push_back({1, usedEnd, foundation::LightenColor(used, 25), foundation::DarkenColor(used, 25)});
    if (usedEnd < width - 1)
        fills.push_back(
            {usedEnd, width - 1, foundation::DarkenColor(background, 25), foundation::LightenColor(background, 25)});
    return fills;
}

} // namespace mainwindow
