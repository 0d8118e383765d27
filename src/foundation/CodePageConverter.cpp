#include "foundation/CodePageConverter.h"

#include "foundation/CodePages.h"
#include "foundation/ConvEncoding.h"
#include "foundation/SystemCodePages.h"
#include "platform/rtl/Utf8.h"

#include <optional>
#include <utility>

namespace foundation
{
namespace
{

// The system's number for the code page and our own table of it; either may be missing. The system
// converts where it has the code page, the table where it doesn't.
struct CodePageTarget
{
    uint32_t codePage = 0;
    const SingleByteCodePage* table = nullptr;
};

CodePageTarget TargetFor(const std::string& name)
{
    if (name == "ansi" || name == "default")
        return {SystemAnsiCodePage(), FindSingleByteCodePage(SystemAnsiCodePage())};
    if (name == "oem")
        return {SystemOemCodePage(), FindSingleByteCodePage(SystemOemCodePage())};
    if (const SingleByteCodePage* table = FindSingleByteCodePage(name))
        return {table->windowsCodePage, table};
    // The double-byte code pages of the list: their single-byte characters, and whole characters of
    // an expression, still convert.
    static constexpr std::pair<std::string_view, uint32_t> kDoubleByte[] = {
        {"cp932", 932}, {"cp936", 936}, {"cp949", 949}, {"cp950", 950}};
    for (const auto& [shown, number] : kDoubleByte)
    {
        if (name == shown)
            return {number, nullptr};
    }
    return {};
}

std::string ToUtf8(const CodePageTarget& target, std::string_view bytes)
{
    if (bytes.empty())
        return {};
    std::optional<std::u16string> wide;
    if (target.codePage != 0)
        wide = SystemCodePageToUtf16(target.codePage, bytes, InvalidCharacters::Reject);
    if (!wide && target.table != nullptr)
    {
        wide = SingleByteToUtf16(*target.table, bytes);
        if (wide->find(u'\uFFFD') != std::u16string::npos)
            return {};
    }
    return wide ? rtl::Utf16ToUtf8(*wide) : std::string();
}

std::string FromUtf8(const CodePageTarget& target, std::string_view utf8)
{
    if (utf8.empty() || !rtl::IsValidUtf8(utf8))
        return {};
    const std::u16string wide = rtl::Utf8ToUtf16(utf8);
    bool usedDefault = false;
    std::optional<std::string> bytes;
    if (target.codePage != 0)
        bytes = SystemUtf16ToCodePage(target.codePage, wide, usedDefault);
    if (!bytes && target.table != nullptr)
        bytes = Utf16ToSingleByte(*target.table, wide, usedDefault);
    return bytes && !usedDefault ? std::move(*bytes) : std::string();
}

} // namespace

CodePageConverter CodePageConverterFor(std::string_view encoding)
{
    const CodePageTarget target = TargetFor(NormalizeEncodingName(encoding));
    if (target.codePage == 0 && target.table == nullptr)
        return {};
    // A code page the system lacks and we have no table for converts nothing: no converter at all.
    if (target.table == nullptr && !SystemCodePageToUtf16(target.codePage, "a", InvalidCharacters::Reject))
        return {};
    CodePageConverter converter;
    converter.toUtf8 = [target](std::string_view bytes) { return ToUtf8(target, bytes); };
    converter.fromUtf8 = [target](std::string_view utf8) { return FromUtf8(target, utf8); };
    return converter;
}

} // namespace foundation
