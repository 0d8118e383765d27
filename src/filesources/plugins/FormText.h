// The form descriptions plug-ins build their dialogs from: a textual form (nested "object Name: TClass"
// blocks of "Property = value" lines, closed by "end") and the binary form stream, which holds the
// same tree without loss. Both come from plug-ins, so the readers take any bytes: they answer an error
// text and no tree for anything malformed, and bound the depth and sizes they accept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace filesources
{

// Deeper nesting is refused rather than followed (each level costs stack in the readers).
constexpr int kFormMaxDepth = 64;

struct TFormValue;

struct TFormIdentifier
{
    std::string name; // True, False, an enumeration value, a colour or an event handler's name
    bool operator==(const TFormIdentifier&) const = default;
};

struct TFormSet
{
    std::vector<std::string> members;
    bool operator==(const TFormSet&) const = default;
};

// A parenthesised list, such as the lines of a string list.
struct TFormList
{
    std::vector<TFormValue> items;
    bool operator==(const TFormList&) const;
};

struct TFormValue
{
    std::variant<int64_t, double, std::string, TFormIdentifier, TFormSet, TFormList> value;
    bool operator==(const TFormValue&) const = default;
};

inline bool TFormList::operator==(const TFormList& other) const
{
    return items == other.items;
}

struct TFormProperty
{
    std::string name; // may be a dotted path: Font.Size
    TFormValue value;
    bool operator==(const TFormProperty&) const = default;
};

struct TFormObject
{
    std::string name;
    std::string className;
    std::vector<TFormProperty> properties; // in the order written
    std::vector<TFormObject> children;
    bool operator==(const TFormObject&) const = default;
};

struct TFormReadResult
{
    std::optional<TFormObject> form;
    std::string error; // with the line number for text; empty when `form` is set
};

TFormReadResult ReadFormText(std::string_view text);
std::string WriteFormText(const TFormObject& form);

// The stream starts with this signature.
constexpr std::string_view kFormStreamSignature = "RVF1";
TFormReadResult ReadFormStream(std::string_view stream);
std::string WriteFormStream(const TFormObject& form);

// A form description in either shape, told apart by the stream's signature.
TFormReadResult ReadFormData(std::string_view data);

} // namespace filesources
