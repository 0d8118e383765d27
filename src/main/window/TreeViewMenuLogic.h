// The tree-view menu's rules that need no window: its contexts and their captions, the data of its
// nodes, the search state, which nodes a typed text keeps, the shortcut letters, the moves of the
// selection and what a key does.
#pragma once

#include "config/ColorThemes.h"
#include "config/ConfigKeys.h"
#include "platform/framework/TreeModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{
class Canvas;
class TreeView;
struct TreeNodePaint;
} // namespace framework
namespace rtl
{
class TStringList;
}

namespace mainwindow
{

// The context the menu is shown in; also the index of its caption and of its saved search options.
enum TTreeViewMenuMode
{
    tvmHotDirectory,
    tvmFavoriteTabs,
    tvmDirHistory,
    tvmViewHistory,
    tvmToolBar,
    tvmMainMenu,
    tvmCommandLineHistory,
    tvmFileOrDir,
};
constexpr int kTreeViewMenuModeCount = 8;

// The label above the search box; raises rtl::Exception for a value outside the contexts.
std::string TreeViewMenuCaption(int mode);

// The search options of every context: the configuration keeps the first seven, the last lives only
// while the program runs.
config::TTreeViewMenuContext& TreeViewMenuContextOptions(config::TMainSettings& settings, TTreeViewMenuMode mode);

// The data object of every node.
struct TTreeMenuItem
{
    void* Data = nullptr; // what the node stands for: a menu item, a tool-bar button, a tool item, or nothing
    int Kind = 0;         // 0 plain or branch, 1 tool-bar button, 2 tool item inside a tool-bar menu
    std::string SecondaryText;
    char ShortcutLetter = ' ';
};

// The node's data object; null for a node that the holder didn't make.
TTreeMenuItem* TreeMenuItemOf(const framework::TreeNode& node) noexcept;

// A stretch of a node's text, drawn as found text or as plain text.
struct TTreeViewMenuTextPiece
{
    std::string text;
    bool found = false;
};

// The search state and drawing settings of one tree; owns the nodes' data objects.
class TTreeViewMenuGenericRoutineAndVarHolder
{
public:
    TTreeViewMenuMode ContextMode = tvmHotDirectory;
    bool CaseSensitive = false;
    bool IgnoreAccents = false;
    bool ShowWholeBranchIfMatch = false;
    // Prepared as the accent-aware search compares: folded when accents are ignored, upper-cased
    // when the search is not case sensitive.
    std::string SearchingText;
    bool ShowShortcut = true;
    bool BranchesSelectable = false;
    // Background, shortcut, normal, secondary, found and unselectable text, then the same under the
    // cursor.
    config::TTreeViewMenuColors Colors{};

    framework::TreeNode& AddTreeViewMenuItem(framework::TreeModel& tree, framework::TreeNode* parent, std::string text,
                                             std::string secondaryText, int kind, void* data);

    // Takes the three options and the text as typed.
    void SetSearch(std::string_view typed, const config::TTreeViewMenuContext& options, bool showShortcut);
    bool Matches(std::string_view text) const;
    // Nodes without children, and branches where they may be chosen.
    bool IsSelectable(const framework::TreeNode& node) const noexcept;
    // The text cut at every occurrence of the search text.
    std::vector<TTreeViewMenuTextPiece> TextPieces(std::string_view text) const;

    // Draws a node after the tree's default painting, whose text it takes over. Also the colour
    // options' preview.
    void TreeViewMenuAdvancedCustomDrawItem(framework::TreeView& tree, framework::Canvas& canvas,
                                            const framework::TreeNodePaint& paint) const;

private:
    std::vector<std::unique_ptr<TTreeMenuItem>> m_items;
};

// Every string a root node; the chosen node's text is the result.
void FillTreeFromStrings(TTreeViewMenuGenericRoutineAndVarHolder& holder, framework::TreeModel& tree,
                         const rtl::TStringList& strings);

// Narrows the tree to the search text (or shows and expands it all for an empty one) and returns the
// node to select, or null when nothing is left to choose.
framework::TreeNode* ApplyTreeViewMenuSearch(framework::TreeModel& tree,
                                             const TTreeViewMenuGenericRoutineAndVarHolder& holder);

// Gives the letters "0"-"9", "a"-"z" to the selectable nodes of the rows on screen, starting at row
// `topRow`, `rowsOnScreen` rows; every other node gets none.
void SetShortcuts(framework::TreeModel& tree, const TTreeViewMenuGenericRoutineAndVarHolder& holder, int topRow,
                  int rowsOnScreen);
// The first shown node carrying the letter (either case), or null.
framework::TreeNode* FindShortcutNode(const framework::TreeModel& tree, char letter);

// The absolute index to close with when `selected` may be chosen, else -1.
int TreeViewMenuChoice(const framework::TreeNode* selected, const TTreeViewMenuGenericRoutineAndVarHolder& holder);

bool IsAtLeastOneItemVisibleAndSelectable(const framework::TreeModel& tree,
                                          const TTreeViewMenuGenericRoutineAndVarHolder& holder);

enum class TTreeViewMenuStep
{
    First,
    Last,
    Next,
    Previous,
};
// The node a move selects: over all nodes in tree order, wrapping at both ends, stepping over those
// without a row and those that can't be chosen. Null when none can be chosen.
framework::TreeNode* StepVisibleItem(const framework::TreeModel& tree,
                                     const TTreeViewMenuGenericRoutineAndVarHolder& holder,
                                     const framework::TreeNode* current, TTreeViewMenuStep step);

enum class TTreeViewMenuKeyAction
{
    None,
    SelectFirst,
    SelectLast,
    SelectPrevious,
    SelectNext,
    Shortcut, // Alt with a digit or letter
    Choose,
    Cancel,
};
// What a key does; the form consumes it when the action did something. `caret` and `textLength`
// are those of the search box.
TTreeViewMenuKeyAction TreeViewMenuKeyAction(uint16_t key, unsigned shift, bool searchBoxFocused, size_t caret,
                                             size_t textLength);

// The form's result index: -3 asks for the colour options, -2 for the menu options, -1 cancels, an
// index is the chosen node. As a modal result: "All", "Yes", "Cancel", "OK".
int TreeViewMenuModalResult(int resultIndex) noexcept;

} // namespace mainwindow
