// A small pool of threads that runs a batch of independent tasks and waits for all of them; the
// BLAKE2 parallel forms feed their leaves through it. The calling thread works on the batch too.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace digests
{

class LanePool
{
public:
    using Task = void (*)(void* context, unsigned index) noexcept;

    explicit LanePool(unsigned workers);
    ~LanePool();
    LanePool(const LanePool&) = delete;
    LanePool& operator=(const LanePool&) = delete;

    // Runs task(context, 0 .. count-1) and returns when every one has finished. When the pool is
    // busy with another caller's batch, the tasks run on the calling thread instead of waiting.
    void Run(unsigned count, Task task, void* context) noexcept;

    // The pool shared by the digests, started on first use (at most 7 workers beside the caller).
    static LanePool& Shared();

private:
    void WorkerLoop() noexcept;

    std::mutex m_batchMutex; // held by the caller whose batch runs
    std::mutex m_mutex;      // guards everything below
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Task m_task = nullptr;
    void* m_context = nullptr;
    unsigned m_count = 0;
    unsigned m_next = 0;
    unsigned m_completed = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace digests
