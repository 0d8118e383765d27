// The options window for the screenshots (options-screenshots): a configuration the program writes
// into a temporary folder, the window opened at its configuration page ("--page=1": miscellaneous,
// 2: language, 3: hot keys of "Main" filtered by "copy", 4: fonts, 5: icons, 6: mouse, 7: log, 8: behaviours,
// 9: quick search, 10: auto refresh, 11: ignore list, 12: terminal, 13: drag and drop; 14: the edit-hotkey
// dialog alone, a two-key sequence typed that another command has; 15: the main tool bar with a button
// of a menu's sub-bar selected, 16: the tool bars' path style, 17: the directory hot list with a
// submenu after an existence scan, a path entry selected, 18: favourite tabs, 19: the tree-view menu's
// colours); "--class=<page class>" any page by its class name (the packer plug-ins and the archivers
// with lists of their own). "--close-after=<ms>" ends it.
#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/ConfigPaths.h"
#include "config/DefaultHotkeys.h"
#include "controls/ShowMsg.h"
#include "filesources/FileFunctions.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/WcxModuleList.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/Keyboard.h"
#include "foundation/TextSettings.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/FormCommands.h"
#include "main/commands/MainCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/toolbar/ToolItems.h"
#include "main/window/ToolbarsLogic.h"
#include "main/window/TreeViewMenuLogic.h"
#include "options/EditHotkey.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsCustomColumns.h"
#include "options/pages/OptionsDirectoryHotlist.h"
#include "options/pages/OptionsFavoriteTabs.h"
#include "options/pages/OptionsHotkeys.h"
#include "options/pages/OptionsToolbar.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

namespace
{

// The icon name is the command in lower case, so "cm_Refresh" gets the icon "cm_refresh". The
// caller owns the item until it moves it into a list.
toolbar::TToolItemPtr DemoCommand(const char* command, const char* hint)
{
    auto item = std::make_unique<toolbar::TLUXCommandItem>(nullptr);
    item->SetCommand(command);
    item->Icon = rtl::Utf8LowerCase(command);
    item->Hint = hint;
    return item;
}

// A main bar with a menu whose second button has a hot key.
void FillDemoToolbar(config::TConfigChain& configuration)
{
    commands::RegisterCommandsForm(commands::TMainCommands::kClass, "Main", commands::rsHotkeyCategoryMain);
    foundation::InitKeyboard();
    hotkeys::THotKeyManager& manager = config::ProgramHotKeyManager();
    hotkeys::SetHotMan(&manager);
    toolbar::TLUXToolBarItems items;
    items.Add(DemoCommand("cm_Refresh", "Refresh"));
    items.Add(DemoCommand("cm_RunTerm", "Run terminal"));
    items.Add(std::make_unique<toolbar::TLUXSeparatorItem>());
    items.Add(DemoCommand("cm_Copy", "Copy"));
    auto menu = std::make_unique<toolbar::TLUXMenuItem>();
    menu->Icon = "cm_options";
    menu->Hint = "Folders";
    menu->SubItems.Add(DemoCommand("cm_MakeDir", "Create directory"));
    auto view = DemoCommand("cm_View", "View file\nwith the viewer");
    // The ID has to be read before the move below, which leaves view null. The hot key at the end
    // refers to the button by this ID.
    const std::string id = dynamic_cast<toolbar::TLUXNormalItem&>(*view).GetID();
    menu->SubItems.Add(std::move(view));
    menu->SubItems.Add(DemoCommand("cm_Edit", "Edit"));
    // The menu becomes item 4, counting from 0 with the separator included; wmain selects it by
    // that number, so items added before it would shift it.
    items.Add(std::move(menu));
    items.Add(DemoCommand("cm_Search", "Search"));
    // items ends with this function, so the bar reaches the options page only through the
    // configuration it is saved in here.
    mainwindow::SaveToolbarItems(*configuration.MainConfig(), "MainToolbar", items);
    manager.Forms().FindOrCreate("Main").Hotkeys.Add(
        {"Ctrl+Alt+T"}, {"ToolBarID=TfrmOptionsToolbar", "ToolItemID=" + id}, "cm_ExecuteToolbarItem");
}

// The hot list's four marks from the icon theme, as the main window loads them.
void FillDemoHotlistImages(framework::ImageList& images)
{
    // The size matches the 16 pixels asked of GetThemeIcon below.
    images.SetSize(16, 16);
    if (!fileviews::icons::PixMapManager)
        return;
    // The pictures are added in this order, which decides their positions in the list: with all
    // four found, "submenu" is 0 and "newaddition" is 3.
    for (const char* name : {"submenu", "dirmissing", "submenuwithmissing", "newaddition"})
        if (auto picture = fileviews::icons::PixMapManager->GetThemeIcon(name, 16))
            images.AddBitmap(*picture);
}

config::THotDir& AddDemoHotDir(config::TDirectoryHotlist& list, config::THotDirKind kind, const char* name,
                               const char* path = "", const char* target = "")
{
    auto entry = std::make_unique<config::THotDir>();
    entry->kind = kind;
    entry->name = name;
    entry->path = path;
    entry->target = target;
    // The reference is taken before the move because entry is null afterwards; the object itself
    // stays at its place on the heap. Callers use it to set further fields, as with pathSort
    // below.
    config::THotDir& added = *entry;
    list.Add(std::move(entry));
    return added;
}

// A submenu with a folder that exists and one that is gone, a separator, and an unmapped drive.
void FillDemoHotlist(config::TDirectoryHotlist& list)
{
    list.Clear();
    // This submenu must stay first, with "Windows" as its first child: wmain reaches that entry as
    // the first item under the first root of the tree.
    AddDemoHotDir(list, config::hdkSubmenuStart, "Projects");
    AddDemoHotDir(list, config::hdkChangePath, "Windows", "C:\\windows\\", "%NAVIGATOR_PATH%").pathSort = 1;
    AddDemoHotDir(list, config::hdkChangePath, "Old work", "C:\\old work\\gone\\");
    // Closes "Projects"; the list is flat, and the entries between the start and end kinds make up
    // the submenu.
    AddDemoHotDir(list, config::hdkSubmenuEnd, "--");
    AddDemoHotDir(list, config::hdkSeparator, "-");
    AddDemoHotDir(list, config::hdkChangePath, "Users", "C:\\users\\");
    AddDemoHotDir(list, config::hdkChangePath, "Archive", "Q:\\archive\\");
    // For a command entry the path argument carries the command's name instead of a folder.
    AddDemoHotDir(list, config::hdkCommand, "Refresh", "cm_Refresh");
}

// Builds a flat list in which a start and an end entry enclose the submenu "Work", then records
// "Photos" as the entry loaded last. The page's SelectLastLoadedEntry, called in wmain, depends on
// that record.
void FillDemoFavoriteTabs(config::TConfigChain& configuration)
{
    config::TFavoriteTabsList& list = configuration.objects.favoriteTabs;
    list.Clear();
    // Returns the stored entry, so a caller can set more of its fields or read its ID after it has
    // joined the list.
    const auto add = [&list](config::TFavoriteTabsKind kind, const char* name)
    {
        auto entry = std::make_unique<config::TFavoriteTabs>();
        entry->kind = kind;
        entry->name = name;
        config::TFavoriteTabs& added = *entry;
        list.Add(std::move(entry));
        return &added;
    };
    add(config::ftkEntry, "Sources and build");
    const config::TFavoriteTabs* photos = add(config::ftkEntry, "Photos");
    // add takes a C string, so the constant goes through a temporary std::string, which lives
    // until the call has returned.
    add(config::ftkSeparator, std::string(config::kHotlistSeparatorText).c_str());
    add(config::ftkSubmenuStart, "Work");
    add(config::ftkEntry, "Reports")->existingTabsToKeep = config::kTabsBoth;
    add(config::ftkEntry, "Mail attachments");
    add(config::ftkSubmenuEnd, "--");
    list.SetLastLoadedUniqueId(photos->uniqueId);
    configuration.settings.favoriteTabsUseRestoreExtraOptions = true;
}

} // namespace

// Runs in a fixed order: the configuration and the environment first, then the sample data for the
// chosen page, then the window, and last the selections inside the page. The data must be in place
// before ShowOptionsByName, while the selections need the form that this call creates. Page 14
// goes its own way and returns early.
int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    // Handled before the branch for page 14, so the option is read on that path too.
    framework::demo::CloseAfterOption(application, argc, argv);

    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::string folder;
    for (const wchar_t* c = temp; *c; ++c)
        folder += static_cast<char>(*c);
    // GetTempPathW ends its result with a backslash, so the folder name can follow directly.
    folder += "ravlen-options-demo\\";
    config::ExePath = "C:\\Program Files\\Ravlen\\";
    config::ConfigDir = folder;
    config::ThumbnailCacheDir = folder + "cache\\thumbnails";
    // This and the next path are put together now, so they keep the fixed program folder even when
    // ExePath is replaced further down for some pages.
    config::PixmapsDir = config::ExePath + "pixmaps\\";
    config::HighlightersDir = config::ExePath + "highlighters\\";
    config::ConfigLocation location{folder + "settings\\", folder, "", config::ExePath};
    // The environment and some page settings point into this object, so it must stay alive until
    // Run has returned.
    config::TConfigChain configuration(config::SystemConfigFiles(), location);
    configuration.InitConfiguration();
    options::TOptionsEnvironment environment;
    environment.configuration = &configuration;
    options::SetOptionsEnvironment(std::move(environment));

    // The result is an index into the 20 entries of pages, so a number out of range is pulled in:
    // 25 becomes 19 and -3 becomes 0.
    const int page = std::clamp(framework::demo::Option(argc, argv, L"page", 0), 0, 19);
    if (page == 14)
    {
        foundation::InitKeyboard();
        hotkeys::THotKeyManager& manager = config::ProgramHotKeyManager();
        hotkeys::SetHotMan(&manager);
        hotkeys::THMForm& main = manager.Forms().FindOrCreate("Main");
        // The sequence belongs to cm_Copy while the dialog below is opened for cm_Move, which is
        // what makes typing it a conflict.
        main.Hotkeys.Add({"Ctrl+K", "F5"}, {}, "cm_Copy");
        main.Controls.FindOrCreate("Files Panel");
        main.Controls.FindOrCreate("Command Line");
        options::TfrmEditHotkey dialog;
        // Execute returns only when the dialog is closed, so the typing is left to a timer that
        // fires after half a second while the dialog is open.
        framework::Timer& typing = application.Make<framework::Timer>();
        typing.SetInterval(500);
        typing.SetEnabled(true);
        // The timer switches itself off on its first tick, so the keys are entered once. The
        // captured dialog is a local that outlives Execute, during which the tick arrives.
        typing.onTimer = [&dialog](framework::Timer& timer)
        {
            timer.SetEnabled(false);
            dialog.SetShortcuts({"Ctrl+K", "F5"});
            dialog.CheckHotkeyConflicts();
        };
        dialog.Execute(false, "Main", "cm_Move", nullptr, {}, 0);
        return 0;
    }
    // These pages need the theme's pictures. The manager must exist before FillDemoHotlistImages,
    // which adds nothing without it.
    if (page == 5 || page == 15 || page == 17 || page == 18)
    {
        // The icon themes of the source tree, as if the program were installed there.
        wchar_t exe[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::string resources;
        for (const wchar_t* c = exe; *c; ++c)
            resources += static_cast<char>(*c);
        // Takes off the file name and three folders: C:\ravlen\out\x64\bin\demo.exe becomes
        // C:\ravlen. The program must therefore lie at least three folders deep.
        for (int up = 0; up < 4; ++up)
            resources.erase(resources.find_last_of('\\'));
        config::ExePath = resources + "\\resources\\";
        fileviews::icons::CreatePixMapManager(fileviews::icons::PixMapManagerSettingsFrom(
            configuration.settings, resources + "\\resources", "", true, config::ConfigDir));
    }
    if (page == 3)
    {
        commands::RegisterCommandsForm(commands::TMainCommands::kClass, "Main", commands::rsHotkeyCategoryMain);
        hotkeys::THotKeyManager& manager = config::ProgramHotKeyManager();
        hotkeys::SetHotMan(&manager);
        config::AddDefaultHotkeys(manager, config::SystemConfigFiles(), folder,
                                  configuration.settings.nameShortcutFile);
        // A key of the file panels only, to show the controls column.
        manager.Forms()
            .FindOrCreate("Main")
            .Controls.FindOrCreate("Files Panel")
            .Hotkeys.Add({"Ctrl+Ins"}, {}, "cm_Copy");
    }
    if (page == 15)
        FillDemoToolbar(configuration);
    // Made by the application and not inside the block below, because the environment keeps its
    // address for as long as the window is open.
    framework::ImageList& hotlistImages = application.Make<framework::ImageList>();
    if (page == 17 || page == 18)
    {
        FillDemoHotlistImages(hotlistImages);
        // Works on a copy of the current environment and sets it back whole, so the configuration
        // pointer given earlier is kept.
        options::TOptionsEnvironment withImages = options::OptionsEnvironment();
        withImages.hotlistImages = &hotlistImages;
        options::SetOptionsEnvironment(std::move(withImages));
    }
    if (page == 17)
        FillDemoHotlist(configuration.objects.hotlist);
    if (page == 19)
    {
        options::TOptionsEnvironment withPainter = options::OptionsEnvironment();
        // The painter captures nothing and only passes the call on to the state it is given, so it
        // can outlive this block.
        withPainter.drawTreeViewMenuNode = [](const mainwindow::TTreeViewMenuGenericRoutineAndVarHolder& state,
                                              framework::TreeView& tree, framework::Canvas& canvas,
                                              const framework::TreeNodePaint& paint)
        { state.TreeViewMenuAdvancedCustomDrawItem(tree, canvas, paint); };
        options::SetOptionsEnvironment(std::move(withPainter));
    }
    if (page == 18)
        FillDemoFavoriteTabs(configuration);
    // The position is the page number, so the order has to agree with "--page" and the count with
    // the upper limit of the clamp above. Entry 14 only holds its place, since that page has
    // returned by now.
    const char* pages[] = {"TfrmOptionsConfiguration", "TfrmOptionsMisc",
                           "TfrmOptionsLanguage",      "TfrmOptionsHotkeys",
                           "TfrmOptionsFonts",         "TfrmOptionsIcons",
                           "TfrmOptionsMouse",         "TfrmOptionsLog",
                           "TfrmOptionsBehavior",      "TfrmOptionsQuickSearchFilter",
                           "TfrmOptionsAutoRefresh",   "TfrmOptionsIgnoreList",
                           "TfrmOptionsTerminal",      "TfrmOptionsDragDrop",
                           "TfrmOptionsHotkeys",       "TfrmOptionsToolbar",
                           "TfrmOptionsToolbarExtra",  "TfrmOptionsDirectoryHotlist",
                           "TfrmOptionsFavoriteTabs",  "TfrmOptionsTreeViewMenuColor"};
    // "--class=<page class>" opens any registered page by its name instead.
    std::string className = pages[page];
    // The value starts after the 8 characters of "--class=", and the last such option wins. It
    // replaces only the name: the preparations above still go by the page number, so
    // "--class=TfrmOptionsToolbar" alone opens that page without the sample bar.
    for (int i = 1; i < argc; ++i)
        if (std::wstring_view(argv[i]).starts_with(L"--class="))
            className.assign(argv[i] + 8, argv[i] + std::wcslen(argv[i]));
    // This block and the three after it go by the class name, because these pages have no number
    // in the table.
    if (className == "TfrmOptionsFilesViews")
    {
        // Four different examples of the size formats.
        config::TMainSettings& settings = configuration.settings;
        settings.fileSizeFormat = foundation::fsfPersonalizedKilo;
        settings.headerSizeFormat = foundation::fsfMega;
        settings.headerDigits = 2;
        settings.footerSizeFormat = foundation::fsfByte;
        settings.operationSizeFormat = foundation::fsfPersonalizedFloat;
        settings.operationSizeDigits = 3;
    }
    if (className == "TfrmOptionsPluginsWCX")
    {
        // Two libraries, one of them serving three extensions with one disabled.
        filesources::TWCXModuleList& packers = filesources::ConfiguredPackerPlugins();
        // One library file is listed once per extension; the entries belong together only through
        // the equal path, so it must be the same in all three.
        packers.Add("zip", 95, true, "%NAVIGATOR_PATH%\\plugins\\wcx\\zipfamily\\zipfamily.wcx64");
        packers.Add("jar", 95, true, "%NAVIGATOR_PATH%\\plugins\\wcx\\zipfamily\\zipfamily.wcx64");
        packers.Add("tgz", 95, false, "%NAVIGATOR_PATH%\\plugins\\wcx\\zipfamily\\zipfamily.wcx64");
        packers.Add("iso", 0, true, "C:\\Tools\\Plugins\\iso.wcx64");
    }
    if (className == "TfrmOptionsArchivers")
    {
        // The program's own archiver descriptions from the source tree, copied so that the first-time
        // configuration writes only the copy.
        wchar_t exe[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring source = exe;
        // The same climb of four steps as for the icon themes, here in wide characters for
        // CopyFileW.
        for (int up = 0; up < 4; ++up)
            source.erase(source.find_last_of(L'\\'));
        // The copy is made with FALSE as its last argument, so it replaces the file of an earlier
        // run and each run starts from the source tree's descriptions.
        std::wstring target;
        for (const char c : folder)
            target += static_cast<wchar_t>(c);
        ::CopyFileW((source + L"\\resources\\default\\multiarc.ini").c_str(), (target + L"multiarc.ini").c_str(),
                    FALSE);
        filesources::ConfiguredArchivers.LoadFromFile(folder + "multiarc.ini");
        // As where the archivers are installed.
        for (int i = 0; i < filesources::ConfiguredArchivers.GetCount(); ++i)
            filesources::ConfiguredArchivers.GetItem(i)->Enabled = true;
    }
    if (className == "TfrmOptionsCustomColumns")
    {
        // A set of its own look (a blue name column, a tinted size column) beside a plain one, and
        // the previews over the program's folder.
        fileviews::SetFileViewSettings(&configuration.settings);
        filesources::FillFileFunctionList();
        fileviews::TPanelColumnsList& sets = fileviews::ColumnSetList();
        // Emptied first so that "Default" gets index 0, the set that is coloured below.
        sets.Clear();
        for (const char* name : {"Default", "Compact"})
        {
            auto set = std::make_unique<fileviews::TPanelColumnsClass>();
            set->MakeDefault();
            set->Name = name;
            sets.Add(std::move(set));
        }
        fileviews::TPanelColumnsClass& coloured = *sets.SetAt(0);
        coloured.CustomView = true;
        // Colours are in the Windows order 0xBBGGRR: 0xC00000 is a blue without green or red, and
        // 0xE0FFFF a very light yellow.
        coloured.SetColumnTextColor(0, 0xC00000);
        coloured.SetColumnBackground(2, 0xE0FFFF);
        coloured.SetColumnBackground2(2, 0xC8F0F0);
        wchar_t exe[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring programFolder = exe;
        programFolder.erase(programFolder.find_last_of(L'\\'));
        ::SetCurrentDirectoryW(programFolder.c_str());
    }
    // From here on GetOptionsForm() is used without a null check, so this call has to come before
    // all that follows.
    options::ShowOptionsByName(className);
    if (className == "TfrmOptionsCustomColumns")
        if (auto* columnsPage = dynamic_cast<options::TfrmOptionsCustomColumns*>(
                options::GetOptionsForm()->FindEditor(options::TfrmOptionsCustomColumns::kClass)))
        {
            // The width editor open on the size column.
            columnsPage->stgColumns->SetFocus();
            // Grid row 3 belongs to column 2 of the set, the size column tinted above, because row
            // 0 holds the headings.
            columnsPage->stgColumns->MoveTo(options::TfrmOptionsCustomColumns::kColWidth, 3,
                                            framework::CursorScroll::Full, framework::CursorEvents::Raise);
            columnsPage->stgColumns->ShowEditor();
        }
    if (page == 3)
        if (auto* hotkeysPage = dynamic_cast<options::TfrmOptionsHotkeys*>(
                options::GetOptionsForm()->FindEditor(options::TfrmOptionsHotkeys::kClass)))
        {
            // The filter is set first, so the loop looks for cm_Copy among the rows that the grid
            // has afterwards.
            hotkeysPage->edtFilter->SetText("copy");
            for (int row = 1; row < hotkeysPage->stgCommands->RowCount(); ++row)
                if (hotkeysPage->stgCommands->Cell(0, row) == "cm_Copy")
                    hotkeysPage->stgCommands->SetRow(row);
        }
    if (page == 15)
        if (auto* toolbarPage = dynamic_cast<options::TfrmOptionsToolbar*>(
                options::GetOptionsForm()->FindEditor(options::TfrmOptionsToolbar::kClass)))
        {
            // Item 4 is the "Folders" menu from FillDemoToolbar. Selecting it brings up its
            // sub-bar as the second tool bar, where button 1 is "View file", the one with the hot
            // key; the size check covers the case that no sub-bar is there.
            toolbarPage->SelectButton(4);
            if (toolbarPage->Toolbars().size() > 1)
                toolbarPage->PressButton(*toolbarPage->Toolbars()[1]->GetButton(1));
        }
    if (page == 17)
        if (auto* hotlistPage = dynamic_cast<options::TfrmOptionsDirectoryHotlist*>(
                options::GetOptionsForm()->FindEditor(options::TfrmOptionsDirectoryHotlist::kClass)))
        {
            // The scan comes first, and the refresh then names the entry to select: the first item
            // of the first root, "Windows" inside "Projects".
            hotlistPage->miDetectIfPathExistClick(1);
            hotlistPage->RefreshTreeView(&hotlistPage->tvDirectoryHotlist->Items().Root(0).Item(0));
        }
    // The entry selected here is "Photos", through the ID that FillDemoFavoriteTabs stored.
    if (page == 18)
        if (auto* favoritePage = dynamic_cast<options::TfrmOptionsFavoriteTabs*>(
                options::GetOptionsForm()->FindEditor(options::TfrmOptionsFavoriteTabs::kClass)))
            favoritePage->SelectLastLoadedEntry();
    // Closing the options window has to end Run explicitly. The handler is attached to the form,
    // so it can be set only once the window exists.
    options::GetOptionsForm()->onDestroy = [&application](framework::Form&) { application.Terminate(); };
    application.Run();
    return 0;
}
