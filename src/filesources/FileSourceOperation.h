// The base of every file operation: the state machine that a controller (start, pause, stop) and the
// worker that runs Execute drive from two sides, the wait for a source's connection, the fixed order
// Initialize / MainExecute / Finalize, state notifications delivered in the main thread, questions
// asked through the attached user interfaces, the progress fraction and the start time of the speed
// figures.
//
// How it works: the controller's requests decide under the state lock and set the requested state
// and the events there too; the worker polls the requested state (an atomic) at safe points and waits
// on manual-reset events that it resets under the same lock after checking, so no wake-up is lost.
// A state change that some listener wants is counted under the state lock, then either delivered at
// once (main thread, nothing queued before it) or queued in order to the GUI message queue; Execute
// and the destructor wait until the count is zero, serving the main thread's calls while they wait
// there, so the operation never goes away under a queued notification.
#pragma once

#include "filesources/FileSourceOperationTypes.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/Method.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Interfaced.h"
#include "platform/rtl/SyncObjects.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace rtl
{
class TThread;
}

namespace filesources
{

class IFileSource;
class TFileSourceConnection;
class TFileSourceOperation;

using TFileSourceOperationStateChangedNotify = TMethod<TFileSourceOperation&, TFileSourceOperationState>;

// Raised inside an operation to abort it; Execute catches it.
class EFileSourceOperationAborting : public rtl::Exception
{
public:
    EFileSourceOperationAborting()
        : Exception("aborting file source operation")
    {
    }
    const char* ClassName() const noexcept override { return "EFileSourceOperationAborting"; }
};

std::string FileSourceOperationStateText(TFileSourceOperationState state);
std::string FileSourceOperationResultText(TFileSourceOperationResult result);

// A class of operations, as file sources keep them in their table of kinds: true for an operation
// of the class or of a descendant.
class TFileSourceOperationClass
{
public:
    template <class T> static const TFileSourceOperationClass& Of() noexcept
    {
        static const TFileSourceOperationClass s_class(&Test<T>, &FindOptionsUI<T>);
        return s_class;
    }
    bool IsInstance(const TFileSourceOperation& operation) const noexcept { return m_test(operation); }
    // The frame the kind's dialog shows, before any operation exists: a class names it with a static
    // OptionsUIClass(); null for the others.
    const TFileSourceOperationOptionsUIClass* OptionsUIClass() const noexcept { return m_optionsUI(); }

private:
    using TestFunction = bool (*)(const TFileSourceOperation&) noexcept;
    using OptionsUIFunction = const TFileSourceOperationOptionsUIClass* (*)() noexcept;
    TFileSourceOperationClass(TestFunction test, OptionsUIFunction optionsUI) noexcept
        : m_test(test)
        , m_optionsUI(optionsUI)
    {
    }
    template <class T> static bool Test(const TFileSourceOperation& operation) noexcept
    {
        return dynamic_cast<const T*>(&operation) != nullptr;
    }
    template <class T> static const TFileSourceOperationOptionsUIClass* FindOptionsUI() noexcept
    {
        if constexpr (requires { T::OptionsUIClass(); })
            return T::OptionsUIClass();
        else
            return nullptr;
    }

    TestFunction m_test;
    OptionsUIFunction m_optionsUI;
};

class TFileSourceOperation
{
public:
    // Takes a reference to the source for the operation's whole life and reads its properties once.
    explicit TFileSourceOperation(const rtl::RefPtr<IFileSource>& fileSource);
    // Waits for notifications still on their way to the main thread, then drops the operation from
    // the source's queue of operations waiting for a connection.
    virtual ~TFileSourceOperation();
    TFileSourceOperation(const TFileSourceOperation&) = delete;
    TFileSourceOperation& operator=(const TFileSourceOperation&) = delete;

    virtual const char* ClassName() const noexcept = 0;
    virtual TFileSourceOperationType GetID() const noexcept = 0;
    // "Working" here; other detail values read as fsoddJob.
    virtual std::string GetDescription(TFileSourceOperationDescriptionDetails details) const;
    // The option frame of the kind's dialog; none in the base.
    virtual const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept { return nullptr; }

    // Controller side, any thread (normally the main thread).
    void Start();
    void Pause();
    void Stop();
    void TogglePause();
    // The manager's hold on an operation that its queue has not let run yet.
    void PreventStart();
    TFileSourceOperationState GetState() const;
    TFileSourceOperationState GetRequestedState() const noexcept { return m_requestedState.load(); }
    // The thread that runs the operation, used to synchronise calls into the main thread. Set before
    // the thread starts.
    void AssignThread(rtl::TThread* thread) noexcept { m_thread = thread; }
    rtl::TThread* GetThread() const noexcept { return m_thread; }
    // Entries are matched by the handler alone: adding it again adds states to its entry, removing
    // states deletes the entry once none is left. Any thread; listeners are called in the main thread.
    void AddStateChangedListener(TFileSourceOperationStates states, TFileSourceOperationStateChangedNotify handler);
    void RemoveStateChangedListener(TFileSourceOperationStates states, TFileSourceOperationStateChangedNotify handler);
    size_t StateChangedListenerCount() const;
    // Main thread. The first interface answers; the operation does not own them.
    void AddUserInterface(TFileSourceOperationUI* userInterface);
    void RemoveUserInterface(TFileSourceOperationUI* userInterface);
    // Sources call it when a connection is given back, so that a waiting operation tries again.
    void SignalConnectionAvailable();

    double GetProgress() const noexcept { return m_progress.load(); }
    TFileSourceOperationResult GetResult() const noexcept { return m_result.load(); }
    // Moves with every resume and answered question, so that waits never count for the speed.
    rtl::TDateTime GetStartTime() const noexcept { return m_startTime.load(); }
    // When the work first began (0 before): what the operation's whole duration is counted from.
    rtl::TDateTime GetFirstStartTime() const noexcept { return m_firstStartTime.load(); }
    const rtl::RefPtr<IFileSource>& GetFileSource() const noexcept { return m_fileSource; }
    TFileSourceConnection* Connection() const noexcept { return m_connection; }
    int32_t GetElevationAnswer() const noexcept { return m_elevationAnswer.load(); }
    // Before the start: the answer the caller's thread already gave (an operation run in the main thread
    // takes it over instead of asking again).
    void SetElevationAnswer(int32_t answer) noexcept { m_elevationAnswer.store(answer); }

    // Worker side. Runs the whole operation in the calling thread; an exception other than the
    // aborting one passes on after the operation has reached Stopped.
    void Execute();
    // Between units of work: pauses, or raises the aborting exception.
    void CheckOperationState();
    // For callbacks that must not see exceptions: false when the operation is being stopped.
    bool CheckOperationStateSafe() noexcept;
    // In the main thread handles pending window messages first; with `checkState` then checks the
    // state and answers false when the operation is being stopped.
    bool AppProcessMessages(bool checkState = false);
    // Waits in Waiting for user response until an attached interface answers; without one the worker
    // waits until one is attached or the operation is stopped (in the main thread the answer is then
    // the default OK response). Raises the aborting exception when stopped.
    TFileSourceOperationUIResponse AskQuestion(const std::string& message, const std::string& question,
                                               const TFileSourceOperationUIResponses& possibleResponses,
                                               TFileSourceOperationUIResponse defaultOKResponse,
                                               TFileSourceOperationUIResponse defaultCancelResponse,
                                               const TFileSourceOperationUIActionHandler& actionHandler = {});
    [[noreturn]] static void RaiseAbortOperation();

protected:
    void SetProgress(double fraction) noexcept { m_progress.store(fraction); }
    // Stores the start time of the speed figures, then lets the kind copy its statistics.
    void UpdateStartTime(rtl::TDateTime time);
    // Sets the state unless it is already NewState (true, nobody told) or the current state is not in
    // `allowed` (false).
    bool UpdateState(TFileSourceOperationState newState,
                     TFileSourceOperationStates allowed = AllFileSourceOperationStates());
    bool IsInitialised() const noexcept { return m_initialised.load(); }
    // Before the operation starts: an operation that never uses the source's connection clears it.
    void SetNeedsConnection(bool needs) noexcept { m_needsConnection = needs; }

    // Runs in the main thread at the end when Initialize had completed.
    virtual void ReloadFileSources() {}
    // The base asks the file source for one.
    virtual TFileSourceConnection* GetConnection();
    virtual void Initialize() {}
    virtual void MainExecute() = 0;
    virtual void Finalize() {}
    virtual void UpdateStatisticsAtStartTime() = 0;

private:
    enum class TDelivery : uint8_t
    {
        None,
        Direct,
        Queued,
    };
    struct TListener
    {
        TFileSourceOperationStateChangedNotify handler;
        TFileSourceOperationStates states;
    };

    // Under the state lock.
    TDelivery SetStateLocked(TFileSourceOperationState state);
    TDelivery PrepareNotification(TFileSourceOperationState state);
    void Deliver(TDelivery delivery, TFileSourceOperationState state);
    void CallEventsListeners(TFileSourceOperationState state, TDelivery delivery) noexcept;
    void QueuedNotification(std::uintptr_t state);
    void WaitWhileRequested(TFileSourceOperationStates states);
    void WaitForNotifications();
    void AskQuestionSynchronized();
    void CallReloadFileSources();
    void AcquireConnection();

    std::atomic<double> m_progress{0};
    std::atomic<TFileSourceOperationState> m_requestedState{fsosRunning};
    std::atomic<TFileSourceOperationResult> m_result{fsorFinished};
    TFileSourceOperationState m_state = fsosNotStarted;
    mutable std::recursive_mutex m_stateLock;
    rtl::TEvent m_pauseEvent{true, false};
    rtl::TEvent m_connectionAvailableEvent{true, false};
    std::vector<TListener> m_listeners;
    mutable std::mutex m_eventsLock;
    rtl::TThread* m_thread = nullptr;
    int32_t m_pendingNotifications = 0; // under the events lock
    int32_t m_queuedNotifications = 0;  // the part of them that waits in the queue
    rtl::TEvent m_noNotificationsPendingEvent{true, true};
    std::vector<TFileSourceOperationUI*> m_userInterfaces; // under the state lock
    rtl::TEvent m_userInterfaceAvailableEvent{true, false};
    struct TQuestion
    {
        std::string message;
        std::string question;
        TFileSourceOperationUIResponses responses;
        TFileSourceOperationUIResponse defaultOKResponse = fsourInvalid;
        TFileSourceOperationUIResponse defaultCancelResponse = fsourInvalid;
        TFileSourceOperationUIActionHandler actionHandler;
    } m_question;
    TFileSourceOperationUIResponse m_answer = fsourInvalid;
    bool m_answered = false;
    std::atomic<bool> m_initialised{false};
    std::atomic<rtl::TDateTime> m_startTime{0};
    std::atomic<rtl::TDateTime> m_firstStartTime{0};
    rtl::RefPtr<IFileSource> m_fileSource;
    std::atomic<int32_t> m_elevationAnswer{0};
    TFileSourceConnection* m_connection = nullptr;
    bool m_needsConnection = false;
};

// Code that a C or system frame calls back (a copy-progress routine, a plug-in callback) must not let
// an exception through that frame. The callback runs its work in Guard, which keeps what it raised and
// answers false so the callback can tell the system to cancel; after the system call has returned,
// Rethrow raises it again on our side of the frame.
class TExceptionBoundary
{
public:
    template <class F> bool Guard(F&& work) noexcept
    {
        if (m_exception)
            return false;
        try
        {
            work();
            return true;
        }
        catch (...)
        {
            m_exception = std::current_exception();
            return false;
        }
    }
    bool Failed() const noexcept { return static_cast<bool>(m_exception); }
    void Rethrow()
    {
        if (std::exception_ptr exception = std::exchange(m_exception, nullptr))
            std::rethrow_exception(exception);
    }

private:
    std::exception_ptr m_exception;
};

} // namespace filesources
