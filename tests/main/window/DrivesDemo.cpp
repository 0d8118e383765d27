// The main window with its drive bars, free-space bars and the drives popup open under the left drive
// button, for the screenshot of tests/main/window/drives-screenshots. Not part of ravlen.exe.
//
//   drives_demo.exe [--close-after=<ms>]
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/ShowMsg.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/UserFolders.h"
#include "main/window/DrivesListPopup.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Wide.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    filesources::InstallFileSourceUtilServices();
    fileviews::icons::InstallFileViewIcons();
    fileviews::icons::InstallColumnsGridIcons();

    static config::TMainSettings settings;
    settings.layoutDriveIndicator = true;
    filesources::FillFileFunctionList();
    fileviews::SetFileViewSettings(&settings);
    wchar_t self[MAX_PATH];
    std::wstring program(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    config::ExePath = Narrow(program.substr(0, program.find_last_of(L'\\') + 1));
    fileviews::icons::CreatePixMapManager(fileviews::icons::PixMapManagerSettingsFrom(
        settings, config::ExePath, foundation::GetUserDataDir(), true, config::ExePath));
    mainwindow::SetCreateFileViewFunction(
        [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> fileviews::TFileView*
        { return &fileviews::CreateColumnsFileView(parent, source, path); });

    mainwindow::TMainWindowEnvironment environment;
    environment.settings = &settings;
    auto& window = application.CreateForm<mainwindow::TfrmMain>(std::move(environment));
    window.SetBounds(0, 0, 900, 560);
    window.Show();
    filesources::ChooseFileSystemFileSource(*window.FrameLeft(), "C:\\");
    filesources::ChooseFileSystemFileSource(*window.FrameRight(), "Z:\\usr\\");
    window.UpdateDriveSelections();
    window.UpdateFreeSpace(0, true);
    window.UpdateFreeSpace(1, true);

    Timer& opener = application.Make<Timer>();
    opener.SetInterval(1500);
    opener.onTimer = [&window](Timer& timer)
    {
        timer.SetEnabled(false);
        window.ShowDrivesList(0);
    };
    opener.SetEnabled(true);
    demo::CloseAfterOption(application, argc, argv);
    application.Run();
    fileviews::icons::DestroyPixMapManager();
    return 0;
}
