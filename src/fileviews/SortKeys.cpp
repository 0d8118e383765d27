/*
 * Turns each text into a key held in one of two arenas, then orders texts by their keys. The
 * constructor settles the kind once per object: byte strings (system sort keys, or the plain or
 * lower-cased text) or sequences of 32-bit units that a natural comparison walks run by run. Add
 * appends to the arena and returns offset and length, and for byte keys the first eight bytes as a
 * number. Compare and the word readers look the key up in the same arena, so a key has a meaning
 * only for the object that made it.
 */
#include "fileviews/SortKeys.h"

#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <cstring>

namespace fileviews
{

using foundation::CaseSensitivity;

namespace
{

template <class T> int Order(const T& a, const T& b) noexcept
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The order of the enumerators is part of the sort order: CompareUnits compares two different
// classes with "<". After an equal run, a text that ends goes before one that goes on with a
// digit, then punctuation, then anything else: "a", "a1", "a-", "ab".
enum class UnitClass
{
    End,
    Digit,
    Special,
    Other,
};

// The printable ASCII characters that are neither letters nor digits, the space included;
// characters beyond ASCII never count.
bool IsPunctuation(char32_t c) noexcept
{
    return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// Splits code points from 0x10000 up into surrogate pairs, so U+1F600 becomes 0xD83D, 0xDE00 and
// sorts below U+FFFD, as it does in UTF-16. The loop moves on by the decoded length, which
// therefore has to be at least one.
void AppendUtf16Units(std::string_view text, std::vector<char32_t>& units)
{
    while (!text.empty())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text);
        const char32_t c = decoded.codePoint;
        if (c >= 0x10000)
        {
            units.push_back(0xD800 + ((c - 0x10000) >> 10));
            units.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
        {
            units.push_back(c);
        }
        text.remove_prefix(decoded.length);
    }
}

void AppendCodePoints(std::string_view text, std::vector<char32_t>& units)
{
    while (!text.empty())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text);
        units.push_back(decoded.codePoint);
        text.remove_prefix(decoded.length);
    }
}

// Big-endian UTF-16 units: byte order equals unit order. Used when the system refuses a text.
void AppendUtf16Bytes(std::string_view text, std::string& bytes)
{
    std::vector<char32_t> units;
    AppendUtf16Units(text, units);
    for (char32_t unit : units)
    {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
}

// Needs eight readable bytes. The copy avoids an unaligned read, and the swap, on a little-endian
// processor, puts the first byte in the highest place, so that comparing two words compares their
// bytes in order.
uint64_t LoadBigEndian(const char* bytes) noexcept
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return __builtin_bswap64(word);
}

// Shorter keys are filled up with zeros: "ab" gives 0x6162000000000000. A key that really holds
// zero bytes there gives the same number, so equal prefixes prove nothing about the lengths.
uint64_t PrefixOf(const char* bytes, size_t length) noexcept
{
    if (length >= 8)
        return LoadBigEndian(bytes);
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < length ? static_cast<unsigned char>(bytes[i]) : 0u);
    return prefix;
}

} // namespace

int CompareByteStrings(const char* a, size_t lengthA, const char* b, size_t lengthB) noexcept
{
    const size_t common = std::min(lengthA, lengthB);
    size_t i = 0;
    for (; i + 8 <= common; i += 8)
    {
        const uint64_t x = LoadBigEndian(a + i);
        const uint64_t y = LoadBigEndian(b + i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Fewer than eight common bytes remain. They are compared as unsigned, since a plain char may
    // be signed and would put bytes from 0x80 up first.
    for (; i < common; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    return Order(lengthA, lengthB);
}

TTextKeys::TTextKeys(TTextOrder order)
    : m_order(order)
{
    const bool locale = order.mode != CaseSensitivity::ByteValues;
    m_systemKeys = locale && HaveSystemSortKeys();
    // Mirrors CompareTextByOptions: the system's collation for the locale modes where there is one;
    // plain bytes without natural or special order; else the run-by-run natural comparison.
    m_kind = (m_systemKeys || (!order.natural && !order.special)) ? Kind::Bytes : Kind::Units;
}

void TTextKeys::Reserve(size_t texts, size_t averageLength)
{
    // Only a hint for the arena's capacity: system keys are reckoned at three bytes for each byte
    // of text, and longer ones merely make the string grow.
    if (m_kind == Kind::Bytes)
        m_bytes.reserve(texts * averageLength * (m_systemKeys ? 3 : 1));
    else
        m_units.reserve(texts * averageLength);
}

TTextKeys::Key TTextKeys::Add(std::string_view text)
{
    if (m_kind == Kind::Bytes)
    {
        const size_t start = m_bytes.size();
        if (m_systemKeys)
        {
            const foundation::CollationOptions options{m_order.mode == CaseSensitivity::IgnoreCase, m_order.natural,
                                                       m_order.special};
            // A refused text leaves the arena as it was, so `start` still marks where the
            // replacement bytes begin.
            if (!AppendSystemSortKey(text, options, m_bytes))
                AppendUtf16Bytes(text, m_bytes);
        }
        else if (m_order.mode == CaseSensitivity::IgnoreCase)
        {
            m_bytes += rtl::Utf8LowerCase(text);
        }
        else
        {
            m_bytes += text;
        }
        const size_t length = m_bytes.size() - start;
        // Offset and length are 32 bits wide, which bounds the arena a key can address. The
        // position is stored rather than a pointer because the arena may move as it grows.
        return Key{static_cast<uint32_t>(start), static_cast<uint32_t>(length),
                   PrefixOf(m_bytes.data() + start, length)};
    }
    const size_t start = m_units.size();
    // Byte-value mode compares UTF-16 units, the other modes whole code points, so characters from
    // 0x10000 up sort after U+FFFD only in the latter.
    if (m_order.mode == CaseSensitivity::ByteValues)
        AppendUtf16Units(text, m_units);
    else if (m_order.mode == CaseSensitivity::IgnoreCase)
        AppendCodePoints(rtl::Utf8LowerCase(text), m_units);
    else
        AppendCodePoints(text, m_units);
    return Key{static_cast<uint32_t>(start), static_cast<uint32_t>(m_units.size() - start)};
}

uint64_t TTextKeys::SecondWord(Key key) const noexcept
{
    return WordAt(key, 8);
}

uint64_t TTextKeys::WordAt(Key key, size_t from) const noexcept
{
    // The length test also keeps the subtraction below from wrapping round when `from` lies past
    // the end of the key.
    if (m_kind != Kind::Bytes || key.length <= from)
        return 0;
    return PrefixOf(m_bytes.data() + key.offset + from, key.length - from);
}

size_t TTextKeys::SharedLength(Key a, Key b) const noexcept
{
    if (m_kind != Kind::Bytes)
        return 0;
    const char* x = m_bytes.data() + a.offset;
    const char* y = m_bytes.data() + b.offset;
    const size_t common = std::min(a.length, b.length);
    size_t i = 0;
    while (i < common && x[i] == y[i])
        ++i;
    return i;
}

int TTextKeys::Compare(Key a, Key b) const noexcept
{
    if (m_kind == Kind::Units)
        return CompareUnits(m_units.data() + a.offset, a.length, m_units.data() + b.offset, b.length);
    // Differing prefixes settle the order without reading the arena. Equal ones fall through to
    // the full comparison, which also tells zero padding from real zero bytes.
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix ? -1 : 1;
    return CompareByteStrings(m_bytes.data() + a.offset, a.length, m_bytes.data() + b.offset, b.length);
}

// The natural comparison of the text-compare unit, run over prepared units: digit runs by value,
// punctuation runs (special order) first and by character, other runs by unit.
int TTextKeys::CompareUnits(const char32_t* a, uint32_t lengthA, const char32_t* b, uint32_t lengthB) const noexcept
{
    const bool natural = m_order.natural;
    const bool special = m_order.special;
    // Without natural order digits count as ordinary characters, and without special order so does
    // punctuation.
    const auto classAt = [natural, special](const char32_t* text, uint32_t length, uint32_t i)
    {
        if (i >= length)
            return UnitClass::End;
        const char32_t c = text[i];
        if (natural && c >= '0' && c <= '9')
            return UnitClass::Digit;
        if (special && IsPunctuation(c))
            return UnitClass::Special;
        return UnitClass::Other;
    };
    const auto runLength = [&classAt](const char32_t* text, uint32_t length, uint32_t i, UnitClass kind)
    {
        uint32_t end = i;
        while (end < length && classAt(text, length, end) == kind)
            ++end;
        return end - i;
    };
    const auto compareRange = [](const char32_t* x, uint32_t lengthX, const char32_t* y, uint32_t lengthY)
    {
        const uint32_t common = std::min(lengthX, lengthY);
        for (uint32_t k = 0; k < common; ++k)
            if (x[k] != y[k])
                return x[k] < y[k] ? -1 : 1;
        return Order(lengthX, lengthY);
    };
    const auto compareNumbers =
        [&compareRange](const char32_t* x, uint32_t lengthX, const char32_t* y, uint32_t lengthY)
    {
        // Leading zeros carry no value; after them the longer number is the greater. So "10" beats
        // "9" by length, "007" equals "7", and no number of digits can overflow.
        while (lengthX > 0 && *x == '0')
            ++x, --lengthX;
        while (lengthY > 0 && *y == '0')
            ++y, --lengthY;
        if (lengthX != lengthY)
            return lengthX < lengthY ? -1 : 1;
        return compareRange(x, lengthX, y, lengthY);
    };

    if (lengthA == 0 || lengthB == 0)
        return Order(lengthA, lengthB);
    UnitClass classA = classAt(a, lengthA, 0);
    UnitClass classB = classAt(b, lengthB, 0);
    // At the very start punctuation goes before everything, digits included, although the class
    // order used after later runs puts digits first.
    if ((classA == UnitClass::Special) != (classB == UnitClass::Special))
        return classA == UnitClass::Special ? -1 : 1;
    uint32_t i = 0;
    uint32_t j = 0;
    bool first = true;
    for (;;)
    {
        uint32_t runA = runLength(a, lengthA, i, classA);
        uint32_t runB = runLength(b, lengthB, j, classB);
        UnitClass kind = classA;
        // Only the shared length of two punctuation runs is compared, and the rest is classed
        // again. For "--a" and "-b" one dash is equal, then a dash meets a letter and "--a" goes
        // first.
        if (classA == UnitClass::Special)
            runA = runB = std::min(runA, runB);
        else if (first && classA != classB)
            kind = UnitClass::Other; // a number against a word at the start compares as words
        const int result = kind == UnitClass::Digit ? compareNumbers(a + i, runA, b + j, runB)
                                                    : compareRange(a + i, runA, b + j, runB);
        if (result != 0)
            return result;
        // The two positions move separately because equal numbers may differ in length: "a07b" and
        // "a7b" both reach "b" and compare equal.
        i += runA;
        j += runB;
        first = false;
        classA = classAt(a, lengthA, i);
        classB = classAt(b, lengthB, j);
        if (classA == UnitClass::End && classB == UnitClass::End)
            return 0;
        if (classA != classB)
            return classA < classB ? -1 : 1;
    }
}

} // namespace fileviews
