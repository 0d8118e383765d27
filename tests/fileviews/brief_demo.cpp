// Shows a brief view of a folder for the screenshot (brief-screenshots): the demo makes the folder
// itself (sub-folders and files of many kinds whose names run over several columns), with the
// extensions aligned at the right edge of each column, icons sized for the screen's density and the
// cursor on a file of the second column.
//   brief_demo.exe [--close-after=<ms>]
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/BriefFileView.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace fileviews;

// For "C:\tools\brief_demo.exe" this gives "C:\tools", without a trailing backslash, so the caller
// adds one before "pixmaps".
std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring folder(path);
    return rtl::WideToUtf8(folder.substr(0, folder.rfind(L'\\')));
}

int ScreenDpi()
{
    // A null window gives the context of the whole screen, which must be released again after the
    // query.
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // 96 is the density of 100 % scaling and stands in when the query yields nothing usable.
    return dpi > 0 ? dpi : 96;
}

// Rebuilds the folder at every start, so files left from an earlier run do not change the picture.
// Whatever was in it is deleted.
std::string MakeFolder()
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // GetTempPathA returns a path that ends with a backslash, so the name is appended directly.
    const std::string folder = std::string(temp) + "ravlen-brief-demo\\";
    std::error_code ignored;
    // The overload with an error code does not throw, so a leftover that cannot be deleted does
    // not stop the demo.
    std::filesystem::remove_all(folder, ignored);
    // This also creates the folder itself, so it has to come before the files are written.
    for (const char* sub : {"Archive", "Invoices", "Photos", "Projects"})
        std::filesystem::create_directories(folder + sub);
    // Each file gets its own name as content, so none is empty.
    for (const char* name :
         {"annual report.pdf", "backup.zip",  "budget 2026.xlsx",  "build.log",   "changelog.md",      "contacts.csv",
          "draft.docx",        "holiday.jpg", "index.html",        "install.exe", "LICENSE",           "logo.png",
          "main.cpp",          "Makefile",    "meeting notes.txt", "music.mp3",   "presentation.pptx", "readme.txt",
          "schedule.ics",      "script.lua",  "settings.ini",      "style.css",   "todo.txt",          "video.mp4"})
        std::ofstream(std::filesystem::path(rtl::Utf8ToWide(folder + name))) << name;
    return folder;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    demo::CloseAfterOption(application, argc, argv);
    const int dpi = ScreenDpi();

    static config::TMainSettings settings;
    settings.listFilesInThread = false;
    // Scales from 96 dpi: at 144 dpi the icons become 24 pixels and the client area below 840 by
    // 390.
    settings.iconsSize = ::MulDiv(16, dpi, 96);
    settings.iconsShowMode = 3;
    settings.filesViewsBriefViewFileExtAligned = true;
    SetFileViewSettings(&settings);
    // These services are set before the view is created, since it opens a real folder through the
    // shared local source.
    filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
    services.canReadDirectory = [](const std::string& path) { return foundation::DirectoryExists(path); };
    services.sharedFileSystemSource = [] { return filesources::TFileSystemFileSource::GetSharedInstance(); };
    filesources::FillFileFunctionList();

    icons::TPixMapManagerSettings iconSettings;
    // Mode and size are taken from the view's settings, so the manager makes icons of the size the
    // view is told to use.
    iconSettings.showMode = settings.iconsShowMode;
    iconSettings.iconSize = settings.iconsSize;
    iconSettings.screenPpi = dpi;
    iconSettings.themeBaseDirs = {ProgramFolder() + "\\pixmaps"};
    icons::CreatePixMapManager(iconSettings);
    icons::InstallFileViewIcons();
    icons::InstallColumnsGridIcons();

    // The folder must be complete before the view lists it.
    const std::string folder = MakeFolder();
    const filesources::IFileSourceRef source = filesources::TFileSystemFileSource::GetSharedInstance();

    Form& form = application.Make<Form>();
    form.SetCaption("Brief view");
    form.SetClientSize(::MulDiv(560, dpi, 96), ::MulDiv(260, dpi, 96));
    TBriefFileView& view = CreateBriefFileView(form, source, folder);
    view.SetAlign(Align::Client);
    view.SetSorting(TFileSortings{TFileSorting{{filesources::fsfName}, sdAscending}});
    view.SetActive(true);
    form.Show();
    view.UpdateView();
    // Called through the base type with a file name, and only after UpdateView, so that the list
    // can already hold that file.
    static_cast<TFileView&>(view).SetActiveFile("meeting notes.txt");
    view.SetFocus();
    application.Run();
    // Run returns when the application ends; until then painting may still need the manager.
    icons::DestroyPixMapManager();
    return 0;
}
