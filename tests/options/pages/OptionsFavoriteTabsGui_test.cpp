// The favourite-tabs and folder-tabs pages in the real options window over a real main window and
// configuration: the command opens the page at the last loaded set, renaming, what counts as a change,
// legacy ".tab" imports, Save writing "favoritetabs.xml" and the main menu at once, the extra page's
// box showing the restore group, and "Tabs/Options" bits kept through an OK.
#include "config/ConfigFiles.h"
#include "config/DirectoryHotlist.h"
#include "main/window/MainWindow.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsFavoriteTabs.h"
#include "options/pages/OptionsTabs.h"
#include "options/pages/TreeTestSupport.h"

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
using config::TFavoriteTabs;
using mainwindow::TfrmMain;

// Runs the favourite tabs pages against one shared list: the main window is given the
// configuration's list, a command opens the options window, and the tests compare the page's tree
// with that list. Dialogs are answered through replaceable hooks, which are reset around each test
// because they outlive it. The main window is made on first use, so settings that matter at
// opening are changed before the page is asked for. Page handlers are often called directly, while
// closing and OK go through posted messages and must be waited for.
std::vector<std::string> EntryNames(const config::TFavoriteTabsList& list)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < list.Count(); ++i)
        names.push_back(list.GetFavoriteTabs(i).name);
    return names;
}

// Every test starts with the three sets alpha, beta and gamma, in that order, which the expected
// lists below build on.
class OptionsFavoriteTabsGui : public OptionsWindowFixture
{
protected:
    void SetUp() override
    {
        // The base and the configuration come first, since the sets are added to the chain's list.
        OptionsWindowFixture::SetUp();
        StartConfiguration();
        FavoriteTabsPageDialogs() = {};
        for (const char* name : {"alpha", "beta", "gamma"})
        {
            auto entry = std::make_unique<TFavoriteTabs>();
            entry->name = name;
            m_chain->objects.favoriteTabs.Add(std::move(entry));
        }
    }
    void TearDown() override
    {
        // A test that failed half way can leave the options window open, so it is destroyed before
        // the list it edits loses its host.
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        Settle();
        // Cuts the list's link to the main window before the base tears the rest down.
        m_chain->objects.favoriteTabs.SetHost(nullptr);
        FavoriteTabsPageDialogs() = {};
        OptionsWindowFixture::TearDown();
    }

    TfrmMain& Main()
    {
        if (m_main == nullptr)
        {
            // The list goes into the environment while the window is being made, but the host
            // belongs to the finished window and can be set only afterwards.
            m_main = &MakeWindow([this](mainwindow::TMainWindowEnvironment& environment)
                                 { environment.favoriteTabs = &m_chain->objects.favoriteTabs; });
            m_chain->objects.favoriteTabs.SetHost(&m_main->FavoriteTabsHost());
        }
        return *m_main;
    }

    TfrmOptionsFavoriteTabs& OpenPage()
    {
        Main().CommandTable().ExecuteCommand("cm_ConfigFavoriteTabs", {});
        // Waits until the window is visible, not merely created, before the page is looked up.
        EXPECT_TRUE(Reaches([] { return GetOptionsForm() && ::IsWindowVisible(GetOptionsForm()->Handle()); }));
        Settle();
        return PageOf<TfrmOptionsFavoriteTabs>(*GetOptionsForm());
    }

    void Ok()
    {
        controls::testing_support::PostClick(*GetOptionsForm()->btnOK);
        // The form is gone only once the posted click has been handled. A failed ASSERT here
        // leaves this helper, not the calling test.
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }

    // A legacy tab file of one folder per side.
    std::string TabFile(const std::string& name)
    {
        const std::string path = m_root / (name + ".tab");
        ::testing_support::WriteFileBytes(path,
                                          "<?xml version=\"1.0\"?><Velmora><Tabs><OpenedTabs><Left><Tab><Path>C:\\"
                                          "</Path></Tab></Left><Right><Tab><Path>C:\\</Path></Tab></Right>"
                                          "</OpenedTabs></Tabs></Velmora>");
        return path;
    }

    TfrmMain* m_main = nullptr;
};

TEST_F(OptionsFavoriteTabsGui, TheCommandOpensAtTheLastLoadedSetAndBlanksOnlyKeepTheName)
{
    config::TFavoriteTabsList& global = m_chain->objects.favoriteTabs;
    // The id of the second set is marked as last loaded, so the page has to open with "beta"
    // selected and not the first entry.
    global.SetLastLoadedUniqueId(global.GetFavoriteTabs(1).uniqueId);
    auto& page = OpenPage();
    ASSERT_NE(page.tvFavoriteTabs->Selected(), nullptr);
    EXPECT_EQ(page.tvFavoriteTabs->Selected()->Text(), "beta");

    std::vector<std::string> asked;
    FavoriteTabsPageDialogs().inputQuery = [&asked](const std::string& caption, const std::string&, std::string& value)
    {
        asked.push_back(caption);
        // Three blanks trim to nothing, and an empty name leaves the old one in place although the
        // box was confirmed.
        value = "   ";
        return true;
    };
    page.btnRenameClick();
    EXPECT_EQ(asked, std::vector<std::string>{"Rename Favorite Tabs"});
    EXPECT_EQ(page.tvFavoriteTabs->Selected()->Text(), "beta");
    FavoriteTabsPageDialogs().inputQuery = [](const std::string&, const std::string&, std::string& value)
    {
        // Outer blanks are cut off, so "  renamed " becomes "renamed".
        value = "  renamed ";
        return true;
    };
    page.btnRenameClick();
    EXPECT_EQ(page.tvFavoriteTabs->Selected()->Text(), "renamed");
}

TEST_F(OptionsFavoriteTabsGui, OnlySaveDirHistoryIsNoChangeForTheCloseQuestionYetOkSavesIt)
{
    OptionsSettings().favoriteTabsUseRestoreExtraOptions = true;
    auto& page = OpenPage();
    EXPECT_TRUE(page.gpSavedTabsRestorationAction->Visible());
    EXPECT_EQ(page.tvFavoriteTabs->Selected()->Text(), "alpha");
    page.cbSaveDirHistory->SetItemIndex(1);
    // The change handler is called by hand after the index is set, as a user's choice would do it.
    page.cbSaveDirHistory->onChange(*page.cbSaveDirHistory);
    // The title bar's close: no question comes, and nothing is saved.
    ::PostMessageW(GetOptionsForm()->Handle(), WM_CLOSE, 0, 0);
    // No answerer for message boxes is set up here, so a question would hold the window open and
    // this wait would fail.
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
    Settle();
    EXPECT_FALSE(m_chain->objects.favoriteTabs.GetFavoriteTabs(0).saveDirHistory);

    auto& again = OpenPage();
    again.cbSaveDirHistory->SetItemIndex(1);
    again.cbSaveDirHistory->onChange(*again.cbSaveDirHistory);
    // The same change as before, but OK stores it even though the close question does not count
    // it.
    Ok();
    EXPECT_TRUE(m_chain->objects.favoriteTabs.GetFavoriteTabs(0).saveDirHistory);
}

TEST_F(OptionsFavoriteTabsGui, SaveWritesTheFileAtOnce)
{
    auto& page = OpenPage();
    page.tvFavoriteTabs->SetSelected(&NodeNamed(page.tvFavoriteTabs->Items(), "gamma"));
    page.miDeleteSelectedEntryClick(1);
    page.tvFavoriteTabs->SetSelected(&NodeNamed(page.tvFavoriteTabs->Items(), "alpha"));
    // This tag inserts a separator after the selected entry. With gamma deleted, alpha, beta
    // becomes alpha, separator, beta.
    page.miInsertAddFavoriteTabsClick(33);
    Ok();
    EXPECT_EQ(EntryNames(m_chain->objects.favoriteTabs),
              (std::vector<std::string>{"alpha", std::string(config::kHotlistSeparatorText), "beta"}));
    EXPECT_EQ(m_chain->objects.favoriteTabs.GetFavoriteTabs(1).kind, config::ftkSeparator);
    // A second list reads the file back, so the check covers what is on disk and not just the list
    // in memory.
    config::TFavoriteTabsList stored;
    stored.SetContext({&config::SystemConfigFiles(), ConfigFolder(), &OptionsSettings(), nullptr});
    stored.LoadFromFile();
    EXPECT_EQ(stored.Count(), 3u);
    EXPECT_EQ(stored.GetFavoriteTabs(2).name, "beta");
}

TEST_F(OptionsFavoriteTabsGui, ThreeTabFilesAtThePositionKeepTheirOrderAndCancelInASubmenuLeavesItEmpty)
{
    auto& page = OpenPage();
    const std::vector<std::string> files = {TabFile("one"), TabFile("two"), TabFile("three")};
    FavoriteTabsPageDialogs().runOpenDialog = [&files](OpenDialog& dialog)
    {
        // Several chosen files travel in `files`, while `fileName` carries only the first.
        dialog.files = files;
        dialog.fileName = files.front();
        return true;
    };
    page.tvFavoriteTabs->SetSelected(&NodeNamed(page.tvFavoriteTabs->Items(), "beta"));
    {
        // The answerer has to exist before the import starts, and it accepts only this exact text,
        // so a wrong count of files would leave it unanswered.
        const BoxAnswerer count([](const std::string& text)
                                { return text == "Number of file(s) imported successfully: 3 on 3"; },
                                filesources::msmbOK);
        // Tag 1 imports in front of the selected entry: the three files land between alpha and
        // beta in the order they were chosen.
        page.miImportLegacyTabFilesClick(1);
        EXPECT_EQ(count.Answered(), 1);
    }
    // No OK was pressed, yet the configuration's list already holds the imported sets in the same
    // order as the tree.
    EXPECT_EQ(EntryNames(m_chain->objects.favoriteTabs),
              (std::vector<std::string>{"alpha", "one", "two", "three", "beta", "gamma"}));
    EXPECT_EQ(NodeTexts(page.tvFavoriteTabs->Items()),
              (std::vector<std::string>{"alpha", "one", "two", "three", "beta", "gamma"}));
    EXPECT_EQ(page.tvFavoriteTabs->Selections().size(), 3u);

    FavoriteTabsPageDialogs().runOpenDialog = [](OpenDialog&) { return false; };
    page.tvFavoriteTabs->SetSelected(&NodeNamed(page.tvFavoriteTabs->Items(), "gamma"));
    // Tag 2 imports into a new submenu in front of the selected entry. The submenu stays when the
    // file dialog is cancelled, holding just its placeholder.
    page.miImportLegacyTabFilesClick(2);
    TreeNode& submenu = NodeNamed(page.tvFavoriteTabs->Items(), "Legacy tabs imported");
    ASSERT_EQ(submenu.Count(), 1);
    EXPECT_EQ(submenu.Item(0).Text(), "Drag here other entries");
    EXPECT_EQ(submenu.NextSibling()->Text(), "gamma");
}

TEST_F(OptionsFavoriteTabsGui, TheExtraPagesBoxShowsAndHidesTheRestoreGroupAtOnce)
{
    OptionsSettings().favoriteTabsUseRestoreExtraOptions = false;
    auto& page = OpenPage();
    EXPECT_FALSE(page.gpSavedTabsRestorationAction->Visible());
    TfrmOptions& window = *GetOptionsForm();
    window.SelectPage("TfrmOptionsTabsExtra");
    Settle();
    auto& extra = PageOf<TfrmOptionsTabsExtra>(window);
    Click(*extra.cbUseFavoriteTabsExtraOptions);
    // The favourite tabs page is still alive behind the other page, so its group can be checked
    // through the earlier reference. No OK is needed for the change to show.
    ASSERT_TRUE(Reaches([&page] { return page.gpSavedTabsRestorationAction->Visible(); }));
    Click(*extra.cbUseFavoriteTabsExtraOptions);
    ASSERT_TRUE(Reaches([&page] { return !page.gpSavedTabsRestorationAction->Visible(); }));
}

TEST_F(OptionsFavoriteTabsGui, TabsOptionsKeepBitsWithoutBoxesAndTheOneTabHeaderWhileTabsAreHidden)
{
    for (const bool tabsShown : {true, false})
    {
        SCOPED_TRACE(tabsShown);
        // Both rounds start from the same bits and must end with them. Only the box's state
        // differs, which shows that an unticked box does not clear its bit while the tabs are
        // hidden.
        OptionsSettings().tabsOptions = 54033;
        OptionsSettings().layoutDirectoryTabs = tabsShown;
        Main().CommandTable().ExecuteCommand("cm_Options", {"TfrmOptionsTabs"});
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() != nullptr; }));
        Settle();
        auto& page = PageOf<TfrmOptionsTabs>(*GetOptionsForm());
        EXPECT_EQ(page.cbTabsAlwaysVisible->Checked(), tabsShown);
        // A text that is no number falls back to a limit of 32 when stored.
        page.edtTabsLimitLength->SetText("x");
        Ok();
        EXPECT_EQ(OptionsSettings().tabsOptions, 54033);
        EXPECT_EQ(OptionsSettings().tabsCharacterLimit, 32);
    }
}

} // namespace
} // namespace options
