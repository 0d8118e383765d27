/*
 * Checks LightenColor against a table of colors and percentages, one expected color per row.
 */
#include "platform/framework/Color.h"

#include <gtest/gtest.h>

namespace framework
{
namespace
{

TEST(Color, LightenColorMovesEachChannelTowardsWhiteByThePercentage)
{
    struct Case
    {
        Color color;
        // Integer division drops the fraction: 105 at 25 percent gains 150 * 25 / 100 = 37 and
        // gives 142. Out of range, 150 acts as 100 and -5 as 0.
        int percent;
        Color expected;
    };
    // c + (255 - c) * percent / 100, channel by channel.
    const Case cases[] = {
        {Rgb(0, 0, 0), 0, Rgb(0, 0, 0)},
        {Rgb(0, 0, 0), 100, Rgb(255, 255, 255)},
        {Rgb(0, 100, 255), 20, Rgb(51, 131, 255)},
        {Rgb(105, 105, 105), 25, Rgb(142, 142, 142)},
        {Rgb(105, 105, 105), 40, Rgb(165, 165, 165)},
        {Rgb(10, 20, 30), 150, Rgb(255, 255, 255)},
        {Rgb(10, 20, 30), -5, Rgb(10, 20, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightenColor(c.color, c.percent), c.expected) << std::hex << c.color << " " << std::dec << c.percent;
}

} // namespace
} // namespace framework
