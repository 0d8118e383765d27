// The directory hot list: the user's menu of folders and commands with separators and nested
// submenus, kept in "localconfig.xml", and the menus built from it.
#pragma once

#include "config/ConfigFiles.h"
#include "config/MenuModel.h"
#include "foundation/ResourceStrings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework
{
class TreeModel;
class TreeNode;
class TreeView;
} // namespace framework

namespace config
{

class TForeignManager;

enum THotDirKind : int32_t
{
    hdkNone,
    hdkChangePath,
    hdkSeparator,
    hdkSubmenuStart,
    hdkSubmenuEnd,
    hdkCommand,
};

class THotDir
{
public:
    void CopyTo(THotDir& other) const { other = *this; }

    THotDirKind kind = hdkNone;
    std::string name;
    std::string path;
    int32_t pathSort = 0;
    std::string target;
    int32_t targetSort = 0;
    uint8_t existenceState = 0; // 2: the presence check found the path missing; never stored
    int32_t groupNumber = 0;    // the options page's working value; never stored
};

// What a separator shows in a tree: a row of middle dots.
inline constexpr std::string_view kHotlistSeparatorText =
    "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7"
    "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7";
// The images of the main window's hot-list image list, as the tree shows them.
constexpr int kHotlistImageSubmenu = 0;
constexpr int kHotlistImageMissing = 1;
constexpr int kHotlistImageSubmenuWithMissing = 2;
constexpr int kHotlistImageNewAddition = 3;
constexpr uint8_t kHotDirExists = 1;
constexpr uint8_t kHotDirMissing = 2;

// The action words of the hot-list command, by the tags of the extra menu items.
constexpr int32_t kHotlistActionAdd = 1;
constexpr int32_t kHotlistActionConfig = 4;
constexpr int32_t kHotlistActionAddSelected = 6;
const char* HotlistActionWord(int32_t action) noexcept; // 1 to 7, else null

// The column and order parameters of a sort code (1 to 8); false for no sorting.
bool HotlistSortParameters(int32_t code, std::string& column, std::string& order);

// The captions of the menu's extra items.
inline const foundation::ResourceString rsMsgHotDirAddSelectedDir{"ulng.rsmsghotdiraddselecteddir",
                                                                  "Add selected dir: "};
inline const foundation::ResourceString rsMsgHotDirReAddSelectedDir{"ulng.rsmsghotdirreaddselecteddir",
                                                                    "Re-Add selected dir: "};
inline const foundation::ResourceString rsMsgHotDirAddSelectedDirs{"ulng.rsmsghotdiraddselecteddirs",
                                                                   "Add %d selected dirs"};
inline const foundation::ResourceString rsMsgHotDirAddCurrentDir{"ulng.rsmsghotdiraddcurrentdir", "Add current dir: "};
inline const foundation::ResourceString rsMsgHotDirReAddCurrentDir{"ulng.rsmsghotdirreaddcurrentdir",
                                                                   "Re-Add current dir: "};
inline const foundation::ResourceString rsMsgHotDirConfigure{"ulng.rsmsghotdirconfigure",
                                                             "Configuration of Directory Hotlist"};

// What a menu needs of the panels and the main window.
struct HotlistMenuContext
{
    int32_t mode = 1;    // 0 plain, 1 with the extra items, 2 without commands inside submenus
    int32_t tagBase = 0; // added to the entry indexes
    bool showPathInPopup = false;
    bool iconsInMenus = true;
    std::string activeLocation;                              // the active panel's current location
    std::vector<std::string> selectedDirectories;            // full paths of the selected (or current) directories
    std::function<std::string(std::string_view)> expandPath; // %-variables to full paths
    // Shortens a path to fit the menu (250 pixels of the menu font); unchanged when not given.
    std::function<std::string(const std::string&)> shortenPath;
    TMenuItemModel specialDirectories; // the special-directories submenu
    std::string configurationShortcut;
    std::vector<std::string> captions = {rsMsgHotDirAddSelectedDir.Str(),  rsMsgHotDirReAddSelectedDir.Str(),
                                         rsMsgHotDirAddSelectedDirs.Str(), rsMsgHotDirAddCurrentDir.Str(),
                                         rsMsgHotDirReAddCurrentDir.Str(), rsMsgHotDirConfigure.Str()};
};

class TDirectoryHotlist
{
public:
    static constexpr std::string_view kFileName = "localconfig.xml";

    size_t Count() const noexcept { return m_items.size(); }
    THotDir& GetHotDir(size_t index) { return *m_items.at(index); }
    const THotDir& GetHotDir(size_t index) const { return *m_items.at(index); }
    void Add(std::unique_ptr<THotDir> entry) { m_items.push_back(std::move(entry)); }
    void DeleteHotDir(size_t index);
    void Clear() { m_items.clear(); }
    void CopyTo(TDirectoryHotlist& other) const;

    // Reads the DirectoryHotList element below `parent`, repairing unbalanced submenus.
    void LoadFromConfig(const foundation::TXmlConfig& config, const xml::Element* parent);
    void SaveToConfig(foundation::TXmlConfig& config, xml::Element* parent, bool reset) const;
    // False when the file cannot be loaded; the list keeps its content then.
    bool ImportXmlFile(const IConfigFiles& files, const std::string& fileName);
    // False when an existing file cannot be loaded (it is left alone) or the save fails.
    bool ExportXmlFile(IConfigFiles& files, const std::string& fileName, bool reset) const;

    TMenuItemModel PopulateMenu(const HotlistMenuContext& context) const;

    // The other file manager's directory menu, in the section "DirMenu" of its INI file (or of the
    // file that section is redirected to). Import appends it and answers the number of entries added;
    // export writes the list as the menu, replacing the one there or after it, and answers whether
    // the file was written.
    size_t ImportForeignMenu(const TForeignManager& manager, const std::string& iniFileName);
    bool ExportForeignMenu(const TForeignManager& manager, const std::string& iniFileName, bool replace) const;

    uint32_t ComputeSignature(uint32_t seed) const;

    // The options page's editing cycle. The tree's nodes hold the entries themselves, so editing a
    // node's entry edits the list; the entries must outlive the nodes.
    // Clears the tree and shows the list in it; returns the node of the entry at `indexToSelect`
    // (null for none, or for an entry without a node).
    framework::TreeNode* FillTreeView(framework::TreeModel& tree, ptrdiff_t indexToSelect);
    // Replaces the list by copies of the tree's entries in tree order (a node with children is a
    // submenu, an empty submenu vanishes) and fills the tree again; returns the node of the entry
    // that `selected` showed, else the first node.
    framework::TreeNode* RebuildFromTreeView(framework::TreeModel& tree, const framework::TreeNode* selected);
    // Appends copies of the entries of the `selected` nodes of `source` (every node when `all`), a
    // selected submenu with its content, in tree order; mirrors them at the end of the roots of
    // `destination` when given. Uses the source entries' group numbers. Returns the entries added,
    // submenu ends not counted.
    size_t AddFromTreeViewSelection(framework::TreeModel& source, const std::vector<framework::TreeNode*>& selected,
                                    framework::TreeModel* destination, bool all);
#ifdef _WIN32
    // The same over the tree view, selecting the returned nodes.
    framework::TreeNode* FillTreeView(framework::TreeView& tree, ptrdiff_t indexToSelect);
    void RebuildFromTreeView(framework::TreeView& tree);
    size_t AddFromTreeViewSelection(framework::TreeView& source, framework::TreeView* destination, bool all);
#endif

private:
    std::vector<std::unique_ptr<THotDir>> m_items;
};

} // namespace config
