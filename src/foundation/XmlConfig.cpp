#include "foundation/XmlConfig.h"

#include "foundation/AppName.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlWriter.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace foundation
{
namespace
{

template <typename T> bool TryParseSigned(std::string_view text, T& value) noexcept
{
    using Unsigned = std::make_unsigned_t<T>;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$'))
    {
        base = 16;
        text.remove_prefix(1);
    }
    else if (text.starts_with("0x") || text.starts_with("0X"))
    {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    Unsigned magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    if (base == 16)
    {
        // Hexadecimal digits give the bit pattern, as "$FFFFFFFF" for -1.
        const T pattern = static_cast<T>(magnitude);
        value = negative ? static_cast<T>(Unsigned(0) - static_cast<Unsigned>(pattern)) : pattern;
        return true;
    }
    const Unsigned limit = static_cast<Unsigned>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    if (magnitude > limit)
        return false;
    value = negative ? static_cast<T>(Unsigned(0) - magnitude) : static_cast<T>(magnitude);
    return true;
}

template <typename T> std::string IntegerToText(T value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The path cut at "/"; a final "/" adds no segment. Empty when the path holds an empty segment.
bool SplitPath(std::string_view path, std::vector<std::string_view>& segments)
{
    segments.clear();
    if (path.ends_with('/'))
        path.remove_suffix(1);
    if (path.empty())
        return true;
    for (;;)
    {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment.empty())
            return false;
        segments.push_back(segment);
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

xml::Element* FindChildElement(const xml::Element* parent, std::string_view name) noexcept
{
    for (xml::Node* child = parent->FirstChild(); child; child = child->NextSibling())
        if (xml::Element* element = child->AsElement(); element && element->Name() == name)
            return element;
    return nullptr;
}

void RequireElementName(std::string_view name)
{
    if (!xml::IsValidName(name))
        throw std::invalid_argument("Invalid element name \"" + std::string(name) + "\"");
}

std::unique_ptr<xml::Document> NewDocument()
{
    return std::make_unique<xml::Document>(std::make_unique<xml::Element>(std::string(GetAppName())));
}

} // namespace

bool TryParseBool(std::string_view text, bool& value) noexcept
{
    if (rtl::EqualsIgnoringAsciiCase(text, "TRUE"))
        value = true;
    else if (rtl::EqualsIgnoringAsciiCase(text, "FALSE"))
        value = false;
    else
        return false;
    return true;
}

bool TryParseInteger(std::string_view text, int32_t& value) noexcept
{
    return TryParseSigned(text, value);
}

bool TryParseInt64(std::string_view text, int64_t& value) noexcept
{
    return TryParseSigned(text, value);
}

bool TryParseFloat(std::string_view text, double& value) noexcept
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // Files written under a locale with a decimal comma hold "1,5": both forms read back.
    const bool plus = text.starts_with('+');
    if (plus)
        text.remove_prefix(1);
    char buffer[128];
    if (text.empty() || text.size() >= sizeof buffer || (plus && text.front() == '-'))
        return false;
    const size_t length = text.size();
    for (size_t i = 0; i < length; ++i)
        buffer[i] = text[i] == ',' ? '.' : text[i];
    double parsed = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, parsed);
    if (error != std::errc() || end != buffer + length)
        return false;
    value = parsed;
    return true;
}

std::string FloatToText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

TXmlConfig::TXmlConfig()
    : m_document(NewDocument())
{
}

TXmlConfig::~TXmlConfig() = default;

void TXmlConfig::Clear()
{
    m_document = NewDocument();
}

void TXmlConfig::ReplaceDocument(std::unique_ptr<xml::Document> document) noexcept
{
    m_document = std::move(document);
}

void TXmlConfig::LoadFromString(std::string_view text)
{
    if (text.empty())
        throw EXmlConfigEmpty();
    ReplaceDocument(xml::ReadXml(text));
}

void TXmlConfig::LoadFromStream(rtl::TStream& stream)
{
    if (stream.GetSize() == 0)
        throw EXmlConfigEmpty();
    ReplaceDocument(xml::ReadXml(stream.ReadRest()));
}

std::string TXmlConfig::SaveToString() const
{
    return xml::WriteXml(*m_document);
}

void TXmlConfig::SaveToStream(rtl::TStream& stream) const
{
    const std::string text = SaveToString();
    const int64_t position = stream.GetPosition();
    stream.SetSize(position + static_cast<int64_t>(text.size()));
    stream.SetPosition(position);
    stream.WriteString(text);
}

xml::Element* TXmlConfig::LocateNode(const xml::Element* start, std::string_view path, bool create) const
{
    std::vector<std::string_view> segments;
    if (!start || !SplitPath(path, segments))
        return nullptr;
    auto* current = const_cast<xml::Element*>(start);
    for (std::string_view segment : segments)
    {
        xml::Element* child = FindChildElement(current, segment);
        if (!child)
        {
            if (!create || !xml::IsValidName(segment))
                return nullptr;
            child = current->AppendElement(std::string(segment));
        }
        current = child;
    }
    return current;
}

xml::Element* TXmlConfig::LocateAttributeOwner(const xml::Element* start, std::string_view path, bool create,
                                               std::string_view& attribute) const
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == path.size())
    {
        if (slash != std::string_view::npos && path.find('/') != slash)
        {
            // "A/B/": the element part is "A/B" and the attribute name is empty.
            attribute = {};
            return LocateNode(start, path.substr(0, slash), create);
        }
        attribute = path;
        return const_cast<xml::Element*>(start);
    }
    attribute = path.substr(slash + 1);
    return LocateNode(start, path.substr(0, slash), create);
}

const std::string* TXmlConfig::FindAttributeText(const xml::Element* node, std::string_view path) const
{
    std::string_view attribute;
    const xml::Element* owner = LocateAttributeOwner(node, path, false, attribute);
    return owner ? owner->FindAttribute(attribute) : nullptr;
}

bool TXmlConfig::TryReadString(const xml::Element* node, std::string_view path, std::string& value) const
{
    const xml::Element* element = LocateNode(node, path, false);
    value = element ? element->TextContent() : std::string();
    return element != nullptr;
}

std::string TXmlConfig::ReadString(const xml::Element* node, std::string_view path, std::string_view defaultValue) const
{
    std::string value;
    return TryReadString(node, path, value) ? value : std::string(defaultValue);
}

bool TXmlConfig::TryReadBool(const xml::Element* node, std::string_view path, bool& value) const
{
    std::string text;
    return TryReadString(node, path, text) && TryParseBool(text, value);
}

bool TXmlConfig::TryReadInteger(const xml::Element* node, std::string_view path, int32_t& value) const
{
    std::string text;
    return TryReadString(node, path, text) && TryParseInteger(text, value);
}

bool TXmlConfig::ReadBool(const xml::Element* node, std::string_view path, bool defaultValue) const
{
    bool value = defaultValue;
    return TryReadBool(node, path, value) ? value : defaultValue;
}

int32_t TXmlConfig::ReadInteger(const xml::Element* node, std::string_view path, int32_t defaultValue) const
{
    int32_t value = 0;
    return TryReadInteger(node, path, value) ? value : defaultValue;
}

int64_t TXmlConfig::ReadInt64(const xml::Element* node, std::string_view path, int64_t defaultValue) const
{
    std::string text;
    int64_t value = 0;
    return TryReadString(node, path, text) && TryParseInt64(text, value) ? value : defaultValue;
}

double TXmlConfig::ReadFloat(const xml::Element* node, std::string_view path, double defaultValue) const
{
    std::string text;
    double value = 0;
    return TryReadString(node, path, text) && TryParseFloat(text, value) ? value : defaultValue;
}

TRect TXmlConfig::ReadRect(const xml::Element* node, std::string_view path, const TRect& defaultValue) const
{
    std::string text;
    if (!TryReadString(node, path, text))
        return defaultValue;
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    for (;;)
    {
        const size_t bar = rest.find('|');
        parts.push_back(rest.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    if (parts.size() != 4)
        return defaultValue;
    TRect rect = defaultValue;
    int32_t* fields[] = {&rect.Left, &rect.Top, &rect.Right, &rect.Bottom};
    for (size_t i = 0; i < 4; ++i)
    {
        int32_t value = 0;
        if (TryParseInteger(parts[i], value))
            *fields[i] = value;
    }
    return rect;
}

void TXmlConfig::WriteString(xml::Element* node, std::string_view path, std::string_view value)
{
    if (xml::Element* element = LocateNode(node, path, true))
        element->SetTextContent(std::string(value));
}

void TXmlConfig::WriteBool(xml::Element* node, std::string_view path, bool value)
{
    WriteString(node, path, value ? "True" : "False");
}

void TXmlConfig::WriteInteger(xml::Element* node, std::string_view path, int32_t value)
{
    WriteString(node, path, IntegerToText(value));
}

void TXmlConfig::WriteInt64(xml::Element* node, std::string_view path, int64_t value)
{
    WriteString(node, path, IntegerToText(value));
}

void TXmlConfig::WriteFloat(xml::Element* node, std::string_view path, double value)
{
    WriteString(node, path, FloatToText(value));
}

void TXmlConfig::WriteRect(xml::Element* node, std::string_view path, const TRect& value)
{
    WriteString(node, path,
                IntegerToText(value.Left) + "|" + IntegerToText(value.Top) + "|" + IntegerToText(value.Right) + "|" +
                    IntegerToText(value.Bottom));
}

namespace
{
std::string FontPath(std::string_view prefix, std::string_view name)
{
    return prefix.empty() ? std::string(name) : std::string(prefix) + "/" + std::string(name);
}
} // namespace

void TXmlConfig::ReadFont(const xml::Element* node, std::string_view prefix, std::string& name, int32_t& size,
                          int32_t& style, TFontQuality& quality, std::string_view defaultName, int32_t defaultSize,
                          int32_t defaultStyle, TFontQuality defaultQuality) const
{
    name = ReadString(node, FontPath(prefix, "Name"), defaultName);
    size = ReadInteger(node, FontPath(prefix, "Size"), defaultSize);
    style = ReadInteger(node, FontPath(prefix, "Style"), defaultStyle);
    const int32_t ordinal = ReadInteger(node, FontPath(prefix, "Quality"), defaultQuality);
    quality =
        ordinal >= fqDefault && ordinal <= fqCleartypeNatural ? static_cast<TFontQuality>(ordinal) : defaultQuality;
}

void TXmlConfig::WriteFont(xml::Element* node, std::string_view prefix, std::string_view name, int32_t size,
                           int32_t style, TFontQuality quality)
{
    WriteString(node, FontPath(prefix, "Name"), name);
    WriteInteger(node, FontPath(prefix, "Size"), size);
    WriteInteger(node, FontPath(prefix, "Style"), style);
    WriteInteger(node, FontPath(prefix, "Quality"), quality);
}

bool TXmlConfig::TryReadAttr(const xml::Element* node, std::string_view path, std::string& value) const
{
    const std::string* text = FindAttributeText(node, path);
    value = text ? *text : std::string();
    return text != nullptr;
}

std::string TXmlConfig::ReadAttr(const xml::Element* node, std::string_view path, std::string_view defaultValue) const
{
    const std::string* text = FindAttributeText(node, path);
    return text ? *text : std::string(defaultValue);
}

bool TXmlConfig::TryReadAttrBool(const xml::Element* node, std::string_view path, bool& value) const
{
    const std::string* text = FindAttributeText(node, path);
    return text && TryParseBool(*text, value);
}

bool TXmlConfig::TryReadAttrInteger(const xml::Element* node, std::string_view path, int32_t& value) const
{
    const std::string* text = FindAttributeText(node, path);
    return text && TryParseInteger(*text, value);
}

bool TXmlConfig::TryReadAttrInt64(const xml::Element* node, std::string_view path, int64_t& value) const
{
    const std::string* text = FindAttributeText(node, path);
    return text && TryParseInt64(*text, value);
}

bool TXmlConfig::ReadAttrBool(const xml::Element* node, std::string_view path, bool defaultValue) const
{
    bool value = defaultValue;
    return TryReadAttrBool(node, path, value) ? value : defaultValue;
}

int32_t TXmlConfig::ReadAttrInteger(const xml::Element* node, std::string_view path, int32_t defaultValue) const
{
    int32_t value = 0;
    return TryReadAttrInteger(node, path, value) ? value : defaultValue;
}

int64_t TXmlConfig::ReadAttrInt64(const xml::Element* node, std::string_view path, int64_t defaultValue) const
{
    int64_t value = 0;
    return TryReadAttrInt64(node, path, value) ? value : defaultValue;
}

void TXmlConfig::WriteAttr(xml::Element* node, std::string_view path, std::string_view value)
{
    std::string_view attribute;
    xml::Element* owner = LocateAttributeOwner(node, path, true, attribute);
    if (owner && xml::IsValidName(attribute))
        owner->SetAttribute(attribute, std::string(value));
}

void TXmlConfig::WriteAttrBool(xml::Element* node, std::string_view path, bool value)
{
    WriteAttr(node, path, value ? "True" : "False");
}

void TXmlConfig::WriteAttrInteger(xml::Element* node, std::string_view path, int32_t value)
{
    WriteAttr(node, path, IntegerToText(value));
}

void TXmlConfig::WriteAttrInt64(xml::Element* node, std::string_view path, int64_t value)
{
    WriteAttr(node, path, IntegerToText(value));
}

xml::Element* TXmlConfig::AppendNode(xml::Element* parent, std::string_view name)
{
    RequireElementName(name);
    return parent->AppendElement(std::string(name));
}

xml::Element* TXmlConfig::AppendValue(xml::Element* parent, std::string_view name, std::string_view value)
{
    xml::Element* element = AppendNode(parent, name);
    element->SetTextContent(std::string(value));
    return element;
}

xml::Element* TXmlConfig::AppendBool(xml::Element* parent, std::string_view name, bool value)
{
    return AppendValue(parent, name, value ? "True" : "False");
}

xml::Element* TXmlConfig::AppendInteger(xml::Element* parent, std::string_view name, int32_t value)
{
    return AppendValue(parent, name, IntegerToText(value));
}

xml::Element* TXmlConfig::AppendInt64(xml::Element* parent, std::string_view name, int64_t value)
{
    return AppendValue(parent, name, IntegerToText(value));
}

xml::Element* TXmlConfig::AppendFloat(xml::Element* parent, std::string_view name, double value)
{
    return AppendValue(parent, name, FloatToText(value));
}

void TXmlConfig::AppendValueIfChanged(xml::Element* parent, std::string_view name, std::string_view value,
                                      std::string_view defaultValue)
{
    if (value != defaultValue)
        AppendValue(parent, name, value);
}

void TXmlConfig::AppendIntegerIfChanged(xml::Element* parent, std::string_view name, int32_t value,
                                        int32_t defaultValue)
{
    if (value != defaultValue)
        AppendInteger(parent, name, value);
}

void TXmlConfig::RemoveNodeAt(const xml::Element* start, std::string_view path)
{
    RemoveNode(LocateNode(start, path, false));
}

void TXmlConfig::RemoveNode(xml::Node* node)
{
    if (node && node->Parent())
        node->Parent()->RemoveChild(node);
}

void TXmlConfig::EmptyNode(xml::Element* node)
{
    if (!node)
        return;
    node->RemoveChildren();
    node->ClearAttributes();
}

std::string TXmlConfig::ReadNodeText(const xml::Node* node) const
{
    return node ? node->TextContent() : std::string();
}

void TXmlConfig::WriteNodeText(xml::Element* node, std::string_view text)
{
    if (node)
        node->SetTextContent(std::string(text));
}

std::string TXmlConfig::BuildNodePath(const xml::Element* node) const
{
    std::string path;
    for (; node && node->Parent(); node = node->Parent())
        path = path.empty() ? node->Name() : node->Name() + "/" + path;
    return path;
}

} // namespace foundation
