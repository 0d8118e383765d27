/*
 * Draws the file rows and the header of the columns view and passes mouse, key and scroll input on
 * to the view through IColumnsGridView. UpdateView turns the column set and the settings into
 * fonts, palettes and row heights kept in m_looks; painting reads those, so UpdateView has to run
 * again after the set changes. A paint message resets the shared PaintState, then DrawCell hands
 * header cells to the framework and builds file cells in layers: fill, text, grid lines, frame. A
 * file's index is its grid row less FixedRows(), so the header can come and go without touching
 * the file list.
 */
#include "fileviews/ColumnsGrid.h"

#include "config/ConfigKeys.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/ColorUtils.h"
#include "platform/framework/FallbackText.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace fileviews
{

using framework::Canvas;
using framework::Color;
using framework::Point;
using framework::Rect;

namespace
{

// One set of hooks serves all grids. A hook may be unset, so test it before calling it.
TColumnsGridIcons& IconHooks()
{
    static TColumnsGridIcons hooks;
    return hooks;
}

// Numbers other than 0 and 1 give the native style.
framework::GridTitleStyle TitleStyleOf(int32_t style)
{
    switch (style)
    {
    case 0:
        return framework::GridTitleStyle::Classic;
    case 1:
        return framework::GridTitleStyle::Standard;
    default:
        return framework::GridTitleStyle::Native;
    }
}

// The set's alignment numbers: 0 left, 1 right, 2 centred.
CellTextAlign CellAlignOf(int32_t align)
{
    // Numbers other than 1 and 2 count as left.
    return align == 1 ? CellTextAlign::Right : align == 2 ? CellTextAlign::Center : CellTextAlign::Left;
}

framework::Alignment AlignmentOf(CellTextAlign align)
{
    return align == CellTextAlign::Right    ? framework::Alignment::Right
           : align == CellTextAlign::Center ? framework::Alignment::Center
                                            : framework::Alignment::Left;
}

// A display file without a file behind it is no directory. Links to directories count as
// directories, so their names are cut the same way.
bool IsDirectoryLike(const TDisplayFile& file)
{
    const TFile* fsFile = file.FSFile();
    return fsFile && (fsFile->IsDirectory() || fsFile->IsLinkToDirectory());
}

} // namespace

// Replaces all hooks at once. Grids that already exist use the new ones from their next drawing
// on, as they look them up each time; no repaint is started here.
void SetColumnsGridIcons(TColumnsGridIcons icons)
{
    IconHooks() = std::move(icons);
}

const TColumnsGridIcons& ColumnsGridIcons()
{
    return IconHooks();
}

// What UpdateView realises of one column of the set.
struct TDrawGridEx::ColumnLook
{
    framework::Font font;
    // Taken from the font and not deleted here. Null, as in the look of an unknown column, makes
    // drawing fall back to the grid's own font.
    HFONT handle = nullptr;
    int textHeight = 0;   // of "Wg"
    // Zero means unknown, and SurelyFits then answers no.
    int maxCharWidth = 0; // the font's widest character
    TColumnCellPalette palette;
    CellTextAlign align = CellTextAlign::Left;
    int borderFrameWidth = 1;
};

// What one paint has selected into its DC, so that a page selects each font and alignment only when
// it changes, and the UTF-16 buffer that every text of the page goes through.
struct TDrawGridEx::PaintState
{
    // The DC that font and align belong to; null makes the next file cell adopt its canvas afresh.
    HDC dc = nullptr;
    HFONT font = nullptr;
    // Just the horizontal bits; RowDraw::Align adds TA_TOP when it sets them.
    UINT align = TA_LEFT;
    std::wstring wide;

    // Another drawing selected objects of its own, or a new paint began.
    void Forget() noexcept
    {
        // The alignment stays as it is, because DrawCell reads it back from the DC when it adopts
        // one.
        dc = nullptr;
        font = nullptr;
    }
};

// One file cell being drawn.
struct TDrawGridEx::RowDraw
{
    PaintState& paint;
    TDisplayFile& file;
    int row = 0;
    bool cursorRow = false;

    // Goes by paint.font, so whoever selects a font into the DC by another way must restore this
    // one or call Forget.
    void SelectFont(HFONT handle)
    {
        if (handle != paint.font)
        {
            ::SelectObject(paint.dc, handle);
            paint.font = handle;
        }
    }
    void Align(UINT align)
    {
        if (align != paint.align)
        {
            ::SetTextAlign(paint.dc, align | TA_TOP);
            paint.align = align;
        }
    }
    // The result is the page's shared buffer: the next Widen, TextWidth or Text call overwrites
    // it.
    const std::wstring& Widen(std::string_view text)
    {
        std::wstring& wide = paint.wide;
        // One unit per byte is always enough: a 3-byte character becomes one unit, a 4-byte one
        // becomes two. The buffer is cut to the real length after the conversion.
        wide.resize(text.size());
        const int length = text.empty() ? 0
                                        : ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                                wide.data(), static_cast<int>(wide.size()));
        // A failed conversion returns 0 and leaves an empty text.
        wide.resize(static_cast<size_t>(std::max(length, 0)));
        return wide;
    }
    // Measures in the font selected at the moment, so SelectFont has to come first.
    int TextWidth(std::string_view text) { return framework::TextLineExtent(paint.dc, Widen(text)).cx; }
    // The text from x (its left, right or centre by `align`) on the baseline y, cut off at the clip
    // rectangle.
    void Text(int x, int y, const Rect& clip, std::string_view text, UINT align = TA_LEFT)
    {
        if (text.empty() || clip.left >= clip.right)
            return;
        const std::wstring& units = Widen(text);
        Align(align);
        const RECT r{clip.left, clip.top, clip.right, clip.bottom};
        framework::DrawTextLine(paint.dc, x, y, ETO_CLIPPED, &r, units);
    }
    const std::string& String(int column) const
    {
        // Static, because the function returns a reference that must stay valid when the column
        // has no text.
        static const std::string empty;
        return column >= 0 && column < static_cast<int>(file.DisplayStrings.size())
                   ? file.DisplayStrings[static_cast<size_t>(column)]
                   : empty;
    }
};

// The view must be able to answer GridColumnSet while the grid is still being made, because
// UpdateView at the end of the constructor asks for it.
TDrawGridEx::TDrawGridEx(IColumnsGridView& view)
    : m_view(view)
    , m_paint(std::make_unique<PaintState>())
{
    OnAdjustColor = [this](Color color) { return m_view.AdjustGridColor(color); };
    TickCount = [] { return static_cast<uint64_t>(::GetTickCount64()); };
    // The grid starts without rows; UpdateView adds the header row when the settings ask for one.
    SetFixedCols(0);
    SetFixedRows(0);
    SetRowCount(0);
    SetAlign(framework::Align::Client);
    SetOptions(framework::GridFixedVertLine | framework::GridFixedHorzLine | framework::GridColSizing |
               framework::GridTabMovesFocus | framework::GridRowSelect | framework::GridThumbTracking |
               framework::GridSmoothScroll | framework::GridHeaderHotTracking | framework::GridHeaderPushedLook);
    // The view shows the focus rectangle when its set asks for it.
    SetFocusRectVisible(false);
    SetTitleStyle(TitleStyleOf(FileViewSettings().filesViewsColumnsViewTitleStyle));
    UpdateView();
}

// The view is not told when the grid goes with its window: the grid goes in the view's own teardown,
// when the view has freed its drag objects and can no longer be called.
TDrawGridEx::~TDrawGridEx() = default;

bool TDrawGridEx::IconsShown() const
{
    return FileViewSettings().iconsShowMode != 0;
}

// Also answers when icons are off: the header height and the sort arrows use the size regardless,
// so code placing file icons has to ask IconsShown as well.
int TDrawGridEx::IconSize() const
{
    return FileViewSettings().iconsSize;
}

// A column beyond the looks gets an empty look instead of an error, which covers moments when the
// grid's columns and the set differ in number.
const TDrawGridEx::ColumnLook& TDrawGridEx::LookOf(int column) const
{
    static const ColumnLook none;
    return column >= 0 && column < static_cast<int>(m_looks.size()) ? m_looks[static_cast<size_t>(column)] : none;
}

// A UTF-8 text has at most as many UTF-16 units as bytes, none wider than the font's widest
// character: most texts are known to fit without measuring them.
bool TDrawGridEx::SurelyFits(std::string_view text, const ColumnLook& look, int width)
{
    // With a widest character of 12 pixels and 200 pixels of room, 16 bytes surely fit (192),
    // while 17 (204) have to be measured. The 64-bit product keeps very long texts from
    // overflowing.
    return look.maxCharWidth > 0 && static_cast<int64_t>(text.size()) * look.maxCharWidth <= width;
}

void TDrawGridEx::UpdateView()
{
    const config::TMainSettings& settings = FileViewSettings();
    SetFlat(settings.layoutInterfaceFlat);
    SetAutoFillColumns(settings.autoFillColumns);
    SetOption(framework::GridVertLine, settings.miscellaneousGridVertLine);
    SetOption(framework::GridHorzLine, settings.miscellaneousGridHorzLine);

    // Fonts are realised and measured here, once, for the grid's density.
    const int dpi = m_scalingDpi > 0 ? m_scalingDpi : Dpi();
    // A memory DC is enough, since text is only measured here and nothing is drawn.
    framework::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    Canvas measure(dc.get(), dpi);
    const auto textHeight = [&](const framework::Font& font)
    {
        measure.SetFont(font);
        return measure.TextHeight("Wg");
    };
    TPanelColumnsClass& set = m_view.GridColumnSet();
    m_frameCursor = set.GetUseFrameCursor();
    // Rebuilt from scratch, one look per column of the set in the set's order, so that a column
    // number indexes both.
    m_looks.clear();
    std::vector<int32_t> heights;
    for (int i = 0; i < set.GetCount(); ++i)
    {
        ColumnLook look;
        look.font = framework::Font(set.GetColumnFontName(i), set.GetColumnFontSize(i),
                                    static_cast<unsigned>(set.GetColumnFontStyle(i)));
        // Columns of one font share its handle, so that a row selects it once.
        const auto same = std::find_if(m_looks.begin(), m_looks.end(),
                                       [&](const ColumnLook& other) { return other.font == look.font; });
        if (same != m_looks.end())
        {
            look.font = same->font;
            look.handle = same->handle;
            look.textHeight = same->textHeight;
            look.maxCharWidth = same->maxCharWidth;
        }
        else
        {
            look.handle = look.font.Handle(dpi);
            // Measuring the height also selects the font into the DC, and the GetTextMetricsW call
            // below depends on that.
            look.textHeight = textHeight(look.font);
            TEXTMETRICW metrics{};
            ::GetTextMetricsW(dc.get(), &metrics);
            look.maxCharWidth = metrics.tmMaxCharWidth;
        }
        const auto rgb = [](config::TColor color) { return foundation::ColorToRgbValue(color); };
        look.palette.text = rgb(set.GetColumnTextColor(i));
        look.palette.background = rgb(set.GetColumnBackground(i));
        look.palette.background2 = rgb(set.GetColumnBackground2(i));
        look.palette.mark = rgb(set.GetColumnMarkColor(i));
        look.palette.cursor = rgb(set.GetColumnCursorColor(i));
        look.palette.cursorText = rgb(set.GetColumnCursorText(i));
        look.palette.inactiveCursor = rgb(set.GetColumnInactiveCursorColor(i));
        look.palette.inactiveMark = rgb(set.GetColumnInactiveMarkColor(i));
        look.palette.useInvertedSelection = set.GetColumnUseInvertedSelection(i);
        look.palette.useInactiveSelColor = set.GetColumnUseInactiveSelColor(i);
        look.palette.overcolor = set.GetColumnOvercolor(i);
        look.align = CellAlignOf(set.GetColumnAlign(i));
        look.borderFrameWidth = set.GetColumnBorderFrameWidth(i);
        heights.push_back(look.textHeight);
        m_looks.push_back(std::move(look));
    }
    // Titles use the grid's own font, not the fonts of the set.
    m_titleTextHeight = textHeight(GetFont());

    // Hidden icons count as size 0, so they do not hold the rows at icon height.
    const int rowHeight =
        ColumnsGridRowHeight(IconsShown() ? IconSize() : 0, heights, settings.filesViewsExtraLineSpan);
    // Without a usable height the rows keep the one they had.
    if (rowHeight > 0)
        SetDefaultRowHeight(rowHeight);

    if (settings.layoutTabHeader)
    {
        // Files shown without a header keep their rows under the new one, as turning it off keeps
        // them by dropping a row.
        if (FixedRows() == 0 && RowCount() > 0)
            SetRowCount(RowCount() + 1);
        else if (RowCount() < 1)
            SetRowCount(1);
        // Set after the row count, so there is always a row for the header to occupy. With 100
        // files and no header the count went from 100 to 101, and rows 1 to 100 now show files 0
        // to 99.
        SetFixedRows(1);
        SetRowHeight(0, ColumnsGridHeaderHeight(m_titleTextHeight, IconSize(), Flat()));
    }
    else if (FixedRows() > 0)
    {
        if (RowCount() < 2)
        {
            // The header was the only row, so it stops being fixed before the count drops to 0.
            SetFixedRows(0);
            SetRowCount(0);
        }
        else
        {
            // One row fewer keeps the number of file rows: 101 rows with a header become 100
            // without one.
            SetRowCount(RowCount() - 1);
            SetFixedRows(0);
        }
    }

    // Titles follow the columns' alignment only when asked to.
    std::vector<framework::GridColumn> columns = Columns();
    // The columns are set again only after a real change of some title.
    bool titlesChanged = false;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const framework::Alignment title = settings.columnsTitleLikeValues
                                               ? AlignmentOf(LookOf(static_cast<int>(i)).align)
                                               : framework::Alignment::Left;
        if (columns[i].titleAlignment != title)
        {
            columns[i].titleAlignment = title;
            titlesChanged = true;
        }
    }
    if (titlesChanged)
        SetColumns(std::move(columns));

    SetFixedCols(0);
    // Goes back to column 0 of the same row. The events are suppressed because this is not a move
    // by the user, and a cursor outside the file rows is left alone.
    if (Row() >= FixedRows() && Row() < RowCount() && ColCount() > 0)
        MoveTo(0, Row(), framework::CursorScroll::Full, framework::CursorEvents::Suppress);
    Invalidate();
}

// Marks where the files begin: OnMouseUp takes points above this height as the header. A flat grid
// with a border counts one pixel more.
int TDrawGridEx::GetHeaderHeight() const
{
    int height = 0;
    for (int row = 0; row < FixedRows(); ++row)
        height += RowHeight(row);
    if (Flat() && HasBorder())
        ++height;
    return height;
}

// With a header, row 0 gives -1 and row 1 gives 0. The upper bound is the grid's row count, not
// the number of files, so callers that read the file list must check that too.
int TDrawGridEx::CellToIndex(int, int row) const noexcept
{
    const int index = row - FixedRows();
    return row < 0 || row >= RowCount() || index < 0 ? -1 : index;
}

framework::GridCell TDrawGridEx::MouseToCellStrict(Point point) const
{
    return framework::GridCellAt(ColAxis(), RowAxis(), {ClientWidth(), ClientHeight()}, point, false);
}

// The header counts as off the grid, because its rows have no file index.
bool TDrawGridEx::MouseOnGrid(Point point) const
{
    const framework::GridCell cell = MouseToCellStrict(point);
    return cell.IsValid() && CellToIndex(cell.col, cell.row) >= 0;
}

std::pair<int, int> TDrawGridEx::GetVisibleFilesIndexes() const
{
    // First 0 and last -1 form an empty range, so a loop from first to last does not run at all.
    if (RowCount() <= FixedRows() || TopRow() < 0)
        return {0, -1};
    return {TopRow() - FixedRows(), LastVisibleRow() - FixedRows()};
}

void TDrawGridEx::ResetMouseState()
{
    // The framework's own answer to a lost capture ends sizing, pressing and selecting.
    DrawGrid::WindowProc(WM_CAPTURECHANGED, 0, 0);
}

void TDrawGridEx::ScaleDesign(int toDpi, int fromDpi)
{
    Control::ScaleDesign(toDpi, fromDpi);
    ScaleAxes(toDpi, fromDpi, true, false);
    // The form takes its new density only after scaling its controls: the fonts are realised for
    // the one they are scaled to.
    m_scalingDpi = toDpi;
    // Has to run while m_scalingDpi is set, as UpdateView prefers it to Dpi(). The row heights are
    // also set anew there, from the fonts just measured.
    UpdateView();
    // Zero lets later updates go by Dpi() again.
    m_scalingDpi = 0;
}

// Painting.

void TDrawGridEx::DrawCell(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    if (state & framework::GridStateFixed)
    {
        // The framework's drawing aligns left and selects its own fonts.
        if (m_paint->dc == canvas.Handle() && m_paint->align != TA_LEFT)
            ::SetTextAlign(canvas.Handle(), TA_LEFT | TA_TOP);
        // The next file cell then reads the DC's state anew instead of trusting the font
        // remembered from before the title.
        m_paint->Forget();
        m_paint->align = TA_LEFT;
        canvas.SetFont(GetFont());
        DefaultDrawCell(canvas, col, row, rect, state);
        if (TitleStyle() != framework::GridTitleStyle::Native)
            DrawCellGrid(canvas, col, row, rect, state);
        return;
    }
    const int index = CellToIndex(col, row);
    const TDisplayFiles& files = m_view.GridFiles();
    // A row without a file is just filled, for the times when the row count and the list do not
    // agree.
    if (index < 0 || index >= files.Count())
    {
        FillCell(canvas, rect, EffectiveColor());
        return;
    }
    TDisplayFile& file = *files[index];
    // Texts are made when a file is first drawn, so files never scrolled into view cost nothing
    // here, and emptying DisplayStrings is enough to have them made again.
    if (file.DisplayStrings.empty())
        m_view.MakeGridStrings(file);
    if (m_paint->dc != canvas.Handle())
    {
        m_paint->Forget();
        m_paint->dc = canvas.Handle();
        // Starts from what the DC really has, so that Align does not skip a change that is needed.
        m_paint->align = ::GetTextAlign(canvas.Handle()) & (TA_LEFT | TA_RIGHT | TA_CENTER);
    }
    RowDraw draw{*m_paint, file, row, row == Row()};
    const bool lastRow = row == RowCount() - 1;
    Rect cell = rect;
    // The last row gives up its bottom 2 pixels: a cell from 100 to 120 is drawn to 118 and the
    // strip below is filled with the grid's colour at the end.
    if (lastRow)
        cell.bottom -= 2;
    // The order counts: the cell fills its background first, the grid lines go over it, and the
    // frame comes last so that the lines do not cut through it.
    DrawFileCell(canvas, draw, col, cell);
    DrawCellGrid(canvas, col, row, cell, state);
    DrawFrame(canvas, draw, col, cell);
    if (lastRow)
        FillCell(canvas, {rect.left, cell.bottom, rect.right, rect.bottom}, EffectiveColor());
}

void TDrawGridEx::DrawFileCell(Canvas& canvas, RowDraw& draw, int col, const Rect& rect)
{
    const ColumnLook& look = LookOf(col);
    // Must come before any measuring or drawing of text in this cell.
    draw.SelectFont(look.handle ? look.handle : GetFont().Handle(Dpi()));
    TColumnCellInput input;
    input.cursorRow = draw.cursorRow;
    input.viewActive = m_view.IsGridViewActive();
    input.frameCursor = m_frameCursor;
    input.selected = draw.file.Selected;
    input.gridRow = draw.row;
    input.fileTextColor = draw.file.TextColor;
    input.recentlyUpdatedPct = draw.file.RecentlyUpdatedPct;
    const TColumnCellColors colors = ColumnCellColors(input, look.palette, OnAdjustColor);
    FillCell(canvas, rect, colors.background);
    ::SetTextColor(canvas.Handle(), framework::ColorToRgb(colors.text));
    // This is the top of the text, as the DC aligns with TA_TOP: a 16 pixel font in a 20 pixel row
    // at 40 starts at 42. In an extended cell the texts of neighbouring columns are drawn at this
    // same height.
    m_baseline = rect.top + (rect.Height() - look.textHeight) / 2;

    // Extended cells may show text of other columns, so they replace the plain drawing of every
    // column, the first included.
    if (FileViewSettings().extendCellWidth)
        DrawExtendedCell(canvas, draw, col, rect);
    else if (col == 0)
        DrawNameCell(canvas, draw, rect, rect, true);
    else
        DrawTextCell(canvas, draw, col, rect, rect);
}

// The rect lays the name out and the clip limits what is drawn; they differ for extended cells.
// Without withIcon the icon's room is still left free, so the text lines up with the part drawn in
// the first cell.
void TDrawGridEx::DrawNameCell(Canvas& canvas, RowDraw& draw, const Rect& rect, const Rect& clip, bool withIcon)
{
    const config::TMainSettings& settings = FileViewSettings();
    const bool icons = IconsShown();
    const int iconSize = IconSize();
    int x = rect.left + 2;
    // Two pixels stay free on both sides: a 100 pixel cell leaves 96 for the text, and 78 with a
    // 16 pixel icon and the gap after it.
    int width = rect.Width() - 4;
    if (icons)
    {
        if (withIcon)
        {
            const TColumnsGridIcons& hooks = IconHooks();
            const int y = rect.top + (rect.Height() - iconSize) / 2;
            if (hooks.drawFileIcon)
                hooks.drawFileIcon(draw.file, canvas, x, y, iconSize,
                                   settings.iconsShowHiddenDimmed && m_view.IsGridFileHidden(draw.file));
            if (hooks.drawOverlay)
                hooks.drawOverlay(draw.file, m_view.GridFileSourceDirectAccess(), canvas, x, y);
            // The icon drawing may have selected objects of its own.
            ::SelectObject(canvas.Handle(), draw.paint.font);
        }
        x += iconSize + 2;
        width -= iconSize + 2;
    }
    const std::string& text = draw.String(0);
    // The cheap tests come first, so a name is measured only when cutting is on and its length
    // leaves doubt. With cutting off, the clip alone ends the text.
    if (settings.cutTextToColumnWidth && !SurelyFits(text, LookOf(0), width) && draw.TextWidth(text) > width)
    {
        // The callback measures in the font selected now, the same one the shortened name is drawn
        // in.
        const std::string fitted = FitFileName(
            text, width, [&](std::string_view part) { return draw.TextWidth(part); }, IsDirectoryLike(draw.file),
            settings.miscellaneousDirBrackets, settings.filesViewsFolderPostfix);
        draw.Text(x, m_baseline, clip, fitted);
        return;
    }
    draw.Text(x, m_baseline, clip, text);
}

void TDrawGridEx::DrawTextCell(Canvas&, RowDraw& draw, int col, const Rect& rect, const Rect& clip)
{
    const std::string& source = draw.String(col);
    if (source.empty())
        return;
    const ColumnLook& look = LookOf(col);
    const int width = rect.Width() - 4;
    // Declared outside the block because `text` may end up pointing into it.
    std::string fitted;
    std::string_view text = source;
    // -1 means not measured. It returns to -1 once the text has been cut, as the old width no
    // longer holds for centring.
    int textWidth = -1;
    if (FileViewSettings().cutTextToColumnWidth && !SurelyFits(text, look, width))
    {
        textWidth = draw.TextWidth(text);
        if (textWidth > width)
        {
            fitted = FitOtherCellText(text, width, [&](std::string_view part) { return draw.TextWidth(part); });
            text = fitted;
            textWidth = -1;
        }
    }
    switch (look.align)
    {
    case CellTextAlign::Left:
        draw.Text(rect.left + 2, m_baseline, clip, text);
        break;
    // The last column keeps 4 pixels free at its right edge, the others 2.
    case CellTextAlign::Right:
        // Right-aligned by the DC, which spares measuring the text.
        draw.Text(rect.right - 2 - (col == ColCount() - 1 ? 2 : 0), m_baseline, clip, text, TA_RIGHT);
        break;
    case CellTextAlign::Center:
        // Measured here unless the fitting test above has already done it. In a cell from 100 to
        // 200 a 40 pixel text starts at 130.
        if (textWidth < 0)
            textWidth = draw.TextWidth(text);
        draw.Text((rect.left + rect.right - textWidth) / 2, m_baseline, clip, text);
        break;
    }
}

// Works the whole row out again for every cell, since a long text from a neighbouring column can
// reach into this one. Each cell then draws its own slice of such a text, so a single cell can be
// repainted alone.
void TDrawGridEx::DrawExtendedCell(Canvas& canvas, RowDraw& draw, int col, const Rect& rect)
{
    // The texts of the whole row, measured each in its column's font.
    std::vector<TExtendedCell> row;
    row.reserve(static_cast<size_t>(ColCount()));
    for (int i = 0; i < ColCount(); ++i)
    {
        const Rect cellRect = CellRect(i, draw.row);
        TExtendedCell cell;
        cell.left = cellRect.left;
        cell.right = cellRect.right;
        cell.align = LookOf(i).align;
        const std::string& text = draw.String(i);
        cell.empty = text.empty();
        if (!cell.empty)
        {
            // This changes the selected font from column to column, which is why the drawing below
            // selects the font again for each text.
            draw.SelectFont(LookOf(i).handle ? LookOf(i).handle : GetFont().Handle(Dpi()));
            cell.textWidth = draw.TextWidth(text);
        }
        row.push_back(cell);
    }
    const HFONT own = LookOf(col).handle ? LookOf(col).handle : GetFont().Handle(Dpi());
    // The icon and the 2 pixel gap, as DrawNameCell reserves them.
    const int iconWidth = IconsShown() ? IconSize() + 2 : 0;
    const bool cut = FileViewSettings().cutTextToColumnWidth;
    for (const TExtendedDraw& text : ExtendedCellDraws(row, col, iconWidth, cut))
    {
        const Rect extent{text.left, rect.top, text.right, rect.bottom};
        // A text is drawn only inside this cell: its own cell draws the rest of it.
        const Rect clip{std::max(extent.left, rect.left), rect.top, std::min(extent.right, rect.right), rect.bottom};
        draw.SelectFont(LookOf(text.column).handle ? LookOf(text.column).handle : own);
        // The icon is drawn by the first cell alone; other cells showing the rest of a long name
        // pass false.
        if (text.column == 0)
            DrawNameCell(canvas, draw, extent, clip, col == 0);
        else
            DrawTextCell(canvas, draw, text.column, extent, clip);
    }
    // Leaves the cell's own font selected, the state a plain cell ends in.
    draw.SelectFont(own);
}

void TDrawGridEx::DrawFrame(Canvas& canvas, RowDraw& draw, int col, const Rect& rect)
{
    const ColumnLook& look = LookOf(col);
    const bool active = m_view.IsGridViewActive();
    // An inactive view shows the cursor frame only if the column has a colour for inactive
    // selection switched on.
    const bool cursorFrame = m_frameCursor && draw.cursorRow && (active || look.palette.useInactiveSelColor);
    // Rows that come here have a file, so their index is 0 or more and a negative drop index
    // matches none of them.
    const bool dropFrame = m_view.GridDropFileIndex() == CellToIndex(col, draw.row);
    if (!cursorFrame && !dropFrame)
        return;
    // The first column is tested before the last, so a grid with a single column counts as First.
    const FrameCellPosition position = col == 0                ? FrameCellPosition::First
                                       : col == ColCount() - 1 ? FrameCellPosition::Last
                                                               : FrameCellPosition::Middle;
    const std::vector<TFrameLine> lines = FrameCursorLines(rect, look.borderFrameWidth, position);
    const auto stroke = [&](Color color)
    {
        // The pen is at least 1 pixel wide even when the set says 0.
        canvas.SetPen(color, std::max(look.borderFrameWidth, 1));
        for (const TFrameLine& line : lines)
            canvas.Line(line.from.x, line.from.y, line.to.x, line.to.y);
    };
    if (cursorFrame)
        stroke(active ? look.palette.cursor : look.palette.inactiveCursor);
    // Drawn second along the same lines, so the drop target's frame covers the cursor's on a row
    // that has both.
    if (dropFrame)
        stroke(look.palette.text);
}

void TDrawGridEx::DrawColumnTitle(Canvas& canvas, int col, const Rect& rect, unsigned state)
{
    Rect text = rect;
    const int column = ColumnIndex(col);
    // A column without a valid index has no arrow, and the view is not asked about it.
    const TSortDirection direction = column >= 0 ? m_view.GridColumnSortDirection(column) : sdNone;
    if (direction != sdNone)
    {
        const int iconSize = IconSize();
        if (const TColumnsGridIcons& hooks = IconHooks(); hooks.drawSortArrow)
        {
            hooks.drawSortArrow(direction, canvas, rect.left, rect.top + (RowHeight(0) - iconSize) / 2);
            // The arrow's drawing may have left another font, and the title is drawn next.
            canvas.SetFont(GetFont());
        }
        // The title moves right by the arrow's width even when no hook draws one.
        text.left += iconSize;
    }
    DrawGrid::DrawColumnTitle(canvas, col, text, state);
}

// Mouse, keys and scrolling.

void TDrawGridEx::HandleCreated()
{
    // The base class goes first, so that the drag objects are made for a finished window;
    // HandleDestroying frees them in the reverse order, while the window still exists. The pair
    // follows the window handle, not the grid object.
    DrawGrid::HandleCreated();
    m_view.CreateGridDragDropObjects(*this);
}

void TDrawGridEx::HandleDestroying()
{
    m_view.FreeGridDragDropObjects();
    DrawGrid::HandleDestroying();
}

void TDrawGridEx::OnMouseDown(const framework::MouseEvent& event)
{
    m_autoScroll.ResetTicks();
    // A press during loading does not set the button flag, so OnMouseUp ignores its release as
    // well.
    if (m_view.IsGridListLoading())
        return;
    m_autoScroll.MouseDownY = event.point.y;
    // Set before the base class handles the press, so the view already sees the button as down in
    // whatever events that raises.
    m_view.SetGridButtonDownInList(true);
    // A press below the last row or right of the last column leaves the cursor where it is.
    SetAllowOutboundEvents(false);
    DrawGrid::OnMouseDown(event);
    SetAllowOutboundEvents(true);
    if (!Focused() && CanFocus())
        SetFocus();
}

void TDrawGridEx::OnMouseMove(unsigned shift, Point point)
{
    DrawGrid::OnMouseMove(shift, point);
    if (m_view.IsGridMouseSelecting())
        AutoScroll(point.x, point.y);
}

void TDrawGridEx::OnMouseUp(const framework::MouseEvent& event)
{
    // A release counts only after a press recorded in this list; one whose press happened
    // elsewhere or during loading does nothing.
    if (m_view.IsGridListLoading() || !m_view.GridButtonDownInList())
        return;
    DrawGrid::OnMouseUp(event);
    // Cleared before the preview check, or a preview would keep the button marked as down.
    m_view.SetGridButtonDownInList(false);
    if (m_view.IsGridPreview())
        return;
    const Point point = event.point;
    switch (event.button)
    {
    case framework::MouseButton::Right:
        // The header is tested first, so a right click there opens the popup of sets even when the
        // right button selects files. In that mode a click on the files just stops the menu timer.
        if (point.y >= 0 && point.y < GetHeaderHeight())
            m_view.ShowColumnsMenu(point.x, point.y);
        else if (FileViewSettings().mouseSelectionEnabled && FileViewSettings().mouseSelectionButton == 1)
            m_view.StopGridContextMenuTimer();
        else
            m_view.ShowGridContextMenu(ClientToScreen(point), !MouseOnGrid(point));
        break;
    case framework::MouseButton::Middle:
        // The middle button has to be over a file row; the header and the empty space below the
        // files do nothing.
        if (point.y >= GetHeaderHeight() && MouseOnGrid(point))
            m_view.OpenGridDirInNewTab();
        break;
    default:
        // The file sources of this program answer a click with no handler of their own.
        break;
    }
}

void TDrawGridEx::DragOver(framework::DragObject& source, Point point, framework::DragState state, bool& accept)
{
    DrawGrid::DragOver(source, point, state, accept);
    // Runs whether or not the base class accepted the drag, so a list can be scrolled past rows
    // that take no drop.
    AutoScroll(point.x, point.y);
}

void TDrawGridEx::AutoScroll(int, int y)
{
    // Only the vertical position matters. Stop ends the timer, Wait leaves it as it is, and a
    // scrolled line starts it again.
    switch (m_autoScroll.Step(y, DefaultRowHeight(), ClientHeight(), TickCount()))
    {
    case AutoScrollStep::Stop:
        m_view.StopGridAutoScrollTimer();
        break;
    case AutoScrollStep::Wait:
        break;
    case AutoScrollStep::LineUp:
        Perform(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 1));
        m_view.StartGridAutoScrollTimer();
        break;
    case AutoScrollStep::LineDown:
        Perform(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 1));
        m_view.StartGridAutoScrollTimer();
        break;
    }
}

bool TDrawGridEx::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // While the list loads, keys go to the view and are reported as taken, so the grid's cursor
    // cannot move.
    if (m_view.IsGridListLoading())
    {
        m_view.HandleGridKeyWhileLoading(key, shift);
        return true;
    }
    const bool shiftHeld = (shift & framework::ShiftShift) != 0;
    // The key codes from VK_PRIOR to VK_HOME are Page Up, Page Down, End and Home. The flag is set
    // for every key, so any other key ends a range.
    m_view.SetGridRangeSelecting(shiftHeld && key >= VK_PRIOR && key <= VK_HOME);
    // Must happen before the base class moves the cursor: the file to toggle is the one being
    // left.
    if (shiftHeld && (key == VK_UP || key == VK_DOWN))
        m_view.InvertGridActiveFile();
    // The base class gets the key by reference and may change it, and the range selection below
    // needs the one pressed.
    const std::uint16_t pressed = key;
    const bool taken = DrawGrid::OnKeyDown(key, shift);
    // Row() is now the row the key led to, so the range ends at the new cursor file. The bounds
    // keep out the header and an empty list.
    if (m_view.GridRangeSelecting() && Row() >= FixedRows() && Row() < RowCount())
        m_view.SelectGridRangeByKey(pressed, Row() - FixedRows());
    return taken;
}

bool TDrawGridEx::DoMouseWheel(unsigned shift, int delta, Point point)
{
    const int notch = m_wheel.Accumulate(true, delta);
    // Part of a notch is kept for later and the event counts as handled, so nobody else scrolls by
    // it.
    if (notch == 0)
        return true;
    return DrawGrid::DoMouseWheel(shift, notch, point);
}

bool TDrawGridEx::DoMouseWheelHorz(unsigned shift, int delta, Point point)
{
    // The columns fill the width: there is nothing to scroll to.
    if (AutoFillColumns())
        return true;
    const int notch = m_wheel.Accumulate(false, delta);
    if (notch == 0)
        return true;
    // The mode is changed for this one call and put back, so vertical scrolling keeps its own
    // setting.
    const framework::GridWheelMode mode = WheelMode();
    SetWheelMode(framework::GridWheelMode::Grid);
    const bool taken = DrawGrid::DoMouseWheelHorz(shift, notch, point);
    SetWheelMode(mode);
    return taken;
}

void TDrawGridEx::ScrollHorizontally(bool toRight)
{
    const int row = Row();
    const int fixedExtent = ColAxis().FixedExtent();
    const auto fullyVisible = [&](int col)
    {
        // Partly shown counts as hidden at either end: behind the fixed columns or past the right
        // edge.
        const Rect cell = CellRect(col, row);
        return cell.left >= fixedExtent && cell.right <= ClientWidth();
    };
    // The cursor is a whole row, so moving it scrolls no column: the columns are scrolled here.
    const auto show = [&](int col)
    {
        if (fullyVisible(col))
            return false;
        MoveTo(col, row, framework::CursorScroll::None, framework::CursorEvents::Raise);
        // Going right, the scroll stops at the first left column that makes `col` visible; going
        // left, `col` itself becomes the left column.
        SetLeftCol(toRight ? ColAxis().FirstToShow(col, ClientWidth(), false) : col);
        return true;
    };
    if (toRight)
    {
        // With columns 0 to 3 fully shown from column 0, this brings in column 4 and stops.
        // Starting after the left column gets past one that is wider than the grid.
        for (int col = LeftCol() + 1; col < ColCount(); ++col)
            if (show(col))
                return;
    }
    else
    {
        // The first shown column itself when it is only partly shown (smooth scrolling leaves it so).
        for (int col = LeftCol(); col >= 0; --col)
            if (show(col))
                return;
    }
}

LRESULT TDrawGridEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SYSCHAR:
    {
        // Characters typed with Alt go to the view first (its quick search), then as usual.
        const wchar_t unit = static_cast<wchar_t>(wParam);
        // Half of a surrogate pair is no character by itself and cannot be converted, so it skips
        // the view. A character the view takes ends here and does not reach the base class.
        if (!IS_HIGH_SURROGATE(unit) && !IS_LOW_SURROGATE(unit) &&
            m_view.HandleGridSystemChar(framework::Narrow(std::wstring_view(&unit, 1))))
            return 0;
        break;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // A new paint can get a DC with the same handle value but fresh objects, so the remembered
        // font must not survive from the last one.
        m_paint->Forget();
        if (IconHooks().beginPaint)
            IconHooks().beginPaint();
        break;
    default:
        break;
    }
    return DrawGrid::WindowProc(message, wParam, lParam);
}

} // namespace fileviews
