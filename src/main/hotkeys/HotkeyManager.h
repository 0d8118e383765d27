// The hot keys of every window category: a holder per form name, and inside it a holder per named
// control, each with its ordered list of key sequences bound to commands; and the hot-key file that
// keeps them. Windows are not known here yet: matching key presses comes with the windows.
#pragma once

#include "foundation/Keyboard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

class THMBaseObject
{
public:
    explicit THMBaseObject(std::string name)
        : Name(std::move(name))
    {
    }

    std::string Name;
    THotkeys Hotkeys;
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

private:
    std::vector<std::unique_ptr<T>> m_items;
};

using THMControls = THMObjects<THMControl>;

class THMForm : public THMBaseObject
{
public:
    using THMBaseObject::THMBaseObject;

    THMControls Controls;
};

using THMForms = THMObjects<THMForm>;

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

class THotKeyManager
{
public:
    // `versionText` is the program's version that every saved file carries.
    THotKeyManager(IHotkeyFiles& files, std::string versionText);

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

    IHotkeyFiles& m_files;
    std::string m_versionText;
    THMForms m_forms;
    int32_t m_version = 0;
};

} // namespace hotkeys
