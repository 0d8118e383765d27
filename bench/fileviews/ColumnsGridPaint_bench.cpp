// Pages through the columns grid of 100,000 files from the top to the end, each page painted into a
// bitmap (the drawing alone, as bench/platform/framework/GridScroll_bench measures it), in a
// 1920 x 1080 form with the native header and the default column set. The floor is the framework's
// bare draw grid drawing the same texts with its own cell text drawing. Prints the time per page of
// the floor, of the columns grid with the texts already made, and of its first pass, which makes
// them as the rows come into view, and the ratios to the floor; last, for information, the columns
// grid with the shell's icons of the files drawn through the icon manager.
//   columns_grid_paint_bench.exe [<rows>]
#include "config/ConfigKeys.h"
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsGrid.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/Grids.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace framework;
using namespace fileviews;

namespace
{

class TPaintBenchView : public IColumnsGridView
{
public:
    explicit TPaintBenchView(int rows)
    {
        set.AddDefaultColumns();
        for (int i = 0; i < rows; ++i)
        {
            auto file = std::make_unique<filesources::TFile>("C:\\bench\\");
            file->SetName("report-" + std::to_string(i) + (i % 2 ? ".txt" : ".dat"));
            files.Add(std::make_unique<TDisplayFile>(std::move(file)));
        }
    }
    // What the columns view makes of a file; here made as cheaply as the floor's texts.
    void MakeGridStrings(TDisplayFile& file) override
    {
        const int row = static_cast<int>(file.Tag);
        char size[24];
        char date[24];
        std::snprintf(size, sizeof size, "%d", (row * 7919) % 1000000);
        std::snprintf(date, sizeof date, "2026-%02d-%02d %02d:%02d", row % 12 + 1, row % 28 + 1, row % 24, row % 60);
        file.DisplayStrings = {"report-" + std::to_string(row), row % 2 ? "txt" : "dat", size, date, "-a---"};
    }
    void ClearStrings()
    {
        for (int i = 0; i < files.Count(); ++i)
        {
            files[i]->Tag = i;
            files[i]->DisplayStrings.clear();
        }
    }
    void MakeAllStrings()
    {
        for (int i = 0; i < files.Count(); ++i)
            MakeGridStrings(*files[i]);
    }

    const TDisplayFiles& GridFiles() const override { return files; }
    TPanelColumnsClass& GridColumnSet() override { return set; }
    TSortDirection GridColumnSortDirection(int column) const override { return column == 0 ? sdAscending : sdNone; }
    bool IsGridViewActive() const override { return true; }
    Color AdjustGridColor(Color color) const override { return color; }
    int64_t GridDropFileIndex() const override { return -1; }
    bool IsGridListLoading() const override { return false; }
    bool IsGridFileHidden(const TDisplayFile&) const override { return false; }
    bool GridFileSourceDirectAccess() const override { return true; }
    bool IsGridPreview() const override { return false; }
    bool GridButtonDownInList() const override { return false; }
    void SetGridButtonDownInList(bool) override {}
    bool IsGridMouseSelecting() const override { return false; }
    void StartGridAutoScrollTimer() override {}
    void StopGridAutoScrollTimer() override {}
    void StopGridContextMenuTimer() override {}
    void ShowColumnsMenu(int, int) override {}
    void ShowGridContextMenu(Point, bool) override {}
    void OpenGridDirInNewTab() override {}
    void CreateGridDragDropObjects(Control&) override {}
    void FreeGridDragDropObjects() override {}
    void HandleGridKeyWhileLoading(std::uint16_t&, unsigned) override {}
    bool GridRangeSelecting() const override { return false; }
    void SetGridRangeSelecting(bool) override {}
    void InvertGridActiveFile() override {}
    void SelectGridRangeByKey(std::uint16_t, int) override {}
    bool HandleGridSystemChar(const std::string&) override { return false; }

    TDisplayFiles files{true};
    TPanelColumnsClass set;
};

std::vector<GridColumn> ColumnsOf(const TPanelColumnsClass& set)
{
    std::vector<GridColumn> columns;
    for (int i = 0; i < set.GetCount(); ++i)
    {
        const int align = set.GetColumnAlign(i);
        columns.push_back({set.GetColumnTitle(i), set.GetColumnWidth(i),
                           align == 1   ? Alignment::Right
                           : align == 2 ? Alignment::Center
                                        : Alignment::Left,
                           Alignment::Left, i == set.GetCount() - 1 ? 1 : 0});
    }
    return columns;
}

void Settle()
{
    for (int i = 0; i < 20; ++i)
        Application::Instance().ProcessMessages();
}

// Milliseconds a page: every page from the top to the end painted into a bitmap of the client's size.
double PaintPages(DrawGrid& grid, int& pages)
{
    Bitmap buffer(grid.ClientWidth(), grid.ClientHeight());
    grid.BeginUpdate();
    grid.SetTopRow(grid.FixedRows());
    const int last = grid.RowAxis().MaxFirst(grid.ClientHeight());
    pages = 0;
    const auto start = std::chrono::steady_clock::now();
    for (;;)
    {
        grid.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer.Dc()), PRF_CLIENT);
        ++pages;
        if (grid.TopRow() >= last)
            break;
        grid.Perform(WM_VSCROLL, SB_PAGEDOWN);
    }
    ::GdiFlush();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    grid.EndUpdate(false);
    return ms / pages;
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 100000;
    Application& application = Application::Instance();
    application.Initialize();
    static config::TMainSettings settings;
    settings.iconsShowMode = 0; // the floor draws no icons
    SetFileViewSettings(&settings);

    TPaintBenchView view(rows);
    view.ClearStrings();
    Form& form = application.CreateForm<Form>();
    form.SetBorderStyle(BorderStyle::None);
    form.SetBounds(0, 0, 1920, 1080);

    DrawGrid& floor = form.Add<DrawGrid>();
    floor.SetAlign(Align::Client);
    floor.SetFixedCols(0);
    floor.SetTitleStyle(GridTitleStyle::Native);
    floor.SetOptions(GridFixedVertLine | GridFixedHorzLine | GridRowSelect | GridThumbTracking | GridHeaderHotTracking |
                     GridHeaderPushedLook);
    floor.SetColumns(ColumnsOf(view.set));
    // The set's font, which the columns grid draws its files in.
    floor.SetFont(Font(view.set.GetColumnFontName(0), view.set.GetColumnFontSize(0),
                       static_cast<unsigned>(view.set.GetColumnFontStyle(0))));
    floor.SetRowCount(rows + 1);
    floor.onDrawCell = [&view](DrawGrid& g, Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
    {
        if (state & GridStateFixed)
            return;
        const int column = g.ColumnIndex(col);
        const TDisplayFile& file = *view.files[row - 1];
        g.DrawCellText(canvas, rect, file.DisplayStrings[static_cast<size_t>(column)],
                       g.Columns()[static_cast<size_t>(column)].alignment);
    };

    TDrawGridEx& grid = form.Add<TDrawGridEx>(view);
    grid.SetColumns(ColumnsOf(view.set));
    grid.SetRowCount(rows + 1);
    grid.UpdateView();
    grid.SetVisible(false);

    form.Show();
    Settle();
    // Both grids at the same row height, so that they paint the same pages.
    floor.SetDefaultRowHeight(grid.DefaultRowHeight());
    floor.SetRowHeight(0, grid.RowHeight(0));

    double floorMs = 1e9;
    double gridMs = 1e9;
    double firstMs = 0;
    int pages = 0;
    for (int round = 0; round < 2; ++round)
    {
        view.MakeAllStrings();
        floor.SetVisible(true);
        grid.SetVisible(false);
        Settle();
        floorMs = std::min(floorMs, PaintPages(floor, pages));

        floor.SetVisible(false);
        grid.SetVisible(true);
        Settle();
        view.ClearStrings();
        const double first = PaintPages(grid, pages);
        if (round == 0)
            firstMs = first;
        gridMs = std::min(gridMs, PaintPages(grid, pages));
    }
    std::printf("grid %dx%d, %d rows of %d pixels, %d rows a page, %d pages\n", grid.ClientWidth(), grid.ClientHeight(),
                rows, grid.DefaultRowHeight(), grid.VisibleRowCount(), pages);
    std::printf("floor, the bare draw grid drawing the same texts: %.3f ms a page\n", floorMs);
    std::printf("columns grid, texts made: %.3f ms a page, %.2f x the floor (goal 1.5, under 2 ms)\n", gridMs,
                gridMs / floorMs);
    std::printf("columns grid, first pass making the texts of each page: %.3f ms a page, %.2f x the floor\n", firstMs,
                firstMs / floorMs);

    // The same with icons: the shell's pictures of ".txt" and ".dat" from the system image list.
    icons::TPixMapManagerSettings iconSettings;
    iconSettings.showMode = 3;
    iconSettings.iconSize = 16;
    wchar_t program[MAX_PATH];
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    folder.resize(folder.rfind(L'\\'));
    iconSettings.themeBaseDirs = {Narrow(folder) + "\\pixmaps"};
    icons::CreatePixMapManager(iconSettings);
    icons::InstallColumnsGridIcons();
    for (int i = 0; i < view.files.Count(); ++i)
        view.files[i]->IconID = icons::PixMapManager->GetIconByFile(view.files[i]->FSFile(), true, true, 3);
    settings.iconsShowMode = 3;
    settings.iconsSize = 16;
    grid.UpdateView();
    Settle();
    const double iconsMs = PaintPages(grid, pages);
    std::printf("columns grid with icons (%s): %.3f ms a page, %.2f x the floor without icons\n",
                view.files[0]->IconID >= icons::SystemIconIndexStart ? "the system image list" : "own pictures",
                iconsMs, iconsMs / floorMs);
    SetColumnsGridIcons({});
    icons::DestroyPixMapManager();
    SetFileViewSettings(nullptr);
    // Paging must have moved through the rows: a grid that painted one page or none timed nothing.
    if (pages < 2 || grid.VisibleRowCount() < 1)
    {
        std::printf("the grid painted %d pages: the timing is void\n", pages);
        return 1;
    }
    return 0;
}
