/*
 * Creates hard links, symbolic links and junctions, and reads reparse points back to find where
 * links lead. Symbolic links to folders fall back to a junction when the process lacks the
 * privilege, which is looked up once and then remembered. Reading goes through one helper that
 * fetches the raw reparse data; the kind, the target text and the chain walk are built on it.
 * Failures are passed on through the thread's last error, so handles are closed without disturbing
 * it.
 */
#include "foundation/Links.h"

#include "foundation/FilePrimitives.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <winioctl.h>

#include <vector>

namespace foundation
{
namespace
{

// Missing from the MinGW headers.
constexpr DWORD kErrorDirectoryNotSupported = 336;

// Owns one handle and stores INVALID_HANDLE_VALUE as null, so a single test covers the failure
// value of CreateFileW as well as a null handle.
class HandleGuard
{
public:
    explicit HandleGuard(HANDLE handle) noexcept
        : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle)
    {
    }
    ~HandleGuard()
    {
        // Closing must not change the error that the caller reads afterwards.
        if (m_handle)
        {
            const DWORD error = ::GetLastError();
            ::CloseHandle(m_handle);
            ::SetLastError(error);
        }
    }
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;

    HANDLE Get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != nullptr; }

private:
    HANDLE m_handle;
};

// Looks for the privilege's LUID in the token's list. Only presence counts: the entry's
// attributes, which tell whether it is enabled, are not examined. Any failing call counts as not
// having the privilege.
bool ComputeSymlinkPrivilege() noexcept
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_READ, &token))
        return false;
    HandleGuard guard(token);
    LUID privilege;
    if (!::LookupPrivilegeValueW(nullptr, L"SeCreateSymbolicLinkPrivilege", &privilege))
        return false;
    // The first call has no buffer and is expected to fail; it only reports the size that the
    // second call needs.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    if (size == 0)
        return false;
    std::vector<unsigned char> buffer(size);
    if (!::GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size))
        return false;
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i)
    {
        const LUID& luid = privileges->Privileges[i].Luid;
        if (luid.LowPart == privilege.LowPart && luid.HighPart == privilege.HighPart)
            return true;
    }
    return false;
}

// An empty folder stays empty: a lone backslash would turn a relative name into one at the drive's
// root.
std::wstring WithTrailingDelimiter(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

bool MakeSymbolicLink(const std::wstring& linkName, const std::wstring& target, DWORD flags)
{
    if (!HasSymlinkPrivilege())
    {
        ::SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        return false;
    }
    return ::CreateSymbolicLinkW(linkName.c_str(), target.c_str(), flags) != FALSE;
}

} // namespace

bool HasSymlinkPrivilege() noexcept
{
    // Computed at the first call and kept for the life of the process, so later changes to the
    // token go unnoticed. Initialisation of a local static is thread-safe.
    static const bool s_hasPrivilege = ComputeSymlinkPrivilege();
    return s_hasPrivilege;
}

bool CreateHardLink(const std::string& existingName, const std::string& linkName)
{
    const std::wstring existing = ToLongPathUtf16(existingName);
    const std::wstring link = ToLongPathUtf16(linkName);
    const DWORD attributes = ::GetFileAttributesW(existing.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    {
        ::SetLastError(kErrorDirectoryNotSupported);
        return false;
    }
    // The attributes are those of the name itself, so a symbolic link whose target is gone still
    // counts as taken.
    if (::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
    {
        ::SetLastError(ERROR_FILE_EXISTS);
        return false;
    }
    return ::CreateHardLinkW(link.c_str(), existing.c_str(), nullptr) != FALSE;
}

bool CreateSymbolicLink(const std::string& target, const std::string& linkName, int32_t targetAttributes)
{
    const std::wstring wideTarget = detail::WideFromUtf8(target);
    const std::wstring link = ToLongPathUtf16(linkName);
    // The full form serves only to look up the attributes and to fill a junction. Symbolic links
    // store the target as given, which keeps relative ones relative.
    std::wstring fullTarget = wideTarget;
    if (!(wideTarget.size() > 1 && (wideTarget[1] == L':' || wideTarget[1] == L'\\')))
    {
        // With the parent C:\a\b and the target ..\x, the joined C:\a\b\..\x becomes C:\a\x.
        const std::wstring joined = WithTrailingDelimiter(detail::WideFromUtf8(ParentFolderOf(linkName))) + wideTarget;
        std::wstring full(32767, L'\0');
        const DWORD length = ::GetFullPathNameW(joined.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        // On success the length excludes the terminator; a buffer that is too small yields the
        // needed size instead, and failure yields 0. In both of those cases the target stays as
        // given.
        if (length > 0 && length < full.size())
        {
            full.resize(length);
            fullTarget = full;
        }
    }
    DWORD attributes = static_cast<DWORD>(targetAttributes);
    if (targetAttributes == -1)
        attributes = FileGetAttr(detail::Utf8FromWide(fullTarget));
    // A missing target is refused here unless the caller supplied attributes, which are then
    // trusted without a lookup.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return MakeSymbolicLink(link, wideTarget, 0);
    // Junctions cannot lead to network folders ("\\server\share", or "\\" inside the path).
    if (HasSymlinkPrivilege() || fullTarget.find(L"\\\\") != std::wstring::npos)
        return MakeSymbolicLink(link, wideTarget, SYMBOLIC_LINK_FLAG_DIRECTORY);
    // Reached only for a folder target without the privilege. A junction stores a full path, hence
    // fullTarget and not the text as given.
    return CreateJunction(ToLongPathUtf16(detail::Utf8FromWide(fullTarget)), link);
}

// Makes an empty folder, then turns it into a junction by attaching reparse data. CreateDirectoryW
// fails on an existing name, so the cleanup below can only remove the folder made here.
bool CreateJunction(const std::wstring& target, const std::wstring& linkName)
{
    if (!::CreateDirectoryW(linkName.c_str(), nullptr))
        return false;
    // The error is carried out of the inner block because the handle, opened without sharing, must
    // be closed before the folder can be removed.
    DWORD error = ERROR_SUCCESS;
    {
        // Backup semantics are required to open a folder at all.
        HandleGuard folder(::CreateFileW(linkName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!folder)
            error = ::GetLastError();
        else
        {
            const std::vector<uint8_t> buffer = BuildJunctionBuffer(
                std::u16string_view(reinterpret_cast<const char16_t*>(target.data()), target.size()));
            DWORD returned = 0;
            if (buffer.empty())
                error = ERROR_FILENAME_EXCED_RANGE;
            else if (!::DeviceIoControl(folder.Get(), FSCTL_SET_REPARSE_POINT, const_cast<uint8_t*>(buffer.data()),
                                        static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr))
                error = ::GetLastError();
        }
    }
    if (error == ERROR_SUCCESS)
        return true;
    // A junction that cannot be completed leaves no empty folder behind.
    ::RemoveDirectoryW(linkName.c_str());
    ::SetLastError(error);
    return false;
}

namespace
{

// The reparse data of a file or folder; false with the system's error when there is none.
bool ReadReparseBuffer(const std::wstring& path, std::vector<uint8_t>& buffer)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // Opens the link itself; without this flag the system would follow it and open the target.
    DWORD flags = FILE_FLAG_OPEN_REPARSE_POINT;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        flags |= FILE_FLAG_BACKUP_SEMANTICS;
    buffer.assign(32768, 0);
    DWORD returned = 0;
    // No access rights are requested, as querying reparse data needs none; this also works on
    // files the user may not read.
    HandleGuard file(
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!file)
        return false;
    if (!::DeviceIoControl(file.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                           static_cast<DWORD>(buffer.size()), &returned, nullptr))
        return false;
    // Cut to the bytes actually returned, so that the parsers' size checks see real data and not
    // the zero padding.
    buffer.resize(returned);
    return true;
}

} // namespace

ReparseKind ReadReparseKind(const std::string& path)
{
    std::vector<uint8_t> buffer;
    if (!ReadReparseBuffer(ToLongPathUtf16(path), buffer))
        return ReparseKind::Damaged;
    return ClassifyReparseBuffer(buffer.data(), buffer.size());
}

// The target is cleared first, so it is empty after any failure.
bool ReadReparseTarget(const std::wstring& path, std::wstring& target)
{
    target.clear();
    std::vector<uint8_t> buffer;
    if (!ReadReparseBuffer(path, buffer))
        return false;
    ReparseTarget parsed;
    if (!ParseReparseBuffer(buffer.data(), buffer.size(), parsed))
    {
        ::SetLastError(ERROR_INVALID_REPARSE_DATA);
        return false;
    }
    std::u16string name = parsed.name;
    // WSL links carry their name in UTF-8, unlike the UTF-16 name used for the other tags.
    if (parsed.tag == kReparseTagWslSymlink)
    {
        const std::wstring wide = detail::WideFromUtf8(parsed.utf8Name);
        name.assign(wide.begin(), wide.end());
    }
    const std::u16string stripped = StripNtPrefix(name);
    target.assign(stripped.begin(), stripped.end());
    return true;
}

// An empty answer covers a name that is no link as well as one that cannot be read.
std::string ReadLinkTarget(const std::string& linkName)
{
    std::wstring target;
    if (!ReadReparseTarget(ToLongPathUtf16(linkName), target))
        return {};
    return detail::Utf8FromWide(target);
}

std::string ResolveLinkChain(const std::string& path)
{
    // The system itself follows no more than 63 links in one name.
    constexpr size_t kMaximumLinks = 63;
    std::vector<std::string> visited;
    std::string name = path;
    // Each pass reads one link and returns as soon as its target is no further link. A starting
    // path that is not a link gives an empty result at the first read.
    while (visited.size() <= kMaximumLinks)
    {
        std::string target = ReadLinkTarget(name);
        if (target.empty())
            return {};
        // Relative targets count from the folder of the link just read, which changes along the
        // chain.
        if (ClassifyPath(target) != PathKind::Absolute)
            target = MakeAbsolutePath(ParentFolderOf(name), target);
        // Only targets are remembered, not the starting path. For a to b to a, the passes record
        // b, then a, and the third finds b again and stops.
        for (const std::string& seen : visited)
            if (FileNamesEqual(seen, target))
                return {};
        const uint32_t attributes = FileGetAttr(target);
        if (attributes == kInvalidFileAttributes)
            return {};
        // A cloud placeholder or a deduplicated file at the end of the chain is that file.
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 || ReadReparseKind(target) == ReparseKind::PlainFile)
            return target;
        visited.push_back(target);
        name = target;
    }
    return {};
}

// Gives -1 when the path is no link or its chain does not resolve, never the path's own
// attributes.
int32_t LinkTargetAttr(const std::string& path)
{
    const std::string target = ResolveLinkChain(path);
    return target.empty() ? -1 : static_cast<int32_t>(FileGetAttr(target));
}

} // namespace foundation
