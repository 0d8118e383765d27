/*
 * Builds the owning list of drive records from the answers of IDriveQueries, and words their
 * labels and tool tips. BuildDrivesList goes through the 26 letters: one in the system's mask is
 * typed and described by AddLetterDrive, any other may still be a remembered network connection.
 * In a remote session the client's shares follow after the letters. The lister for devices without
 * a letter is only stored here; BuildDrivesList does not call it.
 */
#include "main/drives/DrivesList.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace drives
{

int TDrivesList::Add(std::unique_ptr<TDrive> drive)
{
    m_list.push_back(std::move(drive));
    return GetCount() - 1;
}

void TDrivesList::Remove(int index)
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("Invalid index");
    m_list.erase(m_list.begin() + index);
}

void TDrivesList::Clear()
{
    while (GetCount() > 0)
        Remove(0);
}

// `compare` returns a negative number when its first drive goes first; drives that compare equal
// keep their order. Only the owning pointers move, so a PDrive obtained earlier stays valid while
// its index may change.
void TDrivesList::Sort(const std::function<int(const TDrive*, const TDrive*)>& compare)
{
    std::stable_sort(m_list.begin(), m_list.end(),
                     [&](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; });
}

// The list keeps ownership: the pointer is good until its entry is removed or the list is
// destroyed.
PDrive TDrivesList::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("Invalid index");
    return m_list[static_cast<size_t>(index)].get();
}

std::string GetDriveLabelOrStatus(const TDrive* drive)
{
    // A label wins even without media, so a disconnected network drive still shows its remote
    // path.
    if (!drive->VolumeLabel.empty())
        return drive->VolumeLabel;
    return drive->MediaPresent ? rsDriveNoLabel.Str() : rsDriveNoMedia.Str();
}

namespace
{

const foundation::ResourceString rsDriveKindUnknown{"ulng.rsdrivekindunknown", "drive"};
const foundation::ResourceString rsDriveKindFlash{"ulng.rsdrivekindflash", "flash drive"};
const foundation::ResourceString rsDriveKindFloppy{"ulng.rsdrivekindfloppy", "floppy drive"};
const foundation::ResourceString rsDriveKindHardDisk{"ulng.rsdrivekindharddisk", "hard disk"};
const foundation::ResourceString rsDriveKindNetwork{"ulng.rsdrivekindnetwork", "network drive"};
const foundation::ResourceString rsDriveKindOptical{"ulng.rsdrivekindoptical", "optical drive"};
const foundation::ResourceString rsDriveKindRamDisk{"ulng.rsdrivekindramdisk", "RAM disk"};
const foundation::ResourceString rsDriveKindRemovable{"ulng.rsdrivekindremovable", "removable drive"};
const foundation::ResourceString rsDriveKindUsb{"ulng.rsdrivekindusb", "USB drive"};
const foundation::ResourceString rsDriveKindVirtual{"ulng.rsdrivekindvirtual", "virtual drive"};
const foundation::ResourceString rsDriveKindSpecial{"ulng.rsdrivekindspecial", "special place"};

const foundation::ResourceString& DriveKind(TDriveType type)
{
    switch (type)
    {
    case foundation::dtFlash:
        return rsDriveKindFlash;
    case foundation::dtFloppy:
        return rsDriveKindFloppy;
    case foundation::dtHardDisk:
        return rsDriveKindHardDisk;
    case foundation::dtNetwork:
        return rsDriveKindNetwork;
    case foundation::dtOptical:
        return rsDriveKindOptical;
    case foundation::dtRamDisk:
        return rsDriveKindRamDisk;
    case foundation::dtRemovable:
        return rsDriveKindRemovable;
    case foundation::dtRemovableUsb:
        return rsDriveKindUsb;
    case foundation::dtVirtual:
        return rsDriveKindVirtual;
    case foundation::dtSpecial:
        return rsDriveKindSpecial;
    // Has no default label; unknown and unlisted values both end at the fallback below the switch.
    case foundation::dtUnknown:
        break;
    }
    return rsDriveKindUnknown;
}

} // namespace

std::string DriveButtonHint(const TDrive& drive)
{
    // A place without a letter (the virtual root, a phone) is known by its label alone.
    const std::string& path = drive.Path;
    // Exactly a letter, a colon and a backslash: "C:\" passes, "\\tsclient\c" does not. The casts
    // matter because std::isalpha is undefined for negative char values, which UTF-8 bytes can be.
    const bool lettered =
        path.size() == 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
    if (!lettered)
        return GetDriveLabelOrStatus(&drive);
    std::string hint = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) + ": " +
                       DriveKind(drive.DriveType).Str();
    if (!drive.VolumeLabel.empty())
        hint += ", " + drive.VolumeLabel;
    else if (!drive.MediaPresent)
        hint += ", " + rsDriveNoMedia.Str();
    return hint;
}

namespace
{

// Works in three steps: the system's type gives a first drive type, that type decides what else is
// asked, and the bus may then change the type.
void AddLetterDrive(IDriveQueries& queries, TDrivesList& list, char letter, const std::string& suffix)
{
    const std::string root = std::string(1, letter) + ":\\";
    const uint32_t systemType = queries.DriveType(root);
    // A letter can be in the mask and still have no root; it then gets no entry.
    if (systemType == kDriveNoRootDir)
        return;
    auto drive = std::make_unique<TDrive>();
    drive->DisplayName = std::string(1, letter) + suffix;
    drive->Path = root;
    drive->MediaPresent = true;
    drive->Mounted = true;
    drive->MountOnAccess = true;
    std::string label;
    switch (systemType)
    {
    case kDriveRemovable:
        drive->Ejectable = drive->RemovableMedia = true;
        if (queries.DeviceCharacteristics(letter) & kFloppyCharacteristic)
            drive->DriveType = foundation::dtFloppy;
        else
        {
            drive->DriveType = foundation::dtFlash;
            // A removable drive whose volume cannot be read, such as an empty card reader, stays
            // in the list but counts as not mounted.
            drive->Mounted = queries.VolumeLabel(root, label);
        }
        break;
    case kDriveFixed:
        drive->DriveType = foundation::dtHardDisk;
        break;
    case kDriveRemote:
        drive->DriveType = foundation::dtNetwork;
        break;
    case kDriveCdRom:
        drive->DriveType = foundation::dtOptical;
        drive->Ejectable = drive->RemovableMedia = true;
        break;
    case kDriveRamDisk:
        drive->DriveType = foundation::dtRamDisk;
        break;
    default:
        drive->DriveType = foundation::dtUnknown;
        break;
    }

    switch (drive->DriveType)
    {
    case foundation::dtFlash:
    case foundation::dtHardDisk:
        if (queries.VolumeLabel(root, label))
            drive->VolumeLabel = label;
        drive->FileSystemName = queries.FileSystemName(root);
        break;
    case foundation::dtFloppy: // never touched: it would spin up
        break;
    case foundation::dtNetwork:
        // A network drive is labelled with its UNC path instead of the volume's own label.
        drive->VolumeLabel = queries.UncPath(root);
        break;
    default:
        if (queries.VolumeLabel(root, label))
            drive->VolumeLabel = label;
        break;
    }

    // This must follow the switch above: a drive already typed as dtRemovableUsb would take the
    // default branch there and get no file system name. A fixed USB disk goes from dtHardDisk to
    // dtRemovableUsb here, but its Ejectable flag is not set by that.
    if (drive->DriveType == foundation::dtFlash || drive->DriveType == foundation::dtHardDisk)
    {
        const uint32_t bus = queries.BusType(letter);
        if (bus == kBusUsb)
            drive->DriveType = foundation::dtRemovableUsb;
        else if (bus == kBusSd || bus == kBusMmc)
            drive->DriveType = foundation::dtFlash;
    }
    list.Add(std::move(drive));
}

// Changes only A to Z, whatever the locale, so the bytes of other UTF-8 characters stay intact.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::unique_ptr<TDrivesList> BuildDrivesList(IDriveQueries& queries, const DriveNameOptions& options)
{
    auto list = std::make_unique<TDrivesList>();
    const char base = options.uppercaseDriveLetter ? 'A' : 'a';
    const std::string suffix = options.showColonAfterDrive ? ":" : "";
    const uint32_t mask = queries.LogicalDrives();
    for (int i = 0; i < 26; ++i)
    {
        const char letter = static_cast<char>(base + i);
        if (mask & (1u << i))
        {
            AddLetterDrive(queries, *list, letter, suffix);
            // A letter in the mask is never looked up among the remembered connections, even when
            // AddLetterDrive left it out.
            continue;
        }
        std::string remote;
        if (!queries.RememberedNetworkPath(letter, remote))
            continue;
        // Remembered but not connected now: the entry is offered with the remote path as its label
        // and is to be mounted on access. MediaPresent and Mounted are not set, unlike for a live
        // drive.
        auto drive = std::make_unique<TDrive>();
        drive->DisplayName = std::string(1, letter) + suffix;
        drive->Path = std::string(1, letter) + ":\\";
        drive->VolumeLabel = remote;
        drive->DriveType = foundation::dtNetwork;
        drive->MountOnAccess = true;
        list->Add(std::move(drive));
    }

    if (queries.IsRemoteSession())
        for (const auto& share : queries.TerminalClientShares())
        {
            auto drive = std::make_unique<TDrive>();
            drive->Path = share;
            std::string label = share;
            // A trailing separator would leave the display name below empty. Path keeps the share
            // as reported.
            if (!label.empty() && (label.back() == '\\' || label.back() == '/'))
                label.pop_back();
            drive->VolumeLabel = label;
            // "\\tsclient\C" is shown as "\c". Without any separator find_last_of gives npos, and
            // adding 1 wraps to 0, so the whole label is used.
            drive->DisplayName = "\\" + LowerAscii(label.substr(label.find_last_of("\\/") + 1));
            drive->DriveType = foundation::dtNetwork;
            drive->MediaPresent = drive->Mounted = drive->MountOnAccess = true;
            list->Add(std::move(drive));
        }
    return list;
}

namespace
{
// Empty until SetPortableDevicesLister is called, so users of PortableDevicesLister must test it
// first: calling an empty std::function throws.
TPortableDevicesLister g_portableDevicesLister;
}

void SetPortableDevicesLister(TPortableDevicesLister lister)
{
    g_portableDevicesLister = std::move(lister);
}

// The reference is to the stored lister itself, so a later SetPortableDevicesLister changes what
// it refers to.
const TPortableDevicesLister& PortableDevicesLister()
{
    return g_portableDevicesLister;
}

} // namespace drives
