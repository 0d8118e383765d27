// The content field values being fetched right now (a column's value asked of a content plug-in),
// each with the way to ask its plug-in to stop: a view that leaves its folder stops the ones of its
// worker, and the program's end stops them all and waits a bounded time for them.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace filesources
{

// While it lives, the requests the calling thread starts belong to `owner` (a view's worker).
// `stopped` says whether the owner has been stopped: one that turns it true before it stops its
// requests never has a request of it start after that stop, which would miss it and run on.
class TContentRequestOwner
{
public:
    explicit TContentRequestOwner(const void* owner, std::function<bool()> stopped = {});
    ~TContentRequestOwner();
    TContentRequestOwner(const TContentRequestOwner&) = delete;
    TContentRequestOwner& operator=(const TContentRequestOwner&) = delete;

private:
    const void* m_previous;
    const std::function<bool()>* m_previousStopped;
    std::function<bool()> m_stopped;
};

// One request from its start to its end, on the thread that runs it. `stop` asks the plug-in to end
// it; it is called on another thread, under the registry's lock, while the request still runs.
class TContentRequest
{
public:
    explicit TContentRequest(std::function<void()> stop);
    ~TContentRequest();
    TContentRequest(const TContentRequest&) = delete;
    TContentRequest& operator=(const TContentRequest&) = delete;

    // Its owner was stopped, or the program's end began, before it started: its plug-in is not asked.
    bool StoppedBeforeStart() const noexcept { return m_stoppedBeforeStart; }

private:
    size_t m_id;
    bool m_stoppedBeforeStart = false;
};

// Asks every running request of `owner` to stop. Any thread.
void StopContentRequests(const void* owner);
// Asks every running request to stop, then waits for them at most `wait`; true when none is left.
bool StopAllContentRequests(std::chrono::milliseconds wait);
size_t RunningContentRequestCount();

// At the program's end, with the configuration saved: stops every request, and any started from now
// on before it starts (a worker goes on to its next file until the views' teardown stops it); when
// one of them has not ended within the wait (a plug-in that ignores the stop), says so in the log and
// ends the process at once rather than hang in the teardown that would wait for it.
void EndContentRequestsAtExit(std::chrono::milliseconds wait = std::chrono::seconds(5));

} // namespace filesources
