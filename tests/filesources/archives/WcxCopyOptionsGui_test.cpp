// The copy dialog's frame for packer-plug-in copies in a real dialog: the file-exists row from the
// setting, Configure and Encrypt by the plug-in's capabilities, and what the frame gives operations.
#include "ArchiveTestPaths.h"
#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "filesources/archives/WcxArchiveCopyOperationOptions.h"
#include "filesources/archives/WcxArchiveCopyOutOperation.h"
#include "filesources/archives/WcxModuleList.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <memory>

namespace filesources
{
namespace
{

using archivestest::ProgramFolder;

// The local side of each copy here: it is the holder the archive source is built with, the other
// source of an extraction and the first source of a packing.
class THolder : public TLocalFileSource
{
public:
    THolder()
        : TLocalFileSource("THolder")
    {
    }
};

// Packing as the frame sees it.
class TPackProbe : public TArchiveCopyInOperation
{
public:
    using TArchiveCopyInOperation::TArchiveCopyInOperation;
    const char* ClassName() const noexcept override { return "TPackProbe"; }

protected:
    // Left empty because the test looks at the options set on the operation and does not run it.
    void MainExecute() override {}
};

class WcxCopyOptionsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        rtl::SetMainThread();
        InstallWcxArchiveCopyOptionsUI();
        settings.fileOperationsOptionsFileExists = 1;
        controls::SetCopyMoveSettings(&settings);
        testing_support::WriteFileBytes(folder / "a.scr", "entry 1 0 1 0 0 0 0 a.txt\n");
    }
    void TearDown() override
    {
        // The dialog code was handed a pointer to this fixture's own settings member, so the
        // pointer is taken back before the fixture goes away.
        controls::SetCopyMoveSettings(nullptr);
        GuiTestFixture::TearDown();
    }
    // The capabilities come from the test and not from the library, so one library serves each
    // combination.
    IFileSourceRef Source(int32_t capabilities)
    {
        return IFileSourceRef(new TWcxArchiveFileSource(
            holder, folder / "a.scr", ProgramFolder() + "testplugins\\scripted_extract.wcx64", capabilities));
    }

    testing_support::TestFolder folder;
    IFileSourceRef holder{new THolder};
    config::TMainSettings settings;
};

TEST_F(WcxCopyOptionsGui, ExtractingOpensOnTheDefaultAnswerAndGivesItToTheOperation)
{
    const IFileSourceRef source = Source(wcx::kCapsOptions);
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCopyOutOperation(holder, *source->GetFiles("\\"), folder / "out\\");
    ASSERT_NE(operation->GetOptionsUIClass(), nullptr);
    controls::TfrmCopyDlg dialog(controls::TCopyMoveDlgType::Copy, source, operation->GetOptionsUIClass());
    auto* frame = dynamic_cast<TWcxArchiveCopyOperationOptionsUI*>(dialog.OptionsFrame());
    ASSERT_NE(frame, nullptr);
    // The rows do not stand in the order of the setting's numbers: the setting 1 is row 2, and row
    // 1 gives 2 further down.
    EXPECT_EQ(frame->cmbFileExists->ItemIndex(), 2) << "the setting 1 is Skip";
    EXPECT_TRUE(frame->btnConfig->Enabled());
    EXPECT_FALSE(frame->cbEncrypt->Visible());
    dialog.SetOperationOptions(*operation);
    EXPECT_EQ(static_cast<TWcxArchiveCopyOutOperation&>(*operation).FileExistsOption, 1);
    frame->cmbFileExists->SetItemIndex(1);
    // Applying the frame again to the same operation replaces the earlier answer, so 1 becomes 2.
    dialog.SetOperationOptions(*operation);
    EXPECT_EQ(static_cast<TWcxArchiveCopyOutOperation&>(*operation).FileExistsOption, 2);
}

TEST_F(WcxCopyOptionsGui, PackingShowsEncryptAndConfigureByTheCapabilitiesAndOnlyAddsTheFlag)
{
    struct Case
    {
        int32_t capabilities;
        bool configure;
        bool encrypt;
    };
    // No bit, then each bit alone, so that a control following the wrong bit shows up.
    for (const Case c :
         {Case{0, false, false}, Case{wcx::kCapsOptions, true, false}, Case{wcx::kCapsEncrypt, false, true}})
    {
        SCOPED_TRACE(c.capabilities);
        const IFileSourceRef source = Source(c.capabilities);
        TPackProbe pack(holder, source, std::make_unique<TFiles>(folder.Path()), "\\");
        pack.PackingFlags = wcx::kPackSavePaths;
        TWcxArchiveCopyInOperationOptionsUI frame(source);
        EXPECT_EQ(frame.btnConfig->Enabled(), c.configure);
        EXPECT_EQ(frame.cbEncrypt->Visible(), c.encrypt);
        // The box is ticked even where it is hidden. In the first two cases the tick must not
        // reach PackingFlags, which stays at kPackSavePaths.
        frame.cbEncrypt->SetChecked(true);
        frame.SetOperationOptions(pack);
        EXPECT_EQ(pack.PackingFlags, c.encrypt ? wcx::kPackSavePaths | wcx::kPackEncrypt : wcx::kPackSavePaths);
        // Now the operation already carries the flag and the box is clear. The frame may add the
        // bit but must not assign the whole value or clear the bit.
        pack.PackingFlags |= wcx::kPackEncrypt;
        frame.cbEncrypt->SetChecked(false);
        frame.SetOperationOptions(pack);
        EXPECT_NE(pack.PackingFlags & wcx::kPackEncrypt, 0) << "never taken away";
        // The combo box was not touched, so this 1 comes from the setting made in SetUp.
        EXPECT_EQ(pack.FileExistsOption, 1);
    }
}

} // namespace
} // namespace filesources
