// Small text routines that the configuration's file formats share.
#pragma once

#include <string>
#include <string_view>

namespace config
{

inline char AsciiLower(char c) noexcept
{
    // Bytes outside 'A' to 'Z' pass unchanged, those of UTF-8 sequences included, so no locale
    // plays a part and multi-byte text stays intact.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AsciiLower(c);
    return result;
}

inline bool SameTextAscii(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t index = 0; index < a.size(); ++index)
        if (AsciiLower(a[index]) != AsciiLower(b[index]))
            return false;
    return true;
}

inline bool StartsWithAscii(std::string_view text, std::string_view prefix) noexcept
{
    // The size test guards the comparison: a text shorter than the prefix fails at once, and an
    // empty prefix matches whatever the text is.
    return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// Without the blanks and control characters around it.
inline std::string_view TrimText(std::string_view text) noexcept
{
    // The cast keeps bytes above 0x7F from comparing as negative, and so as blanks, where char is
    // signed. Text made of blanks ends empty here, and the second loop then stops at once.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace config
