// The per-user folders of the program: the user's home folder and the program's folders under the
// roaming and the local application-data folders (each ending in the application name, without a
// trailing delimiter). None of them fails visibly: each falls back as far as it can.
#pragma once

#include <string>

namespace foundation
{

// USERPROFILE without a trailing delimiter.
std::string GetUserHomeDir();
// The roaming application-data folder (created when missing), else the local one, else the system
// temporary folder followed by the user name; then "\" and the application name. Empty only when even
// the user name is unknown.
std::string GetRoamingAppDataDir();
// The local application-data folder followed by "\" and the application name; GetRoamingAppDataDir
// when the system cannot name it.
std::string GetUserDataDir();

} // namespace foundation
