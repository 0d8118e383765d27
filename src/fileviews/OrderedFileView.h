// The file view whose files stand in one visible order (grid rows, brief cells, thumbnails): the
// cursor as an index, the go-to commands, keyboard range selection, the file requested by name, the
// quick search and filter bar with the filter's label in the footer, the Escape key, and fetching
// the properties of the files on screen. The concrete control views supply the cursor, cell
// rectangles, the visible span and repainting.
#pragma once

#include "fileviews/FileViewWithPanels.h"
#include "fileviews/OrderedFileViewLogic.h"
#include "fileviews/QuickSearchFrame.h"
#include "platform/framework/Menus.h"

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
    void cm_QuickSearch(const TCommandParams& params);
    void cm_QuickFilter(const TCommandParams& params);
    // As Enter on the file under the cursor.
    void cm_Open(const TCommandParams& params);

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

    TfrmQuickSearch& QuickSearchFrame() const noexcept { return *m_quickSearch; }
    // "(FILTER: text)" or "(SEARCH: text)" at the right of the footer; a click opens the filter.
    framework::Label& FilterLabel() const noexcept { return *m_filterLabel; }
    // Rebuilt each time Escape has to ask which of a filter and a running worker it ends.
    framework::PopupMenu& EscapeMenu() const noexcept { return *m_escapeMenu; }

    // Typing keys open the bar; Escape closes it, clears the filter or stops the workers (or asks
    // which, when both apply).
    void HandleKeyDown(uint16_t& key, unsigned shift) override;
    // Escape stops the workers and, when a listing was stopped, returns to the place still shown.
    void HandleKeyDownWhenLoading(uint16_t& key, unsigned shift) override;

    // The focus entry: a clone made while its source's search edit had the focus gives the focus
    // to its own edit, once.
    void SetFocus();
    bool QuickSearchFocusPending() const noexcept { return m_focusQuickSearch; }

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
    // Icons, colours and the needed properties of the files on screen: here at once without a
    // listing thread, else handed to a retriever for the files not yet asked for.
    void EnsureDisplayProperties() override;

private:
    // The visible list as the ordered rules see it.
    class TListAdapter;
    void GoToEntry(int index, bool focus);
    void MoveCursorGuarded(int index, bool scrollTo, int64_t topRow);
    void ShowFilterLabel(const char* kind, const std::string& text, bool visible);
    void ShowEscapeMenu();

    int64_t m_lastActiveFileIndex = -1;
    int64_t m_lastTopRowIndex = -1;
    TRangeSelection m_range;
    bool m_updatingActiveFile = false;
    framework::Label* m_filterLabel = nullptr;
    TfrmQuickSearch* m_quickSearch = nullptr;
    framework::PopupMenu* m_escapeMenu = nullptr;
    bool m_focusQuickSearch = false;
    bool m_closingQuickSearch = false;
};

} // namespace fileviews
