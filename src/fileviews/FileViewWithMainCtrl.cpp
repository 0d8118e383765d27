/*
 * Turns the events of one list control into the actions of the file view around it. SetMainControl
 * wires the control's handlers; a mouse press then records the button, the point and the file
 * under it, and later moves, releases and timers read that record to choose between a drag, a
 * range selection, a context menu and an in-place rename. Files are remembered between events as
 * indexes, with -1 for none, and are checked against the list before use. A drag begins inside the
 * program and can be handed to the system's drag and drop; both kinds of drop are packed into
 * TDropParams, and DoDragDropOperation settles the target directory.
 */
#include "fileviews/FileViewWithMainCtrl.h"

#include "config/ColorThemes.h"
#include "fileviews/FileViewDrop.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewToolTips.h"
#include "foundation/PathUtils.h"
#include "main/commands/CommandParams.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Form.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <cstdlib>

namespace fileviews
{

namespace
{

using framework::MouseButton;
using framework::Point;

// Maps command names to member functions; CommandClass hands this table out together with the base
// view's commands.
const commands::TCommandMethodEntry kMainCtrlCommands[] = {
    {"cm_ContextMenu", commands::CommandMethod<&TFileViewWithMainCtrl::cm_ContextMenu>},
    {"cm_RenameOnly", commands::CommandMethod<&TFileViewWithMainCtrl::cm_RenameOnly>},
};

// Half a second of holding the right button before the menu opens; a selection that reaches
// another file stops the timer first.
constexpr unsigned kContextMenuDelayMs = 500;
constexpr unsigned kAutoScrollMs = 100;
// Longer than the context menu delay, and long enough for a second click to arrive:
// MainControlDblClick stops this timer, so a double click opens the file and does not rename it.
constexpr unsigned kRenameDelayMs = 1000;
// These two are the Windows virtual-key codes of Alt and of the context menu key, in decimal.
constexpr uint16_t kVkMenu = 18;
constexpr uint16_t kVkApps = 93;
// The hint's hide time-outs that "ToolTipHideTimeOut" chooses; index 0 leaves the system's.
constexpr unsigned kHintHideTimeOuts[] = {0, 1000, 2000, 3000, 5000, 10000, 30000, 60000};
constexpr unsigned kKeyModifiers = framework::ShiftShift | framework::ShiftAlt | framework::ShiftCtrl;

// Links to directories count as directories for clicks, drops and the check on dragged folders, so
// the callers need no case of their own for them.
bool IsDirectoryOrLink(const filesources::TFile& file)
{
    return file.IsDirectory() || file.IsLinkToDirectory();
}

// Right-button selection: the right button selects and no menu opens on its release.
bool RightButtonSelects()
{
    const config::TMainSettings& settings = FileViewSettings();
    return settings.mouseSelectionEnabled && settings.mouseSelectionButton == 1;
}

// The file view a control of a drag belongs to.
TFileView* FileViewOfControl(framework::Control* control)
{
    // The walk starts at the control's parent, so the nearest enclosing view is found and a view
    // passed in itself does not match. A null control skips the loop and gives null.
    for (framework::Control* parent = control ? control->Parent() : nullptr; parent; parent = parent->Parent())
        if (auto* view = dynamic_cast<TFileView*>(parent))
            return view;
    return nullptr;
}

bool IsButtonHeld(MouseButton button, unsigned shift)
{
    switch (button)
    {
    case MouseButton::Left:
        return (shift & framework::ShiftLeft) != 0;
    case MouseButton::Right:
        return (shift & framework::ShiftRight) != 0;
    case MouseButton::Middle:
        return (shift & framework::ShiftMiddle) != 0;
    default:
        return false;
    }
}

// Each axis is compared on its own and the limit itself still counts as a click: with a threshold
// of 5, a move of 5 across and 5 down is no drag, while 6 across and 0 down is one.
bool PastThreshold(Point start, Point now)
{
    const int threshold = framework::DragManager::Instance().Threshold();
    return std::abs(now.x - start.x) > threshold || std::abs(now.y - start.y) > threshold;
}

Point CursorPos()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return {cursor.x, cursor.y};
}

// Works before the program has installed its error service too: the text then goes to a plain
// system message box, which needs it in UTF-16.
void ShowErrorText(const std::string& text)
{
    if (FileViewServices().showError)
        FileViewServices().showError({}, text);
    else
        ::MessageBoxW(nullptr, rtl::Utf8ToWide(text).c_str(), nullptr, MB_OK | MB_ICONERROR);
}

} // namespace

// No main control exists yet at this point. The timers and the rename editor are made here, and
// the editor gets its parent only when SetMainControl receives the control.
TFileViewWithMainCtrl::TFileViewWithMainCtrl(TFileViewFlags flags)
    : TOrderedFileView(flags)
{
    m_contextMenuTimer = &Make<framework::Timer>();
    m_contextMenuTimer->SetInterval(kContextMenuDelayMs);
    m_contextMenuTimer->onTimer = [this](framework::Timer&) { ContextMenuTimerFired(); };
    m_autoScrollTimer = &Make<framework::Timer>();
    m_autoScrollTimer->SetInterval(kAutoScrollMs);
    m_autoScrollTimer->onTimer = [this](framework::Timer&) { AutoScrollTimerTick(); };
    m_renameTimer = &Make<framework::Timer>();
    m_renameTimer->SetInterval(kRenameDelayMs);
    m_renameTimer->onTimer = [this](framework::Timer&) { RenameTimerFired(); };
    CreateRenameEditor();
}

TFileViewWithMainCtrl::~TFileViewWithMainCtrl()
{
    // The hotkeys go first, while the control they were registered for still exists.
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_registeredHotkeys && m_mainControl)
        manager->UnRegisterControl(*m_mainControl);
    // The editor was parented to the main control, so it is destroyed before that control.
    DestroyRenameEditor();
    // The grid frees the drag objects as its window goes: it goes while this view is still whole.
    if (framework::Control* control = m_mainControl; control && control->Owner() == this)
    {
        // The pointer is cleared before the control goes, so a handler of this view that runs
        // meanwhile finds null and not a half-destroyed control. A control with another owner is
        // left to that owner.
        m_mainControl = nullptr;
        DestroyComponent(*control);
    }
    FreeDragDropObjects();
}

const commands::TCommandClass& TFileViewWithMainCtrl::CommandClass() const
{
    // Built once, on the first call. The base class is named in full because a plain
    // CommandClass() would call this function again while its static is still being initialised.
    static const commands::TCommandClass commandClass{"TFileViewWithMainCtrl", &TOrderedFileView::CommandClass(),
                                                      kMainCtrlCommands};
    return commandClass;
}

// Setting the same control again changes nothing, and null only clears the pointer. The member is
// set before the wiring because RegisterMainControlHotkeys, called at the end, reads it.
void TFileViewWithMainCtrl::SetMainControl(framework::Control* control)
{
    if (control == m_mainControl)
        return;
    m_mainControl = control;
    if (!control)
        return;
    // The framework counts clicks up to four itself; a quadruple click is a double click here.
    control->onEnter = [this](framework::Control&) { MainControlEnter(); };
    control->onExit = [this](framework::Control&) { MainControlExit(); };
    control->onKeyDown = [this](framework::Control&, uint16_t& key, unsigned shift) { MainControlKeyDown(key, shift); };
    control->onKeyUp = [this](framework::Control&, uint16_t& key, unsigned shift) { MainControlKeyUp(key, shift); };
    control->onKeyPress = [this](framework::Control&, std::string& character) { MainControlKeyPress(character); };
    control->onDblClick = [this](framework::Control&) { MainControlDblClick(); };
    control->onQuadClick = [this](framework::Control&) { MainControlDblClick(); };
    control->onDragOver = [this](framework::Control&, framework::DragObject& source, Point point,
                                 framework::DragState state, bool& accept)
    { MainControlDragOver(source, point, state, accept); };
    control->onDragDrop = [this](framework::Control&, framework::DragObject& source, Point point)
    { MainControlDragDrop(source, point); };
    control->onEndDrag = [this](framework::Control&, framework::Control* target, Point point)
    { MainControlEndDrag(target, point); };
    control->onMouseDown = [this](framework::Control&, const framework::MouseEvent& event)
    { MainControlMouseDown(event); };
    control->onMouseLeave = [](framework::Control&) {};
    control->onMouseMove = [this](framework::Control&, unsigned shift, Point point)
    { MainControlMouseMove(shift, point); };
    control->onMouseUp = [this](framework::Control&, const framework::MouseEvent& event) { MainControlMouseUp(event); };
    control->onResize = [this](framework::Control&) { MainControlResize(); };
    ParentRenameEditor(*control);
    RegisterMainControlHotkeys();
}

void TFileViewWithMainCtrl::RegisterMainControlHotkeys()
{
    // The manager knows controls of registered forms only: a view made before it stands in its form
    // registers once it does.
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    // Called both when the control is set and when the view's parent changes, so the flag keeps it
    // from registering twice. A null result leaves the flag false, and the next parent change
    // tries again.
    if (!m_registeredHotkeys && manager && m_mainControl && m_mainControl->ParentForm())
        m_registeredHotkeys = manager->RegisterControl(*m_mainControl, "Files Panel") != nullptr;
}

void TFileViewWithMainCtrl::ParentChanged()
{
    TOrderedFileView::ParentChanged();
    RegisterMainControlHotkeys();
}

// Both objects are bound to the control's window handle, so they belong to that one window and
// must be made anew if the window is. Entering with an outside drag is always accepted;
// ExternalDragOver then answers for each position.
void TFileViewWithMainCtrl::CreateDragDropObjects(framework::Control& control)
{
    m_dragDropSource = CreateDragDropSource(control.Handle());
    m_dragDropSource->RegisterEvents(nullptr, nullptr, [this] { return ExternalDragEnd(); });
    m_dragDropTarget = CreateDragDropTarget(control.Handle());
    m_dragDropTarget->RegisterEvents(
        [](TDragDropEffect&, TDragPoint) { return true; },
        [this](TDragDropEffect& effect, TDragPoint point) { return ExternalDragOver(effect, point); },
        [this](const std::vector<std::string>& names, TDragDropEffect effect, TDragPoint point)
        { return ExternalDrop(names, effect, point); },
        [this] { return ExternalDragLeave(); });
}

void TFileViewWithMainCtrl::FreeDragDropObjects()
{
    m_dragDropSource.reset();
    m_dragDropTarget.reset();
}

// Depends on the button of the last press on a file as well as on the settings, so a left press
// never counts as selecting here.
bool TFileViewWithMainCtrl::IsMouseSelecting() const
{
    return m_buttonDownInList && m_pressedButton == MouseButton::Right && RightButtonSelects();
}

// Moves the drop highlight. The member changes before the repaints, so both cells are drawn in
// their new state: going from 4 to 7 repaints 4 and 7, going from 7 to -1 repaints 7 alone. The
// old index is checked too, since the list may have become shorter since it was set.
void TFileViewWithMainCtrl::SetDropFileIndex(int64_t index)
{
    if (index == m_dropFileIndex)
        return;
    const int64_t old = m_dropFileIndex;
    m_dropFileIndex = index;
    if (IsFileIndexInRange(old))
        RedrawFileAt(static_cast<int>(old));
    if (IsFileIndexInRange(index))
        RedrawFileAt(static_cast<int>(index));
}

void TFileViewWithMainCtrl::SetFocus()
{
    // The focus is left where it is unless both the form and the list can take it.
    const framework::Form* form = ParentForm();
    if (!m_mainControl || !form || !form->CanFocus() || !m_mainControl->CanFocus())
        return;
    // A pending request hands the focus on to the search edit, so the list must have it first.
    if (QuickSearchFocusPending())
    {
        m_mainControl->SetFocus();
        TOrderedFileView::SetFocus();
        return;
    }
    // In the normal case the order is the other way round: the list comes last, so it is the one
    // that ends up with the focus.
    TOrderedFileView::SetFocus();
    m_mainControl->SetFocus();
}

// The view counts as focused when its list is, not when the view's own window is.
bool TFileViewWithMainCtrl::Focused() const
{
    return m_mainControl && m_mainControl->Focused();
}

LRESULT TFileViewWithMainCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Focusing the view through its base (the path bar, the ordered view's commands) focuses the list.
    if (message == WM_SETFOCUS && m_mainControl && m_mainControl->HandleAllocated() && m_mainControl->CanFocus())
    {
        ::SetFocus(m_mainControl->Handle());
        // The message ends here: passing it on to the base would handle the focus as if it had
        // stayed on the view's own window.
        return 0;
    }
    return TOrderedFileView::WindowProc(message, wParam, lParam);
}

// Clears what a press or a drag left behind. It is reached when an inside drag ends, when an
// outside drag ends without coming back, and when the mouse passes the threshold with the button
// no longer held.
void TFileViewWithMainCtrl::FinishDrag()
{
    m_autoScrollTimer->SetEnabled(false);
    m_buttonDownInList = false;
    m_dragMayStart = false;
}

// The default for views without a separate icon area. The press handler tests left <= x < right,
// which no point meets in an empty rectangle, so an icon click never happens there.
framework::Rect TFileViewWithMainCtrl::GetIconRect(int64_t)
{
    return {};
}

// Decides only whether the editor may stay open: it closes once the active file is no longer the
// one being renamed. Full paths are compared because a reload can replace the file objects while
// the file stays the same.
void TFileViewWithMainCtrl::UpdateRenameFileEditPosition()
{
    if (!IsRenameEditorVisible())
        return;
    const TDisplayFile* active = GetActiveDisplayFile();
    if (!active || !m_renameFile || rtl::CompareText(active->FSFile()->GetFullPath(), m_renameFile->GetFullPath()) != 0)
        CloseRenameEditor();
}

std::string TFileViewWithMainCtrl::GetFileInfoToolTip(const filesources::TFile& file) const
{
    const filesources::IFileSourceRef source = GetFileSource();
    if (!source)
        return {};
    // Filling in the template may retrieve properties into the file: a copy takes them.
    const std::unique_ptr<filesources::TFile> copy = file.Clone();
    // The namespace is written out to reach the free function; the bare name would find this
    // member.
    return fileviews::GetFileInfoToolTip(*source, *copy, FileViewSettings().toolTipsActualToolTipMode,
                                         gFileInfoToolTip(), FileViewServices().searchTemplates);
}

void TFileViewWithMainCtrl::OpenContextMenu(Point screenPoint, bool background, bool actionMenuOnly)
{
    if (FileViewServices().doContextMenu)
        FileViewServices().doContextMenu(*this, screenPoint, background, actionMenuOnly);
}

// Opens the menu at the middle of the active file's cell, wherever the mouse is: a cell from 10 to
// 110 across gives 60. Only the first parameter is looked at, and without it the full menu is
// asked for.
void TFileViewWithMainCtrl::cm_ContextMenu(const TCommandParams& params)
{
    if (IsLoadingFileList())
        return;
    bool actionMenuOnly = false;
    if (!params.empty())
        commands::GetParamBoolValue(params.front(), "justactionmenu", actionMenuOnly);
    Point point;
    if (const int index = GetActiveFileIndex(); IsFileIndexInRange(index))
    {
        const framework::Rect rect = GetFileRect(index);
        point = {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
    }
    if (m_mainControl && m_mainControl->HandleAllocated())
        point = m_mainControl->ClientToScreen(point);
    OpenContextMenu(point, false, actionMenuOnly);
}

// The view's state and events.

void TFileViewWithMainCtrl::DisplayFileListChanged()
{
    // The base goes first, so the editor is checked against the new list and the new active file.
    TOrderedFileView::DisplayFileListChanged();
    if (IsRenameEditorVisible())
        UpdateRenameFileEditPosition();
}

void TFileViewWithMainCtrl::DoActiveChanged()
{
    TOrderedFileView::DoActiveChanged();
    UpdateColor();
    // The first click into a panel that was not the active one never starts a rename.
    m_clickToRenameArmed = false;
}

void TFileViewWithMainCtrl::DoLoadingFileListLongTime()
{
    TOrderedFileView::DoLoadingFileListLongTime();
    UpdateColor();
}

void TFileViewWithMainCtrl::UpdateView()
{
    TOrderedFileView::UpdateView();
    UpdateColor();
}

void TFileViewWithMainCtrl::AfterChangePath()
{
    // The file being renamed belongs to the old path, so its editor closes before the base handles
    // the new one.
    if (IsRenameEditorVisible())
        CloseRenameEditor();
    TOrderedFileView::AfterChangePath();
    EndRightSelection();
}

void TFileViewWithMainCtrl::WorkerStarting(TFileViewWorker& worker)
{
    TOrderedFileView::WorkerStarting(worker);
    // The busy cursor lasts from here to WorkerFinished, which sets the default one again.
    if (m_mainControl)
        m_mainControl->SetCursor(framework::kCursorAppStarting);
    UpdateInfoPanel();
}

void TFileViewWithMainCtrl::WorkerFinished(TFileViewWorker& worker)
{
    TOrderedFileView::WorkerFinished(worker);
    if (m_mainControl)
        m_mainControl->SetCursor(framework::kCursorDefault);
    // A view that is closing leaves the info panel alone.
    if (!Closing())
        UpdateInfoPanel();
}

void TFileViewWithMainCtrl::UpdateColor()
{
    TOrderedFileView::UpdateColor();
    if (!m_mainControl)
        return;
    // Stands in when the program has not installed its colour themes, so the list still gets a
    // background colour.
    static config::TColorThemes s_defaultThemes;
    config::TColorThemes* themes = FileViewObjects().colorThemes;
    const config::TFilePanelColors& colors = (themes ? *themes : s_defaultThemes).FilePanelColors();
    m_mainControl->SetColor(AdjustColor(static_cast<framework::Color>(colors.BackColor)));
}

// The mouse.

int64_t TFileViewWithMainCtrl::FileIndexAt(Point point)
{
    // Folds two misses into -1: a point outside the file list, and a point inside it but past the
    // last file. Callers can therefore index Files() with any result that is not negative.
    bool atFileList = false;
    const int64_t index = GetFileIndexFromCursor(point.x, point.y, atFileList);
    return atFileList && IsFileIndexInRange(index) ? index : -1;
}

// May return null, when neither the pressed index nor the active file is there; callers check for
// it.
TDisplayFile* TFileViewWithMainCtrl::DraggedFile() const
{
    // The press put the cursor there; the file under the press holds even when the grid's cursor
    // followed the mouse since.
    if (IsFileIndexInRange(m_dragFileIndex))
        return Files()[static_cast<int>(m_dragFileIndex)];
    return GetActiveDisplayFile();
}

TDragMouseButton TFileViewWithMainCtrl::PressedDragButton() const noexcept
{
    switch (m_pressedButton)
    {
    case MouseButton::Left:
        return dmbLeft;
    case MouseButton::Right:
        return dmbRight;
    case MouseButton::Middle:
        return dmbMiddle;
    default:
        return dmbOther;
    }
}

// Gives back the mouse capture only if the last press on a file was with the right button, so a
// capture taken for another button is not disturbed.
void TFileViewWithMainCtrl::EndRightSelection()
{
    if (m_mainControl && m_mainControl->MouseCapture() && m_pressedButton == MouseButton::Right)
        m_mainControl->SetMouseCapture(false);
}

// The order matters. The press point is stored before any early return, because
// MainControlDblClick looks up its file there. An open rename is accepted before the press is
// worked out, and the focus moves before the file is handled.
void TFileViewWithMainCtrl::MainControlMouseDown(const framework::MouseEvent& event)
{
    const config::TMainSettings& settings = FileViewSettings();
    UpdateDragCursor(event.shift);
    m_pressPoint = event.point;
    if (settings.filesViewsRenameConfirmMouse && IsRenameEditorVisible())
        AcceptRename();
    const bool dragging = framework::DragManager::Instance().IsDragging();
    // A right press in the middle of a running drag selects nothing and opens no menu.
    if (dragging && event.button == MouseButton::Right)
        return;
    bool atFileList = false;
    const int64_t index = GetFileIndexFromCursor(event.point.x, event.point.y, atFileList);
    if (!atFileList)
        return;
    // Read before SetFocus, after which the answer could be yes for every press.
    // MainControlMouseUp uses it so that the click which merely brings the focus here does not
    // also open a file.
    m_mainControlWasFocused = m_mainControl && m_mainControl->Focused();
    SetFocus();
    // The two extra mouse buttons walk the history. They are handled before the loading check, so
    // they work while a list is still loading.
    if (event.button == MouseButton::X1 || event.button == MouseButton::X2)
    {
        EndRightSelection();
        if (event.button == MouseButton::X1)
            GoToPrevHistory();
        else
            GoToNextHistory();
        return;
    }
    if (IsLoadingFileList())
        return;

    if (IsFileIndexInRange(index))
    {
        const int fileIndex = static_cast<int>(index);
        TDisplayFile* file = Files()[fileIndex];
        m_pressedButton = event.button;
        // Any new press on a file drops a waiting rename. The rename timer may still fire, but it
        // finds -1 and does nothing.
        m_renamePendingIndex = -1;
        switch (event.button)
        {
        case MouseButton::Left:
            if (!settings.mouseSelectionEnabled)
                break;
            if (event.shift & framework::ShiftCtrl)
            {
                // Ctrl starts a selection from the active file: with nothing selected and file 3
                // active, Ctrl and a click on 7 select both 3 and 7. Once something is selected,
                // the click toggles the file under it and no other.
                const int active = GetActiveFileIndex();
                if (!HasSelectedFiles() && active != fileIndex && IsFileIndexInRange(active))
                {
                    MarkFile(Files()[active], true, false);
                    RedrawFileAt(active);
                }
                InvertFileSelection(file);
                RedrawFileAt(fileIndex);
            }
            else if (event.shift & framework::ShiftShift)
            {
                // The mouse drives the range: the cursor move that follows keeps the anchor.
                RangeSelection().selecting = true;
                SelectRange(fileIndex);
            }
            else
            {
                // A rename needs an earlier press that armed it and a second one on the file that
                // is already active. An entry without a valid name, such as the one for the parent
                // directory, is left out.
                if (m_clickToRenameArmed && fileIndex == GetActiveFileIndex() && file->FSFile()->IsNameValid())
                {
                    m_renamePendingIndex = index;
                    // Switched off and on again so that the full delay counts from this press even
                    // if the timer was already running.
                    m_renameTimer->SetEnabled(false);
                    m_renameTimer->SetEnabled(true);
                }
                // A press on the icon toggles that file and keeps the others as they are.
                // Elsewhere, a press on an unselected file clears the selection, but only if the
                // left button is the selecting one; a press on a selected file keeps it, so the
                // whole selection can be dragged.
                const framework::Rect icon = GetIconRect(index);
                if (settings.mouseSelectionIconClick > 0 && event.point.x >= icon.left && event.point.x < icon.right &&
                    event.point.y >= icon.top && event.point.y < icon.bottom)
                {
                    InvertFileSelection(file);
                    RedrawFileAt(fileIndex);
                    m_buttonDownInList = false;
                }
                else if (settings.mouseSelectionButton == 0 && !file->Selected)
                    MarkFiles(false);
            }
            break;
        case MouseButton::Right:
            SetActiveFileIndex(fileIndex, false, -1);
            if (RightButtonSelects())
            {
                m_rightSelectionStart = fileIndex;
                // The first file decides the direction for the whole gesture: starting on an
                // unselected file marks each file passed, starting on a selected one unmarks them.
                m_rightSelectionMark = !file->Selected;
                m_contextMenuTimer->SetEnabled(false);
                m_contextMenuTimer->SetEnabled(true);
                MarkFile(file, m_rightSelectionMark, false);
                Notify(vnSelectionChanged);
                RedrawFileAt(fileIndex);
                // With the capture the control goes on receiving mouse moves when the mouse leaves
                // it.
                if (m_mainControl)
                    m_mainControl->SetMouseCapture(true);
            }
            break;
        case MouseButton::Middle:
            // A middle press scrolls the file into view and stops here, so it neither prepares a
            // drag nor arms a rename.
            SetActiveFileIndex(fileIndex, true, -1);
            return;
        default:
            break;
        }
        // Only notes that a drag may start; MainControlMouseMove begins it once the threshold is
        // passed. A right press that selects is left out because its movement extends the
        // selection.
        if (!dragging && !(RightButtonSelects() && event.button == MouseButton::Right))
        {
            m_dragMayStart = true;
            m_dragStartPoint = m_pressPoint;
            m_dragFileIndex = index;
            gDragBackToProgram = false;
            gAllowDragBackToProgram = true;
        }
    }
    else if (event.button == MouseButton::Right && RightButtonSelects())
    {
        // A right press on empty space has no file to mark, but it still starts the timer, which
        // then opens the background menu.
        m_contextMenuTimer->SetEnabled(false);
        m_contextMenuTimer->SetEnabled(true);
    }
    // Set at the very end, so this press cannot start a rename by itself: the next one finds the
    // flag set. DoActiveChanged clears it in between when the panel changes.
    m_clickToRenameArmed = settings.miscellaneousInplaceRename;
}

void TFileViewWithMainCtrl::MainControlMouseMove(unsigned shift, Point point)
{
    const config::TMainSettings& settings = FileViewSettings();
    framework::DragManager& dragManager = framework::DragManager::Instance();
    UpdateDragCursor(shift);
    // Drags started by another control do not count; this view follows and hands over only its
    // own.
    const bool dragging = dragManager.IsDragging() && dragManager.DragSource() == m_mainControl;
    if (m_buttonDownInList && dragging && PastThreshold(m_dragStartPoint, point))
        m_buttonDownInList = false;

    if (dragging)
    {
        const Point screen = m_mainControl->ClientToScreen(point);
        // Once the mouse is over no window of this program, the inside drag is turned into a
        // system one, since only that can drop into other programs.
        if (!framework::DragManager::IsProgramWindowAt(screen))
            TransformDraggingToExternal(screen);
    }
    else if (m_dragMayStart && PastThreshold(m_dragStartPoint, point))
    {
        // Cleared first, so one press can start at most one drag, whatever the checks below
        // decide.
        m_dragMayStart = false;
        if (!IsButtonHeld(m_pressedButton, shift))
            FinishDrag();
        else if (IsFileIndexInRange(m_dragFileIndex) &&
                 Files()[static_cast<int>(m_dragFileIndex)]->FSFile()->IsNameValid())
        {
            m_mainControl->BeginDrag(framework::DragStart::AfterThreshold);
            TDisplayFile* file = Files()[static_cast<int>(m_dragFileIndex)];
            // The drop takes the selected files when there are any, so an unselected file that is
            // dragged must join them; otherwise the file under the mouse would be the one left
            // behind.
            if (SelectedCount() > 0 && !file->Selected)
            {
                MarkFile(file, true);
                RedrawFileAt(static_cast<int>(m_dragFileIndex));
            }
        }
    }

    // Asked anew and not taken from the value above, because BeginDrag may just have been called.
    const bool dragRuns = dragManager.IsActive() && dragManager.DragSource() == m_mainControl;
    if (m_clickToRenameArmed && dragRuns)
    {
        m_renameTimer->SetEnabled(false);
        m_renamePendingIndex = -1;
    }

    const unsigned buttons = framework::ShiftLeft | framework::ShiftRight | framework::ShiftMiddle;
    // The hint is rebuilt only when the mouse reaches another file, and not while a button is down
    // or a drag runs. The index is stored before MainControlHint is called, since that is where it
    // reads the file from.
    if (m_mainControl->ShowHint() && !dragRuns && (shift & buttons) == 0)
    {
        const int64_t index = FileIndexAt(point);
        if (index != m_hintFileIndex)
        {
            m_hintFileIndex = index;
            m_mainControl->SetHint(MainControlHint());
            // The application builds a hint when the mouse comes to another control: this makes the
            // next file count as one.
            framework::Application& application = framework::Application::Instance();
            application.CancelHint();
            application.HintMouseMove(nullptr);
        }
    }

    // With opening by single click switched on, the cursor follows the mouse as long as no
    // modifier key is held and no drag runs.
    if (!IsRenameEditorVisible() && settings.mouseSingleClickStart >= 1 && settings.mouseSingleClickStart <= 3 &&
        !m_buttonDownInList && (shift & kKeyModifiers) == 0 && !dragRuns)
    {
        const int64_t index = FileIndexAt(point);
        if (index >= 0 && index != GetActiveFileIndex())
            SetActiveFileIndex(static_cast<int>(index), true, -1);
    }

    if (IsMouseSelecting())
    {
        const int64_t index = FileIndexAt(point);
        if (index >= 0 && index != GetActiveFileIndex() && IsFileIndexInRange(m_rightSelectionStart))
        {
            // Reaching a second file makes this a selection, so the menu must not open any more.
            m_contextMenuTimer->SetEnabled(false);
            SetActiveFileIndex(static_cast<int>(index), false, -1);
            // The range is ordered first because the mouse may go either way: from file 5 up to
            // file 2 the loop covers 2 to 5. Each file takes the state chosen at the press and is
            // not toggled, so passing over it again does not undo it.
            const int from = std::min<int>(m_rightSelectionStart, static_cast<int>(index));
            const int to = std::max<int>(m_rightSelectionStart, static_cast<int>(index));
            // Marks the whole range inside one update and then repaints once, instead of handling
            // each file on its own.
            BeginUpdate();
            for (int i = from; i <= to; ++i)
                MarkFile(Files()[i], m_rightSelectionMark);
            EndUpdate();
            Redraw();
        }
    }
}

void TFileViewWithMainCtrl::MainControlMouseUp(const framework::MouseEvent& event)
{
    if (IsLoadingFileList())
        return;
    m_dragMayStart = false;
    // Ends the range that a press with Shift began; from here on a cursor move may set a new
    // anchor.
    RangeSelection().selecting = false;
    if (!m_buttonDownInList)
        return;
    EndRightSelection();
    const config::TMainSettings& settings = FileViewSettings();
    // Clicks with a modifier are meant for selecting. The double flag is excluded because the
    // double click has its own handler, and the release after it would open the file a second
    // time.
    const unsigned excluded =
        framework::ShiftShift | framework::ShiftAlt | framework::ShiftCtrl | framework::ShiftDouble;
    if (settings.mouseSingleClickStart > 0 && event.button == MouseButton::Left && (event.shift & excluded) == 0 &&
        m_mainControlWasFocused)
    {
        const int64_t index = FileIndexAt(event.point);
        TDisplayFile* file = index >= 0 ? Files()[static_cast<int>(index)] : nullptr;
        // The setting is read as bits: with 2 or 3 a single click opens directories and links to
        // them only, while with 1 it opens files as well.
        if ((settings.mouseSingleClickStart & 2) != 0)
        {
            if (file && IsDirectoryOrLink(*file->FSFile()))
                MainControlDblClick();
        }
        else
            MainControlDblClick();
    }
    m_buttonDownInList = false;
}

void TFileViewWithMainCtrl::MainControlDblClick()
{
    // The first of the two clicks may have started the rename timer, so it is stopped before
    // anything else, even while a list loads.
    m_renameTimer->SetEnabled(false);
    m_renamePendingIndex = -1;
    if (IsLoadingFileList())
        return;
    m_dragMayStart = false;
    // Looks at the point of the press, not at where the mouse is now, so a small movement between
    // the clicks does not change the file.
    const int64_t index = FileIndexAt(m_pressPoint);
    if (index >= 0)
        ChooseFile(Files()[static_cast<int>(index)], false);
    else if (FileViewSettings().miscellaneousDblClickToParent)
        ChangePathToParent(true);
}

void TFileViewWithMainCtrl::ContextMenuTimerFired()
{
    m_buttonDownInList = false;
    m_contextMenuTimer->SetEnabled(false);
    // The menu belongs to the place where the mouse is when the time is up, which need not be the
    // place of the press.
    const Point screen = CursorPos();
    const Point client = m_mainControl ? m_mainControl->ScreenToClient(screen) : screen;
    const int64_t index = FileIndexAt(client);
    // A file that waits for its rename gets no menu on top of it.
    if (index >= 0 && index == m_renamePendingIndex)
        return;
    if (index >= 0)
    {
        TDisplayFile* file = Files()[static_cast<int>(index)];
        // Takes back what the press did to a single file: if the press marked it and it is the
        // only selected one, it is unmarked again; if the press unmarked it, it is marked again.
        // When other files are selected too, it stays marked, so the menu covers all of them.
        MarkFile(file, !m_rightSelectionMark || SelectedCount() > 1);
        RedrawFileAt(static_cast<int>(index));
    }
    OpenContextMenu(screen, index < 0);
}

void TFileViewWithMainCtrl::CancelClickToRename()
{
    m_renameTimer->SetEnabled(false);
    m_renamePendingIndex = -1;
}

void TFileViewWithMainCtrl::RenameTimerFired()
{
    if (m_buttonDownInList)
    {
        m_buttonDownInList = false;
        m_renameTimer->SetEnabled(false);
        return;
    }
    m_renameTimer->SetEnabled(false);
    const Point client = m_mainControl ? m_mainControl->ScreenToClient(CursorPos()) : Point{};
    // The mouse must still be over the file that was pressed; moving away within the delay calls
    // the rename off.
    if (m_renamePendingIndex >= 0 && FileIndexAt(client) == m_renamePendingIndex)
    {
        m_clickToRenameArmed = false;
        cm_RenameOnly({});
    }
    m_renamePendingIndex = -1;
}

// Keys, focus and hints.

void TFileViewWithMainCtrl::MainControlKeyDown(uint16_t& key, unsigned shift)
{
    // While a list loads the grids route the keys to the loading rules themselves.
    if (IsLoadingFileList())
        return;
    framework::DragManager& dragManager = framework::DragManager::Instance();
    // Alt pressed during an inside drag hands it to the system at once, without the mouse leaving
    // the program. The global is cleared first, so the setting is in place before the system's
    // drag begins.
    if (key == kVkMenu && dragManager.IsDragging() && dragManager.DragSource() == m_mainControl)
    {
        gAllowDragBackToProgram = false;
        TransformDraggingToExternal(CursorPos());
    }
    if (key == kVkApps)
    {
        cm_ContextMenu({});
        // A key set to zero counts as handled, so nothing after this handler acts on it.
        key = 0;
        return;
    }
    HandleKeyDown(key, shift);
}

void TFileViewWithMainCtrl::MainControlKeyUp(uint16_t&, unsigned)
{
    // The release of any key ends the range, not only that of Shift.
    RangeSelection().selecting = false;
}

void TFileViewWithMainCtrl::MainControlKeyPress(std::string& character)
{
    // Quick search gets typed characters first; clearing one it took keeps the control from using
    // it as well.
    if (!IsLoadingFileList() && QuickSearchFrame().CheckSearchOrFilter(character, foundation::GetCurrentShiftState()))
        character.clear();
}

void TFileViewWithMainCtrl::MainControlEnter()
{
    SetActive(true);
}

void TFileViewWithMainCtrl::MainControlExit()
{
    RangeSelection().selecting = false;
}

void TFileViewWithMainCtrl::MainControlResize()
{
    if (IsRenameEditorVisible())
        UpdateRenameFileEditPosition();
}

// Builds the text for the file stored in m_hintFileIndex: its name as the source shows it, then
// the info tip on the next line if there is one. Hints switched off, no file or an invalid name
// give an empty text.
std::string TFileViewWithMainCtrl::MainControlHint() const
{
    const config::TMainSettings& settings = FileViewSettings();
    if (!settings.toolTipsShowToolTipMode || !IsFileIndexInRange(m_hintFileIndex))
        return {};
    const filesources::TFile& file = *Files()[static_cast<int>(m_hintFileIndex)]->FSFile();
    if (!file.IsNameValid())
        return {};
    const filesources::IFileSourceRef source = GetFileSource();
    std::string hint = source ? source->GetFileName(file) : file.GetName();
    if (const std::string tip = GetFileInfoToolTip(file); !tip.empty())
        hint += "\n" + tip;
    const int32_t timeOut = settings.toolTipsToolTipHideTimeOut;
    // As a side effect this sets the hide time for the whole application: a setting of 3 gives
    // 3000 ms. Values outside 1 to 7 leave the pause as it was, and the bound keeps the index
    // inside the table.
    if (timeOut > 0 && timeOut < static_cast<int32_t>(std::size(kHintHideTimeOuts)))
        framework::Application::Instance().hintHidePause = kHintHideTimeOuts[timeOut];
    return hint;
}

// Dragging.

void TFileViewWithMainCtrl::UpdateDragCursor(unsigned shift)
{
    if (!m_mainControl)
        return;
    framework::DragManager& dragManager = framework::DragManager::Instance();
    if (!dragManager.IsDragging())
    {
        // Outside a drag the cursor is set back to the refusing one, so a new drag does not begin
        // with the look of the last.
        m_mainControl->SetDragCursor(framework::kCursorNo);
        return;
    }
    // The look is ours: the arrow for a copy, the four arrows for a move, the hand for a link.
    switch (GetDropEffectForShift(shift & (kKeyModifiers | framework::ShiftLeft | framework::ShiftRight),
                                  FileViewSettings().fileOperationsDefaultDropEffect))
    {
    case ddeCopy:
        m_mainControl->SetDragCursor(framework::kCursorDrag);
        break;
    case ddeMove:
        m_mainControl->SetDragCursor(framework::kCursorSizeAll);
        break;
    case ddeLink:
        m_mainControl->SetDragCursor(framework::kCursorHand);
        break;
    default:
        m_mainControl->SetDragCursor(framework::kCursorNo);
        break;
    }
    dragManager.MouseMoved();
}

// Decides whether files dragged within the program may be dropped at a point, and moves the
// highlight to match. It works out the directory the drop would go to, since the last check needs
// it. On leaving, the highlight is cleared but the answer is still computed.
bool TFileViewWithMainCtrl::AcceptsInternalDrop(TFileView& sourceView, framework::Control& sourceControl, Point point,
                                                bool leaving)
{
    const int64_t index = FileIndexAt(point);
    const bool sameControl = &sourceControl == m_mainControl;
    std::string targetPath = GetCurrentPath();
    bool accepted = false;
    if (index < 0)
    {
        SetDropFileIndex(-1);
        accepted = !sameControl;
    }
    else
    {
        const TDisplayFile* file = Files()[static_cast<int>(index)];
        const filesources::TFile& fsFile = *file->FSFile();
        // Archives are entered like directories, so they are highlighted as targets too.
        if (IsDirectoryOrLink(fsFile) || filesources::FileIsArchive(fsFile.GetFullPath()))
        {
            SetDropFileIndex(leaving ? -1 : index);
            const filesources::IFileSourceRef source = GetFileSource();
            // An entry without a valid name stands for the parent directory; any other name is
            // added to the current path.
            targetPath = !fsFile.IsNameValid() ? (source ? source->GetParentDir(GetCurrentPath()) : std::string())
                                               : GetCurrentPath() + fsFile.GetName() + "\\";
            accepted =
                sameControl ? index != m_dragFileIndex && !file->Selected : targetPath != sourceView.GetCurrentPath();
        }
        else
        {
            SetDropFileIndex(-1);
            // A plain file cannot take a drop, so it means the directory around it, and moving
            // files to where they already are is refused.
            accepted = !sameControl && GetCurrentPath() != sourceView.GetCurrentPath();
        }
    }
    // Nor into a dragged folder's own tree, which the other panel may show.
    if (accepted)
        if (const auto* source = dynamic_cast<const TFileViewWithMainCtrl*>(&sourceView))
            for (const std::string& folder : source->DraggedFolderPaths())
                if (foundation::IsPathWithin(folder, targetPath, foundation::PathDepth::Any,
                                             foundation::PathEquality::Allowed))
                    return false;
    return accepted;
}

// Lists the folders that a drag carries, by the rule the drop itself uses: the selection if there
// is one, otherwise the dragged file. AcceptsInternalDrop refuses these paths and everything below
// them, so with C:\A dragged neither C:\A nor C:\A\B is a target.
std::vector<std::string> TFileViewWithMainCtrl::DraggedFolderPaths() const
{
    std::vector<std::string> folders;
    const auto add = [&folders](const TDisplayFile* file)
    {
        if (file && file->FSFile()->IsNameValid() && IsDirectoryOrLink(*file->FSFile()))
            folders.push_back(file->FSFile()->GetFullPath());
    };
    if (HasSelectedFiles())
    {
        for (const TDisplayFile* file : Files().List())
            if (file->Selected)
                add(file);
    }
    else
        add(DraggedFile());
    return folders;
}

void TFileViewWithMainCtrl::MainControlDragOver(framework::DragObject& source, Point point, framework::DragState state,
                                                bool& accept)
{
    accept = false;
    framework::Control* sourceControl = source.Source();
    TFileView* sourceView = FileViewOfControl(sourceControl);
    // Only drags that start in a control inside a file view are accepted here; for others accept
    // stays false.
    if (!sourceView)
        return;
    accept = AcceptsInternalDrop(*sourceView, *sourceControl, point, state == framework::DragState::Leave);
}

void TFileViewWithMainCtrl::MainControlDragDrop(framework::DragObject& source, Point point)
{
    auto* sourceView = dynamic_cast<TFileViewWithMainCtrl*>(FileViewOfControl(source.Source()));
    if (!sourceView)
        return;
    std::unique_ptr<TFiles> files;
    // The files are cloned, so the drop parameters own their list and do not depend on what the
    // source view does with its own afterwards.
    if (sourceView->HasSelectedFiles())
        files = sourceView->CloneSelectedFiles();
    else if (TDisplayFile* dragged = sourceView->DraggedFile(); dragged && dragged->FSFile()->IsNameValid())
    {
        files = std::make_unique<TFiles>(sourceView->GetCurrentPath());
        files->Add(dragged->FSFile()->Clone());
    }
    // Done before the early return, so that a drop with nothing to carry still takes the highlight
    // away.
    SetDropFileIndex(-1);
    if (!files || files->GetCount() == 0)
        return;
    // Modifiers are read at the moment of the drop, while the button comes from the source view,
    // where the drag was started.
    const TDragDropEffect effect =
        GetDropEffectForShiftAndButton(framework::KeyboardShift(), sourceView->PressedDragButton(),
                                       FileViewSettings().fileOperationsDefaultDropEffect);
    const Point screen = m_mainControl ? m_mainControl->ClientToScreen(point) : point;
    auto params = std::make_unique<TDropParams>(std::move(files), static_cast<TDropParams::TDropEffect>(effect), screen,
                                                true, sourceView, this, GetFileSource(), GetCurrentPath());
    if (FileViewServices().dropFiles)
        FileViewServices().dropFiles(std::move(params));
}

void TFileViewWithMainCtrl::MainControlEndDrag(framework::Control*, Point)
{
    SetDropFileIndex(-1);
    // The highlight may stand in any view the drag passed over, so each one clears its own.
    ForEachFileView(
        [](TFileView& view)
        {
            if (auto* mainCtrlView = dynamic_cast<TFileViewWithMainCtrl*>(&view))
                mainCtrlView->SetDropFileIndex(-1);
        });
    // When the drag is only changing over to the system's, it is not finished yet, and its state
    // must stay.
    if (!m_transformingToExternal)
        FinishDrag();
}

void TFileViewWithMainCtrl::TransformDraggingToExternal(Point screenPoint)
{
    // While the drag and drop of the system does nothing, the drag stays inside the program.
    if (!IsExternalDragDropSupported() || !m_dragDropSource)
        return;
    // Raised just around CancelDrag, so that MainControlEndDrag does not call FinishDrag if it
    // runs because of the cancel.
    m_transformingToExternal = true;
    framework::DragManager::Instance().CancelDrag();
    m_transformingToExternal = false;
    // Checked only after the inside drag has been cancelled: without a valid file that drag is
    // over, and no outside one begins.
    if (!IsFileIndexInRange(m_dragFileIndex))
        return;
    std::vector<std::string> names;
    if (HasSelectedFiles())
    {
        for (const TDisplayFile* file : Files().List())
            if (file->Selected)
                names.push_back(file->FSFile()->GetFullPath());
    }
    else
        names.push_back(Files()[static_cast<int>(m_dragFileIndex)]->FSFile()->GetFullPath());
    // Gets full paths, because another program knows nothing of this view's current directory. The
    // button goes along so the system's drag can follow the one that is held.
    m_dragDropSource->DoDragDrop(names, PressedDragButton(), {screenPoint.x, screenPoint.y});
    // The other program may have moved or deleted the files.
    Reload();
}

bool TFileViewWithMainCtrl::ExternalDragEnd()
{
    if (m_dragDropSource && m_dragDropSource->GetLastStatus() == dsCancelled && gDragBackToProgram && m_mainControl)
    {
        // The mouse came back with the button held: go on inside the program from where it started.
        const Point back = CursorPos();
        // The cursor is put on the old start point while the new drag begins and then straight
        // back, so the drag manager sees the same start as for the first drag. It starts at once,
        // as the threshold was passed long ago.
        const Point start = m_mainControl->ClientToScreen(m_dragStartPoint);
        ::SetCursorPos(start.x, start.y);
        framework::DragManager::Instance().BeginDragAt(*m_mainControl, framework::DragStart::Immediate, start);
        ::SetCursorPos(back.x, back.y);
        gDragBackToProgram = false;
    }
    else
        FinishDrag();
    return true;
}

bool TFileViewWithMainCtrl::ExternalDragOver(TDragDropEffect&, TDragPoint screenPoint)
{
    if (!m_mainControl)
        return false;
    const int64_t index = FileIndexAt(m_mainControl->ScreenToClient({screenPoint.x, screenPoint.y}));
    bool highlight = false;
    if (index >= 0)
    {
        const filesources::TFile& file = *Files()[static_cast<int>(index)]->FSFile();
        highlight = IsDirectoryOrLink(file) || filesources::FileIsArchive(file.GetFullPath());
    }
    SetDropFileIndex(highlight ? index : -1);
    // Accepts any position, also between files: without a highlighted target the drop goes to the
    // current directory.
    return true;
}

bool TFileViewWithMainCtrl::ExternalDragLeave()
{
    SetDropFileIndex(-1);
    return true;
}

bool TFileViewWithMainCtrl::ExternalDrop(const std::vector<std::string>& fileNames, TDragDropEffect effect,
                                         TDragPoint screenPoint)
{
    bool dropped = false;
    try
    {
        if (!fileNames.empty())
        {
            // Each name makes its own file: names from several folders stay the files they name.
            std::unique_ptr<TDropParams> params =
                MakeExternalDropParams(fileNames, effect, {screenPoint.x, screenPoint.y}, *this);
            if (FileViewServices().dropFiles)
                FileViewServices().dropFiles(std::move(params));
            dropped = true;
        }
    }
    catch (const filesources::EFileNotFound& error)
    {
        // If one of the names cannot be found while the parameters are made, nothing is handed
        // over: the user sees the message and the caller gets false.
        ShowErrorText(error.Message());
    }
    // Stands after the try block, so the highlight goes away whether or not the drop worked.
    SetDropFileIndex(-1);
    return dropped;
}

void TFileViewWithMainCtrl::DoDragDropOperation(TDropOperation operation, std::unique_ptr<TDropParams> params)
{
    // Without any files there is nothing to do, and the parameters are freed on return.
    if (!params || !params->Files || params->Files->GetCount() == 0)
        return;
    Point client = params->ScreenDropPoint;
    if (m_mainControl && m_mainControl->HandleAllocated())
        client = m_mainControl->ScreenToClient(client);
    const int64_t index = FileIndexAt(client);
    // The target is worked out anew here and replaces the path in the parameters: first the
    // current directory, then, if dropping into directories is wanted, the entry under the drop
    // point.
    params->TargetPath = GetCurrentPath();
    if (params->DropIntoDirectories && index >= 0)
    {
        const filesources::TFile& file = *Files()[static_cast<int>(index)]->FSFile();
        const filesources::IFileSourceRef source = params->TargetFileSource;
        if (IsDirectoryOrLink(file) && !file.IsNameValid())
        {
            // At the root of a file source its parent lies in the source opened before it, at the
            // last path shown there: from source 1, with three paths in source 0, the target is
            // path 2 of source 0. With no earlier source the drop ends here.
            if (source && source->IsPathAtRoot(GetCurrentPath()))
            {
                const int previous = GetCurrentFileSourceIndex() - 1;
                if (previous < 0)
                    return;
                params->TargetFileSource = GetFileSourceByIndex(previous);
                params->TargetPath = GetPath(previous, GetPathsCount(previous) - 1);
                if (!params->TargetFileSource)
                    return;
            }
            else if (source)
                params->TargetPath = source->GetParentDir(GetCurrentPath());
        }
        else if (IsDirectoryOrLink(file))
            params->TargetPath += file.GetName() + "\\";
        else if (filesources::FileIsArchive(file.GetFullPath()))
        {
            try
            {
                if (filesources::IArchiveFileSourceRef archive =
                        filesources::GetArchiveFileSource(source, file, {}, false, false))
                {
                    // The file source must change together with the path, because a path inside
                    // the archive means nothing to the source that holds it.
                    params->TargetFileSource = archive;
                    params->TargetPath = archive->GetCurrentRootDir();
                }
            }
            catch (const rtl::Exception& error)
            {
                ShowErrorText(error.Message() + "\n" + file.GetFullPath());
            }
        }
    }
    if (FileViewServices().performDropOperation)
        FileViewServices().performDropOperation(operation, std::move(params));
}

} // namespace fileviews
