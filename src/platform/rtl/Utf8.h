// UTF-8 helpers that the rest of the program takes for granted: code-point length, decoding and
// validity. Strings are UTF-8 throughout, so these sit below everything else and need no OS call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl
{

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length in bytes of the character whose lead byte is `lead`, judged by the lead byte alone
// (1 for ASCII, continuation bytes and invalid leads, so that a scan always moves forward).
size_t Utf8CodePointLength(unsigned char lead) noexcept;

struct DecodedCodePoint
{
    char32_t codePoint; // kReplacementCharacter when the sequence is invalid
    size_t length;      // bytes consumed, at least 1 while input remains
    bool valid;
};

// Decodes the character at the start of `text`. Overlong forms, encoded surrogates, values above
// U+10FFFF and truncated sequences are invalid; an invalid sequence consumes its maximal valid prefix,
// at least one byte, as Unicode's "substitution of maximal subparts" recommends.
DecodedCodePoint DecodeUtf8(std::string_view text) noexcept;

bool IsValidUtf8(std::string_view text) noexcept;

// Appends the UTF-8 form of `codePoint`; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace rtl
