// Small operations on the settings: fonts and external tools below main-file elements, option bits
// kept as Boolean elements, the typing actions of the keyboard, the date-time format check and
// files in the system's special folders. They keep no state; they work on what they are given.
#pragma once

#include "config/ConfigFiles.h"
#include "foundation/XmlConfig.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace config
{

enum TRVFont : int32_t
{
    rvfMain,
    rvfEditor,
    rvfViewer,
    rvfViewerBook,
    rvfLog,
    rvfConsole,
    rvfPathEdit,
    rvfSearchResults,
    rvfFunctionButtons,
    rvfTreeViewMenu,
    rvfStatusBar,
};
constexpr size_t kRVFontCount = 11;

struct TRVFontOptions
{
    std::string usage; // the caption the font dialogs show
    std::string name;
    int32_t size = 0;
    int32_t style = 0; // foundation::kFontStyleBold and the other bits
    foundation::TFontQuality quality = foundation::fqDefault;
    int32_t minValue = 6;
    int32_t maxValue = 200;

    bool operator==(const TRVFontOptions&) const = default;
};
using TRVFontsOptions = std::array<TRVFontOptions, kRVFontCount>;

enum TExternalTool : int32_t
{
    etViewer,
    etEditor,
    etDiffer,
};
constexpr size_t kExternalToolCount = 3;

struct TExternalToolOptions
{
    bool Enabled = false; // the external program instead of the internal one
    std::string Path;
    std::string Parameters;
    bool RunInTerminal = false;
    bool KeepTerminalOpen = false;

    bool operator==(const TExternalToolOptions&) const = default;
};
using TExternalToolsOptions = std::array<TExternalToolOptions, kExternalToolCount>;

enum TKeyTypingModifier : int32_t
{
    ktmNone,
    ktmAlt,
    ktmCtrlAlt,
};
// What typing a letter does under each modifier state: 0 nothing, 1 the command line, 2 quick
// search, 3 quick filter.
using TKeyTypingActions = std::array<int32_t, 3>;

// Shift-state bits, the framework's values (Super and Hyper have no key on Windows but keep a bit).
constexpr unsigned kShiftShift = 1;
constexpr unsigned kShiftAlt = 2;
constexpr unsigned kShiftCtrl = 4;
constexpr unsigned kShiftMouseLeft = 8;
constexpr unsigned kShiftMouseRight = 16;
constexpr unsigned kShiftMouseMiddle = 32;
constexpr unsigned kShiftDouble = 64;
constexpr unsigned kShiftMeta = 128;
constexpr unsigned kShiftSuper = 256;
constexpr unsigned kShiftHyper = 512;

// Any font type with the name, point size and style accessors; the quality travels only where the
// font has one.
template <typename FontType> void GetFontOptions(const FontType& font, TRVFontOptions& options)
{
    options.name = font.Name();
    options.size = static_cast<int32_t>(font.PointSize());
    options.style = static_cast<int32_t>(font.Style());
    if constexpr (requires { font.Quality(); })
        options.quality = static_cast<foundation::TFontQuality>(font.Quality());
}

template <typename FontType> void ApplyFontOptions(const TRVFontOptions& options, FontType& font)
{
    font.SetName(options.name);
    font.SetPointSize(options.size);
    font.SetStyle(static_cast<unsigned>(options.style));
    if constexpr (requires { font.SetQuality(options.quality); })
        font.SetQuality(options.quality);
}

// Formats the current time with `format` through `formatter` (FormatDateTime by default): the format
// when that succeeds, `defaultFormat` when the formatter rejects it.
using DateTimeFormatter = std::function<std::string(std::string_view format)>;
std::string GetValidDateTimeFormat(const std::string& format, const std::string& defaultFormat,
                                   const DateTimeFormatter& formatter = {});

// The special folder (not created when missing) with a trailing backslash; empty when the system has
// none of that identifier. Always empty where there is no Windows shell.
std::string GetSpecialFolderPath(int csidl);
// The special folder followed by `relativeName` when that file exists; otherwise empty.
std::string FindSpecialFolderFile(int csidl, const std::string& relativeName, const IConfigFiles& files);

// Only Alt, Ctrl, Meta, Super and Hyper of `shift` count; 0 for a combination without an action.
int32_t GetKeyTypingAction(const TKeyTypingActions& actions, unsigned shift) noexcept;
// `modifiers` is a shift state as GetKeyTypingAction reads it. Assigning gives `action` to the
// state's slot and takes it from every other slot; clearing takes it from the first slot that has it.
void SetKeyTypingAction(TKeyTypingActions& actions, bool assign, unsigned modifiers, int32_t action) noexcept;

// Watching for created, deleted or renamed files (bit 0) or for changed ones (bit 1).
inline bool IsAutoRefreshEnabled(int32_t autoRefreshOptions) noexcept
{
    return (autoRefreshOptions & 3) != 0;
}

void ResetExternalToolOptions(TExternalToolOptions& options);
// Reading takes the record's values as defaults; an absent element (null) changes nothing.
void LoadExternalToolOptions(const foundation::TXmlConfig& config, const xml::Element* node,
                             TExternalToolOptions& options);
void SaveExternalToolOptions(foundation::TXmlConfig& config, xml::Element* node, const TExternalToolOptions& options);
void LoadFontOptions(const foundation::TXmlConfig& config, const xml::Element* node, TRVFontOptions& options);
void SaveFontOptions(foundation::TXmlConfig& config, xml::Element* node, const TRVFontOptions& options);

// Sets or clears bit `bit` of `options` from the Boolean element `name` below `node`; leaves it when
// the element is absent or holds no Boolean.
template <typename Options>
void LoadOptionBit(const foundation::TXmlConfig& config, const xml::Element* node, Options& options, unsigned bit,
                   std::string_view name)
{
    bool value = false;
    if (node == nullptr || bit >= sizeof(Options) * 8 || !config.TryReadBool(node, name, value))
        return;
    const Options mask = static_cast<Options>(Options{1} << bit);
    options = value ? static_cast<Options>(options | mask) : static_cast<Options>(options & ~mask);
}

// What the saved search templates and the content plug-in list must offer for the plug-ins that
// templates search with.
struct IContentPluginList
{
    virtual ~IContentPluginList() = default;
    // -1 when no plug-in has that name.
    virtual int IndexOfName(std::string_view name) const = 0;
    virtual bool IsLoaded(int index) const = 0;
    virtual bool LoadModule(int index) = 0;
};

struct TemplateContentPlugins
{
    bool searchesWithPlugins = false;
    std::vector<std::string> pluginNames; // named by the template's content conditions
};

void LoadTemplateContentPlugins(std::span<const TemplateContentPlugins> templates, IContentPluginList& plugins);

} // namespace config
