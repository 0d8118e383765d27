/*
 * Steps over UTF-8 characters in raw buffers, converts UTF-16 and 32-bit byte streams to and from
 * UTF-8, and replaces invalid bytes. The forward and backward steppers look only at the bit
 * patterns of lead and continuation bytes; the searches for a valid character and the '?'
 * replacement build on them. The encoder and the 0x1A marking use the stricter run-time decoder
 * instead, so the two groups can disagree about the same bytes. The public stream converters only
 * choose a byte order for one shared routine each.
 */
#include "foundation/UnicodeUtils.h"

#include "platform/rtl/Utf8.h"

namespace foundation
{
namespace
{

bool IsContinuation(unsigned char byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

bool IsHighSurrogate(char32_t unit) noexcept
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) noexcept
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

enum class ByteOrder
{
    LittleEndian,
    BigEndian
};

// The caller must ensure that at + 1 is inside the bytes. The casts to unsigned char keep a byte
// such as 0xE9 from being sign-extended into the other half of the unit.
char16_t ReadUnit16(std::string_view bytes, size_t at, ByteOrder order) noexcept
{
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return order == ByteOrder::LittleEndian ? static_cast<char16_t>(first | (second << 8))
                                            : static_cast<char16_t>((first << 8) | second);
}

std::string DecodeUtf16Bytes(std::string_view bytes, ByteOrder order)
{
    // Written through a pointer into room for the longest result (three bytes a unit): the editor
    // decodes files of many megabytes here.
    const size_t units = bytes.size() / 2;
    std::string result(units * 3, '\0');
    char* out = result.data();
    const auto append = [&out](char32_t codePoint)
    {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            codePoint = rtl::kReplacementCharacter;
        if (codePoint < 0x80)
            *out++ = static_cast<char>(codePoint);
        else if (codePoint < 0x800)
        {
            *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
            *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        else if (codePoint < 0x10000)
        {
            *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
            *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        else
        {
            *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
            *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    };
    for (size_t i = 0; i < units; ++i)
    {
        const char16_t unit = ReadUnit16(bytes, i * 2, order);
        if (unit < 0x80)
        {
            *out++ = static_cast<char>(unit);
            continue;
        }
        // The test of i + 1 comes first, so a high surrogate in the last unit never causes a read
        // past the end.
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(ReadUnit16(bytes, (i + 1) * 2, order)))
        {
            append(Utf16PairToCodePoint(unit, ReadUnit16(bytes, (i + 1) * 2, order)));
            ++i;
            continue;
        }
        // A unit that is not part of a pair stands for itself: a surrogate becomes U+FFFD, and the
        // next unit is decoded on its own.
        append(unit);
    }
    // Cuts off the unused tail of zeros; the pointer difference is the number of bytes written.
    result.resize(static_cast<size_t>(out - result.data()));
    return result;
}

std::string DecodeUcs4Bytes(std::string_view bytes, ByteOrder order)
{
    std::string result;
    result.reserve(bytes.size());
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    {
        uint32_t value = 0;
        for (size_t k = 0; k < 4; ++k)
        {
            // Takes the most significant byte first in either order: little-endian reads i + 3
            // down to i, so 41 00 00 00 gives 0x41.
            const size_t index = order == ByteOrder::LittleEndian ? i + 3 - k : i + k;
            value = (value << 8) | static_cast<unsigned char>(bytes[index]);
        }
        if (value <= 0x10FFFF)
            rtl::AppendUtf8(result, value);
    }
    return result;
}

std::string EncodeUtf16Bytes(std::string_view text, ByteOrder order)
{
    // At most one unit a byte; written through a pointer, ASCII without decoding.
    std::string result(text.size() * 2, '\0');
    char* out = result.data();
    const bool little = order == ByteOrder::LittleEndian;
    const auto unit16 = [&out, little](char16_t unit)
    {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        *out++ = little ? low : high;
        *out++ = little ? high : low;
    };
    for (size_t i = 0; i < text.size();)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
        {
            unit16(byte);
            ++i;
            continue;
        }
        // Only non-ASCII bytes reach the decoder. The index moves by the decoded length even when
        // invalid, so one broken sequence yields one '?'.
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(i));
        i += decoded.length;
        if (!decoded.valid)
            unit16(u'?');
        else if (decoded.codePoint < 0x10000)
            unit16(static_cast<char16_t>(decoded.codePoint));
        else
        {
            // U+1F600 leaves 0xF600: the high ten bits 0x3D give 0xD83D and the low ten bits 0x200
            // give 0xDE00.
            const char32_t value = decoded.codePoint - 0x10000;
            unit16(static_cast<char16_t>(0xD800 + (value >> 10)));
            unit16(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        }
    }
    result.resize(static_cast<size_t>(out - result.data()));
    return result;
}

} // namespace

// Callers must test invalid before using the result: a broken sequence returns 1 whatever its
// size, and invalid is then the number of bytes to skip. Overlong forms and encoded surrogates
// count as characters here.
size_t Utf8SequenceLength(const char* position, size_t available, size_t& invalid) noexcept
{
    invalid = 0;
    if (position == nullptr || available == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(position);
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    // A continuation byte cannot start a character, and 0xFF announces no length.
    if (lead < 0xC0 || lead == 0xFF)
    {
        invalid = 1;
        return 1;
    }
    // Each further set bit after the top two adds a byte: 0xE2 has 0x20 set and 0x10 clear, so the
    // length is 3; 0xFE reaches the limit of 7.
    size_t length = 2;
    for (unsigned char mask = 0x20; (lead & mask) != 0 && length < 7; mask >>= 1)
        ++length;
    for (size_t k = 1; k < length; ++k)
    {
        // The bound is tested before the byte is read. For E2 82 41 the loop stops at k = 2, so
        // two bytes are broken and 41 is left to start the next character.
        if (k >= available || !IsContinuation(bytes[k]))
        {
            invalid = k;
            return 1;
        }
    }
    return length;
}

// Walks back over continuation bytes to a lead byte, then checks that this lead announces exactly
// the k bytes passed. Only bytes before position are read.
size_t PrevUtf8SequenceLength(const char* position, size_t available, size_t& invalid) noexcept
{
    invalid = 0;
    if (position == nullptr || available == 0)
        return 0;
    const auto* end = reinterpret_cast<const unsigned char*>(position);
    if (end[-1] < 0x80)
        return 1;
    for (size_t k = 1;; ++k)
    {
        // Must precede the read below, which would otherwise touch a byte before the buffer.
        // Reaching it means that all available bytes are continuation bytes.
        if (k > available)
        {
            invalid = available;
            return 1;
        }
        const unsigned char byte = end[-static_cast<ptrdiff_t>(k)];
        if (IsContinuation(byte))
        {
            // The longest form is a lead and six continuation bytes, so a seventh continuation
            // byte rules out a match.
            if (k == 7)
            {
                invalid = 7;
                return 1;
            }
            continue;
        }
        // A lead byte announces its continuation bytes by its top bits: k - 1 of them need the top
        // k bits set and the next one clear.
        if (byte >= 0xC0 && k >= 2)
        {
            // For k = 3 the mask is 0xF0 and the expected value 0xE0: lead 0xE2 matches, while
            // 0xC3 announces two bytes and fails.
            const unsigned mask = (0xFF00u >> (k + 1)) & 0xFF;
            const unsigned expected = (0xFF00u >> k) & 0xFF;
            if ((byte & mask) == expected)
                return k;
        }
        // The count includes the byte that stopped the walk, whether it is ASCII or a lead of the
        // wrong length.
        invalid = k;
        return 1;
    }
}

const char* NextValidUtf8Char(const char* position, size_t available) noexcept
{
    if (position == nullptr)
        return nullptr;
    while (available > 0)
    {
        size_t invalid = 0;
        Utf8SequenceLength(position, available, invalid);
        if (invalid == 0)
            return position;
        // A broken sequence has at least one byte and at most the available ones, so the loop
        // advances and the count cannot wrap below zero.
        position += invalid;
        available -= invalid;
    }
    return nullptr;
}

const char* PrevValidUtf8Char(const char* position, size_t available) noexcept
{
    if (position == nullptr)
        return nullptr;
    while (available > 0)
    {
        size_t invalid = 0;
        PrevUtf8SequenceLength(position, available, invalid);
        // The result is the end of the valid character, not its start; a caller steps back by its
        // length to reach the first byte.
        if (invalid == 0)
            return position;
        // The broken sequence that is reported may end in a good character ("A" followed by a stray
        // continuation byte counts as two bad bytes), so step back one byte at a time.
        --position;
        --available;
    }
    return nullptr;
}

char32_t Utf16PairToCodePoint(char16_t first, char16_t second) noexcept
{
    if (IsHighSurrogate(first))
    {
        if (!IsLowSurrogate(second))
            return rtl::kReplacementCharacter;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (static_cast<char32_t>(second) - 0xDC00);
    }
    return IsLowSurrogate(first) ? rtl::kReplacementCharacter : first;
}

std::string DecodeUtf16LEBytes(std::string_view bytes)
{
    return DecodeUtf16Bytes(bytes, ByteOrder::LittleEndian);
}

std::string DecodeUtf16BEBytes(std::string_view bytes)
{
    return DecodeUtf16Bytes(bytes, ByteOrder::BigEndian);
}

std::string DecodeUcs4LEBytes(std::string_view bytes)
{
    return DecodeUcs4Bytes(bytes, ByteOrder::LittleEndian);
}

std::string DecodeUcs4BEBytes(std::string_view bytes)
{
    return DecodeUcs4Bytes(bytes, ByteOrder::BigEndian);
}

std::string EncodeUtf16LEBytes(std::string_view text)
{
    return EncodeUtf16Bytes(text, ByteOrder::LittleEndian);
}

std::string EncodeUtf16BEBytes(std::string_view text)
{
    return EncodeUtf16Bytes(text, ByteOrder::BigEndian);
}

// Tests the byte pattern first and the value second, which gives two kinds of error result. C3 28
// fails the pattern and gives 0xC3, then 0x28; C0 80 fits the pattern but is overlong and gives a
// single 0.
std::vector<uint32_t> Utf8ToUcs4Array(std::string_view text)
{
    std::vector<uint32_t> result;
    result.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char lead = byte(i);
        size_t length = 0;
        if (lead < 0x80)
            length = 1;
        else if ((lead & 0xE0) == 0xC0)
            length = 2;
        else if ((lead & 0xF0) == 0xE0)
            length = 3;
        else if ((lead & 0xF8) == 0xF0)
            length = 4;
        // The length check guards the reads in the loop below; a sequence cut off by the end of
        // the text is not well formed.
        bool wellFormed = length != 0 && i + length <= text.size();
        for (size_t k = 1; wellFormed && k < length; ++k)
            wellFormed = IsContinuation(byte(i + k));
        if (!wellFormed)
        {
            result.push_back(lead);
            ++i;
            continue;
        }
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(i, length));
        result.push_back(decoded.valid ? decoded.codePoint : 0);
        // Steps by the length from the lead byte, not the decoder's, so the rest of a rejected
        // sequence is not read again as single bytes.
        i += length;
    }
    return result;
}

// E2 82 41 becomes "?A", since the two broken bytes are reported together. The text may get
// shorter, and overlong forms pass unchanged because the stepper accepts them.
std::string ReplaceInvalidUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        size_t invalid = 0;
        const size_t length = Utf8SequenceLength(text.data() + i, text.size() - i, invalid);
        if (invalid != 0)
        {
            result += '?';
            i += invalid;
        }
        else
        {
            result.append(text.substr(i, length));
            i += length;
        }
    }
    return result;
}

void MarkInvalidUtf8Bytes(std::string& text) noexcept
{
    // The view shares the string's buffer and stays valid because bytes are overwritten in place
    // and the size is never changed.
    const std::string_view view(text);
    for (size_t i = 0; i < text.size();)
    {
        if (static_cast<unsigned char>(text[i]) < 0x80)
        {
            ++i;
            continue;
        }
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(view.substr(i));
        if (decoded.valid)
        {
            i += decoded.length;
        }
        else
        {
            // Moves on by one byte only, so each byte of a broken sequence is judged and marked by
            // itself: E2 82 41 becomes 1A 1A 41.
            text[i] = '\x1A';
            ++i;
        }
    }
}

void SwapUtf16ByteOrder(std::string& text) noexcept
{
    // With an odd size the last byte has no partner and stays. A second call restores the text.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        std::swap(text[i], text[i + 1]);
}

} // namespace foundation
