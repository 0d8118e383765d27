// The calculate and verify dialog of the checksum operation: its boxes, the extension that follows
// the algorithm, the stored values, and the algorithm a typed checksum's length picks.
#include "controls/CheckSumCalcForm.h"
#include "controls/DialogScript.h"
#include "controls/QueueChoice.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace framework;
using namespace testing_support;
using digests::THashAlgorithm;

// The dialog's settings live in the map stored, which the tests fill beforehand and inspect
// afterwards. Each test gets a new fixture object and so begins with an empty map, which means
// default settings.
class CheckSumCalcGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        // Loading hands out a copy of the map and saving replaces it whole. Both callbacks hold a
        // pointer to this fixture, so they mustn't stay installed after it is gone.
        SetCheckSumCalcStorage([this] { return stored; },
                               [this](const TCheckSumCalcValues& values) { stored = values; });
    }
    void TearDown() override
    {
        // Drops the callbacks that point into this fixture before it is destroyed.
        SetCheckSumCalcStorage({}, {});
        ButtonFormQueue().Set(1);
        framework::testing_support::GuiTestFixture::TearDown();
    }
    // Runs `act` once the dialog is up; `act` closes it.
    static void WhenShown(std::function<void(TfrmCheckSumCalc&)> act)
    {
        // The script object is gone when this function returns, which is before the caller opens
        // the dialog. The step therefore holds its own copy of act, and anything act captures by
        // reference must last until the dialog closes.
        DialogScript script;
        script.Then(
            [act]
            {
                TfrmCheckSumCalc* form = OpenForm<TfrmCheckSumCalc>();
                if (!form)
                    return false;
                act(*form);
                return true;
            });
        script.Start();
    }
    static std::string RadioName(const TfrmCheckSumCalc& form)
    {
        const int index = form.rgHashAlgorithm->ItemIndex();
        // The index is -1 while the algorithm is chosen in the combo box instead; that gives an
        // empty name and never reaches the cast.
        return index < 0 ? std::string() : form.rgHashAlgorithm->Items()[static_cast<size_t>(index)];
    }

    TCheckSumCalcValues stored;
};

TEST_F(CheckSumCalcGui, TheSeparateBoxesExcludeEachOtherAndDisableOpenAfter)
{
    TfrmCheckSumCalc form(true);
    form.ProposedName = "C:\\data\\photos";
    // The name ends in a bare dot, and LoadSettings puts the extension of the chosen algorithm
    // behind it. With nothing stored that is blake3.
    form.edtSaveTo->SetText("C:\\data\\photos.");
    form.LoadSettings();
    EXPECT_EQ(form.edtSaveTo->Text(), "C:\\data\\photos.blake3");
    EXPECT_TRUE(form.cbOpenAfterJobIsComplete->Enabled());

    form.cbSeparateFile->SetChecked(true);
    // One name can't serve several checksum files, so the file part becomes "*" while folder and
    // extension stay: "photos.blake3" turns into "*.blake3".
    EXPECT_EQ(form.edtSaveTo->Text(), "C:\\data\\*.blake3");
    EXPECT_FALSE(form.cbOpenAfterJobIsComplete->Enabled());
    form.cbSeparateFolder->SetChecked(true);
    EXPECT_FALSE(form.cbSeparateFile->Checked());
    EXPECT_EQ(form.edtSaveTo->Text(), "C:\\data\\*.blake3");
    EXPECT_FALSE(form.cbOpenAfterJobIsComplete->Enabled());
    form.cbSeparateFile->SetChecked(true);
    EXPECT_FALSE(form.cbSeparateFolder->Checked());
    // Now both boxes are off, so the full name returns and opening the result is possible again.
    form.cbSeparateFile->SetChecked(false);
    EXPECT_EQ(form.edtSaveTo->Text(), "C:\\data\\photos.blake3");
    EXPECT_TRUE(form.cbOpenAfterJobIsComplete->Enabled());
}

TEST_F(CheckSumCalcGui, TheExtensionFollowsTheAlgorithmInTheGroupAndTheComboBox)
{
    TfrmCheckSumCalc form(true);
    form.ProposedName = "C:\\x\\list";
    form.edtSaveTo->SetText("C:\\x\\list.");
    // Connects the combo box to the form's handler by hand, before LoadSettings, so that later
    // changes in the box reach it.
    form.cmbHashAlgorithm->onChange = [&form](ComboBox&) { form.cmbHashAlgorithmChange(); };
    form.LoadSettings();
    EXPECT_EQ(RadioName(form), "blake3") << "blake3 without a stored Hash_Type";
    EXPECT_FALSE(form.cmbHashAlgorithm->Enabled());

    form.SelectHashAlgorithm(THashAlgorithm::HASH_SHA1);
    // The extension isn't always the algorithm's name: SHA1 gives "sha", and sha3_384 below gives
    // "sha3" without its width.
    EXPECT_EQ(form.edtSaveTo->Text(), "C:\\x\\list.sha");
    form.SelectHashAlgorithm(THashAlgorithm::HASH_SHA3_384);
    EXPECT_EQ(form.edtSaveTo->Text(), "C:\\x\\list.sha3");
    // MD5 isn't in the group, so choosing it ticks the box, enables the combo box and leaves the
    // group without a selection.
    form.SelectHashAlgorithm(THashAlgorithm::HASH_MD5);
    EXPECT_TRUE(form.cbHashAlgorithm->Checked());
    EXPECT_TRUE(form.cmbHashAlgorithm->Enabled());
    EXPECT_EQ(form.rgHashAlgorithm->ItemIndex(), -1);
    EXPECT_EQ(form.edtSaveTo->Text(), "C:\\x\\list.md5");
    EXPECT_EQ(form.HashAlgorithm(), THashAlgorithm::HASH_MD5);
    // Unticking comes back to the group's last item.
    form.cbHashAlgorithm->SetChecked(false);
    // sha3_384 was the group's selection before MD5 took over.
    EXPECT_EQ(RadioName(form), "sha3_384");
    EXPECT_EQ(form.edtSaveTo->Text(), "C:\\x\\list.sha3");
    EXPECT_FALSE(form.cmbHashAlgorithm->Enabled());

    // The group reads row by row as the order says; the combo box holds the rest, HAVAL only to verify.
    std::vector<std::string> rows;
    // The items are stored column by column, four to a column, so the item at row r and column c
    // has index c * 4 + r. Row 1, column 2 is item 9, "sha3_256", which is the sixth name in the
    // expected list.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            rows.push_back(form.rgHashAlgorithm->Items()[static_cast<size_t>(column * 4 + row)]);
    EXPECT_EQ(rows, (std::vector<std::string>{"sfv", "sha2_224", "sha3_224", "blake3", "sha2_256", "sha3_256",
                                              "xxh3_128", "sha2_384", "sha3_384", "sha1_160", "sha2_512", "sha3_512"}));
    EXPECT_EQ(form.cmbHashAlgorithm->Items(),
              (std::vector<std::string>{"blake2s", "blake2sp", "blake2b", "blake2bp", "checksum32", "crc32", "md4",
                                        "md5", "ripemd128", "ripemd160", "tiger"}));
    TfrmCheckSumCalc verify(false);
    // The eleven names above plus "haval", which sits between "crc32" and "md4" and shifts the
    // later indexes by one.
    EXPECT_EQ(verify.cmbHashAlgorithm->Items().size(), 12u);
    EXPECT_EQ(verify.cmbHashAlgorithm->Items()[6], "haval");
}

TEST_F(CheckSumCalcGui, StoredValuesComeBackAndOkStoresTheChoice)
{
    // All values are kept as text. "1" for Hash_FileFormat selects the Unix line breaks and "0"
    // the Windows ones.
    stored = {{"Hash_Type", "sha2_512"},
              {"Hash_FileFormat", "1"},
              {"cbSeparateFolder.Checked", "1"},
              {"cbSeparateFile.Checked", "0"},
              {"cbOpenAfterJobIsComplete.Checked", "0"}};
    ButtonFormQueue().Set(3);
    WhenShown(
        [this](TfrmCheckSumCalc& form)
        {
            EXPECT_EQ(RadioName(form), "sha2_512");
            EXPECT_TRUE(form.rbUnix->Checked());
            EXPECT_TRUE(form.cbSeparateFolder->Checked());
            EXPECT_FALSE(form.cbOpenAfterJobIsComplete->Enabled());
            // The single name shows until a box is changed.
            EXPECT_EQ(form.edtSaveTo->Text(), "C:\\work\\list.sha512");
            form.SelectHashAlgorithm(THashAlgorithm::HASH_SFV);
            form.rbWindows->SetChecked(true);
            PostClick(*form.btnAddToQueue);
        });
    // The name goes in without an extension and comes back with one. ShowCalcCheckSum blocks until
    // the dialog closes, so WhenShown has to be called first.
    TCalcCheckSumChoice choice;
    choice.fileName = "C:\\work\\list";
    ASSERT_TRUE(ShowCalcCheckSum(choice));
    // Changing the algorithm swaps just the ending, "list.sha512" to "list.sfv". The name doesn't
    // become "*" although the folder box is ticked, because no box was changed.
    EXPECT_EQ(choice.fileName, "C:\\work\\list.sfv");
    EXPECT_FALSE(choice.separateFile);
    EXPECT_TRUE(choice.separateFolder);
    EXPECT_FALSE(choice.openAfter);
    EXPECT_EQ(choice.algorithm, THashAlgorithm::HASH_SFV);
    EXPECT_EQ(choice.lineBreakStyle, rtl::TextLineBreakStyle::CRLF);
    EXPECT_EQ(choice.queueIdentifier, 3);
    EXPECT_EQ(stored["Hash_Type"], "sfv");
    EXPECT_EQ(stored["Hash_FileFormat"], "0");
    EXPECT_EQ(stored["cbSeparateFolder.Checked"], "1");

    // Cancel stores the boxes but not the values.
    WhenShown(
        [](TfrmCheckSumCalc& form)
        {
            form.cbSeparateFolder->SetChecked(false);
            form.SelectHashAlgorithm(THashAlgorithm::HASH_TIGER);
            PostClick(*form.btnCancel);
        });
    // The first run left "list.sfv" in here, so the name is set again.
    choice.fileName = "C:\\work\\list";
    EXPECT_FALSE(ShowCalcCheckSum(choice));
    // Still the value from the first run; the tiger choice was dropped, while the unticked box
    // below was saved.
    EXPECT_EQ(stored["Hash_Type"], "sfv");
    EXPECT_EQ(stored["cbSeparateFolder.Checked"], "0");
}

TEST_F(CheckSumCalcGui, VerifyGuessesTheAlgorithmFromTheDigitsAndRefusesAnEmptyChecksum)
{
    struct TCase
    {
        size_t digits;
        THashAlgorithm expected;
    };
    // Each hex digit holds four bits, so 64 digits mean 256 bits. Length alone is ambiguous, as 32
    // digits would also fit md4 and 40 would fit ripemd160; these rows fix which algorithm wins.
    for (const TCase c :
         {TCase{8, THashAlgorithm::HASH_SFV}, TCase{32, THashAlgorithm::HASH_MD5}, TCase{40, THashAlgorithm::HASH_SHA1},
          TCase{56, THashAlgorithm::HASH_SHA224}, TCase{64, THashAlgorithm::HASH_SHA256}})
    {
        WhenShown(
            [c](TfrmCheckSumCalc& form)
            {
                EXPECT_FALSE(form.cbSeparateFile->Visible());
                EXPECT_FALSE(form.rbUnix->Visible());
                EXPECT_EQ(form.Caption(), "Verify checksum");
                EXPECT_EQ(form.lblSaveTo->Caption(), "Enter checksum and select algorithm:");
                // Blanks and other characters are no digits.
                std::string text;
                // Puts a blank before every eighth digit except the first: 32 digits become four
                // groups and 35 characters. The returned checksum must have 32 again, so the
                // blanks have to be removed.
                for (size_t i = 0; i < c.digits; ++i)
                    text += (i % 8 == 0 && i > 0 ? " " : "") + std::string(1, "0123456789abcdef"[i % 16]);
                form.edtSaveTo->SetText(text);
                PostClick(*form.btnOK);
            });
        std::string checksum;
        // Neither tiger nor the queue number -5 is an expected result, so the checks pass only if
        // the call writes both.
        THashAlgorithm algorithm = THashAlgorithm::HASH_TIGER;
        int32_t queue = -5;
        ASSERT_TRUE(ShowVerifyCheckSum(checksum, algorithm, queue)) << c.digits;
        EXPECT_EQ(checksum.size(), c.digits);
        EXPECT_EQ(algorithm, c.expected) << c.digits;
        EXPECT_EQ(queue, 0) << "OK starts at once";
    }
    // "xyz -" has no hex digit in it, so it counts as empty just like "", and OK doesn't lead to
    // an accepted result.
    for (const char* typed : {"", "xyz -"})
    {
        WhenShown(
            [typed](TfrmCheckSumCalc& form)
            {
                form.edtSaveTo->SetText(typed);
                PostClick(*form.btnOK);
            });
        std::string checksum;
        THashAlgorithm algorithm = THashAlgorithm::HASH_TIGER;
        int32_t queue = 0;
        EXPECT_FALSE(ShowVerifyCheckSum(checksum, algorithm, queue)) << typed;
    }
    // The saving callback from SetUp was installed throughout, so a map that is still empty shows
    // that none of these dialogs saved a value.
    EXPECT_TRUE(stored.empty()) << "verify mode keeps no state";
}

} // namespace
} // namespace controls
