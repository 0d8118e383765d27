// The hot keys of every window category: a holder per form name, and inside it a holder per named
// control, each with its ordered list of key sequences bound to commands; the hot-key file that keeps
// them; and the windows registered under those names, whose key presses are matched here before the
// window sees them. Windows are opaque components reached through IHotkeyWindows.
#pragma once

#include "foundation/Keyboard.h"
#include "main/commands/IFormCommands.h"
#include "platform/framework/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{
class ActionList;
}

namespace hotkeys
{

using TStringArray = std::vector<std::string>;

constexpr int32_t kHotkeyFileVersion = 71;
constexpr std::string_view kDefaultHotkeyFileName = "shortcuts.scf";

// One key sequence (canonical shortcut texts) bound to a command with its parameters.
class THotkey
{
public:
    TStringArray Shortcuts;
    std::string Command;
    TStringArray Params;

    void Assign(const THotkey& other);
    std::unique_ptr<THotkey> Clone() const;
    // Same command, shortcuts and parameters, all compared exactly.
    bool SameAs(const THotkey& other) const;
    bool SameShortcuts(const TStringArray& shortcuts) const;
    bool SameParams(const TStringArray& params) const;
};

enum THotkeyOperation
{
    hopAdd = 0,
    hopRemove = 1,
    hopClear = 2,
    hopUpdate = 3,
};

// A key sequence with its own parameters, one of several bindings of one command.
struct THotkeyBinding
{
    TStringArray Shortcuts;
    TStringArray Params;
};

// An owning list in matching order: the first fitting hot key wins.
class THotkeys
{
public:
    std::function<void(THotkey&, THotkeyOperation)> OnChanged;

    size_t Count() const noexcept { return m_items.size(); }
    THotkey& operator[](size_t index) { return *m_items.at(index); }
    const THotkey& operator[](size_t index) const { return *m_items.at(index); }

    // Null when the command or the shortcuts are empty.
    THotkey* Add(const TStringArray& shortcuts, const TStringArray& params, const std::string& command);
    // Adds unless a hot key has this command, or a sequence that begins with this one or with which this
    // one begins.
    THotkey* AddIfNotExists(const TStringArray& shortcuts, const TStringArray& params, const std::string& command);
    // The same for one key with Ctrl, Shift, Alt or WinKey, named through the key-name table.
    THotkey* AddKeyIfNotExists(uint8_t virtualKey, foundation::TShiftState shift, const std::string& command,
                               const std::string& param = {});
    // Only when the command has no hot key; then each binding that conflicts with no sequence.
    void AddAllIfNotExists(const std::vector<THotkeyBinding>& bindings, const std::string& command);
    // As AddAllIfNotExists, and also when every hot key of the command is exactly the old binding.
    void AddAllIfOnlyOld(const std::vector<THotkeyBinding>& bindings, const TStringArray& oldShortcuts,
                         const TStringArray& oldParams, const std::string& command);

    // Removes and frees the hot key, and clears the caller's pointer.
    void Remove(THotkey*& hotkey);
    void Clear();
    // After the caller changed a hot key in place.
    void UpdateHotkey(THotkey& hotkey);

    THotkey* Find(const TStringArray& shortcuts) const;
    // The first hot key whose sequence begins with `shortcuts`; with `bothWays` also one whose
    // sequence is a beginning of them.
    THotkey* FindByBeginning(const TStringArray& shortcuts, bool bothWays) const;
    THotkey* FindByCommand(std::string_view command) const;
    THotkey* FindByContents(const THotkey& hotkey) const;

private:
    void Changed(THotkey& hotkey, THotkeyOperation operation);

    std::vector<std::unique_ptr<THotkey>> m_items;
};

using TKeyDownHandler = std::function<void(uint16_t& key, foundation::TShiftState shift)>;

// A registered window or control, with the key-down handler the window had before the manager's.
struct THMObjectInstance
{
    framework::Component* Instance;
    TKeyDownHandler KeyDownProc;
};

class THMBaseObject
{
public:
    explicit THMBaseObject(std::string name)
        : Name(std::move(name))
    {
    }

    std::string Name;
    THotkeys Hotkeys;
    // Several windows may share one name (two viewers).
    std::vector<THMObjectInstance> Objects;

    THMObjectInstance* FindInstance(const framework::Component* instance);
    bool RemoveInstance(const framework::Component* instance);
};

class THMControl : public THMBaseObject
{
public:
    using THMBaseObject::THMBaseObject;
};

// Holders in creation order; names are looked up without regard to ASCII case.
template <class T> class THMObjects
{
public:
    size_t Count() const noexcept { return m_items.size(); }
    T& operator[](size_t index) { return *m_items.at(index); }
    const T& operator[](size_t index) const { return *m_items.at(index); }

    T* Find(std::string_view name) const;
    T& FindOrCreate(std::string_view name);
    // The first holder with this window or control registered.
    T* FindByInstance(const framework::Component* instance) const;

private:
    std::vector<std::unique_ptr<T>> m_items;
};

class THMControls : public THMObjects<THMControl>
{
public:
    THMControl* FindByControl(const framework::Component* control) const { return FindByInstance(control); }
};

class THMForm : public THMBaseObject
{
public:
    explicit THMForm(std::string name);
    ~THMForm();

    THMControls Controls;

    // The actions of the list named "act" + command without "cm_" show the form's own hot keys as
    // their shortcuts, as long as the list lives or until it is unregistered.
    void RegisterActionList(framework::ActionList& actionList);
    void UnregisterActionList(framework::ActionList& actionList);
    const std::vector<framework::ActionList*>& ActionLists() const noexcept { return m_actionLists; }

private:
    void HotkeyChanged(THotkey& hotkey, THotkeyOperation operation);
    void SetActionShortcut(const THotkey& hotkey, bool overrideShortcut);
    void ClearActionShortcut(const THotkey& hotkey, bool search);

    std::unique_ptr<framework::FreeNotifier> m_freeNotifier; // made with the first action list
    std::vector<framework::ActionList*> m_actionLists;
};

class THMForms : public THMObjects<THMForm>
{
public:
    THMForm* FindByForm(const framework::Component* form) const { return FindByInstance(form); }
};

// The file side: existence, whole-file reads (raising rtl::EFOpenError), a replacing write and a rename.
class IHotkeyFiles
{
public:
    virtual ~IHotkeyFiles() = default;
    virtual bool FileExists(const std::string& name) const = 0;
    virtual std::string ReadFile(const std::string& name) const = 0;
    virtual bool WriteFile(const std::string& name, std::string_view bytes) = 0;
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
};

// The window side of registered forms and controls (framework forms on Windows, fakes in tests).
class IHotkeyWindows
{
public:
    virtual ~IHotkeyWindows() = default;
    // The control's top-level form; null for a control without one.
    virtual framework::Component* ParentFormOf(framework::Component& control) = 0;
    virtual framework::Component* FocusedControlOf(framework::Component& form) = 0;
    virtual std::string ClassNameOf(framework::Component& form) = 0;
    // What the form answers for IFormCommands; null when it owns no commands.
    virtual commands::IFormCommands* FormCommandsOf(framework::Component& form) = 0;
    // Puts `handler` in place of the form's key-down handler, with key preview on, and returns the old one.
    virtual TKeyDownHandler HookKeyDown(framework::Component& form, TKeyDownHandler handler) = 0;
    virtual void RestoreKeyDown(framework::Component& form, TKeyDownHandler previous) = 0;
};

class THotKeyManager
{
public:
    // `versionText` is the program's version that every saved file carries.
    THotKeyManager(IHotkeyFiles& files, std::string versionText);
    ~THotKeyManager();
    THotKeyManager(const THotKeyManager&) = delete;
    THotKeyManager& operator=(const THotKeyManager&) = delete;

    // Start-up wiring: the windows, the typing action configured for a modifier state (0 for none),
    // and a monotonic clock in milliseconds (the steady clock unless replaced).
    void SetWindows(IHotkeyWindows* windows) noexcept { m_windows = windows; }
    void SetTypingActionSource(std::function<int32_t(foundation::TShiftState)> source)
    {
        m_typingAction = std::move(source);
    }
    void SetClock(std::function<uint64_t()> milliseconds) { m_clock = std::move(milliseconds); }

    // Records the form under the name, puts the manager's key handler before the form's own and turns
    // key preview on. A destroyed form's record goes by itself.
    THMForm* RegisterForm(framework::Component& form, std::string_view formName);
    void UnRegisterForm(framework::Component& form);
    // The control's form must be registered; null (and a debug-log line) otherwise.
    THMControl* RegisterControl(framework::Component& control, std::string_view controlName);
    void UnRegisterControl(framework::Component& control);

    // A key pressed in a registered form: runs the focused control's, then the form's hot key, and
    // passes the key on (to the form's own handler) when none ran. Sets `key` to 0 when consumed.
    void KeyDown(framework::Component& form, uint16_t& key);

    THMForms& Forms() noexcept { return m_forms; }
    const THMForms& Forms() const noexcept { return m_forms; }
    // The format version of the file last loaded; 0 until one with hot keys was.
    int32_t Version() const noexcept { return m_version; }

    // Empties every holder's list; the holders stay.
    void ClearAll();

    // Replaces all hot keys with the file's. A missing file raises foundation::EXmlConfigNotFound, a
    // file that cannot be read the files' error; a file that is no XML is taken for the old INI layout,
    // moved aside to its name + ".ini.obsolete" and written anew as XML.
    void Load(const std::string& fileName);
    // Writes every hot key, keeping whatever else an XML file of that name holds; false on failure.
    bool Save(const std::string& fileName);

private:
    void LoadFromXml(const std::string& bytes);
    void ImportLegacyIni(const std::string& bytes);
    bool TypingGuard(const THMForm& holder, uint16_t key, foundation::TShiftState shift) const;
    bool ExecuteHotKey(framework::Component& form, const THotkeys& hotkeys);
    void InstanceDestroyed(framework::Component& instance);
    void Watch(framework::Component& instance);
    void Unwatch(framework::Component& instance);
    uint64_t Now() const;

    IHotkeyFiles& m_files;
    std::string m_versionText;
    THMForms m_forms;
    IHotkeyWindows* m_windows = nullptr;
    std::function<int32_t(foundation::TShiftState)> m_typingAction;
    std::function<uint64_t()> m_clock;
    std::unique_ptr<framework::FreeNotifier> m_instancesNotifier;
    // The key sequence in progress: it belongs to the manager, and to the one form it began in.
    uint64_t m_lastKeyTime = 0;
    size_t m_step = 0;
    TStringArray m_typed;
    framework::Component* m_sequenceForm = nullptr;
    int32_t m_version = 0;
};

// The program's one manager (null until the configuration's start-up sets it).
THotKeyManager* HotMan() noexcept;
void SetHotMan(THotKeyManager* manager) noexcept;
// A window's form of that name with its actions, in the program's manager; null without a manager or
// when it refuses the form.
THMForm* RegisterFormWithActions(framework::Component& form, std::string_view formName, framework::ActionList& actions);

} // namespace hotkeys
