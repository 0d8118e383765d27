/*
 * Shows a panel's files in a grid whose columns come from a named column set or from a private one
 * the view owns. UpdateColumnsView turns the set into grid columns, drops the cached column
 * strings and works out which file properties are needed; DoPropertiesRetrieved later fills a
 * file's strings again. So whoever changes the set's name or the private set must call
 * UpdateColumnsView afterwards. Files count from 0 while grid rows start after the fixed header
 * rows, so indexes are shifted by FixedRows() on the way in and out. m_updatingActiveFile tells
 * the grid's event handlers that a cursor move is the view's own and not the user's.
 */
#include "fileviews/ColumnsFileView.h"

#include "config/ColorThemes.h"
#include "config/TextHelpers.h"
#include "filesources/FileFunctions.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileViewLogic.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/FileClipboard.h"
#include "foundation/StringListEx.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/xml/XmlDom.h"

#include <windows.h>

#include <algorithm>

namespace fileviews
{

namespace
{

constexpr uint16_t kKeySpace = VK_SPACE;
constexpr uint16_t kKeyLeft = VK_LEFT;
constexpr uint16_t kKeyRight = VK_RIGHT;
constexpr uint16_t kKeyInsert = VK_INSERT;

// The object is built on the first call, so code that runs during static initialisation already
// finds it constructed. Setter and reader share this one instance.
TColumnsFileViewHooks& Hooks()
{
    static TColumnsFileViewHooks s_hooks;
    return s_hooks;
}

const commands::TCommandMethodEntry kColumnsCommands[] = {
    {"cm_CopyFileDetailsToClip", commands::CommandMethod<&TColumnsFileView::cm_CopyFileDetailsToClip>},
    {"cm_SaveFileDetailsToFile", commands::CommandMethod<&TColumnsFileView::cm_SaveFileDetailsToFile>},
};

const foundation::ResourceString rsMenuConfigureCustomColumns{"ulng.rsmenuconfigurecustomcolumns",
                                                              "Configure custom columns"};

// A display file without a file behind it counts as no directory.
bool IsDirectoryOrLinkToOne(const TDisplayFile& file)
{
    const filesources::TFile* fsFile = file.FSFile();
    return fsFile && (fsFile->IsDirectory() || fsFile->IsLinkToDirectory());
}

// The entry for the parent directory is recognised by its name not being valid. A missing file
// gives false as well, so a caller that goes on to use the file has to test FSFile() itself, as
// FileDetailsLines does.
bool IsParent(const TDisplayFile& file)
{
    return file.FSFile() && !file.FSFile()->IsNameValid();
}

// The theme's file-panel colours of the style in force.
const config::TFilePanelColors& ThemePanelColors()
{
    // Stands in while no themes object is set. It is static because the function hands out a
    // reference, which must outlive the call.
    static config::TColorThemes s_defaults;
    config::TColorThemes* themes = FileViewObjects().colorThemes;
    // Style 1 picks theme 1 and every other index falls back to theme 0, so an index of 2 gives
    // theme 0 too.
    return (themes ? *themes : s_defaults).Theme(ColumnSetList().StyleIndex == 1 ? 1 : 0).FilePanel;
}

} // namespace

// Replaces the whole group of hooks at once. A hook may be left empty: ColumnsMenuClick tests
// showColumnsOptions before it calls it.
void SetColumnsFileViewHooks(TColumnsFileViewHooks hooks)
{
    Hooks() = std::move(hooks);
}

const TColumnsFileViewHooks& ColumnsFileViewHooks()
{
    return Hooks();
}

TColumnsFileView::TColumnsFileView(TFileViewFlags flags, std::optional<std::string> columnSetName)
    : TFileViewWithMainCtrl(flags)
{
    // No name means "Default". A name the list does not know is not taken over, and
    // m_columnSetName then stays as its declaration leaves it.
    if (!columnSetName)
        m_columnSetName = "Default";
    else if (ColumnSetList().IndexOf(*columnSetName) >= 0)
        m_columnSetName = *columnSetName;
    foundation::LogDebug("TColumnsFileView.Create components");
    // The grid gets this view as the interface it asks its questions through. It must exist before
    // ConnectGridEvents, which hangs the handlers on it.
    m_grid = &Add<TDrawGridEx>(static_cast<IColumnsGridView&>(*this));
    SetMainControl(m_grid);
    ConnectGridEvents();
    m_columnsMenu = &Make<framework::PopupMenu>();
}

TColumnsFileView::~TColumnsFileView()
{
    Close();
    // The grid tells its view (this class) when its window goes: the window goes now, while this
    // class still stands, not when the bases free the grid.
    if (m_grid)
        m_grid->SetParent(nullptr);
}

const commands::TCommandClass& TColumnsFileView::CommandClass() const
{
    static const commands::TCommandClass commandClass{"TColumnsFileView", &TFileViewWithMainCtrl::CommandClass(),
                                                      kColumnsCommands};
    return commandClass;
}

TFileView& TColumnsFileView::Clone(framework::Control& newParent) const
{
    return CreateClone<TColumnsFileView>(newParent, *this);
}

void TColumnsFileView::CloneTo(TFileView* fileView) const
{
    TFileViewWithMainCtrl::CloneTo(fileView);
    // The target may be a view of another kind, which has no columns to receive. The test against
    // this keeps a copy onto itself from throwing away the view's own private set.
    if (auto* columns = dynamic_cast<TColumnsFileView*>(fileView); columns && columns != this)
    {
        columns->m_columnsSortDirections = m_columnsSortDirections;
        columns->m_columnSetName = m_columnSetName;
        // A private set has one owner and is not handed on: the target looks its set up by name
        // instead.
        columns->m_privateColumnSet.reset();
        columns->m_usePrivateColumnSet = false;
    }
}

// The private set wins over the named one as long as it is in use. The named set is looked up
// afresh on each call, so a change in the list takes effect without any cache to refresh. Callers
// here dereference the result without testing it, so it must not be null.
TPanelColumnsClass* TColumnsFileView::GetColumnsClass() const
{
    if (m_usePrivateColumnSet && m_privateColumnSet)
        return m_privateColumnSet.get();
    return ColumnSetList().GetColumnSet(m_columnSetName);
}

void TColumnsFileView::SetColumnSet(const std::string& name)
{
    // An unknown name leaves the view exactly as it was, its private set included.
    if (ColumnSetList().IndexOf(name) < 0)
        return;
    m_columnSetName = name;
    // The private set has to go before the update, because GetColumnsClass would otherwise go on
    // returning it in place of the set just named.
    m_privateColumnSet.reset();
    m_usePrivateColumnSet = false;
    UpdateColumnsView();
    Redraw();
}

// Takes ownership of the set. Null ends the use of a private set, and the view goes back to the
// lookup by name.
void TColumnsFileView::SetPrivateColumnSet(std::unique_ptr<TPanelColumnsClass> set)
{
    m_privateColumnSet = std::move(set);
    m_usePrivateColumnSet = m_privateColumnSet != nullptr;
    UpdateColumnsView();
    Redraw();
}

void TColumnsFileView::UpdateColumnsView()
{
    const config::TMainSettings& settings = FileViewSettings();
    TPanelColumnsClass& set = *GetColumnsClass();
    // Takes the name from the set actually in use, which can differ from the one asked for. This
    // is the name that SaveConfiguration stores and that ColumnResized compares between views.
    m_columnSetName = set.Name;

    std::vector<framework::GridColumn> columns;
    columns.reserve(static_cast<size_t>(set.GetCount()));
    for (int i = 0; i < set.GetCount(); ++i)
    {
        framework::GridColumn column;
        column.title = set.GetColumnTitle(i);
        column.width = set.GetColumnWidth(i);
        const int32_t align = set.GetColumnAlign(i);
        column.alignment = align == 1   ? framework::Alignment::Right
                           : align == 2 ? framework::Alignment::Center
                                        : framework::Alignment::Left;
        // "AutoSizeColumn" 0 ("First") gives the spare width to the first column; otherwise no
        // column asks for it and the grid's auto-fill stretches the last.
        column.sizePriority = i == 0 && settings.autoSizeColumn == 0 ? 1 : 0;
        columns.push_back(std::move(column));
    }
    m_grid->SetColumns(std::move(columns));
    // The joined functions, compared with those of the previous run, tell a change in what the
    // columns compute from one that leaves the functions alone, such as a new width.
    const std::string functions = JoinedFunctionStrings(set);

    if (const TDisplayFiles* all = AllFiles())
    {
        const bool functionsChanged = !config::SameTextAscii(functions, m_columnsFunctions);
        for (TDisplayFile* file : all->List())
        {
            // DisplayStrings is indexed by column, so strings made for the old columns could land
            // under the wrong headers. An empty list means "not made yet".
            file->DisplayStrings.clear();
            if (functionsChanged && file->FSFile())
                file->FSFile()->ClearVariantProperties();
        }
        // Has to happen before the old needs are read further down. Say the old set needed the
        // size and variant A, and the new one the size and variant B. With A still listed, the new
        // needs would not contain the old ones and no one would be told to fetch B; with A taken
        // out they do.
        if (functionsChanged)
            NeededProperties() = WithoutVariantProperties(NeededProperties());
    }
    m_columnsFunctions = functions;

    UpdateColumnsSortDirections();
    // A set that uses the frame cursor gets no focus rectangle, even if it asks for a cursor
    // border.
    m_grid->SetFocusRectVisible(set.GetCursorBorder() && !set.GetUseFrameCursor());
    m_grid->SetFocusColor(set.GetCursorBorderColor());
    m_grid->UpdateView();

    const TColumnsProperties properties = ColumnsNeededProperties(set);
    // The rename editor is placed by these two indexes. A negative name column means that the set
    // shows no names, and renaming in place is then refused.
    m_nameColumn = properties.nameColumn;
    m_extColumn = properties.extColumn;
    // A copy, not a reference: the next statement overwrites the needs, and the comparison wants
    // both states. Equal needs pass the test too, so an update to a set with the same needs also
    // sends the notification.
    const filesources::TFilePropertiesTypes old = NeededProperties();
    NeededProperties() = properties.needed;
    // Only a set that needs more makes the retriever go over the files on screen again; one that
    // needs less has everything already.
    if (ContainsAllProperties(properties.needed, old))
    {
        ResetDisplayItemFlags();
        Notify(vnVisiblePropertiesChanged);
    }
}

void TColumnsFileView::UpdateColumnsSortDirections()
{
    // The directions are stored by column index, so they go stale when either the columns or the
    // sort order changes. That is why both UpdateColumnsView and SetSorting come here.
    m_columnsSortDirections = fileviews::ColumnsSortDirections(*GetColumnsClass(), Sortings());
    if (m_grid)
        m_grid->Invalidate();
}

void TColumnsFileView::SetOnAdjustColor(std::function<framework::Color(framework::Color)> adjust)
{
    m_grid->OnAdjustColor = std::move(adjust);
    m_grid->Invalidate();
}

void TColumnsFileView::MakeColumnsStrings(TDisplayFile& file, const TPanelColumnsClass* set) const
{
    // Cleared before the early return, so a file that has no source or no file behind it ends up
    // with no strings instead of outdated ones.
    file.DisplayStrings.clear();
    const filesources::IFileSourceRef source = GetFileSource();
    if (!source || !file.FSFile())
        return;
    // A null set means the view's current one. The strings are pushed in column order, one per
    // column, so the position in the list is the column's index.
    const TPanelColumnsClass& columns = set ? *set : *GetColumnsClass();
    file.DisplayStrings.reserve(static_cast<size_t>(columns.GetCount()));
    for (int i = 0; i < columns.GetCount(); ++i)
        file.DisplayStrings.push_back(columns.GetColumnItemResultString(i, *file.FSFile(), *source));
}

TSortDirection TColumnsFileView::GridColumnSortDirection(int column) const
{
    // Columns beyond the stored directions count as unsorted, so the grid may ask before the
    // directions have been worked out.
    return column >= 0 && column < static_cast<int>(m_columnsSortDirections.size())
               ? m_columnsSortDirections[static_cast<size_t>(column)]
               : sdNone;
}

// The popup of sets.

framework::PopupMenu& TColumnsFileView::BuildColumnsMenu()
{
    // Filled anew for every popup, so that the entries and the check mark match the list of sets
    // and the current address at that moment.
    m_columnsMenu->Items().Clear();
    for (const TColumnsMenuItem& entry :
         ColumnsMenuItems(ColumnSetList(), GetCurrentAddress(), m_columnSetName, rsMenuConfigureCustomColumns.Str()))
    {
        if (entry.IsSeparator())
        {
            m_columnsMenu->Items().AddSeparator();
            continue;
        }
        framework::MenuItem& item =
            m_columnsMenu->Add(entry.caption, [this](framework::MenuItem& clicked) { ColumnsMenuClick(clicked); });
        // The tag is all that ColumnsMenuClick has to go by: an index into the list of sets, or
        // kConfigureColumnsTag.
        item.SetTag(entry.tag);
        item.SetChecked(entry.checked);
    }
    return *m_columnsMenu;
}

void TColumnsFileView::ShowColumnsMenu(int x, int)
{
    // Below the header rows wherever the click was in them, 50 pixels left of it.
    BuildColumnsMenu();
    // With the grid's corner at (200, 100) on screen, a click at x = 120 and a header 20 pixels
    // high, the menu opens at (270, 120).
    const framework::Point origin = m_grid->ClientToScreen({0, 0});
    m_columnsMenu->Popup({origin.x + x - 50, origin.y + m_grid->GetHeaderHeight()}, m_grid);
}

void TColumnsFileView::ColumnsMenuClick(framework::MenuItem& item)
{
    const intptr_t tag = item.Tag();
    if (tag == kConfigureColumnsTag)
    {
        if (Hooks().showColumnsOptions)
            Hooks().showColumnsOptions(*this);
        return;
    }
    // The list can have changed between the building of the menu and the click, so the index is
    // checked again before use.
    if (tag < 0 || tag >= ColumnSetList().Count())
        return;
    m_columnSetName = ColumnSetList().NameAt(static_cast<int>(tag));
    m_privateColumnSet.reset();
    m_usePrivateColumnSet = false;
    UpdateColumnsView();
    Redraw();
}

// Sorting and widths from the header.

void TColumnsFileView::HeaderClick(int column, unsigned shift)
{
    if (!FileViewSettings().layoutTabHeader)
        return;
    // With Shift or Ctrl held, the column joins the present sort order as a further key. An empty
    // result means the click changes nothing, and the sorting is left alone.
    const bool addKey = (shift & (framework::ShiftShift | framework::ShiftCtrl)) != 0;
    if (const std::optional<TFileSortings> sortings =
            SortingsAfterHeaderClick(*GetColumnsClass(), column, Sortings(), addKey))
        SetSorting(*sortings);
}

void TColumnsFileView::ColumnResized(TColumnsFileView& view, int column, int width)
{
    if (!FileViewSettings().filesViewsColumnsViewAutoSaveWidth)
        return;
    TPanelColumnsClass& set = *view.GetColumnsClass();
    if (column < 0 || column >= set.GetCount())
        return;
    // The width goes into the set itself, so a later UpdateColumnsView in any view that uses this
    // set picks it up.
    set.SetColumnWidth(column, width);
    const std::string name = view.m_columnSetName;
    ForEachFileView(
        [&](TFileView& other)
        {
            auto* columns = dynamic_cast<TColumnsFileView*>(&other);
            // The view being resized has its new width already. The others are matched by set
            // name, and the column is checked against their own grid, which may have fewer
            // columns.
            if (columns && columns != &view && columns->m_columnSetName == name && column < columns->m_grid->ColCount())
                columns->m_grid->SetColWidth(column, width);
        });
}

// The grid's events.

void TColumnsFileView::ConnectGridEvents()
{
    m_grid->onHeaderClick = [this](framework::DrawGrid&, bool isColumn, int index)
    {
        if (isColumn)
            HeaderClick(index, framework::KeyboardShift());
    };
    m_grid->onHeaderSized = [this](framework::DrawGrid& grid, bool isColumn, int index)
    {
        if (!isColumn || index < 0 || index >= grid.ColCount())
            return;
        // A handler set from outside replaces the standard treatment altogether. Without one, the
        // width is stored and passed on just for a view that sits on a notebook page.
        if (OnColumnResized)
            OnColumnResized(*this, index, grid.ColWidth(index));
        else if (GetNotebookPage())
            ColumnResized(*this, index, grid.ColWidth(index));
    };
    m_grid->onMouseWheel = [this](framework::Control&, unsigned shift, int delta, framework::Point) -> bool
    {
        // Returning true marks the wheel message as handled, so nothing scrolls while the list is
        // being loaded.
        if (IsLoadingFileList())
            return true;
        const config::TMainSettings& settings = FileViewSettings();
        // The modifiers must be exactly Ctrl: Ctrl with Shift does not zoom. If the zoom service
        // is missing or returns false, the wheel goes on to scroll as usual.
        if ((shift & framework::kKeyModifiers) == framework::ShiftCtrl && settings.mouseZoomWithCtrlWheel &&
            FileViewServices().zoomFilePanels && FileViewServices().zoomFilePanels(delta > 0))
            return true;
        if (settings.mouseScrollMode != 1 && settings.mouseScrollMode != 2)
            return false;
        // A high-resolution wheel sends parts of a notch: the lines go by whole notches.
        const int notch = m_wheel.Accumulate(true, delta);
        // At the platform's 120 units to a notch, parts of 40 make a whole notch with the third.
        // The parts before it are swallowed, so that the grid does not scroll on them by its own
        // rule.
        if (notch == 0)
            return true;
        const WPARAM lineCode = notch > 0 ? SB_LINEUP : SB_LINEDOWN;
        switch (settings.mouseScrollMode)
        {
        // Just the sign of the notch count matters here. With 3 lines set, a message worth two
        // notches sends three line scrolls, as one notch does.
        case 1:
            for (int i = 0; i < settings.mouseWheelScrollLines; ++i)
                m_grid->Perform(WM_VSCROLL, lineCode, 0);
            return true;
        case 2:
            m_grid->Perform(WM_VSCROLL, notch > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
            return true;
        default:
            return false;
        }
    };
    m_grid->onBeforeSelection = [](framework::DrawGrid& grid, int, int row)
    {
        // With top row 5 and 10 rows visible, rows 5 to 14 count as fully shown. For those the
        // grid is kept from scrolling as the cursor arrives; a row outside the range must still be
        // able to scroll into view.
        const bool fullyShown = row >= grid.TopRow() && row < grid.TopRow() + grid.VisibleRowCount();
        if (fullyShown)
            grid.SetOption(framework::GridDontScrollPartCell, true);
    };
    m_grid->onSelection = [this](framework::DrawGrid& grid, int, int row)
    {
        // Undoes what onBeforeSelection may have set, so that it holds for one move and later
        // scrolling is not affected.
        grid.SetOption(framework::GridDontScrollPartCell, false);
        const int index = row - grid.FixedRows();
        if (m_updatingActiveFile)
        {
            // The view's own moves keep the last active file; listeners still hear of the cursor.
            if (IsFileIndexInRange(index) && TOrderedFileView::OnChangeActiveFile)
                TOrderedFileView::OnChangeActiveFile(*this, *Files()[index]->FSFile());
        }
        else
            DoActiveFileIndexChanged(index, grid.TopRow());
        if (SelectedCount() == 0)
            ShowLongNameInStatus(false);
    };
    m_grid->onTopLeftChanged = [this](framework::DrawGrid& grid)
    {
        // Scrolling caused by the view's own moves must not replace the remembered top row, which
        // DisplayFileListChanged uses to put the list back where the user had it.
        if (!m_updatingActiveFile)
            m_lastTopRowIndex = grid.TopRow();
        Notify(vnVisiblePropertiesChanged);
    };
    // A new size can bring other rows or columns into view, and their properties may still have to
    // be fetched.
    m_grid->onResize = [this](framework::Control&) { Notify(vnVisiblePropertiesChanged); };
}

// Moves the cursor without making the new row the last active file: onSelection sees the flag and
// skips DoActiveFileIndexChanged. The flag is also dropped on an exception, since otherwise the
// user's later moves would be taken for the view's own. It is set to false, not to its former
// value, so calls must not be nested inside another guarded stretch.
void TColumnsFileView::MoveGridRowGuarded(int row)
{
    m_updatingActiveFile = true;
    try
    {
        m_grid->MoveTo(m_grid->Col(), row, framework::CursorScroll::Full, framework::CursorEvents::Raise);
    }
    catch (...)
    {
        m_updatingActiveFile = false;
        throw;
    }
    m_updatingActiveFile = false;
}

void TColumnsFileView::MakeCursorRowVisible()
{
    const int top = m_grid->TopRow();
    // The lower limit of 1 covers a grid too low to show one whole row, where last would otherwise
    // fall before top. With top row 8 and 5 visible rows last is 12; with none it is 8.
    const int last = top + std::max(m_grid->VisibleRowCount(), 1) - 1;
    const int newTop = TopRowShowing(m_grid->Row(), top, top, last);
    // Setting the top row only on a real change avoids needless repainting and top-row events.
    if (newTop != top)
        m_grid->SetTopRow(newTop);
}

// The views' operations.

bool TColumnsFileView::AddFileSource(const IFileSourceRef& fileSource, std::string_view path)
{
    if (!TFileViewWithMainCtrl::AddFileSource(fileSource, path))
        return false;
    // During a load the cursor is left alone here, because AfterMakeFileList moves it to the first
    // row at the end.
    if (!IsLoadingFileList())
        MoveGridRowGuarded(m_grid->FixedRows());
    return true;
}

void TColumnsFileView::AfterChangePath()
{
    TFileViewWithMainCtrl::AfterChangePath();
    if (!IsLoadingFileList())
        MoveGridRowGuarded(m_grid->FixedRows());
}

void TColumnsFileView::BeforeMakeFileList()
{
    TFileViewWithMainCtrl::BeforeMakeFileList();
    if (FileViewSettings().listFilesInThread)
        UpdateInfoPanel();
}

void TColumnsFileView::AfterMakeFileList()
{
    TFileViewWithMainCtrl::AfterMakeFileList();
    MoveGridRowGuarded(m_grid->FixedRows());
}

void TColumnsFileView::DisplayFileListChanged()
{
    // Must be read before the rows change, as it describes the old list. It decides below whether
    // going back to the last active file may scroll the grid.
    const bool wasVisible = IsActiveFileVisible();
    m_grid->BeginUpdate();
    const int fixed = m_grid->FixedRows();
    // Takes back the extra height the last row got on the previous run. In a longer list that row
    // would end up in the middle and still be 2 pixels too tall.
    if (m_grid->RowCount() > fixed)
        m_grid->SetRowHeight(m_grid->RowCount() - 1, m_grid->DefaultRowHeight());
    // Shrinking the grid can push the cursor onto another row. Under the flag this does not
    // overwrite the last active file, whose name is needed a few steps further down.
    m_updatingActiveFile = true;
    m_grid->SetRowCount(fixed + Files().Count());
    m_updatingActiveFile = false;
    // The last row is 2 pixels taller, in the grid's colour, so that it never touches the footer.
    if (Files().Count() > 0)
        m_grid->SetRowHeight(m_grid->RowCount() - 1, m_grid->DefaultRowHeight() + 2);
    // The tag holds the file's grid row, so that RedrawFile finds it without a search: with one
    // fixed row, the first file gets 1.
    for (int i = 0; i < Files().Count(); ++i)
        Files()[i]->Tag = fixed + i;
    m_grid->EndUpdate();
    Redraw();

    // A requested file comes first, and its name is cleared once it is found, so it stays pending
    // if the list does not contain it yet. Next comes the last active file. If neither is there,
    // the cursor stays on its row, which is brought into view.
    if (SetActiveFileByName(RequestedActiveFileName(), true, m_lastTopRowIndex))
        SetRequestedActiveFileName({});
    else if (!SetActiveFileByName(LastActiveFileName(), wasVisible, m_lastTopRowIndex))
        MakeCursorRowVisible();
    Notify(vnVisiblePropertiesChanged);
    TFileViewWithMainCtrl::DisplayFileListChanged();
}

void TColumnsFileView::DoPropertiesRetrieved(TDisplayFile* file, const filesources::TFilePropertiesTypes& types)
{
    // The strings are made before the base class runs, so whatever it sets off for this file finds
    // the new values in place.
    if (file)
        MakeColumnsStrings(*file);
    TFileViewWithMainCtrl::DoPropertiesRetrieved(file, types);
}

void TColumnsFileView::HandleKeyDown(uint16_t& key, unsigned shift)
{
    const config::TMainSettings& settings = FileViewSettings();
    const bool noModifiers = (shift & framework::kKeyModifiers) == 0;
    // Space, Insert: the cursor file's mark, the cursor one row on, the footer and the rows repainted.
    const auto markAndMove = [&](bool moveDown)
    {
        // Remembered before the cursor moves: the marked row needs repainting as much as the row
        // the cursor ends on.
        const int before = GetActiveFileIndex();
        const int fixed = m_grid->FixedRows();
        // On the last row the cursor stays put, but the footer and the row are still refreshed,
        // since the mark has changed.
        if (moveDown && m_grid->Row() + 1 < m_grid->RowCount())
            m_grid->MoveTo(m_grid->Col(), m_grid->Row() + 1, framework::CursorScroll::None,
                           framework::CursorEvents::Raise);
        MakeCursorRowVisible();
        UpdateInfoPanel();
        if (IsFileIndexInRange(before))
            RedrawFileAt(before);
        RedrawFileAt(m_grid->Row() - fixed);
    };
    if (key == kKeySpace && noModifiers)
    {
        // A zero key tells the base class, which is called at the end in every case, that the key
        // has been dealt with.
        key = 0;
        if (IsActiveItemValid())
        {
            TDisplayFile* file = GetActiveDisplayFile();
            // Selected still holds the state before the inversion, so the space is calculated when
            // a directory is being marked and not when its mark is removed.
            if (IsDirectoryOrLinkToOne(*file) && !file->Selected)
                CalculateSpace(file);
            InvertFileSelection(file, false);
        }
        markAndMove(settings.miscellaneousSpaceMovesDown);
    }
    else if (key == kKeyLeft && noModifiers)
    {
        key = 0;
        if (settings.lynxLike)
            ChangePathToParent(true);
        else
            m_grid->ScrollHorizontally(false);
    }
    else if (key == kKeyRight && noModifiers)
    {
        key = 0;
        if (settings.lynxLike)
        {
            if (TDisplayFile* file = GetActiveDisplayFile())
                ChooseFile(file, true);
        }
        else
            m_grid->ScrollHorizontally(true);
    }
    else if (key == kKeyInsert)
    {
        key = 0;
        // In an empty list the key is still consumed, but there is nothing to mark and no row to
        // move to.
        if (!IsEmpty())
        {
            if (IsActiveItemValid())
                InvertFileSelection(GetActiveDisplayFile(), false);
            markAndMove(true);
        }
    }
    TFileViewWithMainCtrl::HandleKeyDown(key, shift);
}

void TColumnsFileView::UpdateView()
{
    TFileViewWithMainCtrl::UpdateView();
    UpdateColumnsView();
}

void TColumnsFileView::SetSorting(const TFileSortings& sortings)
{
    // The base class goes first, because the directions are worked out from Sortings(), which must
    // hold the new order by then.
    TFileViewWithMainCtrl::SetSorting(sortings);
    UpdateColumnsSortDirections();
}

void TColumnsFileView::RedrawFile(TDisplayFile* file)
{
    // A tag can date from a longer list than the one now shown; such a row is skipped.
    if (file && file->Tag >= 0 && file->Tag < m_grid->RowCount())
        m_grid->InvalidateRow(static_cast<int>(file->Tag));
}

void TColumnsFileView::Redraw()
{
    m_grid->Invalidate();
}

std::vector<std::string> TColumnsFileView::GetVariantFileProperties() const
{
    return GetColumnsClass()->GetVariantFileProperties();
}

void TColumnsFileView::SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory)
{
    TFileViewWithMainCtrl::SaveConfiguration(config, node, saveHistory);
    if (node == nullptr)
        return;
    config.WriteAttr(node, "Type", "columns");
    xml::Element* columnsView = config.LocateNode(node, "ColumnsView", true);
    // Emptied first so that nothing from an earlier save, such as an old "Sorting" element,
    // survives next to the new value.
    config.EmptyNode(columnsView);
    // A set a plug-in's file system chose for the time inside it is never stored.
    const filesources::IFileSourceRef source = GetFileSource();
    const std::string fileSystem = source ? source->GetFileSystem() : std::string();
    if (fileSystem.empty() || config::SameTextAscii(fileSystem, kGeneralFileSystem))
        config.WriteString(columnsView, "ColumnsSet", m_columnSetName);
}

void TColumnsFileView::LoadConfiguration(foundation::TXmlConfig& config, xml::Element* node)
{
    TFileViewWithMainCtrl::LoadConfiguration(config, node);
    // Without a "ColumnsView" element the values are read from the view's own node.
    const xml::Element* columnsView = config.LocateNode(node, "ColumnsView", false);
    if (columnsView == nullptr)
        columnsView = node;
    m_columnSetName = config.ReadString(columnsView, "ColumnsSet", "Default");

    // The older form of the sort order: columns of the set by index.
    const xml::Element* sorting = config.LocateNode(columnsView, "Sorting", false);
    if (sorting == nullptr)
        return;
    const TPanelColumnsClass& set = *GetColumnsClass();
    TFileSortings sortings;
    for (const xml::Node* child = sorting->FirstChild(); child != nullptr; child = child->NextSibling())
    {
        const xml::Element* sort = child->AsElement();
        if (sort == nullptr || sort->Name() != "Sort")
            continue;
        int32_t column = 0;
        // The indexes refer to the set just named, so the name has to be read before this. A
        // faulty entry is logged and skipped, and the rest still count.
        if (!config.TryReadInteger(sort, "Column", column) || column < 0 || column >= set.GetCount())
        {
            foundation::LogDebug("Invalid entry in configuration: ", config.BuildNodePath(sort), ".");
            continue;
        }
        AddSorting(sortings, set.GetColumnFunctions(column),
                   static_cast<TSortDirection>(config.ReadInteger(sort, "Direction", 0)));
    }
    // Calls the TFileView version by name and so passes by this class's SetSorting. The header's
    // sort directions are not touched here; they follow with the next UpdateColumnsView.
    TFileView::SetSorting(sortings);
}

void TColumnsFileView::UpdateColor()
{
    TFileViewWithMainCtrl::UpdateColor();
    m_grid->SetGridLineColor(ThemePanelColors().GridLine);
}

void TColumnsFileView::UpdateInfoPanel()
{
    TFileViewWithMainCtrl::UpdateInfoPanel();
    // Passing true prevents a second round: the base class has just written the footer, so
    // ShowLongNameInStatus need not fall back to it.
    ShowLongNameInStatus(true);
}

// Puts the active file's full name in the footer, provided nothing is selected and the view is not
// flat. For an entry without a valid name the ordinary footer is wanted, and it is rebuilt only if
// the call did not come from UpdateInfoPanel.
void TColumnsFileView::ShowLongNameInStatus(bool fromFooter)
{
    const config::TMainSettings& settings = FileViewSettings();
    if (!settings.filesViewsColumnsViewLongInStatus || SelectedCount() != 0 || FlatView())
        return;
    const TDisplayFile* active = GetActiveDisplayFile();
    if (active == nullptr || active->FSFile() == nullptr)
        return;
    const std::unique_ptr<filesources::TFile> file = active->FSFile()->Clone();
    if (file->IsNameValid())
        FooterLabel().SetText(LongFileNameInStatus(*file, settings.miscellaneousDirBrackets,
                                                   settings.filesViewsFolderPrefix, settings.filesViewsFolderPostfix));
    else if (!fromFooter)
        TFileViewWithMainCtrl::UpdateInfoPanel();
}

int TColumnsFileView::GetActiveFileIndex() const
{
    // With one fixed row, grid row 4 is file 3. Without a grid the result is -1, which is no file.
    return m_grid ? m_grid->Row() - m_grid->FixedRows() : -1;
}

framework::Rect TColumnsFileView::GetFileRect(int index) const
{
    return m_grid->CellRect(0, index + m_grid->FixedRows());
}

std::pair<int, int> TColumnsFileView::GetVisibleFilesIndexes() const
{
    // First 0 and last -1 form an empty range, so a loop from first to last does not run at all.
    return m_grid != nullptr ? m_grid->GetVisibleFilesIndexes() : std::pair<int, int>{0, -1};
}

void TColumnsFileView::RedrawFileAt(int index)
{
    m_grid->InvalidateRow(index + m_grid->FixedRows());
}

void TColumnsFileView::SetActiveFileIndex(int index, bool scrollTo, int64_t lastTopRowIndex)
{
    const int row = index + m_grid->FixedRows();
    // The move itself does not scroll; that is left to the steps below. It is not guarded either,
    // so unless the caller has set the flag, the file becomes the active one in full.
    m_grid->MoveTo(m_grid->Col(), row, framework::CursorScroll::None, framework::CursorEvents::Raise);
    if (!scrollTo)
        return;
    // -1 means that no top row is to be restored. The old top row is set first and then corrected:
    // if the cursor's row lies outside the rows it shows, MakeCursorRowVisible scrolls on to it.
    if (lastTopRowIndex != -1)
        m_grid->SetTopRow(static_cast<int>(lastTopRowIndex));
    MakeCursorRowVisible();
}

void TColumnsFileView::FinishDrag()
{
    TFileViewWithMainCtrl::FinishDrag();
    m_grid->ResetMouseState();
}

int64_t TColumnsFileView::GetFileIndexFromCursor(int x, int y, bool& atFileList)
{
    const framework::GridCell cell = m_grid->MouseToCellStrict({x, y});
    // True for any point below the header, including the empty area under the last file, so it
    // does not promise that the returned index is a file.
    atFileList = y >= m_grid->GetHeaderHeight();
    return m_grid->CellToIndex(cell.col, cell.row);
}

void TColumnsFileView::AutoScrollTimerTick()
{
    if (!framework::DragManager::Instance().IsDragging() && !IsMouseSelecting())
        return;
    // A timer tick carries no mouse position, so it is asked from the system and converted from
    // screen to grid coordinates.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const framework::Point point = m_grid->ScreenToClient({cursor.x, cursor.y});
    m_grid->AutoScroll(point.x, point.y);
}

framework::Rect TColumnsFileView::GetIconRect(int64_t fileIndex)
{
    return ColumnsIconRect(m_grid->CellRect(0, static_cast<int>(fileIndex) + m_grid->FixedRows()),
                           FileViewSettings().iconsSize);
}

void TColumnsFileView::ShowRenameFileEdit(std::unique_ptr<filesources::TFile>& file)
{
    // A set without a name column offers no renaming in place.
    if (m_nameColumn < 0 || !file || file->GetName().empty())
        return;
    // The font is set just before the editor appears. One that is already open is left alone, so
    // that a rename in progress is not disturbed.
    if (framework::EditButton* editor = RenameEditor(); editor && !editor->Visible())
    {
        const TPanelColumnsClass& set = *GetColumnsClass();
        editor->SetFont(framework::Font(set.GetColumnFontName(m_nameColumn), set.GetColumnFontSize(m_nameColumn),
                                        static_cast<unsigned>(set.GetColumnFontStyle(m_nameColumn))));
        PlaceRenameEditor(*editor);
    }
    TFileViewWithMainCtrl::ShowRenameFileEdit(file);
}

void TColumnsFileView::UpdateRenameFileEditPosition()
{
    // The base class may place the editor by its own rule, so this view's placement has to come
    // after it.
    TFileViewWithMainCtrl::UpdateRenameFileEditPosition();
    if (framework::EditButton* editor = RenameEditor(); editor && editor->Visible())
        PlaceRenameEditor(*editor);
}

framework::EditButton* TColumnsFileView::RenameEditor() const
{
    // The view with the main control lays its editor into the grid; no other child of the grid is one.
    for (framework::Control* child : m_grid->Controls())
        if (auto* editor = dynamic_cast<framework::EditButton*>(child))
            return editor;
    return nullptr;
}

void TColumnsFileView::PlaceRenameEditor(framework::EditButton& editor)
{
    if (m_nameColumn < 0 || m_nameColumn >= m_grid->ColCount())
        return;
    const config::TMainSettings& settings = FileViewSettings();
    TRenameEditPlacement placement;
    placement.nameCell = m_grid->CellRect(m_nameColumn, m_grid->Row());
    placement.nameInFirstColumn = m_nameColumn == 0;
    placement.iconsShown = settings.iconsShowMode > 0;
    placement.iconSize = settings.iconsSize;
    // An extension column directly right of the name lends its width to the editor. With the name
    // in column 0 and a 60 pixel extension in column 1, extWidth is 60; with another column
    // between them it keeps its default.
    if (m_extColumn == m_nameColumn + 1 && m_extColumn < m_grid->ColCount())
        placement.extWidth = m_grid->ColWidth(m_extColumn);
    placement.showButton = settings.miscellaneousInplaceRenameButton;
    // The editor's OK button is square, as high as the editor.
    placement.buttonWidth = placement.nameCell.Height() + 4;
    placement.gridClientWidth = m_grid->ClientWidth();
    const framework::Rect bounds = RenameEditBounds(placement);
    editor.SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
}

// What the grid asks.

bool TColumnsFileView::IsGridFileHidden(const TDisplayFile& file) const
{
    const filesources::IFileSourceRef source = GetFileSource();
    return source && file.FSFile() && source->IsHiddenFile(*file.FSFile());
}

bool TColumnsFileView::GridFileSourceDirectAccess() const
{
    const filesources::IFileSourceRef source = GetFileSource();
    return source && source->GetProperties().Contains(filesources::fspDirectAccess);
}

void TColumnsFileView::StartGridAutoScrollTimer()
{
    AutoScrollTimer().SetEnabled(true);
}

void TColumnsFileView::StopGridAutoScrollTimer()
{
    AutoScrollTimer().SetEnabled(false);
}

void TColumnsFileView::StopGridContextMenuTimer()
{
    ContextMenuTimer().SetEnabled(false);
}

void TColumnsFileView::ShowGridContextMenu(framework::Point screenPoint, bool background)
{
    OpenContextMenu(screenPoint, background);
}

void TColumnsFileView::OpenGridDirInNewTab()
{
    if (FileViewServices().openDirInNewTab)
        FileViewServices().openDirInNewTab();
}

void TColumnsFileView::HandleGridKeyWhileLoading(std::uint16_t& key, unsigned shift)
{
    DoHandleKeyDownWhenLoading(key, shift);
}

bool TColumnsFileView::GridRangeSelecting() const
{
    // The cast is there because RangeSelection() is not const; the value is merely read.
    return const_cast<TColumnsFileView*>(this)->RangeSelection().selecting;
}

void TColumnsFileView::SetGridRangeSelecting(bool selecting)
{
    RangeSelection().selecting = selecting;
}

bool TColumnsFileView::HandleGridSystemChar(const std::string& character)
{
    // MainControlKeyPress empties the string when it uses the character, so it works on a copy,
    // and an empty copy means the key was handled.
    std::string typed = character;
    MainControlKeyPress(typed);
    return typed.empty();
}

// File details.

std::optional<std::vector<std::string>> TColumnsFileView::FileDetailsLines()
{
    // No value means an empty list, and the commands then do nothing. An empty vector is a
    // different result: there are files, but none gave a line, for instance when the cursor is on
    // the parent entry and nothing is selected.
    if (Files().Count() == 0)
        return std::nullopt;
    std::vector<std::string> lines;
    const auto addLine = [&](TDisplayFile& file)
    {
        if (!file.FSFile() || IsParent(file))
            return;
        // Files whose properties have not been retrieved yet have no strings, so they are made on
        // demand here.
        if (file.DisplayStrings.empty())
            MakeColumnsStrings(file);
        if (std::optional<std::string> line = FileDetailsLine(file.DisplayStrings))
            lines.push_back(std::move(*line));
    };
    for (TDisplayFile* file : Files().List())
        if (file->Selected)
            addLine(*file);
    // The active file stands in when the selection gave no lines.
    if (lines.empty())
        if (TDisplayFile* active = GetActiveDisplayFile())
            addLine(*active);
    return lines;
}

void TColumnsFileView::cm_CopyFileDetailsToClip(const TCommandParams&)
{
    const std::optional<std::vector<std::string>> lines = FileDetailsLines();
    if (!lines)
        return;
    foundation::ClearClipboard();
    foundation::PutTextOnClipboard(JoinFileDetailsLines(*lines));
}

void TColumnsFileView::cm_SaveFileDetailsToFile(const TCommandParams& params)
{
    const std::optional<std::vector<std::string>> lines = FileDetailsLines();
    if (!lines)
        return;
    std::string target;
    if (!params.empty())
        target = params.front();
    else
    {
        // The shared save dialog asks before it lets an existing file be chosen.
        TFileDialogParams dialog{".txt", "*.txt|*.txt", ""};
        // A missing dialog service is treated like a cancelled dialog: nothing is written.
        if (!FileViewServices().showSaveDialog || !FileViewServices().showSaveDialog(dialog))
            return;
        target = dialog.fileName;
    }
    if (target.empty())
        return;
    foundation::TStringListEx text;
    for (const std::string& line : *lines)
        text.Add(line);
    text.SaveToFile(target);
}

TColumnsFileView& CreateColumnsFileView(framework::Control& parent, const IFileSourceRef& fileSource,
                                        std::string_view path, TFileViewFlags flags)
{
    return TFileView::CreateNew<TColumnsFileView>(parent, fileSource, path, flags);
}

TColumnsFileView& CreateColumnsFileView(framework::Control& parent, const TFileView& fileView,
                                        const std::string& columnSetName, TFileViewFlags flags)
{
    // The source may be a view of another kind. The set name goes through the constructor, which
    // takes it over only if the list knows it.
    return TFileView::CreateClone<TColumnsFileView>(parent, fileView, flags, std::optional<std::string>(columnSetName));
}

} // namespace fileviews
