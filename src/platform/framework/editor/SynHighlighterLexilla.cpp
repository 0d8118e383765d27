#include "platform/framework/editor/SynHighlighterLexilla.h"

#include <ILexer.h>
#include <Lexilla.h>

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace framework
{
namespace
{

Scintilla::ILexer5* NewLexer(const std::string& name)
{
    return CreateLexer(name.c_str());
}

bool HasTag(const std::string& tags, std::string_view tag)
{
    std::istringstream words(tags);
    std::string word;
    while (words >> word)
    {
        if (word == tag)
            return true;
    }
    return false;
}

// Lexilla names styles but gives them no colours; these follow what the style's tags say it is.
void ColourByTags(TSynHighlighterAttributes& attribute, const std::string& tags)
{
    if (HasTag(tags, "inactive"))
        attribute.SetForeground(Rgb(0x90, 0x90, 0x90));
    else if (HasTag(tags, "comment"))
    {
        attribute.SetForeground(Rgb(0x00, 0x80, 0x00));
        attribute.SetStyle(2); // italic
    }
    else if (HasTag(tags, "keyword"))
    {
        attribute.SetForeground(Rgb(0x00, 0x00, 0xA0));
        attribute.SetStyle(1); // bold
    }
    else if (HasTag(tags, "string") || HasTag(tags, "literal"))
        attribute.SetForeground(HasTag(tags, "numeric") ? Rgb(0x80, 0x00, 0x80) : Rgb(0xA0, 0x20, 0x00));
    else if (HasTag(tags, "preprocessor"))
        attribute.SetForeground(Rgb(0x80, 0x60, 0x00));
    else if (HasTag(tags, "error"))
        attribute.SetForeground(Rgb(0xD0, 0x00, 0x00));
}

} // namespace

// The one line a token scan reads, framed by a line before (holding the range's style and line state)
// and the line break after it that ends the line's states.
// Lexilla's interface has no virtual destructor; this class is destroyed as itself only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class TSynLexillaHighlighter::LineDocument final : public Scintilla::IDocument
{
public:
    void Load(std::string_view line, int style, int lineState)
    {
        m_text.assign(1, '\n');
        m_text.append(line);
        m_text.push_back('\n');
        m_styles.assign(m_text.size(), static_cast<char>(0));
        m_styles[0] = static_cast<char>(style);
        m_lineStates[0] = lineState;
        m_lineStates[1] = lineState;
        m_lineStates[2] = 0;
    }
    const std::string& Text() const noexcept { return m_text; }
    int Style(size_t position) const { return static_cast<unsigned char>(m_styles[position]); }
    int LineStateOfLine() const { return m_lineStates[1]; }

    int SCI_METHOD Version() const override { return Scintilla::dvRelease4; }
    void SCI_METHOD SetErrorStatus(int) override {}
    Sci_Position SCI_METHOD Length() const override { return static_cast<Sci_Position>(m_text.size()); }
    void SCI_METHOD GetCharRange(char* buffer, Sci_Position position, Sci_Position length) const override
    {
        std::memcpy(buffer, m_text.data() + position, static_cast<size_t>(length));
    }
    char SCI_METHOD StyleAt(Sci_Position position) const override
    {
        return position >= 0 && static_cast<size_t>(position) < m_styles.size()
                   ? m_styles[static_cast<size_t>(position)]
                   : 0;
    }
    Sci_Position SCI_METHOD LineFromPosition(Sci_Position position) const override
    {
        return position < 1 ? 0 : position < Length() ? 1 : 2;
    }
    Sci_Position SCI_METHOD LineStart(Sci_Position line) const override
    {
        return line <= 0 ? 0 : line == 1 ? 1 : Length();
    }
    int SCI_METHOD GetLevel(Sci_Position) const override { return 0x400; }
    int SCI_METHOD SetLevel(Sci_Position, int) override { return 0x400; }
    int SCI_METHOD GetLineState(Sci_Position line) const override
    {
        return line >= 0 && line < 3 ? m_lineStates[line] : 0;
    }
    int SCI_METHOD SetLineState(Sci_Position line, int state) override
    {
        if (line >= 0 && line < 3)
            m_lineStates[line] = state;
        return state;
    }
    void SCI_METHOD StartStyling(Sci_Position position) override { m_styling = static_cast<size_t>(position); }
    bool SCI_METHOD SetStyleFor(Sci_Position length, char style) override
    {
        for (Sci_Position i = 0; i < length && m_styling < m_styles.size(); ++i)
            m_styles[m_styling++] = style;
        return true;
    }
    bool SCI_METHOD SetStyles(Sci_Position length, const char* styles) override
    {
        for (Sci_Position i = 0; i < length && m_styling < m_styles.size(); ++i)
            m_styles[m_styling++] = styles[i];
        return true;
    }
    void SCI_METHOD DecorationSetCurrentIndicator(int) override {}
    void SCI_METHOD DecorationFillRange(Sci_Position, int, Sci_Position) override {}
    void SCI_METHOD ChangeLexerState(Sci_Position, Sci_Position) override {}
    int SCI_METHOD CodePage() const override { return 65001; }
    bool SCI_METHOD IsDBCSLeadByte(char) const override { return false; }
    const char* SCI_METHOD BufferPointer() override { return m_text.c_str(); }
    int SCI_METHOD GetLineIndentation(Sci_Position line) override
    {
        if (line != 1)
            return 0;
        int indent = 0;
        for (size_t i = 1; i < m_text.size() && (m_text[i] == ' ' || m_text[i] == '\t'); ++i)
            indent = m_text[i] == '\t' ? (indent / 8 + 1) * 8 : indent + 1;
        return indent;
    }
    Sci_Position SCI_METHOD LineEnd(Sci_Position line) const override
    {
        return line <= 0 ? 0 : line == 1 ? Length() - 1 : Length();
    }
    Sci_Position SCI_METHOD GetRelativePosition(Sci_Position start, Sci_Position offset) const override
    {
        // Characters, not bytes: continuation bytes are stepped over.
        Sci_Position at = start;
        const auto continuation = [this](Sci_Position p) { return (m_text[static_cast<size_t>(p)] & 0xC0) == 0x80; };
        while (offset > 0 && at < Length())
        {
            ++at;
            while (at < Length() && continuation(at))
                ++at;
            --offset;
        }
        while (offset < 0 && at > 0)
        {
            --at;
            while (at > 0 && continuation(at))
                --at;
            ++offset;
        }
        return offset == 0 ? at : -1;
    }
    int SCI_METHOD GetCharacterAndWidth(Sci_Position position, Sci_Position* width) const override
    {
        if (width)
            *width = 1;
        if (position < 0 || position >= Length())
            return 0;
        const auto byte = static_cast<unsigned char>(m_text[static_cast<size_t>(position)]);
        return byte;
    }

private:
    std::string m_text;
    std::string m_styles;
    size_t m_styling = 0;
    int m_lineStates[3]{};
};
#pragma GCC diagnostic pop

TSynLexillaHighlighter::TSynLexillaHighlighter(std::string lexerName, void* owner)
    : TSynCustomHighlighter(owner)
    , m_lexerName(std::move(lexerName))
    , m_document(std::make_unique<LineDocument>())
{
    Scintilla::ILexer5* lexer = NewLexer(m_lexerName);
    if (!lexer)
        throw std::invalid_argument("no lexer is named " + m_lexerName);
    const int count = lexer->NamedStyles();
    for (int style = 0; style < count && style < 256; ++style)
    {
        const char* name = lexer->NameOfStyle(style);
        if (!name || !*name)
            continue;
        const char* description = lexer->DescriptionOfStyle(style);
        const char* tags = lexer->TagsOfStyle(style);
        TSynHighlighterAttributes* attribute = AddAttribute(name, description && *description ? description : name);
        m_styles.push_back(style);
        m_attributeOfStyle[style] = attribute;
        m_tagsOfStyle[style] = tags ? tags : "";
        ColourByTags(*attribute, m_tagsOfStyle[style]);
    }
    lexer->Release();
}

TSynLexillaHighlighter::~TSynLexillaHighlighter()
{
    if (m_lexer)
        static_cast<Scintilla::ILexer5*>(m_lexer)->Release();
}

TSynCustomHighlighterClass TSynLexillaHighlighter::StaticClassInfo()
{
    static const TSynHighlighterClassInfo info{"Lexilla", TSynCustomHighlighter::StaticClassInfo(), nullptr};
    return &info;
}

TSynCustomHighlighterClass TSynLexillaHighlighter::ClassInfo() const
{
    return StaticClassInfo();
}

void TSynLexillaHighlighter::SetKeywords(int index, std::string words)
{
    m_keywords[index] = std::move(words);
    m_lexerStale = true;
    DefHighlightChange();
}

void TSynLexillaHighlighter::SetProperty(std::string key, std::string value)
{
    m_properties[std::move(key)] = std::move(value);
    m_lexerStale = true;
    DefHighlightChange();
}

void* TSynLexillaHighlighter::CreateLexer() const
{
    Scintilla::ILexer5* lexer = NewLexer(m_lexerName);
    for (const auto& [key, value] : m_properties)
        lexer->PropertySet(key.c_str(), value.c_str());
    for (const auto& [index, words] : m_keywords)
        lexer->WordListSet(index, words.c_str());
    return lexer;
}

void* TSynLexillaHighlighter::PrivateLexer()
{
    if (m_lexerStale)
    {
        if (m_lexer)
            static_cast<Scintilla::ILexer5*>(m_lexer)->Release();
        m_lexer = CreateLexer();
        m_lexerStale = false;
    }
    return m_lexer;
}

TSynHighlighterAttributes* TSynLexillaHighlighter::AttributeOfStyle(int style) const
{
    const auto found = m_attributeOfStyle.find(style);
    return found == m_attributeOfStyle.end() ? nullptr : found->second;
}

void TSynLexillaHighlighter::SetLine(std::string_view line, int)
{
    auto* lexer = static_cast<Scintilla::ILexer5*>(PrivateLexer());
    const auto range = static_cast<std::uint64_t>(m_range);
    const int style = static_cast<int>(range & 0xFF);
    const auto lineState = static_cast<int>(static_cast<std::uint32_t>(range >> 8));
    m_document->Load(line, style, lineState);
    lexer->Lex(1, static_cast<Sci_Position>(line.size() + 1), style, m_document.get());
    const int endStyle = m_document->Style(line.size() + 1);
    m_range = static_cast<std::intptr_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_document->LineStateOfLine())) << 8) |
        static_cast<std::uint64_t>(endStyle));
    m_lineLength = line.size();
    m_tokenStart = 0;
    m_tokenEnd = 0;
    Next();
}

void TSynLexillaHighlighter::Next()
{
    m_tokenStart = m_tokenEnd;
    if (m_tokenStart >= m_lineLength)
        return;
    const int style = m_document->Style(m_tokenStart + 1);
    m_tokenEnd = m_tokenStart + 1;
    while (m_tokenEnd < m_lineLength && m_document->Style(m_tokenEnd + 1) == style)
        ++m_tokenEnd;
}

void TSynLexillaHighlighter::GetTokenEx(const char*& token, int& length) const
{
    token = m_document->Text().data() + 1 + m_tokenStart;
    length = static_cast<int>(m_tokenEnd - m_tokenStart);
}

TSynHighlighterAttributes* TSynLexillaHighlighter::GetTokenAttribute() const
{
    if (GetEol())
        return nullptr;
    return AttributeOfStyle(m_document->Style(m_tokenStart + 1));
}

int TSynLexillaHighlighter::GetTokenKind() const
{
    return GetEol() ? -1 : m_document->Style(m_tokenStart + 1);
}

TSynHighlighterAttributes* TSynLexillaHighlighter::GetDefaultAttribute(int index) const
{
    static constexpr std::string_view kTags[] = {"comment", "identifier", "keyword", "string", "default", "operator"};
    if (index < 0 || index >= static_cast<int>(std::size(kTags)))
        return nullptr;
    for (int style : m_styles)
    {
        if (HasTag(m_tagsOfStyle.at(style), kTags[index]) && !HasTag(m_tagsOfStyle.at(style), "inactive"))
            return m_attributeOfStyle.at(style);
    }
    return nullptr;
}

bool TSynLexillaHighlighter::IsKeyword(std::string_view word) const
{
    for (const auto& [index, words] : m_keywords)
    {
        std::istringstream list(words);
        std::string entry;
        while (list >> entry)
        {
            if (entry == word)
                return true;
        }
    }
    return false;
}

} // namespace framework
