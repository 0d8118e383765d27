/*
 * Carries the metadata of one file over to another in separate steps: attributes, compression,
 * times and security. FileCopyAttr reads the source once, runs the requested steps in a fixed
 * order and collects the bits of those that failed, so one failure does not stop the rest. The
 * compression and security steps can also be called on their own and report through their result
 * and the last error. The security step runs under a thread token with extra privileges, which is
 * put back when the step ends.
 */
#include "foundation/FileCopyAttr.h"

#include "foundation/FilePrimitives.h"
#include "foundation/SystemHandles.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <aclapi.h>
#include <winioctl.h>

namespace foundation
{

namespace
{

// The high half is widened before the shift; shifting the 32-bit value itself by 32 would be
// undefined.
uint64_t ToUint64(const FILETIME& time) noexcept
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Enables privileges for the calling thread only, through an impersonation copy of its token, until it
// goes out of scope. A privilege the account does not hold simply stays off: callers ask Has().
class ThreadPrivileges
{
public:
    // Has(i) answers for names[i]; names past kMaxPrivileges are ignored. On any early return the
    // thread keeps its token and Has() is false throughout, so callers need no separate error
    // check.
    ThreadPrivileges(const wchar_t* const* names, size_t count)
    {
        HANDLE current = nullptr;
        // TRUE opens the token with the rights of the process, as the account the thread
        // impersonates may not be allowed to open it.
        if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_IMPERSONATE, TRUE, &current))
        {
            // Having no thread token is the usual case, and the process token is then the base.
            // Any other error gives up.
            if (::GetLastError() != ERROR_NO_TOKEN ||
                !::OpenProcessToken(::GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &current))
                return;
        }
        else
        {
            // The original handle is kept for the destructor; a second handle serves the
            // duplication below and is closed with `base`.
            m_previous.reset(current);
            HANDLE again = nullptr;
            if (!::DuplicateHandle(::GetCurrentProcess(), current, ::GetCurrentProcess(), &again, 0, FALSE,
                                   DUPLICATE_SAME_ACCESS))
                return;
            current = again;
        }
        const UniqueHandle base(current);
        HANDLE token = nullptr;
        // The process token is a primary token, which a thread cannot wear; the duplicate is an
        // impersonation token. Adjusting the duplicate leaves the process's own privileges as they
        // were.
        if (!::DuplicateTokenEx(base.get(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY | TOKEN_IMPERSONATE, nullptr,
                                SecurityImpersonation, TokenImpersonation, &token))
            return;
        const UniqueHandle impersonation(token);
        // The privileges are enabled one by one, because AdjustTokenPrivileges succeeds even when
        // the account lacks one and tells so only through the last error. One call for all would
        // not show which is missing.
        for (size_t i = 0; i < count && i < kMaxPrivileges; ++i)
        {
            TOKEN_PRIVILEGES privileges{};
            privileges.PrivilegeCount = 1;
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            if (::LookupPrivilegeValueW(nullptr, names[i], &privileges.Privileges[0].Luid) &&
                ::AdjustTokenPrivileges(impersonation.get(), FALSE, &privileges, 0, nullptr, nullptr))
                m_held[i] = ::GetLastError() != ERROR_NOT_ALL_ASSIGNED;
        }
        if (!::SetThreadToken(nullptr, impersonation.get()))
        {
            // The privileges were enabled only in a token the thread does not wear, so none of
            // them counts.
            m_held = {};
            return;
        }
        m_impersonating = true;
    }

    ~ThreadPrivileges()
    {
        if (!m_impersonating)
            return;
        // Callers read the last error after this object is gone, so restoring the token must not
        // disturb it. A null previous token ends the impersonation.
        LastErrorKeeper keep;
        ::SetThreadToken(nullptr, m_previous.get());
    }

    ThreadPrivileges(const ThreadPrivileges&) = delete;
    ThreadPrivileges& operator=(const ThreadPrivileges&) = delete;

    bool Has(size_t index) const noexcept { return index < kMaxPrivileges && m_held[index]; }

private:
    static constexpr size_t kMaxPrivileges = 4;
    UniqueHandle m_previous; // the token the thread impersonated before, if any
    std::array<bool, kMaxPrivileges> m_held{};
    bool m_impersonating = false;
};

// Frees the security descriptor on the way out of CopySecurity, after the error for the caller has
// been set.
struct LocalFreer
{
    void operator()(void* memory) const noexcept
    {
        LastErrorKeeper keep;
        ::LocalFree(memory);
    }
};

} // namespace

// Only ever turns compression on. A source that cannot be read or is not compressed counts as
// success and leaves the target alone.
bool CopyCompressionState(std::string_view source, std::string_view target)
{
    const uint32_t sourceAttributes = FileGetAttr(source);
    if (sourceAttributes == kInvalidFileAttributes || (sourceAttributes & kAttrCompressed) == 0)
        return true;
    const uint32_t targetAttributes = FileGetAttr(target);
    // Compression and encryption exclude each other on NTFS, so an encrypted target stays as it
    // is.
    if (targetAttributes != kInvalidFileAttributes && (targetAttributes & (kAttrCompressed | kAttrEncrypted)) != 0)
        return true;

    const std::wstring targetPath = ToLongPathUtf16(target);
    std::wstring volume(32767, L'\0');
    DWORD volumeFlags = 0;
    // GetVolumePathNameW gives the root with the trailing backslash that GetVolumeInformationW
    // needs. When either query fails the volume is not ruled out, and the compression is
    // attempted.
    if (::GetVolumePathNameW(targetPath.c_str(), volume.data(), static_cast<DWORD>(volume.size())) &&
        ::GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0) &&
        (volumeFlags & FILE_FILE_COMPRESSION) == 0)
        return true;

    // CreateFileW opens a folder only with backup semantics.
    const DWORD flags = (sourceAttributes & kAttrDirectory) != 0 ? FILE_FLAG_BACKUP_SEMANTICS : 0;
    const UniqueHandle handle = AdoptFileHandle(
        ::CreateFileW(targetPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr));
    if (handle == nullptr)
        return true; // nothing changed; a target we can't open is not counted as a failure
    USHORT format = COMPRESSION_FORMAT_DEFAULT;
    DWORD returned = 0;
    return ::DeviceIoControl(handle.get(), FSCTL_SET_COMPRESSION, &format, sizeof format, nullptr, 0, &returned,
                             nullptr);
}

bool CopySecurity(std::string_view source, std::string_view target)
{
    static const wchar_t* const kPrivileges[] = {SE_BACKUP_NAME, SE_RESTORE_NAME, SE_SECURITY_NAME};
    // The index of SE_SECURITY_NAME in the list above; the two must change together.
    constexpr size_t kSecurityPrivilege = 2;
    const ThreadPrivileges privileges(kPrivileges, std::size(kPrivileges));

    // Reading the SACL needs the security privilege: without it, asking for the SACL would fail the
    // whole copy, so a standard user copies owner, group and DACL.
    const bool withSacl = privileges.Has(kSecurityPrivilege);
    SECURITY_INFORMATION request = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    if (withSacl)
        request |= SACL_SECURITY_INFORMATION;

    std::wstring sourcePath = detail::WideFromUtf8(source);
    std::wstring targetPath = detail::WideFromUtf8(target);
    PSID owner = nullptr, group = nullptr;
    PACL dacl = nullptr, sacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Owner, group and the lists point into the descriptor, so it must live until they are
    // written. The function returns its error instead of setting the last error, hence the
    // SetLastError below.
    const DWORD readError = ::GetNamedSecurityInfoW(sourcePath.c_str(), SE_FILE_OBJECT, request, &owner, &group, &dacl,
                                                    withSacl ? &sacl : nullptr, &descriptor);
    if (readError != ERROR_SUCCESS)
    {
        ::SetLastError(readError);
        return false;
    }
    const std::unique_ptr<void, LocalFreer> freeDescriptor(descriptor);

    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!::GetSecurityDescriptorControl(descriptor, &control, &revision))
        return false;
    // Whether a list is shielded from inheritance is kept in the control word, not in the list. It
    // has to be requested explicitly: a source with a protected DACL gives a protected target, any
    // other lets the target inherit from its own folder.
    request |= (control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                  : UNPROTECTED_DACL_SECURITY_INFORMATION;
    if (withSacl)
        request |= (control & SE_SACL_PROTECTED) != 0 ? PROTECTED_SACL_SECURITY_INFORMATION
                                                      : UNPROTECTED_SACL_SECURITY_INFORMATION;
    // The same request word serves reading and writing, so only the parts that were read are set.
    // The path goes in through data() because the parameter is not const.
    const DWORD writeError =
        ::SetNamedSecurityInfoW(targetPath.data(), SE_FILE_OBJECT, request, owner, group, dacl, sacl);
    if (writeError != ERROR_SUCCESS)
    {
        ::SetLastError(writeError);
        return false;
    }
    return true;
}

TAttrCopyOptions FileCopyAttr(std::string_view source, std::string_view target, TAttrCopyOptions options,
                              TAttrCopyErrors* errors)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(ToLongPathUtf16(source).c_str(), GetFileExInfoStandard, &data))
    {
        const DWORD error = ::GetLastError();
        if (errors != nullptr)
        {
            // Every requested bit that has a slot gets the same error; slots of bits not asked for
            // keep what the caller put there.
            for (size_t bit = 0; bit < kAttrCopyErrorCount; ++bit)
            {
                if ((options & (1u << bit)) != 0)
                    (*errors)[bit] = error;
            }
        }
        return options;
    }

    TAttrCopyOptions failed = 0;
    // Must directly follow the failed call, since it reads the last error. The index is the slot
    // that belongs to the bit.
    const auto fail = [&](TAttrCopyOption bit, size_t index)
    {
        failed |= bit;
        if (errors != nullptr)
            (*errors)[index] = ::GetLastError();
    };

    uint32_t attributes = data.dwFileAttributes;
    if ((options & (acoAttributes | acoAttributesArchive)) != 0)
    {
        // When only the archive variant is asked for, files get the archive bit on top. A
        // read-only source (0x01) gives 0x21, or 0x20 with acoClearReadOnly.
        if ((options & acoAttributes) == 0 && (attributes & kAttrDirectory) == 0)
            attributes |= kAttrArchive;
        if ((options & acoClearReadOnly) != 0)
            attributes &= ~kAttrReadOnly;
        if (!FileSetAttr(target, attributes))
            fail(acoAttributes, 0);
    }

    // Tests the source's attributes, which still carry the reparse bit whatever was changed above.
    if ((attributes & kAttrReparsePoint) == 0)
    {
        if ((options & acoExtAttributes) != 0 && !CopyCompressionState(source, target))
            fail(acoExtAttributes, 4);
        if ((options & (acoDateTime | acoModTimeOnly)) != 0)
        {
            // acoDateTime wins when both bits are set. A zero tells FileSetTime to leave that time
            // alone, so acoModTimeOnly changes just the modification time.
            const bool all = (options & acoDateTime) != 0;
            if (!FileSetTime(target, ToUint64(data.ftLastWriteTime), all ? ToUint64(data.ftCreationTime) : 0,
                             all ? ToUint64(data.ftLastAccessTime) : 0))
                fail(acoDateTime, 1);
        }
    }

    // Permissions come last, since a copied DACL may deny the access that the steps before it
    // need.
    if ((options & acoPermissions) != 0 && !CopySecurity(source, target))
        fail(acoPermissions, 3);
    return failed;
}

} // namespace foundation
