/*
 * Shows two hex viewers on a form and checks what they paint, how they scroll and how they let go
 * of each other. Each viewer knows the other as its second viewer, which it needs both for marking
 * differing values in red and for scrolling along. Painting is judged by counting pixels of exact
 * colours in the character cells of a row, so the form has to be on the screen. The last test
 * leaves the viewers aside and runs TBinaryCompare, a thread object that frees itself.
 */
#include "editor/differ/BinaryCompare.h"
#include "editor/differ/BinaryDiffViewer.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor::differ
{
namespace
{

class BinaryDiffViewerGui : public framework::testing_support::GuiTestFixture
{
protected:
    // The viewers are linked once both exist. White ground and a fixed font matter to the pixel
    // checks, which look for pure red and pure black in cells of known width.
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // One above the other: a row of 76 characters is wider than half the screen.
        form.SetBounds(20, 20, 1020, 360);
        left = &form.Add<TBinaryDiffViewer>();
        right = &form.Add<TBinaryDiffViewer>();
        for (TBinaryDiffViewer* viewer : {left, right})
        {
            viewer->SetColor(framework::Rgb(255, 255, 255));
            viewer->SetFont(framework::Font("Courier New", 10));
        }
        left->SetBounds(0, 0, 1000, 160);
        right->SetBounds(0, 170, 1000, 160);
        left->SetSecondViewer(right);
        right->SetSecondViewer(left);
        form.Show();
    }
    void TearDown() override
    {
        // Both links are cut while both viewers are still alive, so neither can reach the other
        // while the form is taken down.
        left->SetSecondViewer(nullptr);
        right->SetSecondViewer(nullptr);
        GuiTestFixture::TearDown();
    }
    // The bytes as a viewer's data; a string's data get their limits from the mode set next.
    static void Load(TBinaryDiffViewer& viewer, std::string bytes)
    {
        viewer.SetText(std::move(bytes));
        viewer.SetViewerMode(viewer::TViewerControlMode::vcmHex);
    }
    static std::string Bytes(size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('A' + i % 26);
        return bytes;
    }
    // The width of a character cell of the viewers' font.
    int CellWidth() { return left->CellWidth(); }
    // The pixels of cells [fromCell, toCell) of a row that are red, and those that are black.
    std::pair<int, int> Ink(TBinaryDiffViewer& viewer, int row, int fromCell, int toCell)
    {
        // Painting is forced to completion here, as GetPixel reads what is on the screen and would
        // otherwise see the state before the last change.
        viewer.Invalidate();
        ::UpdateWindow(viewer.Handle());
        const int cw = CellWidth();
        HDC dc = ::GetDC(viewer.Handle());
        int red = 0, black = 0;
        for (int y = row * viewer.TextHeight(); y < (row + 1) * viewer.TextHeight(); ++y)
            for (int x = fromCell * cw; x < toCell * cw; ++x)
            {
                const COLORREF pixel = ::GetPixel(dc, x, y);
                // Blended edge pixels of smoothed text match neither colour, so callers should
                // test for none or some, not for an amount.
                red += pixel == RGB(255, 0, 0) ? 1 : 0;
                black += pixel == RGB(0, 0, 0) ? 1 : 0;
            }
        ::ReleaseDC(viewer.Handle(), dc);
        return {red, black};
    }

    framework::Form form;
    TBinaryDiffViewer* left = nullptr;
    TBinaryDiffViewer* right = nullptr;
};

// A proportional font still gives every character of a row one cell; a viewer narrower than a row
// shows its bar, which scrolls the row, and a wide one hides it again.
TEST_F(BinaryDiffViewerGui, RowsStandInFixedCellsAndANarrowViewerScrollsThemSideways)
{
    left->SetFont(framework::Font());
    Load(*left, Bytes(40));
    Load(*right, Bytes(40));
    HDC dc = ::GetDC(left->Handle());
    HGDIOBJ old = ::SelectObject(dc, left->GetFont().Handle(left->Dpi()));
    SIZE narrow{}, wide{};
    ::GetTextExtentPoint32W(dc, L"i", 1, &narrow);
    ::GetTextExtentPoint32W(dc, L"W", 1, &wide);
    ::SelectObject(dc, old);
    ::ReleaseDC(left->Handle(), dc);
    ASSERT_LT(narrow.cx, wide.cx) << "the control's own font is proportional";
    EXPECT_EQ(left->RowWidth(), 76 * left->CellWidth());

    TBinaryRowBar& bar = form.Add<TBinaryRowBar>();
    bar.SetBounds(0, 340, 400, ::GetSystemMetrics(SM_CYHSCROLL));
    left->SetRowBar(&bar);
    EXPECT_FALSE(bar.Visible()) << "1000 pixels hold a row";
    // Half a row is the widest size that still leaves a whole page to scroll. With cells of 8
    // pixels a row takes 608; a client width of 304 leaves a range of 608 - 304 = 304, just one
    // page. A wider viewer would stop short of the page step expected below.
    left->SetBounds(0, 0, left->RowWidth() / 2, 160);
    ASSERT_TRUE(PumpUntil([&] { return bar.Visible(); }));
    RECT client{};
    ::GetClientRect(left->Handle(), &client);
    ::SendMessageW(form.Handle(), WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(bar.Handle()));
    EXPECT_EQ(left->ScrollX(), client.right) << "one page";
    ::SendMessageW(form.Handle(), WM_HSCROLL, SB_RIGHT, reinterpret_cast<LPARAM>(bar.Handle()));
    EXPECT_EQ(left->ScrollX(), left->RowWidth() - client.right) << "the row's end is reached";
    EXPECT_EQ(bar.Position(), left->ScrollX());
    left->SetBounds(0, 0, 1000, 160);
    ASSERT_TRUE(PumpUntil([&] { return !bar.Visible(); }));
    EXPECT_EQ(left->ScrollX(), 0);
}

TEST_F(BinaryDiffViewerGui, AValueThatDiffersIsRedInBothDigitsAndItsCharacter)
{
    std::string first = Bytes(40);
    std::string second = first.substr(0, 20);
    second[3] = 'B'; // 41 against 42: only the second digit differs
    Load(*left, first);
    Load(*right, second);
    ASSERT_EQ(left->Mode(), viewer::TViewerControlMode::vcmHex);
    EXPECT_EQ(left->ModifiedColor(), framework::Rgb(255, 0, 0));
    // Value 3 takes cells 19 and 20; the character column starts at cell 59.
    const auto digits = [&](TBinaryDiffViewer& viewer, int row, int value)
    { return Ink(viewer, row, 10 + 3 * value, 12 + 3 * value); };
    for (TBinaryDiffViewer* viewer : {left, right})
    {
        const auto [red, black] = digits(*viewer, 0, 3);
        EXPECT_GT(red, 0);
        // The left has 44 here and the right 42. The first digit is the same in both, yet it must
        // be red too, so no black may be left in the two cells.
        EXPECT_EQ(black, 0);
        const auto [redBefore, blackBefore] = digits(*viewer, 0, 2);
        EXPECT_EQ(redBefore, 0);
        EXPECT_GT(blackBefore, 0);
        EXPECT_GT(Ink(*viewer, 0, 59 + 3, 60 + 3).first, 0);
        EXPECT_EQ(Ink(*viewer, 0, 59 + 2, 60 + 2).first, 0);
    }
    // The offset is never marked; the left's row 1 holds 4 values the right has and 12 it has not;
    // row 2 lies beyond the right's end.
    EXPECT_EQ(Ink(*left, 0, 0, 10).first, 0);
    EXPECT_EQ(digits(*left, 1, 3).first, 0);
    // Value 4 of row 1 is byte 16 + 4 = 20, the first one past the right's 20 bytes; value 3, byte
    // 19, is the last they share.
    EXPECT_GT(digits(*left, 1, 4).first, 0);
    const auto [red, black] = Ink(*left, 2, 10, 10 + 3 * 8);
    EXPECT_GT(red, 0);
    EXPECT_EQ(black, 0);
}

TEST_F(BinaryDiffViewerGui, KeepScrollingMovesThePartnerOnce)
{
    Load(*left, Bytes(16 * 200));
    Load(*right, Bytes(16 * 300));
    ::UpdateWindow(left->Handle());
    ::UpdateWindow(right->Handle());
    int leftMoves = 0, rightMoves = 0;
    left->onPositionChanged = [&] { ++leftMoves; };
    right->onPositionChanged = [&] { ++rightMoves; };
    left->Scroll(3);
    EXPECT_EQ(left->Position(), 48);
    EXPECT_EQ(right->Position(), 0) << "without KeepScrolling the partner stays";
    left->SetKeepScrolling(true);
    right->SetKeepScrolling(true);
    leftMoves = rightMoves = 0;
    left->Scroll(2);
    EXPECT_EQ(left->Position(), 80);
    // The partner takes over the position, not the distance: it stood at 0 while the left went
    // from 48 to 80, and moving it by the same two rows would have left it at 32.
    EXPECT_EQ(right->Position(), 80);
    // One event for each viewer shows that the partner's move is not sent back as another move.
    EXPECT_EQ(leftMoves, 1);
    EXPECT_EQ(rightMoves, 1);
    right->SetPosition(1600);
    EXPECT_EQ(left->Position(), 1600);
    EXPECT_EQ(right->Position(), 1600);
    EXPECT_EQ(leftMoves, 2);
    EXPECT_EQ(rightMoves, 2);
}

TEST_F(BinaryDiffViewerGui, AViewerGoingAwayNeverMovesItsPartner)
{
    auto going = std::make_unique<TBinaryDiffViewer>();
    going->SetParent(&form);
    Load(*going, Bytes(16 * 100));
    Load(*right, Bytes(16 * 100));
    going->SetSecondViewer(right);
    right->SetSecondViewer(going.get());
    going->SetKeepScrolling(true);
    right->SetKeepScrolling(true);
    going->SetPosition(160);
    ASSERT_EQ(right->Position(), 160);
    // The right viewer still holds a plain pointer to this one, so the destructor has to clear
    // that link. The scroll below, with KeepScrolling still on, would otherwise go through a
    // dangling pointer.
    going.reset();
    EXPECT_EQ(right->Position(), 160);
    EXPECT_EQ(right->SecondViewer(), nullptr);
    right->Scroll(1);
    EXPECT_EQ(right->Position(), 176);
    right->SetSecondViewer(left);
}

TEST_F(BinaryDiffViewerGui, TheCompareThreadFinishesOnTheMainThreadAndFreesItself)
{
    struct Probe : TBinaryCompare
    {
        using TBinaryCompare::TBinaryCompare;
        ~Probe() override { *freed = true; }
        bool* freed = nullptr;
    };
    const std::string first = Bytes(100000);
    std::string second = first;
    second[50000] = '!';
    second += "tail";
    std::vector<std::int64_t> result{7};
    bool freed = false;
    bool finished = false;
    DWORD finishThread = 0;
    auto* probe = new Probe(reinterpret_cast<const std::uint8_t*>(first.data()),
                            reinterpret_cast<const std::uint8_t*>(second.data()),
                            static_cast<std::int64_t>(first.size()), static_cast<std::int64_t>(second.size()), result);
    // Has to be set before Start: the object may be gone soon after, and its destructor writes
    // through this pointer.
    probe->freed = &freed;
    EXPECT_EQ(probe->Size(), 100000);
    EXPECT_FALSE(probe->SameSize());
    probe->onFinish = [&]
    {
        finished = true;
        finishThread = ::GetCurrentThreadId();
    };
    probe->Start();
    // Waits for the destructor rather than for the finish event, which comes earlier. From here on
    // probe must not be used.
    ASSERT_TRUE(PumpUntil([&] { return freed; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(finishThread, ::GetCurrentThreadId());
    // The 7 put in beforehand is gone. Byte 50000 begins row 3125, so its offset needs no
    // rounding, and the equal last row lets the four extra bytes have their own entry at 100000.
    EXPECT_EQ(result, (std::vector<std::int64_t>{50000, 100000}));
}

} // namespace
} // namespace editor::differ
