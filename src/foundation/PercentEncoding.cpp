// The percent-encoding of the file clipboard's unit, which needs no system call.
#include "foundation/FileClipboard.h"
#include "platform/rtl/Exceptions.h"

#include <cstring>

namespace foundation
{

namespace
{

bool StaysAsItIs(unsigned char c)
{
    // strchr also finds the terminating zero, so a zero byte must be excluded first. '%' is not in
    // the set, which lets PercentDecode tell an escape from plain text.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("!$&'()*+,-./:;=_~@", c) != nullptr);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string PercentEncode(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (const char ch : text)
    {
        // Without the unsigned type, bytes from 0x80 up could be negative and index outside the
        // digits.
        const auto c = static_cast<unsigned char>(ch);
        if (StaysAsItIs(c))
        {
            result += ch;
            continue;
        }
        // Each byte is escaped separately: a space gives "%20", the two UTF-8 bytes C3 A9 give
        // "%c3%a9".
        result += '%';
        result += kDigits[c >> 4];
        result += kDigits[c & 15];
    }
    return result;
}

std::string PercentDecode(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        // A '%' with fewer than two characters behind it is copied as it is, so "50%" stays "50%";
        // with two that are not hex digits it throws.
        if (text[i] == '%' && i + 2 < text.size())
        {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                throw rtl::EConvertError("\"" + text.substr(i, 3) + "\" is an invalid integer");
            // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
            result += static_cast<char>(high * 16 + low);
            i += 3;
            continue;
        }
        result += text[i++];
    }
    return result;
}

} // namespace foundation
