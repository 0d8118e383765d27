// The grid of the columns view: a row a display file, a column a column of the view's set, the
// header with its sort arrows. It paints every cell itself from the files' cached texts and the set's
// fonts and colours, forwards the mouse and keys to its view, scrolls while the mouse drags past the
// rows and asks the view for the header's popup of sets.
#pragma once

#include "fileviews/ColumnsGridLogic.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileSorting.h"
#include "fileviews/GridFileViewLogic.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Grids.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fileviews
{

class TPanelColumnsClass;

// What the grid reads of the view that owns it and asks it to do. The columns view implements it;
// tests hand in a view of their own. Names differ from the view's own members so that one class can
// carry both.
class IColumnsGridView
{
public:
    virtual ~IColumnsGridView() = default;

    // The shown files in display order: row fixed rows + i is file i.
    virtual const TDisplayFiles& GridFiles() const = 0;
    // Fills the file's DisplayStrings for the active set (called only when they are empty).
    virtual void MakeGridStrings(TDisplayFile& file) = 0;
    // The active set, asked anew at each use.
    virtual TPanelColumnsClass& GridColumnSet() = 0;
    // The sort arrow of a column of the set; sdNone when it has none.
    virtual TSortDirection GridColumnSortDirection(int column) const = 0;
    virtual bool IsGridViewActive() const = 0;
    // The view's background rule (inactive panel dimmed, a slow list darkened): the grid's
    // OnAdjustColor until SetOnAdjustColor replaces it.
    virtual framework::Color AdjustGridColor(framework::Color color) const = 0;
    // The file under the mouse while files are dragged over the view; -1 none.
    virtual int64_t GridDropFileIndex() const = 0;
    virtual bool IsGridListLoading() const = 0;
    // The file source calls the file hidden (icons drawn dimmed with "ShowHiddenDimmed").
    virtual bool IsGridFileHidden(const TDisplayFile& file) const = 0;
    // The file source reaches the files directly (overlay icons may be asked for).
    virtual bool GridFileSourceDirectAccess() const = 0;
    // A preview view: a button release does nothing beyond the grid's own handling.
    virtual bool IsGridPreview() const = 0;

    // The mouse: the flag the view keeps between a press in the list and its release.
    virtual bool GridButtonDownInList() const = 0;
    virtual void SetGridButtonDownInList(bool down) = 0;
    // A button is down in the list and it is the button of mouse selection.
    virtual bool IsGridMouseSelecting() const = 0;
    virtual void StartGridAutoScrollTimer() = 0;
    virtual void StopGridAutoScrollTimer() = 0;
    virtual void StopGridContextMenuTimer() = 0;
    // The popup of column sets for a right click on the header, at the grid's client point.
    virtual void ShowColumnsMenu(int x, int y) = 0;
    // The main window's file context menu at a screen point: for the file under it, else (background)
    // for the panel.
    virtual void ShowGridContextMenu(framework::Point screenPoint, bool background) = 0;
    // A middle click on a file: cm_OpenDirInNewTab.
    virtual void OpenGridDirInNewTab() = 0;
    // The grid's window was made, or is about to go: the external drag source and drop target.
    virtual void CreateGridDragDropObjects(framework::Control& grid) = 0;
    virtual void FreeGridDragDropObjects() = 0;

    // Keys.
    virtual void HandleGridKeyWhileLoading(std::uint16_t& key, unsigned shift) = 0;
    // The keyboard range is driven by the grid's cursor moves (Shift with Page Up, Page Down, End, Home).
    virtual bool GridRangeSelecting() const = 0;
    virtual void SetGridRangeSelecting(bool selecting) = 0;
    // Shift with Up or Down, before the cursor moves: the cursor file's selection inverted.
    virtual void InvertGridActiveFile() = 0;
    virtual void SelectGridRangeByKey(std::uint16_t key, int newIndex) = 0;
    // A character typed with Alt, offered to the view's typed-character handling first; true when taken.
    virtual bool HandleGridSystemChar(const std::string& character) = 0;
};

// How the grid draws icons: the icon manager's drawing, which lives in a library above this one and
// installs itself at start-up (icons::InstallColumnsGridIcons). Unset members draw nothing.
struct TColumnsGridIcons
{
    // The file's icon, `size` square at (x, y); dimmed for a hidden file with "ShowHiddenDimmed".
    std::function<void(const TDisplayFile& file, framework::Canvas& canvas, int x, int y, int size, bool dimmed)>
        drawFileIcon;
    std::function<void(const TDisplayFile& file, bool directAccess, framework::Canvas& canvas, int x, int y)>
        drawOverlay;
    // The arrow of a sort direction, icon size square, at (x, y).
    std::function<void(TSortDirection direction, framework::Canvas& canvas, int x, int y)> drawSortArrow;
};
void SetColumnsGridIcons(TColumnsGridIcons icons);
const TColumnsGridIcons& ColumnsGridIcons();

class TDrawGridEx : public framework::DrawGrid
{
public:
    // Fills its parent, paints itself, then UpdateView. The view outlives the grid.
    explicit TDrawGridEx(IColumnsGridView& view);
    ~TDrawGridEx() override;

    IColumnsGridView& GetFileView() const noexcept { return m_view; }

    // Applies the display settings and the set's fonts: flat look, auto-fill, grid lines, the row
    // height, the header row, the cursor back to column 0. Fonts are realised here, not per paint.
    void UpdateView();
    // The fixed rows' height, plus 1 when flat with a border.
    int GetHeaderHeight() const;
    // The Left and Right keys without "LynxLike": the next column not fully shown becomes shown.
    void ScrollHorizontally(bool toRight);
    // A step of the automatic scroll for the mouse at the client point (mouse selection, drag over,
    // the view's auto-scroll timer).
    void AutoScroll(int x, int y);

    // The file index of a cell: row - fixed rows, -1 outside the files (the column does not matter).
    int CellToIndex(int col, int row) const noexcept;
    // The cell under a client point, points outside the cells not mapped to the nearest cell.
    framework::GridCell MouseToCellStrict(framework::Point point) const;
    // The point lies on a file's row.
    bool MouseOnGrid(framework::Point point) const;
    // The first and last file indexes on screen, a partly shown last row included (its properties and
    // icons are fetched too); last below first when no file row is shown.
    std::pair<int, int> GetVisibleFilesIndexes() const;
    // A column resize, move or header press in progress goes back to normal (a cancelled or finished drag).
    void ResetMouseState();
    // A new screen resolution scales the columns only; the rows follow the fonts (UpdateView).
    void ScaleDesign(int toDpi, int fromDpi) override;

    // Applied to every file cell's background; the view's background rule by default.
    std::function<framework::Color(framework::Color)> OnAdjustColor;

    // For tests and benchmarks: the tick source in milliseconds (default GetTickCount64).
    std::function<uint64_t()> TickCount;
    const TAutoScrollState& AutoScrollState() const noexcept { return m_autoScroll; }

protected:
    void HandleCreated() override;
    void HandleDestroying() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    void DragOver(framework::DragObject& source, framework::Point point, framework::DragState state,
                  bool& accept) override;
    bool DoMouseWheel(unsigned shift, int delta, framework::Point point) override;
    bool DoMouseWheelHorz(unsigned shift, int delta, framework::Point point) override;
    void DrawCell(framework::Canvas& canvas, int col, int row, const framework::Rect& rect, unsigned state) override;
    void DrawColumnTitle(framework::Canvas& canvas, int col, const framework::Rect& rect, unsigned state) override;

private:
    // What UpdateView realises of the set: per column the font, its "Wg" height and its colours.
    struct ColumnLook;
    struct RowDraw;
    void DrawFileCell(framework::Canvas& canvas, RowDraw& draw, int col, const framework::Rect& rect);
    // `rect` places the text, `clip` bounds what is drawn of it.
    void DrawNameCell(framework::Canvas& canvas, RowDraw& draw, const framework::Rect& rect,
                      const framework::Rect& clip, bool withIcon);
    void DrawTextCell(framework::Canvas& canvas, RowDraw& draw, int col, const framework::Rect& rect,
                      const framework::Rect& clip);
    void DrawExtendedCell(framework::Canvas& canvas, RowDraw& draw, int col, const framework::Rect& rect);
    void DrawFrame(framework::Canvas& canvas, RowDraw& draw, int col, const framework::Rect& rect);
    const ColumnLook& LookOf(int column) const;
    static bool SurelyFits(std::string_view text, const ColumnLook& look, int width);
    bool IconsShown() const;
    int IconSize() const;

    IColumnsGridView& m_view;
    std::vector<ColumnLook> m_looks;
    bool m_frameCursor = false;
    int m_titleTextHeight = 0;
    // Within a paint: the baseline of the cell being drawn, and what is selected into the DC.
    int m_baseline = 0;
    struct PaintState;
    std::unique_ptr<PaintState> m_paint;
    TAutoScrollState m_autoScroll;
    TWheelAccumulator m_wheel;
};

} // namespace fileviews
