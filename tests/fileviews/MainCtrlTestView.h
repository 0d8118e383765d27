// A view with a main control for the window tests: a draw grid with one file a row, which hands the
// mouse to the view's rules as the file-view grids do (the view hears a press before the grid moves
// its cursor, a release only after a press in the list, the right button's menu on release), and
// the abstract operations done the simple way. Beside it input through SendInput.
#pragma once

#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewWithMainCtrl.h"
#include "platform/framework/Grids.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace fileviewstest
{

using namespace fileviews;

class TMainCtrlTestView;

class TMainCtrlTestGrid : public framework::DrawGrid
{
public:
    explicit TMainCtrlTestGrid(TMainCtrlTestView& view);

protected:
    void HandleCreated() override;
    void HandleDestroying() override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    void OnSize() override
    {
        framework::DrawGrid::OnSize();
        SetColWidth(0, std::max(ClientWidth(), 1));
    }

private:
    TMainCtrlTestView& m_view;
};

class TMainCtrlTestView : public TFileViewWithMainCtrl
{
public:
    explicit TMainCtrlTestView(TFileViewFlags flags)
        : TFileViewWithMainCtrl(flags)
    {
        m_grid = &Add<TMainCtrlTestGrid>(*this);
        m_grid->SetAlign(framework::Align::Client);
        m_grid->onSelection = [this](framework::DrawGrid&, int, int row)
        { DoActiveFileIndexChanged(row, m_grid->TopRow()); };
        m_grid->onDrawCell = [this](framework::DrawGrid& grid, framework::Canvas& canvas, int, int row,
                                    const framework::Rect& rect, unsigned)
        {
            if (!IsFileIndexInRange(row))
                return;
            const TDisplayFile* file = Files()[row];
            framework::Color back = row == grid.Row() ? framework::Color(0x00FFCC99) : framework::kColorWindow;
            if (row == DropFileIndex())
                back = framework::Color(0x0000CCFF);
            framework::DrawGrid::FillCell(canvas, rect, back);
            canvas.SetTextColor(file->Selected ? framework::Color(0x000000FF) : framework::kColorBlack);
            grid.DrawCellText(canvas, rect, file->FSFile()->GetName(), framework::Alignment::Left);
        };
        SetMainControl(m_grid);
    }
    ~TMainCtrlTestView() override { Close(); }

    TMainCtrlTestGrid& Grid() const noexcept { return *m_grid; }
    // The row of a file by name; -1 when none.
    int IndexOf(std::string_view name) const
    {
        for (int i = 0; i < Files().Count(); ++i)
            if (Files()[i]->FSFile()->GetName() == name)
                return i;
        return -1;
    }
    // The screen point in the middle of a file's row.
    framework::Point ScreenPointOf(int index) const
    {
        const framework::Rect rect = m_grid->CellRect(0, index);
        return m_grid->ClientToScreen({rect.left + 20, (rect.top + rect.bottom) / 2});
    }
    std::string ActiveName() const
    {
        const TDisplayFile* file = GetActiveDisplayFile();
        return file ? file->FSFile()->GetName() : std::string();
    }
    // "+" for each selected file, "-" for the others, in list order.
    std::string Selection() const
    {
        std::string text;
        for (const TDisplayFile* file : Files().List())
            text += file->Selected ? '+' : '-';
        return text;
    }

    int GetActiveFileIndex() const override
    {
        return Files().Count() > 0 && m_grid->Row() < Files().Count() ? m_grid->Row() : -1;
    }
    framework::Rect GetFileRect(int index) const override { return m_grid->CellRect(0, index); }
    std::pair<int, int> GetVisibleFilesIndexes() const override
    {
        return {m_grid->TopRow(), std::min(m_grid->LastVisibleRow(), Files().Count() - 1)};
    }
    void RedrawFileAt(int index) override { m_grid->InvalidateRow(index); }
    void SetActiveFileIndex(int index, bool scrollTo, int64_t lastTopRowIndex) override
    {
        if (!IsFileIndexInRange(index))
            return;
        if (!scrollTo)
        {
            m_grid->MoveTo(0, index, framework::CursorScroll::None, framework::CursorEvents::Suppress);
            return;
        }
        if (lastTopRowIndex >= 0)
            m_grid->SetTopRow(static_cast<int>(lastTopRowIndex));
        m_grid->MoveTo(0, index, framework::CursorScroll::Full, framework::CursorEvents::Suppress);
        DoActiveFileIndexChanged(index, m_grid->TopRow());
    }
    int64_t GetFileIndexFromCursor(int x, int y, bool& atFileList) override
    {
        atFileList = true;
        const framework::GridCell cell = m_grid->MouseToCell({x, y});
        return cell.IsValid() && IsFileIndexInRange(cell.row) ? cell.row : -1;
    }
    void AutoScrollTimerTick() override {}

    int listsLoaded = 0;

    using TFileViewWithMainCtrl::ContextMenuTimerFired;
    using TFileViewWithMainCtrl::RenameTimerFired;

protected:
    void EnsureDisplayProperties() override {}
    void RedrawFile(TDisplayFile*) override { m_grid->Invalidate(); }
    void Redraw() override { m_grid->Invalidate(); }
    void AfterMakeFileList() override
    {
        TFileViewWithMainCtrl::AfterMakeFileList();
        ++listsLoaded;
    }
    void DisplayFileListChanged() override
    {
        const int count = Files().Count();
        m_grid->SetRowCount(count);
        if (count > 0 && m_grid->Row() >= count)
            m_grid->MoveTo(0, count - 1, framework::CursorScroll::Full, framework::CursorEvents::Suppress);
        if (!RequestedActiveFileName().empty())
            SetActiveFile(RequestedActiveFileName());
        else if (count > 0)
            DoActiveFileIndexChanged(GetActiveFileIndex(), m_grid->TopRow());
        TFileViewWithMainCtrl::DisplayFileListChanged();
    }

private:
    TMainCtrlTestGrid* m_grid = nullptr;
};

inline TMainCtrlTestGrid::TMainCtrlTestGrid(TMainCtrlTestView& view)
    : m_view(view)
{
    SetColCount(1);
    SetFixedCols(0);
    SetFixedRows(0);
    SetRowCount(0);
    SetDefaultRowHeight(20);
    SetOptions(framework::GridThumbTracking);
    SetAllowOutboundEvents(false);
    SetBorder(false);
}

inline void TMainCtrlTestGrid::HandleCreated()
{
    framework::DrawGrid::HandleCreated();
    m_view.CreateDragDropObjects(*this);
}

inline void TMainCtrlTestGrid::HandleDestroying()
{
    m_view.FreeDragDropObjects();
    framework::DrawGrid::HandleDestroying();
}

inline void TMainCtrlTestGrid::OnMouseDown(const framework::MouseEvent& event)
{
    if (m_view.IsLoadingFileList())
        return;
    m_view.SetButtonDownInList(true);
    // The view's rules see the cursor where it was; then the grid moves it (left button only).
    auto viewHandler = std::move(onMouseDown);
    onMouseDown = nullptr;
    if (viewHandler)
        viewHandler(*this, event);
    framework::DrawGrid::OnMouseDown(event);
    onMouseDown = std::move(viewHandler);
    if (!Focused() && CanFocus())
        SetFocus();
}

inline void TMainCtrlTestGrid::OnMouseUp(const framework::MouseEvent& event)
{
    if (m_view.IsLoadingFileList() || !m_view.ButtonDownInList())
    {
        framework::DrawGrid::OnMouseUp(event);
        return;
    }
    framework::DrawGrid::OnMouseUp(event);
    m_view.SetButtonDownInList(false);
    if (event.button == framework::MouseButton::Right)
    {
        const config::TMainSettings& settings = FileViewSettings();
        if (settings.mouseSelectionEnabled && settings.mouseSelectionButton == 1)
            m_view.ContextMenuTimer().SetEnabled(false);
        else
        {
            bool atFileList = false;
            const int64_t index = m_view.GetFileIndexFromCursor(event.point.x, event.point.y, atFileList);
            m_view.OpenContextMenu(ClientToScreen(event.point), index < 0);
        }
    }
}

// Mouse input as the system delivers it: the cursor moved to a screen point, then the button.
inline void SendMouseButton(framework::Point screen, DWORD downFlag, DWORD upFlag, bool down, bool up)
{
    ::SetCursorPos(screen.x, screen.y);
    INPUT inputs[2] = {};
    int count = 0;
    if (down)
    {
        inputs[count].type = INPUT_MOUSE;
        inputs[count++].mi.dwFlags = downFlag;
    }
    if (up)
    {
        inputs[count].type = INPUT_MOUSE;
        inputs[count++].mi.dwFlags = upFlag;
    }
    ::SendInput(count, inputs, sizeof(INPUT));
}
inline void SendLeftClick(framework::Point screen)
{
    SendMouseButton(screen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, true, true);
}
inline void SendLeftDown(framework::Point screen)
{
    SendMouseButton(screen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, true, false);
}
inline void SendLeftUp(framework::Point screen)
{
    SendMouseButton(screen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, false, true);
}
inline void SendRightDown(framework::Point screen)
{
    SendMouseButton(screen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, true, false);
}
inline void SendRightUp(framework::Point screen)
{
    SendMouseButton(screen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, false, true);
}
// The mouse moves to a screen point (with the buttons as they are).
inline void SendMouseMove(framework::Point screen)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(screen.x * 65535 / std::max(::GetSystemMetrics(SM_CXSCREEN) - 1, 1));
    input.mi.dy = static_cast<LONG>(screen.y * 65535 / std::max(::GetSystemMetrics(SM_CYSCREEN) - 1, 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(INPUT));
}
// Holds or releases a key.
inline void SendKey(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(INPUT));
}

} // namespace fileviewstest
