// Shows plug-in dialogs with the program's own controls: installs the dialog services of
// PluginDialogs.h (at start-up, on the main thread) and removes them at the end.
#pragma once

#include <string>

namespace filesources
{

// The language of the program's translation file names the plug-in catalogue beside a plug-in's
// library that translates its dialogs.
void InstallPluginDialogs();
void RemovePluginDialogs();

} // namespace filesources
