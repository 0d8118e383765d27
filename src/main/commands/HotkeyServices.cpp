/*
 * Connects the hot-key manager with the settings: key states are translated into the settings' own
 * modifier bits, and the manager is made known to the whole program.
 */
#include "main/commands/HotkeyServices.h"

namespace commands
{

// Translates bit by bit, as the two sets of flags are separate: Ctrl with Alt becomes kShiftCtrl |
// kShiftAlt. Without a modifier, 0 is passed on.
int32_t TypingActionOf(const config::TKeyTypingActions& actions, foundation::TShiftState shift) noexcept
{
    unsigned modifiers = 0;
    if (shift & foundation::ssShift)
        modifiers |= config::kShiftShift;
    if (shift & foundation::ssAlt)
        modifiers |= config::kShiftAlt;
    if (shift & foundation::ssCtrl)
        modifiers |= config::kShiftCtrl;
    if (shift & foundation::ssMeta)
        modifiers |= config::kShiftMeta;
    return config::GetKeyTypingAction(actions, modifiers);
}

void InstallHotMan(hotkeys::THotKeyManager& manager, hotkeys::IHotkeyWindows* windows,
                   const config::TKeyTypingActions& actions)
{
    manager.SetWindows(windows);
    manager.SetTypingActionSource([&actions](foundation::TShiftState shift) { return TypingActionOf(actions, shift); });
    // Published last, so that whoever gets the manager from HotMan() finds its windows and its
    // typing actions already set.
    hotkeys::SetHotMan(&manager);
}

} // namespace commands
