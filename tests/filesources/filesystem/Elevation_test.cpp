#include "filesources/OperationServices.h"
#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/FakeElevatedWorker.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filesources
{
namespace
{

using elevation_testing::FakeWorker;
using testing_support::TestFolder;

FakeWorker* g_worker = nullptr;

IElevatedWorker* ProvideWorker()
{
    return g_worker;
}

class ElevationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_worker = &m_worker;
        SetElevatedWorkerProvider(&ProvideWorker);
        SetIsElevated(false);
        ElevationState() = 0;
        SetElevationPrompt(
            [this](const std::string&, const std::string&)
            {
                ++m_prompts;
                return m_answer;
            });
    }
    void TearDown() override
    {
        SetElevationPrompt(nullptr);
        SetElevatedWorkerProvider(nullptr);
        SetIsElevated(true);
        ElevationState() = 0;
        g_worker = nullptr;
    }

    // A read-only file: deleting it fails with "access denied".
    std::string ReadOnlyFile()
    {
        const std::string path = m_folder / "locked.txt";
        testing_support::WriteFileBytes(path, "x");
        EXPECT_TRUE(foundation::FileSetAttr(path, foundation::kAttrReadOnly));
        return path;
    }

    TestFolder m_folder;
    FakeWorker m_worker;
    TMyMsgButton m_answer = msmbOK;
    int m_prompts = 0;
};

TEST_F(ElevationTest, AccessDeniedGoesToTheWorkerWhenTheUserAgrees)
{
    const std::string path = ReadOnlyFile();
    EXPECT_TRUE(DeleteFileUAC(path));
    EXPECT_EQ(m_prompts, 1);
    EXPECT_EQ(m_worker.calls, std::vector<std::string>{"DeleteFile " + path});
    EXPECT_TRUE(foundation::FileExists(path)); // the fake worker deleted nothing
}

TEST_F(ElevationTest, RefusalOrElevatedProcessKeepsThePlainFailure)
{
    const std::string path = ReadOnlyFile();
    m_answer = msmbSkip;
    EXPECT_FALSE(DeleteFileUAC(path));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(m_prompts, 1);

    SetIsElevated(true);
    EXPECT_FALSE(DeleteFileUAC(path));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(m_prompts, 1);
    EXPECT_TRUE(m_worker.calls.empty());
}

TEST_F(ElevationTest, RememberedAnswersHoldWithoutAsking)
{
    const std::string path = ReadOnlyFile();
    m_answer = msmbAll;
    EXPECT_TRUE(DeleteFileUAC(path));
    EXPECT_TRUE(DeleteFileUAC(path));
    EXPECT_EQ(m_prompts, 1);
    EXPECT_EQ(m_worker.calls.size(), 2u);

    ElevationState() = 2;
    EXPECT_FALSE(DeleteFileUAC(path));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(m_prompts, 1);
    EXPECT_EQ(m_worker.calls.size(), 2u);
}

TEST_F(ElevationTest, OtherErrorsNeverAsk)
{
    const std::string missing = m_folder / "no\\such\\folder";
    EXPECT_FALSE(CreateDirectoryUAC(missing));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    foundation::TSearchRecEx rec;
    EXPECT_EQ(FindFirstUAC(m_folder / "none\\*", 0, rec), static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
    FindCloseUAC(rec);
    EXPECT_EQ(m_prompts, 0);
    EXPECT_TRUE(m_worker.calls.empty());
}

TEST_F(ElevationTest, WorkerSearchContinuesInTheWorker)
{
    foundation::TSearchRecEx rec;
    rec.Flags = kFindServedByWorker;
    EXPECT_EQ(FindNextUAC(rec), static_cast<uint32_t>(ERROR_NO_MORE_FILES));
    FindCloseUAC(rec);
    EXPECT_EQ(m_worker.calls, (std::vector<std::string>{"FindNext", "FindClose"}));

    // A local search stays local.
    testing_support::WriteFileBytes(m_folder / "a.txt", "a");
    ASSERT_EQ(FindFirstUAC(m_folder / "a.txt", 0, rec), 0u);
    EXPECT_EQ(rec.Name, "a.txt");
    EXPECT_EQ(FindNextUAC(rec), static_cast<uint32_t>(ERROR_NO_MORE_FILES));
    FindCloseUAC(rec);
    EXPECT_EQ(m_worker.calls.size(), 2u);
}

TEST_F(ElevationTest, ForceDirectoriesCreatesEachMissingLevel)
{
    const std::string deep = m_folder / "one\\two\\three";
    EXPECT_TRUE(ForceDirectoriesUAC(deep));
    EXPECT_TRUE(DirectoryExistsUAC(deep));
    EXPECT_TRUE(ForceDirectoriesUAC(deep + "\\"));
    EXPECT_FALSE(ForceDirectoriesUAC(""));
    // A file in the way stops it.
    testing_support::WriteFileBytes(m_folder / "file", "");
    EXPECT_FALSE(ForceDirectoriesUAC(m_folder / "file\\sub"));
    EXPECT_TRUE(m_worker.calls.empty());
}

TEST_F(ElevationTest, StreamAndStringListCreateOpenAndRewrite)
{
    const std::string path = m_folder / "list.txt";
    {
        TFileStreamUAC stream(path, foundation::kOpenCreate);
        EXPECT_EQ(stream.Write("0123456789", 10), 10u);
    }
    TStringListUAC list;
    list.Add("one");
    list.SaveToFile(path);
    EXPECT_EQ(testing_support::ReadFileBytes(path), "one\r\n");

    // A hidden file is rewritten in place and stays hidden.
    ASSERT_TRUE(foundation::FileSetAttr(path, foundation::kAttrHidden));
    list.Add("two");
    list.SaveToFile(path);
    EXPECT_EQ(testing_support::ReadFileBytes(path), "one\r\ntwo\r\n");
    EXPECT_NE(foundation::FileGetAttr(path) & foundation::kAttrHidden, 0u);

    TStringListUAC loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Count(), 2);
    try
    {
        TFileStreamUAC missing(m_folder / "missing.txt", 0x40);
        FAIL() << "opened a missing file";
    }
    catch (const rtl::EFOpenError& e)
    {
        EXPECT_EQ(std::string(e.Message()).rfind("Unable to open file \"" + m_folder / "missing.txt" + "\"", 0), 0u);
    }
    EXPECT_TRUE(m_worker.calls.empty());
}

} // namespace
} // namespace filesources
