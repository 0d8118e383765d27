// The local file system's options frame inside the copy/move dialog: shown with Options, its boxes
// and combos reaching new copy and move operations, the settings changed only by Save, and the
// dialog's choices going through the operations manager to a copied tree.
#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "controls/DialogScript.h"
#include "controls/QueueChoice.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSystemCopyMoveOperationOptions.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace filesources
{
namespace
{

using namespace framework;
using namespace controls::testing_support;
using controls::TfrmCopyDlg;
using copyenginetest::MakeCopy;
using copyenginetest::MakeMove;
using ::testing_support::ReadFileBytes;
using ::testing_support::WriteFileBytes;

// Gives each test its own settings object, a folder with one.txt and a known queue choice. The
// copy/move code reaches the settings and the queue through process-wide state, so SetUp points
// that state at the fixture and TearDown detaches it again; a queue chosen in one test therefore
// doesn't carry over into the next.
class CopyMoveOptionsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        InstallCopyMoveOptionsUI();
        controls::SetCopyMoveSettings(&settings);
        controls::CopyDialogQueue().Set(1);
        WriteFileBytes(folder / "one.txt", "1");
    }
    void TearDown() override
    {
        // The settings object is a member and dies after TearDown, so the shared pointer to it has
        // to be cleared here, while it still points at something alive.
        controls::SetCopyMoveSettings(nullptr);
        controls::CopyDialogQueue().Set(1);
        framework::testing_support::GuiTestFixture::TearDown();
    }

    // Shows the form modally and calls act once the form is open; until then the step returns
    // false and isn't counted as done. act has to close the dialog itself, or ShowModal never
    // returns. The modal result is passed on to the caller.
    int Run(TfrmCopyDlg& form, const std::function<void(TfrmCopyDlg&)>& act)
    {
        DialogScript script;
        script.Then(
            [&]
            {
                if (!IsOpenForm(&form))
                    return false;
                act(form);
                return true;
            });
        script.Start();
        const int result = form.ShowModal();
        EXPECT_TRUE(script.Finished());
        return result;
    }

    config::TMainSettings settings;
    copyenginetest::TRestoreCalls restore;
    ::testing_support::TestFolder folder;
};

TEST_F(CopyMoveOptionsGui, OptionsShowsTheFrameAndTheDialogGrowsToHoldIt)
{
    ASSERT_NE(TFileSystemCopyOperation::OptionsUIClass(), nullptr);
    TfrmCopyDlg form(controls::TCopyMoveDlgType::Copy, TFileSystemFileSource::GetSharedInstance(),
                     TFileSystemCopyOperation::OptionsUIClass());
    ASSERT_NE(dynamic_cast<TFileSystemCopyOperationOptionsUI*>(form.OptionsFrame()), nullptr);
    int closed = 0, open = 0, closedAgain = 0;
    bool frameShown = false;
    Run(form,
        [&](TfrmCopyDlg& f)
        {
            closed = f.ClientHeight();
            EXPECT_TRUE(::IsWindowVisible(f.btnOptions->Handle()));
            f.btnOptions->Click();
            open = f.ClientHeight();
            frameShown = ::IsWindowVisible(f.OptionsFrame()->Handle()) != FALSE;
            EXPECT_GE(f.ClientHeight(), f.pnlOptions->BoundsRect().bottom);
            f.btnOptions->Click();
            closedAgain = f.ClientHeight();
            // The click is posted instead of made directly, so act can return and the script step
            // can finish before the dialog closes.
            PostClick(*f.btnCancel);
        });
    EXPECT_TRUE(frameShown);
    // The margin makes a token change of height fail: with 300 closed, 401 is the least that
    // passes.
    EXPECT_GT(open, closed + 100);
    EXPECT_EQ(closedAgain, closed);
}

// Takes one set of choices from the frame's controls to a copy and a move, then through Save to a
// new copy. The order matters: the check that the settings are untouched means something only
// before the first SaveOptions.
TEST_F(CopyMoveOptionsGui, EveryBoxAndComboReachesNewCopyAndMoveOperationsAndOnlySaveChangesTheSettings)
{
    // The value is placed in both stores because both are read: the settings hold what the combo
    // can't show and Save must keep, and the engine settings supply a new operation's starting
    // value.
    settings.fileOperationsOptionsFileExists = feoOverwriteLarger;
    g_copyEngineSettings.FileExists = feoOverwriteLarger;
    const config::TMainSettings before = settings;
    TFileSystemCopyOperationOptionsUI frame(TFileSystemFileSource::GetSharedInstance());
    EXPECT_EQ(frame.cmbFileExists->ItemIndex(), -1) << "no row for overwrite larger";
    EXPECT_TRUE(frame.cbFollowLinks->Visible());
    EXPECT_FALSE(frame.cbCopyAttributes->Visible()) << "the system copy carries them";

    // Rows map to options by position: row 2 here arrives as deoSkip, and row 1 of the property
    // error combo as speDontSet.
    frame.cmbDirectoryExists->SetItemIndex(2);
    frame.cmbSetPropertyError->SetItemIndex(1);
    frame.chkVerify->SetChecked(true);
    frame.cbFollowLinks->SetState(CheckState::Checked);
    frame.cbCorrectLinks->SetChecked(true);
    frame.cbCopyAttributes->SetChecked(false);
    frame.cbCopyTime->SetChecked(false);
    frame.cbCopyOwnership->SetChecked(true);
    frame.cbCopyPermissions->SetChecked(true);
    // Checked while the attributes box is off, which disables it. The check still counts: the flag
    // shows up in the copy's attribute options and in the saved settings below.
    frame.cbDropReadOnlyFlag->SetChecked(true);
    frame.chkCopyOnWrite->SetState(CheckState::Grayed);
    frame.cbExcludeEmptyDirectories->SetChecked(false);
    EXPECT_FALSE(frame.cbDropReadOnlyFlag->Enabled()) << "only while attributes are copied";

    // Reserve space holds check free space and gives it back.
    frame.cbReserveSpace->SetChecked(false);
    // Cleared first so that the restored value differs from the forced one; starting from checked,
    // giving it back would look the same as leaving it on.
    frame.cbCheckFreeSpace->SetChecked(false);
    frame.cbReserveSpace->SetChecked(true);
    EXPECT_TRUE(frame.cbCheckFreeSpace->Checked());
    EXPECT_FALSE(frame.cbCheckFreeSpace->Enabled());
    frame.cbReserveSpace->SetChecked(false);
    EXPECT_FALSE(frame.cbCheckFreeSpace->Checked());
    EXPECT_TRUE(frame.cbCheckFreeSpace->Enabled());

    auto copy = MakeCopy(folder.Path(), {"one.txt"}, folder / "to");
    // This flag isn't among those set through the boxes above, so its survival shows that
    // SetOperationOptions changes single bits and doesn't replace the whole set.
    copy->CopyAttributesOptions |= cpfExtendedAttributes;
    frame.SetOperationOptions(*copy);
    EXPECT_EQ(copy->FileExistsOption, feoOverwriteLarger);
    EXPECT_EQ(copy->DirExistsOption, deoSkip);
    EXPECT_EQ(copy->SetPropertyError, speDontSet);
    EXPECT_TRUE(copy->Verify);
    EXPECT_EQ(copy->SymLinkOption, sloFollow);
    EXPECT_TRUE(copy->CorrectSymLinks);
    EXPECT_EQ(copy->CopyAttributesOptions, cpfOwnership | cpfPermissions | cpfDropReadOnly | cpfExtendedAttributes);
    EXPECT_EQ(copy->CopyOnWrite, tsoDefault);
    EXPECT_FALSE(copy->ReserveSpace);
    EXPECT_FALSE(copy->CheckFreeSpace);
    EXPECT_FALSE(copy->ExcludeEmptyTemplateDirectories);

    auto move = MakeMove(folder.Path(), {"one.txt"}, folder / "to");
    // A copy frame is applied to a move here. The drop-read-only bit must stay as the move had it,
    // although the box is checked, so its earlier state is noted first.
    const TCopyPropertyFlags dropBefore = move->CopyAttributesOptions & cpfDropReadOnly;
    frame.SetOperationOptions(*move);
    EXPECT_EQ(move->DirExistsOption, deoSkip);
    EXPECT_TRUE(move->Verify);
    EXPECT_EQ(move->CopyAttributesOptions & ~cpfExtendedAttributes, cpfOwnership | cpfPermissions | dropBefore);

    // Nothing of it reached the settings yet.
    EXPECT_EQ(settings.fileOperationsOptionsVerify, before.fileOperationsOptionsVerify);
    EXPECT_EQ(settings.fileOperationsOptionsDirectoryExists, before.fileOperationsOptionsDirectoryExists);
    EXPECT_EQ(g_copyEngineSettings.DirectoryExists, deoAsk);
    EXPECT_EQ(TFileSystemCopyMoveOptions().DirExistsOption, deoAsk);

    frame.SaveOptions();
    EXPECT_TRUE(settings.fileOperationsOptionsVerify);
    EXPECT_EQ(settings.fileOperationsOptionsDirectoryExists, deoSkip);
    EXPECT_EQ(settings.fileOperationsOptionsFileExists, feoOverwriteLarger) << "a combo without a row keeps it";
    EXPECT_EQ(settings.fileOperationsOptionsSymlink, sloFollow);
    EXPECT_FALSE(settings.fileOperationsOptionsReserveSpace);
    EXPECT_FALSE(settings.fileOperationsOptionsCheckFreeSpace);
    EXPECT_FALSE(settings.fileOperationsOptionsExcludeEmptyTemplateDirectories);
    EXPECT_TRUE(settings.fileOperationsDropReadOnlyFlag);
    EXPECT_FALSE(g_copyEngineSettings.CheckFreeSpace);
    EXPECT_TRUE(g_copyEngineSettings.DropReadOnlyFlag);
    // The next operation starts from the saved values.
    const auto next = MakeCopy(folder.Path(), {"one.txt"}, folder / "to");
    EXPECT_EQ(next->DirExistsOption, deoSkip);
    EXPECT_EQ(next->FileExistsOption, feoOverwriteLarger);
    EXPECT_EQ(next->SetPropertyError, speDontSet);
    EXPECT_EQ(next->SymLinkOption, sloFollow);
    EXPECT_TRUE(next->CorrectSymLinks);
    // The mask narrows the check to the four groups with boxes of their own; attributes and times
    // were unchecked and must be gone.
    EXPECT_EQ(next->CopyAttributesOptions & (cpfAttributes | cpfAllTimes | cpfOwnership | cpfPermissions),
              cpfOwnership | cpfPermissions);
    EXPECT_FALSE(next->CheckFreeSpace);

    // A row chosen is saved as its option.
    frame.cmbFileExists->SetItemIndex(3);
    // Row 3 is feoSkip, so this time Save replaces the overwrite-larger value that the earlier
    // Save had kept.
    frame.SaveOptions();
    EXPECT_EQ(settings.fileOperationsOptionsFileExists, feoSkip);
    EXPECT_EQ(MakeCopy(folder.Path(), {"one.txt"}, folder / "to")->FileExistsOption, feoSkip);
}

TEST_F(CopyMoveOptionsGui, TheMoveFrameOffersNoLinkPolicy)
{
    TFileSystemMoveOperationOptionsUI frame(TFileSystemFileSource::GetSharedInstance());
    EXPECT_FALSE(frame.cbFollowLinks->Visible());
    EXPECT_FALSE(frame.cbDropReadOnlyFlag->Visible());
    EXPECT_TRUE(frame.cbCopyPermissions->Visible());
    EXPECT_EQ(frame.lblTemplateName->Caption(), "<no template>");
    // No template editor yet: the button chooses nothing.
    frame.btnSearchTemplateClick();
    EXPECT_EQ(frame.lblTemplateName->Caption(), "<no template>");
}

// Runs the whole path: the request opens the dialog, the script edits the target and the options,
// the queue item starts the operation in the manager, and the files on disk show which choices
// took effect.
TEST_F(CopyMoveOptionsGui, TheDialogsChoicesGoThroughTheManagerAndCopyTheTree)
{
    ASSERT_TRUE(foundation::ForceDirectories(folder / "src\\sub\\"));
    WriteFileBytes(folder / "src\\a.txt", "alpha");
    WriteFileBytes(folder / "src\\sub\\b.txt", "beta");
    ASSERT_TRUE(foundation::ForceDirectories(folder / "dst\\"));
    WriteFileBytes(folder / "dst\\a.txt", "old");
    controls::TCopyMoveDialogRequest request;
    request.kind = controls::TCopyMoveDlgType::Copy;
    request.fileSource = TFileSystemFileSource::GetSharedInstance();
    request.optionsClass = TFileSystemCopyOperation::OptionsUIClass();
    request.sourceText = "Copy 2 files to:";
    // Differs from the path typed in later, so the text that reaches createOperation shows whether
    // the edited or the proposed target was used.
    request.target = folder / "elsewhere\\*.*";
    std::string createdFor;
    // Builds the operation for a fixed folder and just records the target text it is handed; the
    // frame's options are applied to the operation it returns.
    request.createOperation = [&](const std::string& target)
    {
        createdFor = target;
        auto operation = MakeCopy(folder / "src\\", {"a.txt", "sub"}, folder / "dst");
        operation->RenameMask = "*.*";
        return operation;
    };
    DialogScript script;
    script.Then(
        [&]
        {
            auto* form = OpenForm<TfrmCopyDlg>();
            if (form == nullptr)
                return false;
            form->edtDst->SetText(folder / "dst\\*.*");
            // Overwrite what exists, and add to queue 5.
            auto* frame = dynamic_cast<TFileSystemCopyMoveOperationOptionsUI*>(form->OptionsFrame());
            frame->cmbFileExists->SetItemIndex(1);
            // The menu array counts from 0, so entry 4 is queue 5. The click also accepts the
            // dialog, which is why no OK follows.
            form->mnuQueue[4]->Click();
            return true;
        });
    script.Start();
    TOperationsManager manager;
    const TOperationHandle handle = controls::ShowCopyMoveDialog(request, manager);
    EXPECT_TRUE(script.Finished());
    ASSERT_NE(handle, InvalidOperationHandle);
    EXPECT_EQ(createdFor, folder / "dst\\*.*");
    TOperationsManagerItem* item = manager.GetItemByHandle(handle);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Queue()->Identifier(), 5);
    // The copy may go on after the dialog has returned, so the files are read only when the item
    // has disappeared. The condition asks by handle each time and leaves the item pointer alone,
    // which may no longer be valid.
    ASSERT_TRUE(PumpUntil([&] { return manager.GetItemByHandle(handle) == nullptr; }, 20));
    EXPECT_EQ(ReadFileBytes(folder / "dst\\a.txt"), "alpha");
    EXPECT_EQ(ReadFileBytes(folder / "dst\\sub\\b.txt"), "beta");
    EXPECT_EQ(settings.fileOperationsOptionsFileExists, feoAsk) << "starting never saves";
}

TEST_F(CopyMoveOptionsGui, AnOperationThatMustRunAtOnceRunsModallyWhateverWasChosenBefore)
{
    WriteFileBytes(folder / "a.txt", "alpha");
    // Stands for a queue left over from an earlier dialog; runAtOnce has to win over it, which the
    // ModalQueueId check at the end confirms.
    controls::CopyDialogQueue().Set(3);
    controls::TCopyMoveDialogRequest request;
    request.fileSource = TFileSystemFileSource::GetSharedInstance();
    request.optionsClass = TFileSystemCopyOperation::OptionsUIClass();
    request.target = folder / "out\\*.*";
    request.runAtOnce = true;
    request.createOperation = [&](const std::string&)
    {
        auto operation = MakeCopy(folder.Path(), {"a.txt"}, folder / "out");
        operation->RenameMask = "*.*";
        return operation;
    };
    // Starts as true so that a script step that never ran makes the test fail.
    bool buttonsShown = true;
    DialogScript script;
    script.Then(
        [&]
        {
            auto* form = OpenForm<TfrmCopyDlg>();
            if (form == nullptr)
                return false;
            buttonsShown = ::IsWindowVisible(form->btnAddToQueue->Handle()) ||
                           ::IsWindowVisible(form->btnCreateSpecialQueue->Handle()) ||
                           ::IsWindowVisible(form->btnOptions->Handle());
            form->cm_AddToQueue({"queueid=2"}); // does nothing
            PostClick(*form->btnOK);
            return true;
        });
    script.Start();
    TOperationsManager manager;
    controls::ShowCopyMoveDialog(request, manager);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(buttonsShown);
    EXPECT_EQ(TfrmCopyDlg::GetQueueId(), ModalQueueId);
    // Modal: done when the call returns.
    EXPECT_EQ(manager.GetOperationsCount(), 0);
    // Read without pumping messages first, unlike the queued copy: the modal call has finished the
    // file by now.
    EXPECT_EQ(ReadFileBytes(folder / "out\\a.txt"), "alpha");
}

} // namespace
} // namespace filesources
