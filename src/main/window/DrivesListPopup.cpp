/*
 * Shows the drives as a popup grid that holds the mouse capture and closes when a drive is chosen
 * or the user clicks or moves focus elsewhere. Show fills the rows from the list last given to
 * UpdateDrivesList, sizes the grid and takes the focus; keys and mouse then choose a row, move to
 * it, open its menu or close the popup. Row 0 is a thin spacer, so drive i sits in row i + 1,
 * while the shortcuts and icons are indexed by drive.
 */
#include "main/window/DrivesListPopup.h"

#include "controls/OSFormHelpers.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/Drives.h"
#include "foundation/RunningPrograms.h"
#include "main/drives/DrivesList.h"
#include "main/window/DrivesListPopupLogic.h"

#include <windows.h>

#include <algorithm>

namespace mainwindow
{

using namespace framework;

namespace
{

// The figures of a drive that answers without a question to the user; false for any other.
bool ReadSpace(const foundation::TDrive& drive, int64_t& freeBytes, int64_t& totalBytes)
{
    // The order matters: the disk is queried only for a drive that passed the rule and is ready,
    // as && stops at the first false.
    return DrivesPopupMeasuresSpace(drive) && foundation::IsDriveReady(drive.Path) &&
           foundation::QueryDiskSpace(drive.Path, freeBytes, totalBytes);
}

} // namespace

TDrivesListPopup::TDrivesListPopup()
{
    SetName("DrivesListPopup");
    SetFixedCols(0);
    SetFixedRows(0);
    SetRowCount(1);
    std::vector<GridColumn> columns(dpcCount);
    columns[dpcSpace].alignment = Alignment::Right;
    SetColumns(std::move(columns));
    SetOptions(GridRowSelect);
    SetBorder(false);
    SetFocusRectVisible(false);
    SetAllowOutboundEvents(false);
    SetHotTrack(false);
    SetColor(kColorBtnFace);
    Font font = GetFont();
    font.SetColor(kColorWindowText);
    SetFont(font);
    SetVisible(false);
}

int TDrivesListPopup::DriveCount() const
{
    return m_drives ? m_drives->GetCount() : 0;
}

// Row 3 of five drives gives index 2; the spacer row gives -1.
int TDrivesListPopup::CurrentDrive() const
{
    const int row = Row();
    return row >= 1 && row <= DriveCount() ? row - 1 : -1;
}

void TDrivesListPopup::UpdateDrivesList(const drives::TDrivesList* list)
{
    // The list is borrowed, so it must stay alive until another one replaces it here.
    m_drives = list;
    // Without drives the spacer is the only row left to select, and SelectCell refuses it unless
    // this flag is set.
    m_allowSpacer = true;
    SetRowCount(1 + DriveCount());
    m_allowSpacer = false;
    m_shortcuts.assign(static_cast<size_t>(DriveCount()), {});
    m_icons.clear();
    if (Visible())
    {
        Fill();
        SizeToContent();
    }
}

void TDrivesListPopup::UpdateView(int32_t options)
{
    const auto columns = DrivesPopupColumns(options);
    std::copy(columns.begin(), columns.end(), m_columns.begin());
    if (Visible())
        SizeToContent();
}

void TDrivesListPopup::Fill()
{
    const int count = DriveCount();
    m_shortcuts.assign(static_cast<size_t>(count), {});
    m_icons.clear();
    m_icons.resize(static_cast<size_t>(count));
    m_iconSize = Scale96(16);
    for (int i = 0; i < count; ++i)
    {
        const foundation::TDrive& drive = *m_drives->GetItem(i);
        const int row = i + 1;
        m_shortcuts[static_cast<size_t>(i)] = DriveShortcut(drive);
        int64_t freeBytes = 0;
        int64_t totalBytes = 0;
        const bool spaceKnown = ReadSpace(drive, freeBytes, totalBytes);
        SetRowTexts(row, {std::string(), DrivesPopupName(drive), drives::GetDriveLabelOrStatus(&drive),
                          drive.FileSystemName, DrivesPopupSpaceText(drive, spaceKnown, freeBytes, totalBytes)});
        // Without the manager the entry stays empty and DrawCellContent leaves the cell blank.
        if (fileviews::icons::PixMapManager)
            m_icons[static_cast<size_t>(i)] = fileviews::icons::PixMapManager->GetDriveIcon(&drive, m_iconSize);
    }
}

// Needs Fill to have run, which sets the icon size and the texts that the columns are measured by.
void TDrivesListPopup::SizeToContent()
{
    HandleNeeded();
    const int rowHeight = std::max(m_iconSize + Scale96(4), GetFont().PixelHeight(Dpi()) + Scale96(6));
    SetDefaultRowHeight(rowHeight);
    SetRowHeight(0, 1);
    int width = 0;
    for (int col = 0; col < dpcCount; ++col)
    {
        // A hidden column keeps its index and only loses its width.
        if (!m_columns[static_cast<size_t>(col)])
        {
            SetColWidth(col, 0);
            continue;
        }
        if (col == dpcIcon)
            SetColWidth(col, m_iconSize + 8);
        else
        {
            AutoSizeColumn(col);
            SetColWidth(col, ColWidth(col) + 4);
        }
        width += ColWidth(col);
    }
    // The 1 is the spacer's height: five drives in rows of 20 pixels give 101.
    const int height = 1 + DriveCount() * rowHeight;
    SetBounds(Left(), Top(), width, height);
}

// Filling and sizing come before SetVisible, so the popup appears in its final size. The capture
// comes last and brings clicks outside the popup to OnMouseDown, which closes it.
void TDrivesListPopup::Show(Point point, int32_t panel, int driveIndex)
{
    m_panel = panel;
    HandleNeeded();
    Fill();
    SetBounds(point.x, point.y, Width(), Height());
    SizeToContent();
    BringToFront();
    SetVisible(true);
    MoveToRow(DrivesPopupRowOf(driveIndex, DriveCount()));
    SetFocus();
    SetMouseCapture(true);
}

void TDrivesListPopup::ClosePopup()
{
    // Makes a second call harmless, as when the handler in ChooseRow has already closed the popup;
    // OnClose is not raised again.
    if (!Visible())
        return;
    SetMouseCapture(false);
    Hide();
    if (OnClose)
        OnClose(*this);
}

void TDrivesListPopup::MoveToRow(int row)
{
    // Only an explicit move to row 0 may select the spacer, and the permission ends with the move.
    m_allowSpacer = row == 0;
    MoveTo(Col(), row, CursorScroll::Full, CursorEvents::Raise);
    m_allowSpacer = false;
}

void TDrivesListPopup::ChooseRow(int row)
{
    if (row < 1 || row > DriveCount())
        return;
    // Released before the handler runs, so that windows it opens can receive the mouse.
    SetMouseCapture(false);
    if (OnDriveSelected)
        OnDriveSelected(*this, row - 1, m_panel);
    ClosePopup();
}

void TDrivesListPopup::ShowContextMenu(int row, Point screenPoint)
{
    if (row < 1 || row > DriveCount())
        return;
    const foundation::TDrive& drive = *m_drives->GetItem(row - 1);
    SetMouseCapture(false);
    // Keeps OnExit from closing the popup when the menu takes the focus. `closed` must run once
    // the menu is gone, to clear this flag and, if the popup is still open, to take the capture
    // back.
    m_inMenu = true;
    const auto closed = [this]
    {
        m_inMenu = false;
        if (Visible())
            SetMouseCapture(true);
    };
    if (onDriveContextMenu)
        onDriveContextMenu(drive, screenPoint, closed);
    else
        controls::ShowDriveContextMenu(this, drive, screenPoint.x, screenPoint.y, closed);
}

bool TDrivesListPopup::SelectCell(int col, int row)
{
    if (row == 0 && !m_allowSpacer)
        return false;
    return StringGrid::SelectCell(col, row);
}

bool TDrivesListPopup::WantsKey(std::uint16_t, unsigned) const
{
    return true;
}

bool TDrivesListPopup::OnKeyDown(std::uint16_t& key, unsigned)
{
    // A key that arrives after the popup has closed is swallowed.
    if (!Visible())
        return true;
    const TDrivesPopupKey result = DrivesPopupKey(key, Row(), m_shortcuts);
    switch (result.action)
    {
    case TDrivesPopupAction::MoveTo:
        MoveToRow(result.row);
        break;
    case TDrivesPopupAction::Choose:
        ChooseRow(result.row);
        break;
    case TDrivesPopupAction::Close:
        ClosePopup();
        break;
    case TDrivesPopupAction::ContextMenu:
    {
        // A menu opened by key has no mouse point, so it drops from the lower left corner of the
        // name cell.
        const Rect cell = CellRect(dpcName, result.row);
        ShowContextMenu(result.row, ClientToScreen({cell.left, cell.bottom}));
        break;
    }
    case TDrivesPopupAction::None:
        break;
    }
    if (result.consumed)
        key = 0;
    return result.consumed;
}

bool TDrivesListPopup::OnKeyPress(std::string& character)
{
    // The character of a letter key that already chose a drive arrives after the popup went.
    if (!Visible())
        return true;
    const int drive = FindDriveByShortcut(m_shortcuts, character);
    if (drive < 0)
        return false;
    ChooseRow(drive + 1);
    return true;
}

int TDrivesListPopup::DriveRowAt(Point point) const
{
    // Under capture the mouse also reports points outside the popup, which must not be matched to
    // a cell.
    if (!ClientRect().Contains(point))
        return -1;
    const GridCell cell = MouseToCell(point);
    return cell.IsValid() && cell.row >= 1 && cell.row <= DriveCount() ? cell.row : -1;
}

void TDrivesListPopup::OnMouseDown(const MouseEvent& event)
{
    const int row = DriveRowAt(event.point);
    // A press on the spacer does nothing; one outside the popup closes it.
    if (row < 0)
    {
        if (!ClientRect().Contains(event.point))
            ClosePopup();
        return;
    }
    if (event.button == MouseButton::Left)
        ChooseRow(row);
    else if (event.button == MouseButton::Right)
        ShowContextMenu(row, ClientToScreen(event.point));
}

void TDrivesListPopup::OnMouseMove(unsigned, Point point)
{
    // Comparing with the current row avoids raising selection events for every movement within one
    // row.
    if (const int row = DriveRowAt(point); row >= 0 && row != Row())
        MoveToRow(row);
}

void TDrivesListPopup::OnMouseUp(const MouseEvent& event)
{
    if (!ClientRect().Contains(event.point))
        ClosePopup();
}

void TDrivesListPopup::OnExit()
{
    StringGrid::OnExit();
    if (!m_inMenu)
        ClosePopup();
}

LRESULT TDrivesListPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The popup opens on a key held with Alt (Alt+F1) whose press the hot keys took, so the system
    // never saw a key between Alt's press and its release: the release would put the window into menu
    // mode, and the first Escape would only end that. Alt released here enters no menu.
    if (message == WM_SYSKEYUP && (wParam == VK_MENU || wParam == VK_LMENU || wParam == VK_RMENU))
        return 0;
    return StringGrid::WindowProc(message, wParam, lParam);
}

void TDrivesListPopup::DrawCellContent(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    if (col != dpcIcon)
    {
        StringGrid::DrawCellContent(canvas, col, row, rect, state);
        return;
    }
    const size_t index = static_cast<size_t>(row - 1);
    // For row 0 the index wraps to a huge value, so the test of the row comes before any use of
    // it.
    if (row < 1 || index >= m_icons.size() || !m_icons[index])
        return;
    const Bitmap& icon = *m_icons[index];
    // Centres the icon: 16 pixels in a column of 24 start 4 from the left.
    canvas.Draw(rect.left + (rect.Width() - icon.Width()) / 2, rect.top + (rect.Height() - icon.Height()) / 2, icon);
}

void TDrivesListPopup::Paint(Canvas& canvas)
{
    StringGrid::Paint(canvas);
    // Drawn after the cells, so that they cannot cover the edge.
    canvas.DrawEdge(ClientRect(), true);
}

} // namespace mainwindow
