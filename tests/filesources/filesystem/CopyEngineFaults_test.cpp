#include "filesources/Description.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "foundation/FileCopyEx.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathUtils.h"

#include <windows.h>

#include <atomic>
#include <set>

namespace
{

using namespace copyenginetest;
using testing_support::ListFolder;
using testing_support::TestFolder;

// Bytes depend on their position, so a block written at the wrong place is noticed. With seed 'a'
// (97) byte 0 is 97, byte 1 is 104 and byte 251 is 63 after wrapping. The i / 251 term matters: i
// * 7 alone repeats after 256 bytes, which would make all blocks of 4096 alike.
std::string Pattern(size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
}

// What the tests inject into the engine's writes and system copies.
struct TInjected
{
    // The first write after Reset is number 1.
    static inline std::atomic<int> writes{0};
    // -1 matches no write, since they count from 1. The value 0 has a meaning of its own: Copy
    // then takes the path through SystemLikeCopy.
    static inline int stopAtWrite = -1;
    static inline int failAtWrite = -1;
    static inline bool corrupt = false;
    static inline bool failCopy = false;
    // Not owned. It points at the operation a test holds, and without it a stop number has no
    // effect.
    static inline TFileSourceOperation* operation = nullptr;

    // Clears the faults only. The table of file system calls and the state of TUnbufferedRule stay
    // as they are, so a test that changed those has to set them again itself.
    static void Reset()
    {
        writes = 0;
        stopAtWrite = failAtWrite = -1;
        corrupt = false;
        failCopy = false;
        operation = nullptr;
    }
    static bool Write(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written)
    {
        const int n = ++writes;
        // A stop does not prevent the write it arrives in: with stopAtWrite at 3 the third block
        // still reaches the disk, and the engine has to notice the stop afterwards.
        if (n == stopAtWrite && operation)
            operation->Stop();
        if (n == failAtWrite)
        {
            written = 0;
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        if (corrupt && size > 0)
        {
            // The damage is done to a copy, as the caller's buffer is const. XOR with a value
            // other than zero is certain to change the byte, and the write itself still reports
            // success.
            std::string damaged(static_cast<const char*>(buffer), size);
            damaged[size / 2] ^= 0x5A;
            return DefaultFileSystemCalls().FileWrite(handle, damaged.data(), size, written);
        }
        return DefaultFileSystemCalls().FileWrite(handle, buffer, size, written);
    }
    // Stands in for the system copy, whose progress routine Wine never calls: a C frame that must
    // not see an exception, so the call to the routine is inside a noexcept function.
    static bool SystemLikeCopy(std::string_view target, foundation::TFileCopyProgress progress, void* data) noexcept
    {
        // Something is on disk before the progress routine is called, so the cancellation has a
        // partial target to remove.
        WriteFileBytes(std::string(target), "partial");
        if (operation)
            operation->Stop();
        // The arguments are total and done, here 7 of 100. The operation was stopped just before,
        // so the routine is expected to refuse; the target is then deleted and the call fails with
        // ERROR_REQUEST_ABORTED, as a cancelled system copy does.
        if (!progress(100, 7, data))
        {
            foundation::DeleteFile(target);
            ::SetLastError(ERROR_REQUEST_ABORTED);
            return false;
        }
        return true;
    }
    static bool Copy(std::string_view source, std::string_view target, uint32_t options,
                     foundation::TFileCopyProgress progress, void* data)
    {
        // The order decides which fault wins: a stop inside the copy, then a full disk, and only
        // then a real copy, which corrupt damages afterwards.
        if (stopAtWrite == 0)
            return SystemLikeCopy(target, progress, data);
        if (failCopy)
        {
            // A full disk in the middle: the system leaves what it wrote.
            WriteFileBytes(std::string(target), "partial");
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        if (!foundation::FileCopyEx(source, target, options, progress, data))
            return false;
        if (corrupt)
        {
            // The copy has already succeeded, so the engine gets a good result for a target that
            // differs in one byte. Only verification can tell.
            std::string bytes = ReadFileBytes(std::string(target));
            bytes[bytes.size() / 2] ^= 0x5A;
            WriteFileBytes(std::string(target), bytes);
        }
        return true;
    }
};

// Windows refuses reads without the cache whose size, address or file position is not a multiple of
// the sector size; Wine reads them anyway. These stand-ins apply the rule under Wine too.
struct TUnbufferedRule
{
    // Windows reuses the values of closed handles. Open and Create therefore also remove a handle
    // that is not uncached, or a cached file could inherit the rule from an earlier one.
    static inline std::set<HANDLE> unbuffered;
    // Counts on across the cases of a test, as TInjected::Reset does not touch it.
    static inline int refused = 0;
    static HANDLE Open(std::string_view name, uint32_t mode)
    {
        const HANDLE handle = DefaultFileSystemCalls().FileOpen(name, mode);
        if (mode & foundation::kOpenNoBuffering)
            unbuffered.insert(handle);
        else
            unbuffered.erase(handle);
        return handle;
    }
    static HANDLE Create(std::string_view name, uint32_t mode)
    {
        const HANDLE handle = DefaultFileSystemCalls().FileCreate(name, mode);
        unbuffered.erase(handle);
        return handle;
    }
    static bool Read(HANDLE handle, void* buffer, uint32_t size, uint32_t& read)
    {
        // Handles opened with the cache are exempt and go straight to the default read.
        if (unbuffered.count(handle))
        {
            LARGE_INTEGER position{};
            ::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT);
            // All three conditions concern the request and not the bytes delivered: asking for
            // 1024 bytes when 777 are left passes, asking for exactly 777 is refused.
            if (size % 512 != 0 || reinterpret_cast<uintptr_t>(buffer) % 512 != 0 || position.QuadPart % 512 != 0)
            {
                ++refused;
                read = 0;
                ::SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
        }
        return DefaultFileSystemCalls().FileRead(handle, buffer, size, read);
    }
};

class CopyEngineFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TInjected::Reset();
        FileSystemCalls().FileWrite = &TInjected::Write;
        FileSystemCalls().FileCopy = &TInjected::Copy;
        FileSystemCalls().FileOpen = &TUnbufferedRule::Open;
        FileSystemCalls().FileCreate = &TUnbufferedRule::Create;
        FileSystemCalls().FileRead = &TUnbufferedRule::Read;
        TUnbufferedRule::unbuffered.clear();
        TUnbufferedRule::refused = 0;
        // Small blocks make write numbers predictable: a file of 10000 bytes takes three writes,
        // of 4096, 4096 and 1808 bytes.
        g_copyEngineSettings.BufferSize = 4096;
        ASSERT_TRUE(foundation::ForceDirectories(src));
        ASSERT_TRUE(foundation::ForceDirectories(dst));
    }

    TRestoreCalls restore;
    TestFolder folder;
    std::string src = folder / "src\\";
    std::string dst = folder / "dst\\";
};

TEST_F(CopyEngineFaults, AnInterruptedAppendOrResumeGivesTheTargetBackItsLength)
{
    const std::string source = Pattern(40000, 'a');
    WriteFileBytes(src + "f.bin", source);
    // The field before is both the target's starting content and what must be there at the end.
    struct Case
    {
        const char* name;
        TFileSourceOperationUIResponse answer;
        bool stop;
        std::string before;
    };
    // To be resumed, the target has to be a beginning of the source, hence the first 5000 bytes;
    // appending works with any content.
    for (const Case& c : {Case{"stop while appending", fsourAppend, true, "existing bytes"},
                          Case{"write error while resuming", fsourResume, false, source.substr(0, 5000)},
                          Case{"stop while resuming", fsourResume, true, source.substr(0, 5000)}})
    {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dst + "f.bin", c.before);
        // Clears the fault of the previous case and its pointer to an operation that no longer
        // exists.
        TInjected::Reset();
        TScriptedUI ui(
            [&](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
            {
                if (asked.message.rfind("Overwrite:", 0) == 0)
                    return c.answer;
                return fsourSkip; // the write error
            });
        auto copy = MakeCopy(src, {"f.bin"}, dst);
        // The fault comes at the third write, so the target has already grown by two writes and
        // there is something to cut off.
        TInjected::operation = copy.get();
        (c.stop ? TInjected::stopAtWrite : TInjected::failAtWrite) = 3;
        RunOperation(*copy, ui);
        // A skipped write error is a normal end of the operation, whereas a stop aborts it.
        EXPECT_EQ(copy->GetResult(), c.stop ? fsorAborted : fsorFinished);
        EXPECT_EQ(ReadFileBytes(dst + "f.bin"), c.before) << "cut back, never deleted";
        // The offer to delete a partial file would put the user's earlier data at risk, so it must
        // not appear for a target that existed before.
        EXPECT_EQ(ui.Count("Delete the partially copied file"), 0u);
    }
}

TEST_F(CopyEngineFaults, AnOverwriteThatDoesNotCompleteLeavesTheOldTargetWhole)
{
    const std::string source = Pattern(40000, 'n');
    WriteFileBytes(src + "f.bin", source);
    struct Case
    {
        const char* name;
        bool systemCopy;
        bool stop;
        TFileSourceOperationResult result;
        // Has a default so that the cases that reserve no space can leave it out.
        bool reserve = false;
    };
    for (const Case& c :
         {Case{"own loop, stop", false, true, fsorAborted}, Case{"own loop, write error", false, false, fsorFinished},
          Case{"own loop, space reserved, stop", false, true, fsorAborted, true},
          Case{"own loop, space reserved, write error", false, false, fsorFinished, true},
          Case{"system copy, stop", true, true, fsorAborted},
          Case{"system copy, disk full", true, false, fsorFinished}})
    {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dst + "f.bin", "the old target");
        TInjected::Reset();
        // With a null entry the engine copies with its own loop, where the write faults apply.
        // With Copy in place, the faults come from inside the system copy.
        FileSystemCalls().FileCopy = c.systemCopy ? &TInjected::Copy : nullptr;
        TScriptedUI ui([](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
                       { return asked.message.rfind("Overwrite:", 0) == 0 ? fsourOverwrite : fsourSkip; });
        auto copy = MakeCopy(src, {"f.bin"}, dst);
        copy->ReserveSpace = c.reserve;
        TInjected::operation = copy.get();
        // Three ways to the same situation: the own loop stops or fails at its third write, the
        // system copy is stopped by the value 0, and the full disk is simulated by failCopy.
        if (!c.systemCopy)
            (c.stop ? TInjected::stopAtWrite : TInjected::failAtWrite) = 3;
        else if (c.stop)
            TInjected::stopAtWrite = 0;
        else
            TInjected::failCopy = true;
        RunOperation(*copy, ui);
        EXPECT_EQ(copy->GetResult(), c.result);
        // A skipped file leaves the operation finished but not completely done, so the two are
        // checked separately.
        EXPECT_FALSE(copy->AllItemsDone());
        EXPECT_EQ(ReadFileBytes(dst + "f.bin"), "the old target");
        // Besides the old target nothing may remain, under whatever name the new data was
        // collected.
        EXPECT_EQ(ListFolder(dst), (std::vector<std::string>{"f.bin"})) << "no temporary copy stays";
        EXPECT_EQ(ui.Count("Delete the partially copied file"), 0u) << "the temporary copy is ours";
    }
    // Complete, it takes the old target's place.
    TInjected::Reset();
    // The last case left Copy installed, and Reset does not change the table.
    FileSystemCalls().FileCopy = nullptr;
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourOverwrite; });
    auto copy = MakeCopy(src, {"f.bin"}, dst);
    RunOperation(*copy, ui);
    EXPECT_TRUE(copy->AllItemsDone());
    EXPECT_EQ(ReadFileBytes(dst + "f.bin"), source);
    EXPECT_EQ(ListFolder(dst), (std::vector<std::string>{"f.bin"}));
}

TEST_F(CopyEngineFaults, AFailedSeekToTheEndIsAskedAndTheTargetStays)
{
    WriteFileBytes(src + "f.bin", Pattern(20000, 's'));
    // Fails only seeks relative to the end, which appending and resuming need to find where to go
    // on. The lambda captures nothing, so it converts to the plain function pointer in the table.
    FileSystemCalls().FileSeek = [](HANDLE handle, int64_t offset, uint32_t origin, int64_t& position)
    {
        if (origin == FILE_END)
        {
            position = -1;
            ::SetLastError(ERROR_SEEK);
            return false;
        }
        return DefaultFileSystemCalls().FileSeek(handle, offset, origin, position);
    };
    for (const TFileSourceOperationUIResponse answer : {fsourAppend, fsourResume})
    {
        SCOPED_TRACE(answer);
        WriteFileBytes(dst + "f.bin", "existing bytes");
        TScriptedUI ui([&](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
                       { return asked.message.rfind("Overwrite:", 0) == 0 ? answer : fsourSkip; });
        auto copy = MakeCopy(src, {"f.bin"}, dst);
        RunOperation(*copy, ui);
        // The failure shows up as one write error naming the target, which the script answers with
        // skip.
        EXPECT_EQ(ui.Count("Error writing to file " + dst + "f.bin:"), 1u);
        EXPECT_FALSE(copy->AllItemsDone());
        EXPECT_EQ(ReadFileBytes(dst + "f.bin"), "existing bytes") << "neither written from the start nor deleted";
    }
}

// Counts the reservations and the target's length at each write; a refused one may count as granted.
struct TReserveCalls
{
    static inline std::vector<int64_t> reserved;
    static inline std::vector<int64_t> lengthsAtWrite;
    static inline bool granted = false;
    static bool Reserve(HANDLE handle, int64_t size)
    {
        reserved.push_back(size);
        // The real reservation is the left operand and is therefore made in any case; granted only
        // turns a refusal into a success, for volumes that cannot reserve.
        return DefaultFileSystemCalls().FileReserve(handle, size) || granted;
    }
    static bool Write(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written)
    {
        // Measured before the write goes through, so the list starts with 0 and holds the length
        // each block found.
        LARGE_INTEGER length{};
        ::GetFileSizeEx(handle, &length);
        lengthsAtWrite.push_back(length.QuadPart);
        return TInjected::Write(handle, buffer, size, written);
    }
};

// The space is set aside for the whole file, and the target's length is always what was written: a
// stop, a failure or a crash leaves no file of the source's length, and a volume that keeps nothing
// aside (Wine's) costs the copy nothing.
TEST_F(CopyEngineFaults, TheReservedSpaceIsNoPartOfTheTargetsLength)
{
    const std::string source = Pattern(10000, 'r');
    WriteFileBytes(src + "f.bin", source);
    FileSystemCalls().FileCopy = nullptr;
    FileSystemCalls().FileReserve = &TReserveCalls::Reserve;
    FileSystemCalls().FileWrite = &TReserveCalls::Write;
    struct Case
    {
        const char* name;
        bool reserve;
        bool granted;
        bool stop;
    };
    for (const Case& c : {Case{"reserved", true, true, false}, Case{"refused", true, false, false},
                          Case{"not asked", false, false, false}, Case{"reserved, stopped", true, true, true},
                          Case{"refused, stopped", true, false, true}})
    {
        SCOPED_TRACE(c.name);
        TInjected::Reset();
        TReserveCalls::reserved.clear();
        TReserveCalls::lengthsAtWrite.clear();
        TReserveCalls::granted = c.granted;
        TScriptedUI ui;
        auto copy = MakeCopy(src, {"f.bin"}, dst);
        copy->ReserveSpace = c.reserve;
        TInjected::operation = copy.get();
        // The stop comes in the second write, which is still carried out; there is no third, and
        // the lengths seen are 0 and 4096.
        TInjected::stopAtWrite = c.stop ? 2 : -1;
        RunOperation(*copy, ui);
        // One reservation for all 10000 bytes and not one for each block.
        EXPECT_EQ(TReserveCalls::reserved, c.reserve ? std::vector<int64_t>{10000} : std::vector<int64_t>{});
        const std::vector<int64_t> written =
            c.stop ? std::vector<int64_t>{0, 4096} : std::vector<int64_t>{0, 4096, 8192};
        EXPECT_EQ(TReserveCalls::lengthsAtWrite, written) << "the length grows with each block, never ahead";
        EXPECT_TRUE(ui.asked.empty());
        if (c.stop)
        {
            EXPECT_EQ(copy->GetResult(), fsorAborted);
            EXPECT_EQ(ListFolder(dst), std::vector<std::string>{}) << "the partial target is removed";
        }
        else
        {
            EXPECT_TRUE(copy->AllItemsDone());
            EXPECT_EQ(ReadFileBytes(dst + "f.bin"), source);
            // Removes the target so that the next case meets an empty folder and no question about
            // overwriting.
            foundation::DeleteFile(dst + "f.bin");
        }
    }
}

TEST_F(CopyEngineFaults, AtTheEndOfEveryCopyAndMoveDoneEqualsTotal)
{
    struct Case
    {
        const char* name;
        bool move;
        bool verify;
        bool otherVolume;
        bool systemCopy;
        bool resume; // f.bin is there in part and is resumed
        // The skipped b.bin is left out of the total: 1000 + 3000 = 4000. Verification reads the
        // data again and doubles this to 8000. A resumed file counts in full, including the 1200
        // bytes already there.
        int64_t totalBytes;
    };
    // keep\a.bin 1000 bytes, skip\b.bin 2000 (its folder exists at the target and is skipped), f.bin 3000.
    for (const Case& c : {
             Case{"copy", false, false, false, true, false, 4000},
             Case{"copy, own loop", false, false, false, false, false, 4000},
             Case{"verifying copy", false, true, false, true, false, 8000},
             Case{"verifying copy, own loop", false, true, false, false, false, 8000},
             Case{"resume", false, false, false, true, true, 4000},
             Case{"verifying resume", false, true, false, true, true, 8000},
             // Within a volume folders move whole: their contents are never counted.
             Case{"move by rename", true, false, false, true, false, 3000},
             Case{"move across volumes", true, false, true, true, false, 4000},
             Case{"verifying move across volumes", true, true, true, false, false, 8000},
         })
    {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, since a move uses up its source and a copy leaves targets
        // behind.
        TestFolder caseFolder;
        const std::string from = caseFolder / "src\\";
        const std::string to = caseFolder / "dst\\";
        ASSERT_TRUE(foundation::ForceDirectories(from + "keep"));
        ASSERT_TRUE(foundation::ForceDirectories(from + "skip"));
        ASSERT_TRUE(foundation::ForceDirectories(to + "skip"));
        WriteFileBytes(from + "keep\\a.bin", Pattern(1000, 'a'));
        WriteFileBytes(from + "skip\\b.bin", Pattern(2000, 'b'));
        WriteFileBytes(from + "f.bin", Pattern(3000, 'f'));
        if (c.resume)
            WriteFileBytes(to + "f.bin", Pattern(3000, 'f').substr(0, 1200));
        TInjected::Reset();
        FileSystemCalls() = DefaultFileSystemCalls();
        FileSystemCalls().FileCopy = c.systemCopy ? &TInjected::Copy : nullptr;
        // A rename that reports another volume makes the engine copy and then delete, which can be
        // tested without a second disk.
        if (c.otherVolume)
            FileSystemCalls().RenameFile = [](std::string_view, std::string_view)
            {
                ::SetLastError(ERROR_NOT_SAME_DEVICE);
                return false;
            };
        TScriptedUI ui(
            [](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
            {
                if (asked.message.rfind("Overwrite:", 0) == 0)
                    return fsourResume;
                return fsourSkip; // the existing folder
            });
        std::unique_ptr<TFileSourceOperation> operation;
        if (c.move)
        {
            auto move = MakeMove(from, {"keep", "skip", "f.bin"}, to);
            move->Verify = c.verify;
            operation = std::move(move);
        }
        else
        {
            auto copy = MakeCopy(from, {"keep", "skip", "f.bin"}, to);
            copy->Verify = c.verify;
            operation = std::move(copy);
        }
        RunOperation(*operation, ui);
        // The casts are valid because c.move chose the type of the object above; the statistics
        // are fetched through the concrete classes.
        const TFileSourceCopyOperationStatistics statistics =
            c.move ? static_cast<TFileSystemMoveOperation&>(*operation).RetrieveStatistics()
                   : static_cast<TFileSystemCopyOperation&>(*operation).RetrieveStatistics();
        EXPECT_EQ(ReadFileBytes(to + "f.bin"), Pattern(3000, 'f'));
        EXPECT_EQ(ReadFileBytes(to + "keep\\a.bin"), Pattern(1000, 'a'));
        EXPECT_EQ(statistics.TotalBytes, c.totalBytes);
        // Whatever the skipped folder, the resumed part or the second pass of a verification did
        // to the counters, done has to meet total at the end.
        EXPECT_EQ(statistics.DoneBytes, statistics.TotalBytes);
        EXPECT_EQ(statistics.DoneFiles, statistics.TotalFiles);
    }
}

// The target has 15 bytes and the source 5, so there is no point in the source to go on from. The
// engine has to ask rather than cut the target or call the file done.
TEST_F(CopyEngineFaults, ResumingOntoALongerTargetIsReported)
{
    WriteFileBytes(src + "f.bin", "short");
    WriteFileBytes(dst + "f.bin", "a longer target");
    TScriptedUI ui([](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
                   { return asked.message.rfind("Overwrite:", 0) == 0 ? fsourResume : fsourSkip; });
    auto copy = MakeCopy(src, {"f.bin"}, dst);
    RunOperation(*copy, ui);
    EXPECT_EQ(ui.Count("longer than the source"), 1u);
    EXPECT_FALSE(copy->AllItemsDone());
    EXPECT_EQ(ReadFileBytes(dst + "f.bin"), "a longer target");
}

TEST_F(CopyEngineFaults, VerificationReadsShortLastBlocksAndAnnouncesAMismatch)
{
    // Not a multiple of any sector size; over two verification blocks.
    const std::string source = Pattern(2 * 131072 + 777, 'v');
    WriteFileBytes(src + "f.bin", source);
    struct Case
    {
        const char* name;
        bool systemCopy;
        bool corrupt;
    };
    for (const Case& c : {Case{"system copy", true, false}, Case{"system copy, damaged", true, true},
                          Case{"own loop", false, false}, Case{"own loop, damaged", false, true}})
    {
        SCOPED_TRACE(c.name);
        // The target of the previous case would bring up an overwrite question and upset the count
        // of questions below.
        foundation::DeleteFile(dst + "f.bin");
        TInjected::Reset();
        TInjected::corrupt = c.corrupt;
        FileSystemCalls().FileCopy = c.systemCopy ? &TInjected::Copy : nullptr;
        TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkip; });
        auto copy = MakeCopy(src, {"f.bin"}, dst);
        copy->Verify = true;
        RunOperation(*copy, ui);
        EXPECT_EQ(copy->AllItemsDone(), !c.corrupt);
        // ASSERT, because the next lines read asked[0], which must exist.
        ASSERT_EQ(ui.asked.size(), c.corrupt ? 1u : 0u);
        if (c.corrupt)
        {
            EXPECT_EQ(ui.asked[0].message, "VERIFICATION:");
            EXPECT_EQ(ui.asked[0].question, "The target file is corrupted, checksum mismatch!\r\n" + dst + "f.bin");
        }
        else
            EXPECT_EQ(ReadFileBytes(dst + "f.bin"), source);
    }
    EXPECT_EQ(TUnbufferedRule::refused, 0) << "every read without the cache asked for whole sectors";
}

TEST_F(CopyEngineFaults, ASourceChangedSinceItWasListedIsNoCorruptedTarget)
{
    WriteFileBytes(src + "f.bin", Pattern(3000, 'o'));
    // The operation takes its list of files here, with 3000 bytes for f.bin; the file is rewritten
    // only after that.
    auto copy = MakeCopy(src, {"f.bin"}, dst);
    copy->Verify = true;
    // Longer now than the listing says.
    WriteFileBytes(src + "f.bin", Pattern(5000, 'c'));
    TScriptedUI ui;
    RunOperation(*copy, ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_TRUE(copy->AllItemsDone());
    EXPECT_EQ(ReadFileBytes(dst + "f.bin"), Pattern(5000, 'c'));
    const TFileSourceCopyOperationStatistics statistics = copy->RetrieveStatistics();
    // 5000 bytes copied and 5000 verified. The total has to follow the real length; from the
    // listing it would be 2 * 3000 = 6000.
    EXPECT_EQ(statistics.TotalBytes, 10000);
    EXPECT_EQ(statistics.DoneBytes, statistics.TotalBytes);
}

TEST_F(CopyEngineFaults, AStopInsideTheSystemCopyEndsTheOperationOnOurSide)
{
    WriteFileBytes(src + "big.bin", Pattern(3 << 20, 's'));
    // Sends Copy to SystemLikeCopy, which stops the operation and then asks the progress routine
    // whether to go on.
    TInjected::stopAtWrite = 0;
    TScriptedUI ui;
    auto copy = MakeCopy(src, {"big.bin"}, dst);
    TInjected::operation = copy.get();
    RunOperation(*copy, ui);
    EXPECT_EQ(copy->GetResult(), fsorAborted);
    EXPECT_EQ(ReadFileBytes(dst + "big.bin"), "<missing>") << "the cancelled copy leaves nothing";
}

// System copies of a large file, one silent like Wine's and one calling its routine before and after
// the copy; each stops the operation when it is asked to copy "big.bin".
struct TLargeCopies
{
    static inline int bigCopies = 0;
    // Counts and stops only for the large file; a copy the engine makes under another name goes
    // through undisturbed.
    static bool Asked(std::string_view target)
    {
        if (foundation::ExtractNamePart(target) != "big.bin")
            return false;
        ++bigCopies;
        if (TInjected::operation)
            TInjected::operation->Stop();
        return true;
    }
    // Ignores the progress routine it is given, so a stop could not take effect until the whole
    // file was copied.
    static bool Silent(std::string_view source, std::string_view target, uint32_t options,
                       foundation::TFileCopyProgress, void*)
    {
        Asked(target);
        return foundation::FileCopyEx(source, target, options, nullptr, nullptr);
    }
    static bool Reporting(std::string_view source, std::string_view target, uint32_t options,
                          foundation::TFileCopyProgress progress, void* data) noexcept
    {
        Asked(target);
        // Asked has just stopped the operation, so this first call is expected to refuse, before
        // any target exists.
        if (!progress(1, 0, data))
        {
            ::SetLastError(ERROR_REQUEST_ABORTED);
            return false;
        }
        // The second call reports 1 of 1 and comes only after a successful copy; a refusal there
        // fails the call as well.
        return foundation::FileCopyEx(source, target, options, nullptr, nullptr) && progress(1, 1, data);
    }
};

TEST_F(CopyEngineFaults, AStopInsideALargeFileEndsTheCopyWithinTheFile)
{
    const std::string big(20 << 20, 'L');
    WriteFileBytes(src + "big.bin", big);
    struct Case
    {
        const char* name;
        foundation::TFileCopyFunc copy;
        // How often the system copy may be asked for big.bin: 0 when it is silent and the own loop
        // has to do the work, 1 when it reports progress.
        int bigCopies;
    };
    for (const Case& c : {Case{"silent system copy: the own loop instead", &TLargeCopies::Silent, 0},
                          Case{"system copy that reports progress", &TLargeCopies::Reporting, 1}})
    {
        SCOPED_TRACE(c.name);
        TInjected::Reset();
        TLargeCopies::bigCopies = 0;
        FileSystemCalls().FileCopy = c.copy;
        TScriptedUI ui;
        auto copy = MakeCopy(src, {"big.bin"}, dst);
        TInjected::operation = copy.get();
        // Matters in the silent case only, where the own loop makes the writes. In the reporting
        // case the stop comes from TLargeCopies::Asked.
        TInjected::stopAtWrite = 3;
        RunOperation(*copy, ui);
        EXPECT_EQ(copy->GetResult(), fsorAborted);
        EXPECT_EQ(TLargeCopies::bigCopies, c.bigCopies);
        if (c.bigCopies == 0)
        {
            EXPECT_EQ(TInjected::writes, 3) << "the block the stop came in is the last";
        }
        EXPECT_TRUE(ui.asked.empty());
        EXPECT_EQ(ListFolder(dst), std::vector<std::string>{}) << "the partial target is removed";
    }
}

TEST_F(CopyEngineFaults, APartialFileKeptByTheUserHasTheLengthWritten)
{
    const std::string source = Pattern(40000, 'k');
    WriteFileBytes(src + "f.bin", source);
    FileSystemCalls().FileCopy = nullptr;
    TInjected::failAtWrite = 3;
    // Answers no to deleting the partial file and skip to everything else, including the write
    // error that comes before.
    TScriptedUI ui([](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
                   { return asked.question == "Delete the partially copied file ?" ? fsourNo : fsourSkip; });
    auto copy = MakeCopy(src, {"f.bin"}, dst);
    copy->ReserveSpace = true;
    RunOperation(*copy, ui);
    EXPECT_EQ(ui.Count("Delete the partially copied file ?"), 1u);
    // The failed third write added nothing, so 2 * 4096 = 8192 bytes remain although space was
    // reserved for 40000.
    EXPECT_EQ(ReadFileBytes(dst + "f.bin"), source.substr(0, 2 * 4096)) << "two blocks were written, no more";
}

TEST_F(CopyEngineFaults, AStoppedMoveLeavesEverySourceWholeOrCompletelyCopied)
{
    FileSystemCalls().FileCopy = nullptr;
    // Renaming across volumes is refused, which forces each file through a copy followed by the
    // deletion of its source.
    FileSystemCalls().RenameFile = [](std::string_view, std::string_view)
    {
        ::SetLastError(ERROR_NOT_SAME_DEVICE);
        return false;
    };
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i)
    {
        names.push_back("f" + std::to_string(i) + ".bin");
        // A different seed for each file, so that a target holding another file's data would be
        // noticed.
        WriteFileBytes(src + names.back(), Pattern(10000, static_cast<char>('0' + i)));
    }
    TScriptedUI ui;
    auto move = MakeMove(src, names, dst);
    TInjected::operation = move.get();
    TInjected::stopAtWrite = 12; // three blocks a file: in the middle of the fourth
    RunOperation(*move, ui);
    EXPECT_EQ(move->GetResult(), fsorAborted);
    int moved = 0;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string expected = Pattern(10000, static_cast<char>('0' + i));
        const std::string source = ReadFileBytes(src + names[i]);
        const std::string target = ReadFileBytes(dst + names[i]);
        // A source may be gone only if its target is complete; a source that is still there must
        // be whole and have no target. A file is never lost or left in halves.
        if (source == "<missing>")
        {
            EXPECT_EQ(target, expected) << names[i];
            ++moved;
        }
        else
        {
            EXPECT_EQ(source, expected) << names[i];
            EXPECT_EQ(target, "<missing>") << names[i] << ": no partial copy stays";
        }
    }
    // Writes 1 to 9 complete three files, and 10 to 12 belong to the fourth. The stop comes in its
    // last block, yet the file counts as not moved: its target is removed and its source stays.
    EXPECT_EQ(moved, 3);
}

TEST_F(CopyEngineFaults, MovingOutOfAFolderKeepsTheDescriptionsOfWhatStays)
{
    // Makes the engine carry descriptions along, which are kept in a file named descript.ion in
    // each folder.
    g_copyEngineSettings.ProcessComments = true;
    FileSystemCalls().RenameFile = [](std::string_view, std::string_view)
    {
        ::SetLastError(ERROR_NOT_SAME_DEVICE);
        return false;
    };
    ASSERT_TRUE(foundation::ForceDirectories(src + "d"));
    WriteFileBytes(src + "stay.txt", "s");
    WriteFileBytes(src + "go.txt", "g");
    WriteFileBytes(src + "d\\inner.txt", "i");
    {
        TDescription description(false);
        description.WriteDescription(src + "stay.txt", "stays here");
        description.WriteDescription(src + "go.txt", "goes away");
        description.WriteDescription(src + "d", "a folder");
        // Saved before turning to inner.txt, whose description belongs to the folder d and not to
        // src.
        ASSERT_TRUE(description.SaveDescription());
        description.WriteDescription(src + "d\\inner.txt", "inside");
        ASSERT_TRUE(description.SaveDescription());
    }
    TScriptedUI ui;
    auto move = MakeMove(src, {"go.txt", "d"}, dst);
    RunOperation(*move, ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_TRUE(move->AllItemsDone());
    // The description file stays in src because stay.txt still has a line in it; only the moved
    // entries are gone.
    EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"descript.ion", "stay.txt"}));
    // A new object reads what is on disk and not what the one above held in memory.
    TDescription description(false);
    EXPECT_EQ(description.ReadDescription(src + "stay.txt"), "stays here");
    EXPECT_EQ(description.ReadDescription(dst + "go.txt"), "goes away");
    EXPECT_EQ(description.ReadDescription(dst + "d"), "a folder");
    // The description inside the moved folder travels with its contents, apart from the one the
    // folder itself has in its parent.
    EXPECT_EQ(description.ReadDescription(dst + "d\\inner.txt"), "inside");
}

TEST_F(CopyEngineFaults, AFileMovedWithinItsFolderTakesItsDescriptionAlong)
{
    g_copyEngineSettings.ProcessComments = true;
    WriteFileBytes(src + "a.txt", "a");
    WriteFileBytes(src + "other.txt", "o");
    {
        TDescription description(false);
        description.WriteDescription(src + "a.txt", "moves");
        description.WriteDescription(src + "other.txt", "stays");
        ASSERT_TRUE(description.SaveDescription());
    }
    TScriptedUI ui;
    // Source and target folder are the same, so the old and the new name share one description
    // file. The line has to be written under the new name and removed under the old one without
    // losing the line of other.txt.
    auto move = MakeMove(src, {"a.txt"}, src);
    move->RenameMask = "b.txt";
    RunOperation(*move, ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_TRUE(move->AllItemsDone());
    EXPECT_EQ(ReadFileBytes(src + "b.txt"), "a");
    TDescription description(false);
    EXPECT_EQ(description.ReadDescription(src + "b.txt"), "moves");
    // An empty text is what reading gives for a file without a description.
    EXPECT_EQ(description.ReadDescription(src + "a.txt"), "") << "no orphan line";
    EXPECT_EQ(description.ReadDescription(src + "other.txt"), "stays");
}

TEST_F(CopyEngineFaults, AMoveThatLeavesItsSourceFolderBehindIsNotDone)
{
    FileSystemCalls().RenameFile = [](std::string_view, std::string_view)
    {
        ::SetLastError(ERROR_NOT_SAME_DEVICE);
        return false;
    };
    // The file inside can still be copied and deleted; only removing the emptied folder fails, as
    // when another program holds it open.
    FileSystemCalls().RemoveDirectory = [](std::string_view)
    {
        ::SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    };
    ASSERT_TRUE(foundation::ForceDirectories(src + "d"));
    WriteFileBytes(src + "d\\x.txt", "x");
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkip; });
    auto move = MakeMove(src, {"d"}, dst);
    RunOperation(*move, ui);
    EXPECT_EQ(ui.Count("Cannot remove the moved directory " + src + "d"), 1u);
    // The contents have arrived, but the leftover source folder keeps the move from counting as
    // done, even after the user skips the error.
    EXPECT_FALSE(move->AllItemsDone());
    EXPECT_EQ(ReadFileBytes(dst + "d\\x.txt"), "x");
}

} // namespace
