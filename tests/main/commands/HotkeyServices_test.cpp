/*
 * Checks which typing action belongs to which modifier keys, and that InstallHotMan makes a
 * manager the program's current one until that manager is destroyed.
 */
#include "main/commands/HotkeyServices.h"
#include "main/hotkeys/MemoryHotkeyFiles.h"

#include <gtest/gtest.h>

namespace commands
{
namespace
{

TEST(HotkeyServicesTest, TypingActionsAreReadByTheKeysModifiers)
{
    config::TKeyTypingActions actions{1, 2, 3}; // none, Alt, Ctrl+Alt
    struct Case
    {
        foundation::TShiftState shift;
        int32_t action;
    };
    // Shift changes nothing: Alt and Alt+Shift both read the second action. Ctrl alone and Meta
    // have no action of their own and give 0.
    const Case cases[] = {
        {0, 1},
        {foundation::ssShift, 1},
        {foundation::ssAlt, 2},
        {foundation::ssAlt | foundation::ssShift, 2},
        {foundation::ssCtrl | foundation::ssAlt, 3},
        {foundation::ssCtrl, 0},
        {foundation::ssMeta, 0},
        {foundation::ssAltGr, 1}, // AltGr is no modifier of typing
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypingActionOf(actions, c.shift), c.action) << c.shift;

    hotkeys::test::MemoryHotkeyFiles files;
    {
        hotkeys::THotKeyManager manager(files, "1.0");
        InstallHotMan(manager, nullptr, actions);
        EXPECT_EQ(hotkeys::HotMan(), &manager);
    }
    EXPECT_EQ(hotkeys::HotMan(), nullptr); // a freed manager is no longer the program's
}

} // namespace
} // namespace commands
