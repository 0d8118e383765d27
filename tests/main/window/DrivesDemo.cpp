// The main window with its drive bars, free-space bars and the drives popup open under the left drive
// button, for the screenshot of tests/main/window/drives-screenshots. Not part of ravlen.exe.
//
//   drives_demo.exe [--close-after=<ms>]
#include "filesources/FileSourceUtil.h"
#include "main/window/DrivesListPopup.h"
#include "main/window/MainWindowDemo.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    static config::TMainSettings settings;
    settings.layoutDriveIndicator = true;
    mainwindow::TfrmMain& window = mainwindow::demo::ShowDemoMainWindow(settings, 900, 560);
    Application& application = Application::Instance();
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
    mainwindow::demo::EndDemo();
    return 0;
}
