/*
 * Holds three option pages that show settings mostly as check boxes. Two of them derive from
 * TfrmOptionsCheckBoxPage, which keeps a table pairing each box with a bool member of the main
 * settings; the constructors fill the table through AddSetting, and Load and Save walk it. The
 * drives list button page stands apart, as its three boxes share the bits of one number. None of
 * the Save methods here asks for a restart.
 */
#include "options/pages/OptionsLayout.h"

#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"

namespace options
{

using namespace framework;
using namespace pages;
using S = config::TMainSettings;

namespace
{

const foundation::ResourceString rsOptionsEditorLayout{"ulng.rsoptionseditorlayout", "Layout"};
const foundation::ResourceString rsOptionsEditorDrivesListButton{"ulng.rsoptionseditordriveslistbutton",
                                                                 "Drives list button"};
const foundation::ResourceString rsOptionsEditorTreeViewMenu{"ulng.rsoptionseditortreeviewmenu", "Tree View Menu"};

// Only a heading: it isn't entered in the table of settings, and the space above it sets it off
// from the boxes before it.
Label& AddSubCaption(Control& parent, const char* name, const char* caption)
{
    Label& label = AddTop<Label>(parent, name, caption);
    label.GetBorderSpacing().top = 8;
    return label;
}

} // namespace

// The table of settings is still empty here; a derived constructor adds its boxes. Load and Save
// therefore need the page to be fully constructed.
TfrmOptionsCheckBoxPage::TfrmOptionsCheckBoxPage(const TOptionsEditorClass& editorClass)
    : TOptionsEditor(editorClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
}

// Creates the box and ties it to its setting in one step, so a new bool option needs just one
// call. A box made with AddTop directly would be neither loaded nor saved. The returned reference
// is for pages that must reach the box again, for example to enable it.
CheckBox& TfrmOptionsCheckBoxPage::AddSetting(Control& parent, const char* name, const char* caption, bool S::*setting)
{
    CheckBox& box = AddTop<CheckBox>(parent, name, caption);
    // Stores a pointer to the member, not to a value: `settings.*setting` picks the field from
    // whichever settings object Load or Save has at hand. The box is kept as a plain pointer, so
    // it must live as long as the page uses the table.
    m_settings.emplace_back(&box, setting);
    return box;
}

// Boxes are set in the order in which they were added.
void TfrmOptionsCheckBoxPage::Load()
{
    const S& settings = OptionsSettings();
    for (const auto& [box, setting] : m_settings)
        box->SetChecked(settings.*setting);
}

// Writes every box in the table, including disabled ones, so a disabled box must hold the value
// that is meant to be stored.
TOptionsSaveFlags TfrmOptionsCheckBoxPage::Save()
{
    S& settings = OptionsSettings();
    for (const auto& [box, setting] : m_settings)
        settings.*setting = box->Checked();
    return 0;
}

// Layout

const TOptionsEditorClass TfrmOptionsLayout::kClass{
    "TfrmOptionsLayout",         &rsOptionsEditorLayout, {}, 7, false, "/configuration.html#ConfigLayout",
    &MakePage<TfrmOptionsLayout>};

// The boxes are added in groups where some depend on another: the two drive bar options on
// cbShowDiskPanel, and the short label on cbShowDriveFreeSpace. The indent of 16 marks the
// dependent ones, and the handlers at the end keep them in step.
TfrmOptionsLayout::TfrmOptionsLayout()
    : TfrmOptionsCheckBoxPage(kClass)
{
    gbScreenLayout = &AddGroup(*this, "gbScreenLayout", " Screen layout ");
    Control& group = *gbScreenLayout;
    cbShowMainMenu = &AddSetting(group, "cbShowMainMenu", "Show &main menu", &S::layoutMainMenu);
    cbShowMainToolBar = &AddSetting(group, "cbShowMainToolBar", "Show tool&bar", &S::layoutButtonBarEnabled);
    chkShowMiddleToolBar =
        &AddSetting(group, "chkShowMiddleToolBar", "Show middle toolbar", &S::layoutMiddleBarEnabled);
    cbShowDiskPanel = &AddSetting(group, "cbShowDiskPanel", "Show &drive buttons", &S::layoutDriveBar1);
    cbTwoDiskPanels = &AddSetting(group, "cbTwoDiskPanels",
                                  "Show two drive button bars (fi&xed width, above file windows)", &S::layoutDriveBar2);
    cbFlatDiskPanel = &AddSetting(group, "cbFlatDiskPanel", "&Flat buttons", &S::layoutDriveBarFlat);
    // Both start disabled, and Load enables them if the drive buttons are shown.
    for (CheckBox* dependent : {cbTwoDiskPanels, cbFlatDiskPanel})
    {
        dependent->GetBorderSpacing().left = 16;
        dependent->SetEnabled(false);
    }
    cbShowDrivesListButton =
        &AddSetting(group, "cbShowDrivesListButton", "Show drives list bu&tton", &S::layoutDrivesListButtonEnabled);
    cbShowDriveFreeSpace =
        &AddSetting(group, "cbShowDriveFreeSpace", "Show free s&pace label", &S::layoutDriveFreeSpace);
    cbShowShortDriveFreeSpace =
        &AddSetting(group, "cbShowShortDriveFreeSpace", "Show short free space &label", &S::layoutShortFormatDriveInfo);
    cbShowShortDriveFreeSpace->GetBorderSpacing().left = 16;
    cbFreespaceInd =
        &AddSetting(group, "cbFreespaceInd", "Show fr&ee space indicator on drive label", &S::layoutDriveIndicator);
    cbShowTabs = &AddSetting(group, "cbShowTabs", "Sho&w folder tabs", &S::layoutDirectoryTabs);
    cbShowCurDir = &AddSetting(group, "cbShowCurDir", "Show current director&y", &S::layoutCurrentDirectory);
    cbShowTabHeader = &AddSetting(group, "cbShowTabHeader", "S&how tabstop header", &S::layoutTabHeader);
    cbShowStatusBar = &AddSetting(group, "cbShowStatusBar", "Show &status bar", &S::layoutStatusBar);
    cbShowCmdLine = &AddSetting(group, "cbShowCmdLine", "Show command l&ine", &S::layoutCmdLine);
    cbShowKeysPanel = &AddSetting(group, "cbShowKeysPanel", "Show function &key buttons", &S::layoutKeyButtons);
    cbFlatInterface = &AddSetting(group, "cbFlatInterface", "Flat i&nterface", &S::layoutInterfaceFlat);
    cbLogWindow = &AddSetting(group, "cbLogWindow", "Show lo&g window", &S::layoutLogWindow);
    cbTermWindow = &AddSetting(group, "cbTermWindow", "Show te&rminal window", &S::layoutTermWindow);
    cbProgInMenuBar =
        &AddSetting(group, "cbProgInMenuBar", "Show common progress in menu bar", &S::layoutProgressInMenuBar);
    cbPanelOfOperations = &AddSetting(group, "cbPanelOfOperations", "Show panel of operation in background",
                                      &S::layoutPanelOfOperationsInBackground);
    cbShowDiskPanel->onChange = [this](CheckBox&) { cbShowDiskPanelChange(); };
    cbShowDriveFreeSpace->onChange = [this](CheckBox&) { cbShowDriveFreeSpaceChange(); };
}

// The base class has to fill the boxes first, because the enabled states are worked out from what
// is checked.
void TfrmOptionsLayout::Load()
{
    TfrmOptionsCheckBoxPage::Load();
    cbShowDiskPanelChange();
    // Sets the enabled state alone instead of calling cbShowDriveFreeSpaceChange, which would also
    // uncheck the short label. With free space off and the short form on in the settings, that
    // call would drop the stored choice at the next Save just because the page was opened.
    cbShowShortDriveFreeSpace->SetEnabled(cbShowDriveFreeSpace->Checked());
}

// The dependent boxes keep their check marks while disabled, so hiding the drive buttons doesn't
// erase how they were set up.
void TfrmOptionsLayout::cbShowDiskPanelChange()
{
    cbTwoDiskPanels->SetEnabled(cbShowDiskPanel->Checked());
    cbFlatDiskPanel->SetEnabled(cbShowDiskPanel->Checked());
}

// Unlike the drive bar options, the short label is unchecked when the free space label is switched
// off. Switching it on again enables the box but doesn't bring the check mark back.
void TfrmOptionsLayout::cbShowDriveFreeSpaceChange()
{
    const bool shown = cbShowDriveFreeSpace->Checked();
    cbShowShortDriveFreeSpace->SetEnabled(shown);
    if (!shown)
        cbShowShortDriveFreeSpace->SetChecked(false);
}

// Drives list button

const TOptionsEditorClass TfrmOptionsDrivesListButton::kClass{
    "TfrmOptionsDrivesListButton",          &rsOptionsEditorDrivesListButton,      {}, 31, false,
    "/configuration.html#ConfigDrivesList", &MakePage<TfrmOptionsDrivesListButton>};

TfrmOptionsDrivesListButton::TfrmOptionsDrivesListButton()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbDrivesList = &AddGroup(*this, "gbDrivesList", "Drives list");
    cbShowLabel = &AddTop<CheckBox>(*gbDrivesList, "cbShowLabel", "Show &label");
    cbShowFileSystem = &AddTop<CheckBox>(*gbDrivesList, "cbShowFileSystem", "Show &file system");
    cbShowFreeSpace = &AddTop<CheckBox>(*gbDrivesList, "cbShowFreeSpace", "Show fr&ee space");
}

void TfrmOptionsDrivesListButton::Load()
{
    // One number holds the three choices as bits: 1 label, 2 file system, 4 free space. A value of
    // 5 is 4 + 1 and checks the label and the free space.
    const int32_t options = OptionsSettings().layoutDrivesListButtonOptions;
    cbShowLabel->SetChecked((options & 1) != 0);
    cbShowFileSystem->SetChecked((options & 2) != 0);
    cbShowFreeSpace->SetChecked((options & 4) != 0);
}

TOptionsSaveFlags TfrmOptionsDrivesListButton::Save()
{
    // Builds the number from the boxes alone, with the same bits as Load, so the result lies
    // between 0 and 7: file system and free space without the label give 2 | 4 = 6.
    OptionsSettings().layoutDrivesListButtonOptions =
        (cbShowLabel->Checked() ? 1 : 0) | (cbShowFileSystem->Checked() ? 2 : 0) | (cbShowFreeSpace->Checked() ? 4 : 0);
    return 0;
}

// Tree view menu

const TOptionsEditorClass TfrmOptionsTreeViewMenu::kClass{"TfrmOptionsTreeViewMenu",
                                                          &rsOptionsEditorTreeViewMenu,
                                                          {},
                                                          39,
                                                          false,
                                                          "/configuration.html#ConfigTreeMenu",
                                                          &MakePage<TfrmOptionsTreeViewMenu>};

// The boxes need no members of their own, since nothing on the page depends on another box; the
// table in the base class is enough to load and save them. Some captions occur twice, and the
// heading above tells which menu is meant, so a box must stay under its heading.
TfrmOptionsTreeViewMenu::TfrmOptionsTreeViewMenu()
    : TfrmOptionsCheckBoxPage(kClass)
{
    gbTreeViewMenuSettings = &AddGroup(*this, "gbTreeViewMenuSettings", "Tree View Menus related options:");
    Control& group = *gbTreeViewMenuSettings;
    AddSubCaption(group, "lblUseWithDirectoryHotlist", "With Directory Hotlist:");
    AddSetting(group, "ckbDirectoryHotlistFromMenuCommand", "With the menu and internal command",
               &S::treeViewMenuUseTVMDirectoryHotlistFMC);
    AddSetting(group, "ckbDirectoryHotlistFromDoubleClick", "With double-click on the bar on top of a file panel",
               &S::treeViewMenuUseTVMDirectoryHotlistFDC);
    AddSubCaption(group, "lblUseWithFavoriteTabs", "With Favorite Tabs:");
    AddSetting(group, "ckbFavoritaTabsFromMenuCommand", "With the menu and internal command",
               &S::treeViewMenuUseTVMFavoriteTabsFMC);
    AddSetting(group, "ckbFavoriteTabsFromDoubleClick", "With double-click on a tab (if configured for it)",
               &S::treeViewMenuUseTVMFavoriteTabsFDC);
    AddSubCaption(group, "lblUseWithHistory", "With History:");
    AddSetting(group, "ckbUseForDirHistory", "Use it for the Dir History", &S::treeViewMenuUseTVMDirHistory);
    AddSetting(group, "ckbUseForViewHistory", "Use it for the View History (Visited paths for active view)",
               &S::treeViewMenuUseTVMViewHistory);
    AddSetting(group, "ckbUseForCommandLineHistory", "Use it for Command Line History",
               &S::treeViewMenuUseTVMCommandLineHistory);
    gbBehavior = &AddGroup(*this, "gbBehavior", "Behavior regarding selection:");
    // This second group has its own parent, but its boxes go into the same table, so they are
    // loaded and saved along with the first group.
    AddSetting(*gbBehavior, "ckbShortcutSelectAndClose",
               "When using the keyboard shortcut, it will exit the window returning the current choice",
               &S::treeViewMenuTreeViewMenuShortcutExit);
    AddSetting(*gbBehavior, "ckbSingleClickSelect", "Single mouse click in tree select and exit",
               &S::treeViewMenuTreeViewMenuSingleClickExit);
    AddSetting(*gbBehavior, "ckbDoubleClickSelect", "Double click in tree select and exit",
               &S::treeViewMenuTreeViewMenuDoubleClickExit);
    // The note is added to the page itself, below the groups, and wraps because its text is too
    // long for one line.
    Label& note =
        AddTop<Label>(*this, "lblNote",
                      "*NOTE: Regarding the options like the case sensitivity, ignoring accents or not, these "
                      "are saved and restored individually for each context from a usage and session to "
                      "another.");
    note.SetWordWrap(true);
    note.GetBorderSpacing().top = 10;
}

} // namespace options
