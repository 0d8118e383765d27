// The file view whose files live in one control, the main control (the view's grid): the mouse
// rules (clicks, Ctrl and Shift clicks, right-button selection, single-click start, double clicks),
// dragging inside the program and out of it, drops from both, the start of renaming in place, the
// context menu, the file hints, the busy cursor and the control's background colour. A concrete view
// makes its grid, hands it to SetMainControl and supplies the file under a point.
#pragma once

// Ahead of the Windows headers, whose GetClassName macro would rename the file sources' member.
#include "filesources/FileSourceUtil.h"
#include "fileviews/DragDrop.h"
#include "fileviews/OrderedFileView.h"
#include "fileviews/RenameInPlace.h"

#include <functional>
#include <memory>
#include <optional>

namespace framework
{
class Timer;
}

namespace fileviews
{

// The rename editor: an edit with an OK button laid over the file's cell.
class TEditButtonEx;

class TFileViewWithMainCtrl : public TOrderedFileView
{
public:
    ~TFileViewWithMainCtrl() override;

    const commands::TCommandClass& CommandClass() const override;

    // Published commands. "justactionmenu" (a Boolean first parameter) asks for the action menu only.
    void cm_ContextMenu(const TCommandParams& params);
    virtual void cm_RenameOnly(const TCommandParams& params);

    framework::Control* MainControl() const noexcept { return m_mainControl; }

    // Focus goes to the main control; the view counts as focused while the main control is.
    void SetFocus();
    bool Focused() const;

    // The drag source and drop target of the main control's window: the grid makes them when its
    // window is made and frees them when the window goes.
    void CreateDragDropObjects(framework::Control& control);
    void FreeDragDropObjects();
    TDragDropSource* DragDropSource() const noexcept { return m_dragDropSource.get(); }
    TDragDropTarget* DragDropTarget() const noexcept { return m_dragDropTarget.get(); }

    // A button is down in the list, it is the right one, and the right button selects.
    bool IsMouseSelecting() const;

    // The file highlighted as a drop target; -1 none.
    int64_t DropFileIndex() const noexcept { return m_dropFileIndex; }
    void SetDropFileIndex(int64_t index);

    // The grid sets this flag when a button goes down in it and clears it when the button comes up.
    bool ButtonDownInList() const noexcept { return m_buttonDownInList; }
    void SetButtonDownInList(bool value) noexcept { m_buttonDownInList = value; }
    framework::Timer& ContextMenuTimer() const noexcept { return *m_contextMenuTimer; }
    framework::Timer& AutoScrollTimer() const noexcept { return *m_autoScrollTimer; }
    framework::Timer& RenameTimer() const noexcept { return *m_renameTimer; }
    int64_t RenamePendingIndex() const noexcept { return m_renamePendingIndex; }
    bool ClickToRenameArmed() const noexcept { return m_clickToRenameArmed; }
    // A click that something else took (the file source's click hook) starts no rename in place.
    void CancelClickToRename();
    int64_t DragFileIndex() const noexcept { return m_dragFileIndex; }

    // The main window's context menu at a screen point (the grids open it on a right release).
    void OpenContextMenu(framework::Point screenPoint, bool background, bool actionMenuOnly = false);

    void DoDragDropOperation(TDropOperation operation, std::unique_ptr<TDropParams> params) override;
    void UpdateDragCursor(unsigned shift) override;
    void UpdateView() override;

    // The virtual operations of this layer.
    // Stops auto-scrolling and clears the main control's pressed state.
    virtual void FinishDrag();
    // The file under a client point, -1 for none; `atFileList` tells whether the point lies in the
    // file list at all (below a header, say).
    virtual int64_t GetFileIndexFromCursor(int x, int y, bool& atFileList) = 0;
    virtual void AutoScrollTimerTick() = 0;
    // The icon's rectangle in the main control; empty here, so no click is an icon click.
    virtual framework::Rect GetIconRect(int64_t fileIndex);
    // Opens the rename editor on `file` (taking it over and leaving the variable null) or, when it
    // is open, selects the next part of the name.
    virtual void ShowRenameFileEdit(std::unique_ptr<filesources::TFile>& file);
    // Closes the editor when the cursor left the file under rename; the views also place it over the cell.
    virtual void UpdateRenameFileEditPosition();
    virtual void SetRenameSelection(TRenameSelectionKind kind);

protected:
    explicit TFileViewWithMainCtrl(TFileViewFlags flags);

    // Takes `control` as the main control: its events become this view's mouse, key, drag and hint
    // rules, the rename editor goes into it and the hot-key manager knows it as "Files Panel".
    void SetMainControl(framework::Control* control);

    void DisplayFileListChanged() override;
    void DoActiveChanged() override;
    void DoLoadingFileListLongTime() override;
    void AfterChangePath() override;
    void WorkerStarting(TFileViewWorker& worker) override;
    void WorkerFinished(TFileViewWorker& worker) override;
    void UpdateColor() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ParentChanged() override;

    // The main control's events (SetMainControl binds them), for views that handle a part themselves.
    void MainControlMouseDown(const framework::MouseEvent& event);
    void MainControlMouseMove(unsigned shift, framework::Point point);
    void MainControlMouseUp(const framework::MouseEvent& event);
    void MainControlDblClick();
    void MainControlKeyDown(uint16_t& key, unsigned shift);
    void MainControlKeyUp(uint16_t& key, unsigned shift);
    void MainControlKeyPress(std::string& character);
    void MainControlEnter();
    void MainControlExit();
    void MainControlResize();
    void MainControlDragOver(framework::DragObject& source, framework::Point point, framework::DragState state,
                             bool& accept);
    void MainControlDragDrop(framework::DragObject& source, framework::Point point);
    void MainControlEndDrag(framework::Control* target, framework::Point point);
    // The hint text for the file under the mouse; empty for none.
    std::string MainControlHint() const;
    // The timers' ends; the tests call them in place of waiting.
    void ContextMenuTimerFired();
    void RenameTimerFired();
    // Hands an outgoing drag to the system's drag and drop, at a screen point.
    void TransformDraggingToExternal(framework::Point screenPoint);
    // The file-info tool tip of a file (file hints), by the tool-tip templates and mode.
    virtual std::string GetFileInfoToolTip(const filesources::TFile& file) const;

    // Renaming in place: the editor, what it edits, and what repeated rename commands select.
    // Accepts the editor's name as Return does.
    void AcceptRename();
    // Made with the view and freed with it (hidden, without a parent until the main control exists).
    void CreateRenameEditor();
    void DestroyRenameEditor();
    // The editor goes into the main control.
    void ParentRenameEditor(framework::Control& mainControl);
    bool IsRenameEditorVisible() const;
    // Hides the editor and gives the focus back to the view.
    void CloseRenameEditor();

    TEditButtonEx* m_renameEditor = nullptr;
    // A copy of the file under rename; null while no rename runs.
    std::unique_ptr<filesources::TFile> m_renameFile;
    // The lengths, the word mode, the caret state and the last selection kind.
    TRenameSelection m_renameSelection;
    // The main control's window procedure kept while the editor has the focus.
    std::function<std::optional<LRESULT>(framework::Control&, UINT, WPARAM, LPARAM)> m_savedMainControlWindowProc;

private:
    // The rule of the drop target under a client point: the file to highlight (-1 none) and whether
    // `source` (a control of a file view) may drop there.
    bool AcceptsInternalDrop(TFileView& sourceView, framework::Control& sourceControl, framework::Point point,
                             bool leaving);
    // Ends a right-button selection's capture.
    void EndRightSelection();
    // The external drop target's events.
    bool ExternalDragOver(TDragDropEffect& effect, TDragPoint screenPoint);
    bool ExternalDrop(const std::vector<std::string>& fileNames, TDragDropEffect effect, TDragPoint screenPoint);
    bool ExternalDragLeave();
    // The external drag source's end.
    bool ExternalDragEnd();
    // The file under a client point, or -1 (also for points outside the list).
    int64_t FileIndexAt(framework::Point point);
    TDragMouseButton PressedDragButton() const noexcept;
    void RegisterMainControlHotkeys();
    // The file a drag of this view carries when none is selected: the one pressed, else the cursor file.
    TDisplayFile* DraggedFile() const;
    // The full paths of the folders a drag of this view carries.
    std::vector<std::string> DraggedFolderPaths() const;

    framework::Control* m_mainControl = nullptr;
    std::unique_ptr<TDragDropSource> m_dragDropSource;
    std::unique_ptr<TDragDropTarget> m_dragDropTarget;
    int64_t m_hintFileIndex = -1;
    framework::MouseButton m_pressedButton = framework::MouseButton::Left;
    bool m_buttonDownInList = false;
    framework::Point m_pressPoint;
    int32_t m_rightSelectionStart = -1;
    bool m_rightSelectionMark = false;
    framework::Point m_dragStartPoint;
    int64_t m_dragFileIndex = -1;
    int64_t m_dropFileIndex = -1;
    bool m_dragMayStart = false;
    framework::Timer* m_contextMenuTimer = nullptr;
    framework::Timer* m_autoScrollTimer = nullptr;
    int64_t m_renamePendingIndex = -1;
    framework::Timer* m_renameTimer = nullptr;
    bool m_clickToRenameArmed = false;
    bool m_mainControlWasFocused = false;
    // The internal drag is being stopped to go on outside the program.
    bool m_transformingToExternal = false;
    bool m_registeredHotkeys = false;
};

} // namespace fileviews
