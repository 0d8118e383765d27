// The runner of cm_ExecuteScript: the Lua host's, which start-up installs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace commands
{

// False with a message when the engine could not start; false with an empty message after a script
// error that the runner has shown.
using TScriptRunner = std::function<bool(const std::string& fileName, const std::vector<std::string>& arguments,
                                         std::string& errorMessage)>;
void SetScriptRunner(TScriptRunner runner);
bool HasScriptRunner();

} // namespace commands
