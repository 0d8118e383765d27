#include "platform/framework/LogView.h"

namespace framework
{

LogView::LogView() = default;

void LogView::AppendLine(std::string text, int type)
{
    AddLine(std::move(text), static_cast<std::uint32_t>(type));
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
    if (!colors.special)
        colors = {};
    return colors;
}

} // namespace framework
