// The columns view, the way a panel shows a folder by default: a row a file, a column a column of a
// column set, a header with the titles and sort arrows. It picks its set (by name, private to it, or
// the first when the name is gone), keeps the grid's columns and the properties fetched in step with
// the set, sorts by clicks on the titles, stores resized widths in the set, offers the popup of sets
// on the header and exports the files' column texts to the clipboard or a text file.
#pragma once

#include "fileviews/ColumnsGrid.h"
#include "fileviews/FileViewWithMainCtrl.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework
{
class EditButton;
class PopupMenu;
class MenuItem;
} // namespace framework

namespace fileviews
{

class TPanelColumnsClass;
class TColumnsFileView;

// What other windows do for the columns view; unset members do nothing.
struct TColumnsFileViewHooks
{
    // "Configure custom columns" of the header popup: the options dialog at the page of column sets.
    std::function<void(TColumnsFileView& view)> showColumnsOptions;
};
void SetColumnsFileViewHooks(TColumnsFileViewHooks hooks);
const TColumnsFileViewHooks& ColumnsFileViewHooks();

class TColumnsFileView
    : public TFileViewWithMainCtrl
    , public IColumnsGridView
{
public:
    // A view made new shows "Default". With `columnSetName` (the view-kind commands turning another
    // kind of view into a columns view) the set of that name when there is one, else the first; a
    // clone of a columns view shows the set of the view it copies in any case.
    explicit TColumnsFileView(TFileViewFlags flags, std::optional<std::string> columnSetName = std::nullopt);
    ~TColumnsFileView() override;

    const commands::TCommandClass& CommandClass() const override;

    TFileView& Clone(framework::Control& newParent) const override;
    void CloneTo(TFileView* fileView) const override;

    // The active set: the private one when in use, else the named one, else the first of the list.
    TPanelColumnsClass* GetColumnsClass() const;
    const std::string& ColumnSetName() const noexcept { return m_columnSetName; }
    // Switches to the named set when the list has it (dropping a private set); else nothing.
    void SetColumnSet(const std::string& name);
    // A set for this view alone (the options page's previews, the duplicate search's panel); the view
    // owns it until it switches to a named set.
    void SetPrivateColumnSet(std::unique_ptr<TPanelColumnsClass> set);
    bool UsePrivateColumnSet() const noexcept { return m_usePrivateColumnSet; }
    bool IsPreview() const noexcept { return m_isPreview; }
    void SetPreview(bool preview) noexcept { m_isPreview = preview; }
    // Applies the active set: grid columns, texts, sort arrows, display settings, needed properties.
    void UpdateColumnsView();
    // The grid's background rule (the options page's previews show the active and inactive looks).
    void SetOnAdjustColor(std::function<framework::Color(framework::Color)> adjust);
    // Fills the file's column texts for `set` (the active set when null).
    void MakeColumnsStrings(TDisplayFile& file, const TPanelColumnsClass* set = nullptr) const;
    const std::vector<TSortDirection>& ColumnsSortDirections() const noexcept { return m_columnsSortDirections; }
    int NameColumn() const noexcept { return m_nameColumn; }
    int ExtColumn() const noexcept { return m_extColumn; }
    TDrawGridEx& Grid() const noexcept { return *m_grid; }

    // The header popup of sets at a client point of the grid; BuildColumnsMenu fills it without
    // showing it, ColumnsMenuClick is its items' handler.
    void ShowColumnsMenu(int x, int y) override;
    framework::PopupMenu& BuildColumnsMenu();
    void ColumnsMenuClick(framework::MenuItem& item);
    // A click on the title of `column` with the modifier keys held.
    void HeaderClick(int column, unsigned shift);
    // The user resized a column: the view (this one), the column, its new width.
    std::function<void(TColumnsFileView& view, int column, int width)> OnColumnResized;
    // The handler a view on a notebook page has: with "AutoSaveWidth" the width goes into the set
    // and to that column of every columns view of the same set in both notebooks.
    static void ColumnResized(TColumnsFileView& view, int column, int width);

    // Published commands: the column texts of the marked files (else of the cursor file) as
    // tab-separated lines, on the clipboard or in a text file (the first parameter, else the
    // shared save dialog, which asks before replacing a file).
    void cm_CopyFileDetailsToClip(const TCommandParams& params);
    void cm_SaveFileDetailsToFile(const TCommandParams& params);
    // The cursor file's long name in the footer ("LongInStatus"); from the footer's own update the
    // parent entry leaves the footer as it is.
    void ShowLongNameInStatus(bool fromFooter);

    // The views' operations as the columns view does them.
    bool AddFileSource(const IFileSourceRef& fileSource, std::string_view path) override;
    void HandleKeyDown(uint16_t& key, unsigned shift) override;
    void UpdateView() override;
    void SetSorting(const TFileSortings& sortings) override;
    void SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory) override;
    void UpdateInfoPanel() override;
    int GetActiveFileIndex() const override;
    framework::Rect GetFileRect(int index) const override;
    std::pair<int, int> GetVisibleFilesIndexes() const override;
    void RedrawFileAt(int index) override;
    void SetActiveFileIndex(int index, bool scrollTo, int64_t lastTopRowIndex) override;
    void FinishDrag() override;
    int64_t GetFileIndexFromCursor(int x, int y, bool& atFileList) override;
    void AutoScrollTimerTick() override;
    framework::Rect GetIconRect(int64_t fileIndex) override;
    void ShowRenameFileEdit(std::unique_ptr<filesources::TFile>& file) override;
    void UpdateRenameFileEditPosition() override;

    // What the grid asks of its view.
    const TDisplayFiles& GridFiles() const override { return Files(); }
    void MakeGridStrings(TDisplayFile& file) override { MakeColumnsStrings(file); }
    TPanelColumnsClass& GridColumnSet() override { return *GetColumnsClass(); }
    TSortDirection GridColumnSortDirection(int column) const override;
    bool IsGridViewActive() const override { return IsActive(); }
    framework::Color AdjustGridColor(framework::Color color) const override { return AdjustColor(color); }
    int64_t GridDropFileIndex() const override { return DropFileIndex(); }
    bool IsGridListLoading() const override { return IsLoadingFileList(); }
    bool IsGridFileHidden(const TDisplayFile& file) const override;
    bool GridFileSourceDirectAccess() const override;
    bool IsGridPreview() const override { return m_isPreview; }
    bool GridButtonDownInList() const override { return ButtonDownInList(); }
    void SetGridButtonDownInList(bool down) override { SetButtonDownInList(down); }
    bool IsGridMouseSelecting() const override { return IsMouseSelecting(); }
    void StartGridAutoScrollTimer() override;
    void StopGridAutoScrollTimer() override;
    void StopGridContextMenuTimer() override;
    void ShowGridContextMenu(framework::Point screenPoint, bool background) override;
    void OpenGridDirInNewTab() override;
    void CreateGridDragDropObjects(framework::Control& grid) override { CreateDragDropObjects(grid); }
    void FreeGridDragDropObjects() override { FreeDragDropObjects(); }
    void HandleGridKeyWhileLoading(std::uint16_t& key, unsigned shift) override;
    bool GridRangeSelecting() const override;
    void SetGridRangeSelecting(bool selecting) override;
    void InvertGridActiveFile() override { InvertActiveFile(); }
    void SelectGridRangeByKey(std::uint16_t key, int newIndex) override { SelectRangeByKey(key, newIndex); }
    bool HandleGridSystemChar(const std::string& character) override;

protected:
    void AfterChangePath() override;
    void BeforeMakeFileList() override;
    void AfterMakeFileList() override;
    void DisplayFileListChanged() override;
    void DoPropertiesRetrieved(TDisplayFile* file, const filesources::TFilePropertiesTypes& types) override;
    void RedrawFile(TDisplayFile* file) override;
    void Redraw() override;
    std::vector<std::string> GetVariantFileProperties() const override;
    void LoadConfiguration(foundation::TXmlConfig& config, xml::Element* node) override;
    void UpdateColor() override;

private:
    void UpdateColumnsSortDirections();
    // The lines of the file-details export; none while the view shows no files.
    std::optional<std::vector<std::string>> FileDetailsLines();
    // The cursor row scrolled into view.
    void MakeCursorRowVisible();
    // The grid's cursor to `row` with the active-file guard set.
    void MoveGridRowGuarded(int row);
    void ConnectGridEvents();
    // The rename editor, once the view with the main control has laid it into the grid.
    framework::EditButton* RenameEditor() const;
    // Over the name cell of the cursor row (and the extension cell beside it).
    void PlaceRenameEditor(framework::EditButton& editor);

    std::string m_columnsFunctions;
    std::vector<TSortDirection> m_columnsSortDirections;
    int m_nameColumn = -1;
    int m_extColumn = -1;
    framework::PopupMenu* m_columnsMenu = nullptr;
    TDrawGridEx* m_grid = nullptr;
    std::string m_columnSetName;
    std::unique_ptr<TPanelColumnsClass> m_privateColumnSet;
    bool m_usePrivateColumnSet = false;
    bool m_isPreview = false;
    // The cursor moves the view makes itself are not the user's: the last active file and top row
    // stay.
    bool m_updatingActiveFile = false;
    int64_t m_lastTopRowIndex = -1;
    TWheelAccumulator m_wheel;
};

// The main window's way to a columns view in `parent`: new on a source and path, or from another
// view (of any kind) with a set name ("" keeps the clone's or the first set).
TColumnsFileView& CreateColumnsFileView(framework::Control& parent, const IFileSourceRef& fileSource,
                                        std::string_view path, TFileViewFlags flags = {});
TColumnsFileView& CreateColumnsFileView(framework::Control& parent, const TFileView& fileView,
                                        const std::string& columnSetName, TFileViewFlags flags = {});

} // namespace fileviews
