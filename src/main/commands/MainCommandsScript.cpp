// cm_ExecuteScript: a user's Lua script with its arguments, run by the user's choice from a button, a
// hot key or the command line.
#include "main/commands/MainCommandsScript.h"

#include "main/commands/MainCommands.h"
#include "platform/rtl/Format.h"

#include <filesystem>
#include <mutex>

namespace commands
{
namespace
{

const foundation::ResourceString rsMsgFileNotFound{"ulng.rsmsgfilenotfound", "File \"%s\" not found."};
const foundation::ResourceString rsMsgWantToConfigureLibraryLocation{"ulng.rsmsgwanttoconfigurelibrarylocation",
                                                                     "Do you want to configure Lua library location?"};

// Guards s_runner, which is written by SetScriptRunner and read through Runner.
std::mutex s_runnerLock;
TScriptRunner s_runner;

// Hands out a copy, so the lock is released before the script starts. Holding it during the run
// would deadlock a script that led back to this function, since std::mutex can't be locked twice
// by one thread.
TScriptRunner Runner()
{
    std::lock_guard lock(s_runnerLock);
    return s_runner;
}

bool IsExistingFile(const std::string& fileName)
{
    // With an error code, a failed query counts as "no such file" instead of throwing. The name's
    // bytes are taken as UTF-8 through u8string.
    std::error_code ignored;
    const std::filesystem::path path(std::u8string(fileName.begin(), fileName.end()));
    return std::filesystem::is_regular_file(path, ignored);
}

} // namespace

void SetScriptRunner(TScriptRunner runner)
{
    std::lock_guard lock(s_runnerLock);
    s_runner = std::move(runner);
}

bool HasScriptRunner()
{
    return static_cast<bool>(Runner());
}

// The first parameter is the script, the rest are its arguments in order; each is expanded by
// PrepareCommandParameters.
void TMainCommands::cm_ExecuteScript(const TCommandParams& params)
{
    if (params.empty())
        return;
    const std::string fileName = m_mainWindow.PrepareCommandParameters(params.front());
    if (!IsExistingFile(fileName))
    {
        m_mainWindow.MsgError(rtl::Format(rsMsgFileNotFound.Text(), {fileName}));
        return;
    }
    std::vector<std::string> arguments;
    for (size_t i = 1; i < params.size(); ++i)
        arguments.push_back(m_mainWindow.PrepareCommandParameters(params[i]));
    const TScriptRunner runner = Runner();
    std::string error;
    // The tests run left to right: without a runner nothing is called, and the question below
    // needs both a failure and a message.
    if (!runner || runner(fileName, arguments, error) || error.empty())
        return;
    if (m_mainWindow.MsgYesNoBox(error + "\n" + rsMsgWantToConfigureLibraryLocation.Str(), false) == TMsgAnswer::Yes)
        ExecuteCommand("cm_Options", {"TfrmOptionsPluginsGroup"});
}

} // namespace commands
