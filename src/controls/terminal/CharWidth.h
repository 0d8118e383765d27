// How many cells of the terminal a character takes: 0 for marks that combine with the one before and
// for the invisible formatting characters, 2 for East Asian wide and full-width ones, -1 for controls.
#pragma once

#include "controls/terminal/TermCharacter.h"

namespace controls
{

int UnicodeCharWidth(char32_t codePoint) noexcept;

// Width of the first character of `ch`; an invalid sequence counts as U+FFFD and an empty one as U+0000.
int UTF8CharWidth(const TUTF8Char& ch) noexcept;

// The generated tables, for the tests that check their order.
struct CodePointInterval
{
    char32_t first;
    char32_t last;
};
struct CodePointTable
{
    const CodePointInterval* intervals;
    size_t count;
};
CodePointTable ZeroWidthTable() noexcept;
CodePointTable DoubleWidthTable() noexcept;

} // namespace controls
