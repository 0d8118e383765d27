// The quick view and the font zoom on a real window under Wine, driven by real input: Ctrl+Q shows the
// file under the cursor in the other panel and closes it again, Ctrl with the wheel over a columns view
// makes the file-panel font a point larger.
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/QuickViewPanel.h"
#include "foundation/PathUtils.h"
#include "foundation/TestFolder.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowGuiFixture.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace mainwindow
{
namespace
{

using namespace framework;
using fileviews::TFileView;
using testing_support::SendKey;
using ::testing_support::TestFolder;

class QuickZoomGui : public testing_support::MainWindowGuiFixture
{
protected:
    void SetUp() override
    {
        MainWindowGuiFixture::SetUp();
        settings.listFilesInThread = false;
        config::TRVFontOptions& font = settings.fonts[config::rvfMain];
        font.name = "Tahoma";
        font.size = 10;
        std::ofstream(std::filesystem::path(rtl::Utf8ToWide(m_folder / "note.txt"))) << "quick words";
    }
    static void PressCtrlQ()
    {
        SendKey(VK_CONTROL, false);
        SendKey('Q', false);
        SendKey('Q', true);
        SendKey(VK_CONTROL, true);
    }

    // The left panel at the test folder with the cursor on `name`, focused.
    TFileView& LeftAtFile(TfrmMain& window, const std::string& name)
    {
        TFileView* left = window.FrameLeft();
        EXPECT_TRUE(left);
        left->SetCurrentPath(m_folder.Path());
        // The listing may still be on its way.
        EXPECT_TRUE(Reaches(
            [&]
            {
                left->SetActiveFile(name);
                const fileviews::TDisplayFile* active = left->GetActiveDisplayFile();
                return active && active->FSFile()->GetName() == name;
            }))
            << left->GetCurrentPath();
        left->SetFocus();
        Settle();
        return *left;
    }

    TestFolder m_folder;
};

TEST_F(QuickZoomGui, CtrlQShowsTheFileUnderTheCursorInTheOtherPanelAndClosesItAgain)
{
    controls::testing_support::DefaultHotkeysInstalled hotkeys;
    hotkeys.manager.Load("C:\\config\\shortcuts.scf");
    TfrmMain& window = MakeWindow();
    TFileView& left = LeftAtFile(window, "note.txt");
    ASSERT_EQ(window.ActiveFrame(), &left);
    ASSERT_TRUE(left.Focused());

    PressCtrlQ();
    ASSERT_TRUE(Reaches([] { return fileviews::IsQuickViewShown(); }));
    fileviews::TQuickViewPanel& panel = *fileviews::QuickViewPanel();
    EXPECT_EQ(&panel.FileViewPage(), window.RightNotebook->GetActivePage());
    EXPECT_EQ(panel.FileView(), &left);
    auto* viewer = dynamic_cast<fileviews::TQuickViewStandIn*>(panel.Viewer());
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(foundation::FileNamesEqual(viewer->FileName(), m_folder / "note.txt")) << viewer->FileName();

    // The followed view keeps the focus: the second press reaches the main window's keys too.
    Settle();
    EXPECT_TRUE(left.Focused());
    PressCtrlQ();
    EXPECT_TRUE(Reaches([] { return !fileviews::IsQuickViewShown(); }));
    EXPECT_TRUE(window.FrameRight() && window.FrameRight()->Visible());
}

TEST_F(QuickZoomGui, CtrlWheelOverAColumnsViewMakesTheFilePanelFontAPointLarger)
{
    TfrmMain& window = MakeWindow();
    TFileView& left = LeftAtFile(window, "note.txt");
    auto* columns = dynamic_cast<fileviews::TColumnsFileView*>(&left);
    ASSERT_TRUE(columns);
    const framework::Control& grid = columns->Grid();
    const Point centre = grid.ClientToScreen({grid.ClientWidth() / 2, grid.ClientHeight() / 2});
    ::SetCursorPos(centre.x, centre.y);
    Settle();

    SendKey(VK_CONTROL, false);
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = WHEEL_DELTA;
    ::SendInput(1, &wheel, sizeof(INPUT));
    const bool zoomed = Reaches([this] { return settings.fonts[config::rvfMain].size != 10; });
    SendKey(VK_CONTROL, true);
    Settle();
    EXPECT_TRUE(zoomed);
    EXPECT_EQ(settings.fonts[config::rvfMain].size, 11);
    EXPECT_EQ(left.GetCurrentPath(), m_folder.Path()) << "the zoom relists the folder it shows";
}

} // namespace
} // namespace mainwindow
