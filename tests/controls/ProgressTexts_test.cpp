/*
 * Checks the functions that turn progress figures, operation states and kinds into captions, bar
 * positions and button looks. They are called with literal values, so no operation runs and no
 * window opens. Progress is passed as a fraction of 1 and time as a fraction of a day. Most rules
 * are tables of input and expected result, walked by a loop that names the failing row.
 */
#include "controls/ProgressTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace controls;
using namespace filesources;

// Times are doubles counted in days, so one second is 1/86400 and 1.5 means a day and twelve
// hours.
constexpr double kSecond = 1.0 / 86400.0;

// Position and text come from the same current and total. With max 200, 1 of 3 gives 66.67,
// rounded to 67, and the text 33%. A total of 0 gives position 0 and no percentage.
struct BarCase
{
    int max;
    int64_t current;
    int64_t total;
    // The caption put before the percentage. When it is empty, the percentage stands alone without
    // brackets.
    std::string barText;
    int position;
    std::string text;
};

TEST(ProgressTexts, BarPositionAndTextFollowTheFractionOfTheTotal)
{
    const BarCase cases[] = {
        {200, 50, 200, "X", 50, "X (25%)"},
        {200, 1, 3, "", 67, "33%"},
        {200, 7, 0, "X", 0, "X"},
        {100, 2, 3, "", 67, "67%"},
        {300, 5, 5, "5 B/5 B", 300, "5 B/5 B (100%)"},
        // Sizes beyond 32 bits stay exact enough for one pixel a step.
        {400, 3'000'000'000'000LL, 6'000'000'000'000LL, "", 200, "50%"},
    };
    for (const BarCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
        EXPECT_EQ(ProgressPosition(c.max, c.current, c.total), c.position);
        EXPECT_EQ(ProgressBarText(c.current, c.total, c.barText), c.text);
    }
}

TEST(ProgressTexts, RemainingTimeShowsDaysBeforeTheClock)
{
    // The day count appears only from one full day on, before two backticks.
    EXPECT_EQ(FormatRemainingTime(1.5), "1``12:00:00");
    EXPECT_EQ(FormatRemainingTime(3 * 3600 * kSecond + 62 * kSecond), "03:01:02");
    // 0.999999 of a day is 86399.91 seconds. The fraction is cut off, since rounding up would
    // reach a full day.
    EXPECT_EQ(FormatRemainingTime(0.999999), "23:59:59");
    EXPECT_EQ(FormatRemainingTime(12 + 3600 * kSecond), "12``01:00:00");
}

TEST(ProgressTexts, SpeedLineByStateAndRemainingTime)
{
    // An operation that is not running, or a negative remaining time, gives a single space and not
    // an empty string. A remaining time of 0 still shows the speed, without the time part.
    EXPECT_EQ(SpeedAndTimeText(false, 0.5, "1 MB"), " ");
    EXPECT_EQ(SpeedAndTimeText(true, -1, "1 MB"), " ");
    EXPECT_EQ(SpeedAndTimeText(true, 0, "?"), "Speed ?/s");
    EXPECT_EQ(SpeedAndTimeText(true, 90 * kSecond, "2 MB"), "Speed 2 MB/s, time remaining 00:01:30");
}

TEST(ProgressTexts, FileCountNeedsADoneCountAndATotal)
{
    // A done count of 0 is a real figure and is shown; -1 done or a total of 0 leaves the text
    // empty.
    EXPECT_EQ(FileCountText(-1, 10), "");
    EXPECT_EQ(FileCountText(3, 0), "");
    EXPECT_EQ(FileCountText(0, 5), "0 / 5");
}

TEST(ProgressTexts, CaptionsOfAnOperationAndOfAQueue)
{
    EXPECT_EQ(GetProgressString(0.45), "45%");
    EXPECT_EQ(GetOperationStateString(fsosRunning), "");
    EXPECT_EQ(OperationCaption(0.45, "Copying", fsosPaused), "45% Copying [Paused]");
    EXPECT_EQ(OperationCaption(0.1, "Deleting", fsosRunning), "10% Deleting");
    EXPECT_EQ(QueueCaption(2, false, "Queue #1", 0.5, "Copying"), "[2] 50% Copying - Queue #1");
    // A paused queue drops the percentage and the operation's name, so the 0.5 and "Copying"
    // passed in do not show.
    EXPECT_EQ(QueueCaption(2, true, "Queue #1", 0.5, "Copying"), "[2] Queue #1 [Paused]");
}

TEST(ProgressTexts, LayoutByKind)
{
    // The bits are compared as one number, so a missing or an extra one fails: 13 is 15 without
    // the 2, and 12 lacks the 1 as well.
    const struct
    {
        TFileSourceOperationType kind;
        unsigned bits;
    } cases[] = {
        {fsoCopy, 15},  {fsoCopyIn, 15},         {fsoCopyOut, 15},        {fsoMove, 15},
        {fsoSplit, 15}, {fsoCombine, 15},        {fsoTestArchive, 15},    {fsoCalcChecksum, 13},
        {fsoWipe, 12},  {fsoDelete, 9},          {fsoSetFileProperty, 9}, {fsoCalcStatistics, 1},
        {fsoList, 8},   {fsoCreateDirectory, 8}, {fsoExecute, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLayoutBits(c.kind), c.bits) << "kind " << int(c.kind);
}

TEST(ProgressTexts, PauseButtonByState)
{
    // The second flag is true only together with the first. States in transition, and waiting for
    // feedback, have both false.
    const struct
    {
        TFileSourceOperationState state;
        TPauseButtonLook look;
    } cases[] = {
        {fsosNotStarted, {true, true}},
        {fsosPaused, {true, true}},
        {fsosStopped, {true, true}},
        {fsosRunning, {true, false}},
        {fsosWaitingForConnection, {true, false}},
        {fsosStarting, {false, false}},
        {fsosPausing, {false, false}},
        {fsosWaitingForFeedback, {false, false}},
        {fsosStopping, {false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PauseButtonLookForOperation(c.state), c.look) << "state " << int(c.state);
    EXPECT_EQ(PauseButtonLookForQueue(true), (TPauseButtonLook{true, true}));
    EXPECT_EQ(PauseButtonLookForQueue(false), (TPauseButtonLook{true, false}));
}

TEST(ProgressTexts, BarIsAMarqueeUntilTheTotalIsKnownAndTheOperationRuns)
{
    const TBarMode marquee{true, false};
    const TBarMode normal{false, true};
    EXPECT_EQ(NextBarMode(normal, true, -1), marquee);
    EXPECT_EQ(NextBarMode(marquee, true, 1000), normal);
    // Not running yet: it stays a marquee, so a paused count never shows a made-up figure.
    EXPECT_EQ(NextBarMode(marquee, false, 1000), marquee);
    // Of the negative totals tried, -1 alone means unknown; -500 leaves the marquee as a known
    // total does. A total of 0 keeps a marquee but clears both flags of a normal bar.
    EXPECT_EQ(NextBarMode(marquee, true, -500), normal);
    EXPECT_EQ(NextBarMode(normal, true, 0), (TBarMode{false, false}));
    EXPECT_EQ(NextBarMode(marquee, true, 0), marquee);
}

TEST(ProgressTexts, SoundPlaysFromTheDurationOnByKind)
{
    TOperationSoundSettings settings;
    settings.duration = 10;
    settings.copy = "copy.wav";
    settings.move = "move.wav";
    settings.remove = "delete.wav";
    // At this size a double resolves less than a microsecond, so start plus 10 seconds is not
    // exact. The rows at 9.99 and 10 check that the limit itself counts in spite of that.
    const double start = 46000.25;
    const struct
    {
        TFileSourceOperationType kind;
        double seconds;
        std::string file;
    } cases[] = {
        {fsoCopy, 9, ""},
        {fsoCopy, 9.99, ""},
        {fsoCopy, 10, "copy.wav"},
        {fsoCopyIn, 10, "copy.wav"},
        {fsoCopyOut, 60, "copy.wav"},
        {fsoMove, 10, "move.wav"},
        {fsoDelete, 11, "delete.wav"},
        {fsoWipe, 11, ""},
        {fsoCalcChecksum, 100, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OperationSoundFile(settings, c.kind, start, start + c.seconds * kSecond), c.file)
            << "kind " << int(c.kind) << " after " << c.seconds << " s";
    // A duration of -1 turns the sound off however long the operation took, while 0 plays it even
    // when start and end are equal.
    settings.duration = -1;
    EXPECT_EQ(OperationSoundFile(settings, fsoCopy, start, start + 3600 * kSecond), "");
    settings.duration = 0;
    EXPECT_EQ(OperationSoundFile(settings, fsoCopy, start, start), "copy.wav");
}

} // namespace
