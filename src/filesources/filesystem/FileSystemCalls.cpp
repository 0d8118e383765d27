#include "filesources/filesystem/FileSystemCalls.h"

#include "foundation/FileCopyEx.h"
#include "foundation/FileProcedures.h"
#include "foundation/Links.h"

#include <string>

namespace filesources
{

namespace
{

uint32_t GetAttr(std::string_view name, bool followLink)
{
    if (followLink)
        return static_cast<uint32_t>(foundation::LinkTargetAttr(std::string(name)));
    return foundation::FileGetAttr(name);
}

foundation::TAttrCopyOptions CopyAttr(std::string_view source, std::string_view target,
                                      foundation::TAttrCopyOptions options)
{
    return foundation::FileCopyAttr(source, target, options);
}

HANDLE Create(std::string_view name, uint32_t mode)
{
    return foundation::FileCreate(name, mode);
}

bool Write(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written)
{
    DWORD done = 0;
    const bool ok = ::WriteFile(handle, buffer, size, &done, nullptr) != 0;
    written = done;
    return ok;
}

bool CreateSymlink(std::string_view target, std::string_view link, uint32_t attributes)
{
    return foundation::CreateSymbolicLink(std::string(target), std::string(link), static_cast<int32_t>(attributes));
}

void Close(foundation::TSearchRecEx& rec)
{
    foundation::FindClose(rec);
}

const TFileSystemCalls s_plain{
    &GetAttr,
    &foundation::FileGetAttrEx,
    &foundation::FileSetReadOnly,
    &foundation::FileSetTime,
    &CopyAttr,
    &foundation::FileOpen,
    &Create,
    &Write,
    &foundation::FileCopyEx,
    &foundation::DeleteFile,
    &foundation::RemoveDirectory,
    &foundation::RenameFile,
    &foundation::CreateDirectory,
    &foundation::ForceDirectories,
    &CreateSymlink,
    &foundation::FindFirst,
    &foundation::FindNext,
    &Close,
};

TFileSystemCalls s_calls = s_plain;

} // namespace

TFileSystemCalls& FileSystemCalls() noexcept
{
    return s_calls;
}

const TFileSystemCalls& PlainFileSystemCalls() noexcept
{
    return s_plain;
}

} // namespace filesources
