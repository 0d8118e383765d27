// A file view's own background thread: it runs queued calls one after another, first in, first out,
// until it is finished; calls queued before Finish still run, calls queued after it are ignored.
#pragma once

#include "platform/rtl/Thread.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace fileviews
{

class TFunctionThread : public rtl::TThread
{
public:
    static constexpr size_t kStackSize = 4 * 1024 * 1024;

    explicit TFunctionThread(bool createSuspended = false);
    // Finishes and waits when it still runs; calls still queued are dropped, not run.
    ~TFunctionThread() override;

    // Any thread. Ignored once the thread is finished, and for an empty call.
    void QueueFunction(std::function<void()> call);
    void Finish() { Terminate(); }
    // Main thread: finishes the thread, waits for it (serving the calls it hands to the main thread
    // meanwhile), frees it and leaves the pointer null.
    static void Finalize(std::unique_ptr<TFunctionThread>& thread);

protected:
    void Execute() override;
    void TerminatedSet() override;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_functionsToCall;
};

// What the function thread enters and leaves around its loop: a single-threaded COM apartment on
// Windows, nothing elsewhere.
void EnterThreadApartment() noexcept;
void LeaveThreadApartment() noexcept;

} // namespace fileviews
