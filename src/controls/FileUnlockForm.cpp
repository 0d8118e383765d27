#include "controls/FileUnlockForm.h"

#include "controls/ShowMsg.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileUnlock.h"
#include "foundation/ResourceStrings.h"
#include "foundation/WindowsInfo.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Handles.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <algorithm>
#include <mutex>

namespace controls
{

using namespace framework;
using filesources::TProcessInfo;
using filesources::TProcessInfoArray;
using filesources::fileunlock::TRemoteActionResult;

namespace
{

const foundation::ResourceString rsmsgterminateprocess{
    "ulng.rsmsgterminateprocess",
    "WARNING: Terminating a process can cause undesired results including loss of data and system instability. "
    "The process will not be given the chance to save its state or data before it is terminated. Are you sure "
    "you want to terminate the process?"};
const foundation::ResourceString rsmsghandlenotthesame{
    "ulng.rsmsghandlenotthesame",
    "The program has closed this handle since, or it now stands for another file. It was left open."};
const foundation::ResourceString rsmsgprocessnotthesame{
    "ulng.rsmsgprocessnotthesame",
    "The process has ended, or its id now belongs to another program. Nothing was terminated."};

constexpr int kHandleColumn = 0;
constexpr int kFixedColumnWidth = 90;

std::mutex s_hookLock;
std::function<void(TfrmFileUnlock&)> s_shownHook;

bool HasHandle(const TProcessInfo& process)
{
    return process.FileHandle != 0;
}

bool FindAndShow(const std::string& path, uint32_t errorCode, TProcessInfoArray& processes)
{
    // Searching opens every process: it stays on the operation's thread. The window shows also when
    // nobody was found, so that the user learns it.
    filesources::fileunlock::FindFileLockingProcesses(path, errorCode, processes);
    return ShowFileUnlock(processes);
}

} // namespace

TfrmFileUnlock::TfrmFileUnlock(const TProcessInfoArray& processes)
    : m_rows(processes)
{
    SetName("frmFileUnlock");
    SetCaption("Unlock");
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(BorderIconSystemMenu | BorderIconMaximize);
    SetPosition(FormPosition::MainFormCenter);
    SetClientSize(640, 240);
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;

    Panel& buttons = Add<Panel>();
    buttons.SetName("pnlButtons");
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetAlign(Align::Bottom);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 6;
    // Named, so that a language file reaches their captions.
    const auto addButton = [&buttons](const char* name, const char* caption, Align align)
    {
        Button& button = buttons.Add<Button>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAutoSize(true);
        button.GetConstraints().minWidth = 85;
        button.SetAlign(align);
        button.GetBorderSpacing().left = align == Align::Left ? 0 : 6;
        button.GetBorderSpacing().right = align == Align::Left ? 6 : 0;
        return &button;
    };
    btnUnlock = addButton("btnUnlock", "Unlock", Align::Left);
    btnUnlockAll = addButton("btnUnlockAll", "Unlock All", Align::Left);
    btnTerminate = addButton("btnTerminate", "Terminate", Align::Left);
    btnClose = addButton("btnClose", "Close", Align::Right);
    btnClose->SetModalResult(mrClose);
    btnClose->SetCancel(true);
    SetCancelButton(btnClose);

    stgFileHandles = &Add<StringGrid>();
    stgFileHandles->SetAlign(Align::Client);
    stgFileHandles->SetOptions(GridFixedVertLine | GridFixedHorzLine | GridVertLine | GridHorzLine | GridRowSelect |
                               GridColSizing | GridThumbTracking);
    stgFileHandles->SetFixedCols(0);
    stgFileHandles->SetColumns({{"File Handle", kFixedColumnWidth, Alignment::Left, Alignment::Left, 0},
                                {"Process ID", kFixedColumnWidth, Alignment::Left, Alignment::Left, 0},
                                {"Executable Path", 300, Alignment::Left, Alignment::Left, 1}});
    stgFileHandles->SetAutoFillColumns(true);
    stgFileHandles->SetRowCount(static_cast<int>(m_rows.size()) + 1);
    stgFileHandles->SetFixedRows(1);
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        const TProcessInfo& row = m_rows[i];
        stgFileHandles->SetRowTexts(static_cast<int>(i) + 1,
                                    {row.FileHandle != 0 ? std::to_string(row.FileHandle) : std::string(),
                                     std::to_string(row.ProcessId), row.ExecutablePath});
    }
    // The grid always has a cursor row; "nothing selected" is drawn as such.
    stgFileHandles->SetDefaultDrawing(false);
    stgFileHandles->onDrawCell =
        [this](DrawGrid& grid, Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
    {
        if (m_selected < 0)
            state &= ~(GridStateSelected | GridStateFocused);
        grid.DefaultDrawCell(canvas, col, row, rect, state);
    };
    stgFileHandles->onSelection = [this](DrawGrid&, int col, int row) { stgFileHandlesSelection(col, row); };
    stgFileHandles->onMouseUp = [this](Control&, const MouseEvent&)
    {
        if (stgFileHandles->Row() >= 1 && m_selected != stgFileHandles->Row())
            stgFileHandlesSelection(stgFileHandles->Col(), stgFileHandles->Row());
    };
    stgFileHandles->onDblClick = [this](Control&) { stgFileHandlesDblClick(); };
    stgFileHandles->onHeaderSized = [this](DrawGrid&, bool isColumn, int)
    {
        if (isColumn)
            EnforceMinimumWidths();
    };

    btnUnlock->onClick = [this](Control&) { btnUnlockClick(); };
    btnUnlockAll->onClick = [this](Control&) { btnUnlockAllClick(); };
    btnTerminate->onClick = [this](Control&) { btnTerminateClick(); };

    const bool anyHandle = std::any_of(m_rows.begin(), m_rows.end(), HasHandle);
    btnUnlockAll->SetEnabled(anyHandle);
    btnTerminate->SetEnabled(!m_rows.empty());
    btnUnlock->SetEnabled(false);
    if (anyHandle)
        SelectRow(1);

    onShow = [this](Form&)
    {
        FormShow();
        std::function<void(TfrmFileUnlock&)> hook;
        {
            const std::lock_guard lock(s_hookLock);
            hook = s_shownHook;
        }
        if (hook)
            Application::Instance().QueueAsyncCall([this, hook] { hook(*this); }, this);
    };
}

void TfrmFileUnlock::FormShow()
{
    m_minimumWidths.clear();
    WindowDc screen(stgFileHandles->Handle());
    Canvas canvas(screen.Get(), stgFileHandles->Dpi());
    canvas.SetFont(stgFileHandles->GetFont());
    for (const GridColumn& column : stgFileHandles->Columns())
        m_minimumWidths.push_back(canvas.TextWidth(column.title + "W"));
    EnforceMinimumWidths();
}

void TfrmFileUnlock::EnforceMinimumWidths()
{
    for (size_t col = 0; col < m_minimumWidths.size() && col < static_cast<size_t>(stgFileHandles->ColCount()); ++col)
        if (stgFileHandles->ColWidth(static_cast<int>(col)) < m_minimumWidths[col])
            stgFileHandles->SetColWidth(static_cast<int>(col), m_minimumWidths[col]);
}

void TfrmFileUnlock::SelectRow(int row)
{
    if (row < 1 || row >= stgFileHandles->RowCount())
    {
        m_selected = -1;
        btnUnlock->SetEnabled(false);
        stgFileHandles->Invalidate();
        return;
    }
    stgFileHandles->MoveTo(stgFileHandles->Col(), row, CursorScroll::Full, CursorEvents::Suppress);
    stgFileHandlesSelection(stgFileHandles->Col(), row);
}

void TfrmFileUnlock::stgFileHandlesSelection(int, int row)
{
    m_selected = row >= 1 && row < stgFileHandles->RowCount() ? row : -1;
    btnUnlock->SetEnabled(m_selected >= 1 && !stgFileHandles->Cell(kHandleColumn, m_selected).empty());
    stgFileHandles->Invalidate();
}

void TfrmFileUnlock::stgFileHandlesDblClick()
{
    if (m_selected < 1)
        return;
    if (void* window = foundation::FindMainWindow(m_rows[static_cast<size_t>(m_selected - 1)].ProcessId))
        foundation::RestoreAndActivateWindow(window);
}

bool TfrmFileUnlock::UnlockRow(int row)
{
    const TProcessInfo& process = m_rows[static_cast<size_t>(row - 1)];
    switch (filesources::fileunlock::CloseRemoteHandle(process))
    {
    case TRemoteActionResult::Done:
        DeleteRow(row);
        return true;
    case TRemoteActionResult::NotTheSame:
        controls::MsgError(rsmsghandlenotthesame.Str());
        return false;
    case TRemoteActionResult::Failed:
        break;
    }
    return false;
}

void TfrmFileUnlock::DeleteRow(int row)
{
    m_rows.erase(m_rows.begin() + (row - 1));
    stgFileHandles->DeleteRow(row);
    SelectRow(m_selected < 1 || m_rows.empty() ? -1 : std::min(m_selected, static_cast<int>(m_rows.size())));
}

void TfrmFileUnlock::CloseWhenDone()
{
    btnUnlockAll->SetEnabled(std::any_of(m_rows.begin(), m_rows.end(), HasHandle));
    btnTerminate->SetEnabled(!m_rows.empty());
    if (m_rows.empty())
        SetModalResult(mrOk);
}

void TfrmFileUnlock::btnUnlockClick()
{
    if (m_selected < 1 || !HasHandle(m_rows[static_cast<size_t>(m_selected - 1)]))
        return;
    UnlockRow(m_selected);
    CloseWhenDone();
}

void TfrmFileUnlock::btnUnlockAllClick()
{
    for (int row = static_cast<int>(m_rows.size()); row >= 1; --row)
        if (HasHandle(m_rows[static_cast<size_t>(row - 1)]))
            UnlockRow(row);
    CloseWhenDone();
}

void TfrmFileUnlock::btnTerminateClick()
{
    if (m_selected < 1)
        return;
    if (controls::ShowMessageBox(rsmsgterminateprocess.Str(), "Warning", MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    const TProcessInfo process = m_rows[static_cast<size_t>(m_selected - 1)];
    switch (filesources::fileunlock::TerminateProcessById(process))
    {
    case TRemoteActionResult::Done:
        for (int row = static_cast<int>(m_rows.size()); row >= 1; --row)
            if (m_rows[static_cast<size_t>(row - 1)].ProcessId == process.ProcessId)
                DeleteRow(row);
        break;
    case TRemoteActionResult::NotTheSame:
        controls::MsgError(rsmsgprocessnotthesame.Str());
        break;
    case TRemoteActionResult::Failed:
        break;
    }
    CloseWhenDone();
}

bool ShowFileUnlock(TProcessInfoArray& processes)
{
    bool allHandled = false;
    rtl::Synchronize(
        [&]
        {
            if (!CanShowDialogs())
                return;
            TfrmFileUnlock form(processes);
            allHandled = form.ShowModal() == mrOk;
            processes = form.Rows();
            Application::Instance().RemoveAsyncCalls(&form);
        });
    return allHandled;
}

void InstallFileUnlock()
{
    filesources::fileunlock::StartFileObjectTypeSearch();
    filesources::GetFileInUseProcesses = &filesources::fileunlock::GetFileInUseProcesses;
    filesources::ShowFileUnlock = &FindAndShow;
}

void SetFileUnlockShownHook(std::function<void(TfrmFileUnlock&)> hook)
{
    const std::lock_guard lock(s_hookLock);
    s_shownHook = std::move(hook);
}

} // namespace controls
