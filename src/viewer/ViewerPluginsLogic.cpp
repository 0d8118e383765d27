/*
 * Translates between the viewer's own terms and those of lister plug-ins, without keeping state:
 * options become show flags, the plug-in list becomes menu entries, and a plug-in's WM_COMMAND
 * parameter becomes a request. An accepted FontStyle value comes back later as the encoding option
 * of PluginShowFlagsOf. The order in which thumbnail providers are listed is also decided here.
 */
#include "viewer/ViewerPluginsLogic.h"

#include <string_view>

namespace viewer
{

int32_t PluginShowFlagsOf(const TPluginShowOptions& options) noexcept
{
    // The mask keeps any other bit of the encoding out of the flags.
    int32_t flags = options.encoding & (kShowAnsi | kShowOem);
    if (options.wrapText)
        flags |= kShowWrapText;
    if (options.stretch)
        flags |= kShowFitToWindow;
    if (options.center)
        flags |= kShowCenter;
    // Fit larger only includes fit to window in the interface's own terms.
    if (options.stretchOnlyLarge)
        flags |= kShowFitLargerOnly | kShowFitToWindow;
    return flags;
}

namespace
{

std::string MenuCaption(std::string_view path)
{
    // The folder goes first, so a dot in its name cannot cut the caption. "x.y\pic.view.wlx" gives
    // "pic.view", while ".wlx" stays whole.
    if (const size_t slash = path.find_last_of("\\/"); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (const size_t dot = path.rfind('.'); dot != std::string_view::npos && dot > 0)
        path = path.substr(0, dot);
    return std::string(path);
}

} // namespace

// The index is the position in the full list, disabled plug-ins counted, because the menu click
// loads by it. With 0 disabled, 1 not matching and 2 matching, the entries are None, 2, separator,
// 1.
std::vector<TPluginMenuEntry> PluginMenuEntries(const std::vector<TPluginMenuCandidate>& plugins)
{
    // Index -1 equals the viewer's active index when no plug-in is shown, which gets this entry
    // checked.
    std::vector<TPluginMenuEntry> entries{{"Non&e", -1, false}};
    std::vector<TPluginMenuEntry> others;
    for (size_t i = 0; i < plugins.size(); ++i)
    {
        if (!plugins[i].enabled)
            continue;
        TPluginMenuEntry entry{MenuCaption(plugins[i].fileName), static_cast<int32_t>(i), false};
        (plugins[i].matches ? entries : others).push_back(std::move(entry));
    }
    if (entries.size() > 1 && !others.empty())
        entries.push_back({"-", -1, true});
    entries.insert(entries.end(), others.begin(), others.end());
    return entries;
}

TPluginCommand DecodePluginCommand(uintptr_t wParam) noexcept
{
    // 0xFFFB0002 splits into command 65531 and value 2, a Fit request. A value its command does
    // not accept ends in the same empty result as an unknown command.
    const auto command = static_cast<uint16_t>((wParam >> 16) & 0xFFFF);
    const auto value = static_cast<int32_t>(wParam & 0xFFFF);
    switch (command)
    {
    case 65529:
        if (value == 0 || value == 1)
            return {TPluginRequest::Center, value};
        break;
    case 65530:
        if (value == 0)
            return {TPluginRequest::Next, 0};
        break;
    case 65531:
        if (value == 0 || value == 2 || value == 3)
            return {TPluginRequest::Fit, value};
        break;
    case 65532:
        if (value == 0 || value == 1)
            return {TPluginRequest::Wrap, value};
        break;
    case 65533:
        // Any value is accepted here; one that is neither ANSI nor OEM becomes 0.
        return {TPluginRequest::FontStyle, value == kShowAnsi || value == kShowOem ? value : 0};
    default:
        break;
    }
    return {};
}

std::vector<TThumbnailProviderKind> ThumbnailProviderOrder(bool vectorReader, bool librsvg)
{
    std::vector<TThumbnailProviderKind> order;
    if (vectorReader && librsvg)
        order.push_back(TThumbnailProviderKind::Rsvg);
    order.push_back(TThumbnailProviderKind::Lister);
    order.push_back(TThumbnailProviderKind::Shell);
    if (vectorReader && !librsvg)
        order.push_back(TThumbnailProviderKind::Svg);
    return order;
}

} // namespace viewer
