/*
 * Runs the recycle bin file source against a fake shell tree and a fake file operation, so that
 * listing, path handling and deletion can be checked without the real bin. The fixture puts two
 * deleted items into the tree: one whose stored file exists with a known size and times, and one
 * whose stored file is absent. Tests get their files through List() and compare them with those
 * nodes by position, so the order in which SetUp adds the items matters. A last test works without
 * the fixture and lists the system's own bin.
 */
#include "filesources/File.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/shell/FakeComputerFolder.h"
#include "filesources/shell/FakeShell.h"
#include "filesources/shell/RecycleBinFileSource.h"
#include "filesources/shell/ShellFileSourceUtil.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/FilePrimitives.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

using shelltest::TFakeNode;
using shelltest::TFakeValue;

// Property set under which the fixture stores the original folder (id 2) and the deletion date (id
// 3) of each item.
constexpr GUID kDeletedFormat = {0x9B174B33, 0x40FF, 0x11D2, {0xA2, 0x7E, 0x00, 0xC0, 0x4F, 0xC3, 0x08, 0x71}};
constexpr uint64_t kWritten = 133'500'000'000'000'000; // 2024-01-16, UTC
// In ticks of 100 ns this is 100'000'000'000'000 less than kWritten, which is 10,000,000 seconds
// or about 115.7 days earlier, so the two times cannot be mistaken for each other.
constexpr uint64_t kCreated = 133'400'000'000'000'000;
// Counted in days with the time as the fraction: .75 is 18:00. It is UTC, so an expected value has
// to be converted to local time first.
constexpr double kDeletedUtc = 45500.75;

class RecycleBinFileSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Hands out the fixture's own operation object, so a test can read the recorded calls,
        // flags and items after the deletion has run.
        SetFileOperationFactory(
            [this](IFileOperation** operation)
            {
                // The receiver gets a reference of its own, as COM expects of an out parameter.
                // Without it the receiver's Release would not be balanced, and this object is a
                // member, not a heap object.
                m_fileOperation.AddRef();
                *operation = &m_fileOperation;
                return S_OK;
            });
        // The bin keeps a deleted file under a name of its own; the shell shows the original name.
        m_stored = m_temp / "$RAB12CD.docx";
        // The length, 1234 bytes, is the size the listing test expects for the report.
        testing_support::WriteFileBytes(m_stored, std::string(1234, 'r'));
        const HANDLE handle = ::CreateFileW(rtl::Utf8ToWide(m_stored).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr);
        // A failure here leaves SetUp at once: the test body is skipped, but TearDown still runs,
        // with m_source not yet set.
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        // FILETIME takes the low half first: the cast drops the upper 32 bits and the shift
        // supplies them as the second member.
        const FILETIME written{static_cast<DWORD>(kWritten), static_cast<DWORD>(kWritten >> 32)};
        const FILETIME created{static_cast<DWORD>(kCreated), static_cast<DWORD>(kCreated >> 32)};
        // The arguments are creation, last access and last write, so access and write both get
        // kWritten.
        EXPECT_TRUE(::SetFileTime(handle, &created, &written, &written));
        ::CloseHandle(handle);

        TFakeNode& bin = m_tree.RecycleBin();
        m_report = Deleted(bin, L"report.docx", rtl::Utf8ToWide(m_stored), 0);
        // This path is never created on disk, and the hidden attribute means the item is found
        // only if the listing asks for hidden items.
        m_missing = Deleted(bin, L"gone.txt", rtl::Utf8ToWide(m_temp / "$RXY99.txt"), SFGAO_HIDDEN);
        m_source = IFileSourceRef(new TRecycleBinFileSource());
    }
    void TearDown() override
    {
        m_source.Reset();
        // The factory's lambda captures this fixture, so it must not stay installed once the
        // fixture is gone.
        SetFileOperationFactory({});
    }

    // Adds a bin item whose display name and parsing name differ: the first is the original name,
    // the second the path of the stored file. The returned pointer stays owned by the tree and
    // serves to check identity later.
    TFakeNode* Deleted(TFakeNode& bin, const std::wstring& name, const std::wstring& stored, SFGAOF extra)
    {
        TFakeNode* node = m_tree.Add(bin, name, name, stored, SFGAO_STREAM | extra);
        node->parsingName = stored;
        node->details.push_back({{kDeletedFormat, 2}, TFakeValue::Text(L"C:\\Users\\me\\Documents")});
        node->details.push_back({{kDeletedFormat, 3}, TFakeValue::Date(kDeletedUtc)});
        return node;
    }
    std::unique_ptr<TFiles> List()
    {
        std::unique_ptr<TFileSourceOperation> operation = m_source->CreateListOperation(m_source->GetRootDir({}));
        operation->Execute();
        // The operation is destroyed on return, so the files have to be taken out of it here.
        return static_cast<TFileSourceListOperation&>(*operation).ReleaseFiles();
    }

    // The order of declaration counts: members are destroyed in reverse, so m_source goes first
    // and the scopes go before the m_lines and m_tree they were built on.
    std::vector<std::string> m_lines;
    shelltest::TShellOperationScope m_scope{m_lines};
    shelltest::TFakeComputer m_tree;
    shelltest::TFakeNamespaceScope m_namespace{m_tree};
    shelltest::TFakeFileOperation m_fileOperation;
    testing_support::TestFolder m_temp;
    std::string m_stored;
    TFakeNode* m_report = nullptr;
    TFakeNode* m_missing = nullptr;
    IFileSourceRef m_source;
};

TEST_F(RecycleBinFileSourceTest, ItemsShowTheirStoredFileOriginAndDeletionDate)
{
    const std::unique_ptr<TFiles> files = List();
    EXPECT_EQ(m_tree.recycleBin->lastEnumFlags,
              static_cast<SHCONTF>(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN));
    // An ASSERT, because the lines below index items 0 and 1.
    ASSERT_EQ(files->GetCount(), 2) << "the hidden item is listed too";

    const TFile& report = *files->GetItem(0);
    EXPECT_EQ(report.GetName(), "report.docx");
    EXPECT_EQ(report.GetPath(), "");
    EXPECT_EQ(report.GetLinkProperty()->GetLinkTo(), m_stored);
    // Compares the shell item behind the file with the node itself, which a matching name or path
    // alone would not prove.
    EXPECT_EQ(m_tree.NodeOf(dynamic_cast<const TFileShellProperty&>(*report.GetLinkProperty()).Item()), m_report);
    EXPECT_EQ(report.GetSize(), 1234);
    EXPECT_EQ(report.GetAttributes() & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_DOUBLE_EQ(report.GetModificationTime(), foundation::FileTimeToLocalDateTime(kWritten));
    // Wine keeps no creation time of its own on a Linux file system: the file's, whatever it is.
    foundation::TFileAttributeDataEx data{};
    ASSERT_TRUE(foundation::FileGetAttrEx(m_stored, data));
    EXPECT_DOUBLE_EQ(report.GetCreationTime(), foundation::FileTimeToLocalDateTime(data.creationTime));
    EXPECT_DOUBLE_EQ(report.GetLastAccessTime(), foundation::FileTimeToLocalDateTime(data.lastAccessTime));
    EXPECT_EQ(report.GetCommentProperty()->GetValue(), "C:\\Users\\me\\Documents");
    // Here the change time carries the moment of deletion, converted from UTC.
    EXPECT_DOUBLE_EQ(report.GetChangeTime(), foundation::UniversalToLocalDateTime(kDeletedUtc));

    // Without its stored file an item keeps its name, and its local name is still where it was kept.
    const TFile& gone = *files->GetItem(1);
    EXPECT_EQ(gone.GetName(), "gone.txt");
    EXPECT_EQ(gone.GetSize(), 0);
    EXPECT_EQ(gone.GetAttributes(), 0u);
    EXPECT_EQ(gone.GetCommentProperty()->GetValue(), "");
    // Its dates are unknown: the columns show them empty, not as the time of the listing.
    FillFileFunctionList();
    for (const TFileDateTimeProperty* time :
         {static_cast<const TFileDateTimeProperty*>(gone.GetModificationTimeProperty()),
          static_cast<const TFileDateTimeProperty*>(gone.GetCreationTimeProperty()),
          static_cast<const TFileDateTimeProperty*>(gone.GetLastAccessTimeProperty()),
          static_cast<const TFileDateTimeProperty*>(gone.GetChangeTimeProperty())})
        EXPECT_FALSE(time->IsValid());
    // The listed files are const here, so the formatter is given clones; this also shows that a
    // clone keeps an unknown date unknown.
    std::unique_ptr<TFile> goneCopy = gone.Clone();
    EXPECT_EQ(FormatFileFunction("RV().GETFILETIME{}", *goneCopy, *m_source, false), "");
    std::unique_ptr<TFile> reportCopy = report.Clone();
    // The counterpart to the check above: a known date gives text, so the empty result for the
    // missing item does not come from the function failing altogether.
    EXPECT_NE(FormatFileFunction("RV().GETFILETIME{}", *reportCopy, *m_source, false), "");
    std::string local;
    // Succeeds although no file exists at that path: the local name comes from the item, not from
    // the disk.
    EXPECT_TRUE(m_source->GetLocalName(gone, local));
    EXPECT_EQ(local, m_temp / "$RXY99.txt");
    EXPECT_TRUE(m_source->GetLocalName(report, local));
    EXPECT_EQ(local, m_stored);
}

TEST_F(RecycleBinFileSourceTest, TheRootInAnyCaseIsTheBinAndNothingBelowIt)
{
    // Accepted are three leading backslashes and the name in any case, with or without one closing
    // backslash. Two leading backslashes, a longer name, a child path and the empty path are all
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"\\\\\\Recycle Bin\\", true},     {"\\\\\\Recycle Bin", true},
        {"\\\\\\RECYCLE bin\\", true},     {"\\\\\\Recycle Bin\\x", false},
        {"\\\\\\Recycle Bin\\x\\", false}, {"\\\\Recycle Bin\\", false},
        {"\\\\\\Recycle Bins\\", false},   {"", false},
    };
    for (const auto& [path, supported] : cases)
        EXPECT_EQ(dynamic_cast<TFileSource&>(*m_source.Get()).IsSupportedPath(path), supported) << path;
    // The root is given with its closing backslash, although the path is supported without it too.
    EXPECT_EQ(m_source->GetRootDir({}), "\\\\\\Recycle Bin\\");
    EXPECT_TRUE(m_source->SetCurrentWorkingDirectory("\\\\\\Recycle Bin\\"));
    EXPECT_FALSE(m_source->SetCurrentWorkingDirectory("C:\\"));
    EXPECT_EQ(m_source->GetProperties(), (TFileSourceProperties{fspDirectAccess, fspVirtual, fspLinksToLocalFiles}));
}

TEST_F(RecycleBinFileSourceTest, DeletingEmptiesTheItemsThroughTheShell)
{
    ASSERT_TRUE(m_source->GetOperationsTypes().Contains(fsoDelete)) << "Wine reports Windows 10";
    // Equality, not just containment: listing and deleting are the only operations offered.
    EXPECT_EQ(m_source->GetOperationsTypes(), (TFileSourceOperationTypes{fsoList, fsoDelete}));
    const std::unique_ptr<TFiles> files = List();
    std::unique_ptr<TFileSourceOperation> operation = m_source->CreateDeleteOperation(*files);
    ASSERT_NE(operation, nullptr);
    operation->Execute();
    EXPECT_EQ(operation->GetResult(), fsorFinished);
    // The sink is attached before the work and detached after it, and both items go into a single
    // DeleteItems call.
    EXPECT_EQ(m_fileOperation.calls,
              (std::vector<std::string>{"Advise", "DeleteItems", "PerformOperations", "Unadvise 77"}));
    EXPECT_EQ(m_fileOperation.flags, kShellDeleteOperationFlags);
    ASSERT_EQ(m_fileOperation.queuedItems.size(), 2u);
    // The queue keeps the order of the listing and refers to the same nodes, the one without a
    // stored file included.
    EXPECT_EQ(m_tree.NodeOf(m_fileOperation.queuedItems[0].get()), m_report);
    EXPECT_EQ(m_tree.NodeOf(m_fileOperation.queuedItems[1].get()), m_missing);
}

// Wine's own bin: it lists without failing (it may well be empty).
TEST(RecycleBinFileSourceLiveTest, TheSystemsBinLists)
{
    std::vector<std::string> lines;
    const shelltest::TShellOperationScope scope(lines);
    const IFileSourceRef source(new TRecycleBinFileSource());
    std::unique_ptr<TFileSourceOperation> operation = source->CreateListOperation(source->GetRootDir({}));
    operation->Execute();
    EXPECT_EQ(operation->GetResult(), fsorFinished);
    // Only a null list fails, so an empty bin passes.
    EXPECT_NE(static_cast<TFileSourceListOperation&>(*operation).ReleaseFiles(), nullptr);
}

} // namespace
} // namespace filesources::shell
