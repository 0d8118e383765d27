#include "platform/xml/XmlWriter.h"

namespace xml
{
namespace
{

constexpr std::string_view kLineBreak = "\r\n";

void AppendCharacterReference(std::string& out, unsigned char c)
{
    out += "&#";
    out += std::to_string(c);
    out += ';';
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    for (char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\t':
        case '\n':
            // The reader turns literal tabs and line breaks inside attribute values into spaces.
            if (attribute)
                AppendCharacterReference(out, c);
            else
                out += ch;
            break;
        default:
            // CR would fall to line-break normalisation; other control characters are kept as
            // references so that any text the program stores comes back unchanged.
            if (c < 0x20 || c == 0x7F)
                AppendCharacterReference(out, c);
            else
                out += ch;
        }
    }
}

void AppendComment(std::string& out, std::string_view data)
{
    out += "<!--";
    // "--" may not appear inside a comment, nor "-" at its end.
    for (size_t i = 0; i < data.size(); ++i)
    {
        out += data[i];
        if (data[i] == '-' && (i + 1 == data.size() || data[i + 1] == '-'))
            out += ' ';
    }
    out += "-->";
}

void AppendStartTag(std::string& out, const Element& element)
{
    if (!IsValidName(element.Name()))
        throw EXMLWriteError("Invalid element name \"" + element.Name() + "\"");
    out += '<';
    out += element.Name();
    for (const Attribute& attribute : element.Attributes())
    {
        if (!IsValidName(attribute.name))
            throw EXMLWriteError("Invalid attribute name \"" + attribute.name + "\"");
        out += ' ';
        out += attribute.name;
        out += "=\"";
        AppendEscaped(out, attribute.value, true);
        out += '"';
    }
}

// Writes the element and everything below it on the current line: inside text, indentation would
// become part of the value.
void AppendInline(std::string& out, const Element& element)
{
    AppendStartTag(out, element);
    if (!element.HasChildren())
    {
        out += "/>";
        return;
    }
    out += '>';
    for (const Node* child = element.FirstChild(); child; child = child->NextSibling())
    {
        if (const Element* childElement = child->AsElement())
            AppendInline(out, *childElement);
        else if (child->Type() == NodeType::Text)
            AppendEscaped(out, static_cast<const Text*>(child)->Data(), false);
        else
            AppendComment(out, static_cast<const Comment*>(child)->Data());
    }
    out += "</";
    out += element.Name();
    out += '>';
}

void AppendIndented(std::string& out, const Element& element, size_t depth)
{
    out.append(depth * 2, ' ');
    // Indentation would become text of an element without child elements, so such an element (text or
    // comments only) stays on one line.
    bool holdsText = false;
    bool holdsElement = false;
    for (const Node* child = element.FirstChild(); child && !holdsText; child = child->NextSibling())
    {
        holdsText = child->Type() == NodeType::Text;
        holdsElement = holdsElement || child->IsElement();
    }
    if (holdsText || !holdsElement)
    {
        AppendInline(out, element);
        out += kLineBreak;
        return;
    }
    AppendStartTag(out, element);
    out += '>';
    out += kLineBreak;
    for (const Node* child = element.FirstChild(); child; child = child->NextSibling())
    {
        if (const Element* childElement = child->AsElement())
            AppendIndented(out, *childElement, depth + 1);
        else
        {
            out.append((depth + 1) * 2, ' ');
            AppendComment(out, static_cast<const Comment*>(child)->Data());
            out += kLineBreak;
        }
    }
    out.append(depth * 2, ' ');
    out += "</";
    out += element.Name();
    out += '>';
    out += kLineBreak;
}

} // namespace

std::string WriteXml(const Document& document)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    out += kLineBreak;
    AppendIndented(out, *document.Root(), 0);
    return out;
}

} // namespace xml
