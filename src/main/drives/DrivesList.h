// The drives the program offers on its drive buttons, bars and popup: the owning list of drive records
// and how it is built from the system's answers. The system is asked through IDriveQueries, so the
// table of drive types and the bus re-typing are decided here without a system call.
#pragma once

#include "foundation/DriveRecord.h"
#include "foundation/ResourceStrings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace drives
{

using foundation::PDrive;
using foundation::TDrive;
using foundation::TDriveType;

inline const foundation::ResourceString rsDriveNoLabel{"ulng.rsdrivenolabel", "<no label>"};
inline const foundation::ResourceString rsDriveNoMedia{"ulng.rsdrivenomedia", "<no media>"};

class TDrivesList
{
public:
    TDrivesList() = default;
    TDrivesList(const TDrivesList&) = delete;
    TDrivesList& operator=(const TDrivesList&) = delete;

    // Takes ownership; returns the index of the new entry.
    int Add(std::unique_ptr<TDrive> drive);
    // An index outside 0 .. Count() - 1 raises std::out_of_range("Invalid index").
    void Remove(int index);
    void Clear();
    void Sort(const std::function<int(const TDrive*, const TDrive*)>& compare);
    PDrive GetItem(int index) const;
    PDrive operator[](int index) const { return GetItem(index); }
    int GetCount() const noexcept { return static_cast<int>(m_list.size()); }

private:
    std::vector<std::unique_ptr<TDrive>> m_list;
};

std::string GetDriveLabelOrStatus(const TDrive* drive);
// The tool tip of a drive's button: a lettered drive and its kind, then its label, or that it has no
// media ("Z: hard disk", "C: hard disk, System", "A: floppy drive, <no media>"); a place without a
// letter by its label.
std::string DriveButtonHint(const TDrive& drive);

// The pseudo drives of devices without a letter (the shell's portable devices), which the window adds
// to the drives it lists; `upperCase` is the setting for drive letters. Start-up sets it where the
// system has such devices; unset, there are none.
using TPortableDevicesLister = std::function<std::vector<std::unique_ptr<TDrive>>(bool upperCase)>;
void SetPortableDevicesLister(TPortableDevicesLister lister);
const TPortableDevicesLister& PortableDevicesLister();

// The system's drive types (GetDriveType) and storage buses (the storage-device property query).
enum SystemDriveType : uint32_t
{
    kDriveUnknown = 0,
    kDriveNoRootDir = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};
constexpr uint32_t kBusUsb = 7;
constexpr uint32_t kBusSd = 12;
constexpr uint32_t kBusMmc = 13;
constexpr uint32_t kFloppyCharacteristic = 0x4;

class IDriveQueries
{
public:
    virtual ~IDriveQueries() = default;
    virtual uint32_t LogicalDrives() = 0;
    // The remote path remembered under HKCU\Network\<letter>; false when there is none.
    virtual bool RememberedNetworkPath(char letter, std::string& remotePath) = 0;
    virtual uint32_t DriveType(const std::string& root) = 0;
    virtual uint32_t DeviceCharacteristics(char letter) = 0;
    virtual uint32_t BusType(char letter) = 0;
    // False when the volume information cannot be read (no medium).
    virtual bool VolumeLabel(const std::string& root, std::string& label) = 0;
    virtual std::string FileSystemName(const std::string& root) = 0;
    virtual std::string UncPath(const std::string& root) = 0;
    virtual bool IsRemoteSession() = 0;
    // The disk shares of "\\tsclient", as remote names.
    virtual std::vector<std::string> TerminalClientShares() = 0;
};

struct DriveNameOptions
{
    bool uppercaseDriveLetter = false;
    bool showColonAfterDrive = false;
};

std::unique_ptr<TDrivesList> BuildDrivesList(IDriveQueries& queries, const DriveNameOptions& options);

} // namespace drives
