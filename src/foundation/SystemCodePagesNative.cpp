// The native build has no system code pages: it answers from our own tables as a Western Windows
// system would.
#include "foundation/CodePages.h"
#include "foundation/SystemCodePages.h"

namespace foundation
{

uint32_t SystemAnsiCodePage()
{
    return 1252;
}

uint32_t SystemOemCodePage()
{
    return 437;
}

std::string SystemLanguageCode()
{
    return "en";
}

std::optional<std::u16string> SystemCodePageToUtf16(uint32_t codePage, std::string_view bytes,
                                                    InvalidCharacters invalid)
{
    const SingleByteCodePage* table = FindSingleByteCodePage(codePage);
    if (table == nullptr)
        return std::nullopt;
    std::u16string result = SingleByteToUtf16(*table, bytes);
    if (invalid == InvalidCharacters::Reject && result.find(u'\uFFFD') != std::u16string::npos)
        return std::nullopt;
    return result;
}

std::optional<std::string> SystemUtf16ToCodePage(uint32_t codePage, std::u16string_view text, bool& usedDefault)
{
    usedDefault = false;
    const SingleByteCodePage* table = FindSingleByteCodePage(codePage);
    if (table == nullptr)
        return std::nullopt;
    return Utf16ToSingleByte(*table, text, usedDefault);
}

} // namespace foundation
