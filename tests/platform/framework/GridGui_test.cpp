#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/Grids.h"
#include "platform/framework/HeaderControl.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace framework
{
namespace
{

// A borderless grid of 4 columns of 50 and 100,000 rows of 20 (one fixed row and column) in a client
// of 200 x 150, so that its geometry is known to the pixel.
class GridGui : public ::testing::Test
{
protected:
    // One form for the suite, shown only by the tests that paint: the first showing of a window
    // costs Wine seconds.
    static void SetUpTestSuite()
    {
        Application::Instance().Initialize();
        s_form = std::make_unique<Form>();
        s_form->SetBounds(40, 40, 400, 300);
        s_form->HandleNeeded();
    }
    static void ShowForm()
    {
        if (!s_form->Visible() || !::IsWindowVisible(s_form->Handle()))
            s_form->Show();
        s_form->Realign();
    }
    static void TearDownTestSuite() { s_form.reset(); }

    void SetUp() override
    {
        form = s_form.get();
        grid = &Add<DrawGrid>();
        grid->SetBorder(false);
        grid->SetDefaultColWidth(50);
        grid->SetDefaultRowHeight(20);
        grid->SetColCount(4);
        grid->SetRowCount(100000);
        // The vertical scroll bar takes its room (the columns fit, so there is no horizontal one); the
        // client is made exactly 200 x 150.
        grid->SetBounds(0, 0, 200 + ::GetSystemMetrics(SM_CXVSCROLL), 150);
        grid->Realign();
    }
    void TearDown() override
    {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            form->DestroyComponent(**it);
    }
    template <class T> T& Add()
    {
        T& control = form->Add<T>();
        m_made.push_back(&control);
        return control;
    }

    static inline std::unique_ptr<Form> s_form;
    Form* form = nullptr;
    DrawGrid* grid = nullptr;

private:
    std::vector<Control*> m_made;
};

TEST_F(GridGui, GeometryOfTheWindowMatchesTheTables)
{
    ASSERT_EQ(grid->ClientWidth(), 200);
    ASSERT_EQ(grid->ClientHeight(), 150);
    // Rows 1..6 are fully shown below the fixed row, row 7 partly.
    EXPECT_EQ(grid->VisibleRowCount(), 6);
    EXPECT_EQ(grid->LastVisibleRow(), 7);
    EXPECT_EQ(grid->CellRect(2, 3), (Rect{100, 60, 150, 80}));
    EXPECT_EQ(grid->MouseToCell({149, 79}), (GridCell{2, 3}));
    grid->SetTopRow(50000);
    EXPECT_EQ(grid->TopRow(), 50000);
    EXPECT_EQ(grid->CellRect(1, 50000), (Rect{50, 20, 100, 40}));
    EXPECT_EQ(grid->MouseToCell({60, 30}), (GridCell{1, 50000}));
    // The scroll bar holds the position beyond 16 bits.
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS | SIF_RANGE;
    ASSERT_TRUE(::GetScrollInfo(grid->Handle(), SB_VERT, &info));
    EXPECT_EQ(info.nPos, 50000 - 1);
    EXPECT_EQ(info.nMax, 100000 - 2);
    grid->SetTopRow(1000000);
    EXPECT_EQ(grid->TopRow(), 100000 - 6);
}

TEST_F(GridGui, CursorMovesWithAndWithoutScrolling)
{
    std::vector<std::string> events;
    grid->onSelectCell = [&](DrawGrid&, int col, int row, bool& allow)
    {
        events.push_back("select " + std::to_string(col) + "," + std::to_string(row));
        allow = row != 13; // a cell that refuses the cursor
    };
    grid->onBeforeSelection = [&](DrawGrid& g, int, int row)
    { events.push_back("before " + std::to_string(row) + " from " + std::to_string(g.Row())); };
    grid->onSelection = [&](DrawGrid&, int, int row) { events.push_back("after " + std::to_string(row)); };
    int topLeftChanges = 0;
    grid->onTopLeftChanged = [&](DrawGrid&) { ++topLeftChanges; };

    // Without scrolling nothing moves in the window.
    EXPECT_TRUE(grid->MoveTo(2, 500, CursorScroll::None, CursorEvents::Suppress));
    EXPECT_EQ(grid->Row(), 500);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(topLeftChanges, 0);

    // Scrolling fully: the row ends at the bottom of the client.
    EXPECT_TRUE(grid->MoveTo(2, 10, CursorScroll::Full, CursorEvents::Raise));
    EXPECT_EQ(grid->TopRow(), 5);
    EXPECT_EQ((std::vector<std::string>{"select 2,10", "before 10 from 500", "after 10"}), events);
    EXPECT_EQ(topLeftChanges, 1);

    // A partly shown row: partial scrolling leaves it; full scrolling or DontScrollPartCell decide.
    ASSERT_EQ(grid->LastVisibleRow(), 11);
    EXPECT_TRUE(grid->MoveTo(2, 11, CursorScroll::Partial, CursorEvents::Raise));
    EXPECT_EQ(grid->TopRow(), 5);
    grid->SetOption(GridDontScrollPartCell, true);
    EXPECT_TRUE(grid->MoveTo(2, 10, CursorScroll::Full, CursorEvents::Raise));
    EXPECT_TRUE(grid->MoveTo(2, 11, CursorScroll::Full, CursorEvents::Raise));
    EXPECT_EQ(grid->TopRow(), 5);
    grid->SetOption(GridDontScrollPartCell, false);
    EXPECT_TRUE(grid->MoveTo(2, 11, CursorScroll::Full, CursorEvents::Raise));
    EXPECT_EQ(grid->TopRow(), 6);

    // A refused cell keeps the cursor where it was; fixed cells and cells past the end are no targets.
    events.clear();
    EXPECT_FALSE(grid->MoveTo(2, 13, CursorScroll::Full, CursorEvents::Raise));
    EXPECT_EQ(grid->Row(), 11);
    EXPECT_EQ((std::vector<std::string>{"select 2,13"}), events);
    EXPECT_FALSE(grid->MoveTo(0, 20, CursorScroll::Full, CursorEvents::Raise));
    EXPECT_FALSE(grid->MoveTo(2, 100000, CursorScroll::Full, CursorEvents::Raise));

    // Keys: Page Down turns a page and keeps the cursor's place; Ctrl+End goes to the last row.
    grid->onSelectCell = nullptr;
    std::uint16_t key = VK_NEXT;
    EXPECT_TRUE(grid->DoKeyDown(key, ShiftNone));
    EXPECT_EQ(grid->TopRow(), 12);
    EXPECT_EQ(grid->Row(), 17);
    key = VK_END;
    EXPECT_TRUE(grid->DoKeyDown(key, ShiftCtrl));
    EXPECT_EQ(grid->Row(), 99999);
    EXPECT_EQ(grid->TopRow(), 100000 - 6);
    key = VK_DOWN;
    EXPECT_TRUE(grid->DoKeyDown(key, ShiftNone));
    EXPECT_EQ(grid->Row(), 99999);
}

TEST_F(GridGui, ScrollMessagesTakeLinesPagesAndTheFullThumbPosition)
{
    grid->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(grid->TopRow(), 2);
    grid->Perform(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(grid->TopRow(), 8);
    grid->Perform(WM_VSCROLL, SB_PAGEUP);
    grid->Perform(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(grid->TopRow(), 1);
    grid->Perform(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(grid->TopRow(), 100000 - 6);
    // Columns scroll whole without smooth scrolling, by pixels with it.
    grid->SetColCount(8);
    grid->Perform(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(grid->LeftCol(), 2);
    grid->Perform(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(grid->LeftCol(), 5);
    EXPECT_EQ(grid->ColAxis().Offset(), 0);
    grid->SetOption(GridSmoothScroll, true);
    grid->Perform(WM_HSCROLL, SB_LEFT);
    grid->Perform(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(grid->LeftCol(), 4);
    EXPECT_EQ(grid->ColAxis().Offset(), 0);
    EXPECT_EQ(grid->CellRect(4, 1).left, 50);
}

// A grid that fits its columns to its width, as the viewer's strip of thumbnails does: the vertical
// bar that two columns of seven cells need leaves room for one column, so the grid ends with seven
// rows, and its bar is of those, not of the four rows it was shown for.
TEST_F(GridGui, ABarThatChangesTheCountsItShowsForEndsWithTheNewCounts)
{
    ShowForm();
    DrawGrid& strip = Add<DrawGrid>();
    strip.SetBorder(false);
    strip.SetFixedCols(0);
    strip.SetFixedRows(0);
    strip.SetDefaultColWidth(50);
    strip.SetDefaultRowHeight(20);
    strip.onResize = [&strip](Control&)
    {
        const int columns = std::max(1, strip.ClientWidth() / 50);
        strip.BeginUpdate();
        strip.SetColCount(columns);
        strip.SetRowCount((7 + columns - 1) / columns);
        strip.EndUpdate();
    };
    strip.SetBounds(0, 0, 100 + ::GetSystemMetrics(SM_CXVSCROLL) / 2, 60);
    strip.Realign();
    ASSERT_EQ(strip.ColCount(), 1);
    ASSERT_EQ(strip.RowCount(), 7);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(strip.Handle(), SB_VERT, &info));
    EXPECT_EQ(info.nMax, 6);
    EXPECT_EQ(info.nPage, 3u);
}

// The pixels of the vertical scroll bar as the window shows them.
std::vector<COLORREF> VerticalBarPixels(HWND window)
{
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    if (!::GetScrollBarInfo(window, OBJID_VSCROLL, &bar))
        return {};
    RECT frame{};
    ::GetWindowRect(window, &frame);
    const HDC dc = ::GetWindowDC(window);
    std::vector<COLORREF> pixels;
    for (int y = bar.rcScrollBar.top; y < bar.rcScrollBar.bottom; ++y)
        for (int x = bar.rcScrollBar.left; x < bar.rcScrollBar.right; ++x)
            pixels.push_back(::GetPixel(dc, x - frame.left, y - frame.top));
    ::ReleaseDC(window, dc);
    return pixels;
}

int ThumbTop(HWND window)
{
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    ::GetScrollBarInfo(window, OBJID_VSCROLL, &bar);
    return bar.xyThumbTop;
}

TEST_F(GridGui, AThumbMovedFasterThanTheScreenShowsIsDrawnWhereItEnded)
{
    ShowForm();
    ::UpdateWindow(grid->Handle());
    grid->SetTopRow(30000);
    const int first = ThumbTop(grid->Handle());
    // Pages in quick succession: the thumb is drawn once a frame, the last position when the
    // messages come round.
    grid->SetTopRow(60000);
    grid->SetTopRow(90000);
    ASSERT_GT(ThumbTop(grid->Handle()) - first, 20);
    const auto until = ::GetTickCount64() + 500;
    while (::GetTickCount64() < until)
    {
        Application::Instance().ProcessMessages();
        ::Sleep(5);
    }
    const std::vector<COLORREF> shown = VerticalBarPixels(grid->Handle());
    ::RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    const std::vector<COLORREF> drawnAfresh = VerticalBarPixels(grid->Handle());
    ASSERT_FALSE(drawnAfresh.empty());
    ASSERT_EQ(shown.size(), drawnAfresh.size());
    const auto differs = std::mismatch(shown.begin(), shown.end(), drawnAfresh.begin()).first;
    EXPECT_TRUE(differs == shown.end()) << "the bar differs from its fresh drawing at pixel "
                                        << (differs - shown.begin()) << " (the thumb's top is at "
                                        << ThumbTop(grid->Handle()) << ")";
}

TEST_F(GridGui, PaintAsksOnlyForTheCellsShown)
{
    ShowForm();
    std::set<int> rowsDrawn;
    grid->onDrawCell = [&](DrawGrid&, Canvas&, int, int row, const Rect&, unsigned) { rowsDrawn.insert(row); };
    grid->SetTopRow(70000);
    grid->Invalidate();
    ::UpdateWindow(grid->Handle());
    EXPECT_EQ((std::set<int>{0, 70000, 70001, 70002, 70003, 70004, 70005, 70006}), rowsDrawn);
    // Invalidating a row repaints only it.
    rowsDrawn.clear();
    grid->InvalidateRow(70003);
    grid->InvalidateCell(1, 5); // not shown: nothing
    ::UpdateWindow(grid->Handle());
    EXPECT_EQ((std::set<int>{70003}), rowsDrawn);
    // A batch paints nothing until its end.
    rowsDrawn.clear();
    grid->BeginUpdate();
    grid->SetTopRow(10);
    grid->InvalidateRow(11);
    ::UpdateWindow(grid->Handle());
    EXPECT_TRUE(rowsDrawn.empty());
    grid->EndUpdate();
    ::UpdateWindow(grid->Handle());
    EXPECT_EQ(rowsDrawn.count(10), 1u);
}

TEST_F(GridGui, HeaderClickAndColumnSizingByMouse)
{
    grid->SetColumns({{"Name", 60}, {"Ext", 40}, {"Size", 50}});
    grid->SetOptions(grid->Options() | GridColSizing | GridHeaderHotTracking | GridHeaderPushedLook);
    std::vector<int> clicked;
    std::vector<int> sized;
    grid->onHeaderClick = [&](DrawGrid&, bool isColumn, int index)
    {
        if (isColumn)
            clicked.push_back(index);
    };
    grid->onHeaderSized = [&](DrawGrid&, bool isColumn, int index)
    {
        if (isColumn)
            sized.push_back(index);
    };
    auto mouse = [&](UINT message, int x, int y, WPARAM keys) { grid->Perform(message, keys, MAKELPARAM(x, y)); };
    // A click on the title of column 2 (the "Ext" column at 110..150).
    mouse(WM_MOUSEMOVE, 120, 10, 0);
    EXPECT_EQ(grid->HotCell(), (GridCell{2, 0}));
    mouse(WM_LBUTTONDOWN, 120, 10, MK_LBUTTON);
    EXPECT_EQ(grid->PushedCell(), (GridCell{2, 0}));
    mouse(WM_LBUTTONUP, 120, 10, 0);
    EXPECT_EQ((std::vector<int>{2}), clicked);
    // Dragging the right edge of "Name" (at 110) by 30 pixels.
    mouse(WM_LBUTTONDOWN, 110, 10, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, 140, 10, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 140, 10, 0);
    EXPECT_EQ((std::vector<int>{2}), clicked);
    EXPECT_EQ((std::vector<int>{1}), sized);
    EXPECT_EQ(grid->ColWidth(1), 90);
    EXPECT_EQ(grid->Columns()[0].width, 90);
    // A click into the cells moves the cursor there.
    mouse(WM_LBUTTONDOWN, 60, 50, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 60, 50, 0);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    // Auto-fill: the spare width goes to the sized column, or to the last one.
    grid->SetColumns(
        {{"Name", 60, Alignment::Left, Alignment::Left, 0}, {"Ext", 40, Alignment::Left, Alignment::Left, 0}});
    grid->SetAutoFillColumns(true);
    EXPECT_EQ(grid->ColWidth(1), 60);
    EXPECT_EQ(grid->ColWidth(2), 200 - 50 - 60);
}

TEST_F(GridGui, StringGridKeepsTextsAndSizesColumnsToThem)
{
    StringGrid& strings = Add<StringGrid>();
    strings.SetColCount(3);
    strings.SetRowCount(3);
    strings.SetFixedCols(0);
    strings.SetColumns({{"Hash"}, {"Time (ms)"}, {"Speed (MB/s)"}});
    strings.SetRowTexts(1, {"SHA-256", "12", "1200.500"});
    strings.SetCell(0, 2, "A very long algorithm name");
    EXPECT_EQ(strings.Cell(1, 1), "12");
    EXPECT_EQ(strings.Cell(2, 2), "");
    EXPECT_EQ(strings.Cell(7, 9), "");
    strings.AutoSizeColumns();
    EXPECT_GT(strings.ColWidth(0), strings.ColWidth(1));
    EXPECT_GT(strings.ColWidth(2), strings.ColWidth(1)); // the title is the widest text there
    strings.InsertRow(1);
    EXPECT_EQ(strings.Cell(0, 2), "SHA-256");
    strings.DeleteRow(1);
    strings.DeleteRow(1);
    EXPECT_EQ(strings.RowCount(), 2);
    EXPECT_EQ(strings.Cell(0, 1), "A very long algorithm name");
    strings.Clear();
    EXPECT_EQ(strings.RowCount(), 1);
    EXPECT_EQ(strings.Cell(0, 1), "");
}

TEST_F(GridGui, AColumnTitleDroppedOnAnotherColumnMovesTheColumnWithItsCellsAndWidth)
{
    StringGrid& strings = Add<StringGrid>();
    strings.SetBorder(false);
    strings.SetBounds(0, 0, 300, 150);
    strings.SetFixedCols(0);
    strings.SetColCount(3);
    strings.SetRowCount(3);
    strings.SetDefaultRowHeight(20);
    for (int col = 0; col < 3; ++col)
        strings.SetColWidth(col, 60 + 20 * col); // 0..60, 60..140, 140..240
    strings.SetRowTexts(0, {"Command", "Hotkeys", "Description"});
    strings.SetRowTexts(1, {"cm_Copy", "F5", "Copy files"});
    strings.SetRowTexts(2, {"cm_Exit", "Alt+X"}); // a short row
    strings.SetCol(0);
    std::vector<std::pair<int, int>> moved;
    strings.onColumnMoved = [&](DrawGrid&, int from, int to) { moved.emplace_back(from, to); };
    std::vector<int> clicked;
    strings.onHeaderClick = [&](DrawGrid&, bool isColumn, int index)
    {
        if (isColumn)
            clicked.push_back(index);
    };
    auto mouse = [&](UINT message, int x, int y, WPARAM keys) { strings.Perform(message, keys, MAKELPARAM(x, y)); };
    const auto drag = [&](int fromX, int toX)
    {
        mouse(WM_LBUTTONDOWN, fromX, 10, MK_LBUTTON);
        mouse(WM_MOUSEMOVE, toX, 10, MK_LBUTTON);
        mouse(WM_LBUTTONUP, toX, 10, 0);
    };

    // Without the option a drop elsewhere is neither a move nor a click.
    drag(30, 200);
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(strings.Cell(0, 1), "cm_Copy");

    strings.SetOptions(strings.Options() | GridColMoving);
    drag(30, 200);
    ASSERT_EQ(moved, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ((std::vector<std::string>{strings.Cell(0, 0), strings.Cell(1, 0), strings.Cell(2, 0)}),
              (std::vector<std::string>{"Hotkeys", "Description", "Command"}));
    EXPECT_EQ((std::vector<std::string>{strings.Cell(0, 1), strings.Cell(1, 1), strings.Cell(2, 1)}),
              (std::vector<std::string>{"F5", "Copy files", "cm_Copy"}));
    EXPECT_EQ((std::vector<std::string>{strings.Cell(0, 2), strings.Cell(1, 2), strings.Cell(2, 2)}),
              (std::vector<std::string>{"Alt+X", "", "cm_Exit"}));
    EXPECT_EQ((std::vector<int>{strings.ColWidth(0), strings.ColWidth(1), strings.ColWidth(2)}),
              (std::vector<int>{80, 100, 60}));
    EXPECT_EQ(strings.Col(), 2) << "the cursor stays on its column";
    // A click on a title is still a click, and back again by call.
    mouse(WM_LBUTTONDOWN, 30, 10, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 30, 10, 0);
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    strings.MoveColumn(2, 0);
    EXPECT_EQ((std::vector<std::string>{strings.Cell(0, 1), strings.Cell(1, 1), strings.Cell(2, 1)}),
              (std::vector<std::string>{"cm_Copy", "F5", "Copy files"}));
    EXPECT_EQ((std::vector<int>{strings.ColWidth(0), strings.ColWidth(1), strings.ColWidth(2)}),
              (std::vector<int>{60, 80, 100}));
    EXPECT_EQ(strings.Col(), 0);
    strings.MoveColumn(1, 7);
    EXPECT_EQ(moved.size(), 2u) << "a column beyond the grid moves nothing";
}

TEST_F(GridGui, HeaderControlClicksResizesAndDrawsByTheOwner)
{
    HeaderControl& header = Add<HeaderControl>();
    header.SetBounds(0, 200, 300, 24);
    header.AddSection("Name", 100);
    header.AddSection("Size", 80);
    header.Realign();
    std::vector<int> clicks;
    std::vector<std::pair<int, bool>> resizes;
    std::set<HeaderItemState> drawnStates;
    header.onSectionClick = [&](HeaderControl&, int section) { clicks.push_back(section); };
    header.onSectionResize = [&](HeaderControl&, int section, bool finished) {
        resizes.push_back({section, finished});
    };
    header.onDrawSection =
        [&](HeaderControl& control, Canvas& canvas, int section, const Rect& rect, HeaderItemState state)
    {
        drawnStates.insert(state);
        control.DrawSectionDefault(canvas, section, rect, state);
    };
    auto mouse = [&](UINT message, int x, WPARAM keys) { header.Perform(message, keys, MAKELPARAM(x, 10)); };
    EXPECT_EQ(header.SectionAt({150, 10}), 1);
    EXPECT_EQ(header.SectionRect(1), (Rect{100, 0, 180, 24}));
    // Painted into a bitmap: the form need not be on the screen.
    Bitmap image(300, 24);
    auto paint = [&] { header.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(image.Dc()), PRF_CLIENT); };
    mouse(WM_MOUSEMOVE, 150, 0);
    EXPECT_EQ(header.HotSection(), 1);
    paint();
    mouse(WM_LBUTTONDOWN, 150, MK_LBUTTON);
    paint();
    mouse(WM_LBUTTONUP, 150, 0);
    EXPECT_EQ((std::vector<int>{1}), clicks);
    EXPECT_EQ(drawnStates.count(HeaderItemState::Hot), 1u);
    EXPECT_EQ(drawnStates.count(HeaderItemState::Pressed), 1u);
    // The edge between the sections drags the first one's width, not below its minimum.
    mouse(WM_LBUTTONDOWN, 100, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, 130, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, -200, MK_LBUTTON);
    mouse(WM_LBUTTONUP, -200, 0);
    EXPECT_EQ(header.Sections()[0].width, header.Sections()[0].minWidth);
    ASSERT_FALSE(resizes.empty());
    EXPECT_EQ(resizes.front(), (std::pair<int, bool>{0, false}));
    EXPECT_EQ(resizes.back(), (std::pair<int, bool>{0, true}));
    EXPECT_EQ((std::vector<int>{1}), clicks);
}

} // namespace
} // namespace framework
