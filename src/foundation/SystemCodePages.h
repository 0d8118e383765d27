// The system's side of code-page conversion: its ANSI and OEM code pages, the user's language and
// conversion through the code pages it has. On Windows these are the Win32 calls; the native build
// answers from our own single-byte tables (ANSI 1252, OEM 437) so that the converters above run there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foundation
{

uint32_t SystemAnsiCodePage();
uint32_t SystemOemCodePage();

// The first two letters of the user's abbreviated language name, lower case ("en" for "ENU"); empty
// when the system gives none.
std::string SystemLanguageCode();

enum class InvalidCharacters
{
    Replace,
    Reject
};

// Nothing when the system lacks the code page, or, with Reject, when the bytes hold a sequence that
// the code page doesn't define.
std::optional<std::u16string> SystemCodePageToUtf16(uint32_t codePage, std::string_view bytes,
                                                    InvalidCharacters invalid);

// Characters that the code page lacks become its default character, without best-fit look-alikes;
// `usedDefault` tells whether that happened. Nothing when the system lacks the code page.
std::optional<std::string> SystemUtf16ToCodePage(uint32_t codePage, std::u16string_view text, bool& usedDefault);

} // namespace foundation
