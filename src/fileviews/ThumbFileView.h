// The thumbnails view: the files of a panel as tiles, each a preview picture above the file's name,
// laid out in as many equal columns as fit the panel. Thumbnails are made by the view's thumbnail
// manager, in the background by a retriever on the view's function thread when "ListFilesInThread"
// is on, else at once for the files that come into view; they stay in the view's bitmap list, which
// each display file's Tag indexes, until the folder or the thumbnail size changes.
#pragma once

#include "fileviews/FileViewWithGrid.h"
#include "fileviews/ThumbFileViewLogic.h"
#include "fileviews/ThumbnailManager.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace fileviews
{

class TThumbFileView;

class TThumbDrawGrid : public TFileViewGrid
{
public:
    explicit TThumbDrawGrid(TFileViewWithGrid& view);

    void UpdateView() override;
    void CalculateColRowCount() override;
    void CalculateColumnWidth() override;
    int CellToIndex(int col, int row) const override;
    framework::GridCell IndexToCell(int index) const override;
    framework::Rect AdjustCellRect(const framework::Rect& rect) const override;

    // The thumbnail size (device pixels) the grid was laid out for.
    framework::Size ThumbSize() const noexcept { return m_thumbSize; }
    // A step of the automatic scroll near the edges; `fromTimer` for the view's auto-scroll timer.
    void AutoScroll(framework::Point point, bool fromTimer);

    // The view sets itself once it is whole.
    TThumbFileView* thumbView = nullptr;

protected:
    void Paint(framework::Canvas& canvas) override;
    void DrawCell(framework::Canvas& canvas, int col, int row, const framework::Rect& rect, unsigned state) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnSize() override;

private:
    // The setting, scaled to the grid's density.
    framework::Size SettingThumbSize() const;
    // The text height of "Wg" in the file-panel font.
    int TextHeight() const;

    framework::Size m_thumbSize;
    int m_updateColRowCount = 0;
    TThumbAutoScrollState m_autoScroll;
    int m_textHeight = 0;
    framework::Font m_font;
};

// Makes the thumbnails of its files one after the other and hands each to the view.
class TFileThumbnailsRetriever : public TFileViewWorker
{
public:
    using TAbortedMethod = std::function<void(int firstUnserved, const std::vector<TDisplayFileRef>& userData)>;

    // Takes `workingFiles` over and leaves it null. The bitmap list and the manager are the view's,
    // which outlives the worker (its teardown stops the thread first).
    TFileThumbnailsRetriever(IFileSourceRef fileSource, rtl::TThread* thread, TBitmapList& bitmapList,
                             TUpdateFileMethod updateFileMethod, TAbortedMethod abortedMethod,
                             TThumbnailManager& thumbnailManager, std::unique_ptr<TFVWorkerFileList>& workingFiles);

    void Abort() override;

protected:
    // On the function thread.
    void Execute() override;

private:
    std::atomic<int> m_index{0};
    std::unique_ptr<TFVWorkerFileList> m_workingFiles;
    TThumbnailManager& m_thumbnailManager;
    TUpdateFileMethod m_updateFileMethod;
    TAbortedMethod m_abortedMethod;
    IFileSourceRef m_fileSource;
    TBitmapList& m_bitmapList;
};

class TThumbFileView : public TFileViewWithGrid
{
public:
    explicit TThumbFileView(TFileViewFlags flags);
    ~TThumbFileView() override;

    TFileView& Clone(framework::Control& newParent) const override;
    void SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory) override;
    std::pair<int, int> GetVisibleFilesIndexes() const override;
    void AutoScrollTimerTick() override;
    framework::Rect GetIconRect(int64_t fileIndex) override;
    void ShowRenameFileEdit(std::unique_ptr<filesources::TFile>& file) override;
    void UpdateRenameFileEditPosition() override;

    TThumbDrawGrid& ThumbGrid() const noexcept { return static_cast<TThumbDrawGrid&>(Grid()); }
    TBitmapList& BitmapList() const noexcept { return *m_bitmapList; }
    TThumbnailManager& ThumbnailManager() const noexcept { return *m_thumbnailManager; }
    // The thumbnails belong to another folder, size or view: every one is made again.
    void DropThumbnails(bool notify);

protected:
    void DoFileUpdated(TDisplayFile* file, const filesources::TFilePropertiesTypes& changed) override;
    void EnsureDisplayProperties() override;
    void AfterChangePath() override;
    void AfterMakeFileList() override;

private:
    // The retriever's result (main thread).
    void ThumbnailRetrieved(TDisplayFile& clone, const TDisplayFileRef& target);
    // The file's thumbnail is at its Tag: remembered by path for the lists that follow.
    void KeepThumbnail(const TDisplayFile& file);
    // A new list of the same folder (a reload) is made of new display files: each takes the thumbnail
    // of its path back while the file is unchanged; the thumbnails nobody took back are freed.
    void ReclaimThumbnails();

    struct TKeptThumbnail
    {
        int32_t index;
        TFileSignature signature;
    };

    std::unique_ptr<TBitmapList> m_bitmapList;
    std::unique_ptr<TThumbnailManager> m_thumbnailManager;
    std::unordered_map<std::string, TKeptThumbnail> m_keptThumbnails;
};

// The main window's way to a thumbnails view in `parent`: new on a source and path, from another view
// of any kind, or from a configuration node (the view factory's "thumbnails").
TThumbFileView& CreateThumbFileView(framework::Control& parent, const IFileSourceRef& fileSource, std::string_view path,
                                    TFileViewFlags flags = {});
TThumbFileView& CreateThumbFileView(framework::Control& parent, const TFileView& fileView, TFileViewFlags flags = {});
TThumbFileView& CreateThumbFileView(framework::Control& parent, foundation::TXmlConfig& config, xml::Element* node,
                                    TFileViewFlags flags = {});

} // namespace fileviews
