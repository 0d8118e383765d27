#include "platform/rtl/Utf8.h"

namespace rtl
{

size_t Utf8CodePointLength(unsigned char lead) noexcept
{
    if (lead < 0xC2)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF5)
        return 4;
    return 1;
}

DecodedCodePoint DecodeUtf8(std::string_view text) noexcept
{
    if (text.empty())
        return {kReplacementCharacter, 0, false};
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};

    const size_t length = Utf8CodePointLength(lead);
    if (length == 1)
        return {kReplacementCharacter, 1, false};

    // The second byte's allowed range depends on the lead: this is where overlong forms,
    // surrogates and values above U+10FFFF are excluded.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;

    char32_t codePoint = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i)
    {
        if (i >= text.size())
            return {kReplacementCharacter, i, false};
        const unsigned char next = byte(i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (next < min || next > max)
            return {kReplacementCharacter, i, false};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, length, true};
}

bool IsValidUtf8(std::string_view text) noexcept
{
    size_t i = 0;
    while (i < text.size())
    {
        // ASCII runs are the common case: skip them without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80)
        {
            ++i;
            continue;
        }
        const DecodedCodePoint decoded = DecodeUtf8(text.substr(i));
        if (!decoded.valid)
            return false;
        i += decoded.length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = kReplacementCharacter;
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace rtl

namespace rtl
{

namespace
{

// Length of the character at the start of `text`, as the decoder counts it (at least 1).
size_t CharLength(std::string_view text) noexcept
{
    if (static_cast<unsigned char>(text[0]) < 0x80)
        return 1;
    return DecodeUtf8(text).length;
}

} // namespace

size_t Utf8Length(std::string_view text) noexcept
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += CharLength(text.substr(i)))
        ++count;
    return count;
}

size_t Utf8CharStart(std::string_view text, size_t position) noexcept
{
    size_t offset = 0;
    for (size_t index = 1; index < position && offset < text.size(); ++index)
        offset += CharLength(text.substr(offset));
    return offset;
}

size_t Utf8FitBytes(std::string_view text, size_t maxBytes) noexcept
{
    if (maxBytes >= text.size())
        return text.size();
    // The sequence that the cut would split starts at most three bytes before it.
    for (size_t lead = maxBytes; lead > 0 && maxBytes - lead < 3;)
    {
        --lead;
        const auto byte = static_cast<unsigned char>(text[lead]);
        if ((byte & 0xC0) == 0x80)
            continue;
        return lead + Utf8CodePointLength(byte) > maxBytes ? lead : maxBytes;
    }
    return maxBytes;
}

std::string Utf8Copy(std::string_view text, size_t start, size_t count)
{
    const size_t first = Utf8CharStart(text, start == 0 ? 1 : start);
    size_t last = first;
    for (size_t taken = 0; taken < count && last < text.size(); ++taken)
        last += CharLength(text.substr(last));
    return std::string(text.substr(first, last - first));
}

size_t Utf8Pos(std::string_view needle, std::string_view text, size_t start) noexcept
{
    if (needle.empty())
        return 0;
    const size_t from = Utf8CharStart(text, start == 0 ? 1 : start);
    const size_t found = text.find(needle, from);
    if (found == std::string_view::npos)
        return 0;
    // A match that begins inside a character (possible only with an invalid needle) is still
    // reported at the character that holds it.
    size_t position = start == 0 ? 1 : start;
    for (size_t offset = from; offset < found;)
    {
        offset += CharLength(text.substr(offset));
        if (offset <= found)
            ++position;
    }
    return position;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            result += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        const DecodedCodePoint decoded = DecodeUtf8(text.substr(i));
        i += decoded.length;
        const char32_t codePoint = decoded.codePoint;
        if (codePoint >= 0x10000)
        {
            result += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        else
        {
            result += static_cast<char16_t>(codePoint);
        }
    }
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string result;
    AssignUtf16ToUtf8(result, text);
    return result;
}

void AssignUtf16ToUtf8(std::string& result, std::u16string_view text)
{
    // Names are mostly ASCII: that run is stored in one step, into the capacity the text already has.
    size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80)
        ++ascii;
    result.resize(ascii);
    for (size_t i = 0; i < ascii; ++i)
        result[i] = static_cast<char>(text[i]);
    if (ascii == text.size())
        return;
    result.reserve(text.size() + text.size() / 2);
    for (size_t i = ascii; i < text.size(); ++i)
    {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // AppendUtf8 turns a lone surrogate into U+FFFD.
        AppendUtf8(result, unit);
    }
}

std::wstring Utf8ToWide(std::string_view text)
{
    if constexpr (sizeof(wchar_t) == sizeof(char16_t))
    {
        const std::u16string wide = Utf8ToUtf16(text);
        return std::wstring(wide.begin(), wide.end());
    }
    else
    {
        std::wstring result;
        result.reserve(text.size());
        for (size_t i = 0; i < text.size();)
        {
            const DecodedCodePoint decoded = DecodeUtf8(text.substr(i));
            result += static_cast<wchar_t>(decoded.codePoint);
            i += decoded.length;
        }
        return result;
    }
}

std::string WideToUtf8(std::wstring_view text)
{
    if constexpr (sizeof(wchar_t) == sizeof(char16_t))
        return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
    else
    {
        std::string result;
        result.reserve(text.size());
        for (const wchar_t unit : text)
            AppendUtf8(result, static_cast<char32_t>(unit));
        return result;
    }
}

} // namespace rtl
