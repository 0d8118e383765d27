// The synchronisation objects that threads share: events (manual and auto reset) and a re-entrant
// critical section. Portable: they sit on the standard library's mutexes and condition variables.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace rtl
{

enum class TWaitResult
{
    Signaled,
    Timeout
};

constexpr std::chrono::milliseconds kInfinite = std::chrono::milliseconds::max();

class TEvent
{
public:
    // A manual-reset event stays signalled until ResetEvent; an auto-reset one releases one waiter
    // and resets itself.
    TEvent(bool manualReset, bool initialState);
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    void SetEvent();
    void ResetEvent();
    TWaitResult WaitFor(std::chrono::milliseconds timeout = kInfinite);

private:
    std::mutex m_lock;
    std::condition_variable m_signal;
    bool m_manualReset;
    bool m_signaled;
};

// Manual reset, not signalled at first.
class TSimpleEvent : public TEvent
{
public:
    TSimpleEvent()
        : TEvent(true, false)
    {
    }
};

// A lock that the thread holding it may take again; usable with std::lock_guard.
class TCriticalSection
{
public:
    TCriticalSection() = default;
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    void Enter() { m_lock.lock(); }
    void Leave() { m_lock.unlock(); }
    bool TryEnter() { return m_lock.try_lock(); }
    void Acquire() { Enter(); }
    void Release() { Leave(); }

    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex m_lock;
};

} // namespace rtl
