/*
 * Converts a highlighter element's colours and edges, and a language's extensions, between their
 * stored form and what the page's controls show, without keeping any state.
 */
#include "options/pages/EditorColorsRules.h"

namespace options
{

framework::Color ShownElementColor(framework::Color stored) noexcept
{
    return stored == framework::kColorNone ? framework::kColorDefault : stored;
}

framework::Color StoredElementColor(framework::Color shown) noexcept
{
    // A stored kColorNone survives being shown and stored again; a stored kColorDefault comes back
    // as kColorNone.
    return shown == framework::kColorDefault ? framework::kColorNone : shown;
}

bool IsRealElementColor(framework::Color shown) noexcept
{
    return shown != framework::kColorDefault && shown != framework::kColorNone;
}

std::string HighlighterFilterOf(std::string_view language, std::string_view extensions)
{
    std::string filter(language);
    filter += " (";
    filter += extensions;
    filter += ")|";
    // The second copy, after the bar, is the one FilterExtensionsOf reads back.
    filter += extensions;
    return filter;
}

std::string FilterExtensionsOf(std::string_view filter)
{
    const size_t bar = filter.find('|');
    return bar == std::string_view::npos ? std::string() : std::string(filter.substr(bar + 1));
}

int FrameEdgesItemOf(int edges) noexcept
{
    // Left, 3, gives item 2; 0 or 4 gives -1.
    return edges >= 1 && edges <= 3 ? edges - 1 : -1;
}

int FrameEdgesOfItem(int item) noexcept
{
    return item >= 0 && item <= 2 ? item + 1 : 1;
}

} // namespace options
