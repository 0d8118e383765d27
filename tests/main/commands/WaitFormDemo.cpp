// Shows the wait window of temporary copies for the screenshots (wait-form-screenshots): a long name
// and the archive it came from.
#include "main/commands/FileExecuteYourSelf.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    framework::demo::CloseAfterOption(application, argc, argv);
    auto& form = application.CreateForm<commands::TfrmFileExecuteYourSelf>(
        nullptr, "Quarterly report of the northern sales region, second draft with comments.docx",
        "arc://C:\\Users\\anna\\Documents\\Archives\\2026 reports and presentations.zip\\Sales\\North\\");
    form.Show();
    application.Run();
    return 0;
}
