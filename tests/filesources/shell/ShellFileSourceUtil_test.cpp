/*
 * Tests the helpers that build shell items and the sequence that carries a copy, move or delete
 * through IFileOperation. The fixture makes real files and their item lists; a probe operation
 * then passes them with a progress sink to RunShellTransfer, and a fake IFileOperation records the
 * calls and plays back chosen results. What the fake reports flows through the sink into the
 * operation's statistics and the log lines, which the tests read after Execute. Tests that need
 * the shell's item arrays are skipped where the system cannot make them.
 */
#include "filesources/File.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationServices.h"
#include "filesources/shell/FakeShell.h"
#include "filesources/shell/ShellFileSourceUtil.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/Environment.h"
#include "foundation/GuiMessageQueue.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

using shelltest::TFakeFileOperation;

// Gives the caller a list that the shell allocated and that has to be freed. EXPECT is used
// because ASSERT cannot return from a function with a value; on failure the result is null.
PIDLIST_ABSOLUTE ParsePath(const std::string& path)
{
    PIDLIST_ABSOLUTE item = nullptr;
    EXPECT_EQ(::SHParseDisplayName(rtl::Utf8ToWide(path).c_str(), nullptr, &item, 0, nullptr), S_OK) << path;
    return item;
}

std::string PathOf(PCIDLIST_ABSOLUTE item)
{
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetPathFromIDListW(item, path))
        return "<none>";
    return rtl::WideToUtf8(path);
}

// Provides three files, their item lists in the order one, two, three, and an empty folder as a
// target. Log lines are collected in m_lines.
class ShellFileSourceUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"one.txt", "two.txt", "three.txt"})
        {
            testing_support::WriteFileBytes(m_temp / name, name);
            // The file has to exist before its path is parsed, since the shell gives no item for a
            // missing one.
            m_items.Add(ParsePath(m_temp / name));
        }
        ASSERT_TRUE(::CreateDirectoryW(rtl::Utf8ToWide(m_temp / "target").c_str(), nullptr));
    }
    // The shell's own item array from the list, or a skip where the system has none.
    bool HasItemArrays()
    {
        TComPtr<IShellItemArray> array;
        return SUCCEEDED(CreateShellItemArrayFromIDLists(m_items, array.Put()));
    }

    // Declared before the scope that refers to it, so it is built first and destroyed last.
    std::vector<std::string> m_lines;
    shelltest::TShellOperationScope m_scope{m_lines};
    testing_support::TestFolder m_temp;
    TItemList m_items;
};

TEST_F(ShellFileSourceUtilTest, ItemArrayKeepsTheOrderOfTheList)
{
    TComPtr<IShellItemArray> array;
    ASSERT_EQ(CreateShellItemArrayFromIDLists(m_items, array.Put()), S_OK);
    DWORD count = 0;
    ASSERT_EQ(array->GetCount(&count), S_OK);
    ASSERT_EQ(count, 3u);
    std::vector<std::string> names;
    for (DWORD index = 0; index < count; ++index)
    {
        TComPtr<IShellItem> item;
        ASSERT_EQ(array->GetItemAt(index, item.Put()), S_OK);
        // The shell allocates this string, so it is copied into names first and then freed with
        // CoTaskMemFree.
        wchar_t* path = nullptr;
        ASSERT_EQ(item->GetDisplayName(SIGDN_FILESYSPATH, &path), S_OK);
        names.push_back(rtl::WideToUtf8(path));
        ::CoTaskMemFree(path);
    }
    EXPECT_EQ(names, (std::vector<std::string>{m_temp / "one.txt", m_temp / "two.txt", m_temp / "three.txt"}));
    // The list is still usable after the array was made, so the array has not taken its items
    // over.
    EXPECT_EQ(PathOf(m_items[1]), m_temp / "two.txt");
}

TEST_F(ShellFileSourceUtilTest, ShellItemsByParsingNameAndBack)
{
    TComPtr<IShellItem> item;
    ASSERT_EQ(CreateItemFromParsingName(m_temp / "one.txt", nullptr, IID_IShellItem, item.PutVoid()), S_OK);
    PIDLIST_ABSOLUTE list = nullptr;
    ASSERT_EQ(GetIDListFromObject(item.Get(), &list), S_OK);
    // Owns the list from here on, so it is freed even when a later ASSERT leaves the test early.
    const TUniqueItemIdList owner(list);
    EXPECT_EQ(PathOf(list), m_temp / "one.txt");
    TComPtr<IShellItem> again;
    ASSERT_EQ(CreateItemFromIDList(list, IID_IShellItem, again.PutVoid()), S_OK);
    // Starts at 1 so that the 0 expected below must have been written by Compare.
    int order = 1;
    EXPECT_EQ(again->Compare(item.Get(), SICHINT_CANONICAL, &order), S_OK);
    EXPECT_EQ(order, 0);
    EXPECT_TRUE(ShellItemName(item.Get()).has_value());
    // A null item gives no name and does not crash.
    EXPECT_FALSE(ShellItemName(nullptr).has_value());
}

// A cloned file holds its own copy of the item's list: freeing the first leaves the clone usable.
TEST_F(ShellFileSourceUtilTest, ClonedShellPropertyOwnsItsOwnItem)
{
    TFile file("");
    auto property = std::make_unique<TFileShellProperty>(ParsePath(m_temp / "two.txt"));
    property->SetLinkTo(m_temp / "two.txt");
    property->SetIsLinkToDirectory(false);
    // Taken before the move below, which leaves property empty.
    const PCIDLIST_ABSOLUTE original = property->Item();
    file.SetLinkProperty(std::move(property));

    std::unique_ptr<TFile> clone = file.Clone();
    auto* cloned = dynamic_cast<TFileShellProperty*>(clone->GetLinkProperty());
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned->Item(), original);
    EXPECT_EQ(cloned->GetLinkTo(), m_temp / "two.txt");
    {
        // The copy in gone is destroyed at the end of this block. If CloneTo shared the list, that
        // would free it under the other two files.
        TFile gone("");
        file.CloneTo(gone);
    }
    // Destroys the first property and its list. From here original points to freed memory, and
    // just the clone's own copy can answer.
    file.SetLinkProperty(nullptr);
    EXPECT_EQ(PathOf(cloned->Item()), m_temp / "two.txt");

    // Cloning into a plain link property copies the text alone.
    TFileLinkProperty plain;
    cloned->CloneTo(plain);
    EXPECT_EQ(plain.GetLinkTo(), m_temp / "two.txt");
    TFileShellProperty empty;
    std::unique_ptr<TFileProperty> emptyClone = empty.Clone();
    // A property without an item clones to one without an item; there is no list to copy.
    EXPECT_EQ(static_cast<TFileShellProperty&>(*emptyClone).Item(), nullptr);
}

// An operation whose main step is the run sequence over the fixture's items.
template <class TRecord> class TShellProbe : public TFileSourceOperationWithStatistics<TRecord>
{
public:
    TShellProbe(TFileSourceOperationType kind, TShellItemAction action, IFileOperation& fileOperation,
                const TItemList& items, IShellItem* destination)
        : TFileSourceOperationWithStatistics<TRecord>(nullptr)
        , m_kind(kind)
        , m_action(action)
        , m_fileOperation(fileOperation)
        , m_items(items)
        , m_destination(destination)
    {
    }
    const char* ClassName() const noexcept override { return "TShellProbe"; }
    TFileSourceOperationType GetID() const noexcept override { return m_kind; }

protected:
    // Wraps the working record in a progress object and that in a sink, then runs the whole
    // transfer. The sink reports into m_working and this operation, so both have to outlive it.
    // UpdateStatistics passes the record on to the operation, from where RetrieveStatistics reads
    // it.
    void MainExecute() override
    {
        TComPtr<IFileOperationProgressSink> sink(new TFileOperationProgressSink(TFileOperationProgress(
            &m_working, [this](TRecord& record) { this->UpdateStatistics(record); },
            [this] { return this->CheckOperationStateSafe(); })));
        RunShellTransfer(m_fileOperation, *sink.Get(), m_action, m_items, m_destination);
    }

private:
    TFileSourceOperationType m_kind;
    TShellItemAction m_action;
    // The file operation, the items and the destination are borrowed: the test has to keep them
    // alive until Execute returns.
    IFileOperation& m_fileOperation;
    const TItemList& m_items;
    IShellItem* m_destination;
    TRecord m_working{};
};
using TCopyProbe = TShellProbe<TFileSourceCopyOperationStatistics>;
using TDeleteProbe = TShellProbe<TFileSourceDeleteOperationStatistics>;

TEST_F(ShellFileSourceUtilTest, CopyRunsSilentlyWithTheSinkAdvisedAndLogsEachItem)
{
    if (!HasItemArrays())
        GTEST_SKIP() << "the system makes no shell item arrays";
    TComPtr<IShellItem> target;
    ASSERT_EQ(CreateItemFromParsingName(m_temp / "target", nullptr, IID_IShellItem, target.PutVoid()), S_OK);
    TFakeFileOperation shell;
    // One entry for each item in turn; the third item has none and is left to the fake's default.
    shell.results = {S_OK, E_ACCESSDENIED};
    shell.newNames = {std::wstring(), std::wstring(L"renamed.txt")};
    TCopyProbe operation(fsoCopy, TShellItemAction::Copy, shell, m_items, target.Get());
    operation.Execute();
    // One refused item does not fail the operation: it finishes, and the refusal shows up just as
    // an error line.
    EXPECT_EQ(operation.GetResult(), fsorFinished);
    EXPECT_EQ(shell.flags, 0x204u);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"Advise", "CopyItems", "PerformOperations", "Unadvise 77"}));
    EXPECT_FALSE(shell.SinkAdvised());

    // The expected lines use the name the shell gives the target, since that is what the log is
    // built from, and it may differ from the path.
    const std::optional<std::string> targetName = ShellItemName(target.Get());
    ASSERT_TRUE(targetName.has_value());
    ASSERT_EQ(m_lines.size(), 3u);
    // rfind from position 0 can match only at the start, so this tests the prefix; the path after
    // it depends on the system.
    EXPECT_EQ(m_lines[0].rfind("Done: Copy file ", 0), 0u) << m_lines[0];
    EXPECT_NE(m_lines[0].find(" -> " + *targetName + "\\one.txt"), std::string::npos) << m_lines[0];
    EXPECT_EQ(m_lines[1].rfind("Error: Copy file ", 0), 0u) << m_lines[1];
    EXPECT_NE(m_lines[1].find(" -> " + *targetName + "\\renamed.txt"), std::string::npos) << m_lines[1];
    const TFileSourceCopyOperationStatistics statistics = operation.RetrieveStatistics();
    // Three items make 300 work units in the fake, and a copy keeps its total negated.
    EXPECT_EQ(statistics.TotalBytes, -300);
    EXPECT_EQ(statistics.DoneBytes, 300);
    EXPECT_EQ(statistics.CurrentFileTo, *targetName + "\\three.txt");
}

TEST_F(ShellFileSourceUtilTest, DeleteRunsWithoutConfirmationOrRecursion)
{
    if (!HasItemArrays())
        GTEST_SKIP() << "the system makes no shell item arrays";
    // With bit 64 left out, a failed delete would write nothing, so three lines mean three
    // successes.
    OperationSettings().LogOptions = 2 | 32;
    TFakeFileOperation shell;
    // A delete has no destination, hence the null item.
    TDeleteProbe operation(fsoDelete, TShellItemAction::Delete, shell, m_items, nullptr);
    operation.Execute();
    EXPECT_EQ(operation.GetResult(), fsorFinished);
    EXPECT_EQ(shell.flags, 0x1014u);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"Advise", "DeleteItems", "PerformOperations", "Unadvise 77"}));
    ASSERT_EQ(m_lines.size(), 3u);
    for (const std::string& line : m_lines)
        EXPECT_EQ(line.rfind("Done: Delete file ", 0), 0u) << line;
    // The same 300 units land in the file count here, and not negated.
    EXPECT_EQ(operation.RetrieveStatistics().TotalFiles, 300);
}

// Stop during the run: the next progress report cancels the shell, the operation ends as aborted
// without an error, and the items cancelled after it write no line.
TEST_F(ShellFileSourceUtilTest, StopAbortsTheOperationWithoutAMessage)
{
    if (!HasItemArrays())
        GTEST_SKIP() << "the system makes no shell item arrays";
    TComPtr<IShellItem> target;
    ASSERT_EQ(CreateItemFromParsingName(m_temp / "target", nullptr, IID_IShellItem, target.PutVoid()), S_OK);
    TFakeFileOperation shell;
    TCopyProbe operation(fsoMove, TShellItemAction::Move, shell, m_items, target.Get());
    // Set after the operation is built because it captures it. Stop comes just before the first
    // report, so that report is the one that cancels.
    shell.beforeProgress = [&](UINT index)
    {
        if (index == 0)
            operation.Stop();
    };
    // A cancel by the user ends the run without the EOleSysError that other failures raise.
    EXPECT_NO_THROW(operation.Execute());
    EXPECT_EQ(operation.GetResult(), fsorAborted);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"Advise", "MoveItems", "PerformOperations", "Unadvise 77"}));
    // The first item was moved and logged before the cancel; the other two add no line.
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].rfind("Done: Move file ", 0), 0u) << m_lines[0];
}

TEST_F(ShellFileSourceUtilTest, FailuresRaiseTheSystemsTextAndStillUnadvise)
{
    if (!HasItemArrays())
        GTEST_SKIP() << "the system makes no shell item arrays";
    // Asked from the system for the same code, so the comparison holds in whatever language it
    // answers.
    const std::string text = foundation::GetSystemErrorText(static_cast<uint32_t>(E_ACCESSDENIED));
    struct Case
    {
        const char* name;
        HRESULT queueResult;
        HRESULT performResult;
        // The sink is unadvised after either failure, and a failed queueing never gets as far as
        // PerformOperations.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"queueing", E_ACCESSDENIED, S_OK, {"Advise", "DeleteItems", "Unadvise 77"}},
        {"performing", S_OK, E_ACCESSDENIED, {"Advise", "DeleteItems", "PerformOperations", "Unadvise 77"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TFakeFileOperation shell;
        shell.queueResult = c.queueResult;
        shell.performResult = c.performResult;
        TDeleteProbe operation(fsoDelete, TShellItemAction::Delete, shell, m_items, nullptr);
        try
        {
            operation.Execute();
            // Reached only when Execute returns normally, which would mean that the failure was
            // swallowed.
            ADD_FAILURE() << "no exception";
        }
        catch (const EOleSysError& error)
        {
            EXPECT_EQ(error.ErrorCode(), E_ACCESSDENIED);
            EXPECT_EQ(error.Message(), text);
        }
        // The result is the same as after Stop; the exception is what tells a failure from a
        // cancel.
        EXPECT_EQ(operation.GetResult(), fsorAborted);
        EXPECT_EQ(shell.calls, c.calls);
        EXPECT_FALSE(shell.SinkAdvised());
    }
}

TEST_F(ShellFileSourceUtilTest, TheSystemsFileOperationIsCheckedForAtStart)
{
    TComPtr<IFileOperation> system;
    const HRESULT created =
        ::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation, system.PutVoid());
    // Skips just when both hold. On Windows a failed creation goes on to the assertion, and a Wine
    // that can create the object is tested like Windows.
    if (testing_support::IsWine() && FAILED(created))
        GTEST_SKIP() << "Wine: IFileOperation is a stub (" << std::hex << created << ")";
    ASSERT_EQ(created, S_OK);
}

} // namespace
} // namespace filesources::shell
