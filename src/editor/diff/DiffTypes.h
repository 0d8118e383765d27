// The edit script that both difference engines produce: one entry per aligned row, its kind, and the
// counters of each kind. The differ's panes store line kinds with the same numbers.
#pragma once

#include <cstdint>

namespace editor::diff
{

// The numbers are stored with the lines of the diff panes: never renumber.
enum class TDiffKind : uint8_t
{
    dkEqual = 0,  // the two elements are equal
    dkAdd = 1,    // only in the second sequence
    dkDelete = 2, // only in the first sequence
    dkModify = 3, // an element of the first sequence replaced by one of the second
};

struct TDiffEntry
{
    TDiffKind Kind = TDiffKind::dkEqual;
    // For dkAdd the first-sequence index the script had reached when the entry was appended (-1 before
    // the first element); for dkDelete likewise the second-sequence index.
    int32_t Index1 = -1;
    int32_t Index2 = -1;
    int32_t Value1 = 0; // 0 for dkAdd
    int32_t Value2 = 0; // 0 for dkDelete

    friend bool operator==(const TDiffEntry&, const TDiffEntry&) = default;
};

// After a complete run Matches + Deletes + Modifies is the length of the first sequence and
// Matches + Adds + Modifies that of the second.
struct TDiffCounts
{
    int32_t Matches = 0;
    int32_t Adds = 0;
    int32_t Deletes = 0;
    int32_t Modifies = 0;

    friend bool operator==(const TDiffCounts&, const TDiffCounts&) = default;
};

} // namespace editor::diff
