// What an installation file "pluginst.inf" of a plug-in archive may ask for. Its values come from a
// downloaded archive, so each is checked before any folder is made: the kind is one of four, the
// folder is a plain name below the kind's folder, and the library is a relative path inside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

enum class TPluginType : uint8_t
{
    Wcx,
    Wdx,
    Wfx,
    Wlx,
};

// The four keys of section "PluginInstall", as read.
struct TPluginInstallInfo
{
    std::string file;
    std::string type;
    std::string defaultExtension;
    std::string defaultDir;
};

struct TPluginInstallPlan
{
    TPluginType type = TPluginType::Wcx;
    std::string typeName;                // "wcx", "wdx", "wfx" or "wlx"
    std::string folderName;              // one plain name
    std::string file;                    // relative to the installation folder, backslashes only
    std::vector<std::string> extensions; // packers only, as written (blanks kept)
};

constexpr const char* kPluginInstallFileName = "pluginst.inf";
constexpr const char* kPluginInstallSection = "PluginInstall";
// The installation state of a library that was refused.
constexpr int32_t kPluginRefused = 2147483647;

// Any letter case.
bool ParsePluginType(std::string_view text, TPluginType& type);
// "TfrmOptionsPlugins" + the kind in capitals.
std::string PluginOptionsPageName(TPluginType type);

// A relative path of plain names (IsPlainFileName of the split names) ('/' taken as '\'), so that folder + "\" + path
// stays inside folder.
bool IsContainedRelativePath(std::string_view path);
// The archive's installation file by name, compared without regard to ASCII case.
bool IsPluginInstallFileName(std::string_view name);

// False when the kind is not one of the four, the folder's last component or the default from "File"
// is no plain name, "File" leaves the folder, or a packer names no extension.
bool PlanPluginInstall(const TPluginInstallInfo& info, TPluginInstallPlan& plan);

} // namespace filesources
