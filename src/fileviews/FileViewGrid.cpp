/*
 * Turns mouse, wheel and window events of the file grids into actions on files, and prepares the
 * font, colours and frames with which their cells are drawn. Wheel movement is gathered by an
 * accumulator and handed on as whole notches to a handler for each direction. A point becomes a
 * cell by the grid's geometry and then a file index through CellToIndex, which concrete grids
 * define. Press and release are paired by a flag kept in the view, and while the file list loads
 * neither reaches the grid's own handling.
 */
#include "fileviews/FileViewGrid.h"

#include "config/ColorThemes.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewWithGrid.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"

namespace fileviews
{

namespace
{

// Windows reports one full wheel notch as a delta of 120. The direction handlers pass exactly this
// amount on, whatever smaller steps it was gathered from.
constexpr int kWheelNotch = 120;

// Copies the theme's colours into the structure PrepareCellColors works on, so a colour added to
// that structure has to be filled in here too.
TFilePanelCellColors CellColorsOf(const config::TFilePanelColors& colors)
{
    TFilePanelCellColors cell;
    cell.text = colors.ForeColor;
    cell.background = colors.BackColor;
    cell.alternateBackground = colors.BackColor2;
    cell.mark = colors.MarkColor;
    cell.cursor = colors.CursorColor;
    cell.cursorText = colors.CursorText;
    cell.inactiveCursor = colors.InactiveCursorColor;
    cell.inactiveMark = colors.InactiveMarkColor;
    return cell;
}

} // namespace

const config::TFilePanelColors& CurrentFilePanelColors()
{
    // Static, so that the reference returned stays valid after the call when no themes are
    // installed.
    static config::TColorThemes s_defaults;
    config::TColorThemes* themes = FileViewObjects().colorThemes;
    return (themes != nullptr ? *themes : s_defaults).FilePanelColors();
}

std::string FitFileName(std::string_view text, framework::Canvas& canvas, const filesources::TFile& file, int width)
{
    const config::TMainSettings& settings = FileViewSettings();
    // Widths are measured with the font now set on the canvas, so the caller sets the font before
    // fitting. A link to a directory is fitted as a directory.
    return FitFileName(
        text, width, [&canvas](std::string_view part) { return canvas.TextWidth(part); },
        file.IsDirectory() || file.IsLinkToDirectory(), settings.miscellaneousDirBrackets,
        settings.filesViewsFolderPostfix);
}

std::string FitOtherCellText(std::string_view text, framework::Canvas& canvas, int width)
{
    return FitOtherCellText(text, width, [&canvas](std::string_view part) { return canvas.TextWidth(part); });
}

// TSmoothScrollingGrid

bool TSmoothScrollingGrid::DoMouseWheelDown(unsigned shift, framework::Point point)
{
    // The qualified call matters: a virtual one would come back to DoMouseWheel below, which would
    // count the same notch again.
    return DrawGrid::DoMouseWheel(shift, -kWheelNotch, point);
}

bool TSmoothScrollingGrid::DoMouseWheelUp(unsigned shift, framework::Point point)
{
    return DrawGrid::DoMouseWheel(shift, kWheelNotch, point);
}

bool TSmoothScrollingGrid::DoMouseWheelLeft(unsigned shift, framework::Point point)
{
    return DrawGrid::DoMouseWheelHorz(shift, -kWheelNotch, point);
}

bool TSmoothScrollingGrid::DoMouseWheelRight(unsigned shift, framework::Point point)
{
    return DrawGrid::DoMouseWheelHorz(shift, kWheelNotch, point);
}

bool TSmoothScrollingGrid::DoMouseWheel(unsigned shift, int delta, framework::Point point)
{
    // A wheel of finer steps scrolls once per whole notch gathered, never more than one an event.
    const int32_t notch = m_wheel.Accumulate(true, delta);
    // A partial notch is reported as handled although nothing scrolls yet; the accumulator keeps
    // it for the next event.
    if (notch == 0)
        return true;
    return notch > 0 ? DoMouseWheelUp(shift, point) : DoMouseWheelDown(shift, point);
}

bool TSmoothScrollingGrid::DoMouseWheelHorz(unsigned shift, int delta, framework::Point point)
{
    // The first argument keeps the horizontal axis apart from the vertical one. Here a positive
    // notch means right, where in DoMouseWheel it means up.
    const int32_t notch = m_wheel.Accumulate(false, delta);
    if (notch == 0)
        return true;
    return notch > 0 ? DoMouseWheelRight(shift, point) : DoMouseWheelLeft(shift, point);
}

// TFileViewBaseGrid

framework::GridCell TFileViewBaseGrid::MouseToCell(framework::Point point) const
{
    return framework::GridCellAt(ColAxis(), RowAxis(), {ClientWidth(), ClientHeight()}, point, false);
}

bool TFileViewBaseGrid::MouseOnGrid(framework::Point point) const
{
    // A valid cell is not enough: it may hold no file, in which case CellToIndex gives -1.
    const framework::GridCell cell = MouseToCell(point);
    return cell.IsValid() && CellToIndex(cell.col, cell.row) >= 0;
}

bool TFileViewBaseGrid::DoFileSourceClick(framework::Point point)
{
    if (!fileSourceUIHandler)
        return false;
    const framework::GridCell cell = MouseToCell(point);
    const int index = cell.IsValid() ? CellToIndex(cell.col, cell.row) : -1;
    TFileView& view = GetFileView();
    // The upper bound is checked against the list as it is now, because the index subscripts it
    // just below.
    if (index < 0 || index >= view.Files().Count())
        return false;
    // A click leaves focused, directAccess and canvas at their defaults. The handler therefore
    // finds a null canvas and must check its click argument before drawing.
    TFileSourceUIParams params;
    params.grid = this;
    params.fileView = &view;
    params.col = cell.col;
    params.row = cell.row;
    params.displayFile = view.Files()[index];
    params.rect = CellRect(cell.col, cell.row);
    params.query = UIQuery();
    return fileSourceUIHandler(params, true);
}

// Fills in only the grid, the view and the query flag; the caller has to set the cell, file,
// rectangle and canvas beforehand. The handler's result is ignored, so onDrawFileSourceCell runs
// in either case and sees whatever the handler changed in params.
void TFileViewBaseGrid::DoFileSourceDrawCell(TFileSourceUIParams& params)
{
    params.grid = this;
    params.fileView = &GetFileView();
    params.query = UIQuery();
    if (fileSourceUIHandler)
        fileSourceUIHandler(params, false);
    if (onDrawFileSourceCell)
        onDrawFileSourceCell(params);
}

LRESULT TFileViewBaseGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Characters typed with Alt arrive as system characters: the view may start a quick search with
    // them before the grid treats them as accelerators.
    if (message == WM_SYSCHAR)
    {
        std::string character = framework::Narrow(std::wstring(1, static_cast<wchar_t>(wParam)));
        // Returning here keeps the character from the default window handling, which would look
        // for a menu mnemonic.
        if (OfferSystemCharacter(character))
            return 0;
    }
    return TSmoothScrollingGrid::WindowProc(message, wParam, lParam);
}

// TFileViewGrid

TFileViewGrid::TFileViewGrid(TFileViewWithGrid& view)
    : m_view(view)
{
    SetFixedCols(0);
    SetFixedRows(0);
    SetBorder(false);
    SetDoubleBuffered(true);
    SetAlign(framework::Align::Client);
    // GridDontScrollPartCell is not among these: OnMouseDown switches it on for a press and
    // OnMouseUp switches it off again.
    SetOptions(framework::GridThumbTracking | framework::GridTabs);
    SetWheelMode(framework::GridWheelMode::Grid);
    SetTabStop(false);
    SetAllowOutboundEvents(false);
}

TFileView& TFileViewGrid::GetFileView() const
{
    return m_view;
}

bool TFileViewGrid::OfferSystemCharacter(std::string& character)
{
    return m_view.SystemCharacterTyped(character);
}

void TFileViewGrid::PrepareColors(framework::Canvas& canvas, const TDisplayFile& file, int col, int row,
                                  const framework::Rect& rect, unsigned)
{
    const config::TMainSettings& settings = FileViewSettings();
    // The font is made once and again only when the setting changes: every cell is drawn with it.
    const config::TRVFontOptions& mainFont = settings.fonts[config::rvfMain];
    if (!m_cellFontOptions || !(*m_cellFontOptions == mainFont))
    {
        // Starts from a fresh font, so nothing of the previous settings is carried over into the
        // new one.
        m_cellFont = framework::Font();
        config::ApplyFontOptions(mainFont, m_cellFont);
        m_cellFontOptions = mainFont;
    }
    canvas.SetFont(m_cellFont);
    TCellColorInput input;
    input.isCurrentCell = col == Col() && row == Row();
    input.viewActive = m_view.IsActive();
    input.selected = file.Selected;
    input.row = row;
    input.fileTextColor = file.TextColor;
    input.highlightPercent = file.RecentlyUpdatedPct;
    input.useFrameCursor = settings.colorsUseFrameCursor;
    input.useInactiveSelColor = settings.colorsUseInactiveSelColor;
    input.useInvertedSelection = settings.colorsUseInvertedSelection;
    // The view's AdjustColor is passed in as a callback, which leaves the choice of colours free
    // of any knowledge of the view.
    const TCellColors colors = PrepareCellColors(input, CellColorsOf(CurrentFilePanelColors()),
                                                 [this](framework::Color color) { return m_view.AdjustColor(color); });
    FillCell(canvas, rect, colors.background);
    canvas.SetTextColor(colors.text);
}

void TFileViewGrid::DrawFrameCursor(framework::Canvas& canvas, int index, const framework::Rect& rect, unsigned)
{
    const config::TMainSettings& settings = FileViewSettings();
    const config::TFilePanelColors& colors = CurrentFilePanelColors();
    const int width = settings.colorsGBorderFrameWidth;
    const int half = width / 2;
    // A pen draws centred on the outline, so the frame is moved inwards by half its width to stay
    // in the cell. With a width of 3, half is 1, and a cell from 0 to 100 gets a frame from 1 to
    // 99.
    const framework::Rect frame{rect.left + half, rect.top + half, rect.right - half, rect.bottom - half};
    // The test for index >= 0 comes first because an empty cell has index -1, which would
    // otherwise equal the -1 of a cursor standing on no file.
    const bool current = index >= 0 && index == CellToIndex(Col(), Row());
    canvas.SetBrushStyle(framework::BrushStyle::Clear);
    if (settings.colorsUseFrameCursor && current && (m_view.IsActive() || settings.colorsUseInactiveSelColor))
    {
        canvas.SetPen(m_view.IsActive() ? colors.CursorColor : colors.InactiveCursorColor, width);
        canvas.Rectangle(frame);
    }
    // Drawn after the cursor frame, so on a file that is both cursor and drop target this frame is
    // the one seen.
    if (index >= 0 && index == m_view.DropFileIndex())
    {
        canvas.SetPen(colors.ForeColor, width);
        canvas.Rectangle(frame);
    }
    // Puts the solid brush back, as the canvas is used for further drawing after this.
    canvas.SetBrushStyle(framework::BrushStyle::Solid);
}

void TFileViewGrid::ReturnToNormalState()
{
    // The grid drops a selecting or sizing press as when it loses the mouse capture.
    Perform(WM_CAPTURECHANGED, 0, 0);
}

void TFileViewGrid::OnMouseDown(const framework::MouseEvent& event)
{
    // Reset before the loading check, so that even a press ignored below clears the scroll ticks.
    AutoScrollStartTime = 0;
    LastAutoScrollTime = 0;
    if (m_view.IsLoadingFileList())
        return;
    // A click on a partly shown cell must not scroll it away from under the mouse.
    SetOption(framework::GridDontScrollPartCell, true);
    m_view.SetButtonDownInList(true);
    // A press beside the files bypasses the draw grid's handling and gets only that of a plain
    // control.
    if (MouseOnGrid(event.point))
        DrawGrid::OnMouseDown(event);
    else
        Control::OnMouseDown(event);
    if (!Focused() && CanFocus())
        SetFocus();
}

void TFileViewGrid::OnMouseUp(const framework::MouseEvent& event)
{
    if (m_view.IsLoadingFileList())
        return;
    SetOption(framework::GridDontScrollPartCell, false);
    // A release whose press was not taken here, for instance one ignored during loading, must not
    // open a menu or a tab.
    if (!m_view.ButtonDownInList())
        return;
    DrawGrid::OnMouseUp(event);
    // Cleared before a menu or tab opens, so that either one starts with the press already over.
    m_view.SetButtonDownInList(false);
    if (event.button == framework::MouseButton::Right)
    {
        // In this mode the release opens no menu itself; it only stops the timer.
        if (TFileViewWithGrid::IsRightButtonSelectionMode())
            m_view.ContextMenuTimer().SetEnabled(false);
        else
            m_view.OpenContextMenu(ClientToScreen(event.point), !MouseOnGrid(event.point));
    }
    else if (event.button == framework::MouseButton::Middle && MouseOnGrid(event.point) &&
             FileViewServices().openDirInNewTab)
        FileViewServices().openDirInNewTab();
}

void TFileViewGrid::OnSize()
{
    // Counts come first, then widths, so the base class handles the new size with the layout
    // already updated.
    CalculateColRowCount();
    CalculateColumnWidth();
    TFileViewBaseGrid::OnSize();
}

void TFileViewGrid::HandleCreated()
{
    TFileViewBaseGrid::HandleCreated();
    // Done after the base class, when the window handle exists; HandleDestroying undoes it in
    // reverse, while the handle is still there.
    m_view.CreateDragDropObjects(*this);
}

void TFileViewGrid::HandleDestroying()
{
    m_view.FreeDragDropObjects();
    TFileViewBaseGrid::HandleDestroying();
}

void TFileViewGrid::TopLeftChanged()
{
    TFileViewBaseGrid::TopLeftChanged();
    // Scrolling brings other files into sight, so the view is told once the base class has taken
    // the new position.
    m_view.Notify(vnVisiblePropertiesChanged);
}

void TFileViewGrid::ScaleDesign(int toDpi, int fromDpi)
{
    // Rows keep the height of the panel font; only the widths follow the resolution.
    Control::ScaleDesign(toDpi, fromDpi);
    // The call above goes straight to Control and skips the grid classes between, so the axes are
    // scaled here: columns yes, rows no.
    ScaleAxes(toDpi, fromDpi, true, false);
}

} // namespace fileviews
