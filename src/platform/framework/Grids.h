// The draw grid (cells painted by its owner, fixed rows and columns, a cursor, scrolling by rows and
// by pixels or columns, a header of column titles) and the string grid, whose cells hold text. Only
// the cells that are shown are ever asked for or painted, so a grid of millions of rows scrolls as
// fast as one of ten.
#pragma once

#include "platform/framework/GridGeometry.h"
#include "platform/framework/HeaderControl.h"

#include <functional>
#include <string>
#include <vector>

namespace framework
{

enum GridOption : unsigned
{
    GridFixedVertLine = 1u << 0,
    GridFixedHorzLine = 1u << 1,
    GridVertLine = 1u << 2,
    GridHorzLine = 1u << 3,
    GridRowSelect = 1u << 4,     // the cursor is a whole row
    GridColSizing = 1u << 5,     // the user drags column edges in the fixed rows
    GridTabs = 1u << 6,          // Tab moves the cursor between cells
    GridTabMovesFocus = 1u << 7, // with GridTabs: past the last cell (before the first) Tab leaves the grid
    GridThumbTracking = 1u << 8, // the grid follows the scroll box while it is dragged
    GridSmoothScroll = 1u << 9,  // columns scroll by pixels instead of whole columns
    GridHeaderHotTracking = 1u << 10,
    GridHeaderPushedLook = 1u << 11,
    GridDontScrollPartCell = 1u << 12, // moving onto a partly shown cell does not scroll
    GridDrawFocusSelected = 1u << 13,  // the focus rectangle also on a selected cursor
    GridEditing = 1u << 14,            // a string grid opens cell editors (a click, F2 or Enter on a cell)
    GridAutoAppendRow = 1u << 15,      // Down on the last row adds a row (onAppendRow)
    GridColMoving = 1u << 16,          // a column title dropped on another column moves the column there
};

// The state a cell is drawn in.
enum GridDrawState : unsigned
{
    GridStateSelected = 1u << 0,
    GridStateFocused = 1u << 1,
    GridStateFixed = 1u << 2,
    GridStateHot = 1u << 3,
    GridStatePushed = 1u << 4,
};

enum class GridTitleStyle
{
    Classic,  // raised edges
    Standard, // raised edges, thin
    Native,   // the system's header items
};

enum class GridWheelMode
{
    Cursor, // the wheel moves the cursor
    Grid,   // the wheel scrolls the grid (sideways with Ctrl), the cursor stays
};

enum class CursorScroll
{
    None,    // the cursor moves, the grid does not scroll
    Partial, // scrolls unless the cell is at least partly shown
    Full,    // scrolls until the cell is fully shown
};

enum class CursorEvents
{
    Raise,
    Suppress,
};

// A column of the grid's column list; it stands for the grid column FixedCols + its index.
struct GridColumn
{
    std::string title;
    int width = 64; // pixels at the grid's density
    Alignment alignment = Alignment::Left;
    Alignment titleAlignment = Alignment::Left;
    // With auto-fill, columns above 0 share the spare width (none above 0: the last column takes it).
    int sizePriority = 1;
};

class DrawGrid : public Control
{
public:
    DrawGrid();
    ~DrawGrid() override;

    int ColCount() const noexcept { return m_cols.Count(); }
    void SetColCount(int count);
    int RowCount() const noexcept { return m_rows.Count(); }
    void SetRowCount(int count);
    int FixedCols() const noexcept { return m_cols.FixedCount(); }
    void SetFixedCols(int count);
    int FixedRows() const noexcept { return m_rows.FixedCount(); }
    void SetFixedRows(int count);
    int DefaultColWidth() const noexcept { return m_cols.DefaultSize(); }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const noexcept { return m_rows.DefaultSize(); }
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const { return m_cols.LineSize(col); }
    void SetColWidth(int col, int width);
    int RowHeight(int row) const { return m_rows.LineSize(row); }
    void SetRowHeight(int row, int height);
    const GridAxis& ColAxis() const noexcept { return m_cols; }
    const GridAxis& RowAxis() const noexcept { return m_rows; }

    // The cursor.
    int Col() const noexcept { return m_col; }
    int Row() const noexcept { return m_row; }
    void SetCol(int col) { MoveTo(col, m_row, CursorScroll::Full, CursorEvents::Raise); }
    void SetRow(int row) { MoveTo(m_col, row, CursorScroll::Full, CursorEvents::Raise); }
    // Moves the cursor; returns false when the cell is outside the scrolled cells or an event refused it.
    bool MoveTo(int col, int row, CursorScroll scroll, CursorEvents events);
    // Moves the cursor by rows and columns from where it is, as the arrow keys do.
    bool MoveBy(int cols, int rows, CursorScroll scroll = CursorScroll::Full);
    // Scrolls so that the cell is shown (fully, or at least partly), without moving the cursor.
    void ScrollToCell(int col, int row, bool fully = true);

    int TopRow() const noexcept { return m_rows.First(); }
    void SetTopRow(int row);
    int LeftCol() const noexcept { return m_cols.First(); }
    void SetLeftCol(int col);
    // Rows and columns shown completely after the fixed ones.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    // The last row or column at least partly shown.
    int LastVisibleRow() const;
    int LastVisibleCol() const;

    GridCell MouseToCell(Point point) const;
    Rect CellRect(int col, int row) const;
    // Whether points outside the cells map to the nearest cell (on by default).
    bool AllowOutboundEvents() const noexcept { return m_allowOutbound; }
    void SetAllowOutboundEvents(bool allow) { m_allowOutbound = allow; }

    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateCol(int col);
    // Batches changes: nothing is painted nor scroll bars updated until the last EndUpdate.
    void BeginUpdate();
    void EndUpdate(bool refresh = true);
    bool Updating() const noexcept { return m_updateCount > 0; }

    unsigned Options() const noexcept { return m_options; }
    void SetOptions(unsigned options);
    bool HasOption(unsigned option) const noexcept { return (m_options & option) != 0; }
    void SetOption(unsigned option, bool on) { SetOptions(on ? m_options | option : m_options & ~option); }
    bool Flat() const noexcept { return m_flat; }
    void SetFlat(bool flat);
    GridTitleStyle TitleStyle() const noexcept { return m_titleStyle; }
    void SetTitleStyle(GridTitleStyle style);
    GridWheelMode WheelMode() const noexcept { return m_wheelMode; }
    void SetWheelMode(GridWheelMode mode) { m_wheelMode = mode; }
    Color GridLineColor() const noexcept { return m_gridLineColor; }
    void SetGridLineColor(Color color);
    Color FixedColor() const noexcept { return m_fixedColor; }
    void SetFixedColor(Color color);
    Color SelectedColor() const noexcept { return m_selectedColor; }
    void SetSelectedColor(Color color);
    // Whether the focus rectangle is drawn around the cursor, and in which colour (default: the system's).
    void SetFocusRectVisible(bool visible);
    void SetFocusColor(Color color);
    // Whether the default drawing fills the cell before onDrawCell (on by default).
    void SetDefaultDrawing(bool on) { m_defaultDrawing = on; }
    bool DefaultDrawing() const noexcept { return m_defaultDrawing; }
    // Painting through a back buffer (off by default: the grid paints every pixel once anyway).
    bool DoubleBuffered() const noexcept { return m_doubleBuffered; }
    void SetDoubleBuffered(bool doubleBuffered);
    bool HasBorder() const noexcept { return m_border; }
    void SetBorder(bool border);

    // The column list. While it is not empty the grid has FixedCols + its size columns.
    const std::vector<GridColumn>& Columns() const noexcept { return m_columns; }
    void SetColumns(std::vector<GridColumn> columns);
    GridColumn& AddColumn(GridColumn column = {});
    void ClearColumns();
    // Index in the column list of grid column `col`, or -1.
    int ColumnIndex(int col) const;
    void SetColumnTitle(int index, std::string title);
    bool AutoFillColumns() const noexcept { return m_autoFill; }
    void SetAutoFillColumns(bool autoFill);

    // Moves column `from` to the place of column `to` (the columns between shift by one); its width,
    // its column-list entry and, in a string grid, its cells go with it. Fixed columns stay.
    void MoveColumn(int from, int to);

    // Header: the fixed cell under the mouse and the one being pressed (-1 when none).
    GridCell HotCell() const noexcept { return m_hot; }
    GridCell PushedCell() const noexcept { return m_pushed; }

    // The framework's drawing of a cell, for onDrawCell handlers and subclasses that add to it: the
    // background (the header item for a fixed cell), the title in a fixed row, the text of a string grid.
    virtual void DefaultDrawCell(Canvas& canvas, int col, int row, const Rect& rect, unsigned state);
    // The lines at the right and bottom edge of a cell as the options ask.
    void DrawCellGrid(Canvas& canvas, int col, int row, const Rect& rect, unsigned state);
    // A line of text in a cell, clipped to it, vertically centred (for the canvas's font), 2 pixels
    // from the aligned edge.
    void DrawCellText(Canvas& canvas, const Rect& rect, std::string_view text, Alignment alignment);
    // Fills quickly (no brush). Leaves the DC's background colour set to `color`.
    static void FillCell(Canvas& canvas, const Rect& rect, Color color);

    Size MeasureContent(int widthLimit) const override;
    bool WantsKey(std::uint16_t key, unsigned shift) const override;
    void ScaleDesign(int toDpi, int fromDpi) override;

    // Drags come through the control's drag handling (onDragOver, onDragDrop, onEndDrag); a drag the
    // grid started ends its own selecting and sizing first.
    void DoEndDrag(Control* target, Point point) override;

    // Events.
    std::function<void(DrawGrid&, Canvas&, int col, int row, const Rect& rect, unsigned state)> onDrawCell;
    // Before the title text of a column is drawn: the handler may draw beside it and narrow the text.
    std::function<void(DrawGrid&, Canvas&, int col, Rect& textRect, unsigned state)> onDrawColumnTitle;
    std::function<void(DrawGrid&, bool isColumn, int index)> onHeaderClick;
    // After the user resized a column (or a row) by dragging its edge.
    std::function<void(DrawGrid&, bool isColumn, int index)> onHeaderSized;
    // After a column moved, by MoveColumn or by the user.
    std::function<void(DrawGrid&, int from, int to)> onColumnMoved;
    std::function<void(DrawGrid&, int col, int row)> onBeforeSelection;
    std::function<void(DrawGrid&, int col, int row, bool& allow)> onSelectCell;
    // After the cursor moved.
    std::function<void(DrawGrid&, int col, int row)> onSelection;
    std::function<void(DrawGrid&)> onTopLeftChanged;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    void HandleDestroying() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(Canvas& canvas) override;
    void OnSize() override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseMove(unsigned shift, Point point) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnMouseLeave() override;
    void OnEnter() override;
    void OnExit() override;
    Color DefaultColor() const override { return kColorWindow; }

    // Paints one cell: the default drawing (unless switched off), then onDrawCell, then the lines.
    virtual void DrawCell(Canvas& canvas, int col, int row, const Rect& rect, unsigned state);
    // The text of a column title inside a fixed row: onDrawColumnTitle, then the title.
    virtual void DrawColumnTitle(Canvas& canvas, int col, const Rect& rect, unsigned state);
    // The text of a data cell (nothing in a draw grid).
    virtual void DrawCellContent(Canvas& canvas, int col, int row, const Rect& rect, unsigned state);
    // Asks whether the cursor may go to the cell (onSelectCell).
    virtual bool SelectCell(int col, int row);
    virtual void BeforeSelection(int col, int row);
    virtual void Selection(int col, int row);
    virtual void TopLeftChanged();
    virtual void HeaderClick(bool isColumn, int index);
    virtual void HeaderSized(bool isColumn, int index);
    // The wheel as the grid handles it by itself; return whether it was taken.
    virtual bool DoMouseWheel(unsigned shift, int delta, Point point);
    virtual bool DoMouseWheelHorz(unsigned shift, int delta, Point point);
    // After the number of columns or rows changed.
    virtual void CountsChanged() {}
    // Moves what a subclass keeps per column, before onColumnMoved.
    virtual void ColumnMoved(int /*from*/, int /*to*/) {}
    // Scales the sizes of one direction or both (a file view's grid keeps its row heights).
    void ScaleAxes(int toDpi, int fromDpi, bool horizontal, bool vertical);
    // The state bits of a cell from the cursor, focus and header tracking.
    unsigned CellState(int col, int row) const;
    // Scrolls by messages as the scroll bars send them.
    void ScrollVertical(WORD code);
    void ScrollHorizontal(WORD code);

private:
    bool IsSelected(int col, int row) const;
    Size ClientSizeNow() const;
    HeaderLook Look() const;
    void ApplyColumnWidths();
    void UpdateScrollBars();
    void SetScrollBar(int bar, const SCROLLINFO& info);
    void RedrawScrollBarSoon(int bar);
    void RedrawPendingScrollBars();
    void ScrollRowsTo(int first);
    void ScrollColsTo(int first, int offset);
    void SetHot(GridCell cell);
    void InvalidateRect(const Rect& rect);
    void InvalidateCursor();
    int ColSizingEdgeAt(Point point) const;
    void ClampCursor();
    void AfterCountsChanged();

    GridAxis m_cols;
    GridAxis m_rows;
    int m_col = 0;
    int m_row = 0;
    unsigned m_options = GridFixedVertLine | GridFixedHorzLine | GridVertLine | GridHorzLine;
    bool m_flat = false;
    bool m_border = true;
    bool m_autoFill = false;
    bool m_allowOutbound = true;
    bool m_defaultDrawing = true;
    bool m_focusRect = true;
    bool m_doubleBuffered = false;
    bool m_applyingWidths = false;
    GridTitleStyle m_titleStyle = GridTitleStyle::Classic;
    GridWheelMode m_wheelMode = GridWheelMode::Cursor;
    Color m_gridLineColor = kColorSilver;
    Color m_fixedColor = kColorBtnFace;
    Color m_selectedColor = kColorHighlight;
    Color m_focusColor = kColorDefault;
    std::vector<GridColumn> m_columns;
    int m_updateCount = 0;
    bool m_updatePending = false;
    HeaderPainter m_painter;
    GridCell m_hot;
    GridCell m_pushed;
    int m_sizingCol = -1;
    int m_sizingStartX = 0;
    int m_sizingStartWidth = 0;
    bool m_selecting = false;
    bool m_painting = false;
    // Within a paint, the text height of the canvas's font (every GDI call costs a trip into the
    // system, under Wine a microsecond or more).
    HFONT m_metricsFont = nullptr;
    int m_metricsHeight = 0;
    std::wstring m_cellText;
    SCROLLINFO m_lastVertical{};
    SCROLLINFO m_lastHorizontal{};
    // A thumb that moved is drawn at most once a frame (SB_HORZ and SB_VERT bits while one waits).
    unsigned m_barsToRedraw = 0;
    unsigned long long m_barsRedrawnAt = 0;
    bool m_barTimer = false;
    bool m_paintFocused = false;
    int m_wheelRemainder = 0;
    int m_horzWheelRemainder = 0;
};

class Button;
class ComboBox;
class Edit;
class EditButton;
class SpinEdit;

// The in-cell editors of a string grid.
enum class CellEditorKind
{
    None,       // the cell is not edited
    Text,       // a plain edit
    SpinEdit,   // a number between minValue and maxValue
    PickList,   // a drop-down list of items
    EditButton, // an edit with a button at its right (onEditorButtonClick)
    UpDown,     // up and down arrows between minValue and maxValue from position (onUpDownClick)
    Button,     // a button over the whole cell (onEditorButtonClick)
};

// What the editor of a cell is; onSelectEditor may change it when an editor opens on a cell.
struct CellEditor
{
    CellEditorKind kind = CellEditorKind::Text;
    int minValue = 0;
    int maxValue = 100;
    int position = 0;
    std::vector<std::string> items;
    std::string buttonCaption = "...";
};

// The arrows of the up-down editor; the position moves by one an arrow within the range.
class GridUpDown : public Control
{
public:
    int Position() const noexcept { return m_position; }
    void SetRange(int minValue, int maxValue);
    void SetPosition(int position);
    // As a click on an arrow: +1 up, -1 down; returns whether the position moved.
    bool Step(int delta);
    std::function<void(GridUpDown&, bool& allow)> onChanging;
    std::function<void(GridUpDown&)> onClick;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};

// A grid whose cells hold text. Rows and columns keep their texts when counts change. With
// GridEditing a cell opens the editor onSelectEditor chooses: what it holds goes into the cell as it
// changes, Enter keeps it and Escape puts back the text the cell had when the editor opened.
class StringGrid : public DrawGrid
{
public:
    StringGrid();

    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);
    // A whole row's texts from column 0 on.
    void SetRowTexts(int row, std::vector<std::string> texts);
    void InsertRow(int at);
    void DeleteRow(int row);
    void Clear(); // every cell and every row but the fixed ones
    // Each column as wide as its widest text (and title) plus padding, at least `minWidth`.
    void AutoSizeColumns(int minWidth = 0);
    void AutoSizeColumn(int col, int minWidth = 0);
    // Data rows light up under the mouse.
    bool HotTrack() const noexcept { return m_hotTrack; }
    void SetHotTrack(bool hotTrack);
    int HotRow() const noexcept { return m_hotRow; }
    Color HotColor() const noexcept { return m_hotColor; }
    void SetHotColor(Color color) { m_hotColor = color; }
    void DefaultDrawCell(Canvas& canvas, int col, int row, const Rect& rect, unsigned state) override;

    // Cell editing.
    bool EditorMode() const noexcept { return m_editorKind != CellEditorKind::None; }
    CellEditorKind EditorKind() const noexcept { return m_editorKind; }
    // Opens the editor on the cursor cell; false when the cell has none.
    bool ShowEditor();
    // Closes the editor, keeping what it put into the cell, or putting the text before back.
    void HideEditor(bool restore = false);
    // The open editor (null when none) and the editors themselves, for a look at what they show.
    Control* Editor() const noexcept;
    Edit& TextEditor();
    SpinEdit& SpinEditor();
    ComboBox& PickListEditor();
    EditButton& ButtonEditEditor();
    GridUpDown& UpDownEditor();
    Button& ButtonEditor();
    // The text of the cell when its editor opened.
    const std::string& TextBeforeEdit() const noexcept { return m_textBeforeEdit; }
    int EditorCol() const noexcept { return m_editCol; }
    int EditorRow() const noexcept { return m_editRow; }
    bool WantsKey(std::uint16_t key, unsigned shift) const override;

    std::function<void(StringGrid&, int col, int row, CellEditor& editor)> onSelectEditor;
    // The editor put new text into the cell.
    std::function<void(StringGrid&, int col, int row)> onCellEdited;
    // The editor closed (restored: Escape put the old text back).
    std::function<void(StringGrid&, int col, int row, bool restored)> onEditingDone;
    std::function<void(StringGrid&, int col, int row)> onEditorButtonClick;
    // Before the up-down moves; after it moved, with its new position.
    std::function<void(StringGrid&, int col, int row, bool& allow)> onUpDownChanging;
    std::function<void(StringGrid&, int col, int row, int position)> onUpDownClick;
    // Down on the last row with GridAutoAppendRow; unset, the grid adds an empty row. The cursor then
    // goes down when there is a row below.
    std::function<void(StringGrid&)> onAppendRow;

protected:
    void DrawCellContent(Canvas& canvas, int col, int row, const Rect& rect, unsigned state) override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseMove(unsigned shift, Point point) override;
    void OnMouseLeave() override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnSize() override;
    void Selection(int col, int row) override;
    void TopLeftChanged() override;
    void HeaderSized(bool isColumn, int index) override;
    void CountsChanged() override;
    void ColumnMoved(int from, int to) override;

private:
    void PlaceEditor();
    void EditorChanged(std::string text);
    bool FocusInEditor() const;

    std::vector<std::vector<std::string>> m_cells; // by row, then column; short rows are empty cells
    CellEditorKind m_editorKind = CellEditorKind::None;
    int m_editCol = -1;
    int m_editRow = -1;
    std::string m_textBeforeEdit;
    bool m_fillingEditor = false;
    Edit* m_textEditor = nullptr;
    SpinEdit* m_spinEditor = nullptr;
    ComboBox* m_pickListEditor = nullptr;
    EditButton* m_buttonEditEditor = nullptr;
    GridUpDown* m_upDownEditor = nullptr;
    Button* m_buttonEditor = nullptr;
    bool m_hotTrack = false;
    int m_hotRow = -1;
    Color m_hotColor = kColorGradientInactiveCaption;
};

} // namespace framework
