#include "foundation/SafeSave.h"

#include "foundation/Environment.h"
#include "foundation/FileCopyAttr.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/SystemText.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <algorithm>
#include <mutex>

namespace foundation
{
namespace
{

std::mutex s_faultLock;
std::function<bool(SafeSaveStep)> s_fault;

bool Faulted(SafeSaveStep step)
{
    std::lock_guard lock(s_faultLock);
    return s_fault && s_fault(step);
}

// The attributes that say how the user wants the file treated; they come over to the new file.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

} // namespace

void SetSafeSaveFault(std::function<bool(SafeSaveStep)> fault)
{
    std::lock_guard lock(s_faultLock);
    s_fault = std::move(fault);
}

void WriteFileFlushed(const std::string& fileName, std::string_view bytes)
{
    HANDLE file = ::CreateFileW(ToLongPathUtf16(fileName).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw rtl::EFCreateError("Unable to create file \"" + fileName + "\": " + GetSystemErrorText(::GetLastError()));
    DWORD error = ERROR_SUCCESS;
    while (!bytes.empty() && error == ERROR_SUCCESS)
    {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            error = ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    if (error == ERROR_SUCCESS && !::FlushFileBuffers(file))
        error = ::GetLastError();
    if (!::CloseHandle(file) && error == ERROR_SUCCESS)
        error = ::GetLastError();
    if (error != ERROR_SUCCESS)
        throw rtl::EWriteError(GetSystemErrorText(error));
}

std::string ReadWholeFile(const std::string& fileName, FileSharing sharing)
{
    const DWORD share =
        sharing == FileSharing::DenyWrite ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = ::CreateFileW(ToLongPathUtf16(fileName).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw rtl::EFOpenError(GetSystemErrorText(::GetLastError()));
    std::string bytes;
    LARGE_INTEGER size{};
    DWORD error = ERROR_SUCCESS;
    if (!::GetFileSizeEx(file, &size))
        error = ::GetLastError();
    else if (size.QuadPart > 0x7FFFFFFF)
        error = ERROR_FILE_TOO_LARGE;
    else
    {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (done < bytes.size())
        {
            DWORD read = 0;
            if (!::ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr))
            {
                error = ::GetLastError();
                break;
            }
            if (read == 0)
                break;
            done += read;
        }
        bytes.resize(done);
    }
    ::CloseHandle(file);
    if (error != ERROR_SUCCESS)
        throw rtl::EReadError(GetSystemErrorText(error));
    return bytes;
}

SafeSaveResult SafeSaveFile(const std::string& fileName, std::string_view bytes) noexcept
{
    if (fileName.empty())
        return {SafeSaveStatus::NoFileName, {}};
    std::string temporary;
    try
    {
        const uint32_t attributes = FileGetAttr(fileName);
        const bool exists = attributes != kInvalidFileAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        // Through a symbolic link the link's final target is replaced and the link stays. Other reparse
        // points (a cloud placeholder, a deduplicated file) are the file itself.
        std::string target = fileName;
        if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            ReadReparseKind(fileName) != ReparseKind::PlainFile)
        {
            target = ResolveLinkChain(fileName);
            if (target.empty())
                return {SafeSaveStatus::BrokenLink, "The link leads to no file"};
        }
        const uint32_t targetAttributes = exists ? FileGetAttr(target) : kInvalidFileAttributes;
        // A read-only file is the user's way to keep settings fixed. The system refuses to open it
        // for writing anyway; the explicit test also holds where rights would override the flag.
        if (targetAttributes != kInvalidFileAttributes && (targetAttributes & FILE_ATTRIBUTE_READONLY))
            return {SafeSaveStatus::NotWritable, GetSystemErrorText(ERROR_ACCESS_DENIED)};
        if (exists && !FileAccessible(target, kOpenWrite | kShareRead))
            return {SafeSaveStatus::NotWritable, GetSystemErrorText(::GetLastError())};

        temporary = MakeTempFileName(target, "tmp");
        if (temporary.empty())
            return {SafeSaveStatus::WriteFailed, "No free temporary name beside " + target};
        if (Faulted(SafeSaveStep::WriteTemporary))
            throw rtl::EWriteError(GetSystemErrorText(ERROR_DISK_FULL));
        WriteFileFlushed(temporary, bytes);
        if (exists)
        {
            // Failures here are ignored: the new file is still better than none.
            FileCopyAttr(target, temporary, acoOwnerGroup | acoPermissions);
            if (targetAttributes != kInvalidFileAttributes && (targetAttributes & kKeptAttributes))
                FileSetAttr(temporary, targetAttributes & kKeptAttributes);
        }
        if (Faulted(SafeSaveStep::Rename) || !RenameFile(temporary, target))
        {
            const std::string message = GetSystemErrorText(::GetLastError());
            DeleteFile(temporary);
            return {SafeSaveStatus::RenameFailed, message};
        }
        return {SafeSaveStatus::Saved, {}};
    }
    catch (const std::exception& e)
    {
        if (!temporary.empty())
            DeleteFile(temporary);
        return {SafeSaveStatus::WriteFailed, e.what()};
    }
    catch (...)
    {
        if (!temporary.empty())
            DeleteFile(temporary);
        return {SafeSaveStatus::WriteFailed, "Unknown error"};
    }
}

} // namespace foundation
