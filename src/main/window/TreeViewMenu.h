// The tree-view menu: a searchable popup that shows a menu, a list of strings or the items of a tool
// bar as a tree, narrowed by typing and picked by mouse, arrows or a shortcut letter.
#pragma once

#include "main/window/TreeViewMenuLogic.h"
#include "platform/framework/Form.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/TreeView.h"

#include <functional>
#include <memory>
#include <string>

namespace rtl
{
class TStringList;
}
namespace toolbar
{
class TLUXToolBar;
}

namespace mainwindow
{

class TfrmTreeViewMenu : public framework::Form
{
public:
    TfrmTreeViewMenu();
    ~TfrmTreeViewMenu() override;

    // Checks the context's saved search options and places the form: at the given bounds when
    // `height` is above 0, else at the mouse cursor within its monitor's work area.
    void SetContextMode(TTreeViewMenuMode mode, int left = 0, int top = 0, int width = 0, int height = 0);
    // Narrows the tree to the search box's text with the checked options, selects and gives letters.
    void edSearchingEntryChange();
    // Fits the width to the longest entry and the height to the rows, within the height placed.
    void SetSizeToLargestElement();
    void RefreshColors();

    TTreeViewMenuGenericRoutineAndVarHolder& Holder() noexcept { return *m_holder; }
    // The absolute index of the chosen node; -1 cancelled, -2 and -3 the configuration buttons.
    int ResultIndex() const noexcept { return m_resultIndex; }
    bool CustomBounds() const noexcept { return m_customBounds; }

    framework::Panel* pnlAll = nullptr;
    framework::ToolBar* tbOptions = nullptr;
    framework::ToolButton* tbCaseSensitive = nullptr;
    framework::ToolButton* tbShowWholeBranchOrNot = nullptr;
    framework::ToolButton* tbDivider = nullptr;
    framework::ToolButton* tbIgnoreAccents = nullptr;
    framework::ToolButton* tbFullExpandOrNot = nullptr;
    framework::ToolBar* tbClose = nullptr;
    framework::ToolButton* tbCancelAndQuit = nullptr;
    framework::ToolButton* tbConfigurationTreeViewMenus = nullptr;
    framework::ToolButton* tbConfigurationTreeViewMenusColors = nullptr;
    framework::Label* lblSearchingEntry = nullptr;
    framework::Edit* edSearchingEntry = nullptr;
    framework::TreeView* tvMainMenu = nullptr;
    framework::PopupMenu* pmCaseSensitiveOrNot = nullptr;
    framework::MenuItem* pmiNotCaseSensitive = nullptr;
    framework::MenuItem* pmiCaseSensitive = nullptr;
    framework::PopupMenu* pmShowWholeBranchIfMatchOrNot = nullptr;
    framework::MenuItem* pmiShowWholeBranchIfMatch = nullptr;
    framework::MenuItem* pmiNotShowWholeBranchIfMatch = nullptr;
    framework::PopupMenu* pmIgnoreAccentsOrNot = nullptr;
    framework::MenuItem* pmiIgnoreAccents = nullptr;
    framework::MenuItem* pmiNotIgnoreAccents = nullptr;
    framework::PopupMenu* pmFullExpandOrNot = nullptr;
    framework::MenuItem* pmiFullExpand = nullptr;
    framework::MenuItem* pmiFullCollapse = nullptr;

    // Selection moves (only while a node can be chosen) and the choice.
    void SelectNextVisibleItem();
    void SelectPreviousVisibleItem();
    void SelectFirstVisibleItem();
    void SelectLastVisibleItem();
    bool AttemptToExitWithCurrentSelection();
    bool WasAbleToSelectShortCutLetter(char letter);
    void SetShortcuts();

protected:
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;

private:
    void BuildControls();
    void FormCreate();
    void FormCloseQuery();
    // The option is taken from the checked drop-down item; choosing one re-filters.
    void ToggleOption(framework::MenuItem& first, framework::MenuItem& second);
    void CheckOption(framework::MenuItem& item);
    void UpdateOptionButton(framework::ToolButton& button, const framework::MenuItem& first,
                            const framework::MenuItem& second);
    void UpdateOptionButtons();
    void Select(framework::TreeNode* node);
    void CloseWithResult(int resultIndex);
    void ApplyTreeFont();
    void tvMainMenuMouseMove(framework::Point point);
    bool tvMainMenuMouseWheel(unsigned shift, int delta);

    std::unique_ptr<TTreeViewMenuGenericRoutineAndVarHolder> m_holder;
    framework::Font m_treeFont;
    int m_resultIndex = -1;
    bool m_customBounds = false;
    framework::Point m_lastMousePos{-1, -1};
    bool m_handlersDetached = false;
};

// Each takes optional bounds for the popup; a height of 0 places it at the mouse cursor.

// The chosen menu item, or null.
framework::MenuItem* GetUserChoiceFromMenu(framework::Menu& menu, TTreeViewMenuMode mode, int left = 0, int top = 0,
                                           int width = 0, int height = 0);
// The chosen string; empty when cancelled, and without showing anything when the list is empty.
std::string GetUserChoiceFromStrings(const rtl::TStringList& strings, TTreeViewMenuMode mode, int left = 0, int top = 0,
                                     int width = 0, int height = 0);
// The chosen tool-bar button (`kind` 1, a toolbar::TLUXToolButton) or tool item inside a menu item
// (`kind` 2, a toolbar::TLUXToolItem), or null with `kind` -1.
void* GetUserChoiceFromLUXToolBar(toolbar::TLUXToolBar& toolBar, TTreeViewMenuMode mode, int& kind, int left = 0,
                                  int top = 0, int width = 0, int height = 0);

// The fillers the three use: every visible, enabled item that is not a separator, captions without
// their accelerator marks; every tool-bar button whose item is a command, a program or a menu with
// sub-items.
void FillTreeFromMenu(TTreeViewMenuGenericRoutineAndVarHolder& holder, framework::TreeModel& tree,
                      framework::Menu& menu);
void FillTreeFromToolBar(TTreeViewMenuGenericRoutineAndVarHolder& holder, framework::TreeModel& tree,
                         toolbar::TLUXToolBar& toolBar);

// Where a menu has a tree-view form when its setting asks for it: with `useTreeViewMenu` the choice is
// made in the tree-view menu and the chosen item clicked, otherwise the menu pops up at the point.
void PopupMenuOrTreeViewMenu(framework::PopupMenu& menu, bool useTreeViewMenu, TTreeViewMenuMode mode,
                             framework::Point screenPoint);

// Runs once each tree-view menu is on screen, before the user acts (tests drive it from here).
std::function<void(TfrmTreeViewMenu&)>& TreeViewMenuShownHook();

} // namespace mainwindow
