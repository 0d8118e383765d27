// The YAML highlighter: a line scanner whose state (what the line starts in, and the indentation that
// ends a block scalar) fits the 32-bit range the editor keeps per line, so scanning may start on any
// line whose predecessor's range is known.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace editor::highlighters
{

enum TtkTokenKind : int
{
    ytkComment = 0,
    ytkDocument = 1,
    ytkKey = 2,
    ytkNull = 3,
    ytkNumber = 4,
    ytkSpace = 5,
    ytkSymbol = 6,
    ytkTag = 7,
    ytkText = 8,
    ytkString = 9,
    ytkAnchor = 10,
    ytkDirective = 11,
    ytkSyntaxError = 12,
};

enum TRangeState : std::uint16_t
{
    yrsKey = 0,
    yrsValue = 1,
    yrsBlockStart = 2,
    yrsBlock = 3,
    yrsDoubleQuoted = 4,
    yrsSingleQuoted = 5,
    yrsDirective = 6,
    yrsDocument = 7,
};

class TSynYAMLSyn : public framework::TSynCustomHighlighter
{
public:
    explicit TSynYAMLSyn(void* owner = nullptr);
    ~TSynYAMLSyn() override;

    framework::TSynCustomHighlighterClass ClassInfo() const override;
    static framework::TSynCustomHighlighterClass StaticClassInfo();

    void SetLine(std::string_view line, int lineNumber) override;
    void Next() override;
    bool GetEol() const override { return m_eol; }
    void GetTokenEx(const char*& token, int& length) const override;
    framework::TSynHighlighterAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return m_tokenKind; }
    int GetTokenPos() const override { return static_cast<int>(m_tokenPos); }
    // The state in the low 16 bits, the indentation in the high 16.
    std::intptr_t GetRange() const override;
    void SetRange(std::intptr_t range) override;
    void ResetRange() override { m_state = yrsKey; }
    framework::TSynHighlighterAttributes* GetDefaultAttribute(int index) const override;
    std::string GetIdentChars() const override;
    std::string GetSampleSource() const override;
    std::string DefaultFilterOfClass() const override;

    framework::TSynHighlighterAttributes* commentAttri;
    framework::TSynHighlighterAttributes* documentAttri;
    framework::TSynHighlighterAttributes* keyAttri;
    framework::TSynHighlighterAttributes* numberAttri;
    framework::TSynHighlighterAttributes* spaceAttri;
    framework::TSynHighlighterAttributes* symbolAttri;
    framework::TSynHighlighterAttributes* tagAttri;
    framework::TSynHighlighterAttributes* textAttri;
    framework::TSynHighlighterAttributes* stringAttri;
    framework::TSynHighlighterAttributes* directiveAttri;
    framework::TSynHighlighterAttributes* anchorAttri;
    framework::TSynHighlighterAttributes* syntaxErrorAttri;

private:
    char At(size_t position) const noexcept { return position < m_line.size() ? m_line[position] : '\0'; }
    bool AtLineEnd(size_t position) const noexcept;
    bool AtBlankOrLineEnd(size_t position) const noexcept;
    void ScanToken();
    void ScanDoubleQuoted();
    void ScanSingleQuoted();
    void ScanComment();
    void ScanKey();
    void ScanValue();
    void ScanSpace();
    void ScanUpToBlank(TtkTokenKind kind);
    void ScanBlockIndicator();

    std::string_view m_line;
    size_t m_run = 0;
    size_t m_tokenPos = 0;
    int m_tokenKind = ytkNull;
    bool m_eol = true;
    std::uint16_t m_state = yrsKey;
    std::uint16_t m_indent = 0;
    // The whitespace default: the "Space" settings, on a document line with the delimiter's band.
    std::unique_ptr<framework::TSynHighlighterAttributes> m_spaceDefault;
};

} // namespace editor::highlighters
