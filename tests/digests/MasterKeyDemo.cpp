// Shows the master-key dialog for the screenshot (scripts/framework-screenshots); not part of ravlen.exe.
//   master_key_demo.exe [--close-after=<ms>]
#include "digests/MasterKeyDialog.h"
#include "platform/framework/Application.h"

#include <string>

// Exits with 0 when the dialog is confirmed and 1 otherwise, so a calling script can tell the two
// apart.
int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    int closeAfter = 0;
    const std::wstring prefix = L"--close-after=";
    // rfind at position 0 matches only a true prefix. The last option given wins, and std::stoi
    // throws if no number follows.
    for (int i = 1; i < argc; ++i)
        if (std::wstring(argv[i]).rfind(prefix, 0) == 0)
            closeAfter = std::stoi(std::wstring(argv[i]).substr(prefix.size()));
    Timer& closer = application.Make<Timer>();
    if (closeAfter > 0)
    {
        // The timer has to be set before the dialog call, which blocks until the dialog is closed.
        closer.SetInterval(static_cast<unsigned>(closeAfter));
        closer.onTimer = [](Timer&) { Application::Instance().Terminate(); };
        closer.SetEnabled(true);
    }
    digests::TSecureText password;
    digests::TMasterKeyCosts costs;
    return digests::ShowMasterKeyDialog(digests::MasterKeyForm::Create, password, costs) ? 0 : 1;
}
