// Registered windows and their key presses: instance records, the key-sequence state, the typing
// guard, and the action shortcuts that follow a form's hot keys.
#include "foundation/DebugLog.h"
#include "foundation/Keyboard.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Actions.h"

#include <algorithm>
#include <chrono>

namespace hotkeys
{
namespace
{

// Longest pause between two keys of a sequence; a gap of exactly 1000 ms still continues it.
constexpr uint64_t kSequenceTimeoutMs = 1000;
// Masks out any other state bits, so that the typing guard can compare modifier combinations for
// equality.
constexpr foundation::TShiftState kModifiers =
    foundation::ssShift | foundation::ssAlt | foundation::ssCtrl | foundation::ssMeta | foundation::ssAltGr;

// Not owned. The manager's destructor resets it if it still points to that manager.
THotKeyManager* s_hotMan = nullptr;

// On Windows the virtual-key codes of digits and letters equal their ASCII digits and capitals,
// whatever the Shift state. Numeric keypad digits have other codes and do not count.
bool IsTypingKey(uint16_t key) noexcept
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

// The action list's shortcut of a shortcut text.
framework::ShortCut ActionShortcutOf(const std::string& text)
{
    const foundation::TShortCut code = foundation::TextToKeyShortcut(text);
    framework::ShortCut shortCut;
    // The low byte holds the key and the flags above it the modifiers. Without a key the result is
    // the empty shortcut, even if modifiers were given.
    shortCut.key = static_cast<uint16_t>(code & 0xFF);
    if (shortCut.key == 0)
        return {};
    if (code & foundation::scShift)
        shortCut.shift |= framework::ShiftShift;
    if (code & foundation::scCtrl)
        shortCut.shift |= framework::ShiftCtrl;
    if (code & foundation::scAlt)
        shortCut.shift |= framework::ShiftAlt;
    if (code & foundation::scMeta)
        shortCut.shift |= framework::ShiftMeta;
    return shortCut;
}

framework::Action* ActionOf(const framework::ActionList& list, const std::string& command)
{
    // For example, "cm_Copy" gives "actCopy". Only the length is checked, not the prefix itself;
    // the check also keeps substr from throwing on shorter names.
    if (command.size() < 3)
        return nullptr;
    return list.FindIgnoringCase("act" + command.substr(3));
}

} // namespace

THotKeyManager* HotMan() noexcept
{
    return s_hotMan;
}

THMForm* RegisterFormWithActions(framework::Component& form, std::string_view formName, framework::ActionList& actions)
{
    // The form comes first because the action list is attached to the holder that registration
    // returns. Windows sharing a name therefore attach their lists to one holder.
    THMForm* registered = s_hotMan != nullptr ? s_hotMan->RegisterForm(form, formName) : nullptr;
    if (registered != nullptr)
        registered->RegisterActionList(actions);
    return registered;
}

void SetHotMan(THotKeyManager* manager) noexcept
{
    s_hotMan = manager;
}

// The pointer leads into the vector of records, so it is good only until a record is added or
// removed.
THMObjectInstance* THMBaseObject::FindInstance(const framework::Component* instance)
{
    for (THMObjectInstance& object : Objects)
        if (object.Instance == instance)
            return &object;
    return nullptr;
}

bool THMBaseObject::RemoveInstance(const framework::Component* instance)
{
    return std::erase_if(Objects,
                         [instance](const THMObjectInstance& object) { return object.Instance == instance; }) != 0;
}

THMForm::THMForm(std::string name)
    : THMBaseObject(std::move(name))
{
}

THMForm::~THMForm() = default;

void THMForm::RegisterActionList(framework::ActionList& actionList)
{
    if (std::find(m_actionLists.begin(), m_actionLists.end(), &actionList) != m_actionLists.end())
        return;
    // The first list also connects the holder to its hot-key changes. Hot keys added before that
    // were reported to nobody, which is why the loop at the end goes through the existing ones.
    if (!m_freeNotifier)
    {
        m_freeNotifier = std::make_unique<framework::FreeNotifier>();
        m_freeNotifier->onFreeNotification = [this](framework::Component& component)
        { std::erase(m_actionLists, &component); };
        Hotkeys.OnChanged = [this](THotkey& hotkey, THotkeyOperation operation) { HotkeyChanged(hotkey, operation); };
    }
    m_actionLists.push_back(&actionList);
    actionList.FreeNotification(*m_freeNotifier);
    // Without overriding, an action that already has a shortcut keeps it, and of several hot keys
    // for one command the first suitable one in the list wins.
    for (size_t i = 0; i < Hotkeys.Count(); ++i)
        SetActionShortcut(Hotkeys[i], false);
}

// The actions keep the shortcuts they have at this moment; they merely stop following later
// changes.
void THMForm::UnregisterActionList(framework::ActionList& actionList)
{
    std::erase(m_actionLists, &actionList);
    if (m_freeNotifier)
        actionList.RemoveFreeNotification(*m_freeNotifier);
}

void THMForm::HotkeyChanged(THotkey& hotkey, THotkeyOperation operation)
{
    // An update overrides because the action may still show the shortcut from before the edit. A
    // removal looks for another hot key of the command, while clearing does not, since the
    // remaining ones are about to go too.
    switch (operation)
    {
    case hopAdd:
        SetActionShortcut(hotkey, false);
        break;
    case hopUpdate:
        SetActionShortcut(hotkey, true);
        break;
    case hopRemove:
        ClearActionShortcut(hotkey, true);
        break;
    case hopClear:
        ClearActionShortcut(hotkey, false);
        break;
    }
}

void THMForm::SetActionShortcut(const THotkey& hotkey, bool overrideShortcut)
{
    // A hot key with parameters runs a variant of the command, which the menu item does not.
    if (!hotkey.Params.empty() || hotkey.Shortcuts.empty())
        return;
    // An action holds a single shortcut, so a sequence is represented by its first key: {"Ctrl+K",
    // "B"} sets Ctrl+K.
    const framework::ShortCut shortCut = ActionShortcutOf(hotkey.Shortcuts.front());
    for (framework::ActionList* list : m_actionLists)
        if (framework::Action* action = ActionOf(*list, hotkey.Command))
            if (overrideShortcut || action->GetShortCut().IsEmpty())
                action->SetShortCut(shortCut);
}

void THMForm::ClearActionShortcut(const THotkey& hotkey, bool search)
{
    if (hotkey.Shortcuts.empty())
        return;
    const framework::ShortCut shortCut = ActionShortcutOf(hotkey.Shortcuts.front());
    for (framework::ActionList* list : m_actionLists)
    {
        framework::Action* action = ActionOf(*list, hotkey.Command);
        // A shortcut that differs from this hot key's was set by something else, perhaps another
        // hot key of the command, and must survive.
        if (action == nullptr || action->GetShortCut() != shortCut)
            continue;
        // Stays empty, and so clears the action, unless another hot key of the command is found.
        // The hot key being removed is still in the list at this point, so the search skips it by
        // address.
        framework::ShortCut replacement;
        if (search)
            for (size_t i = 0; i < Hotkeys.Count(); ++i)
                if (&Hotkeys[i] != &hotkey && Hotkeys[i].Command == hotkey.Command)
                {
                    replacement = ActionShortcutOf(Hotkeys[i].Shortcuts.front());
                    break;
                }
        action->SetShortCut(replacement);
    }
}

THotKeyManager::THotKeyManager(IHotkeyFiles& files, std::string versionText)
    : m_files(files)
    , m_versionText(std::move(versionText))
    , m_instancesNotifier(std::make_unique<framework::FreeNotifier>())
{
    m_instancesNotifier->onFreeNotification = [this](framework::Component& instance) { InstanceDestroyed(instance); };
}

THotKeyManager::~THotKeyManager()
{
    // Another manager may have been set meanwhile; destroying this one must not clear that one.
    if (s_hotMan == this)
        s_hotMan = nullptr;
    // Forms that outlive the manager must not call into it.
    if (m_windows != nullptr)
        for (size_t i = 0; i < m_forms.Count(); ++i)
            for (THMObjectInstance& object : m_forms[i].Objects)
                m_windows->RestoreKeyDown(*object.Instance, std::move(object.KeyDownProc));
}

uint64_t THotKeyManager::Now() const
{
    if (m_clock)
        return m_clock();
    // Only differences between two readings are used, so the clock's starting point does not
    // matter.
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void THotKeyManager::Watch(framework::Component& instance)
{
    instance.FreeNotification(*m_instancesNotifier);
}

// Call this after removing the record. One component may be recorded under several names, and the
// notification has to stay until the last record is gone, or its destruction would go unnoticed.
void THotKeyManager::Unwatch(framework::Component& instance)
{
    for (size_t i = 0; i < m_forms.Count(); ++i)
    {
        THMForm& form = m_forms[i];
        if (form.FindInstance(&instance) != nullptr || form.Controls.FindByControl(&instance) != nullptr)
            return;
    }
    instance.RemoveFreeNotification(*m_instancesNotifier);
}

void THotKeyManager::InstanceDestroyed(framework::Component& instance)
{
    // Matched by the instance alone: a record left behind would run a dead window's handler.
    for (size_t i = 0; i < m_forms.Count(); ++i)
    {
        THMForm& form = m_forms[i];
        form.RemoveInstance(&instance);
        for (size_t j = 0; j < form.Controls.Count(); ++j)
            form.Controls[j].RemoveInstance(&instance);
    }
    // Besides leaving a dangling pointer, a kept value could let a new window at the same address
    // continue the old sequence. Resetting the step is enough, since KeyDown cuts the typed texts
    // to match it.
    if (m_sequenceForm == &instance)
    {
        m_sequenceForm = nullptr;
        m_step = 0;
    }
}

THMForm* THotKeyManager::RegisterForm(framework::Component& form, std::string_view formName)
{
    THMForm& holder = m_forms.FindOrCreate(formName);
    // Registering the same form again under this name returns the holder without a second hook. A
    // second hook would save the manager's own handler as the previous one, and passing a key on
    // would call KeyDown again.
    if (holder.FindInstance(&form) == nullptr)
    {
        TKeyDownHandler previous;
        if (m_windows != nullptr)
            previous = m_windows->HookKeyDown(form, [this, &form](uint16_t& key, foundation::TShiftState)
                                              { KeyDown(form, key); });
        holder.Objects.push_back({&form, std::move(previous)});
        Watch(form);
    }
    return &holder;
}

void THotKeyManager::UnRegisterForm(framework::Component& form)
{
    THMForm* holder = m_forms.FindByForm(&form);
    if (holder == nullptr)
        return;
    // Taken out before the record is erased, because the handler is stored in it and is still
    // needed for restoring.
    TKeyDownHandler previous = std::move(holder->FindInstance(&form)->KeyDownProc);
    holder->RemoveInstance(&form);
    if (m_windows != nullptr)
        m_windows->RestoreKeyDown(form, std::move(previous));
    if (m_sequenceForm == &form)
    {
        m_sequenceForm = nullptr;
        m_step = 0;
    }
    Unwatch(form);
}

THMControl* THotKeyManager::RegisterControl(framework::Component& control, std::string_view controlName)
{
    // Without a window interface no parent can be found, so controls cannot be registered before
    // SetWindows.
    framework::Component* form = m_windows != nullptr ? m_windows->ParentFormOf(control) : nullptr;
    if (form == nullptr)
        return nullptr;
    THMForm* formHolder = m_forms.FindByForm(form);
    if (formHolder == nullptr)
    {
        foundation::LogDebug("HotMan: Failed registering ", controlName, ": Form ", m_windows->ClassNameOf(*form), ":",
                             form->Name(), " not registered.");
        return nullptr;
    }
    THMControl& holder = formHolder->Controls.FindOrCreate(controlName);
    if (holder.FindInstance(&control) == nullptr)
    {
        // Controls get no hook of their own, hence the null handler: their keys arrive through the
        // form, and KeyDown finds this record by the focused control.
        holder.Objects.push_back({&control, nullptr});
        Watch(control);
    }
    return &holder;
}

void THotKeyManager::UnRegisterControl(framework::Component& control)
{
    // A control is registered in its own form's holder only, so searching them all finds the same one
    // and also serves a control that has lost its form.
    for (size_t i = 0; i < m_forms.Count(); ++i)
        for (size_t j = 0; j < m_forms[i].Controls.Count(); ++j)
            m_forms[i].Controls[j].RemoveInstance(&control);
    Unwatch(control);
}

// True means that the key is left for typing and must not start a hot key.
bool THotKeyManager::TypingGuard(const THMForm& holder, uint16_t key, foundation::TShiftState shift) const
{
    if (!IsTypingKey(key))
        return false;
    // Without a configured source the action is 0, which disables the first two cases below.
    const auto typingAction = [this](foundation::TShiftState state)
    { return m_typingAction ? m_typingAction(state) : 0; };
    const foundation::TShiftState modifiers = shift & kModifiers;
    // The comparison is exact, although holders are looked up without regard to case, so it
    // depends on the spelling the holder was created with.
    if (holder.Name == "Main" && typingAction(shift) != 0)
        return true;
    // With an AltGr layout, Ctrl+Alt can stand for AltGr. Shift is masked out first, so
    // Ctrl+Alt+Shift counts as well. This case applies to every form, provided plain typing has an
    // action.
    if (foundation::HasKeyboardAltGr() &&
        (modifiers & ~foundation::ssShift) == (foundation::ssCtrl | foundation::ssAlt) && typingAction(0) != 0)
        return true;
    return modifiers == foundation::ssAltGr;
}

void THotKeyManager::KeyDown(framework::Component& form, uint16_t& key)
{
    THMForm* holder = m_forms.FindByForm(&form);
    if (holder == nullptr)
        return;
    // Read from the keyboard at this moment; the hook does not pass on the state it received.
    const foundation::TShiftState shift = foundation::GetCurrentShiftState();
    const std::string text = foundation::KeyShortcutToText(foundation::MakeShortcut(static_cast<uint8_t>(key), shift));
    framework::Component* focused = m_windows != nullptr ? m_windows->FocusedControlOf(form) : nullptr;

    // The guard applies to the first key only: after Ctrl+K, a plain B must reach the sequence
    // instead of being taken as typing. A key without a text skips matching and leaves a sequence
    // in progress as it is.
    if (!text.empty() && !(m_step == 0 && TypingGuard(*holder, key, shift)))
    {
        // Keys of another window (a second viewer included) never continue this one's sequence.
        if (m_step > 0 && (Now() - m_lastKeyTime > kSequenceTimeoutMs || m_sequenceForm != &form))
            m_step = 0;
        // Also drops leftovers: after a finished two-key sequence the step is 0, so the array
        // shrinks to one text before the new key is stored.
        m_typed.resize(m_step + 1);
        m_typed[m_step] = text;

        if (focused != nullptr)
            if (THMControl* control = holder->Controls.FindByControl(focused))
                if (ExecuteHotKey(form, control->Hotkeys))
                {
                    // Consumed both when a command succeeded and when the key only began or
                    // continued a sequence.
                    key = 0;
                    return;
                }
        if (ExecuteHotKey(form, holder->Hotkeys))
        {
            key = 0;
            return;
        }
        // No hot key took the key, so the sequence ends and this key goes on to the form's
        // handler. Earlier keys of the sequence are not replayed.
        m_step = 0;
    }
    if (key == 0)
        return;
    // The handler may unregister the form: call a copy.
    const THMObjectInstance* record = holder->FindInstance(&form);
    // The record can be gone by now, since a command that ran without success may have
    // unregistered the form.
    if (record != nullptr && record->KeyDownProc)
    {
        const TKeyDownHandler handler = record->KeyDownProc;
        handler(key, shift);
    }
}

bool THotKeyManager::ExecuteHotKey(framework::Component& form, const THotkeys& hotkeys)
{
    // The typed keys must be a beginning of the hot key, or all of it; the first match in list
    // order decides.
    const THotkey* hotkey = hotkeys.FindByBeginning(m_typed, false);
    if (hotkey == nullptr)
        return false;
    // For {"Ctrl+K", "B"} the first key gives 1 < 2, so the step becomes 1 and the key counts as
    // handled. The second gives 2 < 2, which is false, and the command runs.
    if (m_step + 1 < hotkey->Shortcuts.size())
    {
        m_lastKeyTime = Now();
        m_sequenceForm = &form;
        ++m_step;
        return true;
    }
    // Reset before the command runs, so that keys arriving while it executes, for instance in a
    // dialog it opens, start a fresh sequence.
    m_step = 0;
    commands::IFormCommands* commands = m_windows != nullptr ? m_windows->FormCommandsOf(form) : nullptr;
    if (commands == nullptr)
        return false;
    // Copies: the command may change the hot keys.
    const std::string command = hotkey->Command;
    const TStringArray params = hotkey->Params;
    // Any result but success returns false, so the key is offered further, as if no hot key had
    // matched.
    return commands->ExecuteCommand(command, params) == commands::cerSuccess;
}

} // namespace hotkeys
