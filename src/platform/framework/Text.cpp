#include "platform/framework/Text.h"

#include "platform/rtl/Utf8.h"

#include <array>
#include <cctype>

namespace framework
{

std::string StripAccelerator(std::string_view caption)
{
    std::string result;
    result.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i)
    {
        if (caption[i] == '&')
        {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
            {
                result += '&';
                ++i;
            }
            continue;
        }
        result += caption[i];
    }
    return result;
}

char32_t AcceleratorOf(std::string_view caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i)
    {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&')
        {
            ++i;
            continue;
        }
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(caption.substr(i + 1));
        char32_t c = decoded.codePoint;
        if (c < 128)
            c = static_cast<char32_t>(std::tolower(static_cast<int>(c)));
        return c;
    }
    return 0;
}

std::vector<std::string> AutoAccelerators(const std::vector<std::string>& captions)
{
    const auto key = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto isKey = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string taken;
    for (const std::string& caption : captions)
        if (const char32_t accelerator = AcceleratorOf(caption); accelerator != 0 && accelerator < 128)
            taken += static_cast<char>(accelerator);
    std::vector<std::string> result = captions;
    for (std::string& caption : result)
    {
        if (caption == "-" || AcceleratorOf(caption) != 0)
            continue;
        // Word starts first, then any letter; "&&" is a literal ampersand, never a place.
        size_t chosen = std::string::npos;
        for (const bool wordStart : {true, false})
        {
            for (size_t i = 0; i < caption.size() && chosen == std::string::npos; ++i)
            {
                if (caption[i] == '&')
                {
                    ++i;
                    continue;
                }
                const bool starts = i == 0 || caption[i - 1] == ' ' || caption[i - 1] == '-';
                if (isKey(caption[i]) && (!wordStart || starts) && taken.find(key(caption[i])) == std::string::npos)
                    chosen = i;
            }
            if (chosen != std::string::npos)
                break;
        }
        if (chosen == std::string::npos)
            continue;
        taken += key(caption[chosen]);
        caption.insert(chosen, 1, '&');
    }
    return result;
}

std::string EscapeAmpersands(std::string_view text)
{
    std::string result;
    for (char c : text)
    {
        if (c == '&')
            result += '&';
        result += c;
    }
    return result;
}

namespace
{

struct KeyName
{
    std::uint16_t key;
    const char* name;
};

constexpr std::array kKeyNames{
    KeyName{0x08, "BkSp"},  KeyName{0x09, "Tab"},   KeyName{0x0D, "Enter"}, KeyName{0x1B, "Esc"},
    KeyName{0x20, "Space"}, KeyName{0x21, "PgUp"},  KeyName{0x22, "PgDn"},  KeyName{0x23, "End"},
    KeyName{0x24, "Home"},  KeyName{0x25, "Left"},  KeyName{0x26, "Up"},    KeyName{0x27, "Right"},
    KeyName{0x28, "Down"},  KeyName{0x2D, "Ins"},   KeyName{0x2E, "Del"},   KeyName{0x5D, "Menu"},
    KeyName{0x6A, "Num *"}, KeyName{0x6B, "Num +"}, KeyName{0x6D, "Num -"}, KeyName{0x6E, "Num ."},
    KeyName{0x6F, "Num /"}, KeyName{0xBA, ";"},     KeyName{0xBB, "="},     KeyName{0xBC, ","},
    KeyName{0xBD, "-"},     KeyName{0xBE, "."},     KeyName{0xBF, "/"},     KeyName{0xC0, "`"},
    KeyName{0xDB, "["},     KeyName{0xDC, "\\"},    KeyName{0xDD, "]"},     KeyName{0xDE, "'"},
};

std::string KeyToText(std::uint16_t key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    if (key >= 0x70 && key <= 0x87)
        return "F" + std::to_string(key - 0x70 + 1);
    if (key >= 0x60 && key <= 0x69)
        return "Num " + std::to_string(key - 0x60);
    for (const KeyName& name : kKeyNames)
        if (name.key == key)
            return name.name;
    return {};
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::uint16_t TextToKey(std::string_view text)
{
    if (text.size() == 1)
    {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            return static_cast<std::uint16_t>(c);
    }
    for (std::uint16_t key = 1; key < 0xFF; ++key)
    {
        const std::string name = KeyToText(key);
        if (!name.empty() && EqualsNoCase(name, text))
            return key;
    }
    if (EqualsNoCase(text, "Escape"))
        return 0x1B;
    if (EqualsNoCase(text, "Delete"))
        return 0x2E;
    if (EqualsNoCase(text, "Insert"))
        return 0x2D;
    return 0;
}

} // namespace

std::string ShortCutToText(ShortCut shortCut)
{
    const std::string key = KeyToText(shortCut.key);
    if (key.empty())
        return {};
    std::string text;
    if (shortCut.shift & ShiftMeta)
        text += "Meta+";
    if (shortCut.shift & ShiftCtrl)
        text += "Ctrl+";
    if (shortCut.shift & ShiftAlt)
        text += "Alt+";
    if (shortCut.shift & ShiftShift)
        text += "Shift+";
    return text + key;
}

ShortCut TextToShortCut(std::string_view text)
{
    ShortCut result;
    while (!text.empty())
    {
        // "Num +" and "+" itself contain the separator: a modifier is only a known prefix.
        struct Prefix
        {
            std::string_view name;
            unsigned bit;
        };
        constexpr std::array kPrefixes{Prefix{"Ctrl+", ShiftCtrl}, Prefix{"Alt+", ShiftAlt},
                                       Prefix{"Shift+", ShiftShift}, Prefix{"Meta+", ShiftMeta}};
        bool matched = false;
        for (const Prefix& prefix : kPrefixes)
        {
            if (text.size() > prefix.name.size() && EqualsNoCase(text.substr(0, prefix.name.size()), prefix.name))
            {
                result.shift |= prefix.bit;
                text.remove_prefix(prefix.name.size());
                matched = true;
                break;
            }
        }
        if (!matched)
            break;
    }
    result.key = TextToKey(text);
    if (result.key == 0)
        return {};
    return result;
}

} // namespace framework
