// The icons page: which icons the file panels show and at what size, the icon theme, icons on buttons
// and in menus, with previews of the folder and drive icons at the chosen sizes.
#pragma once

#include "options/OptionsEditor.h"
#include "options/OptionsPageRules.h"
#include "platform/framework/StdControls.h"

#include <string>
#include <vector>

namespace options
{

class TfrmOptionsIcons : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsIcons();

    void rbIconsShowNoneChange();
    void cbIconsExcludeChange();
    void cbIconsSizeChange();
    void cbDiskIconsSizeChange();

    framework::GroupBox* gbShowIconsMode;
    framework::RadioButton* rbIconsShowNone;
    framework::RadioButton* rbIconsShowStandard;
    framework::RadioButton* rbIconsShowAll;
    framework::RadioButton* rbIconsShowAllAndExe;
    framework::CheckBox* cbIconsShowOverlay;
    framework::CheckBox* chkShowHiddenDimmed;
    framework::GroupBox* gbDisableSpecialIcons;
    framework::CheckBox* cbIconsExclude;
    framework::Edit* edtIconsExcludeDirs;
    framework::GroupBox* gbShowIcons;
    framework::CheckBox* cbIconsOnButtons;
    framework::CheckBox* cbIconsInMenus;
    framework::ComboBox* cbIconsInMenusSize;
    framework::GroupBox* gbIconsSize;
    framework::Label* lblFilePanel;
    framework::ComboBox* cbIconsSize;
    framework::Image* imgIconExample;
    framework::Label* lblDiskPanel;
    framework::ComboBox* cbDiskIconsSize;
    framework::Image* imgDiskIconExample;
    framework::GroupBox* gbIconTheme;
    framework::ComboBox* cmbIconTheme;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    TIconsRestartState StateOfControls(const TIconsRestartState& stored) const;
};

// The names of the subfolders of `baseDirs` that hold an "index.theme", in the folders' order, each once.
std::vector<std::string> ListIconThemes(const std::vector<std::string>& baseDirs);

} // namespace options
