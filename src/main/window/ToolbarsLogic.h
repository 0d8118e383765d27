// The main window's tool bars apart from the window: the default buttons of a first start, where a
// bar lives in the configuration, the one-time import of an older INI bar file with its sub-bars and
// hot keys, and the parameter text of files dropped on a program button.
#pragma once

#include "foundation/XmlConfig.h"
#include "main/toolbar/ToolItems.h"

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace commands
{
class IFormCommands;
}
namespace hotkeys
{
class THotkeys;
}

namespace mainwindow
{

inline constexpr std::string_view kMainToolbarName = "MainToolbar";
inline constexpr std::string_view kMiddleToolbarName = "MiddleToolbar";
inline constexpr std::string_view kOldBarFileName = "default.bar";
inline constexpr std::string_view kObsoleteSuffix = ".obsolete";

// "Toolbars/" + the bar's name.
std::string ToolbarNodePath(std::string_view barName);

// One default button: a command, or a separator of `separatorStyle` when the command is empty.
struct TDefaultToolButton
{
    std::string_view command;
    int separatorStyle = 0;
};
std::span<const TDefaultToolButton> DefaultMainToolbarButtons();
std::span<const TDefaultToolButton> DefaultMiddleToolbarButtons();

// A command button: its icon the command's name in lower case.
toolbar::TToolItemPtr MakeDefaultCommandItem(commands::IFormCommands* formCommands, std::string_view command);
toolbar::TToolItemPtr MakeDefaultSeparatorItem(int style);
void AppendDefaultButtons(toolbar::IToolButtonSink& bar, std::span<const TDefaultToolButton> buttons,
                          commands::IFormCommands* formCommands);

// Replaces the bar's node by its items (an empty bar leaves the node empty).
void SaveToolbarItems(foundation::TXmlConfig& config, std::string_view barName, const toolbar::TLUXToolBarItems& items);
// A first start's bar: when `items` (the bar's) is empty and the configuration has no node of the bar,
// appends `buttons` to the bar and stores it. True when it did.
bool FillDefaultToolbar(foundation::TXmlConfig& config, std::string_view barName, toolbar::IToolButtonSink& bar,
                        const toolbar::TLUXToolBarItems& items, std::span<const TDefaultToolButton> buttons,
                        commands::IFormCommands* formCommands);

// The file side of the import.
class IBarFiles
{
public:
    virtual ~IBarFiles() = default;
    virtual bool FileExists(const std::string& name) const = 0;
    virtual std::optional<std::string> ReadFile(const std::string& name) const = 0;
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
};

// Imports an older bar file with the sub-bars its buttons open. Every file is read at most once, so a
// bar that names itself or a cycle of bars ends; a sub-bar read a second time stays a plain button.
// Only files in the configuration folder are marked obsolete: the program owns no other.
class TBarFileImport
{
public:
    // `mainHotkeys`: the hot keys of the form "Main" (null: none are rebound).
    TBarFileImport(IBarFiles& files, std::string configDir, commands::IFormCommands* formCommands,
                   hotkeys::THotkeys* mainHotkeys);

    // Appends the file's buttons to `bar`; false when the file could not be read.
    bool Import(const std::string& fileName, toolbar::IToolButtonSink& bar);
    // Appends ".obsolete" to the names of the files read that lie in the configuration folder.
    void MarkFilesObsolete();
    const std::vector<std::string>& FilesRead() const noexcept { return m_filesRead; }

private:
    void ItemLoaded(toolbar::TLUXToolBarIniLoader& loader, toolbar::TToolItemPtr& item, const std::string& misk);
    void RebindHotkey(toolbar::TLUXCommandItem& item, const std::string& shortcut);
    std::string SubBarFileName(const std::string& name) const;
    // Claims the file for this import; false when it was read already.
    bool Claim(const std::string& fileName);

    IBarFiles& m_files;
    std::string m_configDir;
    commands::IFormCommands* m_formCommands;
    hotkeys::THotkeys* m_mainHotkeys;
    std::set<std::string> m_claimed;
    std::vector<std::string> m_filesRead;
};

// The main bar's one-time import: when the configuration has no node of the main bar and the file
// exists, its buttons go to `bar`, `save` stores the bar and the configuration, and the program's
// files read are marked obsolete. True when it imported.
bool ImportMainToolbar(IBarFiles& files, const foundation::TXmlConfig& config, const std::string& configDir,
                       const std::string& fileName, toolbar::IToolButtonSink& bar,
                       commands::IFormCommands* formCommands, hotkeys::THotkeys* mainHotkeys,
                       const std::function<void()>& save);

// The parameter text of files dropped on a program button: each name as it is, quoted when needed
// and separated by spaces: the full path for files of a list of files (search results), else the
// panel's address followed by the full path. Nothing in the names is expanded.
std::string DroppedFilesParameters(const std::vector<std::string>& fullPaths, bool listOfFiles,
                                   std::string_view currentAddress);

// The hot keys of `hotkeys` that click the item `itemId` on the bar of the options page `pageClass`
// ("TfrmOptionsToolbar" the main bar, which hot keys without a bar name also mean): their shortcut
// texts, joined with spaces.
std::string ToolItemShortcutsText(const hotkeys::THotkeys& hotkeys, std::string_view pageClass,
                                  std::string_view itemId);

// A tool-bar clipboard text in the line form with fewer than six lines: a paste ignores it without a
// word (trailing zero bytes, as some programs leave them, do not count).
bool IsShortToolbarLineForm(std::string_view text);

} // namespace mainwindow
