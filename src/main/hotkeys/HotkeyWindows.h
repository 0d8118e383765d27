// The hot-key manager's view of framework forms and controls: the real focus, the form's key-down
// handler behind key preview, and the command table a form answers for (Windows only).
#pragma once

#include "main/hotkeys/HotkeyManager.h"

namespace hotkeys
{

IHotkeyWindows& FrameworkHotkeyWindows();

} // namespace hotkeys
