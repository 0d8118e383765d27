// The archive entry dialog: which rows an entry fills, the ratio, the buttons a source allows, and
// the answer each way of closing gives.
#include "FolderArchive.h"
#include "controls/DialogScript.h"
#include "controls/LUXCDEdit.h"
#include "filesources/archives/PackInfoDlg.h"
#include "foundation/TextSettings.h"
#include "platform/framework/GuiTestFixture.h"

#include <gtest/gtest.h>

#undef CreateFile

namespace archivestest
{
namespace
{

using namespace controls::testing_support;

// Builds the entry "\docs\report.txt". The packed size and the time get a value even when their
// valid flag is false, so a row that stays hidden does so because of the flag and not because the
// value is missing.
std::unique_ptr<TFile> Entry(bool directory, int64_t size, int64_t packed, bool packedValid, bool timeValid)
{
    std::unique_ptr<TFile> file = TArchiveFileSource::CreateFile("\\docs\\");
    file->SetName("report.txt");
    file->SetAttributes(directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE);
    file->GetSizeProperty()->SetValue(size);
    file->GetCompressedSizeProperty()->SetValue(packed);
    // Set after the value, so that the flag the caller asked for is the one that stands.
    file->GetCompressedSizeProperty()->SetIsValid(packedValid);
    file->GetModificationTimeProperty()->SetValue(45000.5);
    file->GetModificationTimeProperty()->SetIsValid(timeValid);
    return file;
}

class PackInfoDlgGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // The script is shared state that outlives a test: the closing test leaves only fsoList
        // and fsoTestArchive in it, which would disable the buttons for a test that runs after it.
        FolderArchiveScript() = {};
        // The archive has no parent source, and "a.zip" is just a path in the test's folder; no
        // such file is written here.
        m_archive = IFileSourceRef(new TFolderArchive(IFileSourceRef(), m_folder.Path() + "a.zip"));
    }

    // Shows the dialog for `file`, reads it once it is up, then lets `close` end it.
    TFileSourceExecuteOperationResult Show(const TFile& file, const std::function<void(TfrmPackInfoDlg&)>& read,
                                           const std::function<void(TfrmPackInfoDlg&)>& close)
    {
        DialogScript script;
        // The step captures by reference, which holds because ShowPackInfoDlg returns only after
        // the dialog has closed, while `read` and `close` are still alive.
        script.Then(
            [&]
            {
                TfrmPackInfoDlg* dialog = OpenForm<TfrmPackInfoDlg>();
                // False means that the form isn't up yet, so neither callback has run.
                if (dialog == nullptr)
                    return false;
                read(*dialog);
                close(*dialog);
                return true;
            });
        // Must come before ShowPackInfoDlg: that call blocks until the dialog is closed, and only
        // the script closes it.
        script.Start();
        const TFileSourceExecuteOperationResult result = ShowPackInfoDlg(m_archive, file);
        // Without this check a dialog that ended before the step ran would skip the expectations
        // in `read` unnoticed.
        EXPECT_TRUE(script.Finished());
        return result;
    }

    IFileSourceRef m_archive;

private:
    ::testing_support::TestFolder m_folder;
};

// Shows one dialog for each case and compares the visible rows. The ratio is the saved share of
// the size: 250 of 1000 gives 75%, and 150 of 100 gives -50%. With size 1 and packed size
// INT64_MAX the true figure doesn't fit 64 bits, and the expected text is the smallest int64_t
// value.
TEST_F(PackInfoDlgGui, RowsFollowTheValuesTheEntryHas)
{
    const struct
    {
        const char* what;
        bool directory;
        int64_t size, packed;
        bool packedValid, timeValid;
        // These don't simply repeat the valid flags. A folder hides both sizes although its packed
        // size is valid, and an empty file shows both sizes but no ratio, since there is nothing
        // to divide by.
        bool sizeShown, packedShown, ratioShown, timeShown;
        // Compared only when ratioShown is true, so "" in the other rows is a filler.
        const char* ratio;
    } cases[] = {
        {"a file packed to a quarter", false, 1000, 250, true, true, true, true, true, true, "75%"},
        {"a folder", true, 0, 0, true, true, false, false, false, true, ""},
        {"no packed size", false, 1000, 0, false, true, true, false, false, true, ""},
        {"an empty file", false, 0, 0, true, false, true, true, false, false, ""},
        {"a packer that grew it", false, 100, 150, true, true, true, true, true, true, "-50%"},
        {"a plug-in that lies", false, 1, INT64_MAX, true, true, true, true, true, true, "-9223372036854775808%"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TFile> file = Entry(c.directory, c.size, c.packed, c.packedValid, c.timeValid);
        Show(
            *file,
            [&](TfrmPackInfoDlg& dialog)
            {
                EXPECT_EQ(dialog.edtPackedFile->Lines().front(), "\\docs\\report.txt");
                EXPECT_EQ(dialog.lblPackedPacker->Lines().front(), "folder");
                EXPECT_EQ(dialog.lblPackedOrgSize->IsVisible(), c.sizeShown);
                EXPECT_EQ(dialog.lblOrgSize->IsVisible(), c.sizeShown);
                EXPECT_EQ(dialog.lblPackedPackedSize->IsVisible(), c.packedShown);
                EXPECT_EQ(dialog.lblPackedCompression->IsVisible(), c.ratioShown);
                EXPECT_EQ(dialog.lblCompression->IsVisible(), c.ratioShown);
                // The same in every case, because Entry never sets a method.
                EXPECT_FALSE(dialog.lblPackedMethod->IsVisible());
                EXPECT_EQ(dialog.lblPackedDate->IsVisible(), c.timeShown);
                EXPECT_EQ(dialog.lblTime->IsVisible(), c.timeShown);
                EXPECT_TRUE(dialog.lblPackedAttr->IsVisible());
                if (c.ratioShown)
                {
                    EXPECT_EQ(dialog.lblPackedCompression->Lines().front(), c.ratio);
                }
                // Of the sizes used, 1000 is the one long enough to need a thousand separator. The
                // separator is read from the settings, so the test doesn't depend on the locale.
                if (c.sizeShown && c.size == 1000)
                {
                    EXPECT_EQ(dialog.lblPackedOrgSize->Lines().front(),
                              "1" + foundation::g_textSettings.thousandSeparator + "000");
                }
            },
            [](TfrmPackInfoDlg& dialog) { PostClick(*dialog.btnClose); });
    }
}

TEST_F(PackInfoDlgGui, EachWayOfClosingGivesItsAnswerAndASourceWithoutCopyOutOffersNoUnpacking)
{
    const std::unique_ptr<TFile> file = Entry(false, 1000, 250, true, true);
    // Takes a pointer to member and not a button, because each Show opens a new dialog and the
    // button has to be looked up in that one. The inner lambda copies the pointer, since the
    // parameter is gone once `click` returns.
    const auto click = [](framework::Button* TfrmPackInfoDlg::*button)
    { return [button](TfrmPackInfoDlg& dialog) { PostClick(*(dialog.*button)); }; };
    const auto nothing = [](TfrmPackInfoDlg&) {};
    EXPECT_EQ(Show(*file, nothing, click(&TfrmPackInfoDlg::btnUnpackAndExec)), fseorCopyOutAndRun);
    EXPECT_EQ(Show(*file, nothing, click(&TfrmPackInfoDlg::btnUnpackAllAndExec)), fseorCopyOutAllAndRun);
    EXPECT_EQ(Show(*file, nothing, [](TfrmPackInfoDlg&) { PostKey(VK_ESCAPE); }), fseorNotRun);

    // Copy-out alone still unpacks the entry; without listing the whole archive can't be.
    FolderArchiveScript().operations = {fsoCopyOut};
    // Both start as the opposite of what is expected below, so the test fails if the reading
    // callback never runs.
    bool one = false, all = true;
    Show(
        *file,
        [&](TfrmPackInfoDlg& dialog)
        {
            one = dialog.btnUnpackAndExec->Enabled();
            all = dialog.btnUnpackAllAndExec->Enabled();
        },
        [](TfrmPackInfoDlg&) { PostKey(VK_ESCAPE); });
    EXPECT_TRUE(one);
    EXPECT_FALSE(all);
    // Listing without copy-out: now the single entry can't be unpacked either, so both buttons
    // must be disabled.
    FolderArchiveScript().operations = {fsoList, fsoTestArchive};
    one = all = true;
    Show(
        *file,
        [&](TfrmPackInfoDlg& dialog)
        {
            one = dialog.btnUnpackAndExec->Enabled();
            all = dialog.btnUnpackAllAndExec->Enabled();
        },
        [](TfrmPackInfoDlg&) { PostKey(VK_ESCAPE); });
    EXPECT_FALSE(one);
    EXPECT_FALSE(all);
}

} // namespace
} // namespace archivestest
