#include "FileViewsTestSupport.h"
#include "config/ConfigKeys.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsGrid.h"
#include "fileviews/FileViewSettings.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace fileviewstest;
using framework::Rgb;

// The colours of the test's set, all distinct.
constexpr framework::Color kText = Rgb(0, 0, 0);
constexpr framework::Color kBack = Rgb(255, 255, 255);
constexpr framework::Color kBack2 = Rgb(224, 224, 224);
constexpr framework::Color kMark = Rgb(255, 0, 0);
constexpr framework::Color kCursor = Rgb(0, 0, 160);
constexpr framework::Color kCursorText = Rgb(255, 255, 0);
constexpr framework::Color kInactiveCursor = Rgb(96, 96, 96);
constexpr framework::Color kIcon = Rgb(255, 0, 255);
constexpr framework::Color kArrow = Rgb(0, 200, 0);
constexpr framework::Color kGridColor = Rgb(10, 20, 30);

// A view of the grid's own: files with a name and a size, what the grid asks recorded.
class TFakeGridView : public IColumnsGridView
{
public:
    TFakeGridView()
    {
        set.CustomView = true;
        set.Add("Name", "[RV().GETFILENAME{}]", 120, 0);
        set.Add("Ext", "[RV().GETFILEEXT{}]", 40, 0);
        set.Add("Size", "[RV().GETFILESIZE{}]", 80, 1);
        for (int i = 0; i < set.GetCount(); ++i)
        {
            set.SetColumnTextColor(i, kText);
            set.SetColumnBackground(i, kBack);
            set.SetColumnBackground2(i, kBack2);
            set.SetColumnMarkColor(i, kMark);
            set.SetColumnCursorColor(i, kCursor);
            set.SetColumnCursorText(i, kCursorText);
            set.SetColumnInactiveCursorColor(i, kInactiveCursor);
            set.SetColumnInactiveMarkColor(i, kMark);
            set.SetColumnUseInvertedSelection(i, false);
            set.SetColumnUseInactiveSelColor(i, true);
            set.SetColumnOvercolor(i, false);
        }
        sortDirections.assign(3, sdNone);
    }
    void AddFiles(int count)
    {
        for (int i = 0; i < count; ++i)
            files.Add(MakeDisplayFile("file" + std::to_string(i) + ".txt", kArchive, i * 10));
    }

    const TDisplayFiles& GridFiles() const override { return files; }
    void MakeGridStrings(TDisplayFile& file) override
    {
        ++stringsMade;
        const std::string name = file.FSFile()->GetName();
        file.DisplayStrings = {longNames ? name + " with a very long tail that does not fit" : name,
                               emptyExt ? "" : "txt", std::to_string(file.FSFile()->GetSize())};
    }
    TPanelColumnsClass& GridColumnSet() override { return set; }
    TSortDirection GridColumnSortDirection(int column) const override
    {
        return column < static_cast<int>(sortDirections.size()) ? sortDirections[static_cast<size_t>(column)] : sdNone;
    }
    bool IsGridViewActive() const override { return active; }
    framework::Color AdjustGridColor(framework::Color color) const override
    {
        return active ? color
                      : Rgb(framework::RedOf(color) / 2, framework::GreenOf(color) / 2, framework::BlueOf(color) / 2);
    }
    int64_t GridDropFileIndex() const override { return dropIndex; }
    bool IsGridListLoading() const override { return loading; }
    bool IsGridFileHidden(const TDisplayFile&) const override { return false; }
    bool GridFileSourceDirectAccess() const override { return true; }
    bool IsGridPreview() const override { return preview; }
    bool GridButtonDownInList() const override { return buttonDown; }
    void SetGridButtonDownInList(bool down) override { buttonDown = down; }
    bool IsGridMouseSelecting() const override { return mouseSelecting; }
    void StartGridAutoScrollTimer() override { timerRunning = true; }
    void StopGridAutoScrollTimer() override { timerRunning = false; }
    void StopGridContextMenuTimer() override { ++contextTimerStops; }
    void ShowColumnsMenu(int x, int y) override { columnsMenus.push_back({x, y}); }
    void ShowGridContextMenu(framework::Point, bool background) override { contextMenus.push_back(background); }
    void OpenGridDirInNewTab() override { ++newTabs; }
    void CreateGridDragDropObjects(framework::Control&) override { ++dragDropObjects; }
    void FreeGridDragDropObjects() override { --dragDropObjects; }
    void HandleGridKeyWhileLoading(std::uint16_t& key, unsigned) override
    {
        keysWhileLoading.push_back(key);
        key = 0;
    }
    bool GridRangeSelecting() const override { return rangeSelecting; }
    void SetGridRangeSelecting(bool selecting) override { rangeSelecting = selecting; }
    void InvertGridActiveFile() override { invertedAtRow.push_back(grid ? grid->Row() : -1); }
    void SelectGridRangeByKey(std::uint16_t key, int newIndex) override { rangeSteps.push_back({key, newIndex}); }
    bool HandleGridSystemChar(const std::string&) override { return false; }

    TDrawGridEx* grid = nullptr;
    TDisplayFiles files{true};
    TPanelColumnsClass set;
    std::vector<TSortDirection> sortDirections;
    bool active = true, loading = false, preview = false, buttonDown = false, mouseSelecting = false;
    bool timerRunning = false, rangeSelecting = false, longNames = false, emptyExt = false;
    int64_t dropIndex = -1;
    int stringsMade = 0, contextTimerStops = 0, newTabs = 0, dragDropObjects = 0;
    std::vector<framework::Point> columnsMenus;
    std::vector<bool> contextMenus;
    std::vector<std::uint16_t> keysWhileLoading;
    std::vector<int> invertedAtRow;
    std::vector<std::pair<std::uint16_t, int>> rangeSteps;
};

// Outside the bitmap: a colour no test draws.
framework::Color PixelAt(const framework::Bitmap& bitmap, int x, int y)
{
    if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height())
        return framework::kColorNone;
    const uint32_t pixel = bitmap.Pixels()[y * bitmap.Width() + x];
    return Rgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool HasPixel(const framework::Bitmap& bitmap, const framework::Rect& rect, framework::Color color)
{
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, bitmap.Height()); ++y)
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, bitmap.Width()); ++x)
            if (PixelAt(bitmap, x, y) == color)
                return true;
    return false;
}

class ColumnsGridGui : public framework::testing_support::GuiTestFixture
{
protected:
    static void SetUpTestSuite()
    {
        framework::Application::Instance().Initialize();
        s_form = std::make_unique<framework::Form>();
        s_form->SetBounds(40, 40, 400, 300);
        s_form->HandleNeeded();
    }
    static void TearDownTestSuite() { s_form.reset(); }

    void SetUp() override
    {
        GuiTestFixture::SetUp();
        settings.iconsShowMode = 1;
        settings.iconsSize = 16;
        settings.filesViewsExtraLineSpan = 2;
        settings.layoutTabHeader = true;
        settings.layoutInterfaceFlat = true;
        settings.autoFillColumns = false;
        settings.cutTextToColumnWidth = true;
        settings.filesViewsColumnsViewTitleStyle = 0;
        SetFileViewSettings(&settings);
        TColumnsGridIcons icons;
        icons.drawFileIcon = [](const TDisplayFile&, framework::Canvas& canvas, int x, int y, int size, bool) {
            canvas.FillRect({x, y, x + size, y + size}, kIcon);
        };
        icons.drawSortArrow = [](TSortDirection, framework::Canvas& canvas, int x, int y) {
            canvas.FillRect({x, y, x + 16, y + 16}, kArrow);
        };
        SetColumnsGridIcons(std::move(icons));
        view.AddFiles(1000);
        MakeGrid();
    }
    void TearDown() override
    {
        if (grid)
            s_form->DestroyComponent(*grid);
        SetColumnsGridIcons({});
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }
    void MakeGrid()
    {
        if (grid)
            s_form->DestroyComponent(*grid);
        grid = &s_form->Add<TDrawGridEx>(view);
        view.grid = grid;
        grid->SetAlign(framework::Align::None);
        grid->SetBorder(false);
        grid->SetColor(kGridColor);
        grid->SetColumns({{"Name", 120}, {"Ext", 40}, {"Size", 80, framework::Alignment::Right}});
        grid->SetRowCount(grid->FixedRows() + view.files.Count());
        grid->SetBounds(0, 0, 300 + ::GetSystemMetrics(SM_CXVSCROLL), 200);
        grid->Realign();
        grid->UpdateView();
        grid->MoveTo(0, grid->FixedRows(), framework::CursorScroll::Full, framework::CursorEvents::Suppress);
    }
    framework::Bitmap Paint()
    {
        framework::Bitmap bitmap(grid->ClientWidth(), grid->ClientHeight());
        bitmap.Clear(Rgb(1, 2, 3));
        grid->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bitmap.Dc()), PRF_CLIENT);
        ::GdiFlush();
        return bitmap;
    }
    // A pixel of a row's cell where nothing is drawn on its background: the right end of the Ext cell.
    framework::Color RowBackground(const framework::Bitmap& bitmap, int row)
    {
        const framework::Rect cell = grid->CellRect(1, row);
        return PixelAt(bitmap, cell.right - 2, cell.top + cell.Height() / 2);
    }
    void Mouse(UINT message, int x, int y, WPARAM keys = 0) { grid->Perform(message, keys, MAKELPARAM(x, y)); }

    static inline std::unique_ptr<framework::Form> s_form;
    config::TMainSettings settings;
    TFakeGridView view;
    TDrawGridEx* grid = nullptr;
};

TEST_F(ColumnsGridGui, PaintsAPageFromTheSetAndFormatsOnlyWhatIsShown)
{
    ASSERT_EQ(grid->ClientHeight(), 200);
    view.files[2]->Selected = true;
    view.sortDirections[2] = sdDescending;
    const framework::Bitmap bitmap = Paint();

    // Rows: icons 16 or the fonts' height, whichever is more, and the line span.
    EXPECT_GE(grid->DefaultRowHeight(), 18);
    EXPECT_EQ(grid->FixedRows(), 1);
    // Only the rows on screen got texts.
    const int shown = grid->ClientHeight() / grid->DefaultRowHeight() + 1;
    EXPECT_GT(view.stringsMade, 0);
    EXPECT_LE(view.stringsMade, shown);
    for (int i = shown; i < view.files.Count(); ++i)
        ASSERT_TRUE(view.files[i]->DisplayStrings.empty()) << i;

    // The cursor row, then alternating rows: the first file row (grid row 1) is odd.
    EXPECT_EQ(RowBackground(bitmap, 1), kCursor);
    EXPECT_EQ(RowBackground(bitmap, 2), kBack2);
    EXPECT_EQ(RowBackground(bitmap, 3), kBack);
    EXPECT_EQ(RowBackground(bitmap, 4), kBack2);
    // The marked file's text is in the mark colour, the cursor's in the cursor text colour.
    const framework::Rect marked = grid->CellRect(0, 3);
    EXPECT_TRUE(HasPixel(bitmap, marked, kMark));
    EXPECT_TRUE(HasPixel(bitmap, grid->CellRect(0, 1), kCursorText));
    EXPECT_FALSE(HasPixel(bitmap, grid->CellRect(0, 2), kMark));
    // The icon, 2 pixels from the left, centred in its row.
    const framework::Rect name = grid->CellRect(0, 2);
    const int iconTop = name.top + (name.Height() - 16) / 2;
    EXPECT_EQ(PixelAt(bitmap, 2, iconTop), kIcon);
    EXPECT_EQ(PixelAt(bitmap, 17, iconTop + 15), kIcon);
    EXPECT_NE(PixelAt(bitmap, 1, iconTop), kIcon);
    EXPECT_NE(PixelAt(bitmap, 18, iconTop), kIcon);
    // The sort arrow at the left of the size title, none on the others.
    const framework::Rect sizeTitle = grid->CellRect(2, 0);
    EXPECT_EQ(PixelAt(bitmap, sizeTitle.left + 1, sizeTitle.top + sizeTitle.Height() / 2), kArrow);
    EXPECT_FALSE(HasPixel(bitmap, grid->CellRect(0, 0), kArrow));
    EXPECT_EQ(grid->GetHeaderHeight(), grid->RowHeight(0));

    // The files on screen: a partly shown last row counts.
    const int rowHeight = grid->DefaultRowHeight();
    const int rows = (grid->ClientHeight() - grid->RowHeight(0) + rowHeight - 1) / rowHeight;
    EXPECT_EQ(grid->GetVisibleFilesIndexes(), (std::pair<int, int>{0, rows - 1}));
    grid->SetTopRow(11);
    EXPECT_EQ(grid->GetVisibleFilesIndexes(), (std::pair<int, int>{10, rows + 9}));
    grid->SetRowCount(1);
    EXPECT_LT(grid->GetVisibleFilesIndexes().second, grid->GetVisibleFilesIndexes().first);
}

TEST_F(ColumnsGridGui, InactiveViewsFramesAndTheLastRow)
{
    // An inactive view: its rule dims every background; the cursor takes the inactive colour.
    view.active = false;
    framework::Bitmap bitmap = Paint();
    EXPECT_EQ(RowBackground(bitmap, 1), Rgb(48, 48, 48));
    EXPECT_EQ(RowBackground(bitmap, 2), Rgb(112, 112, 112));
    // The grid's OnAdjustColor can be replaced (the options page's previews).
    grid->OnAdjustColor = nullptr;
    bitmap = Paint();
    EXPECT_EQ(RowBackground(bitmap, 2), kBack2);

    // The frame cursor with a pen of 2: no cursor background, lines inset by 2.
    view.active = true;
    view.set.UseFrameCursor = true;
    for (int i = 0; i < view.set.GetCount(); ++i)
        view.set.Columns[static_cast<size_t>(i)]->BorderFrameWidth = 2;
    grid->UpdateView();
    bitmap = Paint();
    const framework::Rect cell = grid->CellRect(1, 1);
    EXPECT_EQ(PixelAt(bitmap, cell.left + 5, cell.top + cell.Height() / 2), kBack);
    EXPECT_EQ(PixelAt(bitmap, cell.left + 5, cell.top + 2), kCursor);
    EXPECT_EQ(PixelAt(bitmap, cell.left + 5, cell.top + 4), kBack);
    EXPECT_EQ(PixelAt(bitmap, cell.left + 5, cell.top), kBack);
    // An inactive view keeps the frame in the inactive cursor colour while its set asks for inactive
    // colours, and loses it otherwise.
    view.active = false;
    grid->OnAdjustColor = nullptr;
    bitmap = Paint();
    EXPECT_EQ(PixelAt(bitmap, cell.left + 5, cell.top + 2), kInactiveCursor);
    for (int i = 0; i < view.set.GetCount(); ++i)
        view.set.SetColumnUseInactiveSelColor(i, false);
    grid->UpdateView();
    bitmap = Paint();
    EXPECT_EQ(PixelAt(bitmap, cell.left + 5, cell.top + 2), kBack);
    view.active = true;
    // The drop target gets the same frame in the text colour.
    view.dropIndex = 3;
    bitmap = Paint();
    const framework::Rect drop = grid->CellRect(1, 4);
    EXPECT_EQ(PixelAt(bitmap, drop.left + 5, drop.top + 2), kText);

    // A short list: the last row's cell ends 2 pixels early, the strip below it and the rest of the
    // client are the grid's colour.
    view.files.Clear();
    view.AddFiles(3);
    grid->SetRowCount(grid->FixedRows() + 3);
    grid->SetRowHeight(3, grid->DefaultRowHeight() + 2);
    bitmap = Paint();
    const framework::Rect last = grid->CellRect(1, 3);
    EXPECT_EQ(PixelAt(bitmap, last.left + 5, last.bottom - 3), kBack);
    EXPECT_EQ(PixelAt(bitmap, last.left + 5, last.bottom - 2), kGridColor);
    EXPECT_EQ(PixelAt(bitmap, last.left + 5, last.bottom + 5), kGridColor);
}

TEST_F(ColumnsGridGui, LongNamesAreCutOrRunIntoAnEmptyNeighbour)
{
    view.longNames = true;
    view.emptyExt = true;
    framework::Bitmap bitmap = Paint();
    // Cut to the cell: nothing of the name in the empty Ext cell.
    const framework::Rect ext = grid->CellRect(1, 2);
    EXPECT_FALSE(HasPixel(bitmap, ext, kText));
    // With "ExtendCellWidth" the name runs on into it.
    settings.extendCellWidth = true;
    for (int i = 0; i < view.files.Count(); ++i)
        view.files[i]->DisplayStrings.clear();
    bitmap = Paint();
    EXPECT_TRUE(HasPixel(bitmap, ext, kText));
}

TEST_F(ColumnsGridGui, HeaderAndSettingsFollowUpdateView)
{
    const int headerHeight = grid->RowHeight(0);
    EXPECT_GE(headerHeight, 18); // the arrows' 16 and 2 for the flat look
    // Without the header the first file is row 0.
    settings.layoutTabHeader = false;
    grid->UpdateView();
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_EQ(grid->RowCount(), 1000);
    EXPECT_EQ(grid->GetHeaderHeight(), 0);
    EXPECT_EQ(grid->CellToIndex(0, 0), 0);
    // Row 0 is even: the second background.
    grid->MoveTo(0, 5, framework::CursorScroll::Full, framework::CursorEvents::Suppress);
    grid->SetTopRow(0);
    const framework::Bitmap bitmap = Paint();
    EXPECT_EQ(RowBackground(bitmap, 0), kBack2);
    settings.layoutTabHeader = true;
    grid->UpdateView();
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->RowHeight(0), headerHeight);
    EXPECT_EQ(grid->CellToIndex(0, 0), -1);
    EXPECT_EQ(grid->CellToIndex(3, 1), 0);
    EXPECT_EQ(grid->CellToIndex(0, grid->RowCount()), -1);
    // Grid lines and auto-fill follow the settings.
    settings.miscellaneousGridHorzLine = true;
    settings.autoFillColumns = true;
    grid->UpdateView();
    EXPECT_TRUE(grid->HasOption(framework::GridHorzLine));
    EXPECT_FALSE(grid->HasOption(framework::GridVertLine));
    EXPECT_EQ(grid->ColWidth(0) + grid->ColWidth(1) + grid->ColWidth(2), 300);
}

TEST_F(ColumnsGridGui, MouseGoesToTheViewAndTheHeader)
{
    std::vector<int> clicked;
    grid->onHeaderClick = [&](framework::DrawGrid&, bool isColumn, int index)
    {
        if (isColumn)
            clicked.push_back(index);
    };
    const int header = grid->RowHeight(0);
    // A click on the "Size" title.
    Mouse(WM_LBUTTONDOWN, 200, header / 2, MK_LBUTTON);
    EXPECT_TRUE(view.buttonDown);
    Mouse(WM_LBUTTONUP, 200, header / 2);
    EXPECT_FALSE(view.buttonDown);
    EXPECT_EQ(clicked, (std::vector<int>{2}));
    // A right click on the header asks for the popup of sets at the client point.
    Mouse(WM_RBUTTONDOWN, 50, 3, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, 50, 3);
    ASSERT_EQ(view.columnsMenus.size(), 1u);
    EXPECT_EQ(view.columnsMenus[0], (framework::Point{50, 3}));
    // On a file: the file's context menu; below the last column: the background's.
    const framework::Rect file = grid->CellRect(0, 3);
    Mouse(WM_RBUTTONDOWN, file.left + 10, file.top + 2, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, file.left + 10, file.top + 2);
    Mouse(WM_RBUTTONDOWN, 295, file.top + 2, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, 295, file.top + 2);
    EXPECT_EQ(view.contextMenus, (std::vector<bool>{false, true}));
    // Right-button selection: the release stops the view's context-menu timer instead.
    settings.mouseSelectionEnabled = true;
    settings.mouseSelectionButton = 1;
    Mouse(WM_RBUTTONDOWN, file.left + 10, file.top + 2, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, file.left + 10, file.top + 2);
    EXPECT_EQ(view.contextMenus.size(), 2u);
    EXPECT_EQ(view.contextTimerStops, 1);
    // A middle click on a file opens it in a new tab.
    Mouse(WM_MBUTTONDOWN, file.left + 10, file.top + 2, MK_MBUTTON);
    Mouse(WM_MBUTTONUP, file.left + 10, file.top + 2);
    EXPECT_EQ(view.newTabs, 1);
    // A left press right of the last column leaves the cursor alone; one on a file moves it.
    const int row = grid->Row();
    Mouse(WM_LBUTTONDOWN, 295, file.top + 2, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 295, file.top + 2);
    EXPECT_EQ(grid->Row(), row);
    Mouse(WM_LBUTTONDOWN, file.left + 10, file.top + 2, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, file.left + 10, file.top + 2);
    EXPECT_EQ(grid->Row(), 3);

    // A preview view: the header's right click does nothing.
    view.preview = true;
    Mouse(WM_RBUTTONDOWN, 50, 3, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, 50, 3);
    EXPECT_EQ(view.columnsMenus.size(), 1u);
    // While a list loads a press does nothing at all.
    view.preview = false;
    view.loading = true;
    Mouse(WM_LBUTTONDOWN, file.left + 10, grid->CellRect(0, 5).top + 2, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, file.left + 10, grid->CellRect(0, 5).top + 2);
    EXPECT_FALSE(view.buttonDown);
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(ColumnsGridGui, AutoScrollWaitsThenStepsByTheGridsClock)
{
    uint64_t now = 5000;
    grid->TickCount = [&now] { return now; };
    Mouse(WM_LBUTTONDOWN, 50, grid->CellRect(0, 2).top + 2, MK_LBUTTON);
    view.mouseSelecting = true;
    const int bottom = grid->ClientHeight() - 2;
    const int top = grid->TopRow();
    Mouse(WM_MOUSEMOVE, 50, bottom);
    now += 10;
    Mouse(WM_MOUSEMOVE, 50, bottom);
    now += 150;
    Mouse(WM_MOUSEMOVE, 50, bottom);
    EXPECT_EQ(grid->TopRow(), top);
    EXPECT_FALSE(view.timerRunning);
    now += 60;
    Mouse(WM_MOUSEMOVE, 50, bottom);
    EXPECT_EQ(grid->TopRow(), top + 1);
    EXPECT_TRUE(view.timerRunning);
    now += 20;
    Mouse(WM_MOUSEMOVE, 50, bottom);
    EXPECT_EQ(grid->TopRow(), top + 1);
    // The view's timer ticks while the mouse is held still.
    now += 100;
    grid->AutoScroll(50, bottom);
    EXPECT_EQ(grid->TopRow(), top + 2);
    // Out of the zone the timer stops.
    Mouse(WM_MOUSEMOVE, 50, 100);
    EXPECT_FALSE(view.timerRunning);
    view.mouseSelecting = false;
    Mouse(WM_LBUTTONUP, 50, 100);
}

TEST_F(ColumnsGridGui, KeysDriveTheViewsRangeSelection)
{
    // Shift+Down: the cursor file is inverted before the cursor moves.
    std::uint16_t key = VK_DOWN;
    grid->DoKeyDown(key, framework::ShiftShift);
    EXPECT_EQ(view.invertedAtRow, (std::vector<int>{1}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_FALSE(view.rangeSelecting);
    // Shift+End: a range step to the cursor's new file.
    key = VK_END;
    grid->DoKeyDown(key, framework::ShiftShift);
    EXPECT_TRUE(view.rangeSelecting);
    ASSERT_EQ(view.rangeSteps.size(), 1u);
    EXPECT_EQ(view.rangeSteps[0], (std::pair<std::uint16_t, int>{VK_END, 999}));
    // While a list loads the view takes every key; the cursor stays.
    view.loading = true;
    key = VK_HOME;
    grid->DoKeyDown(key, 0);
    EXPECT_EQ(view.keysWhileLoading, (std::vector<std::uint16_t>{VK_HOME}));
    EXPECT_EQ(grid->Row(), 1000);
}

TEST_F(ColumnsGridGui, ScrollsSidewaysToTheNextHiddenColumnAndMakesDragObjects)
{
    grid->SetColumns({{"Name", 200}, {"Ext", 80}, {"Size", 150, framework::Alignment::Right}});
    grid->HandleNeeded();
    EXPECT_EQ(view.dragDropObjects, 1);
    grid->ScrollHorizontally(true);
    EXPECT_EQ(grid->Col(), 2);
    const framework::Rect size = grid->CellRect(2, grid->Row());
    EXPECT_LE(size.right, grid->ClientWidth());
    grid->ScrollHorizontally(false);
    EXPECT_EQ(grid->CellRect(0, grid->Row()).left, 0);
    s_form->DestroyComponent(*grid);
    grid = nullptr;
    EXPECT_EQ(view.dragDropObjects, 0);
}

} // namespace
