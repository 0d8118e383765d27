// The viewer's strip of thumbnails at its left: a grid with one cell for every file of the window's
// list (its thumbnail over its name), the six file buttons above it, and the thread that makes the
// thumbnails. Selecting a cell shows that file; the window's own moves select the cell without
// showing the file again.
#pragma once

#include "platform/framework/Grids.h"
#include "viewer/ViewerPreviewLogic.h"
#include "viewer/ViewerPreviewThread.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fileviews
{
class TThumbnailManager;
}

namespace viewer
{

class TfrmViewer;

// The grid of the strip. The window's moves go through MoveTo, which raises the re-entrance count so
// that the grid's selection handling stays quiet.
class TPreviewGrid : public framework::DrawGrid
{
public:
    explicit TPreviewGrid(const std::vector<std::string>& fileList);

    using DrawGrid::MoveTo;
    void MoveTo(int index);
    // Columns for the width now, rows for the list's length.
    void UpdateColRowCount();
    int CellToIndex(int col, int row) const;
    TPreviewCell IndexToCell(int index) const;
    int FileCount() const noexcept { return static_cast<int>(m_fileList.size()); }

    // The thumbnail of an entry, or null.
    std::function<const framework::Bitmap*(int index)> thumbnail;

protected:
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void Selection(int col, int row) override;
    void DrawCell(framework::Canvas& canvas, int col, int row, const framework::Rect& rect, unsigned state) override;

private:
    const std::vector<std::string>& m_fileList;
    int m_updating = 0;
};

// The strip's state in the window: the thumbnails (one slot per entry of the list), the manager that
// makes them, and the thread.
class TViewerPreview
{
public:
    explicit TViewerPreview(TfrmViewer& viewer);
    ~TViewerPreview();
    TViewerPreview(const TViewerPreview&) = delete;
    TViewerPreview& operator=(const TViewerPreview&) = delete;

    bool Visible() const;
    // Shows the strip and starts the thread, or stops it and hides the strip.
    void Show(bool visible);
    void StartThread();
    // Terminates the thread and waits for it; the thumbnails made stay.
    void StopThread();
    bool Running() const noexcept { return m_running; }

    // Makes or drops the thumbnail of entry `index`.
    void CreatePreview(const std::string& fullPath, int index, bool remove);
    const framework::Bitmap* Thumbnail(int index) const;
    // The entry left the list: its slot goes too, and the grid is recounted.
    void EntryRemoved(int index);
    // The grid follows the window's current file.
    void Follow(int index);
    void Recount();

    // What the tests look at: the repaints the thread asked for in its last run, and the thumbnails
    // made since the window opened.
    int Repaints() const noexcept { return m_repaints; }
    int Made() const noexcept { return m_made; }

private:
    fileviews::TThumbnailManager& Manager();
    void ThreadEnded();

    TfrmViewer& m_viewer;
    std::vector<std::unique_ptr<framework::Bitmap>> m_thumbs;
    std::unique_ptr<fileviews::TThumbnailManager> m_manager;
    std::unique_ptr<TThumbThread> m_thread;
    bool m_running = false;
    int m_repaints = 0;
    int m_made = 0;
};

} // namespace viewer
