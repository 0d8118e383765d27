// The view class of the grid views that lay files out cell by cell (brief, thumbnails): it owns the
// grid, the fixed sort header and the footer's right-hand detail label, keeps the grid's cursor and
// the view's active file in step, and gives the main-control layer its cursor, cells and keys.
// A concrete view names its grid class to the constructor and lays the cells out in that grid.
#pragma once

#include "fileviews/FileViewGrid.h"
#include "fileviews/FileViewWithMainCtrl.h"

#include <unordered_map>

namespace fileviews
{

class TFileViewWithGrid : public TFileViewWithMainCtrl
{
public:
    // What a concrete view gives for the grid class it shows (GetGridClass): makes the grid in the view.
    using TGridClass = TFileViewGrid& (*)(TFileViewWithGrid& view);
    template <class TGrid> static TFileViewGrid& GridClass(TFileViewWithGrid& view) { return view.Add<TGrid>(view); }

    // A grid view's clone; where the other view is not a grid view its files' texts are made anew.
    template <class T, class... Args>
    static T& CreateClone(framework::Control& owner, const TFileView& fileView, TFileViewFlags flags = {},
                          Args&&... args)
    {
        T& view = TFileView::CreateClone<T>(owner, fileView, flags, std::forward<Args>(args)...);
        view.AfterClone(fileView);
        return view;
    }

    TFileViewGrid& Grid() const noexcept { return *m_grid; }
    TFileViewFixedHeader& FixedHeader() const noexcept { return *m_fixedHeader; }
    TFooterLabel& FooterDetailLabel() const noexcept { return *m_detailLabel; }

    // The one display string of a grid cell: the file's name as the source shows it.
    void MakeDisplayString(TDisplayFile& file) const;
    // The footer's right-hand label (the cursor file's extension, size, time and attributes, or
    // nothing while files are selected) and, outside flat view, the name on the left.
    void UpdateFooterDetails();
    void ShowActiveFileInfo() override;
    void UpdateInfoPanel() override;
    void UpdateView() override;
    void CloneTo(TFileView* fileView) const override;
    void SetSorting(const TFileSortings& sortings) override;
    bool AddFileSource(const IFileSourceRef& fileSource, std::string_view path) override;
    // Insert and Space, then the ordered view's keys.
    void HandleKeyDown(uint16_t& key, unsigned shift) override;
    void FinishDrag() override;
    int64_t GetFileIndexFromCursor(int x, int y, bool& atFileList) override;

    int GetActiveFileIndex() const override;
    framework::Rect GetFileRect(int index) const override;
    void RedrawFileAt(int index) override;
    void SetActiveFileIndex(int index, bool scrollTo, int64_t lastTopRowIndex) override;

    // A character typed with Alt in the grid: true when the view took it.
    bool SystemCharacterTyped(std::string& character);
    // "Mouse/Selection/Enabled" with the right button as the selecting one.
    static bool IsRightButtonSelectionMode();

protected:
    TFileViewWithGrid(TFileViewFlags flags, TGridClass gridClass);

    void DisplayFileListChanged() override;
    void AfterMakeFileList() override;
    void AfterChangePath() override;
    void LoadConfiguration(foundation::TXmlConfig& config, xml::Element* node) override;
    void RedrawFile(TDisplayFile* file) override;
    void Redraw() override;
    void DoFileUpdated(TDisplayFile* file, const filesources::TFilePropertiesTypes& changed) override;
    void DoPropertiesRetrieved(TDisplayFile* file, const filesources::TFilePropertiesTypes& types) override;
    void OnSize() override;

private:
    void AfterClone(const TFileView& source);
    // The cursor to the first cell, without telling the view: the file it remembers stays the one
    // the next list puts the cursor back on.
    void MoveCursorToFirstCell();
    // The grid's cursor moved to a cell.
    void GridCellSelected(int col, int row);
    // Insert and Space move on to the next cell when there is one.
    void MoveCursorToNextCell();
    int IndexOfDisplayFile(const TDisplayFile* file) const;

    TFileViewGrid* m_grid = nullptr;
    TFileViewFixedHeader* m_fixedHeader = nullptr;
    TFooterLabel* m_detailLabel = nullptr;
    // Each shown file's place in the list, for repainting one file's cell.
    std::unordered_map<const TDisplayFile*, int> m_positions;
};

} // namespace fileviews
