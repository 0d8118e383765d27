/*
 * Turns text into integers, Booleans and floating-point numbers, and floating-point numbers back
 * into text. The Try functions assign their output parameter just before they return true, so
 * after a failure the caller's variable keeps what it held. The Def functions wrap them and return
 * the fallback instead. The 32-bit reader narrows what the 64-bit one has read, and the Boolean
 * reader tries the floating-point one once neither word matches.
 */
#include "platform/rtl/Convert.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace rtl
{

namespace
{

bool IsBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) noexcept
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Strips leading blanks, one sign and a base prefix in that order, so "-$10" gives -16 while
// "$-10" fails.
bool TryStrToInt64(std::string_view text, int64_t& value) noexcept
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X'))
    {
        base = 16;
        text.remove_prefix(1);
    }
    else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // from_chars stops without an error at the first character that is no digit of the base: "12a"
    // yields 12 and leaves the "a", which the end pointer reveals. Blanks after the number fail
    // here too.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    if (base == 16)
    {
        // Unsigned negation wraps, so "-$1" and "$FFFFFFFFFFFFFFFF" produce the same bits and both
        // give -1.
        const uint64_t bits = negative ? 0 - magnitude : magnitude;
        value = static_cast<int64_t>(bits);
        return true;
    }
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Negative numbers reach one further than positive ones: 9223372036854775808 passes with a
    // minus sign and fails without.
    if (magnitude > kMax + (negative ? 1 : 0))
        return false;
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool TryStrToInt(std::string_view text, int32_t& value) noexcept
{
    int64_t wide;
    if (!TryStrToInt64(text, wide))
        return false;
    const std::string_view digits = Trim(text);
    const bool hex = digits.find_first_of("$xX") != std::string_view::npos;
    // "$FFFFFFFF" arrives as 4294967295 and becomes -1; the same number in decimal goes on to the
    // range check and fails.
    if (hex && wide >= 0 && wide <= 0xFFFFFFFFLL)
    {
        // Thirty-two hexadecimal bits read back as the signed value they were written from.
        value = static_cast<int32_t>(static_cast<uint32_t>(wide));
        return true;
    }
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(wide);
    return true;
}

int64_t StrToInt64Def(std::string_view text, int64_t fallback) noexcept
{
    int64_t value;
    // The local has no initial value, so it may be read just when the call succeeded.
    return TryStrToInt64(text, value) ? value : fallback;
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) noexcept
{
    int32_t value;
    return TryStrToInt(text, value) ? value : fallback;
}

bool TryStrToBool(std::string_view text, bool& value) noexcept
{
    text = Trim(text);
    if (EqualsIgnoringAsciiCase(text, "true"))
    {
        value = true;
        return true;
    }
    if (EqualsIgnoringAsciiCase(text, "false"))
    {
        value = false;
        return true;
    }
    double number;
    if (TryStrToFloat(text, number, InvariantFormatSettings()))
    {
        value = number != 0;
        return true;
    }
    return false;
}

bool StrToBoolDef(std::string_view text, bool fallback) noexcept
{
    bool value;
    return TryStrToBool(text, value) ? value : fallback;
}

bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings) noexcept
{
    text = Trim(text);
    // The limit keeps the copy below within the buffer.
    if (text.empty() || text.size() > 400)
        return false;
    // from_chars reads '.', and neither a leading '+' nor hexadecimal: give it exactly that.
    char buffer[401];
    size_t length = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        // With ',' as separator "1,5" is copied as "1.5", while "1.5" itself fails.
        if (c == settings.decimalSeparator)
            c = '.';
        else if (c == '.' || c == 'x' || c == 'X' || c == 'p' || c == 'P')
            return false;
        else if (c == '+' && i == 0)
            continue;
        buffer[length++] = c;
    }
    double parsed;
    const auto [end, error] = std::from_chars(buffer, buffer + length, parsed, std::chars_format::general);
    // from_chars also takes words such as "inf" and "nan"; the finiteness test turns them down.
    if (error != std::errc() || end != buffer + length || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double StrToFloatDef(std::string_view text, double fallback, const TFormatSettings& settings) noexcept
{
    double value;
    return TryStrToFloat(text, value, settings) ? value : fallback;
}

std::string FloatToStr(double value, const TFormatSettings& settings)
{
    return Format("%.15g", {value}, settings);
}

} // namespace rtl
