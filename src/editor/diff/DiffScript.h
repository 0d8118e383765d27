// What the line and the character engine share: the edit script they append to in ascending order of
// both indices, with the cursor that pairs a gap's deletions and additions into modifications, and the
// read side that the differ and the in-line highlighter use.
#pragma once

#include "editor/diff/DiffTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace editor::diff
{

class DiffScript
{
public:
    // Frees the entries, puts the cursor before both sequences and zeroes the counters.
    void Clear() noexcept;
    // The sequences the entries take their values from; read only until the next Clear.
    void Start(const int32_t* values1, const int32_t* values2) noexcept;
    void Reserve(size_t count) { m_entries.reserve(count); }

    // Appends the equal rows up to first-sequence element offset1 - 1, then `count` rows of `kind`
    // (dkEqual, dkAdd or dkDelete).
    // An addition that follows deletions of the same gap turns the first unpaired of them into a
    // modification (and the other way round), so a gap of p deletions and q additions gives
    // min(p, q) modifications followed by the surplus.
    void AddChange(int32_t offset1, int32_t count, TDiffKind kind);
    // A modification of a value into the same value becomes an equal row, from entry `from` on.
    void EqualizeModifies(size_t from) noexcept;

    const std::vector<TDiffEntry>& Entries() const noexcept { return m_entries; }
    const TDiffCounts& Counts() const noexcept { return m_counts; }
    const TDiffEntry& Cursor() const noexcept { return m_cursor; }

private:
    void AppendEqual();
    void AddOne(TDiffKind kind);

    std::vector<TDiffEntry> m_entries;
    TDiffEntry m_cursor;
    TDiffCounts m_counts;
    // The first entry of the trailing run of additions or deletions that is not paired yet: pairing
    // takes it without walking back over the run, which would make a long gap quadratic.
    size_t m_runStart = 0;
    const int32_t* m_values1 = nullptr;
    const int32_t* m_values2 = nullptr;
};

// The read side and the buffers of an engine.
class DiffEngine
{
public:
    DiffEngine() = default;
    DiffEngine(const DiffEngine&) = delete;
    DiffEngine& operator=(const DiffEngine&) = delete;
    virtual ~DiffEngine() = default;

    // Ignored while Execute runs (from a handler it calls): the run would go on over a freed list.
    void Clear() noexcept;
    int32_t Count() const noexcept { return static_cast<int32_t>(m_script.Entries().size()); }
    // A copy of entry `index` (0-based); raises EListError outside the list.
    TDiffEntry Entries(int32_t index) const;
    std::span<const TDiffEntry> AllEntries() const noexcept { return m_script.Entries(); }
    const TDiffCounts& Counts() const noexcept { return m_script.Counts(); }

    // How the diagonal buffers are allocated; a test replaces it to make the allocation fail. The
    // buffers need no initial values.
    using BufferAllocator = std::function<std::unique_ptr<int32_t[]>(size_t count)>;
    void SetBufferAllocator(BufferAllocator allocator) { m_allocator = std::move(allocator); }

protected:
    // Starts a run over the two sequences (the script cleared); the returned guard ends it on every way
    // out: the buffers freed, the sequences forgotten, the engine idle again.
    struct RunEnd
    {
        DiffEngine& engine;
        ~RunEnd() { engine.EndRun(); }
    };
    [[nodiscard]] RunEnd BeginRun(std::span<const int32_t> values1, std::span<const int32_t> values2) noexcept;
    virtual void EndRun() noexcept;
    // A part that needs no search: no first elements, no second elements, or one against one (which
    // differ). Appends its rows and returns true, or returns false.
    bool AddDirectPart(int32_t off1, int32_t len1, int32_t len2);

    std::unique_ptr<int32_t[]> AllocateBuffer(size_t count) const;
    // Takes the script of another engine's last run.
    void TakeScript(DiffEngine& other) noexcept { m_script = std::move(other.m_script); }
    // The sequence lengths that the signed 32-bit indices and diagonals can address.
    static int32_t CheckedLength(size_t length);

    DiffScript m_script;
    bool m_busy = false;
    BufferAllocator m_allocator;
    const int32_t* m_values1 = nullptr;
    const int32_t* m_values2 = nullptr;
    // The forward and the backward search's diagonals, allocated once per run.
    std::unique_ptr<int32_t[]> m_forwardBuffer;
    std::unique_ptr<int32_t[]> m_backwardBuffer;
};

} // namespace editor::diff
