#include "filesources/plugins/FormText.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace filesources
{

namespace
{

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '.';
}

bool IsIdentifier(std::string_view text)
{
    if (text.empty() || !IsIdentStart(text[0]) || text.back() == '.')
        return false;
    for (char c : text)
        if (!IsIdentChar(c))
            return false;
    return true;
}

struct FormError
{
    std::string text;
};

// ---- text ----

class TextReader
{
public:
    explicit TextReader(std::string_view text)
        : m_text(text)
    {
    }

    TFormObject ReadRoot()
    {
        TFormObject form = ReadObject(0);
        SkipBlanks();
        if (m_pos < m_text.size())
            Fail("text after the last end");
        return form;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw FormError{"line " + std::to_string(m_line) + ": " + what};
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size())
        {
            const char c = m_text[m_pos];
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_pos;
        }
    }

    char Peek()
    {
        SkipBlanks();
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }

    void Expect(char c)
    {
        if (Peek() != c)
            Fail(std::string("'") + c + "' expected");
        ++m_pos;
    }

    std::string ReadIdentifier(const char* what)
    {
        if (!IsIdentStart(Peek()))
            Fail(std::string(what) + " expected");
        const size_t start = m_pos;
        while (m_pos < m_text.size() && IsIdentChar(m_text[m_pos]))
            ++m_pos;
        std::string name(m_text.substr(start, m_pos - start));
        if (!IsIdentifier(name))
            Fail("bad name \"" + name + "\"");
        return name;
    }

    TFormObject ReadObject(int depth)
    {
        if (depth >= kFormMaxDepth)
            Fail("objects nested too deeply");
        const std::string keyword = ReadIdentifier("object");
        if (!rtl::EqualsIgnoringAsciiCase(keyword, "object") && !rtl::EqualsIgnoringAsciiCase(keyword, "inherited") &&
            !rtl::EqualsIgnoringAsciiCase(keyword, "inline"))
            Fail("object expected");
        TFormObject object;
        object.name = ReadIdentifier("object name");
        Expect(':');
        object.className = ReadIdentifier("class name");
        for (;;)
        {
            if (Peek() == '\0')
                Fail("end expected");
            const size_t start = m_pos;
            const int line = m_line;
            const std::string word = ReadIdentifier("property or end");
            if (rtl::EqualsIgnoringAsciiCase(word, "end"))
                return object;
            if (rtl::EqualsIgnoringAsciiCase(word, "object") || rtl::EqualsIgnoringAsciiCase(word, "inherited") ||
                rtl::EqualsIgnoringAsciiCase(word, "inline"))
            {
                m_pos = start;
                m_line = line;
                object.children.push_back(ReadObject(depth + 1));
                continue;
            }
            Expect('=');
            object.properties.push_back({word, ReadValue(depth + 1)});
        }
    }

    TFormValue ReadValue(int depth)
    {
        if (depth >= kFormMaxDepth)
            Fail("values nested too deeply");
        const char c = Peek();
        if (c == '\'' || c == '#')
            return {ReadString()};
        if (c == '-' || c == '+' || c == '$' || (c >= '0' && c <= '9'))
            return ReadNumber();
        if (c == '[')
            return {ReadSet()};
        if (c == '(')
        {
            ++m_pos;
            TFormList list;
            while (Peek() != ')')
            {
                if (Peek() == '\0')
                    Fail("')' expected");
                list.items.push_back(ReadValue(depth + 1));
            }
            ++m_pos;
            return {std::move(list)};
        }
        if (IsIdentStart(c))
            return {TFormIdentifier{ReadIdentifier("value")}};
        Fail("value expected");
    }

    std::string ReadString()
    {
        std::string out;
        for (;;)
        {
            ReadStringPart(out);
            const size_t save = m_pos;
            const int line = m_line;
            if (Peek() == '+')
            {
                ++m_pos;
                const char next = Peek();
                if (next == '\'' || next == '#')
                    continue;
                m_pos = save;
                m_line = line;
            }
            return out;
        }
    }

    // Quoted pieces and character codes written one after the other.
    void ReadStringPart(std::string& out)
    {
        bool any = false;
        while (m_pos < m_text.size())
        {
            const char c = m_text[m_pos];
            if (c == '\'')
            {
                ++m_pos;
                for (;;)
                {
                    if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                        Fail("unterminated string");
                    if (m_text[m_pos] == '\'')
                    {
                        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'')
                        {
                            out += '\'';
                            m_pos += 2;
                            continue;
                        }
                        ++m_pos;
                        break;
                    }
                    out += m_text[m_pos++];
                }
            }
            else if (c == '#')
            {
                ++m_pos;
                uint32_t code = 0;
                const size_t start = m_pos;
                while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                {
                    code = code * 10 + static_cast<uint32_t>(m_text[m_pos++] - '0');
                    if (code > 0x10FFFF)
                        Fail("character code out of range");
                }
                if (m_pos == start)
                    Fail("character code expected");
                if (code >= 0xD800 && code <= 0xDFFF)
                    Fail("character code out of range");
                rtl::AppendUtf8(out, static_cast<char32_t>(code));
            }
            else
                break;
            any = true;
        }
        if (!any)
            Fail("string expected");
    }

    TFormValue ReadNumber()
    {
        bool negative = false;
        char c = Peek();
        if (c == '-' || c == '+')
        {
            negative = c == '-';
            ++m_pos;
            c = Peek();
        }
        if (c == '$')
        {
            ++m_pos;
            const size_t start = m_pos;
            uint64_t value = 0;
            while (m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            const auto [end, ec] = std::from_chars(m_text.data() + start, m_text.data() + m_pos, value, 16);
            if (m_pos == start || ec != std::errc())
                Fail("bad hexadecimal number");
            (void)end;
            return {static_cast<int64_t>(negative ? 0 - value : value)};
        }
        const size_t start = m_pos;
        bool isFloat = false;
        while (m_pos < m_text.size())
        {
            const char d = m_text[m_pos];
            if (d >= '0' && d <= '9')
                ++m_pos;
            else if (d == '.' || d == 'e' || d == 'E')
            {
                isFloat = true;
                ++m_pos;
                if ((d == 'e' || d == 'E') && m_pos < m_text.size() && (m_text[m_pos] == '-' || m_text[m_pos] == '+'))
                    ++m_pos;
            }
            else
                break;
        }
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_pos;
        if (first == last)
            Fail("number expected");
        if (isFloat)
        {
            double value = 0;
            const auto [end, ec] = std::from_chars(first, last, value);
            if (ec != std::errc() || end != last || !std::isfinite(value))
                Fail("bad number");
            return {negative ? -value : value};
        }
        uint64_t magnitude = 0;
        const auto [end, ec] = std::from_chars(first, last, magnitude);
        const uint64_t limit = negative ? uint64_t{1} << 63 : uint64_t{std::numeric_limits<int64_t>::max()};
        if (ec != std::errc() || end != last || magnitude > limit)
            Fail("number out of range");
        return {negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude)};
    }

    TFormSet ReadSet()
    {
        Expect('[');
        TFormSet set;
        if (Peek() == ']')
        {
            ++m_pos;
            return set;
        }
        for (;;)
        {
            set.members.push_back(ReadIdentifier("set member"));
            if (Peek() == ']')
            {
                ++m_pos;
                return set;
            }
            Expect(',');
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
};

void WriteString(std::string& out, std::string_view text)
{
    if (text.empty())
    {
        out += "''";
        return;
    }
    bool quoted = false;
    for (char c : text)
    {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32)
        {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#';
            out += std::to_string(u);
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        out += c;
        if (c == '\'')
            out += '\'';
    }
    if (quoted)
        out += '\'';
}

void WriteValue(std::string& out, const TFormValue& value, int indent)
{
    std::visit(
        [&](const auto& v)
        {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>)
                out += std::to_string(v);
            else if constexpr (std::is_same_v<T, double>)
            {
                char buffer[64];
                const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
                std::string text(buffer, result.ptr);
                if (text.find_first_of(".eE") == std::string::npos)
                    text += ".0";
                out += text;
            }
            else if constexpr (std::is_same_v<T, std::string>)
                WriteString(out, v);
            else if constexpr (std::is_same_v<T, TFormIdentifier>)
                out += v.name;
            else if constexpr (std::is_same_v<T, TFormSet>)
            {
                out += '[';
                for (size_t i = 0; i < v.members.size(); ++i)
                    out += (i ? ", " : "") + v.members[i];
                out += ']';
            }
            else
            {
                out += '(';
                for (const TFormValue& item : v.items)
                {
                    out += '\n';
                    out.append(static_cast<size_t>(indent + 2), ' ');
                    WriteValue(out, item, indent + 2);
                }
                out += ')';
            }
        },
        value.value);
}

void WriteObject(std::string& out, const TFormObject& object, int indent)
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    out += pad + "object " + object.name + ": " + object.className + "\n";
    for (const TFormProperty& property : object.properties)
    {
        out += pad + "  " + property.name + " = ";
        WriteValue(out, property.value, indent + 2);
        out += '\n';
    }
    for (const TFormObject& child : object.children)
        WriteObject(out, child, indent + 2);
    out += pad + "end\n";
}

// ---- stream ----

enum ValueKind : uint8_t
{
    vkInteger = 0,
    vkFloat = 1,
    vkString = 2,
    vkIdentifier = 3,
    vkSet = 4,
    vkList = 5,
};

class StreamReader
{
public:
    explicit StreamReader(std::string_view data)
        : m_data(data)
    {
    }

    TFormObject ReadRoot()
    {
        if (m_data.substr(0, kFormStreamSignature.size()) != kFormStreamSignature)
            Fail("no form stream signature");
        m_pos = kFormStreamSignature.size();
        TFormObject form = ReadObject(0);
        if (m_pos != m_data.size())
            Fail("bytes after the form");
        return form;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw FormError{"offset " + std::to_string(m_pos) + ": " + what};
    }

    void Need(size_t count)
    {
        if (m_data.size() - m_pos < count)
            Fail("stream ends early");
    }

    uint64_t ReadUnsigned(size_t bytes)
    {
        Need(bytes);
        uint64_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= uint64_t{static_cast<unsigned char>(m_data[m_pos + i])} << (8 * i);
        m_pos += bytes;
        return value;
    }

    // A count of items each at least `minimum` bytes long cannot exceed what is left.
    size_t ReadCount(size_t minimum)
    {
        const uint64_t count = ReadUnsigned(4);
        if (count > (m_data.size() - m_pos) / minimum)
            Fail("count larger than the stream");
        return static_cast<size_t>(count);
    }

    std::string ReadString()
    {
        const size_t length = ReadCount(1);
        std::string text(m_data.substr(m_pos, length));
        m_pos += length;
        return text;
    }

    std::string ReadName(const char* what)
    {
        std::string name = ReadString();
        if (!IsIdentifier(name))
            Fail(std::string("bad ") + what);
        return name;
    }

    TFormObject ReadObject(int depth)
    {
        if (depth >= kFormMaxDepth)
            Fail("objects nested too deeply");
        TFormObject object;
        object.name = ReadName("object name");
        object.className = ReadName("class name");
        const size_t properties = ReadCount(6);
        for (size_t i = 0; i < properties; ++i)
        {
            std::string name = ReadName("property name");
            object.properties.push_back({std::move(name), ReadValue(depth + 1)});
        }
        const size_t children = ReadCount(12);
        for (size_t i = 0; i < children; ++i)
            object.children.push_back(ReadObject(depth + 1));
        return object;
    }

    TFormValue ReadValue(int depth)
    {
        if (depth >= kFormMaxDepth)
            Fail("values nested too deeply");
        switch (ReadUnsigned(1))
        {
        case vkInteger:
            return {static_cast<int64_t>(ReadUnsigned(8))};
        case vkFloat:
        {
            const uint64_t bits = ReadUnsigned(8);
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                Fail("number not finite");
            return {value};
        }
        case vkString:
            return {ReadString()};
        case vkIdentifier:
            return {TFormIdentifier{ReadName("identifier")}};
        case vkSet:
        {
            TFormSet set;
            const size_t count = ReadCount(4);
            for (size_t i = 0; i < count; ++i)
                set.members.push_back(ReadName("set member"));
            return {std::move(set)};
        }
        case vkList:
        {
            TFormList list;
            const size_t count = ReadCount(1);
            for (size_t i = 0; i < count; ++i)
                list.items.push_back(ReadValue(depth + 1));
            return {std::move(list)};
        }
        default:
            --m_pos;
            Fail("unknown value kind");
        }
    }

    std::string_view m_data;
    size_t m_pos = 0;
};

void PutUnsigned(std::string& out, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutString(std::string& out, std::string_view text)
{
    PutUnsigned(out, text.size(), 4);
    out += text;
}

void PutValue(std::string& out, const TFormValue& value)
{
    std::visit(
        [&](const auto& v)
        {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>)
            {
                out += static_cast<char>(vkInteger);
                PutUnsigned(out, static_cast<uint64_t>(v), 8);
            }
            else if constexpr (std::is_same_v<T, double>)
            {
                uint64_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                out += static_cast<char>(vkFloat);
                PutUnsigned(out, bits, 8);
            }
            else if constexpr (std::is_same_v<T, std::string>)
            {
                out += static_cast<char>(vkString);
                PutString(out, v);
            }
            else if constexpr (std::is_same_v<T, TFormIdentifier>)
            {
                out += static_cast<char>(vkIdentifier);
                PutString(out, v.name);
            }
            else if constexpr (std::is_same_v<T, TFormSet>)
            {
                out += static_cast<char>(vkSet);
                PutUnsigned(out, v.members.size(), 4);
                for (const std::string& member : v.members)
                    PutString(out, member);
            }
            else
            {
                out += static_cast<char>(vkList);
                PutUnsigned(out, v.items.size(), 4);
                for (const TFormValue& item : v.items)
                    PutValue(out, item);
            }
        },
        value.value);
}

void PutObject(std::string& out, const TFormObject& object)
{
    PutString(out, object.name);
    PutString(out, object.className);
    PutUnsigned(out, object.properties.size(), 4);
    for (const TFormProperty& property : object.properties)
    {
        PutString(out, property.name);
        PutValue(out, property.value);
    }
    PutUnsigned(out, object.children.size(), 4);
    for (const TFormObject& child : object.children)
        PutObject(out, child);
}

} // namespace

TFormReadResult ReadFormText(std::string_view text)
{
    try
    {
        return {TextReader(text).ReadRoot(), {}};
    }
    catch (const FormError& error)
    {
        return {std::nullopt, error.text};
    }
}

std::string WriteFormText(const TFormObject& form)
{
    std::string out;
    WriteObject(out, form, 0);
    return out;
}

TFormReadResult ReadFormStream(std::string_view stream)
{
    try
    {
        return {StreamReader(stream).ReadRoot(), {}};
    }
    catch (const FormError& error)
    {
        return {std::nullopt, error.text};
    }
}

std::string WriteFormStream(const TFormObject& form)
{
    std::string out(kFormStreamSignature);
    PutObject(out, form);
    return out;
}

TFormReadResult ReadFormData(std::string_view data)
{
    if (data.substr(0, kFormStreamSignature.size()) == kFormStreamSignature)
        return ReadFormStream(data);
    return ReadFormText(data);
}

} // namespace filesources
