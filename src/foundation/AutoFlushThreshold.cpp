/*
 * Adapts the flush threshold to the time measured, aiming at about a second: 900 to 1100 ms leave
 * it unchanged.
 */
#include "foundation/FileStreamEx.h"

#include <cmath>

namespace foundation
{

namespace
{

constexpr int64_t kMinThreshold = 0x80000;
constexpr int64_t kMaxThreshold = int64_t{1} << 31;
constexpr int64_t kGranule = 4096;

int64_t RoundToInt(double value) noexcept
{
    return static_cast<int64_t>(std::llround(value));
}

} // namespace

int64_t NextAutoFlushThreshold(int64_t threshold, uint64_t elapsedMs) noexcept
{
    if (elapsedMs > 1100 && threshold > kMinThreshold)
    {
        // From 10485760, 2750 ms divides by 2.5 to 4194304, while 1650 ms takes the gentler factor
        // 0.7 to 7340032.
        const double ratio = static_cast<double>(elapsedMs) / 1100.0;
        threshold = ratio > 2 ? RoundToInt(static_cast<double>(threshold) / ratio)
                              : RoundToInt(static_cast<double>(threshold) * 0.7);
        // The minimum is itself a multiple of 4096, so rounding down can't fall below it.
        return threshold < kMinThreshold ? kMinThreshold : threshold / kGranule * kGranule;
    }
    if (elapsedMs < 900 && threshold < kMaxThreshold)
    {
        threshold = RoundToInt(static_cast<double>(threshold) * 1.3);
        return threshold > kMaxThreshold ? kMaxThreshold : threshold / kGranule * kGranule;
    }
    return threshold;
}

} // namespace foundation
