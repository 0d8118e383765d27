// The file panels' quick view with the viewer control: a text goes to the control from its first line,
// a folder hides it, and the stand-in comes back when the factory is removed.
#include "viewer/QuickViewer.h"
#include "viewer/ViewerControlGuiFixture.h"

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
        ViewerControlGui::TearDown();
    }
};

TEST_F(QuickViewerGui, TextsAreShownByTheViewerControl)
{
    viewer->SetVisible(false);
    InstallQuickViewer();
    ASSERT_TRUE(fileviews::QuickViewerFactoryInstalled());
    auto* quick = dynamic_cast<TQuickViewer*>(&fileviews::CreateQuickViewer(form));
    ASSERT_NE(quick, nullptr);
    Settle();

    std::string lines;
    for (int line = 0; line < 500; ++line)
        lines += "line " + std::to_string(line) + "\n";
    const std::string text = Write(lines);
    quick->LoadFile(text);
    Settle();
    TViewerControl& control = quick->Control();
    EXPECT_TRUE(control.Visible());
    EXPECT_EQ(control.FileName(), text);
    EXPECT_EQ(control.Mode(), TViewerControlMode::vcmText);
    EXPECT_FALSE(control.ShowCaret());
    EXPECT_EQ(quick->Lines(), std::vector<std::string>{}) << "the stand-in reads nothing itself";
    control.PageDown();
    ASSERT_GT(control.Position(), 0);

    quick->LoadNextFile(text);
    EXPECT_EQ(control.Position(), 0) << "the next file starts at its top";
    quick->LoadNextFile(std::filesystem::temp_directory_path().string());
    EXPECT_EQ(quick->What(), fileviews::TQuickViewStandIn::Shows::Folder);
    EXPECT_FALSE(control.Visible());
    EXPECT_FALSE(control.IsFileOpen());

    fileviews::SetQuickViewerFactory(nullptr);
    auto& standIn = fileviews::CreateQuickViewer(form);
    EXPECT_EQ(dynamic_cast<TQuickViewer*>(&standIn), nullptr);
}

} // namespace
} // namespace viewer
