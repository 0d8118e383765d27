// The decisions of the viewer's lister plug-in hosting that need no window: the show flags the
// viewer's options make, the order of the "Plugins" menu, what a command a plug-in sends its parent
// means, and the order the thumbnail providers are asked in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace viewer
{

// Bits of the lister plug-in interface's show flags.
constexpr int32_t kShowWrapText = 1;
constexpr int32_t kShowFitToWindow = 2;
constexpr int32_t kShowAnsi = 4;
constexpr int32_t kShowOem = 8;
constexpr int32_t kShowForce = 16;
constexpr int32_t kShowFitLargerOnly = 32;
constexpr int32_t kShowCenter = 64;

// The commands a plug-in window is sent.
constexpr int32_t kPluginCommandCopy = 1;
constexpr int32_t kPluginCommandNewParams = 2;
constexpr int32_t kPluginCommandSelectAll = 3;

// The flags of a plug-in's text search.
constexpr int32_t kPluginSearchFindFirst = 1;
constexpr int32_t kPluginSearchMatchCase = 2;
constexpr int32_t kPluginSearchBackwards = 8;

struct TPluginShowOptions
{
    bool wrapText = false;
    bool stretch = false;
    bool stretchOnlyLarge = false;
    bool center = false;
    int32_t encoding = 0; // 0, kShowAnsi or kShowOem
};

// Never with kShowForce: the caller adds it when the user asked for a plug-in.
int32_t PluginShowFlagsOf(const TPluginShowOptions& options) noexcept;

// A configured plug-in as the menu sees it.
struct TPluginMenuCandidate
{
    std::string fileName; // the library's path
    bool enabled = true;
    bool matches = false; // its detect string accepts the shown file
};

// An item of the "Plugins" menu: index -1 for "Non&e", the plug-in's index otherwise; a separator
// has the caption "-" and index -1 too.
struct TPluginMenuEntry
{
    std::string caption;
    int32_t index = -1;
    bool separator = false;
};

// "Non&e", the enabled plug-ins whose detect string matches (in list order), a separator when both
// groups exist, then the other enabled plug-ins; each captioned with its library's name without
// folder and extension.
std::vector<TPluginMenuEntry> PluginMenuEntries(const std::vector<TPluginMenuCandidate>& plugins);

// What a WM_COMMAND a plug-in sends its parent asks for; the high word of the first parameter is the
// command, the low word its value.
enum class TPluginRequest
{
    None,
    Center,    // value: 1 check, 0 uncheck
    Next,      // the next file
    Fit,       // value: 0 neither, 2 fit to window, 3 fit larger only
    Wrap,      // value: 1 on, 0 off
    FontStyle, // value: kShowAnsi, kShowOem, or 0 for the first encoding
};
struct TPluginCommand
{
    TPluginRequest request = TPluginRequest::None;
    int32_t value = 0;
};
TPluginCommand DecodePluginCommand(uintptr_t wParam) noexcept;

// The thumbnail providers, asked in this order. librsvg's renderer comes first when it loaded and our
// own SVG renderer last when it did not; neither without a vector-image reader at all.
enum class TThumbnailProviderKind
{
    Rsvg,
    Lister,
    Shell,
    Svg,
};
std::vector<TThumbnailProviderKind> ThumbnailProviderOrder(bool vectorReader, bool librsvg);

} // namespace viewer
