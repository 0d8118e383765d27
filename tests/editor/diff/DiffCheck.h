// What every script of both difference engines must be, checked against the two inputs and a
// quadratic longest-common-subsequence table; shared by the tests and the fuzz target.
#pragma once

#include "editor/diff/DiffTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace difftest
{

inline int32_t LcsLength(std::span<const int32_t> a, std::span<const int32_t> b)
{
    std::vector<int32_t> row(b.size() + 1, 0);
    for (const int32_t value : a)
    {
        int32_t diagonal = 0; // the row above, one column to the left
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const int32_t above = row[j];
            row[j] = value == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Empty when the rows take every element of the first sequence once and in order as equal, deleted
// or modified, and every element of the second once as equal, added or modified, with the indices and
// values of the inputs; when the counters are those of the rows; when a gap between equal rows pairs
// its first min(p, q) deletions and additions and leaves a surplus of one kind after them; and when the
// script is a shortest one (as many matches as a longest common subsequence). Otherwise what is wrong.
inline std::string CheckScript(std::span<const int32_t> values1, std::span<const int32_t> values2,
                               std::span<const editor::diff::TDiffEntry> entries,
                               const editor::diff::TDiffCounts& counts)
{
    using editor::diff::TDiffKind;
    const auto size1 = static_cast<int32_t>(values1.size());
    const auto size2 = static_cast<int32_t>(values2.size());
    int32_t next1 = 0;
    int32_t next2 = 0;
    editor::diff::TDiffCounts seen;
    TDiffKind surplus = TDiffKind::dkEqual; // the unpaired kind seen in the current gap
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const editor::diff::TDiffEntry& e = entries[i];
        const std::string row = "row " + std::to_string(i) + ": ";
        const bool takes1 = e.Kind != TDiffKind::dkAdd;
        const bool takes2 = e.Kind != TDiffKind::dkDelete;
        if (takes1 && (e.Index1 != next1 || next1 >= size1 || e.Value1 != values1[static_cast<size_t>(next1)]))
            return row + "not the next element of the first sequence";
        if (takes2 && (e.Index2 != next2 || next2 >= size2 || e.Value2 != values2[static_cast<size_t>(next2)]))
            return row + "not the next element of the second sequence";
        if (!takes1 && (e.Value1 != 0 || e.Index1 < -1 || e.Index1 >= next1))
            return row + "an addition with a first-sequence value or an index ahead of the script";
        if (!takes2 && (e.Value2 != 0 || e.Index2 < -1 || e.Index2 >= next2))
            return row + "a deletion with a second-sequence value or an index ahead of the script";
        switch (e.Kind)
        {
        case TDiffKind::dkEqual:
            if (e.Value1 != e.Value2)
                return row + "equal row of different values";
            ++seen.Matches;
            surplus = TDiffKind::dkEqual;
            break;
        case TDiffKind::dkModify:
            if (surplus != TDiffKind::dkEqual)
                return row + "a modification after the unpaired rows of its gap";
            ++seen.Modifies;
            break;
        case TDiffKind::dkAdd:
        case TDiffKind::dkDelete:
            if (surplus != TDiffKind::dkEqual && surplus != e.Kind)
                return row + "a gap that leaves both deletions and additions unpaired";
            surplus = e.Kind;
            ++(e.Kind == TDiffKind::dkAdd ? seen.Adds : seen.Deletes);
            break;
        default:
            return row + "unknown kind";
        }
        next1 += takes1;
        next2 += takes2;
    }
    if (next1 != size1 || next2 != size2)
        return "the rows end before the sequences";
    if (!(seen == counts))
        return "the counters differ from the rows";
    if (counts.Matches != LcsLength(values1, values2))
        return "not a shortest script: " + std::to_string(counts.Matches) + " matches, the longest common " +
               "subsequence has " + std::to_string(LcsLength(values1, values2));
    return {};
}

// Letters stand for line hashes and code points in the tables.
inline std::vector<int32_t> Letters(std::string_view text)
{
    return {text.begin(), text.end()};
}

inline editor::diff::TDiffEntry Row(editor::diff::TDiffKind kind, int32_t index1, int32_t index2, char value1,
                                    char value2)
{
    return {kind, index1, index2, value1, value2};
}

// The kinds of an engine's rows: E equal, A add, D delete, M modify.
template <class Engine> std::string Kinds(const Engine& engine)
{
    std::string kinds;
    for (const editor::diff::TDiffEntry& e : engine.AllEntries())
        kinds += "EADM"[static_cast<int>(e.Kind)];
    return kinds;
}

constexpr editor::diff::TDiffKind E = editor::diff::TDiffKind::dkEqual;
constexpr editor::diff::TDiffKind A = editor::diff::TDiffKind::dkAdd;
constexpr editor::diff::TDiffKind D = editor::diff::TDiffKind::dkDelete;
constexpr editor::diff::TDiffKind M = editor::diff::TDiffKind::dkModify;

// The edit distance of a script: what the line engine's depth bound is stated in.
inline int32_t EditDistance(const editor::diff::TDiffCounts& counts)
{
    return counts.Adds + counts.Deletes + 2 * counts.Modifies;
}

// The line engine's bound on its nesting: 1 + log2 of the distance, rounded up (0 for no distance).
inline int32_t DepthBound(int32_t distance)
{
    if (distance == 0)
        return 0;
    int32_t bound = 1;
    for (int32_t reach = 1; reach < distance; reach *= 2)
        ++bound;
    return bound;
}

} // namespace difftest
