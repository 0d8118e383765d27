// The local file system's part of choosing and opening sources: which sources are file systems, the
// shared and temporary sources, the folder probes and checksum names. Start-up calls it once.
#pragma once

#include <string>

namespace filesources
{

// Also the shell-link reader behind ResolveLnkTarget, unless one is installed.
void InstallFileSourceUtilServices();
// The target path of a .lnk file; false when it names none. COM must be initialised on the thread.
bool ResolveShellLink(const std::string& linkFile, std::string& target);

} // namespace filesources
