// The list of path variables: the program's own four, the Windows special folders (names beginning
// with "%$") and the environment variables, each with the path it stands for. ExpandVariables walks
// it; the popup menus beside path edits offer it (use a variable, make a path relative to one, make
// it absolute, take a panel's path, browse), and the hot list's menu goes to its folders. Main thread.
#pragma once

#include "config/MenuModel.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace config
{

inline const foundation::ResourceString rsMsgUseRavlenSpecialPath{"ulng.rsmsguseravlenspecialpath",
                                                                  "Use Ravlen special path..."};
inline const foundation::ResourceString rsMsgUseWindowsSpecialFolder{"ulng.rsmsgusewindowsspecialfolder",
                                                                     "Use Windows special folder (QZ)..."};
inline const foundation::ResourceString rsMsgUseOtherWindowsSpecialFolder{"ulng.rsmsguseotherwindowsspecialfolder",
                                                                          "Use other Windows special folder..."};
inline const foundation::ResourceString rsMsgUseEnvironmentVariable{"ulng.rsmsguseenvironmentvariable",
                                                                    "Use environment variable..."};
inline const foundation::ResourceString rsMsgMakeRelativeToRavlenSpecialPath{
    "ulng.rsmsgmakerelativetoravlenspecialpath", "Make relative to Ravlen special path..."};
inline const foundation::ResourceString rsMsgMakeRelativeToWindowsSpecialFolder{
    "ulng.rsmsgmakerelativetowindowsspecialfolder", "Make relative to Windows special folder (QZ)..."};
inline const foundation::ResourceString rsMsgMakeRelativeToOtherWindowsSpecialFolder{
    "ulng.rsmsgmakerelativetootherwindowsspecialfolder", "Make relative to other Windows special folder..."};
inline const foundation::ResourceString rsMsgMakeRelativeToEnvironmentVariable{
    "ulng.rsmsgmakerelativetoenvironmentvariable", "Make relative to environment variable..."};
inline const foundation::ResourceString rsMsgGoToRavlenSpecialPath{"ulng.rsmsggotoravlenspecialpath",
                                                                   "Go to Ravlen special path..."};
inline const foundation::ResourceString rsMsgGoToWindowsSpecialFolder{"ulng.rsmsggotowindowsspecialfolder",
                                                                      "Go to Windows special folder (QZ)..."};
inline const foundation::ResourceString rsMsgGoToOtherWindowsSpecialFolder{"ulng.rsmsggotootherwindowsspecialfolder",
                                                                           "Go to other Windows special folder..."};
inline const foundation::ResourceString rsMsgGoToEnvironmentVariable{"ulng.rsmsggotoenvironmentvariable",
                                                                     "Go to environment variable..."};
inline const foundation::ResourceString rsMsgUseHotDirPath{"ulng.rsmsgusehotdirpath", "Use hotdir path"};
inline const foundation::ResourceString rsMsgMakeRelativeToHotDirPath{"ulng.rsmsgmakerelativetohotdirpath",
                                                                      "Make relative to hotdir path"};
inline const foundation::ResourceString rsMsgMakePathAbsolute{"ulng.rsmsgmakepathabsolute", "Make path absolute"};
inline const foundation::ResourceString rsMsgAddPathFromActiveFrame{"ulng.rsmsgaddpathfromactiveframe",
                                                                    "Add path from active frame"};
inline const foundation::ResourceString rsMsgAddPathFromInactiveFrame{"ulng.rsmsgaddpathfrominactiveframe",
                                                                      "Add path from inactive frame"};
inline const foundation::ResourceString rsMsgBrowseAndUseSelectedPath{"ulng.rsmsgbrowseanduseselectedpath",
                                                                      "Browse and use selected path"};
inline const foundation::ResourceString rsMsgSpecialDirs{"ulng.rsmsgspecialdirs", "Special Dirs"};
inline const foundation::ResourceString rsSelectDir{"ulng.rsselectdir", "Select a directory"};

struct TSpecialDir
{
    int group = 0;            // 1 own, 2 common special folders, 3 other special folders, 4 environment
    std::string variableName; // with both percent signs
    std::string path;
};

// The edit a mode-0 choice writes into: the framework's edits (their text, or a file-name edit's
// file name) adapt to this.
class PathEditTarget
{
public:
    virtual ~PathEditTarget() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

constexpr int kTargetFileName = 0; // the menu works on the folder part and keeps the file name
constexpr int kTargetFolder = 1;

// What the list and its menus need of the rest of the program; empty members are left out (their
// items do nothing) and null queries use the system's.
struct SpecialDirServices
{
    // The panels' current locations (active or not) and the active panel's current path.
    std::function<std::string(bool active)> currentLocation;
    std::function<std::string()> activePath;
    // A folder dialog with `title` opened at `initial`; false when the user cancels.
    std::function<bool(const std::string& title, const std::string& initial, std::string& chosen)> selectDirectory;
    // The directory hot list's mode-2 menu below `parent` with tags from `tagBase` on, and the path of
    // the hot-list entry at an index.
    std::function<void(TMenuItemModel& parent, int tagBase, const MenuClickHandler& onClick)> populateHotlistMenu;
    std::function<std::string(size_t index)> hotlistEntryPath;

    std::string (*specialFolder)(int csidl) = nullptr; // empty when the folder has no path
    // SHGetKnownFolderPath, no flags; unset, no known folder is listed (start-up gives the shell's).
    bool (*knownFolder)(const GUID& id, std::string& path) = nullptr;
    int (*windowsMajorVersion)() = nullptr;
    std::string (*userName)() = nullptr;                 // "Unknown" when the system cannot say
    std::vector<std::string> (*environment)() = nullptr; // "NAME=VALUE" in the environment's order
};

void SetSpecialDirServices(SpecialDirServices services);
const SpecialDirServices& CurrentSpecialDirServices();

class TSpecialDirList : public foundation::PathVariableList
{
public:
    TSpecialDirList() = default;
    ~TSpecialDirList() override;

    // Empties the list and fills it again from the system and the program's folders.
    void PopulateSpecialDir();

    size_t Count() const;
    TSpecialDir GetSpecialDir(size_t index) const;
    // The index just after the last entry of groups 1 to 3.
    size_t EndOfGroup(int group) const;

    void SetMenuTarget(PathEditTarget* target, int targetKind);
    // Mode 0: the items of a path edit's menu; mode 1: "Special Dirs" with the go-to submenus, whose
    // items carry tags 65536 + index and `onClick`. Other modes add nothing.
    void PopulateMenu(TMenuItemModel& parent, int mode, const MenuClickHandler& onClick = {});
    void MenuItemClick(const TMenuItemModel& item);

    size_t VariableCount() const override { return m_entries.size(); }
    const std::string& VariableName(size_t index) const override { return m_entries[index].variableName; }
    const std::string& VariablePath(size_t index) const override { return m_entries[index].path; }
    void SetVariablePath(size_t index, std::string path) override { m_entries[index].path = std::move(path); }

private:
    std::vector<TSpecialDir> m_entries; // changed only under foundation::LockPathVariables
    size_t m_endOfGroup1 = 0;
    size_t m_endOfGroup2 = 0;
    size_t m_endOfGroup3 = 0;
    PathEditTarget* m_menuTarget = nullptr;
    int m_targetKind = kTargetFileName;
};

// The global list: created and filled at start, after the program's folders are known.
TSpecialDirList* gSpecialDirList() noexcept;
void CreateSpecialDirList();
void FreeSpecialDirList();

// The caption of a menu item: the name, or with paths shown "name - [path\]" (a long path shortened
// to "..." and its last 100 characters).
std::string FormatMenuCaptionWithPath(const std::string& name, const std::string& path);
// `text` made relative to the folder `base` and prefixed with `prefix` ("%VAR%\..\x\"); the text
// unchanged when both lie on different drives.
std::string MakePathRelativeToVariable(const std::string& text, const std::string& prefix, const std::string& base);

} // namespace config
