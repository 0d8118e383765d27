// A JSON object model with a lenient reader and the formatter of the program's own layout. The
// reader takes standard JSON and also member names without quotation marks and trailing commas; it
// caps the nesting depth and never reads past its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace json
{

class EJSONParserError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class ValueType
{
    Null,
    Boolean,
    Integer,
    Float,
    String,
    Array,
    Object,
};

struct Member;

class Value
{
public:
    using Array = std::vector<Value>;
    using Object = std::vector<Member>;

    Value() noexcept;
    Value(std::nullptr_t) noexcept;
    Value(bool value) noexcept;
    Value(int value) noexcept;
    Value(int64_t value) noexcept;
    Value(double value) noexcept;
    Value(std::string value) noexcept;
    Value(const char* value);
    Value(Array value) noexcept;
    Value(Object value) noexcept;
    // Defined where Member is complete.
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    static Value MakeObject();
    static Value MakeArray();

    ValueType Type() const noexcept;
    bool IsObject() const noexcept { return Type() == ValueType::Object; }
    bool IsArray() const noexcept { return Type() == ValueType::Array; }

    // These raise std::bad_variant_access when the value has another type.
    bool AsBool() const;
    int64_t AsInteger() const;
    double AsFloat() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();

    // Object members: null when the value is no object or has no such member.
    const Value* Find(std::string_view name) const noexcept;
    Value* Find(std::string_view name) noexcept;
    // Replaces the member's value, or appends the member; the value must be an object.
    Value& Set(std::string_view name, Value value);
    bool Remove(std::string_view name);

    bool operator==(const Value& other) const;

private:
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, Array, Object> m_data;
};

struct Member
{
    std::string name;
    Value value;

    bool operator==(const Member& other) const = default;
};

struct ParseOptions
{
    size_t maxDepth = 256;
};

// Parses UTF-8 text holding one value. Raises EJSONParserError naming the line and column.
Value Parse(std::string_view text, const ParseOptions& options = {});

// The program's layout: objects and arrays open a block with one member or item a line, nested
// levels indented by two spaces, member names unquoted where they are plain identifiers (others keep
// their quotation marks so that the reader takes them back), and " : " between name and value. Lines
// end with CR LF, the last one too.
std::string Format(const Value& value);

} // namespace json
