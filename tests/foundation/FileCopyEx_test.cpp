/*
 * Copies a 3 MiB file with FileCopyEx and checks the content, the progress reports, cancelling and
 * the error left behind. OnProgress writes each report into a Progress record passed as the
 * callback's data, and the tests read that record after the copy returns. A call count of zero
 * marks a system without progress reports, where the tests that depend on them are skipped.
 */
#include "foundation/FileCopyEx.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using testing_support::TestFolder;
using testing_support::WriteFileBytes;
namespace fd = foundation;

struct Progress
{
    int calls = 0;
    int64_t total = 0;
    int64_t done = 0;
    bool cancel = false;
};

// Keeps the latest figures and answers whether to go on; false cancels the copy. The data pointer
// must lead to a Progress.
bool OnProgress(int64_t total, int64_t done, void* data)
{
    auto* progress = static_cast<Progress*>(data);
    ++progress->calls;
    progress->total = total;
    progress->done = done;
    return !progress->cancel;
}

class FileCopyExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_source = m_temp.Path() + "source \xC3\xA9.bin";
        m_target = m_temp.Path() + "target \xC3\xA9.bin";
        m_content.assign(3 << 20, '\0');
        // i * 7 alone repeats after 256 bytes, so swapped blocks would go unnoticed. The second
        // term shifts the pattern by one for each 4096 bytes: byte 0 is 0, byte 4096 is 1.
        for (size_t i = 0; i < m_content.size(); ++i)
            m_content[i] = static_cast<char>(i * 7 + i / 4096);
        WriteFileBytes(m_source, m_content);
    }

    TestFolder m_temp;
    std::string m_source, m_target, m_content;
};

TEST_F(FileCopyExTest, CopiesOverAnExistingTarget)
{
    WriteFileBytes(m_target, "old and shorter");
    ASSERT_TRUE(fd::FileCopyEx(m_source, m_target, 0, nullptr, nullptr)) << ::GetLastError();
    EXPECT_EQ(fd::GetFileSizeByName(m_target), static_cast<int64_t>(m_content.size()));
    const HANDLE file = fd::FileOpen(m_target, fd::kOpenRead);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string copied(m_content.size(), '\0');
    DWORD read = 0;
    ASSERT_TRUE(::ReadFile(file, copied.data(), static_cast<DWORD>(copied.size()), &read, nullptr));
    ::CloseHandle(file);
    EXPECT_EQ(read, m_content.size());
    EXPECT_TRUE(copied == m_content);
    // The target is already complete, so this run shows that the flag is accepted, not that the
    // content arrives.
    EXPECT_TRUE(fd::FileCopyEx(m_source, m_target, fd::kFileCopyNoBuffering, nullptr, nullptr)) << ::GetLastError();
}

TEST_F(FileCopyExTest, ReportsProgress)
{
    Progress progress;
    ASSERT_TRUE(fd::FileCopyEx(m_source, m_target, 0, OnProgress, &progress)) << ::GetLastError();
    EXPECT_EQ(fd::GetFileSizeByName(m_target), static_cast<int64_t>(m_content.size()));
    if (progress.calls == 0)
        GTEST_SKIP() << "Wine: CopyFileExW never calls the progress routine";
    EXPECT_EQ(progress.total, static_cast<int64_t>(m_content.size()));
    EXPECT_EQ(progress.done, progress.total);
}

TEST_F(FileCopyExTest, CancelFromFirstCallbackLeavesNoTarget)
{
    Progress progress;
    progress.cancel = true;
    ::SetLastError(0);
    const bool copied = fd::FileCopyEx(m_source, m_target, 0, OnProgress, &progress);
    if (progress.calls == 0)
    {
        // Without a callback the copy ran to its end, so its target is removed before the test is
        // skipped.
        fd::DeleteFile(m_target);
        GTEST_SKIP() << "Wine: CopyFileExW never calls the progress routine, so nothing can cancel";
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_REQUEST_ABORTED));
    EXPECT_EQ(progress.calls, 1);
    // Cancelling makes CopyFileExW delete the partly written target.
    EXPECT_FALSE(fd::FileOrDirExists(m_target));
}

TEST_F(FileCopyExTest, MissingSourceFails)
{
    ::SetLastError(0);
    // OnProgress would dereference the null data, so the copy has to fail before it reports any
    // progress.
    EXPECT_FALSE(fd::FileCopyEx(m_temp.Path() + "missing", m_target, 0, OnProgress, nullptr));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(fd::FileOrDirExists(m_target));
}

TEST_F(FileCopyExTest, ReachedThroughTheHook)
{
    ASSERT_EQ(fd::SystemFileCopyHook, &fd::FileCopyEx);
    EXPECT_EQ(fd::SystemCopyAttrOptions, fd::acoModTimeOnly | fd::acoAttributesArchive);
    EXPECT_TRUE(fd::SystemFileCopyHook(m_source, m_target, 0, nullptr, nullptr));
    EXPECT_TRUE(fd::FileExists(m_target));
}

} // namespace
