// Shows two columns views side by side for the screenshots (columns-screenshots): on the left, active,
// the folder named on the command line (default C:\windows\) in the default set with shell icons,
// sorted by name, the cursor on a row further down and one file marked, the rows alternating between
// two backgrounds; on the right, inactive and dimmed by "InactivePanelBrightness", its parent folder
// sorted by size.
//   columns_demo.exe [folder] [--close-after=<ms>]
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <memory>
#include <string>

namespace
{

using namespace fileviews;

std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring folder(path);
    return rtl::WideToUtf8(folder.substr(0, folder.rfind(L'\\')));
}

int ScreenDpi()
{
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

std::string FolderArgument(int argc, wchar_t** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::wstring(argv[i]).rfind(L"--", 0) != 0)
        {
            std::string folder = rtl::WideToUtf8(argv[i]);
            if (!folder.empty() && folder.back() != '\\')
                folder += '\\';
            return folder;
        }
    return "C:\\windows\\";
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
    settings.iconsSize = ::MulDiv(16, dpi, 96);
    settings.iconsShowMode = 3;
    settings.colorsInactivePanelBrightness = 70;
    SetFileViewSettings(&settings);
    filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
    services.canReadDirectory = [](const std::string& path) { return foundation::DirectoryExists(path); };
    services.sharedFileSystemSource = [] { return filesources::TFileSystemFileSource::GetSharedInstance(); };
    filesources::FillFileFunctionList();

    // The default theme paints both row backgrounds alike; here the second has its own colour so that
    // the alternation shows.
    static config::TColorThemes themes;
    themes.Theme(0).FilePanel.BackColor2 = Rgb(236, 242, 250);
    SetColumnSetEnvironment({&themes, {}, dpi});
    SetFileViewObjects({nullptr, nullptr, &themes});

    icons::TPixMapManagerSettings iconSettings;
    iconSettings.showMode = settings.iconsShowMode;
    iconSettings.iconSize = settings.iconsSize;
    iconSettings.screenPpi = dpi;
    iconSettings.themeBaseDirs = {ProgramFolder() + "\\pixmaps"};
    icons::CreatePixMapManager(iconSettings);
    icons::InstallFileViewIcons();
    icons::InstallColumnsGridIcons();

    auto standard = std::make_unique<TPanelColumnsClass>();
    standard->MakeDefault();
    ColumnSetList().Add(std::move(standard));

    const std::string folder = FolderArgument(argc, argv);
    const filesources::IFileSourceRef source = filesources::TFileSystemFileSource::GetSharedInstance();

    Form& form = application.Make<Form>();
    form.SetCaption("Columns view");
    form.SetClientSize(1260, 520);
    TColumnsFileView& left = CreateColumnsFileView(form, source, folder);
    left.SetAlign(Align::Left);
    left.SetWidth(630);
    std::string parent = foundation::ParentFolderOf(foundation::StripTrailingDelimiter(folder));
    if (parent.empty())
        parent = folder;
    TColumnsFileView& right = CreateColumnsFileView(form, source, parent);
    right.SetAlign(Align::Client);

    left.SetSorting({TFileSorting{{filesources::fsfName}, sdAscending}});
    right.SetSorting({TFileSorting{{filesources::fsfSize}, sdDescending}});
    left.SetActive(true);
    right.SetActive(false);
    form.Show();
    left.UpdateView();
    right.UpdateView();
    // The cursor a few rows down, a file above it marked.
    const int files = left.Files().Count();
    if (files > 6)
    {
        left.MarkFile(left.Files()[files > 12 ? 9 : files - 2], true);
        left.SetActiveFileIndex(files > 12 ? 11 : files - 1, true, -1);
    }
    left.SetFocus();
    application.Run();
    icons::DestroyPixMapManager();
    return 0;
}
