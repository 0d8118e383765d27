/*
 * Keeps copies of settings and hot keys that pages change before anything is saved, and writes
 * them back on request. Commit refreshes the copy of one part, CommitAll that of all parts, and
 * RestoreAll copies everything back. CommitAll has to run before the first RestoreAll, which would
 * otherwise write the members' zero and empty defaults into the settings. Hot keys live in a
 * manager rather than in the settings, so THotkeysSnapshot clones them holder by holder.
 */
#include "options/OptionsImmediateChanges.h"

namespace options
{

namespace
{

// Compares position by position, so the same keys in another order count as different.
bool SameKeys(const std::vector<std::unique_ptr<hotkeys::THotkey>>& kept, const hotkeys::THotkeys& now)
{
    if (kept.size() != now.Count())
        return false;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!kept[i]->SameAs(now[i]))
            return false;
    return true;
}

// A null `kept` stands for a holder without keys. A list that already matches returns before
// Clear; otherwise the whole list is rebuilt, which also brings back the order.
void PutBack(const std::vector<std::unique_ptr<hotkeys::THotkey>>* kept, hotkeys::THotkeys& now)
{
    static const std::vector<std::unique_ptr<hotkeys::THotkey>> kNone;
    const auto& keys = kept ? *kept : kNone;
    if (SameKeys(keys, now))
        return;
    now.Clear();
    for (const std::unique_ptr<hotkeys::THotkey>& key : keys)
        now.Add(key->Shortcuts, key->Params, key->Command);
}

} // namespace

// Starts from an empty list, so a second Take replaces the first. Each form gives one holder with
// an empty control name for its own keys, then one for each of its controls.
void THotkeysSnapshot::Take(const hotkeys::THotKeyManager& manager)
{
    m_holders.clear();
    const auto keep = [this](const std::string& form, const std::string& control, const hotkeys::THotkeys& keys)
    {
        Holder& holder = m_holders.emplace_back();
        holder.form = form;
        holder.control = control;
        // Clones, so that later edits in the manager do not reach the snapshot.
        for (size_t i = 0; i < keys.Count(); ++i)
            holder.keys.push_back(keys[i].Clone());
    };
    const hotkeys::THMForms& forms = manager.Forms();
    for (size_t f = 0; f < forms.Count(); ++f)
    {
        const hotkeys::THMForm& form = forms[f];
        keep(form.Name, {}, form.Hotkeys);
        for (size_t c = 0; c < form.Controls.Count(); ++c)
            keep(form.Name, form.Controls[c].Name, form.Controls[c].Hotkeys);
    }
}

const THotkeysSnapshot::Holder* THotkeysSnapshot::FindHolder(const std::string& form, const std::string& control) const
{
    for (const Holder& holder : m_holders)
        if (holder.form == form && holder.control == control)
            return &holder;
    return nullptr;
}

// Works in two passes. The first gives the kept holders their keys, making a form or control again
// if it has gone; the second empties holders the snapshot does not know. With F holding K1 at
// Take, and F holding K2 and a new G holding K3 now, F gets K1 back and G stays, but without keys.
void THotkeysSnapshot::Restore(hotkeys::THotKeyManager& manager) const
{
    for (const Holder& holder : m_holders)
    {
        hotkeys::THMForm& form = manager.Forms().FindOrCreate(holder.form);
        if (holder.control.empty())
            PutBack(&holder.keys, form.Hotkeys);
        else
            PutBack(&holder.keys, form.Controls.FindOrCreate(holder.control).Hotkeys);
    }
    hotkeys::THMForms& forms = manager.Forms();
    for (size_t f = 0; f < forms.Count(); ++f)
    {
        hotkeys::THMForm& form = forms[f];
        if (FindHolder(form.Name, {}) == nullptr)
            PutBack(nullptr, form.Hotkeys);
        for (size_t c = 0; c < form.Controls.Count(); ++c)
            if (FindHolder(form.Name, form.Controls[c].Name) == nullptr)
                PutBack(nullptr, form.Controls[c].Hotkeys);
    }
}

void TImmediateChanges::Commit(TImmediatePart part, const config::TMainSettings& settings,
                               const hotkeys::THotKeyManager* manager)
{
    switch (part)
    {
    case TImmediatePart::TreeOrder:
        m_sortOrder = settings.configurationSortOrder;
        m_treeType = settings.configurationTreeType;
        break;
    case TImmediatePart::PluginStyle:
        m_autoTweak = settings.pluginsAutoTweak;
        m_pluginFilenameStyle = settings.pluginsPluginFilenameStyle;
        m_pluginPathToBeRelativeTo = settings.pluginsPluginPathToBeRelativeTo;
        break;
    case TImmediatePart::Hotkeys:
        m_nameShortcutFile = settings.nameShortcutFile;
        // Without a manager nothing is taken, and the flag keeps RestoreAll from putting back an
        // older snapshot.
        m_hotkeysTaken = manager != nullptr;
        if (manager)
            m_hotkeys.Take(*manager);
        break;
    }
}

void TImmediateChanges::CommitAll(const config::TMainSettings& settings, const hotkeys::THotKeyManager* manager)
{
    for (TImmediatePart part : {TImmediatePart::TreeOrder, TImmediatePart::PluginStyle, TImmediatePart::Hotkeys})
        Commit(part, settings, manager);
}

bool TImmediateChanges::RestoreAll(config::TMainSettings& settings, hotkeys::THotKeyManager* manager) const
{
    // Worked out before the assignments below, after which the values would always be equal.
    const bool treeChanged =
        settings.configurationSortOrder != m_sortOrder || settings.configurationTreeType != m_treeType;
    settings.configurationSortOrder = m_sortOrder;
    settings.configurationTreeType = m_treeType;
    settings.pluginsAutoTweak = m_autoTweak;
    settings.pluginsPluginFilenameStyle = m_pluginFilenameStyle;
    settings.pluginsPluginPathToBeRelativeTo = m_pluginPathToBeRelativeTo;
    settings.nameShortcutFile = m_nameShortcutFile;
    if (manager && m_hotkeysTaken)
        m_hotkeys.Restore(*manager);
    return treeChanged;
}

} // namespace options
