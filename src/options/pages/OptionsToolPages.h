// The file-search and multi-rename option pages under "File operations": how the find-files window
// starts and searches text, and how the multi-rename tool starts, leaves its presets and logs.
#pragma once

#include "controls/FileNameEdit.h"
#include "options/OptionsEditor.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

namespace options
{

// Page for how a file search starts and reads files. Init, Load and Save depend on one shared list
// of template names.
class TfrmOptionsFileSearch : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFileSearch();

    framework::GroupBox* gbFileSearch;
    framework::CheckBox* cbPartialNameSearch;
    framework::CheckBox* cbInitiallyClearFileMask;
    framework::Label* lblNewSearchFilters;
    framework::ComboBox* cbNewSearchFilters;
    framework::CheckBox* cbShowMenuBarInFindFiles;
    framework::Label* lblSearchDefaultTemplate;
    framework::ComboBox* cbSearchDefaultTemplate;
    framework::Label* dbTextSearch;
    // Save reads this button only; the stream button is its opposite.
    framework::RadioButton* rbUseMmapInSearch;
    framework::RadioButton* rbUseStreamInSearch;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    // The template names as the list was filled, without "<none>".
    std::vector<std::string> m_templateNames;
    bool m_loading = false;
};

// Page for the multi-rename tool: the menu bar, the replacement character, the presets at start
// and exit, and the rename log.
class TfrmOptionsMultiRename : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsMultiRename();

    // Brings the log file controls in line with the radio buttons. Load calls it as well, besides
    // the change events of both buttons.
    void rbRenamingLogAppendSameFileChange();
    // Shows today's log file, or a message if it does not exist.
    void btnMulRenLogFilenameViewClick();

    framework::CheckBox* ckbShowMenuBarOnTop;
    framework::Label* lbInvalidCharReplacement;
    framework::Edit* edInvalidCharReplacement;
    // Selects by position; a position of -1 leaves the stored value alone on saving, here and in
    // the group below.
    framework::RadioGroup* rgLaunchBehavior;
    framework::RadioGroup* rgExitModifiedPreset;
    framework::GroupBox* gbSaveRenamingLog;
    framework::RadioButton* rbRenamingLogPerPreset;
    framework::RadioButton* rbRenamingLogAppendSameFile;
    // May hold path variables; they are expanded only when the file is viewed, and Save stores the
    // text as it stands.
    controls::TFileNameEdit* fneMulRenLogFilename;
    framework::Button* btnMulRenLogFilenameRelative;
    framework::Button* btnMulRenLogFilenameView;
    framework::CheckBox* ckbDailyIndividualDirMultRenLog;
    // Stays enabled for both log choices.
    framework::CheckBox* ckbFilenameWithFullPathInLog;
    // Opened by the relative path button for the log file box.
    framework::PopupMenu* pmPathToBeRelativeToHelper;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

} // namespace options
