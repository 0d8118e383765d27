/*
 * Runs the find thread over folders and files held in memory and checks which names it reports, in
 * what order, and how it ends. A test fills the tree and the search record, starts a self-freeing
 * thread and serves its calls on the main thread until the receiver has heard of the end and the
 * thread object is gone. The fake tree notes which folders were opened and can call a hook before
 * an entry, which lets a test stop, slow, fail or change the walk at an exact point. The collector
 * keeps its contents between searches, so tests that search twice reset it.
 */
#include "ContentTestFiles.h"
#include "platform/rtl/MainThread.h"
#include "tools/search/FindThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

namespace search
{
namespace
{

TFindEntry Dir(const std::string& name)
{
    return {name, kFindAttrDirectory, 0, 0};
}
TFindEntry Link(const std::string& name)
{
    return {name, kFindAttrDirectory | kFindAttrReparsePoint, 0, 0};
}
TFindEntry File(const std::string& name, int64_t size = 10)
{
    return {name, 0x20, size, 0};
}

// Folders in memory. A hook runs before each entry is handed out, so tests can stop, remove or slow
// the walk there.
class FakeTree : public TFindFileSystem
{
public:
    // The keys are full paths without a trailing backslash, and the map tells upper from lower
    // case. A path without a key is a folder that cannot be listed.
    std::map<std::string, std::vector<TFindEntry>> folders;
    std::map<std::string, std::string> links; // link path to target; empty: broken
    // The folders asked for, in order. Refused ones are included, because the path is noted before
    // it is looked up.
    std::vector<std::string> listed;
    std::function<void(const std::string& folder, const TFindEntry& entry)> beforeEntry;

    std::unique_ptr<TFindListing> List(const std::string& folder) override
    {
        listed.push_back(folder);
        const auto found = folders.find(folder);
        if (found == folders.end())
            return nullptr;
        // The listing gets its own copy of the entries, so a hook may erase or change folders
        // while one of them is being walked.
        return std::make_unique<Listing>(*this, folder, found->second);
    }
    // Splits the path at its last backslash and looks for the name in the parent: "C:\t\b.log" is
    // found as "b.log" in "C:\t". A path that ends in a backslash would look for an empty name and
    // find nothing.
    bool GetEntry(const std::string& path, TFindEntry& entry) override
    {
        const size_t slash = path.rfind('\\');
        const auto parent = folders.find(path.substr(0, slash));
        if (parent == folders.end())
            return false;
        for (const TFindEntry& candidate : parent->second)
            if (candidate.Name == path.substr(slash + 1))
                return entry = candidate, true;
        return false;
    }
    // An unknown link and a broken one both give an empty string.
    std::string ResolveLinkChain(const std::string& path) override
    {
        const auto found = links.find(path);
        return found == links.end() ? std::string() : found->second;
    }
    std::string CreateTempFolder(const std::string&) override { return {}; }
    void RemoveFile(const std::string&) override {}
    void RemoveFolder(const std::string&) override {}

private:
    class Listing final : public TFindListing
    {
    public:
        Listing(FakeTree& tree, std::string folder, std::vector<TFindEntry> entries)
            : m_tree(tree)
            , m_folder(std::move(folder))
            , m_entries(std::move(entries))
        {
        }
        bool Next(TFindEntry& entry) override
        {
            if (m_next >= m_entries.size())
                return false;
            // The hook runs on the search thread, before the entry is copied out. A stop requested
            // here still lets this entry through, while an exception thrown here keeps it from the
            // walk.
            if (m_tree.beforeEntry)
                m_tree.beforeEntry(m_folder, m_entries[m_next]);
            entry = m_entries[m_next++];
            return true;
        }

    private:
        FakeTree& m_tree;
        std::string m_folder;
        std::vector<TFindEntry> m_entries;
        size_t m_next = 0;
    };
};

class Collector : public TFindReceiver
{
public:
    std::vector<std::string> names;
    // Grows in step with names, so groups[i] is the duplicate group of names[i].
    std::vector<int32_t> groups;
    int finished = 0;

protected:
    void AddResults(std::vector<TFindResult>& results) override
    {
        for (TFindResult& result : results)
        {
            names.push_back(result.Name);
            groups.push_back(result.Group);
        }
    }
    void SearchFinished() override { ++finished; }
};

// Tells when the self-freeing thread is gone.
class WatchedThread : public TFindThread
{
public:
    WatchedThread(const TSearchTemplateRec& record, TFindServices services, std::atomic<bool>& gone,
                  std::vector<std::string> fileList = {})
        : TFindThread(record, std::move(services), std::move(fileList))
        , m_gone(gone)
    {
    }
    ~WatchedThread() override { m_gone = true; }

private:
    // Refers to a flag that is local to the test, so the test has to wait for it before returning.
    std::atomic<bool>& m_gone;
};

// Holds a small tree, the fake files and the settings of a search. The search thread reads them in
// place, which is why Run does not return before the thread is gone.
class FindThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        record.FilesMasks = "*";
        record.SearchDepth = -1;
        record.StartPath = "C:\\t";
        // The order matters: a folder's contents are walked as soon as the folder is met, so
        // everything under "sub" is reported before b.log.
        tree.folders["C:\\t"] = {File("a.txt"), Dir("sub"), File("b.log")};
        tree.folders["C:\\t\\sub"] = {File("c.txt"), Dir("deeper")};
        tree.folders["C:\\t\\sub\\deeper"] = {File("d.txt")};
    }

    // The tree and the files are passed by address, content and logOptions by value. Changes to
    // the latter two therefore have to be made before Run.
    TFindServices Services()
    {
        TFindServices services;
        services.fileSystem = &tree;
        services.contentFiles = &files;
        services.content = content;
        services.logOptions = logOptions;
        services.logError = [this](const std::string& line) { logged.push_back(line); };
        return services;
    }

    // Runs the search to its end, serving the main thread's calls meanwhile.
    Collector& Run(std::vector<std::string> fileList = {})
    {
        std::atomic<bool> gone{false};
        auto* thread = new WatchedThread(record, Services(), gone, std::move(fileList));
        thread->SetReceiver(collector);
        thread->Start();
        // Both conditions are needed. The flag tells that the thread is done with the fixture's
        // tree and files, the count that the final call was served on this thread.
        while (!gone || collector.finished == 0)
            rtl::CheckSynchronize(std::chrono::milliseconds(5));
        return collector;
    }

    TSearchTemplateRec record;
    FakeTree tree;
    test::FakeFiles files;
    TContentSearchSettings content;
    int32_t logOptions = 0;
    std::vector<std::string> logged;
    Collector collector;
};

using Names = std::vector<std::string>;

// With depth 0 only the start folder is opened, so "sub" is reported without its contents. With
// depth 1 "sub" is opened too and "deeper" is merely reported. With -1 all three folders are
// opened.
TEST_F(FindThreadTest, DepthLimitsTheFoldersEnteredNotTheFoldersReported)
{
    const struct
    {
        int32_t depth;
        Names names;
    } cases[] = {
        {0, {"C:\\t\\a.txt", "C:\\t\\sub", "C:\\t\\b.log"}},
        {1, {"C:\\t\\a.txt", "C:\\t\\sub", "C:\\t\\sub\\c.txt", "C:\\t\\sub\\deeper", "C:\\t\\b.log"}},
        {-1,
         {"C:\\t\\a.txt", "C:\\t\\sub", "C:\\t\\sub\\c.txt", "C:\\t\\sub\\deeper", "C:\\t\\sub\\deeper\\d.txt",
          "C:\\t\\b.log"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.depth);
        collector.names.clear();
        collector.finished = 0;
        record.SearchDepth = c.depth;
        EXPECT_EQ(Run().names, c.names);
        // Folders count as scanned entries as well: 3, 5 and 6 for the three depths.
        EXPECT_EQ(collector.FilesScanned(), static_cast<int32_t>(c.names.size()));
        EXPECT_EQ(collector.CurrentDir(), "Finished");
        EXPECT_EQ(collector.finished, 1);
    }
}

TEST_F(FindThreadTest, AnExcludedFolderIsReportedButNotEntered)
{
    // An exclusion may be a folder's name, the end of its path or its full path.
    for (const std::string exclusion : {"sub", "sub\\deeper", "C:\\t\\sub"})
    {
        SCOPED_TRACE(exclusion);
        collector.names.clear();
        collector.finished = 0;
        tree.listed.clear();
        record.ExcludeDirectories = exclusion;
        const Names names = Run().names;
        // "sub\deeper" shuts out the inner folder alone; the other two forms already stop the walk
        // at "sub".
        const std::string excluded = exclusion == "sub\\deeper" ? "C:\\t\\sub\\deeper" : "C:\\t\\sub";
        EXPECT_NE(std::find(names.begin(), names.end(), excluded), names.end());
        // The missing name in the results would not be enough of a check: the folder must not even
        // have been opened.
        EXPECT_EQ(std::find(tree.listed.begin(), tree.listed.end(), excluded), tree.listed.end());
    }
}

// The tree contains a loop, because "up" leads from "sub" back to the start folder. Without a
// record of the folders already entered, following it would never end.
TEST_F(FindThreadTest, LinksAreEnteredOnlyWhenFollowedAndEachRealFolderOnce)
{
    tree.folders["C:\\t\\sub"].push_back(Link("up"));     // a junction to the start folder's parent chain
    tree.folders["C:\\t\\sub"].push_back(Link("broken")); // a chain that does not resolve
    tree.links["C:\\t\\sub\\up"] = "C:\\T";
    tree.links["C:\\t\\sub\\broken"] = "";

    record.FollowSymLinks = false;
    Names names = Run().names;
    EXPECT_NE(std::find(names.begin(), names.end(), "C:\\t\\sub\\up"), names.end()) << "reported like a folder";
    EXPECT_EQ(tree.listed, (Names{"C:\\t", "C:\\t\\sub", "C:\\t\\sub\\deeper"}));

    collector.names.clear();
    collector.finished = 0;
    tree.listed.clear();
    // The fake tree's keys tell case apart, so the target needs an entry of its own. The thread
    // must not: it has to take "C:\T\sub" for the "C:\t\sub" it has already entered.
    tree.folders["C:\\T"] = tree.folders["C:\\t"]; // the target under the case the link gives
    record.FollowSymLinks = true;
    names = Run().names;
    // The start folder once more through the link, its sub-folder not: it was entered already.
    EXPECT_EQ(tree.listed, (Names{"C:\\t", "C:\\t\\sub", "C:\\t\\sub\\deeper", "C:\\T"}));
    EXPECT_NE(std::find(names.begin(), names.end(), "C:\\T\\sub"), names.end());
    EXPECT_EQ(collector.finished, 1);
}

TEST_F(FindThreadTest, FoldersThatCannotBeListedOrVanishContributeNothingAndTheWalkGoesOn)
{
    // "refused" has no entry in the tree, so listing it fails from the start. "gone" has one,
    // which the hook erases after its parent was opened and before it would be entered itself.
    tree.folders["C:\\t"] = {Dir("refused"), Dir("gone"), File("after.txt")};
    tree.folders["C:\\t\\gone"] = {File("never.txt")};
    tree.beforeEntry = [this](const std::string&, const TFindEntry& entry)
    {
        if (entry.Name == "gone")
            tree.folders.erase("C:\\t\\gone");
    };
    EXPECT_EQ(Run().names, (Names{"C:\\t\\refused", "C:\\t\\gone", "C:\\t\\after.txt"}));
}

// The exception leaves the listing of the start folder after "sub" was walked. What was found up
// to then is still delivered, b.log is not.
TEST_F(FindThreadTest, AFailureOutsideOneFileEndsTheSearchAsFinished)
{
    tree.beforeEntry = [](const std::string&, const TFindEntry& entry)
    {
        if (entry.Name == "b.log")
            throw std::runtime_error("Out of memory");
    };
    logOptions = kLogErrors;
    EXPECT_EQ(Run().names, (Names{"C:\\t\\a.txt", "C:\\t\\sub", "C:\\t\\sub\\c.txt", "C:\\t\\sub\\deeper",
                                  "C:\\t\\sub\\deeper\\d.txt"}));
    EXPECT_EQ(collector.CurrentDir(), "Finished");
    EXPECT_EQ(collector.finished, 1);
    // The log line joins the exception's message and the folder that was being walked.
    EXPECT_EQ(logged, (Names{"Error: Out of memory (C:\\t)"}));
}

// With a file list the record's start path is not walked, so a.txt does not appear. A folder in
// the list gives its contents but not itself, and its trailing backslash does no harm. The missing
// path is passed over in silence.
TEST_F(FindThreadTest, AFileListSkipsMissingPathsWalksFoldersAndTestsFiles)
{
    EXPECT_EQ(Run({"C:\\t\\missing", "C:\\t\\sub\\", "C:\\t\\b.log"}).names,
              (Names{"C:\\t\\sub\\c.txt", "C:\\t\\sub\\deeper", "C:\\t\\sub\\deeper\\d.txt", "C:\\t\\b.log"}));
}

// A semicolon is also a legal character in a folder name. It separates two start folders when a
// drive follows, as in ";D:\b\", and stays part of the name in "C:\x;y".
TEST_F(FindThreadTest, StartFoldersSplitOnlyBeforeADrive)
{
    tree.folders["D:\\b"] = {File("d.txt")};
    tree.folders["C:\\x;y"] = {File("e.txt")};
    record.StartPath = "C:\\t\\sub\\deeper;D:\\b\\";
    EXPECT_EQ(Run().names, (Names{"C:\\t\\sub\\deeper\\d.txt", "D:\\b\\d.txt"}));

    collector.names.clear();
    collector.finished = 0;
    record.StartPath = "C:\\x;y";
    EXPECT_EQ(Run().names, (Names{"C:\\x;y\\e.txt"}));
}

TEST_F(FindThreadTest, EmptyFilesNeverMatchATextSearchEvenInverted)
{
    tree.folders["C:\\t"] = {File("empty.txt", 0), File("full.txt", 5), File("other.txt", 5)};
    files.files["C:\\t\\empty.txt"] = {};
    files.files["C:\\t\\full.txt"] = {"hello"};
    files.files["C:\\t\\other.txt"] = {"world"};
    // The new record is built in full before it is assigned, because it still takes its start path
    // from the old one.
    record = [&]
    {
        TSearchTemplateRec text = test::TextRecord("hello", "UTF-8");
        text.StartPath = record.StartPath;
        text.FilesMasks = "*";
        return text;
    }();
    EXPECT_EQ(Run().names, (Names{"C:\\t\\full.txt"}));

    collector.names.clear();
    collector.finished = 0;
    // The empty file does not contain "hello" either, yet only other.txt is reported: a file of
    // size 0 is no candidate for a text search.
    record.NotContainingText = true;
    EXPECT_EQ(Run().names, (Names{"C:\\t\\other.txt"}));
}

TEST_F(FindThreadTest, SearchErrorsFailTheFileAndAreLoggedOnlyWhenErrorsAreLogged)
{
    tree.folders["C:\\t"] = {File("f.txt", 100)};
    files.files["C:\\t\\f.txt"] = {std::string(100, 'x')};
    // This text has 29 bytes and the buffer set below has 8, so the search of the file's content
    // has to fail.
    TSearchTemplateRec text = test::TextRecord("a text longer than the buffer", "UTF-8");
    text.StartPath = record.StartPath;
    text.FilesMasks = "*";
    text.NotContainingText = true; // the error must not turn into a match either
    record = text;
    content.BufferSize = 8;
    // The second value sets the ten lowest bits except the one for errors, which shows that no
    // other option lets the error through. The names are not cleared between passes, as both have
    // to leave them empty.
    for (const int32_t options : {kLogErrors, 1023 & ~kLogErrors})
    {
        SCOPED_TRACE(options);
        collector.finished = 0;
        logged.clear();
        logOptions = options;
        EXPECT_TRUE(Run().names.empty());
        if (options & kLogErrors)
            EXPECT_EQ(logged, (Names{"Error: Buffer too small (C:\\t\\f.txt)"}));
        else
            EXPECT_TRUE(logged.empty());
    }
}

TEST_F(FindThreadTest, AStopMidWalkEndsWithinOneEntryAndStillFinishes)
{
    std::vector<TFindEntry> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(File("f" + std::to_string(i)));
    tree.folders["C:\\t"] = many;
    int handed = 0;
    tree.beforeEntry = [&](const std::string&, const TFindEntry&)
    {
        // The hook comes before the tenth entry is handed out, so that entry is still counted and
        // the eleventh is never asked for. This gives the 10 scanned files expected below.
        if (++handed == 10)
            collector.StopSearch();
    };
    Run();
    EXPECT_EQ(collector.FilesScanned(), 10);
    EXPECT_EQ(collector.CurrentDir(), "Finished");
    EXPECT_GT(collector.StartTime(), 0);
    EXPECT_GE(collector.EndTime(), collector.StartTime());
    EXPECT_EQ(collector.finished, 1);
}

// Stops the search at the first read of a file's content.
class StoppingFiles final : public TContentFiles
{
public:
    StoppingFiles(test::FakeFiles& inner, TFindReceiver& receiver)
        : m_inner(inner)
        , m_receiver(receiver)
    {
    }
    std::unique_ptr<rtl::TStream> OpenForSearch(const std::string& name) override
    {
        // The stop is set before the stream is handed over, so the search has to notice it while
        // it reads and not merely before it opens a file.
        m_receiver.StopSearch();
        return m_inner.OpenForSearch(name);
    }
    std::unique_ptr<rtl::TStream> OpenDenyWrite(const std::string& name) override
    {
        m_receiver.StopSearch();
        return m_inner.OpenDenyWrite(name);
    }
    // Null offers no mapped content, which leaves the streams as the way to read.
    std::unique_ptr<TMappedContent> MapReadOnly(const std::string&) override { return nullptr; }
    void SaveReplaced(const std::string& name, std::string_view bytes) override { m_inner.SaveReplaced(name, bytes); }

private:
    test::FakeFiles& m_inner;
    TFindReceiver& m_receiver;
};

// The text search and the duplicate search read contents in loops of their own, so each one's
// reaction to a stop is checked.
TEST_F(FindThreadTest, AStopMidFileOrMidDigestEndsWithinOneBlock)
{
    const std::string big(4 * 1048576, 'x');
    tree.folders["C:\\t"] = {File("big1", static_cast<int64_t>(big.size())),
                             File("big2", static_cast<int64_t>(big.size()))};
    // Two files of the same name and size in different folders make the duplicate search compute
    // digests to tell whether they are equal.
    tree.folders["C:\\u"] = {Dir("a"), Dir("b")};
    tree.folders["C:\\u\\a"] = {File("big", static_cast<int64_t>(big.size()))};
    tree.folders["C:\\u\\b"] = {File("big", static_cast<int64_t>(big.size()))};
    files.files["C:\\t\\big1"] = {big};
    files.files["C:\\t\\big2"] = {big};
    files.files["C:\\u\\a\\big"] = {big};
    files.files["C:\\u\\b\\big"] = {big};
    // The files have 4194304 bytes, so blocks of 65536 bytes make 64 of them.
    content.BufferSize = 65536;
    content.HashBufferSize = 65536;

    TSearchTemplateRec text = test::TextRecord("needle", "UTF-8");
    text.StartPath = "C:\\t";
    text.FilesMasks = "*";
    TSearchTemplateRec digest;
    digest.StartPath = "C:\\u";
    digest.FilesMasks = "*";
    digest.SearchDepth = -1;
    digest.Duplicates = true;
    digest.DuplicateName = true;
    digest.DuplicateSize = true;
    digest.DuplicateHash = true;
    for (const TSearchTemplateRec& search : {text, digest})
    {
        SCOPED_TRACE(search.StartPath);
        Collector receiver;
        StoppingFiles stopping(files, receiver);
        TFindServices services = Services();
        services.contentFiles = &stopping;
        // Counted afresh for each search. The bound below comes to 131072 / 4093 + 2 = 34 reads.
        files.reads = 0;
        std::atomic<bool> gone{false};
        auto* thread = new WatchedThread(search, services, gone);
        thread->SetReceiver(receiver);
        thread->Start();
        // The receiver and the stopping files are local to this pass, so the pass may not end
        // before the thread is gone.
        while (!gone || receiver.finished == 0)
            rtl::CheckSynchronize(std::chrono::milliseconds(5));
        // One block read before the stop is seen, where the whole file is 64 blocks.
        EXPECT_LE(files.reads, 2 * 65536 / 4093 + 2);
        EXPECT_TRUE(receiver.names.empty());
        EXPECT_EQ(receiver.CurrentDir(), "Finished");
        EXPECT_EQ(receiver.finished, 1);
    }
}

TEST_F(FindThreadTest, AHundredThousandHitsArriveInTheOrderFound)
{
    std::vector<TFindEntry> many;
    Names expected;
    for (int i = 0; i < 100000; ++i)
    {
        // 7919 has no factor in common with 100000, so each number from 0 to 99999 comes up once,
        // in a scattered order: 0, 7919, 15838 and so on. A list that was sorted on the way would
        // not equal the expected one.
        many.push_back(File("f" + std::to_string((i * 7919) % 100000)));
        expected.push_back("C:\\t\\" + many.back().Name);
    }
    tree.folders["C:\\t"] = many;
    EXPECT_EQ(Run().names, expected);
    EXPECT_EQ(collector.FilesFound(), 100000);
}

// A group is numbered when its second file turns up. In folder b, y comes first and pairs with a\y
// as group 1, then x pairs with a\x as group 2, which c\x joins later. So a\x, the first file
// walked, is only the third result.
TEST_F(FindThreadTest, ADuplicateGroupListsItsFirstFileBeforeItsDuplicates)
{
    tree.folders["C:\\t"] = {Dir("a"), Dir("b"), Dir("c")};
    tree.folders["C:\\t\\a"] = {File("x", 3), File("y", 4)};
    tree.folders["C:\\t\\b"] = {File("y", 4), File("x", 3)};
    tree.folders["C:\\t\\c"] = {File("x", 3)};
    record.Duplicates = true;
    record.DuplicateName = true;
    record.DuplicateSize = true;
    Run();
    EXPECT_EQ(collector.names, (Names{"C:\\t\\a\\y", "C:\\t\\b\\y", "C:\\t\\a\\x", "C:\\t\\b\\x", "C:\\t\\c\\x"}));
    EXPECT_EQ(collector.groups, (std::vector<int32_t>{1, 1, 2, 2, 2}));
    EXPECT_EQ(collector.FilesFound(), 5);
}

TEST_F(FindThreadTest, FreeingTheReceiverMidWalkDetachesTheThread)
{
    std::vector<TFindEntry> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back(File("f" + std::to_string(i)));
    tree.folders["C:\\t"] = many;
    // Atomic because the hook counts on the search thread while the test reads the value on its
    // own.
    std::atomic<int> handed{0};
    tree.beforeEntry = [&](const std::string&, const TFindEntry&)
    {
        // Slow enough that batches wait in the queue while the receiver goes.
        if (++handed % 2048 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    std::atomic<bool> gone{false};
    auto receiver = std::make_unique<Collector>();
    auto* thread = new WatchedThread(record, Services(), gone);
    thread->SetReceiver(*receiver);
    thread->Start();
    // Waits for a first delivery, so the receiver is known to be in use when it is freed.
    while (receiver->names.empty())
        rtl::CheckSynchronize(std::chrono::milliseconds(1));
    // Only yields and serves no calls, so the batches found in the meantime stay queued.
    while (handed < 6000)
        std::this_thread::yield();
    receiver.reset(); // batches are queued now
    // The queue has to be served again from here on, so that a thread waiting for the main thread
    // can come to its end.
    while (!gone)
        rtl::CheckSynchronize(std::chrono::milliseconds(5));
    // Empties what is still queued after the thread has gone. A batch that still used the freed
    // receiver would show here.
    while (rtl::CheckSynchronize())
    {
    }
    EXPECT_LT(handed.load(), 20000) << "a search nobody receives stops";
}

// A tree as deep as a long path allows, made as it is walked so that no level is stored twice.
class DeepTree final : public FakeTree
{
public:
    // Each level adds two characters, "\a", so the path of the bottom file has 2 + 32000 + 11 =
    // 32013 characters, just under the 32767 that Windows allows for a long path.
    static constexpr int kLevels = 16000;
    int deepest = 0;

    std::unique_ptr<TFindListing> List(const std::string& folder) override
    {
        // The level follows from the path's length alone: "C:" gives 0, "C:\a" gives 1 and
        // "C:\a\a" gives 2.
        const int level = static_cast<int>((folder.size() - 2) / 2);
        deepest = std::max(deepest, level);
        return std::make_unique<One>(level < kLevels ? Dir("a") : File("bottom.txt"));
    }

private:
    class One final : public TFindListing
    {
    public:
        explicit One(TFindEntry entry)
            : m_entry(std::move(entry))
        {
        }
        bool Next(TFindEntry& entry) override
        {
            if (m_done)
                return false;
            m_done = true;
            entry = m_entry;
            return true;
        }

    private:
        TFindEntry m_entry;
        bool m_done = false;
    };
};

// Goes down 16000 folders on the thread's own stack. A walk that used much stack per level would
// overflow it here and end the test program.
TEST_F(FindThreadTest, TheDeepestTreeOfALongPathIsWalkedOnTheThreadsStack)
{
    DeepTree deep;
    TFindServices services = Services();
    services.fileSystem = &deep;
    // The folders named "a" do not fit this mask, so the one result is the file at the bottom.
    record.FilesMasks = "*.txt";
    // Without a backslash the start path has the two characters that the level computation takes
    // off.
    record.StartPath = "C:";
    std::atomic<bool> gone{false};
    auto* thread = new WatchedThread(record, services, gone);
    thread->SetReceiver(collector);
    thread->Start();
    while (!gone || collector.finished == 0)
        rtl::CheckSynchronize(std::chrono::milliseconds(5));
    EXPECT_EQ(deep.deepest, DeepTree::kLevels);
    ASSERT_EQ(collector.names.size(), 1u);
    EXPECT_EQ(collector.names[0].size(), 2 + 2 * DeepTree::kLevels + 11);
}

} // namespace
} // namespace search
