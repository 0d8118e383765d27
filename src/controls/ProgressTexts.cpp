/*
 * Turns progress figures, operation states and elapsed times into the texts, positions and flags a
 * progress display needs. The caption functions build on the percentage and state texts, the speed
 * line builds on the remaining-time formatter, and the bar, layout, button and sound functions
 * stand alone. No function keeps anything between calls, so a caller of NextBarMode has to pass
 * back the mode it got last time. Totals of zero are caught before each division.
 */
#include "controls/ProgressTexts.h"

#include "filesources/FileSourceOperation.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/Format.h"

#include <cmath>
#include <cstdio>

namespace controls
{

using namespace filesources;

namespace
{

// Date-time values count in days, so a difference of two of them times this gives seconds.
constexpr double kSecondsPerDay = 86400.0;

const foundation::ResourceString rsDlgSpeed{"ulng.rsdlgspeed", "Speed %s/s"};
const foundation::ResourceString rsDlgSpeedTime{"ulng.rsdlgspeedtime", "Speed %s/s, time remaining %s"};

std::string Percent(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f", value);
    return text;
}

// Pads to at least two digits; larger values keep all of theirs.
std::string TwoDigits(int64_t value)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%02lld", static_cast<long long>(value));
    return text;
}

} // namespace

int ProgressPosition(int max, int64_t current, int64_t total)
{
    if (total == 0)
        return 0;
    // Converting to double before multiplying keeps large byte counts from overflowing int64_t.
    // Nothing is clamped: a current above the total gives a position above max.
    return static_cast<int>(
        std::lround(static_cast<double>(max) * static_cast<double>(current) / static_cast<double>(total)));
}

std::string ProgressBarText(int64_t current, int64_t total, const std::string& barText)
{
    if (total == 0)
        return barText;
    const std::string percent = Percent(static_cast<double>(current) / static_cast<double>(total) * 100.0);
    return barText.empty() ? percent + "%" : barText + " (" + percent + "%)";
}

std::string GetProgressString(double fraction)
{
    return Percent(fraction * 100.0) + "%";
}

std::string GetOperationStateString(TFileSourceOperationState state)
{
    if (state == fsosRunning)
        return {};
    // The leading space lets callers append the result directly to a description.
    return " [" + FileSourceOperationStateText(state) + "]";
}

std::string FormatRemainingTime(rtl::TDateTime days)
{
    // Like a clock: to the millisecond, then whole seconds, so 23:59:59.9 never shows as a day.
    const int64_t seconds = std::llround(days * kSecondsPerDay * 1000.0) / 1000;
    const int64_t wholeDays = seconds / 86400;
    const int64_t rest = seconds % 86400;
    // For 3725 seconds: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, giving "01:02:05".
    std::string text = TwoDigits(rest / 3600) + ":" + TwoDigits(rest / 60 % 60) + ":" + TwoDigits(rest % 60);
    if (wholeDays > 0)
        text = std::to_string(wholeDays) + "``" + text;
    return text;
}

std::string SpeedAndTimeText(bool running, rtl::TDateTime remaining, const std::string& speedText)
{
    if (!running || remaining < 0)
        return " ";
    // NaN passes the negative test above, since comparisons with it are false, and has to be
    // caught here before the formatter would round it to an integer.
    if (remaining == 0 || std::isnan(remaining))
        return rtl::Format(rsDlgSpeed.Str(), {speedText});
    return rtl::Format(rsDlgSpeedTime.Str(), {speedText, FormatRemainingTime(remaining)});
}

std::string FileCountText(int64_t done, int64_t total)
{
    if (done < 0 || total == 0)
        return {};
    return foundation::IntToStrGrouped(done) + " / " + foundation::IntToStrGrouped(total);
}

std::string OperationCaption(double progress, const std::string& description, TFileSourceOperationState state)
{
    return GetProgressString(progress) + " " + description + GetOperationStateString(state);
}

std::string QueueCaption(int itemCount, bool queuePaused, const std::string& queueDescription, double progress,
                         const std::string& operationDescription)
{
    std::string caption = "[" + std::to_string(itemCount) + "] ";
    // A paused queue shows its own description and state; progress and operation description are
    // left out.
    if (queuePaused)
        return caption + queueDescription + GetOperationStateString(fsosPaused);
    return caption + GetProgressString(progress) + " " + operationDescription + " - " + queueDescription;
}

unsigned ProgressLayoutBits(TFileSourceOperationType kind)
{
    switch (kind)
    {
    case fsoCopy:
    case fsoCopyIn:
    case fsoCopyOut:
    case fsoMove:
    case fsoSplit:
    case fsoCombine:
    case fsoTestArchive:
        return plFromRow | plToRow | plCurrentBar | plTotalBar;
    case fsoCalcChecksum:
        return plFromRow | plCurrentBar | plTotalBar;
    case fsoWipe:
        return plCurrentBar | plTotalBar;
    case fsoDelete:
    case fsoSetFileProperty:
        return plFromRow | plTotalBar;
    case fsoCalcStatistics:
        return plFromRow;
    case fsoList:
    case fsoCreateDirectory:
    case fsoExecute:
        return plTotalBar;
    }
    // Reached by kinds the switch doesn't list: they get the total bar alone.
    return plTotalBar;
}

TPauseButtonLook PauseButtonLookForOperation(TFileSourceOperationState state)
{
    switch (state)
    {
    case fsosNotStarted:
    case fsosPaused:
    case fsosStopped:
        return {true, true};
    case fsosRunning:
    case fsosWaitingForConnection:
        return {true, false};
    // Every state not listed above disables the button.
    default:
        return {false, false};
    }
}

TPauseButtonLook PauseButtonLookForQueue(bool queuePaused)
{
    return {true, queuePaused};
}

TBarMode NextBarMode(TBarMode mode, bool running, int64_t total)
{
    // An unknown total returns to the marquee whatever the mode was, even when not running.
    if (total == -1)
        return {true, false};
    // Text is switched on only here, on leaving the marquee. Estimates such as -500 also count as
    // nonzero and end it.
    if (mode.marquee && running && total != 0)
        mode = {false, true};
    if (total == 0)
        mode.showText = false;
    return mode;
}

std::string OperationSoundFile(const TOperationSoundSettings& settings, TFileSourceOperationType kind,
                               rtl::TDateTime firstStart, rtl::TDateTime now)
{
    if (settings.duration < 0)
        return {};
    // Whole seconds, counted in milliseconds first so that 10 s held as a fraction of a day stays 10.
    const int64_t seconds = std::llround((now - firstStart) * kSecondsPerDay * 1000.0) / 1000;
    // Reaching the duration exactly is enough: with 10, a run of 9.9996 s rounds to 10000 ms and
    // plays, while 9.9 s truncates to 9 and stays silent.
    if (seconds < settings.duration)
        return {};
    switch (kind)
    {
    case fsoCopy:
    case fsoCopyIn:
    case fsoCopyOut:
        return settings.copy;
    case fsoMove:
        return settings.move;
    case fsoWipe:
        return settings.wipe;
    case fsoDelete:
        return settings.remove;
    case fsoSplit:
        return settings.split;
    case fsoCombine:
        return settings.combine;
    default:
        return {};
    }
}

} // namespace controls
