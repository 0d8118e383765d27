#include "editor/diff/DiffONP.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstddef>

namespace editor::diff::uDiffONP
{

namespace
{

constexpr int32_t kForwardUnset = -2147483647;
constexpr int32_t kBackwardUnset = 2147483647;

[[noreturn]] void SearchFault()
{
    throw rtl::Exception("oops - error in the character difference");
}

} // namespace

bool TDiff::Execute(std::span<const int32_t> values1, std::span<const int32_t> values2)
{
    if (m_busy)
        return false;
    const int32_t count1 = CheckedLength(values1.size());
    const int32_t count2 = CheckedLength(values2.size());
    const RunEnd runEnd = BeginRun(values1, values2);
    try
    {
        const int32_t last1 = count1 - 1;
        const size_t total = static_cast<size_t>(count1) + static_cast<size_t>(count2);
        m_script.Reserve(total);
        m_forwardBuffer = AllocateBuffer(total + 3);
        m_backwardBuffer = AllocateBuffer(total + 3);
        m_work.push_back({0, 0, count1, count2});
        while (!m_work.empty())
        {
            const WorkItem item = m_work.back();
            m_work.pop_back();
            Step(item);
        }
        // A pairing can join a deletion and an addition of the same value. The first entry needs no look:
        // the step has trimmed equal heads, so it never pairs two equal values.
        m_script.EqualizeModifies(1);
        const int32_t reached1 = m_script.Cursor().Index1;
        m_script.AddChange(reached1, last1 - reached1, TDiffKind::dkEqual);
        const int32_t distance = ShortestDistance(count1, count2);
        m_forwardBuffer.reset();
        m_backwardBuffer.reset();
        const TDiffCounts& counts = m_script.Counts();
        if (counts.Adds + counts.Deletes + 2 * counts.Modifies > distance)
        {
            m_shortest.SetBufferAllocator(m_allocator);
            m_shortest.Execute(values1, values2);
            TakeScript(m_shortest);
        }
        return true;
    }
    catch (...)
    {
        m_script.Clear();
        throw;
    }
}

void TDiff::EndRun() noexcept
{
    std::vector<WorkItem>().swap(m_work);
    DiffEngine::EndRun();
}

void TDiff::InitDiagonals(int32_t len1, int32_t len2)
{
    const size_t size = static_cast<size_t>(len1) + static_cast<size_t>(len2) + 3;
    std::fill_n(m_forwardBuffer.get(), size, kForwardUnset);
    std::fill_n(m_backwardBuffer.get(), size, kBackwardUnset);
    // The first forward probe on diagonal 0 starts at the origin, the first backward probe on diagonal
    // len2 - len1 at the last elements.
    m_forwardBuffer[static_cast<size_t>(1 + len1 + 1)] = -1;
    m_backwardBuffer[static_cast<size_t>(len2 - len1 + 1 + len1 + 1)] = len2;
}

// The edit distance by the one-way O(NP) search, in the forward buffer: the shorter sequence is the
// first, fp[k] the furthest number of elements of the longer consumed on diagonal k.
int32_t TDiff::ShortestDistance(int32_t count1, int32_t count2)
{
    const bool firstShorter = count1 <= count2;
    const int32_t* const a = firstShorter ? m_values1 : m_values2;
    const int32_t* const b = firstShorter ? m_values2 : m_values1;
    const int32_t m = std::min(count1, count2);
    const int32_t n = std::max(count1, count2);
    const int32_t delta = n - m;
    int32_t* const fp = m_forwardBuffer.get() + m + 1;
    std::fill_n(m_forwardBuffer.get(), static_cast<size_t>(m) + static_cast<size_t>(n) + 3, -1);
    auto snake = [&](int32_t k)
    {
        int32_t y = std::max(fp[k - 1] + 1, fp[k + 1]);
        int32_t x = y - k;
        while (x < m && y < n && a[x] == b[y])
        {
            ++x;
            ++y;
        }
        fp[k] = y;
    };
    int32_t p = -1;
    do
    {
        ++p;
        for (int32_t k = -p; k < delta; ++k)
            snake(k);
        for (int32_t k = delta + p; k > delta; --k)
            snake(k);
        snake(delta);
    } while (fp[delta] != n);
    return delta + 2 * p;
}

// Stays whole: the probes share the step's views and bounds, and the first one that meets the other
// search ends the step.
void TDiff::Step(WorkItem item)
{
    int32_t off1 = item.Offset1;
    int32_t off2 = item.Offset2;
    int32_t len1 = item.Length1;
    int32_t len2 = item.Length2;
    while (len1 > 0 && len2 > 0 && m_values1[off1] == m_values2[off2])
    {
        ++off1;
        ++off2;
        --len1;
        --len2;
    }
    while (len1 > 0 && len2 > 0 && m_values1[off1 + len1 - 1] == m_values2[off2 + len2 - 1])
    {
        --len1;
        --len2;
    }
    if (AddDirectPart(off1, len1, len2))
        return;

    const int32_t delta = len2 - len1;
    InitDiagonals(len1, len2);
    const int32_t* const a = m_values1 + off1;
    const int32_t* const b = m_values2 + off2;
    // F(k) is the furthest y reached from the start on diagonal k = y - x, y being the last element of
    // the second part consumed; B(k) the smallest y reached from the end, the next element still to
    // consume backwards.
    int32_t* const forward = m_forwardBuffer.get() + len1 + 1;
    int32_t* const backward = m_backwardBuffer.get() + len1 + 1;

    // Pushed in this order, the part before the split is taken first, and all that it pushes is taken
    // before the part after it: entries are appended in ascending order of both indices.
    auto split = [&](int32_t x, int32_t y)
    {
        if (x < 0 || x > len1 || y < 0 || y > len2 || (x == 0 && y == 0) || (x == len1 && y == len2))
            SearchFault(); // a part as large as the whole would come back for ever
        m_work.push_back({off1 + x, off2 + y, len1 - x, len2 - y});
        m_work.push_back({off1, off2, x, y});
        return true;
    };
    auto probeForward = [&](int32_t k)
    {
        int32_t y = forward[k + 1] > forward[k - 1] ? forward[k + 1] : forward[k - 1] + 1;
        int32_t x = y - k;
        while (x < len1 - 1 && y < len2 - 1 && a[x + 1] == b[y + 1])
        {
            ++x;
            ++y;
        }
        forward[k] = y;
        return y >= backward[k] && split(x + 1, y + 1);
    };
    auto probeBackward = [&](int32_t k)
    {
        int32_t y = backward[k - 1] < backward[k + 1] ? backward[k - 1] : backward[k + 1] - 1;
        int32_t x = y - k;
        while (x >= 0 && y >= 0 && a[x] == b[y])
        {
            --x;
            --y;
        }
        backward[k] = y;
        return y <= forward[k] && split(x + 1, y + 1);
    };

    // A shortest script needs no more than min(len1, len2) rounds; the probes of a round stay within
    // the views only up to there.
    const int32_t lastRound = std::min(len1, len2);
    for (int32_t p = 0; p <= lastRound; ++p)
    {
        if (delta < 0)
        {
            for (int32_t k = p; k >= delta + 1; --k)
                if (probeForward(k))
                    return;
            for (int32_t k = delta - p; k <= delta - 1; ++k)
                if (probeForward(k))
                    return;
            for (int32_t k = delta - p; k <= -1; ++k)
                if (probeBackward(k))
                    return;
            for (int32_t k = p; k >= 1; --k)
                if (probeBackward(k))
                    return;
        }
        else
        {
            for (int32_t k = -p; k <= delta - 1; ++k)
                if (probeForward(k))
                    return;
            for (int32_t k = delta + p; k >= delta + 1; --k)
                if (probeForward(k))
                    return;
            for (int32_t k = delta + p; k >= 1; --k)
                if (probeBackward(k))
                    return;
            for (int32_t k = -p; k <= -1; ++k)
                if (probeBackward(k))
                    return;
        }
        if (probeForward(delta) || probeBackward(0))
            return;
    }
    SearchFault();
}

} // namespace editor::diff::uDiffONP
