// The elevation-aware file calls. Each performs the plain call of the file primitives in this
// process; only when it fails with an error that administrator rights could cure, in a process that
// is not elevated, and the calling thread may ask the elevated worker, it repeats the same call there
// (after the user's or the thread's remembered consent). They return exactly what the plain call
// returns, and the last system error is the plain call's unless the worker answered. Until a worker
// is installed with SetElevatedWorkerProvider they are the plain calls.
#pragma once

#include "filesources/filesystem/ElevationPolicy.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/FileCopyAttr.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileStreamEx.h"
#include "foundation/StringListEx.h"

#include <windows.h>

#include <cstdint>
#include <string>

// <windows.h> maps these names onto its own functions; ours are always called qualified.
#undef CreateHardLink
#undef CreateSymbolicLink

namespace filesources
{

// Marks a search in TSearchRecEx::Flags that the elevated worker serves.
constexpr uint32_t kFindServedByWorker = 0x40000000;

// The calling thread's connection to the elevated worker: the same calls, performed there. Each
// answers like the plain call and leaves the worker's error as the thread's last error; a worker that
// can't be reached answers failure (false, -1, INVALID_HANDLE_VALUE).
class IElevatedWorker
{
public:
    virtual bool FileExists(const std::string& path) = 0;
    virtual bool DirectoryExists(const std::string& path) = 0;
    // followLink: the attributes at the end of the link chain.
    virtual uint32_t FileGetAttr(const std::string& path, bool followLink) = 0;
    virtual bool FileGetAttrEx(const std::string& path, foundation::TFileAttributeDataEx& data) = 0;
    virtual bool FileSetAttr(const std::string& path, uint32_t attributes) = 0;
    virtual bool FileSetTime(const std::string& path, uint64_t modification, uint64_t creation,
                             uint64_t lastAccess) = 0;
    virtual bool FileSetReadOnly(const std::string& path, bool readOnly) = 0;
    // Repeats only the parts in `options` (those that failed here); answers the parts that failed there.
    virtual foundation::TAttrCopyOptions FileCopyAttr(const std::string& source, const std::string& target,
                                                      foundation::TAttrCopyOptions options) = 0;
    // The worker's handle, duplicated into this process.
    virtual HANDLE FileOpen(const std::string& path, uint32_t mode) = 0;
    virtual HANDLE FileCreate(const std::string& path, uint32_t mode) = 0;
    virtual bool FileCopy(const std::string& source, const std::string& target, uint32_t options,
                          foundation::TFileCopyProgress progress, void* data) = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    virtual bool RemoveDirectory(const std::string& path) = 0;
    virtual bool RenameFile(const std::string& oldPath, const std::string& newPath) = 0;
    virtual bool CreateDirectory(const std::string& path) = 0;
    virtual bool CreateHardLink(const std::string& existingName, const std::string& linkName) = 0;
    virtual bool CreateSymbolicLink(const std::string& target, const std::string& linkName,
                                    int32_t targetAttributes) = 0;
    // The search continues in the worker: `rec` carries its state.
    virtual uint32_t FindFirst(const std::string& pattern, uint32_t flags, foundation::TSearchRecEx& rec) = 0;
    virtual uint32_t FindNext(foundation::TSearchRecEx& rec) = 0;
    virtual void FindClose(foundation::TSearchRecEx& rec) = 0;

protected:
    ~IElevatedWorker() = default;
};

// Answers the calling thread's worker connection (started on first use), null when there is none.
using TElevatedWorkerProvider = IElevatedWorker* (*)();
void SetElevatedWorkerProvider(TElevatedWorkerProvider provider) noexcept;

// Tests make the plain calls fail with the answered error for a path (0: perform the call), so that
// the worker's part shows without access lists.
using TPlainCallFault = uint32_t (*)(std::string_view path);
void SetPlainCallFault(TPlainCallFault fault) noexcept;

// Start-up, once, before any wrapper runs: IsElevated from the process token and the user-account
// control settings.
void DetectElevation();

// ElevationRequired for the calling thread's last system error.
bool ElevationRequiredForLastError() noexcept;
// RequestElevation with the last system error's text as the title; keeps the last error.
bool RequestElevation(const TResourceString& operationText, std::string_view path);

bool FileExistsUAC(const std::string& path);
bool DirectoryExistsUAC(const std::string& path);
// kInvalidFileAttributes on failure; followLink: the attributes at the end of the link chain.
uint32_t FileGetAttrUAC(const std::string& path, bool followLink = false);
bool FileGetAttrExUAC(const std::string& path, foundation::TFileAttributeDataEx& data);
bool FileSetAttrUAC(const std::string& path, uint32_t attributes);
bool FileSetTimeUAC(const std::string& path, uint64_t modification, uint64_t creation, uint64_t lastAccess);
bool FileSetReadOnlyUAC(const std::string& path, bool readOnly);
// The parts that failed; `errors`, when given, receives the system error of each (see FileCopyAttr).
foundation::TAttrCopyOptions FileCopyAttrUAC(const std::string& source, const std::string& target,
                                             foundation::TAttrCopyOptions options,
                                             foundation::TAttrCopyErrors* errors = nullptr);
HANDLE FileOpenUAC(const std::string& path, uint32_t mode);
HANDLE FileCreateUAC(const std::string& path, uint32_t mode);
bool FileCopyUAC(const std::string& source, const std::string& target, uint32_t options,
                 foundation::TFileCopyProgress progress, void* data);
bool DeleteFileUAC(const std::string& path);
bool RemoveDirectoryUAC(const std::string& path);
bool RenameFileUAC(const std::string& oldPath, const std::string& newPath);
bool CreateDirectoryUAC(const std::string& path);
bool CreateHardLinkUAC(const std::string& existingName, const std::string& linkName);
bool CreateSymbolicLinkUAC(const std::string& target, const std::string& linkName, int32_t targetAttributes = -1);
// A search that FindFirstUAC hands to the worker stays there: FindNextUAC and FindCloseUAC follow
// kFindServedByWorker.
uint32_t FindFirstUAC(const std::string& pattern, uint32_t flags, foundation::TSearchRecEx& rec);
uint32_t FindNextUAC(foundation::TSearchRecEx& rec);
void FindCloseUAC(foundation::TSearchRecEx& rec);
// Creates every missing folder of the path, outermost first; false at the first that fails, and for
// an empty path.
bool ForceDirectoriesUAC(const std::string& path);

// A file stream opened (mode without create bits) or created through the wrappers. Raises EFOpenError
// or EFCreateError: the message, the quoted name, a line break and the system's text.
class TFileStreamUAC : public foundation::TFileStreamEx
{
public:
    TFileStreamUAC(const std::string& fileName, uint32_t mode);
};

// The whole file through TFileStreamUAC; raises EFOpenError or EReadError.
std::string ReadWholeFileUAC(const std::string& fileName);
// For a folder the user may not write to: a temporary file made through the elevated worker replaces
// the old one there, which keeps its attributes and security. Raises on failure; the old file is then
// untouched.
void SaveFileElevated(const std::string& fileName, std::string_view bytes);

// Loads and saves through TFileStreamUAC. Saving over an existing file rewrites it in place, like
// TStringListEx, so a hidden or read-only-for-others file keeps its attributes and security.
class TStringListUAC : public foundation::TStringListEx
{
public:
    void LoadFromFile(const std::string& fileName) override;
    void SaveToFile(const std::string& fileName) const override;
};

} // namespace filesources
