// The synchronisation window over folders the test makes: the perform dialog and the questions are
// answered as a user would, and the trees are compared byte for byte afterwards.
#include "config/ConfigKeys.h"
#include "config/MainConfig.h"
#include "controls/DialogScript.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Streams.h"
#include "tools/syncdirs/CompareFixture.h"
#include "tools/syncdirs/SyncDirsDlg.h"
#include "tools/syncdirs/SyncDirsPerformDlg.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace syncdirs
{
namespace
{

using controls::TfrmMsg;
using controls::testing_support::ButtonOf;
using controls::testing_support::DialogScript;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;
using filesources::TMyMsgButton;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// Answers every message box that opens, from a timer, with the next of `answers` (the last one again
// once they run out); a box without that button gets Abort, Cancel or No. Keeps the texts asked.
class BoxAnswers
{
public:
    explicit BoxAnswers(std::vector<TMyMsgButton> answers)
        : m_answers(std::move(answers))
    {
        // The timer goes on firing inside the message loop of an open modal box. The calling code
        // is stuck in that loop and could not answer the box itself.
        m_timer.SetInterval(30);
        m_timer.onTimer = [this](framework::Timer&) { Tick(); };
        m_timer.SetEnabled(true);
    }
    std::vector<std::string> asked;

private:
    void Tick()
    {
        TfrmMsg* box = OpenForm<TfrmMsg>();
        if (box == nullptr)
        {
            // Forgotten once no box is open, so that a later one is taken as new even if Windows
            // gives it the same handle.
            m_pending = nullptr;
            return;
        }
        // The click is only posted, so the box may still be there at the next tick. Without this
        // check it would be noted twice and use up two answers.
        if (box->Handle() == m_pending)
            return;
        m_pending = box->Handle();
        asked.push_back(box->lblMsg->Caption());
        // The index stops at the last answer: with one answer, the third box gets min(2, 0) = 0,
        // the same one again. The empty list is tested first because size() - 1 would wrap round
        // to a huge number.
        const TMyMsgButton wanted =
            m_answers.empty() ? filesources::msmbCancel : m_answers[std::min(m_next++, m_answers.size() - 1)];
        // The wanted button comes first, then ways out in order, so that an unexpected box does
        // not hang the test. Its text in `asked` gives it away.
        for (TMyMsgButton kind : {wanted, filesources::msmbAbort, filesources::msmbCancel, filesources::msmbNo})
        {
            if (framework::Button* button = ButtonOf(*box, kind))
            {
                PostClick(*button);
                return;
            }
            // A choice may sit in the box's menu instead of on a button. It is found by its
            // caption and pressed by its tag.
            for (framework::MenuItem* item : box->mnuOther->Items().Items())
                if (item->Caption() == controls::MsgBoxCaptions[kind])
                {
                    box->ButtonClick(item->Tag());
                    return;
                }
        }
    }

    std::vector<TMyMsgButton> m_answers;
    size_t m_next = 0;
    HWND m_pending = nullptr;
    // Declared last and so destroyed first: no tick can come once the other members are gone.
    framework::Timer m_timer;
};

class SyncDirsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        config::SetDefaultOptions(m_settings);
        // Deletions remove the files for good and leave the recycle bin of the machine alone.
        m_settings.fileOperationsUseTrash = false;
        m_settings.syncDirsSubdirs = true;
        // The window is given a pointer to the fixture's settings, which must stay alive as long
        // as a window uses them.
        SetSyncDirsServices(&m_settings, nullptr);
    }
    void TearDown() override
    {
        // Some tests replace entries in this table, which is global. Put back first, it also
        // serves the closing below with the real calls.
        filesources::FileSystemCalls() = filesources::DefaultFileSystemCalls();
        for (framework::Form* form : framework::Screen::Instance().Forms())
            if (auto* window = dynamic_cast<TfrmSyncDirsDlg*>(form))
                window->Close();
        // Closing is completed by messages. They are handled before the settings and the dialogs
        // are withdrawn, as a window still closing may need them.
        Settle();
        SetSyncDirsServices(nullptr, nullptr);
        controls::RemoveDialogs();
        GuiTestFixture::TearDown();
    }

    std::string L(const std::string& name) const { return m_left / name; }
    std::string R(const std::string& name) const { return m_right / name; }
    // A file with a modification time `minutes` after a fixed day.
    static void Write(const std::string& path, const std::string& bytes, int minutes = 0)
    {
        // Makes missing parents, so a test can name "new\\deeper\\leaf.txt" without any
        // preparation.
        fs::create_directories(fs::path(framework::Widen(path)).parent_path());
        WriteFileBytes(path, bytes);
        using namespace std::chrono;
        // Set after the bytes are written. With the default of 0 minutes on both sides the dates
        // agree, and 10 is well beyond the tolerance for equal dates.
        fs::last_write_time(fs::path(framework::Widen(path)),
                            file_clock::from_sys(time_point_cast<system_clock::duration>(sys_days{year{2026} / 1 / 10} +
                                                                                         minutes * 1min)));
    }
    // Every file below the folder with its bytes.
    static std::map<std::string, std::string> Tree(const TestFolder& folder)
    {
        // Keyed by the path relative to the folder, so the trees of two sides can be compared
        // directly. Empty folders leave no trace in it.
        std::map<std::string, std::string> tree;
        const fs::path root(framework::Widen(folder.Path()));
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                tree[fs::relative(entry.path(), root).string()] =
                    ReadFileBytes(framework::Narrow(entry.path().wstring()));
        return tree;
    }

    TfrmSyncDirsDlg& Open()
    {
        const auto panel = [](const TestFolder& folder)
        {
            TSyncDirsPanel side;
            side.fileSource = filesources::TFileSystemFileSource::GetSharedInstance();
            side.path = folder.Path();
            return side;
        };
        const TSyncDirsPanel left = panel(m_left), right = panel(m_right);
        TfrmSyncDirsDlg& window = ShowSyncDirsDlg(&left, &right);
        Settle();
        return window;
    }
    static void Compare(TfrmSyncDirsDlg& window)
    {
        window.btnCompareClick();
        Settle();
    }
    // Synchronize with the perform dialog as `adjust` leaves it; OK unless it says otherwise.
    static void Synchronize(TfrmSyncDirsDlg& window, const std::function<bool(TfrmSyncDirsPerformDlg&)>& adjust = {})
    {
        // The click on Synchronize opens a modal dialog and does not come back until that is
        // closed, so the script has to be running before it.
        DialogScript script;
        script.Then(
            [adjust]
            {
                TfrmSyncDirsPerformDlg* dialog = OpenForm<TfrmSyncDirsPerformDlg>();
                // False tells the script that the dialog is not open yet and the step is still to
                // be done.
                if (dialog == nullptr)
                    return false;
                const bool ok = !adjust || adjust(*dialog);
                PostClick(ok ? *dialog->btnOK : *dialog->btnCancel);
                return true;
            });
        script.Start();
        window.btnSynchronizeClick();
        // Fails if the perform dialog never appeared, which would otherwise look like a run with
        // nothing to do.
        EXPECT_TRUE(script.Finished());
        Settle();
    }
    static std::map<std::string, std::string> Shown(TfrmSyncDirsDlg& window)
    {
        std::map<std::string, std::string> rows;
        for (const TSyncRow& row : window.VisibleItems())
            if (!row.IsHeader())
                rows[row.record->FRelPath + row.text] =
                    std::string(SyncStateText(row.record->State())) + "/" + std::to_string(row.record->Action());
        return rows;
    }
    // Finds files and folder headers alike, a header by its text with the final backslash. -1
    // means the row is not shown.
    static int RowOf(TfrmSyncDirsDlg& window, const std::string& text)
    {
        const TSyncRows& rows = window.VisibleItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].text == text)
                return static_cast<int>(i);
        return -1;
    }

    config::TMainSettings m_settings;
    TestFolder m_left;
    TestFolder m_right;
};

TEST_F(SyncDirsGui, BothWaysMakesTheRightOnlyFolderOnTheLeftAndEveryRowEqual)
{
    Write(L("only-left.txt"), "left");
    Write(L("both.txt"), "newer on the left", 10);
    // The left file is ten minutes newer, so it goes to the right while the folder "new" goes to
    // the left in the same run.
    Write(R("both.txt"), "older", 0);
    Write(R("new\\inside.txt"), "from the right");
    Write(R("new\\deeper\\leaf.txt"), "leaf");
    TfrmSyncDirsDlg& window = Open();
    Compare(window);
    EXPECT_EQ(Shown(window).at("new\\inside.txt"), "<-/3");
    // No answers, because no box is expected. One that came up anyway would be cancelled and
    // noted.
    BoxAnswers boxes({});
    Synchronize(window,
                [](TfrmSyncDirsPerformDlg& dialog)
                {
                    dialog.chkConfirmOverwrites->SetChecked(false);
                    return true;
                });
    EXPECT_EQ(boxes.asked, std::vector<std::string>{});
    EXPECT_EQ(Tree(m_left), Tree(m_right));
    EXPECT_EQ(ReadFileBytes(L("new\\inside.txt")), "from the right");
    EXPECT_EQ(ReadFileBytes(R("both.txt")), "newer on the left");
    // The files are only-left.txt, both.txt, new\inside.txt and new\deeper\leaf.txt. The rows are
    // those of the window after the run, without another click on Compare.
    ASSERT_EQ(Shown(window).size(), 4u);
    for (const auto& [name, rated] : Shown(window))
        EXPECT_EQ(rated.substr(0, 2), "=/") << name;
}

TEST_F(SyncDirsGui, OverwritesAreAskedOnlyWithConfirmOverwrites)
{
    struct Case
    {
        const char* name;
        bool confirm;
        std::vector<TMyMsgButton> answers;
        // How many boxes should come up. There are two overwrites, one in the root and one in
        // "sub": skipping asks for both, while "overwrite all" asks once and holds across folders.
        size_t questions;
        bool rootOverwritten, subOverwritten;
    };
    const Case cases[] = {
        {"skip keeps the target", true, {filesources::msmbSkip}, 2, false, false},
        {"overwrite all in the first folder holds for the later ones",
         true,
         {filesources::msmbOverwriteAll},
         1,
         true,
         true},
        {"without confirmation overwritten silently", false, {}, 0, true, true},
    };
    for (const Case& c : cases)
    {
        // Both sides are written again for each case, as the one before may have overwritten the
        // right files.
        Write(L("a.txt"), "new a", 10);
        Write(R("a.txt"), "old a");
        Write(L("sub\\b.txt"), "new b", 10);
        Write(R("sub\\b.txt"), "old b");
        TfrmSyncDirsDlg& window = Open();
        Compare(window);
        BoxAnswers boxes(c.answers);
        Synchronize(window,
                    [&c](TfrmSyncDirsPerformDlg& dialog)
                    {
                        dialog.chkConfirmOverwrites->SetChecked(c.confirm);
                        return true;
                    });
        EXPECT_EQ(boxes.asked.size(), c.questions) << c.name;
        EXPECT_EQ(ReadFileBytes(R("a.txt")), c.rootOverwritten ? "new a" : "old a") << c.name;
        EXPECT_EQ(ReadFileBytes(R("sub\\b.txt")), c.subOverwritten ? "new b" : "old b") << c.name;
        // Each case opens a window of its own, so this one has to be gone before the next starts.
        window.Close();
        Settle();
    }
}

TEST_F(SyncDirsGui, CancelInThePerformDialogChangesNothing)
{
    Write(L("a.txt"), "a", 10);
    Write(R("a.txt"), "b");
    // Only on the right, so with the asymmetric option it is offered for deletion.
    Write(R("r.txt"), "r");
    TfrmSyncDirsDlg& window = Open();
    window.chkAsymmetric->SetChecked(true);
    Compare(window);
    // Taken after the comparison and before the dialog, so any difference later on comes from the
    // cancelled run.
    const auto left = Tree(m_left), right = Tree(m_right);
    Synchronize(window,
                [](TfrmSyncDirsPerformDlg& dialog)
                {
                    // Copies one way and a deletion were offered.
                    EXPECT_TRUE(dialog.chkLeftToRight->Checked());
                    // The asymmetric option leaves no file to copy to the left, so that choice is
                    // greyed.
                    EXPECT_FALSE(dialog.chkRightToLeft->Enabled());
                    EXPECT_EQ(dialog.chkDeleteRight->Caption(), "Right: Delete 1 file(s)");
                    return false;
                });
    EXPECT_EQ(Tree(m_left), left);
    EXPECT_EQ(Tree(m_right), right);
}

TEST_F(SyncDirsGui, UncheckedRightDeleteAndHiddenRowsTouchNothing)
{
    Write(L("copy.txt"), "c");
    // Ten minutes newer on the left: it would be copied if its row were still in sight.
    Write(L("hidden\\h.txt"), "h", 10);
    Write(R("hidden\\h.txt"), "old h");
    Write(R("r1.txt"), "1");
    Write(R("r2.txt"), "2");
    TfrmSyncDirsDlg& window = Open();
    window.chkAsymmetric->SetChecked(true);
    Compare(window);
    // A right-only row chosen for deleting both is still only a right deletion.
    window.Grid().Selection().Reset(RowOf(window, "r2.txt"), static_cast<int>(window.VisibleItems().size()));
    // There is no left file to delete, so the choice comes down to the right one, and the box for
    // right deletions governs it.
    window.cm_SelectDeleteBoth({});
    // The ">" rows of "hidden" go out of sight.
    window.Grid().Selection().Reset(RowOf(window, "copy.txt"), static_cast<int>(window.VisibleItems().size()));
    window.cm_SelectCopyReverse({});
    // Hides the rows to be copied to the right. "hidden" loses its last visible row that way, and
    // its header goes with it.
    window.sbCopyRight->SetChecked(false);
    Settle();
    EXPECT_EQ(RowOf(window, "hidden\\"), -1);
    Synchronize(window,
                [](TfrmSyncDirsPerformDlg& dialog)
                {
                    // Both r1.txt and r2.txt are due for deletion on the right, and clearing this
                    // box has to spare them both.
                    dialog.chkDeleteRight->SetChecked(false);
                    return true;
                });
    EXPECT_EQ(ReadFileBytes(R("r1.txt")), "1");
    EXPECT_EQ(ReadFileBytes(R("r2.txt")), "2");
    // A row out of sight takes no part in the run, even though its record still asks for a copy.
    EXPECT_EQ(ReadFileBytes(R("hidden\\h.txt")), "old h");
    // "<missing>" is what ReadFileBytes gives for a file that is not there.
    EXPECT_EQ(ReadFileBytes(R("copy.txt")), "<missing>");
}

// The copy of "bad" fails and is aborted: what came before it stays done, nothing after it runs.
TEST_F(SyncDirsGui, AFailingCopyEndsTheRunAndTheNewComparisonShowsWhatWasDone)
{
    // The root comes before the folder "z", and inside it "bad" before "later", so the failure
    // falls in the middle of the run.
    Write(L("first.txt"), "first");
    Write(R("z\\bad.txt"), "bad");
    Write(L("z\\later.txt"), "later");
    // The engine's own copy, which creates the target through the table.
    filesources::FileSystemCalls().FileCopy = nullptr;
    filesources::FileSystemCalls().FileCreate = [](std::string_view name, uint32_t mode) -> HANDLE
    {
        // The file is on the right only, so the creation that fails is the one on the left. Every
        // other name goes on to the real call.
        if (name.find("bad") != std::string_view::npos)
        {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        return filesources::DefaultFileSystemCalls().FileCreate(name, mode);
    };
    TfrmSyncDirsDlg& window = Open();
    Compare(window);
    BoxAnswers boxes({filesources::msmbAbort});
    Synchronize(window);
    EXPECT_FALSE(boxes.asked.empty());
    EXPECT_EQ(ReadFileBytes(R("first.txt")), "first");
    EXPECT_EQ(ReadFileBytes(R("z\\later.txt")), "<missing>");
    const auto shown = Shown(window);
    // The copy made before the failure counts as equal now, so the rows come from a new look at
    // the folders and not from the old plan.
    EXPECT_EQ(shown.at("first.txt").substr(0, 2), "=/");
    // Still to be copied to the right (4), just as bad.txt is still to be copied to the left (3).
    EXPECT_EQ(shown.at("z\\later.txt"), "->/4");
    EXPECT_EQ(shown.at("z\\bad.txt"), "<-/3");
}

TEST_F(SyncDirsGui, DeleteBothOnAHeaderAsksOnceAndEmptiesThatFolderOnBothSides)
{
    Write(L("keep.txt"), "k");
    Write(R("keep.txt"), "k");
    Write(L("gone\\a.txt"), "a");
    Write(R("gone\\a.txt"), "a");
    // b.txt is only on the left and c.txt only on the right, so each side has two files to delete:
    // a and b, a and c.
    Write(L("gone\\b.txt"), "b");
    Write(R("gone\\c.txt"), "c");
    TfrmSyncDirsDlg& window = Open();
    Compare(window);
    // Selects the header row alone, which stands for all files of its folder.
    window.Grid().Selection().Reset(RowOf(window, "gone\\"), static_cast<int>(window.VisibleItems().size()));
    BoxAnswers boxes({filesources::msmbYes});
    window.cm_DeleteBoth({});
    Settle();
    EXPECT_EQ(boxes.asked, (std::vector<std::string>{"Left panel: Delete 2 selected files/directories?\n"
                                                     "Right panel: Delete 2 selected files/directories?\n"}));
    EXPECT_EQ(testing_support::ListFolder(L("gone\\")), std::vector<std::string>{});
    EXPECT_EQ(testing_support::ListFolder(R("gone\\")), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(L("keep.txt")), "k");
    // The header goes with the last file of its folder, leaving keep.txt as the single row.
    EXPECT_EQ(RowOf(window, "gone\\"), -1);
    EXPECT_EQ(Shown(window).size(), 1u);
}

TEST_F(SyncDirsGui, AFailedDeleteKeepsItsRowAndFile)
{
    Write(L("stays.txt"), "s");
    Write(L("goes.txt"), "g");
    filesources::FileSystemCalls().DeleteFile = [](std::string_view name)
    {
        // Refuses this one file the way Windows would, with an error code for the caller to read,
        // and deletes any other.
        if (name.find("stays") != std::string_view::npos)
        {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        return filesources::DefaultFileSystemCalls().DeleteFile(name);
    };
    TfrmSyncDirsDlg& window = Open();
    Compare(window);
    window.Grid().Selection().SelectAll(static_cast<int>(window.VisibleItems().size()));
    // Yes goes to the question before the deletion, Skip to the box about the file that could not
    // be deleted.
    BoxAnswers boxes({filesources::msmbYes, filesources::msmbSkip});
    window.cm_DeleteLeft({});
    Settle();
    EXPECT_EQ(ReadFileBytes(L("stays.txt")), "s");
    EXPECT_EQ(ReadFileBytes(L("goes.txt")), "<missing>");
    // The row goes only if the file did: a failed deletion must leave the record in place.
    EXPECT_EQ(RowOf(window, "goes.txt"), -1);
    EXPECT_NE(RowOf(window, "stays.txt"), -1);
}

// A right side that can no longer be listed, or that lets something happen while it is listed.
class TFailingTree : public TTreeSource
{
public:
    using TTreeSource::TTreeSource;
    std::unique_ptr<filesources::TFiles> GetFiles(std::string_view path) override
    {
        // Checked first, so a failing side neither runs the hook nor counts as a listing.
        if (fail)
            throw std::runtime_error("The folder cannot be read");
        // Runs in the middle of the walk, before the folder's files are handed over, so a test can
        // press a key at a chosen folder.
        if (onList)
            onList(path);
        return TTreeSource::GetFiles(path);
    }
    bool fail = false;
    std::function<void(std::string_view path)> onList;
};

// Real files on the left against the tree in memory on the right. The caller has to settle the
// window itself and keeps a reference to the tree, so it can change its behaviour later.
TfrmSyncDirsDlg& OpenOnTree(const TestFolder& left, const rtl::RefPtr<TFailingTree>& right)
{
    TSyncDirsPanel leftPanel;
    leftPanel.fileSource = filesources::TFileSystemFileSource::GetSharedInstance();
    leftPanel.path = left.Path();
    const TSyncDirsPanel rightPanel{right, "", "R:\\", {}, false};
    return ShowSyncDirsDlg(&leftPanel, &rightPanel);
}

void PressEscape(TfrmSyncDirsDlg& window)
{
    // The handler takes the key by reference, so it needs a variable. Calling it directly makes
    // the test independent of which window has the focus.
    std::uint16_t key = VK_ESCAPE;
    window.onKeyDown(window, key, 0);
}

// Escape in a walk ends it after the folder it is in: what was found shows, the window stays.
TEST_F(SyncDirsGui, EscapeDuringAWalkCancelsItAndKeepsTheWindow)
{
    Write(L("a\\one.txt"), "1");
    Write(L("b\\two.txt"), "2");
    // An empty tree is enough: the right side is asked for "R:\\a\\" although it has no such
    // folder.
    auto right = rtl::MakeRef<TFailingTree>(std::map<std::string, std::vector<Entry>>{});
    TfrmSyncDirsDlg& window = OpenOnTree(m_left, right);
    Settle();
    // Set once the window has opened, so the key falls in the walk started by the test.
    right->onList = [&window](std::string_view path)
    {
        if (path == "R:\\a\\")
            PressEscape(window);
    };
    Compare(window);
    EXPECT_FALSE(window.Busy());
    EXPECT_TRUE(::IsWindowVisible(window.Handle()));
    EXPECT_NE(RowOf(window, "one.txt"), -1);
    // Folder "a" is finished after the key, and "b" is not entered any more.
    EXPECT_EQ(RowOf(window, "two.txt"), -1);
}

// A walk broken by an error shows no rows and leaves nothing to synchronise.
TEST_F(SyncDirsGui, AListingErrorEmptiesTheGridAndReachesTheUser)
{
    Write(L("a.txt"), "a");
    auto right = rtl::MakeRef<TFailingTree>(std::map<std::string, std::vector<Entry>>{{"R:\\", {{"r.txt", false, 5}}}});
    TfrmSyncDirsDlg& window = OpenOnTree(m_left, right);
    Settle();
    Compare(window);
    // One row for each file, and no header for the root.
    ASSERT_EQ(window.VisibleItems().size(), 2u);
    ASSERT_TRUE(window.btnSynchronize->Enabled());
    // Fails only from the second comparison on. The rows of the first are there to be cleared, and
    // keeping them would let a user synchronise from a list that no longer holds.
    right->fail = true;
    BoxAnswers boxes({filesources::msmbOK});
    Compare(window);
    EXPECT_EQ(boxes.asked, std::vector<std::string>{"The folder cannot be read"});
    EXPECT_TRUE(window.VisibleItems().empty());
    EXPECT_EQ(window.Grid().RowCount(), 0);
    // With no rows the button is greyed, so the plan of the first comparison cannot be run any
    // more.
    EXPECT_FALSE(window.btnSynchronize->Enabled());
}

// Escape first stops the content comparison and keeps the window; the next one closes it.
TEST_F(SyncDirsGui, EscapeStopsTheContentThreadThenCloses)
{
    Write(L("same.bin"), std::string(4096, 'x'));
    Write(R("same.bin"), std::string(4096, 'x'));
    TfrmSyncDirsDlg& window = Open();
    window.chkByContent->SetChecked(true);
    // The comparison waits until it is told to stop.
    TDirCompare& comparison = window.Comparison();
    comparison.SetContentOpener(
        [&comparison](const std::string& name) -> std::unique_ptr<rtl::TStream>
        {
            // Keeps the thread inside its first file and the window busy until the first Escape
            // asks it to stop.
            while (!comparison.ContentStopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return rtl::OpenFileStream(name, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        });
    Compare(window);
    ASSERT_TRUE(window.Busy());
    // Commands are refused meanwhile.
    window.Grid().Selection().SelectAll(static_cast<int>(window.VisibleItems().size()));
    // Would set the action of the selected rows if it were accepted. The row stays undecided,
    // shown as "?/0".
    window.cm_SelectClear({});
    EXPECT_EQ(Shown(window).at("same.bin"), "?/0");
    const auto escape = [&window]
    {
        PressEscape(window);
        Settle();
    };
    escape();
    EXPECT_FALSE(window.Busy());
    EXPECT_TRUE(::IsWindowVisible(window.Handle()));
    // The handle is copied out because the second Escape may destroy the window, after which its
    // object must not be touched.
    const HWND handle = window.Handle();
    escape();
    EXPECT_FALSE(::IsWindow(handle));
}

// Closing while a copy waits for an answer stops the copy and keeps the window.
TEST_F(SyncDirsGui, ClosingDuringARunStopsItAndKeepsTheWindow)
{
    // Ten minutes newer, so the copy stops at the overwrite question with z\b.txt still to come.
    Write(L("a.txt"), "new", 10);
    Write(R("a.txt"), "old");
    Write(L("z\\b.txt"), "b");
    TfrmSyncDirsDlg& window = Open();
    Compare(window);
    const HWND handle = window.Handle();
    bool closedWhileAsked = false;
    framework::Timer closer;
    closer.SetInterval(20);
    // The test itself waits inside Synchronize, so the closing has to come from a timer that runs
    // in the loop of the question box.
    closer.onTimer = [&](framework::Timer& timer)
    {
        if (TfrmMsg* box = OpenForm<TfrmMsg>())
        {
            // Switched off first, so that a tick during the closing cannot do it all a second
            // time.
            timer.SetEnabled(false);
            window.Close();
            // A runner that is still there shows that the close did not tear down the copy under
            // the open question.
            closedWhileAsked = window.Runner() != nullptr;
            // The box still has to be answered for the run to get back to its loop, where it meets
            // the request to stop.
            PostClick(*ButtonOf(*box, filesources::msmbOverwrite));
        }
    };
    closer.SetEnabled(true);
    Synchronize(window);
    EXPECT_TRUE(closedWhileAsked);
    EXPECT_TRUE(::IsWindow(handle));
    // The answer was to overwrite and go on, so the file after it would be there if closing had
    // not ended the run.
    EXPECT_EQ(ReadFileBytes(R("z\\b.txt")), "<missing>");
}

} // namespace
} // namespace syncdirs
