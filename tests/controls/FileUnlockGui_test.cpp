#include "controls/DialogScript.h"
#include "controls/FileUnlockForm.h"
#include "controls/ShowMsg.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileHolderChild.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileUnlock.h"
#include "foundation/FileProcedures.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace filesources;
using namespace controls::testing_support;
using copyenginetest::TAsked;
using copyenginetest::TScriptedUI;
using ::testing_support::ListFolder;
using ::testing_support::TestFolder;
using ::testing_support::TFileHolderChild;
using ::testing_support::WriteFileBytes;

class FileUnlockGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        InstallDialogs();
        ASSERT_NE(fileunlock::DetermineFileObjectType(), 0);
        ASSERT_TRUE(foundation::ForceDirectories(folder / "d\\sub"));
        WriteFileBytes(folder / "d\\sub\\held.txt", "held");
        WriteFileBytes(folder / "d\\a.txt", "a");
        ASSERT_TRUE(child.Started());
    }
    void TearDown() override
    {
        SetFileUnlockShownHook({});
        GetFileInUseProcesses = [](const std::string&, TProcessInfoArray&) { return false; };
        filesources::ShowFileUnlock = [](const std::string&, uint32_t, TProcessInfoArray&) { return false; };
        GuiTestFixture::TearDown();
    }
    // The rows the search finds of the child's handles inside `path`.
    TProcessInfoArray ChildRows(const std::string& path)
    {
        TProcessInfoArray rows;
        fileunlock::FindFileLockingProcesses(path, ERROR_SHARING_VIOLATION, rows);
        std::erase_if(rows, [&](const TProcessInfo& row) { return row.ProcessId != child.ProcessId(); });
        return rows;
    }
    // A row of the child as the Restart Manager would give it: no handle.
    TProcessInfo ChildWithoutHandle(const TProcessInfo& found)
    {
        TProcessInfo row = found;
        row.FileHandle = 0;
        row.LockedPath.clear();
        return row;
    }

    TestFolder folder;
    TFileHolderChild child;
};

DialogScript::Step Click(framework::Button* TfrmFileUnlock::*button)
{
    return [button]
    {
        TfrmFileUnlock* form = OpenForm<TfrmFileUnlock>();
        if (!form)
            return false;
        PostClick(*(form->*button));
        return true;
    };
}

// Answers the system's warning box with Yes.
bool AnswerWarningYes()
{
    HWND box = ::FindWindowW(L"#32770", L"Warning");
    if (!box || !::IsWindowVisible(box))
        return false;
    ::PostMessageW(::GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
    return true;
}

TEST_F(FileUnlockGui, DeletingAHeldFileOffersUnlockWhoseWindowClosesTheHandleSoThatTheRetryDeletes)
{
    const uint64_t held = child.Open(folder / "d\\sub\\held.txt");
    ASSERT_NE(held, 0u);
    InstallFileUnlock();
    static TShowFileUnlockFunction s_installed;
    static bool s_windowResult;
    s_installed = filesources::ShowFileUnlock;
    s_windowResult = false;
    filesources::ShowFileUnlock = [](const std::string& path, uint32_t error, TProcessInfoArray& processes)
    { return s_windowResult = s_installed(path, error, processes); };
    std::vector<std::string> shown;
    int selected = 0;
    bool unlockEnabled = false;
    SetFileUnlockShownHook(
        [&](TfrmFileUnlock& form)
        {
            for (int col = 0; col < 3; ++col)
                shown.push_back(form.stgFileHandles->Cell(col, 1));
            shown.push_back(std::to_string(form.stgFileHandles->RowCount()));
            selected = form.SelectedRow();
            unlockEnabled = form.btnUnlock->Enabled();
            PostClick(*form.btnUnlock);
        });

    TScriptedUI ui([](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
                   { return asked.message.find("held.txt") != std::string::npos ? fsourUnlock : fsourAbort; });
    IFileSourceRef source = rtl::MakeRef<copyenginetest::TLocalTestSource>();
    TFileSystemDeleteOperation operation(source, copyenginetest::FilesOf(folder.Path(), {"d"}));
    copyenginetest::RunOperation(operation, ui);

    ASSERT_EQ(ui.asked.size(), 1u);
    const TFileSourceOperationUIResponses& responses = ui.asked[0].responses;
    EXPECT_NE(std::find(responses.begin(), responses.end(), fsourUnlock), responses.end());
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], std::to_string(held));
    EXPECT_EQ(shown[1], std::to_string(child.ProcessId()));
    EXPECT_NE(shown[2].find("file_holder.exe"), std::string::npos) << shown[2];
    EXPECT_EQ(shown[3], "2"); // the title row and the child's
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(unlockEnabled);
    EXPECT_TRUE(s_windowResult) << "the last row unlocked closes the window with OK";
    EXPECT_EQ(child.PathOf(held), "closed");
    EXPECT_TRUE(operation.AllItemsDone());
    EXPECT_TRUE(ListFolder(folder.Path()).empty());
}

TEST_F(FileUnlockGui, TerminateEndsTheProcessAndRemovesAllItsRows)
{
    child.Open(folder / "d\\sub\\held.txt");
    child.Open(folder / "d\\a.txt");
    TProcessInfoArray rows = ChildRows(folder / "d");
    ASSERT_EQ(rows.size(), 2u);
    rows.push_back(ChildWithoutHandle(rows[0]));
    DialogScript script;
    script.Then(Click(&TfrmFileUnlock::btnTerminate)).Then(&AnswerWarningYes);
    script.Start();
    EXPECT_TRUE(controls::ShowFileUnlock(rows));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(child.Ended());
}

TEST_F(FileUnlockGui, UnlockAllLeavesTheRowsWithoutAHandleAndTheWindowOpen)
{
    const uint64_t first = child.Open(folder / "d\\sub\\held.txt");
    const uint64_t second = child.Open(folder / "d\\a.txt");
    TProcessInfoArray rows = ChildRows(folder / "d");
    ASSERT_EQ(rows.size(), 2u);
    rows.insert(rows.begin() + 1, ChildWithoutHandle(rows[0]));
    bool stayedOpen = false;
    DialogScript script;
    script.Then(Click(&TfrmFileUnlock::btnUnlockAll))
        .Then(
            [&]
            {
                TfrmFileUnlock* form = OpenForm<TfrmFileUnlock>();
                if (!form || form->Rows().size() != 1)
                    return false;
                stayedOpen = form->Rows()[0].FileHandle == 0 && !form->btnUnlockAll->Enabled();
                return true;
            })
        .Then(Click(&TfrmFileUnlock::btnClose));
    script.Start();
    EXPECT_FALSE(controls::ShowFileUnlock(rows)) << "Close leaves the window with false";
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(child.PathOf(first), "closed");
    EXPECT_EQ(child.PathOf(second), "closed");
    EXPECT_FALSE(child.Ended());
}

TEST_F(FileUnlockGui, WithoutAHandleOnlyTerminateAndCloseAreOfferedAndNoRowIsSelected)
{
    child.Open(folder / "d\\sub\\held.txt");
    const TProcessInfoArray found = ChildRows(folder / "d");
    ASSERT_EQ(found.size(), 1u);
    TProcessInfoArray rows{ChildWithoutHandle(found[0])};
    std::vector<bool> enabled;
    int selected = 0;
    DialogScript script;
    script
        .Then(
            [&]
            {
                TfrmFileUnlock* form = OpenForm<TfrmFileUnlock>();
                if (!form)
                    return false;
                enabled = {form->btnUnlock->Enabled(), form->btnUnlockAll->Enabled(), form->btnTerminate->Enabled(),
                           form->btnClose->Enabled()};
                selected = form->SelectedRow();
                return true;
            })
        .Then(Click(&TfrmFileUnlock::btnClose));
    script.Start();
    EXPECT_FALSE(controls::ShowFileUnlock(rows));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(selected, -1);
    EXPECT_FALSE(child.Ended());
}

} // namespace
} // namespace controls
