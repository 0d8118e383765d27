#include "platform/json/Json.h"

#include "platform/rtl/Utf8.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_map>

namespace json
{

namespace
{
constexpr size_t kIndexedMemberCount = 32;
}

Value::Value() noexcept = default;
Value::Value(std::nullptr_t) noexcept {}
Value::Value(bool value) noexcept
    : m_data(value)
{
}
Value::Value(int value) noexcept
    : m_data(static_cast<int64_t>(value))
{
}
Value::Value(int64_t value) noexcept
    : m_data(value)
{
}
Value::Value(double value) noexcept
    : m_data(value)
{
}
Value::Value(std::string value) noexcept
    : m_data(std::move(value))
{
}
Value::Value(const char* value)
    : m_data(std::string(value))
{
}
Value::Value(Array value) noexcept
    : m_data(std::move(value))
{
}
Value::Value(Object value) noexcept
    : m_data(std::move(value))
{
}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

Value Value::MakeObject()
{
    return Value(Object());
}

Value Value::MakeArray()
{
    return Value(Array());
}

ValueType Value::Type() const noexcept
{
    return static_cast<ValueType>(m_data.index());
}

bool Value::AsBool() const
{
    return std::get<bool>(m_data);
}

int64_t Value::AsInteger() const
{
    return std::get<int64_t>(m_data);
}

double Value::AsFloat() const
{
    return std::get<double>(m_data);
}

const std::string& Value::AsString() const
{
    return std::get<std::string>(m_data);
}

const Value::Array& Value::AsArray() const
{
    return std::get<Array>(m_data);
}

Value::Array& Value::AsArray()
{
    return std::get<Array>(m_data);
}

const Value::Object& Value::AsObject() const
{
    return std::get<Object>(m_data);
}

Value::Object& Value::AsObject()
{
    return std::get<Object>(m_data);
}

const Value* Value::Find(std::string_view name) const noexcept
{
    if (!IsObject())
        return nullptr;
    for (const Member& member : std::get<Object>(m_data))
        if (member.name == name)
            return &member.value;
    return nullptr;
}

Value* Value::Find(std::string_view name) noexcept
{
    return const_cast<Value*>(static_cast<const Value*>(this)->Find(name));
}

Value& Value::Set(std::string_view name, Value value)
{
    if (Value* existing = Find(name))
    {
        *existing = std::move(value);
        return *existing;
    }
    Object& object = AsObject();
    object.push_back({std::string(name), std::move(value)});
    return object.back().value;
}

bool Value::Remove(std::string_view name)
{
    if (!IsObject())
        return false;
    Object& object = AsObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it->name == name)
        {
            object.erase(it);
            return true;
        }
    return false;
}

bool Value::operator==(const Value& other) const
{
    return m_data == other.m_data;
}

namespace
{

bool IsIdentifierStart(unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
}

bool IsIdentifierChar(unsigned char c) noexcept
{
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

class Parser
{
public:
    Parser(std::string_view text, const ParseOptions& options)
        : m_text(text)
        , m_options(options)
    {
    }

    Value ParseDocument()
    {
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_pos = 3;
        Value value = ParseValue(0);
        SkipSpaces();
        if (!AtEnd())
            Fail("Unexpected text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(std::string_view message) const
    {
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < m_pos && i < m_text.size(); ++i)
            if (m_text[i] == '\n')
            {
                ++line;
                lineStart = i + 1;
            }
        throw EJSONParserError(std::string(message) + " (line " + std::to_string(line) + ", column " +
                               std::to_string(m_pos - lineStart + 1) + ")");
    }

    bool AtEnd() const noexcept { return m_pos >= m_text.size(); }
    char Peek() const noexcept { return AtEnd() ? '\0' : m_text[m_pos]; }

    void SkipSpaces() noexcept
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++m_pos;
    }

    bool TakeWord(std::string_view word) noexcept
    {
        if (!m_text.substr(m_pos).starts_with(word))
            return false;
        const size_t end = m_pos + word.size();
        if (end < m_text.size() && IsIdentifierChar(static_cast<unsigned char>(m_text[end])))
            return false;
        m_pos = end;
        return true;
    }

    Value ParseValue(size_t depth)
    {
        SkipSpaces();
        if (AtEnd())
            Fail("Unexpected end of text");
        const char c = Peek();
        if (c == '{' || c == '[')
        {
            if (depth >= m_options.maxDepth)
                Fail("Values nested too deeply");
            return c == '{' ? ParseObject(depth + 1) : ParseArray(depth + 1);
        }
        if (c == '"')
            return Value(ParseString());
        if (c == '-' || (c >= '0' && c <= '9'))
            return ParseNumber();
        if (TakeWord("true"))
            return Value(true);
        if (TakeWord("false"))
            return Value(false);
        if (TakeWord("null"))
            return Value(nullptr);
        Fail("Unexpected character");
    }

    Value ParseObject(size_t depth)
    {
        ++m_pos;
        Value::Object object;
        std::unordered_map<std::string, size_t> index;
        for (;;)
        {
            SkipSpaces();
            if (Peek() == '}' && !AtEnd())
            {
                ++m_pos;
                return Value(std::move(object));
            }
            std::string name;
            if (Peek() == '"')
                name = ParseString();
            else if (!AtEnd() && IsIdentifierStart(static_cast<unsigned char>(Peek())))
            {
                const size_t start = m_pos;
                while (!AtEnd() && IsIdentifierChar(static_cast<unsigned char>(Peek())))
                    ++m_pos;
                name = std::string(m_text.substr(start, m_pos - start));
            }
            else
                Fail("Expected a member name");
            SkipSpaces();
            if (Peek() != ':' || AtEnd())
                Fail("Expected \":\"");
            ++m_pos;
            Value value = ParseValue(depth);
            // A repeated name keeps the last value, as most readers do. Small objects are scanned; large
            // ones get an index of their names, so that reading stays linear in the member count.
            Member* existing = nullptr;
            if (!index.empty())
            {
                if (const auto found = index.find(name); found != index.end())
                    existing = &object[found->second];
            }
            else
            {
                for (Member& member : object)
                    if (member.name == name)
                    {
                        existing = &member;
                        break;
                    }
            }
            if (existing)
                existing->value = std::move(value);
            else
            {
                if (!index.empty())
                    index.emplace(name, object.size());
                object.push_back({std::move(name), std::move(value)});
                if (index.empty() && object.size() == kIndexedMemberCount)
                    for (size_t i = 0; i < object.size(); ++i)
                        index.emplace(object[i].name, i);
            }
            SkipSpaces();
            if (Peek() == ',' && !AtEnd())
                ++m_pos;
            else if (Peek() != '}' || AtEnd())
                Fail("Expected \",\" or \"}\"");
        }
    }

    Value ParseArray(size_t depth)
    {
        ++m_pos;
        Value::Array array;
        for (;;)
        {
            SkipSpaces();
            if (Peek() == ']' && !AtEnd())
            {
                ++m_pos;
                return Value(std::move(array));
            }
            array.push_back(ParseValue(depth));
            SkipSpaces();
            if (Peek() == ',' && !AtEnd())
                ++m_pos;
            else if (Peek() != ']' || AtEnd())
                Fail("Expected \",\" or \"]\"");
        }
    }

    uint32_t ParseHex4()
    {
        if (m_pos + 4 > m_text.size())
            Fail("Truncated \\u escape");
        uint32_t value = 0;
        const auto [end, error] = std::from_chars(m_text.data() + m_pos, m_text.data() + m_pos + 4, value, 16);
        if (error != std::errc() || end != m_text.data() + m_pos + 4)
            Fail("Invalid \\u escape");
        m_pos += 4;
        return value;
    }

    std::string ParseString()
    {
        ++m_pos;
        std::string text;
        for (;;)
        {
            if (AtEnd())
                Fail("Unterminated string");
            const char c = m_text[m_pos++];
            if (c == '"')
                return text;
            if (c != '\\')
            {
                text += c;
                continue;
            }
            if (AtEnd())
                Fail("Unterminated string");
            const char escape = m_text[m_pos++];
            switch (escape)
            {
            case '"':
            case '\\':
            case '/':
                text += escape;
                break;
            case 'b':
                text += '\b';
                break;
            case 'f':
                text += '\f';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            case 'u':
            {
                char32_t code = ParseHex4();
                if (code >= 0xD800 && code <= 0xDBFF && m_text.substr(m_pos).starts_with("\\u"))
                {
                    const size_t save = m_pos;
                    m_pos += 2;
                    const uint32_t low = ParseHex4();
                    if (low >= 0xDC00 && low <= 0xDFFF)
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    else
                        m_pos = save;
                }
                // A lone surrogate becomes U+FFFD.
                rtl::AppendUtf8(text, code);
                break;
            }
            default:
                Fail("Invalid escape");
            }
        }
    }

    Value ParseNumber()
    {
        const size_t start = m_pos;
        if (Peek() == '-')
            ++m_pos;
        auto digits = [this]
        {
            const size_t from = m_pos;
            while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
                ++m_pos;
            return m_pos - from;
        };
        if (digits() == 0)
            Fail("Invalid number");
        bool isFloat = false;
        if (Peek() == '.' && !AtEnd())
        {
            ++m_pos;
            isFloat = true;
            if (digits() == 0)
                Fail("Invalid number");
        }
        if ((Peek() == 'e' || Peek() == 'E') && !AtEnd())
        {
            ++m_pos;
            isFloat = true;
            if (Peek() == '+' || Peek() == '-')
                ++m_pos;
            if (digits() == 0)
                Fail("Invalid number");
        }
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_pos;
        if (!isFloat)
        {
            int64_t integer = 0;
            const auto [end, error] = std::from_chars(first, last, integer);
            if (error == std::errc() && end == last)
                return Value(integer);
        }
        double number = 0;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last)
            Fail("Number out of range");
        return Value(number);
    }

    std::string_view m_text;
    const ParseOptions& m_options;
    size_t m_pos = 0;
};

void AppendString(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20)
            {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            else
                out += ch;
        }
    }
    out += '"';
}

bool IsPlainIdentifier(std::string_view name) noexcept
{
    if (name.empty() || !IsIdentifierStart(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!IsIdentifierChar(static_cast<unsigned char>(c)))
            return false;
    // These would read back as values' words only where a value stands, but keep them quoted anyway.
    return name != "true" && name != "false" && name != "null";
}

constexpr std::string_view kLineBreak = "\r\n";

void AppendValue(std::string& out, const Value& value, size_t depth)
{
    switch (value.Type())
    {
    case ValueType::Null:
        out += "null";
        break;
    case ValueType::Boolean:
        out += value.AsBool() ? "true" : "false";
        break;
    case ValueType::Integer:
    {
        char buffer[32];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.AsInteger()).ptr);
        break;
    }
    case ValueType::Float:
    {
        const double number = value.AsFloat();
        if (!std::isfinite(number))
        {
            // JSON has no form for these.
            out += "null";
            break;
        }
        char buffer[64];
        const std::string_view text(
            buffer, static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, number).ptr - buffer));
        out += text;
        // Keeps a whole float a float when it is read back.
        if (text.find_first_of(".eE") == std::string_view::npos)
            out += ".0";
        break;
    }
    case ValueType::String:
        AppendString(out, value.AsString());
        break;
    case ValueType::Array:
    {
        const Value::Array& array = value.AsArray();
        if (array.empty())
        {
            out += "[]";
            break;
        }
        out += '[';
        for (size_t i = 0; i < array.size(); ++i)
        {
            out += i == 0 ? "" : ",";
            out += kLineBreak;
            out.append((depth + 1) * 2, ' ');
            AppendValue(out, array[i], depth + 1);
        }
        out += kLineBreak;
        out.append(depth * 2, ' ');
        out += ']';
        break;
    }
    case ValueType::Object:
    {
        const Value::Object& object = value.AsObject();
        if (object.empty())
        {
            out += "{}";
            break;
        }
        out += '{';
        for (size_t i = 0; i < object.size(); ++i)
        {
            out += i == 0 ? "" : ",";
            out += kLineBreak;
            out.append((depth + 1) * 2, ' ');
            if (IsPlainIdentifier(object[i].name))
                out += object[i].name;
            else
                AppendString(out, object[i].name);
            out += " : ";
            AppendValue(out, object[i].value, depth + 1);
        }
        out += kLineBreak;
        out.append(depth * 2, ' ');
        out += '}';
        break;
    }
    }
}

} // namespace

Value Parse(std::string_view text, const ParseOptions& options)
{
    return Parser(text, options).ParseDocument();
}

std::string Format(const Value& value)
{
    std::string out;
    AppendValue(out, value, 0);
    out += kLineBreak;
    return out;
}

} // namespace json
