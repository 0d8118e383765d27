// The viewer's strip of thumbnails in the real window with real mouse and keys: forty pictures filled
// in by the thread with a repaint every third file, a click on a cell shows its file and one past the
// last file changes nothing, the splitter changes the columns without making thumbnails again, the
// keys at the ends of the rows, and closing the window while the thread runs.
#include "foundation/TestFolder.h"
#include "platform/framework/Grids.h"
#include "viewer/ViewerInputSupport.h"
#include "viewer/ViewerPreview.h"
#include "viewer/ViewerWindow.h"
#include "viewer/ViewerWindowGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace viewer
{
namespace
{

using testing_support::RealInput;
using testing_support::SolidPng;

class ViewerPreviewGui : public testing_support::ViewerWindowGuiFixture
{
protected:
    std::vector<std::string> Pictures(int count, int width, int height)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "picture%02d.png", i);
            names.push_back(Write(name, SolidPng(width, height, 40 + i * 5, 200 - i * 4, (i * 37) % 256)));
        }
        return names;
    }
    TViewerWindow& OpenWithStrip(const std::vector<std::string>& files)
    {
        settings.viewerPreviewVisible = true;
        TViewerWindow& window = ShowViewer(files, 0);
        return window;
    }
    static bool IsOpen(const TViewerWindow* window)
    {
        const auto& forms = framework::Screen::Instance().Forms();
        return std::find(forms.begin(), forms.end(), window) != forms.end();
    }
};

TEST_F(ViewerPreviewGui, FortyPicturesFillTheStripAndTheMouseAndKeysChooseFiles)
{
    const std::vector<std::string> files = Pictures(40, 64, 48);
    TViewerWindow& window = OpenWithStrip(files);
    TfrmViewer& viewer = window.Viewer();
    TViewerPreview& preview = viewer.Preview();
    ASSERT_TRUE(viewer.pnlPreview->Visible());
    EXPECT_TRUE(viewer.Action("actPreview")->Checked());
    // Until its end is handled on this thread, the files stay as they are.
    ASSERT_TRUE(preview.Running());
    for (const char* name : {"actCopyFile", "actSave", "actSaveAs", "actMoveFile", "actDeleteFile"})
        EXPECT_FALSE(viewer.Action(name)->Enabled()) << name;
    ASSERT_TRUE(RealInput::Pump([&] { return !preview.Running(); }, 30));
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(preview.Thumbnail(i), nullptr) << i;
    EXPECT_EQ(preview.Made(), 40);
    EXPECT_EQ(preview.Repaints(), 14 + 1) << "after files 0, 3, ..., 39, and once at the end";
    for (const char* name : {"actCopyFile", "actSave", "actSaveAs", "actMoveFile", "actDeleteFile"})
        EXPECT_TRUE(viewer.Action(name)->Enabled()) << name;

    ASSERT_TRUE(RealInput::Foreground(window));
    TPreviewGrid& grid = *viewer.DrawPreview;
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.RowCount(), 40);
    RealInput::Click(RealInput::Centre(grid, grid.CellRect(0, 1)));
    EXPECT_EQ(viewer.FileIndex(), 1);
    EXPECT_EQ(viewer.ShownFileName(), files[1]);

    // The splitter dragged to the right: three columns of 14 rows, the thumbnails as they were.
    const framework::Point splitter = RealInput::Centre(*viewer.Splitter, viewer.Splitter->ClientRect());
    RealInput::Drag(splitter, {splitter.x + 300, splitter.y});
    EXPECT_GT(viewer.pnlPreview->Width(), 3 * 138);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 14);
    EXPECT_EQ(preview.Made(), 40) << "no thumbnail made again";
    EXPECT_EQ((framework::GridCell{grid.Col(), grid.Row()}), (framework::GridCell{1, 0})) << "the cell follows";

    // End selects the last file, alone in the last row; the empty cells beside it take no click.
    grid.SetFocus();
    RealInput::Key(VK_END);
    EXPECT_EQ(viewer.FileIndex(), 39);
    RealInput::Click(RealInput::Centre(grid, grid.CellRect(2, 13)));
    EXPECT_EQ(viewer.FileIndex(), 39);
    EXPECT_EQ(viewer.ShownFileName(), files[39]);
    // Right on the last file stays; Home goes to the first; Left in the first column of the second
    // row goes to the end of the first; Right on the last of a full row to the next row.
    RealInput::Key(VK_RIGHT);
    EXPECT_EQ(viewer.FileIndex(), 39);
    RealInput::Key(VK_HOME);
    EXPECT_EQ(viewer.FileIndex(), 0);
    RealInput::Key(VK_DOWN);
    EXPECT_EQ(viewer.FileIndex(), 3);
    RealInput::Key(VK_LEFT);
    EXPECT_EQ(viewer.FileIndex(), 2);
    RealInput::Key(VK_RIGHT);
    EXPECT_EQ(viewer.FileIndex(), 3);

    // The window's own moves select the cell; hiding the strip keeps the thumbnails.
    viewer.Commands().ExecuteCommand("cm_LoadNextFile", {});
    EXPECT_EQ((framework::GridCell{grid.Col(), grid.Row()}), (framework::GridCell{1, 1}));
    viewer.Commands().ExecuteCommand("cm_Preview", {});
    EXPECT_FALSE(viewer.pnlPreview->Visible());
    EXPECT_FALSE(settings.viewerPreviewVisible);
    EXPECT_NE(preview.Thumbnail(39), nullptr);
}

// A thumbnail as tall as the strip's pictures get keeps clear of its cell's edge and of its name,
// as a wide one does.
TEST_F(ViewerPreviewGui, ATallThumbnailKeepsClearOfTheCellsEdgeAndOfItsName)
{
    const std::vector<std::string> files = {Write("wide.png", SolidPng(256, 64, 30, 30, 200)),
                                            Write("tall.png", SolidPng(64, 256, 200, 30, 30))};
    TViewerWindow& window = OpenWithStrip(files);
    TfrmViewer& viewer = window.Viewer();
    ASSERT_TRUE(RealInput::Pump([&] { return !viewer.Preview().Running(); }, 30));
    const framework::Bitmap* thumbnail = viewer.Preview().Thumbnail(1);
    ASSERT_NE(thumbnail, nullptr);
    TPreviewGrid& grid = *viewer.DrawPreview;
    grid.Invalidate();
    ::UpdateWindow(grid.Handle());
    const framework::Rect cell = grid.CellRect(0, 1);
    HDC dc = ::GetDC(grid.Handle());
    const auto red = [](COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90; };
    const int x = (cell.left + cell.right) / 2;
    int top = -1;
    int bottom = -1;
    for (int y = cell.top; y < cell.bottom; ++y)
        if (red(::GetPixel(dc, x, y)))
        {
            top = top < 0 ? y : top;
            bottom = y;
        }
    // The first row below the picture with ink of the name.
    int name = -1;
    if (top >= 0)
    {
        const COLORREF background = ::GetPixel(dc, cell.left + 3, top);
        for (int y = bottom + 1; y < cell.bottom && name < 0; ++y)
            for (int column = cell.left + 3; column < cell.right - 3 && name < 0; ++column)
                if (::GetPixel(dc, column, y) != background)
                    name = y;
    }
    ::ReleaseDC(grid.Handle(), dc);
    ASSERT_GE(top, 0) << "the picture is drawn";
    EXPECT_EQ(bottom - top + 1, thumbnail->Height()) << "the whole picture, in the cell";
    EXPECT_GE(top - cell.top, 3) << "clear of the cell's top";
    ASSERT_GE(name, 0) << "the name is drawn below";
    EXPECT_GE(name - bottom, 3) << "clear of the name";
}

TEST_F(ViewerPreviewGui, ClosingTheWindowWhileTheThreadRunsWaitsForIt)
{
    const std::vector<std::string> files = Pictures(40, 1200, 900);
    TViewerWindow& window = OpenWithStrip(files);
    TViewerPreview& preview = window.Viewer().Preview();
    ASSERT_TRUE(preview.Running());
    RealInput::Settle();
    window.Close();
    EXPECT_TRUE(RealInput::Pump([&] { return !IsOpen(&window); }));
    RealInput::Settle();
}

TEST_F(ViewerPreviewGui, WithOneFileMoveAndDeleteStayDisabled)
{
    const std::vector<std::string> files = Pictures(1, 16, 16);
    TViewerWindow& window = OpenWithStrip(files);
    TfrmViewer& viewer = window.Viewer();
    ASSERT_TRUE(RealInput::Pump([&] { return !viewer.Preview().Running(); }));
    EXPECT_TRUE(viewer.Action("actCopyFile")->Enabled());
    EXPECT_FALSE(viewer.Action("actMoveFile")->Enabled());
    EXPECT_FALSE(viewer.Action("actDeleteFile")->Enabled());
    EXPECT_NE(viewer.Preview().Thumbnail(0), nullptr);
}

} // namespace
} // namespace viewer
