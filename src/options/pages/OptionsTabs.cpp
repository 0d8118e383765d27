/*
 * Builds two settings pages for folder tabs and moves values between their controls and the shared
 * object returned by OptionsSettings(). Both pages follow one path: the constructor creates the
 * controls, Init fills the choice lists, Load copies settings into the controls and Save copies
 * them back. Init has to come before Load, because Load selects list items by position. The first
 * page packs its check boxes into one bit mask and keeps the states it displayed in m_loaded for
 * the merge on saving. The second stores list positions as integers, and one of its check boxes
 * writes its setting as soon as it changes.
 */
#include "options/pages/OptionsTabs.h"

#include "config/ConfigKeys.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsFavoriteTabs.h"
#include "options/pages/PageLayout.h"

#include <algorithm>
#include <string>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorFolderTabs{"ulng.rsoptionseditorfoldertabs", "Folder tabs"};
const foundation::ResourceString rsOptionsEditorFolderTabsExtra{"ulng.rsoptionseditorfoldertabsextra",
                                                                "Folder tabs extra"};
// The text ends with a semicolon, which is why this list goes through ItemsWithoutEmptyLast. The
// position of an item is what tabsPosition stores, 0 for top and 1 for bottom, so a translation
// has to keep the order.
const foundation::ResourceString rsOptTabsPosition{"ulng.rsopttabsposition", "Top;Bottom;"};
// tabsActionOnDoubleClick stores the position in this list, 0 to 3. A fifth choice would also need
// the range check in Load widened, or it would be shown as "Close tab".
const foundation::ResourceString rsTabsActionOnDoubleClickChoices{
    "ulng.rstabsactionondoubleclickchoices", "Do nothing;Close tab;Access Favorite Tabs;Tabs popup menu"};
// Shared by three lists on the extra page, which store the position 0 to 5. Load clamps to that
// range, so the number of items and the clamp have to change together.
const foundation::ResourceString rsFavTabsPanelSideSelection{"ulng.rsfavtabspanelsideselection",
                                                             "Left;Right;Active;Inactive;Both;None"};
// Position 1 stands for true in both Load and Save, so the order "No", "Yes" carries meaning.
const foundation::ResourceString rsFavTabsSaveDirHistory{"ulng.rsfavtabssavedirhistory", "No;Yes"};
const foundation::ResourceString rsFavoriteTabsWhereToAdd{"ulng.rsfavoritetabswheretoaddinlist",
                                                          "Add at beginning;Add at the end;Alphabetical sort"};
// This caption and the next one take turns on the same label: this one while the extra options are
// on, the next while they are off.
const foundation::ResourceString rsMsgFavoriteTabsDefaultHistory{
    "ulng.rsmsgfavoritetabsdefaulthistory", "Default extra setting for save dir history for new Favorite Tabs:"};
const foundation::ResourceString rsMsgFavoriteTabsKeepHistory{"ulng.rsmsgfavoritetabskeephistory",
                                                              "Keep saving dir history with Favorite Tabs:"};

// Splits a choice list and drops one empty item at its end. "Top;Bottom;" would otherwise give a
// third, blank choice after "Bottom". Empty items elsewhere stay, so the positions of the real
// choices do not shift.
std::vector<std::string> ItemsWithoutEmptyLast(std::string_view text)
{
    std::vector<std::string> items = SplitItems(text);
    // The empty() test comes first because back() on an empty vector is undefined.
    if (!items.empty() && items.back().empty())
        items.pop_back();
    return items;
}

// Adds a row with a caption and a drop-down list and returns the list only; a caller that needs
// the label later has to build the row itself. A labelWidth of 0 leaves the label at its natural
// size.
ComboBox& LabelledList(Control& parent, const char* labelName, const char* caption, const char* name, int labelWidth)
{
    Panel& row = AddRow(parent);
    Label& label = AddLeft<Label>(row, labelName, caption);
    label.SetLayout(VerticalAlignment::Center);
    // Giving several rows the same fixed width makes their lists start at the same horizontal
    // position, whatever the length of the captions.
    if (labelWidth > 0)
    {
        label.SetAutoSize(false);
        label.SetWidth(labelWidth);
    }
    ComboBox& box = AddLeft<ComboBox>(row, name);
    box.SetStyle(ComboStyle::DropDownList);
    box.SetWidth(180);
    // Ties the label to its list, so an access key in the caption, such as the one in "Ta&bs
    // position", leads to the list.
    label.SetFocusControl(&box);
    return box;
}

} // namespace

// Folder tabs

const TOptionsEditorClass TfrmOptionsTabs::kClass{
    "TfrmOptionsTabs",         &rsOptionsEditorFolderTabs, {}, 9, false, "/configuration.html#ConfigTabs",
    &MakePage<TfrmOptionsTabs>};

// Creates the controls in the order in which they appear from top to bottom; the lists stay empty
// until Init. gbTabs has to be set before the box helper is first used, because the helper adds to
// it through this.
TfrmOptionsTabs::TfrmOptionsTabs()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbTabs = &AddGroup(*this, "gbTabs", "Folder tabs headers");
    const auto box = [this](const char* name, const char* caption)
    { return &AddTop<CheckBox>(*gbTabs, name, caption); };
    cbTabsAlwaysVisible = box("cbTabsAlwaysVisible", "&Show tab header also when there is only one tab");
    cbTabsMultiLines = box("cbTabsMultiLines", "&Tabs on multiple lines");
    // This row interrupts the run of plain check boxes, since the limit needs a check box, a
    // number field and a trailing word side by side.
    Panel& limitRow = AddRow(*gbTabs);
    cbTabsLimitOption = &AddLeft<CheckBox>(limitRow, "cbTabsLimitOption", "&Limit tab title length to");
    cbTabsLimitOption->SetAutoSize(true);
    edtTabsLimitLength = &AddLeft<Edit>(limitRow, "edtTabsLimitLength");
    edtTabsLimitLength->SetWidth(50);
    Label& characters = AddLeft<Label>(limitRow, "lblChar", "characters");
    characters.SetLayout(VerticalAlignment::Center);
    cbTabsConfirmCloseAll = box("cbTabsConfirmCloseAll", "Con&firm close all tabs");
    cbTabsConfirmCloseLocked = box("cbTabsConfirmCloseLocked", "Confirm close locked tabs");
    cbTabsCloseDuplicateWhenClosing =
        box("cbTabsCloseDuplicateWhenClosing", "Close duplicate tabs when closing application");
    cbTabsOpenForeground = box("cbTabsOpenForeground", "Ctrl+&Up opens new tab in foreground");
    cbTabsOpenNearCurrent = box("cbTabsOpenNearCurrent", "Open &new tabs near current tab");
    cbTabsReuseTabWhenPossible = box("cbTabsReuseTabWhenPossible", "Reuse existing tab when possible");
    cbTabsLockedAsterisk = box("cbTabsLockedAsterisk", "Show locked tabs &with an asterisk *");
    cbTabsActivateOnClick = box("cbTabsActivateOnClick", "Activate target &panel when clicking on one of its Tabs");
    cbTabsShowDriveLetter = box("cbTabsShowDriveLetter", "Always show drive letter in tab title");
    cbTabsShowCloseButton = box("cbTabsShowCloseButton", "Show ta&b close button");
    cbKeepRenamedNameBackToNormal = box("cbKeepRenamedNameBackToNormal", "Keep renamed name when unlocking a tab");
    cbTabsActionOnDoubleClick =
        &LabelledList(*gbTabs, "lblTabsActionOnDoubleClick",
                      "Action to do when double click on a tab:", "cbTabsActionOnDoubleClick", 0);
    cmbTabsPosition = &LabelledList(*gbTabs, "lblTabsPosition", "Ta&bs position", "cmbTabsPosition", 0);
}

// Pairs each option bit with its check box, so that Load and Save walk the same table in the same
// order. A new check box has to be added here as well, or its state is neither shown nor stored.
// It reads the member pointers, so it is usable only once the constructor has set them.
std::vector<std::pair<int32_t, CheckBox*>> TfrmOptionsTabs::Boxes() const
{
    return {{config::kTabsShowAlways, cbTabsAlwaysVisible},
            {config::kTabsMultiLine, cbTabsMultiLines},
            {config::kTabsLimitLength, cbTabsLimitOption},
            {config::kTabsConfirmCloseAll, cbTabsConfirmCloseAll},
            {config::kTabsOpenForeground, cbTabsOpenForeground},
            {config::kTabsOpenNearCurrent, cbTabsOpenNearCurrent},
            {config::kTabsLockedAsterisk, cbTabsLockedAsterisk},
            {config::kTabsActivateOnClick, cbTabsActivateOnClick},
            {config::kTabsCloseButtons, cbTabsShowCloseButton},
            {config::kTabsCloseDuplicatesOnExit, cbTabsCloseDuplicateWhenClosing},
            {config::kTabsShowDriveLetter, cbTabsShowDriveLetter},
            {config::kTabsReuseExisting, cbTabsReuseTabWhenPossible},
            {config::kTabsConfirmCloseLocked, cbTabsConfirmCloseLocked},
            {config::kTabsKeepRenamedNameBackToNormal, cbKeepRenamedNameBackToNormal}};
}

// The items are set here and their positions are chosen in Load. The position list is the one that
// needs its empty last item removed.
void TfrmOptionsTabs::Init()
{
    cmbTabsPosition->SetItems(ItemsWithoutEmptyLast(rsOptTabsPosition.Str()));
    cbTabsActionOnDoubleClick->SetItems(SplitItems(rsTabsActionOnDoubleClickChoices.Str()));
}

// Shows the current settings and rebuilds m_loaded from scratch, so a second Load leaves no pairs
// behind from the first.
void TfrmOptionsTabs::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // Visibility matters beyond looks: Save counts a hidden box as unchecked.
    cbTabsShowDriveLetter->SetVisible(true);
    m_loaded.clear();
    for (const auto& [bit, box] : Boxes())
    {
        // Tests one bit of the mask. With a stored mask of 5 and a bit of 4 the result is 4, so
        // the box is checked; with a bit of 2 it is 0 and the box stays clear.
        bool checked = (settings.tabsOptions & bit) != 0;
        // The header shows for one tab only where folder tabs show at all.
        if (bit == config::kTabsShowAlways)
            checked = checked && settings.layoutDirectoryTabs;
        box->SetChecked(checked);
        // Records what the box shows, not the raw bit. If the bit for the single-tab header is set
        // while folder tabs are off, the pair holds false, and an untouched box yields the same
        // pair again in Save.
        m_loaded.emplace_back(bit, checked);
    }
    const int action = settings.tabsActionOnDoubleClick;
    // A stored value outside 0 to 3 selects item 1, "Close tab"; a stored 7 is shown that way, and
    // the next Save then writes 1.
    cbTabsActionOnDoubleClick->SetItemIndex(action >= 0 && action < 4 ? action : 1);
    edtTabsLimitLength->SetText(std::to_string(settings.tabsCharacterLimit));
    // Anything other than 1 is shown as "Top", so an unknown value turns into 0 at the next Save.
    cmbTabsPosition->SetItemIndex(settings.tabsPosition == 1 ? 1 : 0);
}

// Writes the controls back into the shared settings and reports no flags to the caller.
TOptionsSaveFlags TfrmOptionsTabs::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    std::vector<std::pair<int32_t, bool>> boxes;
    for (const auto& [bit, box] : Boxes())
        boxes.emplace_back(bit, box->Visible() && box->Checked());
    // The merge gets the stored mask, the states shown by Load and the present states, so it can
    // tell a box the user changed from one that merely displayed something else than its bit.
    settings.tabsOptions = MergeTabsOptions(settings.tabsOptions, m_loaded, boxes);
    // The saved states become the new baseline; a second Save while the window stays open compares
    // with these and not with the first Load.
    m_loaded = boxes;
    // A list without a selection reports -1, which is stored as 0, "Do nothing".
    settings.tabsActionOnDoubleClick = std::max(0, cbTabsActionOnDoubleClick->ItemIndex());
    settings.tabsCharacterLimit = TabsCharacterLimitFromText(edtTabsLimitLength->Text());
    // With no selection the stored position is left as it was, unlike the double-click action
    // above.
    if (cmbTabsPosition->ItemIndex() == 0 || cmbTabsPosition->ItemIndex() == 1)
        settings.tabsPosition = cmbTabsPosition->ItemIndex();
    return 0;
}

// Folder tabs extra

const TOptionsEditorClass TfrmOptionsTabsExtra::kClass{
    "TfrmOptionsTabsExtra",         &rsOptionsEditorFolderTabsExtra, {}, 38, false, "/configuration.html#ConfigTabsEx",
    &MakePage<TfrmOptionsTabsExtra>};

// Creates the controls of the extra page. The three target lists sit inside a group so that they
// can be disabled together by the check box at the top.
TfrmOptionsTabsExtra::TfrmOptionsTabsExtra()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    cbUseFavoriteTabsExtraOptions =
        &AddTop<CheckBox>(*this, "cbUseFavoriteTabsExtraOptions",
                          "Enable Favorite Tabs extra options (select target side when restore, etc.)");
    gbDefaultTabSavedRestoration =
        &AddGroup(*this, "gbDefaultTabSavedRestoration", "Default extra settings when saving new Favorite Tabs:");
    // One width for the three captions keeps their lists in a column.
    const int width = 280;
    cbDefaultTargetPanelLeftSaved =
        &LabelledList(*gbDefaultTabSavedRestoration, "lblDefaultTargetPanelLeftSaved",
                      "Tabs saved on left will be restored to:", "cbDefaultTargetPanelLeftSaved", width);
    cbDefaultTargetPanelRightSaved =
        &LabelledList(*gbDefaultTabSavedRestoration, "lblDefaultTargetPanelRightSaved",
                      "Tabs saved on right will be restored to:", "cbDefaultTargetPanelRightSaved", width);
    cbDefaultExistingTabsToKeep =
        &LabelledList(*gbDefaultTabSavedRestoration, "lblDefaultExistingTabsToKeep",
                      "When restoring tab, existing tabs to keep:", "cbDefaultExistingTabsToKeep", width);
    // Built by hand instead of through LabelledList because the label is kept for its changing
    // caption. The row belongs to the page and not to the group, so it stays usable while the
    // group is disabled.
    Panel& historyRow = AddRow(*this);
    lblFavoriteTabsSaveDirHistory =
        &AddLeft<Label>(historyRow, "lblFavoriteTabsSaveDirHistory", "Keep saving dir history with Favorite Tabs:");
    lblFavoriteTabsSaveDirHistory->SetLayout(VerticalAlignment::Center);
    cbDefaultSaveDirHistory = &AddLeft<ComboBox>(historyRow, "cbDefaultSaveDirHistory");
    cbDefaultSaveDirHistory->SetStyle(ComboStyle::DropDownList);
    cbDefaultSaveDirHistory->SetWidth(80);
    lblFavoriteTabsSaveDirHistory->SetFocusControl(cbDefaultSaveDirHistory);
    rgWhereToAdd = &AddRadioGroup(*this, "rgWhereToAdd", "Default position in menu when saving a new Favorite Tabs:");
    cbGoToConfigAfterSave =
        &AddTop<CheckBox>(*this, "cbGoToConfigAfterSave", "Goto to Favorite Tabs Configuration after saving a new one");
    cbGoToConfigAfterReSave =
        &AddTop<CheckBox>(*this, "cbGoToConfigAfterReSave", "Goto to Favorite Tabs Configuration after resaving");
    // Attached last, when the group and the label that the handler touches exist.
    cbUseFavoriteTabsExtraOptions->onChange = [this](CheckBox&) { cbUseFavoriteTabsExtraOptionsChange(); };
}

// Splits the side names once and gives the same items to the three lists, so a position means the
// same side in each of them.
void TfrmOptionsTabsExtra::Init()
{
    const std::vector<std::string> sides = SplitItems(rsFavTabsPanelSideSelection.Str());
    for (ComboBox* box : {cbDefaultTargetPanelLeftSaved, cbDefaultTargetPanelRightSaved, cbDefaultExistingTabsToKeep})
        box->SetItems(sides);
    cbDefaultSaveDirHistory->SetItems(SplitItems(rsFavTabsSaveDirHistory.Str()));
    rgWhereToAdd->SetItems(SplitItems(rsFavoriteTabsWhereToAdd.Str()));
}

// Fills the controls with m_loading set, so that the change handler does not inform the other page
// about a value that was only read.
void TfrmOptionsTabsExtra::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    m_loading = true;
    cbUseFavoriteTabsExtraOptions->SetChecked(settings.favoriteTabsUseRestoreExtraOptions);
    // Clamping keeps the position inside the six items: a stored 9 becomes 5, "None", and a stored
    // -2 becomes 0, "Left".
    cbDefaultTargetPanelLeftSaved->SetItemIndex(std::clamp(settings.defaultLeftGoTo, 0, 5));
    cbDefaultTargetPanelRightSaved->SetItemIndex(std::clamp(settings.defaultRightGoTo, 0, 5));
    cbDefaultExistingTabsToKeep->SetItemIndex(std::clamp(settings.defaultKeep, 0, 5));
    cbDefaultSaveDirHistory->SetItemIndex(settings.defaultSaveDirHistory ? 1 : 0);
    rgWhereToAdd->SetItemIndex(std::clamp(settings.whereToAdd, 0, 2));
    cbGoToConfigAfterSave->SetChecked(settings.favoriteTabsOptionsGotoConfigAftSav);
    cbGoToConfigAfterReSave->SetChecked(settings.gotoConfigAftReSav);
    // Called directly so that the group and the caption match the box even if SetChecked raised no
    // change event.
    cbUseFavoriteTabsExtraOptionsChange();
    m_loading = false;
}

TOptionsSaveFlags TfrmOptionsTabsExtra::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.favoriteTabsUseRestoreExtraOptions = cbUseFavoriteTabsExtraOptions->Checked();
    // A missing selection, -1, is stored as 0, "Left"; the two lists below and the menu position
    // use the same rule.
    settings.defaultLeftGoTo = std::max(0, cbDefaultTargetPanelLeftSaved->ItemIndex());
    settings.defaultRightGoTo = std::max(0, cbDefaultTargetPanelRightSaved->ItemIndex());
    settings.defaultKeep = std::max(0, cbDefaultExistingTabsToKeep->ItemIndex());
    settings.defaultSaveDirHistory = cbDefaultSaveDirHistory->ItemIndex() == 1;
    settings.whereToAdd = std::max(0, rgWhereToAdd->ItemIndex());
    settings.favoriteTabsOptionsGotoConfigAftSav = cbGoToConfigAfterSave->Checked();
    settings.gotoConfigAftReSav = cbGoToConfigAfterReSave->Checked();
    return 0;
}

// Applies the check box: stores it, enables or disables the group and picks the caption. Outside
// Load it also lets the Favorite Tabs page refresh itself.
void TfrmOptionsTabsExtra::cbUseFavoriteTabsExtraOptionsChange()
{
    const bool on = cbUseFavoriteTabsExtraOptions->Checked();
    // Takes effect at once, for the favourite-tabs page too, even when the window is then cancelled.
    OptionsSettings().favoriteTabsUseRestoreExtraOptions = on;
    gbDefaultTabSavedRestoration->SetEnabled(on);
    lblFavoriteTabsSaveDirHistory->SetCaption(on ? rsMsgFavoriteTabsDefaultHistory.Str()
                                                 : rsMsgFavoriteTabsKeepHistory.Str());
    if (m_loading)
        return;
    // There may be no host, and the page may not be found. dynamic_cast passes a null pointer
    // through as null, so one test covers both a missing page and one of another type.
    if (IOptionsHost* host = OptionsHost())
        if (auto* page = dynamic_cast<TfrmOptionsFavoriteTabs*>(host->FindEditor(TfrmOptionsFavoriteTabs::kClass)))
            page->UpdateRestoreGroupVisibility();
}

} // namespace options
