// ASCII-only case for names, keywords and markers that are ASCII by definition ("utf-8", "TRUE",
// month names): other bytes, UTF-8 sequences included, stay as they are. Text of the user's language
// takes the Unicode mappings of Utf8Case.h instead.
#pragma once

#include <string>
#include <string_view>

namespace rtl
{

constexpr char AsciiLowerCase(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpperCase(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AsciiLowerCase(c);
    return result;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (AsciiLowerCase(a[i]) != AsciiLowerCase(b[i]))
            return false;
    }
    return true;
}

} // namespace rtl
