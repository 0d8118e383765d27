#include "fileviews/BriefFileView.h"

#include "config/ColorThemes.h"
#include "fileviews/ColumnsGrid.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/QuickSearchFrame.h"
#include "fileviews/RenameEditor.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Handles.h"

#include <windows.h>

namespace fileviews
{

namespace
{

std::optional<BriefKey> BriefKeyOf(std::uint16_t key)
{
    switch (key)
    {
    case VK_PRIOR:
        return BriefKey::PageUp;
    case VK_NEXT:
        return BriefKey::PageDown;
    case VK_HOME:
        return BriefKey::Home;
    case VK_END:
        return BriefKey::End;
    case VK_LEFT:
        return BriefKey::Left;
    case VK_RIGHT:
        return BriefKey::Right;
    case VK_UP:
        return BriefKey::Up;
    case VK_DOWN:
        return BriefKey::Down;
    default:
        return std::nullopt;
    }
}

bool IconsShown()
{
    return FileViewSettings().iconsShowMode != 0;
}

int IconSize()
{
    return FileViewSettings().iconsSize;
}

} // namespace

// The grid.

TBriefDrawGrid::TBriefDrawGrid(TFileViewWithGrid& view)
    : TFileViewGrid(view)
{
    // One row until the first layout, so that cells and indexes agree from the start; the rows always
    // fit the height, so only the horizontal scroll bar ever shows.
    SetRowCount(1);
    SetColCount(0);
}

int TBriefDrawGrid::BriefRowHeight() const
{
    framework::WindowDc screen(nullptr);
    framework::Canvas canvas(screen.Get(), Dpi());
    framework::Font font;
    config::ApplyFontOptions(FileViewSettings().fonts[config::rvfMain], font);
    canvas.SetFont(font);
    return fileviews::BriefRowHeight(canvas.TextHeight("Wg"), IconsShown(), IconSize(),
                                     FileViewSettings().filesViewsExtraLineSpan);
}

void TBriefDrawGrid::UpdateView()
{
    SetFlat(true);
    if (const int height = BriefRowHeight(); height > 0 && height != DefaultRowHeight())
    {
        SetDefaultRowHeight(height);
        // Taller or lower rows change how many fit the panel: the files would run below its edge.
        CalculateColRowCount();
    }
    CalculateColumnWidth();
}

void TBriefDrawGrid::CalculateColRowCount()
{
    if (View().AllFiles() == nullptr)
        return;
    // Setting the counts may show or hide the scroll bar, which resizes the grid and asks again with
    // the new height; a few rounds settle it.
    if (m_layoutDepth > 2)
        return;
    ++m_layoutDepth;
    try
    {
        const std::optional<TBriefGridLayout> layout =
            BriefColRowCount(ClientHeight(), Flat() && HasBorder() ? 1 : 0, DefaultRowHeight(), View().Files().Count());
        if (layout)
        {
            const int index = CellToIndex(Col(), Row());
            SetRowCount(layout->rowCount);
            SetColCount(layout->colCount);
            const framework::GridCell cell = IndexToCell(index);
            if (cell.IsValid())
                MoveTo(cell.col, cell.row, framework::CursorScroll::Full, framework::CursorEvents::Suppress);
        }
    }
    catch (...)
    {
        --m_layoutDepth;
        throw;
    }
    --m_layoutDepth;
    Invalidate();
}

void TBriefDrawGrid::CalculateColumnWidth()
{
    const TFileViewWithGrid& view = View();
    if (view.AllFiles() == nullptr || view.Files().Count() == 0)
        return;
    const config::TMainSettings& settings = FileViewSettings();
    const TBriefColumnSizing sizing{settings.filesViewsBriefViewColumnsAutoSize,
                                    settings.filesViewsBriefViewColumnsFixedWidth,
                                    settings.filesViewsBriefViewColumnsFixedCount};
    int width = 0;
    if (const std::optional<int> fixed = BriefFixedColumnWidth(sizing, ClientWidth()))
        width = *fixed;
    else
    {
        const std::vector<TDisplayFile*>& files = view.Files().List();
        const bool onlyParent =
            files.size() == 1 && files.front()->FSFile() != nullptr && files.front()->FSFile()->GetName() == "..";
        int widestWidth = 0;
        if (!onlyParent)
        {
            const config::TRVFontOptions& mainFont = settings.fonts[config::rvfMain];
            const bool fontChanged = !m_measuredFont || m_measuredFont->name != mainFont.name ||
                                     m_measuredFont->style != mainFont.style || m_measuredFont->size != mainFont.size;
            if (fontChanged)
            {
                m_measureFont = framework::Font();
                config::ApplyFontOptions(mainFont, m_measureFont);
                m_measuredFont = mainFont;
            }
            framework::WindowDc screen(nullptr);
            framework::Canvas canvas(screen.Get(), Dpi());
            canvas.SetFont(m_measureFont);
            const int widest = BriefWidestName(files, fontChanged,
                                               [&canvas](std::string_view text) { return canvas.TextWidth(text); });
            if (widest >= 0)
                widestWidth = canvas.TextWidth(files[static_cast<size_t>(widest)]->FSFile()->GetName() + "WWW");
        }
        width = BriefAutoColumnWidth(ClientWidth(), onlyParent, widestWidth, IconsShown(), IconSize());
    }
    SetDefaultColWidth(width);
}

int TBriefDrawGrid::CellToIndex(int col, int row) const
{
    return BriefCellToIndex(col, row, ColCount(), RowCount(), View().Files().Count());
}

framework::GridCell TBriefDrawGrid::IndexToCell(int index) const
{
    const auto [col, row] = BriefIndexToCell(index, RowCount(), View().Files().Count());
    return {col, row};
}

void TBriefDrawGrid::Paint(framework::Canvas& canvas)
{
    if (const TColumnsGridIcons& icons = ColumnsGridIcons(); icons.beginPaint)
        icons.beginPaint();
    TFileViewGrid::Paint(canvas);
}

void TBriefDrawGrid::DrawCell(framework::Canvas& canvas, int col, int row, const framework::Rect& rect, unsigned state)
{
    TFileViewWithGrid& view = View();
    const config::TMainSettings& settings = FileViewSettings();
    const int index = CellToIndex(col, row);
    if (index < 0 || view.Files().Count() == 0)
        FillCell(canvas, rect, view.AdjustColor(CurrentFilePanelColors().BackColor));
    else
    {
        TDisplayFile& file = *view.Files()[index];
        const IFileSourceRef source = view.GetFileSource();
        TFileSourceUIParams params;
        params.col = col;
        params.row = row;
        params.displayFile = &file;
        params.rect = rect;
        params.focused = col == Col() && row == Row() && view.IsActive();
        params.directAccess = source && source->GetProperties().Contains(filesources::fspDirectAccess);
        params.canvas = &canvas;
        if (file.DisplayStrings.empty())
            view.MakeDisplayString(file);
        PrepareColors(canvas, file, col, row, rect, state);

        const int textTop = rect.top + (RowHeight(row) - canvas.TextHeight("Wg")) / 2;
        const bool icons = IconsShown();
        const int iconSize = IconSize();
        TBriefCellInput input;
        input.colWidth = ColWidth(col);
        input.iconsShown = icons;
        input.iconSize = iconSize;
        input.extAligned = settings.filesViewsBriefViewFileExtAligned;
        input.displayString = file.DisplayStrings.empty() ? std::string() : file.DisplayStrings.front();
        if (file.FSFile() != nullptr)
        {
            const TBriefCellText text = BriefCellText(
                *file.FSFile(), input, [&canvas](std::string_view part) { return canvas.TextWidth(part); },
                [&canvas, &file](std::string_view part, int width)
                { return FitFileName(part, canvas, *file.FSFile(), width); });
            canvas.SetBrushStyle(framework::BrushStyle::Clear);
            if (!text.extension.empty())
                canvas.TextOut(rect.left + text.extensionX, textTop, text.extension);
            canvas.TextOut(rect.left + text.textX, textTop, text.text);
            canvas.SetBrushStyle(framework::BrushStyle::Solid);
        }
        // After the text: the icon drawing may leave objects of its own selected in the canvas.
        if (const TColumnsGridIcons& hooks = ColumnsGridIcons(); icons && file.FSFile() != nullptr)
        {
            const int iconX = rect.left + 1;
            const int iconY = rect.top + (rect.Height() - iconSize) / 2;
            if (hooks.drawFileIcon)
                hooks.drawFileIcon(file, canvas, iconX, iconY, iconSize,
                                   settings.iconsShowHiddenDimmed && source && source->IsHiddenFile(*file.FSFile()));
            if (hooks.drawOverlay)
                hooks.drawOverlay(file, params.directAccess, canvas, iconX, iconY);
        }
        DoFileSourceDrawCell(params);
    }
    DrawCellGrid(canvas, col, row, rect, state);
    DrawFrameCursor(canvas, index, rect, state);
}

bool TBriefDrawGrid::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    if (briefView == nullptr)
        return TFileViewGrid::OnKeyDown(key, shift);
    TBriefFileView& view = *briefView;
    if (view.IsLoadingFileList())
    {
        view.DoHandleKeyDownWhenLoading(key, shift);
        return true;
    }
    const bool shiftHeld = (shift & framework::ShiftShift) != 0;
    const std::uint16_t pressed = key;
    const bool selecting = shiftHeld && ((key >= VK_PRIOR && key <= VK_HOME) || key == VK_LEFT || key == VK_RIGHT);
    view.RangeSelection().selecting = selecting;
    if (shiftHeld && (key == VK_UP || key == VK_DOWN))
        view.InvertActiveFile();
    bool taken = false;
    if (const std::optional<BriefKey> briefKey = BriefKeyOf(key))
    {
        const TBriefKeyMove move = BriefKeyMove(*briefKey, view.GetActiveFileIndex(), RowCount(), ColCount(),
                                                VisibleRowCount(), view.Files().Count());
        if (move.consumed)
        {
            if (move.to >= 0)
                view.SetActiveFileIndex(move.to, true, -1);
            key = 0;
            taken = true;
        }
    }
    if (!taken)
        taken = TFileViewGrid::OnKeyDown(key, shift);
    if (selecting && view.GetActiveFileIndex() >= 0)
        view.SelectRangeByKey(pressed, view.GetActiveFileIndex());
    return taken;
}

void TBriefDrawGrid::OnMouseMove(unsigned shift, framework::Point point)
{
    TFileViewGrid::OnMouseMove(shift, point);
    if (briefView != nullptr && briefView->IsMouseSelecting())
        BriefAutoScroll(point.x);
}

void TBriefDrawGrid::OnMouseUp(const framework::MouseEvent& event)
{
    // A click the file source handled itself is no click to rename.
    if (briefView != nullptr && event.button == framework::MouseButton::Left && DoFileSourceClick(event.point))
        briefView->CancelClickToRename();
    TFileViewGrid::OnMouseUp(event);
}

void TBriefDrawGrid::DragOver(framework::DragObject& source, framework::Point point, framework::DragState state,
                              bool& accept)
{
    TFileViewGrid::DragOver(source, point, state, accept);
    BriefAutoScroll(point.x);
}

bool TBriefDrawGrid::DoMouseWheelDown(unsigned shift, framework::Point point)
{
    return BriefWheel(shift, point, true);
}

bool TBriefDrawGrid::DoMouseWheelUp(unsigned shift, framework::Point point)
{
    return BriefWheel(shift, point, false);
}

bool TBriefDrawGrid::BriefWheel(unsigned shift, framework::Point point, bool down)
{
    if (briefView != nullptr && briefView->IsLoadingFileList())
        return true;
    const bool ctrlOnly = (shift & framework::kKeyModifiers) == framework::ShiftCtrl;
    const std::function<bool(bool zoomIn)>& zoom = FileViewServices().zoomFilePanels;
    if (ctrlOnly && FileViewSettings().mouseZoomWithCtrlWheel && zoom && zoom(!down))
        return true;
    // The framework grid scrolls sideways by itself while Ctrl is held: the one column below is all
    // a notch moves.
    if ((shift & framework::ShiftCtrl) == 0)
    {
        if (down)
            TFileViewGrid::DoMouseWheelDown(shift, point);
        else
            TFileViewGrid::DoMouseWheelUp(shift, point);
    }
    return Perform(WM_HSCROLL, MAKEWPARAM(down ? SB_LINERIGHT : SB_LINELEFT, 1), 0) == 0;
}

void TBriefDrawGrid::BriefAutoScroll(int x)
{
    const TBriefAutoScroller scroller{[] { return static_cast<uint64_t>(::GetTickCount64()); },
                                      [this](bool right)
                                      { Perform(WM_HSCROLL, MAKEWPARAM(right ? SB_LINERIGHT : SB_LINELEFT, 1), 0); },
                                      [this](bool run)
                                      {
                                          if (briefView != nullptr)
                                              briefView->AutoScrollTimer().SetEnabled(run);
                                      }};
    scroller.Step(x, ClientWidth(), AutoScrollStartTime, LastAutoScrollTime);
}

// The view.

TBriefFileView::TBriefFileView(TFileViewFlags flags)
    : TFileViewWithGrid(flags, &GridClass<TBriefDrawGrid>)
{
    AutoScrollTimer().SetInterval(350);
    // The search bar stays when the focus leaves it: the names it narrowed down stay in sight.
    QuickSearchFrame().Search().stayVisibleOnExit = true;
    BriefGrid().briefView = this;
}

TBriefFileView::~TBriefFileView()
{
    Close();
    BriefGrid().briefView = nullptr;
}

TFileView& TBriefFileView::Clone(framework::Control& newParent) const
{
    return CreateBriefFileView(newParent, *this, ViewFlags());
}

void TBriefFileView::SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory)
{
    TFileViewWithGrid::SaveConfiguration(config, node, saveHistory);
    if (node != nullptr)
        config.WriteAttr(node, "Type", "brief");
}

std::pair<int, int> TBriefFileView::GetVisibleFilesIndexes() const
{
    const TBriefDrawGrid& grid = BriefGrid();
    return BriefVisibleRange(grid.LeftCol(), grid.VisibleColCount(), grid.VisibleRowCount(), Files().Count(),
                             grid.RowCount() > 0 && grid.TopRow() >= 0);
}

void TBriefFileView::AutoScrollTimerTick()
{
    if (!framework::DragManager::Instance().IsDragging() && !IsMouseSelecting())
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    BriefGrid().BriefAutoScroll(BriefGrid().ScreenToClient({cursor.x, cursor.y}).x);
}

framework::Rect TBriefFileView::GetIconRect(int64_t fileIndex)
{
    const TBriefDrawGrid& grid = BriefGrid();
    const framework::GridCell cell = grid.IndexToCell(static_cast<int>(fileIndex));
    if (!cell.IsValid())
        return {};
    const framework::Rect rect = grid.CellRect(cell.col, cell.row);
    const int iconSize = IconSize();
    const int left = rect.left + 1;
    const int top = rect.top + (grid.RowHeight(cell.row) - iconSize) / 2;
    return {left, top, left + iconSize, top + iconSize};
}

void TBriefFileView::ShowRenameFileEdit(std::unique_ptr<filesources::TFile>& file)
{
    if (m_renameEditor != nullptr && !m_renameEditor->Visible())
    {
        framework::Font font;
        config::ApplyFontOptions(FileViewSettings().fonts[config::rvfMain], font);
        m_renameEditor->SetFont(font);
    }
    BriefGrid().SetLeftCol(BriefGrid().Col());
    UpdateRenameFileEditPosition();
    TFileViewWithGrid::ShowRenameFileEdit(file);
}

void TBriefFileView::UpdateRenameFileEditPosition()
{
    TFileViewWithGrid::UpdateRenameFileEditPosition();
    if (m_renameEditor == nullptr || !m_renameEditor->Visible())
        return;
    const TBriefDrawGrid& grid = BriefGrid();
    framework::Rect rect = grid.CellRect(grid.Col(), grid.Row());
    rect.top -= 2;
    rect.bottom += 2;
    if (IconsShown())
        rect.left += IconSize() + 2;
    if (FileViewSettings().miscellaneousInplaceRenameButton)
    {
        const int grown = rect.right + m_renameEditor->ButtonPart().Width();
        if (grown < grid.ClientWidth())
            rect.right = grown;
    }
    m_renameEditor->SetBounds(rect.left, rect.top, rect.Width(), rect.Height());
}

void TBriefFileView::DoFileRenamed(TDisplayFile* file)
{
    TFileViewWithGrid::DoFileRenamed(file);
    if (file != nullptr)
        file->Tag = kNoTag;
}

void TBriefFileView::DoPropertiesRetrieved(TDisplayFile* file, const filesources::TFilePropertiesTypes& types)
{
    TFileViewWithGrid::DoPropertiesRetrieved(file, types);
    if (file != nullptr)
        file->Tag = kNoTag;
}

TBriefFileView& CreateBriefFileView(framework::Control& parent, const IFileSourceRef& fileSource, std::string_view path,
                                    TFileViewFlags flags)
{
    return TFileView::CreateNew<TBriefFileView>(parent, fileSource, path, flags);
}

TBriefFileView& CreateBriefFileView(framework::Control& parent, const TFileView& fileView, TFileViewFlags flags)
{
    // The other view's Tags mean something else (a thumbnail's index); a new grid measures every
    // name in its first sizing, its font being new to it.
    return TFileViewWithGrid::CreateClone<TBriefFileView>(parent, fileView, flags);
}

TBriefFileView& CreateBriefFileView(framework::Control& parent, foundation::TXmlConfig& config, xml::Element* node,
                                    TFileViewFlags flags)
{
    return TFileView::CreateFromConfig<TBriefFileView>(parent, config, node, flags);
}

} // namespace fileviews
