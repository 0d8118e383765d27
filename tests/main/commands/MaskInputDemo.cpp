// Shows the full mask dialog for the screenshots (mask-input-screenshots): the case, accent and
// attribute rows and a list of search templates.
#include "main/commands/MaskInputDlg.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    framework::demo::CloseAfterOption(application, argc, argv);
    commands::TMaskInputServices services;
    // The names are fixed here, so the list has entries without any stored template.
    services.templateNames = [] {
        return std::vector<std::string>{"Big files", "Changed this week", "Old logs", "Pictures", "Read-only"};
    };
    services.showWantedAttribute = [] { return true; };
    // This has to come before the dialog opens, because the services supply its template list and
    // decide on the attribute row.
    commands::SetMaskInputServices(std::move(services));
    std::vector<std::string> history{"*.txt;*.md", "*.log", "report*"};
    std::string mask = "*.txt;*.md";
    bool caseSensitive = false;
    bool ignoreAccents = true;
    std::string attributes = "d-";
    // Mode 1 asks for the option rows; mode 0 would hide them. The result is ignored, since the
    // dialog is only there to be seen.
    commands::ShowExtendedMaskInputDlg("Select mask", "Input mask:", history, mask, 1, caseSensitive, ignoreAccents,
                                       attributes);
    return 0;
}
