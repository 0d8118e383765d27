/*
 * Answers code-page and language questions with Win32 calls and converts text between code pages
 * and UTF-16. Both conversions first reject unknown code pages and oversized input, then call the
 * system twice: once to measure, once to fill a string of that size. A failure in either call
 * gives nothing, while empty input succeeds early, because a length of 0 would look like a
 * failure.
 */
#include "foundation/SystemCodePages.h"

#include <windows.h>

#include <climits>

namespace foundation
{
namespace
{

// UTF-8 belongs to this group too, although the name leaves it out.
bool IsUtf16OrUtf7OrGb18030(uint32_t codePage)
{
    return codePage == CP_UTF7 || codePage == CP_UTF8 || codePage == 54936 || codePage == 1200 || codePage == 1201;
}

} // namespace

uint32_t SystemAnsiCodePage()
{
    return ::GetACP();
}

uint32_t SystemOemCodePage()
{
    return ::GetOEMCP();
}

std::string SystemLanguageCode()
{
    wchar_t name[16] = {};
    // The returned count includes the terminating zero, so 3 is the least that guarantees two
    // letters; a failed call returns 0.
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, name, 16) < 3)
        return {};
    std::string code;
    for (int i = 0; i < 2; ++i)
    {
        const wchar_t c = name[i];
        if (c > 0x7F)
            return {};
        code += static_cast<char>(c >= L'A' && c <= L'Z' ? c + 32 : c);
    }
    return code;
}

std::optional<std::u16string> SystemCodePageToUtf16(uint32_t codePage, std::string_view bytes,
                                                    InvalidCharacters invalid)
{
    if (!::IsValidCodePage(codePage) || bytes.size() > INT_MAX)
        return std::nullopt;
    if (bytes.empty())
        return std::u16string();
    const DWORD flags = invalid == InvalidCharacters::Reject ? MB_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::u16string result(static_cast<size_t>(length), u'\0');
    if (::MultiByteToWideChar(codePage, flags, bytes.data(), size, reinterpret_cast<wchar_t*>(result.data()), length) !=
        length)
        return std::nullopt;
    return result;
}

std::optional<std::string> SystemUtf16ToCodePage(uint32_t codePage, std::u16string_view text, bool& usedDefault)
{
    usedDefault = false;
    // The quarter leaves headroom for output longer than the input, as the system reports the byte
    // count in an int.
    if (!::IsValidCodePage(codePage) || text.size() > INT_MAX / 4)
        return std::nullopt;
    if (text.empty())
        return std::string();
    // These code pages take neither flag nor the used-default question.
    const bool plain = IsUtf16OrUtf7OrGb18030(codePage);
    const DWORD flags = plain ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL defaultUsed = FALSE;
    BOOL* defaultUsedOut = plain ? nullptr : &defaultUsed;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(codePage, flags, wide, size, nullptr, 0, nullptr, defaultUsedOut);
    if (length <= 0)
        return std::nullopt;
    std::string result(static_cast<size_t>(length), '\0');
    defaultUsed = FALSE;
    if (::WideCharToMultiByte(codePage, flags, wide, size, result.data(), length, nullptr, defaultUsedOut) != length)
        return std::nullopt;
    // For the plain group no flag was passed to the system, so this stays false.
    usedDefault = defaultUsed != FALSE;
    return result;
}

} // namespace foundation
