/*
 * Parses XML text in one pass and reports it as events. Parser moves a single cursor over the
 * input: first the declaration, comments and document type, then the element tree, then whatever
 * may follow the root. ReadXmlEvents sends the events to the caller's handler, while ReadXml sends
 * them to DomBuilder, which keeps a stack of open elements and builds the document. Element names
 * are slices of the input, but attributes and character data sit in buffers that are reused, so a
 * handler must copy what it wants to keep. Malformed input throws EXMLReadError from wherever the
 * cursor stands.
 */
#include "platform/xml/XmlReader.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

namespace xml
{
namespace
{

bool IsSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Accepts the same bytes as IsValidName in the DOM, so a name read here also passes that check.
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
    // True for empty text as well.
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
            // Skipping the LF makes CR LF a single break: CR LF CR becomes two LFs, not three.
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        }
    }
    return data;
}

// Used for one parse. It keeps references to the handler and options and a view of the text, so
// these must outlive it. `m_pos` must never pass the end of the text, because StartsWith takes a
// substring from there.
class Parser
{
public:
    Parser(std::string_view text, XmlEventHandler& handler, const ReadOptions& options)
        : m_text(text)
        , m_handler(handler)
        , m_options(options)
    {
    }

    void Parse()
    {
        // A UTF-8 byte order mark is skipped; it is allowed only at the very start.
        if (StartsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        // The character after "<?xml" is checked so that an instruction such as "<?xml-stylesheet"
        // is not taken for the declaration.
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
                SkipComment();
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
        // The cursor still stands on the "<" of the root tag, which ParseElementTree expects.
        ParseElementTree();
        for (;;)
        {
            // After the root only white space, comments and processing instructions may follow; a
            // second element or a document type fails.
            SkipSpaces();
            if (AtEnd())
                break;
            if (StartsWith("<!--"))
                SkipComment();
            else if (StartsWith("<?"))
                SkipProcessingInstruction();
            else
                Fail("Content after the root element");
        }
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
    // The input may itself hold a zero byte, so a '\0' result alone does not prove the end; AtEnd
    // does.
    char Peek() const noexcept { return AtEnd() ? '\0' : m_text[m_pos]; }
    bool StartsWith(std::string_view s) const noexcept { return m_text.substr(m_pos).starts_with(s); }

    void Expect(char c)
    {
        if (Peek() != c || AtEnd())
            Fail(std::string("Expected \"") + c + "\"");
        ++m_pos;
    }

    // Returns whether anything was skipped, which ParseStartTag needs to insist on a space between
    // attributes.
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
        // On failure the cursor has not moved, so the error points just behind the opening mark
        // and not at the end of the input.
        const size_t end = m_text.find(terminator, m_pos);
        if (end == std::string_view::npos)
            Fail(std::string("Unterminated ") + std::string(what));
        const std::string_view taken = m_text.substr(m_pos, end - m_pos);
        m_pos = end + terminator.size();
        return taken;
    }

    // A slice of the input, valid for the whole parse.
    std::string_view ParseName()
    {
        const size_t start = m_pos;
        if (AtEnd() || !IsNameStartByte(static_cast<unsigned char>(m_text[m_pos])))
            Fail("Expected a name");
        // Stops at the first byte that cannot belong to a name; the caller decides whether that
        // byte is acceptable.
        while (!AtEnd() && IsNameByte(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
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
            // Stops at ";" or at the end of the input, and the check below tells the two apart.
            // For "&#x41;" the value goes from 4 to 4 * 16 + 1 = 65, which is "A".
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
                // Checking after each digit also prevents overflow: the value before a step is at
                // most 0x10FFFF, and sixteen times that plus 15 still fits in 32 bits.
                if (value > 0x10FFFF)
                    Fail("Character reference out of range");
            }
            // Refuses "&#;" and "&#x;", which have no digits, and a reference cut off by the end
            // of the input.
            if (digits == 0 || AtEnd())
                Fail("Invalid character reference");
            ++m_pos;
            // AppendUtf8 would silently turn a surrogate into U+FFFD, so it is refused here
            // instead.
            if (value >= 0xD800 && value <= 0xDFFF)
                Fail("Character reference to a surrogate");
            rtl::AppendUtf8(out, static_cast<char32_t>(value));
            return;
        }
        // The names include the semicolon, so "&lt" without one is reported as undefined, and no
        // name can match as the prefix of a longer one.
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

    // Into `value`, whose storage is reused from tag to tag.
    void ParseAttributeValue(std::string& value)
    {
        const char quote = Peek();
        // At the end of the input Peek gives '\0', which fails here too.
        if (quote != '"' && quote != '\'')
            Fail("Expected a quoted attribute value");
        ++m_pos;
        value.clear();
        for (;;)
        {
            if (AtEnd())
                Fail("Unterminated attribute value");
            const char c = m_text[m_pos];
            if (c == quote)
            {
                ++m_pos;
                return;
            }
            // The cursor moves on before the character is handled: ParseReference must start
            // behind the "&", and the CR case looks at the character that follows.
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
                // CR LF followed by a tab therefore gives two spaces. Characters from references
                // bypass this branch and the quote test, so "&quot;" does not end the value.
                value += ' ';
            }
            else
                value += c;
        }
    }

    // The caller has matched "<?xml" already. Each name and value is read, but only the encoding
    // has an effect.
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
            const std::string_view name = ParseName();
            SkipSpaces();
            Expect('=');
            SkipSpaces();
            std::string value;
            ParseAttributeValue(value);
            // The input is read as UTF-8, and ASCII is a subset of it, so these names need no
            // conversion. Another encoding is refused rather than misread.
            if (name == "encoding" && !rtl::EqualsIgnoringAsciiCase(value, "UTF-8") &&
                !rtl::EqualsIgnoringAsciiCase(value, "US-ASCII") && !rtl::EqualsIgnoringAsciiCase(value, "ASCII"))
                Fail("Unsupported encoding \"" + value + "\"");
        }
    }

    // Comments outside the root element are dropped.
    std::string_view SkipComment()
    {
        // The opening mark is passed first, so its own dashes cannot serve as the end: "<!-->" is
        // still an open comment.
        m_pos += 4;
        return TakeUntil("-->", "comment");
    }

    void SkipProcessingInstruction()
    {
        m_pos += 2;
        // The content is dropped and no event is sent, inside the root element as well.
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
            // A literal is skipped as a whole, so that a ">" or bracket inside it is not counted.
            if (c == '"' || c == '\'')
            {
                ++m_pos;
                TakeUntil(std::string_view(&c, 1), "literal in the document type declaration");
                continue;
            }
            // Comments in the internal subset may hold lone quotes or brackets, which would
            // otherwise upset the scan.
            if (brackets > 0 && StartsWith("<!--"))
            {
                m_pos += 4;
                TakeUntil("-->", "comment");
                continue;
            }
            ++m_pos;
            // Inside the brackets a ">" only ends a single declaration, such as an entity's. The
            // ">" that ends the document type is the one met at depth 0.
            if (c == '[')
                ++brackets;
            else if (c == ']' && brackets > 0)
                --brackets;
            else if (c == '>' && brackets == 0)
                return;
        }
        Fail("Unterminated document type declaration");
    }

    // Reads the attributes up to and including ">" or "/>" into m_attributes. Returns whether the tag
    // closed itself.
    bool ParseStartTag()
    {
        // Only the count is reset. The vector keeps its entries, so their strings can reuse
        // storage in the next tag.
        m_attributeCount = 0;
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
            // Tested after both tag ends, because "<a>" and "<a/>" need no space while a="1"b="2"
            // must fail.
            if (!spaced)
                Fail("Expected white space before an attribute");
            const std::string_view name = ParseName();
            SkipSpaces();
            Expect('=');
            SkipSpaces();
            // Runs before the attribute is stored, while `m_attributeCount` is still the number of
            // earlier ones. It must run for each attribute, since beyond the sixteenth it also
            // records the name.
            if (IsDuplicateAttribute(name))
                Fail("Duplicate attribute \"" + std::string(name) + "\"");
            // The first sixteen names are kept as slices in case the tag turns out to need the
            // set.
            if (m_attributeCount < kLinearCheck)
                m_attributeSlices[m_attributeCount] = name;
            if (m_attributeCount == m_attributes.size())
                m_attributes.emplace_back();
            Attribute& attribute = m_attributes[m_attributeCount++];
            attribute.name.assign(name);
            ParseAttributeValue(attribute.value);
        }
    }

    // A tag of many attributes is checked through a set, so that it takes no quadratic time.
    bool IsDuplicateAttribute(std::string_view name)
    {
        // Up to the sixteenth attribute, a plain scan of the few names before it does without
        // hashing.
        if (m_attributeCount < kLinearCheck)
        {
            for (size_t i = 0; i < m_attributeCount; ++i)
                if (m_attributes[i].name == name)
                    return true;
            return false;
        }
        // True once per tag, at the seventeenth attribute. The set may still hold names from an
        // earlier large tag, so it is cleared and then filled with the first sixteen.
        if (m_attributeCount == kLinearCheck)
        {
            // The names are slices of the input again: the attributes' own strings move as they grow.
            m_attributeNames.clear();
            for (size_t i = 0; i < m_attributeCount; ++i)
                m_attributeNames.insert(m_attributeSlices[i]);
        }
        // One insert both looks for the name and records it for the attributes that follow.
        return !m_attributeNames.insert(name).second;
    }

    // Covers only this tag's attributes, not the leftovers behind them. The next ParseStartTag
    // overwrites what it shows.
    std::span<const Attribute> Attributes() const noexcept { return {m_attributes.data(), m_attributeCount}; }

    // Character data up to the next "<", with references resolved and line breaks normalised, passed
    // on in one piece.
    void ParseCharacters()
    {
        m_characters.clear();
        while (!AtEnd() && m_text[m_pos] != '<')
        {
            size_t run = m_pos;
            // Plain text is copied in whole runs; only "&" and CR need separate handling.
            while (run < m_text.size() && m_text[run] != '<' && m_text[run] != '&' && m_text[run] != '\r')
                ++run;
            m_characters.append(m_text.substr(m_pos, run - m_pos));
            m_pos = run;
            if (AtEnd() || m_text[m_pos] == '<')
                break;
            const char c = m_text[m_pos++];
            // References are resolved straight into the buffer, so "&lt;" does not start a tag and
            // "&#13;" stays a CR. The text "a&amp;b", CR LF, "c" arrives as "a&b", LF, "c".
            if (c == '&')
                ParseReference(m_characters);
            else
            {
                if (Peek() == '\n')
                    ++m_pos;
                m_characters += '\n';
            }
        }
        if (!m_characters.empty())
            m_handler.Characters(m_characters);
    }

    // The element tree from the root's start tag to its end tag, without recursion.
    void ParseElementTree()
    {
        Expect('<');
        const std::string_view rootName = ParseName();
        const bool rootClosed = ParseStartTag();
        m_handler.StartElement(rootName, Attributes());
        // A root that closes itself still gets both events, so handlers see balanced pairs.
        if (rootClosed)
        {
            m_handler.EndElement(rootName);
            return;
        }
        // Names of the elements still open, innermost last. This stack takes the place of
        // recursion, and its slices need no copies.
        std::vector<std::string_view> open{rootName};
        while (!open.empty())
        {
            if (AtEnd())
                Fail("Element <" + std::string(open.back()) + "> is not closed");
            if (Peek() != '<')
            {
                ParseCharacters();
                continue;
            }
            if (StartsWith("</"))
            {
                m_pos += 2;
                // An end tag must name the innermost open element, so overlapping elements such as
                // "<a><b></a></b>" fail.
                if (ParseName() != open.back())
                    Fail("End tag does not match <" + std::string(open.back()) + ">");
                SkipSpaces();
                Expect('>');
                // Sent before the pop, which would uncover the parent's name.
                m_handler.EndElement(open.back());
                open.pop_back();
            }
            else if (StartsWith("<!--"))
                m_handler.CommentData(NormaliseLineBreaks(SkipComment()));
            else if (StartsWith("<![CDATA["))
            {
                m_pos += 9;
                // References are not resolved here: "&lt;" in a CDATA section stays those four
                // characters.
                const std::string data = NormaliseLineBreaks(TakeUntil("]]>", "CDATA section"));
                if (!data.empty())
                    m_handler.Characters(data);
            }
            else if (StartsWith("<?"))
                SkipProcessingInstruction();
            else if (StartsWith("<!"))
                Fail("Unexpected markup declaration");
            else
            {
                ++m_pos;
                // The stack holds the ancestors of the new element. With a limit of 2, a child of
                // the root passes at size 1 and a grandchild fails at size 2, even if it closes
                // itself.
                if (open.size() >= m_options.maxDepth)
                    Fail("Elements nested too deeply");
                const std::string_view name = ParseName();
                const bool closed = ParseStartTag();
                // The event goes out before the next start tag is parsed, because that reuses the
                // attribute buffer.
                m_handler.StartElement(name, Attributes());
                if (closed)
                    m_handler.EndElement(name);
                else
                    open.push_back(name);
            }
        }
    }

    std::string_view m_text;
    XmlEventHandler& m_handler;
    const ReadOptions& m_options;
    // Byte offset of the next unread character.
    size_t m_pos = 0;
    // Entries from `m_attributeCount` on are leftovers of earlier tags.
    std::vector<Attribute> m_attributes;
    size_t m_attributeCount = 0;
    static constexpr size_t kLinearCheck = 16;
    // Slices of the input, valid for the whole parse.
    std::array<std::string_view, kLinearCheck> m_attributeSlices;
    // Used only by tags with more than sixteen attributes.
    std::unordered_set<std::string_view> m_attributeNames;
    std::string m_characters;
};

// Builds the tree from the events. White space beside child elements is indentation; so is white
// space beside comments when the element holds no other text.
class DomBuilder final : public XmlEventHandler
{
public:
    void StartElement(std::string_view name, std::span<const Attribute> attributes) override
    {
        auto element = std::make_unique<Element>(std::string(name));
        // Duplicates have been refused by the parser, so the attributes are added without a
        // search.
        element->AppendAttributes(attributes);
        if (m_open.empty())
        {
            // The stack holds plain pointers; the root owns the tree, and nodes do not move as it
            // grows.
            m_root = std::move(element);
            m_open.push_back(m_root.get());
        }
        else
            m_open.push_back(static_cast<Element*>(m_open.back()->AppendChild(std::move(element))));
    }

    void EndElement(std::string_view) override
    {
        // Done at the end tag because only then are all the children known.
        DropIndentation(*m_open.back());
        m_open.pop_back();
    }

    void Characters(std::string_view data) override
    {
        Element& element = *m_open.back();
        // Joins neighbouring text, so "a<![CDATA[b]]>c" becomes one node with "abc". A comment or
        // child element between two texts keeps them apart.
        if (Node* last = element.LastChild(); last && last->Type() == NodeType::Text)
            static_cast<Text*>(last)->AppendData(data);
        else
            element.AppendText(std::string(data));
    }

    void CommentData(std::string_view data) override
    {
        m_open.back()->AppendChild(std::make_unique<Comment>(std::string(data)));
    }

    std::unique_ptr<Element> TakeRoot() { return std::move(m_root); }

private:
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
        // With no child element, and no comment or some real text, everything stays: "<a> </a>"
        // keeps its space. With a child element, text nodes that are only white space go, even if
        // other text is present.
        if (!hasElementChild && !(hasComment && !hasText))
            return;
        for (Node* child = element.FirstChild(); child;)
        {
            // Read first, because RemoveChild clears the link and the dropped result deletes the
            // node.
            Node* next = child->NextSibling();
            if (child->Type() == NodeType::Text && IsWhitespaceOnly(static_cast<Text*>(child)->Data()))
                element.RemoveChild(child);
            child = next;
        }
    }

    std::unique_ptr<Element> m_root;
    std::vector<Element*> m_open;
};

} // namespace

std::unique_ptr<Document> ReadXml(std::string_view text, const ReadOptions& options)
{
    DomBuilder builder;
    Parser(text, builder, options).Parse();
    // Parse returns only after the root has been read, so the document gets a real root; a failure
    // throws before this line and the partial tree is freed with the builder.
    return std::make_unique<Document>(builder.TakeRoot());
}

void ReadXmlEvents(std::string_view text, XmlEventHandler& handler, const ReadOptions& options)
{
    // The handler may have received events before an error is thrown, so a caller must be ready to
    // discard partial results.
    Parser(text, handler, options).Parse();
}

} // namespace xml
