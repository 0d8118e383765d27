// The start-up benchmark's yardstick: a program of the framework that shows one empty form and runs
// its message loop until the form is closed.
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    framework::Application& application = framework::Application::Instance();
    application.SetTitle("Empty form");
    application.Initialize();
    framework::Form& form = application.CreateForm<framework::Form>();
    form.SetCaption("Empty form");
    form.SetPosition(framework::FormPosition::Default);
    form.SetBounds(CW_USEDEFAULT, CW_USEDEFAULT, 1024, 700);
    return application.Run();
}
