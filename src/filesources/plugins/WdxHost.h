// The content plug-ins of the running program: the configured list with the EXIF module after it,
// and the hooks through which columns, tool tips, the field menu, searches and the plug-in installer
// reach them.
#pragma once

#include "filesources/FileFunctions.h"
#include "filesources/plugins/WdxModule.h"

namespace config
{
struct ConfigChainHooks;
}

namespace filesources
{

class IFileSource;

// The one list of the program, loaded and saved with the main configuration.
TWDXModuleList& ConfiguredContentModules();

// Loads and saves the list with the "Plugins" element, appends the EXIF module after every load, and
// installs the list as the program's content modules, the columns' value and field-menu functions
// and the installer's content-plug-in registry.
void InstallContentPlugins(config::ConfigChainHooks& hooks);

// A "[Plugin(NAME).Field{Unit}]" value: of the named module, loaded first when it is not, for a file
// of a source with direct access that its detect string accepts; else empty. Any thread.
TVariant ContentFieldValue(TWDXModuleList& modules, IFileSource& fileSource, const TFile& file,
                           std::string_view pluginName, std::string_view fieldName, std::string_view unitName);

// The module's item: its fields but the full-text ones, each with its units unless it is a
// multiple-choice field.
void AddContentPluginFields(TContentFieldMenuItem& parent, TWDXModule& module);

} // namespace filesources
