// The brief view: only the names of a panel's files with their icons, running down one column and on
// into the next, as many columns as the files need, scrolled sideways. Rows follow the panel's height,
// columns the file count; the column width is fixed, a share of the panel, or fits the widest name,
// whose width each display file keeps in its Tag until it is renamed or the font changes.
#pragma once

#include "fileviews/BriefFileViewLogic.h"
#include "fileviews/FileViewWithGrid.h"

#include <optional>

namespace fileviews
{

class TBriefFileView;

class TBriefDrawGrid : public TFileViewGrid
{
public:
    explicit TBriefDrawGrid(TFileViewWithGrid& view);

    void UpdateView() override;
    void CalculateColRowCount() override;
    void CalculateColumnWidth() override;
    int CellToIndex(int col, int row) const override;
    framework::GridCell IndexToCell(int index) const override;
    void DragOver(framework::DragObject& source, framework::Point point, framework::DragState state,
                  bool& accept) override;

    // The height of a row in the file-panel font, with the icon and the extra line span.
    int BriefRowHeight() const;
    // A step of the sideways scroll near the left and right edges, at client X.
    void BriefAutoScroll(int x);

    // The view sets itself once it is whole.
    TBriefFileView* briefView = nullptr;

protected:
    void Paint(framework::Canvas& canvas) override;
    void DrawCell(framework::Canvas& canvas, int col, int row, const framework::Rect& rect, unsigned state) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    bool DoMouseWheelDown(unsigned shift, framework::Point point) override;
    bool DoMouseWheelUp(unsigned shift, framework::Point point) override;

private:
    // Ctrl with the wheel zooms the panel font, else the wheel scrolls a column; true when handled.
    bool BriefWheel(unsigned shift, framework::Point point, bool down);

    // The font the names in the Tags were measured in.
    std::optional<config::TRVFontOptions> m_measuredFont;
    framework::Font m_measureFont;
    int m_layoutDepth = 0;
};

class TBriefFileView : public TFileViewWithGrid
{
public:
    explicit TBriefFileView(TFileViewFlags flags);
    ~TBriefFileView() override;

    TFileView& Clone(framework::Control& newParent) const override;
    void SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory) override;
    std::pair<int, int> GetVisibleFilesIndexes() const override;
    void AutoScrollTimerTick() override;
    framework::Rect GetIconRect(int64_t fileIndex) override;
    void ShowRenameFileEdit(std::unique_ptr<filesources::TFile>& file) override;
    void UpdateRenameFileEditPosition() override;

    TBriefDrawGrid& BriefGrid() const noexcept { return static_cast<TBriefDrawGrid&>(Grid()); }

protected:
    void DoFileRenamed(TDisplayFile* file) override;
    void DoPropertiesRetrieved(TDisplayFile* file, const filesources::TFilePropertiesTypes& types) override;
};

// The main window's way to a brief view in `parent`: new on a source and path, from another view of
// any kind, or from a configuration node (the view factory's "brief").
TBriefFileView& CreateBriefFileView(framework::Control& parent, const IFileSourceRef& fileSource, std::string_view path,
                                    TFileViewFlags flags = {});
TBriefFileView& CreateBriefFileView(framework::Control& parent, const TFileView& fileView, TFileViewFlags flags = {});
TBriefFileView& CreateBriefFileView(framework::Control& parent, foundation::TXmlConfig& config, xml::Element* node,
                                    TFileViewFlags flags = {});

} // namespace fileviews
