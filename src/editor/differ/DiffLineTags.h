// The difference tag every line of a differ pane carries in its per-line object slot: the line's kind
// in the low byte, its number in its file above it. Fake lines (empty lines put in to align the two
// panes) carry the kind minus 256, so every bit above the kind is set. The operations work on any line
// list with the editor's names (Count, Get, Objects, SetObject, Insert, Delete), so that they run
// natively over a plain list as over a pane.
#pragma once

#include "editor/diff/DiffTypes.h"

#include <cstdint>
#include <string>

namespace editor::differ
{

using editor::diff::TDiffKind;

static_assert(sizeof(std::intptr_t) == 8, "a line tag holds a 56-bit line number");

// The number field of a fake tag: all 56 bits set.
constexpr std::uint64_t kFakeLineNumber = 0xFFFFFFFFFFFFFFull;
constexpr std::uint64_t kFirstFakeTag = 0xFFFFFFFFFFFFFF00ull;

constexpr std::intptr_t MakeLineTag(TDiffKind kind, std::uint64_t number) noexcept
{
    return static_cast<std::intptr_t>(static_cast<std::uint64_t>(kind) + (number << 8));
}
constexpr std::intptr_t FakeLineTag(TDiffKind kind) noexcept
{
    return static_cast<std::intptr_t>(static_cast<std::int64_t>(kind) - 256);
}
constexpr bool IsFakeLineTag(std::intptr_t tag) noexcept
{
    return static_cast<std::uint64_t>(tag) >= kFirstFakeTag;
}
constexpr TDiffKind LineTagKind(std::intptr_t tag) noexcept
{
    return static_cast<TDiffKind>(static_cast<std::uint64_t>(tag) & 0xFF);
}
constexpr std::uint64_t LineTagNumber(std::intptr_t tag) noexcept
{
    return static_cast<std::uint64_t>(tag) >> 8;
}

template <class Lines> TDiffKind LineKind(const Lines& lines, int index)
{
    return LineTagKind(lines.Objects(index));
}

template <class Lines> std::uint64_t LineNumber(const Lines& lines, int index)
{
    return LineTagNumber(lines.Objects(index));
}

template <class Lines> void SetLineKindAndNumber(Lines& lines, int index, TDiffKind kind, std::uint64_t number)
{
    lines.SetObject(index, MakeLineTag(kind, number));
}

template <class Lines> void SetLineKind(Lines& lines, int index, TDiffKind kind)
{
    SetLineKindAndNumber(lines, index, kind, LineNumber(lines, index));
}

template <class Lines> void SetLineNumber(Lines& lines, int index, std::uint64_t number)
{
    SetLineKindAndNumber(lines, index, LineKind(lines, index), number);
}

// An empty line before line `index` (at the end when it is the count).
template <class Lines> void InsertFakeLine(Lines& lines, int index, TDiffKind kind)
{
    lines.Insert(index, {});
    lines.SetObject(index, FakeLineTag(kind));
}

// A fake line the user typed into is a line of the file now, and stays.
template <class Lines> void RemoveFakeLines(Lines& lines)
{
    for (int index = lines.Count() - 1; index >= 0; --index)
    {
        if (IsFakeLineTag(lines.Objects(index)) && lines.Get(index).empty())
            lines.Delete(index);
    }
}

template <class Lines> void RenumberLines(Lines& lines)
{
    std::uint64_t number = 0;
    const int count = lines.Count();
    for (int index = 0; index < count; ++index)
    {
        if (!IsFakeLineTag(lines.Objects(index)))
            SetLineNumber(lines, index, ++number);
    }
}

// The first and the last line of the run of lines of the kind of line `line`.
template <class Lines> int DiffBegin(const Lines& lines, int line)
{
    const TDiffKind kind = LineKind(lines, line);
    while (line > 0 && LineKind(lines, line - 1) == kind)
        --line;
    return line;
}

template <class Lines> int DiffEnd(const Lines& lines, int line)
{
    const TDiffKind kind = LineKind(lines, line);
    const int last = lines.Count() - 1;
    while (line < last && LineKind(lines, line + 1) == kind)
        ++line;
    return line;
}

// A real line's number right-aligned in `digits` places (never cut), or for a fake line and a line
// typed since the last renumbering a mark in the last place: "+" opposite an added line, "-" opposite
// a deleted one, "." otherwise.
std::string FormatLineNumber(std::uint64_t number, TDiffKind kind, int digits, bool leadingZeros);

} // namespace editor::differ
