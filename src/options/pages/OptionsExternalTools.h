// The viewer, editor and differ pages under "Tools": the internal tool or an outside program, and the
// few settings of the internal one.
#pragma once

#include "config/SettingsUtils.h"
#include "controls/FileNameEdit.h"
#include "options/OptionsEditor.h"
#include "options/pages/ToolPagesRules.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <array>

namespace options
{

// Edits one record of the external tools on a working copy, which every control change updates and
// Save puts back.
class TfrmOptionsToolBase : public TOptionsEditor
{
public:
    // The tool is the index into OptionsSettings().externalTools and stays fixed for the life of
    // the page.
    TfrmOptionsToolBase(const TOptionsEditorClass& editorClass, config::TExternalTool tool);

    // Both methods read their check box and update the enabling and m_options together, so they
    // also work when called without a change event.
    void cbToolsUseExternalProgramChange();
    void cbToolsRunInTerminalChange();
    // Shows edits that Save has not stored yet. The reference points into the page and must not
    // outlive it.
    const config::TExternalToolOptions& WorkingCopy() const noexcept { return m_options; }

    // These pointers are set in the constructor. The class never deletes the controls.
    framework::CheckBox* cbToolsUseExternalProgram;
    framework::Label* lblToolsPath;
    controls::TFileNameEdit* fneToolsPath;
    framework::Button* btnRelativeToolPath;
    framework::Label* lblToolsParameters;
    framework::Edit* edtToolsParameters;
    framework::CheckBox* cbToolsRunInTerminal;
    framework::CheckBox* cbToolsKeepTerminalOpen;
    framework::PopupMenu* pmPathHelper;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    config::TExternalTool m_tool;
    config::TExternalToolOptions m_options;
};

// Adds the column count of the internal viewer, which WorkingCopy does not contain.
class TfrmOptionsViewer : public TfrmOptionsToolBase
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsViewer();

    framework::GroupBox* gbInternalViewer;
    framework::Label* lblNumberColumnsViewer;
    framework::SpinEdit* seNumberColumnsViewer;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

// Adds the options of the internal editor. Save also passes them on to an editor window that is
// already open.
class TfrmOptionsEditor : public TfrmOptionsToolBase
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsEditor();

    framework::GroupBox* gbInternalEditor;
    // In the order of kEditorOptionBits.
    std::array<framework::CheckBox*, kEditorOptionBoxCount> optionBoxes{};
    // Second names for the array elements, so loops by index and code by name see the same
    // pointer. They are null until the constructor fills the array, and inserting an option means
    // renumbering those after it.
    framework::CheckBox*& chkAutoIndent = optionBoxes[0];
    framework::CheckBox*& chkGroupUndo = optionBoxes[1];
    framework::CheckBox*& chkRightEdge = optionBoxes[2];
    framework::CheckBox*& chkScrollPastEndLine = optionBoxes[3];
    framework::CheckBox*& chkShowSpecialChars = optionBoxes[4];
    framework::CheckBox*& chkSmartTabs = optionBoxes[5];
    framework::CheckBox*& chkTabIndent = optionBoxes[6];
    framework::CheckBox*& chkTabsToSpaces = optionBoxes[7];
    framework::CheckBox*& chkTrimTrailingSpaces = optionBoxes[8];
    // Holds the column for chkRightEdge and shares its row.
    framework::SpinEdit* seeRightEdge;
    framework::Label* lblTabWidth;
    framework::Edit* edTabWidth;
    framework::Label* lblBlockIndent;
    framework::SpinEdit* seeBlockIndent;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

// Adds the panel position after a comparison, stored as the index of the selected radio item.
class TfrmOptionsDiffer : public TfrmOptionsToolBase
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsDiffer();

    framework::RadioGroup* rgResultingFramePositionAfterCompare;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

} // namespace options
