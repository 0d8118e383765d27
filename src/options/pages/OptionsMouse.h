// The mouse page (selection, scrolling, zoom and how a click opens) and the terminal page (the three
// terminal commands with their parameters).
#pragma once

#include "options/OptionsEditor.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

namespace options
{

// Load copies the settings into the controls and Save copies them back; the handlers in between
// change controls only.
class TfrmOptionsMouse : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsMouse();

    void cbSelectionByMouseChange();
    void rbDoubleClickChange();

    // The constructor sets all these pointers, and the class never deletes the controls.
    framework::GroupBox* gbSelection;
    framework::CheckBox* cbSelectionByMouse;
    framework::Label* lblMouseMode;
    framework::ComboBox* cbMouseMode;
    framework::CheckBox* chkMouseSelectionIconClick;
    framework::GroupBox* gbScrolling;
    framework::RadioButton* rbScrollLineByLineCursor;
    // Sits in a row of its own, so handlers in the constructor keep it exclusive with the other
    // two scroll buttons.
    framework::RadioButton* rbScrollLineByLine;
    framework::SpinEdit* seWheelScrollLines;
    framework::RadioButton* rbScrollPageByPage;
    framework::GroupBox* gbZoom;
    framework::CheckBox* chkZoomWithCtrlWheel;
    framework::GroupBox* gbOpenWith;
    framework::RadioButton* rbDoubleClick;
    framework::RadioButton* rbSingleClickBoth;
    framework::RadioButton* rbSingleClickFolders;
    framework::CheckBox* chkCursorNoFollow;

protected:
    // Fills the button list, which Load needs to check the stored index.
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

// Each command has a pair of edits, one for the program and one for its parameters, copied as
// plain text in both directions.
class TfrmOptionsTerminal : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsTerminal();

    framework::GroupBox* gbRunInTerminalStayOpen;
    framework::Edit* edRunInTermStayOpenCmd;
    framework::Edit* edRunInTermStayOpenParams;
    framework::GroupBox* gbRunInTerminalClose;
    framework::Edit* edRunInTermCloseCmd;
    framework::Edit* edRunInTermCloseParams;
    framework::GroupBox* gbJustRunTerminal;
    framework::Edit* edRunTermCmd;
    framework::Edit* edRunTermParams;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

} // namespace options
