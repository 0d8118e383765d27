// The file-system calls of the copy engine and the tree builder, in one table: the elevation-aware
// wrappers, which tests replace to put faults in (a failed rename, a damaged write).
#pragma once

#include "foundation/DirectoryEnumeration.h"
#include "foundation/FileCopyAttr.h"
#include "foundation/FilePrimitives.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace filesources
{

struct TFileSystemCalls
{
    uint32_t (*FileGetAttr)(std::string_view name, bool followLink);
    bool (*FileGetAttrEx)(std::string_view name, foundation::TFileAttributeDataEx& data);
    bool (*FileSetReadOnly)(std::string_view name, bool readOnly);
    bool (*FileSetTime)(std::string_view name, uint64_t modification, uint64_t creation, uint64_t lastAccess);
    foundation::TAttrCopyOptions (*FileCopyAttr)(std::string_view source, std::string_view target,
                                                 foundation::TAttrCopyOptions options);
    HANDLE (*FileOpen)(std::string_view name, uint32_t mode);
    HANDLE (*FileCreate)(std::string_view name, uint32_t mode);
    // Reads up to `size` bytes at the handle's position; false with the last error on failure.
    bool (*FileRead)(HANDLE handle, void* buffer, uint32_t size, uint32_t& read);
    // Writes up to `size` bytes at the handle's position; false with the last error on failure.
    bool (*FileWrite)(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written);
    foundation::TFileCopyFunc FileCopy; // null: no system copy
    bool (*DeleteFile)(std::string_view name);
    bool (*RemoveDirectory)(std::string_view name);
    // Never replaces: a target that appeared since it was checked fails the rename.
    bool (*RenameFile)(std::string_view oldName, std::string_view newName);
    bool (*CreateDirectory)(std::string_view name);
    bool (*ForceDirectories)(std::string_view name);
    bool (*CreateSymLink)(std::string_view target, std::string_view link, uint32_t attributes);
    uint32_t (*FindFirst)(std::string_view pattern, uint32_t flags, foundation::TSearchRecEx& rec);
    uint32_t (*FindNext)(foundation::TSearchRecEx& rec);
    void (*FindClose)(foundation::TSearchRecEx& rec);
    // Of the wipe, split and combine operations.
    bool (*FileFlush)(HANDLE handle);
    bool (*FileTruncate)(HANDLE handle, int64_t size);
    int64_t (*FileSize)(HANDLE handle); // -1 when unknown
    bool (*FileAccessible)(std::string_view name, uint16_t mode);
    bool (*FileExists)(std::string_view name);

    // The copy engine's volume queries, seeks and the replacing of an overwritten file.
    bool (*QueryDiskSpace)(std::string_view path, int64_t& freeBytes, int64_t& totalBytes);
    // "FAT", "FAT32", "NTFS", ...; empty when the volume does not say.
    std::string (*GetVolumeFileSystem)(std::string_view path);
    // Moves the file position; false with the last error on failure.
    bool (*FileSeek)(HANDLE handle, int64_t offset, uint32_t origin, int64_t& position);
    // The target a link names, as stored; empty when it cannot be read.
    std::string (*ReadLinkTarget)(std::string_view link);
    // A rename over the existing file the user chose to overwrite.
    bool (*RenameFileReplacing)(std::string_view oldName, std::string_view newName);
    // Puts the complete `replacement` in the place of `replaced` by one rename over it: the new file
    // keeps the replacement's attributes and security.
    bool (*ReplaceOverwritten)(std::string_view replaced, std::string_view replacement);
    // Sets aside `size` bytes of the volume for the file without changing its length, so that it can
    // be placed in one piece and a partial file never looks complete; false where the file system
    // keeps nothing aside (Wine).
    bool (*FileReserve)(HANDLE handle, int64_t size);
};

// The table in use. Written only while no operation runs (start-up, tests).
TFileSystemCalls& FileSystemCalls() noexcept;
// The elevation-aware wrappers.
const TFileSystemCalls& DefaultFileSystemCalls() noexcept;

} // namespace filesources
