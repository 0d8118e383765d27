// The program's file primitives: every file-system call takes a UTF-8 name, reaches the system as a
// long UTF-16 path and reports failure by its result, leaving the cause as the thread's last error
// (GetLastError) for the caller to read. Also the program's own current directory.
#pragma once

#include "foundation/FileTypes.h"
#include "foundation/PathUtils.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

// The system's names for these are macros; ours take UTF-8 and are always called qualified.
#undef DeleteFile
#undef CreateDirectory
#undef RemoveDirectory

namespace foundation
{

// The file time of FileAge when nothing is found.
constexpr uint64_t kNoFileAge = UINT64_MAX;

std::wstring ToLongPathUtf16(std::string_view path);

// Opens an existing file; INVALID_HANDLE_VALUE on failure. With kOpenKeepAccessTime reading leaves the
// last-access time alone; when that right is refused, the file is opened without it.
HANDLE FileOpen(std::string_view name, uint32_t mode);
// Creates or truncates a file for reading and writing; `rights` are POSIX permission bits, ignored here.
HANDLE FileCreate(std::string_view name, uint32_t mode, uint32_t rights = 0666);
bool FileTruncate(HANDLE handle, int64_t size);
// Whether the path opens with the access and sharing of the mode; 0 means read, share everything.
bool FileAccessible(std::string_view name, uint16_t mode);

bool FileExists(std::string_view name);
bool DirectoryExists(std::string_view name);
bool FileOrDirExists(std::string_view name);
// kInvalidFileAttributes when missing.
uint32_t FileGetAttr(std::string_view name);
bool FileGetAttrEx(std::string_view name, TFileAttributeDataEx& data);
bool FileSetAttr(std::string_view name, uint32_t attributes);
// Sets READONLY, or clears READONLY, HIDDEN and SYSTEM together.
bool FileSetReadOnly(std::string_view name, bool readOnly);

// Last-write time from the folder entry; kNoFileAge when nothing is found.
uint64_t FileAge(std::string_view name);
bool FileGetTimes(std::string_view name, uint64_t& modification, uint64_t& creation, uint64_t& lastAccess);
// 0 when the time can't be read.
uint64_t FileGetModTime(std::string_view name);
// A time given as 0 is left unchanged. Folders are set too.
bool FileSetTime(std::string_view name, uint64_t modification, uint64_t creation, uint64_t lastAccess);

// From the folder entry; 0 for a folder and when nothing is found.
int64_t GetFileSizeByName(std::string_view name);
// -1 when the size can't be read.
int64_t GetFileSizeByHandle(HANDLE handle);
bool FileHandleHasRhsAttr(HANDLE handle);

// A missing file (ERROR_FILE_NOT_FOUND) counts as deleted.
bool DeleteFile(std::string_view name);
// Replaces an existing target. A change of letter case only on FAT32 and exFAT goes through a temporary
// name, which those file systems need, and the old name is restored when the second step fails.
bool RenameFile(std::string_view oldName, std::string_view newName);
// One level only.
bool CreateDirectory(std::string_view name);
// A missing folder (ERROR_FILE_NOT_FOUND) counts as removed.
bool RemoveDirectory(std::string_view name);

// The program's own current directory, kept apart from the process's so that no folder stays locked;
// until SetCurrentDir accepts a path, the process's current directory.
std::string GetCurrentDir();
// Accepts a folder that can be listed, and any network path unchecked.
bool SetCurrentDir(std::string_view path);

bool IsSameFile(std::string_view a, std::string_view b);
// Whether both paths lie on the volume of the same drive (a volume mounted in a folder of C: is on C:).
bool IsSameVolume(std::string_view a, std::string_view b);
// A name that no file or folder has yet: beside `pathOrName` (its name part, cut to 48 code points,
// then '~' and a number), or in the system temporary folder when that is empty. Empty after 99 tries.
std::string MakeTempFileName(std::string_view pathOrName, std::string_view ext);
// A name of that form beside `pathOrName` (not empty) without looking whether it is free: for a file
// created so that it fails where the name is taken (under Wine each look at a missing name in a large
// folder reads the folder).
std::string MakeUncheckedTempFileName(std::string_view pathOrName, std::string_view ext);
// The NT path of an open handle ("\Device\HarddiskVolume3\folder\file"); empty on failure.
std::wstring GetFinalPathOfHandle(HANDLE handle);
// The file-system name of the path's drive ("NTFS", "FAT32"); empty on failure.
std::string GetVolumeFileSystemOfPath(std::string_view path);
std::string DeepestExistingDir(std::string_view path);

struct TFileMappingRec
{
    HANDLE fileHandle = INVALID_HANDLE_VALUE;
    int64_t fileSize = 0;
    HANDLE mappingHandle = nullptr;
    const void* view = nullptr;
};

// Maps a whole non-empty file for reading; on failure everything is released.
bool MapFileReadOnly(std::string_view name, TFileMappingRec& mapping);
void ReleaseFileMapping(TFileMappingRec& mapping);

// The system copy routine and the attributes that the copy engine sets on its targets.
using TFileCopyProgress = bool (*)(int64_t totalBytes, int64_t doneBytes, void* data);
using TFileCopyFunc = bool (*)(std::string_view source, std::string_view target, uint32_t options,
                               TFileCopyProgress progress, void* data);
extern TFileCopyFunc SystemFileCopyHook;
extern TAttrCopyOptions SystemCopyAttrOptions;

} // namespace foundation
