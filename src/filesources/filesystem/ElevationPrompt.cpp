/*
 * Builds the elevation dialog, runs it modally on the main thread and turns the way it was closed
 * into a TMyMsgButton. InstallElevationPrompt registers ShowElevationForm with the policy, which
 * from then on reaches the dialog through ShowElevationPrompt. The form records whether its tick
 * box was touched, and ElevationAnswer combines that with the modal result and the tick. The hook
 * for the shown form is shared state under its own mutex.
 */
#include "filesources/filesystem/ElevationPrompt.h"

#include "filesources/filesystem/ElevationPolicy.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <mutex>

namespace filesources
{

using namespace framework;

namespace
{

constexpr int kShieldIconId = 32518;

std::mutex s_hookLock;
std::function<void(TfrmElevation&)> s_shownHook;

} // namespace

// Every control has its name, so that a language file reaches its texts by it.
TfrmElevation::TfrmElevation()
{
    SetBorderStyle(BorderStyle::Dialog);
    SetPosition(FormPosition::ScreenCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 10;
    GetChildSizing().topBottomSpacing = 10;

    // The buttons go first along the bottom, so that the shield and the text share the room above.
    ButtonPanel = &Add<Panel>();
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SetBevelOuter(Bevel::None);
    ButtonPanel->SetAlign(Align::Bottom);
    ButtonPanel->SetAutoSize(true);
    ButtonPanel->GetBorderSpacing().top = 10;
    btnCancel = &ButtonPanel->Add<Button>();
    btnCancel->SetName("btnCancel");
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetAutoSize(true);
    btnCancel->GetConstraints().minWidth = 75;
    btnCancel->SetAlign(Align::Right);
    btnOK = &ButtonPanel->Add<Button>();
    btnOK->SetName("btnOK");
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(mrOk);
    btnOK->SetAutoSize(true);
    btnOK->GetConstraints().minWidth = 75;
    btnOK->SetAlign(Align::Right);
    btnOK->GetBorderSpacing().right = 6;
    SetDefaultButton(btnOK);
    SetCancelButton(btnCancel);

    imgShield = &Add<Image>();
    imgShield->SetName("imgShield");
    imgShield->SetAlign(Align::Left);
    imgShield->SetBounds(0, 0, 32, 32);
    imgShield->SetCenter(true);
    imgShield->GetBorderSpacing().right = 10;

    Panel& content = Add<Panel>();
    content.SetBevelOuter(Bevel::None);
    content.SetAlign(Align::Client);
    content.SetAutoSize(true);

    lblText = &content.Add<Label>();
    lblText->SetName("lblText");
    lblText->SetAlign(Align::Top);
    // The text ends with a path, and "&" is a legal character in file names; as an accelerator
    // mark it would vanish from the display.
    lblText->SetShowAccelChar(false);
    // The form sizes itself to its content, so without this limit and the wrapping a long path
    // would stretch the dialog.
    lblText->GetConstraints().maxWidth = 520;
    lblText->SetWordWrap(true);
    lblText->SetAutoSize(true);

    chkElevateAll = &content.Add<CheckBox>();
    chkElevateAll->SetName("chkElevateAll");
    chkElevateAll->SetCaption("Do this for &all current objects");
    chkElevateAll->SetAlign(Align::Top);
    chkElevateAll->SetAutoSize(true);
    chkElevateAll->GetBorderSpacing().top = 10;
    chkElevateAll->SetChecked(true);
    // Notes any change, not the final state: clearing the box and ticking it again still counts as
    // the user's own tick.
    chkElevateAll->onChange = [this](CheckBox&) { tickChanged = true; };

    onShow = [this](Form&)
    {
        // Giving the box its window sets its tick again: only what comes after is the user's.
        tickChanged = false;
        // Copied under the lock and called without it, so the hook is free to install another one.
        std::function<void(TfrmElevation&)> hook;
        {
            const std::lock_guard lock(s_hookLock);
            hook = s_shownHook;
        }
        // Queued rather than called here, so that the hook does not run inside the show handler.
        // The form is passed as the owner, by which ShowElevationForm withdraws the call.
        if (hook)
            Application::Instance().QueueAsyncCall([this, hook] { hook(*this); }, this);
    };
}

TMyMsgButton ElevationAnswer(int modalResult, bool elevateAll, bool tickChanged) noexcept
{
    if (modalResult == mrOk)
        return elevateAll ? msmbAll : msmbOK;
    // With the box left as it opened, Cancel gives msmbSkip; ticked again by hand, it gives
    // msmbSkipAll. Closing the dialog in another way counts as Cancel.
    return elevateAll && tickChanged ? msmbSkipAll : msmbSkip;
}

TMyMsgButton ShowElevationForm(const std::string& title, const std::string& text)
{
    // The lambda writes to this local by reference, which works because Synchronize returns only
    // after the lambda has run.
    TMyMsgButton answer = msmbSkip;
    rtl::Synchronize(
        [&]
        {
            TfrmElevation form;
            form.SetCaption(title);
            form.lblText->SetCaption(text);
            // The system's shared shield, at the default icon size.
            const auto icon = static_cast<HICON>(
                ::LoadImageW(nullptr, MAKEINTRESOURCEW(kShieldIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
            // Without an icon the dialog still opens, only with an empty image. A shared icon
            // belongs to the system, so it is not destroyed here.
            if (icon != nullptr)
                form.imgShield->SetBitmap(Bitmap::FromIcon(icon, ::GetSystemMetrics(SM_CXICON)));
            const int result = form.ShowModal();
            // The box and the flag are read while the form still exists; it is destroyed at the
            // end of the lambda.
            answer = ElevationAnswer(result, form.chkElevateAll->Checked(), form.tickChanged);
            // A hook call still in the queue holds a pointer to this form and must go before the
            // form does.
            Application::Instance().RemoveAsyncCalls(&form);
        });
    return answer;
}

void InstallElevationPrompt()
{
    SetElevationPrompt(&ShowElevationForm);
}

void SetElevationPromptShownHook(std::function<void(TfrmElevation&)> hook)
{
    const std::lock_guard lock(s_hookLock);
    s_shownHook = std::move(hook);
}

} // namespace filesources
