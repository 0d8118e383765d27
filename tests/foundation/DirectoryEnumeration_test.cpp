/*
 * Checks folder searches against files made on the spot: names in UTF-8, sizes, attributes, times,
 * error codes and the handling of the search handle. A search begins with FindFirst, goes on with
 * FindNext while the result is 0, and is ended by FindClose; the record passed along holds both
 * the current entry and the handle. Each test works in its own temporary folder, whose path ends
 * with a separator, so names are simply appended to it.
 */
#include "foundation/DirectoryEnumeration.h"
#include "foundation/FilePrimitives.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <winioctl.h>

#include <map>

namespace
{

using testing_support::TestFolder;
using testing_support::WriteFileBytes;
namespace fd = foundation;

class DirectoryEnumerationTest : public ::testing::Test
{
protected:
    // All entries of `folder` but "." and "..", by name; fails the test on an enumeration error.
    std::map<std::string, int64_t> List(const std::string& folder, uint32_t flags = 0)
    {
        std::map<std::string, int64_t> entries;
        fd::TSearchRecEx rec;
        uint32_t result = fd::FindFirst(folder + "*", flags, rec);
        // `result` is both the loop condition and the reason for the end. A complete listing ends
        // with ERROR_NO_MORE_FILES; another code means that it broke off early and fails the check
        // below.
        for (; result == 0; result = fd::FindNext(rec))
        {
            if (rec.Name == "." || rec.Name == "..")
                continue;
            // emplace refuses a name that is already there, which exposes an entry returned twice,
            // for instance where one fetch buffer follows another.
            EXPECT_TRUE(entries.emplace(rec.Name, rec.Size).second) << "listed twice: " << rec.Name;
        }
        EXPECT_EQ(result, static_cast<uint32_t>(ERROR_NO_MORE_FILES));
        fd::FindClose(rec);
        return entries;
    }

    TestFolder m_temp;
};

TEST_F(DirectoryEnumerationTest, ListsThousandsOfEntriesWithUtf8NamesAndSizes)
{
    // Enough for several fetch buffers; Wine scans the folder for each new name, so more costs quadratic time.
    constexpr int kCount = 2500;
    std::map<std::string, int64_t> expected;
    for (int i = 0; i < kCount; ++i)
    {
        // "файл ü📁" + number: Cyrillic, Latin-1 and a four-byte character.
        const std::string name = "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB \xC3\xBC\xF0\x9F\x93\x81 " + std::to_string(i);
        const HANDLE file = fd::FileCreate(m_temp.Path() + name, fd::kOpenWrite);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
        // The sizes run from 0 to 999 and start over, so entry 1234 has 234 bytes. Neighbours
        // differ, and a size attached to the wrong name shows up.
        ASSERT_TRUE(fd::FileTruncate(file, i % 1000));
        ::CloseHandle(file);
        expected.emplace(name, i % 1000);
    }
    // One entry beyond 4 GiB, made sparse so that it costs no disk.
    const std::string big = "big \xE2\x82\xAC.bin";
    const HANDLE file = fd::FileCreate(m_temp.Path() + big, fd::kOpenWrite);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    // 6 GiB + 1 is 6442450945 bytes, with 1 in the high 32 bits and 2147483649 in the low ones.
    // Dropping the high half or reading the low half as signed would give a different size.
    ASSERT_TRUE(fd::FileTruncate(file, (int64_t{6} << 30) + 1));
    ::CloseHandle(file);
    expected.emplace(big, (int64_t{6} << 30) + 1);

    EXPECT_EQ(List(m_temp.Path()), expected);
}

TEST_F(DirectoryEnumerationTest, EntryFields)
{
    ASSERT_TRUE(fd::CreateDirectory(m_temp.Path() + "sub"));
    WriteFileBytes(m_temp.Path() + "file.txt", "12345");
    ASSERT_TRUE(fd::FileSetAttr(m_temp.Path() + "file.txt", fd::kAttrHidden | fd::kAttrArchive));
    constexpr uint64_t kWritten = 132'000'000'000'000'000; // 2019
    ASSERT_TRUE(fd::FileSetTime(m_temp.Path() + "file.txt", kWritten, 0, 0));

    fd::TSearchRecEx rec;
    ASSERT_EQ(fd::FindFirst(m_temp.Path() + "file.txt", 0, rec), 0u);
    EXPECT_EQ(rec.Name, "file.txt");
    EXPECT_EQ(rec.Size, 5);
    // Only the low byte is compared, because the file system may set higher bits of its own, such
    // as the one for files left out of content indexing.
    EXPECT_EQ(rec.Attr & 0xFF, fd::kAttrHidden | fd::kAttrArchive);
    EXPECT_EQ(rec.Attr, rec.FindData.dwFileAttributes);
    EXPECT_EQ(rec.Time, kWritten);
    EXPECT_EQ(rec.Flags, 0u);
    // A pattern without wildcards is a search like others: it gives its one entry and then the
    // normal end.
    EXPECT_EQ(fd::FindNext(rec), static_cast<uint32_t>(ERROR_NO_MORE_FILES));
    fd::FindClose(rec);

    ASSERT_EQ(fd::FindFirst(m_temp.Path() + "file.txt", fd::kFindUnixTime, rec), 0u);
    // File times count units of 100 ns, so dividing by 10'000'000 gives whole seconds: here
    // 15'555'264'000'000'000 units after 1970 become 1555526400.
    EXPECT_EQ(rec.Time, (kWritten - fd::kUnixEpochAsFileTime) / 10'000'000);
    fd::FindClose(rec);

    ASSERT_EQ(fd::FindFirst(m_temp.Path() + "s*", 0, rec), 0u);
    EXPECT_EQ(rec.Name, "sub");
    EXPECT_NE(rec.Attr & fd::kAttrDirectory, 0u);
    EXPECT_EQ(rec.Size, 0);
    fd::FindClose(rec);
}

TEST_F(DirectoryEnumerationTest, TimesBefore1970AreZeroAsUnixTime)
{
    const std::string name = m_temp.Path() + "old";
    WriteFileBytes(name, "");
    // 100 days before 1970, in units of 100 ns. The ull suffix matters, since 86400 * 10'000'000
    // does not fit in 32 bits.
    constexpr uint64_t k1969 = fd::kUnixEpochAsFileTime - 86400ull * 10'000'000 * 100;
    ASSERT_TRUE(fd::FileSetTime(name, k1969, 0, 0));
    fd::TSearchRecEx rec;
    ASSERT_EQ(fd::FindFirst(name, fd::kFindUnixTime, rec), 0u);
    // The time is unsigned, so a plain subtraction would wrap round to a huge value; times before
    // 1970 are held at 0 instead.
    EXPECT_EQ(rec.Time, 0u);
    fd::FindClose(rec);
    ASSERT_EQ(fd::FindFirst(name, 0, rec), 0u);
    EXPECT_EQ(rec.Time, k1969);
}

TEST_F(DirectoryEnumerationTest, FailuresAreSystemErrors)
{
    fd::TSearchRecEx rec;
    // No match in an existing folder and a missing folder give different codes. After a failure
    // the handle is invalid, and FindClose may still be called.
    EXPECT_EQ(fd::FindFirst(m_temp.Path() + "*.nothing", 0, rec), static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(rec.FindHandle, INVALID_HANDLE_VALUE);
    fd::FindClose(rec);
    EXPECT_EQ(fd::FindFirst(m_temp.Path() + "missing\\*", 0, rec), static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
    fd::FindClose(rec);
}

TEST_F(DirectoryEnumerationTest, SecondCloseIsHarmless)
{
    WriteFileBytes(m_temp.Path() + "a", "");
    fd::TSearchRecEx rec;
    ASSERT_EQ(fd::FindFirst(m_temp.Path() + "*", 0, rec), 0u);
    ASSERT_NE(rec.FindHandle, INVALID_HANDLE_VALUE);
    fd::FindClose(rec);
    EXPECT_EQ(rec.FindHandle, INVALID_HANDLE_VALUE);
    ::SetLastError(1234);
    // A system call on the stale handle would replace the error code 1234 set just before, so an
    // unchanged code shows that nothing was called.
    fd::FindClose(rec);
    EXPECT_EQ(::GetLastError(), 1234u) << "a second close touched the system";
    // The record can start a new search afterwards.
    ASSERT_EQ(fd::FindFirst(m_temp.Path() + "a", 0, rec), 0u);
    EXPECT_EQ(rec.Name, "a");
}

} // namespace
