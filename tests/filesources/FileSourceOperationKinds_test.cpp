/*
 * Tests the kinds of file operation (copy, move, delete, checksum and others) without touching a
 * real disk: the lists and paths they take over, the progress and speed they work out, the
 * descriptions they give and the folders they reload. A small template makes each kind concrete,
 * so that Execute ends up running a function supplied by the test. Time comes from a clock that
 * the tests move by hand, which makes speeds and remaining times predictable. The source and
 * target record their reload requests, and these show what an operation reports as changed.
 */
#include "OperationTestSupport.h"
#include "TestFileSources.h"
#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationServices.h"

#include <gtest/gtest.h>

namespace operationstest
{
namespace
{

// Records what it is asked to reload.
class TReloadRecorder : public filesourcestest::TTestFileSource
{
public:
    explicit TReloadRecorder(std::string name = "recorder")
        : TTestFileSource(std::move(name))
    {
    }
    void Reload(const TPathsArray& paths) override { reloads.push_back(paths); }
    // Stores a single path as a list of one, so the tests compare both kinds of reload in the same
    // way.
    void ReloadPath(std::string_view path) override { reloads.push_back({std::string(path)}); }
    std::vector<TPathsArray> reloads;
};

// Gives the list and its files the same folder path, as the descriptions and reloads are built
// from it. The list takes over each file, and the caller owns the list.
std::unique_ptr<TFiles> FilesIn(std::string_view path, std::initializer_list<const char*> names)
{
    auto files = std::make_unique<TFiles>(path);
    for (const char* name : names)
    {
        auto file = std::make_unique<TFile>(path);
        file->SetName(name);
        files->Add(std::move(file));
    }
    return files;
}

// Concrete kinds for the tests: each runs the test's body as its work.
template <class TKind> class TConcrete : public TKind
{
public:
    using TKind::TKind;
    const char* ClassName() const noexcept override { return "TConcrete"; }
    // Receives the operation itself, so a test can update statistics or ask questions from inside
    // the run. Left empty, the operation does no work and simply finishes.
    std::function<void(TConcrete&)> body;
    using TKind::SetProgress;

protected:
    void MainExecute() override
    {
        if (body)
            body(*this);
    }
};

// The time the operations see, counted in days. It moves only when a test adds to it, so real
// running time has no effect on the results.
rtl::TDateTime g_now = 0;
rtl::TDateTime TestClock()
{
    return g_now;
}
// One second as a fraction of a day, because the clock counts in days: adding 10 * kSecond moves
// it on by ten seconds.
constexpr double kSecond = 1.0 / 86400;

class OperationKindsTest : public OperationFixture
{
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        // Every test starts from the same moment. Adding seconds to a number of this size rounds a
        // little, which is why remaining times are compared with a tolerance of 1e-9 days, under a
        // tenth of a millisecond.
        g_now = 45000.0;
        SetOperationClock(&TestClock);
    }
    void TearDown() override
    {
        // The clock is a global setting, so it is put back before the next fixture runs.
        SetOperationClock(nullptr);
        OperationFixture::TearDown();
    }
    // The fixture is built anew for each test, so both recorders start with empty reload lists.
    // Within one test the lists keep growing.
    rtl::RefPtr<TReloadRecorder> source = rtl::MakeRef<TReloadRecorder>("source");
    rtl::RefPtr<TReloadRecorder> target = rtl::MakeRef<TReloadRecorder>("target");
};

TEST_F(OperationKindsTest, CopyKindsBelongToTheirSourceAndTakeTheirLists)
{
    auto files = FilesIn("\\from\\", {"a"});
    TConcrete<TFileSourceCopyOperation> copy(fsoCopy, source, target, std::move(files), "\\to");
    EXPECT_EQ(files, nullptr);
    // A plain copy belongs to the target, while the copy-out below belongs to the source. This
    // decides which of the two is asked to reload.
    EXPECT_TRUE(copy.GetFileSource()->Equals(IFileSourceRef(target)));
    EXPECT_EQ(copy.TargetPath(), "\\to\\");
    EXPECT_EQ(copy.SourceFiles().GetCount(), 1);
    EXPECT_EQ(copy.CopyPropertyFlags, TCopyPropertyFlags{cpfAllTimes});
    TConcrete<TFileSourceCopyOutOperation> out(source, target, FilesIn("\\from\\", {"a"}), "\\to\\");
    EXPECT_TRUE(out.GetFileSource()->Equals(IFileSourceRef(source)));
    EXPECT_EQ(out.GetID(), fsoCopyOut);
    EXPECT_EQ(out.TargetPath(), "\\to\\") << "one delimiter only";
    try
    {
        // The constructor must throw for an operation type that is not a copy. Reaching the next
        // line means that it accepted the type.
        TConcrete<TFileSourceCopyOperation> wrong(fsoList, source, target, nullptr, "\\to");
        ADD_FAILURE() << "a list kind is no copy";
    }
    catch (const EFileSourceException& e)
    {
        EXPECT_EQ(e.Message(), "Invalid file source type");
    }

    // The setting is read when the operation is built: it is back to true before the check below,
    // yet the flags stay empty. Restoring it keeps later tests on the usual value.
    OperationSettings().CopyTime = false;
    TConcrete<TFileSourceCopyInOperation> in(source, target, nullptr, "\\to");
    OperationSettings().CopyTime = true;
    EXPECT_EQ(in.CopyPropertyFlags, 0u);
    EXPECT_EQ(in.SourceFiles().GetCount(), 0) << "a null list is an empty one";
}

TEST_F(OperationKindsTest, TargetPathsGetADelimiterExceptForChecksumsAndCombine)
{
    EXPECT_EQ(TConcrete<TFileSourceMoveOperation>(source, nullptr, "\\to").TargetPath(), "\\to\\");
    EXPECT_EQ(TConcrete<TFileSourceSplitOperation>(source, std::make_unique<TFile>("\\a\\"), "\\to").TargetPath(),
              "\\to\\");
    // Path and mask are kept just as given. The path gets no delimiter, unlike the move and split
    // targets above.
    TConcrete<TFileSourceCalcChecksumOperation> checksum(source, nullptr, "\\to", "\\to\\sums.md5");
    EXPECT_EQ(checksum.TargetPath(), "\\to");
    EXPECT_EQ(checksum.TargetMask(), "\\to\\sums.md5");
    // The target here is a file and not a folder, so an added delimiter would spoil its name.
    EXPECT_EQ(TConcrete<TFileSourceCombineOperation>(source, nullptr, "\\to\\whole.bin").TargetFile(),
              "\\to\\whole.bin");
}

TEST_F(OperationKindsTest, SpeedLeavesOutTheTimeSpentWaitingForAnAnswer)
{
    // Answers in place of a user. It moves the clock while the question is open, so the wait takes
    // place inside AskQuestion.
    TScriptedUI ui(
        [](const TFileSourceOperationUIResponses&)
        {
            g_now += 40 * kSecond; // the user thinks for 40 seconds
            return fsourOk;
        });
    TConcrete<TFileSourceCopyOperation> copy(fsoCopy, source, target, FilesIn("\\from\\", {"a"}), "\\to");
    copy.AddUserInterface(&ui);
    std::vector<TFileSourceCopyOperationStatistics> seen;
    copy.body = [&](TConcrete<TFileSourceCopyOperation>& self)
    {
        TFileSourceCopyOperationStatistics statistics;
        statistics.TotalBytes = 1000;
        g_now += 10 * kSecond;
        statistics.DoneBytes = 500;
        // 500 bytes in 10 seconds give 50 bytes per second, and the 500 bytes still to go then
        // need another 10 seconds.
        self.UpdateStatistics(statistics);
        seen.push_back(self.RetrieveStatistics());
        // The 40 seconds spent in here must not count as working time. If they did, the last
        // update would show 1000 bytes in 60 seconds, about 16 per second.
        self.AskQuestion("exists", "", {fsourOk}, fsourOk, fsourOk);
        g_now += 10 * kSecond;
        statistics.DoneBytes = 1000;
        self.UpdateStatistics(statistics);
        seen.push_back(self.RetrieveStatistics());
    };
    copy.Execute();
    // Stops the test if the body ended early, since the checks below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].BytesPerSecond, 50);
    EXPECT_NEAR(seen[0].RemainingTime, 10 * kSecond, 1e-9);
    EXPECT_EQ(seen[1].BytesPerSecond, 50) << "500 bytes in the 10 seconds after the answer, not 1000 in 60";
    EXPECT_EQ(copy.GetResult(), fsorFinished);
}

TEST_F(OperationKindsTest, StatisticsSetTheProgressByTheirOwnCounters)
{
    {
        TConcrete<TFileSourceCopyOperation> copy(fsoCopy, source, target, nullptr, "\\to");
        TFileSourceCopyOperationStatistics statistics;
        statistics.DoneBytes = 300;
        statistics.TotalBytes = -1200; // a source that doesn't know the sizes
        copy.UpdateStatistics(statistics);
        // The sign of the total is ignored: 300 of 1200 gives 0.25, not a negative share.
        EXPECT_DOUBLE_EQ(copy.GetProgress(), 0.25);
        // An unchanged done counter only stores the record, with the speed it was given.
        statistics.BytesPerSecond = 777;
        copy.UpdateStatistics(statistics);
        EXPECT_EQ(copy.RetrieveStatistics().BytesPerSecond, 777);
    }
    {
        // Empty files only: no byte ever moves, so the progress and the time left follow the files.
        TConcrete<TFileSourceCopyOperation> copy(fsoCopy, source, target, FilesIn("\\from\\", {"a"}), "\\to");
        copy.body = [&](TConcrete<TFileSourceCopyOperation>& self)
        {
            TFileSourceCopyOperationStatistics statistics;
            statistics.TotalFiles = 20000;
            self.UpdateStatistics(statistics);
            g_now += 10 * kSecond;
            statistics.DoneFiles = 5000;
            self.UpdateStatistics(statistics);
            // With no bytes to count, the files decide: 5000 of 20000 is 0.25.
            EXPECT_DOUBLE_EQ(self.GetProgress(), 0.25);
            EXPECT_EQ(self.RetrieveStatistics().BytesPerSecond, 0);
            // 5000 files in 10 seconds is 500 per second, so the remaining 15000 need 30 seconds.
            EXPECT_NEAR(self.RetrieveStatistics().RemainingTime, 30 * kSecond, 1e-9);
        };
        copy.Execute();
        EXPECT_EQ(copy.GetResult(), fsorFinished);
    }
    {
        TConcrete<TFileSourceCalcChecksumOperation> checksum(source, FilesIn("\\d\\", {"a", "b"}), "\\d", "m");
        // A starting value other than zero shows whether the update leaves the progress alone or
        // resets it.
        checksum.SetProgress(0.125);
        TFileSourceCalcChecksumOperationStatistics statistics;
        statistics.TotalFiles = 2;
        statistics.DoneFiles = 1;
        statistics.DoneBytes = 10; // a done count without a total must not divide by zero
        statistics.TotalBytes = 0; // every file is empty
        checksum.UpdateStatistics(statistics);
        // One of two files is done, yet the progress does not go to 0.5: for checksums it follows
        // the bytes, and a zero total leaves it as it was.
        EXPECT_EQ(checksum.GetProgress(), 0.125);
    }
    {
        TConcrete<TFileSourceDeleteOperation> deletion(source, nullptr);
        TFileSourceDeleteOperationStatistics statistics;
        statistics.TotalFiles = 10;
        statistics.DoneFiles = 0;
        deletion.UpdateStatistics(statistics);
        g_now += 2 * kSecond;
        statistics.DoneFiles = 4;
        deletion.UpdateStatistics(statistics);
        // 4 of 10 files. A deletion has its progress set by files, and this works outside Execute
        // as well.
        EXPECT_DOUBLE_EQ(deletion.GetProgress(), 0.4);
    }
    {
        TConcrete<TFileSourceCalcStatisticsOperation> counting(source, nullptr);
        counting.body = [&](TConcrete<TFileSourceCalcStatisticsOperation>& self)
        {
            // Starts from the operation's own record and not from a new one, because
            // UpdateStatistics stores what it is given and a blank record would lose the supported
            // properties checked after the run.
            TFileSourceCalcStatisticsOperationStatistics statistics = self.RetrieveStatistics();
            g_now += 4 * kSecond;
            statistics.Files = 100;
            self.UpdateStatistics(statistics);
            // 100 files in the 4 seconds since the start give 25 per second.
            EXPECT_EQ(self.RetrieveStatistics().FilesPerSecond, 25);
            EXPECT_EQ(self.GetProgress(), 0) << "statistics never set the progress";
        };
        counting.Execute();
        EXPECT_TRUE(counting.RetrieveStatistics().SupportedProperties.Contains(fpName)) << "taken from the source";
    }
}

TEST_F(OperationKindsTest, DescriptionsNameTheJobAndItsSubject)
{
    // A single file is named in the description, while several are described by their folder. Most
    // kinds therefore appear below with one file or with two.
    TConcrete<TFileSourceCopyOperation> copyOne(fsoCopy, source, target, FilesIn("\\from\\", {"a.txt"}), "\\to");
    TConcrete<TFileSourceCopyOperation> copyMany(fsoCopy, source, target, FilesIn("\\from\\", {"a", "b"}), "\\to");
    TConcrete<TFileSourceDeleteOperation> deleteOne(source, FilesIn("\\from\\", {"a.txt"}));
    TConcrete<TFileSourceMoveOperation> moveMany(source, FilesIn("\\from\\", {"a", "b"}), "\\to");
    TConcrete<TFileSourceCalcChecksumOperation> verify(source, FilesIn("\\from\\", {"a", "b"}), "", "");
    verify.SetMode(TFileSourceCalcChecksumOperation::Verify);
    TConcrete<TFileSourceCalcChecksumOperation> other(source, FilesIn("\\from\\", {"a"}), "", "");
    // A mode that is neither Calculate nor Verify falls back to a general word, without a subject,
    // even though the operation has a file.
    other.SetMode(7);
    TConcrete<TFileSourceCreateDirectoryOperation> mkdir(source, "\\base\\", "new");
    struct Case
    {
        // Holds a reference, so the operations must outlive the table. They do, as they are
        // declared before it in the same scope.
        const TFileSourceOperation& operation;
        const char* job;
        const char* jobAndTarget;
    } const cases[] = {
        {copyOne, "Copying", "Copying \"a.txt\" to \"\\to\\\""},
        {copyMany, "Copying", "Copying from \"\\from\\\" to \"\\to\\\""},
        {deleteOne, "Deleting", "Deleting \"\\from\\a.txt\""},
        {moveMany, "Moving", "Moving from \"\\from\\\" to \"\\to\\\""},
        {verify, "Verifying checksum", "Verifying checksum in \"\\from\\\""},
        {other, "Working", "Working"},
        {mkdir, "Creating directory", "Creating directory \"\\base\\new\""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.operation.GetDescription(fsoddJob), c.job);
        EXPECT_EQ(c.operation.GetDescription(fsoddJobAndTarget), c.jobAndTarget);
        // A detail value outside the named ones must fall back to the short text.
        EXPECT_EQ(c.operation.GetDescription(static_cast<TFileSourceOperationDescriptionDetails>(9)), c.job);
    }
    TConcrete<TFileSourceListOperation> list(source, "\\here\\");
    EXPECT_EQ(list.GetDescription(fsoddJobAndTarget), "Listing \"\\here\\\"");
}

TEST_F(OperationKindsTest, EachKindReloadsWhatItChanged)
{
    auto run = [](TFileSourceOperation& operation) { operation.Execute(); };
    {
        TConcrete<TFileSourceCopyOperation> copy(fsoCopy, source, target, FilesIn("\\from\\", {"a"}), "\\to");
        run(copy);
        // Only the target has changed in a copy, so the source is left without a reload.
        EXPECT_EQ(target->reloads, std::vector<TPathsArray>{{"\\to\\"}});
        EXPECT_TRUE(source->reloads.empty());
    }
    {
        TConcrete<TFileSourceMoveOperation> move(source, FilesIn("\\from\\", {"a"}), "\\to");
        run(move);
        // A move works inside one source and changes two folders: the one the files left and the
        // one they reached.
        EXPECT_EQ(source->reloads.back(), (TPathsArray{"\\from\\", "\\to\\"}));
    }
    {
        // The new folder lies outside the base path, so there is nothing to strip and the relative
        // path equals the absolute one. This operation is not run.
        TConcrete<TFileSourceCreateDirectoryOperation> mkdir(source, "\\base\\", "\\elsewhere\\new");
        EXPECT_EQ(mkdir.AbsolutePath(), "\\elsewhere\\new");
        EXPECT_EQ(mkdir.RelativePath(), "\\elsewhere\\new");
        TConcrete<TFileSourceCreateDirectoryOperation> inside(source, "\\base\\", "\\base\\sub\\new");
        EXPECT_EQ(inside.RelativePath(), "sub\\new");
        run(inside);
        // The parent of the new folder is reloaded, not the base path. The last entry is read
        // because the move above has already recorded one in the same source.
        EXPECT_EQ(source->reloads.back(), TPathsArray{"\\base\\sub\\"});
    }
    {
        // The blocks above have left entries here, and the check for no reload needs an empty
        // list.
        source->reloads.clear();
        auto file = std::make_unique<TFile>("\\d\\");
        file->SetName("run.exe");
        TConcrete<TFileSourceExecuteOperation> notRun(source, std::move(file), "\\d\\", "open");
        EXPECT_EQ(notRun.AbsolutePath(), "\\d\\run.exe");
        EXPECT_EQ(notRun.RelativePath(), "run.exe");
        // The body is empty, so ExecuteResult keeps its starting value, and that must not lead to
        // a reload.
        run(notRun);
        EXPECT_TRUE(source->reloads.empty()) << "nothing ran, nothing changed";
        TConcrete<TFileSourceExecuteOperation> done(source, nullptr, "\\d\\", "open");
        // Reports a completed run. This result is what makes the operation reload its folder, even
        // with no file given.
        done.body = [](auto& self) { self.ExecuteResult = fseorDone; };
        run(done);
        EXPECT_EQ(source->reloads.back(), TPathsArray{"\\d\\"});
    }
}

TEST_F(OperationKindsTest, VerifyingKeepsOneResultRecordUntilCalculatingAgain)
{
    TConcrete<TFileSourceCalcChecksumOperation> checksum(source, nullptr, "", "");
    EXPECT_EQ(checksum.VerifyResult(), nullptr);
    checksum.SetMode(TFileSourceCalcChecksumOperation::Verify);
    // A plain pointer to a record that the operation owns. It must not be used after the switch
    // back to Calculate, which drops the record.
    TVerifyChecksumResult* result = checksum.VerifyResult();
    ASSERT_NE(result, nullptr);
    checksum.SetMode(TFileSourceCalcChecksumOperation::Verify);
    // Setting Verify again must keep the same record, or results already gathered in it would be
    // lost.
    EXPECT_EQ(checksum.VerifyResult(), result);
    checksum.SetMode(TFileSourceCalcChecksumOperation::Calculate);
    EXPECT_EQ(checksum.VerifyResult(), nullptr);
}

} // namespace
} // namespace operationstest
