// The start-up splash of the screenshots, with the version details of the running system.
//
//   splash_demo.exe [--close-after=<ms>]
#include "main/startup/Splash.h"
#include "main/startup/VersionInfo.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    framework::demo::CloseAfterOption(application, argc, argv);
    startup::GetVersionInformation();
    startup::VersionNumber = "1.2.0";
    startup::ShowStartingSplash();
    application.SetMainForm(startup::StartingSplash);
    return application.Run();
}
