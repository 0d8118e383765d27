/*
 * Looks up single-byte code pages in built-in tables and converts text with them in both
 * directions. The tables are included inside the unnamed namespace and stay private to this unit;
 * callers get pointers to their entries. Bytes below 0x80 are ASCII in every code page, so the
 * tables are consulted only for the upper half. Decoding indexes an array directly, while encoding
 * searches a sorted list.
 */
#include "foundation/CodePages.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <iterator>

namespace foundation
{
namespace
{

#include "foundation/CodePageTables.inc"

} // namespace

// Compares exactly, so the caller must normalize the name first.
const SingleByteCodePage* FindSingleByteCodePage(std::string_view normalizedName) noexcept
{
    for (const SingleByteCodePage& codePage : kSingleByteCodePages)
    {
        if (normalizedName == codePage.name)
            return &codePage;
    }
    return nullptr;
}

const SingleByteCodePage* FindSingleByteCodePage(uint32_t windowsCodePage) noexcept
{
    // Tables without a Windows number store 0, and a search for 0 would wrongly return the first
    // of them.
    if (windowsCodePage == 0)
        return nullptr;
    for (const SingleByteCodePage& codePage : kSingleByteCodePages)
    {
        if (codePage.windowsCodePage == windowsCodePage)
            return &codePage;
    }
    return nullptr;
}

char16_t ByteToUnicode(const SingleByteCodePage& codePage, unsigned char byte) noexcept
{
    // The table starts at byte 0x80, so 0xC0 reads index 0x40.
    return byte < 0x80 ? byte : codePage.toUnicode[byte - 0x80];
}

bool UnicodeToByte(const SingleByteCodePage& codePage, char32_t codePoint, unsigned char& byte) noexcept
{
    if (codePoint < 0x80)
    {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    const ReverseEntry* begin = codePage.fromUnicode;
    const ReverseEntry* end = begin + codePage.fromUnicodeCount;
    // The binary search relies on the entries being sorted by code point. The value is compared as
    // 32 bits, so a code point above 0xFFFF is not cut down to a false match.
    const ReverseEntry* found = std::lower_bound(
        begin, end, codePoint, [](const ReverseEntry& entry, char32_t value) { return entry.codePoint < value; });
    // The search gives the first entry not below the value, which may be a different character, so
    // equality is tested too.
    if (found == end || found->codePoint != codePoint)
        return false;
    byte = found->byte;
    return true;
}

std::string SingleByteToUtf8(const SingleByteCodePage& codePage, std::string_view bytes)
{
    std::string result;
    // Only a starting size: characters beyond ASCII take more than one byte in UTF-8.
    result.reserve(bytes.size());
    for (const char c : bytes)
        rtl::AppendUtf8(result, ByteToUnicode(codePage, static_cast<unsigned char>(c)));
    return result;
}

std::u16string SingleByteToUtf16(const SingleByteCodePage& codePage, std::string_view bytes)
{
    std::u16string result;
    result.reserve(bytes.size());
    for (const char c : bytes)
        result += ByteToUnicode(codePage, static_cast<unsigned char>(c));
    return result;
}

std::string Utf16ToSingleByte(const SingleByteCodePage& codePage, std::u16string_view text, bool& usedDefault)
{
    // Cleared first, so a value left from an earlier call doesn't count.
    usedDefault = false;
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        char32_t codePoint = text[i];
        // A pair stands for one character that no single-byte code page has: one '?' for both halves.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            // Skips the low half; the loop's own increment then moves past the pair.
            ++i;
            codePoint = rtl::kReplacementCharacter;
        }
        unsigned char byte = 0;
        if (!UnicodeToByte(codePage, codePoint, byte))
        {
            byte = '?';
            // The flag is the only way to tell a substitute from a real '?' in the text, which
            // converts as ASCII and leaves it unset.
            usedDefault = true;
        }
        result += static_cast<char>(byte);
    }
    return result;
}

} // namespace foundation
