/*
 * Cuts a pane's line into runs that match or differ from the partner's line and hands them out as
 * highlighter tokens. SetLine does the work up front: it fills m_tokens, cuts these into m_pieces
 * and steps to the first piece. Next and the token getters then only walk m_pieces by
 * m_tokenIndex. The pieces are views into the strings of m_tokens, so neither vector may be
 * changed without rebuilding the other.
 */
#include "editor/differ/TandemControls.h"

#include "editor/differ/SynDiffControls.h"
#include "platform/framework/Canvas.h"

namespace editor::differ
{

TSynDiffHighlighter::TSynDiffHighlighter(TSynDiffEdit& owner)
    : TSynCustomHighlighter(&owner)
    , m_pane(owner)
{
    m_whitespace = AddAttribute("Whitespace", "Whitespace");
    m_added = AddAttribute("Added", "Added");
    m_removed = AddAttribute("Removed", "Removed");
    m_modified = AddAttribute("Modified", "Modified");
    m_unmodified = AddAttribute("Unmodified", "Unmodified");
    m_blankMarks = AddAttribute("BlankMarks", "Blank marks");
    for (auto* attribute : {m_added, m_removed, m_modified})
        attribute->SetStyle(framework::FontBold);
    m_blankMarks->SetFrameEdges(framework::TSynFrameEdges::sfeBottom);
    m_blankMarks->SetFrameStyle(framework::TSynFrameStyle::slsDotted);
    // These two pointers have no initialiser in the class; set here, they are valid even if an
    // attribute is asked for before the first SetLine.
    m_changeAttribute = m_removed;
    m_defaultAttribute = m_whitespace;
    UpdateColors();
}

void TSynDiffHighlighter::UpdateColors()
{
    using framework::kColorBtnFace;
    using framework::kColorNone;
    const TDiffColors& colors = m_pane.Colors();
    const bool background = m_pane.PaintBackground();
    BeginUpdate();
    const auto set = [&](framework::TSynHighlighterAttributes* attribute, framework::Color color)
    {
        attribute->SetForeground(background ? kColorNone : color);
        attribute->SetBackground(background ? color : kColorBtnFace);
    };
    set(m_added, colors.Added());
    set(m_removed, colors.Deleted());
    set(m_modified, colors.Modified());
    m_unmodified->SetForeground(kColorNone);
    // The pane does not colour a modified line while it has a highlighter, so the unchanged runs
    // must bring the modified background themselves. Changed runs may share that colour and then
    // stand out by their bold style.
    m_unmodified->SetBackground(background ? colors.Modified() : kColorNone);
    m_blankMarks->SetBackground(background ? kColorNone : kColorBtnFace);
    m_blankMarks->SetFrameColor(background ? kColorNone : framework::kColorWindowText);
    EndUpdate();
}

void TSynDiffHighlighter::SetLine(std::string_view line, int lineNumber)
{
    m_diff.Clear();
    m_tokens.clear();
    m_tokenIndex = -1;
    m_tokenStart = 0;
    m_tokenLength = 0;
    TSynDiffEdit* partner = m_pane.OriginalFile();
    // A pane with an original partner is the right one, so its changed characters count as added.
    // Otherwise they count as removed, even with no partner at all.
    m_changeAttribute = partner ? m_added : m_removed;
    if (!partner)
        partner = m_pane.ModifiedFile();
    const auto& lines = m_pane.Lines();
    // lineNumber is 0-based here, whereas the pane's SpecialLineMarkup gets 1-based lines.
    const bool modified =
        lineNumber >= 0 && lineNumber < lines.Count() && LineKind(lines, lineNumber) == TDiffKind::dkModify;
    m_defaultAttribute = modified ? m_unmodified : m_whitespace;
    // The panes are aligned: equal indexes face each other.
    std::string partnerLine;
    if (partner && lineNumber >= 0 && partner->Lines().Count() > lineNumber)
        partnerLine = partner->Lines().Get(lineNumber);
    if (!line.empty())
    {
        // If the partner has no such line, or an empty one, there is nothing to compare with: a
        // modified line then becomes one equal run, shown with the unmodified attribute.
        if (!partnerLine.empty() && modified)
            SplitModifiedLine(partnerLine, line, m_pane.OriginalFile() ? TDiffSide::Right : TDiffSide::Left, m_diff,
                              m_tokens);
        else
            m_tokens.push_back({std::string(line), TDiffKind::dkEqual});
    }
    m_pieces.clear();
    const bool markBlanks = !m_pane.PaintBackground();
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // Runs only once m_tokens is complete, and by reference: growth of the vector or a copied
    // token would leave the views pointing at strings that are gone.
    for (const TDiffToken& token : m_tokens)
    {
        const std::string_view text(token.text);
        if (!markBlanks || token.kind == TDiffKind::dkEqual)
        {
            m_pieces.push_back({text, token.kind, false});
            continue;
        }
        // Each pass takes the longest stretch that is all blank or all non-blank: "a  b" gives
        // "a", two spaces and "b". As end starts one past at, every pass moves on.
        for (size_t at = 0; at < text.size();)
        {
            const bool blank = isBlank(text[at]);
            size_t end = at + 1;
            while (end < text.size() && isBlank(text[end]) == blank)
                ++end;
            m_pieces.push_back({text.substr(at, end - at), token.kind, blank});
            at = end;
        }
    }
    // From index -1 with start and length 0, this lands on the first piece, or at once on the end
    // of an empty line.
    Next();
}

void TSynDiffHighlighter::Next()
{
    ++m_tokenIndex;
    // Adds the length of the piece being left, before the new one is read. Pieces of 3 and 2 bytes
    // start at 0 and 3; the step after them gives start 5 and length 0, which GetEol takes as the
    // end.
    m_tokenStart += m_tokenLength;
    if (m_tokenIndex >= static_cast<int>(m_pieces.size()))
    {
        m_tokenLength = 0;
        return;
    }
    const Piece& piece = m_pieces[static_cast<size_t>(m_tokenIndex)];
    m_tokenLength = static_cast<int>(piece.text.size());
    m_tokenKind = piece.kind;
}

std::string TSynDiffHighlighter::GetToken() const
{
    if (m_tokenIndex < 0 || m_tokenIndex >= static_cast<int>(m_pieces.size()))
        return {};
    return std::string(m_pieces[static_cast<size_t>(m_tokenIndex)].text);
}

void TSynDiffHighlighter::GetTokenEx(const char*& token, int& length) const
{
    length = m_tokenLength;
    // At the end of the line the index is past the last piece, so it is not used. The pointer goes
    // into m_tokens and holds only until the next SetLine.
    token = m_tokenLength == 0 ? nullptr : m_pieces[static_cast<size_t>(m_tokenIndex)].text.data();
}

framework::TSynHighlighterAttributes* TSynDiffHighlighter::GetTokenAttribute() const
{
    // Asked before the kind, because a blank piece still carries the kind of its run. The length
    // test keeps the index in range at the end of the line.
    if (m_tokenLength > 0 && m_pieces[static_cast<size_t>(m_tokenIndex)].blank)
        return m_blankMarks;
    switch (m_tokenKind)
    {
    case TDiffKind::dkAdd:
    case TDiffKind::dkDelete:
        // The pane's side decides here, not the kind of the run: SetLine has chosen the added or
        // the removed attribute for the whole line.
        return m_changeAttribute;
    case TDiffKind::dkModify:
        return m_modified;
    case TDiffKind::dkEqual:
        break;
    }
    return m_defaultAttribute;
}

void TSynDiffHighlighter::ResetRange()
{
    m_defaultAttribute = m_whitespace;
}

framework::TSynHighlighterAttributes* TSynDiffHighlighter::GetDefaultAttribute(int index) const
{
    // The answer changes from line to line: the unmodified attribute after SetLine on a modified
    // line, the whitespace one otherwise. Other indexes have no default.
    return index == framework::SYN_ATTR_WHITESPACE ? m_defaultAttribute : nullptr;
}

} // namespace editor::differ
