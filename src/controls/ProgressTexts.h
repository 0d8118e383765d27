// What the progress window and its bars show, as pure functions of the figures they are given: bar
// positions and texts, captions, the speed and time line, which rows a kind of operation shows, the
// pause button's look and when the end-of-operation sound plays. The windows only apply the results.
#pragma once

#include "filesources/FileSourceOperationTypes.h"
#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <string>

namespace controls
{

// The bar position for `current` of `total` on a bar of `max` steps, to the nearest step; 0 for a
// total of 0.
int ProgressPosition(int max, int64_t current, int64_t total);
// The text a bar shows over itself: the text alone for a total of 0, else the text and the percentage
// in brackets ("X (25%)"), or the percentage alone ("33%") without a text.
std::string ProgressBarText(int64_t current, int64_t total, const std::string& barText);

// "45%" for 0.45.
std::string GetProgressString(double fraction);
// Empty while running, else " [Paused]" and the like.
std::string GetOperationStateString(filesources::TFileSourceOperationState state);

// "HH:MM:SS"; from one day on preceded by the days and two grave accents ("1``12:00:00").
std::string FormatRemainingTime(rtl::TDateTime days);
// The line under the file names: a blank while not running or with a negative time, the speed alone
// while the time is unknown (0), else the speed and the time remaining.
std::string SpeedAndTimeText(bool running, rtl::TDateTime remaining, const std::string& speedText);
// "12 / 100" with grouped digits, empty for a negative done count or a total of 0.
std::string FileCountText(int64_t done, int64_t total);

// The captions of a window that shows one operation, and of one that shows a sequential queue.
std::string OperationCaption(double progress, const std::string& description,
                             filesources::TFileSourceOperationState state);
std::string QueueCaption(int itemCount, bool queuePaused, const std::string& queueDescription, double progress,
                         const std::string& operationDescription);

// The rows a kind of operation shows.
enum TProgressLayoutBits : unsigned
{
    plFromRow = 1,
    plToRow = 2,
    plCurrentBar = 4,
    plTotalBar = 8,
};
unsigned ProgressLayoutBits(filesources::TFileSourceOperationType kind);

struct TPauseButtonLook
{
    bool enabled = true;
    bool startPicture = false; // the start picture, else the pause picture
    bool operator==(const TPauseButtonLook&) const = default;
};
TPauseButtonLook PauseButtonLookForOperation(filesources::TFileSourceOperationState state);
TPauseButtonLook PauseButtonLookForQueue(bool queuePaused);

// How a bar shows a total that may be unknown (-1), an estimate (negative) or known.
struct TBarMode
{
    bool marquee = true;
    bool showText = false;
    bool operator==(const TBarMode&) const = default;
};
// The mode after a new total, from the mode before it and whether the operation runs.
TBarMode NextBarMode(TBarMode mode, bool running, int64_t total);

// The end-of-operation sounds: how long an operation must have taken and the file of each kind.
struct TOperationSoundSettings
{
    int32_t duration = -1; // whole seconds; negative: never
    std::string copy;      // copy, copy-in and copy-out
    std::string move;
    std::string wipe;
    std::string remove;
    std::string split;
    std::string combine;
};
// The file to play for an operation of `kind` that first started at `firstStart` and leaves now, or
// empty for none.
std::string OperationSoundFile(const TOperationSoundSettings& settings, filesources::TFileSourceOperationType kind,
                               rtl::TDateTime firstStart, rtl::TDateTime now);

} // namespace controls
