// What a user-defined highlighter scheme is made of, beside its ranges: the scheme's information, the
// attributes of a rule with their one-line text form, symbols, the rule base, the style file whose
// named attributes rules may share, and the small writer the scheme files are written with.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xml
{
class Element;
}

namespace editor::scheme
{

RTL_DECLARE_EXCEPTION(EFileNotFoundException, rtl::Exception);

// A set of the 256 byte values: scheme text is UTF-8 and is scanned byte by byte.
using TSynCharSet = std::bitset<256>;

// Byte 0, tab, line feed, carriage return and space end every token, whatever a range says.
const TSynCharSet& AlwaysTermChars() noexcept;
// Every printable ASCII character that is neither a letter, a digit, the underscore nor the space.
const TSynCharSet& DefaultDelimiters() noexcept;
TSynCharSet CharSetFromText(std::string_view text) noexcept;
// The bytes 1 to 255 of the set in ascending order, always-term characters left out.
std::string CharSetToText(const TSynCharSet& set);

// The font-style bits of the highlighter base.
constexpr framework::TFontStyles fsBold = 1;
constexpr framework::TFontStyles fsItalic = 2;
constexpr framework::TFontStyles fsUnderline = 4;
constexpr framework::TFontStyles fsStrikeOut = 8;

// The system colours a style file falls back to.
constexpr framework::Color clWindowText = 0x80000008;
constexpr framework::Color clWindow = 0x80000005;
constexpr framework::Color kWhite = 16777215;

// A decimal or "$" hexadecimal number; `fallback` for any other text.
framework::Color ColorFromText(std::string_view text, framework::Color fallback) noexcept;
// "B", "I", "U" and "S" anywhere in the text, upper case only.
framework::TFontStyles StyleFromLetters(std::string_view text) noexcept;
std::string StyleToLetters(framework::TFontStyles style);

enum TVersionKind
{
    vkOther = 0,
    vkBeta = 1,
    vkRelease = 2,
};

struct THighInfo
{
    std::string Name;
    // File extensions without dot, separated by commas or blanks.
    std::string Extensions;
    bool Other = false;
};

struct TAuthorInfo
{
    std::string Name;
    std::string Email;
    std::string Web;
    std::string Copyright;
    std::string Company;
    std::string Remark;
};

struct TSchemeVersion
{
    int32_t Version = 0;
    int32_t Revision = 0;
    TVersionKind VersionType = vkOther;
    double ReleaseDate = 0;
};

class TStreamWriter;

class TSynInfo
{
public:
    THighInfo General;
    TAuthorInfo Author;
    TSchemeVersion Version;
    rtl::TStringList History;
    rtl::TStringList Sample;

    void Clear();
    void LoadFromXml(const xml::Element& info);
    void SaveToStream(TStreamWriter& writer, int indent) const;
};

// A rule's colours: the base's foreground, background and style, and whether the rule takes either
// colour from the range around it.
class TSynAttributes : public framework::TSynHighlighterAttributes
{
public:
    explicit TSynAttributes(const std::string& name);

    bool ParentForeground = false;
    bool ParentBackground = false;

    // '$00000000,$00FFFFFF;False:False.B': foreground, background, the two parent flags, the style.
    std::string ToString() const;
    // Always sets all five properties; parts that are missing or no numbers give the fallbacks.
    void LoadFromString(std::string_view text);
    // zlib's CRC-32 over background, foreground, style (4 bytes each, little-endian) and the two flags.
    uint32_t GetHashCode() const;
    // Colours, style and parent flags.
    void AssignColors(const TSynAttributes& source);
};

// Named attributes read from a style file. Rules that name a style share its object, which the list
// keeps owning, so that changing a style reaches every rule that uses it.
class TSynUniStyles
{
public:
    std::string FileName;

    // Raises EFileNotFoundException when FileName names no file that can be read.
    void Load();
    // By name, without regard to case.
    TSynAttributes* GetStyle(std::string_view name) const;
    TSynAttributes* GetStyleDef(std::string_view name, TSynAttributes* fallback) const;
    TSynAttributes* AddStyle(const std::string& name, framework::Color foreground, framework::Color background,
                             framework::TFontStyles style);
    int Count() const noexcept { return static_cast<int>(m_styles.size()); }
    TSynAttributes* Items(int index) const { return m_styles.at(static_cast<size_t>(index)).get(); }
    bool Owns(const TSynAttributes* attributes) const noexcept;

private:
    std::vector<std::unique_ptr<TSynAttributes>> m_styles;
};

class TAbstractRule
{
public:
    virtual ~TAbstractRule() = default;
    TAbstractRule() = default;
    TAbstractRule(const TAbstractRule&) = delete;
    TAbstractRule& operator=(const TAbstractRule&) = delete;

    bool Enabled = true;
};

enum TSymbolStartKind
{
    skUnset = 0,
    skAnywhere = 1,
    skAfterTerm = 2,
};

enum TSymbolEndKind
{
    ekUnset = 0,
    ekAnywhere = 1,
    ekBeforeTerm = 2,
};

enum TSymbolLinePos
{
    lpAnywhere = 0,
    lpFirstColumn = 1,
    lpFirstNonBlank = 2,
};

class TSynSymbol
{
public:
    TSynSymbol() = default;
    TSynSymbol(std::string symbol, TSynAttributes* attributes)
        : Symbol(std::move(symbol))
        , Attributes(attributes)
    {
    }
    TSynSymbol(const TSynSymbol&) = delete;
    TSynSymbol& operator=(const TSynSymbol&) = delete;

    // A trailing byte 0 matches only at the end of a line.
    std::string Symbol;
    TSymbolStartKind StartKind = skUnset;
    TSymbolEndKind EndKind = ekUnset;
    TSymbolLinePos LinePos = lpAnywhere;
    TSynAttributes* Attributes = nullptr;
    // The range or range link this symbol opens.
    TAbstractRule* OpensRange = nullptr;
};

class TSymbolNode;

// The children of a node of a symbol tree, searched in order.
class TSymbolList
{
public:
    TSymbolNode* AddSymbol(std::unique_ptr<TSymbolNode> node);
    // The first node with that byte, or none.
    TSymbolNode* FindSymbol(char ch) const noexcept;
    int Count() const noexcept { return static_cast<int>(m_nodes.size()); }
    TSymbolNode* Items(int index) const { return m_nodes.at(static_cast<size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<TSymbolNode>> m_nodes;
};

// One byte of the symbols that share the bytes before it; a symbol that ends here is named.
class TSymbolNode
{
public:
    explicit TSymbolNode(char ch)
        : Ch(ch)
    {
    }

    char Ch;
    TSymbolEndKind EndKind = ekUnset;
    TSymbolStartKind StartKind = skUnset;
    TSymbolList Children;
    TSynSymbol* Symbol = nullptr;
};

// A rule with a name and attributes of its own, or those of a style it names.
class TSynRule : public TAbstractRule
{
public:
    TSynRule();

    std::string Name;
    std::string Style;
    // Not owned; none when the scheme names no style file.
    TSynUniStyles* Styles = nullptr;

    TSynAttributes* Attributes() const noexcept { return m_attributes; }
    // Takes the style of that name from Styles, when there is one, in place of the own attributes.
    void ApplyStyle(std::string_view style);
    // Gives the rule its own attributes again, with the colours it shows now: before a style list
    // that it shares from is released.
    void OwnAttributes();

protected:
    // The attributes every rule element has: "Name", "Enabled", "Attributes" and "Style". Returns
    // whether `name` was one of them.
    bool ReadRuleAttribute(std::string_view name, const std::string& value);
    void WriteRuleAttributes(TStreamWriter& writer) const;

private:
    std::unique_ptr<TSynAttributes> m_ownAttributes;
    TSynAttributes* m_attributes;
};

// Writes the scheme files: raw bytes, CR LF line ends, indentation by spaces.
class TStreamWriter
{
public:
    explicit TStreamWriter(rtl::TStream& stream)
        : m_stream(stream)
    {
    }

    // The indentation, "<" and the name; with `close` also ">" and the line end.
    void WriteTag(int indent, std::string_view name, bool close = false);
    // A blank, the name, "=" and the escaped value in double quotes; then `closing` and the line end
    // when a closing text is given.
    void WriteParam(std::string_view name, std::string_view value, std::string_view closing = {});
    // "True" or "False", only when the value is not the default.
    void WriteBoolParam(std::string_view name, bool value, bool defaultValue, std::string_view closing = {});
    // `closing` ("/>" or ">") and the line end.
    void WriteClosing(std::string_view closing);
    void WriteTextElement(int indent, std::string_view name, std::string_view text);
    void WriteCloseTag(int indent, std::string_view name);
    void WriteIndent(int indent);
    void WriteLineEnd();
    void WriteRaw(std::string_view text);

private:
    rtl::TStream& m_stream;
};

// "&", "<", '"' and ">" as entities; in attribute values also tab, line feed and carriage return, and
// in text carriage return, as character references, which the reader turns back into those bytes
// where it would otherwise give blanks or line feeds.
std::string EscapeAttributeValue(std::string_view value);
std::string EscapeText(std::string_view text);

// Helpers of the readers of both formats.
const std::string* FindAttributeIgnoringCase(const xml::Element& element, std::string_view name);
// The value of the element's first child node, or empty.
std::string ElementText(const xml::Element& element);
bool IsTrueText(std::string_view text) noexcept;
// Whether the UTF-8 name is a plain file: a scheme may name a device or a pipe, which reading would
// never finish.
bool IsRegularFile(const std::string& fileName);

} // namespace editor::scheme
