// The content of a read-only text view: lines with a tag each (the owner turns a tag into the line's
// colour), a caret and the anchor of a selection, moved as an edit moves them, and the selected text.
// Columns are byte offsets that always fall between UTF-8 characters.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace framework
{

struct TextPosition
{
    int line = 0;
    size_t column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

enum class CaretMove
{
    Left,
    Right,
    Up,
    Down,
    LineStart,
    LineEnd,
    PageUp,
    PageDown,
    DocumentStart,
    DocumentEnd,
};

class TextViewModel
{
public:
    void Clear();
    void AddLine(std::string text, std::uint32_t tag = 0);
    int LineCount() const noexcept { return static_cast<int>(m_lines.size()); }
    const std::string& LineText(int line) const { return m_lines.at(static_cast<size_t>(line)).text; }
    std::uint32_t LineTag(int line) const { return m_lines.at(static_cast<size_t>(line)).tag; }

    TextPosition Caret() const noexcept { return m_caret; }
    TextPosition Anchor() const noexcept { return m_anchor; }
    bool HasSelection() const noexcept { return m_caret != m_anchor; }
    TextPosition SelectionStart() const noexcept { return std::min(m_caret, m_anchor); }
    TextPosition SelectionEnd() const noexcept { return std::max(m_caret, m_anchor); }
    // Moves the caret (clamped into the text, onto a character boundary); without `extend` the
    // selection collapses onto it.
    void SetCaret(TextPosition position, bool extend);
    // `pageLines` is how many lines a page moves.
    void MoveCaret(CaretMove move, bool extend, int pageLines = 1);
    void SelectAll();
    // The selected lines joined by CR LF.
    std::string SelectedText() const;
    // The selected bytes of one line, [first, second); second is past the text when the line break
    // is selected too. Empty when nothing of the line is.
    std::pair<size_t, size_t> SelectedColumns(int line) const;

private:
    struct Line
    {
        std::string text;
        std::uint32_t tag;
    };
    TextPosition Clamped(TextPosition position) const;

    std::vector<Line> m_lines;
    TextPosition m_caret;
    TextPosition m_anchor;
};

} // namespace framework
