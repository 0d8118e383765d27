/*
 * Shows a finished verification in a window of its own. ShowVerifyCheckSumResult makes the form,
 * fills its text view with the lines of VerifyResultLines and leaves it open without waiting. Each
 * line carries a colour code, which the view hands back through onLineColor to be turned into a
 * colour from the appearance taken at construction.
 */
#include "controls/CheckSumVerifyForm.h"

#include "config/ColorThemes.h"
#include "controls/CheckSumRules.h"
#include "platform/framework/Application.h"

#include <mutex>

namespace controls
{

using namespace framework;

namespace
{

std::mutex s_appearanceLock;
std::function<TVerifyResultAppearance()> s_appearance;

TVerifyResultAppearance Appearance()
{
    {
        // The callback runs with the lock held, so it must not call SetVerifyResultAppearance
        // itself: std::mutex is not recursive.
        std::lock_guard lock(s_appearanceLock);
        if (s_appearance)
            return s_appearance();
    }
    config::TColorThemes themes;
    const config::TLogColors& log = themes.LogColors();
    return {static_cast<Color>(log.SuccessColor), static_cast<Color>(log.ErrorColor), Font("Courier New", 12)};
}

} // namespace

void SetVerifyResultAppearance(std::function<TVerifyResultAppearance()> appearance)
{
    std::lock_guard lock(s_appearanceLock);
    s_appearance = std::move(appearance);
}

// The appearance is read once per window, so a later SetVerifyResultAppearance changes only
// windows made after it.
TfrmCheckSumVerify::TfrmCheckSumVerify()
    : m_appearance(Appearance())
{
    SetName("frmCheckSumVerify");
    SetCaption("Verify checksum...");
    SetPosition(FormPosition::ScreenCenter);
    SetShowInTaskBar(true);
    SetBorderStyle(BorderStyle::Sizeable);
    SetClientSize(560, 380);
    SetKeyPreview(true);
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;

    Panel& buttons = Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetAlign(Align::Bottom);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 6;
    btnClose = &buttons.Add<Button>();
    btnClose->SetName("btnClose");
    btnClose->SetCaption("&Close");
    btnClose->SetAutoSize(true);
    btnClose->GetConstraints().minWidth = 85;
    btnClose->SetAlign(Align::Right);
    btnClose->onClick = [this](Control&) { Close(); };

    seCheckSumVerify = &Add<TextView>();
    seCheckSumVerify->SetName("seCheckSumVerify");
    seCheckSumVerify->SetAlign(Align::Client);
    seCheckSumVerify->SetParentFont(false);
    seCheckSumVerify->SetFont(m_appearance.font);
    seCheckSumVerify->onLineColor = [this](TextView&, int, std::uint32_t code)
    { return seCheckSumVerifySpecialLineColors(code); };

    onClose = [this](Form&, CloseAction& action) { FormClose(action); };
    onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { FormKeyDown(key, shift); };
    FormCreate();
}

void TfrmCheckSumVerify::FormCreate()
{
    SetActiveControl(seCheckSumVerify);
}

void TfrmCheckSumVerify::FormClose(CloseAction& action)
{
    // The application owns the form, so closing must also free it; a reference kept from
    // ShowVerifyCheckSumResult is not valid after that.
    action = CloseAction::Free;
}

void TfrmCheckSumVerify::FormKeyDown(std::uint16_t& key, unsigned shift)
{
    // Only plain Enter and Escape close the window; with a modifier held the key passes on
    // untouched. Setting the key to 0 marks it as used.
    if ((key == VK_RETURN || key == VK_ESCAPE) && (shift & kKeyModifiers) == 0)
    {
        key = 0;
        Close();
    }
}

Color TfrmCheckSumVerify::seCheckSumVerifySpecialLineColors(std::uint32_t code) const
{
    switch (code)
    {
    case kVerifyLineNormal:
        return kColorWindowText;
    case kVerifyLineSuccess:
        return m_appearance.successColor;
    case kVerifyLineError:
        return m_appearance.errorColor;
    default:
        // A literal colour cannot have the value 0, 1 or 2, as the cases above take those as
        // codes.
        return static_cast<Color>(code);
    }
}

TfrmCheckSumVerify& ShowVerifyCheckSumResult(const filesources::TVerifyChecksumResult& result)
{
    TfrmCheckSumVerify& form = Application::Instance().Make<TfrmCheckSumVerify>();
    // The view is filled between BeginUpdate and EndUpdate and before Show, so the window first
    // appears with the whole result.
    form.seCheckSumVerify->BeginUpdate();
    for (const TVerifyResultLine& line : VerifyResultLines(result))
        form.seCheckSumVerify->AddLine(line.text, line.color);
    form.seCheckSumVerify->EndUpdate();
    form.Show();
    return form;
}

} // namespace controls
