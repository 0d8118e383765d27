#include "platform/framework/editor/SynEditOptions.h"

namespace framework
{

TTextLineBreakStyle DetectLineBreakStyle(std::string_view text, TTextLineBreakStyle fallback)
{
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return fallback;
    if (text[at] == '\n')
        return TTextLineBreakStyle::tlbsLF;
    return at + 1 < text.size() && text[at + 1] == '\n' ? TTextLineBreakStyle::tlbsCRLF : TTextLineBreakStyle::tlbsCR;
}

std::string_view LineBreakOf(TTextLineBreakStyle style) noexcept
{
    switch (style)
    {
    case TTextLineBreakStyle::tlbsCRLF:
        return "\r\n";
    case TTextLineBreakStyle::tlbsCR:
        return "\r";
    case TTextLineBreakStyle::tlbsLF:
        break;
    }
    return "\n";
}

} // namespace framework
