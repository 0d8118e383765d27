// The behaviour, auto-refresh and quick-search pages: start-up and tray behaviour with the drives
// blacklist, when file lists refresh themselves, and how quick search and the quick filter match names.
#pragma once

#include "options/OptionsEditor.h"
#include "platform/framework/StdControls.h"

#include <vector>

namespace options
{

class TfrmOptionsBehavior : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsBehavior();

    void cbAlwaysShowTrayIconChange();

    framework::GroupBox* gbMisc1;
    framework::CheckBox* cbOnlyOnce;
    framework::CheckBox* cbMinimizeToTray;
    framework::CheckBox* cbAlwaysShowTrayIcon;
    framework::GroupBox* gbMisc2;
    framework::Label* lblDrivesBlackList;
    framework::Edit* edtDrivesBlackList;
    framework::CheckBox* cbBlacklistUnmountedDevices;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsAutoRefresh : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsAutoRefresh();

    void OnAutoRefreshOptionChanged();
    void cbWatchExcludeDirsChange();

    framework::GroupBox* gbAutoRefreshEnable;
    framework::CheckBox* cbWatchFileNameChange;
    framework::CheckBox* cbWatchAttributesChange;
    framework::GroupBox* gbAutoRefreshDisable;
    framework::CheckBox* cbWatchOnlyForeground;
    framework::CheckBox* cbWatchExcludeDirs;
    framework::Edit* edtWatchExcludeDirs;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsQuickSearchFilter : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsQuickSearchFilter();

    framework::GroupBox* gbExactNameMatch;
    framework::CheckBox* cbExactBeginning;
    framework::CheckBox* cbExactEnding;
    framework::RadioGroup* rgpSearchItems;
    framework::RadioGroup* rgpSearchCase;
    // The check group's items, in order: diacritics, hide the filter panel, keep modifications.
    framework::GroupBox* cgpOptions;
    std::vector<framework::CheckBox*> cgpOptionsItems;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

} // namespace options
