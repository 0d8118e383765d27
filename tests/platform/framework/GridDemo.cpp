// Shows the grids for the screenshots (scripts/framework-screenshots):
//   grid_demo.exe files|strings [--close-after=<ms>]
// "files": a draw grid of 100,000 rows in the native header look, scrolled to the middle, with a sort
// arrow that its owner draws beside the "Name" title; "strings": a string grid of results under a
// header control.
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/Grids.h"
#include "platform/framework/HeaderControl.h"

#include <windows.h>

#include <cstdio>
#include <string>

using namespace framework;

namespace
{

// A small triangle pointing up, left of the rectangle; the text moves right of it.
void DrawSortArrow(Canvas& canvas, Rect& textRect)
{
    // With size 7 the arrow has four rows: i = 0 runs from left + 3 to left + 4, i = 3 from left
    // to left + 7, each row one pixel wider on both sides than the one above.
    const int size = 7;
    const int left = textRect.left + 2;
    const int top = textRect.top + (textRect.Height() - size / 2) / 2;
    canvas.SetPen(kColorBtnShadow);
    for (int i = 0; i <= size / 2; ++i)
        canvas.Line(left + size / 2 - i, top + i, left + size / 2 + i + 1, top + i);
    // Thirteen pixels in all: 2 before the arrow, its 7, and 4 between it and the title. The
    // rectangle is the caller's, so the shift reaches the title's text.
    textRect.left += size + 6;
}

// Makes up a cell's text from its position alone, so nothing is stored for the 100,000 rows and a
// repaint gives the same text again. The row counts from 0, without the title row.
std::string FileCell(int col, int row)
{
    char text[64];
    switch (col)
    {
    case 0:
        std::snprintf(text, sizeof text, "report-%06d", row);
        break;
    case 1:
        return row % 3 == 0 ? "txt" : row % 3 == 1 ? "dat" : "log";
    case 2:
        // The product stays within an int up to row 271,181; the demo's last row, 99,999, gives
        // 791,892,081 before the remainder is taken.
        std::snprintf(text, sizeof text, "%d", (row * 7919) % 1000000);
        break;
    case 3:
        // Days stop at 28 so that they exist in every month. Row 30 gives month 7, day 3 and
        // 06:30.
        std::snprintf(text, sizeof text, "2026-%02d-%02d %02d:%02d", row % 12 + 1, row % 28 + 1, row % 24, row % 60);
        break;
    default:
        return row % 5 == 0 ? "-a--h" : "-a---";
    }
    return text;
}

struct FilesForm : Form
{
    // Kept as a member because the onShow handler needs the grid after the constructor has
    // returned.
    DrawGrid* grid;

    FilesForm()
    {
        SetCaption("Draw grid");
        SetBounds(20, 20, 640, 420);
        grid = &Add<DrawGrid>();
        grid->SetAlign(Align::Client);
        grid->SetFixedCols(0);
        grid->SetTitleStyle(GridTitleStyle::Native);
        grid->SetOptions(GridFixedVertLine | GridFixedHorzLine | GridColSizing | GridRowSelect | GridThumbTracking |
                         GridSmoothScroll | GridHeaderHotTracking | GridHeaderPushedLook);
        // The trailing 0 keeps a column out of the sharing of spare width that SetAutoFillColumns
        // turns on, so these four ask for 50, 80, 130 and 60 pixels; "Name" leaves that value at
        // its default.
        grid->SetColumns({{"Name", 220},
                          {"Ext", 50, Alignment::Left, Alignment::Left, 0},
                          {"Size", 80, Alignment::Right, Alignment::Right, 0},
                          {"Date", 130, Alignment::Right, Alignment::Right, 0},
                          {"Attr", 60, Alignment::Left, Alignment::Left, 0}});
        grid->SetAutoFillColumns(true);
        // One title row and 100,000 files, hence the row - 1 in onDrawCell.
        grid->SetRowCount(100001);
        grid->onDrawColumnTitle = [](DrawGrid&, Canvas& canvas, int col, Rect& textRect, unsigned)
        {
            if (col == 0)
                DrawSortArrow(canvas, textRect);
        };
        grid->onDrawCell = [](DrawGrid& g, Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
        {
            // The title row is drawn by other means; without this return FileCell would be asked
            // for row -1.
            if (state & GridStateFixed)
                return;
            const int index = g.ColumnIndex(col);
            g.DrawCellText(canvas, rect, FileCell(index, row - 1), g.Columns()[static_cast<size_t>(index)].alignment);
        };
        // The top row is set first and the cursor then placed without scrolling: row 50004 is the
        // fifth below the title, so it is in view and row 50000 stays at the top.
        onShow = [this](Form&)
        {
            grid->SetTopRow(50000);
            grid->MoveTo(0, 50004, CursorScroll::None, CursorEvents::Suppress);
            grid->SetFocus();
        };
    }
};

struct StringsForm : Form
{
    StringsForm()
    {
        SetCaption("String grid");
        SetBounds(20, 20, 460, 260);
        HeaderControl& header = Add<HeaderControl>();
        header.SetAlign(Align::Top);
        header.SetHeight(24);
        header.AddSection("Algorithm", 150);
        header.AddSection("Benchmark", 120);
        // AddSection returns a reference to the new section, so the alignment is set on the
        // section itself.
        header.AddSection("Result", 120).alignment = Alignment::Right;
        StringGrid& grid = Add<StringGrid>();
        grid.SetAlign(Align::Client);
        grid.SetFixedCols(0);
        grid.SetTitleStyle(GridTitleStyle::Native);
        grid.SetOptions(GridFixedVertLine | GridFixedHorzLine | GridVertLine | GridHorzLine | GridRowSelect |
                        GridColSizing | GridHeaderHotTracking);
        // The widths given here are provisional, as AutoSizeColumns below replaces them. Nothing
        // ties these columns to the header control's sections, which keep their own widths.
        grid.SetColumns({{"Hash"},
                         {"Time (ms)", 64, Alignment::Right, Alignment::Right},
                         {"Speed (MB/s)", 64, Alignment::Right, Alignment::Right}});
        const char* rows[][3] = {{"MD5", "412", "621.359"},       {"SHA-1", "388", "659.794"},
                                 {"SHA-256", "702", "364.672"},   {"SHA-512", "489", "523.517"},
                                 {"BLAKE2b", "301", "850.498"},   {"CRC-32", "97", "2639.175"},
                                 {"RIPEMD-160", "911", "281.010"}};
        // Row 0 holds the titles, so the seven results need 8 rows and result i goes into row i +
        // 1.
        grid.SetRowCount(1 + static_cast<int>(std::size(rows)));
        for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
            grid.SetRowTexts(i + 1, {rows[i][0], rows[i][1], rows[i][2]});
        // Has to follow the texts, since the widths are measured from them and from the titles.
        grid.AutoSizeColumns();
        grid.SetHotTrack(true);
        // Row 3 is the third result, rows[2].
        grid.MoveTo(0, 3, CursorScroll::None, CursorEvents::Suppress);
    }
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    // The form's name counts only as the first argument: with the close option in front of it,
    // "strings" is not seen and the files form opens. So does it for an unknown name.
    const std::wstring which = argc > 1 ? argv[1] : L"files";
    demo::CloseAfterOption(application, argc, argv);
    if (which == L"strings")
        application.CreateForm<StringsForm>().Show();
    else
        application.CreateForm<FilesForm>().Show();
    return application.Run();
}
