// Plain-text search in raw byte buffers (memory-mapped files, file contents): byte-exact or
// ASCII-folded, through a code-page case table, Boyer-Moore, and case-insensitive UTF-8 and UTF-16
// search through small windows so that a file of any size needs only bounded memory.
//
// Results are offsets from the buffer start, -1 when there is no match.
#pragma once

#include "foundation/CodePageConverter.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation
{

using CaseTable = std::array<uint8_t, 256>;

enum class SearchDirection
{
    Forward,
    Backward,
};

// Forwards the match starts at or after `start`; backwards at or before it (a start beyond the
// end means the last place a match fits). Without caseSensitive only 'a'..'z' are folded.
int64_t FindInBuffer(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern, bool caseSensitive,
                     SearchDirection direction);
// The same, with the text and pattern bytes compared through the table when not caseSensitive.
int64_t FindInBufferWithTable(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                              bool caseSensitive, SearchDirection direction, const CaseTable& table);

// The identity with caseSensitive; otherwise each byte maps to the first byte of its upper-case form
// in the code page, or to itself where the round trip gives nothing.
void BuildCaseFoldTable(CaseTable& table, const CodePageConverter& codePage, bool caseSensitive);

// Offset of the first match, both sides mapped through the table; -1 also for an empty pattern.
int64_t BoyerMooreFind(const uint8_t* buffer, int64_t length, std::string_view pattern, const CaseTable& table);

// The same answer as BoyerMooreFind, found by scanning for the pattern's rarest byte where one stands
// for at most two bytes of the text (a letter and its capital): far faster on long texts.
int64_t FindThroughCaseTable(const uint8_t* buffer, int64_t length, std::string_view pattern, const CaseTable& table);

// Case-insensitive search of a UTF-8 pattern in UTF-8 text. Forwards the match starts at or after
// `start`; backwards it ends at or before `start`. Bytes that begin no valid character count as
// SUB (0x1A), in the text and in the pattern.
int64_t FindInMultiByteText(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                            SearchDirection direction);
// The same answer the long way, every window lowered whole: the yardstick of the shortcut that
// FindInMultiByteText takes for patterns that lower-case to plain ASCII.
int64_t FindInMultiByteTextWindowed(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                                    SearchDirection direction);

enum class ByteOrder
{
    LittleEndian,
    BigEndian,
};

// Case-insensitive search in UTF-16 text; the pattern is UTF-16 in the text's byte order. Matches start
// on even offsets; the positions are as for FindInMultiByteText.
int64_t FindInUtf16Text(const uint8_t* buffer, int64_t length, int64_t start, std::string_view pattern,
                        SearchDirection direction, ByteOrder order);

} // namespace foundation
