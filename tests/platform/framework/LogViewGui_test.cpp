// The log view: lines with their types, the newest line brought into view, per-line colours.
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/LogView.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace framework
{
namespace
{

// The view is a child of the form and stands in SetUp before the form is shown, so each test
// decides when windows appear.
class LogViewGui : public testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetBounds(100, 100, 300, 200);
        log = &form.Add<LogView>();
        // Room for about five lines, so the 12 and later 30 lines below overflow the view and
        // force it to scroll.
        log->SetBounds(0, 0, 280, 5 * log->LineHeight() + 4);
    }
    // Whole lines only: the division drops a line cut off at the bottom edge. Measured from the
    // client height, so the tests don't rely on exactly five.
    int PageLines() const { return log->ClientHeight() / log->LineHeight(); }

    Form form;
    LogView* log = nullptr;
};

TEST_F(LogViewGui, NewLinesKeepTheirTypeAndBringTheNewestIntoView)
{
    // Lines that arrive while the view is hidden are in view once it shows.
    log->Hide();
    form.Show();
    for (int i = 0; i < 12; ++i)
        log->AppendLine("line " + std::to_string(i), i % 3);
    log->Show();
    form.RunLayout();
    ASSERT_GT(PageLines(), 1);
    EXPECT_EQ(log->TopLine(), 12 - PageLines());

    for (int i = 12; i < 30; ++i)
        log->AppendLine("line " + std::to_string(i), i == 29 ? -4 : i % 3);
    EXPECT_EQ(log->LineCount(), 30);
    EXPECT_EQ(log->LineText(29), "line 29");
    EXPECT_EQ(log->LineType(28), 1);
    EXPECT_EQ(log->LineType(29), -4);
    EXPECT_EQ(log->Lines().Caret(), (TextPosition{29, 0}));
    EXPECT_FALSE(log->Lines().HasSelection());
    EXPECT_EQ(log->TopLine(), 30 - PageLines());

    log->Clear();
    EXPECT_EQ(log->LineCount(), 0);
    EXPECT_EQ(log->TopLine(), 0);
}

TEST_F(LogViewGui, LinesMarkedSpecialTakeTheCallbacksColoursOnScreen)
{
    log->AppendLine("plain", 0);
    log->AppendLine("special", 1);
    EXPECT_EQ(log->ColorsOfLine(1).foreground, kColorWindowText) << "no callback";
    EXPECT_EQ(log->ColorsOfLine(1).background, kColorNone);

    log->onSpecialLineColors = [](LogView& sender, int line, bool& special, Color& foreground, Color& background)
    {
        // Colours offered for a line left unmarked do not count.
        foreground = Rgb(200, 0, 0);
        background = Rgb(0, 0, 200);
        special = sender.LineType(line) == 1;
        if (special)
            background = Rgb(0, 200, 0);
    };
    EXPECT_FALSE(log->ColorsOfLine(0).special);
    EXPECT_EQ(log->ColorsOfLine(0).foreground, kColorWindowText);
    EXPECT_EQ(log->ColorsOfLine(0).background, kColorNone);
    EXPECT_TRUE(log->ColorsOfLine(1).special);
    EXPECT_EQ(log->ColorsOfLine(1).foreground, Rgb(200, 0, 0));

    form.Show();
    form.RunLayout();
    ::InvalidateRect(log->Handle(), nullptr, FALSE);
    ::UpdateWindow(log->Handle());
    HDC dc = ::GetDC(log->Handle());
    // Near the right edge, past the end of these short texts, so the pixel shows the line's
    // background and not a letter.
    const int x = log->ClientWidth() - 5;
    const int height = log->LineHeight();
    const COLORREF plain = ::GetPixel(dc, x, height / 2);
    const COLORREF special = ::GetPixel(dc, x, height + height / 2);
    ::ReleaseDC(log->Handle(), dc);
    EXPECT_EQ(special, RGB(0, 200, 0));
    EXPECT_EQ(plain, ::GetSysColor(COLOR_WINDOW));
}

} // namespace
} // namespace framework
