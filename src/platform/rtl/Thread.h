// The thread class that workers derive from (a chosen stack size, a terminate flag polled by
// Execute, WaitFor, calls into the main thread) and the application's asynchronous call queue.
//
// How it works: Execute runs on its own thread; Synchronize and Queue hand calls to the main
// thread's queue (MainThread.h). WaitFor in the main thread keeps running those calls while it waits,
// so a worker that synchronises while the main thread waits for it cannot deadlock.
#pragma once

#include "platform/rtl/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace rtl
{

// Runs `work` on a thread of its own that nobody waits for; what it raises is dropped. Not
// std::thread::detach: winpthreads' detach from another thread races with the thread's own end, and
// the lost race gives the record of the ending thread to a thread being created, which then starts
// with nothing to run and faults. The thread here detaches itself when its work is done. Raises
// EThread when the system cannot create a thread.
void StartDetachedThread(std::function<void()> work);

class TThread
{
public:
    // A thread is created suspended: Start runs Execute once the descendant is fully built. A stack
    // size of 0 takes the system's default.
    explicit TThread(size_t stackSize = 0);
    // Terminates the thread and waits for it when it still runs. A descendant whose Execute uses the
    // descendant's own members must do that in its own destructor, before they are gone.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Raises EThread when started twice or when the system cannot create the thread.
    void Start();
    // Sets the flag that Execute polls, then calls TerminatedSet (which wakes a waiting Execute).
    void Terminate();
    bool Terminated() const noexcept { return m_terminated.load(); }
    bool Finished() const noexcept { return m_finished.load(); }

    // Waits until Execute has ended and returns ReturnValue. In the main thread the wait keeps serving
    // synchronised and queued calls. Raises EThread for a thread that was never started, frees
    // itself, or is the caller.
    int WaitFor();

    // The thread deletes itself after Execute and onTerminate. Set before Start; owners then must
    // not touch the object once it has started.
    void SetFreeOnTerminate(bool freeOnTerminate) noexcept { m_freeOnTerminate = freeOnTerminate; }
    bool FreeOnTerminate() const noexcept { return m_freeOnTerminate; }

    int ReturnValue() const noexcept { return m_returnValue; }
    // The exception that escaped Execute, if any.
    std::exception_ptr FatalException() const { return m_fatalException; }

    // Runs in the main thread (synchronised) after Execute has ended.
    std::function<void()> onTerminate;

    // Calls into the main thread on behalf of `thread` (or none). Queued calls of a thread are
    // dropped when the thread object is destroyed.
    static void Synchronize(TThread* thread, MainThreadCall call);
    static void Queue(TThread* thread, MainThreadCall call);
    static void RemoveQueuedEvents(TThread* thread);

protected:
    // Runs on the thread. Loops poll Terminated().
    virtual void Execute() = 0;
    // Called by Terminate on the calling thread; descendants wake their own waits here.
    virtual void TerminatedSet() {}

    void Synchronize(MainThreadCall call) { Synchronize(this, std::move(call)); }
    void Queue(MainThreadCall call) { Queue(this, std::move(call)); }
    void SetReturnValue(int value) noexcept { m_returnValue = value; }

private:
    static void* Run(void* self) noexcept;
    bool IsCurrentThread() const noexcept { return m_threadId.load() == std::this_thread::get_id(); }
    void WaitUntilFinished();
    void Join() noexcept;

    size_t m_stackSize;
    void* m_native = nullptr; // the system's thread, joined by WaitFor or the destructor
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_finished{false};
    std::atomic<std::thread::id> m_threadId{};
    bool m_freeOnTerminate = false;
    int m_returnValue = 0;
    std::exception_ptr m_fatalException;
    std::mutex m_lock;
    std::condition_variable m_ended;
};

// The application's asynchronous calls: `call` runs later in the main thread, in order with other
// queued calls, and the caller never waits. RemoveAsyncCalls drops the pending calls of `owner`.
void QueueAsyncCall(MainThreadCall call, const void* owner = nullptr);
void RemoveAsyncCalls(const void* owner);

} // namespace rtl
