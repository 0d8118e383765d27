/*
 * Drives the brief file view in a real window with real files, key presses, clicks and wheel
 * turns. The fixture writes 200 files into a folder, and Show builds the view on a form, brings it
 * to the front and gives it the focus, which the input needs to arrive. After each input the
 * helpers pump messages for a while, so the view has reacted before a test checks it. Expected
 * positions are worked out from the row count, since that depends on the window and the font.
 */
#include "FileViewsTestSupport.h"
#include "LocalViewGuiFixture.h"
#include "MainCtrlTestView.h"
#include "fileviews/BriefFileView.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{

using namespace fileviews;
using namespace fileviewstest;

constexpr int kFiles = 200;

// Three digits keep the order by name equal to the order by number. With ".." at index 0, the file
// at index i is therefore Name(i - 1).
std::string Name(int i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "name%03d.txt", i);
    return name;
}

class BriefFileViewGui : public TLocalViewGuiFixture
{
protected:
    BriefFileViewGui()
        : TLocalViewGuiFixture("briefview")
    {
    }
    void SetUp() override
    {
        // The base comes first because it provides the folder and settings used below.
        TLocalViewGuiFixture::SetUp();
        m_settings.iconsSize = 16;
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(m_root + Name(i)) << i;
        m_form.SetBounds(0, 0, 640, 420);
    }
    void TearDown() override
    {
        m_form.Hide();
        // The view is destroyed before the base tears down the surroundings, as the form itself is
        // a member and lives longer. The pointer is null when a test ended before Show.
        if (m_view)
            m_form.DestroyComponent(*m_view);
        TLocalViewGuiFixture::TearDown();
    }

    // A test sets its settings and services before this call, as the view is built here. Watching
    // is off, so changes in the folder cannot refresh the view in the middle of a test.
    TBriefFileView& Show()
    {
        m_view =
            &CreateBriefFileView(m_form, filesources::TFileSystemFileSource::GetSharedInstance(), m_root, {vfNoWatch});
        m_view->SetAlign(framework::Align::Client);
        m_view->SetSorting(Sorting({filesources::fsfName}, sdAscending));
        m_form.Show();
        m_form.RunLayout();
        m_view->SetActive(true);
        ::SetForegroundWindow(static_cast<HWND>(m_form.Handle()));
        m_view->SetFocus();
        Pump();
        return *m_view;
    }
    // Handles messages for the whole time given and does not stop early, so it also serves as a
    // plain wait.
    static void Pump(int milliseconds = 50)
    {
        const DWORD end = ::GetTickCount() + milliseconds;
        PumpUntil([&] { return ::GetTickCount() >= end; });
    }
    static void Press(WORD key)
    {
        SendKey(key, true);
        SendKey(key, false);
        Pump();
    }
    // One wheel notch over the grid, toward the user (down) or away (up), Ctrl held or not.
    void Wheel(bool down, bool ctrl)
    {
        TBriefDrawGrid& grid = m_view->BriefGrid();
        // The pointer is placed over the middle of the grid so that the wheel message goes to the
        // grid.
        const framework::Point centre = grid.ClientToScreen({grid.ClientWidth() / 2, grid.ClientHeight() / 2});
        ::SetCursorPos(centre.x, centre.y);
        if (ctrl)
            SendKey(VK_CONTROL, true);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        // The field is unsigned, so a turn toward the user is stored as the wrapped value of the
        // negative delta.
        input.mi.mouseData = static_cast<DWORD>(down ? -WHEEL_DELTA : WHEEL_DELTA);
        ::SendInput(1, &input, sizeof(INPUT));
        // Ctrl is released only after the notch has been handled, or the view might find the key
        // already up.
        Pump();
        if (ctrl)
            SendKey(VK_CONTROL, false);
        Pump();
    }
    int Active() const { return m_view->GetActiveFileIndex(); }
    // Clicks the middle of the file's cell. The grid is not scrolled first, so the file has to be
    // in a column that is on view.
    void Click(int index)
    {
        TBriefDrawGrid& grid = m_view->BriefGrid();
        const framework::GridCell cell = grid.IndexToCell(index);
        const framework::Rect rect = grid.CellRect(cell.col, cell.row);
        SendLeftClick(grid.ClientToScreen({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
        Pump();
    }
    // Two clicks on one spot within this time would be a double click and open the file. The extra
    // 100 ms is a margin.
    static void WaitPastDoubleClick() { Pump(static_cast<int>(::GetDoubleClickTime()) + 100); }

    framework::Form m_form;
    TBriefFileView* m_view = nullptr;
};

TEST_F(BriefFileViewGui, ARealFolderRunsDownTheColumnsAndTheArrowKeysFollowIt)
{
    TBriefFileView& view = Show();
    TBriefDrawGrid& grid = view.BriefGrid();
    ASSERT_EQ(view.Files().Count(), kFiles + 1) << "the files and \"..\"";
    const int rows = grid.ClientHeight() / grid.DefaultRowHeight();
    ASSERT_GT(rows, 2);
    EXPECT_EQ(grid.RowCount(), rows);
    // Rounds up so that a partly filled column counts. With 20 rows, 201 entries give 220 / 20 =
    // 11 columns, and index 20, the top of the second column, is name019.txt.
    EXPECT_EQ(grid.ColCount(), (kFiles + 1 + rows - 1) / rows);
    // The rows fit above the horizontal scroll bar; there is never a vertical one.
    const LONG_PTR style = ::GetWindowLongPtrW(static_cast<HWND>(grid.Handle()), GWL_STYLE);
    EXPECT_NE(style & WS_HSCROLL, 0);
    EXPECT_EQ(style & WS_VSCROLL, 0);
    // After "..": the second column goes on where the first ends.
    EXPECT_EQ(view.Files()[rows]->FSFile()->GetName(), Name(rows - 1));
    EXPECT_EQ(grid.CellToIndex(1, 0), rows);

    ASSERT_EQ(Active(), 0);
    Press(VK_DOWN);
    EXPECT_EQ(Active(), 1);
    Press(VK_RIGHT);
    EXPECT_EQ(Active(), 1 + rows) << "the same row of the next column";
    Press(VK_LEFT);
    EXPECT_EQ(Active(), 1);
    Press(VK_LEFT);
    EXPECT_EQ(Active(), 0) << "Left in the first column goes to the first file";

    view.SetActiveFileIndex(rows - 1, true, -1);
    Press(VK_DOWN);
    EXPECT_EQ(Active(), rows) << "Down at the bottom goes to the top of the next column";
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 0);

    // Right from a column whose neighbour is shorter ends on the last file, scrolled into view.
    const int last = kFiles;
    const int lastCol = last / rows;
    // Skipped when the last column is full, since its neighbour is then not shorter. With 20 rows
    // the last file, 200, is alone in column 10; Right from index 199 would lead to 219 and has to
    // stop at 200.
    if (last % rows < rows - 1)
    {
        view.SetActiveFileIndex((lastCol - 1) * rows + rows - 1, true, -1);
        Press(VK_RIGHT);
        EXPECT_EQ(Active(), last);
    }
    Press(VK_END);
    EXPECT_EQ(Active(), last);
    EXPECT_GT(grid.LeftCol(), 0);
    // The bound also admits the column right after the counted ones.
    EXPECT_LE(lastCol, grid.LeftCol() + grid.VisibleColCount());
    Press(VK_DOWN);
    EXPECT_EQ(Active(), last) << "Down on the very last file does nothing";
    Press(VK_HOME);
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(grid.LeftCol(), 0);

    // Shift with Down inverts the cursor file and moves on; Shift with End selects from there to the end.
    view.SetActiveFileIndex(1, true, -1);
    // Shift stays down over both key presses. What happens in between is kept in locals and
    // checked after the key is up.
    SendKey(VK_SHIFT, true);
    Press(VK_DOWN);
    const bool firstSelected = view.Files()[1]->Selected;
    const int afterDown = Active();
    Press(VK_END);
    SendKey(VK_SHIFT, false);
    Pump();
    EXPECT_TRUE(firstSelected);
    EXPECT_EQ(afterDown, 2);
    EXPECT_EQ(Active(), last);
    // Down selected file 1 and moved to 2, and End selected the rest from there. The ".." entry at
    // index 0 was never passed and is not checked.
    for (int i = 1; i <= last; ++i)
        EXPECT_TRUE(view.Files()[i]->Selected) << i;
}

TEST_F(BriefFileViewGui, CtrlWheelZoomsTheFontWhileAPlainWheelScrollsAColumn)
{
    config::TRVFontOptions& font = m_settings.fonts[config::rvfMain];
    font.size = 10;
    int zooms = 0;
    TFileViewServices services = FileViewServices();
    // The main window's zoom: one point within the font's limits, then the panels refreshed.
    services.zoomFilePanels = [&](bool zoomIn)
    {
        // A false result tells the grid that no zoom took place, and the wheel turn is then used
        // for scrolling.
        const int size = font.size + (zoomIn ? 1 : -1);
        if (size < font.minValue || size > font.maxValue)
            return false;
        font.size = size;
        ++zooms;
        m_view->UpdateView();
        return true;
    };
    // The services are set before the view exists. The lambda uses m_view only when a wheel turn
    // comes, and Show has set it by then.
    SetFileViewServices(services);
    TBriefFileView& view = Show();
    TBriefDrawGrid& grid = view.BriefGrid();
    const int rowHeight = grid.DefaultRowHeight();
    const int colWidth = grid.DefaultColWidth();

    Wheel(true, false);
    EXPECT_EQ(grid.LeftCol(), 1) << "a notch down scrolls a column right";
    Wheel(false, false);
    EXPECT_EQ(grid.LeftCol(), 0);

    // Six points, from 10 to 16, are enough for a clear change in the row height and the column
    // width.
    for (int i = 0; i < 6; ++i)
        Wheel(false, true);
    EXPECT_EQ(zooms, 6);
    EXPECT_EQ(font.size, 16);
    EXPECT_GT(grid.DefaultRowHeight(), rowHeight);
    EXPECT_GT(grid.DefaultColWidth(), colWidth) << "the names were measured again in the larger font";
    EXPECT_EQ(grid.RowCount(), grid.ClientHeight() / grid.DefaultRowHeight()) << "fewer rows fit";
    Wheel(true, true);
    EXPECT_EQ(font.size, 15);
    EXPECT_EQ(grid.LeftCol(), 0) << "a zoom does not scroll";

    // At the smallest size the wheel scrolls instead.
    font.size = font.minValue;
    view.UpdateView();
    zooms = 0;
    Wheel(true, true);
    EXPECT_EQ(zooms, 0);
    EXPECT_EQ(font.size, font.minValue);
    EXPECT_EQ(grid.LeftCol(), 1);

    // With "ZoomWithCtrlWheel" off Ctrl with the wheel scrolls as the plain wheel does.
    font.size = 10;
    // The size was put back to 10, where a zoom would be possible, so a count of zero is due to
    // the setting. The grid is still at column 1 from the step before, so scrolling up shows as 0.
    m_settings.mouseZoomWithCtrlWheel = false;
    Wheel(false, true);
    EXPECT_EQ(zooms, 0);
    EXPECT_EQ(grid.LeftCol(), 0);
}

TEST_F(BriefFileViewGui, AClickTheFileSourceTookStartsNoRename)
{
    m_settings.miscellaneousInplaceRename = true;
    TBriefFileView& view = Show();
    // The second row of the second column, which is neither ".." nor the file that is active at
    // the start.
    const int index = view.BriefGrid().RowCount() + 1;
    // The first click only makes the file active. A rename can start from a click on a file that
    // is active already.
    Click(index);
    ASSERT_EQ(Active(), index);
    WaitPastDoubleClick();
    int clicks = 0;
    // The handler is also called for events other than clicks, so it counts and takes only the
    // clicks.
    view.BriefGrid().fileSourceUIHandler = [&clicks](TFileSourceUIParams&, bool click)
    {
        clicks += click ? 1 : 0;
        return click;
    };
    Click(index);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(view.RenameTimer().Enabled());
    EXPECT_EQ(view.RenamePendingIndex(), -1);

    // Without the source's handling the same click arms the rename.
    view.BriefGrid().fileSourceUIHandler = nullptr;
    WaitPastDoubleClick();
    Click(index);
    EXPECT_TRUE(view.RenameTimer().Enabled());
    EXPECT_EQ(view.RenamePendingIndex(), index);
    // Stops the timer so that the rename editor does not open after the checks.
    view.RenameTimer().SetEnabled(false);
}

TEST_F(BriefFileViewGui, TheRenameEditorLiesOverTheNameWithItsColumnScrolledToTheLeft)
{
    TBriefFileView& view = Show();
    TBriefDrawGrid& grid = view.BriefGrid();
    const int rows = grid.RowCount();
    // Column 3, row 2: with 20 rows this is index 62, whose name is Name(61) because of "..".
    view.SetActiveFileIndex(3 * rows + 2, true, -1);
    view.cm_RenameOnly({});
    Pump();
    framework::EditButton* editor = nullptr;
    // The editor is a child control of the grid, so it is found by its type and by being visible.
    for (framework::Control* child : grid.Controls())
        if (auto* edit = dynamic_cast<framework::EditButton*>(child); edit && edit->Visible())
            editor = edit;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(grid.LeftCol(), 3);
    // Starting from the cell, the editor is two pixels taller at the top and at the bottom, and
    // begins 16 + 2 pixels in, after the icon.
    framework::Rect expected = grid.CellRect(3, 2);
    expected.top -= 2;
    expected.bottom += 2;
    expected.left += m_settings.iconsSize + 2;
    // The button is beside the cell where the grid has room for it.
    ASSERT_LT(expected.right + editor->ButtonPart().Width(), grid.ClientWidth());
    expected.right += editor->ButtonPart().Width();
    EXPECT_EQ(editor->BoundsRect(), expected);
    EXPECT_EQ(editor->Text(), Name(3 * rows + 1));
    Press(VK_ESCAPE);
    EXPECT_FALSE(editor->Visible());
}

TEST_F(BriefFileViewGui, TheViewIsStoredAsBriefAndMadeAgainFromItsNode)
{
    TBriefFileView& view = Show();
    foundation::TXmlConfig config;
    config.LoadFromString("<?xml version=\"1.0\"?><ravlen><View/></ravlen>");
    xml::Element* node = config.LocateNode(config.GetRootNode(), "View", false);
    ASSERT_NE(node, nullptr);
    view.SaveConfiguration(config, node, true);
    EXPECT_EQ(config.ReadAttr(node, "Type", ""), "brief");
    // The second view gets its folder from the node alone, so the path check shows that saving
    // wrote it.
    TBriefFileView& stored = CreateBriefFileView(m_form, config, node, {vfNoWatch});
    EXPECT_EQ(stored.GetCurrentPath(), m_root);
    // TearDown destroys only m_view, so this second view has to be removed here.
    m_form.DestroyComponent(stored);
}

} // namespace
