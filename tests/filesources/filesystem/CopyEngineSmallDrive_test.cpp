// The copy engine on a target drive too small for what is copied: a drive of a fixed size stands in
// through the engine's table of file calls (its free space, its writes and a system copy that, like
// Wine's, leaves what it wrote when the drive fills and never calls its progress routine).
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace
{

using namespace copyenginetest;
using testing_support::ListFolder;
using testing_support::TestFolder;

// The target folder is a drive of `capacity` bytes; what its files hold is what is used.
struct TSmallDrive
{
    static inline std::string root;
    static inline int64_t capacity = 0;
    static inline std::set<HANDLE> handles; // open on the drive

    static bool OnDrive(std::string_view name) { return !root.empty() && name.substr(0, root.size()) == root; }
    static int64_t Free()
    {
        int64_t used = 0;
        for (const std::string& name : ListFolder(root))
            used += foundation::GetFileSizeByName(root + name);
        return std::max<int64_t>(capacity - used, 0);
    }
    static bool DiskSpace(std::string_view path, int64_t& free, int64_t& total)
    {
        if (!OnDrive(path))
            return DefaultFileSystemCalls().QueryDiskSpace(path, free, total);
        free = Free();
        total = capacity;
        return true;
    }
    static HANDLE Remember(std::string_view name, HANDLE handle)
    {
        if (OnDrive(name))
            handles.insert(handle);
        else
            handles.erase(handle);
        return handle;
    }
    static HANDLE Open(std::string_view name, uint32_t mode)
    {
        return Remember(name, DefaultFileSystemCalls().FileOpen(name, mode));
    }
    static HANDLE Create(std::string_view name, uint32_t mode)
    {
        return Remember(name, DefaultFileSystemCalls().FileCreate(name, mode));
    }
    // What fits is written, the rest fails the next write.
    static bool Write(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written)
    {
        if (handles.count(handle))
        {
            const int64_t free = Free();
            if (free == 0)
            {
                written = 0;
                ::SetLastError(ERROR_DISK_FULL);
                return false;
            }
            size = static_cast<uint32_t>(std::min<int64_t>(size, free));
        }
        return DefaultFileSystemCalls().FileWrite(handle, buffer, size, written);
    }
    static bool Copy(std::string_view source, std::string_view target, uint32_t, foundation::TFileCopyProgress, void*)
    {
        const std::string bytes = ReadFileBytes(std::string(source));
        const int64_t fits = OnDrive(target) ? std::min<int64_t>(Free(), bytes.size()) : bytes.size();
        WriteFileBytes(std::string(target), bytes.substr(0, static_cast<size_t>(fits)));
        if (fits == static_cast<int64_t>(bytes.size()))
            return true;
        ::SetLastError(ERROR_DISK_FULL);
        return false;
    }
};

struct TLog
{
    static inline std::mutex lock;
    static inline std::vector<std::string> errors;
};

class CopyEngineSmallDrive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(foundation::ForceDirectories(src));
        ASSERT_TRUE(foundation::ForceDirectories(dst));
        TSmallDrive::root = dst;
        TSmallDrive::handles.clear();
        TFileSystemCalls& calls = FileSystemCalls();
        calls.QueryDiskSpace = &TSmallDrive::DiskSpace;
        calls.FileOpen = &TSmallDrive::Open;
        calls.FileCreate = &TSmallDrive::Create;
        calls.FileWrite = &TSmallDrive::Write;
        calls.FileCopy = &TSmallDrive::Copy;
        g_copyEngineSettings.BufferSize = 4096;
        TLog::errors.clear();
        SetOperationLogSink(
            [](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
            {
                std::lock_guard guard(TLog::lock);
                if (type == TLogMessageType::Error)
                    TLog::errors.push_back(text);
            });
    }
    void TearDown() override
    {
        SetOperationLogSink({});
        TSmallDrive::root.clear();
    }
    std::string LogLine(const std::string& name) const
    {
        return "Error: Copy file " + src + name + " -> " + dst + name;
    }

    TRestoreCalls restore;
    TestFolder folder;
    std::string src = folder / "src\\";
    std::string dst = folder / "dst\\";
};

TEST_F(CopyEngineSmallDrive, ACopyOfMoreThanFitsLeavesOnlyCompleteFilesAndLogsEveryFileLeftOut)
{
    // Six files of 40,000 bytes onto 130,000: three fit, the fourth fills the drive.
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i)
    {
        names.push_back("f" + std::to_string(i) + ".bin");
        WriteFileBytes(src + names.back(), std::string(40000, static_cast<char>('0' + i)));
    }
    const std::vector<std::string> fitting(names.begin(), names.begin() + 3);
    const std::vector<std::string> leftOut(names.begin() + 3, names.end());
    struct Case
    {
        const char* name;
        bool systemCopy;
        bool checkFreeSpace;
        std::vector<TFileSourceOperationUIResponse> answers; // in turn, the last one repeated
        std::string question;
        size_t questions;
        bool aborted;
    };
    const std::string copyFailed = "Cannot copy file ";
    const std::string writeFailed = "No enough free space on target drive, Retry?";
    const std::string checkedFirst = "No enough free space on target drive, Continue?";
    for (const Case& c : {
             Case{"system copy, Skip All", true, false, {fsourSkipAll}, copyFailed, 1, false},
             Case{"system copy, Abort", true, false, {fsourAbort}, copyFailed, 1, true},
             Case{"system copy, Retry then Abort", true, false, {fsourRetry, fsourAbort}, copyFailed, 2, true},
             Case{"own loop, Skip All", false, false, {fsourSkipAll}, writeFailed, 1, false},
             Case{"own loop, Abort", false, false, {fsourNo}, writeFailed, 1, true},
             Case{"own loop, Retry then Abort", false, false, {fsourYes, fsourNo}, writeFailed, 2, true},
             Case{"free space checked first, Skip All", true, true, {fsourSkipAll}, checkedFirst, 1, false},
         })
    {
        SCOPED_TRACE(c.name);
        foundation::DeleteFileOrFolderTree(dst);
        ASSERT_TRUE(foundation::ForceDirectories(dst));
        TSmallDrive::capacity = 130000;
        TLog::errors.clear();
        FileSystemCalls().FileCopy = c.systemCopy ? &TSmallDrive::Copy : nullptr;
        size_t turn = 0;
        TScriptedUI ui([&](const TAsked&, const TFileSourceOperationUIActionHandler&)
                       { return c.answers[std::min(turn++, c.answers.size() - 1)]; });
        auto copy = MakeCopy(src, names, dst);
        copy->CheckFreeSpace = c.checkFreeSpace;
        RunOperation(*copy, ui);

        EXPECT_EQ(copy->GetResult(), c.aborted ? fsorAborted : fsorFinished);
        ASSERT_EQ(ui.asked.size(), c.questions);
        for (const TAsked& asked : ui.asked)
            EXPECT_NE((asked.message + asked.question).find(c.question), std::string::npos)
                << asked.message << asked.question;
        EXPECT_EQ(ListFolder(dst), fitting) << "no partial file stays";
        for (size_t i = 0; i < fitting.size(); ++i)
            EXPECT_EQ(ReadFileBytes(dst + fitting[i]), std::string(40000, static_cast<char>('0' + i)));
        // The abort ends the walk at the fourth file; Skip All leaves the other three out one by one.
        std::vector<std::string> expected;
        for (size_t i = 0; i < (c.aborted ? 1u : leftOut.size()); ++i)
            expected.push_back(LogLine(leftOut[i]));
        EXPECT_EQ(TLog::errors, expected);
        // This system copy never calls its progress routine: the files count all the same. A file
        // left out counts as done, so that the progress ends full; an aborted one was not done.
        const TFileSourceCopyOperationStatistics statistics = copy->RetrieveStatistics();
        EXPECT_EQ(statistics.TotalBytes, 240000);
        EXPECT_EQ(statistics.DoneBytes, c.aborted ? 120000 : 240000);
    }
}

TEST_F(CopyEngineSmallDrive, ALaterRunOverwritingOlderFilesFindsNothingBrokenToKeep)
{
    WriteFileBytes(src + "a.bin", std::string(40000, 'a'));
    WriteFileBytes(src + "b.bin", std::string(40000, 'b'));
    TSmallDrive::capacity = 60000;
    TScriptedUI full([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkipAll; });
    auto first = MakeCopy(src, {"a.bin", "b.bin"}, dst);
    first->CheckFreeSpace = false;
    RunOperation(*first, full);
    ASSERT_EQ(ListFolder(dst), (std::vector<std::string>{"a.bin"}));

    // Space was made: b.bin is copied, a.bin is not newer than its copy and stays.
    TSmallDrive::capacity = 200000;
    TScriptedUI later;
    auto second = MakeCopy(src, {"a.bin", "b.bin"}, dst);
    second->FileExistsOption = feoOverwriteOlder;
    RunOperation(*second, later);
    EXPECT_TRUE(later.asked.empty());
    EXPECT_EQ(ReadFileBytes(dst + "b.bin"), std::string(40000, 'b'));
}

} // namespace
