/*
 * Shows the progress of one operation, or of a sequential queue through its first operation, and
 * lets the user pause or stop it. A timer polls the operation's statistics and writes them to
 * labels and bars. The window keeps a handle and looks the item up again at each step, because an
 * operation can end between two ticks. InitializeControls binds window and operation,
 * FinalizeControls undoes that, and a window that moves on to another operation runs both in this
 * order. A registry of bound windows lets the static routines find one instead of opening a
 * second.
 */
#include "controls/FileOpDlg.h"

#include "config/ConfigKeys.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/OperationServices.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SizeFormat.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Sound.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace controls
{

using namespace framework;
using namespace filesources;

TPauseStartButton::TPauseStartButton()
{
    SetFlat(false);
    SetShowCaption(false);
}

// UpdatePauseStartButton calls this at each timer tick, so an unchanged picture returns early and
// costs no repaint.
void TPauseStartButton::SetStartPicture(bool start)
{
    if (start == m_startPicture)
        return;
    m_startPicture = start;
    Invalidate();
}

// The base paints the button first and the picture goes on top, centred, half as large as the
// shorter side. A client area of 32 by 28 gives a size of 14 at left 9 and top 7.
void TPauseStartButton::Paint(Canvas& canvas)
{
    SpeedButton::Paint(canvas);
    const Rect client = ClientRect();
    const int size = std::min(client.Width(), client.Height()) / 2;
    const int left = client.left + (client.Width() - size) / 2;
    const int top = client.top + (client.Height() - size) / 2;
    const Color color = Enabled() ? kColorBtnText : kColorGrayText;
    if (m_startPicture)
    {
        // A triangle pointing right, one vertical line a column.
        canvas.SetPen(color);
        for (int x = 0; x < size; ++x)
        {
            // With a size of 14 the first column has half = 7 and runs from top to top + 15; the
            // last has half = 0 and runs from top + 7 to top + 8. Without the + 1 that last column
            // would have no length.
            const int half = (size - x) / 2;
            canvas.Line(left + x, top + size / 2 - half, left + x, top + size / 2 + half + 1);
        }
    }
    else
    {
        // A size of 14 gives two bars 4 wide with a gap of 6 between them. The lower limit of 1
        // keeps the bars from vanishing on a very small button.
        const int bar = std::max(1, size / 3);
        canvas.FillRect({left, top, left + bar, top + size}, color);
        canvas.FillRect({left + size - bar, top, left + size, top + size}, color);
    }
}

namespace
{

const foundation::ResourceString rsMsgCancelOperation{"ulng.rsmsgcanceloperation",
                                                      "Are you sure that you want to cancel this operation?"};

} // namespace

namespace
{

constexpr unsigned kUpdateInterval = 100;
// Sizes at 96 dots an inch.
constexpr int kClientWidth = 520;
// These measures serve twice: the constructor places the controls with them, and InitializeLayout
// adds them up to the window height. A row or a spacing added in one place has to be counted in
// the other.
constexpr int kMargin = 8;
constexpr int kRowHeight = 20;
constexpr int kBarHeight = 20;
constexpr int kBarSpacing = 4;
constexpr int kButtonsHeight = 36;
constexpr int kRowLabelWidth = 40;

// One entry for each bound window. The pointer does not own the window, so the entry has to go
// before the window is freed; FinalizeControls sees to that, from DoClose and again from the
// destructor.
struct TOpenedForm
{
    TfrmFileOp* window;
    TOperationHandle operationHandle;
    int32_t queueIdentifier;
};

std::vector<TOpenedForm>& OpenedForms()
{
    static std::vector<TOpenedForm> s_forms;
    return s_forms;
}

// The event's value is the index into the two lists, so opwevOpened and opwevClosed have to be 0
// and 1, and a third event would need a larger array.
std::vector<TOperationProgressWindowEventNotify>& Listeners(TOperationProgressWindowEvent event)
{
    static std::vector<TOperationProgressWindowEventNotify> s_listeners[2];
    return s_listeners[event];
}

// Walks a copy of the list, because a handler may add or remove listeners while it is called,
// which would invalidate the iterators of the list itself. A handler removed during the round can
// therefore still get this one call.
void NotifyListeners(TOperationProgressWindowEvent event, TOperationHandle handle)
{
    for (const TOperationProgressWindowEventNotify& handler : std::vector(Listeners(event)))
        handler(handle, event);
}

// Empty until SetViewOperationsHook fills it; ViewOperationsClick tests for that before the call.
TViewOperationsHook& ViewOperationsHook()
{
    static TViewOperationsHook s_hook;
    return s_hook;
}

bool IsRunning(const TFileSourceOperation& operation)
{
    return operation.GetState() == fsosRunning;
}

// Wine's text output costs about 300 µs a call: a text that stays the same is not set again.
void SetTextIfChanged(Control& control, const std::string& text)
{
    if (control.Caption() != text)
        control.SetCaption(text);
}

void ShowIfChanged(Control& control, bool visible)
{
    if (control.Visible() != visible)
        control.SetVisible(visible);
}

std::string Size(int64_t bytes)
{
    return foundation::FormatSizeForContext(bytes, foundation::SizeContext::Operation);
}

std::string Count(int64_t count)
{
    return foundation::IntToStrGrouped(count);
}

// Gives null when the operation does not carry this record, whatever its kind says.
// UpdateOperation then skips the figures and still refreshes button and caption.
template <class TRecord> const TFileSourceOperationWithStatistics<TRecord>* WithStatistics(TFileSourceOperation& op)
{
    return dynamic_cast<const TFileSourceOperationWithStatistics<TRecord>*>(&op);
}

// Every control has its name, so that a language file reaches its texts by it.
Label& AddRowLabel(Panel& row, const char* name, const std::string& caption)
{
    Label& label = row.Add<Label>();
    label.SetName(name);
    label.SetCaption(caption);
    label.SetAlign(Align::Left);
    label.SetBounds(0, 0, kRowLabelWidth, kRowHeight);
    label.SetLayout(VerticalAlignment::Center);
    return label;
}

Label& AddFileNameLabel(Panel& row, const char* name)
{
    Label& label = row.Add<Label>();
    label.SetName(name);
    label.SetAlign(Align::Client);
    label.GetBorderSpacing().left = 6;
    // An "&" is a legal character in a file name and has to appear as it is, not as the mark of an
    // access key.
    label.SetShowAccelChar(false);
    label.SetShowHint(true);
    label.SetLayout(VerticalAlignment::Center);
    return label;
}

Panel& AddRow(Panel& parent, const char* name, int top)
{
    Panel& row = parent.Add<Panel>();
    row.SetName(name);
    row.SetBevelOuter(Bevel::None);
    row.SetShowCaption(false);
    row.SetBounds(0, top, kClientWidth - 2 * kMargin, kRowHeight);
    row.SetAlign(Align::Top);
    return row;
}

} // namespace

TfrmFileOp::TfrmFileOp(TOperationHandle operationHandle)
{
    SetName("frmFileOp");
    SetBorderStyle(BorderStyle::Single);
    SetBorderIcons(BorderIconSystemMenu | BorderIconMinimize);
    SetPosition(FormPosition::ScreenCenter);

    // The tops count up by one, not by the row height: they only give the order of the controls,
    // and Align::Top does the stacking.
    int top = 0;
    pnlClient = &Add<Panel>();
    pnlClient->SetName("pnlClient");
    pnlClient->SetBevelOuter(Bevel::None);
    pnlClient->SetShowCaption(false);
    pnlClient->SetAlign(Align::Client);
    pnlClient->GetBorderSpacing().around = kMargin;

    pnlQueue = &AddRow(*pnlClient, "pnlQueue", top++);
    lblCurrentOperation = &AddRowLabel(*pnlQueue, "lblCurrentOperation", "Current operation:");
    lblCurrentOperation->SetBounds(0, 0, 110, kRowHeight);
    lblCurrentOperationText = &AddFileNameLabel(*pnlQueue, "lblCurrentOperationText");
    pnlFrom = &AddRow(*pnlClient, "pnlFrom", top++);
    lblFrom = &AddRowLabel(*pnlFrom, "lblFrom", "From:");
    lblFileNameFrom = &AddFileNameLabel(*pnlFrom, "lblFileNameFrom");
    pnlTo = &AddRow(*pnlClient, "pnlTo", top++);
    lblTo = &AddRowLabel(*pnlTo, "lblTo", "To:");
    lblFileNameTo = &AddFileNameLabel(*pnlTo, "lblFileNameTo");

    lblEstimated = &pnlClient->Add<Label>();
    lblEstimated->SetName("lblEstimated");
    lblEstimated->SetBounds(0, top++, kClientWidth - 2 * kMargin, kRowHeight);
    lblEstimated->SetAlign(Align::Top);
    lblEstimated->SetLayout(VerticalAlignment::Center);
    lblEstimated->SetShowAccelChar(false);

    for (TLUXProgressBar** bar : {&pbCurrent, &pbTotal})
    {
        *bar = &pnlClient->Add<TLUXProgressBar>();
        (*bar)->SetName(bar == &pbCurrent ? "pbCurrent" : "pbTotal");
        (*bar)->SetBounds(0, top++, kClientWidth - 2 * kMargin, kBarHeight);
        (*bar)->SetAlign(Align::Top);
        (*bar)->GetBorderSpacing().top = kBarSpacing;
    }

    pnlButtons = &pnlClient->Add<Panel>();
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetBevelOuter(Bevel::None);
    pnlButtons->SetShowCaption(false);
    pnlButtons->SetBounds(0, top++, kClientWidth - 2 * kMargin, kButtonsHeight);
    pnlButtons->SetAlign(Align::Top);
    auto addButton = [this](const char* name, const std::string& caption, Align align, std::function<void()> click)
    {
        Button& button = pnlButtons->Add<Button>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAutoSize(true);
        button.SetAlign(align);
        button.GetBorderSpacing().top = 8;
        button.GetBorderSpacing().right = 6;
        button.onClick = [click = std::move(click)](Control&) { click(); };
        return &button;
    };
    // CloseDialog clears m_stopOnClose first, so this button closes the window without a question
    // and the operation goes on.
    btnMinimizeToPanel = addButton("btnMinimizeToPanel", "&To panel", Align::Left, [this] { CloseDialog(); });
    btnViewOperations = addButton("btnViewOperations", "&View all", Align::Left, [this] { ViewOperationsClick(); });
    btnPauseStart = &pnlButtons->Add<TPauseStartButton>();
    btnPauseStart->SetName("btnPauseStart");
    btnPauseStart->SetBounds(kClientWidth, 0, 32, 28);
    btnPauseStart->SetAlign(Align::Right);
    btnPauseStart->GetBorderSpacing().top = 8;
    btnPauseStart->onClick = [this](Control&) { PauseStartClick(); };
    btnCancel = addButton("btnCancel", "&Cancel", Align::Right, [this] { CancelClick(); });
    btnCancel->SetCancel(true);
    lblFileCount = &pnlButtons->Add<Label>();
    lblFileCount->SetName("lblFileCount");
    lblFileCount->SetAlign(Align::Client);
    lblFileCount->SetAlignment(Alignment::Right);
    lblFileCount->SetLayout(VerticalAlignment::Center);
    lblFileCount->GetBorderSpacing().top = 8;
    lblFileCount->GetBorderSpacing().right = 8;

    // While m_stopOnClose is set, closing the window means the same as Cancel: the question comes
    // up, and a "no" keeps the window open. If the operation has already ended, CancelOperation
    // returns true without asking.
    onCloseQuery = [this](Form&, bool& canClose) { canClose = !m_stopOnClose || CancelOperation(); };

    // A handle the manager does not know leaves the window closed before it was shown: CloseDialog
    // sets m_closed and queues the freeing, and FormCreate then binds nothing. Code that makes a
    // window has to expect this, as ShowNewWindow does.
    if (OperationsManager().GetItemByHandle(operationHandle))
    {
        m_stopOnClose = true;
        m_operationHandle = operationHandle;
    }
    else
    {
        CloseDialog();
    }
    FormCreate();
}

TfrmFileOp::~TfrmFileOp()
{
    // A window freed without closing (the application ends) still lets go of its operation, which
    // would otherwise ask its questions through an interface that is gone.
    FinalizeControls();
    // CloseDialog may have queued a call that destroys this window. If the window is freed by
    // another way first, that call would run on a dead object, so it is dropped here; the window
    // itself was the key it was queued under.
    Application::Instance().RemoveAsyncCalls(this);
}

// An unknown or empty queue yields InvalidOperationHandle, and the window is then made without an
// operation to show.
TfrmFileOp& TfrmFileOp::CreateForQueue(int32_t queueIdentifier)
{
    return Application::Instance().Make<TfrmFileOp>(GetFirstOperationHandle(queueIdentifier));
}

void TfrmFileOp::FormCreate()
{
    m_updateTimer = &Make<Timer>();
    m_updateTimer->SetInterval(kUpdateInterval);
    m_updateTimer->onTimer = [this](Timer&) { UpdateTimerEvent(); };
    // A window the constructor has already closed must not be bound again, or it would enter the
    // registry while waiting to be freed. InitializeControls is also what enables the timer, so a
    // failed binding gets no ticks from it.
    if (!m_closed && !InitializeControls())
        CloseDialog();
    const MonitorInfo monitor = Screen::Instance().PrimaryMonitor();
    GetConstraints().maxWidth = monitor.bounds.Width();
    GetConstraints().maxHeight = monitor.bounds.Height();
}

// A modeless window frees itself on closing. A modal one must stay alive, because
// ShowOperationProgressModal made it and destroys it once ShowModal has returned.
void TfrmFileOp::DoClose(CloseAction& action)
{
    TModalDialog::DoClose(action);
    if (!IsModal())
        action = CloseAction::Free;
    m_closed = true;
    FinalizeControls();
}

// Null means that the operation is no longer with the manager. The pointer holds just for the
// moment: after anything that runs a message loop it has to be fetched again, as CancelOperation
// does.
TOperationsManagerItem* TfrmFileOp::Item() const
{
    return OperationsManager().GetItemByHandle(m_operationHandle);
}

// Decides what the window stands for. In a queue that is not free it shows the first item, and
// pause and stop act on the whole queue; otherwise they act on the single operation.
bool TfrmFileOp::InSequentialQueue(const TOperationsManagerItem& item) const
{
    return item.Queue() && !item.Queue()->IsFree();
}

TOperationHandle TfrmFileOp::GetFirstOperationHandle(int32_t queueIdentifier)
{
    TOperationsManagerQueue* queue = OperationsManager().GetQueueByIdentifier(queueIdentifier);
    if (!queue || queue->GetCount() == 0)
        return InvalidOperationHandle;
    return queue->GetItem(0)->Handle();
}

// Binds the window to m_operationHandle: picks the item, enters the registry, attaches the
// question interface, resets the display and starts the timer. A false result leaves the window
// unbound, and the callers then close it.
bool TfrmFileOp::InitializeControls()
{
    TOperationsManagerItem* item = Item();
    if (item && InSequentialQueue(*item))
    {
        // A window asked to show the third operation of a sequential queue shows the first one,
        // since that is the one the queue is working on.
        m_operationHandle = GetFirstOperationHandle(item->Queue()->Identifier());
        item = Item();
    }
    if (!item || !item->Queue())
    {
        m_operationHandle = InvalidOperationHandle;
        return false;
    }
    // Has to be set before RegisterOpenedForm, which looks the queue up by this number and uses
    // the result without a null test.
    m_queueIdentifier = item->Queue()->Identifier();
    if (!RegisterOpenedForm())
    {
        // Another window already shows this operation or queue. Nothing has been attached yet, so
        // the handle is cleared; otherwise FinalizeControls would later report the closing of a
        // window that was never announced as opened.
        m_operationHandle = InvalidOperationHandle;
        return false;
    }
    if (!m_userInterface)
        m_userInterface = std::make_unique<TFileSourceOperationMessageBoxesUI>();
    // Removing before adding keeps the interface from being attached twice when the same operation
    // is bound again. The object itself is made once and goes along from operation to operation.
    item->Operation().RemoveUserInterface(m_userInterface.get());
    item->Operation().AddUserInterface(m_userInterface.get());
    // A marquee carries no text: it gets one when the operation runs with a known total.
    for (TLUXProgressBar* bar : {pbCurrent, pbTotal})
    {
        bar->SetMarquee(true);
        bar->SetBarShowText(false);
    }
    InitializeLayout(item->Operation().GetID());
    UpdatePauseStartButton(item);
    SetCaption({});
    m_updateTimer->SetEnabled(true);
    return true;
}

// Shows the rows and bars that ProgressLayoutBits names for the kind, clears what the previous
// operation left and fits the window height. It runs at each binding, since the next operation of
// a queue may be of another kind.
void TfrmFileOp::InitializeLayout(TFileSourceOperationType kind)
{
    const unsigned bits = ProgressLayoutBits(kind);
    // A queue that can no longer be found counts as sequential here, so the null test has to come
    // before IsFree.
    const bool sequential = !OperationsManager().GetQueueByIdentifier(m_queueIdentifier) ||
                            !OperationsManager().GetQueueByIdentifier(m_queueIdentifier)->IsFree();
    ShowIfChanged(*pnlQueue, sequential);
    ShowIfChanged(*pnlFrom, (bits & plFromRow) != 0);
    ShowIfChanged(*pnlTo, (bits & plToRow) != 0);
    ShowIfChanged(*pbCurrent, (bits & plCurrentBar) != 0);
    ShowIfChanged(*pbTotal, (bits & plTotalBar) != 0);
    // At most one bar drives the taskbar button: the total bar where the kind has one, else the
    // bar of the current file.
    pbTotal->SetShowInTaskbar((bits & plTotalBar) != 0);
    pbCurrent->SetShowInTaskbar((bits & plTotalBar) == 0 && (bits & plCurrentBar) != 0);
    // The hint has to be cleared along with the caption. SetFileName compares a new path with the
    // hint, and an old hint would leave the label blank if the next operation began with the same
    // path.
    for (Label* label : {lblFileNameFrom, lblFileNameTo})
    {
        label->SetCaption({});
        label->SetHint({});
    }
    lblFileCount->SetCaption({});
    lblEstimated->SetCaption(" ");

    // The window is as tall as the rows it shows.
    int height = 2 * kMargin + kRowHeight + kButtonsHeight;
    // The base holds the margins, the estimate line and the buttons: 16 + 20 + 36 = 72. Both path
    // rows add 40 and both bars 2 * 24 = 48, which makes 160, or 180 with the queue row. On a
    // screen at one and a half times the design resolution, 520 by 160 becomes 780 by 240.
    height += (sequential + ((bits & plFromRow) != 0) + ((bits & plToRow) != 0)) * kRowHeight;
    height += (((bits & plCurrentBar) != 0) + ((bits & plTotalBar) != 0)) * (kBarHeight + kBarSpacing);
    const int scale = CurrentDpi();
    SetClientSize(::MulDiv(kClientWidth, scale, DesignDpi()), ::MulDiv(height, scale, DesignDpi()));
}

// Undoes InitializeControls. It may run several times for one window, from CloseDialog, DoClose
// and the destructor; once the window is unbound the later calls only stop the timer, so listeners
// hear of one closing.
void TfrmFileOp::FinalizeControls()
{
    // The timer is still null when the constructor closes the window, as FormCreate makes it
    // afterwards.
    if (m_updateTimer)
        m_updateTimer->SetEnabled(false);
    if (!Bound())
        return;
    // The operation may already be gone, and then there is nothing to detach from; the registry
    // entry still has to be removed.
    if (TOperationsManagerItem* item = Item(); item && m_userInterface)
        item->Operation().RemoveUserInterface(m_userInterface.get());
    // Comes before the handle is cleared, because the listeners are told which operation the
    // window has let go of.
    UnregisterOpenedForm();
    m_operationHandle = InvalidOperationHandle;
}

// Allows one window for an operation and one for a sequential queue. Two operations of a free
// queue can each have their window; in a sequential queue the second window is refused, even with
// a different handle.
bool TfrmFileOp::RegisterOpenedForm()
{
    std::vector<TOpenedForm>& forms = OpenedForms();
    const bool sequential = !OperationsManager().GetQueueByIdentifier(m_queueIdentifier)->IsFree();
    for (const TOpenedForm& form : forms)
        if (form.window != this &&
            (form.operationHandle == m_operationHandle || (sequential && form.queueIdentifier == m_queueIdentifier)))
            return false;
    auto own =
        std::find_if(forms.begin(), forms.end(), [this](const TOpenedForm& form) { return form.window == this; });
    // Binding again overwrites the window's own entry, so it does not appear twice in the
    // registry.
    if (own != forms.end())
        *own = {this, m_operationHandle, m_queueIdentifier};
    else
        forms.push_back({this, m_operationHandle, m_queueIdentifier});
    // Sent when the entry is in place, so a listener that asks IsOpenedFor gets true.
    // UnregisterOpenedForm likewise erases first and reports afterwards.
    NotifyListeners(opwevOpened, m_operationHandle);
    return true;
}

void TfrmFileOp::UnregisterOpenedForm()
{
    std::erase_if(OpenedForms(), [this](const TOpenedForm& form) { return form.window == this; });
    NotifyListeners(opwevClosed, m_operationHandle);
}

// Closes the window without touching the operation. Clearing m_stopOnClose comes first, or
// onCloseQuery would ask whether to cancel.
void TfrmFileOp::CloseDialog()
{
    m_stopOnClose = false;
    if (!Visible() && !IsModal())
    {
        // Not shown yet, or never to be shown: free it without the round through the window.
        m_closed = true;
        FinalizeControls();
        // The freeing is put off because the caller, such as the constructor or a timer tick, is
        // still running inside this object. The window is passed as the key, so that its
        // destructor can withdraw the call.
        if (Component* owner = Owner())
            Application::Instance().QueueAsyncCall([owner, this] { owner->DestroyComponent(*this); }, this);
        return;
    }
    Close();
}

// The display

void TfrmFileOp::UpdateTimerEvent()
{
    TOperationsManager& manager = OperationsManager();
    // A tick settles which operation to show before it draws: one that moved to another queue, one
    // that is no longer first in its queue, one that is unchanged, or one that has ended. Each
    // switch finalizes, sets the new handle and initializes again, in this order, as finalizing
    // clears the handle.
    TOperationsManagerItem* item = Item();
    if (item && item->Queue() && item->Queue()->Identifier() != m_queueIdentifier)
    {
        // Moved to another queue: follow it, unless it left a sequential queue that goes on.
        FinalizeControls();
        // FinalizeControls clears the handle but keeps m_queueIdentifier, which still names the
        // queue the operation has left.
        TOperationsManagerQueue* oldQueue = manager.GetQueueByIdentifier(m_queueIdentifier);
        if (!oldQueue || oldQueue->IsFree())
        {
            m_queueIdentifier = item->Queue()->Identifier();
            m_operationHandle = item->Handle();
        }
        else
        {
            // The sequential queue keeps its window and shows its next operation, while the moved
            // one goes on without this window. If the queue has run empty, the handle is invalid,
            // the binding fails and the window closes.
            m_operationHandle = GetFirstOperationHandle(m_queueIdentifier);
        }
        if (!InitializeControls())
        {
            CloseDialog();
            return;
        }
        // InitializeControls may have chosen another operation, the first of the new queue, so the
        // earlier pointer no longer says what is on display.
        item = Item();
    }
    // The queue was put in another order and a different operation is now in front; the window
    // changes over to that one.
    if (item && InSequentialQueue(*item) && item->Queue()->GetItem(0) != item)
    {
        FinalizeControls();
        m_operationHandle = item->Queue()->GetItem(0)->Handle();
        if (!InitializeControls())
        {
            CloseDialog();
            return;
        }
        item = Item();
    }
    if (item)
    {
        UpdateOperation(*item);
        return;
    }
    // The operation ended. A sequential queue that goes on takes the window to its next operation.
    TOperationsManagerQueue* queue = manager.GetQueueByIdentifier(m_queueIdentifier);
    // A free queue has no next operation for this window, and an empty or vanished queue has none
    // at all: the window closes.
    if (!queue || queue->IsFree() || queue->GetCount() == 0)
    {
        CloseDialog();
        return;
    }
    FinalizeControls();
    m_operationHandle = GetFirstOperationHandle(m_queueIdentifier);
    if (!InitializeControls())
        CloseDialog();
}

// Fills the window from one snapshot of the statistics a tick, so that done, total and speed
// belong together. Kinds without a case here still get their button and caption refreshed.
void TfrmFileOp::UpdateOperation(TOperationsManagerItem& item)
{
    TFileSourceOperation& operation = item.Operation();
    const bool running = IsRunning(operation);
    const TFileSourceOperationType kind = operation.GetID();
    switch (kind)
    {
    case fsoCopy:
    case fsoCopyIn:
    case fsoCopyOut:
    case fsoMove:
    case fsoSplit:
    case fsoCombine:
        if (auto* source = WithStatistics<TFileSourceCopyOperationStatistics>(operation))
        {
            const TFileSourceCopyOperationStatistics s = source->RetrieveStatistics();
            SetFileName(*lblFileNameFrom, s.CurrentFileFrom);
            SetFileName(*lblFileNameTo, s.CurrentFileTo);
            SetCurrentFileBytes(s.CurrentFileFrom, s.CurrentFileDoneBytes, s.CurrentFileTotalBytes, running);
            // A job of empty files moves no byte; its bar follows the files, as its progress does.
            if (s.TotalBytes == 0 && s.TotalFiles > 0)
                SetProgressCount(*pbTotal, s.DoneFiles, s.TotalFiles, running);
            else
                SetProgressBytes(*pbTotal, s.DoneBytes, s.TotalBytes, running);
            const bool copyOrMove = kind != fsoSplit && kind != fsoCombine;
            // A negative total means that the amount is not known; a copy or move then shows "?"
            // in place of a speed. Split and combine show their speed in any case, and have no
            // file count.
            SetSpeedAndTime(running, s.RemainingTime,
                            copyOrMove && s.TotalBytes < 0 ? std::string("?") : Size(s.BytesPerSecond));
            if (copyOrMove)
                SetFileCount(s.DoneFiles, s.TotalFiles);
        }
        break;
    case fsoTestArchive:
        if (auto* source = WithStatistics<TFileSourceTestArchiveOperationStatistics>(operation))
        {
            const TFileSourceTestArchiveOperationStatistics s = source->RetrieveStatistics();
            SetFileName(*lblFileNameFrom, s.ArchiveFile);
            SetFileName(*lblFileNameTo, s.CurrentFile);
            SetCurrentFileBytes(s.CurrentFile, s.CurrentFileDoneBytes, s.CurrentFileTotalBytes, running);
            SetProgressBytes(*pbTotal, s.DoneBytes, s.TotalBytes, running);
            SetSpeedAndTime(running, s.RemainingTime, Size(s.BytesPerSecond));
        }
        break;
    case fsoDelete:
        if (auto* source = WithStatistics<TFileSourceDeleteOperationStatistics>(operation))
        {
            const TFileSourceDeleteOperationStatistics s = source->RetrieveStatistics();
            SetFileName(*lblFileNameFrom, s.CurrentFile);
            SetProgressCount(*pbTotal, s.DoneFiles, s.TotalFiles, running);
            SetSpeedAndTime(running, s.RemainingTime, Count(s.FilesPerSecond));
        }
        break;
    case fsoWipe:
        if (auto* source = WithStatistics<TFileSourceWipeOperationStatistics>(operation))
            UpdateFileBytes(source->RetrieveStatistics(), running, false);
        break;
    case fsoCalcChecksum:
        if (auto* source = WithStatistics<TFileSourceCalcChecksumOperationStatistics>(operation))
            UpdateFileBytes(source->RetrieveStatistics(), running, true);
        break;
    case fsoCalcStatistics:
        if (auto* source = WithStatistics<TFileSourceCalcStatisticsOperationStatistics>(operation))
        {
            const TFileSourceCalcStatisticsOperationStatistics s = source->RetrieveStatistics();
            SetFileName(*lblFileNameFrom, s.CurrentFile);
            // No total is known while counting, so 0 is passed as the remaining time and the bar
            // is left alone.
            SetSpeedAndTime(running, 0, Count(s.FilesPerSecond));
        }
        break;
    case fsoSetFileProperty:
        if (auto* source = WithStatistics<TFileSourceSetFilePropertyOperationStatistics>(operation))
        {
            const TFileSourceSetFilePropertyOperationStatistics s = source->RetrieveStatistics();
            SetFileName(*lblFileNameFrom, s.CurrentFile);
            SetProgressCount(*pbTotal, s.DoneFiles, s.TotalFiles, running);
            SetSpeedAndTime(running, s.RemainingTime, Count(s.FilesPerSecond));
        }
        break;
    case fsoList:
    case fsoCreateDirectory:
    case fsoExecute:
        // These kinds are shown by their overall progress alone, a fraction: 0.25 on a bar with a
        // maximum of 100 sets it to 25. The bar starts as a marquee, which has to be switched off
        // for a position to show.
        if (pbTotal->Marquee())
            pbTotal->SetMarquee(false);
        pbTotal->SetProgress(std::lround(pbTotal->Max() * operation.GetProgress()), pbTotal->Max(), {});
        break;
    }
    UpdatePauseStartButton(&item);
    UpdateCaption(item);
}

// Outside a sequential queue the caption describes the operation. Inside one it describes the
// queue, with its number of operations and whether it is paused, and the operation gets its own
// line in pnlQueue.
void TfrmFileOp::UpdateCaption(TOperationsManagerItem& item)
{
    TFileSourceOperation& operation = item.Operation();
    const double progress = operation.GetProgress();
    const std::string description = operation.GetDescription(fsoddJob);
    if (!InSequentialQueue(item))
    {
        SetTextIfChanged(*this, OperationCaption(progress, description, operation.GetState()));
        return;
    }
    TOperationsManagerQueue& queue = *item.Queue();
    SetTextIfChanged(
        *this, QueueCaption(queue.GetCount(), queue.Paused(), queue.GetDescription(false), progress, description));
    SetTextIfChanged(*lblCurrentOperationText, description + " " + GetProgressString(progress));
}

// The hint holds the full path and doubles as the record of what is shown, since the shortened
// caption cannot be compared with a path. An equal path returns before the costly measuring,
// except that an empty path still clears a caption left over.
void TfrmFileOp::SetFileName(Label& label, const std::string& path)
{
    if (label.Hint() == path && !(path.empty() && !label.Caption().empty()))
        return;
    label.SetHint(path);
    // The text is measured on a screen context at the window's resolution and in the label's own
    // font; with another font the path would be cut too early or too late.
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), CurrentDpi());
    canvas.SetFont(label.GetFont());
    label.SetCaption(foundation::ShortenPathToWidth(
        path, [&canvas](std::string_view text) { return canvas.TextWidth(text); }, label.Width()));
}

void TfrmFileOp::UpdateFileBytes(const TFileSourceWipeOperationStatistics& s, bool running, bool withFileName)
{
    if (withFileName)
        SetFileName(*lblFileNameFrom, s.CurrentFile);
    SetCurrentFileBytes(s.CurrentFile, s.CurrentFileDoneBytes, s.CurrentFileTotalBytes, running);
    SetProgressBytes(*pbTotal, s.DoneBytes, s.TotalBytes, running);
    SetSpeedAndTime(running, s.RemainingTime, Size(s.BytesPerSecond));
}

// The total chooses the display. With Count, done 50 of total 200 sets the bar to 50 of 200 with
// the text "50/200"; a total of -200 gives the same position without text. For 0 and -1 the
// position is not touched, and only the mode from NextBarMode applies.
void TfrmFileOp::SetBarProgress(TLUXProgressBar& bar, int64_t done, int64_t total, bool running,
                                std::string (*text)(int64_t))
{
    const TBarMode mode = NextBarMode({bar.Marquee(), bar.BarShowText()}, running, total);
    if (mode.marquee != bar.Marquee())
        bar.SetMarquee(mode.marquee);
    bar.SetBarShowText(mode.showText);
    if (total < -1)
        bar.SetProgress(done, -total, {});
    else if (total > 0)
        bar.SetProgress(done, total, text(done) + "/" + text(total));
}

void TfrmFileOp::SetProgressBytes(TLUXProgressBar& bar, int64_t done, int64_t total, bool running)
{
    SetBarProgress(bar, done, total, running, &Size);
}

void TfrmFileOp::SetProgressCount(TLUXProgressBar& bar, int64_t done, int64_t total, bool running)
{
    SetBarProgress(bar, done, total, running, &Count);
}

void TfrmFileOp::SetCurrentFileBytes(const std::string& file, int64_t done, int64_t total, bool running)
{
    // An empty file has no byte to wait for: it is done as soon as it is named, where the bar would
    // bounce as for an unknown size. Its text stays on, for the next file's bytes.
    if (total == 0 && !file.empty())
    {
        if (pbCurrent->Marquee())
            pbCurrent->SetMarquee(false);
        pbCurrent->SetBarShowText(true);
        // One of one fills the bar, which zero of zero could not express; the text still gives the
        // true sizes.
        pbCurrent->SetProgress(1, 1, Size(0) + "/" + Size(0));
        return;
    }
    SetProgressBytes(*pbCurrent, done, total, running);
}

void TfrmFileOp::SetSpeedAndTime(bool running, rtl::TDateTime remaining, const std::string& speedText)
{
    SetTextIfChanged(*lblEstimated, SpeedAndTimeText(running, remaining, speedText));
}

void TfrmFileOp::SetFileCount(int64_t done, int64_t total)
{
    SetTextIfChanged(*lblFileCount, FileCountText(done, total));
}

// The queue's pause state decides in a sequential queue, the operation's own state elsewhere.
// Without an item the button keeps its last look.
void TfrmFileOp::UpdatePauseStartButton(TOperationsManagerItem* item)
{
    if (!item)
        return;
    const TPauseButtonLook look = InSequentialQueue(*item) ? PauseButtonLookForQueue(item->Queue()->Paused())
                                                           : PauseButtonLookForOperation(item->Operation().GetState());
    if (btnPauseStart->Enabled() != look.enabled)
        btnPauseStart->SetEnabled(look.enabled);
    btnPauseStart->SetStartPicture(look.startPicture);
}

// The buttons

void TfrmFileOp::PauseStartClick()
{
    TOperationsManagerItem* item = Item();
    if (!item)
        return;
    if (InSequentialQueue(*item))
        item->Queue()->TogglePause();
    else
        item->Operation().TogglePause();
    // Shows the new state at once instead of at the next tick.
    UpdatePauseStartButton(item);
}

// Pauses the work, asks, then stops or resumes it. The result is true when the window may close:
// the user agreed, or there was no operation left to ask about. It is used both by the Cancel
// button and by onCloseQuery.
bool TfrmFileOp::CancelOperation()
{
    TOperationsManagerItem* item = Item();
    if (!item)
        return true;
    const bool sequential = InSequentialQueue(*item);
    // Remembers whether this call did the pausing. After a "no", just that pause is taken back;
    // what the user had paused before stays paused.
    bool ran = false;
    if (!sequential)
    {
        const TFileSourceOperationState state = item->Operation().GetState();
        if (state == fsosStarting || state == fsosRunning || state == fsosWaitingForConnection)
        {
            ran = true;
            item->Operation().Pause();
        }
    }
    else if (!item->Queue()->Paused())
    {
        ran = true;
        item->Queue()->Pause();
    }
    // No tick may close and free the window while the question runs on its stack.
    const bool ticking = m_updateTimer->Enabled();
    m_updateTimer->SetEnabled(false);
    const bool stop = controls::MsgYesNo(rsMsgCancelOperation.Str(), msmbYes);
    // The window may have been closed or unbound while the question was open, and its timer must
    // then stay off.
    if (ticking && Bound())
        m_updateTimer->SetEnabled(true);
    // The question ran a message loop in which the operation may have ended and its item been
    // freed: look it up again, and leave alone what is gone.
    item = Item();
    if (!item)
        return stop;
    if (stop)
    {
        // The queue is tested again because the operation may have moved during the question. If
        // it is no longer in a sequential queue, the operation alone is stopped, not the queue it
        // has joined.
        if (sequential && item->Queue() && !item->Queue()->IsFree())
            item->Queue()->Stop();
        else
            item->Operation().Stop();
    }
    else if (ran)
    {
        // TogglePause resumes here, as the pause was set above. Without the test of ran it would
        // start work that had been paused all along.
        if (sequential && item->Queue() && !item->Queue()->IsFree())
            item->Queue()->TogglePause();
        else
            item->Operation().TogglePause();
    }
    return stop;
}

void TfrmFileOp::CancelClick()
{
    if (CancelOperation())
        SetModalResult(mrCancel);
}

void TfrmFileOp::ViewOperationsClick()
{
    TOperationsManagerItem* item = Item();
    if (!item || !ViewOperationsHook())
        return;
    // For a sequential queue the queue itself is meant, so no operation handle is passed.
    // Otherwise the handle goes along, with FreeOperationsQueueId standing in when the operation
    // has no queue.
    if (InSequentialQueue(*item))
        ViewOperationsHook()(InvalidOperationHandle, item->Queue()->Identifier());
    else
        ViewOperationsHook()(item->Handle(), item->Queue() ? item->Queue()->Identifier() : FreeOperationsQueueId);
}

// Showing

int TfrmFileOp::ShowModal()
{
    // Border, taskbar and buttons are set before the base call, which does not return until the
    // dialog ends. The two hidden buttons belong to the modeless window: one would close this
    // dialog while its operation goes on, the other leads to a different view.
    SetBorderStyle(BorderStyle::Dialog);
    SetShowInTaskBar(false);
    btnViewOperations->SetVisible(false);
    btnMinimizeToPanel->SetVisible(false);
    return TModalDialog::ShowModal();
}

// Runs the operation right here and returns when Execute does. In the meantime the window is kept
// alive by the message hook from InstallProgressWindows. An unbound window runs nothing.
void TfrmFileOp::ExecuteModal()
{
    if (!Bound() || !m_userInterface)
        return;
    if (TOperationsManagerItem* item = Item())
        item->Operation().Execute();
}

// Sends an operation of a sequential queue on to ShowForQueue, so that the whole queue shares one
// window. An operation that is gone or has no queue shows nothing.
void TfrmFileOp::ShowFor(TOperationHandle operationHandle, unsigned options)
{
    TOperationsManagerItem* item = OperationsManager().GetItemByHandle(operationHandle);
    if (!item || !item->Queue())
        return;
    if (!item->Queue()->IsFree())
    {
        ShowForQueue(item->Queue()->Identifier(), options);
        return;
    }
    if (TfrmFileOp* window = FindFor(operationHandle))
        ShowExistingWindow(*window, options);
    else
        ShowNewWindow(Application::Instance().Make<TfrmFileOp>(operationHandle), options);
}

void TfrmFileOp::ShowForQueue(int32_t queueIdentifier, unsigned options)
{
    for (const TOpenedForm& form : OpenedForms())
        if (form.queueIdentifier == queueIdentifier)
        {
            ShowExistingWindow(*form.window, options);
            return;
        }
    ShowNewWindow(CreateForQueue(queueIdentifier), options);
}

// Without opwoIfExistsBringToFront an existing window is left as it is, even when minimized.
// opwoStartMinimized has no effect here; it counts for new windows.
void TfrmFileOp::ShowExistingWindow(TfrmFileOp& window, unsigned options)
{
    if (!(options & opwoIfExistsBringToFront))
        return;
    if (window.GetWindowState() == WindowState::Minimized)
        window.SetWindowState(WindowState::Normal);
    window.Show();
    window.BringToFront();
}

namespace
{

// A plain pointer that does not own the form. OwnerHandle uses it for each new window, so it has
// to be reset through SetOwnerWindow before the form is freed.
framework::Form* s_ownerWindow = nullptr;

HWND OwnerHandle()
{
    return s_ownerWindow ? s_ownerWindow->HandleNeeded() : nullptr;
}

} // namespace

void TfrmFileOp::SetOwnerWindow(framework::Form* owner)
{
    s_ownerWindow = owner;
    // Windows open now follow too: a window owned by one that goes would go with it.
    for (const TOpenedForm& form : OpenedForms())
        form.window->SetPopupParent(OwnerHandle());
}

void TfrmFileOp::ShowNewWindow(TfrmFileOp& window, unsigned options)
{
    // The constructor may have found nothing to show and closed the window; it then waits to be
    // freed and must not appear.
    if (window.m_closed)
        return;
    window.SetPopupParent(OwnerHandle());
    window.Show();
    if (options & opwoStartMinimized)
        window.SetWindowState(WindowState::Minimized);
}

// The registry holds the operation on display, so an operation waiting further back in a
// sequential queue is not found, although its queue has a window.
TfrmFileOp* TfrmFileOp::FindFor(TOperationHandle operationHandle)
{
    for (const TOpenedForm& form : OpenedForms())
        if (form.operationHandle == operationHandle)
            return form.window;
    return nullptr;
}

bool TfrmFileOp::IsOpenedFor(TOperationHandle operationHandle)
{
    return FindFor(operationHandle) != nullptr;
}

bool TfrmFileOp::IsOpenedForQueue(int32_t queueIdentifier)
{
    return std::any_of(OpenedForms().begin(), OpenedForms().end(),
                       [queueIdentifier](const TOpenedForm& form) { return form.queueIdentifier == queueIdentifier; });
}

// A handler is not checked for being in the list already: added twice, it is called twice.
// RemoveEventsListener takes out one entry for each event, so calls to the two have to match.
void TfrmFileOp::AddEventsListener(TOperationProgressWindowEvents events, TOperationProgressWindowEventNotify handler)
{
    for (TOperationProgressWindowEvent event : {opwevOpened, opwevClosed})
        if (events.Contains(event))
            Listeners(event).push_back(handler);
}

void TfrmFileOp::RemoveEventsListener(TOperationProgressWindowEvents events,
                                      TOperationProgressWindowEventNotify handler)
{
    for (TOperationProgressWindowEvent event : {opwevOpened, opwevClosed})
        if (events.Contains(event))
        {
            std::vector<TOperationProgressWindowEventNotify>& list = Listeners(event);
            if (auto found = std::find(list.begin(), list.end(), handler); found != list.end())
                list.erase(found);
        }
}

// The unit's routines

void ShowOperationProgress(TOperationsManagerItem& item)
{
    // 0 opens the window normally, 1 opens it minimized, and other values open none.
    const int32_t kind = OperationSettings().ProgressKind;
    if (kind != 0 && kind != 1)
        return;
    // In a sequential queue just the first operation opens a window. When a second one joins, the
    // count is 2 and nothing opens, because the existing window moves on to it in its turn.
    if (item.Queue() && (item.Queue()->IsFree() || item.Queue()->GetCount() == 1))
        TfrmFileOp::ShowFor(item.Handle(), kind == 1 ? opwoStartMinimized : 0);
}

void ShowOperationProgressModal(TOperationsManagerItem& item)
{
    Application& application = Application::Instance();
    TfrmFileOp& window = application.Make<TfrmFileOp>(item.Handle());
    // DoClose does not free a modal window, so it has to be destroyed here on both ways out, also
    // when ShowModal throws.
    try
    {
        window.ShowModal();
    }
    catch (...)
    {
        application.DestroyComponent(window);
        throw;
    }
    application.DestroyComponent(window);
}

void InstallProgressWindows()
{
    // The manager has applied "ProgressKind" and the queue rule already.
    OperationsManager().SetProgressWindows({[](TOperationsManagerItem& item, bool minimized)
                                            { TfrmFileOp::ShowFor(item.Handle(), minimized ? opwoStartMinimized : 0); },
                                            &ShowOperationProgressModal});
    // An operation that runs in the main thread (the modal window's) keeps the windows alive through
    // its own waits.
    SetProcessMessagesHook([] { Application::Instance().ProcessMessages(); });
}

void SetViewOperationsHook(TViewOperationsHook hook)
{
    ViewOperationsHook() = std::move(hook);
}

TOperationSoundSettings& OperationSoundSettings() noexcept
{
    static TOperationSoundSettings s_settings;
    return s_settings;
}

// The values are copied, so a later change of the settings takes effect only when this is called
// again.
void SetOperationSoundSettings(const config::TMainSettings& settings)
{
    TOperationSoundSettings& sounds = OperationSoundSettings();
    sounds.duration = settings.fileOperationsSoundsDuration;
    sounds.copy = settings.fileOperationsSoundsCopy;
    sounds.move = settings.fileOperationsSoundsMove;
    sounds.wipe = settings.fileOperationsSoundsWipe;
    sounds.remove = settings.fileOperationsSoundsDelete;
    sounds.split = settings.fileOperationsSoundsSplit;
    sounds.combine = settings.fileOperationsSoundsCombine;
}

bool PlaySoundFile(const std::string& fileName)
{
    return framework::PlaySoundFile(fileName);
}

// OperationSoundFile chooses by the kind of operation and the time it took; an empty name means
// that no sound is due.
void PlayOperationSound(TOperationsManagerItem& item)
{
    TFileSourceOperation& operation = item.Operation();
    // From the first start: the start time of the speed figures moves with every resume and every
    // answered question, and a long copy with a late question would never reach the duration.
    const std::string file =
        OperationSoundFile(OperationSoundSettings(), operation.GetID(), operation.GetFirstStartTime(), OperationNow());
    if (!file.empty())
        PlaySoundFile(file);
}

namespace
{

// Has no state: it exists to give the manager's listener list an object and a method to bind.
struct TOperationSoundListener
{
    void OperationEvent(TOperationsManagerItem& item, TOperationManagerEvent event)
    {
        if (event == omevOperationRemoved)
            PlayOperationSound(item);
    }
};

} // namespace

void InstallOperationSounds()
{
    // Static, because the manager keeps using the bound address after this function returns. The
    // fixed address also lets the removal below match an earlier registration, so installing twice
    // does not play each sound twice.
    static TOperationSoundListener s_listener;
    const auto handler = TOperationManagerEventNotify::Bind<&TOperationSoundListener::OperationEvent>(&s_listener);
    OperationsManager().RemoveEventsListener({omevOperationRemoved}, handler);
    OperationsManager().AddEventsListener({omevOperationRemoved}, handler);
}

} // namespace controls
