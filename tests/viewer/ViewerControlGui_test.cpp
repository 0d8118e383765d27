// The viewer control in a window: the cross and the system's message for a file that cannot be opened
// (and a good file after it), a mapped file, and a UTF-32LE mark hidden in the text and shown in hex.
#include "foundation/Environment.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "viewer/ViewerControl.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace viewer
{
namespace
{

using enum TViewerControlMode;
using enum TViewerEncoding;

// Checks the control in a real window from opening a file to what is painted. Each test sets a
// file name, asserts the open state, then compares the control's own data (kind, encoding, line
// offsets) with what a forced paint yields as pixels or line texts. The fixture shows the form
// before the test body runs and keeps the written paths until TearDown, so a file exists for as
// long as the test looks at it.
class ViewerControlGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetBounds(100, 100, 440, 240);
        viewer = &form.Add<TViewerControl>();
        viewer->SetBounds(10, 10, 400, 200);
        viewer->SetColor(framework::Rgb(255, 255, 255));
        viewer->SetFont(framework::Font("Courier New", 10));
        form.Show();
    }
    void TearDown() override
    {
        std::error_code error;
        for (const auto& path : m_files)
            std::filesystem::remove(path, error);
        GuiTestFixture::TearDown();
    }
    std::string Write(const std::string& bytes)
    {
        // The name is built before the path is added, so the first file of a test gets number 0
        // and the next one 1. The process id keeps test programs that run side by side apart.
        m_files.push_back(std::filesystem::temp_directory_path() /
                          ("viewer-control-" + std::to_string(::GetCurrentProcessId()) + "-" +
                           std::to_string(m_files.size()) + ".txt"));
        std::ofstream(m_files.back(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return m_files.back().string();
    }
    COLORREF ScreenPixel(int x, int y)
    {
        // Invalidate only marks the area; UpdateWindow makes the paint happen before it returns,
        // so the pixel read below is not a stale one.
        viewer->Invalidate();
        ::UpdateWindow(viewer->Handle());
        HDC dc = ::GetDC(viewer->Handle());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(viewer->Handle(), dc);
        return color;
    }
    // The pixels of a part of the control that are not the background.
    int InkedPixels(int left, int top, int right, int bottom)
    {
        viewer->Invalidate();
        ::UpdateWindow(viewer->Handle());
        HDC dc = ::GetDC(viewer->Handle());
        int inked = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                inked += ::GetPixel(dc, x, y) != RGB(255, 255, 255) ? 1 : 0;
        ::ReleaseDC(viewer->Handle(), dc);
        return inked;
    }
    std::vector<std::string> Shown()
    {
        // Called for its paint alone; the colour is dropped. The texts then come from the layout,
        // top line first.
        ScreenPixel(0, 0);
        std::vector<std::string> texts;
        for (const TViewerPaintLine& line : viewer->LayoutPage().lines)
            texts.push_back(line.text);
        return texts;
    }

    framework::Form form;
    TViewerControl* viewer = nullptr;
    std::vector<std::filesystem::path> m_files;
};

TEST_F(ViewerControlGui, AnUnopenableFileShowsTheCrossAndTheSystemsMessage)
{
    const std::string missing = (std::filesystem::temp_directory_path() / "viewer-control-missing.txt").string();
    viewer->SetFileName(missing);
    EXPECT_FALSE(viewer->IsFileOpen());
    EXPECT_EQ(viewer->FileName(), "");
    EXPECT_EQ(viewer->LastError(), foundation::GetSystemErrorText(ERROR_FILE_NOT_FOUND));
    // A point of the diagonal from the bottom left to the top right, away from the centred message.
    EXPECT_NE(ScreenPixel(20, 190), RGB(255, 255, 255));

    // The same control is used again, to show that a failed open leaves neither its message nor
    // its cross behind.
    const std::string good = Write("hello\nworld\n");
    viewer->SetFileName(good);
    ASSERT_TRUE(viewer->IsFileOpen());
    EXPECT_EQ(viewer->LastError(), "");
    EXPECT_EQ(viewer->FileName(), good);
    EXPECT_EQ(viewer->DataKind(), TViewerDataKind::Buffered);
    // The diagonal runs from (0, 200) to (400, 0), one pixel up for two across, so at x 20 it
    // passes y 190. Two lines of text at the top do not reach that far down.
    EXPECT_EQ(ScreenPixel(20, 190), RGB(255, 255, 255)) << "the cross is gone";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hello", "world"}));
    EXPECT_GT(InkedPixels(0, 0, 60, 14), 20) << "the text is drawn";
}

TEST_F(ViewerControlGui, ALargeFileIsMappedAndPaintedFromItsEnd)
{
    std::string bytes;
    for (int line = 0; bytes.size() < 4'194'304; ++line)
        bytes += "line " + std::to_string(line) + "\n";
    // The loop stops at or past 4 MiB, so the cut brings the size to exactly 4,194,304 bytes and
    // may fall inside a line. The line feed put on the last byte gives that line an end again.
    bytes.resize(4'194'304);
    bytes.back() = '\n';
    viewer->SetFileName(Write(bytes));
    ASSERT_TRUE(viewer->IsFileOpen());
    EXPECT_EQ(viewer->DataKind(), TViewerDataKind::Mapped);
    EXPECT_EQ(viewer->Encoding(), veUtf8) << "detected on open";
    EXPECT_EQ(Shown().front(), "line 0");
    viewer->SetPosition(viewer->HighLimit());
    const std::vector<std::string> last = Shown();
    ASSERT_FALSE(last.empty());
    // The last line shown ends at its line feed, byte 4,194,303, and one more is the size of the
    // file. This proves that the page reaches the very end.
    EXPECT_EQ(viewer->GetEndOfLine(viewer->LineList().back()) + 1, viewer->HighLimit());
}

TEST_F(ViewerControlGui, AUtf32MarkIsHiddenInTextAndShownInHex)
{
    // The encoding is chosen before the file is set, so that the open has a choice to keep.
    viewer->SetEncoding(veUtf32le);
    // The length is given because the text holds zero bytes, at which a plain literal would stop:
    // 4 bytes of mark, 4 for H and 4 for i.
    viewer->SetFileName(Write(std::string("\xFF\xFE\0\0H\0\0\0i\0\0\0", 12)));
    ASSERT_TRUE(viewer->IsFileOpen());
    EXPECT_EQ(viewer->Encoding(), veUtf32le) << "a chosen encoding is kept";
    EXPECT_EQ(viewer->BomLength(), 4);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hi"});
    viewer->SetViewerMode(vcmHex);
    const std::vector<std::string> rows = Shown();
    ASSERT_EQ(rows.size(), 1u);
    // Ten characters of address and eight values of three characters make 34; the eighth value is
    // followed by a bar instead of a blank.
    EXPECT_EQ(rows[0].substr(0, 34), "00000000: FF FE 00 00 48 00 00 00|");
    // The one row starts at byte 0, so the dump counts the mark as data.
    EXPECT_EQ(viewer->LineList(), std::vector<int64_t>{0});
}

} // namespace
} // namespace viewer
