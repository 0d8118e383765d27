// The main window with the left panel on the shares of a fake server, the hidden ones drawn as hidden
// files, for the screenshot of tests/filesources/shell/network-shares-screenshots. Not part of
// ravlen.exe.
//
//   network_shares_demo.exe [--close-after=<ms>]
#include "filesources/FileSourceUtil.h"
#include "filesources/shell/FakeWinNet.h"
#include "filesources/shell/WinNetFileSource.h"
#include "filesources/shell/WinNetRules.h"
#include "main/window/MainWindowDemo.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    using filesources::shell::kShareDisk;
    using filesources::shell::kShareIpc;
    using filesources::shell::kSharePrinter;
    using filesources::shell::kShareSpecial;
    // The second value combines a kind with the special bit: ADMIN$ and C$ are disks with the bit,
    // while print$ ends in a dollar sign without it. The printer and the IPC entry put the other
    // kinds into the answer as well.
    shelltest::g_net.shares = {{"ADMIN$", kShareDisk | kShareSpecial, "Remote Admin"},
                               {"C$", kShareDisk | kShareSpecial, "Default share"},
                               {"IPC$", kShareIpc | kShareSpecial, "Remote IPC"},
                               {"Media", kShareDisk, "Films and music"},
                               {"print$", kShareDisk, "Printer Drivers"},
                               {"Public", kShareDisk, "Everyone's files"},
                               {"LaserJet", kSharePrinter, "Second floor"}};
    // The fake functions go in before the file source is made, so that its requests are answered
    // from g_net; each share request copies the list as it stands then.
    filesources::shell::SetWinNetFunctions(shelltest::kFakeWinNetFunctions);

    // Being static, the settings outlive the window and the message loop.
    static config::TMainSettings settings;
    settings.showSystemFiles = true;
    settings.iconsShowHiddenDimmed = true;
    mainwindow::TfrmMain& window = mainwindow::demo::ShowDemoMainWindow(settings, 900, 560);
    Application& application = Application::Instance();
    window.FrameLeft()->AddFileSource(filesources::IFileSourceRef(new filesources::shell::TWinNetFileSource()),
                                      "\\\\SERVER\\");
    filesources::ChooseFileSystemFileSource(*window.FrameRight(), "C:\\");
    // The close option must be set before Run, which keeps this thread until the application ends;
    // only then does EndDemo clean up.
    demo::CloseAfterOption(application, argc, argv);
    application.Run();
    mainwindow::demo::EndDemo();
    return 0;
}
