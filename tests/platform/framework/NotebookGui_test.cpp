/*
 * Drives a notebook through its native tab control, mostly by sending it mouse messages, and
 * compares the page list, the control's own tabs and the events reported. Small helpers turn
 * rectangles into click points and list the captions from both sides, so a page list and a tab
 * strip that drift apart are noticed. Layout has to run before a tab's rectangle is used as a
 * target, since the tests take their coordinates from the notebook instead of fixing them. The
 * dragging test also moves the real cursor and changes the hint delay of the shared application
 * object.
 */
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Notebook.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace framework
{
namespace
{

class NotebookGui : public testing_support::GuiTestFixture
{
};

// A shown hint window; the application keeps a hidden one of its own.
HWND VisibleHint()
{
    // Walks the top-level windows of this class; passing the last one found makes the search go on
    // behind it. Stopping at the first match could return the hidden one.
    for (HWND window = ::FindWindowExW(nullptr, nullptr, L"RavlenHint", nullptr); window;
         window = ::FindWindowExW(nullptr, window, L"RavlenHint", nullptr))
        if (::IsWindowVisible(window))
            return window;
    return nullptr;
}

Point Centre(const Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Mouse messages carry client coordinates as two 16-bit halves, x low and y high. Negative values
// wrap into their half and are read back as signed.
LPARAM At(Point point)
{
    return MAKELPARAM(point.x, point.y);
}

std::string Captions(const Notebook& notebook)
{
    std::string text;
    for (int i = 0; i < notebook.PageCount(); ++i)
        text += (i ? "," : "") + notebook.Page(i)->Text();
    return text;
}

// The captions as the tab control holds them, to see that it follows the page list.
std::string TabTexts(const Notebook& notebook)
{
    // Asks the control itself and not the notebook, so the result can differ from Captions when an
    // insert, move or delete reached only one of them.
    std::string text;
    const int count = static_cast<int>(::SendMessageW(notebook.Handle(), TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        wchar_t buffer[64]{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        // The size includes the terminating null, so a caption longer than 63 characters would
        // come back cut.
        item.cchTextMax = 64;
        ::SendMessageW(notebook.Handle(), TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        text += (i ? "," : "") + Narrow(buffer);
    }
    return text;
}

TEST_F(NotebookGui, TabsAreFoundAtTheirRectanglesInEveryArrangement)
{
    struct Case
    {
        TabPosition position;
        bool multiLine;
        bool closeButtons;
    };
    for (const Case c : {Case{TabPosition::Top, true, true}, Case{TabPosition::Bottom, true, false},
                         Case{TabPosition::Top, false, false}})
    {
        SCOPED_TRACE(testing::Message() << "bottom " << (c.position == TabPosition::Bottom) << " rows " << c.multiLine
                                        << " close " << c.closeButtons);
        Form form;
        // 260 pixels are too few for the six captions in one row, so the multi-line cases wrap;
        // 640 leaves the single-row case more room.
        form.SetClientSize(c.multiLine ? 260 : 640, 200);
        Notebook& notebook = form.Add<Notebook>();
        notebook.SetAlign(Align::Client);
        notebook.SetTabPosition(c.position);
        notebook.SetMultiLine(c.multiLine);
        notebook.SetCloseButtons(c.closeButtons);
        for (const char* caption : {"Documents", "R&&D", "Music", "Downloads", "Pictures", "src"})
            notebook.AddPage(caption);
        // Creates the window without showing the form; the tab control must exist before it can be
        // asked for rows and rectangles.
        form.HandleNeeded();
        form.RunLayout();
        if (c.multiLine)
        {
            EXPECT_GT(::SendMessageW(notebook.Handle(), TCM_GETROWCOUNT, 0, 0), 1);
        }
        const Rect pages = notebook.LayoutClientRect();
        for (int i = 0; i < notebook.PageCount(); ++i)
        {
            const Rect tab = notebook.TabRect(i);
            ASSERT_FALSE(tab.IsEmpty()) << i;
            // The tab row lies outside the pages' area, above or below it.
            EXPECT_TRUE(c.position == TabPosition::Top ? tab.bottom <= pages.top + 2 : tab.top >= pages.bottom - 2)
                << i;
            // Hit testing must be the inverse of TabRect: the middle of tab i gives back i, also
            // for tabs in the second row.
            EXPECT_EQ(notebook.IndexOfTabAt(Centre(tab)), i);
            const Rect close = notebook.CloseButtonRect(i);
            EXPECT_EQ(close.IsEmpty(), !c.closeButtons) << i;
            if (c.closeButtons)
            {
                EXPECT_TRUE(close.left >= tab.left && close.right <= tab.right) << i;
            }
        }
        // -1 stands for no tab, both over the pages and outside the control.
        EXPECT_EQ(notebook.IndexOfTabAt(Centre(pages)), -1);
        EXPECT_EQ(notebook.IndexOfTabAt({-5, -5}), -1);
        // Without tabs the strip gives up its space: the pages' area grows to the whole client,
        // and TabRect turns empty so that no stale rectangle can be hit.
        notebook.SetShowTabs(false);
        EXPECT_EQ(notebook.IndexOfTabAt(Centre(notebook.TabRect(0))), -1);
        EXPECT_EQ(notebook.LayoutClientRect(), notebook.ClientRect());
        EXPECT_TRUE(notebook.TabRect(0).IsEmpty());
    }
}

// A shorter caption leaves nothing of the longer one on the strip: where the old tab ended, the
// strip shows only its background once the control has painted what it was told to.
TEST_F(NotebookGui, AShorterCaptionLeavesNoTailOfTheOldOne)
{
    Form form;
    form.SetClientSize(500, 120);
    Notebook& notebook = form.Add<Notebook>();
    notebook.SetAlign(Align::Client);
    notebook.AddPage("One");
    notebook.AddPage("left Videos and more videos");
    form.Show();
    form.RunLayout();
    ::UpdateWindow(form.Handle());
    // Taken before the caption changes, because the old right edge can't be asked for afterwards.
    const Rect before = notebook.TabRect(1);
    notebook.Page(1)->SetText("left");
    ::UpdateWindow(notebook.Handle());
    const Rect after = notebook.TabRect(1);
    // The scan runs from 8 pixels right of the new tab to 4 pixels short of the old edge. A gap of
    // more than 20 leaves at least 9 columns to look at; with none the count of 0 would prove
    // nothing.
    ASSERT_LT(after.right + 20, before.right);

    HDC dc = ::GetDC(notebook.Handle());
    // The reference is a pixel of the strip itself and not a system colour, so the check asks only
    // that the area be uniform.
    const COLORREF background = ::GetPixel(dc, after.right + 8, before.top + 4);
    int differing = 0;
    for (int x = after.right + 8; x < before.right - 4; ++x)
        for (int y = before.top + 3; y < before.bottom - 3; ++y)
            if (::GetPixel(dc, x, y) != background)
                ++differing;
    ::ReleaseDC(notebook.Handle(), dc);
    EXPECT_EQ(differing, 0);
    form.Hide();
}

TEST_F(NotebookGui, CloseButtonsAndDoubleClicksReportTheirTabWithoutTurningToIt)
{
    Form form;
    form.SetClientSize(400, 200);
    Notebook& notebook = form.Add<Notebook>();
    notebook.SetAlign(Align::Client);
    notebook.SetCloseButtons(true);
    notebook.AddPage("One");
    notebook.AddPage("Two");
    std::vector<std::string> events;
    notebook.onCloseTabClicked = [&](Notebook&, NotebookPage& page) { events.push_back("close " + page.Text()); };
    notebook.onTabDblClick = [&](Notebook&, int index) { events.push_back("double " + std::to_string(index)); };
    notebook.onChange = [&](Notebook& n) { events.push_back("change " + std::to_string(n.ActivePageIndex())); };
    form.HandleNeeded();
    form.RunLayout();
    // The button belongs to the second tab while the first is active, so a press that also
    // selected its tab would show in ActivePageIndex.
    const Point close = Centre(notebook.CloseButtonRect(1));
    ::SendMessageW(notebook.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(close));
    ::SendMessageW(notebook.Handle(), WM_LBUTTONUP, 0, At(close));
    EXPECT_EQ(notebook.ActivePageIndex(), 0);

    const Rect tab = notebook.TabRect(1);
    // Close to the tab's left edge, to press the caption and not the close button.
    const Point caption{tab.left + 6, (tab.top + tab.bottom) / 2};
    ::SendMessageW(notebook.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(caption));
    ::SendMessageW(notebook.Handle(), WM_LBUTTONUP, 0, At(caption));
    ::SendMessageW(notebook.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(caption));
    ::SendMessageW(notebook.Handle(), WM_LBUTTONUP, 0, At(caption));
    // No change stands before "change 1", so the close click selected nothing, and the double
    // click adds none after the single click has already turned to the tab.
    EXPECT_EQ(events, (std::vector<std::string>{"close Two", "change 1", "double 1"}));
}

TEST_F(NotebookGui, PagesAreInsertedMovedAndDeletedWithoutTurningToThem)
{
    Form form;
    form.SetClientSize(400, 200);
    Notebook& notebook = form.Add<Notebook>();
    notebook.SetAlign(Align::Client);
    std::vector<int> changes;
    notebook.onChange = [&](Notebook& n) { changes.push_back(n.ActivePageIndex()); };
    NotebookPage& a = notebook.AddPage("A");
    EXPECT_EQ(changes, std::vector<int>{0}); // the first page of an empty notebook
    notebook.AddPage("B");
    form.HandleNeeded();
    // B is made active so that the insert and the move below shift the active page's index while
    // the page stays the same.
    notebook.SetActivePageIndex(1); // by code, and still reported
    NotebookPage& b = *notebook.ActivePage();
    // From A,B the insert gives C,A,B and the move of index 2 to 0 gives B,C,A. B's index goes 1,
    // 2, 0, yet no change is reported because the active page is still B.
    notebook.InsertPage(0, "C");
    notebook.MovePage(2, 0);
    EXPECT_EQ(Captions(notebook), "B,C,A");
    EXPECT_EQ(TabTexts(notebook), "B,C,A");
    EXPECT_EQ(notebook.ActivePage(), &b);
    EXPECT_EQ(notebook.ActivePageIndex(), 0);
    // The control keeps a selection of its own, which has to follow the active page to its new
    // index.
    EXPECT_EQ(::SendMessageW(notebook.Handle(), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(a.PageIndex(), 2);
    notebook.DeletePage(1);
    EXPECT_EQ(Captions(notebook), "B,A");
    EXPECT_EQ(changes, (std::vector<int>{0, 1}));
    // The active page goes: the page that takes its place is turned to.
    notebook.DeletePage(0);
    EXPECT_EQ(notebook.ActivePage(), &a);
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 0}));
    notebook.DeletePage(0);
    // With the last page gone there is nothing to turn to: the page is null and the index -1.
    EXPECT_EQ(notebook.ActivePage(), nullptr);
    EXPECT_EQ(notebook.ActivePageIndex(), -1);
}

TEST_F(NotebookGui, DraggedTabsMoveWithinTheirNotebookAndOverToTheOther)
{
    Form form;
    form.SetClientSize(600, 200);
    Notebook& left = form.Add<Notebook>();
    left.SetAlign(Align::Left);
    left.SetWidth(300);
    Notebook& right = form.Add<Notebook>();
    right.SetAlign(Align::Client);
    for (const char* caption : {"a", "b", "c"})
        left.AddPage(caption);
    right.AddPage("x");
    form.Show();
    form.RunLayout();

    // The rules: not onto itself nor beside the tabs of its own notebook; anywhere on another.
    EXPECT_FALSE(left.PageDragOver(left, 0, 0));
    EXPECT_FALSE(left.PageDragOver(left, 0, -1));
    EXPECT_TRUE(left.PageDragOver(left, 0, 2));
    EXPECT_TRUE(right.PageDragOver(left, 0, -1));
    // The left notebook has pages 0 to 2, so index 3 names no page and is refused even by another
    // notebook.
    EXPECT_FALSE(right.PageDragOver(left, 3, -1));

    // Every message goes to the notebook where the press began, also when the drop lies over the
    // other one. The end point is therefore converted through the screen into the source's
    // coordinates, where it may fall outside its client area.
    auto drag = [](Notebook& from, Point start, Notebook& to, Point end)
    {
        ::SendMessageW(from.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(start));
        // A first step of 20 pixels lets the drag begin before the mouse reaches its goal.
        const Point mid{start.x + 20, start.y};
        ::SendMessageW(from.Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(mid));
        const Point endInFrom = from.ScreenToClient(to.ClientToScreen(end));
        ::SendMessageW(from.Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(endInFrom));
        ::SendMessageW(from.Handle(), WM_LBUTTONUP, 0, At(endInFrom));
    };
    // The hint tells the tab under the mouse and stays where it first appeared on that tab.
    Application& application = Application::Instance();
    application.hintPause = 20;
    std::vector<int> asked;
    left.onTabHint = [&](Notebook&, int index, std::string& hint)
    {
        asked.push_back(index);
        hint = "C:\\Tab" + std::to_string(index);
    };
    const Point onTab = Centre(left.TabRect(1));
    const Point onTabScreen = left.ClientToScreen(onTab);
    ::SetCursorPos(onTabScreen.x, onTabScreen.y);
    ::SendMessageW(left.Handle(), WM_MOUSEMOVE, 0, At(onTab));
    // The hint appears after a delay, so messages must be pumped until the text was asked for and
    // the window is visible.
    const bool shown = PumpUntil([&] { return !asked.empty() && VisibleHint() != nullptr; });
    // Set before the checks, since a failing ASSERT leaves the test at once and the short pause
    // would stay in the shared application object.
    application.hintPause = 500;
    EXPECT_TRUE(shown);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 1);
    RECT before{};
    ::GetWindowRect(VisibleHint(), &before);
    ::SetCursorPos(onTabScreen.x + 3, onTabScreen.y + 2);
    ::SendMessageW(left.Handle(), WM_MOUSEMOVE, 0, At({onTab.x + 3, onTab.y + 2}));
    RECT after{};
    ::GetWindowRect(VisibleHint(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    ::SendMessageW(left.Handle(), WM_MOUSEMOVE, 0, At(Centre(left.LayoutClientRect())));
    EXPECT_FALSE(VisibleHint() != nullptr);

    // Held as a pointer to show that both drags move this very page and don't put a new one in its
    // place.
    NotebookPage* a = left.Page(0);
    // Dropped on the tab at index 2, the page takes that index: a,b,c becomes b,c,a.
    drag(left, Centre(left.TabRect(0)), left, Centre(left.TabRect(2)));
    EXPECT_EQ(Captions(left), "b,c,a");
    EXPECT_FALSE(left.PageDragging());
    EXPECT_EQ(::GetCapture(), nullptr);

    // The page now sits at index 2. A drop on the pages' area names no tab, so it goes behind the
    // last page.
    drag(left, Centre(left.TabRect(2)), right, Centre(right.LayoutClientRect()));
    EXPECT_EQ(Captions(left), "b,c");
    EXPECT_EQ(Captions(right), "x,a");
    EXPECT_EQ(right.ActivePage(), a);
    EXPECT_EQ(a->GetNotebook(), &right);
    // Ownership moves along with the page, so its lifetime now depends on the notebook it was
    // dropped on.
    EXPECT_EQ(a->Owner(), &right);
    EXPECT_TRUE(a->Visible());
    form.Hide();
}

} // namespace
} // namespace framework
