// The file view whose files stand in one visible order (grid rows, brief cells, thumbnails): the
// cursor as an index, the go-to commands, keyboard range selection and the file requested by name.
// The concrete control views supply the cursor, cell rectangles, the visible span and repainting.
#pragma once

#include "fileviews/FileViewWithPanels.h"
#include "fileviews/OrderedFileViewLogic.h"

#include <functional>
#include <utility>

namespace fileviews
{

class TOrderedFileView : public TFileViewWithPanels
{
public:
    const commands::TCommandClass& CommandClass() const override;

    void cm_GoToFirstEntry(const TCommandParams& params);
    void cm_GoToLastEntry(const TCommandParams& params);
    void cm_GoToNextEntry(const TCommandParams& params);
    void cm_GoToPrevEntry(const TCommandParams& params);
    void cm_GoToFirstFile(const TCommandParams& params);
    void cm_GoToLastFile(const TCommandParams& params);

    // The control's cursor moved.
    void DoActiveFileIndexChanged(int64_t index, int64_t topRowIndex);
    // A range step of the keyboard, before the cursor moves to `newIndex`.
    void SelectRangeByKey(uint16_t key, int newIndex);
    void SelectRange(int newEnd);
    // Insert and Space: the cursor file's selection inverted.
    void InvertActiveFile();
    bool IsFileIndexInRange(int64_t index) const noexcept { return index >= 0 && index < Files().Count(); }
    bool IsFileIndexVisible(int64_t index) const;
    bool IsActiveFileVisible() const { return IsFileIndexVisible(GetActiveFileIndex()); }
    // False when no file has the name; the cursor may still have moved to where the vanished
    // requested file stood.
    bool SetActiveFileByName(std::string_view name, bool scrollTo, int64_t topRow);

    // The quick-search bar's events: the cursor to the next match, and the filter applied.
    // A cycling search (CycleState 2) that finds nothing further steps back before the file it
    // started on (at the first file it stays) and answers true: the bar is to close.
    bool QuickSearchChanged(const std::string& text, const TSearchFilterOptions& options, bool selectFile);
    void QuickFilterChanged(const std::string& text, const TSearchFilterOptions& options);

    TDisplayFile* GetActiveDisplayFile() const override;
    void CloneTo(TFileView* fileView) const override;
    int64_t LastActiveFileIndex() const noexcept { return m_lastActiveFileIndex; }
    TRangeSelection& RangeSelection() noexcept { return m_range; }

    std::function<void(TFileView& view, const filesources::TFile& file)> OnChangeActiveFile;

    // What each control view supplies. -1 without a control.
    virtual int GetActiveFileIndex() const = 0;
    virtual framework::Rect GetFileRect(int index) const = 0;
    // The first and last visible indexes.
    virtual std::pair<int, int> GetVisibleFilesIndexes() const = 0;
    virtual void RedrawFileAt(int index) = 0;
    // `lastTopRowIndex` -1: no first row restored.
    virtual void SetActiveFileIndex(int index, bool scrollTo, int64_t lastTopRowIndex) = 0;

protected:
    explicit TOrderedFileView(TFileViewFlags flags);

    void AfterChangePath() override;
    void DoSelectionChanged() override;
    void SetActiveFile(std::string_view name) override;
    void ChangePathAndSetActiveFile(std::string_view path) override;

private:
    // The visible list as the ordered rules see it.
    class TListAdapter;
    void GoToEntry(int index, bool focus);
    void MoveCursorGuarded(int index, bool scrollTo, int64_t topRow);

    int64_t m_lastActiveFileIndex = -1;
    int64_t m_lastTopRowIndex = -1;
    TRangeSelection m_range;
    bool m_updatingActiveFile = false;
};

} // namespace fileviews
