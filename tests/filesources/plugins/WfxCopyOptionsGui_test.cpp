// The copy dialog's frame for plug-in transfers in a real dialog: background transfers by the
// plug-in's flags and the dialog's queue buttons, the file-exists choice and the time bit.
#include "MirrorWfxFixture.h"
#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "filesources/plugins/WfxPluginCopyOptions.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "filesources/plugins/WfxPluginTransfer.h"
#include "platform/framework/GuiTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace filesources
{
namespace
{

// Builds the real copy and move dialog around operations of the mirror plug-in and checks both
// directions: what the options frame shows at the start, and what SetOperationOptions writes from
// it into the operation. Each test picks the plug-in's background behaviour through the settings
// text it gives to Open. The default choices come from a settings object that SetUp hands over by
// pointer, so it has to be in place before a dialog is built. The queue id is static in the dialog
// class and outlives a single dialog.
class WfxCopyOptionsGui
    : public framework::testing_support::GuiTestFixture
    , public wfxtest::TMirrorPlugin
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        rtl::SetMainThread();
        InstallWfxCopyMoveOptionsUI();
        // A value whose row in the combo has a different number, so a mix-up of option and row
        // shows.
        settings.fileOperationsOptionsFileExists = 1;
        settings.fileOperationsOptionsCopyTime = true;
        controls::SetCopyMoveSettings(&settings);
    }
    void TearDown() override
    {
        // The pointer leads to a member of this fixture and must be withdrawn before the fixture
        // is destroyed.
        controls::SetCopyMoveSettings(nullptr);
        GuiTestFixture::TearDown();
    }
    // Installs the plug-in with its settings first, then opens it by root name. The file written
    // between the two gives the operations something to list.
    IWfxPluginFileSourceRef Open(const std::string& settingsText)
    {
        Install("mirror", settingsText);
        testing_support::WriteFileBytes(root + "\\a.txt", "a");
        return TWfxPluginFileSource::CreateByRootName(rootName);
    }

    config::TMainSettings settings;
};

TEST_F(WfxCopyOptionsGui, ADownloadThePluginAlwaysRunsInTheBackgroundShowsNoChoiceAndTakesNoConnection)
{
    const IWfxPluginFileSourceRef source = Open("BackgroundFlags=1\r\n");
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCopyOutOperation(nullptr, *source->GetFiles("\\"), folder.Path());
    ASSERT_NE(operation->GetOptionsUIClass(), nullptr);
    controls::TfrmCopyDlg dialog(controls::TCopyMoveDlgType::Copy, plugin, operation->GetOptionsUIClass());
    // The cast also proves that the dialog built the plug-in's own frame from the class the
    // operation named.
    auto* frame = dynamic_cast<TWfxPluginCopyMoveOperationOptionsUI*>(dialog.OptionsFrame());
    ASSERT_NE(frame, nullptr);
    // Hidden but checked: there is nothing to choose, yet the transfer is still marked for the
    // background.
    EXPECT_FALSE(frame->cbWorkInBackground->Visible());
    EXPECT_TRUE(frame->cbWorkInBackground->Checked());
    EXPECT_TRUE(frame->cbCopyTime->Visible()) << "the target is local";
    EXPECT_EQ(frame->cmbFileExists->ItemIndex(), 2) << "the setting 1 is Skip";
    dialog.SetOperationOptions(*operation);
    auto& copy = static_cast<TWfxPluginCopyOutOperation&>(*operation);
    EXPECT_TRUE(copy.InBackground());
    EXPECT_EQ(copy.StatusOperation(), wfx::kStatusOpGetMultiThread);
    // Row 2 is turned back into option 1, the value the settings started with.
    EXPECT_EQ(copy.FileExistsOption, 1);
    EXPECT_NE(copy.CopyPropertyFlags & cpfAllTimes, 0u);
}

TEST_F(WfxCopyOptionsGui, AskingPluginsLetTheUserChooseAndTheDialogQueues)
{
    // Compared with the 1 of the test above, 5 adds the value 4. The box is now shown and starts
    // unchecked.
    const IWfxPluginFileSourceRef source = Open("BackgroundFlags=5\r\n");
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCopyOutOperation(nullptr, *source->GetFiles("\\"), folder.Path());
    controls::TfrmCopyDlg dialog(controls::TCopyMoveDlgType::Copy, plugin, operation->GetOptionsUIClass());
    auto* frame = dynamic_cast<TWfxPluginCopyMoveOperationOptionsUI*>(dialog.OptionsFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->cbWorkInBackground->Visible());
    EXPECT_FALSE(frame->cbWorkInBackground->Checked());
    // False comes last on purpose: the box stays off, and the checks below expect an operation
    // that is not in the background.
    for (const bool background : {true, false})
    {
        frame->cbWorkInBackground->SetChecked(background);
        // Runs the change handler directly. The checks read what it leaves: queue id 1 and both
        // queue buttons for true, -1 and no buttons for false.
        frame->cbWorkInBackgroundChange();
        EXPECT_EQ(controls::TfrmCopyDlg::GetQueueId(), background ? 1 : -1);
        EXPECT_EQ(dialog.btnAddToQueue->Visible(), background);
        EXPECT_EQ(dialog.btnCreateSpecialQueue->Visible(), background);
    }
    // The combo's rows Ask, Overwrite, Skip are the options 0, 2, 1.
    const int32_t options[] = {0, 2, 1};
    for (int row = 0; row < 3; ++row)
    {
        frame->cmbFileExists->SetItemIndex(row);
        // Times are on, off and on again over the three rows. As the same operation is used
        // throughout, the flag has to be cleared as well as set.
        frame->cbCopyTime->SetChecked(row != 1);
        dialog.SetOperationOptions(*operation);
        auto& copy = static_cast<TWfxPluginCopyOutOperation&>(*operation);
        EXPECT_EQ(copy.FileExistsOption, options[row]) << row;
        EXPECT_EQ((copy.CopyPropertyFlags & cpfAllTimes) != 0, row != 1) << row;
        EXPECT_FALSE(copy.InBackground());
    }
    // Puts the static queue id back so that later dialogs do not start with one from here.
    controls::TfrmCopyDlg::SetQueueId(-1);
}

TEST_F(WfxCopyOptionsGui, TheMoveFrameOffersNoBackgroundAndSetsTheFileExistsChoice)
{
    // Even with 7, which includes the values of the other tests, the move frame hides the
    // background box.
    const IWfxPluginFileSourceRef source = Open("BackgroundFlags=7\r\n");
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    // The target is a path inside the plug-in, not a local folder as in the copy tests.
    std::unique_ptr<TFileSourceOperation> operation = source->CreateMoveOperation(*source->GetFiles("\\"), "\\t\\");
    controls::TfrmCopyDlg dialog(controls::TCopyMoveDlgType::Move, plugin, operation->GetOptionsUIClass());
    auto* frame = dynamic_cast<TWfxPluginCopyMoveOperationOptionsUI*>(dialog.OptionsFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->cbWorkInBackground->Visible());
    frame->cmbFileExists->SetItemIndex(1);
    dialog.SetOperationOptions(*operation);
    // Row 1 is Overwrite, which is option 2.
    EXPECT_EQ(static_cast<TWfxPluginMoveOperation&>(*operation).FileExistsOption, 2);
}

} // namespace
} // namespace filesources
