/*
 * Draws a strip of small boxes, one for each sequential queue that holds items and one for each
 * item of the free queue that shows progress, with text laid over a progress bar. Manager events
 * rebuild the box lists in UpdateView, which measures the texts and sizes the panel; Paint and
 * OnMouseDown then lay the boxes out from the stored widths. A box holds identifiers instead of
 * pointers, so the queue or item is looked up again at each use and may have gone meanwhile. The
 * panel hides itself while no box stands for work without its own progress window, and window
 * events trigger that check again.
 */
#include "controls/FileOpsPanel.h"

#include "config/ColorThemes.h"
#include "controls/FileOpDlg.h"
#include "controls/FileOpsViewer.h"
#include "controls/ProgressTexts.h"
#include "filesources/FileSourceOperationUI.h"
#include "platform/framework/Form.h"
#include "platform/framework/Handles.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace controls
{

using namespace framework;
using namespace filesources;

namespace
{

constexpr int kMaxItemWidth = 150; // at 96 pixels per inch
constexpr int kMinimumHeight = 25;

TOperationsManager& Manager()
{
    return OperationsManager();
}

config::TColorThemes& DefaultColorThemes()
{
    // Built on the first call and kept from then on, so the reference stays valid; DrawBar falls
    // back to it while m_colorThemes is null.
    static config::TColorThemes s_themes;
    return s_themes;
}

std::string ShortDescription(const TFileSourceOperation& operation)
{
    return operation.GetDescription(fsoddJob);
}

std::string QueueBoxText(const TOperationsManagerQueue& queue, const std::string& progress)
{
    // Reads the first item unchecked, so the queue must not be empty: UpdateView skips empty
    // queues and Paint goes through BoxQueue. The progress comes in as text so that measuring and
    // painting share one format.
    return queue.GetDescription(true) + "\r\n" + ShortDescription(queue.GetItem(0)->Operation()) + " - " + progress;
}

std::string OperationBoxText(const TOperationsManagerItem& item, const std::string& progress)
{
    return std::to_string(item.Handle()) + ": " + ShortDescription(item.Operation()) + " - " + progress;
}

// The item of an operation box, while it is still in the box's queue.
TOperationsManagerItem* BoxItem(const TOperationsPanel::TOperationsPanelItem& box)
{
    TOperationsManagerQueue* queue = Manager().GetQueueByIdentifier(box.queueIdentifier);
    // The search covers only the queue stored in the box, so an item moved to another queue gives
    // null just as a removed one does.
    return queue ? queue->GetItemByHandle(box.operationHandle) : nullptr;
}

TOperationsManagerQueue* BoxQueue(const TOperationsPanel::TOperationsPanelItem& box)
{
    TOperationsManagerQueue* queue = Manager().GetQueueByIdentifier(box.queueIdentifier);
    // A queue that exists but has run empty also gives null, which lets callers use GetItem(0)
    // straight away.
    return queue && queue->GetCount() > 0 && queue->GetItem(0) ? queue : nullptr;
}

} // namespace

TOperationsPanel::TOperationsPanel()
    : m_userInterface(std::make_unique<TFileSourceOperationMessageBoxesUI>())
{
    SetBounds(0, 0, 200, kMinimumHeight);
    // The destructor must unsubscribe with the same event sets and methods, or the manager and the
    // progress windows would keep calling a destroyed panel.
    Manager().AddEventsListener({omevOperationAdded, omevOperationRemoved, omevOperationMoved},
                                TOperationManagerEventNotify::Bind<&TOperationsPanel::OperationsManagerEvent>(this));
    TfrmFileOp::AddEventsListener(
        {opwevOpened, opwevClosed},
        TOperationProgressWindowEventNotify::Bind<&TOperationsPanel::ProgressWindowEvent>(this));
}

TOperationsPanel::~TOperationsPanel()
{
    Manager().RemoveEventsListener({omevOperationAdded, omevOperationRemoved, omevOperationMoved},
                                   TOperationManagerEventNotify::Bind<&TOperationsPanel::OperationsManagerEvent>(this));
    TfrmFileOp::RemoveEventsListener(
        {opwevOpened, opwevClosed},
        TOperationProgressWindowEventNotify::Bind<&TOperationsPanel::ProgressWindowEvent>(this));
    // No operation may go on asking through an interface that is gone.
    for (int q = 0; q < Manager().GetQueuesCount(); ++q)
    {
        // Queues of both kinds are walked, including items that have no box. The interface itself
        // is still alive here, as members are destroyed only after the destructor body.
        TOperationsManagerQueue* queue = Manager().GetQueueByIndex(q);
        for (int i = 0; i < queue->GetCount(); ++i)
            queue->GetItem(i)->Operation().RemoveUserInterface(m_userInterface.get());
    }
}

void TOperationsPanel::ParentChanged()
{
    Control::ParentChanged();
    // The limit follows the density of the form: with a design density of 96 and a current one of
    // 144, 150 becomes 225. Without a parent form the previous limit stays.
    if (Form* form = ParentForm())
        m_maxItemWidth = ScaleByDpi(kMaxItemWidth, form->CurrentDpi(), form->DesignDpi());
}

void TOperationsPanel::ParentResized(Control& sender)
{
    // The sender's width becomes the least width of the panel; UpdateView goes beyond it when the
    // boxes need more.
    m_availableWidth = sender.Width();
    UpdateView();
}

void TOperationsPanel::OperationsManagerEvent(TOperationsManagerItem& item, TOperationManagerEvent event)
{
    UpdateView();
    Invalidate();
    // The panel's message boxes serve an operation from its arrival in the manager to its removal.
    // A move between queues changes only the layout, so the interface stays attached.
    if (event == omevOperationAdded)
        item.Operation().AddUserInterface(m_userInterface.get());
    else if (event == omevOperationRemoved)
        item.Operation().RemoveUserInterface(m_userInterface.get());
}

void TOperationsPanel::ProgressWindowEvent(TOperationHandle, TOperationProgressWindowEvent)
{
    // An opened or closed window changes no box width, so the boxes need no new measuring.
    UpdateVisibility();
}

void TOperationsPanel::UpdateView()
{
    m_queueItems.clear();
    m_operationItems.clear();
    // Text is measured on the screen's device context, so the layout can be computed before the
    // panel has a window handle.
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), Dpi());
    canvas.SetFont(GetFont());
    // Widths are taken with the text for full progress, so they need not be measured again as an
    // operation advances.
    const std::string complete = GetProgressString(1);
    int height = Scale96(kMinimumHeight);
    int totalWidth = 0;
    // Besides returning the box width, each call raises the common height and adds the width plus
    // a one-pixel gap to the total. Call it exactly once per box.
    const auto measure = [&](const std::string& text)
    {
        const Size size = canvas.MeasureText(text, TextNoPrefix);
        height = std::max(height, size.height + Scale96(6));
        const int width = std::min(size.width + Scale96(10), m_maxItemWidth);
        totalWidth += width + 1;
        return width;
    };
    for (int q = 0; q < Manager().GetQueuesCount(); ++q)
    {
        TOperationsManagerQueue* queue = Manager().GetQueueByIndex(q);
        if (queue->GetCount() == 0)
            continue;
        if (queue->Identifier() != FreeOperationsQueueId)
        {
            // The zero handle marks a queue box; OnMouseDown tells the two kinds apart by it.
            m_queueItems.push_back({measure(QueueBoxText(*queue, complete)), 0, queue->Identifier()});
            continue;
        }
        for (int i = 0; i < queue->GetCount(); ++i)
            if (TOperationsManagerItem* item = queue->GetItem(i); item->ShowProgress())
                m_operationItems.push_back({measure(OperationBoxText(*item, complete)), item->Handle(), 0});
    }
    // The subtraction drops the gap after the last box: widths of 100 and 120 add up to 222 and
    // give 221. The two extra pixels of height hold the frame above and below.
    SetBounds(Left(), Top(), std::max(m_availableWidth, totalWidth - 1), height + 2);
    const bool visible = AnyBoxWithoutWindow();
    if (Visible() != visible)
        SetVisible(visible);
}

bool TOperationsPanel::AnyBoxWithoutWindow() const
{
    // A queue box counts whatever state its operation is in, while an operation box no longer
    // counts once it is stopping or stopped.
    for (const TOperationsPanelItem& box : m_queueItems)
        if (!TfrmFileOp::IsOpenedForQueue(box.queueIdentifier))
            return true;
    for (const TOperationsPanelItem& box : m_operationItems)
        if (TOperationsManagerItem* item = BoxItem(box); item && !TfrmFileOp::IsOpenedFor(box.operationHandle))
        {
            const TFileSourceOperationState state = item->Operation().GetState();
            if (state != fsosStopping && state != fsosStopped)
                return true;
        }
    return false;
}

void TOperationsPanel::UpdateVisibility()
{
    // Applies the rule of AnyBoxWithoutWindow to the manager's current queues instead of the box
    // lists, so it does not depend on those being up to date. The loop conditions end the search
    // at the first hit, which keeps a later item from overwriting it.
    bool visible = false;
    for (int q = 0; q < Manager().GetQueuesCount() && !visible; ++q)
    {
        TOperationsManagerQueue* queue = Manager().GetQueueByIndex(q);
        if (queue->GetCount() == 0)
            continue;
        if (queue->Identifier() != FreeOperationsQueueId)
        {
            visible = !TfrmFileOp::IsOpenedForQueue(queue->Identifier());
            continue;
        }
        for (int i = 0; i < queue->GetCount() && !visible; ++i)
        {
            TOperationsManagerItem* item = queue->GetItem(i);
            const TFileSourceOperationState state = item->Operation().GetState();
            visible = item->ShowProgress() && !TfrmFileOp::IsOpenedFor(item->Handle()) && state != fsosStopping &&
                      state != fsosStopped;
        }
    }
    if (Visible() != visible)
        SetVisible(visible);
}

std::vector<TOperationsPanel::TBoxPlace> TOperationsPanel::BoxPlaces() const
{
    // Without a window handle there is no client area to ask for, so the control's own size stands
    // in.
    const Rect client = HandleAllocated() ? ClientRect() : Rect::FromBounds(0, 0, Width(), Height());
    const Rect inner = client.Inflate(-1, -1);
    std::vector<TBoxPlace> places;
    int left = inner.left;
    // Order and spacing must match Paint, or clicks would land on the wrong box. In a client area
    // starting at 0, widths of 100 and 80 give boxes from 1 to 101 and from 102 to 182.
    for (const std::vector<TOperationsPanelItem>* list : {&m_queueItems, &m_operationItems})
        for (const TOperationsPanelItem& box : *list)
        {
            places.push_back({{left, inner.top, left + box.width, inner.bottom}, box});
            left += box.width + 1;
        }
    return places;
}

void TOperationsPanel::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    canvas.FrameRect(client, kColor3DDarkShadow);
    const Rect inner = client.Inflate(-1, -1);
    canvas.GradientFill(inner, LightenColor(ColorToRgb(kColorBtnHighlight), 20), kColorBtnFace, true);
    canvas.SetFont(GetFont());
    const Color queueOutline = LightenColor(ColorToRgb(kColor3DDarkShadow), 25);
    const Color operationOutline = LightenColor(ColorToRgb(kColor3DDarkShadow), 40);
    // Shared by both passes below, so the operation boxes continue where the queue boxes end.
    int left = inner.left;
    // Boxes whose queue or item is gone are dropped here, and the next box takes their place.
    std::erase_if(m_queueItems,
                  [&](const TOperationsPanelItem& box)
                  {
                      TOperationsManagerQueue* queue = BoxQueue(box);
                      if (!queue)
                          return true;
                      const Rect rect{left, inner.top, left + box.width, inner.bottom};
                      left += box.width + 1;
                      TFileSourceOperation& operation = queue->GetItem(0)->Operation();
                      canvas.FrameRect(rect, queueOutline);
                      // The bar covers the inside of the frame, so the text has to be drawn after
                      // it.
                      DrawBar(canvas, rect, operation);
                      DrawBoxText(canvas, rect, QueueBoxText(*queue, GetProgressString(operation.GetProgress())));
                      return false;
                  });
    std::erase_if(m_operationItems,
                  [&](const TOperationsPanelItem& box)
                  {
                      TOperationsManagerItem* item = BoxItem(box);
                      if (!item)
                          return true;
                      const Rect rect{left, inner.top, left + box.width, inner.bottom};
                      left += box.width + 1;
                      TFileSourceOperation& operation = item->Operation();
                      // A highlighted frame marks an operation whose progress window is open.
                      canvas.FrameRect(rect, TfrmFileOp::IsOpenedFor(box.operationHandle) ? kColorMenuHighlight
                                                                                          : operationOutline);
                      DrawBar(canvas, rect, operation);
                      DrawBoxText(canvas, rect, OperationBoxText(*item, GetProgressString(operation.GetProgress())));
                      return false;
                  });
}

void TOperationsPanel::DrawBar(Canvas& canvas, const Rect& box, TFileSourceOperation& operation)
{
    const config::TProgressColors& colors = (m_colorThemes ? *m_colorThemes : DefaultColorThemes()).ProgressColors();
    const TFileSourceOperationState state = operation.GetState();
    // These system colours remain for states the switch does not name.
    Color from = kColorWindowText;
    Color to = kColorWindow;
    switch (state)
    {
    case fsosRunning:
        from = static_cast<Color>(colors.RunColor1);
        to = static_cast<Color>(colors.RunColor2);
        break;
    case fsosWaitingForFeedback:
    case fsosWaitingForConnection:
        from = static_cast<Color>(colors.WaitColor1);
        to = static_cast<Color>(colors.WaitColor2);
        break;
    case fsosPaused:
    case fsosStopped:
        from = static_cast<Color>(colors.StopColor1);
        to = static_cast<Color>(colors.StopColor2);
        break;
    default:
        break;
    }
    const Rect inside = box.Inflate(-1, -1);
    // Progress outside 0 to 1 is clamped, so the bar cannot leave the box. An inside width of 98
    // at progress 0.5 ends the bar 49 pixels from the left.
    const int barEnd =
        inside.left + static_cast<int>(std::lround(inside.Width() * std::clamp(operation.GetProgress(), 0.0, 1.0)));
    if (barEnd > inside.left)
        canvas.GradientFill({inside.left, inside.top, barEnd, inside.bottom}, from, to, true);
    if (state == fsosPaused || state == fsosWaitingForFeedback || state == fsosStopped)
    {
        // The hatching starts one pixel past the bar. At full progress that lies beyond the right
        // edge, the rectangle is empty and nothing is hatched.
        const Rect rest{barEnd + 1, inside.top, inside.right, inside.bottom};
        if (!rest.IsEmpty())
        {
            canvas.SetBrushColor(from);
            canvas.SetBrushStyle(BrushStyle::DiagonalCross);
            canvas.FillRect(rest);
            canvas.SetBrushStyle(BrushStyle::Solid);
        }
    }
}

void TOperationsPanel::DrawBoxText(Canvas& canvas, const Rect& box, const std::string& text)
{
    const Rect room = box.Inflate(-Scale96(4), -Scale96(2));
    // Several lines centre by their measured height: the system centres single lines only.
    const Size size = canvas.MeasureText(text, TextNoPrefix, room.Width());
    // Text taller than the room starts at its top edge and is clipped below: a room of 41 and a
    // text of 30 give an offset of 5, a room of 20 gives 0.
    const int top = room.top + std::max(0, (room.Height() - size.height) / 2);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.SetTextColor(kColorBtnText);
    // The clip region is saved so that it confines this text only; left in place, it would cut off
    // the boxes painted next.
    const int state = canvas.SaveState();
    canvas.IntersectClip(room);
    canvas.TextRect({room.left, top, room.right, top + size.height}, text, TextNoPrefix);
    canvas.RestoreState(state);
    // The state was saved with the clear brush already set, so restoring it does not bring the
    // solid one back.
    canvas.SetBrushStyle(BrushStyle::Solid);
}

void TOperationsPanel::OnMouseDown(const MouseEvent& event)
{
    Control::OnMouseDown(event);
    // The places are a copy made for this click, so a handler that causes the box lists to be
    // rebuilt does not disturb the loop.
    for (const TBoxPlace& place : BoxPlaces())
    {
        if (!place.rect.Contains(event.point))
            continue;
        const TOperationsPanelItem box = place.box;
        if (box.operationHandle == InvalidOperationHandle)
        {
            TOperationsManagerQueue* queue = BoxQueue(box);
            // The box may outlive its queue until the next layout or paint; such a click does
            // nothing.
            if (!queue)
                return;
            if (event.button == MouseButton::Left)
                TfrmFileOp::ShowForQueue(box.queueIdentifier, opwoIfExistsBringToFront);
            else if (event.button == MouseButton::Right)
                ShowOperationsViewerForQueue(box.queueIdentifier);
            else if (event.button == MouseButton::Middle)
                queue->TogglePause();
        }
        else
        {
            // The opening calls need only the handle, but the lookup comes first so that no button
            // acts on an item that has gone.
            TOperationsManagerItem* item = BoxItem(box);
            if (!item)
                return;
            if (event.button == MouseButton::Left)
                TfrmFileOp::ShowFor(box.operationHandle, opwoIfExistsBringToFront);
            else if (event.button == MouseButton::Right)
                ShowOperationsViewer(box.operationHandle);
            else if (event.button == MouseButton::Middle)
                item->Operation().TogglePause();
        }
        // Pausing changes the bar's colours and hatching, and an opened window the frame, so the
        // panel is repainted at once.
        Invalidate();
        return;
    }
}

} // namespace controls
