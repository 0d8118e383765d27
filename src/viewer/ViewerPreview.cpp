#include "viewer/ViewerPreview.h"

#include "config/ConfigKeys.h"
#include "fileviews/FileViewGrid.h"
#include "fileviews/ThumbnailManager.h"
#include "foundation/PathUtils.h"
#include "main/datamodules/ComData.h"
#include "platform/framework/ExtControls.h"
#include "viewer/ViewerWindow.h"

#include <windows.h>

#include <algorithm>

namespace viewer
{

using namespace framework;

namespace
{

class TBitmapPicture : public TPreviewPicture
{
public:
    explicit TBitmapPicture(std::unique_ptr<Bitmap> picture)
        : bitmap(std::move(picture))
    {
    }
    std::unique_ptr<Bitmap> bitmap;
};

} // namespace

TPreviewGrid::TPreviewGrid(const std::vector<std::string>& fileList)
    : m_fileList(fileList)
{
    SetFixedCols(0);
    SetFixedRows(0);
    SetColCount(1);
    SetRowCount(1);
    SetBorder(false);
    SetOptions(GridDrawFocusSelected);
    SetFixedColor(kColorAppWorkspace);
    Font font = GetFont();
    font.SetStyle(font.Style() | FontItalic);
    SetFont(font);
}

void TPreviewGrid::MoveTo(int index)
{
    if (m_updating > 0)
        return;
    const TPreviewCell cell = IndexToCell(index);
    if (cell.col < 0)
        return;
    ++m_updating;
    DrawGrid::MoveTo(cell.col, cell.row, CursorScroll::Full, CursorEvents::Raise);
    --m_updating;
}

void TPreviewGrid::UpdateColRowCount()
{
    const int columns = PreviewColumns(ClientWidth(), DefaultColWidth(), ColCount());
    // The cursor the grid keeps inside the new counts is no choice of the user's.
    ++m_updating;
    BeginUpdate();
    SetColCount(columns);
    SetRowCount(std::max(1, PreviewRows(FileCount(), columns)));
    // The columns share the width between them.
    const int width = std::max(DefaultColWidth(), ClientWidth() / std::max(1, columns));
    for (int col = 0; col < columns; ++col)
        SetColWidth(col, width);
    EndUpdate();
    --m_updating;
}

int TPreviewGrid::CellToIndex(int col, int row) const
{
    return PreviewCellToIndex({col, row}, ColCount(), RowCount(), FileCount());
}

TPreviewCell TPreviewGrid::IndexToCell(int index) const
{
    return PreviewIndexToCell(index, ColCount(), FileCount());
}

bool TPreviewGrid::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    TPreviewKey kind = TPreviewKey::Other;
    switch (key)
    {
    case VK_END:
        kind = TPreviewKey::End;
        break;
    case VK_HOME:
        kind = TPreviewKey::Home;
        break;
    case VK_LEFT:
        kind = TPreviewKey::Left;
        break;
    case VK_RIGHT:
        kind = TPreviewKey::Right;
        break;
    case VK_DOWN:
        kind = TPreviewKey::Down;
        break;
    default:
        break;
    }
    if (const std::optional<TPreviewCell> target =
            PreviewKeyTarget(kind, {Col(), Row()}, ColCount(), RowCount(), FileCount()))
    {
        DrawGrid::MoveTo(target->col, target->row, CursorScroll::Full, CursorEvents::Raise);
        key = 0;
        return true;
    }
    return DrawGrid::OnKeyDown(key, shift);
}

void TPreviewGrid::OnMouseDown(const MouseEvent& event)
{
    const GridCell cell = MouseToCell(event.point);
    if (CellToIndex(cell.col, cell.row) >= 0)
    {
        DrawGrid::OnMouseDown(event);
        return;
    }
    // Past the last file nothing is selected.
    if (CanFocus() && Visible())
        SetFocus();
}

void TPreviewGrid::Selection(int col, int row)
{
    if (m_updating == 0)
        DrawGrid::Selection(col, row);
}

void TPreviewGrid::DrawCell(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    const int index = CellToIndex(col, row);
    if (index < 0)
    {
        FillCell(canvas, rect, EffectiveColor());
        return;
    }
    DefaultDrawCell(canvas, col, row, rect, state);
    const int margin = Scale96(2);
    const Rect inner =
        Rect::FromBounds(rect.left + margin, rect.top + margin, rect.Width() - 2 * margin, rect.Height() - 2 * margin);
    const std::string name = fileviews::FitOtherCellText(
        foundation::ExtractNamePart(m_fileList[static_cast<size_t>(index)]), canvas, inner.Width());
    const int textHeight = canvas.TextHeight("Pp");
    const Rect text = Rect::FromBounds(inner.left, inner.bottom - margin - textHeight, inner.Width(), textHeight);
    // The picture is centred in the room above its name, so that a tall one keeps clear of the cell's
    // edge and of the name as a wide one does.
    const int roomTop = inner.top + margin;
    const int roomHeight = text.top - margin - roomTop;
    if (const Bitmap* picture = thumbnail ? thumbnail(index) : nullptr)
        canvas.Draw(inner.left + (inner.Width() - picture->Width()) / 2, roomTop + (roomHeight - picture->Height()) / 2,
                    *picture);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.TextRect(text, name, TextCenter | TextSingleLine | TextNoPrefix);
    if (state & GridStateSelected)
        canvas.DrawFocusRect(rect);
}

TViewerPreview::TViewerPreview(TfrmViewer& viewer)
    : m_viewer(viewer)
{
}

TViewerPreview::~TViewerPreview()
{
    if (m_thread)
        m_thread->onTerminate = nullptr;
    m_thread.reset();
}

bool TViewerPreview::Visible() const
{
    return m_viewer.pnlPreview->Visible();
}

fileviews::TThumbnailManager& TViewerPreview::Manager()
{
    if (!m_manager)
        m_manager = std::make_unique<fileviews::TThumbnailManager>(m_viewer.DrawPreview,
                                                                   m_viewer.DrawPreview->EffectiveColor());
    return *m_manager;
}

void TViewerPreview::Show(bool visible)
{
    if (!visible)
        StopThread();
    m_viewer.pnlPreview->SetVisible(visible);
    m_viewer.Splitter->SetVisible(visible);
    if (!visible)
        return;
    // The splitter stands right of the strip.
    m_viewer.Splitter->SetLeft(m_viewer.pnlPreview->Left() + m_viewer.pnlPreview->Width());
    Recount();
    Follow(m_viewer.FileIndex());
    StartThread();
}

void TViewerPreview::StartThread()
{
    StopThread();
    for (const char* name : {"actCopyFile", "actSave", "actSaveAs", "actMoveFile", "actDeleteFile"})
        m_viewer.Action(name)->SetEnabled(false);
    m_thumbs.clear();
    m_thumbs.resize(m_viewer.FileList().size());
    m_repaints = 0;
    fileviews::TThumbnailManager& manager = Manager();
    m_thread = std::make_unique<TThumbThread>(
        m_viewer.FileList(),
        [&manager](const std::string& fileName) -> std::unique_ptr<TPreviewPicture>
        {
            std::unique_ptr<Bitmap> bitmap = manager.CreatePreview(fileName);
            if (!bitmap)
                return nullptr;
            return std::make_unique<TBitmapPicture>(std::move(bitmap));
        },
        [this](const TThumbThread& thread, size_t index, const std::string& fileName,
               std::unique_ptr<TPreviewPicture> picture)
        {
            // A run that was stopped, or a list that changed, keeps what it has.
            const std::vector<std::string>& list = m_viewer.FileList();
            if (&thread != m_thread.get() || index >= list.size() || index >= m_thumbs.size() ||
                list[index] != fileName || !picture)
                return;
            m_thumbs[index] = std::move(static_cast<TBitmapPicture&>(*picture).bitmap);
            ++m_made;
        },
        [this](const TThumbThread& thread)
        {
            if (&thread != m_thread.get())
                return;
            ++m_repaints;
            m_viewer.DrawPreview->Invalidate();
        });
    m_thread->onTerminate = [this] { ThreadEnded(); };
    m_running = true;
    m_thread->Start();
}

void TViewerPreview::ThreadEnded()
{
    m_running = false;
    m_viewer.Action("actCopyFile")->SetEnabled(true);
    const bool still = m_viewer.ImageShown();
    m_viewer.Action("actSave")->SetEnabled(still && TfrmViewer::HasPictureWriter(m_viewer.ShownFileName()));
    m_viewer.Action("actSaveAs")->SetEnabled(still);
    const bool several = m_viewer.FileList().size() > 1;
    m_viewer.Action("actMoveFile")->SetEnabled(several);
    m_viewer.Action("actDeleteFile")->SetEnabled(several);
}

void TViewerPreview::StopThread()
{
    if (!m_thread)
        return;
    m_thread->Terminate();
    try
    {
        m_thread->WaitFor();
    }
    catch (const std::exception&)
    {
        // Not started: nothing to wait for.
    }
    // The end handler ran inside the wait; what the thread queued after it goes with the thread.
    if (m_running)
        ThreadEnded();
    m_thread.reset();
}

void TViewerPreview::CreatePreview(const std::string& fullPath, int index, bool remove)
{
    if (!remove && !Visible())
        return;
    fileviews::TThumbnailManager& manager = Manager();
    const bool inList = index >= 0 && static_cast<size_t>(index) < m_thumbs.size();
    if (remove)
    {
        manager.RemovePreview(fullPath);
        if (Visible() && inList)
            m_thumbs[static_cast<size_t>(index)].reset();
        return;
    }
    std::unique_ptr<Bitmap> made = manager.CreatePreview(fullPath);
    if (inList)
    {
        m_thumbs[static_cast<size_t>(index)] = std::move(made);
        ++m_made;
    }
}

const Bitmap* TViewerPreview::Thumbnail(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_thumbs.size())
        return nullptr;
    return m_thumbs[static_cast<size_t>(index)].get();
}

void TViewerPreview::EntryRemoved(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_thumbs.size())
        m_thumbs.erase(m_thumbs.begin() + index);
    if (Visible())
        Recount();
}

void TViewerPreview::Follow(int index)
{
    if (Visible())
        m_viewer.DrawPreview->MoveTo(index);
}

void TViewerPreview::Recount()
{
    m_viewer.DrawPreview->UpdateColRowCount();
    Follow(m_viewer.FileIndex());
    m_viewer.DrawPreview->Invalidate();
}

void TfrmViewer::BuildPreview()
{
    m_preview = std::make_unique<TViewerPreview>(*this);
    pnlPreview = &Add<Panel>();
    pnlPreview->SetName("pnlPreview");
    pnlPreview->SetBevelOuter(Bevel::None);
    pnlPreview->SetShowCaption(false);
    pnlPreview->SetAlign(Align::Left);
    pnlPreview->SetWidth(170);
    pnlPreview->SetVisible(false);

    Panel& pnlEditFile = pnlPreview->Add<Panel>();
    pnlEditFile.SetName("pnlEditFile");
    pnlEditFile.SetBevelOuter(Bevel::None);
    pnlEditFile.SetShowCaption(false);
    pnlEditFile.SetAlign(Align::Top);
    pnlEditFile.SetHeight(28);
    datamodules::TdmComData* data = datamodules::ComData();
    int left = 2;
    for (const auto& [name, command, image] :
         {std::tuple{"sbReload", "Reload", 0}, std::tuple{"sbPrev", "LoadPrevFile", 1},
          std::tuple{"sbNext", "LoadNextFile", 2}, std::tuple{"sbCopyFile", "CopyFile", 3},
          std::tuple{"sbMoveFile", "MoveFile", 4}, std::tuple{"sbDeleteFile", "DeleteFile", 5}})
    {
        SpeedButton& button = pnlEditFile.Add<SpeedButton>();
        button.SetName(name);
        button.SetShowCaption(data == nullptr);
        if (data != nullptr)
            button.SetImages(&data->ilViewerImages, image);
        button.SetAction(Action("act" + std::string(command)));
        button.SetBounds(left, 2, 24, 24);
        left += 26;
    }

    const config::TMainSettings& settings = ViewerSettings();
    DrawPreview = &pnlPreview->Add<TPreviewGrid>(m_fileList);
    DrawPreview->SetName("DrawPreview");
    DrawPreview->SetAlign(Align::Client);
    DrawPreview->SetDefaultColWidth(settings.thumbnailsWidth + 4);
    {
        Bitmap probe(1, 1);
        Canvas canvas(probe.Dc(), Dpi());
        canvas.SetFont(DrawPreview->GetFont());
        // The cell's margins, the room above and below the picture and below the name (see DrawCell).
        DrawPreview->SetDefaultRowHeight(settings.thumbnailsHeight + canvas.TextHeight("Pp") +
                                         6 * DrawPreview->Scale96(2));
    }
    DrawPreview->thumbnail = [this](int index) { return m_preview->Thumbnail(index); };
    DrawPreview->onSelection = [this](DrawGrid& grid, int col, int row) { LoadFileAt(row * grid.ColCount() + col); };
    DrawPreview->onTopLeftChanged = [](DrawGrid& grid) { grid.Invalidate(); };
    // The splitter's drag resizes the strip, and so does the window.
    DrawPreview->onResize = [this](Control&) { m_preview->Recount(); };

    Splitter = &Add<framework::Splitter>();
    Splitter->SetName("Splitter");
    Splitter->SetAlign(Align::Left);
    Splitter->SetMinSize(160);
    Splitter->SetVisible(false);
    Splitter->onMoved = [this](framework::Splitter&) { m_preview->Recount(); };
}

void TfrmViewer::CreatePreview(const std::string& fullPath, int index, bool remove)
{
    m_preview->CreatePreview(fullPath, index, remove);
}

} // namespace viewer
