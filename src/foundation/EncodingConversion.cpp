#include "foundation/EncodingConversion.h"

#include "foundation/SystemCodePages.h"
#include "platform/rtl/Utf8.h"

namespace foundation
{
namespace
{

struct StartupState
{
    uint32_t ansiCodePage = SystemAnsiCodePage();
    uint32_t oemCodePage = SystemOemCodePage();
    std::string languageCode = SystemLanguageCode();
};

const StartupState& State()
{
    static const StartupState state;
    return state;
}

std::string CodePageToUtf8(uint32_t codePage, std::string_view text)
{
    if (text.empty())
        return {};
    const auto wide = SystemCodePageToUtf16(codePage, text, InvalidCharacters::Replace);
    return wide ? Utf16ToUtf8(*wide) : std::string(text);
}

std::string Utf8ToCodePage(uint32_t codePage, std::string_view text)
{
    if (text.empty())
        return {};
    bool usedDefault = false;
    auto result = SystemUtf16ToCodePage(codePage, Utf8ToUtf16(text), usedDefault);
    return result ? std::move(*result) : std::string(text);
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    return rtl::Utf8ToUtf16(text);
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    return rtl::Utf16ToUtf8(text);
}

uint16_t AnsiCodePage()
{
    return static_cast<uint16_t>(State().ansiCodePage);
}

const std::string& LanguageCode()
{
    return State().languageCode;
}

std::string AnsiToUtf8(std::string_view text)
{
    return CodePageToUtf8(State().ansiCodePage, text);
}

std::string Utf8ToAnsi(std::string_view text)
{
    return Utf8ToCodePage(State().ansiCodePage, text);
}

std::string SysToUtf8(std::string_view text)
{
    return AnsiToUtf8(text);
}

std::string Utf8ToSys(std::string_view text)
{
    return Utf8ToAnsi(text);
}

std::string OemToUtf8(std::string_view text)
{
    const auto wide = SystemCodePageToUtf16(State().oemCodePage, text, InvalidCharacters::Reject);
    if (!wide || wide->empty())
        return std::string(text);
    return Utf16ToUtf8(*wide);
}

std::string Utf8ToOem(std::string_view text)
{
    bool usedDefault = false;
    const auto result = SystemUtf16ToCodePage(State().oemCodePage, Utf8ToUtf16(text), usedDefault);
    if (!result || usedDefault)
        return std::string(text);
    return *result;
}

std::string EnsureUtf8(std::string_view text)
{
    return rtl::IsValidUtf8(text) ? std::string(text) : SysToUtf8(text);
}

} // namespace foundation
