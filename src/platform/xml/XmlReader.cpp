#include "platform/xml/XmlReader.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <vector>

namespace xml
{
namespace
{

bool IsSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStartByte(unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameByte(unsigned char c) noexcept
{
    return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsWhitespaceOnly(const std::string& text) noexcept
{
    return std::all_of(text.begin(), text.end(), IsSpace);
}

// Line breaks reach the application as LF alone, in comments and CDATA sections as in text.
std::string NormaliseLineBreaks(std::string_view raw)
{
    std::string data;
    data.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] != '\r')
            data += raw[i];
        else
        {
            data += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        }
    }
    return data;
}

class Parser
{
public:
    Parser(std::string_view text, const ReadOptions& options)
        : m_text(text)
        , m_options(options)
    {
    }

    std::unique_ptr<Document> Parse()
    {
        if (StartsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        if (StartsWith("<?xml") && m_pos + 5 < m_text.size() &&
            (IsSpace(m_text[m_pos + 5]) || m_text[m_pos + 5] == '?'))
            ParseDeclaration();
        bool seenDoctype = false;
        for (;;)
        {
            SkipSpaces();
            if (AtEnd())
                Fail("No root element");
            if (StartsWith("<!--"))
                ParseComment();
            else if (StartsWith("<?"))
                SkipProcessingInstruction();
            else if (StartsWith("<!DOCTYPE"))
            {
                if (seenDoctype)
                    Fail("Second document type declaration");
                seenDoctype = true;
                SkipDoctype();
            }
            else if (Peek() == '<')
                break;
            else
                Fail("Text outside the root element");
        }
        auto document = std::make_unique<Document>(ParseElementTree());
        for (;;)
        {
            SkipSpaces();
            if (AtEnd())
                break;
            if (StartsWith("<!--"))
                ParseComment();
            else if (StartsWith("<?"))
                SkipProcessingInstruction();
            else
                Fail("Content after the root element");
        }
        return document;
    }

private:
    [[noreturn]] void Fail(std::string_view message) const
    {
        const size_t pos = std::min(m_pos, m_text.size());
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < pos; ++i)
            if (m_text[i] == '\n')
            {
                ++line;
                lineStart = i + 1;
            }
        throw EXMLReadError(std::string(message) + " (line " + std::to_string(line) + ", column " +
                            std::to_string(pos - lineStart + 1) + ")");
    }

    bool AtEnd() const noexcept { return m_pos >= m_text.size(); }
    char Peek() const noexcept { return AtEnd() ? '\0' : m_text[m_pos]; }
    bool StartsWith(std::string_view s) const noexcept { return m_text.substr(m_pos).starts_with(s); }

    void Expect(char c)
    {
        if (Peek() != c || AtEnd())
            Fail(std::string("Expected \"") + c + "\"");
        ++m_pos;
    }

    bool SkipSpaces() noexcept
    {
        const size_t start = m_pos;
        while (!AtEnd() && IsSpace(m_text[m_pos]))
            ++m_pos;
        return m_pos != start;
    }

    // Moves past the next occurrence of `terminator`, returning what lay before it.
    std::string_view TakeUntil(std::string_view terminator, std::string_view what)
    {
        const size_t end = m_text.find(terminator, m_pos);
        if (end == std::string_view::npos)
            Fail(std::string("Unterminated ") + std::string(what));
        const std::string_view taken = m_text.substr(m_pos, end - m_pos);
        m_pos = end + terminator.size();
        return taken;
    }

    std::string ParseName()
    {
        const size_t start = m_pos;
        if (AtEnd() || !IsNameStartByte(static_cast<unsigned char>(m_text[m_pos])))
            Fail("Expected a name");
        while (!AtEnd() && IsNameByte(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        return std::string(m_text.substr(start, m_pos - start));
    }

    // After "&": a predefined entity or a character reference, appended as UTF-8.
    void ParseReference(std::string& out)
    {
        if (Peek() == '#')
        {
            ++m_pos;
            const bool hex = Peek() == 'x';
            if (hex)
                ++m_pos;
            uint32_t value = 0;
            size_t digits = 0;
            for (; !AtEnd() && m_text[m_pos] != ';'; ++m_pos, ++digits)
            {
                const char c = m_text[m_pos];
                uint32_t digit;
                if (c >= '0' && c <= '9')
                    digit = static_cast<uint32_t>(c - '0');
                else if (hex && c >= 'a' && c <= 'f')
                    digit = static_cast<uint32_t>(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F')
                    digit = static_cast<uint32_t>(c - 'A' + 10);
                else
                    Fail("Invalid character reference");
                value = value * (hex ? 16 : 10) + digit;
                if (value > 0x10FFFF)
                    Fail("Character reference out of range");
            }
            if (digits == 0 || AtEnd())
                Fail("Invalid character reference");
            ++m_pos;
            if (value >= 0xD800 && value <= 0xDFFF)
                Fail("Character reference to a surrogate");
            rtl::AppendUtf8(out, static_cast<char32_t>(value));
            return;
        }
        static constexpr struct
        {
            std::string_view name;
            char character;
        } kEntities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
        for (const auto& entity : kEntities)
            if (StartsWith(entity.name))
            {
                m_pos += entity.name.size();
                out += entity.character;
                return;
            }
        Fail("Undefined entity");
    }

    std::string ParseAttributeValue()
    {
        const char quote = Peek();
        if (quote != '"' && quote != '\'')
            Fail("Expected a quoted attribute value");
        ++m_pos;
        std::string value;
        for (;;)
        {
            if (AtEnd())
                Fail("Unterminated attribute value");
            const char c = m_text[m_pos];
            if (c == quote)
            {
                ++m_pos;
                return value;
            }
            ++m_pos;
            if (c == '<')
                Fail("\"<\" inside an attribute value");
            else if (c == '&')
                ParseReference(value);
            else if (c == '\r' || c == '\n' || c == '\t')
            {
                // Literal line breaks and tabs become spaces; a CR LF pair is one break. Written values
                // hold them as character references, which survive.
                if (c == '\r' && Peek() == '\n')
                    ++m_pos;
                value += ' ';
            }
            else
                value += c;
        }
    }

    void ParseDeclaration()
    {
        m_pos += 5;
        for (;;)
        {
            SkipSpaces();
            if (StartsWith("?>"))
            {
                m_pos += 2;
                return;
            }
            const std::string name = ParseName();
            SkipSpaces();
            Expect('=');
            SkipSpaces();
            const std::string value = ParseAttributeValue();
            if (name == "encoding" && !rtl::EqualsIgnoringAsciiCase(value, "UTF-8") &&
                !rtl::EqualsIgnoringAsciiCase(value, "US-ASCII") && !rtl::EqualsIgnoringAsciiCase(value, "ASCII"))
                Fail("Unsupported encoding \"" + value + "\"");
        }
    }

    Comment* ParseComment(Element* parent = nullptr)
    {
        m_pos += 4;
        const std::string_view data = TakeUntil("-->", "comment");
        if (!parent)
            return nullptr;
        return static_cast<Comment*>(parent->AppendChild(std::make_unique<Comment>(NormaliseLineBreaks(data))));
    }

    void SkipProcessingInstruction()
    {
        m_pos += 2;
        TakeUntil("?>", "processing instruction");
    }

    // Skips a document type declaration with its internal subset. Nothing in it is used: declared
    // entities stay unknown, so references to them fail instead of expanding.
    void SkipDoctype()
    {
        m_pos += 9;
        int brackets = 0;
        while (!AtEnd())
        {
            const char c = m_text[m_pos];
            if (c == '"' || c == '\'')
            {
                ++m_pos;
                TakeUntil(std::string_view(&c, 1), "literal in the document type declaration");
                continue;
            }
            if (brackets > 0 && StartsWith("<!--"))
            {
                m_pos += 4;
                TakeUntil("-->", "comment");
                continue;
            }
            ++m_pos;
            if (c == '[')
                ++brackets;
            else if (c == ']' && brackets > 0)
                --brackets;
            else if (c == '>' && brackets == 0)
                return;
        }
        Fail("Unterminated document type declaration");
    }

    // Reads "<name attributes" up to and including ">" or "/>". Returns whether the tag closed itself.
    bool ParseStartTag(Element& element)
    {
        for (;;)
        {
            const bool spaced = SkipSpaces();
            if (StartsWith("/>"))
            {
                m_pos += 2;
                return true;
            }
            if (Peek() == '>' && !AtEnd())
            {
                ++m_pos;
                return false;
            }
            if (!spaced)
                Fail("Expected white space before an attribute");
            std::string name = ParseName();
            SkipSpaces();
            Expect('=');
            SkipSpaces();
            std::string value = ParseAttributeValue();
            if (element.FindAttribute(name))
                Fail("Duplicate attribute \"" + name + "\"");
            element.SetAttribute(name, std::move(value));
        }
    }

    static void AppendCharacters(Element& element, std::string&& data)
    {
        if (data.empty())
            return;
        if (Node* last = element.LastChild(); last && last->Type() == NodeType::Text)
            static_cast<Text*>(last)->AppendData(data);
        else
            element.AppendText(std::move(data));
    }

    // White space beside child elements is indentation; so is white space beside comments when the
    // element holds no other text.
    static void DropIndentation(Element& element)
    {
        bool hasElementChild = false;
        bool hasComment = false;
        bool hasText = false;
        for (Node* child = element.FirstChild(); child; child = child->NextSibling())
        {
            hasElementChild = hasElementChild || child->IsElement();
            hasComment = hasComment || child->Type() == NodeType::Comment;
            hasText =
                hasText || (child->Type() == NodeType::Text && !IsWhitespaceOnly(static_cast<Text*>(child)->Data()));
        }
        if (!hasElementChild && !(hasComment && !hasText))
            return;
        for (Node* child = element.FirstChild(); child;)
        {
            Node* next = child->NextSibling();
            if (child->Type() == NodeType::Text && IsWhitespaceOnly(static_cast<Text*>(child)->Data()))
                element.RemoveChild(child);
            child = next;
        }
    }

    // Character data up to the next "<", with references resolved and line breaks normalised.
    std::string ParseCharacters()
    {
        std::string data;
        while (!AtEnd() && m_text[m_pos] != '<')
        {
            const char c = m_text[m_pos++];
            if (c == '&')
                ParseReference(data);
            else if (c == '\r')
            {
                if (Peek() == '\n')
                    ++m_pos;
                data += '\n';
            }
            else
                data += c;
        }
        return data;
    }

    // The element tree from the root's start tag to its end tag, without recursion.
    std::unique_ptr<Element> ParseElementTree()
    {
        Expect('<');
        auto root = std::make_unique<Element>(ParseName());
        if (ParseStartTag(*root))
            return root;
        std::vector<Element*> open{root.get()};
        while (!open.empty())
        {
            Element& current = *open.back();
            if (AtEnd())
                Fail("Element <" + current.Name() + "> is not closed");
            if (Peek() != '<')
            {
                AppendCharacters(current, ParseCharacters());
                continue;
            }
            if (StartsWith("</"))
            {
                m_pos += 2;
                if (ParseName() != current.Name())
                    Fail("End tag does not match <" + current.Name() + ">");
                SkipSpaces();
                Expect('>');
                DropIndentation(current);
                open.pop_back();
            }
            else if (StartsWith("<!--"))
                ParseComment(&current);
            else if (StartsWith("<![CDATA["))
            {
                m_pos += 9;
                AppendCharacters(current, NormaliseLineBreaks(TakeUntil("]]>", "CDATA section")));
            }
            else if (StartsWith("<?"))
                SkipProcessingInstruction();
            else if (StartsWith("<!"))
                Fail("Unexpected markup declaration");
            else
            {
                ++m_pos;
                if (open.size() >= m_options.maxDepth)
                    Fail("Elements nested too deeply");
                Element* child = current.AppendElement(ParseName());
                if (!ParseStartTag(*child))
                    open.push_back(child);
            }
        }
        return root;
    }

    std::string_view m_text;
    const ReadOptions& m_options;
    size_t m_pos = 0;
};

} // namespace

std::unique_ptr<Document> ReadXml(std::string_view text, const ReadOptions& options)
{
    return Parser(text, options).Parse();
}

} // namespace xml
