// The base of a file view's workers: a job made on the main thread with copies of what it needs, run
// on the view's function thread (or at once on the main thread), which gives its results back by
// hand-over calls: synchronous calls that run on the main thread while the worker waits.
//
// How it works: the view marks a worker aborted and detached on the main thread before it waits for
// the function thread (StopWorkers, the view's teardown). Hand-over calls run on the main thread too,
// so a call that runs after that sees the marks and never reaches the view. Aborted, Working and
// CanBeDestroyed cross the threads atomically; CanBeDestroyed is the worker's last touch of itself.
#pragma once

#include "platform/rtl/Thread.h"

#include <atomic>
#include <functional>

namespace fileviews
{

enum TFileViewWorkType : int32_t
{
    fvwtNone = 0,
    fvwtCreate = 1, // the file-list builder
    fvwtUpdate = 2, // properties, sizes, thumbnails
};

class TFileViewWorker
{
public:
    // `thread` is the view's function thread, or null for a worker run on the main thread.
    explicit TFileViewWorker(rtl::TThread* thread);
    TFileViewWorker(const TFileViewWorker&) = delete;
    TFileViewWorker& operator=(const TFileViewWorker&) = delete;
    virtual ~TFileViewWorker() = default;

    // Working and not aborted.
    bool IsWorking() const noexcept { return m_working.load() && !m_aborted.load(); }
    bool Working() const noexcept { return m_working.load(); }
    bool Aborted() const noexcept { return m_aborted.load(); }
    bool CanBeDestroyed() const noexcept { return m_canBeDestroyed.load(std::memory_order_acquire); }
    TFileViewWorkType WorkType() const noexcept { return m_workType; }
    rtl::TThread* Thread() const noexcept { return m_thread; }

    // Any thread; each worker also stops what it waits on.
    virtual void Abort();
    // Main thread: no hand-over of this worker reaches its view from now on, OnFinished included.
    void Detach() noexcept { m_detached.store(true); }
    bool Detached() const noexcept { return m_detached.load(); }

    // The job: OnStarting, Execute, OnFinished (also after an abort). On the function thread or the
    // main thread; an exception of Execute passes to the caller once the flags are set.
    void Start();
    // Main thread, before the worker is queued: runs OnStarting at once, so that Start does not hand
    // it over; the job then begins without waiting for a main thread busy with other messages.
    void AnnounceStart();

    // Main thread, through hand-over calls; their exceptions are reported and go no further.
    std::function<void(TFileViewWorker&)> OnStarting;
    std::function<void(TFileViewWorker&)> OnFinished;

protected:
    virtual void Execute() = 0;
    // Worker thread: runs `call` on the main thread and waits for it, unless the worker was detached
    // meanwhile (checked on the main thread, right before the call).
    void HandOver(const std::function<void()>& call);
    void SetWorkType(TFileViewWorkType type) noexcept { m_workType = type; }
    void ClearWorking() noexcept { m_working.store(false); }

private:
    void CallHandler(const std::function<void(TFileViewWorker&)>& handler);

    std::atomic<bool> m_aborted{false};
    std::atomic<bool> m_canBeDestroyed{false};
    std::atomic<bool> m_working{true};
    std::atomic<bool> m_detached{false};
    // Set on the main thread before the worker is queued.
    bool m_announced = false;
    TFileViewWorkType m_workType = fvwtNone;
    rtl::TThread* m_thread;
};

} // namespace fileviews
