#include "filesources/ContentRequests.h"

#include "filesources/OperationServices.h"
#include "foundation/DebugLog.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace filesources
{

namespace
{

struct TRunning
{
    size_t id;
    const void* owner;
    std::function<void()> stop;
    bool stopped = false;
};

struct TRegistry
{
    std::mutex lock;
    std::condition_variable ended;
    std::vector<TRunning> running;
    size_t nextId = 1;
    // The program's end has begun: a worker going on to its next file asks no plug-in any more.
    bool ending = false;
};

TRegistry& Registry()
{
    // Never destroyed: requests of threads that outlive the statics may still end.
    static TRegistry* s_registry = new TRegistry;
    return *s_registry;
}

thread_local const void* t_owner = nullptr;
thread_local const std::function<bool()>* t_ownerStopped = nullptr;

// Under the registry's lock. A request is asked once; the plug-in's stop takes no lock of a request.
void Stop(TRunning& request) noexcept
{
    if (request.stopped)
        return;
    request.stopped = true;
    try
    {
        request.stop();
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug(error.what());
    }
    catch (...)
    {
    }
}

} // namespace

TContentRequestOwner::TContentRequestOwner(const void* owner, std::function<bool()> stopped)
    : m_previous(t_owner)
    , m_previousStopped(t_ownerStopped)
    , m_stopped(std::move(stopped))
{
    t_owner = owner;
    t_ownerStopped = m_stopped ? &m_stopped : nullptr;
}

TContentRequestOwner::~TContentRequestOwner()
{
    t_owner = m_previous;
    t_ownerStopped = m_previousStopped;
}

TContentRequest::TContentRequest(std::function<void()> stop)
{
    TRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    m_id = registry.nextId++;
    // Asked under the lock its owner's stop takes: either that stop finds this request running, or
    // this request finds its owner stopped.
    m_stoppedBeforeStart = registry.ending || (t_ownerStopped && (*t_ownerStopped)());
    registry.running.push_back({m_id, t_owner, std::move(stop), m_stoppedBeforeStart});
}

TContentRequest::~TContentRequest()
{
    TRegistry& registry = Registry();
    {
        std::lock_guard guard(registry.lock);
        std::erase_if(registry.running, [this](const TRunning& request) { return request.id == m_id; });
    }
    registry.ended.notify_all();
}

void StopContentRequests(const void* owner)
{
    if (owner == nullptr)
        return;
    TRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    for (TRunning& request : registry.running)
        if (request.owner == owner)
            Stop(request);
}

bool StopAllContentRequests(std::chrono::milliseconds wait)
{
    TRegistry& registry = Registry();
    std::unique_lock guard(registry.lock);
    for (TRunning& request : registry.running)
        Stop(request);
    return registry.ended.wait_for(guard, wait, [&registry] { return registry.running.empty(); });
}

size_t RunningContentRequestCount()
{
    TRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    return registry.running.size();
}

void EndContentRequestsAtExit(std::chrono::milliseconds wait)
{
    {
        TRegistry& registry = Registry();
        std::lock_guard guard(registry.lock);
        registry.ending = true;
    }
    if (StopAllContentRequests(wait))
        return;
    const std::string text = "A content plug-in did not stop its value within " + std::to_string(wait.count()) +
                             " ms of the program's end; the program ends without waiting for it.";
    foundation::LogDebug(text);
    LogWrite(nullptr, text, TLogMessageType::Error, false, true);
    // Its thread is inside the plug-in, and every teardown from here on would wait for it.
    std::_Exit(0);
}

} // namespace filesources
