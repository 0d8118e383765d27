#include "filesources/filesystem/FileSystemCalls.h"

#include "filesources/filesystem/Elevation.h"
#include "foundation/Links.h"
#include "foundation/PathUtils.h"
#include "foundation/RunningPrograms.h"

#include <windows.h>

#include <string>

namespace filesources
{

namespace
{

// The elevation-aware wrappers take whole strings.
uint32_t GetAttr(std::string_view name, bool followLink)
{
    return FileGetAttrUAC(std::string(name), followLink);
}

bool GetAttrEx(std::string_view name, foundation::TFileAttributeDataEx& data)
{
    return FileGetAttrExUAC(std::string(name), data);
}

bool SetReadOnly(std::string_view name, bool readOnly)
{
    return FileSetReadOnlyUAC(std::string(name), readOnly);
}

bool SetTime(std::string_view name, uint64_t modification, uint64_t creation, uint64_t lastAccess)
{
    return FileSetTimeUAC(std::string(name), modification, creation, lastAccess);
}

foundation::TAttrCopyOptions CopyAttr(std::string_view source, std::string_view target,
                                      foundation::TAttrCopyOptions options)
{
    return FileCopyAttrUAC(std::string(source), std::string(target), options);
}

HANDLE Open(std::string_view name, uint32_t mode)
{
    return FileOpenUAC(std::string(name), mode);
}

HANDLE Create(std::string_view name, uint32_t mode)
{
    return FileCreateUAC(std::string(name), mode);
}

bool Read(HANDLE handle, void* buffer, uint32_t size, uint32_t& read)
{
    DWORD done = 0;
    const bool ok = ::ReadFile(handle, buffer, size, &done, nullptr) != 0;
    read = done;
    return ok;
}

bool Write(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written)
{
    DWORD done = 0;
    const bool ok = ::WriteFile(handle, buffer, size, &done, nullptr) != 0;
    written = done;
    return ok;
}

bool Copy(std::string_view source, std::string_view target, uint32_t options, foundation::TFileCopyProgress progress,
          void* data)
{
    return FileCopyUAC(std::string(source), std::string(target), options, progress, data);
}

bool Delete(std::string_view name)
{
    return DeleteFileUAC(std::string(name));
}

bool RemoveDir(std::string_view name)
{
    return RemoveDirectoryUAC(std::string(name));
}

bool Rename(std::string_view oldName, std::string_view newName)
{
    // A change of letter case only names the same file: the plain rename knows the file systems
    // that need a detour for it.
    if (foundation::FileNamesEqual(oldName, newName))
        return RenameFileUAC(std::string(oldName), std::string(newName));
    const std::wstring target = foundation::ToLongPathUtf16(newName);
    if (::MoveFileExW(foundation::ToLongPathUtf16(oldName).c_str(), target.c_str(), 0))
        return true;
    if (!ElevationRequiredForLastError())
        return false;
    // The elevated worker renames over an existing name, so it is asked only while there is none.
    const DWORD error = ::GetLastError();
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
    {
        ::SetLastError(error);
        return false;
    }
    ::SetLastError(error);
    return RenameFileUAC(std::string(oldName), std::string(newName));
}

bool CreateDir(std::string_view name)
{
    return CreateDirectoryUAC(std::string(name));
}

bool ForceDirs(std::string_view name)
{
    return ForceDirectoriesUAC(std::string(name));
}

bool CreateSymlink(std::string_view target, std::string_view link, uint32_t attributes)
{
    return CreateSymbolicLinkUAC(std::string(target), std::string(link), static_cast<int32_t>(attributes));
}

uint32_t First(std::string_view pattern, uint32_t flags, foundation::TSearchRecEx& rec)
{
    return FindFirstUAC(std::string(pattern), flags, rec);
}

uint32_t Next(foundation::TSearchRecEx& rec)
{
    return FindNextUAC(rec);
}

void Close(foundation::TSearchRecEx& rec)
{
    FindCloseUAC(rec);
}

bool Flush(HANDLE handle)
{
    return ::FlushFileBuffers(handle) != 0;
}

bool Truncate(HANDLE handle, int64_t size)
{
    return foundation::FileTruncate(handle, size);
}

int64_t Size(HANDLE handle)
{
    return foundation::GetFileSizeByHandle(handle);
}

bool Accessible(std::string_view name, uint16_t mode)
{
    return foundation::FileAccessible(name, mode);
}

bool Exists(std::string_view name)
{
    return FileExistsUAC(std::string(name));
}

bool DiskSpace(std::string_view path, int64_t& freeBytes, int64_t& totalBytes)
{
    return foundation::QueryDiskSpace(std::string(path), freeBytes, totalBytes);
}

std::string VolumeFileSystem(std::string_view path)
{
    return foundation::GetVolumeFileSystemOfPath(path);
}

bool Seek(HANDLE handle, int64_t offset, uint32_t origin, int64_t& position)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER result{};
    const bool ok = ::SetFilePointerEx(handle, distance, &result, origin) != 0;
    position = ok ? result.QuadPart : -1;
    return ok;
}

bool Replace(std::string_view replaced, std::string_view replacement)
{
    // One rename over the old file: it stays whole until the complete replacement takes its name.
    // ReplaceFileW, which also merges the old file's attributes and security into the new one, took
    // 1.2-1.7 ms a file under Wine against 0.25 ms for the rename; the callers give the new file its
    // attributes themselves, and its security is a fresh file's, inherited from the folder.
    return ::MoveFileExW(foundation::ToLongPathUtf16(replacement).c_str(),
                         foundation::ToLongPathUtf16(replaced).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool Reserve(HANDLE handle, int64_t size)
{
    // The allocation, not the end of file: a longer end would be the length of a partial copy until it
    // is cut, and stay so where it never is (a crash).
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size;
    return ::SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation) != 0;
}

std::string LinkTarget(std::string_view link)
{
    return foundation::ReadLinkTarget(std::string(link));
}

bool RenameReplacing(std::string_view oldName, std::string_view newName)
{
    return RenameFileUAC(std::string(oldName), std::string(newName));
}

const TFileSystemCalls s_default{
    &GetAttr,
    &GetAttrEx,
    &SetReadOnly,
    &SetTime,
    &CopyAttr,
    &Open,
    &Create,
    &Read,
    &Write,
    &Copy,
    &Delete,
    &RemoveDir,
    &Rename,
    &CreateDir,
    &ForceDirs,
    &CreateSymlink,
    &First,
    &Next,
    &Close,
    // Of the wipe, split and combine operations.
    &Flush,
    &Truncate,
    &Size,
    &Accessible,
    &Exists,
    // The engine's volume queries, seeks, links and replacing.
    &DiskSpace,
    &VolumeFileSystem,
    &Seek,
    &LinkTarget,
    &RenameReplacing,
    &Replace,
    &Reserve,
};

TFileSystemCalls s_calls = s_default;

} // namespace

TFileSystemCalls& FileSystemCalls() noexcept
{
    return s_calls;
}

const TFileSystemCalls& DefaultFileSystemCalls() noexcept
{
    return s_default;
}

} // namespace filesources
