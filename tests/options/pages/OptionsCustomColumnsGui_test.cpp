// The custom-columns page in the real window over the program's list of column sets: opened from a
// columns view's header, the grid's editors and what they do to the edited set and the previews, the
// set buttons, and what OK and Cancel leave in the list.
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/plugins/WfxModule.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewSettings.h"
#include "main/window/MainWindow.h"
#include "options/pages/OptionsCustomColumns.h"
#include "options/pages/OptionsPageFixture.h"
#include "platform/framework/Menus.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using fileviews::TPanelColumnsClass;

// Each case starts with the shared column-set list holding just "Default" at index 0 and "Second"
// at index 1, drives the page with real window messages and then checks the grid, the page's
// edited set, the previews and the list against each other. The settings pointer, the page hook,
// the plug-in list and the set list outlive a single case, so TearDown clears them again. A case
// calls StartConfiguration first, then either OpenPage or its own start of the main window.
class OptionsCustomColumnsGui : public OptionsPageFixture
{
protected:
    void SetUp() override
    {
        OptionsPageFixture::SetUp();
        // As start-up does after the language is loaded.
        filesources::FillFileFunctionList();
        fileviews::TPanelColumnsList& list = fileviews::ColumnSetList();
        // The list is one shared object, so it is emptied first. The cases below address the sets
        // by position and would read the wrong one if anything stood before "Default".
        list.Clear();
        for (const char* name : {"Default", "Second"})
        {
            auto set = std::make_unique<TPanelColumnsClass>();
            // Both sets get the same five columns: Name, Ext, Size, Date and Attr. Grid row 0 is
            // the header, so a set's column n stands on row n + 1: Size is column 2 on row 3.
            set->MakeDefault();
            set->Name = name;
            list.Add(std::move(set));
        }
    }
    void TearDown() override
    {
        // The window goes first, while the list, the settings and the hook that its page works
        // with are still in place. A case that closed it by OK or Cancel finds null here.
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        Settle();
        // The installed hook captures this fixture, so an empty one replaces it before the fixture
        // is gone.
        InstallCustomColumnsOptions({});
        filesources::ConfiguredFileSystemPlugins().Clear();
        // The pointer leads into the configuration chain given to OpenPage, so it is withdrawn
        // before the base class tears down.
        fileviews::SetFileViewSettings(nullptr);
        OptionsPageFixture::TearDown();
        // Emptied only after the base teardown, so the sets exist for as long as that runs.
        fileviews::ColumnSetList().Clear();
    }

    // The main window with the program's hook from a columns view to the page, and its panels
    // refreshed after every apply.
    TfrmOptions& OpenPage(config::TConfigChain& chain)
    {
        // Set before the main window starts, so its columns views find the settings from the
        // beginning. Only the address is passed, so the chain has to live until TearDown sets the
        // pointer to null.
        fileviews::SetFileViewSettings(&chain.settings);
        m_main = &StartMainWindow();
        // The lambda captures the fixture and reads m_main at each call, so it asks for the frame
        // that is active when the page opens, not the one active now.
        InstallCustomColumnsOptions([this] { return m_main->ActiveFrame(); });
        // The current environment is fetched, one callback is replaced and the whole is put back,
        // which keeps its other entries as they were.
        TOptionsEnvironment environment = OptionsEnvironment();
        environment.updateMainWindowView = [this] { m_main->UpdateWindowView(); };
        SetOptionsEnvironment(std::move(environment));
        return Open("TfrmOptionsCustomColumns");
    }

    TfrmOptionsCustomColumns& Page(TfrmOptions& window) { return PageOf<TfrmOptionsCustomColumns>(window); }

    static void ClickCell(StringGrid& grid, int col, int row)
    {
        // The row counts the header, and the click goes to the middle of the cell: a cell from 40
        // to 80 across and 20 to 40 down is hit at (60, 30). The messages are posted, so nothing
        // happens until Settle lets them through.
        const Rect rect = grid.CellRect(col, row);
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::PostMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::PostMessageW(grid.Handle(), WM_LBUTTONUP, 0, point);
        Settle();
    }
    // A key as typed into `control` (the focused window when none is named).
    static void Key(WORD key, Control* control = nullptr)
    {
        // An editor made of several windows needs its inner input field passed here, as the spin
        // editor's Field() is below. In the key-up message, 0xC0000001 is a repeat count of 1 with
        // the two top bits that mark a release of a key that was down.
        HWND target = control ? control->Handle() : ::GetFocus();
        ::PostMessageW(target, WM_KEYDOWN, key, 1);
        ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        Settle();
    }
    static std::vector<std::string> Titles(const TPanelColumnsClass& set)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < set.GetCount(); ++i)
            titles.push_back(set.GetColumnTitle(i));
        return titles;
    }
    // A colour picked in the box's list: the box selects it and the system reports the selection.
    static void Choose(controls::TLUXColorBoxButton& box, uint32_t color)
    {
        ComboBox& list = box.ColorBox();
        // Selecting comes before the message, so that the handlers of CBN_SELCHANGE already find
        // the new colour. Windows sends that notification to the parent for a user's choice only,
        // not for a selection made in code.
        box.SetSelected(color);
        ::SendMessageW(::GetParent(list.Handle()), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list.Handle()), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.Handle()));
        Settle();
    }
    // Looks at the direct children only and wants the exact caption, so a nested menu takes one
    // call per level. The result is null when nothing matches.
    static MenuItem* ItemOf(MenuItem& parent, const std::string& caption)
    {
        for (MenuItem* item : parent.Items())
            if (item->Caption() == caption)
                return item;
        return nullptr;
    }
};

TEST_F(OptionsCustomColumnsGui, ConfigureCustomColumnsOfTheHeaderOpensThePageAtThePanelsSet)
{
    StartConfiguration();
    m_main = &StartMainWindow();
    InstallCustomColumnsOptions([this] { return m_main->ActiveFrame(); });
    // The active frame has to be a columns view, since the header menu and SetColumnSet belong to
    // that kind of view.
    auto* view = dynamic_cast<fileviews::TColumnsFileView*>(m_main->ActiveFrame());
    ASSERT_NE(view, nullptr);
    view->SetColumnSet("Second");
    // The header menu is made again for every showing.
    auto configure = [view]() -> MenuItem*
    { return ItemOf(view->BuildColumnsMenu().Items(), "Configure custom columns"); };
    ASSERT_NE(configure(), nullptr);
    configure()->Click();
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() != nullptr; }));
    Settle();
    auto& page = Page(*GetOptionsForm());
    EXPECT_EQ(CurrentClass(*GetOptionsForm()), "TfrmOptionsCustomColumns");
    EXPECT_EQ(page.cmbFileSystem->Text(), "<General>");
    EXPECT_EQ(page.cbConfigColumns->Text(), "Second");
    // One header row and five columns make 6 rows.
    EXPECT_EQ(page.stgColumns->RowCount(), 6) << "the header and the five default columns";
    EXPECT_EQ(page.stgColumns->Cell(1, 1), "Name");
    EXPECT_EQ(page.stgColumns->Cell(0, 1), "--->");

    // Asked again from the other set while the window is open: the page goes there.
    view->SetColumnSet("Default");
    // The window is not opened a second time, so the `page` reference from above stays valid and
    // has to show the other set.
    configure()->Click();
    Settle();
    EXPECT_EQ(page.cbConfigColumns->Text(), "Default");
}

TEST_F(OptionsCustomColumnsGui, AWidthEditedInTheGridHoldsTheSetListUntilSaveKeepsIt)
{
    TfrmOptions& window = OpenPage(StartConfiguration());
    auto& page = Page(window);
    ASSERT_TRUE(page.cbConfigColumns->IsEnabled());
    EXPECT_FALSE(page.btnSaveConfigColumns->IsEnabled());
    // Row 3 is the set's column 2, which is why the checks on the sets below use index 2.
    ClickCell(*page.stgColumns, TfrmOptionsCustomColumns::kColWidth, 3);
    ASSERT_EQ(page.stgColumns->EditorKind(), CellEditorKind::SpinEdit);
    page.stgColumns->SpinEditor().SetValue(123);
    Key(VK_RETURN, &page.stgColumns->SpinEditor().Field());
    EXPECT_FALSE(page.stgColumns->EditorMode());
    EXPECT_EQ(page.stgColumns->Cell(TfrmOptionsCustomColumns::kColWidth, 3), "123");
    EXPECT_EQ(page.EditedSet().GetColumnWidth(2), 123);
    EXPECT_EQ(page.PreviewLeft()->GetColumnsClass()->GetColumnWidth(2), 123) << "the preview shows the edit";
    // While an edit is unsaved the list of sets is locked, along with Rename and New, so the edit
    // cannot be lost by moving to another set.
    EXPECT_FALSE(page.cbConfigColumns->IsEnabled());
    EXPECT_EQ(page.cbConfigColumns->Hint(),
              "To change current editing colmuns view, either SAVE, COPY or DELETE current editing one");
    EXPECT_TRUE(page.btnSaveConfigColumns->IsEnabled());
    EXPECT_FALSE(page.btnRenameConfigColumns->IsEnabled());
    EXPECT_FALSE(page.btnNewConfig->IsEnabled());
    // EditedSet() is a working copy: the grid and the previews follow it, while the set in the
    // list keeps its old width until Save.
    EXPECT_NE(fileviews::ColumnSetList().SetAt(0)->GetColumnWidth(2), 123) << "not stored before Save";

    // Escape in the editor puts the width back and the page is unchanged again.
    ClickCell(*page.stgColumns, TfrmOptionsCustomColumns::kColWidth, 3);
    page.stgColumns->SpinEditor().SetValue(7);
    Key(VK_ESCAPE, &page.stgColumns->SpinEditor().Field());
    // Escape returns to the value the editor opened with, the unsaved 123, and not to the width
    // stored in the list.
    EXPECT_EQ(page.stgColumns->Cell(TfrmOptionsCustomColumns::kColWidth, 3), "123");

    // Save writes the working copy into the list and releases the lock on the set list, but keeps
    // the window open.
    page.btnSaveConfigColumns->Click();
    Settle();
    EXPECT_EQ(fileviews::ColumnSetList().SetAt(0)->GetColumnWidth(2), 123);
    EXPECT_EQ(page.stgColumns->Cell(TfrmOptionsCustomColumns::kColWidth, 3), "123");
    EXPECT_TRUE(page.cbConfigColumns->IsEnabled());
    EXPECT_TRUE(page.cbConfigColumns->Hint().empty());
    EXPECT_FALSE(page.btnSaveConfigColumns->IsEnabled());
}

TEST_F(OptionsCustomColumnsGui, DraggingAColumnBorderInAPreviewChangesTheWidthCell)
{
    TfrmOptions& window = OpenPage(StartConfiguration());
    auto& page = Page(window);
    fileviews::TDrawGridEx& grid = page.PreviewRight()->Grid();
    // Read before the drag, because the checks compare against the old width plus the distance
    // moved.
    const int before = grid.ColWidth(0);
    const Rect title = grid.CellRect(0, 0);
    // The drag starts one pixel inside the title's right edge, where the border can be gripped,
    // and ends at right + 29. That is 30 pixels in all, hence before + 30 in every check.
    const int y = (title.top + title.bottom) / 2;
    ::SendMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.right - 1, y));
    ::SendMessageW(grid.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(title.right + 29, y));
    ::SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(title.right + 29, y));
    Settle();
    ASSERT_EQ(grid.ColWidth(0), before + 30);
    EXPECT_EQ(page.stgColumns->Cell(TfrmOptionsCustomColumns::kColWidth, 1), std::to_string(before + 30));
    EXPECT_EQ(page.EditedSet().GetColumnWidth(0), before + 30);
    EXPECT_EQ(page.PreviewLeft()->Grid().ColWidth(0), before + 30) << "the other preview follows";
    EXPECT_FALSE(page.cbConfigColumns->IsEnabled());
}

TEST_F(OptionsCustomColumnsGui, DownOnTheLastRowAddsAColumnThatPlusAndSizeFill)
{
    TfrmOptions& window = OpenPage(StartConfiguration());
    auto& page = Page(window);
    StringGrid& grid = *page.stgColumns;
    grid.SetFocus();
    // Row 5 is the last of the six rows, and only from there does Down add a column. Raising the
    // events lets the page follow the move as it would a user's.
    grid.MoveTo(TfrmOptionsCustomColumns::kColCaption, 5, CursorScroll::Full, CursorEvents::Raise);
    Key(VK_DOWN, &grid);
    ASSERT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.Row(), 6);
    // The new column is on row 6 and has index 5 in the set; it starts with a width of 50 and left
    // alignment.
    EXPECT_EQ(page.EditedSet().GetCount(), 6);
    EXPECT_EQ(grid.Cell(TfrmOptionsCustomColumns::kColWidth, 6), "50");
    EXPECT_EQ(grid.Cell(TfrmOptionsCustomColumns::kColAlign, 6), "<-");

    ClickCell(grid, TfrmOptionsCustomColumns::kColContents, 6);
    ASSERT_EQ(grid.EditorKind(), CellEditorKind::EditButton);
    EXPECT_EQ(grid.ButtonEditEditor().ButtonPart().Caption(), "+");
    // The menu is filled directly and the plus button is not pressed, so no popup has to be shown
    // or closed; the items are then clicked by code.
    page.FillFieldMenu();
    MenuItem* rv = ItemOf(page.pmFields->Items(), "RV");
    ASSERT_NE(rv, nullptr);
    MenuItem* size = nullptr;
    // rfind with position 0 can match only at the very start, so this is a prefix test. The
    // caption goes on after the bracket, so an exact comparison would fail.
    for (MenuItem* item : rv->Items())
        if (item->Caption().rfind("Size  (", 0) == 0)
            size = item;
    ASSERT_NE(size, nullptr);
    // "Size" has a submenu of formats and its plain form is the "<Default>" entry, while "Name"
    // further down is clicked itself.
    MenuItem* plain = ItemOf(*size, "<Default>");
    ASSERT_NE(plain, nullptr);
    plain->Click();
    Settle();
    // The column had no field yet, so the first one chosen also gives it its title.
    EXPECT_EQ(grid.Cell(TfrmOptionsCustomColumns::kColCaption, 6), "Size");
    EXPECT_EQ(grid.Cell(TfrmOptionsCustomColumns::kColContents, 6), "[RV().GETFILESIZE{}]");
    EXPECT_EQ(grid.ButtonEditEditor().Text(), "[RV().GETFILESIZE{}]") << "the open editor shows it";
    // A second field goes after a blank; the title stays.
    MenuItem* name = nullptr;
    for (MenuItem* item : rv->Items())
        if (item->Caption().rfind("Name  (", 0) == 0)
            name = item;
    ASSERT_NE(name, nullptr);
    name->Click();
    Settle();
    EXPECT_EQ(grid.Cell(TfrmOptionsCustomColumns::kColContents, 6), "[RV().GETFILESIZE{}] [RV().GETFILENAME{}]");
    EXPECT_EQ(page.EditedSet().GetColumnTitle(5), "Size");
    EXPECT_EQ(page.EditedSet().GetColumnFuncString(5), "[RV().GETFILESIZE{}] [RV().GETFILENAME{}]");
}

TEST_F(OptionsCustomColumnsGui, ChangeForAllColumnsCarriesATextColourToEveryColumn)
{
    TfrmOptions& window = OpenPage(StartConfiguration());
    auto& page = Page(window);
    page.chkUseCustomView->SetChecked(true);
    Settle();
    EXPECT_TRUE(page.EditedSet().CustomView);
    EXPECT_TRUE(page.cbForeColor->IsVisible());
    EXPECT_FALSE(page.btnGotoSetDefault->IsVisible());

    // Without the mode only the current column changes.
    ClickCell(*page.stgColumns, TfrmOptionsCustomColumns::kColCaption, 2);
    // The click on row 2 made column 1 current; the colour chosen next applies to that column.
    ASSERT_EQ(page.CurrentColumn(), 1);
    Choose(*page.cbForeColor, 0x0000FF);
    EXPECT_EQ(page.EditedSet().GetColumnTextColor(1), 0x0000FF);
    EXPECT_NE(page.EditedSet().GetColumnTextColor(0), 0x0000FF);

    page.cbApplyChangeForAllColumns->SetChecked(true);
    Settle();
    // With the mode on, each change reaches all columns anyway, so the button that would copy the
    // text colour to them is disabled.
    EXPECT_FALSE(page.btnAll[TfrmOptionsCustomColumns::kTextColor]->IsEnabled());
    // A different colour from the one before, because column 1 already has 0x0000FF and would
    // prove nothing with it.
    Choose(*page.cbForeColor, 0x00FF00);
    for (int i = 0; i < page.EditedSet().GetCount(); ++i)
        EXPECT_EQ(page.EditedSet().GetColumnTextColor(i), 0x00FF00) << i;
    EXPECT_EQ(page.PreviewLeft()->GetColumnsClass()->GetColumnTextColor(4), 0x00FF00);
}

TEST_F(OptionsCustomColumnsGui, TheMoveUpDownReordersTheColumns)
{
    TfrmOptions& window = OpenPage(StartConfiguration());
    auto& page = Page(window);
    StringGrid& grid = *page.stgColumns;
    ClickCell(grid, TfrmOptionsCustomColumns::kColMove, 3);
    ASSERT_EQ(grid.EditorKind(), CellEditorKind::UpDown);
    // The position is the row number negated, so that the upper arrow, which raises the position,
    // leads to a smaller row.
    EXPECT_EQ(grid.UpDownEditor().Position(), -3);
    // The upper arrow, as the system reports a click on it.
    NMUPDOWN change{};
    change.hdr.hwndFrom = grid.UpDownEditor().Handle();
    change.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(change.hdr.hwndFrom));
    change.hdr.code = UDN_DELTAPOS;
    // A delta of 1 takes the position from -3 to -2, which moves the column from row 3 to row 2.
    // The notice goes to the grid because it is the parent of the up-down control.
    change.iDelta = 1;
    ::SendMessageW(grid.Handle(), WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
    Settle();
    EXPECT_EQ(Titles(page.EditedSet()), (std::vector<std::string>{"Name", "Size", "Ext", "Date", "Attr"}));
    EXPECT_EQ(grid.Cell(TfrmOptionsCustomColumns::kColCaption, 2), "Size");
    EXPECT_EQ(grid.Cell(TfrmOptionsCustomColumns::kColContents, 2), page.EditedSet().GetColumnFuncString(1));
    EXPECT_EQ(page.CurrentColumn(), 1) << "the moved column is current";
    ASSERT_EQ(grid.EditorKind(), CellEditorKind::UpDown) << "the arrows went with it";
    EXPECT_EQ(grid.EditorRow(), 2);
    EXPECT_EQ(grid.UpDownEditor().Position(), -2);

    // The down arrow moves it back; then the "Delete" button takes the row.
    change.hdr.hwndFrom = grid.UpDownEditor().Handle();
    change.iDelta = -1;
    ::SendMessageW(grid.Handle(), WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
    Settle();
    EXPECT_EQ(Titles(page.EditedSet()), (std::vector<std::string>{"Name", "Ext", "Size", "Date", "Attr"}));
    // Row 5 holds "Attr", the set's column 4. With it gone, four columns and the header leave 5
    // rows, and the last index is 3.
    ClickCell(grid, TfrmOptionsCustomColumns::kColDelete, 5);
    ASSERT_EQ(grid.EditorKind(), CellEditorKind::Button);
    grid.ButtonEditor().Click();
    Settle();
    EXPECT_EQ(Titles(page.EditedSet()), (std::vector<std::string>{"Name", "Ext", "Size", "Date"}));
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(page.CurrentColumn(), 3) << "the last was deleted: the one before is current";
}

TEST_F(OptionsCustomColumnsGui, SetButtonsKeepNamesApartAndTheGeneralSystemKeepsASet)
{
    // Registered before the page opens, so that the list of file systems already contains it.
    filesources::ConfiguredFileSystemPlugins().Add("Mirror", "C:\\plugins\\mirror.wfx");
    TfrmOptions& window = OpenPage(StartConfiguration());
    auto& page = Page(window);
    fileviews::TPanelColumnsList& list = fileviews::ColumnSetList();
    EXPECT_EQ(page.cmbFileSystem->Items(), (std::vector<std::string>{"<General>", "Mirror"}));

    // Rename to a used name: the message, nothing changes.
    std::vector<std::string> errors;
    page.showError = [&](const std::string& message) { errors.push_back(message); };
    std::vector<std::string> proposals;
    std::string answer;
    bool answers = true;
    // `value` goes both ways: it arrives with the name the page proposes and leaves with the
    // answer. Returning false stands for Cancel, and the proposal is recorded even then.
    page.askName = [&](const std::string& caption, const std::string&, std::string& value)
    {
        EXPECT_EQ(caption, "Custom columns");
        proposals.push_back(value);
        value = answer;
        return answers;
    };
    // Written in lower case on purpose: it still collides with "Second", so names are compared
    // without regard to case.
    answer = "second";
    page.btnRenameConfigColumns->Click();
    EXPECT_EQ(errors, (std::vector<std::string>{"A columns view with that name already exists."}));
    EXPECT_EQ(list.NameAt(0), "Default");
    EXPECT_EQ(proposals.back(), "Default");
    answer = "Wide";
    page.btnRenameConfigColumns->Click();
    EXPECT_EQ(list.NameAt(0), "Wide");
    EXPECT_EQ(page.cbConfigColumns->Text(), "Wide");

    // "Save as": cancelled adds nothing; an empty or taken answer gets a fresh dated name.
    answers = false;
    page.btnSaveAsConfigColumns->Click();
    EXPECT_EQ(list.Count(), 2) << "a cancelled name adds no copy";
    EXPECT_EQ(proposals.back().rfind("Wide(", 0), 0u) << proposals.back();
    answers = true;
    answer = "";
    page.btnSaveAsConfigColumns->Click();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.NameAt(2).rfind("Wide(", 0), 0u) << list.NameAt(2);
    // A copy gets an identity of its own, so the two sets stay apart by more than their names.
    EXPECT_NE(list.SetAt(2)->Unique, list.SetAt(0)->Unique);
    EXPECT_EQ(page.cbConfigColumns->Text(), list.NameAt(2));
    answer = "Second";
    page.btnSaveAsConfigColumns->Click();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_NE(list.NameAt(3), "Second");

    // Deleting: the general sets go down to one, which stays.
    while (page.cbConfigColumns->Items().size() > 1)
    {
        const size_t before = page.cbConfigColumns->Items().size();
        page.btnDeleteConfigColumns->Click();
        // Every click has to remove exactly one set, here from four down to one. Stopping at a
        // failure also keeps the loop from running for ever.
        ASSERT_EQ(page.cbConfigColumns->Items().size(), before - 1);
    }
    page.btnDeleteConfigColumns->Click();
    EXPECT_EQ(list.Count(), 1) << "the only general set stays";

    // A file system without sets: only the header, but "New" makes one for it.
    page.cmbFileSystem->SetItemIndex(1);
    // The handler is called by hand, since the index was set by code and not picked by a user.
    page.cmbFileSystemChange();
    EXPECT_EQ(page.stgColumns->RowCount(), 1);
    EXPECT_TRUE(page.cbConfigColumns->Items().empty());
    EXPECT_FALSE(page.btnSaveAsConfigColumns->IsEnabled());
    EXPECT_FALSE(page.btnRenameConfigColumns->IsEnabled());
    EXPECT_FALSE(page.stgColumns->IsEnabled());
    page.btnNewConfig->Click();
    // The list holds the sets of all file systems together, so the new one follows the remaining
    // general set at index 1. The page's own list shows only those of the chosen system.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SetAt(1)->FileSystem, "Mirror");
    EXPECT_EQ(list.NameAt(1).rfind("Default (", 0), 0u) << list.NameAt(1);
    EXPECT_EQ(page.cbConfigColumns->Text(), list.NameAt(1));
    EXPECT_EQ(page.stgColumns->RowCount(), 6);
    EXPECT_TRUE(page.stgColumns->IsEnabled());
    // The sets of a plug-in may all go.
    page.btnDeleteConfigColumns->Click();
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(OptionsCustomColumnsGui, OkShowsTheChangedSetInThePanelAndCancelAfterSaveKeepsItInMemoryOnly)
{
    config::TConfigChain& chain = StartConfiguration();
    // Saved first, so that a file exists whose bytes can be compared after Cancel.
    chain.SaveConfiguration();
    const std::string file = ConfigFolder() + "ravlen.xml";
    const std::string onDisk = ::testing_support::ReadFileBytes(file);
    {
        // Both references end with this block, because Cancel destroys the window they lead to.
        TfrmOptions& window = OpenPage(chain);
        auto& page = Page(window);
        ClickCell(*page.stgColumns, TfrmOptionsCustomColumns::kColCaption, 1);
        ASSERT_EQ(page.stgColumns->EditorKind(), CellEditorKind::Text);
        page.stgColumns->TextEditor().SetText("File");
        Key(VK_RETURN, &page.stgColumns->TextEditor());
        EXPECT_EQ(page.EditedSet().GetColumnTitle(0), "File");
        page.btnSaveConfigColumns->Click();
        // Cancel comes after Save: it does not take the saved title back out of the list, but the
        // configuration file stays as it was.
        controls::testing_support::PostClick(*window.btnCancel);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }
    EXPECT_EQ(fileviews::ColumnSetList().SetAt(0)->GetColumnTitle(0), "File");
    EXPECT_EQ(::testing_support::ReadFileBytes(file), onDisk) << "Cancel writes nothing";

    // Plain Open this time, since the main window, the hook and the refresh callback from OpenPage
    // are still in place.
    TfrmOptions& window = Open("TfrmOptionsCustomColumns");
    auto& page = Page(window);
    ClickCell(*page.stgColumns, TfrmOptionsCustomColumns::kColCaption, 2);
    page.stgColumns->TextEditor().SetText("Type");
    Key(VK_RETURN, &page.stgColumns->TextEditor());
    // Save is not pressed here; OK itself has to store the pending edit in the list.
    Ok(window);
    EXPECT_EQ(fileviews::ColumnSetList().SetAt(0)->GetColumnTitle(1), "Type");
    auto* view = dynamic_cast<fileviews::TColumnsFileView*>(m_main->ActiveFrame());
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->Grid().Columns().size(), 2u);
    // The panel shows both changes: "File" from the cancelled window, kept in the list, and "Type"
    // from this one.
    EXPECT_EQ(view->Grid().Columns()[0].title, "File");
    EXPECT_EQ(view->Grid().Columns()[1].title, "Type");
}

} // namespace
} // namespace options
