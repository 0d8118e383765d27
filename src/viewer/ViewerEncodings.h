// The viewer's 34 encodings: their shown names, byte-order marks, stepping over one character in raw
// bytes, and conversion of a byte range to and from UTF-8. Nothing is decoded ahead: the viewer
// control asks for the characters it lays out or paints, so the stepping reads only the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace viewer
{

enum class TViewerEncoding : uint8_t
{
    veAutoDetect,
    veUtf8,
    veUtf8bom,
    veAnsi,
    veOem,
    veCp1250,
    veCp1251,
    veCp1252,
    veCp1253,
    veCp1254,
    veCp1255,
    veCp1256,
    veCp1257,
    veCp1258,
    veCp437,
    veCp850,
    veCp852,
    veCp866,
    veCp874,
    veCp932,
    veCp936,
    veCp949,
    veCp950,
    veIso88591,
    veIso88592,
    veKoi8r,
    veKoi8u,
    veKoi8ru,
    veUcs2le,
    veUcs2be,
    veUtf16le,
    veUtf16be,
    veUtf32le,
    veUtf32be
};

constexpr int kViewerEncodingCount = 34;

// "Auto-detect", "UTF-8", ... as the user sees them and as the converter takes them.
std::string_view ViewerEncodingName(TViewerEncoding encoding) noexcept;
// Appends the 34 names in table order, "Auto-detect" first.
void GetSupportedEncodings(std::vector<std::string>& list);
// Lower case, letters and digits only: "UTF-8BOM", "utf_8 bom" and "Utf8Bom" are one name.
std::string NormalizeViewerEncodingName(std::string_view name);
// The first encoding, from veAutoDetect on, whose name equals `name` when both are normalised.
std::optional<TViewerEncoding> ViewerEncodingFromName(std::string_view name);
// The encoding a guessed name stands for: veUtf8 to veUtf32be only ("ucs2le" reads as UTF-16LE, so the
// UCS-2 entries are only ever chosen), veAnsi for an empty or unknown name.
TViewerEncoding ViewerEncodingFromGuess(std::string_view guessedName);

// Control characters are drawn as the CP437 pictures.
bool IsGlyphEncoding(TViewerEncoding encoding) noexcept;
// The character column of the dumps shows only ASCII.
bool IsMultiByteEncoding(TViewerEncoding encoding) noexcept;
// Positions lie on even offsets.
bool IsEvenEncoding(TViewerEncoding encoding) noexcept;
// The bytes of one code unit: 2 for UCS-2 and UTF-16, 4 for UTF-32, else 1.
int ViewerUnitSize(TViewerEncoding encoding) noexcept;

// The mark skipped in the text modes. The encoding alone decides which mark is looked for; `head`
// holds the first min(size, 4) bytes of data of `size` bytes.
int GetBomLength(TViewerEncoding encoding, const uint8_t* head, int64_t size) noexcept;

struct TViewerChar
{
    uint32_t code = 0; // the byte, unit or code point; 0 for a UTF-8 character of several bytes
    int length = 0;    // bytes; 0 when no whole character fits
};

// The character that starts at `at`, reading at most `available` bytes. A UTF-8 sequence is judged by
// its lead and continuation bytes (a broken one counts as one byte); a UTF-16 surrogate pairs only
// with its proper other half, otherwise it is a character of its own, so both directions agree.
// Throws rtl::Exception "Unsupported viewer encoding" for veAutoDetect.
TViewerChar NextViewerChar(TViewerEncoding encoding, const uint8_t* at, size_t available);
// The character that ends just before `end`; `available` bytes lie before it.
TViewerChar PrevViewerChar(TViewerEncoding encoding, const uint8_t* end, size_t available);

// Invalid UTF-8 shows as "?"; code-page bytes follow the converter; a trailing part of a unit is dropped.
std::string ViewerBytesToUtf8(TViewerEncoding encoding, std::string_view bytes);
// UTF-32 has no encoder here: the result is empty.
std::string ViewerUtf8ToBytes(TViewerEncoding encoding, std::string_view text);

// The picture of a control code: "." for 0, the CP437 glyphs from U+263A for 1 to U+25BC for 31.
std::string_view ControlCharPicture(uint8_t code) noexcept;

} // namespace viewer
