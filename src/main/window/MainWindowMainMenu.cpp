// The main menu bar: the menus a user of a two-panel file manager looks for, in the order of the work
// (files, marking, commands, network, tabs, the view, configuration, help), each item a built command's
// action that runs without parameters (the operations of the function keys have their bar) (its caption, picture and
// the shortcut its hot key gives the action). The menu gives every caption without one an accelerator of its own. The
// operation items that the progress part adds stay at the bar's right end.
#include "foundation/ResourceStrings.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Menus.h"

#include <span>
#include <string_view>

namespace mainwindow
{

using namespace framework;

namespace
{

const foundation::ResourceString rsMnuFiles{"TfrmMain.mnuFiles.Caption", "&Files"};
const foundation::ResourceString rsMnuMark{"TfrmMain.mnuMark.Caption", "&Mark"};
const foundation::ResourceString rsMnuCommands{"TfrmMain.mnuCmd.Caption", "&Commands"};
const foundation::ResourceString rsMnuNetwork{"TfrmMain.mnuNetwork.Caption", "&Network"};
const foundation::ResourceString rsMnuTabs{"TfrmMain.mnuTabs.Caption", "&Tabs"};
const foundation::ResourceString rsMnuShow{"TfrmMain.mnuShow.Caption", "&Show"};
const foundation::ResourceString rsMnuConfiguration{"TfrmMain.mnuConfig.Caption", "C&onfiguration"};
const foundation::ResourceString rsMnuHelp{"TfrmMain.mnuHelp.Caption", "&Help"};
const foundation::ResourceString rsMnuTabOptions{"TfrmMain.mnuTabOptions.Caption", "Tab &Options"};

struct TMainMenuRec
{
    const foundation::ResourceString& caption;
    // Command names without "cm_"; "-" a separator; "[" ... "]" the tab options' submenu.
    std::span<const std::string_view> items;
};

// clang-format off
constexpr std::string_view kFiles[] = {
    "MultiRename", "SetFileProperties", "FileProperties", "EditComment", "CalculateSpace", "-",
    "PackFiles", "ExtractFiles", "TestArchive", "OpenArchive", "-",
    "CheckSumCalc", "CheckSumVerify", "CompareContents", "FileSpliter", "FileLinker", "SymLink", "HardLink", "-",
    "Exit"};
constexpr std::string_view kMark[] = {
    "MarkPlus", "MarkMinus", "MarkMarkAll", "MarkUnmarkAll", "MarkInvert", "MarkCurrentExtension",
    "UnmarkCurrentExtension", "-",
    "SaveSelection", "RestoreSelection", "SaveSelectionToFile", "LoadSelectionFromFile", "LoadSelectionFromClip", "-",
    "CopyNamesToClip", "CopyFullNamesToClip", "CopyFileDetailsToClip", "-",
    "CompareDirectories"};
constexpr std::string_view kCommands[] = {
    "Search", "SyncDirs", "DirHotList", "DirHistory", "OpenVirtualFileSystemList", "RunTerm", "-",
    "TargetEqualSource", "Exchange", "-",
    "OperationsViewer", "ViewLogFile", "DoAnyCmCommand"};
constexpr std::string_view kNetwork[] = {
    "NetworkConnect", "NetworkDisconnect", "MapNetworkDrive", "CopyNetNamesToClip"};
constexpr std::string_view kTabs[] = {
    "NewTab", "OpenDirInNewTab", "RenameTab", "CloseTab", "CloseAllTabs", "CloseDuplicateTabs", "-",
    "NextTab", "PrevTab", "MoveTabLeft", "MoveTabRight", "ShowTabsList", "-",
    "[", "SetTabOptionNormal", "SetTabOptionPathLocked", "SetTabOptionPathResets", "SetTabOptionDirsInNewTab", "]",
    "-",
    "SaveTabs", "LoadTabs", "SaveFavoriteTabs", "CopyAllTabsToOpposite"};
constexpr std::string_view kShow[] = {
    "BriefView", "ColumnsView", "ThumbnailsView", "FlatView", "TreeView", "QuickView", "-",
    "SortByName", "SortByExt", "SortBySize", "SortByDate", "SortByAttr", "ReverseOrder", "-",
    "ShowSysFiles", "HorizontalFilePanels", "MainFontZoomIn", "MainFontZoomOut", "-",
    "Refresh"};
constexpr std::string_view kConfiguration[] = {
    "Options", "FileAssoc", "ConfigHotKeys", "ConfigToolbars", "ConfigDirHotList", "ConfigFavoriteTabs",
    "ConfigArchivers", "ConfigPlugins", "-",
    "ConfigSavePos", "ConfigSaveSettings"};
constexpr std::string_view kHelp[] = {"HelpIndex", "Keyboard", "VisitHomePage", "-", "About"};
// clang-format on

const TMainMenuRec kMainMenus[] = {
    {rsMnuFiles, kFiles}, {rsMnuMark, kMark}, {rsMnuCommands, kCommands},           {rsMnuNetwork, kNetwork},
    {rsMnuTabs, kTabs},   {rsMnuShow, kShow}, {rsMnuConfiguration, kConfiguration}, {rsMnuHelp, kHelp},
};

} // namespace

void TfrmMain::BuildMainMenu()
{
    mnuMain->SetAutoHotkeys(true);
    int index = 0;
    for (const TMainMenuRec& rec : kMainMenus)
    {
        MenuItem& menu = mnuMain->Add(rec.caption.Str());
        menu.SetName("mnuMain" + std::to_string(index++));
        MenuItem* into = &menu;
        bool separatorDue = false;
        for (const std::string_view name : rec.items)
        {
            if (name == "-")
            {
                separatorDue = !into->Items().empty();
                continue;
            }
            if (name == "[" || name == "]")
            {
                if (separatorDue)
                    into->AddSeparator();
                separatorDue = false;
                into = name == "[" ? &menu.Add(rsMnuTabOptions.Str()) : &menu;
                continue;
            }
            Action* action = actionLst->Find("act" + std::string(name));
            if (!action || !commands::IsMainCommandBuilt("cm_" + std::string(name)))
                continue;
            if (separatorDue)
                into->AddSeparator();
            separatorDue = false;
            into->Add({}).SetAction(action);
        }
    }
}

} // namespace mainwindow
