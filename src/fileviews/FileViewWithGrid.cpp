/*
 * Runs a file view whose files lie in the cells of a grid, with a sorting header above and a
 * footer for the cursor file. Files are known by their index in the list, and the grid converts
 * between index and cell, so the same code serves whatever layout the grid class uses. A cursor
 * move with events goes from the grid to GridCellSelected, which reports the active file and
 * refreshes the footer. Moves without events leave the remembered file name alone, and
 * DisplayFileListChanged relies on that to put the cursor back after the list changes.
 */
#include "fileviews/FileViewWithGrid.h"

#include "config/ColorThemes.h"
#include "filesources/FileFunctions.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/Keyboard.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "platform/framework/Form.h"
#include "platform/framework/Handles.h"

#include <algorithm>
#include <iterator>

namespace fileviews
{

namespace
{

constexpr uint16_t kKeyInsert = 0x2D;
constexpr uint16_t kKeySpace = 0x20;
// The shift bits that make Space something other than the plain selection key; other bits in the
// mask are ignored.
constexpr unsigned kKeyModifiers =
    foundation::ssShift | foundation::ssAlt | foundation::ssCtrl | foundation::ssMeta | foundation::ssAltGr;

// The footer's details of the cursor file, joined by two spaces.
constexpr const char* kDetailFunctions[] = {"RV().GETFILEEXT{}", "RV().GETFILESIZE{}", "RV().GETFILETIME{}",
                                            "RV().GETFILEATTR{}"};

bool IsDirectoryOrLink(const filesources::TFile& file)
{
    return file.IsDirectory() || file.IsLinkToDirectory();
}

} // namespace

TFileViewWithGrid::TFileViewWithGrid(TFileViewFlags flags, TGridClass gridClass)
    : TFileViewWithMainCtrl(flags)
{
    // The grid comes first because everything below uses it. The factory gets a view still under
    // construction, so a virtual call back into it reaches this class's overrides at most, not
    // those of a derived class.
    m_grid = &gridClass(*this);
    SetMainControl(m_grid);
    m_fixedHeader = &Add<TFileViewFixedHeader>(*this);
    // Below the address bar: top-aligned controls stack in the order of their places.
    m_fixedHeader->SetTop(Header().Top() + Header().Height());
    m_detailLabel = &FooterPanel().Add<TFooterLabel>();
    m_detailLabel->SetAlign(framework::Align::Right);
    m_detailLabel->SetAlignment(framework::Alignment::Right);
    // The label shows file extensions, in which an "&" has to appear as itself and not as an
    // accelerator mark.
    m_detailLabel->SetShowAccelChar(false);
    m_detailLabel->SetFont(FooterLabel().GetFont());
    m_grid->onSelection = [this](framework::DrawGrid&, int col, int row) { GridCellSelected(col, row); };
    NeededProperties() = {filesources::fpName, filesources::fpSize, filesources::fpAttributes,
                          filesources::fpModificationTime, filesources::fpLink};
    m_grid->UpdateView();
}

void TFileViewWithGrid::AfterClone(const TFileView& source)
{
    // A source that isn't a grid view may have made its display strings for another layout, so
    // they are rebuilt as the single name shown here. Strings from another grid view are kept.
    if (dynamic_cast<const TFileViewWithGrid*>(&source) == nullptr && AllFiles() != nullptr)
        for (TDisplayFile* file : AllFiles()->List())
            MakeDisplayString(*file);
    m_fixedHeader->UpdateSorting(Sortings());
}

void TFileViewWithGrid::CloneTo(TFileView* fileView) const
{
    TFileViewWithMainCtrl::CloneTo(fileView);
    // The base call can be given any kind of view, but only a grid view has this header to bring
    // into step.
    if (auto* grid = dynamic_cast<TFileViewWithGrid*>(fileView); grid != nullptr && grid != this)
        grid->m_fixedHeader->UpdateSorting(Sortings());
}

void TFileViewWithGrid::LoadConfiguration(foundation::TXmlConfig& config, xml::Element* node)
{
    TFileViewWithMainCtrl::LoadConfiguration(config, node);
    m_fixedHeader->UpdateSorting(Sortings());
}

void TFileViewWithGrid::SetSorting(const TFileSortings& sortings)
{
    TFileViewWithMainCtrl::SetSorting(sortings);
    m_fixedHeader->UpdateSorting(Sortings());
}

void TFileViewWithGrid::MakeDisplayString(TDisplayFile& file) const
{
    const IFileSourceRef source = GetFileSource();
    if (file.FSFile() == nullptr || !source)
        return;
    // Replaces the whole list with one string, the name. Without a file or a source the earlier
    // strings stay.
    file.DisplayStrings = {filesources::FormatFileFunction("RV().GETFILENAME{}", *file.FSFile(), *source, false)};
}

void TFileViewWithGrid::MoveCursorToFirstCell()
{
    // The ordered view's guard is its own; moving without events keeps the remembered file as the
    // guard would, and the list that follows puts the cursor back on it with events.
    const framework::GridCell cell = m_grid->IndexToCell(0);
    // An empty list has no cell for index 0, so only the scroll position goes back to the start.
    if (cell.IsValid())
        m_grid->MoveTo(cell.col, cell.row, framework::CursorScroll::Full, framework::CursorEvents::Suppress);
    else
        m_grid->ScrollToCell(0, 0);
}

bool TFileViewWithGrid::AddFileSource(const IFileSourceRef& fileSource, std::string_view path)
{
    if (!TFileViewWithMainCtrl::AddFileSource(fileSource, path))
        return false;
    // While the list is still loading the cursor is left alone; AfterMakeFileList moves it.
    if (!IsLoadingFileList())
        MoveCursorToFirstCell();
    return true;
}

void TFileViewWithGrid::AfterMakeFileList()
{
    TFileViewWithMainCtrl::AfterMakeFileList();
    MoveCursorToFirstCell();
    m_grid->CalculateColRowCount();
    m_grid->CalculateColumnWidth();
}

void TFileViewWithGrid::AfterChangePath()
{
    TFileViewWithMainCtrl::AfterChangePath();
    if (!IsLoadingFileList())
        MoveCursorToFirstCell();
}

void TFileViewWithGrid::DisplayFileListChanged()
{
    // Has to be read before the grid is recalculated. It decides below whether the view scrolls to
    // the cursor file: someone who had scrolled away from it isn't pulled back by an update.
    const bool scrollTo = IsActiveFileVisible();
    m_grid->BeginUpdate();
    try
    {
        // The cursor stands on a cell without a file. If 10 files shrink to 4, it goes to index 3,
        // without events, so that the name used further down to find the right file isn't
        // overwritten.
        if (Files().Count() > 0 && m_grid->CellToIndex(m_grid->Col(), m_grid->Row()) < 0)
        {
            // The list shrank below the cursor.
            const framework::GridCell last = m_grid->IndexToCell(Files().Count() - 1);
            if (last.IsValid())
                m_grid->MoveTo(last.col, last.row, framework::CursorScroll::None, framework::CursorEvents::Suppress);
        }
        m_grid->CalculateColRowCount();
        m_grid->CalculateColumnWidth();
        // Pointer-to-index lookup for IndexOfDisplayFile. It is rebuilt before SetActiveFileByName
        // and the notifications below run, so they find the places of the new list.
        m_positions.clear();
        m_positions.reserve(static_cast<size_t>(Files().Count()));
        for (int i = 0; i < Files().Count(); ++i)
            m_positions.emplace(Files()[i], i);
    }
    catch (...)
    {
        // BeginUpdate needs its EndUpdate on the failing path as well, or the grid would stay in
        // its update state.
        m_grid->EndUpdate();
        throw;
    }
    m_grid->EndUpdate();
    if (!RequestedActiveFileName().empty())
    {
        const std::string requested = RequestedActiveFileName();
        // A request counts once. It is cleared before it is carried out, so the next change of the
        // list falls back to the last active name.
        SetRequestedActiveFileName({});
        SetActiveFileByName(requested, scrollTo, -1);
    }
    else
        SetActiveFileByName(LastActiveFileName(), scrollTo, -1);
    Notify(vnVisiblePropertiesChanged);
    TFileViewWithMainCtrl::DisplayFileListChanged();
}

int TFileViewWithGrid::IndexOfDisplayFile(const TDisplayFile* file) const
{
    // A remembered place is believed only if it is still inside the list and holds this very file;
    // otherwise the list is searched from the start. Only pointers are compared, and a file that
    // isn't in the list gives -1.
    const auto found = m_positions.find(file);
    if (found != m_positions.end() && found->second < Files().Count() && Files()[found->second] == file)
        return found->second;
    // Live updates move files without rebuilding the list of places.
    const auto& list = Files().List();
    const auto it = std::find(list.begin(), list.end(), file);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TFileViewWithGrid::RedrawFile(TDisplayFile* file)
{
    // The index may be -1; RedrawFileAt then repaints only if the grid names a valid cell for it.
    RedrawFileAt(IndexOfDisplayFile(file));
}

void TFileViewWithGrid::RedrawFileAt(int index)
{
    const framework::GridCell cell = m_grid->IndexToCell(index);
    if (cell.IsValid())
        m_grid->InvalidateCell(cell.col, cell.row);
}

void TFileViewWithGrid::Redraw()
{
    m_grid->Invalidate();
}

void TFileViewWithGrid::DoFileUpdated(TDisplayFile* file, const filesources::TFilePropertiesTypes& changed)
{
    // The text is renewed before the base call, so whatever that call sets off already finds the
    // new string.
    if (file != nullptr)
        MakeDisplayString(*file);
    TFileViewWithMainCtrl::DoFileUpdated(file, changed);
}

void TFileViewWithGrid::DoPropertiesRetrieved(TDisplayFile* file, const filesources::TFilePropertiesTypes& types)
{
    if (file != nullptr)
        MakeDisplayString(*file);
    TFileViewWithMainCtrl::DoPropertiesRetrieved(file, types);
}

void TFileViewWithGrid::UpdateView()
{
    TFileViewWithMainCtrl::UpdateView();
    const config::TMainSettings& settings = FileViewSettings();
    // The grid's focus rectangle serves as the border cursor, so it is off when the frame cursor
    // is chosen, even if the border setting is on.
    m_grid->SetFocusRectVisible(settings.colorsUseCursorBorder && !settings.colorsUseFrameCursor);
    m_grid->SetFocusColor(CurrentFilePanelColors().CursorBorderColor);
    m_grid->UpdateView();
    m_detailLabel->SetFont(FooterLabel().GetFont());
    m_fixedHeader->SetVisible(settings.layoutTabHeader);
    if (settings.layoutTabHeader)
    {
        m_fixedHeader->UpdateSorting(Sortings());
        framework::WindowDc screen(nullptr);
        framework::Canvas canvas(screen.Get(), m_fixedHeader->Dpi());
        canvas.SetFont(m_fixedHeader->GetFont());
        // Room for the taller of text and icon plus 2 pixels, and 2 more unless the interface is
        // flat: text of 15 and icons of 16 give 18 when flat, otherwise 20.
        int height = std::max(canvas.TextHeight("Wg"), static_cast<int>(settings.iconsSize)) + 2;
        if (!settings.layoutInterfaceFlat)
            height += 2;
        m_fixedHeader->SetHeight(height);
    }
    Notify(vnVisiblePropertiesChanged);
}

void TFileViewWithGrid::OnSize()
{
    TFileViewWithMainCtrl::OnSize();
    const int count = m_fixedHeader->SectionCount();
    // Equal shares in whole pixels: a width of 800 over 3 sections gives 266 each and leaves 2
    // over.
    if (count > 0)
        for (int i = 0; i < count; ++i)
            m_fixedHeader->SetSectionWidth(i, Width() / count);
    // The name in the footer was fitted to the old width and has to be fitted again.
    UpdateFooterDetails();
    Notify(vnVisiblePropertiesChanged);
}

void TFileViewWithGrid::UpdateInfoPanel()
{
    TFileViewWithMainCtrl::UpdateInfoPanel();
    // Runs after the base call so that the fitted name is the last text written to the shared
    // footer label.
    UpdateFooterDetails();
}

// Fills the right label with the cursor file's details and, outside a flat view, the footer label
// with its name. With a selection, an empty or loading list, or no usable file or source, it
// empties only the right label and leaves the other text as it stands.
void TFileViewWithGrid::UpdateFooterDetails()
{
    const TDisplayFile* active = GetActiveDisplayFile();
    const IFileSourceRef source = GetFileSource();
    // While a list loads the footer says so; the files still shown are the old list's.
    if (Files().Count() == 0 || HasSelectedFiles() || active == nullptr || active->FSFile() == nullptr || !source ||
        IsLoadingFileList())
    {
        m_detailLabel->SetText({});
        return;
    }
    // The functions get a copy, so whatever formatting does to the file object doesn't reach the
    // one in the list.
    const std::unique_ptr<filesources::TFile> file = active->FSFile()->Clone();
    std::string details;
    for (size_t i = 0; i < std::size(kDetailFunctions); ++i)
    {
        // The gap is added even when a function returns nothing, so the four texts are always
        // parted by three gaps.
        if (i > 0)
            details += "  ";
        details += filesources::FormatFileFunction(kDetailFunctions[i], *file, *source, false);
    }
    m_detailLabel->SetText(details);
    // In a flat view the name is left to ShowActiveFileInfo, which writes the file's path and name
    // into the same label.
    if (FlatView())
        return;
    TFooterLabel& label = FooterLabel();
    // The extension is left out because it is the first of the details on the right.
    const std::string name = filesources::FormatFileFunction("RV().GETFILENAMENOEXT{}", *file, *source, false);
    label.SetText(FitFileName(
        name, label.ClientWidth(),
        [&label](std::string_view text) {
            return text.empty() ? 0
                                : label.MeasureText(text, framework::TextSingleLine | framework::TextNoPrefix).width;
        },
        IsDirectoryOrLink(*file), FileViewSettings().miscellaneousDirBrackets,
        FileViewSettings().filesViewsFolderPostfix));
}

void TFileViewWithGrid::ShowActiveFileInfo()
{
    const TDisplayFile* active = GetActiveDisplayFile();
    if (active == nullptr || active->FSFile() == nullptr)
        return;
    const filesources::TFile& file = *active->FSFile();
    TFooterLabel& label = FooterLabel();
    label.SetText(foundation::ShortenPathToWidth(
        foundation::StripBasePath(GetCurrentPath(), file.GetPath()) + file.GetNameNoExt(),
        [&label](std::string_view text) {
            // Empty text has no width and is answered without measuring.
            return text.empty() ? 0
                                : label.MeasureText(text, framework::TextSingleLine | framework::TextNoPrefix).width;
        },
        label.Width()));
}

// Reached through the grid's selection event, and directly from SetActiveFileIndex when the cursor
// is already on the wanted cell.
void TFileViewWithGrid::GridCellSelected(int col, int row)
{
    DoActiveFileIndexChanged(m_grid->CellToIndex(col, row), m_grid->TopRow());
    UpdateFooterDetails();
}

int TFileViewWithGrid::GetActiveFileIndex() const
{
    return m_grid->CellToIndex(m_grid->Col(), m_grid->Row());
}

framework::Rect TFileViewWithGrid::GetFileRect(int index) const
{
    const framework::GridCell cell = m_grid->IndexToCell(index);
    return cell.IsValid() ? m_grid->CellRect(cell.col, cell.row) : framework::Rect{};
}

void TFileViewWithGrid::SetActiveFileIndex(int index, bool scrollTo, int64_t)
{
    const framework::GridCell cell = m_grid->IndexToCell(index);
    if (!cell.IsValid())
        return;
    // Without scrolling the move is silent as well: no event is raised and GridCellSelected
    // doesn't run.
    if (!scrollTo)
    {
        m_grid->MoveTo(cell.col, cell.row, framework::CursorScroll::None, framework::CursorEvents::Suppress);
        return;
    }
    // Compared before MoveTo, which changes the grid's column and row.
    const bool moves = cell.col != m_grid->Col() || cell.row != m_grid->Row();
    m_grid->MoveTo(cell.col, cell.row, framework::CursorScroll::Full, framework::CursorEvents::Raise);
    // The grid reports only a move; the cursor change is reported when it stayed on its cell too.
    if (!moves)
        GridCellSelected(cell.col, cell.row);
}

// The point counts as inside the file list in every case; a place without a cell is told apart
// only by the result -1.
int64_t TFileViewWithGrid::GetFileIndexFromCursor(int x, int y, bool& atFileList)
{
    atFileList = true;
    const framework::GridCell cell = m_grid->MouseToCell({x, y});
    return cell.IsValid() ? m_grid->CellToIndex(cell.col, cell.row) : -1;
}

void TFileViewWithGrid::FinishDrag()
{
    TFileViewWithMainCtrl::FinishDrag();
    m_grid->ReturnToNormalState();
}

void TFileViewWithGrid::MoveCursorToNextCell()
{
    // Without an active file the index is negative, so -1 leads to the first file. When the next
    // index has no cell, as after the last file, the cursor stays.
    const int next = GetActiveFileIndex() + 1;
    if (m_grid->IndexToCell(next).IsValid())
        SetActiveFileIndex(next, true, -1);
}

// Handles Insert and plain Space here and sets the key to 0 to mark it as used. The base call
// still runs in every case and then sees 0 instead of the key.
void TFileViewWithGrid::HandleKeyDown(uint16_t& key, unsigned shift)
{
    if (key == kKeyInsert)
    {
        if (!IsEmpty())
        {
            if (IsActiveItemValid())
                InvertFileSelection(GetActiveDisplayFile());
            // The step stands outside the validity test, so repeated Insert also gets past an item
            // that can't be selected.
            MoveCursorToNextCell();
        }
        key = 0;
    }
    else if (key == kKeySpace && (shift & kKeyModifiers) == 0)
    {
        if (IsActiveItemValid())
        {
            TDisplayFile* file = GetActiveDisplayFile();
            // Selected still holds the state before the inversion below. The space of a directory
            // is thus calculated when it is about to be selected, not when its selection is taken
            // away.
            if (IsDirectoryOrLink(*file->FSFile()) && !file->Selected)
                CalculateSpace(file);
            InvertFileSelection(file);
            if (FileViewSettings().miscellaneousSpaceMovesDown)
                MoveCursorToNextCell();
        }
        // Space is used up even when there is no valid item to select.
        key = 0;
    }
    TFileViewWithMainCtrl::HandleKeyDown(key, shift);
}

bool TFileViewWithGrid::SystemCharacterTyped(std::string& character)
{
    // Returning false tells the caller that the character wasn't used; this happens during loading
    // and when no typing action is set for Alt.
    if (IsLoadingFileList() || FileViewSettings().keyTypingActions[config::ktmAlt] == 0)
        return false;
    framework::Form* form = ParentForm();
    // A form with key preview gets the character before the main control, and if it takes it the
    // view does nothing more.
    if (form != nullptr && form->KeyPreview() && form->DoKeyPress(character))
        return true;
    MainControlKeyPress(character);
    // The handler reports use by emptying the string, so an empty one means the character was
    // taken.
    return character.empty();
}

bool TFileViewWithGrid::IsRightButtonSelectionMode()
{
    const config::TMainSettings& settings = FileViewSettings();
    return settings.mouseSelectionEnabled && settings.mouseSelectionButton == 1;
}

} // namespace fileviews
