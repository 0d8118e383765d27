/*
 * Drives TestArchives and ExpandFilesForPacking against scripted folder archives and files written
 * into a test folder. The fixture swaps in message callbacks that append to g_boxes, so a test
 * makes its call and then compares the texts there and the queue numbers held by m_manager.
 * FolderArchiveScript decides which operations the archives claim to support. The packing tests
 * look at the expanded list, its file count and its byte total, and one of them replaces the file
 * system's find calls for a moment to make a link appear.
 */
#include "FolderArchive.h"
#include "filesources/OperationTestSupport.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace archivestest
{
namespace
{

using testing_support::TestFolder;
using testing_support::WriteFileBytes;

// The messages shown so far, oldest first, each prefixed with its kind. It is global because the
// callbacks set in SetUp capture nothing. A test with several steps clears it between them.
std::vector<std::string> g_boxes;

// Neither an archive nor the local file system.
class TTestFileSourceForArchives : public TFileSource
{
public:
    TTestFileSourceForArchives()
        : TFileSource("TTestFileSourceForArchives")
    {
    }
};

class ArchiveUtilsTest : public operationstest::OperationFixture
{
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        // The copy must be taken before InstallFileSourceUtilServices changes the services, or
        // TearDown would put back the installed ones.
        m_saved = FileSourceUtilServices();
        InstallFileSourceUtilServices();
        RegisterFolderArchives();
        g_boxes.clear();
        ArchiveUtilServices().msgWarning = [](const std::string& text) { g_boxes.push_back("warning " + text); };
        ArchiveUtilServices().msgError = [](const std::string& text) { g_boxes.push_back("error " + text); };
    }
    void TearDown() override
    {
        ArchiveUtilServices() = {};
        ClearArchiveBackEnds();
        FileSourceUtilServices() = m_saved;
        // m_manager goes away with the fixture, so the queued operations have to be finished by
        // then.
        EXPECT_TRUE(operationstest::WaitUntil([this] { return m_manager.GetOperationsCount() == 0; }));
        OperationFixture::TearDown();
    }

    // An archive file and the folder that holds its entries.
    std::string MakeArchive(const std::string& name)
    {
        WriteFileBytes(m_folder / name, "archive");
        ::CreateDirectoryW(testing_support::Wide(m_folder / (name + ".d")).c_str(), nullptr);
        // The single entry matters: the queue test expects exactly one file to test in each
        // archive, with this name.
        WriteFileBytes(m_folder / (name + ".d\\inside.txt"), "inside");
        return m_folder / name;
    }

    // Puts each name on disk and then reads it back as a file entry, in the given order. The name
    // alone decides whether a plain text file or a folder archive is made.
    std::unique_ptr<TFiles> Selection(const std::vector<std::string>& names)
    {
        auto files = std::make_unique<TFiles>(m_folder.Path());
        for (const std::string& name : names)
        {
            if (!IsFolderArchiveName(name))
                WriteFileBytes(m_folder / name, "text");
            else
                MakeArchive(name);
            // The file has to exist by now, since the entry is created from what is on disk.
            files->Add(TFileSystemFileSource::CreateFileFromDisk(m_folder / name));
        }
        return files;
    }

    static IFileSourceRef LocalSource() { return IFileSourceRef(TFileSystemFileSource::GetSharedInstance().Get()); }

    // The queue of each item in the order they were queued.
    std::vector<int32_t> QueuesOfItems() const
    {
        std::vector<int32_t> queues;
        for (int i = 0; i < m_manager.GetOperationsCount(); ++i)
            queues.push_back(m_manager.GetItemByIndex(i)->Queue()->Identifier());
        return queues;
    }

    TestFolder m_folder;
    TOperationsManager m_manager;

private:
    TFileSourceUtilServices m_saved;
};

TEST_F(ArchiveUtilsTest, LocalArchivesGoIntoTheGivenQueueOrOneNewQueueForSeveralFromTheFreeOne)
{
    struct Case
    {
        std::vector<std::string> names;
        int32_t queue;
        std::vector<int32_t> expected;
    };
    // Queue 0 leaves one archive in queue 0, but moves three together into the new queue 1, while
    // an explicit queue 2 is kept. In the last case only one archive is tested, yet it still goes
    // to queue 1, because two files were selected.
    const std::vector<Case> cases = {
        {{"one.zip"}, 0, {0}},
        {{"a.zip", "b.zip", "c.zip"}, 0, {1, 1, 1}},
        {{"d.zip", "e.zip", "f.zip"}, 2, {2, 2, 2}},
        // A file no back end takes is passed over without a word.
        {{"notes.txt", "g.zip"}, 0, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.front());
        // QueuesOfItems reports everything in the manager, so operations left from the previous
        // case would show up in this comparison.
        ASSERT_TRUE(operationstest::WaitUntil([this] { return m_manager.GetOperationsCount() == 0; }));
        const std::unique_ptr<TFiles> files = Selection(c.names);
        TestArchives(LocalSource(), *files, c.queue, m_manager);
        EXPECT_EQ(QueuesOfItems(), c.expected);
        EXPECT_TRUE(g_boxes.empty());
        // Each test is given the entries of its archive's root.
        for (int i = 0; i < m_manager.GetOperationsCount(); ++i)
        {
            const auto* test =
                dynamic_cast<TFileSourceTestArchiveOperation*>(&m_manager.GetItemByIndex(i)->Operation());
            ASSERT_NE(test, nullptr);
            ASSERT_EQ(test->FilesToTest().GetCount(), 1);
            EXPECT_EQ(test->FilesToTest()[0]->GetName(), "inside.txt");
        }
    }
}

TEST_F(ArchiveUtilsTest, ASelectionWithNoArchiveAnyBackEndKnowsSaysSo)
{
    // Nothing tested must not look like a test that found nothing wrong.
    TestArchives(LocalSource(), *Selection({"notes.7z"}), 0, m_manager);
    // With a single file selected the warning names it by its full path; with two, below, one
    // warning without a path covers both.
    EXPECT_EQ(g_boxes, std::vector<std::string>{"warning " + (m_folder / "notes.7z") + ": Archive format unknown"});
    g_boxes.clear();
    TestArchives(LocalSource(), *Selection({"a.txt", "b.txt"}), 0, m_manager);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"warning Archive format unknown"});
    EXPECT_EQ(m_manager.GetOperationsCount(), 0);
}

TEST_F(ArchiveUtilsTest, AnArchiveViewWhosePackerCannotTestWarnsOnceAndQueuesNothing)
{
    // Listing and copying out work, so the view opens, but the test operation is not among the
    // supported ones.
    FolderArchiveScript().operations = {fsoList, fsoCopyOut};
    const IArchiveFileSourceRef archive =
        GetArchiveFileSourceForPath(LocalSource(), MakeArchive("view.zip"), {}, false, true);
    ASSERT_TRUE(archive);
    TFiles selected("\\");
    // The clone gives the selection an entry of its own, apart from the list that GetFiles
    // returned.
    selected.Add(archive->GetFiles("\\")->GetItem(0)->Clone());
    TestArchives(IFileSourceRef(archive.Get()), selected, 0, m_manager);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"warning Function not supported!"});
    EXPECT_EQ(m_manager.GetOperationsCount(), 0);

    // With the test kind the selection itself is tested in the given queue.
    g_boxes.clear();
    // The archive is already open here, so this also shows that the supported operations are
    // looked up at the time of the call and not remembered from opening.
    FolderArchiveScript().operations = {fsoList, fsoCopyOut, fsoTestArchive};
    TestArchives(IFileSourceRef(archive.Get()), selected, 3, m_manager);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(QueuesOfItems(), std::vector<int32_t>{3});
}

TEST_F(ArchiveUtilsTest, NoTestOperationSaysNotImplementedAndOtherSourcesAreNotSupported)
{
    FolderArchiveScript().makesTestOperation = false;
    const std::unique_ptr<TFiles> selection = Selection({"a.zip", "b.zip"});
    const TFiles& files = *selection;
    TestArchives(LocalSource(), files, 0, m_manager);
    // Two warnings for two archives: failing to get an operation for the first does not stop the
    // loop.
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"warning Not implemented.", "warning Not implemented."}));

    // A local archive whose packer can't test: warned per archive, the next one still tried.
    g_boxes.clear();
    FolderArchiveScript().makesTestOperation = true;
    FolderArchiveScript().operations = {fsoList};
    TestArchives(LocalSource(), files, 0, m_manager);
    EXPECT_EQ(g_boxes,
              (std::vector<std::string>{"warning Function not supported!", "warning Function not supported!"}));
    EXPECT_EQ(m_manager.GetOperationsCount(), 0);

    g_boxes.clear();
    const IFileSourceRef other(new TTestFileSourceForArchives());
    TestArchives(other, files, 0, m_manager);
    // A source of a foreign kind is refused as a whole, so there is one warning although two files
    // are selected.
    EXPECT_EQ(g_boxes, std::vector<std::string>{"warning Function not supported!"});
}

// --- ExpandFilesForPacking -----------------------------------------------------------------------

// Adds a link to a folder at the end of one folder's enumeration, as the system would list it.
struct TLinkInjection
{
    static inline std::string s_folderPattern;
    static inline bool s_pending = false;
    static inline std::vector<std::string> s_patterns;
    static inline TFileSystemCalls s_saved;

    static uint32_t FindFirst(std::string_view pattern, uint32_t flags, foundation::TSearchRecEx& rec)
    {
        // Each search is recorded, so that a test can prove a folder was not entered. Starting a
        // search of another folder also disarms the injection, so the link appears only if the
        // chosen folder is read to its end before the next search starts.
        s_patterns.emplace_back(pattern);
        s_pending = pattern == s_folderPattern;
        return s_saved.FindFirst(pattern, flags, rec);
    }
    static uint32_t FindNext(foundation::TSearchRecEx& rec)
    {
        const uint32_t error = s_saved.FindNext(rec);
        // Real entries pass through untouched. Only the error that ends the enumeration is
        // replaced, once, by the link; the following call finds s_pending cleared and reports the
        // end.
        if (error == 0 || !s_pending)
            return error;
        s_pending = false;
        // The record may still hold the entry before, so the name, size, attributes and reparse
        // tag are all overwritten. Both copies of the attributes must agree that this is a folder
        // and a link.
        rec.Name = "L";
        rec.Attr = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        rec.Size = 0;
        rec.FindData.dwFileAttributes = rec.Attr;
        rec.FindData.dwReserved0 = IO_REPARSE_TAG_SYMLINK;
        return 0;
    }
};

TEST_F(ArchiveUtilsTest, ExpandingListsEachLevelsFilesThenEachFolderWithItsContentAndFollowsNoLink)
{
    using testing_support::Wide;
    ::CreateDirectoryW(Wide(m_folder / "A").c_str(), nullptr);
    ::CreateDirectoryW(Wide(m_folder / "A\\B").c_str(), nullptr);
    WriteFileBytes(m_folder / "A\\a.txt", "12345");
    WriteFileBytes(m_folder / "A\\B\\b.txt", "1234567");

    TLinkInjection::s_saved = FileSystemCalls();
    TLinkInjection::s_folderPattern = m_folder / "A\\*";
    TLinkInjection::s_patterns.clear();
    FileSystemCalls().FindFirst = &TLinkInjection::FindFirst;
    FileSystemCalls().FindNext = &TLinkInjection::FindNext;

    TFiles files(m_folder.Path());
    files.Add(TFileSystemFileSource::CreateFileFromDisk(m_folder / "A"));
    std::unique_ptr<TFiles> expanded;
    // The starting values of -1 make sure that both results are really set by the call.
    int64_t count = -1;
    int64_t size = -1;
    ExpandFilesForPacking(files, expanded, count, size);
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // would leave the replaced calls in place for later tests.
    FileSystemCalls() = TLinkInjection::s_saved;

    ASSERT_TRUE(expanded);
    std::vector<std::string> names;
    for (int i = 0; i < expanded->GetCount(); ++i)
        names.push_back((*expanded)[i]->GetName());
    // The link L comes before the folder B although it was listed last, so it is placed with its
    // level's files and not with the folders to descend into.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a.txt", "L", "B", "b.txt"}));
    // Only a.txt and b.txt count, with 5 + 7 = 12 bytes; the folders A and B and the link add
    // nothing.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(expanded->GetPath(), m_folder.Path());
    EXPECT_EQ(std::count(TLinkInjection::s_patterns.begin(), TLinkInjection::s_patterns.end(), m_folder / "A\\L\\*"),
              0);
    EXPECT_EQ((*expanded)[4]->GetFullPath(), m_folder / "A\\B\\b.txt");
}

TEST_F(ArchiveUtilsTest, ExpandingCountsTopLevelFilesAndLetsAnUnreadableFolderAddNothing)
{
    WriteFileBytes(m_folder / "top.bin", "123");
    ::CreateDirectoryW(testing_support::Wide(m_folder / "gone").c_str(), nullptr);
    TFiles files(m_folder.Path());
    // The entry is made while the folder exists and the folder is removed afterwards, so the
    // expansion meets a folder it cannot enumerate. It is added before top.bin to show that files
    // still come out first.
    files.Add(TFileSystemFileSource::CreateFileFromDisk(m_folder / "gone"));
    files.Add(TFileSystemFileSource::CreateFileFromDisk(m_folder / "top.bin"));
    ::RemoveDirectoryW(testing_support::Wide(m_folder / "gone").c_str());
    std::unique_ptr<TFiles> expanded;
    int64_t count = 0;
    int64_t size = 0;
    ExpandFilesForPacking(files, expanded, count, size);
    ASSERT_EQ(expanded->GetCount(), 2);
    EXPECT_EQ((*expanded)[0]->GetName(), "top.bin");
    EXPECT_EQ((*expanded)[1]->GetName(), "gone");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(size, 3);
}

} // namespace
} // namespace archivestest
