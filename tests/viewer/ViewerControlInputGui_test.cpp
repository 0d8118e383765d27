// The viewer control under real input (SendInput): a drag's text on the clipboard, and none for a
// drag over 2 MiB; a drag past the top; the wheel; the thumb of the vertical bar; the caret with the
// focus and the Home and End keys.
#include "platform/framework/Dialogs.h"
#include "viewer/ViewerControlGuiFixture.h"
#include "viewer/ViewerTestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace viewer
{
namespace
{

using testing_support::NumberedLines;
using enum TViewerControlMode;
using enum TViewerEncoding;

// Drives the control with mouse and keyboard events put into the system's input queue, so they
// take the same way as a user's. Tests collect INPUT records with Move, Mouse and Key, and Send
// injects them as one batch, empties the list and lets the window settle before anything is
// checked. Open lays out a page first, since rows are turned into screen points through the
// control's text height. The form must be in the foreground for the keys to reach it.
class ViewerControlInputGui : public testing_support::ViewerControlGui
{
protected:
    void SetUp() override
    {
        ViewerControlGui::SetUp();
        ::SetForegroundWindow(form.Handle());
        Settle();
    }
    // A failed ASSERT leaves only this helper and not the test that called it. The closing Shown
    // paints, so that a page is laid out before the mouse hits it.
    void Open(const std::string& bytes, TViewerEncoding encoding)
    {
        viewer->SetEncoding(encoding);
        viewer->SetFileName(Write(bytes));
        ASSERT_TRUE(viewer->IsFileOpen());
        Shown();
    }
    framework::Point Screen(int x, int y) const { return viewer->ClientToScreen({x, y}); }
    // The middle of the row `row` of the client area, `x` pixels in.
    framework::Point Row(int row, int x = 1) const
    {
        return Screen(x, row * viewer->TextHeight() + viewer->TextHeight() / 2);
    }

    // Absolute moves use a scale of 65536 steps across the primary screen. The added 1 makes up
    // for the rounding: x 100 on a width of 1920 gives 3413, which maps back to 99.99 and so to
    // pixel 99, while 3414 maps back to 100.
    void Move(std::vector<INPUT>& inputs, framework::Point screen)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = ::MulDiv(screen.x, 65536, ::GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = ::MulDiv(screen.y, 65536, ::GetSystemMetrics(SM_CYSCREEN)) + 1;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        inputs.push_back(input);
    }
    // The data carries the wheel's turn and stays 0 for buttons.
    void Mouse(std::vector<INPUT>& inputs, DWORD flags, DWORD data = 0)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        input.mi.mouseData = data;
        inputs.push_back(input);
    }
    void Key(std::vector<INPUT>& inputs, WORD key, bool up = false)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    // SendInput returns how many events it inserted, so a smaller number means that input was
    // blocked. The cleared list can take the next batch at once.
    void Send(std::vector<INPUT>& inputs)
    {
        ASSERT_EQ(::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
        inputs.clear();
        Settle();
    }
    void MoveTo(framework::Point screen)
    {
        std::vector<INPUT> inputs;
        Move(inputs, screen);
        Send(inputs);
    }
    // A left drag from one screen point to another, with a move on the way.
    void Drag(framework::Point from, framework::Point to)
    {
        // Each step is its own batch because Windows may merge mouse moves that are still waiting,
        // and the move on the way could then be lost.
        std::vector<INPUT> inputs;
        Move(inputs, from);
        Send(inputs);
        Mouse(inputs, MOUSEEVENTF_LEFTDOWN);
        Send(inputs);
        Move(inputs, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        Send(inputs);
        Move(inputs, to);
        Send(inputs);
        Mouse(inputs, MOUSEEVENTF_LEFTUP);
        Send(inputs);
    }
    // Gives the window that holds the caret of the calling thread, with the rectangle in that
    // window's client coordinates. It returns null if the query fails and then leaves the
    // rectangle as it was. The structure's size must be set before the call.
    static HWND CaretWindow(RECT& caret)
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        if (!::GetGUIThreadInfo(::GetCurrentThreadId(), &info))
            return nullptr;
        caret = info.rcCaret;
        return info.hwndCaret;
    }
};

TEST_F(ViewerControlInputGui, ADragCopiesItsTextAndADragOverTwoMebibytesNothing)
{
    // Five lines of 20 bytes in CP1252: the clipboard gets them as UTF-8.
    const std::string line = "caf\xE9 au lait ......\n";
    // Six lines are written and five are dragged over, so the release lands on the start of row 5,
    // byte 5 * 20 = 100, with text still behind it.
    std::string bytes;
    for (int k = 0; k < 6; ++k)
        bytes += line;
    Open(bytes, veCp1252);
    // A known text goes in first, so that the later comparison shows whether the drag replaced it.
    ASSERT_TRUE(framework::SetClipboardText("before"));
    Drag(Row(0), Row(5));
    EXPECT_EQ(viewer->SelectionStart(), 0);
    EXPECT_EQ(viewer->SelectionEnd(), 100);
    std::string expected;
    for (int k = 0; k < 5; ++k)
        expected += "caf\xC3\xA9 au lait ......\n";
    EXPECT_EQ(framework::ClipboardText(), expected);

    // The button held, Ctrl+End takes the view to the end; the release there selects everything.
    Open(std::string(2 * 1024 * 1024 + 10, 'w'), veUtf8);
    ASSERT_TRUE(framework::SetClipboardText("before"));
    // The steps are sent by hand because Drag has no place for keys between the press and the
    // release.
    std::vector<INPUT> inputs;
    Move(inputs, Row(0));
    Send(inputs);
    Mouse(inputs, MOUSEEVENTF_LEFTDOWN);
    Send(inputs);
    Key(inputs, VK_CONTROL);
    Key(inputs, VK_END);
    Key(inputs, VK_END, true);
    Key(inputs, VK_CONTROL, true);
    Send(inputs);
    ASSERT_GT(viewer->Position(), 2 * 1024 * 1024 - 100'000) << "the last page";
    const int rows = viewer->ClientHeight() / viewer->TextHeight();
    // Row rows - 2 lies within the window, above the last whole row. The two moves differ by one
    // pixel, so the second one is a real move too.
    Move(inputs, Row(rows - 2, 300));
    Send(inputs);
    Move(inputs, Row(rows - 2, 301));
    Send(inputs);
    Mouse(inputs, MOUSEEVENTF_LEFTUP);
    Send(inputs);
    // The exact end depends on where the release hits, so a lower bound is enough: 1,997,152 bytes
    // is still far above 1 MiB.
    EXPECT_GT(viewer->SelectionEnd() - viewer->SelectionStart(), 2 * 1024 * 1024 - 100'000);
    EXPECT_EQ(framework::ClipboardText(), "before") << "nothing is copied above 1 MiB";
}

TEST_F(ViewerControlInputGui, ADragPastTheTopScrollsThreeLinesAMove)
{
    Open(NumberedLines(200), veUtf8);
    // Lines are 5 bytes long, so byte 500 is a line start with a hundred lines above it to scroll
    // into.
    viewer->SetPosition(500);
    Shown();
    std::vector<INPUT> inputs;
    // Row 3 begins at 500 + 3 * 5 = 515, which becomes the anchor of the selection.
    Move(inputs, Row(3));
    Send(inputs);
    Mouse(inputs, MOUSEEVENTF_LEFTDOWN);
    Send(inputs);
    // A y below 0 is above the client area. Three lines of 5 bytes take the position from 500 to
    // 485.
    Move(inputs, Screen(20, -5));
    Send(inputs);
    EXPECT_EQ(viewer->Position(), 485);
    // The point differs by a pixel from the last one, so that the system reports another move; the
    // position goes on to 470.
    Move(inputs, Screen(21, -6));
    Send(inputs);
    EXPECT_EQ(viewer->Position(), 470);
    Mouse(inputs, MOUSEEVENTF_LEFTUP);
    Send(inputs);
    EXPECT_FALSE(viewer->Selecting());
    EXPECT_EQ(viewer->SelectionEnd(), 515) << "the anchor stays where the press was";
}

TEST_F(ViewerControlInputGui, TheWheelScrollsByTheSystemsLineCount)
{
    // Holds a usual value in case the call below fails and leaves it alone.
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // A setting of whole pages or of no lines has no line count to check the position against.
    if (lines == WHEEL_PAGESCROLL || lines == 0 || lines > 20)
        GTEST_SKIP() << "the system scrolls " << lines << " lines a notch";
    Open(NumberedLines(200), veUtf8);
    // Depending on a Windows setting, the wheel goes to the window with the focus or to the one
    // under the pointer. The control is made both.
    viewer->SetFocus();
    MoveTo(Row(2, 50));
    std::vector<INPUT> inputs;
    Mouse(inputs, MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
    Send(inputs);
    // One notch of 3 lines, for example, moves 3 * 5 = 15 bytes.
    EXPECT_EQ(viewer->Position(), 5 * static_cast<int64_t>(lines));
    Mouse(inputs, MOUSEEVENTF_WHEEL, WHEEL_DELTA);
    Send(inputs);
    EXPECT_EQ(viewer->Position(), 0);

    // A handler that takes the wheel stops the control's own scrolling.
    viewer->onMouseWheel = [](framework::Control&, unsigned, int, framework::Point) { return true; };
    Mouse(inputs, MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
    Send(inputs);
    EXPECT_EQ(viewer->Position(), 0);
}

TEST_F(ViewerControlInputGui, DraggingTheThumbToTheMiddleShowsTheMiddlePage)
{
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    // A file that fits: the bar is there, disabled.
    Open(NumberedLines(2), veUtf8);
    ASSERT_TRUE(::GetScrollBarInfo(viewer->Handle(), OBJID_VSCROLL, &bar));
    EXPECT_TRUE(bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);

    Open(NumberedLines(2000), veUtf8);
    ASSERT_TRUE(::GetScrollBarInfo(viewer->Handle(), OBJID_VSCROLL, &bar));
    EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    ASSERT_GT(bar.xyThumbBottom, bar.xyThumbTop);
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    // The bar's rectangle is in screen coordinates while the thumb's edges count from the top of
    // the bar, so the two are added.
    const framework::Point thumb{x, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    const framework::Point middle{x, (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2};
    std::vector<INPUT> inputs;
    Move(inputs, thumb);
    Send(inputs);
    // The press, the moves and the release go out in one batch. Windows follows a pressed scroll
    // bar in a message loop of its own until the button is up, so a press sent alone would wait
    // there for a release that is not yet queued.
    Mouse(inputs, MOUSEEVENTF_LEFTDOWN);
    Move(inputs, {x, (thumb.y + middle.y) / 2});
    Move(inputs, middle);
    Mouse(inputs, MOUSEEVENTF_LEFTUP);
    Send(inputs);
    const int64_t size = viewer->HighLimit();
    // The 2000 lines make 10,000 bytes, so the position must lie from 4500 to 5500. A thumb moves
    // in whole pixels and percentages, hence the range.
    EXPECT_GE(viewer->Position(), size * 45 / 100);
    EXPECT_LE(viewer->Position(), size * 55 / 100);
    EXPECT_EQ(viewer->Position() % 5, 0) << "a line start";
    const int64_t shown = viewer->Position();
    // Messages that are still waiting get their turn, to show that none of them moves the page
    // afterwards.
    Settle();
    EXPECT_EQ(viewer->Position(), shown) << "releasing keeps the page";
    EXPECT_EQ(::GetScrollPos(viewer->Handle(), SB_VERT), viewer->VerticalScrollPosition());
    EXPECT_EQ(viewer->VerticalScrollPosition(), viewer->GetPercent());

    // Closed, the bar is disabled once the loop has run.
    const auto disabled = [&]
    {
        // The bar is read anew on each call, and a failed read counts as not disabled, so the wait
        // goes on.
        return ::GetScrollBarInfo(viewer->Handle(), OBJID_VSCROLL, &bar) &&
               (bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
    };
    viewer->SetFileName({});
    EXPECT_TRUE(PumpUntil(disabled)) << "the closed control's bar";
}

TEST_F(ViewerControlInputGui, TheCaretIsShownWithTheFocusAndFollowsHomeAndEnd)
{
    // A second control is needed to hold the focus. The viewer ends at y 210, so this one at 215
    // does not cover it.
    TViewerControl& other = form.Add<TViewerControl>();
    other.SetBounds(10, 215, 400, 20);
    Settle();
    Open("first line\nsecond line is longer\n", veUtf8);
    other.SetFocus();
    viewer->SetShowCaret(true);
    Settle();
    RECT caret{};
    EXPECT_NE(CaretWindow(caret), viewer->Handle()) << "no caret without the focus";

    std::vector<INPUT> inputs;
    // A click at the left margin of row 1 means the start of the second line, byte 11, after
    // "first line" and its line feed.
    Move(inputs, Row(1, viewer->LeftMargin()));
    Send(inputs);
    Mouse(inputs, MOUSEEVENTF_LEFTDOWN);
    Mouse(inputs, MOUSEEVENTF_LEFTUP);
    Send(inputs);
    ASSERT_TRUE(viewer->Focused());
    EXPECT_EQ(viewer->CaretPos(), 11);
    EXPECT_EQ(CaretWindow(caret), viewer->Handle());
    EXPECT_TRUE(viewer->CaretShown());
    EXPECT_EQ(caret.left, viewer->LeftMargin());
    EXPECT_EQ(caret.top, viewer->TextHeight());

    Key(inputs, VK_END);
    Key(inputs, VK_END, true);
    Send(inputs);
    // 11 + 21 characters = 32, the offset of the second line's line feed: End stops before it.
    EXPECT_EQ(viewer->CaretPos(), 32);
    // Called only to refresh the rectangle; the window it returns was checked above.
    CaretWindow(caret);
    EXPECT_GT(caret.left, viewer->LeftMargin() + 100) << "after the line's 21 characters";
    EXPECT_EQ(caret.top, viewer->TextHeight());

    Key(inputs, VK_HOME);
    Key(inputs, VK_HOME, true);
    Send(inputs);
    EXPECT_EQ(viewer->CaretPos(), 11);
    CaretWindow(caret);
    EXPECT_EQ(caret.left, viewer->LeftMargin());

    other.SetFocus();
    Settle();
    EXPECT_NE(CaretWindow(caret), viewer->Handle()) << "the caret goes with the focus";
    EXPECT_FALSE(viewer->CaretShown());
}

} // namespace
} // namespace viewer
