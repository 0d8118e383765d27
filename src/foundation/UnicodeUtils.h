// Byte-level routines for text that is not held as UTF-8 strings: stepping over UTF-8 characters in
// raw buffers (the viewer moves through mapped files with them, so invalid bytes are tolerated),
// UTF-16 and UCS-4 byte streams of either byte order to and from UTF-8, and cleaning invalid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

// Length of the character that starts at `position` (at most `available` bytes are read), judged
// by its lead byte and continuation bytes only; `invalid` is the number of bytes that form a broken
// sequence there (then the length is 1), 0 for a character. Five- to seven-byte forms are stepped
// over like the others. A null position or nothing available gives 0.
size_t Utf8SequenceLength(const char* position, size_t available, size_t& invalid) noexcept;

// The same for the character that ends just before `position`; `available` counts the bytes before it.
size_t PrevUtf8SequenceLength(const char* position, size_t available, size_t& invalid) noexcept;

// The first position at or after `position` where a valid character starts; null when none does.
const char* NextValidUtf8Char(const char* position, size_t available) noexcept;

// Going backwards, the nearest position at or before `position` that directly follows a valid
// character; null when there is none among the `available` bytes before it.
const char* PrevValidUtf8Char(const char* position, size_t available) noexcept;

// The code point of a surrogate pair, the unit itself when it is not a surrogate, U+FFFD for a high
// surrogate without its low half and for a lone low surrogate.
char32_t Utf16PairToCodePoint(char16_t first, char16_t second) noexcept;

// UTF-8 from UTF-16 bytes. Every unit that is not part of a proper pair becomes U+FFFD and the unit
// after it is decoded on its own; a single trailing byte is ignored.
std::string DecodeUtf16LEBytes(std::string_view bytes);
std::string DecodeUtf16BEBytes(std::string_view bytes);

// UTF-8 from 32-bit code units; a trailing partial unit is ignored, a value above U+10FFFF is
// dropped and a surrogate value becomes U+FFFD.
std::string DecodeUcs4LEBytes(std::string_view bytes);
std::string DecodeUcs4BEBytes(std::string_view bytes);

// UTF-16 bytes, without a byte-order mark; every invalid UTF-8 sequence (overlong forms, encoded
// surrogates and values above U+10FFFF included) becomes '?'.
std::string EncodeUtf16LEBytes(std::string_view text);
std::string EncodeUtf16BEBytes(std::string_view text);

// One code point a character; a byte that starts no well-formed sequence gives its own value, and a
// well-formed sequence that decodes to an overlong form, a surrogate or a value above U+10FFFF gives 0.
std::vector<uint32_t> Utf8ToUcs4Array(std::string_view text);

// Every broken sequence that Utf8SequenceLength reports becomes one '?'.
std::string ReplaceInvalidUtf8(std::string_view text);

// Every byte that does not begin a valid UTF-8 character becomes 0x1A; the length never changes.
void MarkInvalidUtf8Bytes(std::string& text) noexcept;

void SwapUtf16ByteOrder(std::string& text) noexcept;

} // namespace foundation
