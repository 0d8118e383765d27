/*
 * Supplies the visible side of waiting for a network connection. ConnectNetworkResourceWithDialog
 * hands the attempt to ConnectNetworkResource together with the services built here, and that wait
 * loop opens the dialog through them when the attempt takes long. The dialog knows nothing of the
 * connection: a timer asks the `finished` function, and the modal result carries the outcome back.
 */
#include "filesources/shell/NetworkForm.h"

#include "controls/OSForms.h"
#include "filesources/DialogServices.h"
#include "filesources/Services.h"
#include "filesources/shell/WinNetFileSource.h"
#include "foundation/WindowsInfo.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>

namespace filesources::shell
{
namespace
{

using namespace framework;

const TResourceString rsoperwaitingforconnection{"ulng.rsoperwaitingforconnection",
                                                 "Waiting for access to file source"};

// Milliseconds between two questions to `finished`, which is the longest the window normally stays
// after the attempt has ended.
constexpr unsigned kPollInterval = 50;

class TNetworkForm final : public controls::TModalDialog
{
public:
    TNetworkForm(const std::u16string& remoteName, std::function<bool()> finished)
        : m_finished(std::move(finished))
    {
        SetName("frmNetwork");
        const std::string& title = Application::Instance().Title();
        SetCaption(title.empty() ? "Ravlen" : title);
        SetBorderStyle(BorderStyle::Dialog);
        SetPosition(FormPosition::ScreenCenter);
        SetAutoSize(true);
        GetChildSizing().leftRightSpacing = 6;
        GetChildSizing().topBottomSpacing = 6;
        GetChildSizing().verticalSpacing = 6;

        Label& label = Add<Label>();
        label.SetName("lblPrompt");
        label.SetCaption(LoadResString(rsoperwaitingforconnection) + " " + rtl::Utf16ToUtf8(remoteName));
        label.SetAlign(Align::Top);
        ProgressBar& bar = Add<ProgressBar>();
        bar.SetName("pbConnection");
        bar.SetMarquee(true);
        bar.SetAlign(Align::Top);
        // A quarter of the screen, but at least 280: 1920 gives 480, while 1024 would give 256 and
        // is raised to 280.
        bar.SetWidth(std::max(::GetSystemMetrics(SM_CXSCREEN) / 4, 280));
        Button& abort = Add<Button>();
        abort.SetName("btnAbort");
        abort.SetCaption(MsgBoxCaption(msmbAbort));
        abort.SetAlign(Align::Top);
        abort.SetAutoSize(true);
        abort.SetModalResult(mrAbort);

        Timer& timer = Make<Timer>();
        timer.SetInterval(kPollInterval);
        // Runs in the dialog's modal loop on the main thread, so `finished` has to answer quickly
        // or the window stops responding.
        timer.onTimer = [this](Timer&)
        {
            if (m_finished())
                SetModalResult(mrOk);
        };
        timer.SetEnabled(true);
    }

private:
    std::function<bool()> m_finished;
};

} // namespace

bool ShowNetworkWaitingDialog(const std::u16string& remoteName, const std::function<bool()>& finished)
{
    // The form lives only for this call, so `finished` may refer to variables of the caller's
    // frame. Any modal result other than mrOk counts as giving up.
    TNetworkForm form(remoteName, finished);
    return form.ShowModal() == mrOk;
}

TNetworkWaitServices NetworkDialogWaitServices()
{
    TNetworkWaitServices services;
    // No abortCheck is set here; with one, the wait loop would not ask for Escape at all.
    services.escapePressed = [] { return foundation::IsKeyDownInOwnWindow(VK_ESCAPE); };
    services.tickCount = [] { return static_cast<uint64_t>(::GetTickCount64()); };
    services.showWaitingDialog = &ShowNetworkWaitingDialog;
    return services;
}

uint32_t ConnectNetworkResourceWithDialog(const std::string& localName, const std::string& remoteName,
                                          uint32_t resourceType)
{
    TNetworkResource resource{rtl::Utf8ToUtf16(localName), rtl::Utf8ToUtf16(remoteName), resourceType};
    return ConnectNetworkResource(std::move(resource), WinNetFunctions().connect, NetworkDialogWaitServices());
}

} // namespace filesources::shell
