// The program's hot-key manager as start-up makes it for the dialog tests: the default bindings in
// memory, real windows, and HotMan() pointing at it while the object lives.
#pragma once

#include "config/ConfigFiles.h"
#include "config/DefaultHotkeys.h"
#include "foundation/Keyboard.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/hotkeys/HotkeyWindows.h"

namespace controls::testing_support
{

class DefaultHotkeysInstalled
{
public:
    DefaultHotkeysInstalled()
    {
        foundation::InitKeyboard();
        manager.SetWindows(&hotkeys::FrameworkHotkeyWindows());
        std::string name = "shortcuts.scf";
        // The save into the memory folder cannot fail; the bindings are what the dialogs need.
        config::AddDefaultHotkeys(manager, files, "C:\\config\\", name);
        hotkeys::SetHotMan(&manager);
    }
    ~DefaultHotkeysInstalled() { hotkeys::SetHotMan(nullptr); }

    config::TMemoryConfigFiles files;
    config::TConfigHotkeyFiles hotkeyFiles{files};
    hotkeys::THotKeyManager manager{hotkeyFiles, "1.0"};
};

} // namespace controls::testing_support
