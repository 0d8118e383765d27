#include "controls/DeleteDlg.h"

#include "platform/framework/Application.h"

#include <windows.h>

namespace controls
{

using namespace framework;

TfrmDeleteDlg::TfrmDeleteDlg(const filesources::IFileSourceRef& fileSource)
    : TfrmButtonForm(fileSource)
{
    SetName("frmDeleteDlg");
    lblMessage = &pnlContent->Add<Label>();
    lblMessage->SetName("lblMessage");
    // Not aligned: the label takes the width of its longest line and the dialog grows to it.
    lblMessage->SetAutoSize(true);
    lblMessage->GetBorderSpacing().around = 6;
    SetActiveControl(btnOK);
    SetKeyPreview(true);
    onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { FormKeyDown(key, shift); };
}

void TfrmDeleteDlg::FormKeyDown(std::uint16_t& key, unsigned shift)
{
    if (key != VK_RETURN || (shift & kKeyModifiers) != ShiftShift)
        return;
    key = 0;
    btnOK->Click();
}

void TfrmDeleteDlg::ApplyLayout()
{
    TfrmButtonForm::ApplyLayout();
    // The content panel fills the client area and so does not widen the dialog: the question does.
    const int needed = lblMessage->MeasureContent(0).width + Scale96(12) + (Width() - pnlContent->Width());
    if (GetConstraints().minWidth < needed)
    {
        GetConstraints().minWidth = needed;
        ScheduleLayout();
    }
}

bool ShowDeleteDialog(std::string_view message, const filesources::IFileSourceRef& fileSource, int32_t& queueId)
{
    TfrmDeleteDlg dialog(fileSource);
    dialog.SetCaption(Application::Instance().Title());
    dialog.lblMessage->SetCaption(std::string(message));
    const bool accepted = dialog.ShowModal() == mrOk;
    // After Cancel the base still holds the queue it opened with; no queue was chosen then.
    queueId = accepted ? TfrmButtonForm::GetQueueIdentifier() : 0;
    return accepted;
}

} // namespace controls
