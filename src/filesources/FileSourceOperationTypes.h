// The kinds of operation a file source can offer (a source reports the set it supports) and the
// states and results every operation goes through.
#pragma once

#include "filesources/EnumSet.h"

#include <cstdint>

namespace filesources
{

enum TFileSourceOperationType : uint8_t
{
    fsoList = 0,
    fsoCopy = 1,
    fsoCopyIn = 2,
    fsoCopyOut = 3,
    fsoMove = 4,
    fsoDelete = 5,
    fsoWipe = 6,
    fsoSplit = 7,
    fsoCombine = 8,
    fsoCreateDirectory = 9,
    fsoCalcChecksum = 10,
    fsoCalcStatistics = 11,
    fsoSetFileProperty = 12,
    fsoExecute = 13,
    fsoTestArchive = 14,
};

constexpr int kFileSourceOperationTypeCount = 15;

using TFileSourceOperationTypes = TEnumSet<TFileSourceOperationType, kFileSourceOperationTypeCount>;

enum TFileSourceOperationState : uint8_t
{
    fsosNotStarted = 0,
    fsosStarting = 1,
    fsosRunning = 2,
    fsosPausing = 3,
    fsosPaused = 4,
    fsosWaitingForFeedback = 5,
    fsosWaitingForConnection = 6,
    fsosStopping = 7,
    fsosStopped = 8,
};

constexpr int kFileSourceOperationStateCount = 9;

// Bit n for state n; all nine together are 511.
using TFileSourceOperationStates = TEnumSet<TFileSourceOperationState, kFileSourceOperationStateCount>;

inline TFileSourceOperationStates AllFileSourceOperationStates() noexcept
{
    return TFileSourceOperationStates::FromBits(511);
}

enum TFileSourceOperationResult : uint8_t
{
    fsorFinished = 0,
    fsorAborted = 1,
};

enum TFileSourceOperationDescriptionDetails : uint8_t
{
    fsoddJob = 0,          // the short job name
    fsoddJobAndTarget = 1, // the job with its subject
};

} // namespace filesources
