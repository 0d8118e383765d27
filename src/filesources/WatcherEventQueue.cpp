#include "filesources/WatcherEventQueue.h"

#include "platform/rtl/MainThread.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace filesources
{

TWatcherEventQueue::TWatcherEventQueue(TDeliver deliver, size_t limit, std::chrono::milliseconds budget)
    : m_deliver(std::move(deliver))
    , m_limit(std::max<size_t>(limit, 1))
    , m_budget(budget)
{
}

TWatcherEventQueue::~TWatcherEventQueue()
{
    rtl::RemoveQueuedCalls(this);
}

void TWatcherEventQueue::Push(TFSWatcherEventData event)
{
    std::lock_guard guard(m_lock);
    m_events.push_back(std::move(event));
    if (m_events.size() > m_limit)
        CollapseLocked();
    if (m_handOverQueued)
        return;
    m_handOverQueued = true;
    // Under the lock, so that a destructor's removal cannot slip between the flag and the call.
    rtl::Queue([this] { Deliver(); }, this);
}

size_t TWatcherEventQueue::Pending() const
{
    std::lock_guard guard(m_lock);
    return m_events.size();
}

void TWatcherEventQueue::CollapseLocked()
{
    std::vector<std::string> paths;
    for (const TFSWatcherEventData& event : m_events)
        if (std::find(paths.begin(), paths.end(), event.Path) == paths.end())
            paths.push_back(event.Path);
    m_events.clear();
    for (std::string& path : paths)
    {
        TFSWatcherEventData lost;
        lost.Path = std::move(path);
        lost.EventType = fweUnknownChange;
        m_events.push_back(std::move(lost));
    }
}

void TWatcherEventQueue::Deliver()
{
    const auto end = std::chrono::steady_clock::now() + m_budget;
    for (bool first = true;; first = false)
    {
        TFSWatcherEventData event;
        {
            std::lock_guard guard(m_lock);
            if (m_events.empty())
            {
                m_handOverQueued = false;
                return;
            }
            if (!first && std::chrono::steady_clock::now() >= end)
            {
                // Behind the calls and messages that waited meanwhile.
                rtl::Queue([this] { Deliver(); }, this);
                return;
            }
            event = std::move(m_events.front());
            m_events.pop_front();
        }
        try
        {
            m_deliver(event);
        }
        catch (...)
        {
            // The events behind it still go: a later call takes them.
            std::lock_guard guard(m_lock);
            if (m_events.empty())
                m_handOverQueued = false;
            else
                rtl::Queue([this] { Deliver(); }, this);
            throw;
        }
    }
}

} // namespace filesources
