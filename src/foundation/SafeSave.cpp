#include "foundation/SafeSave.h"

#include "foundation/DebugLog.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/SystemText.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <type_traits>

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

namespace
{

struct FileCloser
{
    void operator()(HANDLE handle) const noexcept
    {
        // The caller reads the failure's code after the way out.
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        ::SetLastError(error);
    }
};
using UniqueFile = std::unique_ptr<std::remove_pointer_t<HANDLE>, FileCloser>;

UniqueFile OpenFile(const std::string& name, DWORD access, DWORD share, DWORD disposition)
{
    HANDLE file = ::CreateFileW(ToLongPathUtf16(name).c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    return UniqueFile(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// Writes all of `bytes` at the file's current position; the system's error code, or ERROR_SUCCESS.
DWORD WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return ERROR_SUCCESS;
}

bool Rewind(HANDLE file)
{
    LARGE_INTEGER zero{};
    return ::SetFilePointerEx(file, zero, nullptr, FILE_BEGIN) != 0;
}

// Copies every byte of `from` into `to`, both from their start, cuts `to` there and flushes it.
DWORD CopyContents(HANDLE from, HANDLE to)
{
    if (!Rewind(from) || !Rewind(to))
        return ::GetLastError();
    std::string buffer(1u << 20, '\0');
    for (;;)
    {
        DWORD read = 0;
        if (!::ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return ::GetLastError();
        if (read == 0)
            break;
        if (const DWORD error = WriteAll(to, std::string_view(buffer.data(), read)); error != ERROR_SUCCESS)
            return error;
    }
    if (!::SetEndOfFile(to) || !::FlushFileBuffers(to))
        return ::GetLastError();
    return ERROR_SUCCESS;
}

// The name the system reaches through `file`: the final target of every link on the way, under Wine
// the host's links too.
std::string FinalPathOf(HANDLE file)
{
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const DWORD length =
            ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        if (length < path.size())
        {
            path.resize(length);
            std::wstring_view view = path;
            std::wstring plain;
            if (view.starts_with(L"\\\\?\\UNC\\"))
                plain = L"\\\\" + std::wstring(view.substr(8));
            else if (view.starts_with(L"\\\\?\\"))
                plain = view.substr(4);
            else
                plain = view;
            return detail::Utf8FromWide(plain);
        }
        path.assign(length, L'\0');
    }
    return {};
}

SafeSaveResult Failure(SafeSaveStatus status, DWORD error)
{
    return {status, GetSystemErrorText(error)};
}

// The new file under a temporary name, renamed into place: nobody ever sees a part of it.
SafeSaveResult SaveNewFile(const std::string& fileName, std::string_view bytes)
{
    const std::string temporary = MakeTempFileName(fileName, "tmp");
    if (temporary.empty())
        return {SafeSaveStatus::WriteFailed, "No free temporary name beside " + fileName};
    try
    {
        if (Faulted(SafeSaveStep::WriteTemporary))
            throw rtl::EWriteError(GetSystemErrorText(ERROR_DISK_FULL));
        WriteFileFlushed(temporary, bytes);
    }
    catch (const std::exception& e)
    {
        DeleteFile(temporary);
        return {SafeSaveStatus::WriteFailed, e.what()};
    }
    if (Faulted(SafeSaveStep::Replace) || !RenameFile(temporary, fileName))
    {
        const DWORD error = ::GetLastError() ? ::GetLastError() : ERROR_ACCESS_DENIED;
        DeleteFile(temporary);
        return Failure(SafeSaveStatus::RenameFailed, error);
    }
    return {};
}

// An existing file keeps being the same file: a rename of a new one over it would split its hard
// links, drop its streams, give it new security and (under Wine) the host's default mode. So the old
// bytes go to a flushed copy beside it first, then the new ones into the file itself; a write that
// fails puts the old bytes back from the copy.
SafeSaveResult SaveIntoFile(const std::string& target, HANDLE file, std::string_view bytes)
{
    const std::string copyName = MakeTempFileName(target, "bak");
    if (copyName.empty())
        return {SafeSaveStatus::WriteFailed, "No free temporary name beside " + target};
    UniqueFile copy;
    DWORD error = ERROR_SUCCESS;
    if (Faulted(SafeSaveStep::WriteTemporary))
        error = ERROR_DISK_FULL;
    else if (copy = OpenFile(copyName, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW); !copy)
        error = ::GetLastError();
    else
        error = CopyContents(file, copy.get());
    if (error != ERROR_SUCCESS)
    {
        copy.reset();
        DeleteFile(copyName);
        return {SafeSaveStatus::WriteFailed,
                "Cannot keep a copy of the old text beside the file: " + GetSystemErrorText(error)};
    }

    if (!Rewind(file))
        error = ::GetLastError();
    else if (Faulted(SafeSaveStep::Replace))
    {
        // As a full disk would: a part of the new bytes is in, the rest is not.
        WriteAll(file, bytes.substr(0, bytes.size() / 2));
        ::SetEndOfFile(file);
        error = ERROR_DISK_FULL;
    }
    else if (error = WriteAll(file, bytes);
             error == ERROR_SUCCESS && (!::SetEndOfFile(file) || !::FlushFileBuffers(file)))
        error = ::GetLastError();
    if (error == ERROR_SUCCESS)
    {
        copy.reset();
        if (!DeleteFile(copyName))
            LogDebug("Cannot delete the copy ", copyName, ": ", GetSystemErrorText(::GetLastError()));
        return {};
    }

    const DWORD restoreError = Faulted(SafeSaveStep::Restore) ? ERROR_DISK_FULL : CopyContents(copy.get(), file);
    copy.reset();
    if (restoreError != ERROR_SUCCESS)
        return {SafeSaveStatus::RenameFailed, GetSystemErrorText(error) + "\nThe old text is kept in " + copyName};
    DeleteFile(copyName);
    return Failure(SafeSaveStatus::RenameFailed, error);
}

} // namespace

SafeSaveResult SafeSaveFile(const std::string& fileName, std::string_view bytes) noexcept
{
    if (fileName.empty())
        return {SafeSaveStatus::NoFileName, {}};
    try
    {
        const uint32_t attributes = FileGetAttr(fileName);
        if (attributes != kInvalidFileAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return Failure(SafeSaveStatus::NotWritable, ERROR_ACCESS_DENIED);
        if (attributes == kInvalidFileAttributes)
            return SaveNewFile(fileName, bytes);

        // Opening follows every link to the file itself; a name-surrogate link whose chain ends nowhere
        // is refused rather than replaced by a plain file.
        UniqueFile file = OpenFile(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
        if (!file)
        {
            const DWORD error = ::GetLastError();
            if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && ReadReparseKind(fileName) != ReparseKind::PlainFile &&
                ResolveLinkChain(fileName).empty())
                return {SafeSaveStatus::BrokenLink, "The link leads to no file"};
            return Failure(SafeSaveStatus::NotWritable, error);
        }
        std::string target = FinalPathOf(file.get());
        if (target.empty())
            target = fileName;
        // A read-only file is the user's way to keep it fixed; the explicit test also holds where
        // rights would override the flag.
        const uint32_t targetAttributes = target == fileName ? attributes : FileGetAttr(target);
        if (targetAttributes != kInvalidFileAttributes && (targetAttributes & FILE_ATTRIBUTE_READONLY))
            return Failure(SafeSaveStatus::NotWritable, ERROR_ACCESS_DENIED);
        return SaveIntoFile(target, file.get(), bytes);
    }
    catch (const std::exception& e)
    {
        return {SafeSaveStatus::WriteFailed, e.what()};
    }
    catch (...)
    {
        return {SafeSaveStatus::WriteFailed, "Unknown error"};
    }
}

} // namespace foundation
