// The line engine of the differ: a shortest edit script between two sequences of line hashes, by
// Myers' O(ND) difference in linear space. Each step searches the middle snake from both ends at
// once, splits there and solves the part before the split, then the part after it.
#pragma once

#include "editor/diff/DiffScript.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace editor::diff::uDiffOND
{

class TDiff : public DiffEngine
{
public:
    // No search looks at more edit steps than this in one direction; a sequence longer than it may
    // fail to compare.
    static constexpr int32_t kDiagonalLimit = 0xFFFFFF;

    // Called on entry to every step of the search and every 200 edit steps of a step, on the thread
    // that runs Execute: the caller keeps its window responsive there. It may call Cancel; an Execute
    // it starts returns false and leaves the running one alone. What it throws ends the run.
    std::function<void()> onProgress;

    // The script between the two sequences, compared for equality only; they are read only while
    // Execute runs. False, with nothing changed, while a run is going on; false with an empty list
    // when the run was cancelled. A failed allocation, and any other failure, leaves an empty list
    // and passes to the caller.
    bool Execute(std::span<const int32_t> values1, std::span<const int32_t> values2);
    // The running search stops at its next check.
    void Cancel() noexcept { m_cancelled = true; }
    // Set by Cancel until the next Execute.
    bool Cancelled() const noexcept { return m_cancelled; }

    // The deepest nesting of steps in the last run: at most 1 + log2 of the script's edit distance
    // (Adds + Deletes + 2 x Modifies), rounded up, because each split halves the distance left.
    int32_t Depth() const noexcept { return m_maxDepth; }

private:
    bool Interrupted();
    void InitDiagonals(int32_t m, int32_t len1, int32_t len2);
    void RecursiveDiffInt(int32_t off1, int32_t off2, int32_t len1, int32_t len2);
    template <bool kOddDelta, bool kWide>
    void Search(int32_t off1, int32_t off2, int32_t len1, int32_t len2, int32_t m);
    void Split(int32_t off1, int32_t off2, int32_t len1, int32_t len2, int32_t before1, int32_t before2, int32_t after1,
               int32_t after2);

    bool m_cancelled = false;
    int32_t m_depth = 0;
    int32_t m_maxDepth = 0;
    // The buffers hold 2 x MaxD + 3 values and serve every step. A step places its forward view with
    // diagonal 0 in the middle and its backward view with diagonal len1 - len2 in the middle, so that
    // each covers the m + 1 diagonals on either side of where its search starts however long the two
    // parts are.
    int32_t m_forwardLow = 0;  // lowest diagonal of the forward view
    int32_t m_backwardLow = 0; // and of the backward view
    int32_t m_viewSize = 0;
};

} // namespace editor::diff::uDiffOND
