/*
 * Shows every operation and queue of the operations manager as a tree that draws its own rows, and
 * lets the user pause, stop, reorder and move them. UpdateView rebuilds the whole tree when the
 * manager adds, removes or moves an operation; between rebuilds a timer calls UpdateItems, which
 * refreshes texts, progress and row heights in place. Each node owns one item object through its
 * data pointer, and the item holds just a handle or queue identifier, which it looks up in the
 * manager at each use. Mouse, keyboard and button input goes from the form to the item, which acts
 * on the manager; item callbacks lead back to the form for menus and button states. One form at a
 * time is registered as the instance, and the functions at the end reuse it or create it. A
 * rebuild frees all items, so no item or node pointer may be kept across a call that can cause
 * one.
 */
#include "controls/FileOpsViewer.h"

#include "config/FormSessionStorage.h"
#include "controls/FileOpDlg.h"
#include "controls/ProgressTexts.h"
#include "foundation/IniPropStorageEx.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Themes.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace controls
{

using namespace framework;
using namespace filesources;

namespace
{

// Sizes at 96 pixels per inch.
constexpr int kIconWidth = 18;
constexpr int kIconHeight = 19;
constexpr int kIconRightMargin = 5;
// 28 in all: the 18 of the icon, the 5 of its right margin, and 5 that stay free between the
// progress bar and the icon.
constexpr int kIconColumnWidth = kIconWidth + 10; // ViewerIconColumnWidth
constexpr int kBarWidth = 150;
constexpr int kBarHeight = 16;
// The bar and a gap of 5 between the text and the bar's left edge.
constexpr int kBarRoom = kBarWidth + 5;
// The row height of an item whose operation or queue the manager no longer has, used until the
// tree is rebuilt.
constexpr int kGoneHeight = 10;
constexpr unsigned kUpdateInterval = 100;

// The viewer that ShowViewer reuses. It is set by the constructor and cleared on closing, before
// the form itself is gone.
TfrmViewOperations* s_instance = nullptr;

TOperationsManager& Manager()
{
    return OperationsManager();
}

// Decides whether the start/pause button offers "Pause" for an operation. Starting and waiting for
// a connection count as running here, while the row's icon shows the triangle for fsosRunning
// alone.
bool IsRunningLike(TFileSourceOperationState state)
{
    return state == fsosStarting || state == fsosRunning || state == fsosWaitingForConnection;
}

} // namespace

// TViewBaseItem

TViewBaseItem::TViewBaseItem(TreeView& tree, TreeNode& node)
    : m_tree(tree)
    , m_node(node)
{
}

TViewBaseItem::~TViewBaseItem() = default;

int TViewBaseItem::ExpandSignLeft() const
{
    // As the tree places a node's button: one indent a level, with the roots' buttons shown.
    return Scale(m_tree.Indent()) * m_node.Level() + Scale(2);
}

// Works out where the text lies and how high the row must be. The room for icon and bar is taken
// off the text width even when neither is shown, so the text does not wrap anew when a bar
// appears. At 96 pixels per inch a client width of 550 and a left edge of 20 leave 550 - 20 - 28 -
// 155 = 347 for the text.
void TViewBaseItem::UpdateLayout(Canvas& canvas, bool withIcon, bool withBar)
{
    // Before the tree has a window there is no client area to ask for, so its outer width stands
    // in.
    const int width = m_tree.HandleAllocated() ? m_tree.ClientWidth() : m_tree.Width();
    m_textWidthLimit = std::max(0, width - GetLeft() - Scale(kIconColumnWidth) - Scale(kBarRoom));
    // Measuring costs Wine dearly: only a changed text or width is measured again.
    if (m_text == m_measuredText && m_textWidthLimit == m_measuredLimit && withIcon == m_measuredIcon &&
        withBar == m_measuredBar)
        return;
    m_measuredText = m_text;
    m_measuredLimit = m_textWidthLimit;
    m_measuredIcon = withIcon;
    m_measuredBar = withBar;
    // A narrow tree can bring the limit down to 0; measuring and the text rectangle then use a
    // width of 1.
    const Size text = canvas.MeasureText(m_text, TextWordBreak | TextNoPrefix, std::max(1, m_textWidthLimit));
    int height = text.height;
    if (withBar)
        height = std::max(height, Scale(kBarHeight));
    if (withIcon)
        height = std::max(height, Scale(kIconHeight));
    // The text is centred in the tallest part, with 2 above and below. A text 15 high beside an
    // icon 19 high starts at 2 + (19 - 15) / 2 = 4, and the row becomes 23 high.
    const int top = Scale(2) + (height - text.height) / 2;
    m_textRect = Rect::FromBounds(GetLeft(), top, std::max(1, m_textWidthLimit), text.height);
    m_node.SetHeight(height + Scale(4));
}

// Shrinks the row of a vanished item to an empty strip.
void TViewBaseItem::SetGone()
{
    m_text.clear();
    m_measuredText.clear();
    // UpdateLayout computes no limit below 0, so -1 matches none and the next layout is bound to
    // measure again.
    m_measuredLimit = -1;
    m_textRect = {};
    m_node.SetHeight(Scale(kGoneHeight));
}

// The icon keeps to the right edge and is centred vertically. In a row ending at 500, at 96 pixels
// per inch, it spans 477 to 495.
Rect TViewBaseItem::IconRect(const Rect& row) const
{
    const int right = row.right - Scale(kIconRightMargin);
    const int top = row.top + (row.Height() - Scale(kIconHeight)) / 2;
    return {right - Scale(kIconWidth), top, right, top + Scale(kIconHeight)};
}

// The point counts from the row's top left corner, as Click receives it, so the row is moved to
// the origin before the icon is placed in it.
bool TViewBaseItem::InIcon(Point point) const
{
    const Rect row = m_tree.NodeRect(m_node);
    return IconRect(Rect::FromBounds(0, 0, row.Width(), row.Height())).Contains(point);
}

bool TViewBaseItem::IsSelected() const
{
    return m_tree.IsSelected(m_node);
}

// The point arrives relative to the row and is turned back into tree coordinates for the context
// menu, which the form then converts to the screen. Without a menu handler a right click is passed
// to OnClick like the others.
void TViewBaseItem::Click(Point point, MouseButton button, unsigned shift, int)
{
    if (button == MouseButton::Right && OnContextMenu)
    {
        const Rect row = m_tree.NodeRect(m_node);
        OnContextMenu(*this, {row.left + point.x, row.top + point.y});
    }
    else if (OnClick)
        OnClick(*this, button, shift, point);
}

// Delete and Backspace stop, Space pauses or resumes, and the menu key opens the context menu at
// the middle of the row. A handled key is set to 0, others stay as they came. After the action
// only the key is written, since the item may have been freed by a rebuild meanwhile.
void TViewBaseItem::KeyDown(std::uint16_t& key, unsigned)
{
    switch (key)
    {
    case VK_BACK:
    case VK_DELETE:
        Stop();
        key = 0;
        break;
    case VK_SPACE:
        TogglePause();
        key = 0;
        break;
    case VK_APPS:
        if (OnContextMenu)
        {
            const Rect row = m_tree.NodeRect(m_node);
            OnContextMenu(*this, {row.left + row.Width() / 2, row.top + row.Height() / 2});
        }
        key = 0;
        break;
    default:
        break;
    }
}

// Tells the form to set its buttons for this item. It is called when the selection changes and
// again at each timer tick, so handlers must cope with being called repeatedly for the same item.
void TViewBaseItem::Selected()
{
    if (OnSelected)
        OnSelected(*this);
}

void TViewBaseItem::DrawBackground(Canvas& canvas, const Rect& rect, bool queue)
{
    // Queue headers are always shaded, as a selection without the focus.
    const TreeItemLook look = IsSelected() ? TreeItemLook::Selected
                              : queue      ? TreeItemLook::SelectedNotFocused
                                           : TreeItemLook::Normal;
    DrawTreeItemBackground(m_tree.Handle(), canvas.Handle(), rect, look, m_tree.EffectiveColor());
}

void TViewBaseItem::DrawText(Canvas& canvas, const Rect& rect, bool queue)
{
    // The look is chosen as in DrawBackground; the two must agree, or the text colour would not
    // suit the shade behind it.
    const TreeItemLook look = IsSelected() ? TreeItemLook::Selected
                              : queue      ? TreeItemLook::SelectedNotFocused
                                           : TreeItemLook::Normal;
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.SetTextColor(static_cast<Color>(TreeItemTextColor(m_tree.Handle(), look)));
    // The text rectangle is kept relative to the row, so it has to be shifted to where the row is
    // painted now.
    const Rect text = m_textRect.Offset(rect.left, rect.top);
    canvas.TextRect(text, m_text, TextWordBreak | TextNoPrefix);
}

// Draws the state, not the action a click would take: kind 0 is a green triangle for running, 1 is
// two blue bars for paused, and any other value a white hourglass. The coordinates are those of
// the 18 by 19 icon box and are scaled by `at`.
void TViewBaseItem::DrawStateIcon(Canvas& canvas, const Rect& row, int kind)
{
    const Rect box = IconRect(row);
    const auto at = [&](int x, int y) { return Point{box.left + Scale(x), box.top + Scale(y)}; };
    canvas.SetPen(kColorWindowText);
    canvas.SetBrushStyle(BrushStyle::Solid);
    switch (kind)
    {
    case 0:
    {
        const Point triangle[] = {at(5, 1), at(13, 9), at(5, 17)};
        canvas.SetBrushColor(Rgb(0, 200, 0));
        canvas.Polygon(triangle, 3);
        break;
    }
    case 1:
        canvas.SetBrushColor(Rgb(0, 0, 200));
        // The corners are pixels of the bars: GDI leaves out the right and bottom edges.
        canvas.Rectangle({at(3, 2).x, at(3, 2).y, at(7, 16).x + 1, at(7, 16).y + 1});
        canvas.Rectangle({at(10, 2).x, at(10, 2).y, at(14, 16).x + 1, at(14, 16).y + 1});
        break;
    default:
    {
        const Point top[] = {at(3, 4), at(13, 4), at(8, 10)};
        const Point bottom[] = {at(8, 10), at(13, 15), at(3, 15)};
        canvas.SetBrushColor(Rgb(255, 255, 255));
        canvas.Polygon(top, 3);
        canvas.Polygon(bottom, 3);
        break;
    }
    }
}

// Lets the theme draw the bar and falls back to plain rounded rectangles when that reports
// failure. The bar ends where the icon column begins, also in rows without an icon, so the bars of
// all rows line up.
void TViewBaseItem::DrawProgress(Canvas& canvas, const Rect& row, double progress)
{
    const int right = row.right - Scale(kIconColumnWidth);
    const int top = row.top + (row.Height() - Scale(kBarHeight)) / 2;
    const Rect bar{right - Scale(kBarWidth), top, right, top + Scale(kBarHeight)};
    if (DrawThemedProgressBar(m_tree.Handle(), canvas.Handle(), bar, progress))
        return;
    canvas.SetPen(kColorWindowText);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.SetBrushColor(kColorBtnFace);
    canvas.RoundRect(bar, Scale(3));
    // The progress runs from 0 to 1 and is clamped, so the fill cannot leave the bar. In a bar 150
    // wide, 0.5 fills 75, while 0.003 rounds to 0 and draws no fill.
    const int fill = static_cast<int>(std::lround(bar.Width() * std::clamp(progress, 0.0, 1.0)));
    if (fill > 0)
    {
        canvas.SetBrushColor(kColorHighlight);
        canvas.RoundRect({bar.left, bar.top, bar.left + fill, bar.bottom}, Scale(3));
    }
}

// TViewQueueItem

TViewQueueItem::TViewQueueItem(TreeView& tree, TreeNode& node, int32_t queueIdentifier)
    : TViewBaseItem(tree, node)
    , m_queueIdentifier(queueIdentifier)
{
}

// Looks the queue up afresh, since it may vanish between two rebuilds. The result can be null and
// callers must check it.
TOperationsManagerQueue* TViewQueueItem::Queue() const
{
    return Manager().GetQueueByIdentifier(m_queueIdentifier);
}

int TViewQueueItem::GetLeft() const
{
    // Past the expand arrow.
    return ExpandSignLeft() + Scale(m_tree.Indent());
}

// The paused state is added to the text, and the row has an icon but no bar. A queue that is gone
// collapses its row.
void TViewQueueItem::UpdateView(Canvas& canvas)
{
    TOperationsManagerQueue* queue = Queue();
    if (!queue)
    {
        SetGone();
        return;
    }
    m_text = queue->GetDescription(false);
    if (queue->Paused())
        m_text += GetOperationStateString(fsosPaused);
    UpdateLayout(canvas, true, false);
}

// A double click anywhere on the header or a single click on its icon toggles the pause; other
// clicks take the common path, which opens the menu for the right button.
void TViewQueueItem::Click(Point point, MouseButton button, unsigned shift, int clickCount)
{
    if (button == MouseButton::Left && (clickCount == 2 || InIcon(point)))
        TogglePause();
    else
        TViewBaseItem::Click(point, button, shift, clickCount);
}

void TViewQueueItem::Draw(Canvas& canvas, const Rect& rect)
{
    // The background comes before the lookup: the tree's own row drawing is switched off, so even
    // the row of a vanished queue has to be painted here.
    DrawBackground(canvas, rect, true);
    TOperationsManagerQueue* queue = Queue();
    if (!queue)
        return;
    DrawText(canvas, rect, true);
    DrawStateIcon(canvas, rect, queue->Paused() ? 1 : 0);
}

Color TViewQueueItem::GetBackgroundColor() const
{
    return kColorBtnFace;
}

void TViewQueueItem::TogglePause()
{
    if (TOperationsManagerQueue* queue = Queue())
        queue->TogglePause();
}

void TViewQueueItem::Stop()
{
    if (TOperationsManagerQueue* queue = Queue())
        queue->Stop();
}

// TViewOperationItem

TViewOperationItem::TViewOperationItem(TreeView& tree, TreeNode& node, TOperationHandle handle)
    : TViewBaseItem(tree, node)
    , m_operationHandle(handle)
{
}

// Null once the operation has left the manager, which can happen before the tree is rebuilt.
TOperationsManagerItem* TViewOperationItem::Item() const
{
    return Manager().GetItemByHandle(m_operationHandle);
}

// Also false when the operation is gone or has no queue. The icon, the click on it and the pause
// all depend on this, so a queued operation shows no icon and takes no pause of its own.
bool TViewOperationItem::InFreeQueue() const
{
    TOperationsManagerItem* item = Item();
    return item && item->Queue() && item->Queue()->Identifier() == FreeOperationsQueueId;
}

// An operation under a queue starts level with the queue's text: at level 1 nothing is taken off,
// which leaves one indent plus 2, the same as the header's left edge. At the top level, where
// there is no arrow to clear, it starts at 2 + 3 = 5 before scaling.
int TViewOperationItem::GetLeft() const
{
    if (m_node.Level() == 0)
        return ExpandSignLeft() + Scale(3);
    return ExpandSignLeft() - Scale(m_tree.Indent()) * (m_node.Level() - 1);
}

// Builds the text from the handle, the description, the progress if there is some, and the state.
// For handle 3 it begins with "3: ". The progress is kept in m_progress so that Draw shows a bar
// exactly when the layout made room for it.
void TViewOperationItem::UpdateView(Canvas& canvas)
{
    TOperationsManagerItem* item = Item();
    if (!item)
    {
        SetGone();
        return;
    }
    TFileSourceOperation& operation = item->Operation();
    m_progress = operation.GetProgress();
    m_text = std::to_string(m_operationHandle) + ": " + operation.GetDescription(fsoddJobAndTarget);
    if (m_progress > 0)
        m_text += " - " + GetProgressString(m_progress);
    m_text += GetOperationStateString(operation.GetState());
    UpdateLayout(canvas, InFreeQueue(), m_progress > 0);
}

void TViewOperationItem::Click(Point point, MouseButton button, unsigned shift, int clickCount)
{
    if (button == MouseButton::Left && InFreeQueue() && (clickCount == 2 || InIcon(point)))
        TogglePause();
    else
        TViewBaseItem::Click(point, button, shift, clickCount);
}

void TViewOperationItem::Draw(Canvas& canvas, const Rect& rect)
{
    DrawBackground(canvas, rect, false);
    TOperationsManagerItem* item = Item();
    if (!item)
        return;
    DrawText(canvas, rect, false);
    if (InFreeQueue())
    {
        const TFileSourceOperationState state = item->Operation().GetState();
        // Triangle when running, bars when paused, and the hourglass for all other states, such as
        // starting or waiting.
        DrawStateIcon(canvas, rect, state == fsosRunning ? 0 : state == fsosPaused ? 1 : 2);
    }
    if (m_progress > 0)
        DrawProgress(canvas, rect, m_progress);
}

Color TViewOperationItem::GetBackgroundColor() const
{
    return m_tree.EffectiveColor();
}

void TViewOperationItem::TogglePause()
{
    // A queued operation runs when its queue says so.
    if (TOperationsManagerItem* item = Item(); item && InFreeQueue())
        item->Operation().TogglePause();
}

void TViewOperationItem::Stop()
{
    if (TOperationsManagerItem* item = Item())
        item->Operation().Stop();
}

// TfrmViewOperations

TfrmViewOperations::TfrmViewOperations()
{
    SetName("frmViewOperations");
    SetCaption("File operations");
    SetPosition(FormPosition::ScreenCenter);
    SetBounds(0, 0, 560, 380);

    pnlHeader = &Add<Panel>();
    pnlHeader->SetName("pnlHeader");
    pnlHeader->SetBevelOuter(Bevel::None);
    pnlHeader->SetShowCaption(false);
    pnlHeader->SetAlign(Align::Top);
    pnlHeader->SetBounds(0, 0, 560, 64);

    pnlTopHeader = &pnlHeader->Add<Panel>();
    pnlTopHeader->SetName("pnlTopHeader");
    pnlTopHeader->SetBevelOuter(Bevel::None);
    pnlTopHeader->SetShowCaption(false);
    pnlTopHeader->SetAlign(Align::Top);
    pnlTopHeader->SetBounds(0, 0, 560, 34);
    const auto place = [](Control& control, int width)
    {
        control.SetAlign(Align::Left);
        control.SetBounds(0, 0, width, 26);
        control.GetBorderSpacing().left = 6;
        control.GetBorderSpacing().top = 6;
    };
    tbPauseAll = &pnlTopHeader->Add<ToggleBox>();
    tbPauseAll->SetName("tbPauseAll");
    tbPauseAll->SetCaption("&Pause all");
    place(*tbPauseAll, 90);
    tbPauseAll->onChange = [this](CheckBox&) { tbPauseAllChange(); };
    btnStop = &pnlTopHeader->Add<Button>();
    btnStop->SetName("btnStop");
    btnStop->SetCaption("S&top");
    place(*btnStop, 90);
    // Both action buttons start disabled; SetButtons enables them once a selected item reports
    // itself.
    btnStop->SetEnabled(false);
    btnStop->onClick = [this](Control&) { btnStopClick(); };
    btnStartPause = &pnlTopHeader->Add<Button>();
    btnStartPause->SetName("btnStartPause");
    btnStartPause->SetCaption("&Start");
    place(*btnStartPause, 90);
    btnStartPause->SetEnabled(false);
    btnStartPause->onClick = [this](Control&) { btnStartPauseClick(); };
    cbAlwaysOnTop = &pnlTopHeader->Add<CheckBox>();
    cbAlwaysOnTop->SetName("cbAlwaysOnTop");
    cbAlwaysOnTop->SetCaption("Always on top");
    cbAlwaysOnTop->SetAlign(Align::Right);
    cbAlwaysOnTop->SetBounds(400, 0, 120, 26);
    cbAlwaysOnTop->GetBorderSpacing().right = 6;
    cbAlwaysOnTop->GetBorderSpacing().top = 6;
    cbAlwaysOnTop->onChange = [this](CheckBox&) { cbAlwaysOnTopChange(); };

    lblUseDragDrop = &pnlHeader->Add<Label>();
    lblUseDragDrop->SetName("lblUseDragDrop");
    lblUseDragDrop->SetCaption("&Use \"drag && drop\" to move operations between queues");
    lblUseDragDrop->SetAlign(Align::Top);
    lblUseDragDrop->SetBounds(0, 34, 560, 24);
    lblUseDragDrop->SetLayout(VerticalAlignment::Center);
    lblUseDragDrop->GetBorderSpacing().left = 6;

    tvOperations = &Add<TreeView>();
    tvOperations->SetName("tvOperations");
    tvOperations->SetAlign(Align::Client);
    tvOperations->GetBorderSpacing().around = 4;
    tvOperations->SetMultiSelect(true);
    tvOperations->SetRowSelect(true);
    tvOperations->SetShowButtons(true);
    tvOperations->SetExpandOnDblClick(false);
    tvOperations->SetShowHint(true);
    tvOperations->onDrawNode = [](TreeView&, Canvas&, TreeNodePaint& paint)
    {
        // Every part of a row is the item's own drawing.
        paint.drawBackground = false;
        paint.drawButton = false;
        paint.drawImage = false;
        paint.drawText = false;
    };
    tvOperations->onAfterDrawNode = [this](TreeView&, Canvas& canvas, const TreeNodePaint& paint)
    { tvOperationsCustomDrawItem(canvas, paint); };
    // This handler frees the items, so it must be in place before the first node is removed.
    tvOperations->onDeletion = [this](TreeView&, TreeNode& node) { tvOperationsDeletion(node); };
    tvOperations->onChange = [this](TreeView&, TreeNode*) { tvOperationsSelectionChanged(); };
    tvOperations->onMouseDown = [this](Control&, const MouseEvent& event) { tvOperationsMouseDown(event); };
    tvOperations->onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { tvOperationsKeyDown(key, shift); };
    // A new width changes the room for the text, so rows may wrap differently and need other
    // heights at once instead of at the next tick.
    tvOperations->onResize = [this](Control&) { UpdateItems(); };
    // Any drag over the tree is taken; only the operation pressed on moves.
    tvOperations->onDragOver = [](Control&, framework::DragObject&, Point, DragState, bool& accept) { accept = true; };
    tvOperations->onDragDrop = [this](Control&, framework::DragObject&, Point point) { tvOperationsDragDrop(point); };

    UpdateTimer = &Make<Timer>();
    UpdateTimer->SetInterval(kUpdateInterval);
    UpdateTimer->onTimer = [this](Timer&) { OnUpdateTimer(); };

    pmOperationPopup = &Make<PopupMenu>();
    pmOperationPopup->SetName("pmOperationPopup");
    mnuQueue = &pmOperationPopup->Add("Queue");
    mnuQueue->SetName("mnuQueue");
    // The digit at the end of each name is the queue identifier that mnuQueueNumberClick reads
    // back, so these names are part of the logic and must keep their form.
    for (int n = 0; n <= 5; ++n)
    {
        MenuItem& entry = mnuQueue->Add(n == 0 ? std::string("Out of queue") : "Queue " + std::to_string(n),
                                        [this](MenuItem& sender) { mnuQueueNumberClick(sender); });
        entry.SetName("mnuQueue" + std::to_string(n));
        mnuQueueNumbers[n] = &entry;
    }
    mnuNewQueue = &mnuQueue->Add("New queue", [this](MenuItem&) { mnuNewQueueClick(); });
    mnuNewQueue->SetName("mnuNewQueue");
    mnuOperationShowDetached =
        &pmOperationPopup->Add("Show in detached window", [this](MenuItem&) { mnuOperationShowDetachedClick(); });
    mnuOperationShowDetached->SetName("mnuOperationShowDetached");
    mnuPutFirstInQueue = &pmOperationPopup->Add("Put first in queue", [this](MenuItem&) { mnuPutFirstInQueueClick(); });
    mnuPutFirstInQueue->SetName("mnuPutFirstInQueue");
    mnuPutLastInQueue = &pmOperationPopup->Add("Put last in queue", [this](MenuItem&) { mnuPutLastInQueueClick(); });
    mnuPutLastInQueue->SetName("mnuPutLastInQueue");
    mnuCancelOperation = &pmOperationPopup->Add("Cancel", [this](MenuItem&) { mnuCancelOperationClick(); });
    mnuCancelOperation->SetName("mnuCancelOperation");

    pmQueuePopup = &Make<PopupMenu>();
    pmQueuePopup->SetName("pmQueuePopup");
    mnuQueueShowDetached =
        &pmQueuePopup->Add("Show in detached window", [this](MenuItem&) { mnuQueueShowDetachedClick(); });
    mnuQueueShowDetached->SetName("mnuQueueShowDetached");
    mnuCancelQueue = &pmQueuePopup->Add("Cancel", [this](MenuItem&) { mnuCancelQueueClick(); });
    mnuCancelQueue->SetName("mnuCancelQueue");

    // FormCreate may apply the setting while there is no window handle yet, in which case it has
    // no effect, so it is applied again here.
    onCreate = [this](Form&) { ApplyAlwaysOnTop(); };
    s_instance = this;
    FormCreate();
}

TfrmViewOperations::~TfrmViewOperations()
{
    FormDestroy();
    // The items go with their nodes, while the tree still reports the deletions.
    tvOperations->Items().Clear();
    // A newer viewer may have taken the place after this one was closed; its registration must
    // stay.
    if (s_instance == this)
        s_instance = nullptr;
}

TfrmViewOperations* TfrmViewOperations::Instance() noexcept
{
    return s_instance;
}

// The storage handlers have to be set before RestoreProperties calls them. The tree is filled once
// by hand, and only then do manager events and the timer take over keeping it current.
void TfrmViewOperations::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmViewOperations");
    m_storage->onRestoreProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        const std::string checked = storage.ReadString(Name() + "_cbAlwaysOnTop_Checked", "False");
        cbAlwaysOnTop->SetChecked(rtl::CompareText(checked, "True") == 0 || checked == "1");
    };
    m_storage->onSaveProperties = [this](foundation::TIniPropStorageEx& storage)
    { storage.WriteString(Name() + "_cbAlwaysOnTop_Checked", cbAlwaysOnTop->Checked() ? "True" : "False"); };
    m_storage->RestoreProperties();
    cbAlwaysOnTopChange();
    m_popupOperation = InvalidOperationHandle;
    UpdateView();
    Manager().AddEventsListener({omevOperationAdded, omevOperationRemoved, omevOperationMoved},
                                TOperationManagerEventNotify::Bind<&TfrmViewOperations::OperationsManagerEvent>(this));
    m_listening = true;
    UpdateTimer->SetEnabled(true);
}

// Runs on closing and again from the destructor. m_listening makes the second run skip the
// removal. The events and the bound method must be the same as those given to AddEventsListener in
// FormCreate.
void TfrmViewOperations::FormDestroy()
{
    UpdateTimer->SetEnabled(false);
    if (m_listening)
        Manager().RemoveEventsListener(
            {omevOperationAdded, omevOperationRemoved, omevOperationMoved},
            TOperationManagerEventNotify::Bind<&TfrmViewOperations::OperationsManagerEvent>(this));
    m_listening = false;
}

// The form may live on for a while after closing, so the timer and the manager events are cut off
// here. Clearing the instance makes a request in that time open a new viewer instead of the
// closing one.
void TfrmViewOperations::DoClose(CloseAction& action)
{
    TAloneForm::DoClose(action);
    if (m_storage)
        m_storage->SaveProperties();
    action = CloseAction::Free;
    FormDestroy();
    if (s_instance == this)
        s_instance = nullptr;
}

// The event's item and kind are ignored: any of the three events leads to a full rebuild, which
// frees every item of the tree.
void TfrmViewOperations::OperationsManagerEvent(TOperationsManagerItem&, TOperationManagerEvent)
{
    UpdateView();
    tvOperations->Invalidate();
}

// Gives null both for no node and for a node without an item, so callers can pass the results of
// NodeAt or Selected straight in.
TViewBaseItem* TfrmViewOperations::ItemOf(const TreeNode* node) const
{
    return node ? static_cast<TViewBaseItem*>(node->Data()) : nullptr;
}

// Rebuilds the tree from the manager: first the operations of the free queue as top-level rows,
// then each other queue with its operations below it. Node texts stay empty because the items draw
// their own.
void TfrmViewOperations::UpdateView()
{
    TreeModel& model = tvOperations->Items();
    // Measuring uses a screen device context, so it works without a window for the tree. The
    // canvas gets the tree's resolution and font so that the measured heights fit what is painted
    // later.
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), tvOperations->Dpi());
    canvas.SetFont(tvOperations->GetFont());
    const auto addOperation = [&](TreeNode* parent, TOperationHandle handle)
    {
        TreeNode& node = model.Add(parent, {});
        auto* item = new TViewOperationItem(*tvOperations, node, handle);
        // The node's data pointer is the owner from here on; tvOperationsDeletion deletes the item
        // along with the node.
        node.SetData(item);
        item->OnContextMenu = [this](TViewBaseItem& sender, Point point) { OnOperationItemContextMenu(sender, point); };
        item->OnSelected = [this](TViewBaseItem& sender) { OnOperationItemSelected(sender); };
        item->UpdateView(canvas);
    };
    model.BeginUpdate();
    model.Clear();
    if (TOperationsManagerQueue* free = Manager().GetQueueByIdentifier(FreeOperationsQueueId))
        for (int i = 0; i < free->GetCount(); ++i)
            addOperation(nullptr, free->GetItem(i)->Handle());
    for (int q = 0; q < Manager().GetQueuesCount(); ++q)
    {
        TOperationsManagerQueue* queue = Manager().GetQueueByIndex(q);
        // Its operations are already listed at the top level, so the free queue gets no header.
        if (queue->Identifier() == FreeOperationsQueueId)
            continue;
        TreeNode& node = model.Add(nullptr, {});
        auto* item = new TViewQueueItem(*tvOperations, node, queue->Identifier());
        node.SetData(item);
        item->OnContextMenu = [this](TViewBaseItem& sender, Point point) { OnQueueContextMenu(sender, point); };
        item->OnSelected = [this](TViewBaseItem& sender) { OnQueueItemSelected(sender); };
        item->UpdateView(canvas);
        for (int i = 0; i < queue->GetCount(); ++i)
            addOperation(&node, queue->GetItem(i)->Handle());
        node.Expand();
    }
    model.EndUpdate();
    // The clearing took the old items away, so the buttons are set again from whatever is selected
    // now, or disabled if nothing is.
    tvOperationsSelectionChanged();
}

// Refreshes the existing rows without adding or removing nodes. An item whose operation or queue
// has ended collapses its row by itself.
void TfrmViewOperations::UpdateItems()
{
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), tvOperations->Dpi());
    canvas.SetFont(tvOperations->GetFont());
    TreeModel& model = tvOperations->Items();
    model.BeginUpdate();
    for (TreeNode* node = model.First(); node; node = node->Next())
        if (TViewBaseItem* item = ItemOf(node))
            item->UpdateView(canvas);
    model.EndUpdate();
}

void TfrmViewOperations::OnUpdateTimer()
{
    UpdateItems();
    // The state of an operation can change without a change of selection, so the selected item
    // reports again to keep the button caption right.
    if (TViewBaseItem* item = ItemOf(tvOperations->Selected()))
        item->Selected();
    tvOperations->Invalidate();
}

// Draws the item, then the arrow, then the separator. The item fills the row's background, so
// drawing it later would cover the other two.
void TfrmViewOperations::tvOperationsCustomDrawItem(Canvas& canvas, const TreeNodePaint& paint)
{
    TViewBaseItem* item = ItemOf(&paint.node);
    if (item)
        item->Draw(canvas, paint.rowRect);
    if (tvOperations->ShowButtons() && paint.node.HasChildren() && !paint.buttonRect.IsEmpty())
    {
        // A small filled triangle, pointing right when closed and down when open.
        const Rect& cell = paint.buttonRect;
        const int size = std::max(3, tvOperations->Scale96(4));
        const int cx = cell.left + cell.Width() / 2;
        const int cy = cell.top + cell.Height() / 2;
        canvas.SetPen(kColorWindowText);
        canvas.SetBrushStyle(BrushStyle::Solid);
        canvas.SetBrushColor(kColorWindow);
        if (paint.node.Expanded())
        {
            const Point arrow[] = {{cx - size, cy - size / 2}, {cx + size, cy - size / 2}, {cx, cy + size / 2 + 1}};
            canvas.Polygon(arrow, 3);
        }
        else
        {
            // With size 4 the closed arrow has its points at (cx - 2, cy - 4), (cx + 3, cy) and
            // (cx - 2, cy + 4).
            const Point arrow[] = {{cx - size / 2, cy - size}, {cx + size / 2 + 1, cy}, {cx - size / 2, cy + size}};
            canvas.Polygon(arrow, 3);
        }
    }
    // The separators between rows.
    canvas.SetPen(kColorBtnShadow);
    canvas.Line(paint.rowRect.left, paint.rowRect.bottom - 1, paint.rowRect.right, paint.rowRect.bottom - 1);
}

// The one place where items are deleted. The pointer is cleared so that ItemOf gives null if the
// node is still asked for its item.
void TfrmViewOperations::tvOperationsDeletion(TreeNode& node)
{
    delete ItemOf(&node);
    node.SetData(nullptr);
}

// Selection and buttons

void TfrmViewOperations::tvOperationsSelectionChanged()
{
    if (TViewBaseItem* item = ItemOf(tvOperations->Selected()))
        item->Selected();
    else
        SetButtons(false, false, false);
}

// Sets only what differs, because the timer leads here at every tick and unchanged controls should
// not be touched each time.
void TfrmViewOperations::SetButtons(bool stopEnabled, bool startPauseEnabled, bool pauseCaption)
{
    if (btnStop->Enabled() != stopEnabled)
        btnStop->SetEnabled(stopEnabled);
    if (btnStartPause->Enabled() != startPauseEnabled)
        btnStartPause->SetEnabled(startPauseEnabled);
    const std::string caption = pauseCaption ? "Pau&se" : "&Start";
    if (btnStartPause->Caption() != caption)
        btnStartPause->SetCaption(caption);
}

// The cast relies on UpdateView, which binds this handler to operation items alone. Stop is
// available for any live operation, start and pause just for those of the free queue.
void TfrmViewOperations::OnOperationItemSelected(TViewBaseItem& sender)
{
    auto& item = static_cast<TViewOperationItem&>(sender);
    TOperationsManagerItem* managed = item.Item();
    if (!managed)
    {
        SetButtons(false, false, false);
        return;
    }
    SetButtons(true, item.InFreeQueue(), IsRunningLike(managed->Operation().GetState()));
}

// A live queue can be stopped and paused at any time; the caption offers "Pause" unless the queue
// is paused already.
void TfrmViewOperations::OnQueueItemSelected(TViewBaseItem& sender)
{
    TOperationsManagerQueue* queue = static_cast<TViewQueueItem&>(sender).Queue();
    if (!queue)
    {
        SetButtons(false, false, false);
        return;
    }
    SetButtons(true, true, !queue->Paused());
}

void TfrmViewOperations::btnStartPauseClick()
{
    if (TViewBaseItem* item = ItemOf(tvOperations->Selected()))
        item->TogglePause();
}

void TfrmViewOperations::btnStopClick()
{
    if (TViewBaseItem* item = ItemOf(tvOperations->Selected()))
        item->Stop();
}

void TfrmViewOperations::tbPauseAllChange()
{
    if (tbPauseAll->Checked())
        Manager().PauseAll();
    else
        Manager().UnPauseAll();
}

void TfrmViewOperations::cbAlwaysOnTopChange()
{
    ApplyAlwaysOnTop();
}

// Changes only the stacking order: the flags keep position, size and activation as they are.
// Without a window handle nothing happens.
void TfrmViewOperations::ApplyAlwaysOnTop()
{
    if (HWND window = Handle())
        ::SetWindowPos(window, cbAlwaysOnTop->Checked() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Mouse and keys

void TfrmViewOperations::tvOperationsMouseDown(const MouseEvent& event)
{
    // Forgets the operation of an earlier press, so a press on a queue header or on empty space
    // leaves nothing to drag.
    m_draggedOperation = InvalidOperationHandle;
    TreeNode* node = tvOperations->NodeAt(event.point);
    TViewBaseItem* item = ItemOf(node);
    if (!item)
        return;
    // Remembered before the click: a click may rebuild the tree and free the item.
    auto* operation = dynamic_cast<TViewOperationItem*>(item);
    const TOperationHandle handle = operation ? operation->OperationHandle() : InvalidOperationHandle;
    // Taken before the click as well, because the node may be gone afterwards. Past the click only
    // the handle and the event are used.
    const Rect row = tvOperations->NodeRect(*node);
    item->Click({event.point.x - row.left, event.point.y - row.top}, event.button, event.shift, event.clickCount);
    if (handle != InvalidOperationHandle)
    {
        m_draggedOperation = handle;
        // Only the left button starts a drag, and only after the threshold, so a plain click does
        // not turn into a move.
        if (event.button == MouseButton::Left && tvOperations->Handle())
            tvOperations->BeginDrag(DragStart::AfterThreshold);
    }
}

void TfrmViewOperations::tvOperationsKeyDown(std::uint16_t& key, unsigned shift)
{
    if (TViewBaseItem* item = ItemOf(tvOperations->Selected()))
        item->KeyDown(key, shift);
}

// Context menus

TOperationsManagerItem* TfrmViewOperations::PopupItem() const
{
    // Looks up the operation the menu was opened for. It is null if the operation ended while the
    // menu was open, and the menu commands then do nothing.
    return Manager().GetItemByHandle(m_popupOperation);
}

void TfrmViewOperations::OnOperationItemContextMenu(TViewBaseItem& sender, Point point)
{
    auto& item = static_cast<TViewOperationItem&>(sender);
    TOperationsManagerItem* managed = item.Item();
    if (!managed || !managed->Queue())
        return;
    // Must be stored before the menu opens, since the commands work from this handle and not from
    // the item.
    m_popupOperation = item.OperationHandle();
    const int32_t queue = managed->Queue()->Identifier();
    // Ticks the entry of the operation's present queue. For a queue with an identifier above 5 no
    // entry is ticked.
    for (int n = 0; n <= 5; ++n)
        mnuQueueNumbers[n]->SetChecked(n == queue);
    mnuOperationShowDetached->SetEnabled(queue == FreeOperationsQueueId);
    // The menu runs a message loop: `sender` may be freed by a rebuild before it returns.
    pmOperationPopup->Popup(tvOperations->ClientToScreen(point), tvOperations);
}

void TfrmViewOperations::OnQueueContextMenu(TViewBaseItem& sender, Point point)
{
    // Only the identifier is kept, so the commands can find the queue again even if the header
    // item has been freed.
    m_popupQueue = static_cast<TViewQueueItem&>(sender).QueueIdentifier();
    pmQueuePopup->Popup(tvOperations->ClientToScreen(point), tvOperations);
}

// The menu was opened for the remembered operation; the tree may have been rebuilt while it was
// open, so the selection says nothing of what the user pointed at.
void TfrmViewOperations::mnuQueueNumberClick(MenuItem& sender)
{
    // The prefix "mnuQueue" has 8 characters, so index 8 holds the digit: "mnuQueue3" gives queue
    // 3, which is created if it does not exist. Shorter names and names without a digit there are
    // ignored.
    const std::string& name = sender.Name();
    if (name.size() < 9 || name[8] < '0' || name[8] > '9')
        return;
    if (TOperationsManagerItem* item = PopupItem())
        item->SetQueue(Manager().GetOrCreateQueue(name[8] - '0'), false);
}

void TfrmViewOperations::mnuNewQueueClick()
{
    if (TOperationsManagerItem* item = PopupItem())
        item->MoveToNewQueue();
}

void TfrmViewOperations::mnuPutFirstInQueueClick()
{
    if (TOperationsManagerItem* item = PopupItem(); item && item->Queue() && item->Queue()->Identifier() != 0)
        item->MoveToTop();
}

void TfrmViewOperations::mnuPutLastInQueueClick()
{
    if (TOperationsManagerItem* item = PopupItem(); item && item->Queue() && item->Queue()->Identifier() != 0)
        item->MoveToBottom();
}

void TfrmViewOperations::mnuOperationShowDetachedClick()
{
    // The queue is checked again although the entry was disabled for queued operations, because
    // the operation may have been moved while the menu was open.
    if (TOperationsManagerItem* item = PopupItem();
        item && item->Queue() && item->Queue()->Identifier() == FreeOperationsQueueId)
        TfrmFileOp::ShowFor(m_popupOperation, opwoIfExistsBringToFront);
}

void TfrmViewOperations::mnuCancelOperationClick()
{
    if (TOperationsManagerItem* item = PopupItem())
        item->Operation().Stop();
}

void TfrmViewOperations::mnuQueueShowDetachedClick()
{
    TfrmFileOp::ShowForQueue(m_popupQueue, opwoIfExistsBringToFront);
}

void TfrmViewOperations::mnuCancelQueueClick()
{
    if (TOperationsManagerQueue* queue = Manager().GetQueueByIdentifier(m_popupQueue))
        queue->Stop();
}

// Drag and drop

void TfrmViewOperations::tvOperationsDragDrop(Point point)
{
    // The drag keeps a handle and no pointer, so an operation that ended on the way is simply not
    // found and the drop has no effect.
    TOperationsManagerItem* dragged = Manager().GetItemByHandle(m_draggedOperation);
    if (!dragged)
        return;
    TreeNode* node = tvOperations->NodeAt(point);
    TViewBaseItem* target = ItemOf(node);
    if (!target)
    {
        // A drop on empty space below the rows puts the operation into a queue of its own.
        dragged->MoveToNewQueue();
        return;
    }
    const Rect row = tvOperations->NodeRect(*node);
    // In a row that starts at 40 and is 23 high the border is 40 + 11 = 51: a drop at 50 is in the
    // upper half, one at 51 in the lower.
    const bool upperHalf = point.y < row.top + row.Height() / 2;
    if (auto* queue = dynamic_cast<TViewQueueItem*>(target))
    {
        TreeNode* first = tvOperations->Items().First();
        auto* firstQueue = dynamic_cast<TViewQueueItem*>(ItemOf(first));
        // When the first row is a queue header, no free operation is listed that one could drop
        // on. The upper half of that header therefore stands for the free queue, and its lower
        // half for the queue itself.
        if (node == first && upperHalf && firstQueue && firstQueue->QueueIdentifier() != FreeOperationsQueueId)
            dragged->SetQueue(Manager().GetOrCreateQueue(FreeOperationsQueueId), false);
        else
            dragged->SetQueue(Manager().GetOrCreateQueue(queue->QueueIdentifier()), false);
        return;
    }
    auto* operation = static_cast<TViewOperationItem*>(target);
    // A drop on the operation's own row changes nothing. Otherwise it moves next to the target,
    // with the half of the row passed on to choose the side.
    if (operation->OperationHandle() != m_draggedOperation)
        dragged->MoveTo(operation->OperationHandle(), upperHalf);
}

// Finding nodes

void TfrmViewOperations::SelectOperation(TOperationHandle operationHandle)
{
    // The walk also reaches the operations below queue headers. If the handle is not found, the
    // selection stays as it was.
    for (TreeNode* node = tvOperations->Items().First(); node; node = node->Next())
        if (auto* item = dynamic_cast<TViewOperationItem*>(ItemOf(node));
            item && item->OperationHandle() == operationHandle)
        {
            tvOperations->SetSelected(node);
            return;
        }
}

void TfrmViewOperations::SelectQueue(int32_t queueIdentifier)
{
    for (TreeNode* node = tvOperations->Items().First(); node; node = node->Next())
        if (auto* item = dynamic_cast<TViewQueueItem*>(ItemOf(node));
            item && item->QueueIdentifier() == queueIdentifier)
        {
            tvOperations->SetSelected(node);
            return;
        }
}

namespace
{

// Returns the registered viewer, or makes one owned by the application; its constructor registers
// it and fills the tree, so the callers can select a row right away. A minimized viewer is
// restored before it is brought to the front.
TfrmViewOperations& ShowViewer()
{
    TfrmViewOperations* viewer = TfrmViewOperations::Instance();
    if (!viewer)
        viewer = &Application::Instance().Make<TfrmViewOperations>();
    if (viewer->GetWindowState() == WindowState::Minimized)
        viewer->SetWindowState(WindowState::Normal);
    viewer->Show();
    viewer->BringToFront();
    return *viewer;
}

} // namespace

// With an invalid handle the viewer is just shown and the selection left alone.
void ShowOperationsViewer(TOperationHandle operationHandle)
{
    TfrmViewOperations& viewer = ShowViewer();
    if (operationHandle != InvalidOperationHandle)
        viewer.SelectOperation(operationHandle);
}

void ShowOperationsViewerForQueue(int32_t queueIdentifier)
{
    ShowViewer().SelectQueue(queueIdentifier);
}

// Registers the viewer as the handler of requests to view operations. A valid handle takes
// precedence; the queue identifier counts only when there is none.
void InstallOperationsViewer()
{
    SetViewOperationsHook(
        [](TOperationHandle operationHandle, int32_t queueIdentifier)
        {
            if (operationHandle != InvalidOperationHandle)
                ShowOperationsViewer(operationHandle);
            else
                ShowOperationsViewerForQueue(queueIdentifier);
        });
}

} // namespace controls
