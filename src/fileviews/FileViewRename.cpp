// Renaming in place in the view with a main control: the editor over the cursor file, the rename
// command, the selections of repeated commands and accepting the new name.
#include "fileviews/FileViewWithMainCtrl.h"

namespace fileviews
{

void TFileViewWithMainCtrl::CreateRenameEditor() {}

void TFileViewWithMainCtrl::DestroyRenameEditor() {}

void TFileViewWithMainCtrl::ParentRenameEditor(framework::Control&) {}

bool TFileViewWithMainCtrl::IsRenameEditorVisible() const
{
    return false;
}

void TFileViewWithMainCtrl::CloseRenameEditor()
{
    SetFocus();
}

void TFileViewWithMainCtrl::ShowRenameFileEdit(std::unique_ptr<filesources::TFile>&) {}

void TFileViewWithMainCtrl::SetRenameSelection(TRenameSelectionKind) {}

void TFileViewWithMainCtrl::cm_RenameOnly(const TCommandParams&) {}

void TFileViewWithMainCtrl::AcceptRename() {}

} // namespace fileviews
