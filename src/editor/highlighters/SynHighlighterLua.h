// The Lua highlighter: a line scanner whose range says whether a line starts inside a long comment
// (with the number of "=" of its brackets, from which the closer is made) or inside a double-quoted
// string continued by a backslash. The range is all it carries from line to line, so one instance
// serves any number of editors.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace editor::highlighters
{

enum TtkLuaTokenKind : int
{
    ltkComment = 0,
    ltkFunction = 1,
    ltkIdentifier = 2,
    ltkKey = 3,
    ltkNull = 4,
    ltkNumber = 5,
    ltkSpace = 6,
    ltkString = 7,
    ltkSymbol = 8,
    ltkUnknown = 9,
};

enum TLuaRangeState : int
{
    lrsNone = 0,
    lrsLongComment = 1,
    lrsString = 4,
};

class TSynLuaSyn : public framework::TSynCustomHighlighter
{
public:
    explicit TSynLuaSyn(void* owner = nullptr);

    framework::TSynCustomHighlighterClass ClassInfo() const override;
    static framework::TSynCustomHighlighterClass StaticClassInfo();

    void SetLine(std::string_view line, int lineNumber) override;
    void Next() override;
    bool GetEol() const override { return m_eol; }
    void GetTokenEx(const char*& token, int& length) const override;
    framework::TSynHighlighterAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return m_tokenKind; }
    int GetTokenPos() const override { return static_cast<int>(m_tokenPos); }
    // The state in the low 8 bits; inside a long comment the level of its brackets above them.
    std::intptr_t GetRange() const override;
    void SetRange(std::intptr_t range) override;
    void ResetRange() override;
    framework::TSynHighlighterAttributes* GetDefaultAttribute(int index) const override;
    std::string GetIdentChars() const override;
    bool IsKeyword(std::string_view word) const override;
    std::string GetSampleSource() const override;
    std::string DefaultFilterOfClass() const override;

    framework::TSynHighlighterAttributes* commentAttri;
    framework::TSynHighlighterAttributes* functionAttri;
    framework::TSynHighlighterAttributes* identifierAttri;
    framework::TSynHighlighterAttributes* keyAttri;
    framework::TSynHighlighterAttributes* numberAttri;
    framework::TSynHighlighterAttributes* spaceAttri;
    framework::TSynHighlighterAttributes* stringAttri;
    framework::TSynHighlighterAttributes* symbolAttri;

private:
    char At(size_t position) const noexcept { return position < m_line.size() ? m_line[position] : '\0'; }
    bool AtLineEnd(size_t position) const noexcept;
    void ScanToken();
    void ScanLongComment();
    void ScanDoubleQuoted();
    void ScanSingleQuoted();
    void ScanComment();
    void ScanNumber();
    void ScanIdentifier();
    void ScanSymbol();

    std::string_view m_line;
    size_t m_run = 0;
    size_t m_tokenPos = 0;
    int m_tokenKind = ltkNull;
    bool m_eol = true;
    int m_state = lrsNone;
    std::uint32_t m_level = 0;
};

} // namespace editor::highlighters
