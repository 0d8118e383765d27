// Which regular-expression engine serves a text encoding, and how positions in UTF-16 text map to
// byte positions of the buffer. Pure: the engines themselves are in RegExpr.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation
{

enum class RegExprKind : int
{
    SingleByte = 0, // the 8-bit engine, told the code page
    Wide = 1,       // UTF-16LE
    Utf8 = 2,       // PCRE2 on UTF-8
};

// The encodings' own normalized name (lower case, every '-' removed): "UTF-16LE" and "utf16le" are
// one encoding.
std::string NormalizeRegExprEncoding(std::string_view encoding);

// "default" stands for the system's encoding, given already normalised or not.
RegExprKind RegExprKindFor(std::string_view encoding, std::string_view systemEncoding);

// Byte positions are 1-based. A search from a byte inside a character starts at the next whole one,
// so that "find next" from one byte after a match does not find that match again.
constexpr int64_t WideStartCharacter(int64_t bytePosition)
{
    return bytePosition < 1 ? 1 : bytePosition / 2 + 1;
}

constexpr int64_t WideBytePosition(int64_t characterPosition)
{
    return characterPosition < 1 ? 0 : 2 * characterPosition - 1;
}

constexpr int64_t WideByteLength(int64_t characters)
{
    return 2 * characters;
}

} // namespace foundation
