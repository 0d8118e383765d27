// The folder-tabs pages: how each panel's notebook shows and handles its tabs, and the defaults used
// when favourite tab sets are saved and restored.
#pragma once

#include "options/OptionsEditor.h"
#include "options/pages/TabsRules.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace options
{

// Page for the look and handling of folder tabs. Its check boxes share a single integer setting,
// while the title length, position and double-click action have settings of their own.
class TfrmOptionsTabs : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsTabs();

    framework::GroupBox* gbTabs;
    framework::CheckBox* cbTabsAlwaysVisible;
    framework::CheckBox* cbTabsMultiLines;
    // Only switches the limit on; the length itself is kept in its own setting and saved even
    // while this is off.
    framework::CheckBox* cbTabsLimitOption;
    framework::Edit* edtTabsLimitLength;
    framework::CheckBox* cbTabsConfirmCloseAll;
    framework::CheckBox* cbTabsConfirmCloseLocked;
    framework::CheckBox* cbTabsCloseDuplicateWhenClosing;
    framework::CheckBox* cbTabsOpenForeground;
    framework::CheckBox* cbTabsOpenNearCurrent;
    framework::CheckBox* cbTabsReuseTabWhenPossible;
    framework::CheckBox* cbTabsLockedAsterisk;
    framework::CheckBox* cbTabsActivateOnClick;
    framework::CheckBox* cbTabsShowDriveLetter;
    framework::CheckBox* cbTabsShowCloseButton;
    framework::CheckBox* cbKeepRenamedNameBackToNormal;
    framework::ComboBox* cmbTabsPosition;
    framework::ComboBox* cbTabsActionOnDoubleClick;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    std::vector<std::pair<int32_t, framework::CheckBox*>> Boxes() const;
    // The states as last shown or saved, one pair per entry of Boxes(). Save compares against
    // these, so Load has to run before it.
    std::vector<std::pair<int32_t, bool>> m_loaded;
};

// Page for the defaults applied to new Favorite Tabs entries and for what happens after saving
// one.
class TfrmOptionsTabsExtra : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsTabsExtra();

    // Runs on a change of the box and once at the end of Load.
    void cbUseFavoriteTabsExtraOptionsChange();

    framework::CheckBox* cbUseFavoriteTabsExtraOptions;
    framework::GroupBox* gbDefaultTabSavedRestoration;
    framework::ComboBox* cbDefaultTargetPanelLeftSaved;
    framework::ComboBox* cbDefaultTargetPanelRightSaved;
    framework::ComboBox* cbDefaultExistingTabsToKeep;
    // Kept as a member because its caption depends on the check box.
    framework::Label* lblFavoriteTabsSaveDirHistory;
    framework::ComboBox* cbDefaultSaveDirHistory;
    framework::RadioGroup* rgWhereToAdd;
    framework::CheckBox* cbGoToConfigAfterSave;
    framework::CheckBox* cbGoToConfigAfterReSave;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    // True only while Load runs; it keeps the change handler from reaching out to the other page.
    bool m_loading = false;
};

} // namespace options
