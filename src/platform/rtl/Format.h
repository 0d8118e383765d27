// Format: the program's printf, with the run-time library's specifiers (%d %u %x %e %f %g %n %s %p,
// width, precision, '-', '*' and positional "%0:s"), so that message texts keep their own syntax.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace rtl
{

// One argument: an integer, a floating-point number, a text or a pointer. Texts are referred to,
// not copied: an argument lives as long as the call's full expression, as the braced list does.
class FormatArg
{
public:
    enum class Kind
    {
        Int32,
        Int64,
        UInt64,
        Float,
        Text,
        Pointer
    };

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value)
    noexcept
        : m_kind(sizeof(T) <= 4 ? Kind::Int32 : Kind::Int64)
        , m_int(value)
    {
    }
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value)
    noexcept
        : m_kind(Kind::UInt64)
        , m_uint(value)
    {
    }
    FormatArg(bool) = delete;
    FormatArg(double value) noexcept
        : m_kind(Kind::Float)
        , m_float(value)
    {
    }
    FormatArg(char value) noexcept
        : m_kind(Kind::Text)
        , m_char(value)
        , m_text(&m_char, 1)
    {
    }
    FormatArg(const char* text) noexcept
        : m_kind(Kind::Text)
        , m_text(text ? text : "")
    {
    }
    FormatArg(std::string_view text) noexcept
        : m_kind(Kind::Text)
        , m_text(text)
    {
    }
    FormatArg(const std::string& text) noexcept
        : m_kind(Kind::Text)
        , m_text(text)
    {
    }
    FormatArg(const FormatArg& other) noexcept;
    FormatArg& operator=(const FormatArg&) = delete;

    // For %p.
    static FormatArg Pointer(const void* pointer) noexcept;

    Kind GetKind() const noexcept { return m_kind; }
    int64_t Int() const noexcept { return m_int; }
    uint64_t UInt() const noexcept { return m_uint; }
    double Float() const noexcept { return m_float; }
    std::string_view Text() const noexcept { return m_text; }

private:
    FormatArg() = default;

    Kind m_kind = Kind::Int32;
    union
    {
        int64_t m_int = 0;
        uint64_t m_uint;
        double m_float;
    };
    char m_char = 0; // the text of a character argument
    std::string_view m_text;
};

// Raises EConvertError for a malformed format, a missing argument or an argument of the wrong kind
// (%d takes integers, %s texts; the floating-point specifiers take integers as well).
std::string Format(std::string_view format, std::span<const FormatArg> args, const TFormatSettings& settings);
std::string Format(std::string_view format, std::span<const FormatArg> args);
inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args)
{
    return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}
inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args,
                          const TFormatSettings& settings)
{
    return Format(format, std::span<const FormatArg>(args.begin(), args.size()), settings);
}

// Fixed notation with `digits` decimals; with `thousands`, the integer part is grouped by threes.
std::string FormatFloatFixed(double value, int digits, bool thousands, const TFormatSettings& settings);

} // namespace rtl
