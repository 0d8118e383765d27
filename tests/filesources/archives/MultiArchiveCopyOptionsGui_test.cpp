// The windows of an external-archiver source: the copy dialog's frame (the file-exists row from the
// setting, the three rows as the extract operation's options, nothing for packing) and the entry
// dialog that executing "properties" shows.
#include "ArchiveOperationRun.h"
#include "ArchiveTestPaths.h"
#include "TestArchiver.h"
#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "controls/DialogScript.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveCopyInOperation.h"
#include "filesources/archives/MultiArchiveCopyOperationOptions.h"
#include "filesources/archives/MultiArchiveCopyOutOperation.h"
#include "filesources/archives/PackInfoDlg.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <memory>

namespace filesources
{
namespace
{

// Builds the source straight from a TMultiArcItem, with no configuration file. The folder is
// declared first, so it is destroyed last, after the source whose archive lies in it.
class MultiArchiveCopyOptionsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        rtl::SetMainThread();
        InstallMultiArchiveCopyOptionsUI();
        // Set before a test builds its dialog, because the frame's starting row is read right
        // after construction.
        settings.fileOperationsOptionsFileExists = 1;
        controls::SetCopyMoveSettings(&settings);
        testing_support::WriteFileBytes(folder / "x.tza",
                                        testing_support::ReadFileBytes(archivestest::Fixture("implied.zip")));
        item.Archiver = testing_support::TestArchiverPath();
        item.Start = "^-----";
        item.End = "^-----";
        // Widths count here: 40 + 1 + 12 + 1 + 12 characters make 66, then a space, so the date
        // starts at offset 67 and a full row has 83 characters.
        item.Format = {std::string(40, 'n') + " " + std::string(12, 'z') + " " + std::string(12, 'p') +
                       " yyyy-tt-dd hh:mm"};
        item.List = "%P -dirslash l -- %AQ";
        item.Extract = "%P x -- %AQ @%LQU";
        item.Add = "%P a -- %AQ @%LQU";
        source = IFileSourceRef(new TMultiArchiveFileSource(holder, folder / "x.tza", item));
    }
    void TearDown() override
    {
        // The settings are a member of this fixture. The global pointer has to go before the
        // object does, or it would dangle after the test.
        controls::SetCopyMoveSettings(nullptr);
        GuiTestFixture::TearDown();
    }

    testing_support::TestFolder folder;
    IFileSourceRef holder{new archivestest::THolder};
    TMultiArcItem item;
    IFileSourceRef source;
    config::TMainSettings settings;
};

// Follows the option both ways: the setting picks the starting row, then each row is written to
// the extract operation. The packing operation gets the same frame and must come out unchanged.
TEST_F(MultiArchiveCopyOptionsGui, TheRowsSetTheExtractOptionAndNothingForPacking)
{
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCopyOutOperation(holder, *source->GetFiles("\\"), folder / "out\\");
    ASSERT_NE(operation->GetOptionsUIClass(), nullptr);
    controls::TfrmCopyDlg dialog(controls::TCopyMoveDlgType::Copy, source, operation->GetOptionsUIClass());
    // The cast gives null for a frame of another class, which the next line reports as a failure
    // instead of a crash further down.
    auto* frame = dynamic_cast<TMultiArchiveCopyOperationOptionsUI*>(dialog.OptionsFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->cmbFileExists->ItemIndex(), 2) << "the setting 1 is Skip";
    auto& extract = static_cast<TMultiArchiveCopyOutOperation&>(*operation);
    // Rows and option values do not run in step: row 1 gives 2 and row 2 gives 1. Passing the row
    // index straight through would fail on both. The setting 1 showing as row 2 above is the same
    // pairing read backwards.
    for (const auto& [row, option] : std::vector<std::pair<int, int32_t>>{{0, 0}, {1, 2}, {2, 1}})
    {
        frame->cmbFileExists->SetItemIndex(row);
        dialog.SetOperationOptions(*operation);
        EXPECT_EQ(extract.FileExistsOption, option) << frame->cmbFileExists->Items()[static_cast<size_t>(row)];
    }

    TFiles files(folder.Path());
    auto pack = source->CreateCopyInOperation(IFileSourceRef(TFileSystemFileSource::GetSharedInstance()), files, "\\");
    auto& packing = static_cast<TMultiArchiveCopyInOperation&>(*pack);
    // None of the three rows gives 4, so any write by the frame would show. Row 1, chosen next,
    // would turn it into 2.
    packing.FileExistsOption = 4;
    frame->cmbFileExists->SetItemIndex(1);
    frame->SetOperationOptions(*pack);
    EXPECT_EQ(packing.FileExistsOption, 4);
    EXPECT_EQ(packing.PackingFlags, 0);
}

TEST_F(MultiArchiveCopyOptionsGui, PropertiesShowTheEntryDialogAndEscapeAnswersTwo)
{
    SetShowPackInfo(&ShowPackInfoDlg);
    const std::unique_ptr<TFiles> root = source->GetFiles("\\");
    const TFile* entry = nullptr;
    // The pointer found here belongs to the root list, so that list has to outlive the creation of
    // the operation.
    for (const TFile* file : *root)
        if (file->GetName() == "a")
            entry = file;
    ASSERT_NE(entry, nullptr);
    auto operation = source->CreateExecuteOperation(*entry, "\\", "properties");
    controls::testing_support::DialogScript script;
    // The step answers false as long as the dialog is not open and sends Escape only once it is
    // there.
    script.Then(
        []
        {
            if (!controls::testing_support::OpenForm<TfrmPackInfoDlg>())
                return false;
            controls::testing_support::PostKey(VK_ESCAPE);
            return true;
        });
    // Started before Execute, because the dialog is closed from the script while Execute is still
    // running.
    script.Start();
    operation->Execute();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*operation).ExecuteResult, fseorNotRun);
    // The hook is global and is emptied again, so no later test opens this dialog.
    SetShowPackInfo({});
}

} // namespace
} // namespace filesources
