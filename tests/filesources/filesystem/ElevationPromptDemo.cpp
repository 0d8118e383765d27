// Shows the elevation prompt for its screenshots (scripts/framework-screenshots); not part of ravlen.exe.
//   elevation_prompt_demo.exe [--close-after=<ms>]
#include "filesources/filesystem/ElevationPrompt.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    // Everything is set up before the form is shown, because ShowElevationForm returns only with
    // an answer and later settings would miss it.
    application.Initialize();
    application.SetTitle("Ravlen");
    demo::CloseAfterOption(application, argc, argv);
    const std::string path = "C:\\Program Files\\Common Files\\A vendor with a long name\\Shared components\\"
                             "Configuration\\settings of every user.xml";
    // The answer is dropped and nothing is deleted; the path only fills the text.
    filesources::ShowElevationForm("Access denied.",
                                   "You need to provide administrator permission\r\nto delete this object:\r\n" + path);
    return 0;
}
