/*
 * Sends a request for random bytes to the test source if one is set, otherwise to the system's,
 * which is initialised once even when several threads ask together.
 */
#include "digests/RandomBytes.h"

#include <atomic>
#include <mutex>

namespace digests
{

namespace
{
std::once_flag s_initOnce;
std::atomic<RandomSource> s_testSource{nullptr};
} // namespace

void InitRandomSources() noexcept
{
    std::call_once(s_initOnce, [] { detail::InitSystemRandom(); });
}

bool GetRandomBytes(void* buffer, uint32_t count) noexcept
{
    // A zero count succeeds without touching the buffer or a source.
    if (count == 0)
        return true;
    if (const RandomSource source = s_testSource.load())
        return source(buffer, count);
    InitRandomSources();
    return detail::SystemRandomBytes(buffer, count);
}

void SetRandomSourceForTest(RandomSource source) noexcept
{
    s_testSource.store(source);
}

} // namespace digests
