// Start-up wiring of the program's hot-key manager: the windows it sees, the typing actions of the
// settings that keep letters typing, and the global HotMan that the command listings read.
#pragma once

#include "config/SettingsUtils.h"
#include "main/hotkeys/HotkeyManager.h"

namespace commands
{

// The typing action of a key's modifier state: Shift and AltGr do not count, the Windows key does.
int32_t TypingActionOf(const config::TKeyTypingActions& actions, foundation::TShiftState shift) noexcept;

// `actions` is read at each key, so later changes of the settings take effect; it must outlive the
// manager, as `windows` must (FrameworkHotkeyWindows() in the program).
void InstallHotMan(hotkeys::THotKeyManager& manager, hotkeys::IHotkeyWindows* windows,
                   const config::TKeyTypingActions& actions);

} // namespace commands
