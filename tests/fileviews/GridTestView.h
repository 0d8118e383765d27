// A grid view for the window tests of the grid layer: one file a cell, the cells filled row by row
// in a fixed number of columns, each cell drawn with the grid views' colours, fitted name and frames.
#pragma once

#include "config/ColorThemes.h"
#include "filesources/FileSourceUtil.h"
#include "fileviews/FileViewWithGrid.h"

#include <utility>

namespace fileviewstest
{

using namespace fileviews;

// Maps files to cells row by row. CellToIndex and IndexToCell must stay inverse to each other:
// with four columns, index 5 is column 1 of row 1, and back.
class TCellTestGrid : public TFileViewGrid
{
public:
    static constexpr int kColumns = 4;
    static constexpr int kRowHeight = 20;

    explicit TCellTestGrid(TFileViewWithGrid& view)
        : TFileViewGrid(view)
    {
    }

    int CellToIndex(int col, int row) const override
    {
        // The column limit matters: column 4 of row 0 would otherwise give index 4, the file in
        // column 0 of row 1.
        if (col < 0 || row < 0 || col >= kColumns)
            return -1;
        const int index = row * kColumns + col;
        return index < View().Files().Count() ? index : -1;
    }
    framework::GridCell IndexToCell(int index) const override
    {
        // An index outside the list gives a default cell.
        if (index < 0 || index >= View().Files().Count())
            return {};
        return {index % kColumns, index / kColumns};
    }
    void UpdateView() override
    {
        SetDefaultRowHeight(kRowHeight);
        CalculateColumnWidth();
    }
    void CalculateColRowCount() override
    {
        const int count = View().Files().Count();
        SetColCount(kColumns);
        // Rounds up so that a partly filled last row counts: 5 files give (5 + 3) / 4 = 2 rows,
        // and none give 0.
        SetRowCount((count + kColumns - 1) / kColumns);
    }
    void CalculateColumnWidth() override
    {
        // A narrower client area would make the column width 0 by integer division, so the former
        // width is kept.
        if (ClientWidth() >= kColumns)
            SetDefaultColWidth(ClientWidth() / kColumns);
    }

    // Counts only cells painted with a file, not the blank ones behind the last file.
    int paintedCells = 0;

protected:
    void DrawCell(framework::Canvas& canvas, int col, int row, const framework::Rect& rect, unsigned state) override
    {
        const int index = CellToIndex(col, row);
        // With 5 files the second row has three cells without one; they are just filled with the
        // panel's background.
        if (index < 0)
        {
            FillCell(canvas, rect, View().AdjustColor(CurrentFilePanelColors().BackColor));
            return;
        }
        TDisplayFile& file = *View().Files()[index];
        // The strings are made at the first paint of a file. They must exist before front() is
        // called below.
        if (file.DisplayStrings.empty())
            View().MakeDisplayString(file);
        PrepareColors(canvas, file, col, row, rect, state);
        // The 4 pixels are the margin of 2 on either side; TextOut starts 2 pixels in.
        const std::string text = FitFileName(file.DisplayStrings.front(), canvas, *file.FSFile(), rect.Width() - 4);
        // A clear brush lets the text leave the prepared background visible. The solid one is put
        // back for whatever is drawn next.
        canvas.SetBrushStyle(framework::BrushStyle::Clear);
        canvas.TextOut(rect.left + 2, rect.top + 2, text);
        canvas.SetBrushStyle(framework::BrushStyle::Solid);
        // Drawn last so that the text doesn't cover the frame.
        DrawFrameCursor(canvas, index, rect, state);
        ++paintedCells;
    }
};

class TCellTestView : public TFileViewWithGrid
{
public:
    explicit TCellTestView(TFileViewFlags flags)
        : TFileViewWithGrid(flags, &GridClass<TCellTestGrid>)
    {
    }
    ~TCellTestView() override { Close(); }

    // The cast holds because the constructor passes TCellTestGrid as the class of grid to create.
    TCellTestGrid& CellGrid() const { return static_cast<TCellTestGrid&>(Grid()); }
    // Treats all files as visible. An empty list gives {0, -1}, a range with nothing in it.
    std::pair<int, int> GetVisibleFilesIndexes() const override { return {0, Files().Count() - 1}; }
    std::string ActiveName() const
    {
        const TDisplayFile* file = GetActiveDisplayFile();
        return file ? file->FSFile()->GetName() : std::string();
    }
    // The file's cell centre in the grid's client coordinates.
    framework::Point CellCentre(int index) const
    {
        const framework::Rect rect = GetFileRect(index);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    using TFileView::LastActiveFileName;
    using TFileView::MutableFiles;
    using TFileView::Notify;
    using TOrderedFileView::SetActiveFile;

    int listsLoaded = 0;

protected:
    void EnsureDisplayProperties() override {}
    // Does nothing, so a timer tick can't scroll the grid while a test works with cell positions.
    void AutoScrollTimerTick() override {}
    void AfterMakeFileList() override
    {
        TFileViewWithGrid::AfterMakeFileList();
        ++listsLoaded;
    }
};

} // namespace fileviewstest
