#include "digests/LanePool.h"

#include <algorithm>

namespace digests
{

// How it works: a batch is the task, its context and a count, published under m_mutex. Workers and
// the caller take indexes one at a time under the lock and run the task outside it; the caller
// waits until the completed count reaches the batch size. A new batch can only be published after
// that, so a worker never runs a task of a finished batch.
LanePool::LanePool(unsigned workers)
{
    for (unsigned i = 0; i < workers; ++i)
    {
        try
        {
            m_threads.emplace_back([this] { WorkerLoop(); });
        }
        catch (...)
        {
            break; // fewer workers only means less parallelism
        }
    }
}

LanePool::~LanePool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

LanePool& LanePool::Shared()
{
    static LanePool s_pool(std::min(7u, std::max(1u, std::thread::hardware_concurrency()) - 1));
    return s_pool;
}

void LanePool::Run(unsigned count, Task task, void* context) noexcept
{
    std::unique_lock batch(m_batchMutex, std::try_to_lock);
    if (!batch.owns_lock() || m_threads.empty() || count < 2)
    {
        for (unsigned i = 0; i < count; ++i)
            task(context, i);
        return;
    }
    std::unique_lock lock(m_mutex);
    m_task = task;
    m_context = context;
    m_count = count;
    m_next = 0;
    m_completed = 0;
    lock.unlock();
    m_wake.notify_all();
    lock.lock();
    while (m_next < m_count)
    {
        const unsigned index = m_next++;
        lock.unlock();
        task(context, index);
        lock.lock();
        ++m_completed;
    }
    m_done.wait(lock, [this] { return m_completed == m_count; });
    m_task = nullptr;
    m_count = 0;
}

void LanePool::WorkerLoop() noexcept
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_stop || m_next < m_count; });
        if (m_stop)
            return;
        while (m_next < m_count)
        {
            const unsigned index = m_next++;
            Task task = m_task;
            void* context = m_context;
            lock.unlock();
            task(context, index);
            lock.lock();
            if (++m_completed == m_count)
                m_done.notify_one();
        }
    }
}

} // namespace digests
