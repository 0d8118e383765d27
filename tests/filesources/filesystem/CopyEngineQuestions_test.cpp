// The copy engine's questions and the paths behind them, with the failures put in through its table
// of file calls: free space, the file-size limit of the target volume, open, read, move and delete
// errors, properties that cannot be set, links, rename masks, and the calls a fresh copy makes.
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathUtils.h"

#include <windows.h>

#include <algorithm>
#include <map>

namespace
{

using namespace copyenginetest;
using testing_support::ListFolder;
using testing_support::TestFolder;

// What the injected calls do and saw; reset by the fixture.
struct TFaults
{
    static inline int64_t freeBytes = -1; // below 0: the real answer
    static inline std::string fileSystem; // empty: the real answer
    // A single prefix serves all the calls, so one test makes one kind of path fail at a time.
    // Real paths never start with "*", so the markers "*read" and "*write" leave the calls that
    // take a name alone.
    static inline std::string failPrefix; // paths the failing call refuses
    static inline int failuresLeft = 0;   // how often it refuses; -1 for always
    // The code that Fails leaves for GetLastError. Read and Write set codes of their own and
    // ignore this one.
    static inline DWORD error = ERROR_ACCESS_DENIED;
    // Link path to stored target. A path without an entry reads as an empty target.
    static inline std::map<std::string, std::string> linkTargets;
    static inline std::vector<std::pair<std::string, std::string>> linksMade; // (target, link)

    // The fields are static and outlive a test, so what one test or case leaves here would reach
    // the next. The table of calls is not touched.
    static void Reset()
    {
        freeBytes = -1;
        fileSystem.clear();
        failPrefix.clear();
        failuresLeft = 0;
        error = ERROR_ACCESS_DENIED;
        linkTargets.clear();
        linksMade.clear();
    }
    // Whether the call on `name` fails this time.
    static bool Fails(std::string_view name)
    {
        // With the source folder as prefix and failuresLeft at 1, the first call on a source fails
        // and brings the count to 0, and the retry goes through. A name shorter than the prefix
        // simply compares unequal.
        if (failuresLeft == 0 || failPrefix.empty() || name.substr(0, failPrefix.size()) != failPrefix)
            return false;
        // A count of -1 is left as it is, so the refusals never run out.
        if (failuresLeft > 0)
            --failuresLeft;
        ::SetLastError(error);
        return true;
    }
    static bool DiskSpace(std::string_view path, int64_t& free, int64_t& total)
    {
        // Zero counts as an injected answer and stands for a full volume, which is why the real
        // answer is chosen by a negative value.
        if (freeBytes < 0)
            return DefaultFileSystemCalls().QueryDiskSpace(path, free, total);
        free = freeBytes;
        total = freeBytes * 2;
        return true;
    }
    static std::string VolumeFileSystem(std::string_view path)
    {
        return fileSystem.empty() ? DefaultFileSystemCalls().GetVolumeFileSystem(path) : fileSystem;
    }
    // Open and Create draw on the same prefix and count. The test picks the side by folder: the
    // source folder refuses the opening of the source, the target folder the creation of the
    // target.
    static HANDLE Open(std::string_view name, uint32_t mode)
    {
        return Fails(name) ? INVALID_HANDLE_VALUE : DefaultFileSystemCalls().FileOpen(name, mode);
    }
    static HANDLE Create(std::string_view name, uint32_t mode)
    {
        return Fails(name) ? INVALID_HANDLE_VALUE : DefaultFileSystemCalls().FileCreate(name, mode);
    }
    static bool Read(HANDLE handle, void* buffer, uint32_t size, uint32_t& read)
    {
        // Reads and writes carry no name: these prefixes fail every one.
        if (failPrefix == "*read" && failuresLeft != 0)
        {
            if (failuresLeft > 0)
                --failuresLeft;
            // No bytes are reported along with the failure, so nothing can be taken for a short
            // read.
            read = 0;
            ::SetLastError(ERROR_CRC);
            return false;
        }
        return DefaultFileSystemCalls().FileRead(handle, buffer, size, read);
    }
    static bool Write(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written)
    {
        if (failPrefix == "*write" && failuresLeft != 0)
        {
            if (failuresLeft > 0)
                --failuresLeft;
            written = 0;
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        return DefaultFileSystemCalls().FileWrite(handle, buffer, size, written);
    }
    // Judged by the old name, so a prefix naming the target folder does not stop a rename into it.
    static bool Rename(std::string_view from, std::string_view to)
    {
        return Fails(from) ? false : DefaultFileSystemCalls().RenameFile(from, to);
    }
    static bool RenameReplacing(std::string_view from, std::string_view to)
    {
        return Fails(from) ? false : DefaultFileSystemCalls().RenameFileReplacing(from, to);
    }
    static bool Delete(std::string_view name)
    {
        return Fails(name) ? false : DefaultFileSystemCalls().DeleteFile(name);
    }
    static std::string ReadLink(std::string_view link)
    {
        // The lookup is exact, case included: the test must enter the link under the very path the
        // engine will ask for.
        const auto found = linkTargets.find(std::string(link));
        return found == linkTargets.end() ? std::string() : found->second;
    }
    // Wine makes no links: what would be one is recorded, and a plain item stands in its place.
    static bool CreateSymLink(std::string_view target, std::string_view link, uint32_t attributes)
    {
        // Refused before it is recorded, so a link that failed in this way does not show up in
        // linksMade.
        if (Fails(link))
            return false;
        linksMade.emplace_back(target, link);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return foundation::CreateDirectory(link);
        WriteFileBytes(std::string(link), "");
        return true;
    }
};

// Runs each test against real folders, with the file calls routed through TFaults. After SetUp
// nothing fails until a test sets a prefix and a count. FileCopy is not replaced, so a test that
// wants its reads or writes to fail must first set it to nullptr, which makes the engine copy
// through FileRead and FileWrite.
class CopyEngineQuestions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TFaults::Reset();
        // This is a reference to the table the engine itself uses, so a test may replace further
        // entries later, even between two operations.
        TFileSystemCalls& calls = FileSystemCalls();
        calls.QueryDiskSpace = &TFaults::DiskSpace;
        calls.GetVolumeFileSystem = &TFaults::VolumeFileSystem;
        calls.FileOpen = &TFaults::Open;
        calls.FileCreate = &TFaults::Create;
        calls.FileRead = &TFaults::Read;
        calls.FileWrite = &TFaults::Write;
        calls.RenameFile = &TFaults::Rename;
        calls.RenameFileReplacing = &TFaults::RenameReplacing;
        calls.DeleteFile = &TFaults::Delete;
        calls.ReadLinkTarget = &TFaults::ReadLink;
        calls.CreateSymLink = &TFaults::CreateSymLink;
        // The sample files have 100 bytes and fit into one buffer.
        g_copyEngineSettings.BufferSize = 4096;
        ASSERT_TRUE(foundation::ForceDirectories(src));
        ASSERT_TRUE(foundation::ForceDirectories(dst));
        // The two files differ in content, so a copy that mixed them up would show.
        WriteFileBytes(src + "a.bin", std::string(100, 'a'));
        WriteFileBytes(src + "b.bin", std::string(100, 'b'));
    }
    // The answer is captured by value, because the returned UI is used after this parameter is
    // gone. The same answer goes to every question, so a test that needs different ones writes its
    // own handler.
    static TScriptedUI Answering(TFileSourceOperationUIResponse answer)
    {
        return TScriptedUI([answer](const TAsked&, const TFileSourceOperationUIActionHandler&) { return answer; });
    }

    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. This one is built before SetUp changes the table and goes last, and src and dst can
    // be initialised from folder because it stands above them.
    TRestoreCalls restore;
    TestFolder folder;
    std::string src = folder / "src\\";
    std::string dst = folder / "dst\\";
};

// Two files are copied, so the number of questions shows how far an answer reaches: Yes and Skip
// hold for one file and are asked twice, All and SkipAll hold for the rest and are asked once, and
// No ends the operation at the first question.
TEST_F(CopyEngineQuestions, NotEnoughFreeSpaceBeforeTheCopy)
{
    struct Case
    {
        TFileSourceOperationUIResponse answer;
        size_t questions;
        bool copied;
        TFileSourceOperationResult result;
    };
    for (const Case& c : {Case{fsourYes, 2, true, fsorFinished}, Case{fsourAll, 1, true, fsorFinished},
                          Case{fsourSkip, 2, false, fsorFinished}, Case{fsourSkipAll, 1, false, fsorFinished},
                          Case{fsourNo, 1, false, fsorAborted}})
    {
        SCOPED_TRACE(c.answer);
        // Takes away what the previous case copied, as an existing target would bring up a
        // question of its own. In the first case there is nothing to delete, so the result is
        // ignored.
        foundation::DeleteFile(dst + "a.bin");
        foundation::DeleteFile(dst + "b.bin");
        // Ten bytes are too few for either file of 100. Only the reported number is small: the
        // disk has room, so the copies after Yes and All succeed.
        TFaults::freeBytes = 10;
        TScriptedUI ui = Answering(c.answer);
        auto copy = MakeCopy(src, {"a.bin", "b.bin"}, dst);
        RunOperation(*copy, ui);
        // An ASSERT, because asked[0] is read next and must exist.
        ASSERT_EQ(ui.asked.size(), c.questions);
        EXPECT_EQ(ui.asked[0].question, "No enough free space on target drive, Continue?");
        EXPECT_EQ(ui.asked[0].responses,
                  (TFileSourceOperationUIResponses{fsourYes, fsourAll, fsourNo, fsourSkip, fsourSkipAll}));
        EXPECT_EQ(copy->GetResult(), c.result);
        EXPECT_EQ(ReadFileBytes(dst + "a.bin") == std::string(100, 'a'), c.copied);
        EXPECT_EQ(ReadFileBytes(dst + "b.bin") == std::string(100, 'b'), c.copied);
    }
}

// The shortage appears in the middle of the copy here. Writes fail until the question comes, and
// the handler then clears the fault, so Yes completes the file. Skip gives it up although a
// further write would have worked.
TEST_F(CopyEngineQuestions, AWriteThatFailsForWantOfSpaceIsOfferedAgain)
{
    // Without a system copy in the table the data goes through FileWrite, where the fault sits.
    FileSystemCalls().FileCopy = nullptr;
    for (const TFileSourceOperationUIResponse answer : {fsourYes, fsourSkip})
    {
        SCOPED_TRACE(answer);
        foundation::DeleteFile(dst + "a.bin");
        // The write fails with ERROR_DISK_FULL and the volume reports no free bytes, so the two
        // accounts agree.
        TFaults::freeBytes = 0;
        TFaults::failPrefix = "*write";
        TFaults::failuresLeft = -1;
        TScriptedUI ui(
            [&](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
            {
                if (asked.message == "No enough free space on target drive, Retry?")
                {
                    // Space was made: the write goes on.
                    TFaults::failuresLeft = 0;
                    return answer;
                }
                return fsourYes; // delete the partial copy
            });
        auto copy = MakeCopy(src, {"a.bin"}, dst);
        // Otherwise the zero free bytes would raise the question that comes before the copy, and
        // asked[0] would be that one.
        copy->CheckFreeSpace = false;
        RunOperation(*copy, ui);
        ASSERT_GE(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].responses, (TFileSourceOperationUIResponses{fsourYes, fsourNo, fsourSkip, fsourSkipAll}));
        EXPECT_EQ(copy->AllItemsDone(), answer == fsourYes);
        // After Skip the handler's Yes to the second question removes the partial file, so the
        // target reads as missing.
        EXPECT_EQ(ReadFileBytes(dst + "a.bin"), answer == fsourYes ? std::string(100, 'a') : "<missing>");
    }
}

// The limits lie near 2 GB for FAT and 4 GB for FAT32. So 3000000000 bytes are too many for FAT
// but fit FAT32, 5000000000 are too many for FAT32, and NTFS takes them without a question.
TEST_F(CopyEngineQuestions, AFileTooBigForTheTargetVolumeIsAskedAboutBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* fileSystem;
        int64_t size;
        bool asked;
    };
    for (const Case& c : {Case{"FAT", 3000000000LL, true}, Case{"FAT32", 3000000000LL, false},
                          Case{"FAT32", 5000000000LL, true}, Case{"NTFS", 5000000000LL, false}})
    {
        SCOPED_TRACE(std::string(c.fileSystem) + " " + std::to_string(c.size));
        foundation::DeleteFile(dst + "a.bin");
        TFaults::fileSystem = c.fileSystem;
        // The big size exists only in the listing. The file on disk keeps its 100 bytes, so the
        // engine has to judge by the size property, and the test needs no gigabytes.
        auto files = FilesOf(src, {"a.bin"});
        (*files)[0]->SetSizeProperty(TFileSizeProperty::CreateWithSize(c.size));
        IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
        TFileSystemCopyOperation copy(source, source, std::move(files), dst);
        // Space for the pretended size should be neither reserved nor checked, so that the one
        // possible question is about the file system.
        copy.ReserveSpace = false;
        copy.CheckFreeSpace = false;
        TScriptedUI ui = Answering(fsourSkip);
        RunOperation(copy, ui);
        ASSERT_EQ(ui.asked.size(), c.asked ? 1u : 0u);
        if (c.asked)
        {
            EXPECT_EQ(ui.asked[0].question, "The file size of \"a.bin\" is too big for destination file system!");
            EXPECT_EQ(ui.asked[0].responses, (TFileSourceOperationUIResponses{fsourSkip, fsourAbort}));
        }
        // Skip is the answer given, so a file that was asked about is missing, and one that was
        // not asked about has been copied.
        EXPECT_EQ(ReadFileBytes(dst + "a.bin") == "<missing>", c.asked);
    }
}

// One failure answered with Retry must end in a complete copy. A failure without end answered with
// Skip must leave no target behind.
TEST_F(CopyEngineQuestions, OpenAndReadErrorsAreAskedWithRetrySkipAndAbort)
{
    // Opening, creating and reading pass through the table only when the engine copies by itself.
    FileSystemCalls().FileCopy = nullptr;
    struct Case
    {
        const char* name;
        bool failSource; // else the target's creation
        bool failRead;
        int failures;
        TFileSourceOperationUIResponse answer;
        std::string message;
        bool copied;
    };
    const std::string openSource = "Cannot open existing file: " + src + "a.bin";
    const std::string createTarget = "Cannot create file: " + dst + "a.bin";
    const std::string readSource = "Error reading from file " + src + "a.bin:";
    for (const Case& c : {
             Case{"source, retried", true, false, 1, fsourRetry, openSource, true},
             Case{"source, skipped", true, false, -1, fsourSkip, openSource, false},
             Case{"target, retried", false, false, 1, fsourRetry, createTarget, true},
             Case{"target, skipped", false, false, -1, fsourSkip, createTarget, false},
             Case{"read, retried", true, true, 1, fsourRetry, readSource, true},
             Case{"read, skipped", true, true, -1, fsourSkip, readSource, false},
         })
    {
        SCOPED_TRACE(c.name);
        foundation::DeleteFile(dst + "a.bin");
        // failRead is looked at first, so failSource has no effect in the two read cases.
        TFaults::failPrefix = c.failRead ? "*read" : c.failSource ? src : dst;
        TFaults::failuresLeft = c.failures;
        // The question about the partial file gets Yes whatever the case, since Retry or Skip from
        // the table would be no answer to it.
        TScriptedUI ui([&](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
                       { return asked.question == "Delete the partially copied file ?" ? fsourYes : c.answer; });
        auto copy = MakeCopy(src, {"a.bin"}, dst);
        RunOperation(*copy, ui);
        ASSERT_GE(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].message, c.message);
        EXPECT_EQ(ui.asked[0].responses,
                  (TFileSourceOperationUIResponses{fsourRetry, fsourSkip, fsourSkipAll, fsourAbort}));
        EXPECT_EQ(copy->AllItemsDone(), c.copied);
        EXPECT_EQ(ReadFileBytes(dst + "a.bin"), c.copied ? std::string(100, 'a') : "<missing>");
        if (c.failRead && !c.copied)
        {
            EXPECT_EQ(ui.Count("Delete the partially copied file ?"), 1u) << "a plain Skip leaves it to the user";
        }
    }
}

// A rename that fails for lack of access is asked about as a move. One that fails because the
// target is on another device turns into a copy followed by a delete of the source, and then the
// delete is what gets refused.
TEST_F(CopyEngineQuestions, CannotMoveAndCannotDeleteAreAsked)
{
    const std::string moveQuestion = "Cannot move file " + src + "a.bin";
    const std::string deleteQuestion = "Can not delete file " + src + "a.bin";
    struct Case
    {
        const char* name;
        bool otherVolume; // the rename goes to another device, so the delete of the source can fail
        // The count is shared by both files. With 1, a.bin is refused once, the retry uses the
        // refusal up and b.bin passes, which makes one question in all. With -1, Skip is asked for
        // each file and SkipAll once.
        int failures;
        TFileSourceOperationUIResponse answer;
        std::string question;
        size_t questions;
        bool sourcesStay;
    };
    for (const Case& c : {
             Case{"rename retried", false, 1, fsourRetry, moveQuestion, 1, false},
             Case{"rename skipped for all", false, -1, fsourSkipAll, moveQuestion, 1, true},
             Case{"rename skipped", false, -1, fsourSkip, moveQuestion, 2, true},
             Case{"delete skipped", true, -1, fsourSkip, deleteQuestion, 2, true},
             Case{"delete retried", true, 1, fsourRetry, deleteQuestion, 1, false},
         })
    {
        SCOPED_TRACE(c.name);
        // A successful move uses up its sources, so each case gets folders of its own. The target
        // folder is not made here; the move has to create it.
        TestFolder here;
        const std::string from = here / "src\\";
        const std::string to = here / "dst\\";
        ASSERT_TRUE(foundation::ForceDirectories(from));
        WriteFileBytes(from + "a.bin", "a");
        WriteFileBytes(from + "b.bin", "b");
        // The prefix covers all calls that name a source, not just rename and delete. FileCopy is
        // left as it was, so the copy of the other-volume cases gets past it and the delete is the
        // first to be refused.
        TFaults::failPrefix = from;
        TFaults::failuresLeft = c.failures;
        TFaults::error = ERROR_ACCESS_DENIED;
        if (c.otherVolume)
            FileSystemCalls().RenameFile = [](std::string_view, std::string_view)
            {
                ::SetLastError(ERROR_NOT_SAME_DEVICE);
                return false;
            };
        else
            FileSystemCalls().RenameFile = &TFaults::Rename;
        TScriptedUI ui = Answering(c.answer);
        auto move = MakeMove(from, {"a.bin", "b.bin"}, to);
        RunOperation(*move, ui);
        std::string expected = c.question;
        // The expected texts were built with the fixture's source folder, while this case works in
        // its own.
        expected.replace(expected.find(src), src.size(), from);
        ASSERT_EQ(ui.asked.size(), c.questions);
        // Compared as a prefix, because further text may follow the file name.
        EXPECT_EQ(ui.asked[0].question.rfind(expected, 0), 0u) << ui.asked[0].question;
        EXPECT_EQ(ui.asked[0].responses,
                  (TFileSourceOperationUIResponses{fsourSkip, fsourRetry, fsourAbort, fsourSkipAll}));
        EXPECT_EQ(move->AllItemsDone(), !c.sourcesStay);
        EXPECT_EQ(ReadFileBytes(from + "a.bin") == "a", c.sourcesStay);
        // A source that could not be deleted was copied all the same.
        EXPECT_EQ(ReadFileBytes(to + "a.bin") == "a", !c.sourcesStay || c.otherVolume);
    }
}

std::string g_appearing; // the name a file appears under right after it was found free

// Simulates a race: the look-up reports the name as free, and the file is there by the time the
// caller acts on that answer.
uint32_t GetAttrThenAppear(std::string_view name, bool followLink)
{
    const uint32_t attributes = DefaultFileSystemCalls().FileGetAttr(name, followLink);
    // The file is written after the attributes were fetched, so the caller still gets the old
    // answer. Later look-ups find the file and do not write it again.
    if (attributes == foundation::kInvalidFileAttributes && name == g_appearing)
        WriteFileBytes(g_appearing, "appeared");
    return attributes;
}

// The check has passed, so the rename itself must refuse the taken name. Both files must keep
// their content, and the refusal must reach the user as a failed move.
TEST_F(CopyEngineQuestions, AMoveOntoATargetThatAppearsAfterTheCheckReplacesNothing)
{
    FileSystemCalls().RenameFile = DefaultFileSystemCalls().RenameFile;
    FileSystemCalls().FileGetAttr = &GetAttrThenAppear;
    g_appearing = dst + "a.bin";
    TScriptedUI ui = Answering(fsourSkip);
    auto move = MakeMove(src, {"a.bin"}, dst);
    RunOperation(*move, ui);
    EXPECT_EQ(ui.Count("Cannot move file " + src + "a.bin"), 1u);
    EXPECT_FALSE(move->AllItemsDone());
    EXPECT_EQ(ReadFileBytes(dst + "a.bin"), "appeared");
    EXPECT_EQ(ReadFileBytes(src + "a.bin"), std::string(100, 'a'));
}

// Whether the new file comes by rename or by copy, a failure must leave the old target as it was
// and the source in place.
TEST_F(CopyEngineQuestions, AMoveOverAnExistingFileKeepsItUntilTheNewOneTakesItsPlace)
{
    FileSystemCalls().FileCopy = nullptr;
    struct Case
    {
        const char* name;
        bool otherVolume;
        bool fail; // the rename, or a write of the copy
        std::string target;
        bool sourceStays;
    };
    for (const Case& c : {
             Case{"renamed over it", false, false, std::string(100, 'a'), false},
             Case{"rename fails", false, true, "old target", true},
             Case{"copied over it", true, false, std::string(100, 'a'), false},
             Case{"copy fails", true, true, "old target", true},
         })
    {
        SCOPED_TRACE(c.name);
        // Both files are written anew, because a case that succeeded has moved the source away and
        // replaced the target.
        WriteFileBytes(src + "a.bin", std::string(100, 'a'));
        WriteFileBytes(dst + "a.bin", "old target");
        // Clears the faults but not the table, so both branches below set RenameFileReplacing
        // themselves.
        TFaults::Reset();
        if (c.otherVolume)
        {
            FileSystemCalls().RenameFileReplacing = [](std::string_view, std::string_view)
            {
                ::SetLastError(ERROR_NOT_SAME_DEVICE);
                return false;
            };
            TFaults::failPrefix = c.fail ? "*write" : "";
        }
        else
        {
            FileSystemCalls().RenameFileReplacing = &TFaults::RenameReplacing;
            // Renames are judged by the old name, so the source folder is the prefix that makes
            // this one fail.
            TFaults::failPrefix = c.fail ? src : "";
        }
        TFaults::failuresLeft = c.fail ? -1 : 0;
        // The overwrite is agreed to, and Skip meets whatever goes wrong afterwards, which ends
        // the failing cases without a retry.
        TScriptedUI ui([](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
                       { return asked.message.rfind("Overwrite:", 0) == 0 ? fsourOverwrite : fsourSkip; });
        auto move = MakeMove(src, {"a.bin"}, dst);
        RunOperation(*move, ui);
        EXPECT_EQ(move->AllItemsDone(), !c.fail);
        EXPECT_EQ(ReadFileBytes(dst + "a.bin"), c.target);
        EXPECT_EQ(ReadFileBytes(src + "a.bin") == std::string(100, 'a'), c.sourceStays);
        EXPECT_EQ(ListFolder(dst), (std::vector<std::string>{"a.bin"})) << "no temporary copy stays";
    }
}

TEST_F(CopyEngineQuestions, APropertyThatCannotBeSetIsAskedByTheAnswers)
{
    // The own loop: the system copy may carry the times itself, and nothing would be set afterwards.
    FileSystemCalls().FileCopy = nullptr;
    FileSystemCalls().FileCopyAttr = [](std::string_view, std::string_view, foundation::TAttrCopyOptions options)
    { return static_cast<foundation::TAttrCopyOptions>(options & cpfAllTimes); };
    struct Case
    {
        TFileSourceOperationUIResponse answer;
        size_t questions;
    };
    // Both files run into the failure. Skip settles one of them and is asked twice, while SkipAll
    // and IgnoreAll settle the rest as well.
    for (const Case& c : {Case{fsourSkip, 2}, Case{fsourSkipAll, 1}, Case{fsourIgnoreAll, 1}})
    {
        SCOPED_TRACE(c.answer);
        foundation::DeleteFile(dst + "a.bin");
        foundation::DeleteFile(dst + "b.bin");
        TScriptedUI ui = Answering(c.answer);
        auto copy = MakeCopy(src, {"a.bin", "b.bin"}, dst);
        RunOperation(*copy, ui);
        ASSERT_EQ(ui.asked.size(), c.questions);
        EXPECT_EQ(ui.asked[0].message, "Can not set date/time for \"" + dst + "a.bin\"");
        EXPECT_EQ(ui.asked[0].responses,
                  (TFileSourceOperationUIResponses{fsourSkip, fsourSkipAll, fsourIgnoreAll, fsourAbort}));
        EXPECT_TRUE(copy->AllItemsDone()) << "a property never fails its item";
        EXPECT_EQ(ReadFileBytes(dst + "b.bin"), std::string(100, 'b'));
    }
}

TEST_F(CopyEngineQuestions, AFolderPropertyThatCannotBeSetIsNamedInTheQuestion)
{
    // Folders get their modification time and attributes whatever the options say.
    ASSERT_TRUE(foundation::ForceDirectories(src + "d"));
    struct Case
    {
        TCopyPropertyFlags failing;
        std::string message;
    };
    for (const Case& c : {Case{cpfModificationTime, "Can not set date/time for \"" + dst + "d\""},
                          Case{cpfAttributesWithArchive, "Can not set attributes for \"" + dst + "d\""}})
    {
        SCOPED_TRACE(c.message);
        foundation::DeleteFileOrFolderTree(dst + "d");
        // A lambda can become a plain function pointer only if it captures nothing, and a static
        // can be read without a capture. It is assigned on a separate line because an initialiser
        // would run for the first case alone.
        static TCopyPropertyFlags s_failing;
        s_failing = c.failing;
        FileSystemCalls().FileCopyAttr = [](std::string_view, std::string_view, foundation::TAttrCopyOptions options)
        { return static_cast<foundation::TAttrCopyOptions>(options & s_failing); };
        TScriptedUI ui = Answering(fsourSkip);
        auto copy = MakeCopy(src, {"d"}, dst);
        // Neither times nor attributes are requested, so a question about them can come only from
        // what folders get regardless.
        copy->CopyAttributesOptions = cpfExtendedAttributes;
        RunOperation(*copy, ui);
        ASSERT_EQ(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].message, c.message);
    }
}

// Copies the file, then renames its folder away, as another program might while the copy runs.
bool CopyThenRenameTheFolder(std::string_view source, std::string_view target, uint32_t options,
                             foundation::TFileCopyProgress progress, void* data)
{
    // A failed copy is passed on as it is, and the folder stays where it was.
    if (!DefaultFileSystemCalls().FileCopy(source, target, options, progress, data))
        return false;
    const std::string folder = foundation::ExtractDirPart(source);
    // The delimiter is stripped before the suffix is added: "gone\" must become "gone-moved", not
    // "gone\-moved", which would lie inside the folder. If the rename fails, the copy is reported
    // as failed and the test notices.
    return ::MoveFileW(foundation::ToLongPathUtf16(foundation::StripTrailingDelimiter(folder)).c_str(),
                       foundation::ToLongPathUtf16(foundation::StripTrailingDelimiter(folder) + "-moved").c_str());
}

// The data arrives before the folder goes away, so the copied file must be intact. What fails is
// the work on properties afterwards, and each message must name the source that could not be
// opened, the file first and then its folder.
TEST_F(CopyEngineQuestions, AFolderThatVanishesDuringTheCopyIsNamedAsWhatFailed)
{
    ASSERT_TRUE(foundation::ForceDirectories(src + "gone"));
    WriteFileBytes(src + "gone\\x.txt", "x");
    FileSystemCalls().FileCopy = &CopyThenRenameTheFolder;
    TScriptedUI ui = Answering(fsourSkip);
    auto copy = MakeCopy(src, {"gone"}, dst);
    RunOperation(*copy, ui);
    EXPECT_EQ(ReadFileBytes(dst + "gone\\x.txt"), "x");
    // The file's properties and then the folder's: both sources are gone.
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[0].message.rfind("Cannot open existing file: " + src + "gone\\x.txt\r\n", 0), 0u)
        << ui.asked[0].message;
    EXPECT_EQ(ui.asked[1].message.rfind("Cannot open existing file: " + src + "gone\r\n", 0), 0u)
        << ui.asked[1].message;
}

// A link is a plain item marked as one, whose stored target the test supplies.
std::unique_ptr<TFiles> LinkOf(const std::string& folder, const std::string& name, bool toFolder)
{
    auto files = FilesOf(folder, {name});
    TFile& link = *(*files)[0];
    // The flag is set in the listing only; on disk the item stays an ordinary file or folder.
    link.SetAttributes(link.GetAttributes() | FILE_ATTRIBUTE_REPARSE_POINT);
    auto property = std::make_unique<TFileLinkProperty>();
    // Recorded separately from the attributes, since the stored target may not exist and could not
    // be examined.
    property->SetIsLinkToDirectory(toFolder);
    link.SetLinkProperty(std::move(property));
    return files;
}

TEST_F(CopyEngineQuestions, LinksAreMadeAgainWithTheirTargetsCorrectedOnRequest)
{
    const std::string root = foundation::StripTrailingDelimiter(folder.Path());
    // One level deeper below the root than src, so that a relative target has to change. From src,
    // "..\data\t.txt" means data\t.txt under the root; from here the same file is
    // "..\..\data\t.txt".
    const std::string deeper = dst + "deeper\\";
    struct Case
    {
        const char* name;
        std::string stored;
        bool correct;
        // The target the new link must get. A bare name would point into the new folder after the
        // copy, so correction turns it into the full path in the source folder. An absolute target
        // stays as it is.
        std::string made;
    };
    for (const Case& c : {
             Case{"relative, as it is", "..\\data\\t.txt", false, "..\\data\\t.txt"},
             Case{"relative, corrected", "..\\data\\t.txt", true, "..\\..\\data\\t.txt"},
             Case{"bare name, corrected", "t.txt", true, src + "t.txt"},
             Case{"absolute, corrected", root + "\\data\\t.txt", true, root + "\\data\\t.txt"},
         })
    {
        SCOPED_TRACE(c.name);
        foundation::DeleteFile(deeper + "link");
        WriteFileBytes(src + "link", "");
        // The record grows across cases, and the checks below expect exactly one entry.
        TFaults::linksMade.clear();
        TFaults::linkTargets = {{src + "link", c.stored}};
        IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
        TFileSystemCopyOperation copy(source, source, LinkOf(src, "link", false), deeper);
        copy.SymLinkOption = sloDontFollow;
        // The link itself is to be copied, not the file it points to.
        copy.CorrectSymLinks = c.correct;
        TScriptedUI ui;
        RunOperation(copy, ui);
        EXPECT_TRUE(ui.asked.empty());
        EXPECT_TRUE(copy.AllItemsDone());
        ASSERT_EQ(TFaults::linksMade.size(), 1u);
        EXPECT_EQ(TFaults::linksMade[0].first, c.made);
        EXPECT_EQ(TFaults::linksMade[0].second, deeper + "link");
    }

    // One that cannot be made is asked about.
    foundation::DeleteFile(deeper + "link");
    // Only the target side is refused; the source link can still be read.
    TFaults::failPrefix = deeper;
    TFaults::failuresLeft = -1;
    TFaults::linkTargets = {{src + "link", "t.txt"}};
    IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
    TFileSystemCopyOperation copy(source, source, LinkOf(src, "link", false), deeper);
    copy.SymLinkOption = sloDontFollow;
    TScriptedUI ui = Answering(fsourSkip);
    RunOperation(copy, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message.rfind("Error creating symlink " + deeper + "link", 0), 0u) << ui.asked[0].message;
    EXPECT_FALSE(copy.AllItemsDone());
}

// The link is made again on the target side and the old one removed. On disk it is a folder, which
// a file delete does not remove, so the source disappears only if it is deleted as a folder.
TEST_F(CopyEngineQuestions, AFolderLinkMovedToAnotherVolumeLeavesAsAFolder)
{
    FileSystemCalls().RenameFile = [](std::string_view, std::string_view)
    {
        ::SetLastError(ERROR_NOT_SAME_DEVICE);
        return false;
    };
    ASSERT_TRUE(foundation::CreateDirectory(src + "folderlink"));
    TFaults::linkTargets = {{src + "folderlink", "C:\\elsewhere"}};
    IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
    TFileSystemMoveOperation move(source, LinkOf(src, "folderlink", true), dst);
    move.ReserveSpace = false;
    TScriptedUI ui;
    RunOperation(move, ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_TRUE(move.AllItemsDone());
    ASSERT_EQ(TFaults::linksMade.size(), 1u);
    EXPECT_EQ(TFaults::linksMade[0].second, dst + "folderlink");
    EXPECT_EQ(foundation::FileGetAttr(src + "folderlink"), foundation::kInvalidFileAttributes);
}

// With several items selected, the mask renames files at every depth and leaves folder names
// alone: "*.bak" gives a.bak and d\c.bak. A mask without wildcards on a single folder names that
// folder, and the file inside keeps its name.
TEST_F(CopyEngineQuestions, RenameMasksNameFilesAndASingleFolderTakesTheMaskAsItsName)
{
    ASSERT_TRUE(foundation::ForceDirectories(src + "d"));
    WriteFileBytes(src + "d\\c.txt", "c");
    struct Case
    {
        const char* mask;
        std::vector<std::string> selection;
        // The names expected directly in the target folder, in the order ListFolder returns them.
        std::vector<std::string> top;
        std::string inner; // the file copied from d\c.txt, relative to the target
    };
    for (const Case& c : {
             Case{"*.bak", {"a.bin", "b.bin", "d"}, {"a.bak", "b.bak", "d"}, "d\\c.bak"},
             Case{"*.*", {"a.bin", "d"}, {"a.bin", "d"}, "d\\c.txt"},
             Case{"renamed", {"d"}, {"renamed"}, "renamed\\c.txt"},
             // A mask with wildcards names the files inside a single folder instead.
             Case{"*.bak", {"d"}, {"d"}, "d\\c.bak"},
         })
    {
        SCOPED_TRACE(c.mask);
        // A new target for each case, so the listing shows nothing from the one before.
        TestFolder target;
        auto copy = MakeCopy(src, c.selection, target.Path());
        copy->RenameMask = c.mask;
        TScriptedUI ui;
        RunOperation(*copy, ui);
        EXPECT_TRUE(ui.asked.empty());
        EXPECT_EQ(ListFolder(target.Path()), c.top);
        EXPECT_EQ(ReadFileBytes(target / c.inner), "c");
    }
}

// The calls a copy makes, by kind and path.
struct TCounted
{
    static inline std::vector<std::string> calls;
    static uint32_t GetAttr(std::string_view name, bool followLink)
    {
        calls.push_back("attributes " + std::string(name));
        return DefaultFileSystemCalls().FileGetAttr(name, followLink);
    }
    // Noted under the same kind as GetAttr, so a look-up is counted whichever of the two calls
    // makes it.
    static bool GetAttrEx(std::string_view name, foundation::TFileAttributeDataEx& data)
    {
        calls.push_back("attributes " + std::string(name));
        return DefaultFileSystemCalls().FileGetAttrEx(name, data);
    }
    static bool DiskSpace(std::string_view path, int64_t& free, int64_t& total)
    {
        calls.push_back("free space " + std::string(path));
        return DefaultFileSystemCalls().QueryDiskSpace(path, free, total);
    }
    static std::string FileSystem(std::string_view path)
    {
        calls.push_back("file system " + std::string(path));
        return DefaultFileSystemCalls().GetVolumeFileSystem(path);
    }
    // The prefix may stop in the middle of a path. "attributes " followed by a folder and its
    // closing backslash counts look-ups inside the folder, but not one of the folder itself.
    static size_t Count(const std::string& prefix)
    {
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
};

// Guards the cost of a copy: with three files, a repeated volume query or a look-up for each file
// would show in the counts.
TEST_F(CopyEngineQuestions, AFolderOfFilesCopiedAfreshAsksTheVolumeOnceAndLooksForNoTarget)
{
    ASSERT_TRUE(foundation::ForceDirectories(src + "d"));
    for (const char* name : {"x.txt", "y.txt", "z.txt"})
        WriteFileBytes(src + "d\\" + name, name);
    TCounted::calls.clear();
    TFileSystemCalls& calls = FileSystemCalls();
    calls.FileGetAttr = &TCounted::GetAttr;
    calls.FileGetAttrEx = &TCounted::GetAttrEx;
    calls.QueryDiskSpace = &TCounted::DiskSpace;
    calls.GetVolumeFileSystem = &TCounted::FileSystem;
    // No question is expected. If one came, Abort would end the copy, and the check for an empty
    // list would report it.
    TScriptedUI ui = Answering(fsourAbort);
    auto copy = MakeCopy(src, {"d"}, dst);
    // Switched on so that the free space is queried at all; the count below must be one, not zero.
    copy->CheckFreeSpace = true;
    RunOperation(*copy, ui);
    EXPECT_TRUE(ui.asked.empty());
    ASSERT_TRUE(copy->AllItemsDone());
    EXPECT_EQ(ReadFileBytes(dst + "d\\z.txt"), "z.txt");
    // The folder made for them holds nothing but what the copy puts there.
    EXPECT_EQ(TCounted::Count("attributes " + dst + "d\\"), 0u);
    EXPECT_EQ(TCounted::Count("attributes " + src + "d\\"), 0u) << "the listing knows the sources";
    EXPECT_EQ(TCounted::Count("free space "), 1u);
    EXPECT_EQ(TCounted::Count("file system "), 1u);
}

TEST_F(CopyEngineQuestions, AFreshSystemCopyGivesTheTargetTheSourcesAttributesAndTimes)
{
    // Whether the system copy carries them or the engine sets them afterwards.
    const std::string name = src + "old.txt";
    WriteFileBytes(name, "old");
    // Three different times, so that two of them exchanged by the copy would be noticed.
    ASSERT_TRUE(foundation::FileSetTime(name, 126858528000000000ULL, 126227808000000000ULL, 126543168000000000ULL));
    ASSERT_TRUE(foundation::FileSetAttr(name, foundation::kAttrReadOnly | foundation::kAttrHidden));
    foundation::TFileAttributeDataEx before{};
    // Read back instead of comparing with the values set above, so the copy is measured against
    // what the volume really stored.
    ASSERT_TRUE(foundation::FileGetAttrEx(name, before));
    TScriptedUI ui = Answering(fsourAbort);
    auto copy = MakeCopy(src, {"old.txt"}, dst);
    RunOperation(*copy, ui);
    EXPECT_TRUE(ui.asked.empty());
    foundation::TFileAttributeDataEx after{};
    ASSERT_TRUE(foundation::FileGetAttrEx(dst + "old.txt", after));
    // Other bits may depend on the volume, such as compression, and say nothing about the copy.
    constexpr uint32_t kCompared =
        foundation::kAttrReadOnly | foundation::kAttrHidden | foundation::kAttrSystem | foundation::kAttrArchive;
    EXPECT_EQ(after.attributes & kCompared, before.attributes & kCompared);
    EXPECT_EQ(after.lastWriteTime, before.lastWriteTime);
    EXPECT_EQ(after.creationTime, before.creationTime);
    EXPECT_EQ(after.lastAccessTime, before.lastAccessTime);
    // The read-only attribute would prevent the files from being deleted with the test folder.
    for (const std::string& file : {name, dst + "old.txt"})
        foundation::FileSetAttr(file, 0);
}

std::string g_takenName; // a file takes this name just before the system copy writes it

bool TakeTheNameThenCopy(std::string_view source, std::string_view target, uint32_t options,
                         foundation::TFileCopyProgress progress, void* data)
{
    // A copy to any other name passes untouched, and a file already there is not written again, so
    // a second attempt after the question meets the same file.
    if (target == g_takenName && !foundation::FileExists(g_takenName))
        WriteFileBytes(g_takenName, "taken");
    // The options go through unchanged, so it is the real copy that runs into the existing file.
    return DefaultFileSystemCalls().FileCopy(source, target, options, progress, data);
}

// The engine learns of the file only when the copy fails, and must then ask as for any existing
// target. Skip keeps "taken", Overwrite puts "source" in its place.
TEST_F(CopyEngineQuestions, AFileThatTakesTheNameBeforeTheCopyIsAskedAboutAndNeverReplacedUnasked)
{
    ASSERT_TRUE(foundation::ForceDirectories(src + "d"));
    WriteFileBytes(src + "d\\x.txt", "source");
    FileSystemCalls().FileCopy = &TakeTheNameThenCopy;
    // In a folder the copy makes, where the name is not looked for first, and in one that stood.
    for (const bool madeFolder : {true, false})
        for (const TFileSourceOperationUIResponse answer : {fsourSkip, fsourOverwrite})
        {
            SCOPED_TRACE(std::to_string(madeFolder) + " " + std::to_string(answer));
            foundation::DeleteFileOrFolderTree(dst + "d");
            if (!madeFolder)
            {
                ASSERT_TRUE(foundation::ForceDirectories(dst + "d"));
            }
            g_takenName = dst + "d\\x.txt";
            TScriptedUI ui = Answering(answer);
            auto copy = MakeCopy(src, {"d"}, dst);
            // A folder that already stands is entered without a question, which leaves the one
            // about the file as the only one.
            copy->DirExistsOption = deoCopyInto;
            RunOperation(*copy, ui);
            ASSERT_EQ(ui.asked.size(), 1u);
            EXPECT_EQ(ui.asked[0].message.rfind("Overwrite:", 0), 0u) << ui.asked[0].message;
            EXPECT_EQ(ReadFileBytes(g_takenName), answer == fsourSkip ? "taken" : "source");
            EXPECT_EQ(ListFolder(dst + "d\\"), (std::vector<std::string>{"x.txt"})) << "no temporary copy stays";
        }
}

} // namespace
