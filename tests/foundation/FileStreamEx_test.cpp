#include "foundation/FileStreamEx.h"

#include <gtest/gtest.h>

namespace
{

struct ThresholdCase
{
    int64_t threshold;
    uint64_t elapsedMs;
    int64_t expected;
};

TEST(AutoFlushThresholdTest, SettlesWhereOneFlushTakesAboutASecond)
{
    const ThresholdCase cases[] = {
        {1048576, 3300, 524288},             // 1 MiB / 3 is below the floor
        {1000000, 500, 1298432},             // x 1.3, down to a multiple of 4096
        {1000000, 900, 1000000},             // inside the band: unchanged
        {1000000, 1100, 1000000},            //
        {2097152, 1650, 1466368},            // ratio 1.5: x 0.7
        {10485760, 4400, 2621440},           // ratio 4: divided by it
        {524288, 5000, 524288},              // at the floor: never shrinks further
        {2147479552, 100, int64_t{1} << 31}, // growth stops at 2 GiB exactly
        {int64_t{1} << 31, 100, int64_t{1} << 31},
    };
    for (const ThresholdCase& c : cases)
        EXPECT_EQ(foundation::NextAutoFlushThreshold(c.threshold, c.elapsedMs), c.expected)
            << c.threshold << " after " << c.elapsedMs << " ms";
}

} // namespace
