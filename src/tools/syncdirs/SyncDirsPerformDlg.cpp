/*
 * Builds the dialog that asks what a synchronisation may do, and turns its boxes into an answer.
 * The constructor lays out the controls with the copy boxes disabled; Fill then has to run before
 * the dialog is shown, since it supplies the captions, the folders and which boxes are available.
 * After the dialog closes, Checked reads the same boxes back. The controls themselves hold the
 * state between these calls, with no copy kept beside them.
 */
#include "tools/syncdirs/SyncDirsPerformDlg.h"

namespace syncdirs
{

using namespace framework;

namespace
{

constexpr int kPathIndent = 20;
constexpr int kMinWidth = 460;

CheckBox& AddCheck(Control& parent, const char* name, const char* caption, int spaceBefore)
{
    CheckBox& box = parent.Add<CheckBox>();
    box.SetName(name);
    box.SetCaption(caption);
    box.SetAlign(Align::Top);
    box.SetAutoSize(true);
    box.SetTabStop(true);
    box.GetBorderSpacing().top = spaceBefore;
    return box;
}

// The field displays a folder and takes no input: it is read-only, and disabled until Fill offers
// the matching copy.
Edit& AddPath(Control& parent, const char* name)
{
    Edit& edit = parent.Add<Edit>();
    edit.SetName(name);
    edit.SetAlign(Align::Top);
    edit.SetAutoSize(true);
    edit.SetReadOnly(true);
    edit.SetEnabled(false);
    edit.GetBorderSpacing().left = kPathIndent;
    edit.GetBorderSpacing().top = 2;
    edit.GetConstraints().minWidth = kMinWidth;
    return edit;
}

} // namespace

TfrmSyncDirsPerformDlg::TfrmSyncDirsPerformDlg()
{
    SetName("frmSyncDirsPerformDlg");
    SetCaption("Synchronize");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::OwnerFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 10;
    GetChildSizing().topBottomSpacing = 10;

    chkLeftToRight = &AddCheck(*this, "chkLeftToRight", "Left to Right: Copy", 0);
    chkLeftToRight->SetEnabled(false);
    // The path shown under a copy box is the folder copied into, so the left-to-right box is
    // followed by the right path.
    edRightPath = &AddPath(*this, "edRightPath");
    chkRightToLeft = &AddCheck(*this, "chkRightToLeft", "Right to Left: Copy", 8);
    chkRightToLeft->SetEnabled(false);
    edLeftPath = &AddPath(*this, "edLeftPath");
    chkDeleteLeft = &AddCheck(*this, "chkDeleteLeft", "Left: Delete", 8);
    chkDeleteRight = &AddCheck(*this, "chkDeleteRight", "Right: Delete", 4);

    Panel& line = Add<Panel>();
    line.SetName("Bevel1");
    line.SetAlign(Align::Top);
    line.SetShowCaption(false);
    line.SetBevelOuter(Bevel::Lowered);
    line.SetHeight(2);
    line.GetBorderSpacing().top = 8;

    chkConfirmOverwrites = &AddCheck(*this, "chkConfirmOverwrites", "Confirm overwrites", 8);
    // Set here and not touched by Fill or Checked, so overwrites are confirmed unless the user
    // unticks the box; the caller reads it directly.
    chkConfirmOverwrites->SetChecked(true);

    Panel& buttons = Add<Panel>();
    buttons.SetName("pnlButtons");
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetShowCaption(false);
    buttons.SetAlign(Align::Top);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 10;
    btnCancel = &buttons.Add<Button>();
    btnCancel->SetName("btnCancel");
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetAlign(Align::Right);
    btnCancel->SetAutoSize(true);
    btnCancel->GetConstraints().minWidth = 80;
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetCancel(true);
    btnOK = &buttons.Add<Button>();
    btnOK->SetName("btnOK");
    btnOK->SetCaption("&OK");
    btnOK->SetAlign(Align::Right);
    btnOK->SetAutoSize(true);
    btnOK->GetConstraints().minWidth = 80;
    btnOK->GetBorderSpacing().right = 6;
    btnOK->SetModalResult(mrOk);
    btnOK->SetDefault(true);
}

void TfrmSyncDirsPerformDlg::Fill(const TSyncPerformChoice& choice, const std::string& leftPath,
                                  const std::string& rightPath)
{
    edLeftPath->SetText(leftPath);
    edRightPath->SetText(rightPath);
    // Enabled and checked go together, so a box that is not offered also loses its tick, for
    // instance a direction with 0 files to copy.
    const auto offer = [](CheckBox& box, bool enabled, const std::string& caption)
    {
        box.SetEnabled(enabled);
        box.SetChecked(enabled);
        box.SetCaption(caption);
    };
    offer(*chkRightToLeft, choice.rightToLeftEnabled, choice.rightToLeftCaption);
    edLeftPath->SetEnabled(choice.rightToLeftEnabled);
    offer(*chkLeftToRight, choice.leftToRightEnabled, choice.leftToRightCaption);
    edRightPath->SetEnabled(choice.leftToRightEnabled);
    offer(*chkDeleteLeft, choice.deleteLeftEnabled, choice.deleteLeftCaption);
    offer(*chkDeleteRight, choice.deleteRightEnabled, choice.deleteRightCaption);
}

TSyncChecked TfrmSyncDirsPerformDlg::Checked() const
{
    // Both conditions count, so a disabled box is never reported as chosen, whatever its tick
    // says.
    const auto taken = [](const CheckBox& box) { return box.Enabled() && box.Checked(); };
    // The values are positional and must follow the field order of TSyncChecked; swapping two
    // would compile and run the wrong direction.
    return {taken(*chkRightToLeft), taken(*chkLeftToRight), taken(*chkDeleteLeft), taken(*chkDeleteRight)};
}

} // namespace syncdirs
