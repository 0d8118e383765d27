#include "platform/framework/GuiTestFixture.h"
#include "tools/search/FindDlg.h"
#include "tools/search/SearchRecordText.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace search
{
namespace
{

using FindDlgGuiTest = framework::testing_support::GuiTestFixture;

// A click as the user makes it: the box toggles and its handler runs.
void Toggle(framework::CheckBox& box)
{
    box.Click();
}

TEST_F(FindDlgGuiTest, ControlsFollowTheRulesAndRoundTripARecord)
{
    TfrmFindDlg window;
    window.Show();
    EXPECT_FALSE(window.cmbFindText->Enabled());
    Toggle(*window.cbFindText);
    EXPECT_TRUE(window.cmbFindText->Enabled());
    EXPECT_TRUE(window.cbCaseSens->Enabled());
    Toggle(*window.chkHex);
    EXPECT_FALSE(window.cbCaseSens->Enabled());
    EXPECT_TRUE(window.cbCaseSens->Checked());
    EXPECT_FALSE(window.btnEncoding->Enabled());
    Toggle(*window.chkHex);
    EXPECT_TRUE(window.cbCaseSens->Enabled());
    EXPECT_FALSE(window.cbCaseSens->Checked());

    // Typing into a spin edit checks its box.
    window.seFileSizeFrom->SetValue(12);
    EXPECT_TRUE(window.cbFileSizeFrom->Checked());
    EXPECT_TRUE(window.cmbFileSizeUnit->Enabled());

    TSearchTemplateRec record;
    record.StartPath = "C:\\one;D:\\two";
    record.FilesMasks = "*.txt;*.md";
    record.ExcludeFiles = "~*";
    record.SearchDepth = 2;
    record.AttributesPattern = "d-a+";
    record.IsDateFrom = true;
    record.IsTimeFrom = true;
    record.DateTimeFrom = rtl::EncodeDate(2024, 5, 17) + rtl::EncodeTime(8, 30, 0, 0);
    record.IsTimeTo = true;
    record.DateTimeTo = rtl::EncodeTime(17, 0, 0, 0);
    record.IsNotOlderThan = true;
    record.NotOlderThan = 3;
    record.NotOlderThanUnit = 5;
    record.IsFileSizeTo = true;
    record.FileSizeTo = 400;
    record.FileSizeUnit = 2;
    record.IsFindText = true;
    record.FindText = "needle";
    record.CaseSensitive = true;
    record.TextEncoding = "ANSI|UTF-16LE";
    record.Duplicates = true;
    record.DuplicateName = true;
    window.LoadSearchRecord(record);
    EXPECT_EQ(window.pgcSearch->ActivePageIndex(), fpAdvanced);
    EXPECT_FALSE(window.cmbEncoding->Enabled());
    EXPECT_TRUE(window.ZVDateTo->ReadOnly());
    EXPECT_FALSE(window.ZVDateFrom->ReadOnly());
    TSearchTemplateRec filled;
    window.FillSearchRecord(filled, true);
    EXPECT_EQ(SearchRecordText(filled), SearchRecordText(record));
    EXPECT_EQ(filled, record);
}

TEST_F(FindDlgGuiTest, EncodingChooserMarksOrKeepsTheMarks)
{
    TfrmFindDlg window;
    window.Show();
    Toggle(*window.cbFindText);
    // Cancel: the window's marks stay.
    window.chooseEncoding = [](std::vector<TEncodingEntry>& encodings)
    {
        for (TEncodingEntry& entry : encodings)
            entry.marked = true;
        return false;
    };
    window.btnEncodingClick();
    EXPECT_EQ(window.Criteria().cmbEncoding.count, 1);
    // OK with every mark cleared: the window marks "Default".
    window.chooseEncoding = [](std::vector<TEncodingEntry>& encodings)
    {
        TfrmChooseEncoding dialog(encodings);
        for (framework::CheckBox* box : dialog.boxes)
            if (box->Checked())
                box->Click();
        encodings = dialog.Chosen();
        for (const TEncodingEntry& entry : encodings)
            EXPECT_FALSE(entry.marked);
        return true;
    };
    window.btnEncodingClick();
    TSearchTemplateRec record;
    window.FillSearchRecord(record, false);
    EXPECT_EQ(record.TextEncoding, "Default");
    // Two marked: the combo is disabled and shows the first entry.
    window.chooseEncoding = [](std::vector<TEncodingEntry>& encodings)
    {
        TfrmChooseEncoding dialog(encodings);
        dialog.boxes[0]->Click();
        dialog.boxes[2]->Click();
        dialog.boxes[4]->Click();
        encodings = dialog.Chosen();
        return true;
    };
    window.btnEncodingClick();
    EXPECT_FALSE(window.cmbEncoding->Enabled());
    EXPECT_EQ(window.cmbEncoding->ItemIndex(), 0);
    window.FillSearchRecord(record, false);
    EXPECT_EQ(record.TextEncoding, window.cmbEncoding->Items()[2] + "|" + window.cmbEncoding->Items()[4]);
}

TEST_F(FindDlgGuiTest, AttributeEditorSpellsItsBoxesAndTheWindowPlacesThePattern)
{
    TfrmAttributesEdit editor;
    editor.Show();
    std::string taken = "unset";
    editor.onOk = [&taken](const std::string& pattern) { taken = pattern; };
    editor.cbHidden->SetState(framework::CheckState::Checked);
    editor.UpdateText();
    editor.Reset();
    editor.btnOk->Click();
    EXPECT_EQ(taken, "");

    TfrmAttributesEdit second;
    second.Show();
    second.Reset();
    second.cbDirectory->SetState(framework::CheckState::Checked);
    second.cbArchive->SetState(framework::CheckState::Checked);
    second.cbHidden->SetState(framework::CheckState::Unchecked);
    EXPECT_EQ(second.GetTextAttrs(), "d+a+h-");

    TfrmFindDlg window;
    window.Show();
    window.editAttributes = [](std::string& pattern)
    {
        pattern = "s+";
        return true;
    };
    window.edtAttrib->SetText("d-r+");
    window.edtAttrib->SetSelection(2, 0);
    window.btnAddAttributeClick();
    EXPECT_EQ(window.edtAttrib->Text(), "d-s+r+");
    window.edtAttrib->SetSelection(0, 0);
    window.btnAddAttributeClick();
    EXPECT_EQ(window.edtAttrib->Text(), "d-s+r+s+");
}

TEST_F(FindDlgGuiTest, ArchiveWithoutTextSearchDisablesTheTextBox)
{
    TfrmFindDlg window;
    window.SetupForFileSource(true, 0, "C:\\pack.zip");
    window.Show();
    EXPECT_FALSE(window.cbFindText->Enabled());
    EXPECT_FALSE(window.cmbFindPathStart->Enabled());
    EXPECT_FALSE(window.cbOpenedTabs->Visible());
    EXPECT_EQ(window.cmbFindPathStart->Text(), "C:\\pack.zip");
    EXPECT_TRUE(window.cbFindInArchive->Checked());
    EXPECT_FALSE(window.cbUsePlugin->Enabled());
}

} // namespace
} // namespace search

namespace search
{
namespace
{

TEST_F(FindDlgGuiTest, HistoriesFillTheCombosAndTakeEachSearch)
{
    config::THistories histories;
    histories[config::HistoryKind::FileMask] = {{"*.old", 0}};
    histories[config::HistoryKind::SearchText] = {{"earlier", 0}};
    config::THistories* saved = SearchHistories();
    SetSearchHistories(&histories);
    {
        TfrmFindDlg window;
        window.Show();
        window.LoadHistory();
        EXPECT_EQ(window.cmbFindFileMask->Items(), (std::vector<std::string>{"*.old"}));
        window.cmbFindFileMask->SetText("*.cpp");
        window.cbFindText->Click();
        window.cbCaseSens->Click();
        window.cmbFindText->SetText("needle");
        window.SaveHistory();
        EXPECT_EQ(histories[config::HistoryKind::FileMask], (config::THistoryList{{"*.cpp", 0}, {"*.old", 0}}));
        EXPECT_EQ(histories[config::HistoryKind::SearchText], (config::THistoryList{{"needle", 1}, {"earlier", 0}}));
        EXPECT_TRUE(histories[config::HistoryKind::ReplaceText].empty());
        EXPECT_FALSE(FirstTextSearch());

        // After a text search, clearing the filter brings the newest text back; the mask is emptied.
        window.cmbFindText->SetText("typed");
        window.ClearFilter(true);
        EXPECT_EQ(window.cmbFindText->Text(), "needle");
        EXPECT_EQ(window.cmbFindFileMask->Text(), "");
    }
    SetSearchHistories(saved);
}

} // namespace
} // namespace search
