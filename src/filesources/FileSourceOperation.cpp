/*
 * Runs one operation from start to end and lets other threads start, pause and stop it meanwhile.
 * Start, Pause and Stop change m_state and m_requestedState together under m_stateLock and signal
 * the events the worker may be sleeping on; the worker looks at m_requestedState at its
 * checkpoints and goes on, sleeps or throws EFileSourceOperationAborting, which Execute turns into
 * an aborted result. State changes that a listener wants are counted and then delivered directly
 * or through a queue, so that Execute and the destructor can wait for the last one. m_eventsLock
 * may be taken inside m_stateLock, not the other way round, and handlers run with neither held.
 */
#include "filesources/FileSourceOperation.h"

#include "filesources/FileSource.h"
#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "foundation/GuiMessageQueue.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace filesources
{

namespace
{

// Indexed by the numeric value of the state, so the order must follow the enum; the result texts
// below depend on their enum in the same way.
const std::array<TResourceString, kFileSourceOperationStateCount> kStateTexts{{
    {"ulng.rsopernotstarted", "Not started"},
    {"ulng.rsoperstarting", "Starting"},
    {"ulng.rsoperrunning", "Running"},
    {"ulng.rsoperpausing", "Pausing"},
    {"ulng.rsoperpaused", "Paused"},
    {"ulng.rsoperwaitingforfeedback", "Waiting for user response"},
    {"ulng.rsoperwaitingforconnection", "Waiting for access to file source"},
    {"ulng.rsoperstopping", "Stopping"},
    {"ulng.rsoperstopped", "Stopped"},
}};

const std::array<TResourceString, 2> kResultTexts{{
    {"ulng.rsoperfinished", "Finished"},
    {"ulng.rsoperaborted", "Aborted"},
}};

const TResourceString kWorking{"ulng.rsoperworking", "Working"};

// The main thread waits in short steps and handles its messages in between, so that a worker it waits
// for can still reach it; other threads just wait.
void WaitServing(rtl::TEvent& event)
{
    if (!rtl::IsMainThread())
    {
        event.WaitFor();
        return;
    }
    // A zero wait only polls. The two calls in the loop run handlers and synchronized calls, so
    // other methods of this object may be entered before the wait ends.
    while (event.WaitFor(std::chrono::milliseconds(0)) == rtl::TWaitResult::Timeout)
    {
        ProcessMessages();
        // Short steps: the event is not one of the things that wake CheckSynchronize.
        rtl::CheckSynchronize(std::chrono::milliseconds(1));
    }
}

bool IsStoppingOrStopped(TFileSourceOperationState state) noexcept
{
    return state == fsosStopping || state == fsosStopped;
}

} // namespace

std::string FileSourceOperationStateText(TFileSourceOperationState state)
{
    // A value beyond the table gives an empty text and is not used as an index.
    return state < kFileSourceOperationStateCount ? LoadResString(kStateTexts[state]) : std::string();
}

std::string FileSourceOperationResultText(TFileSourceOperationResult result)
{
    return result <= fsorAborted ? LoadResString(kResultTexts[result]) : std::string();
}

TFileSourceOperation::TFileSourceOperation(const rtl::RefPtr<IFileSource>& fileSource)
    : m_fileSource(fileSource)
{
    // Asked once, here. Without a source it stays false, and Execute then skips AcquireConnection.
    m_needsConnection = m_fileSource && m_fileSource->GetProperties().Contains(fspUsesConnections);
}

// A queued notification carries a bare pointer to this object, so the members may go only after
// the last one has run.
TFileSourceOperation::~TFileSourceOperation()
{
    // A request made from another thread may still have its notification on the way.
    WaitForNotifications();
    if (m_fileSource)
        m_fileSource->RemoveOperationFromQueue(*this);
    m_pauseEvent.SetEvent();
    m_connectionAvailableEvent.SetEvent();
    m_userInterfaceAvailableEvent.SetEvent();
}

std::string TFileSourceOperation::GetDescription(TFileSourceOperationDescriptionDetails) const
{
    return LoadResString(kWorking);
}

// Requests

void TFileSourceOperation::Start()
{
    TDelivery delivery = TDelivery::None;
    TFileSourceOperationState state;
    {
        std::lock_guard lock(m_stateLock);
        // While Pausing, the worker has not gone to sleep yet and simply carries on as Running.
        // From NotStarted or Paused it must first wake, so it passes through Starting and sets
        // Running itself. In other states the request is ignored.
        if (m_state == fsosPausing)
            state = fsosRunning;
        else if (m_state == fsosNotStarted || m_state == fsosPaused)
            state = fsosStarting;
        else
            return;
        delivery = SetStateLocked(state);
        m_requestedState = fsosRunning;
        m_pauseEvent.SetEvent();
    }
    // Delivered after the lock is released, so a slow listener doesn't hold up requests from other
    // threads.
    Deliver(delivery, state);
}

void TFileSourceOperation::Pause()
{
    TDelivery delivery = TDelivery::None;
    {
        std::lock_guard lock(m_stateLock);
        // An operation that has not started, is waiting for an answer or is already pausing or
        // stopping ignores the request.
        if (m_state != fsosStarting && m_state != fsosRunning && m_state != fsosWaitingForConnection)
            return;
        delivery = SetStateLocked(fsosPausing);
        m_requestedState = fsosPaused;
        // Wakes AcquireConnection, whose next checkpoint turns Pausing into Paused.
        m_connectionAvailableEvent.SetEvent();
    }
    Deliver(delivery, fsosPausing);
}

void TFileSourceOperation::Stop()
{
    TDelivery delivery = TDelivery::None;
    {
        std::lock_guard lock(m_stateLock);
        if (IsStoppingOrStopped(m_state))
            return;
        delivery = SetStateLocked(fsosStopping);
        m_requestedState = fsosStopped;
        // The worker may be asleep in a pause, in the wait for a connection or in the wait for a
        // user interface, so all three events are signalled. The state stays Stopping until
        // Execute ends.
        m_pauseEvent.SetEvent();
        m_connectionAvailableEvent.SetEvent();
        m_userInterfaceAvailableEvent.SetEvent();
    }
    Deliver(delivery, fsosStopping);
}

void TFileSourceOperation::TogglePause()
{
    // The state can change between this reading and the call below; Pause and Start check it again
    // under the lock and ignore a request that no longer fits.
    const TFileSourceOperationState state = GetState();
    if (state == fsosStarting || state == fsosRunning || state == fsosWaitingForConnection)
        Pause();
    else
        Start();
}

void TFileSourceOperation::PreventStart()
{
    std::lock_guard lock(m_stateLock);
    // Holds Execute in its first wait until Start or Stop. Later checkpoints take no notice of
    // fsosNotStarted, so this has to be called before the operation runs.
    m_requestedState = fsosNotStarted;
}

TFileSourceOperationState TFileSourceOperation::GetState() const
{
    std::lock_guard lock(m_stateLock);
    return m_state;
}

// Test and change happen under one lock, so a request made in between isn't overwritten: a worker
// going to Running gets false if Stop has already set Stopping. Being in the new state already
// counts as success and notifies nobody.
bool TFileSourceOperation::UpdateState(TFileSourceOperationState newState, TFileSourceOperationStates allowed)
{
    TDelivery delivery;
    {
        std::lock_guard lock(m_stateLock);
        if (m_state == newState)
            return true;
        if (!allowed.Contains(m_state))
            return false;
        delivery = SetStateLocked(newState);
    }
    Deliver(delivery, newState);
    return true;
}

// Notifications

TFileSourceOperation::TDelivery TFileSourceOperation::SetStateLocked(TFileSourceOperationState state)
{
    // The caller holds m_stateLock and must hand the result to Deliver once it is released. A
    // dropped Direct would leave the pending count up, and WaitForNotifications would never
    // return.
    m_state = state;
    return PrepareNotification(state);
}

TFileSourceOperation::TDelivery TFileSourceOperation::PrepareNotification(TFileSourceOperationState state)
{
    std::lock_guard lock(m_eventsLock);
    const bool wanted = std::any_of(m_listeners.begin(), m_listeners.end(),
                                    [state](const TListener& listener) { return listener.states.Contains(state); });
    if (!wanted)
        return TDelivery::None;
    // The pending count covers a notification until its handlers have returned; the queued count
    // below covers it only until it leaves the queue.
    ++m_pendingNotifications;
    m_noNotificationsPendingEvent.ResetEvent();
    // A direct call would overtake notifications still in the queue; then this one queues behind them.
    if (rtl::IsMainThread() && m_queuedNotifications == 0)
        return TDelivery::Direct;
    // For example, a worker queues Running (queued count 1) and the main thread then calls Pause.
    // As the count isn't 0, Pausing is queued too (count 2), and listeners hear Running first.
    ++m_queuedNotifications;
    // Queued while the state lock is held, so the queue has the states in the order they were set.
    if (foundation::TGuiMessageQueueThread* queue = foundation::GuiMessageQueue())
        queue->QueueMethod(foundation::MakeGuiMethod<&TFileSourceOperation::QueuedNotification>(this), state, true);
    else
        rtl::Queue([this, state] { CallEventsListeners(state, TDelivery::Queued); });
    return TDelivery::Queued;
}

void TFileSourceOperation::Deliver(TDelivery delivery, TFileSourceOperationState state)
{
    if (delivery == TDelivery::Direct)
        CallEventsListeners(state, delivery);
}

void TFileSourceOperation::QueuedNotification(std::uintptr_t state)
{
    CallEventsListeners(static_cast<TFileSourceOperationState>(state), TDelivery::Queued);
}

void TFileSourceOperation::CallEventsListeners(TFileSourceOperationState state, TDelivery delivery) noexcept
{
    // Handlers are copied so that they can run without the lock and may add or remove listeners
    // themselves. One removed after the copy was made is still called this once.
    std::vector<TFileSourceOperationStateChangedNotify> handlers;
    {
        std::lock_guard lock(m_eventsLock);
        // Lowered before the handlers run: with nothing else queued, a state set by a handler in
        // the main thread is delivered directly, nested in this call.
        if (delivery == TDelivery::Queued)
            --m_queuedNotifications;
        for (const TListener& listener : m_listeners)
            if (listener.states.Contains(state))
                handlers.push_back(listener.handler);
    }
    for (const TFileSourceOperationStateChangedNotify& handler : handlers)
    {
        // A failing listener must neither stop the others nor leave the count up: Execute waits on it.
        try
        {
            handler(*this, state);
        }
        catch (...)
        {
            HandleException(std::current_exception(), m_thread);
        }
    }
    // The count falls only after the last handler has returned. A handler must therefore not
    // destroy the operation: the destructor would wait for the very call it was made from.
    std::lock_guard lock(m_eventsLock);
    if (--m_pendingNotifications == 0)
        m_noNotificationsPendingEvent.SetEvent();
}

void TFileSourceOperation::WaitForNotifications()
{
    WaitServing(m_noNotificationsPendingEvent);
}

void TFileSourceOperation::AddStateChangedListener(TFileSourceOperationStates states,
                                                   TFileSourceOperationStateChangedNotify handler)
{
    std::lock_guard lock(m_eventsLock);
    // A handler has one entry, so adding it again widens its states and doesn't make it run twice
    // for one change.
    for (TListener& listener : m_listeners)
        if (listener.handler == handler)
        {
            listener.states += states;
            return;
        }
    m_listeners.push_back({handler, states});
}

void TFileSourceOperation::RemoveStateChangedListener(TFileSourceOperationStates states,
                                                      TFileSourceOperationStateChangedNotify handler)
{
    std::lock_guard lock(m_eventsLock);
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
        if (it->handler == handler)
        {
            // Takes away only the given states: a handler added for Running and Stopped and
            // removed for Running still hears Stopped. The entry goes with its last state.
            it->states -= states;
            if (it->states.IsEmpty())
                m_listeners.erase(it);
            return;
        }
}

size_t TFileSourceOperation::StateChangedListenerCount() const
{
    std::lock_guard lock(m_eventsLock);
    return m_listeners.size();
}

// User interfaces and questions

void TFileSourceOperation::AddUserInterface(TFileSourceOperationUI* userInterface)
{
    if (!userInterface)
        return;
    std::lock_guard lock(m_stateLock);
    m_userInterfaces.push_back(userInterface);
    // Wakes a worker whose question found no interface; it then asks again.
    m_userInterfaceAvailableEvent.SetEvent();
}

void TFileSourceOperation::RemoveUserInterface(TFileSourceOperationUI* userInterface)
{
    std::lock_guard lock(m_stateLock);
    std::erase(m_userInterfaces, userInterface);
    // A stop's signal must survive: the worker's question wait ends on it.
    if (m_userInterfaces.empty() && !IsStoppingOrStopped(m_state))
        m_userInterfaceAvailableEvent.ResetEvent();
}

TFileSourceOperationUIResponse TFileSourceOperation::AskQuestion(
    const std::string& message, const std::string& question, const TFileSourceOperationUIResponses& possibleResponses,
    TFileSourceOperationUIResponse defaultOKResponse, TFileSourceOperationUIResponse defaultCancelResponse,
    const TFileSourceOperationUIActionHandler& actionHandler)
{
    TFileSourceOperationState previousState;
    TDelivery delivery = TDelivery::None;
    {
        std::lock_guard lock(m_stateLock);
        // A stop that came first wins: the question isn't shown and the caller is unwound.
        if (IsStoppingOrStopped(m_state))
            RaiseAbortOperation();
        previousState = m_state;
        if (m_state != fsosWaitingForFeedback)
            delivery = SetStateLocked(fsosWaitingForFeedback);
    }
    Deliver(delivery, fsosWaitingForFeedback);

    // Kept in a member for AskQuestionSynchronized. No lock is needed, since the asking thread
    // either makes that call itself or is blocked in Synchronize while it runs.
    m_question = {message, question, possibleResponses, defaultOKResponse, defaultCancelResponse, actionHandler};
    TFileSourceOperationUIResponse answer;
    if (rtl::IsMainThread())
    {
        AskQuestionSynchronized();
        // The main thread doesn't wait for an interface to appear; without one the default OK
        // response is the answer.
        answer = m_answered ? m_answer : defaultOKResponse;
    }
    else
    {
        for (;;)
        {
            // Asks in the main thread. With no interface there, the worker sleeps until one is
            // added and then tries again.
            rtl::TThread::Synchronize(m_thread, [this] { AskQuestionSynchronized(); });
            if (m_answered)
            {
                answer = m_answer;
                break;
            }
            m_userInterfaceAvailableEvent.WaitFor();
            // Stop sets the same event, so waking up doesn't prove that there is an interface.
            if (IsStoppingOrStopped(GetState()))
                RaiseAbortOperation();
        }
    }
    m_question.actionHandler = nullptr;

    bool restored = false;
    {
        std::lock_guard lock(m_stateLock);
        // A Stop made while the question was open has set Stopping, and that must stay. The answer
        // is still returned; the next checkpoint raises the abort.
        if (m_state == fsosWaitingForFeedback)
        {
            delivery = SetStateLocked(previousState);
            restored = true;
        }
    }
    if (restored)
    {
        // The time spent waiting for the user does not count for the speed.
        UpdateStartTime(OperationNow());
        Deliver(delivery, previousState);
    }
    return answer;
}

void TFileSourceOperation::AskQuestionSynchronized()
{
    // Cleared first, or the answer to an earlier question would pass for a new one when no
    // interface is there.
    m_answered = false;
    TFileSourceOperationUI* userInterface;
    {
        std::lock_guard lock(m_stateLock);
        // Only the interface added first is asked. The lock ends before the question, which may
        // stay open for long while other threads need the state.
        userInterface = m_userInterfaces.empty() ? nullptr : m_userInterfaces.front();
    }
    if (!userInterface)
        return;
    m_answer = userInterface->AskQuestion(m_question.message, m_question.question, m_question.responses,
                                          m_question.defaultOKResponse, m_question.defaultCancelResponse,
                                          m_question.actionHandler);
    m_answered = true;
}

void TFileSourceOperation::RaiseAbortOperation()
{
    throw EFileSourceOperationAborting();
}

// The worker

void TFileSourceOperation::SignalConnectionAvailable()
{
    // The signal brings no connection with it: the worker asks again and goes back to waiting if
    // it gets none.
    m_connectionAvailableEvent.SetEvent();
}

TFileSourceConnection* TFileSourceOperation::GetConnection()
{
    return m_fileSource ? m_fileSource->GetConnection(*this) : nullptr;
}

void TFileSourceOperation::UpdateStartTime(rtl::TDateTime time)
{
    m_startTime = time;
    rtl::TDateTime notYet = 0;
    // Succeeds only while the value is 0, so the first start is kept when a resume or an answered
    // question renews m_startTime.
    m_firstStartTime.compare_exchange_strong(notYet, time);
    UpdateStatisticsAtStartTime();
}

// Sleeps at most once. A new pause may have been requested by the time it returns, so callers look
// at the requested state again.
void TFileSourceOperation::WaitWhileRequested(TFileSourceOperationStates states)
{
    {
        std::lock_guard lock(m_stateLock);
        if (!states.Contains(m_requestedState))
            return;
        // Start and Stop change the requested state and signal under this lock: resetting here,
        // after the check, cannot swallow their signal.
        m_pauseEvent.ResetEvent();
    }
    WaitServing(m_pauseEvent);
}

// The checkpoint for working code: it returns to go on, sleeps through a pause and throws on a
// stop. After Pause the state goes from Pausing to Paused here; Start sets Starting and wakes it,
// the state becomes Running, and the next turn finds nothing requested and returns.
void TFileSourceOperation::CheckOperationState()
{
    for (;;)
    {
        const TFileSourceOperationState requested = m_requestedState;
        if (requested == fsosStopped)
            RaiseAbortOperation();
        if (requested != fsosPaused)
            return;
        // A Start that came first has put the state back already: nothing to do.
        if (!UpdateState(fsosPaused, {fsosPausing}))
            return;
        WaitWhileRequested({fsosPaused});
        if (m_requestedState == fsosStopped)
            RaiseAbortOperation();
        // Time spent paused is left out of the speed, as with questions.
        UpdateStartTime(OperationNow());
        // Only from Starting (where Start put it): a pause or stop requested again meanwhile keeps its
        // state and is honoured on the next turn of the loop.
        UpdateState(m_initialised ? fsosRunning : fsosStarting, {fsosStarting, fsosRunning});
    }
}

bool TFileSourceOperation::CheckOperationStateSafe() noexcept
{
    try
    {
        CheckOperationState();
        return true;
    }
    catch (...)
    {
        // Any exception gives false here, not just the abort, whereas AppProcessMessages lets
        // other failures through.
        return false;
    }
}

bool TFileSourceOperation::AppProcessMessages(bool checkState)
{
    if (rtl::IsMainThread())
        ProcessMessages();
    // Without the check, a pause or a stop has no effect in this call and the result is true.
    if (!checkState)
        return true;
    try
    {
        CheckOperationState();
    }
    catch (const EFileSourceOperationAborting&)
    {
        return false;
    }
    return true;
}

void TFileSourceOperation::AcquireConnection()
{
    for (;;)
    {
        // Reset before asking: a connection given back after the question is then not missed.
        m_connectionAvailableEvent.ResetEvent();
        m_connection = GetConnection();
        if (m_connection)
            return;
        // The state is left alone if a pause or a stop has changed it. It stays at waiting once a
        // connection is found, until Execute sets Starting.
        UpdateState(fsosWaitingForConnection, {fsosNotStarted, fsosStarting, fsosRunning});
        // A pause or stop requested before the reset has signalled already.
        const TFileSourceOperationState requested = m_requestedState;
        if (requested != fsosPaused && requested != fsosStopped)
            WaitServing(m_connectionAvailableEvent);
        // Sleeps through a pause or throws on a stop; otherwise the loop asks for a connection
        // again.
        CheckOperationState();
    }
}

void TFileSourceOperation::Execute()
{
    // The worker's own steps never overwrite a pause or a stop requested meanwhile.
    const TFileSourceOperationStates workerStates{fsosNotStarted, fsosStarting, fsosRunning, fsosWaitingForConnection};
    SetProgress(0);
    // Aborted until MainExecute has returned, so an exception from it needs no result of its own.
    m_result = fsorAborted;
    std::exception_ptr failure;
    try
    {
        try
        {
            // Paused before it ran: show it as paused while it waits.
            if (m_requestedState == fsosPaused)
                UpdateState(fsosPaused, {fsosPausing});
            // Covers both PreventStart and an early pause. The checkpoint after it catches a stop
            // or a new pause that arrived during the wait.
            WaitWhileRequested({fsosNotStarted, fsosPaused});
            CheckOperationState();
            if (m_needsConnection)
                AcquireConnection();
            UpdateState(fsosStarting, workerStates);
            // Put in force before Initialize and read back before Finalize, so an answer changed
            // during the run is kept in the operation.
            ElevationState() = m_elevationAnswer;
            Initialize();
            // Set only once Initialize has returned: if it throws, neither Finalize nor the reload
            // runs.
            m_initialised = true;
            UpdateStartTime(OperationNow());
            UpdateState(fsosRunning, workerStates);
            MainExecute();
            m_result = fsorFinished;
        }
        catch (const EFileSourceOperationAborting&)
        {
            // Stopped: the result stays aborted.
        }
        // Reached after a finish and after a stop, since the inner handler has swallowed the
        // abort. Any other exception jumps past Finalize to the outer handler.
        if (m_initialised)
        {
            m_elevationAnswer = ElevationState();
            Finalize();
        }
        SetProgress(1);
    }
    catch (...)
    {
        // Held back so that listeners hear of Stopped before the exception leaves Execute.
        failure = std::current_exception();
    }
    UpdateState(fsosStopped);
    WaitForNotifications();
    if (failure)
        std::rethrow_exception(failure);
    // A stopped operation reloads as well, since it may have done part of its work; after a
    // failure the rethrow above skips this.
    if (m_initialised)
        CallReloadFileSources();
}

void TFileSourceOperation::CallReloadFileSources()
{
    // The reload runs in the main thread either way. A worker blocks until it is done, so the main
    // thread has to keep serving synchronized calls.
    if (rtl::IsMainThread())
        ReloadFileSources();
    else
        rtl::TThread::Synchronize(m_thread, [this] { ReloadFileSources(); });
}

} // namespace filesources
