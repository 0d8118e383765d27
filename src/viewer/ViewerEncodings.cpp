/*
 * Maps viewer encodings to and from their names, steps through raw bytes one character at a time
 * in either direction, and converts whole runs to and from UTF-8. The enum value doubles as the
 * index into the name table, and several tests rely on neighbouring enum values, so the order of
 * both matters. Stepping works on raw units and reports a code and a byte length, while the
 * conversions are handed to the foundation helpers. Auto-detect has a name but no byte format, so
 * stepping or converting with it throws; it has to be resolved to a real encoding first.
 */
#include "viewer/ViewerEncodings.h"

#include "foundation/ConvEncoding.h"
#include "foundation/EncodingConversion.h"
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/Exceptions.h"

#include <array>
#include <cctype>

namespace viewer
{
namespace
{

using enum TViewerEncoding;

// Entries must stay in enum order: lookups cast the enum to an index and a found index back to the
// enum. An entry inserted in one place only would shift every name after it.
constexpr std::array<std::string_view, kViewerEncodingCount> kNames{
    "Auto-detect", "UTF-8",   "UTF-8BOM", "ANSI",     "OEM",      "CP1250",     "CP1251",     "CP1252", "CP1253",
    "CP1254",      "CP1255",  "CP1256",   "CP1257",   "CP1258",   "CP437",      "CP850",      "CP852",  "CP866",
    "CP874",       "CP932",   "CP936",    "CP949",    "CP950",    "ISO-8859-1", "ISO-8859-2", "KOI8-R", "KOI8-U",
    "KOI8-RU",     "UCS-2LE", "UCS-2BE",  "UTF-16LE", "UTF-16BE", "UTF-32LE",   "UTF-32BE"};

// Both ends are included, and the result depends on the enum's declaration order. A new encoding
// placed inside a tested range joins that group.
bool InRange(TViewerEncoding encoding, TViewerEncoding first, TViewerEncoding last) noexcept
{
    return encoding >= first && encoding <= last;
}

bool IsBigEndian(TViewerEncoding encoding) noexcept
{
    return encoding == veUcs2be || encoding == veUtf16be || encoding == veUtf32be;
}

uint32_t Unit16(const uint8_t* at, bool bigEndian) noexcept
{
    return bigEndian ? (uint32_t{at[0]} << 8 | at[1]) : (uint32_t{at[1]} << 8 | at[0]);
}

uint32_t Unit32(const uint8_t* at, bool bigEndian) noexcept
{
    // Each byte that is shifted is widened to unsigned first; a plain uint8_t would promote to
    // int, and shifting 0xFF by 24 would run into the sign bit.
    return bigEndian ? (uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3])
                     : (uint32_t{at[3]} << 24 | uint32_t{at[2]} << 16 | uint32_t{at[1]} << 8 | at[0]);
}

bool IsHighSurrogate(uint32_t unit) noexcept
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t unit) noexcept
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

uint32_t PairCode(uint32_t high, uint32_t low) noexcept
{
    // Each surrogate carries ten bits above the 0x10000 base. 0xD83D and 0xDE00 give 0x10000 +
    // 0x3D * 0x400 + 0x200 = 0x1F600. Callers check both halves first, as the subtractions are
    // unsigned and would wrap.
    return 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00);
}

// Being noreturn lets the auto-detect cases below stand without a break: control can't fall into
// the UTF-8 case.
[[noreturn]] void ThrowUnsupported()
{
    throw rtl::Exception("Unsupported viewer encoding");
}

// The converter's name of a code-page entry: "CP1251" is "cp1251", "ISO-8859-1" is "iso88591".
std::string ConverterName(TViewerEncoding encoding)
{
    return foundation::NormalizeEncodingName(ViewerEncodingName(encoding));
}

} // namespace

std::string_view ViewerEncodingName(TViewerEncoding encoding) noexcept
{
    // A value outside the table gives an empty view instead of reading past its end.
    const auto index = static_cast<size_t>(encoding);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

void GetSupportedEncodings(std::vector<std::string>& list)
{
    // Appends in enum order, auto-detect first, and keeps whatever the list already holds.
    list.insert(list.end(), kNames.begin(), kNames.end());
}

std::string NormalizeViewerEncodingName(std::string_view name)
{
    std::string result;
    result.reserve(name.size());
    for (const char c : name)
    {
        // The cast to unsigned char is required: passing a negative char to isalnum or tolower is
        // undefined. Dropping punctuation makes "UTF-8", "utf8" and "Utf_8" compare equal.
        if (std::isalnum(static_cast<unsigned char>(c)))
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Compares normalised forms on both sides, so case and punctuation don't matter. Auto-detect can
// be found here too; an empty or unknown name gives nullopt.
std::optional<TViewerEncoding> ViewerEncodingFromName(std::string_view name)
{
    const std::string wanted = NormalizeViewerEncodingName(name);
    for (size_t index = 0; index < kNames.size(); ++index)
    {
        if (NormalizeViewerEncodingName(kNames[index]) == wanted)
            return static_cast<TViewerEncoding>(index);
    }
    return std::nullopt;
}

// Unlike ViewerEncodingFromName this always yields a usable encoding: an empty or unknown guess
// becomes veAnsi.
TViewerEncoding ViewerEncodingFromGuess(std::string_view guessedName)
{
    std::string name = NormalizeViewerEncodingName(guessedName);
    if (name.empty())
        return veAnsi;
    // A guess of UCS-2 is widened to UTF-16, which reads the same units but also joins surrogate
    // pairs into one character.
    if (name == "ucs2le")
        name = "utf16le";
    else if (name == "ucs2be")
        name = "utf16be";
    // Starts at veUtf8 to pass over auto-detect, which the stepping and conversion functions
    // reject.
    for (auto index = static_cast<size_t>(veUtf8); index < kNames.size(); ++index)
    {
        if (NormalizeViewerEncodingName(kNames[index]) == name)
            return static_cast<TViewerEncoding>(index);
    }
    return veAnsi;
}

bool IsGlyphEncoding(TViewerEncoding encoding) noexcept
{
    return encoding == veCp437 || encoding == veCp850 || encoding == veCp852 || encoding == veCp866;
}

bool IsMultiByteEncoding(TViewerEncoding encoding) noexcept
{
    return encoding == veUtf8 || encoding == veUtf8bom || InRange(encoding, veCp932, veCp950) ||
           InRange(encoding, veUcs2le, veUtf32be);
}

bool IsEvenEncoding(TViewerEncoding encoding) noexcept
{
    // Covers the four two-byte encodings, UCS-2 and UTF-16 in both byte orders; ViewerUnitSize
    // builds on it.
    return InRange(encoding, veUcs2le, veUtf16be);
}

int ViewerUnitSize(TViewerEncoding encoding) noexcept
{
    if (IsEvenEncoding(encoding))
        return 2;
    if (encoding == veUtf32le || encoding == veUtf32be)
        return 4;
    return 1;
}

// Tests only the mark of the given encoding and doesn't detect one. The bytes FF FE 00 00 count as
// 2 for UTF-16LE but 4 for UTF-32LE, because the longer mark begins with the shorter one.
int GetBomLength(TViewerEncoding encoding, const uint8_t* head, int64_t size) noexcept
{
    auto starts = [&](std::initializer_list<uint8_t> mark)
    {
        // The size is checked before any byte of head is read, so a file shorter than the mark
        // gives 0.
        if (size < static_cast<int64_t>(mark.size()))
            return false;
        size_t index = 0;
        for (const uint8_t byte : mark)
        {
            if (head[index++] != byte)
                return false;
        }
        return true;
    };
    switch (encoding)
    {
    case veUtf8:
    case veUtf8bom:
        return starts({0xEF, 0xBB, 0xBF}) ? 3 : 0;
    case veUcs2le:
    case veUtf16le:
        return starts({0xFF, 0xFE}) ? 2 : 0;
    case veUcs2be:
    case veUtf16be:
        return starts({0xFE, 0xFF}) ? 2 : 0;
    case veUtf32le:
        return starts({0xFF, 0xFE, 0x00, 0x00}) ? 4 : 0;
    case veUtf32be:
        return starts({0x00, 0x00, 0xFE, 0xFF}) ? 4 : 0;
    default:
        return 0;
    }
}

// Decodes the character starting at `at` without reading beyond `available` bytes. An empty result
// means there was nothing left or, in the two-byte and four-byte encodings, less than one whole
// unit, so a caller's loop must stop there or it won't advance.
TViewerChar NextViewerChar(TViewerEncoding encoding, const uint8_t* at, size_t available)
{
    if (encoding == veAutoDetect)
        ThrowUnsupported();
    if (available == 0)
        return {};
    const bool bigEndian = IsBigEndian(encoding);
    switch (encoding)
    {
    case veUtf8:
    case veUtf8bom:
    {
        size_t invalid = 0;
        const size_t length = foundation::Utf8SequenceLength(reinterpret_cast<const char*>(at), available, invalid);
        // Only a one-byte sequence reports its value; longer ones report code 0 with their length.
        // "A" gives 0x41 and 1, while a two-byte "é" gives 0 and 2.
        return {length == 1 ? at[0] : 0u, static_cast<int>(length)};
    }
    case veUcs2le:
    case veUcs2be:
        return available < 2 ? TViewerChar{} : TViewerChar{Unit16(at, bigEndian), 2};
    case veUtf16le:
    case veUtf16be:
    {
        if (available < 2)
            return {};
        const uint32_t first = Unit16(at, bigEndian);
        // A high surrogate is joined only when a low one follows within the available bytes.
        // Otherwise it is returned alone as a two-byte character, so stepping still moves on.
        if (IsHighSurrogate(first) && available >= 4)
        {
            const uint32_t second = Unit16(at + 2, bigEndian);
            if (IsLowSurrogate(second))
                return {PairCode(first, second), 4};
        }
        return {first, 2};
    }
    case veUtf32le:
    case veUtf32be:
        return available < 4 ? TViewerChar{} : TViewerChar{Unit32(at, bigEndian), 4};
    default:
        return {at[0], 1};
    }
}

// Mirror of NextViewerChar: `end` points just past the character and `available` counts the bytes
// before it, so everything is read at negative offsets.
TViewerChar PrevViewerChar(TViewerEncoding encoding, const uint8_t* end, size_t available)
{
    if (encoding == veAutoDetect)
        ThrowUnsupported();
    if (available == 0)
        return {};
    const bool bigEndian = IsBigEndian(encoding);
    switch (encoding)
    {
    case veUtf8:
    case veUtf8bom:
    {
        size_t invalid = 0;
        const size_t length =
            foundation::PrevUtf8SequenceLength(reinterpret_cast<const char*>(end), available, invalid);
        return {length == 1 ? end[-1] : 0u, static_cast<int>(length)};
    }
    case veUcs2le:
    case veUcs2be:
        return available < 2 ? TViewerChar{} : TViewerChar{Unit16(end - 2, bigEndian), 2};
    case veUtf16le:
    case veUtf16be:
    {
        if (available < 2)
            return {};
        const uint32_t last = Unit16(end - 2, bigEndian);
        // Going backwards the low half is met first, and the high half must lie in the two bytes
        // before it. For the UTF-16LE bytes 3D D8 00 DE the last unit is 0xDE00, the one before is
        // 0xD83D, and the result is 0x1F600 with length 4.
        if (IsLowSurrogate(last) && available >= 4)
        {
            const uint32_t first = Unit16(end - 4, bigEndian);
            if (IsHighSurrogate(first))
                return {PairCode(first, last), 4};
        }
        return {last, 2};
    }
    case veUtf32le:
    case veUtf32be:
        return available < 4 ? TViewerChar{} : TViewerChar{Unit32(end - 4, bigEndian), 4};
    default:
        return {end[-1], 1};
    }
}

std::string ViewerBytesToUtf8(TViewerEncoding encoding, std::string_view bytes)
{
    switch (encoding)
    {
    case veAutoDetect:
        ThrowUnsupported();
    case veUtf8:
    case veUtf8bom:
        return foundation::ReplaceInvalidUtf8(bytes);
    case veAnsi:
        return foundation::AnsiToUtf8(bytes);
    case veOem:
        return foundation::OemToUtf8(bytes);
    case veUcs2le:
    case veUtf16le:
        return foundation::DecodeUtf16LEBytes(bytes);
    case veUcs2be:
    case veUtf16be:
        return foundation::DecodeUtf16BEBytes(bytes);
    case veUtf32le:
        return foundation::DecodeUcs4LEBytes(bytes);
    case veUtf32be:
        return foundation::DecodeUcs4BEBytes(bytes);
    default:
        // The remaining encodings are the numbered code pages and the ISO and KOI8 sets, which the
        // converter finds by normalised name.
        return foundation::ConvertTextEncoding(bytes, ConverterName(encoding), "utf8");
    }
}

std::string ViewerUtf8ToBytes(TViewerEncoding encoding, std::string_view text)
{
    switch (encoding)
    {
    case veAutoDetect:
        ThrowUnsupported();
    case veUtf8:
    case veUtf8bom:
        // The text is passed through unchanged, and no byte order mark is added for veUtf8bom.
        return std::string(text);
    case veAnsi:
        return foundation::Utf8ToAnsi(text);
    case veOem:
        return foundation::Utf8ToOem(text);
    case veUcs2le:
    case veUtf16le:
        return foundation::EncodeUtf16LEBytes(text);
    case veUcs2be:
    case veUtf16be:
        return foundation::EncodeUtf16BEBytes(text);
    case veUtf32le:
    case veUtf32be:
        return {};
    default:
        return foundation::ConvertTextEncoding(text, "utf8", ConverterName(encoding));
    }
}

// Covers codes 0 to 31, with the code as the index: 1 gives "☺" and 13 gives "♪". From 32 up,
// including 127, the view is empty. The views refer to static storage, so they stay valid.
std::string_view ControlCharPicture(uint8_t code) noexcept
{
    static constexpr std::array<std::string_view, 32> kPictures{".", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙",
                                                                "♂", "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§",
                                                                "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
    return code < kPictures.size() ? kPictures[code] : std::string_view{};
}

} // namespace viewer
