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

// Character counts and positions, in the style the rest of the program expects: positions count
// characters from 1, and a character is one decoded sequence (an invalid byte counts as one).

// Number of characters in `text`.
size_t Utf8Length(std::string_view text) noexcept;

// Byte offset of the character at 1-based position `position`; the text's size when it has fewer.
size_t Utf8CharStart(std::string_view text, size_t position) noexcept;

// Up to `count` characters from 1-based position `start`; a start of 0 counts as 1.
std::string Utf8Copy(std::string_view text, size_t start, size_t count);

// The 1-based character position of the first `needle` in `text` at or after character `start`,
// 0 when there is none (or when the needle is empty).
size_t Utf8Pos(std::string_view needle, std::string_view text, size_t start = 1) noexcept;

// The largest length up to `maxBytes` at which `text` can be cut without splitting a character: a
// cut inside a sequence moves back to its lead byte. Stray continuation bytes count as characters.
size_t Utf8FitBytes(std::string_view text, size_t maxBytes) noexcept;

// Conversions at the system boundary. Invalid sequences and unpaired surrogates become U+FFFD, so a
// conversion never fails.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// The same into `result`, whose storage a loop converting many texts reuses.
void AssignUtf16ToUtf8(std::string& result, std::u16string_view text);
// The same for the system's wide strings (UTF-16 on Windows, UTF-32 elsewhere): what every call of a
// W function takes and gives.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

} // namespace rtl
