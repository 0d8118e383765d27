/*
 * Drives a TProbeOperation through its life cycle and checks its states, notifications, questions,
 * waits and failure paths. A test usually fills the probe's body, which runs inside Execute,
 * attaches a TStateLog and runs the operation on a TExecuteThread or directly in the main thread.
 * With a worker, the main thread waits for a state before it sends Pause, Start or Stop, so that
 * the request meets the worker at a known point. TConnectionSource grants or withholds the
 * connection an operation waits for. The last test covers TExceptionBoundary, which needs no
 * running operation.
 */
#include "OperationTestSupport.h"
#include "TestFileSources.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/OperationServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

namespace operationstest
{
namespace
{

using filesourcestest::TTestFileSource;

// A source whose operations need its one connection; the test decides when it is free.
class TConnectionSource : public TTestFileSource
{
public:
    TConnectionSource()
        : TTestFileSource("connections")
    {
    }
    TFileSourceProperties GetProperties() const override { return {fspUsesConnections}; }
    // The order matters: the call is counted, then the hook runs, and only then is available read.
    // A hook that sees asked == 2 is therefore inside the second request, and one that sets
    // available gets the connection from that same call.
    TFileSourceConnection* GetConnection(TFileSourceOperation& operation) override
    {
        ++asked;
        if (onAsk)
            onAsk(operation);
        return available ? &connection : nullptr;
    }
    std::function<void(TFileSourceOperation&)> onAsk; // runs on the operation's thread
    // Atomic, because the test's thread sets or reads these while the operation's thread is inside
    // GetConnection.
    std::atomic<bool> available{false};
    std::atomic<int> asked{0};
    TFileSourceConnection connection{"TTestConnection"};
};

class FileSourceOperationTest : public OperationFixture
{
};

TEST_F(FileSourceOperationTest, RunsThroughItsStepsAndTellsListenersInOrderBeforeExecuteReturns)
{
    TProbeOperation operation;
    TStateLog all, stoppedOnly;
    all.Attach(operation);
    stoppedOnly.Attach(operation, {fsosStopped});
    // Starts at 99, so a hook that never ran cannot pass for a real count.
    std::atomic<size_t> stoppedSeenAtReturn{99};
    operation.body = [](TProbeOperation& self)
    {
        self.CheckOperationState();
        self.SetProgress(0.5);
    };
    {
        TExecuteThread thread(operation);
        // The count is taken on the way out of Execute. Reading it only after WaitFor would also
        // accept a notification that came too late.
        thread.afterExecute = [&] { stoppedSeenAtReturn = stoppedOnly.Count(fsosStopped); };
        thread.Start();
        thread.WaitFor();
        EXPECT_FALSE(thread.failure);
    }
    EXPECT_EQ(stoppedSeenAtReturn, 1u) << "the Stopped notification arrives before Execute returns";
    EXPECT_EQ(all.States(), (std::vector<TFileSourceOperationState>{fsosStarting, fsosRunning, fsosStopped}));
    EXPECT_TRUE(all.AllInMainThread());
    EXPECT_EQ(operation.GetResult(), fsorFinished);
    EXPECT_EQ(operation.GetState(), fsosStopped);
    // The body stopped at 0.5, so the step to 1.0 comes from the operation finishing, not from the
    // body.
    EXPECT_EQ(operation.GetProgress(), 1.0);
    EXPECT_EQ(operation.initialized, 1);
    EXPECT_EQ(operation.finalized, 1);
    EXPECT_EQ(operation.reloaded, 1);
    EXPECT_TRUE(operation.reloadedInMainThread);
    EXPECT_GE(operation.statisticsAtStart, 1);
}

TEST_F(FileSourceOperationTest, StopBeforeExecuteAbortsWithoutInitialize)
{
    for (bool inMainThread : {true, false})
    {
        SCOPED_TRACE(inMainThread ? "main thread" : "worker");
        TProbeOperation operation;
        TStateLog stopped;
        stopped.Attach(operation, {fsosStopped});
        // PreventStart alone would make Execute wait for a Start. The Stop has to win over it, or
        // the run in the main thread would hang here.
        operation.PreventStart();
        operation.Stop();
        if (inMainThread)
            operation.Execute();
        else
        {
            TExecuteThread thread(operation);
            thread.Start();
            thread.WaitFor();
        }
        EXPECT_EQ(operation.GetResult(), fsorAborted);
        EXPECT_EQ(operation.GetState(), fsosStopped);
        EXPECT_EQ(operation.initialized, 0);
        EXPECT_EQ(operation.finalized, 0);
        EXPECT_EQ(operation.reloaded, 0);
        EXPECT_EQ(stopped.Count(fsosStopped), 1u);
    }
}

TEST_F(FileSourceOperationTest, RequestsChangeOnlyTheStatesTheirTableAllows)
{
    // A row reads: forced state, request, resulting state, resulting requested state. For example,
    // Start on a paused operation gives Starting and asks for Running, while Pause during a
    // question is refused, so the state stays and the requested state keeps the NotStarted mark
    // set before the call.
    struct Case
    {
        TFileSourceOperationState from;
        void (TFileSourceOperation::*request)();
        TFileSourceOperationState to;
        TFileSourceOperationState requested; // fsosRunning is the state after construction
    } const cases[] = {
        {fsosNotStarted, &TFileSourceOperation::Start, fsosStarting, fsosRunning},
        {fsosPaused, &TFileSourceOperation::Start, fsosStarting, fsosRunning},
        {fsosPausing, &TFileSourceOperation::Start, fsosRunning, fsosRunning},
        {fsosRunning, &TFileSourceOperation::Start, fsosRunning, fsosNotStarted},
        {fsosStarting, &TFileSourceOperation::Start, fsosStarting, fsosNotStarted},
        {fsosStarting, &TFileSourceOperation::Pause, fsosPausing, fsosPaused},
        {fsosRunning, &TFileSourceOperation::Pause, fsosPausing, fsosPaused},
        {fsosWaitingForConnection, &TFileSourceOperation::Pause, fsosPausing, fsosPaused},
        {fsosWaitingForFeedback, &TFileSourceOperation::Pause, fsosWaitingForFeedback, fsosNotStarted},
        {fsosNotStarted, &TFileSourceOperation::Pause, fsosNotStarted, fsosNotStarted},
        {fsosWaitingForFeedback, &TFileSourceOperation::Stop, fsosStopping, fsosStopped},
        {fsosPaused, &TFileSourceOperation::Stop, fsosStopping, fsosStopped},
        {fsosStopping, &TFileSourceOperation::Stop, fsosStopping, fsosNotStarted},
        {fsosStopped, &TFileSourceOperation::Stop, fsosStopped, fsosNotStarted},
        {fsosRunning, &TFileSourceOperation::TogglePause, fsosPausing, fsosPaused},
        {fsosPaused, &TFileSourceOperation::TogglePause, fsosStarting, fsosRunning},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(FileSourceOperationStateText(c.from));
        TProbeOperation operation;
        TStateLog log;
        // The state is forced before the log is attached, so this change is not counted as a
        // notification of the request.
        operation.UpdateState(c.from);
        log.Attach(operation);
        operation.PreventStart(); // marks the requested state, so that "untouched" shows
        (operation.*c.request)();
        EXPECT_EQ(operation.GetState(), c.to);
        EXPECT_EQ(operation.GetRequestedState(), c.requested);
        EXPECT_EQ(log.States().size(), c.to == c.from ? 0u : 1u) << "one notification per change, none without";
    }
}

TEST_F(FileSourceOperationTest, PauseWaitsAtTheNextCheckAndStartResumes)
{
    TProbeOperation operation;
    TStateLog log;
    log.Attach(operation);
    std::atomic<bool> pausedOnce{false}, release{false};
    operation.body = [&](TProbeOperation& self)
    {
        // Pause only sets Pausing; the worker becomes Paused inside this check. Without repeated
        // checks the operation would never get there.
        while (!release)
            self.CheckOperationState();
    };
    TExecuteThread thread(operation);
    thread.Start();
    // Pause is also allowed while Starting, but then Running would be missing before Pausing in
    // the log compared below.
    ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosRunning; }));
    operation.Pause();
    ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosPaused; }));
    pausedOnce = true;
    operation.Start();
    ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosRunning; }));
    // Released only after Running was seen again. Released earlier, the operation could already be
    // Stopped when the wait looks, and the wait would fail.
    release = true;
    thread.WaitFor();
    EXPECT_EQ(operation.GetResult(), fsorFinished);
    EXPECT_EQ(log.States(), (std::vector<TFileSourceOperationState>{fsosStarting, fsosRunning, fsosPausing, fsosPaused,
                                                                    fsosStarting, fsosRunning, fsosStopped}));
}

TEST_F(FileSourceOperationTest, PauseThenStartBeforeAnyCheckNeverPauses)
{
    TProbeOperation operation;
    TStateLog log;
    log.Attach(operation);
    std::atomic<bool> go{false};
    operation.body = [&](TProbeOperation& self)
    {
        // Yields instead of checking the state, so that both requests fall before the first check.
        while (!go)
            std::this_thread::yield();
        self.CheckOperationState();
    };
    TExecuteThread thread(operation);
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosRunning; }));
    operation.Pause();
    // Start on a Pausing operation goes straight back to Running and asks for Running, so the
    // check finds nothing to wait for.
    operation.Start();
    go = true;
    thread.WaitFor();
    EXPECT_EQ(log.Count(fsosPaused), 0u);
    EXPECT_EQ(operation.GetResult(), fsorFinished);
}

TEST_F(FileSourceOperationTest, StopEndsEveryWaitAtOnce)
{
    enum class Wait
    {
        Paused,
        NotStarted,
        Connection,
        UserInterface
    };
    for (Wait wait : {Wait::Paused, Wait::NotStarted, Wait::Connection, Wait::UserInterface})
    {
        SCOPED_TRACE(static_cast<int>(wait));
        auto source = rtl::MakeRef<TConnectionSource>();
        // Only the connection case gets a source. Its available stays false, so GetConnection
        // returns null each time and the operation has to wait.
        TProbeOperation operation(wait == Wait::Connection ? IFileSourceRef(source) : IFileSourceRef());
        TFileSourceOperationState waiting = fsosPaused;
        operation.body = [&](TProbeOperation& self)
        {
            // No user interface is attached, so the worker's question stays open until the Stop.
            if (wait == Wait::UserInterface)
                self.AskQuestion("Error", "", RetrySkipAbortResponses(), fsourRetry, fsourAbort);
            // The loop has no exit of its own: only the exception raised by the check leaves it,
            // so the thread ends only if the Stop really arrives.
            for (;;)
                self.CheckOperationState();
        };
        if (wait == Wait::NotStarted)
        {
            operation.PreventStart();
            waiting = fsosNotStarted;
        }
        if (wait == Wait::Connection)
            waiting = fsosWaitingForConnection;
        if (wait == Wait::UserInterface)
            waiting = fsosWaitingForFeedback;
        TExecuteThread thread(operation);
        thread.Start();
        if (wait == Wait::Paused)
        {
            // Pause is ignored in NotStarted, so sending it before the worker runs could lose it
            // and leave the wait below without its state.
            ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosRunning; }));
            operation.Pause();
        }
        ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == waiting; }));
        operation.Stop();
        thread.WaitFor();
        EXPECT_EQ(operation.GetResult(), fsorAborted);
        EXPECT_EQ(operation.GetState(), fsosStopped);
        // The abort exception ends inside Execute; unlike other exceptions it does not reach the
        // thread.
        EXPECT_FALSE(thread.failure);
    }
}

TEST_F(FileSourceOperationTest, AWorkerStepNeverOverwritesAPauseOrStopRequestedMeanwhile)
{
    for (void (TFileSourceOperation::*request)() : {&TFileSourceOperation::Pause, &TFileSourceOperation::Stop})
    {
        const bool pause = request == &TFileSourceOperation::Pause;
        SCOPED_TRACE(pause ? "pause" : "stop");
        TProbeOperation operation;
        std::atomic<TFileSourceOperationState> atMainExecute{fsosNotStarted};
        // Requested while the worker initialises: the step to Running that follows must leave it.
        operation.initializeBody = [request](TProbeOperation& self) { (self.*request)(); };
        operation.body = [&](TProbeOperation& self)
        {
            // Read before the check, which would turn Pausing into Paused or raise on Stopping.
            atMainExecute = self.GetState();
            self.CheckOperationState();
        };
        TExecuteThread thread(operation);
        thread.Start();
        if (pause)
        {
            ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosPaused; }));
            operation.Start();
        }
        thread.WaitFor();
        // MainExecute is entered even after a Stop during initialisation; the abort then comes
        // from the first check in the body, not from the step to Running.
        EXPECT_EQ(atMainExecute.load(), pause ? fsosPausing : fsosStopping);
        EXPECT_EQ(operation.GetResult(), pause ? fsorFinished : fsorAborted);
    }
}

TEST_F(FileSourceOperationTest, APauseOrStopJustBeforeTheConnectionWaitIsHonoured)
{
    for (void (TFileSourceOperation::*request)() : {&TFileSourceOperation::Pause, &TFileSourceOperation::Stop})
    {
        const bool pause = request == &TFileSourceOperation::Pause;
        SCOPED_TRACE(pause ? "pause" : "stop");
        auto source = rtl::MakeRef<TConnectionSource>();
        // The request comes while the source is asked again, just before the operation would wait.
        source->onAsk = [&](TFileSourceOperation& operation)
        {
            // The first request returns null and leads into the wait. The second makes the Pause
            // or Stop and still returns null. After a resume the third sets available and gets the
            // connection at once; after a Stop there is no need for a third.
            if (source->asked == 2)
                (operation.*request)();
            else if (source->asked > 2)
                source->available = true;
        };
        TProbeOperation operation{IFileSourceRef(source)};
        TExecuteThread thread(operation);
        thread.Start();
        ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosWaitingForConnection; }));
        // Wakes the wait so that the source is asked a second time, which is what triggers the
        // request under test.
        operation.SignalConnectionAvailable();
        if (pause)
        {
            ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosPaused; }));
            operation.Start();
        }
        ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosStopped; }))
            << "the operation waits for a connection nobody will signal";
        thread.WaitFor();
        EXPECT_EQ(operation.GetResult(), pause ? fsorFinished : fsorAborted);
        // Only the paused run goes on to a connection; the stopped one must end without ever
        // having had it.
        EXPECT_EQ(operation.connectionSeen.load(), pause);
    }
}

TEST_F(FileSourceOperationTest, PauseWhileWaitingForAConnectionReturnsThroughStartingToTheConnectionLoop)
{
    auto source = rtl::MakeRef<TConnectionSource>();
    TProbeOperation operation{IFileSourceRef(source)};
    TStateLog log;
    log.Attach(operation);
    TExecuteThread thread(operation);
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosWaitingForConnection; }));
    operation.Pause();
    ASSERT_TRUE(WaitUntil([&] { return operation.GetState() == fsosPaused; }));
    // Taken while the operation is paused, so a larger count shows a new request made after Start
    // and not the one that led into the first wait.
    const int askedWhilePaused = source->asked;
    operation.Start();
    ASSERT_TRUE(WaitUntil([&] { return source->asked > askedWhilePaused; })) << "asks again after the resume";
    // Set before the signal, because the woken operation asks the source again and would go back
    // to waiting if it still got null.
    source->available = true;
    operation.SignalConnectionAvailable();
    thread.WaitFor();
    EXPECT_EQ(operation.GetResult(), fsorFinished);
    EXPECT_TRUE(operation.connectionSeen);
    // The connection is obtained before the operation starts, so the log opens without Starting.
    // The resume passes through Starting into a second wait, and only the granted connection leads
    // on to Starting and Running.
    EXPECT_EQ(log.States(), (std::vector<TFileSourceOperationState>{fsosWaitingForConnection, fsosPausing, fsosPaused,
                                                                    fsosStarting, fsosWaitingForConnection,
                                                                    fsosStarting, fsosRunning, fsosStopped}));
}

TEST_F(FileSourceOperationTest, QuestionsGoToTheFirstUserInterfaceAndRestoreTheState)
{
    TScriptedUI first([](const TFileSourceOperationUIResponses&) { return fsourSkip; });
    TScriptedUI second;
    TProbeOperation operation;
    TStateLog log;
    log.Attach(operation);
    std::atomic<int> answer{-1};
    operation.body = [&](TProbeOperation& self)
    { answer = self.AskQuestion("Cannot read", "Retry?", RetrySkipAbortResponses(), fsourRetry, fsourAbort); };
    // The order of these two calls decides who is asked; the second interface must stay unused
    // although it could answer.
    operation.AddUserInterface(&first);
    operation.AddUserInterface(&second);
    TExecuteThread thread(operation);
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(answer, fsourSkip);
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(second.asked, 0);
    EXPECT_EQ(first.lastMessage, "Cannot read");
    // After the answer the operation returns directly to Running, the state it had before the
    // question, and does not pass through Starting as it does after a pause.
    EXPECT_EQ(log.States(), (std::vector<TFileSourceOperationState>{fsosStarting, fsosRunning, fsosWaitingForFeedback,
                                                                    fsosRunning, fsosStopped}));
}

TEST_F(FileSourceOperationTest, AQuestionWithoutUserInterfaceWaitsForOneInAWorkerAndTakesTheDefaultInTheMainThread)
{
    TProbeOperation worker;
    std::atomic<int> answer{-1};
    worker.body = [&](TProbeOperation& self) {
        answer = self.AskQuestion("m", "q", {fsourYes, fsourNo}, fsourYes, fsourNo);
    };
    TExecuteThread thread(worker);
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return worker.GetState() == fsosWaitingForFeedback; }));
    // It keeps waiting while nobody can answer.
    rtl::CheckSynchronize(std::chrono::milliseconds(30));
    // The 30 ms spent serving the main thread's queue give a wrongly chosen default time to show
    // up as a change of state.
    EXPECT_EQ(worker.GetState(), fsosWaitingForFeedback);
    TScriptedUI ui([](const TFileSourceOperationUIResponses&) { return fsourNo; });
    // Adding an interface has to wake the open question, which is then put to it; nothing else in
    // this test would end the wait.
    worker.AddUserInterface(&ui);
    thread.WaitFor();
    EXPECT_EQ(answer, fsourNo);

    TProbeOperation modal;
    modal.body = [&](TProbeOperation& self) {
        answer = self.AskQuestion("m", "q", {fsourYes, fsourNo}, fsourYes, fsourNo);
    };
    // Waiting here would block the very thread that runs the test, so the default is taken. It is
    // Yes while the worker got No, so a left-over answer would be noticed.
    modal.Execute();
    EXPECT_EQ(answer, fsourYes);
}

// TestClock is a plain function and cannot capture anything, so the time it returns lives in a
// global that the test and the scripted answer both change.
rtl::TDateTime g_now = 1000.0;
rtl::TDateTime TestClock()
{
    return g_now;
}

TEST_F(FileSourceOperationTest, TimeSpentOnAnAnswerMovesTheStartTime)
{
    SetOperationClock(&TestClock);
    g_now = 1000.0;
    TScriptedUI ui(
        [](const TFileSourceOperationUIResponses&)
        {
            g_now += 40.0 / 86400; // the user thinks for 40 seconds
            return fsourOk;
        });
    TProbeOperation operation;
    operation.AddUserInterface(&ui);
    rtl::TDateTime before = 0, after = 0;
    operation.body = [&](TProbeOperation& self)
    {
        before = self.GetStartTime();
        self.AskQuestion("m", "", {fsourOk}, fsourOk, fsourOk);
        after = self.GetStartTime();
    };
    EXPECT_EQ(operation.GetFirstStartTime(), 0.0) << "not started yet";
    operation.Execute();
    // The clock is shared by all operations, so it is put back before the checks; otherwise later
    // tests would run on a time that stands still.
    SetOperationClock(nullptr);
    EXPECT_EQ(before, 1000.0);
    // The 40 seconds are about 0.000463 of a day, so the start moves from 1000 to about
    // 1000.000463 and time measured from it leaves out the wait. The sum is a rounded fraction,
    // hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(after, 1000.0 + 40.0 / 86400);
    EXPECT_EQ(operation.GetFirstStartTime(), 1000.0) << "what the whole duration counts from stays";
    EXPECT_EQ(operation.statisticsAtStart, 2) << "the kinds copy their statistics at both times";
}

TEST_F(FileSourceOperationTest, ExecuteInTheMainThreadServesNotificationsQueuedByOtherThreads)
{
    TProbeOperation operation;
    TStateLog log;
    log.Attach(operation);
    operation.body = [](TProbeOperation& self)
    {
        // A controller on another thread: its notification has to travel through the queue while the
        // main thread is busy here.
        std::thread controller([&self] { self.Stop(); });
        // The main thread blocks in this join, so Stop must queue its notification and return. If
        // it waited for the main thread to deliver it, both threads would hang.
        controller.join();
        self.CheckOperationState();
    };
    operation.Execute();
    EXPECT_EQ(operation.GetResult(), fsorAborted);
    EXPECT_EQ(log.States(),
              (std::vector<TFileSourceOperationState>{fsosStarting, fsosRunning, fsosStopping, fsosStopped}))
        << "the queued Stopping arrives before Execute returns, and Stopped after it";
}

TEST_F(FileSourceOperationTest, OtherExceptionsPassOnAfterStoppedWithoutFinalizeOrReload)
{
    TProbeOperation operation;
    TStateLog stopped;
    stopped.Attach(operation, {fsosStopped});
    // Any exception other than the abort one takes this path: the result is still Aborted and
    // Stopped is still announced, but the exception then leaves Execute and the closing steps are
    // left out.
    operation.body = [](TProbeOperation&) { throw std::runtime_error("disk on fire"); };
    TExecuteThread thread(operation);
    thread.Start();
    thread.WaitFor();
    ASSERT_TRUE(thread.failure);
    EXPECT_THROW(std::rethrow_exception(thread.failure), std::runtime_error);
    EXPECT_EQ(operation.GetResult(), fsorAborted);
    EXPECT_EQ(operation.GetState(), fsosStopped);
    EXPECT_EQ(stopped.Count(fsosStopped), 1u);
    EXPECT_EQ(operation.initialized, 1);
    EXPECT_EQ(operation.finalized, 0);
    EXPECT_EQ(operation.reloaded, 0);
    // Progress is not filled up to 1.0 here, as it is after a normal end or an abort.
    EXPECT_LT(operation.GetProgress(), 1.0);
}

TEST_F(FileSourceOperationTest, AbortAfterInitializeStillFinalizesAndReloads)
{
    TProbeOperation operation;
    operation.body = [](TProbeOperation& self)
    {
        // Stop called from inside the body only changes the state to Stopping; the body goes on
        // until its next check raises.
        self.Stop();
        self.CheckOperationState();
        ADD_FAILURE() << "the check raises";
    };
    operation.Execute();
    EXPECT_EQ(operation.GetResult(), fsorAborted);
    EXPECT_EQ(operation.finalized, 1);
    EXPECT_EQ(operation.reloaded, 1);
    EXPECT_EQ(operation.GetProgress(), 1.0);
    // On a stopped operation the safe check answers false instead of raising. AppProcessMessages
    // reports the stop only when its argument is true.
    EXPECT_FALSE(operation.CheckOperationStateSafe());
    EXPECT_FALSE(operation.AppProcessMessages(true));
    EXPECT_TRUE(operation.AppProcessMessages(false));
}

TEST_F(FileSourceOperationTest, ListenersAreOneEntryPerHandlerWithTheUnionOfTheirStates)
{
    TProbeOperation operation;
    TStateLog log;
    operation.AddStateChangedListener({fsosRunning}, log.Handler());
    // Both calls pass the same handler, so the second adds Stopped to the existing entry instead
    // of making a new one.
    operation.AddStateChangedListener({fsosStopped}, log.Handler());
    EXPECT_EQ(operation.StateChangedListenerCount(), 1u);
    // Removes one state from the entry. Stopped is left, so the entry stays and the run below logs
    // Stopped but not Running; the entry goes when its last state is removed.
    operation.RemoveStateChangedListener({fsosRunning}, log.Handler());
    EXPECT_EQ(operation.StateChangedListenerCount(), 1u);
    operation.Execute();
    EXPECT_EQ(log.States(), std::vector<TFileSourceOperationState>{fsosStopped});
    operation.RemoveStateChangedListener({fsosStopped}, log.Handler());
    EXPECT_EQ(operation.StateChangedListenerCount(), 0u);
}

TEST_F(FileSourceOperationTest, TextsAndDescription)
{
    TProbeOperation operation;
    EXPECT_EQ(operation.GetDescription(fsoddJobAndTarget), "Working");
    EXPECT_EQ(operation.GetDescription(static_cast<TFileSourceOperationDescriptionDetails>(7)), "Working");
    EXPECT_EQ(FileSourceOperationStateText(fsosWaitingForFeedback), "Waiting for user response");
    EXPECT_EQ(FileSourceOperationStateText(fsosWaitingForConnection), "Waiting for access to file source");
    EXPECT_EQ(FileSourceOperationResultText(fsorAborted), "Aborted");
    // The nine states take bits 0 to 8, and 2^9 - 1 is 511. A state added to the set changes this
    // number.
    EXPECT_EQ(AllFileSourceOperationStates().LowBits(), 511u);
    EXPECT_STREQ(EFileSourceOperationAborting().what(), "aborting file source operation");
}

TEST(ExceptionBoundaryTest, KeepsTheExceptionOnTheCallbackSideAndRaisesItAfterTheSystemCall)
{
    TExceptionBoundary boundary;
    // A system routine that calls back until told to cancel.
    auto systemCall = [](bool (*callback)(void*), void* data) noexcept
    {
        int calls = 0;
        // The callback runs before the count goes up, so the turn that asks to cancel is not
        // counted.
        while (calls < 10 && callback(data))
            ++calls;
        return calls;
    };
    int turns = 0;
    struct Data
    {
        TExceptionBoundary* boundary;
        int* turns;
    } data{&boundary, &turns};
    // The callback is noexcept, as a system routine cannot pass exceptions through: one that got
    // out would end the program. Guard has to catch it and answer false, which makes the routine
    // stop.
    const int calls = systemCall(
        [](void* raw) noexcept
        {
            auto* d = static_cast<Data*>(raw);
            return d->boundary->Guard(
                [&]
                {
                    if (++*d->turns == 3)
                        TFileSourceOperation::RaiseAbortOperation();
                });
        },
        &data);
    // Turns 1 and 2 return true and are counted. Turn 3 raises, Guard keeps the exception and
    // returns false, and the loop ends with calls still at 2.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(boundary.Failed());
    EXPECT_THROW(boundary.Rethrow(), EFileSourceOperationAborting);
    EXPECT_NO_THROW(boundary.Rethrow()) << "raised once";
}

} // namespace
} // namespace operationstest
