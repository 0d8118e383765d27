/*
 * Three option pages copy values between the program's main settings and their controls. Each
 * constructor creates the controls, Load fills them from OptionsSettings() and Save writes them
 * back, so an edit reaches the settings only through Save. Plain booleans map to one check box
 * each, while the auto-refresh and exact-match choices are packed into integer bit masks. Small
 * change handlers grey out controls that currently have no effect, and Load calls them too so that
 * the first display agrees with the loaded values. The quick search page needs Init before Load or
 * Save, because its option boxes are created there.
 */
#include "options/pages/OptionsBehavior.h"

#include "filesources/DirectoryWatcher.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"

#include <iterator>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorBehavior{"ulng.rsoptionseditorbehavior", "Behaviors"};
const foundation::ResourceString rsOptionsEditorAutoRefresh{"ulng.rsoptionseditorautorefresh", "Auto refresh"};
const foundation::ResourceString rsOptionsEditorQuickSearch{"ulng.rsoptionseditorquicksearch", "Quick search/filter"};
// All captions of the group sit in one string, separated by semicolons. Their order carries
// meaning: the position of the chosen caption is the number stored in quickSearchItems, so files
// are 0, directories 1 and both together 2. A translation has to keep that order.
const foundation::ResourceString rsOptSearchItems{"ulng.rsoptsearchitems",
                                                  "&Files;Di&rectories;Files a&nd Directories"};
// Position 0 is sensitive and 1 insensitive, the numbers exchanged with quickSearchCase.
const foundation::ResourceString rsOptSearchCase{"ulng.rsoptsearchcase", "&Sensitive;&Insensitive"};
// The order has to match kNames in Init, since Load and Save address the boxes by position.
const foundation::ResourceString rsOptSearchOpt{
    "ulng.rsoptsearchopt",
    "Ignore &diacritics and ligatures;&Hide filter panel when not focused;Keep saving setting modifications for next "
    "session"};

// Auto-refresh bits.
constexpr int32_t kWatchFileNameChange = 1;
// Distinct powers of two, so that the choices can be ORed into autoRefreshOptions and tested one
// by one. Renumbering them would change the meaning of a value already held in the settings.
constexpr int32_t kWatchAttributesChange = 2;
constexpr int32_t kWatchOnlyForeground = 4;
constexpr int32_t kWatchExcludeDirs = 8;

} // namespace

// ---------------------------------------------------------------------------------------------------
// Behaviours

const TOptionsEditorClass TfrmOptionsBehavior::kClass{
    "TfrmOptionsBehavior",         &rsOptionsEditorBehavior, {}, 1, false, "/configuration.html#ConfigBehaviors",
    &MakePage<TfrmOptionsBehavior>};

TfrmOptionsBehavior::TfrmOptionsBehavior()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbMisc1 = &AddGroup(*this, "gbMisc1", {});
    gbMisc1->GetBorderSpacing().top = 0;
    cbOnlyOnce = &AddTop<CheckBox>(*gbMisc1, "cbOnlyOnce", "A&llow only one copy of RV at a time");
    cbMinimizeToTray = &AddTop<CheckBox>(*gbMisc1, "cbMinimizeToTray", "Mo&ve icon to system tray when minimized");
    cbAlwaysShowTrayIcon = &AddTop<CheckBox>(*gbMisc1, "cbAlwaysShowTrayIcon", "Al&ways show tray icon");
    gbMisc2 = &AddGroup(*this, "gbMisc2", {});
    lblDrivesBlackList = &AddTop<Label>(*gbMisc2, "lblDrivesBlackList", "Drives &blacklist");
    edtDrivesBlackList = &AddTop<Edit>(*gbMisc2, "edtDrivesBlackList");
    edtDrivesBlackList->SetHint("Here you can enter one or more drives or mount points, separated by \";\".");
    edtDrivesBlackList->SetShowHint(true);
    edtDrivesBlackList->GetBorderSpacing().top = 2;
    lblDrivesBlackList->SetFocusControl(edtDrivesBlackList);
    cbBlacklistUnmountedDevices =
        &AddTop<CheckBox>(*gbMisc2, "cbBlacklistUnmountedDevices", "Automatically &hide unmounted devices");
    // The handler reads this box and enables or disables cbMinimizeToTray, both created above.
    cbAlwaysShowTrayIcon->onChange = [this](CheckBox&) { cbAlwaysShowTrayIconChange(); };
}

void TfrmOptionsBehavior::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    cbOnlyOnce->SetChecked(settings.onlyOneAppInstance);
    cbMinimizeToTray->SetChecked(settings.minimizeToTray);
    cbAlwaysShowTrayIcon->SetChecked(settings.alwaysShowTrayIcon);
    edtDrivesBlackList->SetText(settings.driveBlackList);
    cbBlacklistUnmountedDevices->SetChecked(settings.driveBlackListUnmounted);
    // Called directly so that the enabled state follows the loaded value without relying on
    // SetChecked to raise onChange.
    cbAlwaysShowTrayIconChange();
}

TOptionsSaveFlags TfrmOptionsBehavior::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.onlyOneAppInstance = cbOnlyOnce->Checked();
    // Stored even while the box is greyed out, so the user's choice comes back once the tray icon
    // is no longer always shown.
    settings.minimizeToTray = cbMinimizeToTray->Checked();
    settings.alwaysShowTrayIcon = cbAlwaysShowTrayIcon->Checked();
    // The text is stored as typed; this page neither splits it at the semicolons nor checks the
    // entries.
    settings.driveBlackList = edtDrivesBlackList->Text();
    settings.driveBlackListUnmounted = cbBlacklistUnmountedDevices->Checked();
    return 0;
}

void TfrmOptionsBehavior::cbAlwaysShowTrayIconChange()
{
    // An icon always in the tray makes moving it there on minimising meaningless.
    cbMinimizeToTray->SetEnabled(!cbAlwaysShowTrayIcon->Checked());
}

// ---------------------------------------------------------------------------------------------------
// Auto refresh

const TOptionsEditorClass TfrmOptionsAutoRefresh::kClass{
    "TfrmOptionsAutoRefresh",         &rsOptionsEditorAutoRefresh, {}, 15, false, "/configuration.html#ConfigRefresh",
    &MakePage<TfrmOptionsAutoRefresh>};

// The first group picks what triggers a refresh and the second restricts it. The handlers attached
// at the end tie them together.
TfrmOptionsAutoRefresh::TfrmOptionsAutoRefresh()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbAutoRefreshEnable = &AddGroup(*this, "gbAutoRefreshEnable", "Refresh file list");
    gbAutoRefreshEnable->GetBorderSpacing().top = 0;
    cbWatchFileNameChange =
        &AddTop<CheckBox>(*gbAutoRefreshEnable, "cbWatchFileNameChange", "When &files are created, deleted or renamed");
    cbWatchAttributesChange =
        &AddTop<CheckBox>(*gbAutoRefreshEnable, "cbWatchAttributesChange", "When &size, date or attributes change");
    gbAutoRefreshDisable = &AddGroup(*this, "gbAutoRefreshDisable", "Disable auto-refresh");
    cbWatchOnlyForeground =
        &AddTop<CheckBox>(*gbAutoRefreshDisable, "cbWatchOnlyForeground", "When application is in the &background");
    cbWatchExcludeDirs = &AddTop<CheckBox>(*gbAutoRefreshDisable, "cbWatchExcludeDirs",
                                           "For the following &paths and their subdirectories:");
    edtWatchExcludeDirs = &AddTop<Edit>(*gbAutoRefreshDisable, "edtWatchExcludeDirs");
    // The indent shows that the paths belong to the check box above.
    edtWatchExcludeDirs->GetBorderSpacing().left = 18;
    // Both trigger boxes share one handler because only their combination decides whether the
    // second group is enabled.
    cbWatchFileNameChange->onChange = [this](CheckBox&) { OnAutoRefreshOptionChanged(); };
    cbWatchAttributesChange->onChange = [this](CheckBox&) { OnAutoRefreshOptionChanged(); };
    cbWatchExcludeDirs->onChange = [this](CheckBox&) { cbWatchExcludeDirsChange(); };
}

// Hides the attribute box where the watcher does not offer attribute changes as a filter. Only the
// visibility changes: Load still sets the hidden box and Save still writes its bit, so the stored
// choice survives.
void TfrmOptionsAutoRefresh::Init()
{
    cbWatchAttributesChange->SetVisible(
        filesources::TFileSystemWatcher::AvailableWatchFilter().Contains(filesources::fwfAttributeChanges));
}

void TfrmOptionsAutoRefresh::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // Each box takes one bit, any nonzero result meaning ticked. A value of 5 is 4 | 1, which
    // ticks cbWatchFileNameChange and cbWatchOnlyForeground and clears the other two.
    const int32_t options = settings.autoRefreshOptions;
    cbWatchFileNameChange->SetChecked(options & kWatchFileNameChange);
    cbWatchAttributesChange->SetChecked(options & kWatchAttributesChange);
    cbWatchOnlyForeground->SetChecked(options & kWatchOnlyForeground);
    cbWatchExcludeDirs->SetChecked(options & kWatchExcludeDirs);
    edtWatchExcludeDirs->SetText(settings.autoRefreshExcludeDirs);
    // Runs after all boxes are set, as the group's state depends on two of them.
    OnAutoRefreshOptionChanged();
    cbWatchExcludeDirsChange();
}

TOptionsSaveFlags TfrmOptionsAutoRefresh::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    // The mask is rebuilt from zero, so an unticked box clears its bit and bits other than these
    // four are not carried over. File names plus excluded paths give 1 | 8 = 9.
    int32_t options = 0;
    if (cbWatchFileNameChange->Checked())
        options |= kWatchFileNameChange;
    if (cbWatchAttributesChange->Checked())
        options |= kWatchAttributesChange;
    if (cbWatchOnlyForeground->Checked())
        options |= kWatchOnlyForeground;
    if (cbWatchExcludeDirs->Checked())
        options |= kWatchExcludeDirs;
    settings.autoRefreshOptions = options;
    // Kept even when the box is unticked, so the list is there again when the exclusion is turned
    // back on.
    settings.autoRefreshExcludeDirs = edtWatchExcludeDirs->Text();
    return 0;
}

// Restrictions matter only while something triggers a refresh, so the second group is greyed out
// when both triggers are off. Its ticks stay as they are and are still saved.
void TfrmOptionsAutoRefresh::OnAutoRefreshOptionChanged()
{
    gbAutoRefreshDisable->SetEnabled(cbWatchFileNameChange->Checked() || cbWatchAttributesChange->Checked());
}

void TfrmOptionsAutoRefresh::cbWatchExcludeDirsChange()
{
    edtWatchExcludeDirs->SetEnabled(cbWatchExcludeDirs->Checked());
}

// ---------------------------------------------------------------------------------------------------
// Quick search/filter

const TOptionsEditorClass TfrmOptionsQuickSearchFilter::kClass{"TfrmOptionsQuickSearchFilter",
                                                               &rsOptionsEditorQuickSearch,
                                                               {},
                                                               12,
                                                               false,
                                                               "/configuration.html#ConfigQuick",
                                                               &MakePage<TfrmOptionsQuickSearchFilter>};

// The radio groups and cgpOptions start without items; Init supplies them from the resource
// strings.
TfrmOptionsQuickSearchFilter::TfrmOptionsQuickSearchFilter()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbExactNameMatch = &AddGroup(*this, "gbExactNameMatch", "Exact name match");
    gbExactNameMatch->GetBorderSpacing().top = 0;
    cbExactBeginning = &AddTop<CheckBox>(*gbExactNameMatch, "cbExactBeginning",
                                         "&Beginning (name must start with first typed character)");
    cbExactEnding = &AddTop<CheckBox>(*gbExactNameMatch, "cbExactEnding",
                                      "En&ding (last character before a typed dot . must match)");
    rgpSearchItems = &AddRadioGroup(*this, "rgpSearchItems", "Search for these items");
    rgpSearchCase = &AddRadioGroup(*this, "rgpSearchCase", "Search case");
    cgpOptions = &AddGroup(*this, "cgpOptions", "Options");
}

void TfrmOptionsQuickSearchFilter::Init()
{
    rgpSearchItems->SetItems(SplitItems(rsOptSearchItems.Text()));
    rgpSearchCase->SetItems(SplitItems(rsOptSearchCase.Text()));
    static const char* const kNames[] = {"cgpOptionsDiacritics", "cgpOptionsAutoHide", "cgpOptionsSaveSession"};
    const std::vector<std::string> items = SplitItems(rsOptSearchOpt.Text());
    // The number of boxes follows kNames and not the text: a translation with only two captions
    // still gives three boxes, the last captioned "-", so indexes 0 to 2 stay valid in Load and
    // Save. Starting at the current size keeps a second call from adding the boxes again.
    for (size_t i = cgpOptionsItems.size(); i < std::size(kNames); ++i)
        cgpOptionsItems.push_back(&AddTop<CheckBox>(*cgpOptions, kNames[i], i < items.size() ? items[i] : "-"));
}

void TfrmOptionsQuickSearchFilter::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // Bit 1 stands for the beginning and bit 2 for the ending, so a stored 3 ticks both boxes.
    cbExactBeginning->SetChecked(settings.quickSearchMatch & 1);
    cbExactEnding->SetChecked(settings.quickSearchMatch & 2);
    // A number outside 0 to 2, such as -1 or 7, falls back to 2, files and directories.
    rgpSearchItems->SetItemIndex(
        settings.quickSearchItems >= 0 && settings.quickSearchItems <= 2 ? settings.quickSearchItems : 2);
    // Every nonzero value selects the insensitive entry.
    rgpSearchCase->SetItemIndex(settings.quickSearchCase == 0 ? 0 : 1);
    // The setting says whether diacritics count; the box says they are ignored.
    cgpOptionsItems[0]->SetChecked(!settings.quickSearchIgnoreAccents);
    cgpOptionsItems[1]->SetChecked(settings.quickFilterAutoHide);
    cgpOptionsItems[2]->SetChecked(settings.quickFilterSaveSessionModifications);
}

TOptionsSaveFlags TfrmOptionsQuickSearchFilter::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.quickSearchMatch = (cbExactBeginning->Checked() ? 1 : 0) | (cbExactEnding->Checked() ? 2 : 0);
    // A negative index means that no entry is selected; the setting then keeps its former value.
    // The same holds for the case group below.
    if (rgpSearchItems->ItemIndex() >= 0)
        settings.quickSearchItems = rgpSearchItems->ItemIndex();
    if (rgpSearchCase->ItemIndex() >= 0)
        settings.quickSearchCase = rgpSearchCase->ItemIndex();
    // Undoes the negation in Load. The two must change together, or loading and saving an
    // untouched page would flip the setting.
    settings.quickSearchIgnoreAccents = !cgpOptionsItems[0]->Checked();
    settings.quickFilterAutoHide = cgpOptionsItems[1]->Checked();
    settings.quickFilterSaveSessionModifications = cgpOptionsItems[2]->Checked();
    return 0;
}

} // namespace options
