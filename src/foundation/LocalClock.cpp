/*
 * Supplies the local time from a replaceable function, or from the system clock when none is set.
 */
#include "foundation/LocalClock.h"

#include "foundation/DateTimeUtils.h"
#include "foundation/FileTypes.h"

#include <atomic>
#include <chrono>

namespace foundation
{

namespace
{

rtl::TDateTime SystemLocalNow()
{
    const auto since1970 =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    // FILETIME counts units of 100 ns: one second, 1,000,000,000 ns, adds 10,000,000.
    const uint64_t fileTime = kUnixEpochAsFileTime + static_cast<uint64_t>(since1970.count() / 100);
    return FileTimeToLocalDateTime(fileTime);
}

std::atomic<LocalClockFunc> s_clock{nullptr};

} // namespace

rtl::TDateTime LocalNow()
{
    // Loaded once, so a concurrent reset cannot null the pointer between test and call.
    const LocalClockFunc clock = s_clock.load(std::memory_order_acquire);
    return clock ? clock() : SystemLocalNow();
}

void SetLocalClock(LocalClockFunc clock) noexcept
{
    s_clock.store(clock, std::memory_order_release);
}

} // namespace foundation
