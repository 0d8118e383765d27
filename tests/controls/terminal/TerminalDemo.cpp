// The terminal on a form with cmd.exe running in the pseudo console, after "echo hi" was typed through
// the control's keys: the picture of tests/controls/terminal/terminal-screenshots.
//
//   terminal_demo.exe [--close-after=<ms>]
#include "controls/terminal/PtyDeviceWin.h"
#include "controls/terminal/VirtualTerminal.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <string>

using namespace controls;

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    framework::Form form;
    form.SetCaption("Terminal");
    form.SetBounds(20, 20, form.Scale96(660), form.Scale96(330));
    auto& terminal = form.Add<TVirtualTerminal>();
    terminal.SetAlign(framework::Align::Client);
    TPtyDevice device;
    terminal.SetPtyDevice(&device);
    bool typed = false;
    terminal.onStrRecieved = [&](TComTerminal&, std::string& text)
    {
        if (typed || text.find('>') == std::string::npos)
            return;
        typed = true;
        framework::Application::Instance().QueueAsyncCall(
            [&]
            {
                for (const char c : std::string("echo hi\r"))
                {
                    std::string character(1, c);
                    terminal.DoKeyPress(character);
                }
            });
    };
    form.Show();
    // The picture must not catch the caret in its off phase (for this session of the display only).
    ::SetCaretBlinkTime(100000);
    ::SetForegroundWindow(form.Handle());
    terminal.SetFocus();
    terminal.SetConnected(true);
    framework::demo::CloseAfterOption(application, argc, argv);
    application.Run();
    return 0;
}
