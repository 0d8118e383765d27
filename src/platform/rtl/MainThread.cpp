#include "platform/rtl/MainThread.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace rtl
{

namespace
{

struct PendingCall
{
    MainThreadCall call;
    const void* owner = nullptr;
    std::promise<void>* done = nullptr; // set for synchronized calls: their caller waits on it
};

struct CallQueue
{
    std::mutex lock;
    std::condition_variable queued;
    std::deque<PendingCall> calls;
    std::thread::id mainThread;
    std::function<void(std::exception_ptr)> exceptionHandler;
    void (*waker)() noexcept = nullptr;
};

CallQueue& Calls()
{
    static CallQueue s_queue;
    return s_queue;
}

void Enqueue(PendingCall pending)
{
    CallQueue& queue = Calls();
    void (*waker)() noexcept;
    {
        // Notified under the lock: otherwise the main thread may run the call, let a synchronized
        // caller's program end and destroy the queue while this thread still signals it.
        std::lock_guard guard(queue.lock);
        queue.calls.push_back(std::move(pending));
        waker = queue.waker;
        queue.queued.notify_one();
    }
    if (waker)
        waker();
}

void ReportQueuedCallException(std::exception_ptr error) noexcept
{
    std::function<void(std::exception_ptr)> handler;
    {
        std::lock_guard guard(Calls().lock);
        handler = Calls().exceptionHandler;
    }
    try
    {
        if (handler)
        {
            handler(error);
            return;
        }
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "Exception in a queued call: %s\n", e.what());
    }
    catch (...)
    {
        std::fputs("Exception in a queued call\n", stderr);
    }
}

} // namespace

#ifdef _WIN32
namespace detail
{
void CreateMainThreadWindow();
}
#endif

void SetMainThread()
{
    {
        std::lock_guard guard(Calls().lock);
        Calls().mainThread = std::this_thread::get_id();
    }
#ifdef _WIN32
    detail::CreateMainThreadWindow();
#endif
}

bool IsMainThread() noexcept
{
    std::lock_guard guard(Calls().lock);
    return Calls().mainThread == std::this_thread::get_id();
}

void Synchronize(MainThreadCall call)
{
    if (IsMainThread())
    {
        call();
        return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    Enqueue({std::move(call), nullptr, &done});
    finished.get();
}

void Queue(MainThreadCall call, const void* owner)
{
    Enqueue({std::move(call), owner, nullptr});
}

void RemoveQueuedCalls(const void* owner)
{
    if (!owner)
        return;
    std::deque<PendingCall> dropped; // destroyed outside the lock: a call's captures may queue again
    std::lock_guard guard(Calls().lock);
    auto& calls = Calls().calls;
    for (auto it = calls.begin(); it != calls.end();)
    {
        if (it->owner == owner && !it->done)
        {
            dropped.push_back(std::move(*it));
            it = calls.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

bool CheckSynchronize(std::chrono::milliseconds timeout)
{
    CallQueue& queue = Calls();
    size_t waiting;
    {
        std::unique_lock guard(queue.lock);
        if (queue.calls.empty() && timeout > std::chrono::milliseconds::zero())
            queue.queued.wait_for(guard, timeout, [&] { return !queue.calls.empty(); });
        // Only the calls waiting now: a call that queues another must not keep this loop going forever.
        waiting = queue.calls.size();
    }
    size_t ran = 0;
    // One at a time, so that a call which frees an owner also drops that owner's later calls.
    for (; ran < waiting; ++ran)
    {
        PendingCall pending;
        void (*waker)() noexcept = nullptr;
        {
            std::lock_guard guard(queue.lock);
            if (queue.calls.empty())
                break;
            pending = std::move(queue.calls.front());
            queue.calls.pop_front();
            if (!queue.calls.empty())
                waker = queue.waker;
        }
        // A call may run a message loop of its own (a worker's question in a modal box): the calls
        // behind it must then be served from that loop, not wait until it ends.
        if (waker)
            waker();
        if (pending.done)
        {
            try
            {
                pending.call();
                pending.done->set_value();
            }
            catch (...)
            {
                pending.done->set_exception(std::current_exception());
            }
        }
        else
        {
            try
            {
                pending.call();
            }
            catch (...)
            {
                ReportQueuedCallException(std::current_exception());
            }
        }
    }
    return ran > 0;
}

void SetQueuedCallExceptionHandler(std::function<void(std::exception_ptr)> handler)
{
    std::lock_guard guard(Calls().lock);
    Calls().exceptionHandler = std::move(handler);
}

namespace detail
{
void SetMainThreadWaker(void (*waker)() noexcept)
{
    std::lock_guard guard(Calls().lock);
    Calls().waker = waker;
}
} // namespace detail

} // namespace rtl
