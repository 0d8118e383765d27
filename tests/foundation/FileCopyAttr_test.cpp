/*
 * Runs FileCopyAttr on a source and a target and checks three things: the option bits it returns
 * for failed steps, the error codes it leaves in the array, and the state of the target
 * afterwards. The fixture gives the two files different times, so a copied time can be told from
 * one left alone. The helpers at the top ask Windows directly for DACLs, privileges and the thread
 * token, independently of the code under test. The permission tests use them to show that the copy
 * leaves the caller's security context as it was, and they skip their last comparison under Wine.
 */
#include "foundation/FileCopyAttr.h"
#include "foundation/FilePrimitives.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

namespace
{

using testing_support::IsWine;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;
namespace fd = foundation;

// Turns the DACL of a file into SDDL text, so that two files can be compared as strings and a
// failed check prints something readable. Errors come back as marker texts in angle brackets. Both
// the descriptor and the text are allocated by the system and have to be released with LocalFree.
std::wstring DaclText(const std::string& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(Wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return L"<unreadable>";
    wchar_t* text = nullptr;
    std::wstring result = L"<unconvertible>";
    if (::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                               &text, nullptr))
    {
        result = text;
        ::LocalFree(text);
    }
    ::LocalFree(descriptor);
    return result;
}

// Whether the named privilege is enabled in the process token.
bool ProcessPrivilegeEnabled(const wchar_t* name)
{
    // Opens the token of the process, not that of the thread, so an impersonation in progress
    // doesn't change the answer.
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    LUID luid;
    ::LookupPrivilegeValueW(nullptr, name, &luid);
    // The first call is expected to fail: it has no buffer and only reports the size needed, which
    // depends on how many privileges the token holds.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::string buffer(size, '\0');
    bool enabled = false;
    if (::GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size))
    {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i)
        {
            const LUID_AND_ATTRIBUTES& entry = privileges->Privileges[i];
            // A LUID is compared by both of its halves. A privilege that the token doesn't hold
            // matches no entry and leaves the answer at false.
            if (entry.Luid.LowPart == luid.LowPart && entry.Luid.HighPart == luid.HighPart)
                enabled = (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        }
    }
    ::CloseHandle(token);
    return enabled;
}

// A thread has a token of its own only while it impersonates, so being able to open one is the
// answer. The TRUE has the access check made against the process, so a weak impersonated user
// can't make the open fail and look like no token.
bool ThreadImpersonates()
{
    HANDLE token = nullptr;
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &token))
        return false;
    ::CloseHandle(token);
    return true;
}

// Provides a source and a target with different contents and times. The names contain "é" in
// UTF-8, so a copy that passed the bytes on as ANSI text would miss the files.
class FileCopyAttrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_source = m_temp.Path() + "source \xC3\xA9.txt";
        m_target = m_temp.Path() + "target \xC3\xA9.txt";
        WriteFileBytes(m_source, "source");
        WriteFileBytes(m_target, "target");
        // The times are set after the contents are written, since writing would move the
        // modification time again.
        ASSERT_TRUE(fd::FileSetTime(m_source, kWritten, kCreated, kAccessed));
        ASSERT_TRUE(fd::FileSetTime(m_target, kOtherTime, kOtherTime, kOtherTime));
    }

    // Times are counted in units of 100 ns. Neighbouring values lie 10^15 units apart, about 3.2
    // years, so neither the rounding of a file system nor a mix-up of two times can pass as equal.
    static constexpr uint64_t kWritten = 130'000'000'000'000'000, kCreated = 129'000'000'000'000'000,
                              kAccessed = 131'000'000'000'000'000, kOtherTime = 132'000'000'000'000'000;
    TestFolder m_temp;
    std::string m_source, m_target;
};

TEST_F(FileCopyAttrTest, MissingSourceFailsEveryRequestedPart)
{
    fd::TAttrCopyErrors errors{};
    const fd::TAttrCopyOptions options = fd::acoAttributesArchive | fd::acoModTimeOnly | fd::acoPermissions;
    // With no source to read, the result names the very variants that were requested, and the
    // error lands in slots 3, 5 and 6. Slots 0 and 1, which a failing target fills in
    // FailuresShowAsTheirStepsBits, stay 0.
    EXPECT_EQ(fd::FileCopyAttr(m_temp.Path() + "missing", m_target, options, &errors), options);
    EXPECT_EQ(errors,
              (fd::TAttrCopyErrors{0, 0, 0, ERROR_FILE_NOT_FOUND, 0, ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND, 0}));
}

TEST_F(FileCopyAttrTest, CopiesAttributesAndTimes)
{
    ASSERT_TRUE(fd::FileSetAttr(m_source, fd::kAttrHidden | fd::kAttrReadOnly));
    fd::TAttrCopyErrors errors{};
    EXPECT_EQ(fd::FileCopyAttr(m_source, m_target, fd::acoAttributes | fd::acoDateTime, &errors), 0u);
    EXPECT_EQ(fd::FileGetAttr(m_target), fd::FileGetAttr(m_source));
    // The comparison before would also hold if neither file had the attributes, so this one makes
    // sure that they were really set and copied.
    EXPECT_EQ(fd::FileGetAttr(m_target) & (fd::kAttrHidden | fd::kAttrReadOnly), fd::kAttrHidden | fd::kAttrReadOnly);
    uint64_t modified, created, accessed;
    ASSERT_TRUE(fd::FileGetTimes(m_target, modified, created, accessed));
    EXPECT_EQ(modified, kWritten);
    EXPECT_EQ(accessed, kAccessed);
    EXPECT_EQ(errors, fd::TAttrCopyErrors{});
}

TEST_F(FileCopyAttrTest, ArchiveClearReadOnlyAndModificationTimeOnly)
{
    ASSERT_TRUE(fd::FileSetAttr(m_source, fd::kAttrReadOnly | fd::kAttrSystem));
    // Read-only and system on the source become system and archive on the target: the archive
    // variant adds ARCHIVE, and acoClearReadOnly drops READONLY on the way.
    EXPECT_EQ(fd::FileCopyAttr(m_source, m_target, fd::acoAttributesArchive | fd::acoClearReadOnly | fd::acoModTimeOnly,
                               nullptr),
              0u);
    // The mask keeps the classic attributes in the low byte and ignores higher bits, such as
    // compression or indexing, which the volume may set by itself.
    EXPECT_EQ(fd::FileGetAttr(m_target) & 0xFF, fd::kAttrSystem | fd::kAttrArchive);
    uint64_t modified, created, accessed;
    ASSERT_TRUE(fd::FileGetTimes(m_target, modified, created, accessed));
    EXPECT_EQ(modified, kWritten);
    EXPECT_EQ(accessed, kOtherTime) << "only the modification time travels";

    // A folder gets no ARCHIVE from the archive variant.
    const std::string folder = m_temp.Path() + "folder", copy = m_temp.Path() + "copy";
    ASSERT_TRUE(fd::CreateDirectory(folder));
    ASSERT_TRUE(fd::CreateDirectory(copy));
    ASSERT_TRUE(fd::FileSetAttr(folder, fd::kAttrDirectory | fd::kAttrHidden));
    EXPECT_EQ(fd::FileCopyAttr(folder, copy, fd::acoAttributesArchive | fd::acoDateTime, nullptr), 0u);
    EXPECT_EQ(fd::FileGetAttr(copy) & 0xFF, fd::kAttrDirectory | fd::kAttrHidden);
    EXPECT_EQ(fd::FileGetModTime(copy), fd::FileGetModTime(folder));
}

TEST_F(FileCopyAttrTest, FailuresShowAsTheirStepsBits)
{
    fd::TAttrCopyErrors errors{};
    const std::string missingTarget = m_temp.Path() + "no folder\\target";
    // Here the source is readable and writing the target fails, so the result holds the plain
    // acoAttributes and acoDateTime bits although the archive and modification-time variants were
    // requested. Slots 0 and 1 get the error, while 5 and 6 stay clear.
    EXPECT_EQ(fd::FileCopyAttr(m_source, missingTarget, fd::acoAttributesArchive | fd::acoModTimeOnly, &errors),
              fd::acoAttributes | fd::acoDateTime);
    EXPECT_EQ(errors[0], static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(errors[1], static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(errors[5], 0u);
    EXPECT_EQ(errors[6], 0u);
    // Owner and group never fail on their own.
    EXPECT_EQ(fd::FileCopyAttr(m_source, m_target, fd::acoOwnerGroup, &errors), 0u);
}

TEST_F(FileCopyAttrTest, CompressionOfAnUncompressedSourceIsNothingToDo)
{
    EXPECT_EQ(fd::FileCopyAttr(m_source, m_target, fd::acoExtAttributes, nullptr), 0u);
    // The option asks for compression to be carried over, but the source has none, so the target
    // stays uncompressed and no failure is reported.
    EXPECT_EQ(fd::FileGetAttr(m_target) & fd::kAttrCompressed, 0u);
}

TEST_F(FileCopyAttrTest, CopiesTheDaclWithoutLeavingPrivilegesOn)
{
    // A protected DACL: full control for the owner only.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor,
                                                                       nullptr));
    const bool applied = ::SetFileSecurityW(Wide(m_source).c_str(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    ASSERT_TRUE(applied);
    const std::wstring sourceDacl = DaclText(m_source);
    // The two DACLs must differ at the start, or finding them equal after the copy would prove
    // nothing.
    ASSERT_NE(sourceDacl, DaclText(m_target));

    // The state before the copy is noted instead of being taken as off, because the account
    // running the tests may already have these privileges enabled.
    const bool backupBefore = ProcessPrivilegeEnabled(SE_BACKUP_NAME);
    const bool securityBefore = ProcessPrivilegeEnabled(SE_SECURITY_NAME);
    fd::TAttrCopyErrors errors{};
    EXPECT_EQ(fd::FileCopyAttr(m_source, m_target, fd::acoPermissions, &errors), 0u) << errors[3];
    EXPECT_EQ(ProcessPrivilegeEnabled(SE_BACKUP_NAME), backupBefore);
    EXPECT_EQ(ProcessPrivilegeEnabled(SE_SECURITY_NAME), securityBefore);
    EXPECT_FALSE(ThreadImpersonates()) << "the thread went back to the process token";
    // The skip stands after the checks on privileges and the thread token, so those still count
    // under Wine. Only the comparison of the DACLs is left out.
    if (IsWine())
        GTEST_SKIP() << "Wine: SetNamedSecurityInfoW on a file answers success and changes nothing";
    EXPECT_EQ(DaclText(m_target), sourceDacl);
}

TEST_F(FileCopyAttrTest, WithoutTheSecurityPrivilegeOwnerAndDaclStillCopy)
{
    // Run the copy as a user who does not hold the privilege to read SACLs.
    HANDLE process = nullptr;
    ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process));
    // The list of privileges to delete from the new token has one entry. Deleting is stronger than
    // disabling: the copy can't switch the privilege on again.
    LUID_AND_ATTRIBUTES removed[1] = {};
    ASSERT_TRUE(::LookupPrivilegeValueW(nullptr, SE_SECURITY_NAME, &removed[0].Luid));
    HANDLE restricted = nullptr;
    const bool made = ::CreateRestrictedToken(process, 0, 0, nullptr, 1, removed, 0, nullptr, &restricted);
    ::CloseHandle(process);
    if (!made)
        GTEST_SKIP() << "Wine: CreateRestrictedToken can't remove a privilege (" << ::GetLastError() << ")";
    HANDLE impersonation = nullptr;
    // A restricted copy of the process token is a primary token, and a thread accepts only an
    // impersonation token, so it has to be converted before SetThreadToken.
    ASSERT_TRUE(::DuplicateTokenEx(restricted, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenImpersonation,
                                   &impersonation));
    ::CloseHandle(restricted);
    ASSERT_TRUE(::SetThreadToken(nullptr, impersonation));

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor,
                                                                       nullptr));
    ::SetFileSecurityW(Wide(m_source).c_str(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    fd::TAttrCopyErrors errors{};
    // Results are collected first and checked after RevertToSelf, so that the checks and the
    // reading of the DACLs run under the process token again.
    const fd::TAttrCopyOptions failed = fd::FileCopyAttr(m_source, m_target, fd::acoPermissions, &errors);
    // Stays null if the copy dropped the thread's token, which makes stillRestricted false and
    // leaves nothing to close.
    HANDLE afterCopy = nullptr;
    const bool stillRestricted = ::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &afterCopy);
    ::RevertToSelf();
    ::CloseHandle(impersonation);
    if (afterCopy != nullptr)
        ::CloseHandle(afterCopy);

    EXPECT_EQ(failed, 0u) << errors[3];
    EXPECT_TRUE(stillRestricted) << "the caller's own impersonation was restored";
    if (IsWine())
        GTEST_SKIP() << "Wine: SetNamedSecurityInfoW on a file answers success and changes nothing";
    EXPECT_EQ(DaclText(m_target), DaclText(m_source));
}

} // namespace
