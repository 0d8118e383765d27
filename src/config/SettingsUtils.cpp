/*
 * Loads, saves and checks small groups of settings that the callers pass in. Loading hands the
 * record's present values to the configuration as defaults, and a null node makes loading and
 * saving do nothing. Reading and assigning typing actions share TypingSlot, so both agree on which
 * modifier states have a slot. The other functions try out a date format, find a file in a special
 * folder and load the content plug-ins that templates search with.
 */
#include "config/SettingsUtils.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <chrono>

namespace config
{
namespace
{

// Shift, mouse and double-click bits are left out: Shift with Alt is 1 | 2 = 3, masked to 2, and
// counts as Alt.
constexpr unsigned kTypingModifiers = kShiftAlt | kShiftCtrl | kShiftMeta | kShiftSuper | kShiftHyper;

// The slot of a modifier state, or -1 for a state that has none.
int TypingSlot(unsigned shift) noexcept
{
    switch (shift & kTypingModifiers)
    {
    case 0:
        return ktmNone;
    case kShiftAlt:
        return ktmAlt;
    case kShiftAlt | kShiftCtrl:
        return ktmCtrlAlt;
    // Ctrl alone ends here, as does every state with Meta, Super or Hyper.
    default:
        return -1;
    }
}

rtl::TDateTime CurrentTime()
{
    using namespace std::chrono;
    constexpr double kUnixEpochDays = 25569.0; // 1970-01-01 counted from 1899-12-30
    // The clock counts from 1970 in UTC, with no shift to local time. 129600 seconds give 25569 +
    // 1.5 = 25570.5, noon on 1970-01-02.
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return kUnixEpochDays + seconds / 86400.0;
}

} // namespace

std::string GetValidDateTimeFormat(const std::string& format, const std::string& defaultFormat,
                                   const DateTimeFormatter& formatter)
{
    // The formatted text is thrown away; only an EConvertError matters, and other exceptions pass
    // on to the caller.
    try
    {
        if (formatter)
            formatter(format);
        else
            rtl::FormatDateTime(format, CurrentTime());
        return format;
    }
    catch (const rtl::EConvertError&)
    {
        return defaultFormat;
    }
}

std::string FindSpecialFolderFile(int csidl, const std::string& relativeName, const IConfigFiles& files)
{
    const std::string folder = GetSpecialFolderPath(csidl);
    if (folder.empty())
        return {};
    // Joined without a delimiter because the folder already ends in a backslash.
    const std::string path = folder + relativeName;
    return files.FileExists(path) ? path : std::string();
}

int32_t GetKeyTypingAction(const TKeyTypingActions& actions, unsigned shift) noexcept
{
    const int slot = TypingSlot(shift);
    return slot < 0 ? 0 : actions[static_cast<size_t>(slot)];
}

void SetKeyTypingAction(TKeyTypingActions& actions, bool assign, unsigned modifiers, int32_t action) noexcept
{
    if (!assign)
    {
        for (int32_t& held : actions)
            if (held == action)
            {
                held = 0;
                return;
            }
        return;
    }
    // A state without a slot takes nothing, so the action is not lost from the slot that has it.
    const int slot = TypingSlot(modifiers);
    if (slot < 0)
        return;
    // Clearing must come before the write below, or it would erase the new value as well. Giving
    // action 2 to Ctrl+Alt turns {1, 2, 0} into {1, 0, 2}.
    for (int32_t& held : actions)
        if (held == action)
            held = 0;
    actions[static_cast<size_t>(slot)] = action;
}

void ResetExternalToolOptions(TExternalToolOptions& options)
{
    options = TExternalToolOptions();
}

void LoadExternalToolOptions(const foundation::TXmlConfig& config, const xml::Element* node,
                             TExternalToolOptions& options)
{
    if (node == nullptr)
        return;
    // Enabled is an attribute of the node, unlike the other values. All names must match those
    // that SaveExternalToolOptions writes.
    options.Enabled = config.ReadAttrBool(node, "Enabled", options.Enabled);
    options.Path = config.ReadString(node, "Path", options.Path);
    options.Parameters = config.ReadString(node, "Parameters", options.Parameters);
    options.RunInTerminal = config.ReadBool(node, "RunInTerminal", options.RunInTerminal);
    options.KeepTerminalOpen = config.ReadBool(node, "KeepTerminalOpen", options.KeepTerminalOpen);
}

void SaveExternalToolOptions(foundation::TXmlConfig& config, xml::Element* node, const TExternalToolOptions& options)
{
    if (node == nullptr)
        return;
    config.WriteAttrBool(node, "Enabled", options.Enabled);
    config.WriteString(node, "Path", options.Path);
    config.WriteString(node, "Parameters", options.Parameters);
    config.WriteBool(node, "RunInTerminal", options.RunInTerminal);
    config.WriteBool(node, "KeepTerminalOpen", options.KeepTerminalOpen);
}

void LoadFontOptions(const foundation::TXmlConfig& config, const xml::Element* node, TRVFontOptions& options)
{
    if (node == nullptr)
        return;
    // ReadFont fills the fields of `options`, so the defaults come from a copy that does not
    // change meanwhile.
    const TRVFontOptions defaults = options;
    config.ReadFont(node, "", options.name, options.size, options.style, options.quality, defaults.name, defaults.size,
                    defaults.style, defaults.quality);
}

void SaveFontOptions(foundation::TXmlConfig& config, xml::Element* node, const TRVFontOptions& options)
{
    if (node == nullptr)
        return;
    config.WriteFont(node, "", options.name, options.size, options.style, options.quality);
}

void LoadTemplateContentPlugins(std::span<const TemplateContentPlugins> templates, IContentPluginList& plugins)
{
    for (const TemplateContentPlugins& searchTemplate : templates)
    {
        if (!searchTemplate.searchesWithPlugins)
            continue;
        for (const std::string& name : searchTemplate.pluginNames)
        {
            const int index = plugins.IndexOfName(name);
            // Unknown names are skipped, and a plug-in named by several templates is not loaded
            // again once it is loaded. The result is ignored, so a load that returns false does
            // not stop the rest.
            if (index >= 0 && !plugins.IsLoaded(index))
                plugins.LoadModule(index);
        }
    }
}

} // namespace config
