/*
 * Keeps ordered lists of hot keys, searches them by sequence, command or contents, and creates the
 * named holders that own those lists. Additions, removals and clearing are reported through one
 * optional callback, while an edit made in place is reported only when the caller asks for it. The
 * conditional additions search the existing list first, so a new default does not displace a
 * sequence already bound. Hot keys and holders sit behind owning pointers, so their addresses stay
 * valid while the lists grow.
 */
#include "main/hotkeys/HotkeyManager.h"

#include "platform/rtl/AsciiCase.h"

#include <algorithm>

namespace hotkeys
{
namespace
{

// True when one sequence is a beginning of the other, element by element.
bool SequencesOverlap(const TStringArray& a, const TStringArray& b)
{
    // Only the shorter length is compared: {"Ctrl+K"} and {"Ctrl+K", "B"} share one element and
    // overlap, {"Ctrl+K", "B"} and {"Ctrl+K", "C"} do not. An empty sequence overlaps everything.
    const size_t common = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<ptrdiff_t>(common), b.begin());
}

} // namespace

void THotkey::Assign(const THotkey& other)
{
    Shortcuts = other.Shortcuts;
    Command = other.Command;
    Params = other.Params;
}

std::unique_ptr<THotkey> THotkey::Clone() const
{
    auto copy = std::make_unique<THotkey>();
    copy->Assign(*this);
    return copy;
}

bool THotkey::SameAs(const THotkey& other) const
{
    return Command == other.Command && Shortcuts == other.Shortcuts && Params == other.Params;
}

bool THotkey::SameShortcuts(const TStringArray& shortcuts) const
{
    return Shortcuts == shortcuts;
}

bool THotkey::SameParams(const TStringArray& params) const
{
    return Params == params;
}

void THotkeys::Changed(THotkey& hotkey, THotkeyOperation operation)
{
    if (OnChanged)
        OnChanged(hotkey, operation);
}

THotkey* THotkeys::Add(const TStringArray& shortcuts, const TStringArray& params, const std::string& command)
{
    if (command.empty() || shortcuts.empty())
        return nullptr;
    auto hotkey = std::make_unique<THotkey>();
    hotkey->Shortcuts = shortcuts;
    hotkey->Command = command;
    hotkey->Params = params;
    m_items.push_back(std::move(hotkey));
    // Reported after insertion, so the handler already finds the new hot key in the list.
    Changed(*m_items.back(), hopAdd);
    return m_items.back().get();
}

THotkey* THotkeys::AddIfNotExists(const TStringArray& shortcuts, const TStringArray& params, const std::string& command)
{
    // An empty sequence passes this test, since FindByBeginning finds nothing for it, and is then
    // refused by Add.
    if (FindByCommand(command) != nullptr || FindByBeginning(shortcuts, true) != nullptr)
        return nullptr;
    return Add(shortcuts, params, command);
}

THotkey* THotkeys::AddKeyIfNotExists(uint8_t virtualKey, foundation::TShiftState shift, const std::string& command,
                                     const std::string& param)
{
    const std::string text = foundation::KeyShortcutToText(foundation::MakeShortcut(virtualKey, shift));
    // A key without a name must stop here: a sequence holding one empty text is not an empty
    // sequence, and Add would accept it.
    if (text.empty())
        return nullptr;
    return AddIfNotExists({text}, param.empty() ? TStringArray{} : TStringArray{param}, command);
}

void THotkeys::AddAllIfNotExists(const std::vector<THotkeyBinding>& bindings, const std::string& command)
{
    AddAllIfOnlyOld(bindings, {}, {}, command);
}

void THotkeys::AddAllIfOnlyOld(const std::vector<THotkeyBinding>& bindings, const TStringArray& oldShortcuts,
                               const TStringArray& oldParams, const std::string& command)
{
    // Every hot key has at least one shortcut, so empty old arrays let no existing binding through.
    for (const auto& hotkey : m_items)
        if (hotkey->Command == command && !(hotkey->SameShortcuts(oldShortcuts) && hotkey->SameParams(oldParams)))
            return;
    // The search covers the hot keys of all commands, including the old binding, which stays, and
    // those added earlier in this loop. With old {"F3"} and bindings {"F3"} and {"Shift+F3"}, only
    // the second is added.
    for (const THotkeyBinding& binding : bindings)
        if (FindByBeginning(binding.Shortcuts, true) == nullptr)
            Add(binding.Shortcuts, binding.Params, command);
}

void THotkeys::Remove(THotkey*& hotkey)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [hotkey](const std::unique_ptr<THotkey>& item) { return item.get() == hotkey; });
    if (found == m_items.end())
        return;
    // Reported before the erase: the handler needs a live object and must leave this list
    // unchanged, because the iterator is used again below. A pointer not found in the list is left
    // as it was.
    Changed(**found, hopRemove);
    m_items.erase(found);
    hotkey = nullptr;
}

void THotkeys::Clear()
{
    // Each one leaves the list before the next is reported, so that a handler sees the rest only.
    while (!m_items.empty())
    {
        std::unique_ptr<THotkey> hotkey = std::move(m_items.front());
        m_items.erase(m_items.begin());
        Changed(*hotkey, hopClear);
    }
}

void THotkeys::UpdateHotkey(THotkey& hotkey)
{
    Changed(hotkey, hopUpdate);
}

THotkey* THotkeys::Find(const TStringArray& shortcuts) const
{
    for (const auto& hotkey : m_items)
        if (hotkey->Shortcuts == shortcuts)
            return hotkey.get();
    return nullptr;
}

THotkey* THotkeys::FindByBeginning(const TStringArray& shortcuts, bool bothWays) const
{
    // Without this test an empty search would match the first hot key, whatever its sequence.
    if (shortcuts.empty())
        return nullptr;
    for (const auto& hotkey : m_items)
        if (SequencesOverlap(hotkey->Shortcuts, shortcuts) &&
            (bothWays || hotkey->Shortcuts.size() >= shortcuts.size()))
            return hotkey.get();
    return nullptr;
}

THotkey* THotkeys::FindByCommand(std::string_view command) const
{
    for (const auto& hotkey : m_items)
        if (hotkey->Command == command)
            return hotkey.get();
    return nullptr;
}

THotkey* THotkeys::FindByContents(const THotkey& hotkey) const
{
    for (const auto& item : m_items)
        if (item->SameAs(hotkey))
            return item.get();
    return nullptr;
}

template <class T> T* THMObjects<T>::Find(std::string_view name) const
{
    for (const auto& item : m_items)
        if (rtl::EqualsIgnoringAsciiCase(item->Name, name))
            return item.get();
    return nullptr;
}

template <class T> T& THMObjects<T>::FindOrCreate(std::string_view name)
{
    if (T* found = Find(name))
        return *found;
    // The name keeps the spelling of its first use; later lookups in another case return this same
    // holder.
    m_items.push_back(std::make_unique<T>(std::string(name)));
    return *m_items.back();
}

template <class T> T* THMObjects<T>::FindByInstance(const framework::Component* instance) const
{
    for (const auto& item : m_items)
        if (item->FindInstance(instance) != nullptr)
            return item.get();
    return nullptr;
}

// The template members are defined in this source file, so each holder type used elsewhere needs
// its instantiation here.
template class THMObjects<THMControl>;
template class THMObjects<THMForm>;

void THotKeyManager::ClearAll()
{
    for (size_t i = 0; i < m_forms.Count(); ++i)
    {
        THMForm& form = m_forms[i];
        form.Hotkeys.Clear();
        for (size_t j = 0; j < form.Controls.Count(); ++j)
            form.Controls[j].Hotkeys.Clear();
    }
}

} // namespace hotkeys
