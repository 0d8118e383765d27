/*
 * Maps single code points between upper and lower case by range arithmetic and applies this to
 * whole UTF-8 or UTF-16 texts. Both directions use one test for capitals, so a change to its
 * ranges affects lowering and raising alike. The UTF-8 functions decode, map and encode again,
 * while the UTF-16 one rewrites its buffer unit by unit.
 */
#include "foundation/TextCase.h"

#include "platform/rtl/Utf8.h"

namespace foundation
{

namespace
{

bool IsUpper(char32_t c) noexcept
{
    if (c >= 'A' && c <= 'Z')
        return true;
    if (c >= 0xC0 && c <= 0xDE)
        return c != 0xD7;
    // Capitals alternate with small letters here and sit on even values; from 0x139 to 0x148 they
    // are odd, then even again.
    if (c >= 0x100 && c <= 0x137)
        return c % 2 == 0 && c != 0x130;
    if (c >= 0x139 && c <= 0x148)
        return c % 2 == 1;
    if (c >= 0x14A && c <= 0x177)
        return c % 2 == 0;
    if (c == 0x178 || c == 0x179 || c == 0x17B || c == 0x17D)
        return true;
    if (c >= 0x391 && c <= 0x3AB)
        return c != 0x3A2;
    return c >= 0x400 && c <= 0x42F;
}

template <typename Map> std::string MapUtf8(std::string_view text, Map map)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text);
        if (decoded.valid)
            rtl::AppendUtf8(out, map(decoded.codePoint));
        else
            out.append(text.substr(0, decoded.length));
        text.remove_prefix(decoded.length);
    }
    return out;
}

} // namespace

char32_t LowerCodePoint(char32_t c) noexcept
{
    if (!IsUpper(c))
        return c;
    // Must come before the final c + 1, which would give 0x179 instead of the small letter back in
    // Latin-1.
    if (c == 0x178)
        return 0xFF;
    if (c < 0x100 || (c >= 0x391 && c <= 0x3AB) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c + 1;
}

char32_t UpperCodePoint(char32_t c) noexcept
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    // 0x3C2 (final sigma) and 0x3C3 share the capital 0x3A3, so lowering the result gives 0x3C3
    // for both.
    if (c >= 0x3B1 && c <= 0x3CB)
        return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (c > 0x100 && c <= 0x17E && c != 0x131 && c != 0x138 && c != 0x149 && IsUpper(c - 1))
        return c - 1;
    return c;
}

std::string Utf8LowerCase(std::string_view text)
{
    return MapUtf8(text, LowerCodePoint);
}

std::string Utf8UpperCase(std::string_view text)
{
    return MapUtf8(text, UpperCodePoint);
}

void Utf16LowerCase(char16_t* units, size_t count) noexcept
{
    // The cast loses nothing, because a mapped 16-bit value stays within 16 bits.
    for (size_t i = 0; i < count; ++i)
        if (units[i] < 0xD800 || units[i] > 0xDFFF)
            units[i] = static_cast<char16_t>(LowerCodePoint(units[i]));
}

} // namespace foundation
