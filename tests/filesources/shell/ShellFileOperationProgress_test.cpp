/*
 * Checks how the shell's progress reports become statistics, log lines and a cancel code. In the
 * fixture tests a TFileOperationProgress works on one statistics record, with a callback that
 * publishes the record and another that says whether to go on. A Pre call sets the current name,
 * the matching Post call logs the outcome under that name, and UpdateProgress stores the counts
 * and answers 0 or kCopyEngineUserCancelled. The record's type decides which fields are filled.
 * The log sink and the log options are shared by the whole process, so the fixture sets them up
 * before a test and puts them back after it.
 */
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationServices.h"
#include "filesources/shell/ShellFileOperationProgress.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

// The literal is above the int32_t range; the cast turns it into the negative number that marks a
// failed HRESULT.
constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80070005);

// A line needs two bits at once: its group (1 in the copy and move rows, 2 in the delete rows) and
// its outcome (32 for success, 64 for error). Copy with result 0 and options 1 | 64 has the group
// but not the success bit, so nothing is written.
TEST(ShellItemLogLineTest, FollowsTheResultAndTheLogOptions)
{
    struct Case
    {
        TShellItemAction action;
        bool folder;
        // Success goes by the sign and not by equality with zero: the Move row has result 1 and
        // still expects "Done".
        int32_t result;
        uint32_t options;
        // Empty means that no line may be written, which differs from a line with empty text.
        std::optional<TShellLogLine> expected;
    };
    const std::string subject = "C:\\a.txt -> D:\\b\\a.txt";
    const Case cases[] = {
        {TShellItemAction::Copy, false, 0, 1 | 32 | 64,
         TShellLogLine{"Done: Copy file " + subject, TLogMessageType::Success}},
        {TShellItemAction::Move, false, 1, 1 | 32,
         TShellLogLine{"Done: Move file " + subject, TLogMessageType::Success}},
        {TShellItemAction::Copy, false, kAccessDenied, 1 | 64,
         TShellLogLine{"Error: Copy file " + subject, TLogMessageType::Error}},
        {TShellItemAction::Delete, false, 0, 2 | 32,
         TShellLogLine{"Done: Delete file " + subject, TLogMessageType::Success}},
        {TShellItemAction::Delete, true, 0, 2 | 32,
         TShellLogLine{"Done: Remove directory " + subject, TLogMessageType::Success}},
        {TShellItemAction::Delete, true, kAccessDenied, 2 | 64,
         TShellLogLine{"Error: Remove directory " + subject, TLogMessageType::Error}},
        // Without the bit of its kind a line is not written.
        {TShellItemAction::Copy, false, 0, 1 | 64, std::nullopt},
        {TShellItemAction::Copy, false, kAccessDenied, 1 | 32, std::nullopt},
        // Without the operation's group nothing is.
        {TShellItemAction::Copy, false, 0, 2 | 32 | 64, std::nullopt},
        {TShellItemAction::Delete, false, kAccessDenied, 1 | 32 | 64, std::nullopt},
        // A cancelled item never writes, whatever the options.
        {TShellItemAction::Copy, false, kCopyEngineUserCancelled, 0x3FF, std::nullopt},
        {TShellItemAction::Delete, false, kCopyEngineUserCancelled, 0x3FF, std::nullopt},
    };
    for (const Case& c : cases)
    {
        // The rows share one EXPECT line, so a failure is told apart only by this trace: the
        // action as a number, the result and the options.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.action)) + " " + std::to_string(c.result) + " " +
                     std::to_string(c.options));
        EXPECT_EQ(ShellItemLogLine(c.action, c.folder, c.result, c.options, subject), c.expected);
    }
}

TEST(ShellCopyTargetTest, IsTheFolderAndTheNewNameOrTheSourcesName)
{
    // The three cases in turn: a new name wins over the source's own; an empty new name falls back
    // to the last part of the source path; a source without a backslash is taken whole, under a
    // target that is no file system path.
    EXPECT_EQ(ShellCopyTarget("D:\\target", "renamed.txt", "C:\\source\\a.txt"), "D:\\target\\renamed.txt");
    EXPECT_EQ(ShellCopyTarget("D:\\target", "", "C:\\source\\a.txt"), "D:\\target\\a.txt");
    EXPECT_EQ(ShellCopyTarget("Computer\\Phone", "", "a.txt"), "Computer\\Phone\\a.txt");
}

class FileOperationProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        // The marks appear just for an error, a forced line or a line kept out of the file. A bare
        // expected string in a test therefore also asserts that the line was not forced and was
        // meant for the file.
        SetOperationLogSink(
            [this](rtl::TThread*, const std::string& text, TLogMessageType type, bool force, bool toFile)
            {
                m_lines.push_back(text + (type == TLogMessageType::Error ? " [error]" : "") +
                                  (force ? " [forced]" : "") + (toFile ? "" : " [no file]"));
            });
        OperationSettings().LogOptions = 0x3FF;
    }
    // The sink captures this fixture, so it has to be removed before m_lines is destroyed. The
    // options are reset because a test may narrow them.
    void TearDown() override
    {
        SetOperationLogSink({});
        OperationSettings().LogOptions = 0x3FF;
    }

    std::vector<std::string> m_lines;
};

TEST_F(FileOperationProgressTest, CopyNamesTheTargetLogsAndCountsWorkUnits)
{
    TFileSourceCopyOperationStatistics statistics;
    // The record is overwritten by the next item, so the names are copied out at each publication.
    std::vector<std::string> updates;
    bool running = true;
    // The progress object works on the record through a pointer, and the lambdas hold the locals
    // by reference, so these are declared first and outlive it.
    TFileOperationProgress progress(
        &statistics,
        [&](TFileSourceCopyOperationStatistics& s) { updates.push_back(s.CurrentFileFrom + "|" + s.CurrentFileTo); },
        [&] { return running; });

    progress.PreCopyItem("C:\\source\\a.txt", "D:\\target", "");
    progress.PostCopyItem(TShellItemAction::Copy, 0);
    progress.PreCopyItem("C:\\source\\b.txt", "D:\\target", "b (2).txt");
    progress.PostCopyItem(TShellItemAction::Move, kAccessDenied);
    // A name the shell cannot give leaves the field as it was.
    progress.PreCopyItem(std::nullopt, std::nullopt, "c.txt");
    // Three Pre calls give three updates, and the Post calls give none. The third repeats the
    // second because both of its names were missing; its "c.txt" alone changes nothing.
    EXPECT_EQ(updates, (std::vector<std::string>{"C:\\source\\a.txt|D:\\target\\a.txt",
                                                 "C:\\source\\b.txt|D:\\target\\b (2).txt",
                                                 "C:\\source\\b.txt|D:\\target\\b (2).txt"}));
    EXPECT_EQ(m_lines,
              (std::vector<std::string>{"Done: Copy file C:\\source\\a.txt -> D:\\target\\a.txt",
                                        "Error: Move file C:\\source\\b.txt -> D:\\target\\b (2).txt [error]"}));

    updates.clear();
    // For a copy the total is stored negated and the done count as it is: 400 and 100 become -400
    // and 100.
    EXPECT_EQ(progress.UpdateProgress(400, 100), 0);
    EXPECT_EQ(statistics.TotalBytes, -400);
    EXPECT_EQ(statistics.DoneBytes, 100);
    EXPECT_EQ(updates.size(), 1u);
    // A large total stays a negative figure: the work units are unsigned.
    EXPECT_EQ(progress.UpdateProgress(0xFFFFFFFFu, 7), 0);
    // The value has to be widened before it is negated: in 32 bits the negation of 0xFFFFFFFF
    // would come out as 1.
    EXPECT_EQ(statistics.TotalBytes, -4294967295LL);

    running = false;
    // The counts are stored and published even when the answer is to cancel, hence DoneBytes 200
    // and a third update since the clear.
    EXPECT_EQ(progress.UpdateProgress(400, 200), kCopyEngineUserCancelled);
    EXPECT_EQ(statistics.DoneBytes, 200);
    EXPECT_EQ(updates.size(), 3u);
}

TEST_F(FileOperationProgressTest, DeleteCountsFilesAndLogsFoldersAsDirectories)
{
    // Bit 64 is left out on purpose, so that the failed item below can show that it writes
    // nothing.
    OperationSettings().LogOptions = 2 | 32;
    TFileSourceDeleteOperationStatistics statistics;
    int updates = 0;
    TFileOperationProgress progress(
        &statistics, [&](TFileSourceDeleteOperationStatistics&) { ++updates; }, [] { return true; });
    // Post calls carry no name; the line takes the one from the latest Pre call. The second
    // argument of PostDeleteItem picks "Remove directory" or "Delete file".
    progress.PreDeleteItem("C:\\dir");
    progress.PostDeleteItem(0, true);
    progress.PreDeleteItem("C:\\dir\\a.txt");
    progress.PostDeleteItem(0, false);
    progress.PostDeleteItem(kAccessDenied, false); // no error bit: no line
    progress.PostDeleteItem(kCopyEngineUserCancelled, false);
    EXPECT_EQ(m_lines,
              (std::vector<std::string>{"Done: Remove directory C:\\dir", "Done: Delete file C:\\dir\\a.txt"}));
    EXPECT_EQ(progress.UpdateProgress(5, 2), 0);
    EXPECT_EQ(statistics.TotalFiles, 5);
    EXPECT_EQ(statistics.DoneFiles, 2);
    // A delete reports its work units as files, with the total not negated, and leaves the byte
    // fields alone.
    EXPECT_EQ(statistics.TotalBytes, 0);
    // Unlike PreCopyItem, the delete calls per item publish nothing; the single update comes from
    // UpdateProgress.
    EXPECT_EQ(updates, 1);
}

TEST_F(FileOperationProgressTest, RenameNamesTheCurrentFileAndCountsFiles)
{
    TFileSourceSetFilePropertyOperationStatistics statistics;
    // A value set beforehand shows that a missing name keeps the old one and does not clear it.
    statistics.CurrentFile = "before";
    int updates = 0;
    TFileOperationProgress progress(
        &statistics, [&](TFileSourceSetFilePropertyOperationStatistics&) { ++updates; }, [] { return true; });
    progress.PreRenameItem(std::nullopt);
    EXPECT_EQ(statistics.CurrentFile, "before");
    progress.PreRenameItem("C:\\a.txt");
    EXPECT_EQ(statistics.CurrentFile, "C:\\a.txt");
    // The other kinds' calls touch nothing here.
    progress.PreCopyItem("C:\\x", "D:\\", "");
    // The options are at 0x3FF here, so a successful delete would be logged if the rename record
    // did not rule it out.
    progress.PostDeleteItem(0, false);
    EXPECT_EQ(progress.UpdateProgress(3, 1), 0);
    EXPECT_EQ(statistics.TotalFiles, 3);
    EXPECT_EQ(statistics.DoneFiles, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(m_lines.empty());
}

// Stop pressed on a real operation: its check answers false and the next report cancels the shell.
class TStoppableCopy : public TFileSourceOperationWithStatistics<TFileSourceCopyOperationStatistics>
{
public:
    TStoppableCopy()
        : TFileSourceOperationWithStatistics(nullptr)
    {
    }
    const char* ClassName() const noexcept override { return "TStoppableCopy"; }
    TFileSourceOperationType GetID() const noexcept override { return fsoCopy; }

protected:
    // Empty because the test never executes the operation; it calls Stop and the statistics and
    // state methods directly.
    void MainExecute() override {}
};

TEST_F(FileOperationProgressTest, StopMakesTheNextReportCancelTheShell)
{
    TStoppableCopy operation;
    // This record belongs to the test. The operation gets its contents through UpdateStatistics,
    // and the checks read them back from the operation.
    TFileSourceCopyOperationStatistics statistics;
    TFileOperationProgress progress(
        &statistics, [&](TFileSourceCopyOperationStatistics& s) { operation.UpdateStatistics(s); },
        [&] { return operation.CheckOperationStateSafe(); });
    EXPECT_EQ(progress.UpdateProgress(10, 1), 0);
    operation.Stop();
    EXPECT_EQ(progress.UpdateProgress(10, 2), kCopyEngineUserCancelled);
    EXPECT_EQ(operation.RetrieveStatistics().TotalBytes, -10);
    // The report that was answered with a cancel still reached the operation: DoneBytes is 2, not
    // 1.
    EXPECT_EQ(operation.RetrieveStatistics().DoneBytes, 2);
}

} // namespace
} // namespace filesources::shell
