// The program's built-in key bindings for every window category, the upgrades of bindings that older
// hot-key files carry, and the bridge that lets the hot-key file go through the configuration's files.
#pragma once

#include "config/ConfigFiles.h"
#include "main/hotkeys/HotkeyManager.h"

#include <string>

namespace config
{

// The hot-key manager's files are the configuration's.
class TConfigHotkeyFiles final : public hotkeys::IHotkeyFiles
{
public:
    explicit TConfigHotkeyFiles(IConfigFiles& files)
        : m_files(files)
    {
    }

    bool FileExists(const std::string& name) const override { return m_files.FileExists(name); }
    std::string ReadFile(const std::string& name) const override { return m_files.ReadFile(name); }
    bool WriteFile(const std::string& name, std::string_view bytes) override { return m_files.WriteFile(name, bytes); }
    bool RenameFile(const std::string& from, const std::string& to) override { return m_files.RenameFile(from, to); }

private:
    IConfigFiles& m_files;
};

// True when no hot-key file was loaded or the loaded one is older than the manager writes.
bool NeedsDefaultHotkeys(const hotkeys::THotKeyManager& manager);

// Adds every default whose command and keys are free (never replacing the user's bindings), upgrading
// the bindings of an older loaded file first, then saves the hot keys to `configDir` (with its trailing
// separator) + `nameShortcutFile`, which becomes "shortcuts.scf" when it names no existing file.
// False when the save fails.
bool AddDefaultHotkeys(hotkeys::THotKeyManager& manager, const IConfigFiles& files, const std::string& configDir,
                       std::string& nameShortcutFile);

} // namespace config
