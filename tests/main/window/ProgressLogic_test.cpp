/*
 * Tests three small rules of the progress display and the log: the percent caption, whether the
 * refresh timer has to run, and the colour of a log line.
 */
#include "main/window/ProgressLogic.h"

#include <gtest/gtest.h>

#include <string>

namespace mainwindow
{
namespace
{

// Halves round up: 0.005 is 0.5 percent and shows "1 %", and 0.995 already shows "100 %" before
// the work is complete.
TEST(ProgressLogic, CaptionIsTheRoundedPercentWithASpacedSign)
{
    const struct
    {
        double progress;
        const char* caption;
    } cases[] = {
        {0.0, "0 %"}, {0.004, "0 %"}, {0.005, "1 %"}, {0.4, "40 %"}, {0.994, "99 %"}, {0.995, "100 %"}, {1.0, "100 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllProgressCaption(c.progress), c.caption) << c.progress;
}

// Either display is enough, but without operations the timer is not wanted even when both are
// shown.
TEST(ProgressLogic, TimerRunsOnlyWithADisplayAndOperations)
{
    const struct
    {
        bool panel;
        bool menu;
        int operations;
        bool wanted;
    } cases[] = {
        {false, false, 3, false}, {true, false, 1, true}, {false, true, 1, true},
        {true, true, 2, true},    {true, true, 0, false}, {true, false, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressTimerWanted(c.panel, c.menu, c.operations), c.wanted)
            << c.panel << c.menu << " " << c.operations;
}

TEST(ProgressLogic, LogLinesTakeTheThemeColourOfTheirTypeAndOthersTheWindowText)
{
    // Colours none of the defaults has, so that a mixed-up type cannot pass.
    const config::TLogColors colors{config::Rgb(1, 2, 3), config::Rgb(4, 5, 6), config::Rgb(7, 8, 9)};
    // The colour fields are ordered information, error, success, while the types count
    // information, success, error. Type 1 therefore expects the third colour and type 2 the
    // second.
    const struct
    {
        int type;
        framework::Color color;
    } cases[] = {
        {0, framework::Rgb(1, 2, 3)},      // information
        {1, framework::Rgb(7, 8, 9)},      // success
        {2, framework::Rgb(4, 5, 6)},      // error
        {3, framework::kColorWindowText},  // unknown
        {-1, framework::kColorWindowText}, // unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogLineColor(colors, c.type), c.color) << c.type;
}

} // namespace
} // namespace mainwindow
