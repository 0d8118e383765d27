// The configured lists of the program, which only the Windows build keeps.
#include "filesources/plugins/RsxModule.h"
#include "filesources/plugins/TweakPlugin.h"
#include "filesources/plugins/WdxHost.h"
#include "filesources/plugins/WfxModule.h"
#include "filesources/plugins/WlxModule.h"

namespace filesources
{

TTweakOtherFields ReadTweakFields(TPluginKind kind, int32_t index)
{
    TTweakOtherFields fields;
    switch (kind)
    {
    case pkSearch:
        if (const TRsxModule* module = ConfiguredSearchPlugins().GetRsxModule(index))
            fields = {module->FileName, module->Name, {}, module->Description};
        break;
    case pkContent:
        if (TWDXModule* module = ConfiguredContentModules().GetWdxModule(index))
            fields = {module->GetFileName(), module->GetName(), module->GetDetectStr(), {}};
        break;
    case pkFileSystem:
        if (index >= 0 && index < ConfiguredFileSystemPlugins().Count())
            fields = {
                ConfiguredFileSystemPlugins().GetFileName(index), ConfiguredFileSystemPlugins().GetName(index), {}, {}};
        break;
    case pkLister:
        if (const TWlxModule* module = ConfiguredListerPlugins().GetWlxModule(index))
            fields = {module->FileName, module->Name, module->GetDetectStr(), {}};
        break;
    case pkPacker:
        break;
    }
    return fields;
}

void WriteTweakFields(TPluginKind kind, int32_t index, const TTweakOtherFields& fields)
{
    switch (kind)
    {
    case pkSearch:
        if (TRsxModule* module = ConfiguredSearchPlugins().GetRsxModule(index))
        {
            module->FileName = fields.path;
            module->Description = fields.description;
            module->Name = fields.name;
        }
        break;
    case pkContent:
        if (TWDXModule* module = ConfiguredContentModules().GetWdxModule(index))
        {
            module->SetFileName(fields.path);
            module->SetDetectStr(fields.detectString);
            module->SetName(fields.name);
        }
        break;
    case pkFileSystem:
        if (index >= 0 && index < ConfiguredFileSystemPlugins().Count())
        {
            ConfiguredFileSystemPlugins().SetFileName(index, fields.path);
            ConfiguredFileSystemPlugins().SetName(index, SanitizeRootName(fields.name));
        }
        break;
    case pkLister:
        if (TWlxModule* module = ConfiguredListerPlugins().GetWlxModule(index))
        {
            module->FileName = fields.path;
            module->SetDetectStr(fields.detectString);
            module->Name = fields.name;
        }
        break;
    case pkPacker:
        break;
    }
}

} // namespace filesources
