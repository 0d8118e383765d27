/*
 * Adds typed lines to the text view and colours each from an owner's callback, which GetLineColors
 * consults through ColorsOfLine.
 */
#include "platform/framework/LogView.h"

namespace framework
{

void LogView::AppendLine(std::string text, int type)
{
    BeginUpdate();
    AddLine(std::move(text), static_cast<std::uint32_t>(type));
    CaretToLastLine();
    EndUpdate();
}

int LogView::LineType(int line) const
{
    return static_cast<int>(Lines().LineTag(line));
}

LogView::LineColors LogView::ColorsOfLine(int line)
{
    LineColors colors;
    if (onSpecialLineColors)
        onSpecialLineColors(*this, line, colors.special, colors.foreground, colors.background);
    // Resetting discards colours the callback wrote without setting special, so such a line looks
    // like an ordinary one.
    if (!colors.special)
        colors = {};
    return colors;
}

void LogView::GetLineColors(int line, Color& foreground, Color& background)
{
    const LineColors colors = ColorsOfLine(line);
    foreground = colors.foreground;
    background = colors.background;
}

} // namespace framework
