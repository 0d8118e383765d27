// The XML configuration store: one document in memory whose elements are addressed by "/"-separated
// paths below a start node, with typed values kept as element text or attributes, and a save that
// never leaves a damaged file in place of a good one.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/xml/XmlDom.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace foundation
{

// A configuration file that does not exist: callers tell a first start from a damaged file by it.
RTL_DECLARE_EXCEPTION(EXmlConfigNotFound, rtl::EFilerError);
RTL_DECLARE_EXCEPTION(EXmlConfigEmpty, rtl::EFilerError);

struct TRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool operator==(const TRect&) const = default;
};

// Font-style bits.
constexpr int32_t kFontStyleBold = 1;
constexpr int32_t kFontStyleItalic = 2;
constexpr int32_t kFontStyleUnderline = 4;
constexpr int32_t kFontStyleStrikeOut = 8;

enum TFontQuality : int32_t
{
    fqDefault,
    fqDraft,
    fqProof,
    fqNonAntialiased,
    fqAntialiased,
    fqCleartype,
    fqCleartypeNatural,
};

// Every read, write and append takes a start node (usually GetRootNode, or an element found by
// LocateNode or by walking the document) and a path relative to it. Reads never raise: a missing or
// malformed value gives the default. A store has no lock; one thread uses it at a time.
class TXmlConfig
{
public:
    // An empty document: the root element only, no file name.
    TXmlConfig();
    // Bound to `fileName`; loaded when `autoLoad` is set, an empty document when not or when the
    // load fails (the failure goes to the debug log).
    TXmlConfig(std::string fileName, bool autoLoad);
    TXmlConfig(const TXmlConfig&) = delete;
    TXmlConfig& operator=(const TXmlConfig&) = delete;
    virtual ~TXmlConfig();

    const std::string& FileName() const noexcept { return m_fileName; }
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }
    xml::Document& Document() const noexcept { return *m_document; }

    void Clear();
    xml::Element* GetRootNode() const noexcept { return m_document->Root(); }

    // False for an empty file name; otherwise loads the bound file and answers true, raising
    // EXmlConfigNotFound, EFOpenError, EXmlConfigEmpty or xml::EXMLReadError on failure. Whatever
    // fails, the document stays as it was.
    bool Load();
    // Load with every failure caught and written to the debug log.
    bool TryLoad();
    void LoadFromFile(const std::string& fileName);
    // Parses `text` into a new document that replaces the current one; no root-name test.
    void LoadFromString(std::string_view text);
    // The same for the rest of `stream` from its position; EXmlConfigEmpty for a stream of size 0.
    void LoadFromStream(rtl::TStream& stream);

    // Safe save to FileName; false (never an exception) when anything fails, the old file intact.
    bool Save();
    // Creates or truncates the file, writes the document, flushes it to disk. Raises on failure.
    void WriteToFile(const std::string& fileName) const;
    std::string SaveToString() const;
    // Writes the document at the stream's position, and the stream ends where the document does, so
    // that nothing of a longer old content stays behind it.
    void SaveToStream(rtl::TStream& stream) const;

    // Element values.
    std::string ReadString(const xml::Element* node, std::string_view path, std::string_view defaultValue) const;
    bool ReadBool(const xml::Element* node, std::string_view path, bool defaultValue) const;
    int32_t ReadInteger(const xml::Element* node, std::string_view path, int32_t defaultValue) const;
    int64_t ReadInt64(const xml::Element* node, std::string_view path, int64_t defaultValue) const;
    double ReadFloat(const xml::Element* node, std::string_view path, double defaultValue) const;
    TRect ReadRect(const xml::Element* node, std::string_view path, const TRect& defaultValue) const;
    bool TryReadString(const xml::Element* node, std::string_view path, std::string& value) const;
    bool TryReadBool(const xml::Element* node, std::string_view path, bool& value) const;
    bool TryReadInteger(const xml::Element* node, std::string_view path, int32_t& value) const;

    void WriteString(xml::Element* node, std::string_view path, std::string_view value);
    void WriteBool(xml::Element* node, std::string_view path, bool value);
    void WriteInteger(xml::Element* node, std::string_view path, int32_t value);
    void WriteInt64(xml::Element* node, std::string_view path, int64_t value);
    void WriteFloat(xml::Element* node, std::string_view path, double value);
    void WriteRect(xml::Element* node, std::string_view path, const TRect& value);

    void ReadFont(const xml::Element* node, std::string_view prefix, std::string& name, int32_t& size, int32_t& style,
                  TFontQuality& quality, std::string_view defaultName, int32_t defaultSize, int32_t defaultStyle,
                  TFontQuality defaultQuality) const;
    void WriteFont(xml::Element* node, std::string_view prefix, std::string_view name, int32_t size, int32_t style,
                   TFontQuality quality);

    // Attribute values: the path's last segment names the attribute of the element before it.
    std::string ReadAttr(const xml::Element* node, std::string_view path, std::string_view defaultValue) const;
    bool ReadAttrBool(const xml::Element* node, std::string_view path, bool defaultValue) const;
    int32_t ReadAttrInteger(const xml::Element* node, std::string_view path, int32_t defaultValue) const;
    int64_t ReadAttrInt64(const xml::Element* node, std::string_view path, int64_t defaultValue) const;
    bool TryReadAttr(const xml::Element* node, std::string_view path, std::string& value) const;
    bool TryReadAttrBool(const xml::Element* node, std::string_view path, bool& value) const;
    bool TryReadAttrInteger(const xml::Element* node, std::string_view path, int32_t& value) const;
    bool TryReadAttrInt64(const xml::Element* node, std::string_view path, int64_t& value) const;

    void WriteAttr(xml::Element* node, std::string_view path, std::string_view value);
    void WriteAttrBool(xml::Element* node, std::string_view path, bool value);
    void WriteAttrInteger(xml::Element* node, std::string_view path, int32_t value);
    void WriteAttrInt64(xml::Element* node, std::string_view path, int64_t value);

    // Lists: `name` is one element name, not a path. Raises std::invalid_argument for a name that
    // is no valid element name.
    xml::Element* AppendNode(xml::Element* parent, std::string_view name);
    xml::Element* AppendValue(xml::Element* parent, std::string_view name, std::string_view value);
    xml::Element* AppendBool(xml::Element* parent, std::string_view name, bool value);
    xml::Element* AppendInteger(xml::Element* parent, std::string_view name, int32_t value);
    xml::Element* AppendInt64(xml::Element* parent, std::string_view name, int64_t value);
    xml::Element* AppendFloat(xml::Element* parent, std::string_view name, double value);
    void AppendValueIfChanged(xml::Element* parent, std::string_view name, std::string_view value,
                              std::string_view defaultValue);
    void AppendIntegerIfChanged(xml::Element* parent, std::string_view name, int32_t value, int32_t defaultValue);

    // Null when a segment is missing and `create` is false, or when the path holds an empty segment
    // or a segment that is no valid element name.
    xml::Element* LocateNode(const xml::Element* start, std::string_view path, bool create) const;
    void RemoveNodeAt(const xml::Element* start, std::string_view path);
    void RemoveNode(xml::Node* node);
    void EmptyNode(xml::Element* node);
    std::string ReadNodeText(const xml::Node* node) const;
    void WriteNodeText(xml::Element* node, std::string_view text);
    std::string BuildNodePath(const xml::Element* node) const;

private:
    xml::Element* LocateAttributeOwner(const xml::Element* start, std::string_view path, bool create,
                                       std::string_view& attribute) const;
    const std::string* FindAttributeText(const xml::Element* node, std::string_view path) const;
    void ReplaceDocument(std::unique_ptr<xml::Document> document) noexcept;

    std::string m_fileName;
    std::unique_ptr<xml::Document> m_document;
};

// Value text forms shared with the other stores. Integers take an optional sign and decimal digits,
// or "$" or "0x" with hexadecimal digits; floats take "." or "," as the decimal separator and are
// written with "." whatever the locale, in the shortest form that reads back exactly.
bool TryParseBool(std::string_view text, bool& value) noexcept;
bool TryParseInteger(std::string_view text, int32_t& value) noexcept;
bool TryParseInt64(std::string_view text, int64_t& value) noexcept;
bool TryParseFloat(std::string_view text, double& value) noexcept;
std::string FloatToText(double value);

} // namespace foundation
