// The layout pages in the real options window over a real main window: the free-space boxes depend on
// each other, and OK hides the parts of the main window the boxes turned off; the drives list's three
// bits; the tree-view menu's boxes reach their settings.
#include "main/window/MainWindow.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsLayout.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

Control* ControlNamed(Control& parent, std::string_view name)
{
    for (Control* child : parent.Controls())
    {
        if (child->Name() == name)
            return child;
        if (Control* found = ControlNamed(*child, name))
            return found;
    }
    return nullptr;
}

class OptionsLayoutGui : public OptionsWindowFixture
{
protected:
    void TearDown() override
    {
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        m_window.reset();
        Settle();
        OptionsWindowFixture::TearDown();
    }

    // The main window over the settings the pages edit, laid out again after every apply.
    TfrmOptions& Open(config::TConfigChain& chain, const char* page)
    {
        if (m_main == nullptr)
        {
            m_main = &MakeWindow([&chain](mainwindow::TMainWindowEnvironment& environment)
                                 { environment.settings = &chain.settings; });
            TOptionsEnvironment environment = OptionsEnvironment();
            environment.updateMainWindowView = [this] { m_main->UpdateWindowView(); };
            SetOptionsEnvironment(std::move(environment));
        }
        return RunOptionsCommand(*m_main, {page});
    }

    void Ok(TfrmOptions& window)
    {
        controls::testing_support::PostClick(*window.btnOK);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }

    mainwindow::TfrmMain* m_main = nullptr;
};

TEST_F(OptionsLayoutGui, TheFreeSpaceLabelRulesTheShortOneAndOkHidesWhatWasTurnedOff)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.layoutDriveBar1 = false;
    TfrmOptions& window = Open(chain, "TfrmOptionsLayout");
    EXPECT_TRUE(m_main->lblLeftDriveInfo->Visible());
    EXPECT_TRUE(m_main->pnlKeys->Visible());
    auto& page = PageOf<TfrmOptionsLayout>(window);
    // The drive bar off: its options disabled, their values as stored.
    EXPECT_FALSE(page.cbTwoDiskPanels->Enabled());
    EXPECT_FALSE(page.cbFlatDiskPanel->Enabled());
    EXPECT_EQ(page.cbTwoDiskPanels->Checked(), chain.settings.layoutDriveBar2);
    ASSERT_TRUE(page.cbShowShortDriveFreeSpace->Checked());

    Click(*page.cbShowDriveFreeSpace);
    ASSERT_TRUE(Reaches([&page] { return !page.cbShowDriveFreeSpace->Checked(); }));
    EXPECT_FALSE(page.cbShowShortDriveFreeSpace->Checked());
    EXPECT_FALSE(page.cbShowShortDriveFreeSpace->Enabled());
    page.cbShowDriveFreeSpace->SetChecked(true);
    EXPECT_TRUE(page.cbShowShortDriveFreeSpace->Enabled());
    EXPECT_FALSE(page.cbShowShortDriveFreeSpace->Checked());
    page.cbShowDriveFreeSpace->SetChecked(false);
    page.cbShowKeysPanel->SetChecked(false);
    Ok(window);

    EXPECT_FALSE(chain.settings.layoutDriveFreeSpace);
    EXPECT_FALSE(chain.settings.layoutShortFormatDriveInfo);
    EXPECT_FALSE(m_main->lblLeftDriveInfo->Visible());
    EXPECT_FALSE(m_main->lblRightDriveInfo->Visible());
    EXPECT_FALSE(m_main->pnlKeys->Visible());
}

TEST_F(OptionsLayoutGui, TheDrivesListBitsAndTheTreeViewMenuBoxesReachTheirSettings)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.layoutDrivesListButtonOptions = 7 | 8;
    TfrmOptions& window = Open(chain, "TfrmOptionsDrivesListButton");
    auto& drives = PageOf<TfrmOptionsDrivesListButton>(window);
    EXPECT_TRUE(drives.cbShowLabel->Checked() && drives.cbShowFileSystem->Checked() &&
                drives.cbShowFreeSpace->Checked());
    drives.cbShowFileSystem->SetChecked(false);
    window.SelectPage("TfrmOptionsTreeViewMenu");
    Settle();
    auto& menus = PageOf<TfrmOptionsTreeViewMenu>(window);
    auto* history = dynamic_cast<CheckBox*>(ControlNamed(menus, "ckbUseForDirHistory"));
    ASSERT_NE(history, nullptr);
    EXPECT_FALSE(history->Checked());
    history->SetChecked(true);
    Ok(window);
    // The set is rebuilt from the boxes: bits beyond them go.
    EXPECT_EQ(chain.settings.layoutDrivesListButtonOptions, 1 | 4);
    EXPECT_TRUE(chain.settings.treeViewMenuUseTVMDirHistory);
}

} // namespace
} // namespace options
