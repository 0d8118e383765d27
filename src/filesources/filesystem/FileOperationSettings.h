// Fills the settings that the copy engine, the file sources and the operations read from the loaded
// configuration: the one call start-up makes after loading it, before any operation runs.
#pragma once

namespace config
{
struct TMainSettings;
}

namespace filesources
{

// Values out of their range (a damaged file) fall back to the built-in defaults.
void InstallFileOperationSettings(const config::TMainSettings& settings);

} // namespace filesources
