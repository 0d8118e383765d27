// The files-views pages in the real window over the program's configuration: what they show for the
// stored values, their dependencies and what OK stores.
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/TextSettings.h"
#include "main/window/MainWindow.h"
#include "options/pages/OptionsFilesViews.h"
#include "options/pages/OptionsPageFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

// Each test writes values into the chain's settings, opens a page over them, compares the
// controls, changes some and reads the settings again after OK. The order matters: a page shows
// what was stored when it was opened, and an edit stays in its controls until OK. Pages visited in
// one window are stored together by a single OK. The Check helpers tick a control and confirm that
// it took; TearDown also closes a window that a test left open.
class OptionsFilesViewsGui : public OptionsPageFixture
{
protected:
    // Ticks as the control's own click does, with its change handler; the mouse is left to OK.
    static void Check(CheckBox& box)
    {
        box.SetChecked(true);
        // An ASSERT leaves only this helper, not the test that called it: the failure is recorded
        // and the test runs on.
        ASSERT_TRUE(box.Checked()) << box.Name();
    }
    static void Check(RadioButton& button)
    {
        button.SetChecked(true);
        ASSERT_TRUE(button.Checked()) << button.Name();
    }

    void TearDown() override
    {
        // Needed when a test ends without OK, as after an early assertion or with the second
        // window of the abbreviations test.
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        Settle();
        // These two are kept outside the fixture, so values left in them would carry over into the
        // next test.
        fileviews::SetFileViewSettings(nullptr);
        fileviews::SetFileViewObjects({});
        OptionsPageFixture::TearDown();
    }
};

TEST_F(OptionsFilesViewsGui, SortingListsMapTheStoredValues)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.filesViewsSortingNaturalSorting = true;
    chain.settings.filesViewsSortingSpecialSorting = true;
    chain.settings.filesViewsSortingUpdatedFilesPosition = 2;
    chain.settings.filesViewsSortingSortFolderMode = 2;
    TfrmOptions& window = Open("TfrmOptionsFilesViews");
    auto& page = PageOf<TfrmOptionsFilesViews>(window);
    EXPECT_EQ(page.cbSortMethod->Text(), "Natural with special characters sort");
    EXPECT_EQ(page.cbUpdatedFilesPosition->Text(), "don't change position");
    EXPECT_EQ(page.cbSortFolderMode->Text(), "sort like files");
    EXPECT_EQ(page.cbFileSizeFormat->Items().size(), 12u);
    EXPECT_EQ(page.cbFileSizeFormat->Items()[2], "K");
    // Index 1 stands for natural off and special on, so only the first of the two flags changes on
    // OK.
    page.cbSortMethod->SetItemIndex(1);
    // The index is not the stored number: entry 1 is written as 0, while a stored 2 shows as
    // "don't change position".
    page.cbUpdatedFilesPosition->SetItemIndex(1);
    Ok(window);
    EXPECT_FALSE(chain.settings.filesViewsSortingNaturalSorting);
    EXPECT_TRUE(chain.settings.filesViewsSortingSpecialSorting);
    EXPECT_EQ(chain.settings.filesViewsSortingUpdatedFilesPosition, 0) << "the same setting as for new files";
    EXPECT_EQ(chain.settings.filesViewsSortingSortFolderMode, 2);
}

TEST_F(OptionsFilesViewsGui, AbbreviationsShowInTheExamplesAndAreStoredAsTheProgramHoldsThem)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.fileSizeFormat = foundation::fsfPersonalizedKilo;
    chain.settings.fileSizeDigits = 1;
    chain.settings.headerSizeFormat = foundation::fsfPersonalizedMega;
    chain.settings.headerDigits = 2;
    // The stored unit carries its own leading blank; the page strips it for editing and puts it
    // back on OK.
    chain.settings.personalizedMega = " MB";
    const foundation::TextSettings before = foundation::g_textSettings;
    TfrmOptions& window = Open("TfrmOptionsFilesViews");
    auto& page = PageOf<TfrmOptionsFilesViews>(window);
    EXPECT_EQ(page.edMega->Text(), "MB") << "shown without the blank";
    // Both examples show one sample size: 1,304,566.235 in kilo divided by 1024 is 1,273.99 in
    // mega, at the two header digits.
    EXPECT_EQ(page.lblSizeExamples[1]->Caption(), "1,273.99 MB");
    page.edKilo->SetText("Ko");
    EXPECT_EQ(page.lblSizeExamples[0]->Caption(), "1,304,566.2 Ko");
    EXPECT_EQ(foundation::g_textSettings.unitTexts, before.unitTexts) << "examples change no setting";
    EXPECT_EQ(chain.settings.personalizedMega, " MB") << "nor does typing before OK";
    // From one digit to three: the .2 seen above was the rounded .235.
    page.speSizeDigits[0]->SetValue(3);
    EXPECT_EQ(page.lblSizeExamples[0]->Caption(), "1,304,566.235 Ko");
    page.edByte->SetText({});
    page.edMega->SetText({});
    Ok(window);
    EXPECT_EQ(chain.settings.personalizedKilo, " Ko");
    EXPECT_EQ(chain.settings.personalizedByte, "");
    EXPECT_EQ(chain.settings.personalizedMega, " ") << "an empty unit other than the byte keeps its blank";
    EXPECT_EQ(chain.settings.fileSizeDigits, 3);

    TfrmOptions& again = Open("TfrmOptionsFilesViews");
    auto& shown = PageOf<TfrmOptionsFilesViews>(again);
    // Replaces the units just stored, such as " Ko" and the empty byte, in the edits only; no OK
    // follows, so the settings keep them.
    shown.btnDefaultClick();
    EXPECT_EQ(shown.edByte->Text(), "B");
    EXPECT_EQ(shown.edKilo->Text(), "KB");
    EXPECT_EQ(shown.edTera->Text(), "TB");
}

TEST_F(OptionsFilesViewsGui, TheDateFormatShowsItsExampleAndAnUnusableOneIsNotStored)
{
    config::TConfigChain& chain = StartConfiguration();
    // Quoted text in a format is literal, so the word must turn up in the example whatever the
    // date.
    chain.settings.dateTimeFormat = "dd.mm.yyyy 'mine'";
    TfrmOptions& window = Open("TfrmOptionsFilesViews");
    auto& page = PageOf<TfrmOptionsFilesViews>(window);
    EXPECT_EQ(page.cbDateTimeFormat->Items().front(), "dd.mm.yyyy 'mine'") << "a format of its own comes first";
    EXPECT_EQ(page.cbDateTimeFormat->Items().size(), 9u);
    EXPECT_NE(page.lblDateTimeExample->Caption().find("mine"), std::string::npos);
    // A text set from outside sends no change, so the handler typing runs is called.
    page.cbDateTimeFormat->SetText("yyyy");
    page.cbDateTimeFormatChange();
    // The example depends on the date, so its length is checked and not its text: yyyy gives four
    // digits.
    EXPECT_EQ(page.lblDateTimeExample->Caption().size(), 4u);
    EXPECT_EQ(page.lblDateTimeExample->GetFont().GetColor(), kColorDefault);
    EXPECT_EQ(page.IncorrectFormatText(), "Incorrect format");
    Ok(window);
    EXPECT_EQ(chain.settings.dateTimeFormat, "yyyy");
}

TEST_F(OptionsFilesViewsGui, BriefColumnsSizeAndTheTwoColumnsBoxesThatExcludeEachOther)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.extendCellWidth = true;
    chain.settings.miscellaneousGridVertLine = false;
    TfrmOptions& window = Open("TfrmOptionsBriefView");
    auto& brief = PageOf<TfrmOptionsBriefView>(window);
    EXPECT_TRUE(brief.rbUseAutoSize->Checked());
    EXPECT_TRUE(brief.rbDirectly->Checked());
    Check(*brief.rbUseFixedCount);
    EXPECT_FALSE(brief.rbUseAutoSize->Checked());
    Check(*brief.rbAligned);
    EXPECT_FALSE(brief.rbDirectly->Checked());

    ClickPage(window, "TfrmOptionsColumnsView");
    // The page is there only some time after the click, so its editor has to be found before
    // PageOf fetches it.
    ASSERT_TRUE(Reaches([&] { return window.FindEditor(TfrmOptionsColumnsView::kClass) != nullptr; }));
    Settle();
    auto& columns = PageOf<TfrmOptionsColumnsView>(window);
    EXPECT_TRUE(columns.cbExtendCellWidth->Checked());
    // Ticking either box clears the other. Three ticks in turn end with the grid line on and the
    // wider cells off, the reverse of the stored start, so both settings must have been written.
    Check(*columns.cbGridVertLine);
    EXPECT_FALSE(columns.cbExtendCellWidth->Checked());
    Check(*columns.cbExtendCellWidth);
    EXPECT_FALSE(columns.cbGridVertLine->Checked());
    Check(*columns.cbGridVertLine);
    Ok(window);
    // Here 1 is the value of the fixed count, in spite of the setting's name.
    EXPECT_EQ(chain.settings.filesViewsBriefViewColumnsAutoSize, 1);
    EXPECT_TRUE(chain.settings.filesViewsBriefViewFileExtAligned);
    EXPECT_TRUE(chain.settings.miscellaneousGridVertLine);
    EXPECT_FALSE(chain.settings.extendCellWidth);
}

TEST_F(OptionsFilesViewsGui, TheExtraPageStoresItsBoxesAndPutsAttributesAtTheCaret)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.markDefaultWantedAttribute = "d-";
    TfrmOptions& window = Open("TfrmOptionsFilesViewsComplement");
    auto& page = PageOf<TfrmOptionsFilesViewsComplement>(window);
    EXPECT_TRUE(page.cbDirBrackets->Checked());
    EXPECT_FALSE(page.cbShowSystemFiles->Checked());
    // A caret at 0 does not insert in front: "d-" and " r+" give "d- r+". At 2, just behind "d-",
    // the next text lands in the middle.
    page.edtDefaultAttribute->SetSelection(0, 0);
    page.InsertAttributeText(" r+");
    EXPECT_EQ(page.edtDefaultAttribute->Text(), "d- r+") << "from the start: appended";
    page.edtDefaultAttribute->SetSelection(2, 0);
    page.InsertAttributeText(" h+");
    EXPECT_EQ(page.edtDefaultAttribute->Text(), "d- h+ r+");
    // This box and the next leave the states checked above, so the stored values show that OK
    // wrote them.
    page.cbDirBrackets->SetChecked(false);
    Check(*page.cbShowSystemFiles);
    Check(*page.chkMarkMaskShowAttribute);
    Ok(window);
    EXPECT_FALSE(chain.settings.miscellaneousDirBrackets);
    EXPECT_TRUE(chain.settings.showSystemFiles);
    EXPECT_TRUE(chain.settings.markShowWantedAttribute);
    EXPECT_EQ(chain.settings.markDefaultWantedAttribute, "d- h+ r+");
}

} // namespace
} // namespace options
