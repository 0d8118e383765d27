// The window-position store of a window: "session.ini" in the configuration folder, one section a
// window class and monitor size, so that each screen keeps its own place for the window.
#pragma once

#include "foundation/IniPropStorageEx.h"

#include <string>

namespace config
{

// A store owned by `window` (freed with it) on ConfigDir + "session.ini". Its section is `className`,
// followed by "(width x height)" of the monitor the window lies on when it lies on one.
foundation::TIniPropStorageEx& CreateFormSessionStorage(framework::Form& window, const std::string& className);

} // namespace config
