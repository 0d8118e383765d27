// The file panels' quick view is the viewer itself: a text goes to its control from the first line,
// each next file is detected afresh, a folder takes the folder panel, and the stand-in comes back when
// the factory is removed.
#include "main/commands/ViewerHook.h"
#include "viewer/ViewerControlGuiFixture.h"
#include "viewer/ViewerWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace viewer
{
namespace
{

class QuickViewerGui : public testing_support::ViewerControlGui
{
protected:
    void TearDown() override
    {
        fileviews::SetQuickViewerFactory(nullptr);
        commands::SetShowViewer(nullptr);
        ViewerControlGui::TearDown();
    }
};

TEST_F(QuickViewerGui, TheQuickViewIsTheViewer)
{
    viewer->SetVisible(false);
    InstallViewerWindow();
    ASSERT_TRUE(fileviews::QuickViewerFactoryInstalled());
    auto* quick = dynamic_cast<TfrmViewer*>(&fileviews::CreateQuickViewer(form));
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(quick->QuickView());
    EXPECT_FALSE(quick->Action("actExitViewer")->Enabled());
    EXPECT_EQ(quick->Status->GetPopupMenu(), quick->pmStatusBar) << "its menus open from the status line";
    quick->ActivatePanel(TViewerPanel::Image);
    EXPECT_FALSE(quick->ToolBar1->Visible()) << "no image tool bar in the quick view";
    Settle();

    std::string lines;
    for (int line = 0; line < 500; ++line)
        lines += "line " + std::to_string(line) + "\n";
    const std::string text = Write(lines);
    quick->LoadFile(text);
    Settle();
    TViewerControl& control = *quick->ViewerControl;
    EXPECT_TRUE(quick->pnlText->Visible());
    EXPECT_EQ(control.FileName(), text);
    EXPECT_EQ(control.Mode(), TViewerControlMode::vcmText);
    EXPECT_FALSE(control.ShowCaret());
    EXPECT_EQ(quick->FileList(), std::vector<std::string>{text});
    control.PageDown();
    ASSERT_GT(control.Position(), 0);

    // Each file is detected afresh: a UTF-16 file after the plain one.
    const std::string utf16 = Write(std::string("\xFF\xFE"
                                                "a\0b\0",
                                                6));
    quick->LoadNextFile(utf16);
    EXPECT_EQ(control.Encoding(), TViewerEncoding::veUtf16le);
    quick->LoadNextFile(text);
    EXPECT_EQ(control.Position(), 0) << "the next file starts at its top";
    EXPECT_NE(control.Encoding(), TViewerEncoding::veUtf16le);
    quick->LoadNextFile(std::filesystem::temp_directory_path().string());
    EXPECT_EQ(quick->ShownPanel(), TViewerPanel::Folder);
    EXPECT_FALSE(quick->pnlText->Visible());
    EXPECT_FALSE(control.IsFileOpen());
    quick->ExitQuickView();

    fileviews::SetQuickViewerFactory(nullptr);
    auto& standIn = fileviews::CreateQuickViewer(form);
    EXPECT_EQ(dynamic_cast<TfrmViewer*>(&standIn), nullptr);
}

} // namespace
} // namespace viewer
