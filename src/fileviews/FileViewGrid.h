// The grid controls under the file views: a draw grid that turns high-resolution wheels into whole
// notches, the base of every file-view grid (points and cells to file indexes, the file source's
// drawing and click hooks, Alt-typed characters offered to the view), and the grid of the views
// that lay files out cell by cell (mouse press and release, drag-and-drop registration, cell colours,
// the frame cursor and the drop frame).
#pragma once

#include "config/SettingsUtils.h"
#include "fileviews/GridFileViewLogic.h"
#include "platform/framework/Grids.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace config
{
struct TFilePanelColors;
}
namespace filesources
{
class TFile;
}

namespace fileviews
{

class TDisplayFile;
class TFileView;
class TFileViewWithGrid;

// The file-panel colours of the current theme.
const config::TFilePanelColors& CurrentFilePanelColors();
// A name cut to `width` on the canvas's font with "..", keeping a directory's folder postfix.
std::string FitFileName(std::string_view text, framework::Canvas& canvas, const filesources::TFile& file, int width);
std::string FitOtherCellText(std::string_view text, framework::Canvas& canvas, int width);

class TSmoothScrollingGrid : public framework::DrawGrid
{
public:
    TSmoothScrollingGrid() = default;

protected:
    // One notch at most an event reaches these; the defaults are the draw grid's own wheel handling.
    virtual bool DoMouseWheelDown(unsigned shift, framework::Point point);
    virtual bool DoMouseWheelUp(unsigned shift, framework::Point point);
    virtual bool DoMouseWheelLeft(unsigned shift, framework::Point point);
    virtual bool DoMouseWheelRight(unsigned shift, framework::Point point);

    bool DoMouseWheel(unsigned shift, int delta, framework::Point point) override;
    bool DoMouseWheelHorz(unsigned shift, int delta, framework::Point point) override;

private:
    TWheelAccumulator m_wheel;
};

class TFileViewBaseGrid;

// What a file source's own drawing and click handling is told about a cell.
struct TFileSourceUIParams
{
    TFileViewBaseGrid* grid = nullptr;
    TFileView* fileView = nullptr;
    int col = -1;
    int row = -1;
    TDisplayFile* displayFile = nullptr;
    framework::Rect rect;
    // Drawing: the cell is the cursor of the active view.
    bool focused = false;
    // Drawing: the file source gives direct access to its files.
    bool directAccess = false;
    // The grid's UIQuery.
    bool query = false;
    framework::Canvas* canvas = nullptr;
};

class TFileViewBaseGrid : public TSmoothScrollingGrid
{
public:
    TFileViewBaseGrid() = default;

    virtual TFileView& GetFileView() const = 0;
    // Carries no behaviour in the views of this program; handed to the file source's hooks.
    virtual bool UIQuery() const { return false; }
    virtual framework::Rect AdjustCellRect(const framework::Rect& rect) const { return rect; }
    // The index of the file in a cell, -1 for none.
    virtual int CellToIndex(int col, int row) const = 0;

    // The cell under a point; points outside the cells give no cell.
    framework::GridCell MouseToCell(framework::Point point) const;
    // Whether a file lies under the point.
    bool MouseOnGrid(framework::Point point) const;

    // A click on a file at `point`, offered to the file source's handler: true when it took it.
    bool DoFileSourceClick(framework::Point point);
    // A file's cell has been drawn: the file source's handler, then onDrawFileSourceCell.
    void DoFileSourceDrawCell(TFileSourceUIParams& params);

    // The file source's handler of clicks and cell drawing (the sources of this program have none);
    // returns whether it handled the event.
    std::function<bool(TFileSourceUIParams& params, bool click)> fileSourceUIHandler;
    std::function<void(TFileSourceUIParams& params)> onDrawFileSourceCell;

protected:
    // A character typed with Alt (UTF-8): true when the view took it; the grid then leaves it alone.
    virtual bool OfferSystemCharacter(std::string&) { return false; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TFileViewGrid : public TFileViewBaseGrid
{
public:
    // The grid fills the view; the view calls UpdateView once the grid is its main control.
    explicit TFileViewGrid(TFileViewWithGrid& view);

    TFileView& GetFileView() const override;
    TFileViewWithGrid& View() const noexcept { return m_view; }

    virtual void UpdateView() = 0;
    virtual void CalculateColRowCount() = 0;
    virtual void CalculateColumnWidth() = 0;
    // The cell of a file, {-1, -1} when it has none.
    virtual framework::GridCell IndexToCell(int index) const = 0;

    // Fills the cell with its background and sets the canvas's font and text colour for the file.
    void PrepareColors(framework::Canvas& canvas, const TDisplayFile& file, int col, int row,
                       const framework::Rect& rect, unsigned state);
    // The frame cursor and the drop-target frame of a file's cell.
    void DrawFrameCursor(framework::Canvas& canvas, int index, const framework::Rect& rect, unsigned state);
    // Forgets a press the grid was tracking, as when a drag ends.
    void ReturnToNormalState();

    // Ticks of the automatic scrolling near the edges; both 0 after every press.
    uint64_t AutoScrollStartTime = 0;
    uint64_t LastAutoScrollTime = 0;

protected:
    bool OfferSystemCharacter(std::string& character) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    void OnSize() override;
    void HandleCreated() override;
    void HandleDestroying() override;
    void TopLeftChanged() override;
    void ScaleDesign(int toDpi, int fromDpi) override;

private:
    TFileViewWithGrid& m_view;
    framework::Font m_cellFont;
    std::optional<config::TRVFontOptions> m_cellFontOptions;
};

} // namespace fileviews
