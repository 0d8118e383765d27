#include "platform/framework/TextViewModel.h"

#include <algorithm>

namespace framework
{

namespace
{

bool IsContinuation(char ch) noexcept
{
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

size_t PreviousBoundary(const std::string& text, size_t column) noexcept
{
    while (column > 0 && IsContinuation(text[--column]))
    {
    }
    return column;
}

size_t NextBoundary(const std::string& text, size_t column) noexcept
{
    if (column >= text.size())
        return text.size();
    ++column;
    while (column < text.size() && IsContinuation(text[column]))
        ++column;
    return column;
}

} // namespace

void TextViewModel::Clear()
{
    m_lines.clear();
    m_caret = m_anchor = {};
}

void TextViewModel::AddLine(std::string text, std::uint32_t tag)
{
    m_lines.push_back({std::move(text), tag});
}

TextPosition TextViewModel::Clamped(TextPosition position) const
{
    if (m_lines.empty())
        return {};
    position.line = std::clamp(position.line, 0, LineCount() - 1);
    const std::string& text = LineText(position.line);
    position.column = std::min(position.column, text.size());
    while (position.column > 0 && position.column < text.size() && IsContinuation(text[position.column]))
        --position.column;
    return position;
}

void TextViewModel::SetCaret(TextPosition position, bool extend)
{
    m_caret = Clamped(position);
    if (!extend)
        m_anchor = m_caret;
}

void TextViewModel::MoveCaret(CaretMove move, bool extend, int pageLines)
{
    if (m_lines.empty())
        return;
    TextPosition position = m_caret;
    const std::string& text = LineText(position.line);
    switch (move)
    {
    case CaretMove::Left:
        if (position.column > 0)
            position.column = PreviousBoundary(text, position.column);
        else if (position.line > 0)
            position = {position.line - 1, LineText(position.line - 1).size()};
        break;
    case CaretMove::Right:
        if (position.column < text.size())
            position.column = NextBoundary(text, position.column);
        else if (position.line + 1 < LineCount())
            position = {position.line + 1, 0};
        break;
    case CaretMove::Up:
        position.line -= 1;
        break;
    case CaretMove::Down:
        position.line += 1;
        break;
    case CaretMove::LineStart:
        position.column = 0;
        break;
    case CaretMove::LineEnd:
        position.column = text.size();
        break;
    case CaretMove::PageUp:
        position.line -= std::max(1, pageLines);
        break;
    case CaretMove::PageDown:
        position.line += std::max(1, pageLines);
        break;
    case CaretMove::DocumentStart:
        position = {};
        break;
    case CaretMove::DocumentEnd:
        position = {LineCount() - 1, m_lines.back().text.size()};
        break;
    }
    SetCaret(position, extend);
}

void TextViewModel::SelectAll()
{
    if (m_lines.empty())
        return;
    m_anchor = {};
    m_caret = {LineCount() - 1, m_lines.back().text.size()};
}

std::string TextViewModel::SelectedText() const
{
    std::string text;
    if (!HasSelection())
        return text;
    const TextPosition start = SelectionStart();
    const TextPosition end = SelectionEnd();
    for (int line = start.line; line <= end.line; ++line)
    {
        const std::string& content = LineText(line);
        const size_t from = line == start.line ? start.column : 0;
        const size_t to = line == end.line ? end.column : content.size();
        text.append(content, from, to - from);
        if (line != end.line)
            text += "\r\n";
    }
    return text;
}

std::pair<size_t, size_t> TextViewModel::SelectedColumns(int line) const
{
    const TextPosition start = SelectionStart();
    const TextPosition end = SelectionEnd();
    if (!HasSelection() || line < start.line || line > end.line)
        return {0, 0};
    const size_t from = line == start.line ? start.column : 0;
    const size_t to = line == end.line ? end.column : LineText(line).size() + 1;
    return {from, to};
}

} // namespace framework
