/*
 * Guesses the encoding of a text and converts texts between named encodings, with UTF-8 as the
 * pivot. DetectTextEncoding tries the cheap, certain signs first and hands what is left to
 * DetectCharset, which asks the charset detector and otherwise relies on letter statistics for
 * three Cyrillic code pages. ConvertTextEncoding normalizes both names, decodes to UTF-8 and
 * encodes from there; the helpers below it expect normalized names and report an unknown one as an
 * empty optional. The lookup tables are built once on first use and then only read.
 */
#include "foundation/ConvEncoding.h"

#include "foundation/CharsetDetector.h"
#include "foundation/CodePages.h"
#include "foundation/EncodingConversion.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SystemCodePages.h"
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"

#include <array>
#include <optional>

namespace foundation
{
namespace
{

const ResourceString rsMsgInvalidHexNumber{"ulng.rsmsginvalidhexnumber", "Invalid hexadecimal number: \"%s\""};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// ListTextEncodings hands out these spellings in this order, and InEncodingList compares with the
// dashes in place, so a changed spelling also changes which detector names are recognized.
const char* const kEncodingList[] = {
    "UTF-8",      "UTF-8BOM",   "ANSI",        "OEM",         "cp1250",      "cp1251",      "cp1252",
    "cp1253",     "cp1254",     "cp1255",      "cp1256",      "cp1257",      "cp1258",      "cp437",
    "cp850",      "cp852",      "cp865",       "cp866",       "cp874",       "cp932",       "cp936",
    "cp949",      "cp950",      "ISO-8859-1",  "ISO-8859-2",  "ISO-8859-3",  "ISO-8859-4",  "ISO-8859-5",
    "ISO-8859-7", "ISO-8859-9", "ISO-8859-10", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16",
    "KOI8-R",     "KOI8-U",     "KOI8-RU",     "Macintosh",   "UTF-16LE",    "UTF-16BE",
};

// Expected frequencies of the CP1251 letters 'А' (0xC0) to 'я' (0xFF) in Russian text.
constexpr float kCyrillicFrequencies[64] = {
    0.001f, 0,      0.002f, 0,      0.001f, 0.001f, 0,      0,      0.001f, 0,      0.001f, 0,      0.001f,
    0.001f, 0.001f, 0.002f, 0.002f, 0.001f, 0.001f, 0,      0,      0,      0,      0.001f, 0.001f, 0,
    0,      0,      0,      0.001f, 0,      0,      0.057f, 0.010f, 0.031f, 0.011f, 0.021f, 0.067f, 0.007f,
    0.013f, 0.052f, 0.011f, 0.023f, 0.030f, 0.024f, 0.043f, 0.075f, 0.026f, 0.038f, 0.034f, 0.046f, 0.016f,
    0.001f, 0.006f, 0.002f, 0.011f, 0.004f, 0.004f, 0,      0.012f, 0.012f, 0.003f, 0.005f, 0.015f,
};

// The range holds the 64 letters from А to я; Ё (0x401) and ё (0x451) lie outside it and make up
// the 66.
bool IsCyrillicLetter(char32_t codePoint) noexcept
{
    return (codePoint >= 0x410 && codePoint <= 0x44F) || codePoint == 0x401 || codePoint == 0x451;
}

// The enumerator's value is the index, so the array must keep the order of TMyCodePages. The
// pointer is dereferenced unchecked: each of the three names must exist among the single-byte
// tables.
const SingleByteCodePage& CyrillicTable(TMyCodePages codePage)
{
    static const SingleByteCodePage* const tables[] = {
        FindSingleByteCodePage("cp1251"), FindSingleByteCodePage("koi8r"), FindSingleByteCodePage("cp866")};
    return *tables[static_cast<int>(codePage)];
}

// Byte maps that move the 66 Russian letters from one code page to their CP1251 positions.
using ByteMap = std::array<unsigned char, 256>;

ByteMap BuildMapTo1251(TMyCodePages from)
{
    // Starting from the identity leaves every byte that is not a Russian letter where it is. In
    // CP866, 0x80 is 'А' and moves to 0xC0, while the box-drawing byte 0xC0 stays at 0xC0, so two
    // bytes can share a target.
    ByteMap map{};
    for (int byte = 0; byte < 256; ++byte)
        map[byte] = static_cast<unsigned char>(byte);
    const SingleByteCodePage& source = CyrillicTable(from);
    for (int byte = 0x80; byte < 256; ++byte)
    {
        const char32_t codePoint = ByteToUnicode(source, static_cast<unsigned char>(byte));
        unsigned char target = 0;
        if (IsCyrillicLetter(codePoint) && UnicodeToByte(CyrillicTable(TMyCodePages::cp1251), codePoint, target))
            map[byte] = target;
    }
    return map;
}

double CyrillicScore(const std::array<size_t, 256>& counts, size_t length)
{
    double score = 0;
    for (int byte = 0xC0; byte < 0x100; ++byte)
    {
        const double difference =
            static_cast<double>(counts[byte]) / static_cast<double>(length) - kCyrillicFrequencies[byte - 0xC0];
        score += difference * difference;
    }
    return score;
}

// Counts the bytes once, then scores the same counts as if the text were in each of the code
// pages, after moving them to their CP1251 positions. The text must not be empty, since the score
// divides by its size.
TMyCodePages GuessCyrillicCodePage(std::string_view text)
{
    std::array<size_t, 256> counts{};
    for (const char c : text)
        ++counts[static_cast<unsigned char>(c)];
    // CP866 keeps 'А' to 'Я' and 'а' to 'п' in 0x80 to 0xAF, where the other two have hardly any
    // Russian letters. More than a third of all bytes there, such as 31 of 90, settles the matter
    // without scoring.
    size_t lowHalfOf866 = 0;
    for (int byte = 0x80; byte < 0xB0; ++byte)
        lowHalfOf866 += counts[byte];
    if (lowHalfOf866 > text.size() / 3)
        return TMyCodePages::cp866;

    // Indexed by the enumerator's value like the tables, so the order must match TMyCodePages.
    static const ByteMap maps[] = {BuildMapTo1251(TMyCodePages::cp1251), BuildMapTo1251(TMyCodePages::cpKOI8R),
                                   BuildMapTo1251(TMyCodePages::cp866)};
    // CP1251 needs no recoding, so its score comes from the raw counts and is the one to beat.
    TMyCodePages best = TMyCodePages::cp1251;
    double bestScore = CyrillicScore(counts, text.size());
    for (const TMyCodePages candidate : {TMyCodePages::cpKOI8R, TMyCodePages::cp866})
    {
        // Recoding the 256 counts gives the same result as recoding the text, without a second
        // pass over it. The counts are added because several bytes can map to one target.
        std::array<size_t, 256> recoded{};
        for (int byte = 0; byte < 256; ++byte)
            recoded[maps[static_cast<int>(candidate)][byte]] += counts[byte];
        const double score = CyrillicScore(recoded, text.size());
        // A tie goes to the later candidate. A text of plain ASCII has no bytes in the scored
        // range, scores the same each time and so ends as CP866.
        if (score <= bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

std::string_view CyrillicName(TMyCodePages codePage) noexcept
{
    switch (codePage)
    {
    case TMyCodePages::cp1251:
        return "CP1251";
    case TMyCodePages::cpKOI8R:
        return "KOI8-R";
    case TMyCodePages::cp866:
        return "CP866";
    }
    return "CP1251";
}

// Stands in when the charset detector is missing: a text whose letters are mostly Cyrillic letters of
// one of the three Cyrillic code pages is that code page; anything else stays unknown, so that the
// caller falls back to the language and system rules.
DetectedCharset GuessCyrillicCharset(std::string_view text)
{
    size_t high = 0;
    size_t asciiLetters = 0;
    for (const char c : text)
    {
        // Setting bit 0x20 folds upper case to lower case, so one range test covers both cases.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            ++high;
        else if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z')
            ++asciiLetters;
    }
    // Without high bytes there is nothing for the statistics to judge.
    if (high == 0)
        return {20127, "US-ASCII"};
    // The statistics always name one of the three code pages, even for a text in another script,
    // so the guess is checked against the letters it would produce.
    const TMyCodePages guess = GuessCyrillicCodePage(text);
    const SingleByteCodePage& table = CyrillicTable(guess);
    size_t letters = 0;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && IsCyrillicLetter(ByteToUnicode(table, byte)))
            ++letters;
    }
    // At least nine tenths of the high bytes must be Russian letters, and these must be no fewer
    // than the ASCII letters. With 100 high bytes, 90 letters pass and 89 do not; 95 letters
    // beside 96 Latin ones are turned down too.
    if (letters * 10 < high * 9 || letters < asciiLetters)
        return {};
    // Code page numbers in the order of TMyCodePages.
    static constexpr uint32_t kNumbers[] = {1251, 20866, 866};
    return {kNumbers[static_cast<int>(guess)], std::string(CyrillicName(guess))};
}

// Case is ignored but dashes count: "koi8-r" is found, "koi8r" is not.
bool InEncodingList(std::string_view name)
{
    for (const char* shown : kEncodingList)
    {
        if (rtl::EqualsIgnoringAsciiCase(shown, name))
            return true;
    }
    return false;
}

// The code page behind a normalized name of the list that the general converter takes: "cp..." and
// "iso8859..." names, the KOI8 names and "macintosh". 0 when the name is not one of them.
uint32_t GeneralCodePage(std::string_view name, const SingleByteCodePage*& table)
{
    // The table is set for single-byte names and null for all others, so callers can tell whether
    // they have something to fall back on.
    table = FindSingleByteCodePage(name);
    // UINT32_MAX means that there is a table but no system code page number; callers then skip the
    // system's converter and use the table alone.
    if (table != nullptr)
        return table->windowsCodePage != 0 ? table->windowsCodePage : UINT32_MAX;
    // These have a number but no table, so their conversion succeeds only where the system's
    // converter does.
    static constexpr std::pair<std::string_view, uint32_t> kDoubleByte[] = {
        {"cp932", 932}, {"cp936", 936}, {"cp949", 949}, {"cp950", 950}};
    for (const auto& [shown, number] : kDoubleByte)
    {
        if (name == shown)
            return number;
    }
    return 0;
}

std::optional<std::string> GeneralToUtf8(std::string_view name, std::string_view text)
{
    // The mark is removed when present; a text without one passes through unchanged.
    if (name == "utf8bom")
        return std::string(text.substr(text.substr(0, 3) == kUtf8Bom ? 3 : 0));
    if (name == "ucs2le")
        return DecodeUtf16LEBytes(text);
    if (name == "ucs2be")
        return DecodeUtf16BEBytes(text);
    const SingleByteCodePage* table = nullptr;
    const uint32_t codePage = GeneralCodePage(name, table);
    if (codePage == 0)
        return std::nullopt;
    // The system's converter has the first try, with invalid characters replaced; the built-in
    // table steps in when it gives no result.
    if (codePage != UINT32_MAX)
    {
        if (const auto wide = SystemCodePageToUtf16(codePage, text, InvalidCharacters::Replace))
            return Utf16ToUtf8(*wide);
    }
    if (table != nullptr)
        return SingleByteToUtf8(*table, text);
    return std::nullopt;
}

// The counterpart of GeneralToUtf8, with the same order of attempts: the system's converter, then
// the table, then no result.
std::optional<std::string> GeneralFromUtf8(std::string_view name, std::string_view text)
{
    // The mark is put in front without a look at the text, so the text should not begin with one
    // already.
    if (name == "utf8bom")
        return std::string(kUtf8Bom) + std::string(text);
    if (name == "ucs2le")
        return EncodeUtf16LEBytes(text);
    if (name == "ucs2be")
        return EncodeUtf16BEBytes(text);
    const SingleByteCodePage* table = nullptr;
    const uint32_t codePage = GeneralCodePage(name, table);
    if (codePage == 0)
        return std::nullopt;
    const std::u16string wide = Utf8ToUtf16(text);
    bool usedDefault = false;
    if (codePage != UINT32_MAX)
    {
        if (auto result = SystemUtf16ToCodePage(codePage, wide, usedDefault))
            return result;
    }
    if (table != nullptr)
        return Utf16ToSingleByte(*table, wide, usedDefault);
    return std::nullopt;
}

// Settles the system's own code pages and UTF-16 by name and leaves the rest to GeneralToUtf8.
// "utf8" has no branch here or in FromUtf8, because ConvertTextEncoding deals with it before
// calling either.
std::optional<std::string> ToUtf8(std::string_view name, std::string_view text)
{
    if (name == "ansi")
        return AnsiToUtf8(text);
    if (name == "oem")
        return OemToUtf8(text);
    if (name == "default")
        return SysToUtf8(text);
    if (name == "utf16le")
        return DecodeUtf16LEBytes(text);
    if (name == "utf16be")
        return DecodeUtf16BEBytes(text);
    return GeneralToUtf8(name, text);
}

std::optional<std::string> FromUtf8(std::string_view name, std::string_view text)
{
    if (name == "ansi")
        return Utf8ToAnsi(text);
    if (name == "oem")
        return Utf8ToOem(text);
    if (name == "default")
        return Utf8ToSys(text);
    if (name == "utf16le")
        return EncodeUtf16LEBytes(text);
    if (name == "utf16be")
        return EncodeUtf16BEBytes(text);
    return GeneralFromUtf8(name, text);
}

// Gives -1 for anything but a hexadecimal digit, the zero character included; HexTextToBytes
// relies on that for a missing second digit.
int HexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string_view MacroEncodingName(TMacroEncoding encoding) noexcept
{
    switch (encoding)
    {
    case TMacroEncoding::meOEM:
        return "OEM";
    case TMacroEncoding::meANSI:
        return "ANSI";
    case TMacroEncoding::meUTF8:
        return "UTF8";
    case TMacroEncoding::meUTF8BOM:
        return "UTF8BOM";
    case TMacroEncoding::meUTF16LE:
        return "UTF16LE";
    case TMacroEncoding::meUTF16BE:
        return "UTF16BE";
    }
    return {};
}

// Only '-' is dropped and only ASCII letters are lowered, so "UTF-8BOM" becomes "utf8bom" while an
// underscore or a space stays and keeps the name from matching.
std::string NormalizeEncodingName(std::string_view name)
{
    std::string result;
    result.reserve(name.size());
    for (const char c : name)
    {
        if (c != '-')
            result += rtl::AsciiLowerCase(c);
    }
    return result;
}

std::string SystemEncodingName()
{
    // 65001 is the system's number for UTF-8, which the names here call "utf8" rather than
    // "cp65001".
    const uint16_t codePage = AnsiCodePage();
    return codePage == 65001 ? "utf8" : "cp" + std::to_string(codePage);
}

const std::vector<std::string>& ListTextEncodings()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> list(std::begin(kEncodingList), std::end(kEncodingList));
    return list;
}

void ListTextEncodings(std::vector<std::string>& list)
{
    list = ListTextEncodings();
}

int DetectUtf8Kind(std::string_view bytes, int fallback, bool requireMultiByte)
{
    if (bytes.empty())
        return fallback;
    // The marks come first because the bytes 0xFF and 0xFE never occur in valid UTF-8, and the
    // three-byte mark, being valid UTF-8, would otherwise be reported as 2.
    if (bytes.size() > 2 && bytes.substr(0, 3) == kUtf8Bom)
        return 3;
    if (bytes.size() > 1 && bytes.substr(0, 2) == "\xFF\xFE")
        return 4;
    if (bytes.size() > 1 && bytes.substr(0, 2) == "\xFE\xFF")
        return 5;
    bool multiByte = false;
    for (size_t i = 0; i < bytes.size();)
    {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(bytes.substr(i));
        if (!decoded.valid)
        {
            // A sample may cut the last character short: a proper beginning that runs to the end counts.
            const bool cutOff = rtl::Utf8CodePointLength(lead) > 1 && i + decoded.length == bytes.size();
            // A cut-off character is evidence enough of multi-byte text, so `requireMultiByte` is
            // not consulted. Any other invalid sequence ends the scan at once.
            return cutOff ? 2 : fallback;
        }
        multiByte = true;
        i += decoded.length;
    }
    // Reached when the whole sample is valid: "abc" gives 2, or `fallback` when a multi-byte
    // character is required.
    return multiByte || !requireMultiByte ? 2 : fallback;
}

std::string DetectTextEncoding(std::string_view text, std::string_view defaultTextEncoding)
{
    const bool detect = defaultTextEncoding == "none";
    if (text.empty())
        return detect ? SystemEncodingName() : std::string(defaultTextEncoding);
    // When detecting, plain ASCII already counts as UTF-8. With a user default it must go on, so
    // that the marker or the default decides: "hello" gives "utf8" for "none" but "cp1251" for a
    // default of "cp1251".
    switch (DetectUtf8Kind(text, 0, !detect))
    {
    case 2:
        return "utf8";
    case 3:
        return "utf8bom";
    case 4:
        return "utf16le";
    case 5:
        return "utf16be";
    default:
        break;
    }
    constexpr std::string_view kMarker = "{%encoding ";
    if (text.size() >= kMarker.size() && rtl::EqualsIgnoringAsciiCase(text.substr(0, kMarker.size()), kMarker))
    {
        // The name runs to the next blank, '}' or the end of the text: "{%encoding CP1251}" gives
        // "cp1251". It is not checked against the list.
        size_t start = kMarker.size();
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        size_t end = start;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '}')
            ++end;
        return NormalizeEncodingName(text.substr(start, end - start));
    }
    // A user's default ends the search here; the statistical detection runs only for "none".
    if (!detect)
        return std::string(defaultTextEncoding);
    return NormalizeEncodingName(DetectCharset(text));
}

std::string DetectCharset(std::string_view text)
{
    return DetectCharset(text, LanguageCode());
}

std::string DetectCharset(std::string_view text, std::string_view languageCode)
{
    // The Cyrillic statistics replace the detector only when it returns no result at all. A result
    // that it does return is used, even if it names nothing known.
    const std::optional<DetectedCharset> found = RunCharsetDetector(text);
    const DetectedCharset detected = found ? *found : GuessCyrillicCharset(text);
    // Maps the code page numbers to names of the list. Related encodings share an entry: 51932
    // (EUC-JP) is shown as CP932 and 51949 (EUC-KR) as CP949.
    switch (detected.codePage)
    {
    case 866:
        return "CP866";
    case 932:
    case 51932:
        return "CP932";
    case 950:
        return "CP950";
    case 1251:
        return "CP1251";
    case 1252:
        return "CP1252";
    case 1253:
        return "CP1253";
    case 1255:
        return "CP1255";
    case 20866:
        return "KOI8-R";
    case 949: // the detector's "UHC", which is the code page itself
    case 51949:
        return "CP949";
    case 52936:
    case 54936:
        return "CP936";
    default:
        break;
    }
    // Other names pass if the list has them, in the detector's spelling. "US-ASCII" is not listed
    // and its number 20127 is too high for the "cp" form, so it goes on to the language rule.
    if (!detected.name.empty() && InEncodingList(detected.name))
        return detected.name;
    // The detector's "WINDOWS-1250" and "IBM852" are the list's "cp1250" and "cp852".
    if (detected.codePage != 0 && detected.codePage < 2000)
        if (const std::string numbered = "cp" + std::to_string(detected.codePage); InEncodingList(numbered))
            return numbered;
    // The code must match exactly: "ru" does, a longer form such as "ru_RU" does not.
    for (const std::string_view cyrillic : {"be", "bg", "ky", "mk", "mn", "ru", "tt"})
    {
        if (languageCode == cyrillic)
            return DetectCyrillicCodePage(text);
    }
    const std::string system = SystemEncodingName();
    // A text sent on by DetectTextEncoding has already failed the UTF-8 test, so a UTF-8 system is
    // no answer for it; ISO-8859-1 stands in.
    return system == "utf8" ? "ISO-8859-1" : system;
}

std::string DetectCyrillicCodePage(std::string_view text)
{
    // Keeps the length of 0 away from the scoring, which divides by it.
    if (text.empty())
        return "CP1251";
    return std::string(CyrillicName(GuessCyrillicCodePage(text)));
}

bool IsSingleByteEncoding(std::string_view name)
{
    std::string normalized = NormalizeEncodingName(name);
    if (normalized == "default")
        normalized = SystemEncodingName();
    // Names not in this list count as single-byte, so a new multi-byte encoding has to be added
    // here as well.
    for (const std::string_view multiByte :
         {"utf8", "utf8bom", "utf16le", "utf16be", "cp932", "cp936", "cp949", "cp950"})
    {
        if (normalized == multiByte)
            return false;
    }
    return true;
}

std::string ConvertTextEncoding(std::string_view text, std::string_view fromName, std::string_view toName)
{
    const std::string from = NormalizeEncodingName(fromName);
    const std::string to = NormalizeEncodingName(toName);
    // The normalized names are compared, so "UTF-8" to "utf8" returns the text without checking
    // that it is valid.
    if (from == to)
        return std::string(text);
    // An empty text stays empty, except that UTF-8 with a mark still gets its three bytes.
    if (text.empty())
        return to == "utf8bom" ? std::string(kUtf8Bom) : std::string();
    if (from == "utf8")
    {
        auto result = FromUtf8(to, text);
        return result ? std::move(*result) : std::string(text);
    }
    // From CP1251 to KOI8-R, the byte 0xE0 ('а') first becomes the UTF-8 bytes 0xD0 0xB0 and then
    // 0xC1.
    const auto utf8 = ToUtf8(from, text);
    if (!utf8)
        return std::string(text);
    if (to == "utf8")
        return *utf8;
    // If encoding fails, the caller gets the original bytes back, not the UTF-8 in between.
    auto result = FromUtf8(to, *utf8);
    return result ? std::move(*result) : std::string(text);
}

std::string HexTextToBytes(std::string_view text)
{
    std::string result;
    result.reserve(text.size() / 2);
    // Builds the exception for the caller to throw; the zero character, which means the end of the
    // text, appears as an empty string in the message.
    const auto fail = [](char c) -> EConvertError
    {
        return EConvertError(rtl::Format(rsMsgInvalidHexNumber.Text(), {c != '\0' ? std::string(1, c) : std::string()}),
                             c);
    };
    for (size_t i = 0; i < text.size();)
    {
        // Blanks are skipped only where a pair may begin: "4A 4B" gives two bytes, while "4 A"
        // fails at the blank.
        if (text[i] == ' ')
        {
            ++i;
            continue;
        }
        const int high = HexDigit(text[i]);
        if (high < 0)
            throw fail(text[i]);
        // An odd digit at the end pairs with the zero character, which is no digit, so "4A4"
        // throws with character 0.
        const char second = i + 1 < text.size() ? text[i + 1] : '\0';
        const int low = HexDigit(second);
        if (low < 0)
            throw fail(second);
        // '4' and 'A' give 4 and 10, joined to 0x4A.
        result += static_cast<char>((high << 4) | low);
        i += 2;
    }
    return result;
}

} // namespace foundation
