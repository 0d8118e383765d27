/*
 * Cleans up the typed text first and expands its variables after that; only the finished path is
 * tested on disk.
 */
#include "main/window/ParamsLogic.h"

#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"

namespace mainwindow
{

std::string ResolveCommandLinePath(std::string_view path, const TCommandLinePathProbe& probe)
{
    if (path.empty())
        return {};
    std::string resolved = probe.expandVariables(foundation::PathFromUserInput(path));
    // A file must count too, or the folder-only fallback would cut off its name.
    if (!probe.fileExists(resolved) && !probe.directoryExists(resolved))
        resolved = foundation::DeepestExistingDir(resolved, probe.directoryExists);
    return resolved;
}

} // namespace mainwindow
