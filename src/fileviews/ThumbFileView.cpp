/*
 * Shows files as a grid of thumbnails and makes pictures for those in view. The view owns the
 * bitmap list, and a file's Tag is its index there, negative while it has no picture.
 * EnsureDisplayProperties finds visible files without one and either makes the pictures at once or
 * gives clones to a retriever on the worker thread, whose results come back through
 * ThumbnailRetrieved. The flag dfThumbnailRequested keeps a file from being asked for twice
 * meanwhile. When the file list is made anew, pictures are found again by path and signature; the
 * list, the Tags and the kept entries therefore have to change together.
 */
#include "fileviews/ThumbFileView.h"

#include "config/ColorThemes.h"
#include "fileviews/ColumnsGrid.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/RenameEditor.h"
#include "foundation/ColorUtils.h"
#include "foundation/ControlUtils.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Handles.h"

#include <windows.h>

#include <algorithm>

namespace fileviews
{

namespace
{

// A file entry without a valid name stands for the parent folder. It gets no thumbnail and is
// drawn with its icon.
bool IsParent(const TDisplayFile& file)
{
    return file.FSFile() != nullptr && !file.FSFile()->IsNameValid();
}

// Keys that give no value here, such as Up and the page keys, stay with the base grid.
std::optional<ThumbKey> ThumbKeyOf(std::uint16_t key)
{
    switch (key)
    {
    case VK_END:
        return ThumbKey::End;
    case VK_HOME:
        return ThumbKey::Home;
    case VK_LEFT:
        return ThumbKey::Left;
    case VK_RIGHT:
        return ThumbKey::Right;
    case VK_DOWN:
        return ThumbKey::Down;
    default:
        return std::nullopt;
    }
}

} // namespace

// The grid.

TThumbDrawGrid::TThumbDrawGrid(TFileViewWithGrid& view)
    : TFileViewGrid(view)
    , m_thumbSize(SettingThumbSize())
{
    SetOption(framework::GridDontScrollPartCell, true);
    // One column until the first layout, so that cells and indexes agree from the start.
    SetColCount(1);
    SetRowCount(0);
}

// The configured size scaled by the density of this control, so the result can change without a
// change of the settings.
framework::Size TThumbDrawGrid::SettingThumbSize() const
{
    const config::TMainSettings& settings = FileViewSettings();
    return ThumbnailSizeOf(settings.thumbnailsWidth, settings.thumbnailsHeight, ThumbnailDensityScale(*this));
}

// Measured with the main font on first use and kept; zero means not measured yet, which is what
// UpdateView sets. The cast lets this const method fill the cache.
int TThumbDrawGrid::TextHeight() const
{
    if (m_textHeight <= 0)
    {
        framework::WindowDc screen(nullptr);
        framework::Canvas canvas(screen.Get(), Dpi());
        framework::Font font;
        config::ApplyFontOptions(FileViewSettings().fonts[config::rvfMain], font);
        canvas.SetFont(font);
        const_cast<TThumbDrawGrid*>(this)->m_textHeight = canvas.TextHeight("Wg");
    }
    return m_textHeight;
}

void TThumbDrawGrid::UpdateView()
{
    const config::TMainSettings& settings = FileViewSettings();
    SetFlat(true);
    // The font may have changed with the settings, so the kept height has to go before the row
    // height is worked out from it.
    m_textHeight = 0;
    const framework::Size wanted = SettingThumbSize();
    SetDefaultRowHeight(
        ThumbRowHeight(TextHeight(), wanted.height, settings.colorsUseFrameCursor, settings.colorsGBorderFrameWidth));
    const bool sizeChanged = wanted != m_thumbSize;
    // CalculateColumnWidth reads the member, so the new size must be stored first.
    m_thumbSize = wanted;
    CalculateColumnWidth();
    // The pictures were made for the old size. Dropping them with a notification makes the visible
    // files ask again.
    if (sizeChanged && thumbView != nullptr)
        thumbView->DropThumbnails(true);
}

void TThumbDrawGrid::CalculateColumnWidth()
{
    const config::TMainSettings& settings = FileViewSettings();
    SetDefaultColWidth(
        ThumbColumnWidth(m_thumbSize.width, settings.colorsUseFrameCursor, settings.colorsGBorderFrameWidth));
}

void TThumbDrawGrid::CalculateColRowCount()
{
    // Setting the counts resizes the grid, which asks again.
    if (m_updateColRowCount > 0)
        return;
    // Both this count and the update lock are undone on every way out, by exception too; a count
    // left above zero would turn every later layout into a no-op.
    ++m_updateColRowCount;
    BeginUpdate();
    try
    {
        const int files = View().Files().Count();
        const std::optional<TThumbGridLayout> layout =
            ThumbColRowCount(ClientWidth(), HasBorder() ? 2 : 0, DefaultColWidth(), files, ColCount());
        if (layout)
        {
            // The index is taken under the old column count, because the same cell belongs to
            // another file once the count changes. Below it is turned back into a cell, which
            // keeps the cursor on its file.
            const int index = CellToIndex(Col(), Row());
            SetColCount(layout->colCount);
            SetRowCount(layout->rowCount);
            if (layout->colWidth > 0)
                for (int col = 0; col < layout->colCount; ++col)
                    SetColWidth(col, layout->colWidth);
            const framework::GridCell cell = IndexToCell(index);
            // The cursor's cell changes but its file does not, so the move is made without events
            // and without scrolling.
            if (cell.IsValid())
                MoveTo(cell.col, cell.row, framework::CursorScroll::None, framework::CursorEvents::Suppress);
        }
    }
    catch (...)
    {
        EndUpdate();
        --m_updateColRowCount;
        throw;
    }
    EndUpdate();
    --m_updateColRowCount;
}

int TThumbDrawGrid::CellToIndex(int col, int row) const
{
    return ThumbCellToIndex(col, row, ColCount(), RowCount(), View().Files().Count());
}

framework::GridCell TThumbDrawGrid::IndexToCell(int index) const
{
    const auto [col, row] = ThumbIndexToCell(index, ColCount(), View().Files().Count());
    return {col, row};
}

// A strip 23 pixels high just above the line of the name: with a bottom of 200 and a text height
// of 16 it runs from 160 to 183.
framework::Rect TThumbDrawGrid::AdjustCellRect(const framework::Rect& rect) const
{
    const int textHeight = TextHeight();
    return {rect.left, rect.bottom - textHeight - 24, rect.right, rect.bottom - textHeight - 1};
}

void TThumbDrawGrid::Paint(framework::Canvas& canvas)
{
    if (const TColumnsGridIcons& icons = ColumnsGridIcons(); icons.beginPaint)
        icons.beginPaint();
    TFileViewGrid::Paint(canvas);
}

void TThumbDrawGrid::DrawCell(framework::Canvas& canvas, int col, int row, const framework::Rect& rect, unsigned state)
{
    TFileViewWithGrid& view = View();
    const config::TMainSettings& settings = FileViewSettings();
    const int index = CellToIndex(col, row);
    // The last row may have more cells than there are files left; such cells get only the
    // background.
    if (index < 0 || view.Files().Count() == 0)
    {
        FillCell(canvas, rect, view.AdjustColor(CurrentFilePanelColors().BackColor));
        return;
    }
    TDisplayFile& file = *view.Files()[index];
    if (file.DisplayStrings.empty())
        view.MakeDisplayString(file);
    PrepareColors(canvas, file, col, row, rect, state);

    framework::Rect area = rect;
    // Keeps the content clear of the frame cursor: a frame 3 pixels wide moves each side in by 2.
    if (settings.colorsUseFrameCursor)
    {
        const int inset = settings.colorsGBorderFrameWidth - 1;
        area = {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    }
    const int textHeight = canvas.TextHeight("Wg");
    const int pictureBottom = area.bottom - textHeight;
    const int iconSize = settings.iconsSize;
    framework::Bitmap* picture = nullptr;
    // A file without a picture has a negative Tag, and a slot may have been emptied since; either
    // way the icon is drawn instead.
    if (!IsParent(file) && thumbView != nullptr)
        picture = thumbView->BitmapList().Get(static_cast<int32_t>(file.Tag));
    if (picture != nullptr && !picture->IsEmpty())
    {
        // The canvas draws in device pixels, as the thumbnails are made.
        const TThumbRect place = ThumbPicturePlacement(picture->Width(), picture->Height(), 1.0, area.left, area.top,
                                                       area.right, pictureBottom, iconSize);
        canvas.StretchDraw({place.left, place.top, place.right, place.bottom}, *picture);
    }
    else if (const TColumnsGridIcons& icons = ColumnsGridIcons(); icons.drawFileIcon)
    {
        const TThumbRect place = ThumbIconPlacement(area.left, area.top, area.right, pictureBottom, iconSize);
        icons.drawFileIcon(file, canvas, place.left, place.top, iconSize, false);
    }
    if (const TColumnsGridIcons& icons = ColumnsGridIcons(); icons.drawOverlay)
    {
        const IFileSourceRef source = view.GetFileSource();
        const bool directAccess = source && source->GetProperties().Contains(filesources::fspDirectAccess);
        icons.drawOverlay(file, directAccess, canvas, area.left + 2, pictureBottom - iconSize - 2);
    }
    // The four pixels are the margin of two on each side of the name.
    const std::string name = FitFileName(file.DisplayStrings.empty() ? std::string() : file.DisplayStrings.front(),
                                         canvas, *file.FSFile(), area.right - area.left - 4);
    // With a clear brush the name is drawn without a background and the rectangle below as an
    // outline only, which leaves the picture visible. The solid brush is put back before the
    // cursor is drawn.
    canvas.SetBrushStyle(framework::BrushStyle::Clear);
    canvas.TextOut(area.left + 2, pictureBottom - 1, name);
    const framework::Color back = foundation::ColorToRgbValue(CurrentFilePanelColors().BackColor);
    // The outline takes the inverse of the panel's background, for instance black on white, to
    // stand out from it.
    const framework::Color inverse =
        framework::Rgb(255 - framework::RedOf(back), 255 - framework::GreenOf(back), 255 - framework::BlueOf(back));
    canvas.SetPen(inverse, 1);
    canvas.Rectangle({area.left + 1, area.top + 1, area.right - 1, area.bottom - canvas.TextHeight("Pp") - 1});
    canvas.SetBrushStyle(framework::BrushStyle::Solid);
    // The cursor goes round the whole cell, not the reduced area used for the content.
    DrawFrameCursor(canvas, index, rect, state);
}

bool TThumbDrawGrid::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // The view sets the back pointer at the end of its constructor and clears it in its
    // destructor, so the grid has to work without one at both ends of its life.
    if (thumbView == nullptr)
        return TFileViewGrid::OnKeyDown(key, shift);
    TThumbFileView& view = *thumbView;
    // While the list is loading, the view deals with each key itself and the grid reports it as
    // taken.
    if (view.IsLoadingFileList())
    {
        view.DoHandleKeyDownWhenLoading(key, shift);
        return true;
    }
    const bool shiftHeld = (shift & framework::ShiftShift) != 0;
    // `key` is set to zero once a move is made, but the range selection at the end still needs to
    // know which key it was.
    const std::uint16_t pressed = key;
    // The span from VK_PRIOR to VK_HOME covers Page Up, Page Down, End and Home. Left and Right
    // are left out, as they mark single files instead.
    view.RangeSelection().selecting =
        shiftHeld && ((key >= VK_PRIOR && key <= VK_HOME) || key == VK_UP || key == VK_DOWN);
    // Shift with Left or Right inverts the file the cursor is leaving, so this has to happen
    // before the move.
    if (shiftHeld && (key == VK_LEFT || key == VK_RIGHT))
        view.InvertActiveFile();
    bool taken = false;
    // The move is worked out on file indexes rather than cells. Where there is no target, the key
    // goes on to the base grid unchanged.
    if (const std::optional<ThumbKey> thumbKey = ThumbKeyOf(key))
        if (const std::optional<int> to =
                ThumbKeyMove(*thumbKey, view.GetActiveFileIndex(), ColCount(), view.Files().Count()))
        {
            view.SetActiveFileIndex(*to, true, -1);
            key = 0;
            taken = true;
        }
    if (!taken)
        taken = TFileViewGrid::OnKeyDown(key, shift);
    // Runs after the move, when the active file is the new end of the range.
    if (view.RangeSelection().selecting && view.GetActiveFileIndex() >= 0)
        view.SelectRangeByKey(pressed, view.GetActiveFileIndex());
    return taken;
}

void TThumbDrawGrid::OnMouseDown(const framework::MouseEvent& event)
{
    m_autoScroll.Press(event.point.y);
    TFileViewGrid::OnMouseDown(event);
}

void TThumbDrawGrid::OnMouseMove(unsigned shift, framework::Point point)
{
    TFileViewGrid::OnMouseMove(shift, point);
    if (thumbView != nullptr && thumbView->IsMouseSelecting())
        AutoScroll(point, false);
}

void TThumbDrawGrid::OnSize()
{
    TFileViewGrid::OnSize();
    // More or fewer rows show: the files that came into view want their thumbnails.
    if (thumbView != nullptr)
        thumbView->Notify(vnVisiblePropertiesChanged);
}

// Called for mouse moves and for timer ticks. Each scroll switches the timer on, so that scrolling
// goes on while the mouse rests, until a step answers Stop; None leaves the timer as it is.
void TThumbDrawGrid::AutoScroll(framework::Point point, bool fromTimer)
{
    if (thumbView == nullptr)
        return;
    switch (m_autoScroll.Step(point.y, DefaultRowHeight(), ClientHeight(), ::GetTickCount64(), fromTimer))
    {
    case ThumbAutoScroll::None:
        break;
    case ThumbAutoScroll::Stop:
        thumbView->AutoScrollTimer().SetEnabled(false);
        break;
    case ThumbAutoScroll::LineUp:
        ScrollVertical(SB_LINEUP);
        thumbView->AutoScrollTimer().SetEnabled(true);
        break;
    case ThumbAutoScroll::LineDown:
        ScrollVertical(SB_LINEDOWN);
        thumbView->AutoScrollTimer().SetEnabled(true);
        break;
    }
}

// The retriever.

TFileThumbnailsRetriever::TFileThumbnailsRetriever(IFileSourceRef fileSource, rtl::TThread* thread,
                                                   TBitmapList& bitmapList, TUpdateFileMethod updateFileMethod,
                                                   TAbortedMethod abortedMethod, TThumbnailManager& thumbnailManager,
                                                   std::unique_ptr<TFVWorkerFileList>& workingFiles)
    : TFileViewWorker(thread)
    , m_workingFiles(std::move(workingFiles))
    , m_thumbnailManager(thumbnailManager)
    , m_updateFileMethod(std::move(updateFileMethod))
    , m_abortedMethod(std::move(abortedMethod))
    , m_fileSource(std::move(fileSource))
    , m_bitmapList(bitmapList)
{
    SetWorkType(fvwtUpdate);
    // The constructor has moved the list out of the caller's pointer, which is empty from then on.
    // An empty list stands in for a missing one, since Execute and Abort use it without a test.
    if (!m_workingFiles)
        m_workingFiles = std::make_unique<TFVWorkerFileList>();
}

// The index moves on only after a file is finished, so the file being worked on is reported among
// those not served.
void TFileThumbnailsRetriever::Abort()
{
    TFileViewWorker::Abort();
    if (m_abortedMethod)
        m_abortedMethod(m_index.load(), m_workingFiles->DataList());
}

void TFileThumbnailsRetriever::Execute()
{
    for (int index = m_index.load(); index < m_workingFiles->Count() && !Aborted(); index = ++m_index)
    {
        TDisplayFile& file = *m_workingFiles->Files(index);
        const TDisplayFileRef& data = m_workingFiles->Data(index);
        try
        {
            // The picture goes into the view's own bitmap list from this thread, and only its
            // index travels in the clone's Tag.
            if (file.Tag < 0)
                if (std::unique_ptr<framework::Bitmap> picture = m_thumbnailManager.CreatePreview(*file.FSFile()))
                    file.Tag = m_bitmapList.Add(std::move(picture));
            // Called even when no preview came out, because the receiver also has to clear the
            // request flag. The call holds references into the working list, which must still
            // exist when it runs.
            if (m_updateFileMethod)
                HandOver([this, &file, &data] { m_updateFileMethod(file, data); });
        }
        catch (const std::exception&)
        {
            // One file that fails costs its thumbnail, not the others'.
        }
    }
}

// The view.

TThumbFileView::TThumbFileView(TFileViewFlags flags)
    : TFileViewWithGrid(flags, &GridClass<TThumbDrawGrid>)
    , m_bitmapList(std::make_unique<TBitmapList>())
{
    // With a scroll of one line per tick, 200 milliseconds make at most five lines a second from
    // the timer.
    AutoScrollTimer().SetInterval(200);
    m_thumbnailManager = std::make_unique<TThumbnailManager>(this, CurrentFilePanelColors().BackColor);
    ThumbGrid().thumbView = this;
}

TThumbFileView::~TThumbFileView()
{
    // Workers hold references to the bitmap list and the thumbnail manager, so the view is closed
    // while both still exist. The grid outlives this destructor's body, hence the cleared pointer.
    Close();
    ThumbGrid().thumbView = nullptr;
}

TFileView& TThumbFileView::Clone(framework::Control& newParent) const
{
    return CreateThumbFileView(newParent, *this, ViewFlags());
}

void TThumbFileView::SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory)
{
    TFileViewWithGrid::SaveConfiguration(config, node, saveHistory);
    if (node != nullptr)
        config.WriteAttr(node, "Type", "thumbnails");
}

std::pair<int, int> TThumbFileView::GetVisibleFilesIndexes() const
{
    const TThumbDrawGrid& grid = ThumbGrid();
    return ThumbVisibleRange(grid.TopRow(), grid.VisibleRowCount(), grid.ColCount(), Files().Count(),
                             IsLoadingFileList());
}

// A resting mouse sends no moves, so the position is read from the system. Outside a drag or a
// mouse selection a tick does nothing.
void TThumbFileView::AutoScrollTimerTick()
{
    if (!framework::DragManager::Instance().IsDragging() && !IsMouseSelecting())
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ThumbGrid().AutoScroll(ThumbGrid().ScreenToClient({cursor.x, cursor.y}), true);
}

// Takes the left quarter of the cell as the icon: the first 40 pixels of a cell 160 wide.
framework::Rect TThumbFileView::GetIconRect(int64_t fileIndex)
{
    framework::Rect rect = GetFileRect(static_cast<int>(fileIndex));
    rect.right = rect.left + (rect.right - rect.left) / 4;
    return rect;
}

void TThumbFileView::ShowRenameFileEdit(std::unique_ptr<filesources::TFile>& file)
{
    // The font is set while the editor is still hidden, because UpdateRenameFileEditPosition
    // derives the editor's height from it.
    for (framework::Control* child : Grid().Controls())
        if (auto* editor = dynamic_cast<framework::EditButton*>(child); editor && !editor->Visible())
        {
            framework::Font font;
            config::ApplyFontOptions(FileViewSettings().fonts[config::rvfMain], font);
            editor->SetFont(font);
        }
    TFileViewWithGrid::ShowRenameFileEdit(file);
}

// Lets the base class place the editor first, then moves the visible one over the line of the name
// at the bottom of the cell, four pixels higher than the text.
void TThumbFileView::UpdateRenameFileEditPosition()
{
    TFileViewWithGrid::UpdateRenameFileEditPosition();
    for (framework::Control* child : Grid().Controls())
    {
        auto* editor = dynamic_cast<framework::EditButton*>(child);
        if (editor == nullptr || !editor->Visible())
            continue;
        framework::Rect rect = GetFileRect(GetActiveFileIndex());
        framework::WindowDc screen(nullptr);
        framework::Canvas canvas(screen.Get(), Grid().Dpi());
        canvas.SetFont(editor->GetFont());
        rect.top = rect.bottom - canvas.TextHeight("Wg") - 4;
        if (FileViewSettings().miscellaneousInplaceRenameButton)
        {
            // The button gets room beyond the cell only where the grid has it: a right edge of 300
            // with a button of 20 grows to 320 in a grid 400 wide, but stays at 300 in one of 310.
            const int grown = rect.right + editor->ButtonPart().Width();
            if (grown < Grid().ClientWidth())
                rect.right = grown;
        }
        editor->SetBounds(rect.left, rect.top, rect.Width(), rect.Height());
    }
}

// Remembers the picture's slot under the full path, with the signature of the file it was made
// from, so that ReclaimThumbnails can find it after the file objects have been replaced.
void TThumbFileView::KeepThumbnail(const TDisplayFile& file)
{
    if (file.FSFile() != nullptr)
        m_keptThumbnails[file.FSFile()->GetFullPath()] = {static_cast<int32_t>(file.Tag),
                                                          FileSignature(*file.FSFile())};
}

// Gives the files of a new list the pictures made for the same paths, then empties the slots
// nobody claimed.
void TThumbFileView::ReclaimThumbnails()
{
    if (m_keptThumbnails.empty() || AllFiles() == nullptr)
        return;
    std::unordered_map<std::string, TKeptThumbnail> previous;
    // After the swap the member holds only what is claimed again below, and `previous` ends up
    // with the leftovers.
    previous.swap(m_keptThumbnails);
    for (TDisplayFile* file : AllFiles()->List())
    {
        if (file->FSFile() == nullptr)
            continue;
        const auto found = previous.find(file->FSFile()->GetFullPath());
        if (found == previous.end())
            continue;
        // A picture is taken over only by a file that has none, whose signature is unchanged and
        // whose slot still holds a bitmap. A changed file stays without one and is asked for
        // again.
        if (file->Tag < 0 && found->second.signature == FileSignature(*file->FSFile()) &&
            m_bitmapList->Get(found->second.index) != nullptr)
            file->Tag = found->second.index;
        // Also true for a file object that survived with its Tag, so its entry is kept and its
        // slot is not emptied below.
        if (file->Tag == found->second.index)
            m_keptThumbnails.insert(previous.extract(found));
    }
    // These belong to files that are gone, have changed or have another picture. Slots are emptied
    // one by one because the other Tags still index the same list.
    for (const auto& [path, kept] : previous)
        m_bitmapList->Empty(kept.index);
}

void TThumbFileView::AfterMakeFileList()
{
    // Comes before the base class goes on, so that files which get their picture back are not
    // asked for again.
    ReclaimThumbnails();
    TFileViewWithGrid::AfterMakeFileList();
}

// Resets the kept entries, the bitmaps and the Tags in one go; a Tag left behind would point at
// whatever picture takes its slot next.
void TThumbFileView::DropThumbnails(bool notify)
{
    m_keptThumbnails.clear();
    m_bitmapList->Clear();
    if (AllFiles() != nullptr)
        for (TDisplayFile* file : AllFiles()->List())
        {
            file->Tag = kNoTag;
            // Without this, files whose request was under way would be skipped when the visible
            // files are next looked through.
            file->DisplayItemFlags &= ~dfThumbnailRequested;
        }
    if (notify)
        Notify(vnVisiblePropertiesChanged);
}

// Only a new size or modification time makes the picture out of date; other changes go straight to
// the base class.
void TThumbFileView::DoFileUpdated(TDisplayFile* file, const filesources::TFilePropertiesTypes& changed)
{
    if (file != nullptr && (changed.Contains(filesources::fpSize) || changed.Contains(filesources::fpModificationTime)))
    {
        file->DisplayItemFlags &= ~dfThumbnailRequested;
        // A kept entry would otherwise still name the slot that is emptied next.
        if (file->FSFile() != nullptr)
            m_keptThumbnails.erase(file->FSFile()->GetFullPath());
        // The slot is emptied while the Tag still names it; the index check covers files without a
        // picture.
        if (m_bitmapList->IsValidIndex(static_cast<int32_t>(file->Tag)))
            m_bitmapList->Empty(static_cast<int32_t>(file->Tag));
        if (file->Tag >= 0)
            file->Tag = kNoTag;
    }
    TFileViewWithGrid::DoFileUpdated(file, changed);
}

void TThumbFileView::AfterChangePath()
{
    // The files still shown until the new list comes must not point into the emptied list.
    DropThumbnails(false);
    TFileViewWithGrid::AfterChangePath();
}

void TThumbFileView::EnsureDisplayProperties()
{
    if (Closing() || IsLoadingFileList() || IsEmpty())
        return;
    const IFileSourceRef source = GetFileSource();
    // Previews are made only for sources whose files can be reached directly; other sources get
    // just the base class's work.
    if (source && source->GetProperties().Contains(filesources::fspDirectAccess))
    {
        auto [first, last] = GetVisibleFilesIndexes();
        // The visible range is cut to the indexes that exist: with 10 files a last index of 14
        // becomes 9. If nothing remains, neither loop runs.
        first = std::max(first, 0);
        last = std::min(last, Files().Count() - 1);
        if (FileViewSettings().listFilesInThread)
        {
            // The worker gets clones, so it never reads file objects that this thread may change
            // or delete; the reference beside each clone leads back to the original.
            auto list = std::make_unique<TFVWorkerFileList>();
            for (int i = first; i <= last; ++i)
            {
                TDisplayFile& file = *Files()[i];
                if (file.Tag >= 0 || !file.FSFile() || IsParent(file) ||
                    (file.DisplayItemFlags & dfThumbnailRequested) != 0)
                    continue;
                list->AddClone(file, &file);
                // Set as soon as the file is on the list, since this method can run again before
                // the worker has answered.
                file.DisplayItemFlags |= dfThumbnailRequested;
            }
            if (list->Count() > 0)
            {
                TFunctionThread& thread = GetWorkersThread();
                TFileViewWorker& worker = AddWorker(
                    std::make_unique<TFileThumbnailsRetriever>(
                        source, &thread, *m_bitmapList,
                        [this](TDisplayFile& clone, const TDisplayFileRef& target)
                        { ThumbnailRetrieved(clone, target); },
                        // On the aborting thread (the main thread): what was not served is asked for again.
                        [this](int firstUnserved, const std::vector<TDisplayFileRef>& files)
                        {
                            for (size_t i = static_cast<size_t>(std::max(firstUnserved, 0)); i < files.size(); ++i)
                                if (IsReferenceValid(files[i]))
                                    files[i].file->DisplayItemFlags &= ~dfThumbnailRequested;
                        },
                        *m_thumbnailManager, list),
                    false);
                // Start is queued only after AddWorker has taken the worker, so that the view
                // already knows it when it begins to run.
                thread.QueueFunction([&worker] { worker.Start(); });
            }
        }
        else
        {
            // Without the thread the pictures are made right here, one after the other, and each
            // cell is redrawn as its picture is ready. No request flag is needed, as nothing stays
            // pending.
            for (int i = first; i <= last; ++i)
            {
                TDisplayFile& file = *Files()[i];
                if (file.Tag >= 0 || !file.FSFile() || IsParent(file))
                    continue;
                if (std::unique_ptr<framework::Bitmap> picture = m_thumbnailManager->CreatePreview(*file.FSFile()))
                {
                    file.Tag = m_bitmapList->Add(std::move(picture));
                    KeepThumbnail(file);
                    RedrawFileAt(i);
                }
            }
        }
    }
    TFileViewWithGrid::EnsureDisplayProperties();
}

// Takes the result for one clone over to the file it was made from, or frees the picture if that
// file no longer exists.
void TThumbFileView::ThumbnailRetrieved(TDisplayFile& clone, const TDisplayFileRef& target)
{
    if (!IsReferenceValid(target))
    {
        // Made for a list that has gone: nobody will show it.
        if (clone.Tag >= 0)
            m_bitmapList->Empty(static_cast<int32_t>(clone.Tag));
        return;
    }
    TDisplayFile& file = *target.file;
    // The request is over whatever came of it, so the flag goes before the test for a missing
    // picture.
    file.DisplayItemFlags &= ~dfThumbnailRequested;
    if (clone.Tag < 0)
        return;
    // The usual case: the file takes the clone's index, and the picture is noted for the next
    // rebuild of the list. With Tag 3 in the file and 7 in the clone, the code below empties both
    // slots instead.
    if (file.Tag < 0)
    {
        file.Tag = clone.Tag;
        KeepThumbnail(file);
        RedrawFile(&file);
        return;
    }
    // Made twice: both are dropped and the file asks again.
    m_bitmapList->Empty(static_cast<int32_t>(file.Tag));
    file.Tag = kNoTag;
    m_bitmapList->Empty(static_cast<int32_t>(clone.Tag));
    Notify(vnVisiblePropertiesChanged);
}

TThumbFileView& CreateThumbFileView(framework::Control& parent, const IFileSourceRef& fileSource, std::string_view path,
                                    TFileViewFlags flags)
{
    return TFileView::CreateNew<TThumbFileView>(parent, fileSource, path, flags);
}

// Tags copied with the files index the other view's bitmap list, whereas this view starts with an
// empty one. They are reset, and the notification makes the visible files ask for pictures of
// their own.
TThumbFileView& CreateThumbFileView(framework::Control& parent, const TFileView& fileView, TFileViewFlags flags)
{
    TThumbFileView& view = TFileViewWithGrid::CreateClone<TThumbFileView>(parent, fileView, flags);
    // The thumbnails are the other view's.
    if (view.AllFiles() != nullptr)
    {
        view.DropThumbnails(true);
    }
    return view;
}

TThumbFileView& CreateThumbFileView(framework::Control& parent, foundation::TXmlConfig& config, xml::Element* node,
                                    TFileViewFlags flags)
{
    return TFileView::CreateFromConfig<TThumbFileView>(parent, config, node, flags);
}

} // namespace fileviews
