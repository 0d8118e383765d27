// Where a path given on a command line (the program's own or one handed over by a second start)
// opens: written as the user would type it, %-variables expanded, and a name that does not exist
// replaced by its deepest existing folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mainwindow
{

struct TCommandLinePathProbe
{
    // The %-variables of the program and the environment.
    std::function<std::string(std::string_view text)> expandVariables;
    std::function<bool(std::string_view path)> fileExists;
    std::function<bool(std::string_view path)> directoryExists;
};

// Empty when `path` is empty or nothing of it exists: the panel then stays where it is.
std::string ResolveCommandLinePath(std::string_view path, const TCommandLinePathProbe& probe);

} // namespace mainwindow
