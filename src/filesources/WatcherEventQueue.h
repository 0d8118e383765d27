// The hand-over of watcher events to the main thread: any thread pushes events, and the main thread
// receives what is pending in one queued call instead of one call per event. A call delivers for a
// bounded time and queues the rest behind whatever else waits, so a burst never holds the main thread
// long. Events stay in their order; a queue grown past its limit is replaced, path by path, by one lost-
// track event (listeners reload), which is what a watcher reports when its own buffer overflows.
#pragma once

#include "filesources/FileSourceWatcher.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace filesources
{

class TWatcherEventQueue
{
public:
    using TDeliver = std::function<void(TFSWatcherEventData&)>;
    static constexpr size_t kDefaultLimit = 65536;
    static constexpr std::chrono::milliseconds kDefaultBudget{20};

    explicit TWatcherEventQueue(TDeliver deliver, size_t limit = kDefaultLimit,
                                std::chrono::milliseconds budget = kDefaultBudget);
    // Main thread: a hand-over not yet run is dropped with the events.
    ~TWatcherEventQueue();
    TWatcherEventQueue(const TWatcherEventQueue&) = delete;
    TWatcherEventQueue& operator=(const TWatcherEventQueue&) = delete;

    // Any thread.
    void Push(TFSWatcherEventData event);
    size_t Pending() const;
    // Main thread: delivers what waits, within the budget (at least one event); the rest goes in a
    // later queued call. Run by the queued hand-over; callable directly.
    void Deliver();

private:
    void CollapseLocked();

    const TDeliver m_deliver;
    const size_t m_limit;
    const std::chrono::milliseconds m_budget;
    mutable std::mutex m_lock;
    std::deque<TFSWatcherEventData> m_events;
    // A queued call will deliver: pushes need not queue another.
    bool m_handOverQueued = false;
};

} // namespace filesources
