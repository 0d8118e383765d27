// Drives, volumes and per-file information that the plain attribute call doesn't give: readiness,
// labels, the tray of an optical drive, unlocking an encrypted volume, device characteristics and bus
// type, volume GUID names, file-system names, size on disk, change time, owner, type name, short name
// and the UNC form. The decisions are pure here; DrivesWin.cpp makes the system calls. Several calls
// take plain paths without the long-path prefix, because the shell and network functions refuse it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#ifdef _WIN32
// The system's names for two of these are macros; ours take UTF-8 and win wherever this header is seen.
#include <windows.h>
#undef GetCompressedFileSize
#undef SetVolumeLabel
#endif

namespace foundation
{

// --- Pure decisions ---------------------------------------------------------------------------------

// The shell's display name cut before its first '(' when that stands after the first character, with
// the blank before it ("Local Disk (C:)" gives "Local Disk").
std::string LabelFromDisplayName(std::string_view displayName);
// From the first '{' to the first '}' after it, inclusive; empty when either is missing.
std::wstring ExtractBracedGuid(std::wstring_view text);
// The failures of GetDiskFreeSpaceEx that mean "locked by drive encryption".
bool IsLockedByDriveEncryption(uint32_t error) noexcept;
// "domain\account", or the account alone when the domain is empty.
std::string AccountText(std::string_view domain, std::string_view account);
// The server of "\\server\share\...", empty for other paths.
std::string ServerOfUncPath(std::string_view path);

struct LabelWaitLimits
{
    std::chrono::milliseconds timeLimit{10000};
    std::chrono::milliseconds pause{250};
};

// Waits while the display name still equals the noted one (its leading blanks and control characters
// removed), pausing between polls, until the time limit: a new medium may well show the same name.
// Returns whether the name changed.
bool WaitWhileDisplayNameUnchanged(std::string_view noted, const std::function<std::string()>& displayName,
                                   const std::function<std::chrono::milliseconds()>& now,
                                   const std::function<void(std::chrono::milliseconds)>& sleep,
                                   const LabelWaitLimits& limits = {});

// --- System services --------------------------------------------------------------------------------

// Waits for a process or thread handle on the main thread while dispatching every message it takes, so
// that windows stay responsive and no input is lost; a WM_QUIT is posted again for the message loop and
// ends the taking of messages. False when `cancel` asked to stop (polled every 100 ms) or the wait failed.
bool WaitForObjectDispatching(void* handle, const std::function<bool()>& cancel);
// Lets the time pass while dispatching messages by the same rules.
void PauseDispatching(std::chrono::milliseconds pause);

bool IsDriveReady(const std::string& root);
std::string GetVolumeLabel(const std::string& root, bool fromVolumeInformation);
bool SetVolumeLabel(const std::string& root, const std::string& label);
// Only when the volume has a label; bounded by `limits`, dispatching messages between the polls.
void WaitForVolumeLabelChange(const std::string& root, const std::string& notedName,
                              const LabelWaitLimits& limits = {});
void CloseDriveTray(const std::string& path);
// Asks the system to unlock a volume that drive encryption keeps locked; does nothing for others.
void UnlockEncryptedVolume(const std::string& path);
uint32_t GetDriveCharacteristics(char driveLetter);
uint32_t GetDriveBusType(char driveLetter);
std::wstring GetVolumeGuidName(std::wstring root);
std::string GetFileSystemName(const std::string& root);
uint64_t GetCompressedFileSize(const std::string& name);
bool GetFileChangeTime(const std::string& name, uint64_t& fileTime);
bool GetFileOwner(const std::string& name, std::string& owner, std::string& group);
std::string GetFileTypeName(const std::string& name);
std::string ExpandToUncPath(const std::string& path);
bool GetShortFileName(const std::string& name, std::string& shortName);
std::string GetNetworkErrorText(uint32_t errorCode);

} // namespace foundation
