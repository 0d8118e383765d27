// The file panels' and file types' colour pages in the real options window over a main window whose
// panels read the same configuration: the two previews over the sample files, the dimmed inactive
// one, OK into the current theme and into the panels, the theme message, and the rules' order, template
// and deletion.
#include "filesources/FileSourceUtil.h"
// After the file sources, whose names the system headers would rename.
#include "config/WindowColor.h"
#include "filesources/FileFunctions.h"
#include "filesources/SampleForConfigFileSource.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/ColumnsGrid.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/Keyboard.h"
#include "main/window/MainWindow.h"
#include "options/pages/OptionsFilePanelsColors.h"
#include "options/pages/OptionsFileTypesColors.h"
#include "options/pages/OptionsPageFixture.h"
#include "platform/framework/Canvas.h"
#include "platform/json/Json.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

// Compares colours as they are painted: a file grid draws itself into a bitmap, and one pixel of a
// row is held against the colour that the page or the theme should have given it. StartPanels
// points the shared view settings, column sets and colour rules at the test's configuration and
// then makes the main window, so it comes before Open. The dark query picks the theme that the
// pages edit, 0 for light and 1 for dark. A page counts as changed when its computed signature
// differs from the last one kept.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// White at a brightness of 50: 255 * 50 / 100 is 127.5, cut to 127.
constexpr COLORREF kHalfWhite = RGB(127, 127, 127);

// Tests whose result hangs on light or dark set the dark query before StartPanels, so that panels
// and pages start in the same theme.
class OptionsPanelColorsGui : public OptionsPageFixture
{
protected:
    void TearDown() override
    {
        // The windows go first: their panels read the configuration through the pointers that the
        // calls below clear.
        OptionsPageFixture::TearDown();
        config::SetWindowColorDarkQuery({});
        fileviews::SetFileViewSettings(nullptr);
        fileviews::SetColumnSetEnvironment({});
        fileviews::SetFileViewObjects({});
    }

    // The panels read the same configuration and colour rules as the pages.
    mainwindow::TfrmMain& StartPanels(config::TConfigChain& chain)
    {
        filesources::FillFileFunctionList();
        // Addresses are handed over, not copies, so what OK writes into the chain is what the
        // panels read next.
        fileviews::SetFileViewSettings(&chain.settings);
        fileviews::SetColumnSetEnvironment({&chain.objects.colorThemes, {}, 96});
        fileviews::SetFileViewObjects(
            {&chain.objects.fileColors, &chain.objects.ignoreList, &chain.objects.colorThemes});
        // Made last, so that the panels find their settings, column sets and rules in place when
        // they are created.
        return StartProgramWindow(chain);
    }

    // The colour the grid paints near the right end of the extension cell of a file row, where no
    // text is: painted into a bitmap, so that the screen's size does not matter.
    static COLORREF RowPixel(fileviews::TColumnsFileView& view, int row)
    {
        fileviews::TDrawGridEx& grid = view.Grid();
        Bitmap bitmap(grid.ClientWidth(), grid.ClientHeight());
        // A colour that no test expects, so a spot the grid leaves unpainted cannot pass for a
        // right one.
        bitmap.Clear(Rgb(1, 2, 3));
        // The grid paints into the bitmap's own device context. GDI may hold drawing back in a
        // batch, hence the flush before the pixels are read directly from memory.
        grid.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bitmap.Dc()), PRF_CLIENT);
        ::GdiFlush();
        const Rect cell = grid.CellRect(1, row);
        // The cell may reach beyond the visible width, so the nearer edge counts: with a cell
        // ending at 300 in a grid 250 wide, x is 246.
        const int x = std::min(cell.right, grid.ClientWidth()) - 4;
        const int y = (cell.top + cell.bottom) / 2;
        // A row outside the bitmap gives CLR_INVALID, which equals no RGB value, so the comparison
        // fails instead of reading past the pixels.
        if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height())
            return CLR_INVALID;
        const uint32_t pixel = bitmap.Pixels()[y * bitmap.Width() + x];
        // The bitmap keeps red in bits 16 to 23, a COLORREF in the lowest byte, so the channels
        // are taken apart and put together again: 0xE06020 becomes 0x2060E0.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    static COLORREF CursorPixel(fileviews::TColumnsFileView& view) { return RowPixel(view, view.Grid().Row()); }
    // Takes the row below the cursor as a plain row, so there must be a file under the current
    // one.
    static COLORREF OtherRowPixel(fileviews::TColumnsFileView& view) { return RowPixel(view, view.Grid().Row() + 1); }

    // The names in the order of the view's list, so comparing two results compares the sorting as
    // well.
    static std::vector<std::string> Names(const fileviews::TFileView& view)
    {
        std::vector<std::string> names;
        for (const fileviews::TDisplayFile* file : view.Files().List())
            names.push_back(file->FSFile()->GetName());
        return names;
    }
};

TEST_F(OptionsPanelColorsGui, TheTwoPreviewsListTheSamplesTheInactiveOneDimmedAndFollowTheBoxes)
{
    config::TConfigChain& chain = StartConfiguration();
    config::SetWindowColorDarkQuery([] { return false; });
    config::TFilePanelColors& panel = chain.objects.colorThemes.Theme(0).FilePanel;
    // Both background colours are white, so it does not matter which of them the sampled row uses.
    panel.BackColor = panel.BackColor2 = 0xFFFFFF;
    // Colours here are 0xBBGGRR, so this is blue and is expected below as RGB(0, 0, 255).
    panel.CursorColor = 0xFF0000;
    chain.settings.colorsInactivePanelBrightness = 50;
    StartPanels(chain);
    TfrmOptions& window = Open("TfrmOptionsFilePanelsColors");
    auto& page = PageOf<TfrmOptionsFilePanelsColors>(window);
    ASSERT_NE(page.LeftPreview(), nullptr);
    fileviews::TColumnsFileView& left = *page.LeftPreview();
    fileviews::TColumnsFileView& right = *page.RightPreview();
    // The previews fill some time after the page opens; names and pixels mean nothing until both
    // have their files.
    ASSERT_TRUE(Reaches([&] { return left.Files().Count() > 10 && right.Files().Count() > 10; }));
    EXPECT_EQ(Names(left), Names(right));
    EXPECT_EQ(page.ComputeSignature(), page.LastSignature()) << "listing the samples is no change";
    EXPECT_NE(dynamic_cast<filesources::ISampleForConfigFileSource*>(left.GetFileSource().Get()), nullptr);
    EXPECT_EQ(page.tbInactivePanelBrightness->Position(), 50);
    EXPECT_TRUE(left.IsActive());
    EXPECT_FALSE(right.IsActive());
    EXPECT_EQ(left.GetColumnsClass()->Name, "JustForSetup");
    EXPECT_EQ(left.GetColumnsClass()->GetCount(), 3);
    Settle();
    EXPECT_EQ(OtherRowPixel(left), kWhite);
    EXPECT_EQ(OtherRowPixel(right), kHalfWhite) << "50 halves each channel of the inactive preview";
    EXPECT_EQ(CursorPixel(left), RGB(0, 0, 255));

    // A new cursor colour reaches both previews' sets and the active one's cursor row.
    page.cbCursorColor->SetSelected(0x00FF00);
    // Selecting a colour from code does not run the change handler, so the test calls it to bring
    // the colour into the previews.
    page.cbColorBoxChange();
    EXPECT_EQ(left.GetColumnsClass()->GetColumnCursorColor(0), 0x00FF00);
    // Column 2 is the last of the three, checked on the other preview: the colour goes to the
    // whole set and to both sides.
    EXPECT_EQ(right.GetColumnsClass()->GetColumnCursorColor(2), 0x00FF00);
    EXPECT_EQ(CursorPixel(left), RGB(0, 255, 0));

    // Entering the right preview makes it the active, undimmed one.
    // The focus moved in as a Tab or a click moves it: the screen of the test may not show the preview.
    right.Grid().SetFocus();
    ASSERT_TRUE(Reaches([&] { return right.IsActive() && !left.IsActive(); }));
    // The signature is computed from the controls, so the stored colour is put back for this one
    // comparison; otherwise the earlier edit would count as a change. The handler is not called,
    // and the previews stay green.
    page.cbCursorColor->SetSelected(static_cast<uint32_t>(panel.CursorColor));
    EXPECT_EQ(page.ComputeSignature(), page.LastSignature()) << "entering a preview is no change";
    page.cbCursorColor->SetSelected(0x00FF00);
    EXPECT_EQ(OtherRowPixel(right), kWhite);
    EXPECT_EQ(OtherRowPixel(left), kHalfWhite);
    EXPECT_EQ(CursorPixel(right), RGB(0, 255, 0));
    {
        // Enter, Shift+Enter and a double click in a preview open and run nothing: the made-up
        // names are network paths ("\\Ravlen\...").
        const fileviews::TFileViewServices savedServices = fileviews::FileViewServices();
        int run = 0;
        // A copy with one entry replaced: the other services work as before, and an attempt to run
        // something is only counted.
        fileviews::TFileViewServices services = savedServices;
        services.runExternalCommand = [&run](const std::string&, const std::string&, const std::string&)
        {
            ++run;
            return true;
        };
        fileviews::SetFileViewServices(services);
        uint16_t key = VK_RETURN;
        right.HandleKeyDown(key, foundation::ssShift);
        // The key is passed by reference and the handler may alter it, so it is set afresh for the
        // second press.
        key = VK_RETURN;
        right.HandleKeyDown(key, 0);
        right.OpenActiveFile();
        Settle();
        // Put back before the block ends, because the replacement refers to the local counter.
        fileviews::SetFileViewServices(savedServices);
        EXPECT_EQ(run, 0);
        // Still the sample source, so Enter has not led the preview into another folder either.
        EXPECT_NE(dynamic_cast<filesources::ISampleForConfigFileSource*>(right.GetFileSource().Get()), nullptr);
    }
    page.tbInactivePanelBrightness->SetPosition(100);
    page.tbInactivePanelBrightnessChange();
    EXPECT_EQ(OtherRowPixel(left), kWhite) << "at 100 the inactive preview is not dimmed";
}

TEST_F(OptionsPanelColorsGui, OkGivesThePanelsTheColourAndChangesOnlyTheCurrentTheme)
{
    config::TConfigChain& chain = StartConfiguration();
    bool dark = true;
    // The query reads the variable by reference; changing it later switches the theme for whoever
    // asks next.
    config::SetWindowColorDarkQuery([&dark] { return dark; });
    config::TColorThemes& themes = chain.objects.colorThemes;
    // A copy, because themes is the live object that OK writes to; it is what the light theme is
    // compared with at the end.
    const config::TColorTheme light = themes.Theme(0);
    mainwindow::TfrmMain& main = StartPanels(chain);
    auto& active = dynamic_cast<fileviews::TColumnsFileView&>(*main.ActiveFrame());
    ASSERT_TRUE(Reaches([&] { return active.Files().Count() > 0; }));
    TfrmOptions& window = Open("TfrmOptionsFilePanelsColors");
    auto& page = PageOf<TfrmOptionsFilePanelsColors>(window);
    EXPECT_EQ(static_cast<config::TColor>(page.cbCursorColor->Selected()), themes.Theme(1).FilePanel.CursorColor);

    // The theme switches while the page is open: the light colours, the edit dropped, no question.
    page.cbCursorColor->SetSelected(0x123456);
    // The variable alone changes nothing on the page. The message makes it reload, and since it is
    // sent and not posted, the checks can follow at once.
    dark = false;
    ::SendMessageW(window.Handle(), TfrmOptions::kThemeChangedMessage, 0, 0);
    EXPECT_EQ(static_cast<config::TColor>(page.cbCursorColor->Selected()), light.FilePanel.CursorColor);
    EXPECT_EQ(page.LeftPreview()->GetColumnsClass()->GetColumnCursorColor(0), light.FilePanel.CursorColor);
    EXPECT_EQ(page.ComputeSignature(), page.LastSignature());
    // Back to dark before the edits that count, so that OK writes them into theme 1.
    dark = true;
    ::SendMessageW(window.Handle(), TfrmOptions::kThemeChangedMessage, 0, 0);

    page.cbCursorColor->SetSelected(0x2060E0);
    page.cbColorBoxChange();
    page.cbPathActiveBack->SetSelected(0x00A000);
    page.cbPathColorChange();
    // The frame cursor is switched on only to see its two dependent boxes disabled, then off
    // again, which is why the stored setting is false after OK.
    page.cbbUseFrameCursor->SetChecked(true);
    page.cbbUseFrameCursorChange();
    EXPECT_FALSE(page.cbCursorText->IsEnabled());
    EXPECT_FALSE(page.cbUseCursorBorder->IsEnabled());
    page.cbbUseFrameCursor->SetChecked(false);
    page.cbbUseFrameCursorChange();
    Ok(window);
    EXPECT_EQ(themes.Theme(1).FilePanel.CursorColor, 0x2060E0);
    EXPECT_EQ(themes.Theme(1).Path.ActiveColor, 0x00A000);
    EXPECT_TRUE(themes.Theme(0) == light);
    EXPECT_FALSE(chain.settings.colorsUseFrameCursor);
    // In colors.json too: only the dark theme's values changed.
    config::TColorThemes written;
    // Read into a fresh object, so the comparison shows what reached the disk and not what is held
    // in memory.
    written.LoadFromJson(json::Parse(::testing_support::ReadFileBytes(ConfigFolder() + "colors.json")));
    EXPECT_TRUE(written.Theme(0) == light);
    EXPECT_EQ(written.Theme(1).FilePanel.CursorColor, 0x2060E0);
    // The main panel's cursor row in the new colour.
    ASSERT_TRUE(main.ActiveFrame() == &active);
    // 0x2060E0 is blue 0x20, green 0x60 and red 0xE0, so the painted pixel has them in reverse
    // order.
    EXPECT_EQ(CursorPixel(active), RGB(0xE0, 0x60, 0x20));
}

TEST_F(OptionsPanelColorsGui, TheResetShowsTheProgramsOwnLookWithoutSaving)
{
    config::TConfigChain& chain = StartConfiguration();
    // Both values differ from those the reset shows, false and 100, so each check below proves a
    // change.
    chain.settings.colorsUseFrameCursor = true;
    chain.settings.colorsInactivePanelBrightness = 40;
    StartPanels(chain);
    const config::TFilePanelColors stored = chain.objects.colorThemes.FilePanelColors();
    TfrmOptions& window = Open("TfrmOptionsFilePanelsColors");
    auto& page = PageOf<TfrmOptionsFilePanelsColors>(window);
    EXPECT_FALSE(page.cbCursorText->IsEnabled());
    Click(*page.btnResetToRVDefault);
    ASSERT_TRUE(Reaches([&] { return !page.cbbUseFrameCursor->Checked(); }));
    EXPECT_EQ(page.cbTextColor->Selected(), 0x80000008u);
    EXPECT_EQ(page.cbPathInactiveBack->Selected(), 0x8000000Fu);
    EXPECT_EQ(page.tbInactivePanelBrightness->Position(), 100);
    EXPECT_TRUE(page.cbCursorText->IsEnabled()) << "the frame-cursor dependency follows";
    EXPECT_TRUE(chain.objects.colorThemes.FilePanelColors() == stored) << "nothing saved";
    // The reset counts as an unsaved edit: the controls differ from what was loaded while the
    // configuration is as before.
    EXPECT_NE(page.ComputeSignature(), page.LastSignature());
}

std::unique_ptr<config::TMaskItem> Rule(const char* name, const char* masks, config::TColor color)
{
    auto rule = std::make_unique<config::TMaskItem>();
    rule->name = name;
    rule->SetMasks(masks, nullptr);
    // Both entries get the same colour, so a test need not care which of the two is read.
    rule->colors = {color, color};
    return rule;
}

TEST_F(OptionsPanelColorsGui, ADraggedRuleKeepsItsPlaceAfterOkAndColoursTheMatchingFile)
{
    config::TConfigChain& chain = StartConfiguration();
    config::SetWindowColorDarkQuery([] { return false; });
    chain.objects.fileColors.Clear();
    // The first matching rule wins. "*" also matches a.txt, so the file is blue until the "*.txt"
    // rule stands above it, and red after that.
    chain.objects.fileColors.Add(Rule("Any", "*", 0xFF0000));
    chain.objects.fileColors.Add(Rule("Text", "*.txt", 0x0000FF));
    const std::string folder = m_root / "files\\";
    ::CreateDirectoryW(::testing_support::Wide(folder).c_str(), nullptr);
    ::testing_support::WriteFileBytes(folder + "a.txt", "x");
    mainwindow::TfrmMain& main = StartPanels(chain);
    fileviews::TFileView& panel = *main.ActiveFrame();
    panel.SetCurrentPath(folder);
    // Gives no colour while a.txt is not listed yet, so the lambda can be polled during loading.
    const auto textColor = [&panel]
    {
        for (const fileviews::TDisplayFile* file : panel.Files().List())
            if (file->FSFile()->GetName() == "a.txt")
                return file->TextColor;
        return framework::kColorNone;
    };
    ASSERT_TRUE(Reaches([&] { return textColor() == 0xFF0000; }));

    TfrmOptions& window = Open("TfrmOptionsFileTypesColors");
    auto& page = PageOf<TfrmOptionsFileTypesColors>(window);
    ListBox& list = *page.lbCategories;
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"Any", "Text"}));
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(page.edtCategoryName->Text(), "Any");
    const uint32_t loaded = page.LastSignature();
    list.SetItemIndex(1);
    page.lbCategoriesSelectionChange();
    EXPECT_EQ(page.edtCategoryMask->Text(), "*.txt");
    EXPECT_EQ(page.ComputeSignature(), loaded) << "selecting is no change";
    // The selected rule is the one moved. The point lies in the top row of the list, so "Text"
    // goes from index 1 to 0 and stays selected.
    page.lbCategoriesDragDrop({4, 2});
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"Text", "Any"}));
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(page.edtCategoryName->Text(), "Text");
    EXPECT_NE(page.ComputeSignature(), loaded);
    Ok(window);
    ASSERT_EQ(chain.objects.fileColors.Count(), 2u);
    EXPECT_EQ(chain.objects.fileColors.GetItem(0)->name, "Text");
    // The panel recolours its files some time after OK, so the new colour is waited for.
    EXPECT_TRUE(Reaches([&] { return textColor() == 0x0000FF; })) << std::hex << textColor();
}

TEST_F(OptionsPanelColorsGui, ATemplateEmptiesTheAttributesAndDeletingTheLastRuleEmptiesTheEditors)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.objects.fileColors.Clear();
    // Two rules with empty patterns: recolouring the first is a change.
    chain.objects.fileColors.Add(Rule("", "", 0x000080));
    chain.objects.fileColors.Add(Rule("", "", 0x000080));
    StartPanels(chain);
    TfrmOptions& window = Open("TfrmOptionsFileTypesColors");
    auto& first = PageOf<TfrmOptionsFileTypesColors>(window);
    first.cbCategoryColor->SetSelected(0x008000);
    first.cbCategoryColorChange();
    EXPECT_NE(first.ComputeSignature(), first.LastSignature());
    {
        // Closing by the title bar asks whether to save the page; No keeps the stored rules.
        const BoxAnswerer boxes([](const std::string& text) { return text.find("File types") != std::string::npos; },
                                filesources::msmbNo);
        ::PostMessageW(window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        // The close command was posted, so the test can wait here while the question is shown and
        // answered. The answerer lives until the end of the block and covers that time.
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        EXPECT_EQ(boxes.Answered(), 1);
        EXPECT_EQ(chain.objects.fileColors.GetItem(0)->colors[0], 0x000080);
    }
    // The first window is gone and its page with it, so both references are fetched anew.
    TfrmOptions& reopened = Open("TfrmOptionsFileTypesColors");
    auto& page = PageOf<TfrmOptionsFileTypesColors>(reopened);

    page.edtCategoryMask->SetText("*.doc");
    page.edtCategoryAttr->SetText("r*");
    // Typing in the editors goes straight into the page's own copy of the selected rule, before
    // any OK.
    EXPECT_EQ(page.Rules()[0]->Attributes(), "r*");
    std::string asked;
    // Stands in for the question: it receives the mask now in the editor, replaces it and returns
    // true for accepted.
    page.askMask = [&asked](std::string& mask)
    {
        asked = mask;
        mask = ">Documents";
        return true;
    };
    Click(*page.btnSearchTemplate);
    ASSERT_TRUE(Reaches([&] { return page.edtCategoryMask->Text() == ">Documents"; }));
    EXPECT_EQ(asked, "*.doc");
    // A mask that names a template, here with a leading ">", leaves no room for attributes of its
    // own: they are emptied in editor and rule, and both editors are locked.
    EXPECT_EQ(page.edtCategoryAttr->Text(), "");
    EXPECT_EQ(page.Rules()[0]->Attributes(), "");
    EXPECT_EQ(page.Rules()[0]->Masks(), ">Documents");
    EXPECT_FALSE(page.edtCategoryAttr->IsEnabled());
    EXPECT_FALSE(page.edtCategoryMask->IsEnabled());
    page.askMask = [](std::string& mask)
    {
        mask = "*.odt";
        return true;
    };
    // A plain mask as the answer unlocks both editors again.
    page.btnSearchTemplateClick();
    EXPECT_TRUE(page.edtCategoryAttr->IsEnabled());
    EXPECT_TRUE(page.edtCategoryMask->IsEnabled());

    for (int i = 0; i < 2; ++i)
    {
        Click(*page.btnDeleteCategory);
        // Each deletion is awaited before the next click: one rule is left after the first round,
        // none after the second.
        ASSERT_TRUE(Reaches([&] { return page.Rules().size() == static_cast<size_t>(1 - i); }));
    }
    EXPECT_EQ(page.lbCategories->ItemIndex(), -1);
    EXPECT_EQ(page.edtCategoryName->Text(), "");
    EXPECT_EQ(page.edtCategoryMask->Text(), "");
    EXPECT_FALSE(page.edtCategoryName->IsEnabled());
    EXPECT_FALSE(page.btnDeleteCategory->IsEnabled());
    EXPECT_FALSE(page.cbCategoryColor->IsEnabled());
    // Adding has to work from the empty list too, and it fills the editors with the new rule's
    // name and its catch-all mask.
    Click(*page.btnAddCategory);
    ASSERT_TRUE(Reaches([&] { return page.Rules().size() == 1; }));
    EXPECT_EQ(page.edtCategoryName->Text(), "New");
    EXPECT_EQ(page.edtCategoryMask->Text(), "*");
    Ok(reopened);
    ASSERT_EQ(chain.objects.fileColors.Count(), 1u);
    EXPECT_EQ(chain.objects.fileColors.GetItem(0)->name, "New");
}

} // namespace
} // namespace options
