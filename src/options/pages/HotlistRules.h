// The decisions of the hot-list and favourite-tabs pages that need no window, over the tree model
// whose nodes hold the entries: where a new folder goes, deleting with or without a submenu's content,
// sorting chosen runs by name, cut and paste, moving by drag or by key, renaming, search and replace
// in the paths, the name a folder gets and the path style of added paths.
#pragma once

#include "config/ConfigKeys.h"
#include "config/DirectoryHotlist.h"
#include "foundation/TextCompare.h"
#include "options/pages/ToolbarRules.h"
#include "platform/framework/TreeModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace options::pages
{

// The panels' name order ("FilesViews/Sorting"), which the pages sort and compare paths by.
struct TNameOrder
{
    bool natural = false;
    bool special = false;
    foundation::CaseSensitivity mode = foundation::CaseSensitivity::IgnoreCase;
    foundation::LocaleCompareFunction locale = foundation::SystemLocaleCompare;

    int Compare(std::string_view a, std::string_view b) const
    {
        return foundation::CompareTextByOptions(a, b, natural, special, mode, locale);
    }
};

// The order the panel sort settings ask for.
inline TNameOrder NameOrderOf(const config::TMainSettings& settings)
{
    TNameOrder order;
    order.natural = settings.filesViewsSortingNaturalSorting;
    order.special = settings.filesViewsSortingSpecialSorting;
    const int32_t mode = settings.filesViewsSortingCaseSensitivity;
    order.mode = static_cast<foundation::CaseSensitivity>(mode < 0 || mode > 2 ? 0 : mode);
    return order;
}

inline config::THotDir* HotDirOf(const framework::TreeNode& node)
{
    return static_cast<config::THotDir*>(node.Data());
}

// Where a new node goes relative to the anchor.
enum TTreeWhere : int
{
    twBefore = 1,
    twAfter = 2,
    twFirstChild = 3,
};

using ExpandPathFunction = std::function<std::string(std::string_view)>;

// The path entry of the tree closest to `path`: the first whose expanded path equals it (any case),
// else the better of its neighbours in name order by equal leading characters; null when neither
// shares any. `where` tells whether the new entry goes before or after the result.
framework::TreeNode* TryToGetCloserHotDir(const framework::TreeModel& tree, std::string_view path,
                                          const ExpandPathFunction& expand, const TNameOrder& order, int& where);
// The node whose data is `data`, examining every node; null for none.
framework::TreeNode* NodeOfData(const framework::TreeModel& tree, const void* data);

// A new node for `data` at the anchor (null: first root).
framework::TreeNode& InsertTreeNode(framework::TreeModel& tree, framework::TreeNode* anchor, int where,
                                    std::string text, void* data);
// Moves `node` in front of or right behind `anchor` among the anchor's siblings.
void MoveNodeBefore(framework::TreeModel& tree, framework::TreeNode& node, framework::TreeNode& anchor);
void MoveNodeAfter(framework::TreeModel& tree, framework::TreeNode& node, framework::TreeNode& anchor);
// A drop on `target`: the nodes in front of it when it lies above the last of them, else behind it,
// keeping their order. Nodes that are the target or hold it stay. Returns whether any moved.
bool MoveNodesToDropTarget(framework::TreeModel& tree, const std::vector<framework::TreeNode*>& nodes,
                           framework::TreeNode& target);
// The shown node above and below `node` (rows of expanded branches), null at the ends.
framework::TreeNode* PreviousShownNode(const framework::TreeModel& tree, const framework::TreeNode& node);
framework::TreeNode* NextShownNode(const framework::TreeModel& tree, const framework::TreeNode& node);
// "Move to previous/next": in front of the shown node above, or behind the one below.
bool MoveNodeUp(framework::TreeModel& tree, framework::TreeNode& node);
bool MoveNodeDown(framework::TreeModel& tree, framework::TreeNode& node);

// The delete menu's modes.
enum TTreeDeleteMode : int
{
    tdmSelected = 1,     // a submenu asks whether its content goes too
    tdmKeepElements = 2, // a submenu's direct children move out in front of it
    tdmWithElements = 3,
};
enum class TSubmenuDeleteAnswer
{
    All,
    Yes,
    No,
    Cancel,
};
struct TTreeDeleteOutcome
{
    // The next sibling of the last deleted node, else its previous sibling, else its parent.
    framework::TreeNode* select = nullptr;
    bool cancelled = false;
    int deleted = 0;
};
// Deletes the nodes one by one, first first; `ask` is asked for each submenu in mode 1 until it
// answers All. `deleting` runs before each deletion (the pages empty their cut lists there).
TTreeDeleteOutcome DeleteTreeNodes(framework::TreeModel& tree, std::vector<framework::TreeNode*> nodes, int mode,
                                   const std::function<TSubmenuDeleteAnswer(const framework::TreeNode&)>& ask,
                                   const std::function<void()>& deleting = {});

// The sort menu's scopes.
enum TTreeSortScope : int
{
    tssGroup = 1,       // the run between separators of each selected node
    tssLevel = 2,       // all siblings of each selected node, separators still dividing
    tssSubmenu = 3,     // the content of each selected submenu, no sublevels
    tssSubmenuDeep = 4, // the same with all sublevels
    tssEverything = 5,
};
// Sorts each chosen run by the nodes' texts; separators stay where they are and nothing crosses
// them. Runs keep the tree order of equal texts.
void SortTreeRuns(framework::TreeModel& tree, const std::vector<framework::TreeNode*>& selected, int scope,
                  const std::function<bool(const framework::TreeNode&)>& isSeparator, const TNameOrder& order);

// The nodes cut for a later paste, by their places in tree order; any other edit empties it, so
// that the places never name other nodes.
class TTreeCutList
{
public:
    void Cut(const std::vector<framework::TreeNode*>& nodes);
    void Clear() noexcept { m_indexes.clear(); }
    bool Empty() const noexcept { return m_indexes.empty(); }
    // Moves the cut nodes in front of `anchor` in their order and empties the list; the moved nodes
    // (none when the list was empty). A cut node holding the anchor stays.
    std::vector<framework::TreeNode*> Paste(framework::TreeModel& tree, framework::TreeNode& anchor);

private:
    std::vector<int> m_indexes;
};

// A typed name: a non-empty text not starting with "-" renames a node that is no separator.
bool RenameHotDirNode(framework::TreeNode& node, std::string_view text);

// The search-and-replace menu's fields.
enum THotlistReplaceField : int
{
    hrfPath = 1,
    hrfTarget = 2,
};
// Every occurrence in the chosen fields of every path entry; the number of fields that changed.
int ReplaceInHotlist(config::TDirectoryHotlist& list, int fields, std::string_view search, std::string_view replace,
                     bool caseSensitive);

// The name of a new entry for `path`: its last folder, the drive, or "\" when there is none; every
// "&" doubled when `escapeAmpersands` (the main window's requests, whose names reach menus as typed).
std::string HotDirNameOfPath(std::string_view path, bool escapeAmpersands);

// How added paths are written ("Miscellaneous/FilenameStyle", "PathToBeRelativeTo",
// "PathModifierElements"): element 0 a path, 1 a target.
inline std::string ApplyFilenameStyle(int element, const std::string& path, const TToolbarPathStyle& style)
{
    return ApplyToolbarPathStyle(element, path, style);
}

} // namespace options::pages
