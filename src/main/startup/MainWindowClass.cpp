#include "main/startup/MainWindowClass.h"

#include "platform/framework/Application.h"

#include <windows.h>

namespace startup
{

namespace
{
ATOM s_windowInfoAtom = 0;
}

void InstallMainWindowClassHook()
{
    if (!s_windowInfoAtom)
        s_windowInfoAtom = ::GlobalAddAtomA(kWindowInfoAtomText);
}

void RemoveMainWindowClassHook()
{
    if (s_windowInfoAtom)
        ::GlobalDeleteAtom(s_windowInfoAtom);
    s_windowInfoAtom = 0;
}

TfrmMain::TfrmMain()
{
    SetCaption("Ravlen");
    SetWindowClassName(kMainWindowClassName);
    SetWindowProperty(kWindowControlProperty);
    SetPosition(framework::FormPosition::Default);
    SetBounds(CW_USEDEFAULT, CW_USEDEFAULT, 1024, 700);
    // The placeholder is the framework's main form, so closing this window has to end the program.
    onClose = [](Form&, framework::CloseAction&) { framework::Application::Instance().Terminate(); };
}

} // namespace startup
