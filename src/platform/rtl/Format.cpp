#include "platform/rtl/Format.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"

#include <cmath>
#include <cstdio>

namespace rtl
{

FormatArg::FormatArg(const FormatArg& other) noexcept
    : m_kind(other.m_kind)
    , m_uint(other.m_uint)
    , m_char(other.m_char)
    , m_text(other.m_text)
{
    // A character argument points into itself.
    if (other.m_text.data() == &other.m_char)
        m_text = std::string_view(&m_char, 1);
}

FormatArg FormatArg::Pointer(const void* pointer) noexcept
{
    FormatArg arg;
    arg.m_kind = Kind::Pointer;
    arg.m_uint = reinterpret_cast<uintptr_t>(pointer);
    return arg;
}

namespace
{

constexpr int kMaxPrecision = 99;

std::string NonFinite(double value)
{
    if (std::isnan(value))
        return "Nan";
    return value < 0 ? "-Inf" : "+Inf";
}

std::string Printf(const char* spec, int precision, double value)
{
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof(buffer), spec, precision, value);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < sizeof(buffer))
        return std::string(buffer, static_cast<size_t>(length));
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(large.data(), large.size(), spec, precision, value);
    large.resize(static_cast<size_t>(length));
    return large;
}

void UseDecimalSeparator(std::string& text, char separator)
{
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text[point] = separator;
}

// "1.5E+03" becomes "1.5E+003": at least `minimum` exponent digits (0 drops the leading zeros).
std::string FixExponent(std::string text, size_t minimum)
{
    const size_t e = text.find('E');
    if (e == std::string::npos || e + 2 > text.size())
        return text;
    std::string digits = text.substr(e + 2);
    while (digits.size() > 1 && digits[0] == '0')
        digits.erase(0, 1);
    if (digits.size() < minimum)
        digits.insert(0, minimum - digits.size(), '0');
    return text.substr(0, e + 2) + digits;
}

std::string FormatScientific(double value, int precision, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    precision = precision < 1 ? 1 : precision > 18 ? 18 : precision;
    std::string text = FixExponent(Printf("%.*E", precision - 1, value), 3);
    UseDecimalSeparator(text, settings.decimalSeparator);
    return text;
}

std::string FormatGeneral(double value, int precision, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    precision = precision < 1 ? 1 : precision > 18 ? 18 : precision;
    std::string text = FixExponent(Printf("%.*G", precision, value), 0);
    UseDecimalSeparator(text, settings.decimalSeparator);
    return text;
}

std::string UnsignedDigits(uint64_t value, unsigned base)
{
    std::string digits;
    do
    {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % base]);
        value /= base;
    } while (value != 0);
    return digits;
}

std::string MinimumDigits(std::string digits, int precision)
{
    if (precision > kMaxPrecision)
        precision = kMaxPrecision;
    if (precision > 0 && digits.size() < static_cast<size_t>(precision))
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return digits;
}

class Formatter
{
public:
    Formatter(std::string_view format, std::span<const FormatArg> args, const TFormatSettings& settings)
        : m_format(format)
        , m_args(args)
        , m_settings(settings)
    {
    }

    std::string Run()
    {
        std::string out;
        out.reserve(m_format.size() + 16);
        size_t i = 0;
        while (i < m_format.size())
        {
            const size_t percent = m_format.find('%', i);
            if (percent == std::string_view::npos)
            {
                out += m_format.substr(i);
                break;
            }
            out += m_format.substr(i, percent - i);
            m_position = percent + 1;
            if (Peek() == '%')
            {
                out += '%';
                i = m_position + 1;
                continue;
            }
            out += Specifier();
            i = m_position;
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const
    {
        throw EConvertError("Format \"" + std::string(m_format) + "\" invalid or incompatible with argument");
    }

    char Peek() const { return m_position < m_format.size() ? m_format[m_position] : '\0'; }

    const FormatArg& NextArg()
    {
        if (m_nextArg >= m_args.size())
            throw EConvertError("Missing argument in format \"" + std::string(m_format) + "\"");
        return m_args[m_nextArg++];
    }

    // Digits or '*' (an integer argument); -1 when neither is there.
    int Number()
    {
        if (Peek() == '*')
        {
            ++m_position;
            const FormatArg& arg = NextArg();
            if (arg.GetKind() != FormatArg::Kind::Int32 && arg.GetKind() != FormatArg::Kind::Int64)
                Invalid();
            if (arg.Int() < 0 || arg.Int() > 1'000'000)
                Invalid();
            return static_cast<int>(arg.Int());
        }
        if (Peek() < '0' || Peek() > '9')
            return -1;
        int value = 0;
        while (Peek() >= '0' && Peek() <= '9')
        {
            value = value * 10 + (Peek() - '0');
            if (value > 1'000'000)
                Invalid();
            ++m_position;
        }
        return value;
    }

    std::string Specifier()
    {
        int width = Number();
        if (Peek() == ':')
        {
            if (width < 0)
                Invalid();
            m_nextArg = static_cast<size_t>(width);
            ++m_position;
            width = -1;
        }
        bool left = false;
        if (width < 0 && Peek() == '-')
        {
            left = true;
            ++m_position;
        }
        if (width < 0)
            width = Number();
        int precision = -1;
        if (Peek() == '.')
        {
            ++m_position;
            precision = Number();
            if (precision < 0)
                precision = 0;
        }
        const char type = Peek();
        if (type == '\0')
            Invalid();
        ++m_position;
        std::string text = Convert(static_cast<char>(type | 0x20), precision);
        const size_t length = Utf8Length(text);
        if (width > 0 && length < static_cast<size_t>(width))
        {
            const std::string padding(static_cast<size_t>(width) - length, ' ');
            text = left ? text + padding : padding + text;
        }
        return text;
    }

    double FloatOf(const FormatArg& arg) const
    {
        switch (arg.GetKind())
        {
        case FormatArg::Kind::Float:
            return arg.Float();
        case FormatArg::Kind::Int32:
        case FormatArg::Kind::Int64:
            return static_cast<double>(arg.Int());
        case FormatArg::Kind::UInt64:
            return static_cast<double>(arg.UInt());
        default:
            Invalid();
        }
    }

    std::string Convert(char type, int precision)
    {
        const FormatArg& arg = NextArg();
        const FormatArg::Kind kind = arg.GetKind();
        const bool isSigned = kind == FormatArg::Kind::Int32 || kind == FormatArg::Kind::Int64;
        // Negative numbers as %u and %x show their two's complement in the argument's own width.
        const auto asUnsigned = [&]() -> uint64_t
        {
            if (kind == FormatArg::Kind::UInt64)
                return arg.UInt();
            if (kind == FormatArg::Kind::Int32)
                return static_cast<uint32_t>(arg.Int());
            return static_cast<uint64_t>(arg.Int());
        };
        switch (type)
        {
        case 'd':
            if (isSigned)
            {
                const int64_t value = arg.Int();
                const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
                return (value < 0 ? "-" : "") + MinimumDigits(UnsignedDigits(magnitude, 10), precision);
            }
            if (kind == FormatArg::Kind::UInt64)
                return MinimumDigits(UnsignedDigits(arg.UInt(), 10), precision);
            Invalid();
        case 'u':
            if (!isSigned && kind != FormatArg::Kind::UInt64)
                Invalid();
            return MinimumDigits(UnsignedDigits(asUnsigned(), 10), precision);
        case 'x':
            if (!isSigned && kind != FormatArg::Kind::UInt64)
                Invalid();
            return MinimumDigits(UnsignedDigits(asUnsigned(), 16), precision);
        case 'e':
            return FormatScientific(FloatOf(arg), precision < 0 ? 15 : precision, m_settings);
        case 'f':
            return FormatFloatFixed(FloatOf(arg), precision < 0 ? 2 : precision, false, m_settings);
        case 'g':
            return FormatGeneral(FloatOf(arg), precision < 0 ? 15 : precision, m_settings);
        case 'n':
            return FormatFloatFixed(FloatOf(arg), precision < 0 ? 2 : precision, true, m_settings);
        case 's':
            if (kind != FormatArg::Kind::Text)
                Invalid();
            // The precision limits characters, never cutting one in half.
            if (precision >= 0)
                return Utf8Copy(arg.Text(), 1, static_cast<size_t>(precision));
            return std::string(arg.Text());
        case 'p':
            if (kind != FormatArg::Kind::Pointer)
                Invalid();
            return MinimumDigits(UnsignedDigits(arg.UInt(), 16), 2 * static_cast<int>(sizeof(void*)));
        default:
            Invalid();
        }
    }

    std::string_view m_format;
    std::span<const FormatArg> m_args;
    const TFormatSettings& m_settings;
    size_t m_position = 0;
    size_t m_nextArg = 0;
};

} // namespace

std::string FormatFloatFixed(double value, int digits, bool thousands, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    digits = digits < 0 ? 0 : digits > kMaxPrecision ? kMaxPrecision : digits;
    std::string text = Printf("%.*f", digits, value);
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text[point] = settings.decimalSeparator;
    if (thousands)
    {
        const size_t start = text[0] == '-' ? 1 : 0;
        const size_t end = point == std::string::npos ? text.size() : point;
        for (size_t i = end; i > start + 3; i -= 3)
            text.insert(i - 3, 1, settings.thousandSeparator);
    }
    // "-0.00": a negative value that rounds to zero shows no sign.
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string Format(std::string_view format, std::span<const FormatArg> args, const TFormatSettings& settings)
{
    return Formatter(format, args, settings).Run();
}

std::string Format(std::string_view format, std::span<const FormatArg> args)
{
    return Format(format, args, DefaultFormatSettings());
}

} // namespace rtl
