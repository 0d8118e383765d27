/*
 * Runs the file primitives on real files in a temporary folder and checks their results, the last
 * error they leave and what Windows itself reports. Names mix UTF-8 characters of one to four
 * bytes, and one test works below a path longer than MAX_PATH, so both the conversion to UTF-16
 * and the long-path prefix are needed. Many tests carry state from step to step, so the order of
 * their calls matters. Tests that read the last error set it to 0 first, so a code from an earlier
 * call can't pass for the expected one. Known differences of Wine are skipped where they show.
 */
#include "foundation/FilePrimitives.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>
#include <winioctl.h>

#include <cstring>

namespace
{

using testing_support::IsWine;
using testing_support::Narrow;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;
namespace fd = foundation;

// "Grüße €😀": two-, three- and four-byte characters, so every width of UTF-8 reaches the system.
const std::string kNonAscii = "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC\xF0\x9F\x98\x80";

// Returns the spelling that the folder itself stores, which opening a file can't show because
// lookups ignore case. The name may hold wildcards, as in "renamed*", which finds a file after its
// case has changed. The prefix lets the search pass MAX_PATH.
std::string ListedName(const std::string& folder, const std::string& name)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW((L"\\\\?\\" + Wide(folder + name)).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return "<none>";
    ::FindClose(search);
    return Narrow(entry.cFileName);
}

class FilePrimitivesTest : public ::testing::Test
{
protected:
    // A folder chain below the test folder whose full path is longer than 300 characters.
    std::string MakeDeepFolder()
    {
        std::string folder = m_temp.Path();
        // The size counts UTF-8 bytes. A level adds 58 of them but only 52 UTF-16 units, since the
        // non-ASCII part shrinks from 15 to 9. Going on to 320 bytes leaves room for that
        // difference above the 260 of MAX_PATH.
        for (int level = 0; folder.size() < 320; ++level)
        {
            folder += kNonAscii + " level " + std::to_string(level) + " with a long name to pass MAX_PATH";
            // Folders are made one level at a time because CreateDirectory doesn't create missing
            // parents.
            EXPECT_TRUE(fd::CreateDirectory(folder)) << ::GetLastError();
            folder += '\\';
        }
        return folder;
    }

    TestFolder m_temp;
};

TEST(LongPathTest, ConvertsToPrefixedUtf16)
{
    // A bare drive gets a backslash, as the prefixed form without one would name the volume and
    // not its root folder.
    EXPECT_EQ(fd::ToLongPathUtf16("C:"), L"\\\\?\\C:\\");
    // Windows doesn't translate slashes behind this prefix, so the conversion has to do it.
    EXPECT_EQ(fd::ToLongPathUtf16("C:/a/b.txt"), L"\\\\?\\C:\\a\\b.txt");
    // For a network path, "UNC\" takes the place of the two leading backslashes.
    EXPECT_EQ(fd::ToLongPathUtf16("\\\\srv\\share\\f"), L"\\\\?\\UNC\\srv\\share\\f");
    EXPECT_EQ(fd::ToLongPathUtf16(""), L"\\\\?\\");
    EXPECT_EQ(fd::ToLongPathUtf16("C:\\" + kNonAscii), L"\\\\?\\C:\\Gr\u00fc\u00dfe \u20ac\U0001F600");
}

TEST_F(FilePrimitivesTest, LifecycleOfNonAsciiFileAtLongPath)
{
    const std::string folder = MakeDeepFolder();
    ASSERT_GT(folder.size(), 300u);
    ASSERT_TRUE(fd::DirectoryExists(folder));
    const std::string name = folder + kNonAscii + ".txt";

    const HANDLE created = fd::FileCreate(name, fd::kOpenWrite);
    ASSERT_NE(created, INVALID_HANDLE_VALUE) << ::GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(created, "hello", 5, &written, nullptr));
    ::CloseHandle(created);
    EXPECT_TRUE(fd::FileExists(name));
    EXPECT_FALSE(fd::DirectoryExists(name));
    EXPECT_TRUE(fd::FileOrDirExists(name));
    EXPECT_EQ(fd::GetFileSizeByName(name), 5);
    EXPECT_EQ(ListedName(folder, kNonAscii + ".txt"), kNonAscii + ".txt");

    // Attributes.
    ASSERT_TRUE(fd::FileSetAttr(name, fd::kAttrHidden | fd::kAttrSystem | fd::kAttrArchive));
    // The mask leaves out the higher attribute bits, which the volume may set without being asked.
    EXPECT_EQ(fd::FileGetAttr(name) & 0xFF, fd::kAttrHidden | fd::kAttrSystem | fd::kAttrArchive);
    ASSERT_TRUE(fd::FileSetReadOnly(name, true));
    EXPECT_EQ(fd::FileGetAttr(name) & 0xFF, fd::kAttrReadOnly | fd::kAttrHidden | fd::kAttrSystem | fd::kAttrArchive);
    ASSERT_TRUE(fd::FileSetReadOnly(name, false));
    // Taking read-only away also removes HIDDEN and SYSTEM, so ARCHIVE alone remains. Setting it,
    // as checked before, adds READONLY and keeps the others.
    EXPECT_EQ(fd::FileGetAttr(name) & 0xFF, fd::kAttrArchive);

    // Times in 2000 to 2003; a 0 leaves that time alone.
    constexpr uint64_t kModified = 126'000'000'000'000'000, kCreated = 125'000'000'000'000'000,
                       kAccessed = 127'000'000'000'000'000;
    ASSERT_TRUE(fd::FileSetTime(name, kModified, kCreated, kAccessed)) << ::GetLastError();
    uint64_t modified = 0, createdTime = 0, accessed = 0;
    ASSERT_TRUE(fd::FileGetTimes(name, modified, createdTime, accessed));
    // The creation time isn't compared here because Wine doesn't store it; CreationTimeIsSet
    // covers it where it works.
    EXPECT_EQ(modified, kModified);
    EXPECT_EQ(accessed, kAccessed);
    // 10'000'000 units of 100 ns are one second. The two zeros have to leave the other times as
    // they were, which the access time below confirms.
    ASSERT_TRUE(fd::FileSetTime(name, kModified + 10'000'000, 0, 0));
    ASSERT_TRUE(fd::FileGetTimes(name, modified, createdTime, accessed));
    EXPECT_EQ(modified, kModified + 10'000'000);
    EXPECT_EQ(accessed, kAccessed);
    EXPECT_EQ(fd::FileGetModTime(name), kModified + 10'000'000);
    EXPECT_EQ(fd::FileAge(name), kModified + 10'000'000);

    fd::TFileAttributeDataEx data{};
    ASSERT_TRUE(fd::FileGetAttrEx(name, data));
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(data.sizeLow, 5u);
    EXPECT_EQ(data.sizeHigh, 0u);
    EXPECT_EQ(data.attributes & 0xFF, fd::kAttrArchive);
    EXPECT_EQ(data.lastWriteTime, kModified + 10'000'000);
    EXPECT_EQ(data.lastAccessTime, kAccessed);

    // Rename to another name, then a change of letter case only.
    const std::string renamed = folder + "renamed " + kNonAscii + ".txt";
    ASSERT_TRUE(fd::RenameFile(name, renamed)) << ::GetLastError();
    EXPECT_FALSE(fd::FileOrDirExists(name));
    EXPECT_EQ(ReadFileBytes(renamed), "hello");
    const std::string upper = folder + "RENAMED " + kNonAscii + ".txt";
    // A lookup of the new name finds the file itself, since case is ignored, so the rename must
    // not take it for a different file in the way.
    ASSERT_TRUE(fd::RenameFile(renamed, upper)) << ::GetLastError();
    EXPECT_EQ(ReadFileBytes(upper), "hello");
    if (!IsWine())
    {
        // Wine answers success to a change of case only and keeps the old spelling.
        EXPECT_EQ(ListedName(folder, "renamed*"), "RENAMED " + kNonAscii + ".txt");
    }

    ASSERT_TRUE(fd::DeleteFile(upper));
    EXPECT_FALSE(fd::FileOrDirExists(upper));
    EXPECT_TRUE(fd::DeleteFile(upper)) << "deleting twice is harmless";

    // The folder chain goes the same way.
    for (std::string dir = folder; dir.size() > m_temp.Path().size(); dir = fd::ParentFolderOf(dir))
    {
        // Goes from the deepest folder upwards, since a folder must be empty to be removed. The
        // loop ends when the path is as short as the test folder, which is left to its owner.
        ASSERT_TRUE(fd::RemoveDirectory(dir)) << dir << " " << ::GetLastError();
        EXPECT_FALSE(fd::DirectoryExists(dir));
        EXPECT_TRUE(fd::RemoveDirectory(dir)) << "removing twice is harmless";
    }
}

TEST_F(FilePrimitivesTest, CaseOnlyRenameChangesTheListedName)
{
    if (IsWine())
        GTEST_SKIP() << "Wine: MoveFileExW to a name that differs in case only succeeds and keeps the old spelling";
    const std::string name = m_temp.Path() + "lower " + kNonAscii + ".txt";
    WriteFileBytes(name, "x");
    ASSERT_TRUE(fd::RenameFile(name, m_temp.Path() + "LOWER " + kNonAscii + ".txt"));
    // The pattern matches either spelling, so the result shows which one the folder now stores.
    EXPECT_EQ(ListedName(m_temp.Path(), "lower*"), "LOWER " + kNonAscii + ".txt");
}

TEST_F(FilePrimitivesTest, CreationTimeIsSet)
{
    if (IsWine())
        GTEST_SKIP() << "Wine: SetFileTime ignores the creation time, which reads back as the modification time";
    const std::string name = m_temp.Path() + kNonAscii;
    WriteFileBytes(name, "x");
    constexpr uint64_t kCreated = 125'000'000'000'000'000;
    // Passes 0 for the modification and access times, so the creation time is the only one set.
    ASSERT_TRUE(fd::FileSetTime(name, 0, kCreated, 0));
    uint64_t modified = 0, created = 0, accessed = 0;
    ASSERT_TRUE(fd::FileGetTimes(name, modified, created, accessed));
    EXPECT_EQ(created, kCreated);
    fd::TFileAttributeDataEx data;
    ASSERT_TRUE(fd::FileGetAttrEx(name, data));
    EXPECT_EQ(data.creationTime, kCreated);
}

TEST_F(FilePrimitivesTest, MissingPathsLeaveTheirError)
{
    const std::string missingFile = m_temp.Path() + "missing.txt";
    const std::string inMissingFolder = m_temp.Path() + "no folder\\missing.txt";
    // The path is held by reference, which works because both strings are declared before the
    // table and outlive it. A missing file and a missing folder on the way give different codes,
    // and the calls must not blur them.
    struct Case
    {
        const std::string& path;
        DWORD error;
    } const cases[] = {{missingFile, ERROR_FILE_NOT_FOUND}, {inMissingFolder, ERROR_PATH_NOT_FOUND}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ::SetLastError(0);
        EXPECT_EQ(fd::FileOpen(c.path, fd::kOpenRead), INVALID_HANDLE_VALUE);
        EXPECT_EQ(::GetLastError(), c.error);
        ::SetLastError(0);
        // Opening with kOpenKeepAccessTime may need a second attempt with fewer rights, and the
        // error of the missing path has to come through all the same.
        EXPECT_EQ(fd::FileOpen(c.path, fd::kOpenRead | fd::kOpenKeepAccessTime), INVALID_HANDLE_VALUE);
        EXPECT_EQ(::GetLastError(), c.error);
        ::SetLastError(0);
        EXPECT_EQ(fd::FileGetAttr(c.path), fd::kInvalidFileAttributes);
        EXPECT_EQ(::GetLastError(), c.error);
        ::SetLastError(0);
        EXPECT_FALSE(fd::FileSetAttr(c.path, fd::kAttrArchive));
        EXPECT_EQ(::GetLastError(), c.error);
        uint64_t m, cr, a;
        ::SetLastError(0);
        EXPECT_FALSE(fd::FileGetTimes(c.path, m, cr, a));
        EXPECT_EQ(::GetLastError(), c.error);
        EXPECT_EQ(fd::FileGetModTime(c.path), 0u);
        ::SetLastError(0);
        EXPECT_FALSE(fd::FileSetTime(c.path, 1, 1, 1));
        EXPECT_EQ(::GetLastError(), c.error);
        ::SetLastError(0);
        EXPECT_FALSE(fd::RenameFile(c.path, m_temp.Path() + "other"));
        EXPECT_EQ(::GetLastError(), c.error);
        // The calls mark a missing file differently: FileGetModTime gives 0, FileAge gives
        // kNoFileAge, and GetFileSizeByName gives 0, which can't be told from the size of an empty
        // file.
        EXPECT_EQ(fd::FileAge(c.path), fd::kNoFileAge);
        EXPECT_EQ(fd::GetFileSizeByName(c.path), 0);
        EXPECT_FALSE(fd::FileAccessible(c.path, 0));
        fd::TFileAttributeDataEx data;
        EXPECT_FALSE(fd::FileGetAttrEx(c.path, data));
    }
    // Not-found counts as deleted; a missing folder on the way does not.
    EXPECT_TRUE(fd::DeleteFile(missingFile));
    EXPECT_TRUE(fd::RemoveDirectory(missingFile));
    ::SetLastError(0);
    EXPECT_FALSE(fd::DeleteFile(inMissingFolder));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    ::SetLastError(0);
    // The parent "a" doesn't exist and isn't created along the way.
    EXPECT_FALSE(fd::CreateDirectory(m_temp.Path() + "a\\b"));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilePrimitivesTest, ModesOutsideTheDomainNeverReachTheSystem)
{
    const std::string name = m_temp.Path() + "f";
    WriteFileBytes(name, "x");
    // The file exists and can be opened, so the refusal comes from the mode itself.
    // ERROR_INVALID_PARAMETER is the code left for each of the three.
    for (const uint32_t mode : {3u, 0x50u, 0x72u})
    {
        ::SetLastError(0);
        EXPECT_EQ(fd::FileOpen(name, mode), INVALID_HANDLE_VALUE);
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(fd::FileCreate(m_temp.Path() + "new", mode), INVALID_HANDLE_VALUE);
        EXPECT_FALSE(fd::FileAccessible(name, static_cast<uint16_t>(mode)));
    }
    // A refused mode must not leave a new, empty file behind.
    EXPECT_FALSE(fd::FileOrDirExists(m_temp.Path() + "new"));
}

TEST_F(FilePrimitivesTest, CreateTruncatesAndHandlesReportSizes)
{
    const std::string name = m_temp.Path() + "data.bin";
    WriteFileBytes(name, "0123456789");
    const HANDLE handle = fd::FileCreate(name, fd::kOpenReadWrite | fd::kShareAll);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // Creating over an existing file discards its 10 bytes.
    EXPECT_EQ(fd::GetFileSizeByHandle(handle), 0);
    // FileTruncate sets the length in either direction: it grows the empty file to 4096 bytes here
    // and cuts it to 7 below.
    EXPECT_TRUE(fd::FileTruncate(handle, 4096));
    EXPECT_EQ(fd::GetFileSizeByHandle(handle), 4096);
    EXPECT_TRUE(fd::FileTruncate(handle, 7));
    EXPECT_EQ(fd::GetFileSizeByHandle(handle), 7);
    EXPECT_FALSE(fd::FileHandleHasRhsAttr(handle));
    ::CloseHandle(handle);

    ASSERT_TRUE(fd::FileSetAttr(name, fd::kAttrHidden));
    const HANDLE reader = fd::FileOpen(name, fd::kOpenRead | fd::kShareAll);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The answer turns true once HIDDEN is set on the file; the freshly created file above gave
    // false.
    EXPECT_TRUE(fd::FileHandleHasRhsAttr(reader));
    ::CloseHandle(reader);
    // An invalid handle gives -1, so by handle a failure can be told from an empty file, unlike
    // with GetFileSizeByName.
    EXPECT_EQ(fd::GetFileSizeByHandle(INVALID_HANDLE_VALUE), -1);
}

TEST_F(FilePrimitivesTest, SizesBeyondFourGigabytes)
{
    const std::string name = m_temp.Path() + "big.bin";
    const HANDLE handle = fd::FileCreate(name, fd::kOpenWrite);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // The file is made sparse so that 5 GiB of nothing take next to no disk space. The result
    // isn't checked, because the sizes are the same without it where the volume has room.
    DWORD returned = 0;
    ::DeviceIoControl(handle, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    // 5 GiB are 2^32 + 2^30 bytes, so with the extra 3 the high half is 1 and the low half 2^30 +
    // 3. A size cut to 32 bits would lose the first 4 GiB.
    constexpr int64_t kSize = (int64_t{5} << 30) + 3;
    ASSERT_TRUE(fd::FileTruncate(handle, kSize));
    EXPECT_EQ(fd::GetFileSizeByHandle(handle), kSize);
    ::CloseHandle(handle);
    EXPECT_EQ(fd::GetFileSizeByName(name), kSize);
    fd::TFileAttributeDataEx data;
    ASSERT_TRUE(fd::FileGetAttrEx(name, data));
    EXPECT_EQ(data.size, static_cast<uint64_t>(kSize));
    EXPECT_EQ(data.sizeHigh, 1u);
    EXPECT_EQ(data.sizeLow, (1u << 30) + 3);
    EXPECT_EQ(fd::GetFileSizeByName(m_temp.Path()), 0) << "a folder has no size";
    // The same folder without its trailing backslash, since both spellings have to give 0.
    EXPECT_EQ(fd::GetFileSizeByName(m_temp.Path().substr(0, m_temp.Path().size() - 1)), 0);
}

TEST_F(FilePrimitivesTest, AccessibleFollowsSharing)
{
    const std::string name = m_temp.Path() + "locked.txt";
    WriteFileBytes(name, "x");
    EXPECT_TRUE(fd::FileAccessible(name, 0));
    EXPECT_TRUE(fd::FileAccessible(m_temp.Path(), 0)) << "folders open too";
    // Holding the file open with no sharing makes the next open fail, which is how FileAccessible
    // finds out that a file is in use. Once the handle is closed, the same file is accessible
    // again.
    const HANDLE exclusive = fd::FileOpen(name, fd::kOpenRead | fd::kShareNone);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    ::SetLastError(0);
    EXPECT_FALSE(fd::FileAccessible(name, 0));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    ::CloseHandle(exclusive);
    EXPECT_TRUE(fd::FileAccessible(name, fd::kOpenReadWrite | fd::kShareAll));
}

TEST_F(FilePrimitivesTest, KeepAccessTimeOpensForReading)
{
    const std::string name = m_temp.Path() + "read.txt";
    WriteFileBytes(name, "content");
    const HANDLE handle = fd::FileOpen(name, fd::kOpenRead | fd::kShareRead | fd::kOpenKeepAccessTime);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    char buffer[16] = {};
    DWORD read = 0;
    EXPECT_TRUE(::ReadFile(handle, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "content");
    ::CloseHandle(handle);
}

TEST_F(FilePrimitivesTest, KeepAccessTimeFallsBackWithoutAttributeRights)
{
    const std::string name = m_temp.Path() + "readonly-rights.txt";
    WriteFileBytes(name, "content");
    // Only reading is granted to everyone, with no inherited entries.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FR;;;WD)", SDDL_REVISION_1, &descriptor,
                                                                       nullptr));
    const bool applied = ::SetFileSecurityW(Wide(name).c_str(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    ASSERT_TRUE(applied);
    // Asks Windows directly for the right to write attributes, which the DACL doesn't grant. If
    // the open succeeds, the DACL isn't enforced and the fallback can't be tested.
    const HANDLE probe =
        ::CreateFileW(Wide(name).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE)
    {
        ::CloseHandle(probe);
        ::SetFileSecurityW(Wide(name).c_str(), DACL_SECURITY_INFORMATION, nullptr);
        GTEST_SKIP() << "Wine: the DACL of a file is stored but not enforced, so no open is refused";
    }
    // Keeping the access time takes the right to write attributes, and the probe has shown that it
    // is refused. The open has to succeed with reading alone instead of failing with access
    // denied.
    const HANDLE handle = fd::FileOpen(name, fd::kOpenRead | fd::kShareRead | fd::kOpenKeepAccessTime);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << ::GetLastError();
    if (handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle);
}

TEST_F(FilePrimitivesTest, NamesEqualIgnoringCase)
{
    EXPECT_TRUE(fd::FileNamesEqual("C:\\Dir\\File.TXT", "c:\\dir\\file.txt"));
    EXPECT_TRUE(fd::FileNamesEqual("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89")); // Été / éTÉ
    // A trailing space counts as part of the name.
    EXPECT_FALSE(fd::FileNamesEqual("a.txt", "a.txt "));
    // Case is ignored, but accents are not.
    EXPECT_FALSE(fd::FileNamesEqual("\xC3\xA9", "e"));
    EXPECT_TRUE(fd::FileNamesEqual("", ""));
    // 600 characters go past any buffer of MAX_PATH size, and the pair below differs only after
    // them, so a comparison cut short would call the names equal.
    const std::string longA(600, 'a'), longB(600, 'A');
    EXPECT_TRUE(fd::FileNamesEqual(longA, longB));
    EXPECT_FALSE(fd::FileNamesEqual(longA, longB + "b"));
    EXPECT_TRUE(fd::IsPathWithin("C:\\\xC3\x89t\xC3\xA9", "c:\\\xC3\xA9t\xC3\xA9\\f", fd::PathDepth::Direct,
                                 fd::PathEquality::Excluded));
}

TEST_F(FilePrimitivesTest, SameFileAndSameVolume)
{
    const std::string a = m_temp.Path() + "a.txt", b = m_temp.Path() + "b.txt", link = m_temp.Path() + "link.txt";
    WriteFileBytes(a, "a");
    WriteFileBytes(b, "b");
    // A hard link is a second name for the same file, so comparing paths would say no. IsSameFile
    // has to look at the file behind the name.
    ASSERT_TRUE(::CreateHardLinkW(Wide(link).c_str(), Wide(a).c_str(), nullptr));
    EXPECT_TRUE(fd::IsSameFile(a, link));
    EXPECT_FALSE(fd::IsSameFile(a, b));
    EXPECT_TRUE(fd::IsSameFile(a, m_temp.Path() + "A.TXT"));
    EXPECT_FALSE(fd::IsSameFile(a, m_temp.Path() + "missing"));
    const std::string sub = m_temp.Path() + "sub";
    ASSERT_TRUE(fd::CreateDirectory(sub));
    // A trailing "\." isn't resolved, so this spelling of the folder doesn't count as the same
    // one.
    EXPECT_FALSE(fd::IsSameFile(sub, sub + "\\."));
    EXPECT_TRUE(fd::IsSameFile(sub, sub));
    EXPECT_FALSE(fd::IsSameFile(sub, m_temp.Path()));
    // A folder under its short name, as a copy onto itself may name it.
    const std::string longFolder = m_temp.Path() + "a folder with a long name";
    ASSERT_TRUE(fd::CreateDirectory(longFolder));
    std::wstring shortName(MAX_PATH, L'\0');
    // On success the call returns the length without the null, which trims the buffer. On failure
    // it returns 0, and the assertion below stops the test.
    shortName.resize(::GetShortPathNameW(Wide(longFolder).c_str(), shortName.data(), MAX_PATH));
    ASSERT_FALSE(shortName.empty());
    // A volume that makes no short names has nothing to show here; Wine makes them.
    if (!fd::FileNamesEqual(rtl::WideToUtf8(shortName), longFolder))
    {
        EXPECT_TRUE(fd::IsSameFile(longFolder, rtl::WideToUtf8(shortName))) << rtl::WideToUtf8(shortName);
    }

    EXPECT_TRUE(fd::IsSameVolume(a, sub));
    // GetRootOfPath gives the drive without a backslash, as the comparison with "Z:" below also
    // expects.
    EXPECT_TRUE(fd::IsSameVolume(a, fd::GetRootOfPath(a) + "\\"));
    // Under Wine Z: is the Unix root, a volume of its own.
    const std::string other = fd::GetRootOfPath(a) == "Z:" ? "C:\\" : "Z:\\";
    // The other drive may not exist on this machine, and then there is nothing to compare with.
    if (fd::DirectoryExists(other))
    {
        EXPECT_FALSE(fd::IsSameVolume(a, other));
    }
    EXPECT_FALSE(fd::IsSameVolume(a, "Q:\\nowhere\\x"));
}

TEST_F(FilePrimitivesTest, TempFileNames)
{
    // The last extension gives way to "~", a number and the new extension, so "report.final.txt"
    // becomes "report.final~", digits and ".tmp".
    const std::string beside = fd::MakeTempFileName(m_temp.Path() + "report.final.txt", "tmp");
    ASSERT_TRUE(beside.starts_with(m_temp.Path() + "report.final~")) << beside;
    ASSERT_TRUE(beside.ends_with(".tmp")) << beside;
    // Cuts out the digits: "report.final~" is 13 characters and ".tmp" is 4, which makes the 17
    // taken off the length.
    const std::string number = beside.substr(m_temp.Path().size() + 13, beside.size() - m_temp.Path().size() - 17);
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << beside;
    // Only a name is made up; no file is created to reserve it.
    EXPECT_FALSE(fd::FileOrDirExists(beside));

    // With no base name and no extension, the result is the system's temporary folder followed by
    // digits alone, without "~" or a dot.
    const std::string inTemp = fd::MakeTempFileName("", "");
    wchar_t temp[MAX_PATH + 1];
    const std::string tempFolder = Narrow(std::wstring(temp, ::GetTempPathW(MAX_PATH + 1, temp)));
    ASSERT_TRUE(inTemp.starts_with(tempFolder)) << inTemp;
    EXPECT_EQ(inTemp.substr(tempFolder.size()).find_first_not_of("0123456789"), std::string::npos) << inTemp;
}

TEST_F(FilePrimitivesTest, ReadOnlyMapping)
{
    const std::string name = m_temp.Path() + kNonAscii + ".bin";
    WriteFileBytes(name, "mapped bytes");
    fd::TFileMappingRec mapping;
    ASSERT_TRUE(fd::MapFileReadOnly(name, mapping)) << ::GetLastError();
    EXPECT_EQ(mapping.fileSize, 12);
    // The view is raw file content without a closing null, so it is compared by length.
    EXPECT_EQ(std::memcmp(mapping.view, "mapped bytes", 12), 0);
    fd::ReleaseFileMapping(mapping);
    EXPECT_EQ(mapping.fileHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(mapping.view, nullptr);
    // Windows refuses to delete a file while a view of it is mapped, so success shows that the
    // release was complete.
    EXPECT_TRUE(fd::DeleteFile(name)) << "the mapping let go of the file";

    const std::string empty = m_temp.Path() + "empty.bin";
    WriteFileBytes(empty, "");
    ::SetLastError(0);
    // Windows can't map a file of zero length, so this fails after the file has been opened. The
    // handle must then be closed without disturbing the error code, and the deletion below shows
    // that it was.
    EXPECT_FALSE(fd::MapFileReadOnly(empty, mapping));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID)) << "the cleanup kept the error";
    EXPECT_EQ(mapping.fileHandle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fd::DeleteFile(empty));
    ::SetLastError(0);
    EXPECT_FALSE(fd::MapFileReadOnly(m_temp.Path() + "missing", mapping));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilePrimitivesTest, CurrentDirectoryIsTheProgramsOwn)
{
    wchar_t before[MAX_PATH + 1];
    ::GetCurrentDirectoryW(MAX_PATH + 1, before);
    const std::string empty = m_temp.Path() + kNonAscii;
    ASSERT_TRUE(fd::CreateDirectory(empty));
    ASSERT_TRUE(fd::SetCurrentDir(empty)) << "an empty folder is accepted";
    EXPECT_EQ(fd::GetCurrentDir(), empty);
    EXPECT_FALSE(fd::SetCurrentDir(m_temp.Path() + "missing"));
    // A refused change keeps the folder that was set before.
    EXPECT_EQ(fd::GetCurrentDir(), empty);
    WriteFileBytes(m_temp.Path() + "f", "");
    ASSERT_TRUE(fd::SetCurrentDir(m_temp.Path()));
    // The path comes back as it was given, here with its trailing backslash and above without one.
    EXPECT_EQ(fd::GetCurrentDir(), m_temp.Path());
    EXPECT_TRUE(fd::SetCurrentDir("\\\\server\\share")) << "network paths are not checked";
    EXPECT_EQ(fd::GetCurrentDir(), "\\\\server\\share");
    wchar_t after[MAX_PATH + 1];
    ::GetCurrentDirectoryW(MAX_PATH + 1, after);
    EXPECT_STREQ(before, after) << "the process's own current directory never changes";
}

TEST_F(FilePrimitivesTest, DeepestExistingDirAndFileSystem)
{
    // Climbs from the missing folders to the first one that exists and returns it with a trailing
    // backslash.
    EXPECT_EQ(fd::DeepestExistingDir(m_temp.Path() + "a\\b\\c"), m_temp.Path());
    EXPECT_EQ(fd::DeepestExistingDir(m_temp.Path()), m_temp.Path());
    // The name depends on the volume that holds the temporary folder, so it only has to be
    // present.
    EXPECT_FALSE(fd::GetVolumeFileSystemOfPath(m_temp.Path()).empty());
    // A relative path names no volume, and the answer is an empty string instead of that of the
    // current drive.
    EXPECT_TRUE(fd::GetVolumeFileSystemOfPath("relative\\path").empty());
}

} // namespace
