// The kinds of operation a file source can offer; a source reports the set it supports.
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

} // namespace filesources
