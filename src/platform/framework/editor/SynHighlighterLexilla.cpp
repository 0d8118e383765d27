#include "platform/framework/editor/SynHighlighterLexilla.h"

#include <ILexer.h>
#include <Lexilla.h>
#include <SciLexer.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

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

// The text as lexers read it: a NUL byte reads as 0x01. Several of Lexilla's lexers take a NUL for
// the end of the text inside their inner loops and then never move on (Perl's here-documents hang on
// one); read as another control character it is styled like one and lexing goes on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class NulSafeDocument final : public Scintilla::IDocument
{
public:
    explicit NulSafeDocument(Scintilla::IDocument& inner)
        : m_inner(inner)
    {
    }
    int SCI_METHOD Version() const override { return m_inner.Version(); }
    void SCI_METHOD SetErrorStatus(int status) override { m_inner.SetErrorStatus(status); }
    Sci_Position SCI_METHOD Length() const override { return m_inner.Length(); }
    void SCI_METHOD GetCharRange(char* buffer, Sci_Position position, Sci_Position length) const override
    {
        m_inner.GetCharRange(buffer, position, length);
        if (length > 0 && std::memchr(buffer, 0, static_cast<size_t>(length)))
            std::replace(buffer, buffer + length, '\0', '\x01');
    }
    char SCI_METHOD StyleAt(Sci_Position position) const override { return m_inner.StyleAt(position); }
    Sci_Position SCI_METHOD LineFromPosition(Sci_Position position) const override
    {
        return m_inner.LineFromPosition(position);
    }
    Sci_Position SCI_METHOD LineStart(Sci_Position line) const override { return m_inner.LineStart(line); }
    int SCI_METHOD GetLevel(Sci_Position line) const override { return m_inner.GetLevel(line); }
    int SCI_METHOD SetLevel(Sci_Position line, int level) override { return m_inner.SetLevel(line, level); }
    int SCI_METHOD GetLineState(Sci_Position line) const override { return m_inner.GetLineState(line); }
    int SCI_METHOD SetLineState(Sci_Position line, int state) override { return m_inner.SetLineState(line, state); }
    void SCI_METHOD StartStyling(Sci_Position position) override { m_inner.StartStyling(position); }
    bool SCI_METHOD SetStyleFor(Sci_Position length, char style) override { return m_inner.SetStyleFor(length, style); }
    bool SCI_METHOD SetStyles(Sci_Position length, const char* styles) override
    {
        return m_inner.SetStyles(length, styles);
    }
    void SCI_METHOD DecorationSetCurrentIndicator(int indicator) override
    {
        m_inner.DecorationSetCurrentIndicator(indicator);
    }
    void SCI_METHOD DecorationFillRange(Sci_Position position, int value, Sci_Position length) override
    {
        m_inner.DecorationFillRange(position, value, length);
    }
    void SCI_METHOD ChangeLexerState(Sci_Position start, Sci_Position end) override
    {
        m_inner.ChangeLexerState(start, end);
    }
    int SCI_METHOD CodePage() const override { return m_inner.CodePage(); }
    bool SCI_METHOD IsDBCSLeadByte(char c) const override { return m_inner.IsDBCSLeadByte(c); }
    const char* SCI_METHOD BufferPointer() override { return m_inner.BufferPointer(); }
    int SCI_METHOD GetLineIndentation(Sci_Position line) override { return m_inner.GetLineIndentation(line); }
    Sci_Position SCI_METHOD LineEnd(Sci_Position line) const override { return m_inner.LineEnd(line); }
    Sci_Position SCI_METHOD GetRelativePosition(Sci_Position start, Sci_Position offset) const override
    {
        return m_inner.GetRelativePosition(start, offset);
    }
    int SCI_METHOD GetCharacterAndWidth(Sci_Position position, Sci_Position* width) const override
    {
        const int character = m_inner.GetCharacterAndWidth(position, width);
        return character == 0 && position >= 0 && position < Length() ? 1 : character;
    }

private:
    Scintilla::IDocument& m_inner;
};

// A lexer that reads its documents through NulSafeDocument; everything else goes to the lexer itself.
class NulSafeLexer final : public Scintilla::ILexer5
{
public:
    explicit NulSafeLexer(Scintilla::ILexer5* inner)
        : m_inner(inner)
    {
    }
    int SCI_METHOD Version() const override { return m_inner->Version(); }
    void SCI_METHOD Release() override
    {
        m_inner->Release();
        delete this;
    }
    const char* SCI_METHOD PropertyNames() override { return m_inner->PropertyNames(); }
    int SCI_METHOD PropertyType(const char* name) override { return m_inner->PropertyType(name); }
    const char* SCI_METHOD DescribeProperty(const char* name) override { return m_inner->DescribeProperty(name); }
    Sci_Position SCI_METHOD PropertySet(const char* key, const char* value) override
    {
        return m_inner->PropertySet(key, value);
    }
    const char* SCI_METHOD DescribeWordListSets() override { return m_inner->DescribeWordListSets(); }
    Sci_Position SCI_METHOD WordListSet(int n, const char* words) override { return m_inner->WordListSet(n, words); }
    void SCI_METHOD Lex(Sci_PositionU start, Sci_Position length, int initStyle,
                        Scintilla::IDocument* document) override
    {
        NulSafeDocument safe(*document);
        m_inner->Lex(start, length, initStyle, &safe);
    }
    void SCI_METHOD Fold(Sci_PositionU start, Sci_Position length, int initStyle,
                         Scintilla::IDocument* document) override
    {
        NulSafeDocument safe(*document);
        m_inner->Fold(start, length, initStyle, &safe);
    }
    void* SCI_METHOD PrivateCall(int operation, void* pointer) override
    {
        return m_inner->PrivateCall(operation, pointer);
    }
    int SCI_METHOD LineEndTypesSupported() override { return m_inner->LineEndTypesSupported(); }
    int SCI_METHOD AllocateSubStyles(int base, int count) override { return m_inner->AllocateSubStyles(base, count); }
    int SCI_METHOD SubStylesStart(int base) override { return m_inner->SubStylesStart(base); }
    int SCI_METHOD SubStylesLength(int base) override { return m_inner->SubStylesLength(base); }
    int SCI_METHOD StyleFromSubStyle(int subStyle) override { return m_inner->StyleFromSubStyle(subStyle); }
    int SCI_METHOD PrimaryStyleFromStyle(int style) override { return m_inner->PrimaryStyleFromStyle(style); }
    void SCI_METHOD FreeSubStyles() override { m_inner->FreeSubStyles(); }
    void SCI_METHOD SetIdentifiers(int style, const char* identifiers) override
    {
        m_inner->SetIdentifiers(style, identifiers);
    }
    int SCI_METHOD DistanceToSecondaryStyles() override { return m_inner->DistanceToSecondaryStyles(); }
    const char* SCI_METHOD GetSubStyleBases() override { return m_inner->GetSubStyleBases(); }
    int SCI_METHOD NamedStyles() override { return m_inner->NamedStyles(); }
    const char* SCI_METHOD NameOfStyle(int style) override { return m_inner->NameOfStyle(style); }
    const char* SCI_METHOD TagsOfStyle(int style) override { return m_inner->TagsOfStyle(style); }
    const char* SCI_METHOD DescriptionOfStyle(int style) override { return m_inner->DescriptionOfStyle(style); }
    const char* SCI_METHOD GetName() override { return m_inner->GetName(); }
    int SCI_METHOD GetIdentifier() override { return m_inner->GetIdentifier(); }
    const char* SCI_METHOD PropertyGet(const char* key) override { return m_inner->PropertyGet(key); }

private:
    Scintilla::ILexer5* m_inner;
};
#pragma GCC diagnostic pop

// The C++ lexer keeps more from one line to the next than the style at the line's end: a raw string's
// delimiter and the kind of comment a doc-comment keyword sits in live in the lexer's own members, and
// it reads back into the line before for a continuing backslash and for the last character of code
// (after an operator a '/' opens a regular expression, after "++" it divides); inside a doc comment a
// keyword may start a line only when the lexer has read the line break before it. Its range holds all
// of that:
//   bits 0-7    the style at the line's end (its line break's)
//   bits 8-39   the lexer's line state
//   bits 40-47  the last character of code so far, when a '/' after it is read otherwise than after a
//               name (one of "([{=,:;!%^&*|?~+-"); else 0
//   bit  48     the line ends in a backslash
//   bit  49     the last '+' or '-' so far follows one like it (kept only when that is the character)
//   bits 50-52  what the lexer holds in itself at the line's end (CppHeld)
//   bits 53-63  a raw string's delimiter, as an index into a table that all highlighters share; for a
//               keyword, 1 when it holds a '[' or '{' (after which ',' and '.' go on with it)
// A line that starts inside what the lexer holds is lexed after a short opening that puts the lexer
// there again (R"delimiter( or ///< or /**<, or /** for a doc comment). The preprocessor's branches, which the lexer
// also keeps per line when it tracks them, are not held: the stock classes leave them untracked.
enum class CppHeld : unsigned
{
    Nothing,
    RawString,
    KeywordInLineDocComment,
    KeywordInDocComment,
    DocComment,
    LineDocCommentContinued,
};

struct CppCarry
{
    int style = 0;
    int lineState = 0;
    unsigned char lookBack = 0;
    bool continued = false;
    bool doubled = false;
    CppHeld held = CppHeld::Nothing;
    std::uint32_t delimiter = 0;

    static CppCarry FromRange(std::intptr_t range)
    {
        const auto bits = static_cast<std::uint64_t>(range);
        CppCarry carry;
        carry.style = static_cast<int>(bits & 0xFF);
        carry.lineState = static_cast<int>(static_cast<std::uint32_t>(bits >> 8));
        carry.lookBack = static_cast<unsigned char>(bits >> 40);
        carry.continued = (bits >> 48) & 1;
        carry.doubled = (bits >> 49) & 1;
        carry.held = static_cast<CppHeld>((bits >> 50) & 7);
        carry.delimiter = static_cast<std::uint32_t>(bits >> 53);
        return carry;
    }
    // A range with the last character of code dropped.
    static std::intptr_t WithoutLookBack(std::intptr_t range)
    {
        return static_cast<std::intptr_t>(static_cast<std::uint64_t>(range) &
                                          ~(std::uint64_t{0xFF} << 40 | std::uint64_t{1} << 49));
    }
    std::intptr_t ToRange() const
    {
        return static_cast<std::intptr_t>(
            static_cast<std::uint64_t>(style & 0xFF) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(lineState)) << 8 |
            static_cast<std::uint64_t>(lookBack) << 40 | static_cast<std::uint64_t>(continued) << 48 |
            static_cast<std::uint64_t>(doubled) << 49 | static_cast<std::uint64_t>(held) << 50 |
            static_cast<std::uint64_t>(delimiter) << 53);
    }
};

// Raw strings' delimiters by index, for ranges of every highlighter (a range may go from one to
// another) and every thread. Delimiters are few; past the table's room a new one reads as the empty
// delimiter, so that a range never points past the table.
class DelimiterTable
{
public:
    static constexpr std::uint32_t kCapacity = 1u << 11;

    static DelimiterTable& Shared()
    {
        static DelimiterTable table;
        return table;
    }
    std::uint32_t IndexOf(std::string_view delimiter)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_indexes.find(std::string(delimiter));
        if (found != m_indexes.end())
            return found->second;
        if (m_delimiters.size() >= kCapacity)
            return 0;
        m_delimiters.emplace_back(delimiter);
        return m_indexes.emplace(m_delimiters.back(), static_cast<std::uint32_t>(m_delimiters.size() - 1))
            .first->second;
    }
    std::string At(std::uint32_t index)
    {
        const std::lock_guard lock(m_mutex);
        return index < m_delimiters.size() ? m_delimiters[index] : std::string();
    }

private:
    DelimiterTable()
        : m_delimiters(1)
    {
        m_indexes.emplace(std::string(), 0);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_delimiters;
    std::unordered_map<std::string, std::uint32_t> m_indexes;
};

bool IsLexerSpace(char character)
{
    return character == ' ' || (character >= 0x09 && character <= 0x0d);
}

// The styles the C++ lexer takes for blanks when it looks back for code: default text and comments.
bool IsBlankStyle(int style)
{
    return style <= SCE_C_COMMENTDOC || style == SCE_C_COMMENTLINEDOC || style == SCE_C_COMMENTDOCKEYWORD ||
           style == SCE_C_COMMENTDOCKEYWORDERROR;
}

bool SetsOffSlash(unsigned char character)
{
    return character && std::strchr("([{=,:;!%^&*|?~+-", character);
}

// The opening the lexer reads first when a line starts inside what it holds.
std::string CppOpening(const CppCarry& carry)
{
    switch (carry.held)
    {
    case CppHeld::RawString:
        return "R\"" + DelimiterTable::Shared().At(carry.delimiter) + "(";
    // The character after the '<' is one the lexer steps over; a bracket and a continuing backslash
    // after it leave the keyword open over the line's end with its bracket seen.
    case CppHeld::KeywordInLineDocComment:
        return carry.delimiter ? "///<x[\\" : "///<";
    case CppHeld::KeywordInDocComment:
        return carry.delimiter ? "/**<x[\\" : "/**<";
    case CppHeld::DocComment:
        return "/**";
    case CppHeld::LineDocCommentContinued:
        return "///\\";
    case CppHeld::Nothing:
        break;
    }
    return {};
}

// The line before as far as the lexer reads back into it, and the styles of it and its line break:
// the last character of code (after its own kind when it is a doubled '+' or '-'), and the backslash
// that continues it. The lexer takes its state from the range's style, not from the line break's; it
// looks back over blank styles only, which the backslash and the line break therefore take when a
// character of code lies before them.
std::string CppLookBack(const CppCarry& carry, std::string& styles)
{
    std::string text;
    styles.clear();
    if (carry.lookBack)
    {
        const bool sign = carry.lookBack == '+' || carry.lookBack == '-';
        text.push_back(sign && carry.doubled ? static_cast<char>(carry.lookBack) : ' ');
        styles.push_back(static_cast<char>(sign && carry.doubled ? SCE_C_OPERATOR : SCE_C_DEFAULT));
        text.push_back(static_cast<char>(carry.lookBack));
        styles.push_back(static_cast<char>(SCE_C_OPERATOR));
    }
    const char breakStyle = static_cast<char>(carry.lookBack ? SCE_C_DEFAULT : carry.style);
    if (carry.continued)
    {
        text.push_back('\\');
        styles.push_back(breakStyle);
    }
    styles.push_back(breakStyle);
    return text;
}

// The raw string a line leaves open, from the one it started in: the strings the lexer styled are
// followed through the line, each to its terminator.
std::uint32_t OpenRawString(std::string_view line, const char* styles, const CppCarry& before)
{
    bool inside = before.held == CppHeld::RawString;
    std::string delimiter = inside ? DelimiterTable::Shared().At(before.delimiter) : std::string();
    size_t at = 0;
    while (at < line.size())
    {
        if (inside)
        {
            const size_t end = line.find(")" + delimiter + "\"", at);
            if (end == std::string_view::npos)
                break;
            at = end + delimiter.size() + 2;
            inside = false;
            continue;
        }
        while (at < line.size() && styles[at] != SCE_C_STRINGRAW)
            ++at;
        const size_t quote = line.find('"', at);
        if (at >= line.size() || quote == std::string_view::npos)
            break;
        const size_t open = line.find('(', quote + 1);
        delimiter.assign(
            line.substr(quote + 1, open == std::string_view::npos ? std::string_view::npos : open - quote - 1));
        inside = true;
        at = open == std::string_view::npos ? line.size() : open + 1;
    }
    return DelimiterTable::Shared().IndexOf(delimiter);
}

// What the lexer carries past a line it styled, from what it carried into the line.
CppCarry CppCarryAfter(std::string_view line, const char* styles, int endStyle, int lineState, const CppCarry& before)
{
    CppCarry after;
    after.style = endStyle;
    after.lineState = lineState;
    size_t end = line.size();
    if (end > 0 && line[end - 1] == '\r')
        --end;
    after.continued = end > 0 && line[end - 1] == '\\';
    // The continuing backslash is not code to the lexer.
    size_t code = after.continued ? end - 1 : end;
    unsigned char last = before.lookBack;
    while (code > 0)
    {
        --code;
        if (!IsLexerSpace(line[code]) && !IsBlankStyle(static_cast<unsigned char>(styles[code])))
        {
            last = static_cast<unsigned char>(line[code]);
            break;
        }
    }
    after.lookBack = SetsOffSlash(last) ? last : 0;
    if (after.lookBack == '+' || after.lookBack == '-')
    {
        after.doubled = before.lookBack == '+' || before.lookBack == '-' ? before.doubled : false;
        for (size_t i = line.size(); i > 0; --i)
        {
            if (line[i - 1] == '+' || line[i - 1] == '-')
            {
                after.doubled = i > 1 && line[i - 2] == line[i - 1];
                break;
            }
        }
    }
    if (endStyle == SCE_C_STRINGRAW)
    {
        after.held = CppHeld::RawString;
        after.delimiter = OpenRawString(line, styles, before);
    }
    else if (endStyle == SCE_C_COMMENTDOCKEYWORD || endStyle == SCE_C_COMMENTDOCKEYWORDERROR)
    {
        // A keyword runs over a line's end when the '<' (or "</") that begins it ends the line, or a
        // backslash continues it; the line break takes the keyword's style, an error's while the
        // keyword has not ended. The keyword's first character is not read as part of it.
        const auto inKeyword = [styles](size_t at)
        {
            const int style = static_cast<unsigned char>(styles[at]);
            return style == SCE_C_COMMENTDOCKEYWORD || style == SCE_C_COMMENTDOCKEYWORDERROR;
        };
        size_t first = end;
        while (first > 0 && inKeyword(first - 1))
            --first;
        const bool heldBefore =
            before.held == CppHeld::KeywordInLineDocComment || before.held == CppHeld::KeywordInDocComment;
        bool bracket = first == 0 && heldBefore && before.delimiter;
        for (size_t at = first == 0 ? 0 : first + 1; at < end; ++at)
            bracket = bracket || line[at] == '[' || line[at] == '{';
        const int styleBefore = first > 0 ? static_cast<unsigned char>(styles[first - 1]) : -1;
        if (styleBefore == SCE_C_COMMENTLINEDOC || (first == 0 && before.held == CppHeld::KeywordInLineDocComment))
            after.held = CppHeld::KeywordInLineDocComment;
        else if (styleBefore == SCE_C_COMMENTDOC || (first == 0 && before.held == CppHeld::KeywordInDocComment))
            after.held = CppHeld::KeywordInDocComment;
        after.delimiter = after.held != CppHeld::Nothing && bracket;
    }
    else if (endStyle == SCE_C_COMMENTDOC)
        after.held = CppHeld::DocComment;
    else if (endStyle == SCE_C_COMMENTLINEDOC && after.continued)
        after.held = CppHeld::LineDocCommentContinued;
    return after;
}

} // namespace

// The one line a token scan reads, framed by a line before (holding the range's style and line state)
// and the line break after it that ends the line's states; or a whole text, cut into lines at its
// line breaks, for styling in one call.
// Lexilla's interface has no virtual destructor; this class is destroyed as itself only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class TSynLexillaHighlighter::LineDocument final : public Scintilla::IDocument
{
public:
    // `before` is the line before, as much of it as the lexer is to see: it and its line break take
    // `beforeStyles` (null: the line break `style`, the rest left to the lexer).
    void Load(std::string_view before, const char* beforeStyles, std::string_view line, int style, int lineState)
    {
        m_text.assign(before);
        m_text.push_back('\n');
        m_text.append(line);
        m_text.push_back('\n');
        HideNuls();
        m_styles.assign(m_text.size(), static_cast<char>(0));
        if (beforeStyles)
            std::memcpy(m_styles.data(), beforeStyles, before.size() + 1);
        else
            m_styles[before.size()] = static_cast<char>(style);
        m_lineOffset = before.size() + 1;
        // However many line breaks the line holds, the lexer sees it as one line.
        m_starts.assign({0, static_cast<Sci_Position>(m_lineOffset), Length()});
        m_lineStates.assign({lineState, lineState, 0});
    }
    // The line of Load with the styles the lexer gave it before, without lexing it again.
    void LoadStyled(std::string_view line, const char* styles)
    {
        m_text.assign(1, '\n');
        m_text.append(line);
        m_text.push_back('\n');
        m_hasNul = false;
        m_styles.resize(m_text.size());
        m_styles[0] = 0;
        std::memcpy(m_styles.data() + 1, styles, line.size() + 1);
        m_lineOffset = 1;
    }
    void LoadText(std::string_view text)
    {
        m_lineOffset = 0;
        m_text.assign(text);
        HideNuls();
        m_styles.assign(m_text.size(), static_cast<char>(0));
        m_starts.assign(1, 0);
        for (size_t i = 0; i < m_text.size(); ++i)
        {
            if (m_text[i] == '\n')
                m_starts.push_back(static_cast<Sci_Position>(i + 1));
        }
        m_lineStates.assign(m_starts.size(), 0);
    }
    std::string TakeStyles() { return std::move(m_styles); }
    const std::string& Text() const noexcept { return m_hasNul ? m_original : m_text; }
    int Style(size_t position) const { return static_cast<unsigned char>(m_styles[position]); }
    // Where the line of Load starts, and the styles of its bytes from there (its line break last).
    size_t LineOffset() const noexcept { return m_lineOffset; }
    const char* LineText() const noexcept { return Text().data() + m_lineOffset; }
    int LineStyle(size_t index) const { return Style(m_lineOffset + index); }
    const char* LineStyles() const noexcept { return m_styles.data() + m_lineOffset; }
    int LineStateOfLine() const { return m_lineStates[1]; }
    Sci_Position Lines() const noexcept { return static_cast<Sci_Position>(m_starts.size()); }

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
        return std::max<Sci_Position>(
            std::upper_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin() - 1, 0);
    }
    Sci_Position SCI_METHOD LineStart(Sci_Position line) const override
    {
        return line <= 0 ? 0 : line < Lines() ? m_starts[static_cast<size_t>(line)] : Length();
    }
    int SCI_METHOD GetLevel(Sci_Position) const override { return 0x400; }
    int SCI_METHOD SetLevel(Sci_Position, int) override { return 0x400; }
    int SCI_METHOD GetLineState(Sci_Position line) const override
    {
        return line >= 0 && line < Lines() ? m_lineStates[static_cast<size_t>(line)] : 0;
    }
    int SCI_METHOD SetLineState(Sci_Position line, int state) override
    {
        if (line >= 0 && line < Lines())
            m_lineStates[static_cast<size_t>(line)] = state;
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
        const size_t count =
            std::min(static_cast<size_t>(std::max<Sci_Position>(length, 0)), m_styles.size() - m_styling);
        std::memcpy(m_styles.data() + m_styling, styles, count);
        m_styling += count;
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
        if (line < 0 || line >= Lines())
            return 0;
        int indent = 0;
        for (auto i = static_cast<size_t>(m_starts[static_cast<size_t>(line)]);
             i < m_text.size() && (m_text[i] == ' ' || m_text[i] == '\t'); ++i)
            indent = m_text[i] == '\t' ? (indent / 8 + 1) * 8 : indent + 1;
        return indent;
    }
    // Before the line's CR LF, as Scintilla's documents end a line: lexers look at its last character.
    Sci_Position SCI_METHOD LineEnd(Sci_Position line) const override
    {
        if (line < 0)
            return 0;
        if (line + 1 >= Lines())
            return Length();
        Sci_Position end = m_starts[static_cast<size_t>(line + 1)] - 1;
        if (end > m_starts[static_cast<size_t>(line)] && m_text[static_cast<size_t>(end - 1)] == '\r')
            --end;
        return end;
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
    // The lexer reads NUL bytes as 0x01, as NulSafeDocument reads them; the tokens keep the text's own.
    void HideNuls()
    {
        m_hasNul = std::memchr(m_text.data(), 0, m_text.size()) != nullptr;
        if (m_hasNul)
        {
            m_original = m_text;
            std::replace(m_text.begin(), m_text.end(), '\0', '\x01');
        }
    }

    std::string m_text;
    std::string m_original;
    bool m_hasNul = false;
    std::string m_styles;
    std::vector<Sci_Position> m_starts;
    std::vector<int> m_lineStates;
    size_t m_styling = 0;
    size_t m_lineOffset = 1;
};
#pragma GCC diagnostic pop

// The styles of short lines lately styled, by the range they started from and their text: styling is a
// function of those two alone, and short lines ("}", "", "#endif", " */") recur so often in code that a
// scan of C headers finds 35 per cent of its lines here and spares the lexer's setup, which for a short
// line costs more than its lexing. Lines with NUL bytes are left out (the lexer reads those otherwise).
class TSynLexillaHighlighter::LineMemo
{
public:
    static constexpr size_t kLongest = 96;

    struct Entry
    {
        std::intptr_t before = 0;
        int lineState = 0; // the lexer's, at the line's end
        std::uint8_t length = 0;
        bool used = false;
        char text[kLongest];
        char styles[kLongest + 1]; // the line break's last
    };

    static bool Takes(std::string_view line)
    {
        return line.size() <= kLongest && !std::memchr(line.data(), 0, line.size());
    }
    // From the range, the length and the first and last eight bytes: lines that share those only
    // share a slot, and the entry's own text tells them apart.
    Entry& Slot(std::intptr_t before, std::string_view line)
    {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        const size_t part = std::min<size_t>(line.size(), 8);
        std::memcpy(&head, line.data(), part);
        std::memcpy(&tail, line.data() + line.size() - part, part);
        std::uint64_t hash = static_cast<std::uint64_t>(before) * 0x9E3779B97F4A7C15ull;
        hash = (hash ^ line.size()) * 0xBF58476D1CE4E5B9ull;
        hash = (hash ^ head) * 0x94D049BB133111EBull;
        hash = (hash ^ tail) * 0x9E3779B97F4A7C15ull;
        return m_entries[(hash >> 32) % m_entries.size()];
    }
    static bool Holds(const Entry& entry, std::intptr_t before, std::string_view line)
    {
        return entry.used && entry.before == before && entry.length == line.size() &&
               std::memcmp(entry.text, line.data(), line.size()) == 0;
    }
    void Clear() { m_entries.fill(Entry{}); }

private:
    std::array<Entry, 256> m_entries{};
};

TSynLexillaHighlighter::TSynLexillaHighlighter(std::string lexerName, void* owner)
    : TSynCustomHighlighter(owner)
    , m_lexerName(std::move(lexerName))
    , m_carriesCppState(m_lexerName == "cpp" || m_lexerName == "cppnocase")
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
    for (const auto& [style, attribute] : m_attributeOfStyle)
        m_attributeByStyle[static_cast<size_t>(style)] = attribute;
}

TSynLexillaHighlighter::TSynLexillaHighlighter(std::string lexerName, const std::vector<TLexillaAttribute>& attributes,
                                               size_t fallback, void* owner)
    : TSynCustomHighlighter(owner)
    , m_lexerName(std::move(lexerName))
    , m_carriesCppState(m_lexerName == "cpp" || m_lexerName == "cppnocase")
    , m_document(std::make_unique<LineDocument>())
{
    Scintilla::ILexer5* lexer = NewLexer(m_lexerName);
    if (!lexer)
        throw std::invalid_argument("no lexer is named " + m_lexerName);
    std::vector<TSynHighlighterAttributes*> added;
    for (const TLexillaAttribute& wanted : attributes)
    {
        added.push_back(AddAttribute(wanted.storedName, wanted.caption));
        for (int style : wanted.styles)
        {
            if (style >= 0 && style < 256 && !m_attributeOfStyle.count(style))
                m_attributeOfStyle[style] = added.back();
        }
    }
    if (fallback < added.size())
    {
        for (int style = 0; style < 256; ++style)
            m_attributeOfStyle.emplace(style, added[fallback]);
    }
    for (TSynHighlighterAttributes* attribute : added)
    {
        for (const auto& [style, of] : m_attributeOfStyle)
        {
            if (of == attribute)
                m_styles.push_back(style);
        }
    }
    for (const auto& [style, of] : m_attributeOfStyle)
    {
        const char* tags = style < lexer->NamedStyles() ? lexer->TagsOfStyle(style) : nullptr;
        m_tagsOfStyle[style] = tags ? tags : "";
    }
    lexer->Release();
    for (const auto& [style, attribute] : m_attributeOfStyle)
        m_attributeByStyle[static_cast<size_t>(style)] = attribute;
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
    return new NulSafeLexer(static_cast<Scintilla::ILexer5*>(CreateBareLexer()));
}

void* TSynLexillaHighlighter::CreateBareLexer() const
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
        // The line document reads NUL bytes safely itself, so the private lexer needs no wrapper.
        m_lexer = CreateBareLexer();
        m_lexerStale = false;
        if (m_memo)
            m_memo->Clear();
    }
    return m_lexer;
}

TSynHighlighterAttributes* TSynLexillaHighlighter::AttributeOfStyle(int style) const
{
    return style >= 0 && style < 256 ? m_attributeByStyle[static_cast<size_t>(style)] : nullptr;
}

void TSynLexillaHighlighter::SetLine(std::string_view line, int)
{
    auto* lexer = static_cast<Scintilla::ILexer5*>(PrivateLexer());
    m_lineLength = line.size();
    m_tokenStart = 0;
    m_tokenEnd = 0;
    // The C++ lexer reads the last character of code before a line only for a '/': without one, lines
    // after any such character style alike.
    std::intptr_t key = m_range;
    if (m_carriesCppState && !std::memchr(line.data(), '/', line.size()))
        key = CppCarry::WithoutLookBack(m_range);
    LineMemo::Entry* memo = nullptr;
    if (LineMemo::Takes(line))
    {
        if (!m_memo)
            m_memo = std::make_unique<LineMemo>();
        memo = &m_memo->Slot(key, line);
        if (LineMemo::Holds(*memo, key, line))
        {
            m_document->LoadStyled(line, memo->styles);
            m_range = RangeAfter(line, memo->styles, memo->lineState);
            Next();
            return;
        }
    }
    if (m_carriesCppState)
    {
        const CppCarry before = CppCarry::FromRange(m_range);
        const std::string opening = CppOpening(before);
        if (!opening.empty())
        {
            m_document->Load(opening, nullptr, line, SCE_C_DEFAULT, before.lineState);
            lexer->Lex(0, m_document->Length(), SCE_C_DEFAULT, m_document.get());
        }
        else
        {
            std::string lookBackStyles;
            const std::string lookBack = CppLookBack(before, lookBackStyles);
            m_document->Load(lookBack, lookBackStyles.data(), line, before.style, before.lineState);
            lexer->Lex(m_document->LineOffset(), static_cast<Sci_Position>(line.size() + 1), before.style,
                       m_document.get());
        }
    }
    else
    {
        const auto range = static_cast<std::uint64_t>(m_range);
        const int style = static_cast<int>(range & 0xFF);
        const auto lineState = static_cast<int>(static_cast<std::uint32_t>(range >> 8));
        m_document->Load({}, nullptr, line, style, lineState);
        lexer->Lex(1, static_cast<Sci_Position>(line.size() + 1), style, m_document.get());
    }
    const int lineState = m_document->LineStateOfLine();
    if (memo)
    {
        memo->before = key;
        memo->lineState = lineState;
        memo->length = static_cast<std::uint8_t>(line.size());
        memo->used = true;
        std::memcpy(memo->text, line.data(), line.size());
        std::memcpy(memo->styles, m_document->LineStyles(), line.size() + 1);
    }
    m_range = RangeAfter(line, m_document->LineStyles(), lineState);
    Next();
}

std::intptr_t TSynLexillaHighlighter::RangeAfter(std::string_view line, const char* styles, int lineState) const
{
    const int endStyle = static_cast<unsigned char>(styles[line.size()]);
    if (m_carriesCppState)
        return CppCarryAfter(line, styles, endStyle, lineState, CppCarry::FromRange(m_range)).ToRange();
    return static_cast<std::intptr_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(lineState)) << 8 |
                                      static_cast<std::uint64_t>(endStyle));
}

std::string TSynLexillaHighlighter::StyleText(std::string_view text) const
{
    LineDocument document;
    document.LoadText(text);
    auto* lexer = static_cast<Scintilla::ILexer5*>(CreateBareLexer());
    lexer->Lex(0, static_cast<Sci_Position>(text.size()), 0, &document);
    lexer->Release();
    return document.TakeStyles();
}

void TSynLexillaHighlighter::Next()
{
    m_tokenStart = m_tokenEnd;
    if (m_tokenStart >= m_lineLength)
        return;
    const int style = m_document->LineStyle(m_tokenStart);
    m_tokenEnd = m_tokenStart + 1;
    while (m_tokenEnd < m_lineLength && m_document->LineStyle(m_tokenEnd) == style)
        ++m_tokenEnd;
}

void TSynLexillaHighlighter::GetTokenEx(const char*& token, int& length) const
{
    token = m_document->LineText() + m_tokenStart;
    length = static_cast<int>(m_tokenEnd - m_tokenStart);
}

TSynHighlighterAttributes* TSynLexillaHighlighter::GetTokenAttribute() const
{
    if (GetEol())
        return nullptr;
    return AttributeOfStyle(m_document->LineStyle(m_tokenStart));
}

int TSynLexillaHighlighter::GetTokenKind() const
{
    return GetEol() ? -1 : m_document->LineStyle(m_tokenStart);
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
