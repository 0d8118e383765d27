// Named text encodings: the list the viewer, editor, differ and search offer, detection of the
// encoding of a text, conversion between two named encodings, and hexadecimal search texts.
// Names compare in their normalized form: lower case with every '-' removed ("ISO-8859-1" is
// "iso88591"); "ansi", "oem" and "default" stand for the system's code pages.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

// The encodings of description files.
enum class TMacroEncoding
{
    meOEM,
    meANSI,
    meUTF8,
    meUTF8BOM,
    meUTF16LE,
    meUTF16BE
};

// The name the description editor shows ("UTF8BOM" for meUTF8BOM).
std::string_view MacroEncodingName(TMacroEncoding encoding) noexcept;

// The Cyrillic code pages that the statistical test tells apart, in the order it tries them.
enum class TMyCodePages
{
    cp1251,
    cpKOI8R,
    cp866
};

std::string NormalizeEncodingName(std::string_view name);

// The system's ANSI code page as a normalized encoding name: "cp1252", or "utf8" where the system
// runs on UTF-8.
std::string SystemEncodingName();

// The shown names, in the order of the list ("UTF-8", "UTF-8BOM", "ANSI", "OEM", "cp1250", ...).
const std::vector<std::string>& ListTextEncodings();
void ListTextEncodings(std::vector<std::string>& list);

// 3 for a UTF-8 byte-order mark, 4 for UTF-16LE, 5 for UTF-16BE, 2 for valid UTF-8 (a character cut
// off by the end of the bytes included), else `fallback`. Pure ASCII counts as UTF-8 only when
// `requireMultiByte` is false.
int DetectUtf8Kind(std::string_view bytes, int fallback, bool requireMultiByte);

// The normalized name of the encoding of a text: byte-order mark, valid UTF-8, a leading
// "{%encoding name}" marker, the user's default (`defaultTextEncoding`, normalized; "none" means
// detect), and last a charset detection.
std::string DetectTextEncoding(std::string_view text, std::string_view defaultTextEncoding = "none");

// A charset guess for a text that is neither marked nor UTF-8 ("CP1251", "KOI8-R", "CP866", ...);
// without a clear answer, the Cyrillic statistics for users of Cyrillic languages and the system
// encoding for everyone else.
std::string DetectCharset(std::string_view text);
std::string DetectCharset(std::string_view text, std::string_view languageCode);

// "CP1251", "KOI8-R" or "CP866", by letter frequencies of Russian text.
std::string DetectCyrillicCodePage(std::string_view text);

// False for the UTF encodings and the Asian double-byte code pages.
bool IsSingleByteEncoding(std::string_view name);

// The text converted; the text unchanged when the names are equal or the conversion fails.
std::string ConvertTextEncoding(std::string_view text, std::string_view fromName, std::string_view toName);

// The run-time library's conversion error with the offending character.
class EConvertError : public rtl::EConvertError
{
public:
    EConvertError(const std::string& message, char character)
        : rtl::EConvertError(message)
        , m_character(character)
    {
    }

    // The character found where a digit was expected; 0 for the end of the text.
    char Character() const noexcept { return m_character; }

private:
    char m_character;
};

// Bytes from pairs of hexadecimal digits, with spaces between pairs; throws EConvertError
// ("Invalid hexadecimal number: "%s"") at the first character that is not a digit where one is due.
std::string HexTextToBytes(std::string_view text);

} // namespace foundation
