/*
 * Owns the program's single list of content modules and connects it to the rest of the program.
 * InstallContentPlugins hands out callbacks that all work on that list: configuration loading and
 * saving, field values, the field menu and the plug-in installer. A value request passes from the
 * source check through module lookup, loading and the detect string to the plug-in call. The
 * built-in EXIF module is added at installation and again after each load.
 */
#include "filesources/plugins/WdxHost.h"

#include "config/ConfigChain.h"
#include "filesources/ContentRequests.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/archives/PluginInstall.h"
#include "filesources/plugins/ExifWdx.h"

namespace filesources
{

namespace
{

constexpr size_t kContentPluginKind = 2;

// What the installer asks of the list.
class WdxPluginRegistry final : public IWdxPluginRegistry
{
public:
    int32_t AddFromFile(const std::string& libraryPath) override
    {
        return ConfiguredContentModules().AddFromFile(libraryPath);
    }
    void SetFileName(int32_t index, const std::string& path) override
    {
        // An index without a module is ignored.
        if (TWDXModule* module = ConfiguredContentModules().GetWdxModule(index))
            module->SetFileName(path);
    }
};

void AppendBuiltInModules(TWDXModuleList& modules)
{
    // Safe to repeat: the name check keeps a second EXIF entry out when the list already has one.
    if (modules.IndexOfName("<Exif>") < 0)
        modules.AddModule(std::make_unique<TExifWdx>());
}

} // namespace

TWDXModuleList& ConfiguredContentModules()
{
    // Created on the first call and kept until the program exits, which lets the callbacks below
    // hold a reference to it.
    static TWDXModuleList s_modules;
    return s_modules;
}

void InstallContentPlugins(config::ConfigChainHooks& hooks)
{
    TWDXModuleList& modules = ConfiguredContentModules();
    AppendBuiltInModules(modules);
    config::SectionOwner& owner = hooks.owners.plugins[kContentPluginKind];
    owner.load = [&modules](const foundation::TXmlConfig& config, const xml::Element* node)
    { modules.Load(config, node); };
    owner.save = [&modules](foundation::TXmlConfig& config, xml::Element* node) { modules.Save(config, node); };
    // The callback set earlier is moved into the new one before the assignment replaces it, so it
    // still runs, after the EXIF module is back in the list.
    hooks.owners.afterLoad = [&modules, earlier = std::move(hooks.owners.afterLoad)]
    {
        AppendBuiltInModules(modules);
        if (earlier)
            earlier();
    };
    SetContentModules(&modules);
    SetContentFieldValueFunction(
        [&modules](IFileSource& fileSource, const TFile& file, std::string_view pluginName, std::string_view fieldName,
                   std::string_view unitName)
        { return ContentFieldValue(modules, fileSource, file, pluginName, fieldName, unitName); });
    SetContentFieldMenuFunction(
        [&modules](TContentFieldMenuItem& root, std::string_view fileSystem)
        {
            // File-system plug-ins bring their own fields, and their host its own menu.
            if (!fileSystem.empty())
                return;
            // A module that is not loaded is loaded here; one that fails to load gets no menu
            // item.
            for (int32_t i = 0; i < modules.Count(); ++i)
                if (TWDXModule* module = modules.GetWdxModule(i); module->IsLoaded() || module->LoadModule())
                    AddContentPluginFields(root, *module);
        });
    // Static because the installer keeps only its address.
    static WdxPluginRegistry s_registry;
    PluginInstallServices().wdx = &s_registry;
}

TVariant ContentFieldValue(TWDXModuleList& modules, IFileSource& fileSource, const TFile& file,
                           std::string_view pluginName, std::string_view fieldName, std::string_view unitName)
{
    if (!fileSource.GetProperties().Contains(fspDirectAccess))
        return {};
    // Taken before the lookup and declared before the request, so it is released last, after the
    // request has ended.
    const TContentModulesUse use;
    TWDXModule* module = modules.GetWdxModuleByName(pluginName);
    if (module == nullptr || (!module->IsLoaded() && !module->LoadModule()))
        return {};
    if (!module->FileMatchesDetectString(file))
        return {};
    // The stop callback refers to this string, so it must outlive the request.
    const std::string fileName = file.GetFullPath();
    // The use above keeps the module alive for as long as the request can be stopped.
    const TContentRequest request([module, &fileName] { module->CallContentStopGetValue(fileName); });
    if (request.StoppedBeforeStart())
        return {};
    return module->CallContentGetValueV(fileName, std::string(fieldName), std::string(unitName), 0);
}

void AddContentPluginFields(TContentFieldMenuItem& parent, TWDXModule& module)
{
    // The number is the menu level: 0 for the plug-in, 1 for a field, 2 for a unit.
    TContentFieldMenuItem item{module.GetName(), {}, 0, {}};
    const TWdxFieldList& fields = module.FieldList();
    for (int32_t i = 0; i < fields.Count(); ++i)
    {
        const TWdxField& field = *fields.Get(i);
        if (field.FieldType == ft_fulltext || field.FieldType == ft_fulltextw)
            continue;
        TContentFieldMenuItem fieldItem{field.LocalizedName, field.FieldName, 1, {}};
        if (field.FieldType != ft_multiplechoice)
            for (size_t u = 0; u < field.UnitNames.size(); ++u)
            {
                // Translations may be fewer than units: with three units and two translations, the
                // third shows its own name. The untranslated name is stored beside the caption
                // either way.
                const std::string& caption =
                    u < field.LocalizedUnitNames.size() ? field.LocalizedUnitNames[u] : field.UnitNames[u];
                fieldItem.Items.push_back({caption, field.UnitNames[u], 2, {}});
            }
        item.Items.push_back(std::move(fieldItem));
    }
    parent.Items.push_back(std::move(item));
}

} // namespace filesources
