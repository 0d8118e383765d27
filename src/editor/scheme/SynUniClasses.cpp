#include "editor/scheme/SynUniClasses.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/xml/XmlReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace editor::scheme
{

namespace
{

TSynCharSet MakeAlwaysTermChars() noexcept
{
    TSynCharSet set;
    for (const unsigned char c : {0, 9, 10, 13, 32})
        set.set(c);
    return set;
}

TSynCharSet MakeDefaultDelimiters() noexcept
{
    TSynCharSet set;
    for (int c = 33; c <= 126; ++c)
    {
        const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letterOrDigit && c != '_')
            set.set(static_cast<size_t>(c));
    }
    return set;
}

std::string HexColor(framework::Color color)
{
    char text[12];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return text;
}

// The part of `text` between the separator at `opening` (the start when there is none) and the one at
// `closing`; empty when the closing one is missing or stands before the opening one.
std::string_view PartBetween(std::string_view text, size_t opening, size_t closing) noexcept
{
    if (closing == std::string_view::npos)
        return {};
    if (opening == std::string_view::npos)
        return text.substr(0, closing);
    if (closing < opening)
        return {};
    return text.substr(opening + 1, closing - opening - 1);
}

void PutLittleEndian(unsigned char* at, uint32_t value) noexcept
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool NameIs(std::string_view name, std::string_view expected) noexcept
{
    return rtl::EqualsIgnoringAsciiCase(name, expected);
}

} // namespace

framework::Color ColorFromText(std::string_view text, framework::Color fallback) noexcept
{
    int32_t value;
    return rtl::TryStrToInt(text, value) ? static_cast<framework::Color>(value) : fallback;
}

const TSynCharSet& AlwaysTermChars() noexcept
{
    static const TSynCharSet set = MakeAlwaysTermChars();
    return set;
}

const TSynCharSet& DefaultDelimiters() noexcept
{
    static const TSynCharSet set = MakeDefaultDelimiters();
    return set;
}

TSynCharSet CharSetFromText(std::string_view text) noexcept
{
    TSynCharSet set;
    for (const char c : text)
        set.set(static_cast<unsigned char>(c));
    return set;
}

std::string CharSetToText(const TSynCharSet& set)
{
    std::string text;
    for (size_t c = 1; c < 256; ++c)
    {
        if (set.test(c) && !AlwaysTermChars().test(c))
            text += static_cast<char>(c);
    }
    return text;
}

framework::TFontStyles StyleFromLetters(std::string_view text) noexcept
{
    framework::TFontStyles style = 0;
    for (const char c : text)
    {
        switch (c)
        {
        case 'B':
            style |= fsBold;
            break;
        case 'I':
            style |= fsItalic;
            break;
        case 'U':
            style |= fsUnderline;
            break;
        case 'S':
            style |= fsStrikeOut;
            break;
        default:
            break;
        }
    }
    return style;
}

std::string StyleToLetters(framework::TFontStyles style)
{
    std::string letters;
    if (style & fsBold)
        letters += 'B';
    if (style & fsItalic)
        letters += 'I';
    if (style & fsUnderline)
        letters += 'U';
    if (style & fsStrikeOut)
        letters += 'S';
    return letters;
}

// Scheme information

void TSynInfo::Clear()
{
    General = {};
    Author = {};
    Version = {};
    History.Clear();
    Sample.Clear();
}

void TSynInfo::LoadFromXml(const xml::Element& info)
{
    for (const xml::Node* node = info.FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* child = node->AsElement();
        if (!child)
            continue;
        const std::string& name = child->Name();
        if (NameIs(name, "General"))
        {
            for (const xml::Attribute& attribute : child->Attributes())
            {
                if (NameIs(attribute.name, "Name"))
                    General.Name = attribute.value;
                else if (NameIs(attribute.name, "Extensions"))
                    General.Extensions = attribute.value;
                else if (NameIs(attribute.name, "Other"))
                    General.Other = rtl::StrToBoolDef(attribute.value, false);
            }
        }
        else if (NameIs(name, "Author"))
        {
            for (const xml::Attribute& attribute : child->Attributes())
            {
                std::string* field = NameIs(attribute.name, "Name")        ? &Author.Name
                                     : NameIs(attribute.name, "Email")     ? &Author.Email
                                     : NameIs(attribute.name, "Web")       ? &Author.Web
                                     : NameIs(attribute.name, "Copyright") ? &Author.Copyright
                                     : NameIs(attribute.name, "Company")   ? &Author.Company
                                     : NameIs(attribute.name, "Remark")    ? &Author.Remark
                                                                           : nullptr;
                if (field)
                    *field = attribute.value;
            }
        }
        else if (NameIs(name, "Version"))
        {
            for (const xml::Attribute& attribute : child->Attributes())
            {
                if (NameIs(attribute.name, "Version"))
                    Version.Version = rtl::StrToIntDef(attribute.value, 0);
                else if (NameIs(attribute.name, "Revision"))
                    Version.Revision = rtl::StrToIntDef(attribute.value, 0);
                else if (NameIs(attribute.name, "Date"))
                {
                    // Files carry either separator, whatever the system that wrote them used.
                    const rtl::TFormatSettings& settings = rtl::DefaultFormatSettings();
                    std::string text = attribute.value;
                    std::replace_if(
                        text.begin(), text.end(), [](char c) { return c == ',' || c == '.'; },
                        settings.decimalSeparator);
                    double date;
                    if (rtl::TryStrToFloat(text, date, settings))
                        Version.ReleaseDate = date;
                }
                else if (NameIs(attribute.name, "Type"))
                    Version.VersionType = attribute.value == "Beta"      ? vkBeta
                                          : attribute.value == "Release" ? vkRelease
                                                                         : vkOther;
            }
        }
        else if (NameIs(name, "History") || NameIs(name, "Sample"))
        {
            rtl::TStringList& lines = NameIs(name, "History") ? History : Sample;
            const char* lineName = &lines == &History ? "H" : "S";
            lines.Clear();
            for (const xml::Node* line = child->FirstChild(); line; line = line->NextSibling())
            {
                if (line->IsElement() && line->AsElement()->Name() == lineName)
                    lines.Add(ElementText(*line->AsElement()));
            }
        }
    }
}

void TSynInfo::SaveToStream(TStreamWriter& writer, int indent) const
{
    writer.WriteTag(indent, "Info", true);
    writer.WriteTag(indent + 2, "General");
    writer.WriteParam("Name", General.Name);
    writer.WriteParam("Extensions", General.Extensions);
    writer.WriteParam("Other", General.Other ? "-1" : "0", "/>");
    writer.WriteTag(indent + 2, "Author");
    writer.WriteParam("Name", Author.Name);
    writer.WriteParam("Email", Author.Email);
    writer.WriteParam("Web", Author.Web);
    writer.WriteParam("Copyright", Author.Copyright);
    writer.WriteParam("Company", Author.Company);
    writer.WriteParam("Remark", Author.Remark, "/>");
    writer.WriteTag(indent + 2, "Version");
    writer.WriteParam("Version", std::to_string(Version.Version));
    writer.WriteParam("Revision", std::to_string(Version.Revision));
    const rtl::TFormatSettings& settings = rtl::DefaultFormatSettings();
    std::string date = rtl::FloatToStr(Version.ReleaseDate, settings);
    // Fifteen digits of a value at the edge of the range (the largest, the smallest normal one) name
    // a number outside it, which would read back as no date.
    if (double reread; !rtl::TryStrToFloat(date, reread, settings))
        date = rtl::Format("%.17g", {Version.ReleaseDate}, settings);
    writer.WriteParam("Date", date, "/>");
    for (const auto& [name, lineName, lines] :
         {std::tuple{"History", "H", &History}, std::tuple{"Sample", "S", &Sample}})
    {
        writer.WriteTag(indent + 2, name, true);
        for (int i = 0; i < lines->Count(); ++i)
            writer.WriteTextElement(indent + 4, lineName, (*lines)[i]);
        writer.WriteCloseTag(indent + 2, name);
    }
    writer.WriteCloseTag(indent, "Info");
}

// Attributes

TSynAttributes::TSynAttributes(const std::string& name)
    : TSynHighlighterAttributes(name, name)
{
}

std::string TSynAttributes::ToString() const
{
    return HexColor(Foreground()) + "," + HexColor(Background()) + ";" + (ParentForeground ? "True" : "False") + ":" +
           (ParentBackground ? "True" : "False") + "." + StyleToLetters(Style());
}

void TSynAttributes::LoadFromString(std::string_view text)
{
    const size_t comma = text.find(',');
    const size_t semicolon = text.find(';');
    const size_t colon = text.find(':');
    const size_t dot = text.find('.');
    const std::string_view foreground = comma == std::string_view::npos ? std::string_view() : text.substr(0, comma);
    SetForeground(ColorFromText(foreground, 0));
    SetBackground(ColorFromText(PartBetween(text, comma, semicolon), kWhite));
    ParentForeground = rtl::EqualsIgnoringAsciiCase(PartBetween(text, semicolon, colon), "true");
    ParentBackground = rtl::EqualsIgnoringAsciiCase(PartBetween(text, colon, dot), "true");
    SetStyle(StyleFromLetters(dot == std::string_view::npos ? text : text.substr(dot + 1)));
}

uint32_t TSynAttributes::GetHashCode() const
{
    unsigned char bytes[14];
    PutLittleEndian(bytes, Background());
    PutLittleEndian(bytes + 4, Foreground());
    PutLittleEndian(bytes + 8, Style());
    bytes[12] = ParentForeground ? 1 : 0;
    bytes[13] = ParentBackground ? 1 : 0;
    return static_cast<uint32_t>(crc32(0, bytes, sizeof bytes));
}

void TSynAttributes::AssignColors(const TSynAttributes& source)
{
    SetForeground(source.Foreground());
    SetBackground(source.Background());
    SetStyle(source.Style());
    ParentForeground = source.ParentForeground;
    ParentBackground = source.ParentBackground;
}

// Styles

void TSynUniStyles::Load()
{
    std::string text;
    try
    {
        if (!IsRegularFile(FileName))
            throw rtl::EFOpenError(FileName);
        text = rtl::OpenFileStream(FileName, rtl::fmOpenRead | rtl::fmShareDenyNone)->ReadRest();
    }
    catch (const rtl::EStreamError&)
    {
        throw EFileNotFoundException("TSynUniStyles.Load - \"" + FileName + "\" does not exists.");
    }
    m_styles.clear();
    const std::unique_ptr<xml::Document> document = xml::ReadXml(text);
    const xml::Element& root = *document->Root();
    if (!NameIs(root.Name(), "Scheme"))
        return;
    for (const xml::Node* node = root.FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* style = node->AsElement();
        if (!style || !NameIs(style->Name(), "Style"))
            continue;
        std::string name;
        framework::Color foreground = clWindowText;
        framework::Color background = clWindow;
        framework::TFontStyles fontStyle = 0;
        for (const xml::Attribute& attribute : style->Attributes())
        {
            if (NameIs(attribute.name, "Name"))
                name = attribute.value;
            else if (NameIs(attribute.name, "Foreground"))
                foreground = ColorFromText(attribute.value, clWindowText);
            else if (NameIs(attribute.name, "Background"))
                background = ColorFromText(attribute.value, clWindow);
            else if (NameIs(attribute.name, "FontStyle"))
                fontStyle = StyleFromLetters(attribute.value);
        }
        if (TSynAttributes* existing = GetStyle(name))
        {
            existing->SetForeground(foreground);
            existing->SetBackground(background);
            existing->SetStyle(fontStyle);
        }
        else
            AddStyle(name, foreground, background, fontStyle);
    }
}

TSynAttributes* TSynUniStyles::GetStyle(std::string_view name) const
{
    return GetStyleDef(name, nullptr);
}

TSynAttributes* TSynUniStyles::GetStyleDef(std::string_view name, TSynAttributes* fallback) const
{
    for (const auto& style : m_styles)
    {
        if (rtl::CompareText(style->StoredName(), name) == 0)
            return style.get();
    }
    return fallback;
}

TSynAttributes* TSynUniStyles::AddStyle(const std::string& name, framework::Color foreground,
                                        framework::Color background, framework::TFontStyles style)
{
    auto attributes = std::make_unique<TSynAttributes>(name);
    attributes->SetForeground(foreground);
    attributes->SetBackground(background);
    attributes->SetStyle(style);
    m_styles.push_back(std::move(attributes));
    return m_styles.back().get();
}

bool TSynUniStyles::Owns(const TSynAttributes* attributes) const noexcept
{
    return std::any_of(m_styles.begin(), m_styles.end(), [&](const auto& style) { return style.get() == attributes; });
}

// Symbol trees

TSymbolNode* TSymbolList::AddSymbol(std::unique_ptr<TSymbolNode> node)
{
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

TSymbolNode* TSymbolList::FindSymbol(char ch) const noexcept
{
    for (const auto& node : m_nodes)
    {
        if (node->Ch == ch)
            return node.get();
    }
    return nullptr;
}

// Rules

TSynRule::TSynRule()
    : m_ownAttributes(std::make_unique<TSynAttributes>("unknown"))
    , m_attributes(m_ownAttributes.get())
{
}

void TSynRule::ApplyStyle(std::string_view style)
{
    Style = style;
    if (!Styles)
        return;
    if (TSynAttributes* shared = Styles->GetStyle(style))
    {
        m_attributes = shared;
        m_ownAttributes.reset();
    }
}

void TSynRule::OwnAttributes()
{
    if (m_ownAttributes)
        return;
    auto own = std::make_unique<TSynAttributes>("unknown");
    own->AssignColors(*m_attributes);
    m_ownAttributes = std::move(own);
    m_attributes = m_ownAttributes.get();
}

bool TSynRule::ReadRuleAttribute(std::string_view name, const std::string& value)
{
    if (NameIs(name, "Name"))
        Name = value;
    else if (NameIs(name, "Enabled"))
        Enabled = IsTrueText(value);
    else if (NameIs(name, "Attributes"))
        m_attributes->LoadFromString(value);
    else if (NameIs(name, "Style"))
        ApplyStyle(value);
    else
        return false;
    return true;
}

void TSynRule::WriteRuleAttributes(TStreamWriter& writer) const
{
    writer.WriteParam("Name", Name);
    writer.WriteBoolParam("Enabled", Enabled, true);
    writer.WriteParam("Attributes", m_attributes->ToString());
    writer.WriteParam("Style", Style);
}

// Writer

void TStreamWriter::WriteIndent(int indent)
{
    WriteRaw(std::string(static_cast<size_t>(std::max(indent, 0)), ' '));
}

void TStreamWriter::WriteLineEnd()
{
    WriteRaw("\r\n");
}

void TStreamWriter::WriteRaw(std::string_view text)
{
    m_stream.WriteString(text);
}

void TStreamWriter::WriteTag(int indent, std::string_view name, bool close)
{
    WriteIndent(indent);
    WriteRaw("<");
    WriteRaw(name);
    if (close)
        WriteClosing(">");
}

void TStreamWriter::WriteParam(std::string_view name, std::string_view value, std::string_view closing)
{
    std::string text = " ";
    text += name;
    text += "=\"";
    text += EscapeAttributeValue(value);
    text += '"';
    WriteRaw(text);
    if (!closing.empty())
        WriteClosing(closing);
}

void TStreamWriter::WriteBoolParam(std::string_view name, bool value, bool defaultValue, std::string_view closing)
{
    if (value != defaultValue)
        WriteParam(name, value ? "True" : "False");
    if (!closing.empty())
        WriteClosing(closing);
}

void TStreamWriter::WriteClosing(std::string_view closing)
{
    WriteRaw(closing);
    WriteLineEnd();
}

void TStreamWriter::WriteTextElement(int indent, std::string_view name, std::string_view text)
{
    std::string line(static_cast<size_t>(std::max(indent, 0)), ' ');
    line += '<';
    line += name;
    line += '>';
    line += EscapeText(text);
    line += "</";
    line += name;
    line += ">\r\n";
    WriteRaw(line);
}

void TStreamWriter::WriteCloseTag(int indent, std::string_view name)
{
    WriteTag(indent, "/" + std::string(name), true);
}

namespace
{

std::string Escape(std::string_view value, bool attribute)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '\r':
            escaped += "&#13;";
            break;
        case '\t':
        case '\n':
            if (attribute)
                escaped += c == '\t' ? "&#9;" : "&#10;";
            else
                escaped += c;
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

} // namespace

std::string EscapeAttributeValue(std::string_view value)
{
    return Escape(value, true);
}

std::string EscapeText(std::string_view text)
{
    return Escape(text, false);
}

// Reader helpers

const std::string* FindAttributeIgnoringCase(const xml::Element& element, std::string_view name)
{
    for (const xml::Attribute& attribute : element.Attributes())
    {
        if (NameIs(attribute.name, name))
            return &attribute.value;
    }
    return nullptr;
}

std::string ElementText(const xml::Element& element)
{
    const xml::Node* first = element.FirstChild();
    if (!first || first->IsElement())
        return {};
    return static_cast<const xml::CharacterData*>(first)->Data();
}

bool IsTrueText(std::string_view text) noexcept
{
    return rtl::EqualsIgnoringAsciiCase(text, "true");
}

bool IsRegularFile(const std::string& fileName)
{
    std::error_code error;
    try
    {
        return std::filesystem::is_regular_file(std::filesystem::path(std::u8string(fileName.begin(), fileName.end())),
                                                error);
    }
    catch (const std::exception&)
    {
        // A name that is no UTF-8 names no file.
        return false;
    }
}

} // namespace editor::scheme
