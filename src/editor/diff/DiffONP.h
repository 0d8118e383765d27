// The character engine of the differ's in-line highlighter: an edit script between two sequences of
// code points by the O(NP) difference of Wu, Manber, Myers and Miller, run from both ends at once.
// Pending parts wait on a work stack instead of the call stack.
#pragma once

#include "editor/diff/DiffOND.h"
#include "editor/diff/DiffScript.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace editor::diff::uDiffONP
{

class TDiff : public DiffEngine
{
public:
    // The script between the two sequences, compared for equality only; they are read only while
    // Execute runs. True once the script is complete. A failed allocation, and any other failure,
    // leaves an empty list and passes to the caller.
    //
    // The two searches take the first overlap they find, and that is not always on a shortest path
    // ("ace" against "fbba" splits between "ac" and "e" and loses the a). So the number of matches is
    // checked against the exact distance, and a script that falls short is made again by the line
    // engine's search, which always finds a shortest one.
    bool Execute(std::span<const int32_t> values1, std::span<const int32_t> values2);

private:
    // Length1 elements of the first sequence from Offset1 against Length2 of the second from Offset2.
    struct WorkItem
    {
        int32_t Offset1;
        int32_t Offset2;
        int32_t Length1;
        int32_t Length2;
    };

    void Step(WorkItem item);
    void InitDiagonals(int32_t len1, int32_t len2);
    int32_t ShortestDistance(int32_t count1, int32_t count2);

    void EndRun() noexcept override;

    // The buffers hold Count1 + Count2 + 3 values; a step's views cover the diagonals -(Length1 + 1)
    // to Length2 + 1 from their start.
    std::vector<WorkItem> m_work;
    uDiffOND::TDiff m_shortest;
};

} // namespace editor::diff::uDiffONP
