// The file-search and multi-rename pages in the real window: the default template, the text-search
// buttons, the rename log's enabling and its view button.
#include "controls/MsgForm.h"
#include "foundation/LocalClock.h"
#include "foundation/PathVariables.h"
#include "options/pages/OptionsPageFixture.h"
#include "options/pages/OptionsToolPages.h"
#include "tools/search/SearchTemplate.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

class OptionsToolPagesGui : public OptionsPageFixture
{
protected:
    void TearDown() override
    {
        // The templates are shared by the whole process, so they are emptied before the base class
        // takes its own part down.
        search::SearchTemplates().Clear();
        OptionsPageFixture::TearDown();
    }

    // Builds a template that has nothing but a name, which is all the page's list needs, and hands
    // its ownership to the shared list.
    static void AddTemplate(const std::string& name)
    {
        auto added = std::make_unique<search::TSearchTemplate>();
        added->SetTemplateName(name);
        search::SearchTemplates().Add(std::move(added));
    }
};

TEST_F(OptionsToolPagesGui, ADeletedDefaultTemplateShowsNoneAndIsStoredEmpty)
{
    search::SearchTemplates().Clear();
    AddTemplate("Pictures");
    AddTemplate("Old logs");
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.fileOperationsSearchDefaultTemplate = "Deleted meanwhile";
    chain.settings.fileOperationsUseMmapInSearch = false;
    chain.settings.fileOperationsNewSearchClearFiltersAction = 2;
    {
        TfrmOptions& window = Open("TfrmOptionsFileSearch");
        auto& page = PageOf<TfrmOptionsFileSearch>(window);
        EXPECT_EQ(page.cbSearchDefaultTemplate->Items(), (std::vector<std::string>{"<none>", "Pictures", "Old logs"}));
        EXPECT_EQ(page.cbSearchDefaultTemplate->ItemIndex(), 0);
        EXPECT_TRUE(page.rbUseStreamInSearch->Checked());
        EXPECT_FALSE(page.rbUseMmapInSearch->Checked());
        EXPECT_EQ(page.cbNewSearchFilters->Text(), "Prompt");
        Ok(window);
    }
    EXPECT_EQ(chain.settings.fileOperationsSearchDefaultTemplate, "");
    EXPECT_FALSE(chain.settings.fileOperationsUseMmapInSearch);

    TfrmOptions& window = Open("TfrmOptionsFileSearch");
    auto& page = PageOf<TfrmOptionsFileSearch>(window);
    page.cbSearchDefaultTemplate->SetItemIndex(2);
    page.rbUseMmapInSearch->SetChecked(true);
    EXPECT_FALSE(page.rbUseStreamInSearch->Checked());
    // Saved while the window stays open: the list was filled when the page was made.
    AddTemplate("Later");
    Ok(window);
    // The index is resolved against the names the page was filled with, so a template added in the
    // meantime cannot shift the choice.
    EXPECT_EQ(chain.settings.fileOperationsSearchDefaultTemplate, "Old logs");
    EXPECT_TRUE(chain.settings.fileOperationsUseMmapInSearch);
    EXPECT_EQ(PageOf<TfrmOptionsFileSearch>(Open("TfrmOptionsFileSearch")).cbSearchDefaultTemplate->Items().size(), 4u);
}

TEST_F(OptionsToolPagesGui, TheRenameLogFileIsUsableOnlyForOneFileAndItsViewNamesTodaysFolder)
{
    config::TConfigChain& chain = StartConfiguration();
    // 0 selects the log per preset, which leaves the file name, its two buttons and the daily
    // folder box without a purpose.
    chain.settings.fileOperationsMultiRenameMulRenSaveRenamingLog = 0;
    chain.settings.fileOperationsMultiRenameMultRenDailyIndividualDirLog = true;
    chain.settings.fileOperationsMultiRenameMulRenLogFilename = ConfigFolder() + "rename.log";
    std::vector<std::string> viewed;
    // The current environment is copied and only its viewer replaced, so the other services stay
    // as they were. It is set before the window opens.
    TOptionsEnvironment environment = OptionsEnvironment();
    environment.viewFile = [&viewed](const std::string& name) { viewed.push_back(name); };
    SetOptionsEnvironment(std::move(environment));

    TfrmOptions& window = Open("TfrmOptionsMultiRename");
    auto& page = PageOf<TfrmOptionsMultiRename>(window);
    EXPECT_EQ(page.rgLaunchBehavior->Items().size(), 3u);
    EXPECT_TRUE(page.rbRenamingLogPerPreset->Checked());
    // The list's type is spelled out because the pointers have different control types, from which
    // no common element type could be deduced.
    for (Control* control :
         std::initializer_list<Control*>{page.fneMulRenLogFilename, page.btnMulRenLogFilenameView,
                                         page.btnMulRenLogFilenameRelative, page.ckbDailyIndividualDirMultRenLog})
        EXPECT_FALSE(control->IsEnabled()) << control->Name();
    EXPECT_TRUE(page.ckbFilenameWithFullPathInLog->IsEnabled());
    // The file name box is made up of an edit and a button with windows of their own, so the
    // native state of each is checked, not only that of the outer control.
    EXPECT_FALSE(::IsWindowEnabled(page.fneMulRenLogFilename->Field().Handle())) << "the edit greys with its box";
    EXPECT_FALSE(::IsWindowEnabled(page.fneMulRenLogFilename->ButtonPart().Handle()));
    page.rbRenamingLogAppendSameFile->SetChecked(true);
    EXPECT_TRUE(page.fneMulRenLogFilename->IsEnabled());
    EXPECT_TRUE(::IsWindowEnabled(page.fneMulRenLogFilename->Field().Handle()));
    EXPECT_TRUE(page.btnMulRenLogFilenameView->IsEnabled());
    EXPECT_TRUE(page.ckbDailyIndividualDirMultRenLog->IsEnabled());
    EXPECT_FALSE(page.rbRenamingLogPerPreset->Checked());

    // No log written today: the error names today's folder.
    const rtl::DecodedDateTime today = rtl::DecodeDateTime(foundation::LocalNow());
    // The daily option puts a dated folder between the log's directory and its file name, so
    // "rename.log" is expected inside today's folder.
    const std::string folder =
        ConfigFolder() + foundation::FormatVariableDate(today.year, today.month, today.day) + "\\";
    std::string shown;
    {
        // The inner block ends the answerer's life after the first click, so it cannot answer a
        // box that the second click should not show.
        const BoxAnswerer box(
            [&shown](const std::string& text)
            {
                shown = text;
                return true;
            },
            filesources::msmbOK);
        page.btnMulRenLogFilenameViewClick();
        EXPECT_EQ(box.Answered(), 1);
    }
    EXPECT_EQ(shown, "File \"" + folder + "rename.log\" not found.");
    EXPECT_TRUE(viewed.empty());

    ::CreateDirectoryW(::testing_support::Wide(folder).c_str(), nullptr);
    ::testing_support::WriteFileBytes(folder + "rename.log", "renamed\r\n");
    // With the file now present, the same click must pass its full dated path to the viewer,
    // exactly once.
    page.btnMulRenLogFilenameViewClick();
    EXPECT_EQ(viewed, (std::vector<std::string>{folder + "rename.log"}));
    Ok(window);
    // Choosing the single appended file is stored as 1, where the test began with 0.
    EXPECT_EQ(chain.settings.fileOperationsMultiRenameMulRenSaveRenamingLog, 1);
}

} // namespace
} // namespace options
