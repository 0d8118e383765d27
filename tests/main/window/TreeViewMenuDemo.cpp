// The tree-view menu over a directory hot list narrowed by a typed text, for the screenshot of
// tests/main/window/tree-view-menu-screenshots. Not part of ravlen.exe.
//
//   tree_view_menu_demo.exe [--close-after=<ms>]
#include "main/window/TreeViewMenu.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    // The menu's form runs its own message loop, so the application is initialized before any menu
    // object is made.
    Application& application = Application::Instance();
    application.Initialize();

    PopupMenu& hotList = application.Make<PopupMenu>();
    MenuItem& documents = hotList.Add("&Documents");
    documents.Add("Letters");
    documents.Add("Invoices && receipts");
    documents.Add("Scanned documents");
    MenuItem& projects = hotList.Add("&Projects");
    projects.Add("Ravlen");
    projects.Add("Website");
    projects.Add("Project docs");
    hotList.Add("Downloads");
    hotList.Add("Music");
    MenuItem& photos = hotList.Add("Photos");
    photos.Add("Holidays 2025");
    photos.Add("Family");
    hotList.Add("-");
    hotList.Add("Add current directory");
    hotList.Add("Configuration...");

    // GetUserChoiceFromMenu blocks until the menu closes, so the text has to be entered from this
    // hook, and the hook has to be set before that call.
    mainwindow::TreeViewMenuShownHook() = [](mainwindow::TfrmTreeViewMenu& form)
    {
        // Two leaves in different branches hold this text, "Scanned documents" and "Project docs",
        // so the narrowed tree still shows both levels.
        form.edSearchingEntry->SetText("doc");
        form.edSearchingEntry->SetSelection(3, 0);
    };
    // Set up before the menu opens, since no later line runs while it is open.
    demo::CloseAfterOption(application, argc, argv);
    mainwindow::GetUserChoiceFromMenu(hotList, mainwindow::tvmHotDirectory, 40, 40, 420, 330);
    return 0;
}
