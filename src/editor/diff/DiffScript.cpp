/*
 * Builds an edit script row by row from the changes a difference search reports, and keeps the
 * engine state around it. A run begins with BeginRun, whose guard calls EndRun when it goes out of
 * scope; in between, parts arrive in ascending order, because one cursor walks both sequences and
 * never steps back. The entries copy their values, so they can be read after the run has forgotten
 * the sequences.
 */
#include "editor/diff/DiffScript.h"

#include "platform/rtl/Exceptions.h"

#include <limits>
#include <string>

namespace editor::diff
{

void DiffScript::Clear() noexcept
{
    std::vector<TDiffEntry>().swap(m_entries);
    m_cursor = TDiffEntry{};
    m_counts = TDiffCounts{};
    m_runStart = 0;
    m_values1 = nullptr;
    m_values2 = nullptr;
}

void DiffScript::Start(const int32_t* values1, const int32_t* values2) noexcept
{
    m_values1 = values1;
    m_values2 = values2;
}

void DiffScript::AddChange(int32_t offset1, int32_t count, TDiffKind kind)
{
    // Elements up to offset1 - 1 count as matched without being compared: with the cursor at -1
    // and offset1 3, rows 0, 1 and 2 are appended first. A count of 0 does just this catching up.
    while (m_cursor.Index1 < offset1 - 1)
        AppendEqual();
    for (int32_t i = 0; i < count; ++i)
        AddOne(kind);
}

void DiffScript::AppendEqual()
{
    m_cursor.Kind = TDiffKind::dkEqual;
    ++m_cursor.Index1;
    ++m_cursor.Index2;
    m_cursor.Value1 = m_values1[m_cursor.Index1];
    m_cursor.Value2 = m_values2[m_cursor.Index2];
    m_entries.push_back(m_cursor);
    ++m_counts.Matches;
}

void DiffScript::AddOne(TDiffKind kind)
{
    switch (kind)
    {
    case TDiffKind::dkEqual:
        AppendEqual();
        return;
    case TDiffKind::dkModify: // made only by pairing
        return;
    case TDiffKind::dkAdd:
        if (m_cursor.Kind == TDiffKind::dkDelete)
        {
            // Three deletions at entries 4 to 6, then two additions: entries 4 and 5 become
            // modifications, m_runStart ends at 6 and the cursor's kind stays dkDelete, so a third
            // addition would still pair.
            TDiffEntry& paired = m_entries[m_runStart];
            paired.Kind = TDiffKind::dkModify;
            --m_counts.Deletes;
            ++m_counts.Modifies;
            ++m_cursor.Index2;
            paired.Index2 = m_cursor.Index2;
            paired.Value2 = m_values2[m_cursor.Index2];
            // Nothing is left to pair: without the change of kind the next addition would index
            // m_entries at its end.
            if (++m_runStart == m_entries.size())
                m_cursor.Kind = TDiffKind::dkModify;
            return;
        }
        // A run that is already partly paired keeps its m_runStart; resetting it here would skip
        // the unpaired additions in front.
        if (m_entries.empty() || m_entries.back().Kind != TDiffKind::dkAdd)
            m_runStart = m_entries.size();
        m_cursor.Kind = TDiffKind::dkAdd;
        ++m_cursor.Index2;
        m_cursor.Value1 = 0;
        m_cursor.Value2 = m_values2[m_cursor.Index2];
        m_entries.push_back(m_cursor);
        ++m_counts.Adds;
        return;
    case TDiffKind::dkDelete:
        if (m_cursor.Kind == TDiffKind::dkAdd)
        {
            TDiffEntry& paired = m_entries[m_runStart];
            paired.Kind = TDiffKind::dkModify;
            --m_counts.Adds;
            ++m_counts.Modifies;
            ++m_cursor.Index1;
            paired.Index1 = m_cursor.Index1;
            paired.Value1 = m_values1[m_cursor.Index1];
            if (++m_runStart == m_entries.size())
                m_cursor.Kind = TDiffKind::dkModify;
            return;
        }
        if (m_entries.empty() || m_entries.back().Kind != TDiffKind::dkDelete)
            m_runStart = m_entries.size();
        m_cursor.Kind = TDiffKind::dkDelete;
        ++m_cursor.Index1;
        m_cursor.Value1 = m_values1[m_cursor.Index1];
        m_cursor.Value2 = 0;
        m_entries.push_back(m_cursor);
        ++m_counts.Deletes;
        return;
    }
}

void DiffScript::EqualizeModifies(size_t from) noexcept
{
    for (size_t i = from; i < m_entries.size(); ++i)
    {
        TDiffEntry& entry = m_entries[i];
        // Pairing goes by position and compares nothing, so deleting x, a and adding y, a gives
        // two modifications, the second of them a to a.
        if (entry.Kind == TDiffKind::dkModify && entry.Value1 == entry.Value2)
        {
            entry.Kind = TDiffKind::dkEqual;
            --m_counts.Modifies;
            ++m_counts.Matches;
        }
    }
}

void DiffEngine::Clear() noexcept
{
    if (!m_busy)
        m_script.Clear();
}

DiffEngine::RunEnd DiffEngine::BeginRun(std::span<const int32_t> values1, std::span<const int32_t> values2) noexcept
{
    m_busy = true;
    // The script is cleared directly, since the engine's Clear does nothing while m_busy is set,
    // and before Start, since clearing drops the sequence pointers.
    m_script.Clear();
    m_values1 = values1.data();
    m_values2 = values2.data();
    m_script.Start(m_values1, m_values2);
    return RunEnd{*this};
}

void DiffEngine::EndRun() noexcept
{
    m_forwardBuffer.reset();
    m_backwardBuffer.reset();
    m_values1 = nullptr;
    m_values2 = nullptr;
    m_busy = false;
}

bool DiffEngine::AddDirectPart(int32_t off1, int32_t len1, int32_t len2)
{
    if (len1 == 0)
        m_script.AddChange(off1, len2, TDiffKind::dkAdd);
    else if (len2 == 0)
        m_script.AddChange(off1, len1, TDiffKind::dkDelete);
    else if (len1 == 1 && len2 == 1)
    {
        // The addition pairs with the deletion into one modification.
        m_script.AddChange(off1, 1, TDiffKind::dkDelete);
        // The deletion left the cursor on off1, so this call adds no equal row in between that
        // would break the pairing.
        m_script.AddChange(off1, 1, TDiffKind::dkAdd);
    }
    else
        return false;
    return true;
}

TDiffEntry DiffEngine::Entries(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw rtl::EListError("List index (" + std::to_string(index) + ") out of bounds");
    return m_script.Entries()[static_cast<size_t>(index)];
}

std::unique_ptr<int32_t[]> DiffEngine::AllocateBuffer(size_t count) const
{
    if (m_allocator)
        return m_allocator(count);
    return std::make_unique_for_overwrite<int32_t[]>(count);
}

int32_t DiffEngine::CheckedLength(size_t length)
{
    // Sums of a few lengths, diagonals and offsets then stay within 32 bits.
    constexpr size_t kMaxLength = std::numeric_limits<int32_t>::max() / 4;
    // The limit is 536870911; four such lengths add up to 2147483644, just under the 32-bit
    // maximum of 2147483647.
    if (length > kMaxLength)
        throw rtl::Exception("Sequence too long to compare: " + std::to_string(length) + " elements");
    return static_cast<int32_t>(length);
}

} // namespace editor::diff
