/*
 * Builds character converters on the Windows conversion calls. An encoding name is normalized and
 * resolved to a code page number, which the two lambdas of the converter then capture. Both work
 * in two steps with UTF-16 in between, through small stack buffers, so they suit single characters
 * rather than long texts. A failed conversion comes back as an empty string.
 */
#include "foundation/CodePageConverter.h"
#include "foundation/RegExprEncoding.h"

#include <windows.h>

#include <charconv>

namespace foundation
{

namespace
{

struct NamedCodePage
{
    std::string_view name;
    UINT codePage;
};

// Names that carry no usable number, and the ISO parts above 9 that are supported; they are
// matched before any prefix is parsed.
constexpr NamedCodePage kNamedCodePages[] = {
    {"ansi", CP_ACP}, {"default", CP_ACP},  {"oem", CP_OEMCP},    {"koi8r", 20866},
    {"koi8u", 21866}, {"macintosh", 10000}, {"latin1", 28591},    {"usascii", 20127},
    {"ascii", 20127}, {"iso885913", 28603}, {"iso885915", 28605},
};

// The digits must fill the whole string: "1251" gives 1251, while an empty text, "1251x" or a
// number too large for UINT gives 0.
UINT ParseNumber(std::string_view digits)
{
    UINT value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

UINT CodePageOf(std::string_view encoding)
{
    const std::string name = NormalizeRegExprEncoding(encoding);
    for (const NamedCodePage& named : kNamedCodePages)
        if (named.name == name)
            return named.codePage;
    // The first matching prefix decides, so a name such as "cp" with no number after it ends as 0
    // without trying the ISO rule.
    for (const std::string_view prefix : {"windows", "cp", "ibm", "dos"})
        if (name.starts_with(prefix))
            return ParseNumber(std::string_view(name).substr(prefix.size()));
    if (name.starts_with("iso8859"))
    {
        const UINT part = ParseNumber(std::string_view(name).substr(7));
        // Parts 1 to 9 follow the base directly, so part 5 is 28595; 13 and 15 were already found
        // in the table.
        return part >= 1 && part <= 9 ? 28590 + part : 0;
    }
    return 0;
}

std::string WideToUtf8(const wchar_t* text, int length)
{
    // The first call only measures. The length is explicit, so no terminating null is counted or
    // written.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

CodePageConverter CodePageConverterFor(std::string_view encoding)
{
    const UINT codePage = CodePageOf(encoding);
    if (codePage == 0 || (codePage != CP_ACP && codePage != CP_OEMCP && !::IsValidCodePage(codePage)))
        return {};
    CodePageConverter converter;
    converter.toUtf8 = [codePage](std::string_view bytes) -> std::string
    {
        if (bytes.empty())
            return {};
        // Room for eight UTF-16 units; the call fails on longer input, and the result is then
        // empty.
        wchar_t wide[8];
        // The flag makes invalid bytes fail instead of turning into a replacement character.
        const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                                 static_cast<int>(bytes.size()), wide, 8);
        return length > 0 ? WideToUtf8(wide, length) : std::string();
    };
    converter.fromUtf8 = [codePage](std::string_view utf8) -> std::string
    {
        if (utf8.empty())
            return {};
        wchar_t wide[8];
        const int length =
            ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide, 8);
        if (length <= 0)
            return {};
        // A result of more than sixteen bytes makes the call below fail and gives an empty string.
        char bytes[16];
        BOOL usedDefault = FALSE;
        // Code pages such as UTF-7 and the multi-byte ones refuse the default-character query.
        const bool canAsk = codePage != CP_UTF7 && codePage != CP_UTF8;
        // Without the no-best-fit flag Windows may pick a similar-looking character, and the round
        // trip would no longer give the same text.
        const int size = ::WideCharToMultiByte(codePage, canAsk ? WC_NO_BEST_FIT_CHARS : 0, wide, length, bytes,
                                               sizeof bytes, nullptr, canAsk ? &usedDefault : nullptr);
        // A default character means the code page lacks something in the text, so the whole result
        // is dropped.
        return size > 0 && !usedDefault ? std::string(bytes, static_cast<size_t>(size)) : std::string();
    };
    return converter;
}

std::string SystemEncodingName()
{
    return "cp" + std::to_string(::GetACP());
}

} // namespace foundation
