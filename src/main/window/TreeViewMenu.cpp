#include "main/window/TreeViewMenu.h"

namespace mainwindow
{

framework::MenuItem* GetUserChoiceFromMenu(framework::Menu&, TTreeViewMenuMode, int, int, int, int)
{
    return nullptr;
}

std::string GetUserChoiceFromStrings(const rtl::TStringList&, TTreeViewMenuMode, int, int, int, int)
{
    return {};
}

void* GetUserChoiceFromLUXToolBar(toolbar::TLUXToolBar&, TTreeViewMenuMode, int& kind, int, int, int, int)
{
    kind = -1;
    return nullptr;
}

} // namespace mainwindow
