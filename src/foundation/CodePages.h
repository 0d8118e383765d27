// Our own tables of the single-byte code pages that the encoding list names. They convert where the
// system lacks a code page (KOI8-RU, ISO-8859-10, 14 and 16 on Windows) and everywhere in the native
// build, and they give the Cyrillic detector its letter positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation
{

struct ReverseEntry
{
    char16_t codePoint;
    unsigned char byte;
};

struct SingleByteCodePage
{
    const char* name;                // normalized: "cp1251", "iso885916", "koi8ru"
    uint32_t windowsCodePage;        // 0 when Windows has no number for it
    const char16_t* toUnicode;       // bytes 0x80 to 0xFF; U+FFFD for an unassigned byte
    const ReverseEntry* fromUnicode; // sorted by code point
    size_t fromUnicodeCount;
};

// Null when no table has that normalized name or code page number.
const SingleByteCodePage* FindSingleByteCodePage(std::string_view normalizedName) noexcept;
const SingleByteCodePage* FindSingleByteCodePage(uint32_t windowsCodePage) noexcept;

char16_t ByteToUnicode(const SingleByteCodePage& codePage, unsigned char byte) noexcept;

// The byte for a code point; false when the code page lacks it.
bool UnicodeToByte(const SingleByteCodePage& codePage, char32_t codePoint, unsigned char& byte) noexcept;

// Unassigned bytes become U+FFFD.
std::string SingleByteToUtf8(const SingleByteCodePage& codePage, std::string_view bytes);
std::u16string SingleByteToUtf16(const SingleByteCodePage& codePage, std::string_view bytes);

// Characters that the code page lacks, and invalid UTF-16, become '?'; `usedDefault` tells whether
// that happened.
std::string Utf16ToSingleByte(const SingleByteCodePage& codePage, std::u16string_view text, bool& usedDefault);

} // namespace foundation
