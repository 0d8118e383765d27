// The layout pages: which parts of the main window show, what the drives list offers, and where the
// searchable tree-view menu stands in for a popup menu.
#pragma once

#include "config/ConfigKeys.h"
#include "options/OptionsEditor.h"
#include "platform/framework/StdControls.h"

#include <utility>
#include <vector>

namespace options
{

// A page of check boxes, each bound to one Boolean setting.
class TfrmOptionsCheckBoxPage : public TOptionsEditor
{
public:
    // Takes the page descriptor from the derived class, so one base serves several pages, and
    // hands over that class's kClass.
    explicit TfrmOptionsCheckBoxPage(const TOptionsEditorClass& editorClass);

protected:
    // The setting is a pointer to member: it names a field of TMainSettings rather than a
    // variable, so a settings object is needed to read or write it.
    framework::CheckBox& AddSetting(framework::Control& parent, const char* name, const char* caption,
                                    bool config::TMainSettings::*setting);
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    // Private, so derived pages can register a box through AddSetting but cannot touch the pairs.
    // The vector holds plain pointers and does not own the boxes.
    std::vector<std::pair<framework::CheckBox*, bool config::TMainSettings::*>> m_settings;
};

class TfrmOptionsLayout : public TfrmOptionsCheckBoxPage
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsLayout();

    void cbShowDiskPanelChange();
    void cbShowDriveFreeSpaceChange();

    framework::GroupBox* gbScreenLayout;
    framework::CheckBox* cbShowMainMenu;
    framework::CheckBox* cbShowMainToolBar;
    framework::CheckBox* chkShowMiddleToolBar;
    framework::CheckBox* cbShowDiskPanel;
    framework::CheckBox* cbTwoDiskPanels;
    framework::CheckBox* cbFlatDiskPanel;
    framework::CheckBox* cbShowDrivesListButton;
    framework::CheckBox* cbShowDriveFreeSpace;
    framework::CheckBox* cbShowShortDriveFreeSpace;
    framework::CheckBox* cbFreespaceInd;
    framework::CheckBox* cbShowTabs;
    framework::CheckBox* cbShowCurDir;
    framework::CheckBox* cbShowTabHeader;
    framework::CheckBox* cbShowStatusBar;
    framework::CheckBox* cbShowCmdLine;
    framework::CheckBox* cbShowKeysPanel;
    framework::CheckBox* cbFlatInterface;
    framework::CheckBox* cbLogWindow;
    framework::CheckBox* cbTermWindow;
    framework::CheckBox* cbProgInMenuBar;
    framework::CheckBox* cbPanelOfOperations;

protected:
    // Load is the one step this page overrides; saving stays with the inherited Save, which a new
    // setting here must suit.
    void Load() override;
};

// Derives straight from TOptionsEditor, without the list of bound settings, and so declares both
// Load and Save itself.
class TfrmOptionsDrivesListButton : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsDrivesListButton();

    framework::GroupBox* gbDrivesList;
    framework::CheckBox* cbShowLabel;
    framework::CheckBox* cbShowFileSystem;
    framework::CheckBox* cbShowFreeSpace;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

// Overrides neither Load nor Save; both directions come from the check-box base class.
class TfrmOptionsTreeViewMenu : public TfrmOptionsCheckBoxPage
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsTreeViewMenu();

    framework::GroupBox* gbTreeViewMenuSettings;
    framework::GroupBox* gbBehavior;
};

} // namespace options
