// Any installation file of a downloaded plug-in archive: what the plan accepts always names a folder
// that is one plain child of plugins\<kind>\ and a library inside that folder, whatever the values.
#include "filesources/archives/PluginInstallRules.h"
#include "filesources/filesystem/SplitFileNames.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Streams.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemIniFile ini;
    rtl::TStringStream input(std::string(reinterpret_cast<const char*>(data), size));
    ini.LoadFromStream(input);
    filesources::TPluginInstallInfo info;
    info.file = ini.ReadString("PluginInstall", "File", "");
    info.type = ini.ReadString("PluginInstall", "Type", "");
    info.defaultExtension = ini.ReadString("PluginInstall", "DefaultExtension", "");
    info.defaultDir = ini.ReadString("PluginInstall", "DefaultDir", "");
    filesources::TPluginInstallPlan plan;
    if (!filesources::PlanPluginInstall(info, plan))
        return 0;
    Check(plan.typeName == "wcx" || plan.typeName == "wdx" || plan.typeName == "wfx" || plan.typeName == "wlx");
    Check(filesources::IsPlainFileName(plan.folderName));
    Check(plan.file.find('/') == std::string::npos);
    // Every component of the library path is a plain name, so the path never climbs out.
    std::string_view rest = plan.file;
    while (true)
    {
        const size_t slash = rest.find('\\');
        Check(filesources::IsPlainFileName(rest.substr(0, slash)));
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    Check(plan.type != filesources::TPluginType::Wcx || !plan.extensions.empty());
    for (const std::string& extension : plan.extensions)
        Check(!extension.empty() && extension.find(',') == std::string::npos);
    return 0;
}
