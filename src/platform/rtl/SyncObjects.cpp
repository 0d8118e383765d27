#include "platform/rtl/SyncObjects.h"

namespace rtl
{

TEvent::TEvent(bool manualReset, bool initialState)
    : m_manualReset(manualReset)
    , m_signaled(initialState)
{
}

void TEvent::SetEvent()
{
    {
        std::lock_guard guard(m_lock);
        m_signaled = true;
    }
    if (m_manualReset)
        m_signal.notify_all();
    else
        m_signal.notify_one();
}

void TEvent::ResetEvent()
{
    std::lock_guard guard(m_lock);
    m_signaled = false;
}

TWaitResult TEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(m_lock);
    if (timeout == kInfinite)
        m_signal.wait(guard, [this] { return m_signaled; });
    else if (!m_signal.wait_for(guard, timeout, [this] { return m_signaled; }))
        return TWaitResult::Timeout;
    if (!m_manualReset)
        m_signaled = false;
    return TWaitResult::Signaled;
}

} // namespace rtl
