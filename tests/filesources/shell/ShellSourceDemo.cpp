// The main window with a panel on a phone of the fake computer folder and the phone's pseudo drive
// on the drive bars, for the screenshot of tests/filesources/shell/shell-source-screenshots. Not part
// of ravlen.exe.
//
//   shell_source_demo.exe [--close-after=<ms>]
#include "filesources/FileSourceUtil.h"
#include "filesources/shell/FakeComputerFolder.h"
#include "filesources/shell/ShellFileSource.h"
#include "main/drives/DrivesList.h"
#include "main/window/MainWindowDemo.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    static shelltest::TFakeComputer tree;
    shelltest::TFakeNode* phone = tree.AddDevice(L"Galaxy S9", L"R58M1");
    shelltest::TFakeNode* storage = tree.AddFolder(*phone, L"Internal storage");
    const double day = 46010.0;
    int n = 0;
    for (const wchar_t* name : {L"Alarms", L"Android", L"DCIM", L"Download", L"Music", L"Pictures"})
        tree.AddFolder(*storage, name)->modified = shelltest::TFakeValue::Date(day - 40 + 3 * n++);
    tree.AddFolder(*storage, L".thumbnails", SFGAO_HIDDEN)->modified = shelltest::TFakeValue::Date(day - 2.25);
    const struct
    {
        const wchar_t* name;
        int64_t size;
    } files[] = {{L"holiday.mp4", 184'320'512}, {L"notes.txt", 1'204}, {L"receipt.pdf", 88'213}};
    for (const auto& file : files)
        tree.AddFile(*storage, file.name, file.size)->modified = shelltest::TFakeValue::Date(day - 1.5 + n++ * 0.1);
    filesources::shell::SetShellNamespaceFunction(tree.NamespaceFunction());
    drives::SetPortableDevicesLister(&filesources::shell::ListPortableDevicesForDriveList);
    filesources::shell::RegisterShellFileSourceModule();

    static config::TMainSettings settings;
    settings.layoutUppercaseDriveLetter = true;
    mainwindow::TfrmMain& window = mainwindow::demo::ShowDemoMainWindow(settings, 900, 560);
    Application& application = Application::Instance();
    filesources::ChooseFileSource(*window.FrameLeft(), "\\\\\\Computer\\Galaxy S9\\Internal storage\\");
    filesources::ChooseFileSystemFileSource(*window.FrameRight(), "C:\\");
    window.UpdateDriveSelections();
    demo::CloseAfterOption(application, argc, argv);
    application.Run();
    mainwindow::demo::EndDemo();
    return 0;
}
