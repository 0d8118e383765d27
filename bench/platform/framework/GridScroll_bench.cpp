// Pages through a draw grid of 100,000 rows from the top to the end, as Page Down on the scroll bar
// does, with each page painted before the next (UpdateWindow), in a 1920 x 1080 form (the screen's size
// where it is smaller) with the native header; every cell shown must have been drawn. Prints the time per page,
// painting and the copy to the screen included, then the drawing alone (the same pages into a bitmap), the cost of one
// scroll bar update and, as the floor, what showing a plain window of the same size costs per page.
//   grid_scroll_bench.exe [<rows>] [--double-buffered]
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/Grids.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace framework;

namespace
{

LRESULT CALLBACK FillWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return ::DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(window, &paint);
    ::FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::EndPaint(window, &paint);
    return 0;
}

// What showing a page costs the system alone: a plain window of the grid's size, filled with one
// colour and brought to the screen as often as the grid showed pages.
double ShowPagesOfAPlainWindow(int width, int height, int pages)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = FillWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RavlenBenchFill";
    ::RegisterClassExW(&windowClass);
    const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                          nullptr, nullptr, windowClass.hInstance, nullptr);
    ::UpdateWindow(window);
    const auto start = std::chrono::steady_clock::now();
    for (int page = 0; page < pages; ++page)
    {
        ::InvalidateRect(window, nullptr, FALSE);
        ::UpdateWindow(window);
    }
    ::GdiFlush();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ::DestroyWindow(window);
    return pages ? ms / pages : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    Application& application = Application::Instance();
    application.Initialize();
    Form& form = application.CreateForm<Form>();
    form.SetBorderStyle(BorderStyle::None);
    // No larger than the screen: the system paints nothing of a window beyond it.
    const int width = std::min(1920, ::GetSystemMetrics(SM_CXSCREEN));
    const int height = std::min(1080, ::GetSystemMetrics(SM_CYSCREEN));
    form.SetBounds(0, 0, width, height);
    DrawGrid& grid = form.Add<DrawGrid>();
    grid.SetAlign(Align::Client);
    grid.SetFixedCols(0);
    grid.SetTitleStyle(GridTitleStyle::Native);
    grid.SetOptions(GridFixedVertLine | GridFixedHorzLine | GridRowSelect | GridThumbTracking | GridHeaderHotTracking |
                    GridHeaderPushedLook);
    grid.SetColumns({{"Name", 700},
                     {"Ext", 120, Alignment::Left, Alignment::Left, 0},
                     {"Size", 200, Alignment::Right, Alignment::Right, 0},
                     {"Date", 300, Alignment::Right, Alignment::Right, 0},
                     {"Attr", 120, Alignment::Left, Alignment::Left, 0}});
    grid.SetAutoFillColumns(true);
    grid.SetRowCount(rows + 1);
    grid.SetDoubleBuffered(argc > 2 && std::string(argv[2]) == "--double-buffered");
    long long cells = 0;
    grid.onDrawCell = [&cells](DrawGrid& g, Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
    {
        if (state & GridStateFixed)
            return;
        ++cells;
        char text[48];
        switch (g.ColumnIndex(col))
        {
        case 0:
            std::snprintf(text, sizeof text, "report-%06d", row);
            break;
        case 1:
            std::snprintf(text, sizeof text, "%s", row % 2 ? "txt" : "dat");
            break;
        case 2:
            std::snprintf(text, sizeof text, "%d", (row * 7919) % 1000000);
            break;
        case 3:
            std::snprintf(text, sizeof text, "2026-%02d-%02d %02d:%02d", row % 12 + 1, row % 28 + 1, row % 24,
                          row % 60);
            break;
        default:
            std::snprintf(text, sizeof text, "-a---");
            break;
        }
        g.DrawCellText(canvas, rect, text, g.Columns()[static_cast<size_t>(g.ColumnIndex(col))].alignment);
    };
    form.Show();
    grid.SetFocus();
    for (int i = 0; i < 20; ++i)
        application.ProcessMessages();
    ::UpdateWindow(grid.Handle());
    cells = 0;

    const int last = grid.RowAxis().MaxFirst(grid.ClientHeight());
    int pages = 0;
    const auto start = std::chrono::steady_clock::now();
    while (grid.TopRow() < last)
    {
        grid.Perform(WM_VSCROLL, SB_PAGEDOWN);
        ::UpdateWindow(grid.Handle());
        ++pages;
    }
    ::GdiFlush();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The drawing alone: the same pages painted into a bitmap of the client's size, nothing copied to
    // the screen and nothing scrolled on it.
    Bitmap buffer(grid.ClientWidth(), grid.ClientHeight());
    grid.BeginUpdate();
    grid.SetTopRow(1);
    const long long cellsOnScreen = cells;
    const auto drawStart = std::chrono::steady_clock::now();
    for (int page = 0; page < pages; ++page)
    {
        grid.Perform(WM_VSCROLL, SB_PAGEDOWN);
        grid.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer.Dc()), PRF_CLIENT);
    }
    ::GdiFlush();
    const double drawMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
    grid.EndUpdate(false);
    cells = cellsOnScreen;
    std::printf("grid %dx%d, %d rows of %d pixels, %d rows a page\n", grid.ClientWidth(), grid.ClientHeight(), rows,
                grid.DefaultRowHeight(), grid.VisibleRowCount());
    std::printf("%d pages to the end in %.1f ms: %.3f ms a page, %lld cells drawn (%.0f a page)\n", pages, ms,
                pages ? ms / pages : 0.0, cells, pages ? static_cast<double>(cells) / pages : 0.0);
    std::printf("drawing alone (into a bitmap): %.3f ms a page\n", pages ? drawMs / pages : 0.0);
    // Every page shows its rows in all five columns: fewer cells drawn would time a part of the page.
    const long long expected = static_cast<long long>(pages) * grid.VisibleRowCount() * 5;
    if (cells < expected)
    {
        std::printf("%lld cells drawn where %lld were shown: the timing is void\n", cells, expected);
        return 1;
    }
    // What drawing the scroll bar costs on its own, by the theme: the grid pays it when the thumb lands
    // on another pixel, at most once a frame while pages follow faster than that.
    const auto barStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i)
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_POS;
        info.nPos = i * 50;
        ::SetScrollInfo(grid.Handle(), SB_VERT, &info, TRUE);
    }
    const double barMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - barStart).count() / 100;
    std::printf("one drawing of the scroll bar: %.3f ms\n", barMs);
    const double floor = ShowPagesOfAPlainWindow(grid.ClientWidth(), grid.ClientHeight(), pages);
    std::printf("a plain window of the same size filled and shown: %.3f ms a page (the system's floor)\n", floor);
    std::printf("screen %dx%d: page / floor %.2f, drawing alone / floor %.2f\n", ::GetSystemMetrics(SM_CXSCREEN),
                ::GetSystemMetrics(SM_CYSCREEN), pages && floor > 0 ? ms / pages / floor : 0.0,
                pages && floor > 0 ? drawMs / pages / floor : 0.0);
    return 0;
}
