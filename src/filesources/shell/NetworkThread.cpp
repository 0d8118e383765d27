/*
 * Runs a blocking connect call on a separate thread and lets the caller wait for it in short
 * steps. ConnectNetworkResource and the thread share one TConnectionState: the thread stores the
 * result under its lock and signals, and the caller looks through Finished until there is a result
 * or a reason to leave.
 */
#include "filesources/shell/NetworkThread.h"

#include "platform/rtl/Thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace filesources::shell
{
namespace
{

constexpr size_t kConnectionStackSize = 4 * 1024 * 1024;

// Raised by the caller before the thread starts and lowered by the thread as its last step, so
// zero also means that every thread has let go of its state.
std::atomic<int> g_running{0};

// `lock` guards `finished` and `result`; `resource` and `connect` are set before the thread starts
// and only read afterwards.
struct TConnectionState
{
    TNetworkResource resource;
    TNetworkConnectFunction connect = nullptr;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    uint32_t result = 0;
};

// Frees itself when the attempt ends; its share of the state keeps the record alive until then.
class TNetworkThread final : public rtl::TThread
{
public:
    explicit TNetworkThread(std::shared_ptr<TConnectionState> state)
        : TThread(kConnectionStackSize)
        , m_state(std::move(state))
    {
        SetFreeOnTerminate(true);
    }

protected:
    void Execute() override
    {
        const uint32_t result = m_state->connect(m_state->resource);
        {
            const std::lock_guard guard(m_state->lock);
            m_state->result = result;
            m_state->finished = true;
        }
        m_state->done.notify_all();
        m_state.reset();
        --g_running;
    }

private:
    std::shared_ptr<TConnectionState> m_state;
};

// Waits up to one millisecond for the attempt; true with the result once it has ended.
bool Finished(TConnectionState& state, uint32_t& result)
{
    std::unique_lock guard(state.lock);
    if (!state.finished)
        state.done.wait_for(guard, std::chrono::milliseconds(1));
    // Read under the lock even when the attempt is still running; the value means something only
    // when the function returns true.
    result = state.result;
    return state.finished;
}

} // namespace

uint32_t ConnectNetworkResource(TNetworkResource resource, TNetworkConnectFunction connect,
                                const TNetworkWaitServices& services)
{
    auto state = std::make_shared<TConnectionState>();
    state->resource = std::move(resource);
    state->connect = connect;
    ++g_running;
    try
    {
        (new TNetworkThread(state))->Start();
    }
    catch (...)
    {
        --g_running;
        throw;
    }
    const uint64_t started = services.tickCount ? services.tickCount() : 0;
    uint32_t result = 0;
    for (;;)
    {
        // Asked before the result, so a stop or Escape wins over an attempt that ended in the same
        // round.
        if (services.abortCheck)
            services.abortCheck();
        else if (services.escapePressed && services.escapePressed())
            return kNetworkCancelled;
        if (Finished(*state, result))
            return result;
        if (services.showWaitingDialog && services.tickCount && services.tickCount() - started > kNetworkDialogDelay)
        {
            const bool connected = services.showWaitingDialog(state->resource.remoteName,
                                                              [&state, &result] { return Finished(*state, result); });
            // The dialog's yes is confirmed by reading the state once more, which also fills
            // `result`; a no gives the cancelled code even if the attempt has just ended.
            return connected && Finished(*state, result) ? result : kNetworkCancelled;
        }
    }
}

int RunningNetworkConnections() noexcept
{
    return g_running.load();
}

} // namespace filesources::shell
