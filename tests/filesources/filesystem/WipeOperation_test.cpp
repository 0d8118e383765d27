/*
 * Runs the wipe operation on real files in a test folder while the file system calls it uses are
 * replaced by recording ones. Each replacement notes or counts the call, may refuse it, and
 * otherwise passes it on to the default call, so a test can check both the order of steps and what
 * is left on disk. The fixture installs the replacements and a log sink before each test, and the
 * scripted UI answers the questions. All records are static and shared, so they have to be reset
 * before a run and read after it.
 */
#include "filesources/OperationServices.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemWipeOperation.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <regex>

namespace
{

using namespace copyenginetest;
using testing_support::ListFolder;
using testing_support::TestFolder;

// What the injected calls saw, in order, and the one step they refuse.
struct TWipeCalls
{
    // Held by Note, FileWrite, the log sink and LogCount. Reset and Count don't take it, so they
    // belong before or after a run, not during one.
    static inline std::mutex lock;
    static inline std::vector<std::string> events;
    static inline std::vector<std::string> log;
    static inline std::vector<int> patternsWritten; // 0 zeros, 1 ones, 2 other bytes, per write call
    static inline int64_t bytesWritten = 0;
    static inline std::string refuse;      // "open", "write", "flush", "truncate", "delete", "rmdir", "rename"
    static inline std::string refusedName; // empty: every name
    // How many of the next FileAccessible calls fail; each refusal uses one up.
    static inline int accessibleRefusals = 0;
    static inline std::string link; // listed as a symbolic link
    // Every hooked call counts as a step; at `stopAtStep` the operation is told to stop, at `failAtStep`
    // the call fails.
    static inline int steps = 0;
    static inline int stopAtStep = -1;
    static inline int failAtStep = -1;
    // Not owned. It has to be set after Reset, which clears it, and before the run that is to be
    // stopped.
    static inline TFileSourceOperation* stopped = nullptr;
    static inline std::vector<std::string> renamedAway; // the names given a temporary one

    static void Reset()
    {
        events.clear();
        log.clear();
        patternsWritten.clear();
        bytesWritten = 0;
        refuse.clear();
        refusedName.clear();
        accessibleRefusals = 0;
        link.clear();
        steps = 0;
        stopAtStep = -1;
        failAtStep = -1;
        stopped = nullptr;
        renamedAway.clear();
    }
    // Numbers the calls from 0, so the -1 defaults match none. Reaching stopAtStep only tells the
    // operation to stop: the call itself still goes ahead, as it would when a user stops in the
    // middle of it. Reaching failAtStep returns true, and the caller then reports a failure with
    // the last error set here.
    static bool Step()
    {
        const int current = steps++;
        if (current == stopAtStep && stopped)
            stopped->Stop();
        if (current != failAtStep)
            return false;
        ::SetLastError(ERROR_ACCESS_DENIED);
        return true;
    }
    // Adds the link attribute to the real ones when the whole name matches. It neither notes an
    // event nor counts a step, so looking at a file doesn't shift the step numbers.
    static bool FileGetAttrEx(std::string_view name, foundation::TFileAttributeDataEx& data)
    {
        if (!DefaultFileSystemCalls().FileGetAttrEx(name, data))
            return false;
        if (!link.empty() && name == link)
            data.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        return true;
    }
    static void Note(const std::string& event)
    {
        std::lock_guard guard(lock);
        events.push_back(event);
    }
    // Step comes first so that a call is counted whether or not it is refused by name. The name
    // matches by part, so "sub\" hits whatever lies below that folder. Calls that only have a
    // handle pass no name, and a refusedName that isn't empty never matches them.
    static bool Refused(const char* step, std::string_view name = {})
    {
        if (Step())
            return true;
        if (refuse != step || (!refusedName.empty() && name.find(refusedName) == std::string_view::npos))
            return false;
        ::SetLastError(ERROR_ACCESS_DENIED);
        return true;
    }
    static HANDLE FileOpen(std::string_view name, uint32_t mode)
    {
        // Noted before the refusal is decided, so events also holds attempts that failed.
        Note("open " + std::string(name));
        if (Refused("open", name))
            return INVALID_HANDLE_VALUE;
        return DefaultFileSystemCalls().FileOpen(name, mode);
    }
    // A refused write leaves no trace in the records, because it returns before they are filled.
    // The others are sorted by content: a block is 0 or 1 only if all its bytes agree.
    static bool FileWrite(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written)
    {
        if (Refused("write"))
            return false;
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        bool zeros = true;
        bool ones = true;
        for (uint32_t i = 0; i < size; ++i)
        {
            zeros = zeros && bytes[i] == 0x00;
            ones = ones && bytes[i] == 0xFF;
        }
        {
            // Writes in a row become one event, so the list doesn't depend on the block size,
            // while patternsWritten gets an entry for each call. The block gives the lock back
            // before the real write.
            std::lock_guard guard(lock);
            if (events.empty() || events.back() != "write")
                events.push_back("write");
            patternsWritten.push_back(zeros ? 0 : ones ? 1 : 2);
            // Counts the bytes asked for; the number really written is known only after the call
            // below.
            bytesWritten += size;
        }
        return DefaultFileSystemCalls().FileWrite(handle, buffer, size, written);
    }
    static bool FileFlush(HANDLE handle)
    {
        Note("flush");
        // A refused flush never reaches the real call, so the file is left as a failing system
        // call would leave it.
        return !Refused("flush") && DefaultFileSystemCalls().FileFlush(handle);
    }
    static bool FileTruncate(HANDLE handle, int64_t size)
    {
        Note("truncate");
        return !Refused("truncate") && DefaultFileSystemCalls().FileTruncate(handle, size);
    }
    static bool DeleteFile(std::string_view name)
    {
        Note("delete " + std::string(name));
        return !Refused("delete", name) && DefaultFileSystemCalls().DeleteFile(name);
    }
    static bool RemoveDirectory(std::string_view name)
    {
        Note("rmdir " + std::string(name));
        return !Refused("rmdir", name) && DefaultFileSystemCalls().RemoveDirectory(name);
    }
    static bool RenameFile(std::string_view oldName, std::string_view newName)
    {
        Note("rename " + std::string(oldName) + " > " + std::string(newName));
        if (Refused("rename", oldName) || !DefaultFileSystemCalls().RenameFile(oldName, newName))
            return false;
        // Recorded only after the real rename worked, and only for the way to a temporary name.
        // The way back has no ".tmp" in its new name and adds nothing.
        if (newName.find(".tmp") != std::string_view::npos)
            renamedAway.emplace_back(oldName);
        return true;
    }
    static bool FileAccessible(std::string_view name, uint16_t mode)
    {
        if (accessibleRefusals > 0)
        {
            --accessibleRefusals;
            return false;
        }
        return DefaultFileSystemCalls().FileAccessible(name, mode);
    }
    // Counts events that begin with the prefix, so "open" finds the opening of any name. The
    // comparison adds 1 or 0.
    static size_t Count(const std::string& prefix)
    {
        size_t n = 0;
        for (const std::string& event : events)
            n += event.rfind(prefix, 0) == 0;
        return n;
    }
    // Looks for the text anywhere in a line. The leading "E " or "S " that the log sink adds can
    // be part of it, to tell errors from the rest.
    static size_t LogCount(const std::string& text)
    {
        std::lock_guard guard(lock);
        size_t n = 0;
        for (const std::string& line : log)
            n += line.find(text) != std::string::npos;
        return n;
    }
};

// Takes a copy, so the caller's list keeps its order.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class WipeOperation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The records are static and outlive a test, so the previous test's refusals would still
        // apply without this.
        TWipeCalls::Reset();
        // A reference to the shared table: the assignments below change what the operation calls,
        // not a local copy.
        TFileSystemCalls& calls = FileSystemCalls();
        calls.FileOpen = &TWipeCalls::FileOpen;
        calls.FileWrite = &TWipeCalls::FileWrite;
        calls.FileFlush = &TWipeCalls::FileFlush;
        calls.FileTruncate = &TWipeCalls::FileTruncate;
        calls.DeleteFile = &TWipeCalls::DeleteFile;
        calls.RemoveDirectory = &TWipeCalls::RemoveDirectory;
        calls.RenameFile = &TWipeCalls::RenameFile;
        calls.FileAccessible = &TWipeCalls::FileAccessible;
        calls.FileGetAttrEx = &TWipeCalls::FileGetAttrEx;
        // Error lines get "E ", every other type "S ", and the tests search for these prefixes.
        SetOperationLogSink(
            [](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
            {
                std::lock_guard guard(TWipeCalls::lock);
                TWipeCalls::log.push_back((type == TLogMessageType::Error ? "E " : "S ") + text);
            });
        // Creates src and d on the way. The sizes are used in the sums below: 2 bytes in a.txt, 3
        // in b.txt and 10000 in big.bin.
        ASSERT_TRUE(foundation::ForceDirectories(src + "d\\sub"));
        WriteFileBytes(src + "d\\a.txt", "aa");
        WriteFileBytes(src + "d\\sub\\b.txt", "bbb");
        WriteFileBytes(src + "big.bin", std::string(10000, 'x'));
    }
    void TearDown() override
    {
        // The sink is global, so it is emptied before another test can write through it.
        SetOperationLogSink({});
        OperationSettings() = settings;
    }
    std::unique_ptr<TFileSystemWipeOperation> MakeWipe(std::unique_ptr<TFiles> files, int32_t passes = 1)
    {
        IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
        auto operation = std::make_unique<TFileSystemWipeOperation>(source, std::move(files));
        // Set between creation and the run, since the constructor takes no number of passes.
        operation->Passes = passes;
        return operation;
    }
    std::unique_ptr<TFileSystemWipeOperation> MakeWipe(const std::vector<std::string>& names, int32_t passes = 1)
    {
        return MakeWipe(FilesOf(src, names), passes);
    }

    TRestoreCalls restore;
    // Copied while the fixture is being constructed, before SetUp and the test body, so TearDown
    // can undo what a test changes.
    TOperationSettings settings = OperationSettings();
    TestFolder folder;
    std::string src = folder / "src\\";
};

TEST_F(WipeOperation, OnePassRenamesThenWritesThreePatternsFlushingEachAndDeletes)
{
    TScriptedUI ui;
    auto operation = MakeWipe({"big.bin"});
    RunOperation(*operation, ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_FALSE(foundation::FileExists(src + "big.bin"));
    EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"d"}));

    ASSERT_GE(TWipeCalls::events.size(), 1u);
    std::smatch match;
    const std::regex renamed("rename (.*) > (.*)");
    ASSERT_TRUE(std::regex_match(TWipeCalls::events[0], match, renamed)) << TWipeCalls::events[0];
    EXPECT_EQ(match[1].str(), src + "big.bin");
    const std::string temp = match[2].str();
    // Cutting off src leaves only digits and ".tmp", which shows that the temporary name stays in
    // the same folder.
    EXPECT_TRUE(std::regex_match(temp.substr(src.size()), std::regex("[0-9]+\\.tmp"))) << temp;
    // The rename comes first and the later steps use the temporary name. Each pattern is flushed
    // before the next one starts; otherwise the system's cache could let the last pattern replace
    // the earlier ones before they reach the disk.
    const std::vector<std::string> expected{
        TWipeCalls::events[0], "open " + temp, "write", "flush", "write", "flush", "write", "flush", "truncate",
        "delete " + temp};
    EXPECT_EQ(TWipeCalls::events, expected);
    // One pass writes the 10000 bytes three times, once for each pattern.
    EXPECT_EQ(TWipeCalls::bytesWritten, 30000);
    // 3 blocks a pattern: zeros, then ones, then random bytes.
    EXPECT_EQ(TWipeCalls::patternsWritten, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));

    const TFileSourceWipeOperationStatistics statistics = operation->RetrieveStatistics();
    EXPECT_EQ(statistics.TotalFiles, 1);
    EXPECT_EQ(statistics.DoneFiles, 1);
    EXPECT_EQ(statistics.TotalBytes, 10000);
    // Progress counts the file's size once, not the 30000 bytes that were written for it.
    EXPECT_EQ(statistics.DoneBytes, 10000);
    // The log gives the file's own name, not the random one it had when it was deleted.
    EXPECT_EQ(TWipeCalls::LogCount("S Done: Wipe file " + src + "big.bin"), 1u);
}

TEST_F(WipeOperation, WithoutPassesOrContentsAFileIsOnlyRenamedTruncatedAndDeleted)
{
    WriteFileBytes(src + "empty", "");
    const struct
    {
        const char* name;
        int32_t passes;
        // Three flushes a pass, with or without data: 2 passes over the empty file give 6, and 0
        // passes give none.
        size_t flushes;
    } cases[] = {{"big.bin", 0, 0}, {"empty", 2, 6}};
    for (const auto& [name, passes, flushes] : cases)
    {
        // The counts would otherwise add up over the two cases.
        TWipeCalls::Reset();
        TScriptedUI ui;
        auto operation = MakeWipe({name}, passes);
        RunOperation(*operation, ui);
        EXPECT_FALSE(foundation::FileExists(src + name)) << name;
        EXPECT_EQ(TWipeCalls::bytesWritten, 0) << name;
        EXPECT_EQ(TWipeCalls::Count("flush"), flushes) << name;
        EXPECT_EQ(TWipeCalls::Count("truncate"), 1u) << name;
        EXPECT_EQ(TWipeCalls::Count("rename"), 1u) << name;
        EXPECT_EQ(TWipeCalls::Count("delete"), 1u) << name;
    }
}

TEST_F(WipeOperation, ATreeGoesDeepestFirstAndEveryFolderIsRenamedBeforeItIsRemoved)
{
    TScriptedUI ui;
    auto operation = MakeWipe({"d"});
    RunOperation(*operation, ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"big.bin"}));
    // "rename " has 7 characters, so the old name starts at 7 and ends before " > ".
    std::vector<std::string> renamedFrom;
    for (const std::string& event : TWipeCalls::events)
        if (event.rfind("rename ", 0) == 0)
            renamedFrom.push_back(event.substr(7, event.find(" > ") - 7));
    // A folder follows its contents because renaming it first would make the paths of its children
    // wrong, and it can only be removed once it is empty.
    const std::vector<std::string> order{src + "d\\sub\\b.txt", src + "d\\sub", src + "d\\a.txt", src + "d"};
    EXPECT_EQ(renamedFrom, order);
    EXPECT_EQ(TWipeCalls::Count("rmdir"), 2u);
    // Three patterns over a.txt and b.txt: 3 * (2 + 3) = 15 bytes.
    EXPECT_EQ(TWipeCalls::bytesWritten, 3 * (2 + 3));
    EXPECT_EQ(TWipeCalls::LogCount("S Done: Wipe directory " + src + "d\\sub"), 1u);
}

TEST_F(WipeOperation, ALinkIsRemovedWithoutOpeningItsTarget)
{
    // Wine makes no symbolic links: a plain file stands in, listed as a link by the calls.
    WriteFileBytes(src + "target.txt", "keep me");
    WriteFileBytes(src + "link", "");
    TWipeCalls::link = src + "link";
    TScriptedUI ui;
    auto operation = MakeWipe({"link"});
    RunOperation(*operation, ui);
    EXPECT_FALSE(foundation::FileExists(src + "link"));
    EXPECT_EQ(ReadFileBytes(src + "target.txt"), "keep me");
    EXPECT_EQ(TWipeCalls::Count("open"), 0u);
    EXPECT_EQ(TWipeCalls::Count("truncate"), 0u);
    EXPECT_EQ(TWipeCalls::Count("rename"), 1u);
    EXPECT_EQ(TWipeCalls::Count("delete"), 1u);
}

struct TRefusalCase
{
    const char* step;
    const char* item; // what is wiped
    const char* name; // the name whose step fails, empty for every name
    // Also the number of error lines expected, one for each question answered with Skip.
    size_t questions;
};

class WipeRefusal
    : public WipeOperation
    , public ::testing::WithParamInterface<TRefusalCase>
{
};

// Whatever fails after the random name was given, the item is found again under its own name.
TEST_P(WipeRefusal, AnItemThatFailsAfterItsRenameGetsItsNameBack)
{
    const TRefusalCase& c = GetParam();
    TWipeCalls::refuse = c.step;
    // In the open case ".tmp" limits the refusal to the renamed file, so it strikes after the
    // rename.
    TWipeCalls::refusedName = c.name;
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkip; });
    auto operation = MakeWipe({c.item});
    RunOperation(*operation, ui);
    EXPECT_EQ(ui.asked.size(), c.questions);
    // Holds for both items: a failed big.bin is back, and d stays because its skipped child keeps
    // it from being empty. The a.txt in d is not refused and does go, so it isn't looked for.
    EXPECT_EQ(Sorted(ListFolder(src)), (std::vector<std::string>{"big.bin", "d"})) << "no temporary name is left";
    EXPECT_EQ(ListFolder(src + "d\\sub\\"), (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(TWipeCalls::LogCount("E Error: Wipe"), c.questions);
}

// The name of a case is its step and the first letter of its item. The letter is needed because
// test names must differ and "delete" occurs twice: delete_b and delete_d.
INSTANTIATE_TEST_SUITE_P(Steps, WipeRefusal,
                         ::testing::Values(TRefusalCase{"open", "big.bin", ".tmp", 1},
                                           TRefusalCase{"write", "big.bin", "", 1},
                                           TRefusalCase{"flush", "big.bin", "", 1},
                                           TRefusalCase{"truncate", "big.bin", "", 1},
                                           TRefusalCase{"delete", "big.bin", "", 1},
                                           // A skipped child keeps its folders, which keep their names
                                           // too: the child, d\sub and d are asked for.
                                           TRefusalCase{"delete", "d", "sub\\", 3}),
                         [](const auto& info) { return std::string(info.param.step) + "_" + info.param.item[0]; });

TEST_F(WipeOperation, WhenTheNameCannotBeGivenBackTheErrorLineNamesBoth)
{
    // The delete is refused first so that the file already has its temporary name when the
    // question comes. The answer then switches the refusal to the rename, which is the next thing
    // tried.
    TWipeCalls::refuse = "delete";
    TScriptedUI ui(
        [](const TAsked&, const TFileSourceOperationUIActionHandler&)
        {
            // From now on only the way back is refused.
            TWipeCalls::refuse = "rename";
            return fsourSkip;
        });
    auto operation = MakeWipe({"big.bin"});
    RunOperation(*operation, ui);
    std::string temp;
    for (const std::string& name : ListFolder(src))
        if (name.find(".tmp") != std::string::npos)
            temp = src + name;
    // The name is random and can only be found by listing the folder. An empty result would mean
    // that the file got its name back after all.
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(TWipeCalls::LogCount("E Error: Wipe file " + src + "big.bin: Cannot rename file " + temp + " to " + src +
                                   "big.bin"),
              1u);
}

// Stopped, or aborted in a question, at any step of a three-pass wipe of two files: each file is either
// wiped away or found under its own name with a line that says it was left, never under a random one.
TEST_F(WipeOperation, AStopOrAbortAtAnyStepGivesTheUnwipedFilesTheirNamesBack)
{
    WriteFileBytes(src + "c.txt", "cc");
    // Does one complete wipe and returns how many steps it took. Reset has to come first because
    // it clears the step settings and the pointer set after it. An abort is the answer to any
    // question, so a failing step ends the wipe.
    const auto run = [&](int stopAt, int failAt)
    {
        TWipeCalls::Reset();
        TWipeCalls::stopAtStep = stopAt;
        TWipeCalls::failAtStep = failAt;
        TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourAbort; });
        auto operation = MakeWipe({"big.bin", "c.txt"}, 3);
        TWipeCalls::stopped = operation.get();
        RunOperation(*operation, ui);
        return TWipeCalls::steps;
    };
    // Run once undisturbed to learn the number of steps, which then sets the end of the loop.
    const int steps = run(-1, -1);
    // Guards against a loop that tests next to nothing. In three passes big.bin takes 27 writes
    // and 9 flushes, c.txt 9 and 9 with one write a pattern, and each file a rename, open,
    // truncate and delete: 36 + 18 + 8 = 62.
    ASSERT_GT(steps, 60);
    for (int at = 0; at < steps; ++at)
        for (const bool stop : {true, false})
        {
            // Both files are written anew because the run before may have wiped them.
            WriteFileBytes(src + "big.bin", std::string(10000, 'x'));
            WriteFileBytes(src + "c.txt", "cc");
            // The same step is tried twice, once as a stop with the call still carried out and
            // once as a failure. At step 0, the first rename, a stop lets big.bin be renamed, so
            // it needs its name back, while a failure leaves it untouched.
            run(stop ? at : -1, stop ? -1 : at);
            const std::string where = (stop ? "stopped at step " : "aborted at step ") + std::to_string(at);
            for (const std::string& name : ListFolder(src))
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << where << ": " << name << " is left";
            for (const std::string name : {"big.bin", "c.txt"})
            {
                const auto& renamed = TWipeCalls::renamedAway;
                // A file that is gone needs exactly one line saying it was done. One that is still
                // there needs an "Aborted" line only if it had been renamed; a file that was never
                // reached may go without a line.
                if (!foundation::FileExists(src + name))
                {
                    EXPECT_EQ(TWipeCalls::LogCount("S Done: Wipe file " + src + name), 1u) << where << " " << name;
                }
                else if (std::find(renamed.begin(), renamed.end(), src + name) != renamed.end())
                {
                    EXPECT_EQ(TWipeCalls::LogCount("E Error: Wipe file " + src + name + ": Aborted"), 1u)
                        << where << " " << name;
                }
            }
        }
}

TEST_F(WipeOperation, WithSkipFileOpErrorFailuresAreLoggedAndNothingIsAsked)
{
    // TearDown puts the setting back.
    OperationSettings().SkipFileOpError = true;
    TWipeCalls::refuse = "write";
    TScriptedUI ui;
    auto operation = MakeWipe({"big.bin", "d"});
    RunOperation(*operation, ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_TRUE(foundation::FileExists(src + "big.bin"));
    EXPECT_EQ(TWipeCalls::LogCount("E Error writing to file"), 3u); // big.bin, a.txt, b.txt
    EXPECT_EQ(TWipeCalls::LogCount("E Error: Wipe file"), 3u);
    // Both d\sub and d fail as well, because the files left in them keep them from being removed.
    EXPECT_EQ(TWipeCalls::LogCount("E Error: Wipe directory"), 2u);
}

TEST_F(WipeOperation, AFileHeldOpenIsAskedForAndRetried)
{
    // The first check fails and the one after the Retry answer passes, so a single question is
    // expected.
    TWipeCalls::accessibleRefusals = 1;
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourRetry; });
    auto operation = MakeWipe({"big.bin"});
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    // The question gives the file's own name, which the user can recognise, and not a random one.
    EXPECT_EQ(ui.asked[0].message, "Cannot open existing file " + src + "big.bin");
    EXPECT_EQ(ui.asked[0].responses,
              (TFileSourceOperationUIResponses{fsourRetry, fsourSkip, fsourSkipAll, fsourAbort}));
    EXPECT_FALSE(foundation::FileExists(src + "big.bin"));
}

TEST_F(WipeOperation, AReadOnlyFileIsAskedForLikeInTheDelete)
{
    ASSERT_TRUE(foundation::FileSetReadOnly(src + "big.bin", true));
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkip; });
    auto operation = MakeWipe({"big.bin"});
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_NE(ui.asked[0].message.find("is marked as read-only/hidden/system"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(src + "big.bin"), std::string(10000, 'x'));
    // Nothing was touched before the question was answered, not even by the rename that otherwise
    // comes first.
    EXPECT_TRUE(TWipeCalls::events.empty());
    // Windows doesn't delete read-only files, so the attribute goes before any cleanup.
    foundation::FileSetReadOnly(src + "big.bin", false);
}

TEST_F(WipeOperation, TheDescriptionsOfWipedFilesGo)
{
    g_copyEngineSettings.ProcessComments = true;
    WriteFileBytes(src + "d\\descript.ion", "a.txt first\r\nother.txt second\r\n");
    WriteFileBytes(src + "d\\other.txt", "o");
    {
        // The operation is destroyed at the end of this block, so changes made as late as its
        // destructor are in the file when it is read.
        TScriptedUI ui;
        auto operation = MakeWipe(FilesOf(src + "d\\", {"a.txt"}));
        RunOperation(*operation, ui);
    }
    const std::string descriptions = ReadFileBytes(src + "d\\descript.ion");
    // Only the line of the wiped file may go; the one for other.txt must keep its text.
    EXPECT_EQ(descriptions.find("a.txt"), std::string::npos) << descriptions;
    EXPECT_NE(descriptions.find("other.txt second"), std::string::npos) << descriptions;
}

TEST(WipeFactory, TheLocalSourceCreatesWipeSplitAndCombine)
{
    const IFileSystemFileSourceRef source = TFileSystemFileSource::GetSharedInstance();
    for (const TFileSourceOperationType kind : {fsoWipe, fsoSplit, fsoCombine})
        EXPECT_TRUE(source->GetOperationsTypes().Contains(kind)) << kind;
    TFiles files("C:\\");
    const TFile file("C:\\");
    EXPECT_STREQ(source->CreateWipeOperation(files)->ClassName(), "TFileSystemWipeOperation");
    EXPECT_STREQ(source->CreateSplitOperation(file, "C:\\")->ClassName(), "TFileSystemSplitOperation");
    EXPECT_STREQ(source->CreateCombineOperation(files, "C:\\x.bin")->ClassName(), "TFileSystemCombineOperation");
}

} // namespace
