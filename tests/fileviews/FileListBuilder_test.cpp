/*
 * Checks the quick filter and the background workers that list a directory, calculate folder sizes
 * and retrieve file properties. The workers run on the test's own thread: Start() does the whole
 * job, so the callbacks have already run when it returns. Results leave a worker only through
 * those callbacks, either as two finished lists or file by file with a clone and a reference to
 * the original. Abort() comes either before Start() or from inside a callback, which makes the
 * point of interruption exact.
 */
#include "ListingTestSupport.h"
#include "filesources/OperationServices.h"
#include "fileviews/FileListFilter.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewWorkers.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

namespace
{

using namespace fileviewstest;

TSearchFilterOptions Options(bool beginning, bool ending, TQuickSearchItems items = qsiFilesAndDirectories)
{
    TSearchFilterOptions options;
    // Emptied first so that no default option remains; with both flags false the text may match
    // anywhere in a name.
    options.Match = {};
    if (beginning)
        options.Match.Include(qsmBeginning);
    if (ending)
        options.Match.Include(qsmEnding);
    options.Items = items;
    return options;
}

// The text is split at its last dot, and a star goes wherever the options leave an end open. For
// "a.b.txt" with only the beginning fixed, "a.b" gets no star in front but one behind, and ".txt"
// is followed by one: "a.b*.txt*". Fixing the ending removes the star before the extension, not
// the last one. A directory in front of the name is cut off.
TEST(FileListFilterTest, PreparedMasksLeaveStarsWhereTheMatchOptionsAllow)
{
    struct Case
    {
        const char* text;
        bool beginning, ending;
        const char* mask;
    } cases[] = {
        {"", false, false, ""},
        {"abc", false, false, "*abc*"},
        {"abc", true, true, "abc*"}, // without a dot the text always ends in a star
        {"abc", false, true, "*abc*"},
        {".txt", false, false, "*.txt*"}, // a leading dot counts as none
        {".txt", true, false, ".txt*"},
        {"a.txt", false, false, "*a*.txt*"},
        {"a.txt", true, true, "a.txt*"},
        {"a.b.txt", true, false, "a.b*.txt*"},
        {"dir\\a.txt", true, true, "a.txt*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrepareFilterMask(c.text, Options(c.beginning, c.ending)), c.mask) << c.text;
}

// Each filter is applied twice, to the whole list and to each file alone, because the two
// functions must give the same answer or a file would come and go depending on which one was
// asked.
TEST(FileListFilterTest, OneFileAndTheWholeListAgreeOnEveryFilter)
{
    const IFileSourceRef source = MakeSource();
    TDisplayFiles all(true);
    for (const char* name : {"a.txt", "b.doc", "c.pas", "..", "d_sub", "Readme", "x.TXT"})
        all.Add(std::make_unique<TDisplayFile>(
            MakeFile(name, std::string(name).starts_with("d_") ? kDirectory : kArchive)));
    // The extra 0x2 attribute bit keeps this file out of every expected list, even the one for the
    // empty filter.
    all.Add(std::make_unique<TDisplayFile>(MakeFile("hidden.txt", kArchive | 0x2)));
    struct Case
    {
        const char* filter;
        TQuickSearchItems items;
        // The entry ".." passes every filter. A semicolon separates masks and a comma separates
        // texts: "a,c" shows b.doc for its c and Readme for its a, but not d_sub or x.TXT.
        std::vector<std::string> shown;
    } cases[] = {
        {"", qsiFilesAndDirectories, {"a.txt", "b.doc", "c.pas", "..", "d_sub", "Readme", "x.TXT"}},
        {"*.txt;*.doc", qsiFilesAndDirectories, {"a.txt", "b.doc", "..", "x.TXT"}},
        {"a,c", qsiFilesAndDirectories, {"a.txt", "b.doc", "c.pas", "..", "Readme"}},
        // Files only: the filter leaves directories alone; directories only: files.
        {"zzz", qsiFiles, {"..", "d_sub"}},
        {"zzz", qsiDirectories, {"a.txt", "b.doc", "c.pas", "..", "Readme", "x.TXT"}},
        {"read", qsiFilesAndDirectories, {"..", "Readme"}},
    };
    for (const Case& c : cases)
    {
        const TSearchFilterOptions options = Options(false, false, c.items);
        // This list only refers to files owned by all, so looking them up by pointer below is
        // valid.
        TDisplayFiles shown(false);
        FilterDisplayFiles(*source, &all, shown, c.filter, options);
        EXPECT_EQ(Names(shown), c.shown) << c.filter;
        for (const TDisplayFile* file : all.List())
        {
            const bool listed = shown.Find(file) >= 0;
            EXPECT_EQ(IsFilteredOut(*source, *file->FSFile(), c.filter, options), !listed)
                << c.filter << " " << file->FSFile()->GetName();
        }
    }
}

TEST(FileListFilterTest, CaseAndAccentsFollowTheOptions)
{
    const IFileSourceRef source = MakeSource();
    const auto file = MakeFile("Café.txt");
    TSearchFilterOptions options = Options(false, false);
    options.SearchCase = qscInsensitive;
    options.Diacritics = false;
    EXPECT_FALSE(IsFilteredOut(*source, *file, "CAFE", options));
    // Now the accent counts, so a plain E no longer matches, while É still has to match é because
    // case is ignored.
    options.Diacritics = true;
    EXPECT_TRUE(IsFilteredOut(*source, *file, "CAFE", options));
    EXPECT_FALSE(IsFilteredOut(*source, *file, "CAFÉ", options));
    options.SearchCase = qscSensitive;
    EXPECT_TRUE(IsFilteredOut(*source, *file, "CAFÉ", options));
}

// Gives each test a fresh listing source and a way to run one builder to its end. The source is
// held by m_sourceRef, and m_source is a plain pointer to the same object for setting names, sizes
// and properties.
class FileListBuilderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before any worker is made, since the builder runs on this thread instead of a
        // thread of its own.
        rtl::SetMainThread();
        m_source->SetNames({"b.txt", "d_sub", "a.txt"});
    }

    // Runs a builder on this thread; the lists it hands over.
    std::pair<std::unique_ptr<TDisplayFiles>, std::unique_ptr<TDisplayFiles>> Build(
        std::string path, int fileSourceIndex = 0, std::unique_ptr<TDisplayFiles> reuse = nullptr,
        std::unique_ptr<TDisplayFilesByPath> reuseByPath = nullptr, std::string filter = {})
    {
        std::pair<std::unique_ptr<TDisplayFiles>, std::unique_ptr<TDisplayFiles>> lists;
        TFileListBuilder builder(
            m_sourceRef, fileSourceIndex, std::move(filter), Options(false, false), std::move(path),
            Sorting({fsfName}, sdAscending), false, nullptr, {}, {},
            [&lists](std::unique_ptr<TDisplayFiles>& all, std::unique_ptr<TDisplayFiles>& shown)
            {
                // The callback receives references, so it has to move the lists out to keep them.
                // If the builder hands nothing over, both stay null, which the callers check
                // first.
                lists.first = std::move(all);
                lists.second = std::move(shown);
            },
            reuse, reuseByPath);
        // The list was passed as a named variable, so a null here shows that the constructor
        // itself took it over.
        EXPECT_EQ(reuse, nullptr);
        builder.Start();
        EXPECT_TRUE(builder.CanBeDestroyed());
        return lists;
    }

    // Must stay above m_sourceRef, which is initialised from it; members are initialised in the
    // order of their declaration.
    TListingSource* m_source = new TListingSource;
    IFileSourceRef m_sourceRef{m_source};
};

TEST_F(FileListBuilderTest, TheParentEntryComesWhereThereIsAWayUp)
{
    struct Case
    {
        const char* path;
        int fileSourceIndex;
        bool topLevel;
        bool listed; // ".." among the listed names already
        bool parent;
    } cases[] = {
        {"C:\\dir\\", 0, false, false, true}, {"C:\\", 0, false, false, false},    {"C:\\", 1, false, false, true},
        {"C:\\", 1, true, false, false},      {"C:\\dir\\", 0, false, true, true},
    };
    for (const Case& c : cases)
    {
        m_source->properties = c.topLevel ? TFileSourceProperties{fspTopLevel} : TFileSourceProperties{};
        m_source->SetNames(c.listed ? std::vector<std::string>{"b.txt", "..", "a.txt"}
                                    : std::vector<std::string>{"b.txt", "a.txt"},
                           c.path);
        const auto lists = Build(c.path, c.fileSourceIndex);
        ASSERT_NE(lists.first, nullptr);
        std::vector<std::string> expected = {"a.txt", "b.txt"};
        if (c.parent)
            expected.insert(expected.begin(), "..");
        EXPECT_EQ(Names(*lists.first), expected) << c.path << " " << c.fileSourceIndex;
        // Here the builder made the entry itself, so it also has to mark it as a directory.
        if (c.parent && !c.listed)
        {
            EXPECT_TRUE((*lists.first)[0]->FSFile()->IsDirectory());
        }
    }
}

TEST_F(FileListBuilderTest, AReloadKeepsTheDisplayStateOfFilesThatStayed)
{
    auto first = Build("C:\\dir\\", 0, nullptr, nullptr, "*.txt");
    ASSERT_NE(first.first, nullptr);
    EXPECT_EQ(Names(*first.first), (std::vector<std::string>{"..", "d_sub", "a.txt", "b.txt"}));
    EXPECT_EQ(Names(*first.second), (std::vector<std::string>{"..", "a.txt", "b.txt"}));
    // The full list is "..", "d_sub", "a.txt", "b.txt", so index 2 is a.txt and index 3 below is
    // b.txt.
    TDisplayFile& kept = *(*first.first)[2];
    kept.Selected = true;
    kept.IconID = 7;
    kept.TextColor = 0x123456;
    kept.DisplayStrings = {"a", "txt"};

    TDisplayFile& other = *(*first.first)[3];
    other.DisplayStrings = {"b", "txt"};

    // The view's reuse structures: clones by the old files' paths.
    auto reuse = first.first->Clone(false);
    auto byPath = std::make_unique<TDisplayFilesByPath>();
    // Clones made without their file lose the display strings, so these are copied back by hand.
    // The position i matches in both lists because a clone keeps the order.
    for (int i = 0; i < reuse->Count(); ++i)
    {
        (*reuse)[i]->DisplayStrings = (*first.first)[i]->DisplayStrings;
        const TFile& old = *(*first.first)[i]->FSFile();
        // The map points at items owned by reuse, so the two must be handed over together. The
        // signature comes from the old file and lets the builder see whether the file has changed
        // since.
        byPath->emplace(old.GetFullPath(), TReusedFile{(*reuse)[i], FileSignature(old)});
    }
    m_source->SetNames({"c.doc", "a.txt", "0.txt", "b.txt"}); // d_sub went
    // The last name set is b.txt; its new size makes its signature differ from the one stored in
    // byPath.
    m_source->files.back()->SetSize(10);
    const auto second = Build("C:\\dir\\", 0, std::move(reuse), std::move(byPath), "*.txt");
    ASSERT_NE(second.first, nullptr);
    EXPECT_EQ(Names(*second.first), (std::vector<std::string>{"..", "0.txt", "a.txt", "b.txt", "c.doc"}));
    EXPECT_EQ(Names(*second.second), (std::vector<std::string>{"..", "0.txt", "a.txt", "b.txt"}));
    // b.txt changed: its texts are formatted again.
    EXPECT_TRUE((*second.first)[3]->DisplayStrings.empty());
    // 0.txt has taken the place that d_sub had, so a.txt is at index 2 again.
    const TDisplayFile& again = *(*second.first)[2];
    EXPECT_TRUE(again.Selected);
    EXPECT_EQ(again.IconID, 7);
    EXPECT_EQ(again.TextColor, 0x123456u);
    EXPECT_EQ(again.DisplayStrings, (std::vector<std::string>{"a", "txt"}));
    // New files are computed afresh; the icon manager is not there yet.
    EXPECT_EQ((*second.first)[1]->IconID, kNoIcon);
    EXPECT_NE((*second.first)[1]->TextColor, framework::kColorNone);
}

TEST_F(FileListBuilderTest, AnAbortedBuilderHandsNothingOver)
{
    bool handed = false;
    std::unique_ptr<TDisplayFiles> none;
    std::unique_ptr<TDisplayFilesByPath> noneByPath;
    TFileListBuilder builder(
        m_sourceRef, 0, {}, Options(false, false), "C:\\dir\\", {}, false, nullptr, {}, {},
        [&handed](std::unique_ptr<TDisplayFiles>&, std::unique_ptr<TDisplayFiles>&) { handed = true; }, none,
        noneByPath);
    // Aborted before the start, the builder doesn't even ask the source for a listing, so the
    // count of listings stays 0 and the callback is never called.
    builder.Abort();
    builder.Start();
    EXPECT_FALSE(handed);
    EXPECT_EQ(m_source->listings.load(), 0);
    EXPECT_TRUE(builder.CanBeDestroyed());
}

TEST_F(FileListBuilderTest, AnAbortedSpaceCalculationKeepsWhatItComputedAndResetsTheRest)
{
    // A size of 0 is a valid result for d_2 and is reported as kFolderSizeEmpty, which tells it
    // apart from a folder not yet calculated. d_3 has no entry and so fails.
    m_source->sizes = {{"d_1", 100}, {"d_2", 0}, {"d_4", 50}};
    // d_3 fails: it goes back to the plain state, not "calculating" for good.
    for (const bool abortAfterTwo : {false, true})
    {
        std::vector<std::unique_ptr<TDisplayFile>> own;
        auto working = std::make_unique<TFVWorkerFileList>();
        for (const char* name : {"d_1", "d_2", "f.txt", "d_3", "d_4"})
        {
            own.push_back(std::make_unique<TDisplayFile>(
                MakeFile(name, std::string(name).starts_with("d_") ? kDirectory : kArchive, 0)));
            // The worker gets a clone to work on and a reference to the original, and the callback
            // carries the result from one to the other.
            working->AddClone(*own.back(), own.back().get());
        }
        // Declared before it is created because the callback captures it by reference and calls
        // Abort() on it while Start() is running.
        std::unique_ptr<TCalculateSpaceWorker> worker;
        int computed = 0;
        worker = std::make_unique<TCalculateSpaceWorker>(
            m_sourceRef, nullptr,
            [&](TDisplayFile& clone, const TDisplayFileRef& data)
            {
                // The serial shows that the pointer still means the file the reference was made
                // for, not a later one at the same address.
                ASSERT_EQ(data.serial, data.file->Serial());
                data.file->FSFile()->SetSize(clone.FSFile()->GetSize());
                // Only a positive size or the empty marker counts as a result; other values are
                // copied to the file but not counted.
                if (clone.FSFile()->GetSize() > 0 || clone.FSFile()->GetSize() == kFolderSizeEmpty)
                    if (++computed == 2 && abortAfterTwo)
                        worker->Abort();
            },
            working);
        worker->Start();
        std::vector<int64_t> sizes;
        for (const auto& file : own)
            sizes.push_back(file->FSFile()->GetSize());
        // d_1 and d_2 are the two results before the abort, so d_4 never gets its 50. The plain
        // file f.txt stays at 0 in both runs.
        if (abortAfterTwo)
            EXPECT_EQ(sizes, (std::vector<int64_t>{100, kFolderSizeEmpty, 0, 0, 0}));
        else
        {
            EXPECT_EQ(sizes, (std::vector<int64_t>{100, kFolderSizeEmpty, 0, 0, 50}));
            // The three are d_1, d_2 and d_4; the failed d_3 is not counted.
            EXPECT_EQ(worker->CompletedCalculations(), 3);
        }
    }
}

TEST_F(FileListBuilderTest, TheRetrieverTellsOnAbortWhichFilesItWillNotServe)
{
    std::vector<std::unique_ptr<TDisplayFile>> own;
    auto working = std::make_unique<TFVWorkerFileList>();
    for (const char* name : {"a", "b", "c", "d"})
    {
        own.push_back(MakeDisplayFile(name));
        working->AddClone(*own.back(), own.back().get());
    }
    std::vector<std::string> served;
    std::vector<std::string> unserved;
    std::unique_ptr<TFilePropertiesRetriever> retriever;
    retriever = std::make_unique<TFilePropertiesRetriever>(
        m_sourceRef, nullptr, TFilePropertiesTypes{}, std::vector<std::string>{},
        [&](TDisplayFile& clone, const TDisplayFileRef& data)
        {
            // By the time a file is served, its clone must have a computed colour in place of the
            // marker for none.
            EXPECT_NE(clone.TextColor, framework::kColorNone);
            served.push_back(data.file->FSFile()->GetName());
            if (served.size() == 2)
                retriever->Abort();
        },
        [&](int first, const std::vector<TDisplayFileRef>& data)
        {
            // The callback gets the whole list and the index where the unserved part begins: here
            // 1, which gives b, c and d.
            for (size_t i = static_cast<size_t>(first); i < data.size(); ++i)
                unserved.push_back(data[i].file->FSFile()->GetName());
        },
        working);
    retriever->Start();
    EXPECT_EQ(served, (std::vector<std::string>{"a", "b"}));
    // The second file was being served when the abort came: it and the rest count as not served.
    EXPECT_EQ(unserved, (std::vector<std::string>{"b", "c", "d"}));
}

TEST(DisplayFileRefTest, AFileMadeAtAFreedFilesAddressIsAnotherFile)
{
    // Building both files in the same storage forces the address reuse that the heap would produce
    // only by chance. The storage is not from the heap, so the destructors are called by hand and
    // delete must not be used.
    alignas(TDisplayFile) unsigned char storage[sizeof(TDisplayFile)];
    auto* first = new (storage) TDisplayFile(MakeFile("a"));
    const TDisplayFileRef ref(first);
    first->~TDisplayFile();
    auto* second = new (storage) TDisplayFile(MakeFile("b"));
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    // The addresses are equal, so the serial is all that tells the new file from the one the
    // reference was made for.
    EXPECT_NE(TDisplayFileRef(second).serial, ref.serial);
    second->~TDisplayFile();
}

} // namespace
