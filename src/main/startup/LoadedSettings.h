// Hands the loaded configuration to the settings that units below the configuration read: the size
// formats and unit texts, the terminal commands of the running-programs service, the operation log
// and the file procedures.
#pragma once

namespace config
{
struct TMainSettings;
}

namespace startup
{

constexpr int kLogProgramStartShutdown = 0x100;
constexpr int kLogCommandLineExecution = 0x200;

void PushTextAndProgramSettings(const config::TMainSettings& settings);

} // namespace startup
