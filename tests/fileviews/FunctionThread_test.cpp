/*
 * Checks a thread that runs queued functions and the workers that run on it. The fixture makes the
 * test's own thread the main thread, counts reported exceptions and keeps a locked log that both
 * threads write to. Workers are started from queued calls, and their handlers and results come
 * back to the main thread. Finalize lets the queue run out before it returns, so the log is
 * compared only after it. Atomic flags hold a call or worker at a known point where the order
 * matters.
 */
#include "filesources/OperationServices.h"
#include "fileviews/FileViewWorker.h"
#include "fileviews/FunctionThread.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace fileviews;

class FunctionThreadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        // A failing call is reported from whichever thread caught it, hence the atomic counter.
        filesources::SetExceptionReporter([this](std::exception_ptr, rtl::TThread*) { ++m_reported; });
    }
    void TearDown() override { filesources::SetExceptionReporter(nullptr); }

public:
    // Takes the lock because queued calls record on the worker thread and handlers on the main
    // thread. It is public because TRecordingWorker, which is no fixture class, calls it too.
    void Record(const std::string& text)
    {
        std::lock_guard guard(m_lock);
        m_log.push_back(text);
    }

protected:
    std::mutex m_lock;
    std::vector<std::string> m_log;
    std::atomic<int> m_reported{0};
};

TEST_F(FunctionThreadTest, RunsCallsInOrderAndDrainsTheQueueBeforeItEnds)
{
    auto thread = std::make_unique<TFunctionThread>();
    std::atomic<bool> release{false};
    thread->QueueFunction(
        [&]
        {
            // Holds the thread in its first call, so the other calls are still waiting in the
            // queue when Finish is called.
            while (!release.load())
                std::this_thread::yield();
            Record("first");
        });
    // The exception costs this call alone: it is reported once, and "second" still runs after it.
    thread->QueueFunction([] { throw std::runtime_error("a failing call"); });
    thread->QueueFunction([&] { Record("second"); });
    // An empty function is skipped without a report; calling it would have thrown and raised the
    // count to 2.
    thread->QueueFunction({});
    thread->Finish();
    // Queued after the end was asked for: ignored.
    thread->QueueFunction([&] { Record("late"); });
    // Must come before Finalize, which waits for the first call to return.
    release.store(true);
    TFunctionThread::Finalize(thread);
    EXPECT_EQ(thread, nullptr);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(m_reported.load(), 1);
}

class TRecordingWorker : public TFileViewWorker
{
public:
    TRecordingWorker(rtl::TThread* thread, FunctionThreadTest& test, bool failing = false)
        : TFileViewWorker(thread)
        , m_test(test)
        , m_failing(failing)
    {
        SetWorkType(fvwtUpdate);
    }
    std::function<void()> onExecute;

protected:
    void Execute() override
    {
        if (onExecute)
            onExecute();
        // Thrown before the hand-over, so a failing worker never records a result.
        if (m_failing)
            throw std::runtime_error("listing failed");
        // The abort state is read when the result is delivered, not when it is handed over.
        HandOver([this] { m_test.Record(std::string("result") + (Aborted() ? " after abort" : "")); });
    }

private:
    FunctionThreadTest& m_test;
    bool m_failing;
};

TEST_F(FunctionThreadTest, AWorkerHandsItsResultsAndItsEndToTheMainThread)
{
    auto thread = std::make_unique<TFunctionThread>();
    TRecordingWorker worker(thread.get(), *this);
    std::thread::id handlerThread;
    worker.OnStarting = [&](TFileViewWorker&)
    {
        handlerThread = std::this_thread::get_id();
        Record("starting");
    };
    worker.OnFinished = [&](TFileViewWorker& finished)
    {
        Record(finished.Working() ? "finished while working" : "finished");
        // The failing handler is reported, and the worker still counts as ended: it can be
        // destroyed and no longer works.
        throw std::runtime_error("a failing handler stops nothing");
    };
    // A worker counts as working from its creation, before Start, and can't be destroyed until it
    // has run.
    EXPECT_TRUE(worker.IsWorking());
    EXPECT_FALSE(worker.CanBeDestroyed());
    thread->QueueFunction([&worker] { worker.Start(); });
    // The handlers run on this thread inside this call, since nothing else here gives them the
    // chance. It also ends the use of the local worker that the queued call refers to.
    TFunctionThread::Finalize(thread);
    EXPECT_EQ(m_log, (std::vector<std::string>{"starting", "result", "finished"}));
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_TRUE(worker.CanBeDestroyed());
    EXPECT_FALSE(worker.Working());
    EXPECT_EQ(m_reported.load(), 1);
}

TEST_F(FunctionThreadTest, ADetachedWorkerReachesNothingAndAFailedOneCanStillBeFreed)
{
    auto thread = std::make_unique<TFunctionThread>();
    TRecordingWorker detached(thread.get(), *this);
    std::atomic<bool> executing{false};
    std::atomic<bool> release{false};
    detached.onExecute = [&]
    {
        executing.store(true);
        while (!release.load())
            std::this_thread::yield();
    };
    detached.OnFinished = [&](TFileViewWorker&) { Record("finished"); };
    TRecordingWorker failing(thread.get(), *this, true);
    failing.OnFinished = [&](TFileViewWorker&) { Record("failing finished"); };
    thread->QueueFunction([&detached] { detached.Start(); });
    thread->QueueFunction([&failing] { failing.Start(); });
    // Detach has to meet a worker in the middle of its work, so the test waits until Execute has
    // been entered.
    while (!executing.load())
        std::this_thread::yield();
    // What the view does when it stops its workers: on the main thread, before it waits.
    detached.Detach();
    detached.Abort();
    // Released only after Detach and Abort, so whatever the worker does next already finds it cut
    // off.
    release.store(true);
    TFunctionThread::Finalize(thread);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
    EXPECT_TRUE(detached.CanBeDestroyed());
    EXPECT_TRUE(failing.CanBeDestroyed());
    EXPECT_FALSE(failing.Working());
    // The one report is the failing worker's exception; being detached and aborted is no error.
    EXPECT_EQ(m_reported.load(), 1);

    // An aborted worker that was never started does nothing at all.
    TRecordingWorker never(nullptr, *this);
    never.Abort();
    never.Start();
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(never.CanBeDestroyed());
}

} // namespace
