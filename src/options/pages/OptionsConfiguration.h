// The configuration page: where the configuration lives, what is saved on exit, how the options tree
// is ordered, the folders in use, and editing and re-reading the main configuration file.
#pragma once

#include "options/OptionsEditor.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

namespace options
{

class TfrmOptionsConfiguration : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsConfiguration();

    void chkSaveConfigurationChange();
    void gbSortOrderConfigurationOptionClick();
    void gpConfigurationTreeStateClick();
    void btnConfigEditClick();
    // False when the file could not be read again: the program then goes on with the settings in
    // memory and saves no configuration for the rest of the run.
    bool btnConfigApplyClick();

    framework::GroupBox* gbLocConfigFiles;
    framework::RadioButton* rbProgramDir;
    framework::RadioButton* rbUserHomeDir;
    framework::Label* lblCmdLineConfigDir;
    framework::GroupBox* gbSaveOnExit;
    framework::CheckBox* chkSaveConfiguration;
    framework::CheckBox* chkWindowState;
    framework::CheckBox* chkFolderTabs;
    framework::CheckBox* chkSearchReplaceHistory;
    framework::CheckBox* cbDirHistory;
    framework::CheckBox* cbCmdLineHistory;
    framework::CheckBox* cbFileMaskHistory;
    framework::RadioGroup* gbSortOrderConfigurationOption;
    framework::RadioGroup* gpConfigurationTreeState;
    framework::GroupBox* gbDirectories;
    framework::Label* lblThumbCache;
    framework::Edit* edtThumbCache;
    framework::Label* lblIconThemes;
    framework::Edit* edtIconThemes;
    framework::Label* lblHighlighters;
    framework::Edit* edtHighlighters;
    framework::Button* btnConfigEdit;
    framework::Button* btnConfigApply;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    bool m_loading = false;
};

// Once the main file could not be read again: nothing writes the configuration for the rest of the run.
bool ConfigurationSaveLocked() noexcept;
void UnlockConfigurationSaveForTests() noexcept;

} // namespace options
