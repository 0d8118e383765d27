// The in-line highlighter of a differ pane: it colours the characters of a modified line that differ
// from the partner pane's line at the same index. It keeps nothing between lines, so its range is
// constant and the pane never scans a line again because of another. A pane that colours text rather
// than background marks the blanks of changed runs with a dotted line beneath, since coloured text
// shows nothing of a blank; the bytes stay the line's.
#pragma once

#include "editor/diff/DiffONP.h"
#include "editor/differ/DiffTokens.h"
#include "platform/framework/editor/SynHighlighter.h"

#include <string>
#include <vector>

namespace editor::differ
{

class TSynDiffEdit;

class TSynDiffHighlighter : public framework::TSynCustomHighlighter
{
public:
    // The pane it colours owns it.
    explicit TSynDiffHighlighter(TSynDiffEdit& owner);

    // The attributes after the pane's colours or its paint mode changed.
    void UpdateColors();

    void SetLine(std::string_view line, int lineNumber) override;
    void Next() override;
    bool GetEol() const override { return m_tokenLength == 0; }
    // The token's own bytes; blanks are never replaced, so a UTF-8 line stays UTF-8.
    std::string GetToken() const override;
    void GetTokenEx(const char*& token, int& length) const override;
    framework::TSynHighlighterAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return static_cast<int>(m_tokenKind); }
    int GetTokenPos() const override { return m_tokenStart; }
    void ResetRange() override;
    framework::TSynHighlighterAttributes* GetDefaultAttribute(int index) const override;

    framework::TSynHighlighterAttributes* WhitespaceAttribute() const noexcept { return m_whitespace; }
    framework::TSynHighlighterAttributes* AddedAttribute() const noexcept { return m_added; }
    framework::TSynHighlighterAttributes* RemovedAttribute() const noexcept { return m_removed; }
    framework::TSynHighlighterAttributes* ModifiedAttribute() const noexcept { return m_modified; }
    framework::TSynHighlighterAttributes* UnmodifiedAttribute() const noexcept { return m_unmodified; }
    // The changed blanks' mark, after the five attributes of the runs.
    framework::TSynHighlighterAttributes* BlankMarksAttribute() const noexcept { return m_blankMarks; }
    // The runs of the line: what it has in common with its partner's and what not.
    const std::vector<TDiffToken>& Tokens() const noexcept { return m_tokens; }

private:
    TSynDiffEdit& m_pane;
    framework::TSynHighlighterAttributes* m_whitespace;
    framework::TSynHighlighterAttributes* m_added;
    framework::TSynHighlighterAttributes* m_removed;
    framework::TSynHighlighterAttributes* m_modified;
    framework::TSynHighlighterAttributes* m_unmodified;
    framework::TSynHighlighterAttributes* m_blankMarks;
    editor::diff::uDiffONP::TDiff m_diff;
    std::vector<TDiffToken> m_tokens;
    // What the pane is handed: the runs, those of changed text cut where blanks begin and end while
    // blanks are marked.
    struct Piece
    {
        std::string_view text;
        TDiffKind kind;
        bool blank;
    };
    std::vector<Piece> m_pieces;
    int m_tokenIndex = -1;
    int m_tokenStart = 0;
    int m_tokenLength = 0;
    TDiffKind m_tokenKind = TDiffKind::dkEqual;
    framework::TSynHighlighterAttributes* m_changeAttribute;
    framework::TSynHighlighterAttributes* m_defaultAttribute;
};

} // namespace editor::differ
