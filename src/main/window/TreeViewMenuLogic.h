// The tree-view menu's rules that need no window: its contexts and their captions, the search state,
// which nodes a typed text keeps, the shortcut letters and the moves of the selection.
#pragma once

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

} // namespace mainwindow
