// The attributes-and-times dialog: the Windows or the Unix attributes of a set-file-property
// operation's files as three-state boxes, the three time stamps with their pickers and "now"
// buttons, and the recursion. It edits the operation's new values in place; the rules are
// SetFilePropertiesRules.
#pragma once

#include "controls/OSForms.h"
#include "controls/filetools/SetFilePropertiesRules.h"
#include "platform/framework/DateTimePicker.h"
#include "platform/framework/StdControls.h"

#include <array>

namespace controls
{

class TfrmSetFileProperties final : public TModalForm
{
public:
    explicit TfrmSetFileProperties(filesources::TFileSourceSetFilePropertyOperation& operation);

    void btnOKClick();

    framework::GroupBox* gbTimeSamp;
    std::array<framework::CheckBox*, 3> chkTimes{};      // chkCreationTime, chkLastWriteTime, chkLastAccessTime
    std::array<framework::DateTimePicker*, 3> zvTimes{}; // ZVCreationDateTime, ...
    std::array<framework::Button*, 3> btnTimes{};        // btnCreationTime, ...
    framework::GroupBox* gbWinAttributes;
    std::array<framework::CheckBox*, 4> chkWindows{}; // read only, hidden, system, archive
    framework::Label* lblAttrInfo;
    framework::GroupBox* gbUnixAttributes;
    std::array<framework::CheckBox*, 12> cbUnix{}; // in the order of kUnixModeBits
    framework::Edit* edtOctal;
    framework::Label* lblAttrText;
    framework::Label* lblModeInfo;
    framework::CheckBox* chkRecursive;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    void BuildTimes();
    void BuildWindowsAttributes();
    void BuildUnixAttributes();
    // The state into the controls, with the change handlers quiet meanwhile.
    void ShowState();
    // The controls into the state, before a handler changes and shows it.
    void ReadBoxes();
    void TimeBoxChanged(size_t index);
    void NowClicked(size_t index);

    filesources::TFileSourceSetFilePropertyOperation& m_operation;
    TSetFilePropertiesState m_state;
    bool m_updating = false;
};

// True when the dialog closed with OK; the operation then holds what it is to change.
bool ShowChangeFilePropertiesDialog(filesources::TFileSourceSetFilePropertyOperation& operation);

} // namespace controls
