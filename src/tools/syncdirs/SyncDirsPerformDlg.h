// The question before a synchronisation: which of the copy directions and deletions to carry out, with
// their counts, and whether existing targets are asked about. The window fills and reads it.
#pragma once

#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"
#include "tools/syncdirs/SyncDirsRows.h"

#include <string>

namespace syncdirs
{

class TfrmSyncDirsPerformDlg : public controls::TModalForm
{
public:
    TfrmSyncDirsPerformDlg();

    // The boxes, their captions and the two target folders; a box that is offered starts checked.
    void Fill(const TSyncPerformChoice& choice, const std::string& leftPath, const std::string& rightPath);
    // What the user left checked of what was offered.
    TSyncChecked Checked() const;

    framework::CheckBox* chkLeftToRight;
    framework::Edit* edRightPath;
    framework::CheckBox* chkRightToLeft;
    framework::Edit* edLeftPath;
    framework::CheckBox* chkDeleteLeft;
    framework::CheckBox* chkDeleteRight;
    framework::CheckBox* chkConfirmOverwrites;
    framework::Button* btnOK;
    framework::Button* btnCancel;
};

} // namespace syncdirs
