#include "filesources/filesystem/FileHolderChild.h"
#include "filesources/filesystem/FileUnlock.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace filesources::fileunlock
{
namespace
{

using testing_support::TestFolder;
using testing_support::TFileHolderChild;
using testing_support::WriteFileBytes;

constexpr uint32_t kSharingViolation = ERROR_SHARING_VIOLATION;

class FileUnlock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(DetermineFileObjectType(), 0) << "the file handles' type number";
        ASSERT_TRUE(foundation::ForceDirectories(folder / "d\\sub"));
        ASSERT_TRUE(foundation::ForceDirectories(folder / "dd"));
        WriteFileBytes(folder / "d\\sub\\held.txt", "held");
        WriteFileBytes(folder / "dd\\sibling.txt", "sibling");
        WriteFileBytes(folder / "other.txt", "other");
        ASSERT_TRUE(child.Started());
    }

    // The child's rows that the handle search finds for `path`.
    TProcessInfoArray ChildRows(const std::string& path, uint32_t error = kSharingViolation)
    {
        TProcessInfoArray found;
        FindFileLockingProcesses(path, error, found);
        TProcessInfoArray rows;
        for (const TProcessInfo& row : found)
            if (row.ProcessId == child.ProcessId())
                rows.push_back(row);
        return rows;
    }

    TestFolder folder;
    TFileHolderChild child;
};

TEST_F(FileUnlock, TheHandleSearchFindsTheHolderOfAFileAndOfTheFolderAroundIt)
{
    const uint64_t held = child.Open(folder / "d\\sub\\held.txt");
    const uint64_t sibling = child.Open(folder / "dd\\sibling.txt");
    // A query of what a pipe stands for waits while another thread reads it: the search passes it by.
    ASSERT_EQ(child.Ask("wait"), "ok");
    ASSERT_NE(held, 0u);
    ASSERT_NE(sibling, 0u);
    EXPECT_FALSE(::DeleteFileW(foundation::ToLongPathUtf16(folder / "d\\sub\\held.txt").c_str()));
    EXPECT_EQ(::GetLastError(), kSharingViolation);

    for (const std::string& path : {folder / "d\\sub\\held.txt", folder / "d"})
    {
        const TProcessInfoArray rows = ChildRows(path);
        ASSERT_EQ(rows.size(), 1u) << path; // the sibling folder "dd" is not inside "d"
        EXPECT_EQ(rows[0].FileHandle, held);
        EXPECT_NE(rows[0].CreationTime, 0u);
        EXPECT_NE(rows[0].ExecutablePath.find("file_holder.exe"), std::string::npos) << rows[0].ExecutablePath;
        EXPECT_EQ(rows[0].ApplicationName, "");
    }
    // Only a sharing violation is searched for.
    EXPECT_TRUE(ChildRows(folder / "d", ERROR_ACCESS_DENIED).empty());
    EXPECT_TRUE(ChildRows(folder / "other.txt").empty());
}

TEST_F(FileUnlock, UnlockClosesTheHandleInTheHolderAndTheDeleteThenSucceeds)
{
    const uint64_t held = child.Open(folder / "d\\sub\\held.txt");
    const TProcessInfoArray rows = ChildRows(folder / "d\\sub\\held.txt");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(CloseRemoteHandle(rows[0]), TRemoteActionResult::Done);
    EXPECT_EQ(child.PathOf(held), "closed");
    EXPECT_TRUE(::DeleteFileW(foundation::ToLongPathUtf16(folder / "d\\sub\\held.txt").c_str()));
    // Once closed, the row's handle is not there to close again.
    EXPECT_NE(CloseRemoteHandle(rows[0]), TRemoteActionResult::Done);
}

TEST_F(FileUnlock, UnlockLeavesAHandleValueThatNowNamesAnotherFile)
{
    const uint64_t held = child.Open(folder / "d\\sub\\held.txt");
    const TProcessInfoArray rows = ChildRows(folder / "d\\sub\\held.txt");
    ASSERT_EQ(rows.size(), 1u);
    // Long after the search the program closed the handle and opened another file under its value.
    EXPECT_EQ(child.Close(held), "ok");
    const uint64_t reused = child.Open(folder / "other.txt");
    if (reused != held)
        GTEST_SKIP() << "the system gave the new handle another value";
    EXPECT_EQ(CloseRemoteHandle(rows[0]), TRemoteActionResult::NotTheSame);
    EXPECT_NE(child.PathOf(reused).find("other.txt"), std::string::npos) << "the other file is still open";
}

TEST_F(FileUnlock, TerminateEndsOnlyTheProcessThatWasFound)
{
    child.Open(folder / "d\\sub\\held.txt");
    const TProcessInfoArray rows = ChildRows(folder / "d\\sub\\held.txt");
    ASSERT_EQ(rows.size(), 1u);
    // A row whose process started at another time stands for an ended process whose id was reused.
    TProcessInfo reusedId = rows[0];
    reusedId.CreationTime += 1;
    EXPECT_EQ(TerminateProcessById(reusedId), TRemoteActionResult::NotTheSame);
    EXPECT_EQ(CloseRemoteHandle(reusedId), TRemoteActionResult::NotTheSame);
    EXPECT_FALSE(child.Ended());

    EXPECT_EQ(TerminateProcessById(rows[0]), TRemoteActionResult::Done);
    EXPECT_TRUE(child.Ended());
    DWORD exitCode = 0;
    ::GetExitCodeProcess(child.Process(), &exitCode);
    EXPECT_EQ(exitCode, 1u);
    EXPECT_TRUE(::DeleteFileW(foundation::ToLongPathUtf16(folder / "d\\sub\\held.txt").c_str()));
}

TEST_F(FileUnlock, TheRestartManagerNamesTheHolder)
{
    child.Open(folder / "d\\sub\\held.txt");
    TProcessInfoArray processes;
    if (!GetFileInUseProcesses(folder / "d\\sub\\held.txt", processes))
        GTEST_SKIP() << "Wine: the Restart Manager reports no processes";
    ASSERT_FALSE(processes.empty());
    EXPECT_EQ(processes[0].ProcessId, child.ProcessId());
    EXPECT_NE(processes[0].ExecutablePath.find("file_holder.exe"), std::string::npos);
}

} // namespace
} // namespace filesources::fileunlock
