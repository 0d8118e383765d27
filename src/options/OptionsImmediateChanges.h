// The settings that some pages change at once, while the user is still choosing (the tree order, the
// plug-in group's path style and auto-tweak, the hot keys). The window keeps them as they were when it
// opened or last saved, so that Cancel, or a close that saves nothing, puts them back.
#pragma once

#include "config/ConfigKeys.h"
#include "main/hotkeys/HotkeyManager.h"

#include <memory>
#include <string>
#include <vector>

namespace options
{

// Every hot key of a manager, by holder name.
class THotkeysSnapshot
{
public:
    void Take(const hotkeys::THotKeyManager& manager);
    // Gives every holder the keys it had; a holder made since then loses the keys it got. Holders that
    // kept their keys are left alone, so that their actions hear of no change.
    void Restore(hotkeys::THotKeyManager& manager) const;

private:
    struct Holder
    {
        std::string form;
        std::string control; // empty for the form's own keys
        std::vector<std::unique_ptr<hotkeys::THotkey>> keys;
    };
    const Holder* FindHolder(const std::string& form, const std::string& control) const;
    std::vector<Holder> m_holders;
};

// The parts, each kept apart so that saving one page takes only its own part as committed.
enum class TImmediatePart
{
    TreeOrder,   // the configuration page
    PluginStyle, // the plug-in group page
    Hotkeys,     // the hot-keys page
};

class TImmediateChanges
{
public:
    void Commit(TImmediatePart part, const config::TMainSettings& settings, const hotkeys::THotKeyManager* manager);
    void CommitAll(const config::TMainSettings& settings, const hotkeys::THotKeyManager* manager);
    // Puts back every part that differs from what was committed; true when the tree order changed.
    bool RestoreAll(config::TMainSettings& settings, hotkeys::THotKeyManager* manager) const;

private:
    int32_t m_sortOrder = 0;
    int32_t m_treeType = 0;
    bool m_autoTweak = false;
    int32_t m_pluginFilenameStyle = 0;
    std::string m_pluginPathToBeRelativeTo;
    std::string m_nameShortcutFile;
    bool m_hotkeysTaken = false;
    THotkeysSnapshot m_hotkeys;
};

} // namespace options
