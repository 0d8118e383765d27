#include "editor/diff/DiffOND.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstddef>

namespace editor::diff::uDiffOND
{

namespace
{

constexpr int32_t kForwardUnset = -2147483647;
constexpr int32_t kBackwardUnset = 2147483647;
constexpr int32_t kProgressInterval = 200;

[[noreturn]] void SearchFault()
{
    throw rtl::Exception("oops - error in RecursiveDiffInt()");
}

// The highest diagonal from `k` down, in steps of 2, that does not exceed `limit`.
int32_t LowerTo(int32_t k, int32_t limit) noexcept
{
    return k > limit ? k - (k - limit + 1) / 2 * 2 : k;
}

} // namespace

bool TDiff::Execute(std::span<const int32_t> values1, std::span<const int32_t> values2)
{
    if (m_busy)
        return false;
    const int32_t count1 = CheckedLength(values1.size());
    const int32_t count2 = CheckedLength(values2.size());
    m_cancelled = false;
    m_depth = 0;
    m_maxDepth = 0;
    const RunEnd runEnd = BeginRun(values1, values2);
    try
    {
        const int32_t last1 = count1 - 1;
        int32_t off1 = 0;
        int32_t off2 = 0;
        int32_t len1 = count1;
        int32_t len2 = count2;
        while (len1 > 0 && len2 > 0 && m_values1[len1 - 1] == m_values2[len2 - 1])
        {
            --len1;
            --len2;
        }
        // The script has count1 + adds entries, and there are at most len2 additions.
        m_script.Reserve(static_cast<size_t>(count1) + static_cast<size_t>(len2));
        if (len1 > 0 || len2 > 0)
        {
            while (len1 > 0 && len2 > 0 && m_values1[off1] == m_values2[off2])
            {
                ++off1;
                ++off2;
                --len1;
                --len2;
            }
            const int32_t maxD = std::min(std::max(len1, len2), kDiagonalLimit);
            const size_t bufferSize = 2 * static_cast<size_t>(maxD) + 3;
            m_forwardBuffer = AllocateBuffer(bufferSize);
            m_backwardBuffer = AllocateBuffer(bufferSize);
            RecursiveDiffInt(off1, off2, len1, len2);
            m_forwardBuffer.reset();
            m_backwardBuffer.reset();
        }
        if (m_cancelled)
        {
            m_script.Clear();
            return false;
        }
        m_script.AddChange(last1 + 1, 0, TDiffKind::dkEqual);
        return true;
    }
    catch (...)
    {
        m_script.Clear();
        throw;
    }
}

bool TDiff::Interrupted()
{
    if (m_cancelled)
        return true;
    if (onProgress)
        onProgress();
    return m_cancelled;
}

void TDiff::InitDiagonals(int32_t m, int32_t len1, int32_t len2)
{
    m_viewSize = 2 * m + 3;
    const int32_t delta = len1 - len2;
    m_forwardLow = -(m + 1);
    m_backwardLow = delta - (m + 1);
    std::fill_n(m_forwardBuffer.get(), m_viewSize, kForwardUnset);
    std::fill_n(m_backwardBuffer.get(), m_viewSize, kBackwardUnset);
    m_forwardBuffer[static_cast<size_t>(0 - m_forwardLow)] = -1;
    m_backwardBuffer[static_cast<size_t>(delta - m_backwardLow)] = len1 - 1;
}

void TDiff::RecursiveDiffInt(int32_t off1, int32_t off2, int32_t len1, int32_t len2)
{
    struct Nesting
    {
        TDiff& diff;
        explicit Nesting(TDiff& owner)
            : diff(owner)
        {
            diff.m_maxDepth = std::max(diff.m_maxDepth, ++diff.m_depth);
        }
        ~Nesting() { --diff.m_depth; }
    } nesting(*this);

    if (Interrupted() || AddDirectPart(off1, len1, len2))
        return;

    const int32_t m = std::min(std::max(len1, len2), kDiagonalLimit);
    InitDiagonals(m, len1, len2);
    // Only parts longer than the diagonal limit bring diagonals outside the other search's view into
    // play; only an odd difference of the lengths lets the forward pass meet the backward one.
    const bool odd = ((len1 - len2) & 1) != 0;
    const bool wide = m < std::max(len1, len2);
    if (odd)
        wide ? Search<true, true>(off1, off2, len1, len2, m) : Search<true, false>(off1, off2, len1, len2, m);
    else
        wide ? Search<false, true>(off1, off2, len1, len2, m) : Search<false, false>(off1, off2, len1, len2, m);
}

// Stays whole: the two passes share their views and bounds, and each ends the step where it meets the
// other.
template <bool kOddDelta, bool kWide>
void TDiff::Search(int32_t off1, int32_t off2, int32_t len1, int32_t len2, int32_t m)
{
    const int32_t delta = len1 - len2;
    const int32_t* const a = m_values1 + off1;
    const int32_t* const b = m_values2 + off2;
    // F(k) is the furthest x reached from the start on diagonal k = x - y, x being the last element of
    // the first part consumed; B(k) the smallest x reached from the end, the next element still to
    // consume backwards.
    int32_t* const forward = m_forwardBuffer.get() - m_forwardLow;
    int32_t* const backward = m_backwardBuffer.get();
    const int32_t backwardLow = m_backwardLow;
    auto F = [forward](int32_t k) -> int32_t& { return forward[k]; };
    auto B = [backward, backwardLow](int32_t k) -> int32_t& { return backward[k - backwardLow]; };
    // The other search's value on a diagonal outside its view, which it cannot have reached, is its
    // unset value.
    const auto viewSize = static_cast<uint32_t>(m_viewSize);
    const int32_t forwardLow = m_forwardLow;
    auto backwardAt = [&](int32_t k)
    {
        if constexpr (kWide)
            return static_cast<uint32_t>(k - backwardLow) < viewSize ? B(k) : kBackwardUnset;
        else
            return B(k);
    };
    auto forwardAt = [&](int32_t k)
    {
        if constexpr (kWide)
            return static_cast<uint32_t>(k - forwardLow) < viewSize ? F(k) : kForwardUnset;
        else
            return F(k);
    };

    for (int32_t d = 1; d <= m; ++d)
    {
        if (d % kProgressInterval == 0 && Interrupted())
            return;

        // Going down by 2, the lower neighbour of one diagonal is the upper one of the next.
        const int32_t forwardEnd = std::max(-len2, -d);
        int32_t k = LowerTo(d, len1);
        for (int32_t above = F(k + 1); k >= forwardEnd; k -= 2)
        {
            const int32_t below = F(k - 1);
            int32_t x = below < above ? above : below + 1;
            above = below;
            int32_t y = x - k;
            while (x < len1 - 1 && y < len2 - 1 && a[x + 1] == b[y + 1])
            {
                ++x;
                ++y;
            }
            F(k) = x;
            if (kOddDelta && x >= backwardAt(k))
            {
                // The split takes the snake's end; the part before it ends where the equal run that
                // leads there begins, which may lie before the snake just slid.
                const int32_t end1 = x + 1;
                const int32_t end2 = y + 1;
                int32_t start1 = end1;
                int32_t start2 = end2;
                while (start1 > 0 && start2 > 0 && a[start1 - 1] == b[start2 - 1])
                {
                    --start1;
                    --start2;
                }
                Split(off1, off2, len1, len2, start1, start2, end1, end2);
                return;
            }
        }

        const int32_t backwardEnd = std::max(-len2, delta - d);
        k = LowerTo(delta + d, len1);
        for (int32_t above = B(k + 1); k >= backwardEnd; k -= 2)
        {
            const int32_t below = B(k - 1);
            int32_t x = below < above ? below : above - 1;
            above = below;
            int32_t y = x - k;
            while (x > -1 && y > -1 && a[x] == b[y])
            {
                --x;
                --y;
            }
            B(k) = x;
            if (x <= forwardAt(k))
            {
                const int32_t start1 = x + 1;
                const int32_t start2 = y + 1;
                int32_t end1 = start1;
                int32_t end2 = start2;
                while (end1 < len1 && end2 < len2 && a[end1] == b[end2])
                {
                    ++end1;
                    ++end2;
                }
                Split(off1, off2, len1, len2, start1, start2, end1, end2);
                return;
            }
        }
    }
    SearchFault();
}

void TDiff::Split(int32_t off1, int32_t off2, int32_t len1, int32_t len2, int32_t before1, int32_t before2,
                  int32_t after1, int32_t after2)
{
    // Both parts must be smaller than the whole, or the recursion would not end.
    const bool inside =
        0 <= before1 && before1 <= after1 && after1 <= len1 && 0 <= before2 && before2 <= after2 && after2 <= len2;
    if (!inside || before1 + before2 == len1 + len2 || after1 + after2 == 0)
        SearchFault();
    RecursiveDiffInt(off1, off2, before1, before2);
    RecursiveDiffInt(off1 + after1, off2 + after2, len1 - after1, len2 - after2);
}

} // namespace editor::diff::uDiffOND
