/*
 * Turns the raw strings of an installation file into a checked plan, without touching the disk.
 * PlanPluginInstall drives the rest: it settles the type, then the library path, then the folder
 * name and, for packer plug-ins, the extensions, and stops at the first value it can't accept.
 * Names from the archive become part of paths later, so each passes IsPlainFileName here, whole or
 * component by component.
 */
#include "filesources/archives/PluginInstallRules.h"

#include "filesources/filesystem/SplitFileNames.h"

#include <algorithm>
#include <array>

namespace filesources
{
namespace
{

// Changes only A to Z, whatever the locale, so bytes of multi-byte characters pass through
// unaltered.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char c) { return AsciiLower(c); });
    return result;
}

std::string_view LastComponent(std::string_view path)
{
    // Both separators count: "bin/foo.wcx" and "bin\foo.wcx" give "foo.wcx". A path that ends in a
    // separator gives an empty name.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "File" without folder and extension.
std::string_view BareName(std::string_view file)
{
    std::string_view name = LastComponent(file);
    // Only the last dot splits, so "a.b.wcx" gives "a.b".
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

} // namespace

bool ParsePluginType(std::string_view text, TPluginType& type)
{
    static constexpr std::array<std::pair<std::string_view, TPluginType>, 4> kTypes = {{
        {"wcx", TPluginType::Wcx},
        {"wdx", TPluginType::Wdx},
        {"wfx", TPluginType::Wfx},
        {"wlx", TPluginType::Wlx},
    }};
    // Case does not matter: "WCX" matches "wcx". `type` is left as it was when nothing matches.
    const std::string lower = AsciiLower(text);
    for (const auto& [name, value] : kTypes)
        if (lower == name)
        {
            type = value;
            return true;
        }
    return false;
}

std::string PluginOptionsPageName(TPluginType type)
{
    // Indexed by the enumerator's value, so the order here must follow that of TPluginType.
    static constexpr std::array<const char*, 4> kPages = {"WCX", "WDX", "WFX", "WLX"};
    return std::string("TfrmOptionsPlugins") + kPages[static_cast<size_t>(type)];
}

bool IsContainedRelativePath(std::string_view path)
{
    if (path.empty())
        return false;
    size_t start = 0;
    // Checks one component per round. For "bin/x.wcx" the first round tests "bin", the second
    // "x.wcx", and the missing separator then ends the loop with true.
    while (true)
    {
        const size_t end = path.find_first_of("\\/", start);
        if (!IsPlainFileName(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

bool IsPluginInstallFileName(std::string_view name)
{
    // Only `name` is lowered, so the constant has to be in lower case to match.
    return AsciiLower(name) == kPluginInstallFileName;
}

// On false the plan may be partly filled, so use it only after true.
bool PlanPluginInstall(const TPluginInstallInfo& info, TPluginInstallPlan& plan)
{
    if (!ParsePluginType(info.type, plan.type))
        return false;
    plan.typeName = AsciiLower(info.type);
    if (!IsContainedRelativePath(info.file))
        return false;
    plan.file = info.file;
    std::replace(plan.file.begin(), plan.file.end(), '/', '\\');
    // The default folder gives just its last component, so "plugins\foo" becomes "foo"; without
    // one, the library's bare name serves.
    plan.folderName = std::string(info.defaultDir.empty() ? BareName(info.file) : LastComponent(info.defaultDir));
    if (!IsPlainFileName(plan.folderName))
        return false;
    plan.extensions.clear();
    if (plan.type == TPluginType::Wcx)
    {
        size_t start = 0;
        // "zip,,rar" gives "zip" and "rar": the empty piece between the commas is skipped. Spaces
        // are kept. The `<=` is harmless for an empty text, which makes one round, adds nothing
        // and is then rejected below.
        while (start <= info.defaultExtension.size())
        {
            size_t end = info.defaultExtension.find(',', start);
            if (end == std::string::npos)
                end = info.defaultExtension.size();
            if (end > start)
                plan.extensions.push_back(info.defaultExtension.substr(start, end - start));
            start = end + 1;
        }
        if (plan.extensions.empty())
            return false;
    }
    return true;
}

} // namespace filesources
