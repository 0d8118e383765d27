// The rename run over a folder in memory: swaps and rotations through temporary names, numbered
// duplicates, refused names, and a failure or a stop at every move leaving each file under its old or
// its new name.
#include "MemoryRenameFileSystem.h"
#include "tools/multirename/MultiRenamePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace multirename
{
namespace
{

using testing_support::TMemoryRenameFileSystem;

// Refuses just an empty name and a backslash, which is enough for these tests. The plan takes the
// verdict from the item.
bool IsValidName(const std::string& name)
{
    return !name.empty() && name.find('\\') == std::string::npos;
}

// The three parts belong together by position: `finalNames[i]` in the result is the name that
// `items[i]` ended up with.
struct TRun
{
    std::vector<TRenameItem> items;
    TRenamePlan plan;
    TRenameRunResult result;
};

// The first lambda keeps a reference to `fs`, so the file system has to outlive the services.
// `yes` is the fixed answer to the question about duplicates.
TRenamePlanServices Services(TMemoryRenameFileSystem& fs, bool yes = true)
{
    // Static, so the number keeps rising across calls and tests and no two requests get the same
    // one.
    static uint32_t next = 0;
    return {[&fs](const std::string& path) { return fs.Exists(path); }, [yes](const std::string&) { return yes; },
            [] { return ++next; }};
}

// Files named `oldNames` in C:\d\ (each its own identity), renamed to `newNames`.
TRun Rename(TMemoryRenameFileSystem& fs, const std::vector<std::string>& oldNames,
            const std::vector<std::string>& newNames, bool addFiles = true)
{
    // Both lists must have the same length, since newNames is indexed without a check. The
    // services answer yes, so duplicates are numbered here and not refused.
    TRun run;
    for (size_t i = 0; i < oldNames.size(); ++i)
    {
        // The old name is stored as the content, so a later look at a path tells which file
        // arrived there.
        if (addFiles)
            fs.Add("C:\\d\\" + oldNames[i], oldNames[i]);
        run.items.push_back({"C:\\d\\", oldNames[i], newNames[i], IsValidName(newNames[i])});
    }
    run.plan = PlanRename(run.items, Services(fs));
    // Run even if the plan was refused; in that case it must not move a thing, which the test for
    // invalid names relies on.
    run.result = RunRenamePlan(run.items, run.plan, fs);
    return run;
}

std::vector<std::string> LogLines(const TRenameRunResult& result)
{
    // The result text brings its own padding to eight characters, so OK and SKIPPED lines align
    // and no blank is added here.
    std::vector<std::string> lines;
    for (const TRenameLogEntry& entry : result.log)
        lines.push_back(std::string(RenameResultText(entry.result)) + entry.from + " -> " + entry.to);
    return lines;
}

TEST(MultiRenamePlan, ASwapGoesThroughTwoTemporaryNames)
{
    TMemoryRenameFileSystem fs;
    const TRun run = Rename(fs, {"a.txt", "b.txt"}, {"b.txt", "a.txt"});
    // ASSERT, because the lines below index into the moves, which a refused plan need not have.
    ASSERT_EQ(run.plan.result, TRenamePlanResult::Ready);
    EXPECT_TRUE(run.plan.moves[0].temporary);
    EXPECT_TRUE(run.plan.moves[1].temporary);
    EXPECT_EQ(fs.At("C:\\d\\b.txt"), "a.txt");
    EXPECT_EQ(fs.At("C:\\d\\a.txt"), "b.txt");
    EXPECT_EQ(fs.files.size(), 2u);
    EXPECT_EQ(run.result.finalNames, (std::vector<std::string>{"b.txt", "a.txt"}));
    // Every move is a line, the temporary ones too.
    const std::vector<std::string> lines = LogLines(run.result);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "OK      C:\\d\\a.txt -> " + run.plan.moves[0].target);
    EXPECT_EQ(lines[2], "OK      " + run.plan.moves[0].target + " -> C:\\d\\b.txt");
    EXPECT_TRUE(run.plan.moves[1].target.ends_with(".1"));
}

TEST(MultiRenamePlan, ARotationEndsWithEveryFileUnderItsNewName)
{
    TMemoryRenameFileSystem fs;
    const TRun run = Rename(fs, {"a", "b", "c"}, {"b", "c", "a"});
    EXPECT_EQ(fs.At("C:\\d\\b"), "a");
    EXPECT_EQ(fs.At("C:\\d\\c"), "b");
    EXPECT_EQ(fs.At("C:\\d\\a"), "c");
    EXPECT_EQ(fs.files.size(), 3u);
    EXPECT_FALSE(run.result.aborted);
}

TEST(MultiRenamePlan, DuplicatesAreNumberedAfterYesAndOnlyInOneFolder)
{
    TMemoryRenameFileSystem fs;
    // The first entry keeps the plain name and later ones get a number before the extension:
    // x.txt, x (1).txt, x (2).txt.
    Rename(fs, {"1.txt", "2.txt", "3.txt"}, {"x.txt", "x.txt", "x.txt"});
    EXPECT_EQ(fs.At("C:\\d\\x.txt"), "1.txt");
    EXPECT_EQ(fs.At("C:\\d\\x (1).txt"), "2.txt");
    EXPECT_EQ(fs.At("C:\\d\\x (2).txt"), "3.txt");

    TMemoryRenameFileSystem refused;
    std::vector<TRenameItem> items{{"C:\\d\\", "1", "x"}, {"C:\\d\\", "2", "x"}};
    // The answer is no, so the plan is refused. No files are needed in memory, because the clash
    // is between the new names themselves.
    const TRenamePlan plan = PlanRename(items, Services(refused, false));
    EXPECT_EQ(plan.result, TRenamePlanResult::DuplicatesRefused);
    EXPECT_EQ(plan.problemName, "C:\\d\\x");
    EXPECT_TRUE(RunRenamePlan(items, plan, refused).log.empty());

    TMemoryRenameFileSystem folders;
    folders.Add("C:\\d\\a", "1");
    folders.Add("C:\\e\\a", "2");
    std::vector<TRenameItem> twoFolders{{"C:\\d\\", "a", "b"}, {"C:\\e\\", "a", "b"}};
    // The services would refuse duplicates, so a plan that is ready shows that b in two folders
    // was not taken for one.
    const TRenamePlan apart = PlanRename(twoFolders, Services(folders, false));
    ASSERT_EQ(apart.result, TRenamePlanResult::Ready);
    EXPECT_FALSE(apart.moves[0].temporary || apart.moves[1].temporary);
    RunRenamePlan(twoFolders, apart, folders);
    EXPECT_EQ(folders.At("C:\\d\\b"), "1");
    EXPECT_EQ(folders.At("C:\\e\\b"), "2");
}

TEST(MultiRenamePlan, ACaseOnlyRenameIsDirect)
{
    TMemoryRenameFileSystem fs;
    const TRun run = Rename(fs, {"photo.JPG", "b"}, {"photo.jpg", "b"});
    // The target differs from the file's own name only in case, so the file does not stand in its
    // own way and needs no detour.
    EXPECT_FALSE(run.plan.moves[0].temporary);
    // Compares the stored spelling, since the case of the letters is all that this rename changes.
    EXPECT_EQ(fs.Spelling("C:\\d\\photo.jpg"), "C:\\d\\photo.jpg");
    // An unchanged name is a skipped line, not a move.
    EXPECT_EQ(LogLines(run.result)[1], "SKIPPED C:\\d\\b -> C:\\d\\b");
    EXPECT_EQ(fs.moves, 1);
}

TEST(MultiRenamePlan, AnInvalidNameOrNoTemporaryNameStopsTheRunBeforeAnyMove)
{
    TMemoryRenameFileSystem fs;
    const TRun invalid = Rename(fs, {"a", "b"}, {"x", "..\\b"});
    EXPECT_EQ(invalid.plan.result, TRenamePlanResult::InvalidName);
    // Zero-based, so this is the second entry. The first one is valid but must not be moved
    // either.
    EXPECT_EQ(invalid.plan.problemItem, 1);
    EXPECT_EQ(fs.moves, 0);

    TMemoryRenameFileSystem full;
    full.Add("C:\\d\\a", "a");
    full.Add("C:\\d\\b", "b");
    std::vector<TRenameItem> items{{"C:\\d\\", "a", "b"}, {"C:\\d\\", "b", "a"}};
    TRenamePlanServices services = Services(full);
    // Each candidate for a temporary name now looks taken. The search has to give up and report
    // it, not go on without end.
    services.exists = [](const std::string&) { return true; };
    const TRenamePlan plan = PlanRename(items, services);
    EXPECT_EQ(plan.result, TRenamePlanResult::NoTemporaryName);
    EXPECT_TRUE(RunRenamePlan(items, plan, full).log.empty());
    EXPECT_EQ(full.moves, 0);
}

TEST(MultiRenamePlan, AnExistingFileOutsideTheRunIsReplacedOnlyWhenTheUserAgrees)
{
    for (const bool agree : {false, true})
    {
        TMemoryRenameFileSystem again;
        again.Add("C:\\d\\outside", "outside");
        again.replaceWhenAsked = agree;
        // The file in the way is no entry of the run, so the clash is settled by a question during
        // the move, not by a temporary name.
        const TRun second = Rename(again, {"a"}, {"outside"});
        EXPECT_EQ(again.At("C:\\d\\outside"), agree ? "a" : "outside") << agree;
        EXPECT_EQ(second.result.log[0].result, agree ? TRenameResult::Success : TRenameResult::Skipped);
    }
}

// A second-pass target still held by a file whose own move failed is never replaced: the entry goes
// back to its old name.
TEST(MultiRenamePlan, ATargetStillHeldByAFileOfTheRunSendsTheEntryBack)
{
    TMemoryRenameFileSystem fs;
    // The user would agree to replace, so only the rule itself can keep b from being overwritten.
    fs.replaceWhenAsked = true;
    fs.failAtMove = {1}; // b -> c
    // Move 0 takes a to a temporary name and move 1 fails, leaving b in place. The second pass
    // finds b still held and sends the first file back to a.
    const TRun run = Rename(fs, {"a", "b"}, {"b", "c"});
    EXPECT_EQ(fs.At("C:\\d\\a"), "a");
    EXPECT_EQ(fs.At("C:\\d\\b"), "b");
    EXPECT_EQ(fs.files.size(), 2u);
    EXPECT_EQ(fs.replacements, 0);
    EXPECT_EQ(run.result.finalNames, (std::vector<std::string>{"a", "b"}));
}

// Each file under its old or its new name, none under a temporary one, the file outside the run
// untouched, whatever move fails, answers Abort or is stopped before.
TEST(MultiRenamePlan, AFailureOrAStopAtEveryMoveOfARotationLosesNoFile)
{
    // One ring of three (1 to 2, 2 to 3, 3 to 1), one swap (4 and 5) and one direct rename to a
    // free name (6 to 7).
    const std::vector<std::string> oldNames{"1", "2", "3", "4", "5", "6"};
    const std::vector<std::string> newNames{"2", "3", "1", "5", "4", "7"};
    enum Fault
    {
        Fail,
        Abort,
        Stop,
    };
    // Five entries take two moves and one takes a single move, 5 * 2 + 1 = 11 in all. Positions 11
    // to 13 lie behind the last move and cover the run without a fault.
    for (const Fault fault : {Fail, Abort, Stop})
        for (int at = 0; at < 14; ++at)
        {
            TMemoryRenameFileSystem fs;
            fs.Add("C:\\d\\outside", "outside");
            fs.replaceWhenAsked = true;
            if (fault == Fail)
                fs.failAtMove = {at};
            else if (fault == Abort)
                fs.abortAtMove = at;
            else
                fs.stopBeforeMove = at;
            const TRun run = Rename(fs, oldNames, newNames);
            EXPECT_EQ(fs.At("C:\\d\\outside"), "outside");
            // Six files of the run and the one outside it.
            EXPECT_EQ(fs.files.size(), 7u) << fault << " " << at;
            EXPECT_EQ(fs.replacements, 0);
            for (size_t i = 0; i < oldNames.size(); ++i)
            {
                const std::string& name = run.result.finalNames[i];
                EXPECT_TRUE(name == oldNames[i] || name == newNames[i]) << fault << " " << at << " " << name;
                // Checks the reported name against the file system: the file found there must be
                // the one that began as this entry.
                EXPECT_EQ(fs.At("C:\\d\\" + name), oldNames[i]) << fault << " " << at;
            }
        }
}

} // namespace
} // namespace multirename
