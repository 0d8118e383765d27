/*
 * Checks the path from a finished folder comparison to the row list and what is done with it:
 * filtering, changing a row's action, selection, clipboard text, totals, the synchronisation plan
 * and clean-up after a delete. The fixture scans two small in-memory trees, and FilterFoundItems
 * turns the engine's records into rows. The later functions take those rows or single records.
 * Rows refer to the engine's live records, so an action set after filtering is seen without
 * building the rows again. With every filter on, the order is equal, newerL, newerR, onlyL, onlyR,
 * sizes, new\, fresh, sub\, same, numbered from 0 to 9.
 */
#include "platform/rtl/MainThread.h"
#include "tools/syncdirs/CompareFixture.h"
#include "tools/syncdirs/SyncDirsRows.h"

#include <gtest/gtest.h>

#include <set>

namespace syncdirs
{
namespace
{

// Root: equal, left newer, right newer, left only, right only, same date with other sizes; "sub"
// holds only an equal file, "new" exists on the right only.
struct Rows : ::testing::Test
{
    TestView view;
    // Declared after view because it is built from it. Tests change view.asymmetric later, and the
    // next Scan works with the new value.
    TDirCompare engine{view};
    // Sizes differ from file to file so that a byte total shows which files went into it: 60 can
    // only be newerL with 20 plus onlyL with 40.
    rtl::RefPtr<TTreeSource> left = rtl::MakeRef<TTreeSource>(std::map<std::string, std::vector<Entry>>{
        {"L:\\",
         {{"equal", false, 10},
          {"newerL", false, 20, kBase + 60 * kSecond},
          {"newerR", false, 30},
          {"onlyL", false, 40},
          {"sizes", false, 50},
          {"sub", true}}},
        {"L:\\sub\\", {{"same", false, 7}}},
    });
    rtl::RefPtr<TTreeSource> right = rtl::MakeRef<TTreeSource>(std::map<std::string, std::vector<Entry>>{
        {"R:\\",
         {{"equal", false, 10},
          {"newerL", false, 21},
          {"newerR", false, 31, kBase + 60 * kSecond},
          {"onlyR", false, 1000},
          {"sizes", false, 51},
          {"new", true},
          {"sub", true}}},
        {"R:\\new\\", {{"fresh", false, 5}}},
        {"R:\\sub\\", {{"same", false, 7}}},
    });

    // Compares both trees afresh. Tests that need asymmetric mode set it on view before calling
    // this, since the comparison gives right-only files their action.
    void Scan()
    {
        rtl::SetMainThread();
        // The expected row lists follow column 0, so any other sort column is replaced before the
        // scan.
        if (engine.SortColumn() != 0)
            engine.SortByColumn(0);
        engine.ScanDirs(left, "L:\\", {}, right, "R:\\", {});
    }
    // The folder is named without a trailing backslash, "" for the root and "new" for the
    // subfolder, while row texts and relPath say "new\". Both lookups are dereferenced unchecked,
    // so the folder and the name must exist in the last scan.
    TFileSyncRec& Record(std::string_view folder, std::string_view name)
    {
        return *engine.FindFolder(folder)->Find(name);
    }
    static std::vector<std::string> Texts(const TSyncRows& rows)
    {
        std::vector<std::string> texts;
        for (const TSyncRow& row : rows)
            texts.push_back(row.text);
        return texts;
    }
    // Gives the first row with exactly this text, or -1 if there is none. Headers need their
    // trailing backslash, as in "sub\".
    static int RowOf(const TSyncRows& rows, std::string_view text)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].text == text)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(Rows, FilterButtonsChooseRowsAndEmptyFoldersLoseTheirHeaders)
{
    Scan();
    // Not made by a comparison, but the buttons place them.
    Record("", "equal").SetState(fssUnknown);
    struct Case
    {
        const char* name;
        TSyncFilters filters;
        std::vector<std::string> expected;
    };
    // Builds filters with a single state button down. The last two values keep duplicates and
    // singles on, because with both off no row would be left whatever the state button says.
    const auto only = [](bool TSyncFilters::*button)
    {
        TSyncFilters filters{false, false, false, false, false, true, true};
        filters.*button = true;
        return filters;
    };
    TSyncFilters noDuplicates;
    noDuplicates.duplicates = false;
    TSyncFilters noSingles;
    noSingles.singles = false;
    TSyncFilters neither;
    neither.duplicates = neither.singles = false;
    TSyncFilters noEqual;
    noEqual.equal = false;
    // Two kinds of filter must both let a row through: the button for its state, and duplicates or
    // singles for the sides it exists on. The file "equal" survives with the = button up because
    // its state was set to unknown above, while "same" goes and takes the header "sub\" with it.
    const Case cases[] = {
        {"all", {}, {"equal", "newerL", "newerR", "onlyL", "onlyR", "sizes", "new\\", "fresh", "sub\\", "same"}},
        {"> copies to the right", only(&TSyncFilters::copyRight), {"newerL", "onlyL"}},
        {"< copies to the left", only(&TSyncFilters::copyLeft), {"newerR", "onlyR", "new\\", "fresh"}},
        {"!=", only(&TSyncFilters::notEqual), {"sizes"}},
        {"?", only(&TSyncFilters::unknown), {"equal"}},
        {"= keeps the folder of equal files", only(&TSyncFilters::equal), {"sub\\", "same"}},
        {"duplicates up: one-sided rows only", noDuplicates, {"onlyL", "onlyR", "new\\", "fresh"}},
        {"singles up: both-sided rows only", noSingles, {"equal", "newerL", "newerR", "sizes", "sub\\", "same"}},
        {"both up: nothing", neither, {}},
        {"= up: a folder of equal files has no header",
         noEqual,
         {"equal", "newerL", "newerR", "onlyL", "onlyR", "sizes", "new\\", "fresh"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(FilterFoundItems(engine, c.filters)), c.expected) << c.name;
}

TEST_F(Rows, DeletionsShowUnderTheButtonOfTheirSide)
{
    // Must come before the scan: in this mode right-only files are marked for deletion on the
    // right instead of copying to the left. That is how onlyR and fresh become deletions here,
    // while onlyL is given its deletion by hand.
    view.asymmetric = true;
    Scan();
    Record("", "onlyL").SetState(fssDeleteLeft);
    TSyncFilters right{false, false, false, false, true, true, true};
    TSyncFilters left{true, false, false, false, false, true, true};
    EXPECT_EQ(Texts(FilterFoundItems(engine, right)), (std::vector<std::string>{"newerR", "onlyR", "new\\", "fresh"}));
    EXPECT_EQ(Texts(FilterFoundItems(engine, left)), (std::vector<std::string>{"newerL", "onlyL"}));
}

TEST_F(Rows, ToggleCyclesByTheFilesARowHas)
{
    struct Case
    {
        const char* name;
        bool asymmetric;
        const char* file;
        std::vector<TFileSyncState> cycle;
    };
    // Each cycle lists the actions after every toggle, not the starting one. newerL starts as a
    // copy to the right, so its fourth toggle must give the same action as its first. A one-sided
    // file alternates between nothing and the one action its side allows.
    const Case cases[] = {
        {"both sides", false, "newerL", {fssCopyRightToLeft, fssNotEqual, fssCopyLeftToRight, fssCopyRightToLeft}},
        {"left only", false, "onlyL", {fssNone, fssCopyLeftToRight, fssNone}},
        {"right only", false, "onlyR", {fssNone, fssCopyRightToLeft, fssNone}},
        {"right only, asymmetric", true, "onlyR", {fssNone, fssDeleteRight, fssNone}},
    };
    for (const Case& c : cases)
    {
        view.asymmetric = c.asymmetric;
        // Scanning again for each case restores the actions changed by the case before and applies
        // the new mode, so the record is also looked up again afterwards.
        Scan();
        TFileSyncRec& record = Record("", c.file);
        std::vector<TFileSyncState> seen;
        for (size_t i = 0; i < c.cycle.size(); ++i)
        {
            // ToggledAction only works out the next action. It has to be stored before the next
            // round, or the cycle would not advance.
            record.SetAction(ToggledAction(record, c.asymmetric, engine.RightOnlyState()));
            seen.push_back(record.Action());
        }
        EXPECT_EQ(seen, c.cycle) << c.name;
    }
    Scan();
    TFileSyncRec& equal = Record("", "equal");
    // Toggling leaves an equal file as it is.
    EXPECT_EQ(ToggledAction(equal, false, engine.RightOnlyState()), fssEqual);
}

TEST_F(Rows, SelectionCommandsFollowTheFilesPresent)
{
    struct Case
    {
        TSelectCommand command;
        const char* file;
        TFileSyncState start;
        TFileSyncState expected;
    };
    // A command that needs a file the row lacks gives fssNone, such as copying onlyR from left to
    // right. Reversing is milder: onlyL keeps its copy to the right because there is nothing to
    // bring back, and sizes stays unequal as it has no direction to turn. Deleting both sides of a
    // one-sided row shrinks to the side that exists.
    const Case cases[] = {
        {TSelectCommand::CopyDefault, "newerL", fssNone, fssCopyLeftToRight},
        {TSelectCommand::Clear, "newerL", fssCopyLeftToRight, fssNone},
        {TSelectCommand::CopyLeftToRight, "onlyR", fssCopyRightToLeft, fssNone},
        {TSelectCommand::CopyLeftToRight, "newerR", fssCopyRightToLeft, fssCopyLeftToRight},
        {TSelectCommand::CopyRightToLeft, "onlyL", fssCopyLeftToRight, fssNone},
        {TSelectCommand::CopyReverse, "newerL", fssCopyLeftToRight, fssCopyRightToLeft},
        {TSelectCommand::CopyReverse, "onlyL", fssCopyLeftToRight, fssCopyLeftToRight},
        {TSelectCommand::CopyReverse, "sizes", fssNotEqual, fssNotEqual},
        {TSelectCommand::DeleteLeft, "onlyR", fssCopyRightToLeft, fssNone},
        {TSelectCommand::DeleteRight, "sizes", fssNotEqual, fssDeleteRight},
        {TSelectCommand::DeleteBoth, "sizes", fssNotEqual, fssDeleteBoth},
        {TSelectCommand::DeleteBoth, "onlyL", fssCopyLeftToRight, fssDeleteLeft},
        {TSelectCommand::DeleteBoth, "onlyR", fssCopyRightToLeft, fssDeleteRight},
    };
    // One scan serves all cases, since each sets its own starting action. CopyDefault can still
    // find the direction of newerL after the action was cleared, because the result of the
    // comparison is kept apart from the action.
    Scan();
    for (const Case& c : cases)
    {
        TFileSyncRec& record = Record("", c.file);
        record.SetAction(c.start);
        EXPECT_EQ(SelectedAction(record, c.command), c.expected) << static_cast<int>(c.command) << " " << c.file;
    }
}

TEST_F(Rows, OneSelectedHeaderStandsForItsFolder)
{
    Scan();
    const TSyncRows rows = FilterFoundItems(engine, {});
    const int header = RowOf(rows, "new\\");
    TRowSelection selection;
    // The two flags of Click are adding to the selection and extending it as a range. With both
    // false the click replaces what was selected.
    selection.Click(header, false, false);
    EXPECT_EQ(AffectedRows(rows, selection), std::vector<int>{header + 1});
    // In a range of several rows a header is only skipped.
    selection.Click(header + 3, false, true);
    EXPECT_EQ(AffectedRows(rows, selection), (std::vector<int>{header + 1, header + 3}));
    // Row 0 plus the header makes two selected rows, so the header no longer stands for fresh and
    // only row 0 is affected.
    selection.Click(0, false, false);
    selection.Click(header, true, false);
    EXPECT_EQ(AffectedRows(rows, selection), std::vector<int>{0});
}

TEST_F(Rows, ClipboardGivesEachSelectedRowOnceInOrder)
{
    Scan();
    const TSyncRows rows = FilterFoundItems(engine, {});
    TRowSelection selection;
    // Clicked out of order on purpose, and onlyL twice: the text must follow row order and hold
    // one line for each row. The click with both flags extends the range but keeps sizes.
    selection.Click(RowOf(rows, "sizes"), false, false);
    selection.Click(RowOf(rows, "onlyR"), true, false);
    selection.Click(RowOf(rows, "onlyL"), true, true);
    selection.Click(RowOf(rows, "sub\\"), true, false);
    selection.Click(RowOf(rows, "onlyL"), true, false);
    const std::string format = "yyyy.mm.dd hh:nn:ss";
    // Lines are joined by \r\n, with none after the last. A header gives just its text, and a
    // right-only row starts directly with its arrow.
    EXPECT_EQ(ClipboardText(rows, selection.SelectedRows(), format),
              "onlyL\t40\t2026.06.01 00:00:00\t->\t\r\n"
              "<-\t2026.06.01 00:00:00\t1,000\tonlyR\r\n"
              "sizes\t50\t2026.06.01 00:00:00\t!=\t2026.06.01 00:00:00\t51\tsizes\r\n"
              "sub\\");
}

TEST_F(Rows, PerformChoiceCountsOnlyTheShownRows)
{
    view.asymmetric = true;
    Scan();
    Record("", "newerR").SetAction(fssCopyRightToLeft);
    // A row with fssDeleteBoth counts once under each side's deletions. Setting the action does
    // not move the row to another filter button, so sizes stays visible when copyLeft is off.
    Record("", "sizes").SetAction(fssDeleteBoth);
    TSyncFilters hideRight;
    hideRight.copyLeft = false;
    struct Case
    {
        const char* name;
        TSyncFilters filters;
        bool canCopyRightToLeft;
        TSyncActionCounts counts;
        bool rightToLeft, leftToRight, deleteLeft, deleteRight;
    };
    // Hiding the rows of copyLeft removes newerR, onlyR and fresh, so right deletions drop from 3
    // to 1, the one of sizes. A choice is enabled only with a count above zero, and copying to the
    // left also needs canCopyRightToLeft, which leaves the counts themselves alone.
    const Case cases[] = {
        // newerR <- 31 bytes; newerL and onlyL -> 60 bytes; sizes on both sides, onlyR and fresh on the right.
        {"all shown", {}, true, {1, 2, 1, 3, 31, 60}, true, true, true, true},
        {"no copy type to the left", {}, false, {1, 2, 1, 3, 31, 60}, false, true, true, true},
        {"right-side rows hidden", hideRight, true, {0, 2, 1, 1, 0, 60}, false, true, true, true},
    };
    for (const Case& c : cases)
    {
        const TSyncActionCounts counts = CountActions(FilterFoundItems(engine, c.filters));
        EXPECT_EQ(std::vector<int64_t>({counts.copyRightToLeft, counts.copyLeftToRight, counts.deleteLeft,
                                        counts.deleteRight, counts.bytesRightToLeft, counts.bytesLeftToRight}),
                  std::vector<int64_t>({c.counts.copyRightToLeft, c.counts.copyLeftToRight, c.counts.deleteLeft,
                                        c.counts.deleteRight, c.counts.bytesRightToLeft, c.counts.bytesLeftToRight}))
            << c.name;
        const TSyncPerformChoice choice = PerformChoice(counts, c.canCopyRightToLeft, true, 1);
        EXPECT_EQ(std::vector<bool>({choice.rightToLeftEnabled, choice.leftToRightEnabled, choice.deleteLeftEnabled,
                                     choice.deleteRightEnabled}),
                  std::vector<bool>({c.rightToLeft, c.leftToRight, c.deleteLeft, c.deleteRight}))
            << c.name;
    }
    // Totals appear in short form with the exact bytes in brackets: 2048 / 1024 gives 2.0 K, while
    // 31 is too small for a unit.
    const TSyncPerformChoice choice = PerformChoice({1, 2, 1, 3, 31, 2048}, true, true, 1);
    EXPECT_EQ(choice.leftToRightCaption, "Left to Right: Copy 2 files, total size: 2.0 K (2,048)");
    EXPECT_EQ(choice.rightToLeftCaption, "Right to Left: Copy 1 files, total size: 31 (31)");
    EXPECT_EQ(choice.deleteLeftCaption, "Left: Delete 1 file(s)");
    EXPECT_EQ(choice.deleteRightCaption, "Right: Delete 3 file(s)");
}

TEST_F(Rows, SynchronisationStepsTakeTheCheckedWorkOfShownRowsByFolder)
{
    view.asymmetric = true;
    Scan();
    Record("", "sizes").SetAction(fssDeleteBoth);
    TSyncFilters filters;
    filters.copyRight = false; // hides newerL and onlyL
    const TSyncRows rows = FilterFoundItems(engine, filters);
    const auto names = [](const std::vector<const filesources::TFile*>& files)
    {
        std::vector<std::string> list;
        for (const filesources::TFile* file : files)
            list.push_back(file->GetName());
        return list;
    };

    // The last flag is the right-side deletion. With it off, fresh has no work to do, so "new\"
    // gets no step at all and only the root remains.
    std::vector<TSyncStep> steps = PlanSynchronisation(rows, {true, true, true, false});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].relPath, "");
    EXPECT_TRUE(steps[0].toRight.empty());
    EXPECT_EQ(names(steps[0].deleteLeft), std::vector<std::string>{"sizes"});
    // Right: Delete unchecked keeps every right file, whatever its action.
    EXPECT_TRUE(steps[0].deleteRight.empty());

    Record("", "newerR").SetAction(fssCopyRightToLeft);
    Record("new", "fresh").SetAction(fssCopyRightToLeft);
    // The same rows are planned again and pick up the new actions. fresh now copies to the left
    // instead of being deleted, which brings in a second step. "sub\" gets none, as its only file
    // is equal.
    steps = PlanSynchronisation(rows, {true, true, true, true});
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(names(steps[0].toLeft), std::vector<std::string>{"newerR"});
    EXPECT_EQ(names(steps[0].deleteRight), (std::vector<std::string>{"onlyR", "sizes"}));
    EXPECT_EQ(steps[1].relPath, "new\\");
    EXPECT_EQ(names(steps[1].toLeft), std::vector<std::string>{"fresh"});
}

TEST_F(Rows, AFileLeavesItsRowOnlyWhenItIsGone)
{
    Scan();
    TSyncRows rows = FilterFoundItems(engine, {});
    TRowSelection selection;
    selection.Click(RowOf(rows, "same"), false, false);
    selection.Click(RowOf(rows, "sizes"), true, false);
    // These are indexes into rows as they stand now, 5 for sizes and 9 for same. Dropping rows
    // shifts later indexes, so the list must not be used again after DropDeletedFiles.
    const std::vector<int> affected = AffectedRows(rows, selection);
    const TSyncDeleteSet set = CollectSelectedFiles(rows, affected, true, true);
    EXPECT_EQ(set.left.size(), 2u);
    EXPECT_EQ(set.right.size(), 2u);
    // The delete removed both of "same" but the right "sizes" failed.
    const auto gone = [](const filesources::TFile& file, bool leftSide)
    { return file.GetName() == "same" || leftSide; };
    DropDeletedFiles(rows, affected, true, true, gone, false);
    EXPECT_EQ(Texts(rows),
              (std::vector<std::string>{"equal", "newerL", "newerR", "onlyL", "onlyR", "sizes", "new\\", "fresh"}));
    const TFileSyncRec& sizes = Record("", "sizes");
    EXPECT_FALSE(sizes.FFileL);
    ASSERT_TRUE(sizes.FFileR);
    // With its left file gone, the row is judged again as right-only, which outside asymmetric
    // mode means a copy to the left.
    EXPECT_EQ(sizes.State(), fssCopyRightToLeft);
    // Nor does the folder come back when the filters change.
    EXPECT_EQ(RowOf(FilterFoundItems(engine, {}), "sub\\"), -1);
}

} // namespace
} // namespace syncdirs
