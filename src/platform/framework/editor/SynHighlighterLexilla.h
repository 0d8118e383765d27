// A highlighter over one of Lexilla's lexers, chosen by name ("cpp", "lua", ...): its attributes are
// the lexer's named styles. In an editor the lexer styles Scintilla itself; outside one the token
// interface runs the lexer over a private one-line document, the range carrying the style and the
// lexer's line state from line to line (for the C++ lexer also what it keeps in itself, so that a line
// styles from its range as it does in the whole text). The stock highlighters are thin classes on this one.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace framework
{

// An attribute of a highlighter that names its own: the lexer styles it stands for.
struct TLexillaAttribute
{
    std::string storedName;
    std::string caption;
    std::vector<int> styles;
};

class TSynLexillaHighlighter : public TSynCustomHighlighter
{
public:
    // Raises std::invalid_argument for a name Lexilla does not know.
    explicit TSynLexillaHighlighter(std::string lexerName, void* owner = nullptr);
    // The attributes in this order, each over its styles; the attribute at `fallback` also takes every
    // style that no attribute lists, so that no byte the lexer styles is left without one.
    TSynLexillaHighlighter(std::string lexerName, const std::vector<TLexillaAttribute>& attributes, size_t fallback,
                           void* owner = nullptr);
    ~TSynLexillaHighlighter() override;

    TSynCustomHighlighterClass ClassInfo() const override;
    static TSynCustomHighlighterClass StaticClassInfo();

    const std::string& LexerName() const noexcept { return m_lexerName; }
    // The lexer's word list `index` (words apart by blanks) and one of its properties.
    void SetKeywords(int index, std::string words);
    void SetProperty(std::string key, std::string value);
    // A new lexer with the word lists and properties, as Scintilla's SCI_SETILEXER takes it (its
    // ILexer5, which the taker releases).
    void* CreateLexer() const;
    // The attribute of a lexer style, null for a style the lexer does not name.
    TSynHighlighterAttributes* AttributeOfStyle(int style) const;
    // The styles with attributes, in the order of the attributes.
    const std::vector<int>& Styles() const noexcept { return m_styles; }

    // The lexer's styles of a whole text in one call from its top, as an editor's control takes them.
    std::string StyleText(std::string_view text) const;

    void SetLine(std::string_view line, int lineNumber) override;
    void Next() override;
    bool GetEol() const override { return m_tokenStart >= m_lineLength; }
    void GetTokenEx(const char*& token, int& length) const override;
    TSynHighlighterAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override;
    int GetTokenPos() const override { return static_cast<int>(m_tokenStart); }
    std::intptr_t GetRange() const override { return m_range; }
    void SetRange(std::intptr_t range) override { m_range = range; }
    void ResetRange() override { m_range = 0; }
    TSynHighlighterAttributes* GetDefaultAttribute(int index) const override;
    bool IsKeyword(std::string_view word) const override;

private:
    class LineDocument;
    class LineMemo;
    void* CreateBareLexer() const;
    void* PrivateLexer();
    // The range after a line the lexer gave these styles (the line break's last) and line state.
    std::intptr_t RangeAfter(std::string_view line, const char* styles, int lineState) const;

    std::string m_lexerName;
    std::map<int, std::string> m_keywords;
    std::map<std::string, std::string> m_properties;
    std::vector<int> m_styles;
    std::map<int, TSynHighlighterAttributes*> m_attributeOfStyle;
    std::array<TSynHighlighterAttributes*, 256> m_attributeByStyle{}; // the same, for the token scan
    std::map<int, std::string> m_tagsOfStyle;
    void* m_lexer = nullptr; // the private lexer, made at the first SetLine
    bool m_lexerStale = true;
    // The C++ lexer's range carries what the lexer keeps in itself from line to line.
    bool m_carriesCppState = false;
    std::unique_ptr<LineDocument> m_document;
    std::unique_ptr<LineMemo> m_memo; // made at the first SetLine, emptied with the private lexer
    std::intptr_t m_range = 0;
    size_t m_lineLength = 0;
    size_t m_tokenStart = 0;
    size_t m_tokenEnd = 0;
};

} // namespace framework
