// The string grid's cell editors: the kind chosen per cell opens over it, what it holds reaches the
// cell, Enter keeps and Escape restores the text, the up-down and buttons report to the owner, and
// Down on the last row adds a row. Keys are posted to the focused window and pumped, as typed keys go.
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/Grids.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace framework
{
namespace
{

// The form is shared by the suite, while each test gets a new grid, so rows, texts and handlers of
// one test don't reach the next. The two vectors record what the grid reports, in order.
class GridEditorsGui : public ::testing::Test
{
protected:
    // The form is really shown, because the tests depend on the keyboard focus and on posted
    // messages.
    static void SetUpTestSuite()
    {
        Application::Instance().Initialize();
        s_form = std::make_unique<Form>();
        s_form->SetBounds(40, 40, 500, 300);
        s_form->Show();
    }
    static void TearDownTestSuite() { s_form.reset(); }

    // Columns: 0 fixed, 1 text, 2 spin edit, 3 drop-down, 4 edit with a button, 5 up-down, 6 button.
    void SetUp() override
    {
        grid = &s_form->Add<StringGrid>();
        grid->SetBounds(0, 0, 480, 200);
        grid->SetColCount(7);
        grid->SetRowCount(3);
        grid->SetDefaultColWidth(64);
        grid->SetOption(GridEditing, true);
        grid->SetOption(GridAutoAppendRow, true);
        // The texts stand in the order of the editor kinds below; the up-down and button columns
        // have none.
        for (int row = 1; row < 3; ++row)
            grid->SetRowTexts(row, {"", "title", "50", "->", "[x]", "", ""});
        grid->onSelectEditor = [this](StringGrid&, int col, int row, CellEditor& editor)
        {
            // Indexed by the column, so a column added to SetColCount needs an entry here too.
            // None for column 0 means that no editor opens there.
            static constexpr CellEditorKind kKinds[] = {
                CellEditorKind::None,       CellEditorKind::Text,   CellEditorKind::SpinEdit, CellEditorKind::PickList,
                CellEditorKind::EditButton, CellEditorKind::UpDown, CellEditorKind::Button};
            editor.kind = kKinds[col];
            // The up-down's position is the negated row: row 1 is -1 and row 2 is -2, so its range
            // covers the two data rows and a step up by one leads to the row above. The range 0 to
            // 1000 serves the spin edit.
            editor.minValue = col == 5 ? -2 : 0;
            editor.maxValue = col == 5 ? -1 : 1000;
            editor.position = -row;
            editor.items = {"<-", "->", "="};
            editor.buttonCaption = col == 4 ? "+" : "Delete";
        };
        // An entry reads "col,row=text", with the text the cell holds after the edit, such as
        // "2,1=51".
        grid->onCellEdited = [this](StringGrid& g, int col, int row)
        { edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + g.Cell(col, row)); };
        // True for an edit that was taken back, false for one that was kept.
        grid->onEditingDone = [this](StringGrid&, int, int, bool restored) { done.push_back(restored); };
        s_form->Realign();
        grid->SetFocus();
        Pump();
    }
    void TearDown() override { s_form->DestroyComponent(*grid); }

    static void Pump()
    {
        // Handling one message may post another, so the queue is worked through several times.
        for (int i = 0; i < 5; ++i)
            Application::Instance().ProcessMessages();
    }
    // A key as typed: into the window that has the focus.
    static void Key(WORD key)
    {
        // Read once, before either message is handled: if the key press closes the editor and
        // moves the focus, the release still goes to the window that got the press. In the
        // release, bits 30 and 31 say that the key was down and is going up.
        HWND target = ::GetFocus();
        ::PostMessageW(target, WM_KEYDOWN, key, 1);
        ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        Pump();
    }
    void Click(int col, int row)
    {
        // The middle of the cell, clear of the column edges. The cell has to be in view, or the
        // click lands elsewhere.
        const Rect rect = grid->CellRect(col, row);
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::PostMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::PostMessageW(grid->Handle(), WM_LBUTTONUP, 0, point);
        Pump();
    }

    static inline std::unique_ptr<Form> s_form;
    StringGrid* grid = nullptr;
    std::vector<std::string> edits;
    std::vector<bool> done;
};

TEST_F(GridEditorsGui, EveryKindOpensOverItsCell)
{
    struct Case
    {
        int col;
        CellEditorKind kind;
    };
    const Case cases[] = {{1, CellEditorKind::Text},       {2, CellEditorKind::SpinEdit}, {3, CellEditorKind::PickList},
                          {4, CellEditorKind::EditButton}, {5, CellEditorKind::UpDown},   {6, CellEditorKind::Button}};
    for (const Case& c : cases)
    {
        // The previous editor is left open on purpose: a click on the next cell has to replace it.
        Click(c.col, 2);
        ASSERT_TRUE(grid->EditorMode()) << c.col;
        EXPECT_EQ(grid->EditorKind(), c.kind) << c.col;
        Control* editor = grid->Editor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->IsVisible());
        const Rect cell = grid->CellRect(c.col, 2);
        EXPECT_EQ(editor->Left(), cell.left) << c.col;
        EXPECT_EQ(editor->Top(), cell.top) << c.col;
        // One pixel of the cell's width stays uncovered: a cell of 64 gets an editor of 63.
        EXPECT_EQ(editor->Width(), cell.Width() - 1) << c.col;
        EXPECT_EQ(grid->EditorCol(), c.col);
        EXPECT_EQ(grid->EditorRow(), 2);
    }
    // Each kind has its own control, which keeps its last content after the next one has opened,
    // so all can be checked after the loop.
    EXPECT_EQ(grid->SpinEditor().Value(), 50);
    EXPECT_EQ(grid->PickListEditor().Text(), "->");
    EXPECT_EQ(grid->ButtonEditEditor().Text(), "[x]");
    EXPECT_EQ(grid->ButtonEditEditor().ButtonPart().Caption(), "+");
    // Row 2, negated by onSelectEditor.
    EXPECT_EQ(grid->UpDownEditor().Position(), -2);
    EXPECT_EQ(grid->ButtonEditor().Caption(), "Delete");
    // The fixed column has none; a click there closes the open one.
    Click(0, 1);
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridEditorsGui, EnterKeepsAndEscapeRestoresWhatTheEditorsPutIntoTheCell)
{
    Click(1, 1);
    ASSERT_EQ(grid->EditorKind(), CellEditorKind::Text);
    // The cell changes at once, before Enter, and that is when the edit is reported; Enter adds no
    // second entry to the list below.
    grid->TextEditor().SetText("Name");
    EXPECT_EQ(grid->Cell(1, 1), "Name") << "the cell follows the editor";
    Key(VK_RETURN);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cell(1, 1), "Name");
    EXPECT_TRUE(grid->Focused()) << "the grid has the focus back";

    Click(2, 1);
    ASSERT_EQ(grid->EditorKind(), CellEditorKind::SpinEdit);
    Key(VK_UP);
    EXPECT_EQ(grid->Cell(2, 1), "51") << "the arrows are the spin edit's, not the grid's";
    EXPECT_EQ(grid->Row(), 1);
    // Restoring writes the old text back into the cell, and that counts as an edit too: "2,1=51"
    // is followed by "2,1=50".
    Key(VK_ESCAPE);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cell(2, 1), "50");

    Click(3, 1);
    ASSERT_EQ(grid->EditorKind(), CellEditorKind::PickList);
    // From "->", the second item, to "=", the third.
    Key(VK_DOWN);
    EXPECT_EQ(grid->Cell(3, 1), "=");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cell(3, 1), "=");

    Click(4, 1);
    ASSERT_EQ(grid->EditorKind(), CellEditorKind::EditButton);
    grid->ButtonEditEditor().SetText("[x] [y]");
    Key(VK_ESCAPE);
    EXPECT_EQ(grid->Cell(4, 1), "[x]");

    // In "3,1==" the second equals sign is the cell's text.
    EXPECT_EQ(edits, (std::vector<std::string>{"1,1=Name", "2,1=51", "2,1=50", "3,1==", "4,1=[x] [y]", "4,1=[x]"}));
    // One entry for each editor closed: Enter, Escape, Enter, Escape.
    EXPECT_EQ(done, (std::vector<bool>{false, true, false, true}));
}

TEST_F(GridEditorsGui, UpDownAndButtonsReportToTheOwner)
{
    std::vector<std::string> events;
    // Captured by reference, so changing it between the two messages changes the handler's answer.
    bool allowMove = false;
    grid->onUpDownChanging = [&](StringGrid&, int, int row, bool& allow)
    {
        events.push_back("changing " + std::to_string(row));
        allow = allowMove;
    };
    grid->onUpDownClick = [&](StringGrid&, int, int row, int position)
    { events.push_back("moved " + std::to_string(row) + " to " + std::to_string(position)); };
    grid->onEditorButtonClick = [&](StringGrid&, int col, int row)
    { events.push_back("button " + std::to_string(col) + "," + std::to_string(row)); };

    Click(5, 2);
    ASSERT_EQ(grid->EditorKind(), CellEditorKind::UpDown);
    // The system's arrow message, as a click on the upper arrow sends it.
    NMUPDOWN change{};
    // An up-down control notifies its parent, so the message goes to the grid and names the
    // control as its sender. The delta is only proposed at this point, and the owner can still
    // refuse it.
    change.hdr.hwndFrom = grid->UpDownEditor().Handle();
    change.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(change.hdr.hwndFrom));
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = 1;
    ::SendMessageW(grid->Handle(), WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(grid->UpDownEditor().Position(), -2) << "refused";
    allowMove = true;
    ::SendMessageW(grid->Handle(), WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
    // The same message again, now allowed: -2 + 1 = -1.
    EXPECT_EQ(grid->UpDownEditor().Position(), -1);
    // Another step would give 0, above the maximum of -1. It is turned down without asking the
    // owner, as the event list below has no third "changing".
    EXPECT_FALSE(grid->UpDownEditor().Step(1)) << "the top of the range";

    Click(4, 1);
    grid->ButtonEditEditor().ButtonPart().Click();
    Click(6, 2);
    grid->ButtonEditor().Click();
    EXPECT_EQ(events,
              (std::vector<std::string>{"changing 2", "changing 2", "moved 2 to -1", "button 4,1", "button 6,2"}));
}

TEST_F(GridEditorsGui, DownOnTheLastRowAddsARow)
{
    // Placed by call, since a click would open the cell's editor.
    grid->MoveTo(1, 1, CursorScroll::Full, CursorEvents::Raise);
    Key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowCount(), 3) << "not on the last row yet";
    Key(VK_DOWN);
    EXPECT_EQ(grid->RowCount(), 4) << "an empty row without a handler";
    EXPECT_EQ(grid->Row(), 3);

    int appended = 0;
    // With a handler the grid adds no row of its own: the handler has to do it. InsertRow at
    // RowCount() appends, so 4 rows become 5 and the texts go into row 4.
    grid->onAppendRow = [&](StringGrid& g)
    {
        ++appended;
        g.InsertRow(g.RowCount());
        g.SetRowTexts(g.RowCount() - 1, {"", "", "50", "<-"});
    };
    Key(VK_DOWN);
    EXPECT_EQ(appended, 1);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Cell(2, 4), "50");

    // Without the option Down stays on the last row.
    grid->SetOption(GridAutoAppendRow, false);
    Key(VK_DOWN);
    EXPECT_EQ(grid->RowCount(), 5);
}

} // namespace
} // namespace framework
