// The tree-view menu: a searchable popup that shows a menu, a list of strings or the items of a tool
// bar as a tree, narrowed by typing and picked by mouse, arrows or a shortcut letter.
#pragma once

#include "main/window/TreeViewMenuLogic.h"

#include <string>

namespace framework
{
class Menu;
class MenuItem;
} // namespace framework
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

} // namespace mainwindow
