/*
 * Checks how TDirCompare walks two folder trees, rates the pairs it finds and then settles the
 * undecided ones by reading their content on a thread. The plain tests run over trees in memory
 * and look at the records right after the scan. The content tests list the same kind of tree but
 * keep real files in a temporary folder, because the thread opens files by name. There an opener
 * hook holds the thread at a known point, so that a test can act in mid-pass without relying on
 * timing. The thread hands its results to the main thread, so a test has to wait for it or serve
 * its calls before it looks at the outcome.
 */
#include "UniqueTempName.h"
#include "filesources/FileProperty.h"
#include "foundation/DebugLog.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Streams.h"
#include "tools/search/SearchTemplate.h"
#include "tools/syncdirs/CompareFixture.h"
#include "tools/syncdirs/DirCompare.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace syncdirs
{
namespace
{

using filesources::TFile;
using filesources::TFiles;

struct Comparison
{
    TestView view;
    // Keeps a reference to the view, so it is declared after it: the view is built first and
    // destroyed last.
    TDirCompare engine{view};
    // The content thread's calls run here, while WaitFor serves them.
    rtl::RefPtr<TTreeSource> left;
    rtl::RefPtr<TTreeSource> right;

    Comparison(std::map<std::string, std::vector<Entry>> l, std::map<std::string, std::vector<Entry>> r)
        : left(rtl::MakeRef<TTreeSource>(std::move(l)))
        , right(rtl::MakeRef<TTreeSource>(std::move(r)))
    {
        // Makes the test's thread the main one for the runtime, the place where calls handed over
        // by the content thread are run.
        rtl::SetMainThread();
        // From here on each UpdateList of the view also records and recounts this engine's
        // counters.
        view.engine = &engine;
    }
    // The roots are spelt as the keys of the maps are. A tree keyed in another way would be listed
    // as empty.
    void Scan() { engine.ScanDirs(left, "L:\\", {}, right, "R:\\", {}); }
    // The root folder is "" and others are named without a final separator, as in "sub". A missing
    // folder and a missing name both give null.
    const TFileSyncRec* Record(std::string_view folder, std::string_view name) const
    {
        const TSyncFolder* found = engine.FindFolder(folder);
        return found ? found->Find(name) : nullptr;
    }
    // Gives state and action as "state/action" in numbers, or "none" without a record, so one
    // comparison covers both values and a failure prints them.
    std::string Rated(std::string_view folder, std::string_view name) const
    {
        const TFileSyncRec* record = Record(folder, name);
        if (!record)
            return "none";
        return std::to_string(record->State()) + "/" + std::to_string(record->Action());
    }
};

// Must build the same text as Rated, as the two are compared as strings.
std::string Rating(TFileSyncState state, TFileSyncState action)
{
    return std::to_string(state) + "/" + std::to_string(action);
}

TEST(DirCompare, RatesPairsByTheirSizesAndDates)
{
    struct Case
    {
        const char* name;
        Entry left, right;
        // Runs after construction and before the scan, the moment to change the view's settings or
        // the engine's. An empty one is skipped.
        std::function<void(Comparison&)> setUp;
        std::string rating;
    };
    // Dates up to 3 s apart count as equal: 3 s gives fssEqual, while 3.2 s makes the left file
    // the newer one, to be copied to the right. With the hour shift tolerated, 3600 s is equal as
    // well. When the dates agree or are ignored, sizes 5 and 6 still differ but give no direction,
    // hence fssNotEqual. State and action part ways where a difference is seen but not acted on,
    // as for a file facing a folder.
    const std::vector<Case> cases = {
        {"empty files are equal even by content",
         {"f", false, 0},
         {"f", false, 0},
         [](Comparison& run) { run.view.byContent = true; },
         Rating(fssEqual, fssEqual)},
        {"equal-looking files wait for the content",
         {"f", false, 5},
         {"f", false, 5},
         [](Comparison& run) { run.view.byContent = true; },
         Rating(fssUnknown, fssUnknown)},
        {"3 s apart are equal", {"f", false, 5, kBase + 3 * kSecond}, {"f", false, 5}, {}, Rating(fssEqual, fssEqual)},
        {"3.2 s apart give a direction",
         {"f", false, 5, kBase + 3.2 * kSecond},
         {"f", false, 5},
         {},
         Rating(fssCopyLeftToRight, fssCopyLeftToRight)},
        {"an hour apart with the shift tolerated",
         {"f", false, 5, kBase + 3600 * kSecond},
         {"f", false, 5},
         [](Comparison& run) { run.engine.SetHourShiftTolerance(true); },
         Rating(fssEqual, fssEqual)},
        {"an hour apart without it",
         {"f", false, 5, kBase + 3600 * kSecond},
         {"f", false, 5},
         {},
         Rating(fssCopyLeftToRight, fssCopyLeftToRight)},
        {"ignoring dates, sizes still differ",
         {"f", false, 5, kBase + 100 * kSecond},
         {"f", false, 6},
         [](Comparison& run) { run.view.ignoreDate = true; },
         Rating(fssNotEqual, fssNotEqual)},
        {"same date, other size", {"f", false, 5}, {"f", false, 6}, {}, Rating(fssNotEqual, fssNotEqual)},
        {"asymmetric: a newer right file is left alone",
         {"f", false, 5},
         {"f", false, 5, kBase + 60 * kSecond},
         [](Comparison& run) { run.view.asymmetric = true; },
         Rating(fssCopyRightToLeft, fssNone)},
        {"a file meets a folder: rated, never copied",
         {"f", false, 5},
         {"f", true, 0},
         {},
         Rating(fssNotEqual, fssNone)},
        {"a folder meets a file", {"f", true, 0}, {"f", false, 5}, {}, Rating(fssNotEqual, fssNone)},
        {"a folder meets a file, asymmetric",
         {"f", true, 0},
         {"f", false, 5},
         [](Comparison& run) { run.view.asymmetric = true; },
         Rating(fssNotEqual, fssNone)},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // A new pair of trees, view and engine for each case, so that no setting carries over to
        // the next one.
        Comparison run({{"L:\\", {testCase.left}}}, {{"R:\\", {testCase.right}}});
        if (testCase.setUp)
            testCase.setUp(run);
        run.Scan();
        EXPECT_EQ(run.Rated("", "f"), testCase.rating);
        // A case by content leaves its pair to the thread, which is stopped here before the
        // objects it works with go away.
        run.engine.StopCheckContent();
    }
}

TEST(DirCompare, OneSidedFilesAndFoldersAreWalkedWhole)
{
    Comparison run(
        {{"L:\\", {{"only-left.txt", false, 1}, {"sub", true}}}, {"L:\\sub\\", {{"a", false, 1}, {"b", false, 2}}}},
        {{"R:\\", {{"only-right.txt", false, 1}, {"sub", false, 3}}}});
    run.Scan();
    EXPECT_EQ(run.Rated("", "only-left.txt"), Rating(fssCopyLeftToRight, fssCopyLeftToRight));
    EXPECT_EQ(run.Rated("", "only-right.txt"), Rating(fssCopyRightToLeft, fssCopyRightToLeft));
    // "sub" is a folder on the left and a file on the right: the file is not copied onto the folder,
    // and the folder's files come out left-only.
    EXPECT_EQ(run.Rated("", "sub"), Rating(fssNotEqual, fssNone));
    EXPECT_EQ(run.Rated("sub", "a"), Rating(fssCopyLeftToRight, fssCopyLeftToRight));
    EXPECT_EQ(run.Rated("sub", "b"), Rating(fssCopyLeftToRight, fssCopyLeftToRight));
    run.engine.CountStatistics();
    // The left has only-left.txt, a and b to itself, the right has only-right.txt, and "sub" is
    // the one that differs: 3 + 1 + 1 = 5.
    EXPECT_EQ(run.engine.StatusText(), "Files found: 5  (Identical: 0, Different: 1, Unique left: 3, Unique right: 1)");

    // With asymmetric set, the left side is the model, so a file found only on the right is due
    // for deletion instead of a copy to the left.
    Comparison asymmetric({}, {{"R:\\", {{"only-right.txt", false, 1}}}});
    asymmetric.view.asymmetric = true;
    asymmetric.Scan();
    EXPECT_EQ(asymmetric.Rated("", "only-right.txt"), Rating(fssDeleteRight, fssDeleteRight));
}

TEST(DirCompare, TheSelectionMaskAndTemplateChooseWhatIsCompared)
{
    // The right side is empty in every run below, so each file that passes the filter is
    // left-only. Whether a record exists at all is what tells if the filter let it through.
    const std::map<std::string, std::vector<Entry>> tree = {
        {"L:\\", {{"keep.txt", false, 1}, {"drop.txt", false, 1}, {"dir", true}, {"tmp", true}}},
        {"L:\\dir\\", {{"inner.txt", false, 1}, {"inner.doc", false, 1}}},
        {"L:\\tmp\\", {{"t.txt", false, 1}}},
    };
    Comparison selected(tree, {});
    selected.view.onlySelected = true;
    // The names are those at the root: one file and one folder. Files inside "dir" need no entry
    // of their own.
    selected.view.selected = {"keep.txt", "dir"};
    selected.Scan();
    EXPECT_NE(selected.Record("", "keep.txt"), nullptr);
    EXPECT_EQ(selected.Record("", "drop.txt"), nullptr);
    EXPECT_NE(selected.Record("dir", "inner.doc"), nullptr) << "a selected folder is compared whole";
    EXPECT_EQ(selected.engine.FindFolder("tmp"), nullptr);

    Comparison masked(tree, {});
    // The mask applies to files and not to folders: "dir" does not match *.txt and is still
    // entered, where inner.doc is then dropped.
    masked.view.mask = "*.txt";
    masked.Scan();
    EXPECT_NE(masked.Record("dir", "inner.txt"), nullptr);
    EXPECT_EQ(masked.Record("dir", "inner.doc"), nullptr);

    Comparison missingTemplate(tree, {});
    // A template name that is not found filters nothing, so even inner.doc and the files in "tmp"
    // are compared.
    missingTemplate.view.mask = ">no such template";
    missingTemplate.Scan();
    EXPECT_NE(missingTemplate.Record("dir", "inner.doc"), nullptr);
    EXPECT_NE(missingTemplate.Record("tmp", "t.txt"), nullptr);

    auto noTmp = std::make_unique<search::TSearchTemplate>();
    noTmp->SetTemplateName("NoTmp");
    search::TSearchTemplateRec record;
    record.FilesMasks = "*";
    // The file mask lets every name through, so the missing "tmp" can be put down to the excluded
    // folder alone.
    record.ExcludeDirectories = "tmp";
    noTmp->SetSearchRecord(record);
    // The list is shared by the whole process and takes over the template. A mask of ">" and the
    // name finds it there.
    search::SearchTemplates().Add(std::move(noTmp));
    Comparison templated(tree, {});
    templated.view.mask = ">NoTmp";
    templated.Scan();
    EXPECT_NE(templated.Record("dir", "inner.doc"), nullptr);
    EXPECT_EQ(templated.engine.FindFolder("tmp"), nullptr);
    // Emptied so that the template does not reach later tests.
    search::SearchTemplates().Clear();
}

TEST(DirCompare, SortsEachFolderByTheColumnAndEscapeKeepsWhatWasFound)
{
    // The left "a" is both smaller and older than the left "b", and "c-right-only" has no left
    // file at all.
    Comparison run({{"L:\\", {{"b", false, 2, kBase + kSecond * 100}, {"a", false, 1}}}},
                   {{"R:\\", {{"c-right-only", false, 1}, {"a", false, 1}}}});
    run.Scan();
    run.engine.SortByColumn(2);
    const TSyncFolder* root = run.engine.FindFolder("");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Count(), 3u);
    EXPECT_EQ(root->Name(0), "c-right-only") << "no left file sorts first";
    EXPECT_EQ(root->Name(1), "a");
    EXPECT_EQ(root->Name(2), "b");
    // Sorting by the same column again turns the order round, which moves "b" from last to first.
    run.engine.SortByColumn(2);
    EXPECT_TRUE(run.engine.SortDescending());
    // The folder pointer taken before is still good: sorting rearranges the rows inside the
    // folder.
    EXPECT_EQ(root->Name(0), "b");

    // Ten folders d0 to d9 with one file each, far more than the walk gets through before it is
    // cancelled.
    std::map<std::string, std::vector<Entry>> deep = {{"L:\\", {}}};
    for (int i = 0; i < 10; ++i)
    {
        deep["L:\\"].push_back({"d" + std::to_string(i), true});
        deep["L:\\d" + std::to_string(i) + "\\"] = {{"f", false, 1}};
    }
    Comparison cancelled(deep, {});
    cancelled.view.pump = [&cancelled]
    {
        // The hook runs inside the scan, in the engine's own call for messages, just as an Escape
        // key would arrive.
        if (cancelled.view.pumps == 4)
            cancelled.engine.Cancel();
    };
    cancelled.Scan();
    // The three listings are the root, d0 and d1. The eight folders after them are not opened.
    EXPECT_EQ(cancelled.left->listings, 3) << "the walk stops within one folder";
    EXPECT_NE(cancelled.Record("d1", "f"), nullptr) << "what was found stays";
    // A cancelled walk still refills the list once, so that what was found can be seen.
    EXPECT_EQ(cancelled.view.updates, 1);
    EXPECT_FALSE(cancelled.engine.CheckingContent());
}

// Real files for the content thread: listed by the fake tree, read from a temporary folder.
class ContentCompare : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        // A name of its own for each test keeps their files apart.
        m_folder = std::filesystem::temp_directory_path() / testing_support::UniqueTempName("ravlen-syncdirs-");
        std::filesystem::create_directories(m_folder / "L");
        std::filesystem::create_directories(m_folder / "R");
    }
    void TearDown() override
    {
        // With an error code the removal does not throw, so a file that cannot be deleted does not
        // fail the test here.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Root(const char* side) const
    {
        // The path is handed on as UTF-8 bytes. It ends in a separator because it serves both as a
        // key of the fake tree and as the scan's root, and the two must match to the letter.
        const std::u8string text = (m_folder / side).u8string();
        return std::string(text.begin(), text.end()) + static_cast<char>(std::filesystem::path::preferred_separator);
    }
    // Both sides get the file; the right one with `rightBytes`.
    Entry Pair(const std::string& name, const std::string& leftBytes, const std::string& rightBytes)
    {
        // Binary mode keeps the bytes as given. Each stream is a temporary that closes at the end
        // of its line, so the file is complete before anything reads it.
        std::ofstream(m_folder / "L" / name, std::ios::binary) << leftBytes;
        std::ofstream(m_folder / "R" / name, std::ios::binary) << rightBytes;
        // The one entry is listed for both sides with the left size and the time kBase, whatever
        // the files on disk say. The right bytes should therefore be as many as the left ones.
        return {name, false, static_cast<int64_t>(leftBytes.size())};
    }
    std::unique_ptr<Comparison> MakeRun(const std::vector<Entry>& entries)
    {
        // Both sides list the same entries, so no pair can be decided by size or date and each
        // non-empty one is left to the content thread.
        auto run = std::make_unique<Comparison>(std::map<std::string, std::vector<Entry>>{{Root("L"), entries}},
                                                std::map<std::string, std::vector<Entry>>{{Root("R"), entries}});
        run->view.byContent = true;
        return run;
    }
    void Scan(Comparison& run) { run.engine.ScanDirs(run.left, Root("L"), {}, run.right, Root("R"), {}); }

    std::filesystem::path m_folder;
};

TEST_F(ContentCompare, UnknownPairsAreRatedAndTheUsersActionIsKept)
{
    // Same length within each pair, different bytes only in "other", and there only in the last
    // one: the comparison has to read to the end to see it.
    const std::vector<Entry> entries = {Pair("same", std::string(3'000'000, 'x'), std::string(3'000'000, 'x')),
                                        Pair("other", "abcdef", "abcdeX"), Pair("chosen", "123", "123")};
    auto run = MakeRun(entries);
    // Atomic because the opener runs on the content thread while the test sets and reads these
    // from its own.
    std::atomic<bool> release = false;
    std::atomic<int> opened = 0;
    // Holds the thread at its first file until the user has chosen an action for "chosen".
    run->engine.SetContentOpener(
        [&](const std::string& fileName)
        {
            // Only the first opening waits. Later files are opened at once.
            if (opened++ == 0)
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return rtl::OpenFileStream(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        });
    Scan(*run);
    // The scan returns while the thread is still held, so the checks that follow see the state
    // before any result.
    ASSERT_TRUE(run->engine.CheckingContent());
    // Before any pair is read, every pair counts as different.
    EXPECT_EQ(run->engine.CurrentCounters().different, 3);
    EXPECT_EQ(run->engine.CurrentCounters().identical, 0);
    // Stands for a choice made in the window during the pass. Only the action changes; the state
    // is still the undecided one.
    const_cast<TFileSyncRec*>(run->Record("", "chosen"))->SetAction(fssCopyLeftToRight);
    // Must come before the wait: the thread is spinning on this flag, and WaitForContent would not
    // return without it.
    release = true;
    run->engine.WaitForContent();
    EXPECT_EQ(run->Rated("", "same"), Rating(fssEqual, fssEqual));
    EXPECT_EQ(run->Rated("", "other"), Rating(fssNotEqual, fssNotEqual));
    // The reading fills in the state, but the action is no longer the undecided one and so is not
    // overwritten.
    EXPECT_EQ(run->Rated("", "chosen"), Rating(fssEqual, fssCopyLeftToRight));
    EXPECT_EQ(run->view.begins, 1);
    EXPECT_EQ(run->view.ends, 1);
    ASSERT_EQ(run->view.countersBeforeRecount.size(), 2u) << "the walk's refill, then the thread's";
    // The thread moved two pairs from different to identical itself.
    EXPECT_EQ(run->view.countersBeforeRecount[1].identical, 2);
    EXPECT_EQ(run->view.countersBeforeRecount[1].different, 1);
    // Each pair counts once, by the size of one side: 3,000,000 + 6 + 3.
    EXPECT_EQ(run->engine.ContentTotalBytes(), 3'000'009);
    EXPECT_EQ(run->engine.ContentDoneBytes(), 3'000'009);
    EXPECT_FALSE(run->engine.CheckingContent());
}

TEST_F(ContentCompare, AFileThatShrankSinceTheListingIsNeverEqual)
{
    const std::filesystem::path log = m_folder / "debug.log";
    const std::u8string logName = log.u8string();
    // The logger is one for the whole process. It is pointed at a file in the test's folder to
    // catch what the thread reports.
    foundation::TRVLogger::Instance().SetFileName(std::string(logName.begin(), logName.end()));
    const std::vector<Entry> entries = {Pair("shrunk", "0123456789", "0123456789")};
    auto run = MakeRun(entries);
    // Done after the entry was made, so the listing still says 10 bytes on both sides while the
    // right file has 4.
    std::filesystem::resize_file(m_folder / "R" / "shrunk", 4);
    Scan(*run);
    run->engine.WaitForContent();
    // Taken off the file before it is read below and before TearDown removes the folder. It has to
    // follow the wait, or a late message would be missed.
    foundation::TRVLogger::Instance().SetFileName({});
    // A pair that could not be read through stays undecided. It is not called different either,
    // and the log tells why.
    EXPECT_EQ(run->Rated("", "shrunk"), Rating(fssUnknown, fssUnknown));
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[SyncDirs::CmpContentThread] "), std::string::npos) << text.str();
}

TEST_F(ContentCompare, AStopMidPassReturnsWithoutFinishing)
{
    const std::vector<Entry> entries = {Pair("a", "1", "1"), Pair("b", "2", "2")};
    auto run = MakeRun(entries);
    std::atomic<bool> inside = false;
    TDirCompare& engine = run->engine;
    engine.SetContentOpener(
        [&](const std::string& fileName)
        {
            // Tells the test that the thread is inside the pass, so that the stop really comes in
            // the middle of it.
            inside = true;
            // The opener lets go only once a stop is asked for. StopCheckContent thus has to raise
            // its request before it waits for the thread.
            while (!engine.ContentStopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return rtl::OpenFileStream(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        });
    Scan(*run);
    // Serves the calls the thread hands to the main thread while waiting. A bare sleep would leave
    // a thread that needs one of them stuck before it reaches the opener.
    while (!inside)
        rtl::CheckSynchronize(std::chrono::milliseconds(5));
    engine.StopCheckContent();
    EXPECT_EQ(run->view.updates, 1) << "no Finished refill";
    // The view is told of the end even without a result, so the window can leave its busy state.
    EXPECT_EQ(run->view.ends, 1);
    // The file was opened after the stop request, yet nothing is rated from it.
    EXPECT_EQ(run->Rated("", "a"), Rating(fssUnknown, fssUnknown));
    EXPECT_FALSE(engine.CheckingContent());
}

} // namespace
} // namespace syncdirs
