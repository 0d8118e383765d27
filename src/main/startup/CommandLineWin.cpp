#include "config/ConfigPaths.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/RunningPrograms.h"
#include "main/startup/CommandLine.h"

namespace startup
{

void ParseCommandLine()
{
    std::vector<std::string> arguments;
    // The count includes the program itself.
    for (int index = 0; index < foundation::ParamCountUtf8(); ++index)
        arguments.push_back(foundation::ParamStrUtf8(index));
    std::string currentDir = foundation::GetCurrentDir();
    if (!currentDir.empty() && currentDir.back() != '\\')
        currentDir += '\\';
    ParsedCommandLine parsed = ParseCommandLineArgs(arguments, currentDir);
    CommandLineParams = parsed.params;
    config::CmdLineConfigDir = std::move(parsed.configDir);
}

} // namespace startup
