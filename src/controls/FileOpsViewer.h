// The "File operations" window: every operation of the operations manager as a tree (the free
// queue's operations first, then each queue with its operations), from which the user pauses,
// resumes and stops operations and queues, moves them between queues by menu or by dragging, and
// opens their progress windows. The tree is rebuilt on every manager event and its texts refreshed
// every 100 ms.
//
// Every rebuild frees all nodes and their items, and a menu, a drag or a timer turn may span one:
// across a turn of the message loop only operation handles and queue identifiers are kept, and the
// items they name are looked up again in the manager at each use.
#pragma once

#include "controls/OSForms.h"
#include "filesources/OperationsManager.h"
#include "platform/framework/TreeView.h"

#include <cstdint>
#include <functional>
#include <string>

namespace foundation
{
class TIniPropStorageEx;
}

namespace framework
{
class Button;
class CheckBox;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class Timer;
class ToggleBox;
} // namespace framework

namespace controls
{

using filesources::TOperationHandle;

class TViewBaseItem
{
public:
    TViewBaseItem(framework::TreeView& tree, framework::TreeNode& node);
    TViewBaseItem(const TViewBaseItem&) = delete;
    TViewBaseItem& operator=(const TViewBaseItem&) = delete;
    virtual ~TViewBaseItem();

    // The point is relative to the node's rectangle.
    std::function<void(TViewBaseItem&, framework::MouseButton, unsigned shift, framework::Point)> OnClick;
    // The point is in the tree's client coordinates.
    std::function<void(TViewBaseItem&, framework::Point)> OnContextMenu;
    std::function<void(TViewBaseItem&)> OnSelected;

    // Where the text starts, from the left edge of the node's expand-button area.
    virtual int GetLeft() const = 0;
    // Recomputes the text and, where the text or the width changed, the height of the node.
    virtual void UpdateView(framework::Canvas& canvas) = 0;
    virtual void Click(framework::Point point, framework::MouseButton button, unsigned shift, int clickCount);
    // `rect` is the node's whole row.
    virtual void Draw(framework::Canvas& canvas, const framework::Rect& rect) = 0;
    virtual framework::Color GetBackgroundColor() const = 0;
    virtual void KeyDown(std::uint16_t& key, unsigned shift);
    virtual void Selected();
    virtual void TogglePause() = 0;
    virtual void Stop() = 0;

    framework::TreeNode& Node() const noexcept { return m_node; }
    const std::string& Text() const noexcept { return m_text; }
    // Relative to the node's rectangle.
    const framework::Rect& TextRect() const noexcept { return m_textRect; }

protected:
    // Measures the text wrapped to the room left beside the bar and the icon and sets the node's height.
    void UpdateLayout(framework::Canvas& canvas, bool withIcon, bool withBar);
    // The item's thing is gone: no text, a thin node.
    void SetGone();
    // The left edge of the node's expand-button area.
    int ExpandSignLeft() const;
    framework::Rect IconRect(const framework::Rect& row) const;
    bool InIcon(framework::Point point) const;
    void DrawBackground(framework::Canvas& canvas, const framework::Rect& rect, bool queue);
    void DrawText(framework::Canvas& canvas, const framework::Rect& rect, bool queue);
    // Kind 0 running, 1 paused, 2 waiting.
    void DrawStateIcon(framework::Canvas& canvas, const framework::Rect& row, int kind);
    void DrawProgress(framework::Canvas& canvas, const framework::Rect& row, double progress);
    bool IsSelected() const;
    int Scale(int value) const { return m_tree.Scale96(value); }

    framework::TreeView& m_tree;
    framework::TreeNode& m_node;
    std::string m_text;
    framework::Rect m_textRect;
    int m_textWidthLimit = 0;

private:
    // What the last measuring was made of.
    std::string m_measuredText;
    int m_measuredLimit = -1;
    bool m_measuredIcon = false;
    bool m_measuredBar = false;
};

class TViewQueueItem : public TViewBaseItem
{
public:
    TViewQueueItem(framework::TreeView& tree, framework::TreeNode& node, int32_t queueIdentifier);
    int32_t QueueIdentifier() const noexcept { return m_queueIdentifier; }
    filesources::TOperationsManagerQueue* Queue() const;

    int GetLeft() const override;
    void UpdateView(framework::Canvas& canvas) override;
    void Click(framework::Point point, framework::MouseButton button, unsigned shift, int clickCount) override;
    void Draw(framework::Canvas& canvas, const framework::Rect& rect) override;
    framework::Color GetBackgroundColor() const override;
    void TogglePause() override;
    void Stop() override;

private:
    int32_t m_queueIdentifier;
};

class TViewOperationItem : public TViewBaseItem
{
public:
    TViewOperationItem(framework::TreeView& tree, framework::TreeNode& node, TOperationHandle handle);
    TOperationHandle OperationHandle() const noexcept { return m_operationHandle; }
    filesources::TOperationsManagerItem* Item() const;
    bool InFreeQueue() const;

    int GetLeft() const override;
    void UpdateView(framework::Canvas& canvas) override;
    void Click(framework::Point point, framework::MouseButton button, unsigned shift, int clickCount) override;
    void Draw(framework::Canvas& canvas, const framework::Rect& rect) override;
    framework::Color GetBackgroundColor() const override;
    void TogglePause() override;
    void Stop() override;

private:
    TOperationHandle m_operationHandle;
    double m_progress = 0;
};

class TfrmViewOperations : public TAloneForm
{
public:
    // Owned by the application; one at a time (see ShowOperationsViewer).
    TfrmViewOperations();
    ~TfrmViewOperations() override;
    static TfrmViewOperations* Instance() noexcept;

    void SelectOperation(TOperationHandle operationHandle);
    void SelectQueue(int32_t queueIdentifier);
    // Deletes every node and builds the tree from the manager again.
    void UpdateView();
    // Every item recomputes its text and height.
    void UpdateItems();
    TViewBaseItem* ItemOf(const framework::TreeNode* node) const;

    framework::Panel* pnlHeader = nullptr;
    framework::Panel* pnlTopHeader = nullptr;
    framework::ToggleBox* tbPauseAll = nullptr;
    framework::Button* btnStop = nullptr;
    framework::Button* btnStartPause = nullptr;
    framework::Label* lblUseDragDrop = nullptr;
    framework::CheckBox* cbAlwaysOnTop = nullptr;
    framework::TreeView* tvOperations = nullptr;
    framework::Timer* UpdateTimer = nullptr;
    framework::PopupMenu* pmOperationPopup = nullptr;
    framework::MenuItem* mnuQueue = nullptr;
    framework::MenuItem* mnuQueueNumbers[6] = {};
    framework::MenuItem* mnuNewQueue = nullptr;
    framework::MenuItem* mnuOperationShowDetached = nullptr;
    framework::MenuItem* mnuPutFirstInQueue = nullptr;
    framework::MenuItem* mnuPutLastInQueue = nullptr;
    framework::MenuItem* mnuCancelOperation = nullptr;
    framework::PopupMenu* pmQueuePopup = nullptr;
    framework::MenuItem* mnuQueueShowDetached = nullptr;
    framework::MenuItem* mnuCancelQueue = nullptr;

    // The handlers, as the controls call them (public, so that tests reach them as a user would).
    void OnUpdateTimer();
    void btnStopClick();
    void btnStartPauseClick();
    void tbPauseAllChange();
    void cbAlwaysOnTopChange();
    void mnuQueueNumberClick(framework::MenuItem& sender);
    void mnuNewQueueClick();
    void mnuPutFirstInQueueClick();
    void mnuPutLastInQueueClick();
    void mnuOperationShowDetachedClick();
    void mnuQueueShowDetachedClick();
    void mnuCancelOperationClick();
    void mnuCancelQueueClick();
    void OnOperationItemContextMenu(TViewBaseItem& item, framework::Point point);
    void OnOperationItemSelected(TViewBaseItem& item);
    void OnQueueContextMenu(TViewBaseItem& item, framework::Point point);
    void OnQueueItemSelected(TViewBaseItem& item);
    void tvOperationsDeletion(framework::TreeNode& node);
    void tvOperationsDragDrop(framework::Point point);
    void tvOperationsKeyDown(std::uint16_t& key, unsigned shift);
    void tvOperationsMouseDown(const framework::MouseEvent& event);
    void tvOperationsSelectionChanged();

    TOperationHandle DraggedOperationHandle() const noexcept { return m_draggedOperation; }
    TOperationHandle PopupOperationHandle() const noexcept { return m_popupOperation; }
    int32_t PopupQueueIdentifier() const noexcept { return m_popupQueue; }

protected:
    void DoClose(framework::CloseAction& action) override;

private:
    void FormCreate();
    void FormDestroy();
    void OperationsManagerEvent(filesources::TOperationsManagerItem& item, filesources::TOperationManagerEvent event);
    void tvOperationsCustomDrawItem(framework::Canvas& canvas, const framework::TreeNodePaint& paint);
    void ApplyAlwaysOnTop();
    // The operation the pop-up menu was opened for, looked up again.
    filesources::TOperationsManagerItem* PopupItem() const;
    void SetButtons(bool stopEnabled, bool startPauseEnabled, bool pauseCaption);

    foundation::TIniPropStorageEx* m_storage = nullptr;
    TOperationHandle m_draggedOperation = filesources::InvalidOperationHandle;
    TOperationHandle m_popupOperation = filesources::InvalidOperationHandle;
    int32_t m_popupQueue = filesources::FreeOperationsQueueId;
    bool m_listening = false;
};

// Creates the window once and brings it to the front; selects the operation's node for a handle
// other than 0.
void ShowOperationsViewer(TOperationHandle operationHandle = filesources::InvalidOperationHandle);
void ShowOperationsViewerForQueue(int32_t queueIdentifier);
// Points the progress window's "View all" at the viewer. Start-up calls it once.
void InstallOperationsViewer();

} // namespace controls
