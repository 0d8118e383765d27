/*
 * Turns a detector's answer into a charset name and a code page number. RunCharsetDetector passes
 * the text to the platform's DetectorCharsetName and hands the name it gets to
 * CodePageOfCharsetName. That lookup tries a fixed table first and then the numbered Windows and
 * ISO families.
 */
#include "foundation/CharsetDetector.h"

#include "platform/rtl/AsciiCase.h"

#include <utility>

namespace foundation
{

uint32_t CodePageOfCharsetName(std::string_view name)
{
    static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
        {"ASCII", 20127},        {"UTF-8", 65001},   {"UTF-16LE", 1200},    {"UTF-16BE", 1201},
        {"IBM852", 852},         {"IBM855", 855},    {"IBM862", 862},       {"IBM865", 865},
        {"IBM866", 866},         {"CP737", 737},     {"SHIFT_JIS", 932},    {"EUC-JP", 51932},
        {"ISO-2022-JP", 50220},  {"GB18030", 54936}, {"HZ-GB-2312", 52936}, {"BIG5", 950},
        {"EUC-TW", 51950},       {"EUC-KR", 51949},  {"UHC", 949},          {"ISO-2022-KR", 50225},
        {"ISO-2022-CN", 50227},  {"KOI8-R", 20866},  {"KOI8-U", 21866},     {"MAC-CENTRALEUROPE", 10029},
        {"MAC-CYRILLIC", 10007}, {"TIS-620", 874},   {"VISCII", 1258},      {"WINDOWS-874", 874},
    };
    for (const auto& [known, codePage] : kNames)
        if (rtl::EqualsIgnoringAsciiCase(known, name))
            return codePage;
    // Reads the digits after a prefix and adds them to the base; an empty or non-numeric rest
    // gives 0. With base 28590, "ISO-8859-5" gives 28595.
    const auto numbered = [&](std::string_view prefix, uint32_t base) -> uint32_t
    {
        if (name.size() <= prefix.size() || !rtl::EqualsIgnoringAsciiCase(name.substr(0, prefix.size()), prefix))
            return 0;
        uint32_t number = 0;
        for (const char c : name.substr(prefix.size()))
        {
            // The bound is checked before the multiplication, so the number stays at or below
            // 1000009 and cannot wrap round into a valid range.
            if (c < '0' || c > '9' || number > 100000)
                return 0;
            number = number * 10 + static_cast<uint32_t>(c - '0');
        }
        return base + number;
    };
    if (const uint32_t windows = numbered("WINDOWS-", 0); windows >= 1250 && windows <= 1258)
        return windows;
    // The strict lower bound rejects part 0, which would give the bare base 28590.
    if (const uint32_t iso = numbered("ISO-8859-", 28590); iso > 28590 && iso <= 28606)
        return iso;
    return 0;
}

std::optional<DetectedCharset> RunCharsetDetector(std::string_view text)
{
    // A missing detector ends here as nullopt; an empty name goes on and yields a result with code
    // page 0.
    std::optional<std::string> name = detail::DetectorCharsetName(text);
    if (!name)
        return std::nullopt;
    DetectedCharset detected;
    // Must come before the move below, which leaves the string's content unspecified.
    detected.codePage = CodePageOfCharsetName(*name);
    detected.name = std::move(*name);
    return detected;
}

} // namespace foundation
