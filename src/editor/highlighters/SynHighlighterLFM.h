// The highlighter of form files, which Lexilla has no lexer for: object headers and their ends,
// properties with their values (strings with character codes, numbers, sets, lists, collections)
// and binary blocks in braces, which run over lines (the range says whether a line starts inside one).
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <string>
#include <string_view>

namespace editor::highlighters
{

enum TtkLfmTokenKind : int
{
    lfmIdentifier = 0,
    lfmKey = 1,
    lfmNumber = 2,
    lfmSpace = 3,
    lfmString = 4,
    lfmSymbol = 5,
    lfmBinary = 6,
    lfmNull = 7,
};

class TSynLFMSyn : public framework::TSynCustomHighlighter
{
public:
    explicit TSynLFMSyn(void* owner = nullptr);

    framework::TSynCustomHighlighterClass ClassInfo() const override;
    static framework::TSynCustomHighlighterClass StaticClassInfo();

    void SetLine(std::string_view line, int lineNumber) override;
    void Next() override;
    bool GetEol() const override { return m_eol; }
    void GetTokenEx(const char*& token, int& length) const override;
    framework::TSynHighlighterAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return m_tokenKind; }
    int GetTokenPos() const override { return static_cast<int>(m_tokenPos); }
    std::intptr_t GetRange() const override { return m_inBinary ? 1 : 0; }
    void SetRange(std::intptr_t range) override { m_inBinary = range == 1; }
    void ResetRange() override { m_inBinary = false; }
    framework::TSynHighlighterAttributes* GetDefaultAttribute(int index) const override;
    std::string GetIdentChars() const override;
    bool IsKeyword(std::string_view word) const override;
    std::string GetSampleSource() const override;
    std::string DefaultFilterOfClass() const override;

    framework::TSynHighlighterAttributes* identifierAttri;
    framework::TSynHighlighterAttributes* keyAttri;
    framework::TSynHighlighterAttributes* numberAttri;
    framework::TSynHighlighterAttributes* spaceAttri;
    framework::TSynHighlighterAttributes* stringAttri;
    framework::TSynHighlighterAttributes* symbolAttri;
    framework::TSynHighlighterAttributes* binaryAttri;

    // The default colours and styles of the light or the dark style.
    void ApplyDefaultStyle(bool dark);

private:
    char At(size_t position) const noexcept { return position < m_line.size() ? m_line[position] : '\0'; }

    std::string_view m_line;
    size_t m_run = 0;
    size_t m_tokenPos = 0;
    int m_tokenKind = lfmNull;
    bool m_eol = true;
    bool m_inBinary = false;
};

} // namespace editor::highlighters
