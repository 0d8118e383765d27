/*
 * Builds and runs a settings page that shows where the configuration is kept and what is saved on
 * exit, and that lets the user edit the main configuration file and read it again. The constructor
 * makes the controls and their callbacks, Init adds captions and choices that depend on the
 * running program, Load copies the settings into the controls and Save copies them back. The two
 * radio groups for the tree also store their setting on a click, so the effect shows before Save.
 * A failed re-read sets s_saveLocked, which outlives the page and makes Save store false for
 * saving the configuration.
 */
#include "options/pages/OptionsConfiguration.h"

#include "config/ConfigPaths.h"
#include "controls/ShowMsg.h"
#include "foundation/UserFolders.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/Wide.h"

#include <windows.h>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorConfiguration{"ulng.rsoptionseditorconfiguration", "Configuration"};
const foundation::ResourceString rsOptConfigSortOrder{
    "ulng.rsoptconfigsortorder", "Classic, legacy order;Alphabetic order (but language still first)"};
const foundation::ResourceString rsOptConfigTreeState{"ulng.rsoptconfigtreestate", "Full expand;Full collapse"};
const foundation::ResourceString rsMsgConfigurationNotReread{
    "ulng.rsmsgconfigurationnotreread",
    "The configuration file could not be read again. The program goes on with the settings it has, and it "
    "saves no configuration until it is started again, so that the file stays as it is."};

// Belongs to the process and not to a page, so a page built after the failure still finds it set.
// btnConfigApplyClick sets it, and a later successful re-read does not lift it.
bool s_saveLocked = false;

// An empty folder stays empty, since a lone backslash would read as the root of a drive. "C:\App"
// becomes "C:\App\".
std::string WithTrailingBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

std::string WithoutTrailingBackslash(std::string folder)
{
    // The limit of 3 characters keeps a drive root whole: "C:\" stays as it is, while "C:\pix\\"
    // loses both trailing separators and becomes "C:\pix".
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

// Hands the caption back through the label reference and the field as the result, so one call
// fills both of the page's members.
Edit& AddReadOnlyField(GroupBox& group, const char* labelName, Label*& label, const char* name,
                       const std::string& caption)
{
    label = &AddTop<Label>(group, labelName, caption);
    Edit& edit = AddTop<Edit>(group, name);
    edit.SetReadOnly(true);
    // Its width follows the page: measured by its text it would widen the page past the scroll box.
    edit.SetAutoSize(false);
    edit.SetHeight(23);
    edit.GetBorderSpacing().top = 2;
    label->SetFocusControl(&edit);
    return edit;
}

} // namespace

const TOptionsEditorClass TfrmOptionsConfiguration::kClass{
    "TfrmOptionsConfiguration",     &rsOptionsEditorConfiguration,      {}, 11, false,
    "/configuration.html#ConfigRV", &MakePage<TfrmOptionsConfiguration>};

// The callbacks are attached last, when the controls they reach exist. No setting is read here:
// the radio groups have no entries until Init and the controls no values until Load.
TfrmOptionsConfiguration::TfrmOptionsConfiguration()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;

    gbLocConfigFiles = &AddGroup(*this, "gbLocConfigFiles", "Location of configuration files");
    rbProgramDir = &AddTop<RadioButton>(*gbLocConfigFiles, "rbProgramDir", "P&rogram directory (portable version)");
    rbUserHomeDir = &AddTop<RadioButton>(*gbLocConfigFiles, "rbUserHomeDir", "&User home directory");
    lblCmdLineConfigDir = &AddTop<Label>(*gbLocConfigFiles, "lblCmdLineConfigDir", "Set on command line");
    lblCmdLineConfigDir->Hide();

    gbSaveOnExit = &AddGroup(*this, "gbSaveOnExit", "Save on exit");
    chkSaveConfiguration = &AddTop<CheckBox>(*gbSaveOnExit, "chkSaveConfiguration", "Sa&ve configuration");
    chkWindowState = &AddTop<CheckBox>(*gbSaveOnExit, "chkWindowState", "Main window state");
    chkFolderTabs = &AddTop<CheckBox>(*gbSaveOnExit, "chkFolderTabs", "Folder tabs");
    chkSearchReplaceHistory = &AddTop<CheckBox>(*gbSaveOnExit, "chkSearchReplaceHistory", "Searc&h/Replace history");
    cbDirHistory = &AddTop<CheckBox>(*gbSaveOnExit, "cbDirHistory", "&Directory history");
    cbCmdLineHistory = &AddTop<CheckBox>(*gbSaveOnExit, "cbCmdLineHistory", "Co&mmand line history");
    cbFileMaskHistory = &AddTop<CheckBox>(*gbSaveOnExit, "cbFileMaskHistory", "&File mask history");
    // The indent marks the boxes that depend on chkSaveConfiguration. chkSaveConfigurationChange
    // lists the same six, so a box added to one list belongs in the other as well.
    for (CheckBox* dependent :
         {chkWindowState, chkFolderTabs, chkSearchReplaceHistory, cbDirHistory, cbCmdLineHistory, cbFileMaskHistory})
        dependent->GetBorderSpacing().left = 16;

    gbSortOrderConfigurationOption =
        &AddRadioGroup(*this, "gbSortOrderConfigurationOption", "Sort order of configuration order in left tree");
    gpConfigurationTreeState =
        &AddRadioGroup(*this, "gpConfigurationTreeState", "Tree state when entering in configuration page");

    gbDirectories = &AddGroup(*this, "gbDirectories", "Directories");
    edtThumbCache =
        &AddReadOnlyField(*gbDirectories, "lblThumbCache", lblThumbCache, "edtThumbCache", "Thumbnails cache:");
    edtIconThemes = &AddReadOnlyField(*gbDirectories, "lblIconThemes", lblIconThemes, "edtIconThemes", "Icon themes:");
    edtHighlighters =
        &AddReadOnlyField(*gbDirectories, "lblHighlighters", lblHighlighters, "edtHighlighters", "Highlighters:");

    Panel& buttons = AddRow(*this);
    buttons.GetBorderSpacing().top = 8;
    btnConfigEdit = &AddLeft<Button>(buttons, "btnConfigEdit", "&Edit");
    btnConfigApply = &AddLeft<Button>(buttons, "btnConfigApply", "A&pply");
    btnConfigEdit->SetAutoSize(true);
    btnConfigApply->SetAutoSize(true);
    // There is nothing to read again until btnConfigEditClick has offered the file for editing.
    btnConfigApply->SetEnabled(false);

    chkSaveConfiguration->onChange = [this](CheckBox&) { chkSaveConfigurationChange(); };
    // m_loading tells a click from the selection that Load makes. Without the test, opening the
    // page could store the setting and sort the tree again.
    gbSortOrderConfigurationOption->onSelectionChanged = [this](RadioGroup&)
    {
        if (!m_loading)
            gbSortOrderConfigurationOptionClick();
    };
    gpConfigurationTreeState->onSelectionChanged = [this](RadioGroup&)
    {
        if (!m_loading)
            gpConfigurationTreeStateClick();
    };
    btnConfigEdit->onClick = [this](Control&) { btnConfigEditClick(); };
    btnConfigApply->onClick = [this](Control&) { btnConfigApplyClick(); };
}

// Adds the folders to the captions set by the constructor, so it must run once for a page: a
// second run would append each folder again.
void TfrmOptionsConfiguration::Init()
{
    if (!config::CmdLineConfigDir.empty())
    {
        // A folder given on the command line leaves nothing to choose, so both buttons go and the
        // label names that folder. Save tests the same condition and then leaves the stored choice
        // alone.
        for (RadioButton* choice : {rbProgramDir, rbUserHomeDir})
        {
            choice->Hide();
            choice->SetEnabled(false);
        }
        lblCmdLineConfigDir->SetCaption(lblCmdLineConfigDir->Caption() + " - [" +
                                        WithTrailingBackslash(config::CmdLineConfigDir) + "]");
        lblCmdLineConfigDir->Show();
    }
    else
    {
        rbProgramDir->SetCaption(rbProgramDir->Caption() + " - [" + WithTrailingBackslash(config::ExePath) + "]");
        rbUserHomeDir->SetCaption(rbUserHomeDir->Caption() + " - [" + foundation::GetRoamingAppDataDir() + "]");
    }
    // The position of an entry in the text is the value stored for it, so a translation has to
    // keep the order: here 0 is the classic order and 1 the alphabetic one.
    gbSortOrderConfigurationOption->SetItems(SplitItems(rsOptConfigSortOrder.Text()));
    gpConfigurationTreeState->SetItems(SplitItems(rsOptConfigTreeState.Text()));
}

void TfrmOptionsConfiguration::Load()
{
    m_loading = true;
    const config::TMainSettings& settings = OptionsSettings();
    const config::TConfigChain* configuration = OptionsEnvironment().configuration;
    // Two flags are in play: the radio buttons show useConfigInProgramDirNew, the choice that Save
    // writes, while the folder fields below follow useConfigInProgramDir. Picking another place
    // here therefore does not change the folders shown.
    const bool portable = configuration && configuration->useConfigInProgramDirNew;
    rbProgramDir->SetChecked(portable);
    rbUserHomeDir->SetChecked(!portable);

    const bool inProgramDir = configuration && configuration->useConfigInProgramDir;
    const std::string userData = WithTrailingBackslash(foundation::GetUserDataDir());
    edtThumbCache->SetText(config::ThumbnailCacheDir);
    // Outside the program folder two places are listed, the user's first, with a semicolon between
    // them, as in "C:\User\pixmaps;C:\App\pixmaps". Otherwise the second one stands alone.
    edtIconThemes->SetText((inProgramDir ? std::string() : userData + "pixmaps;") +
                           WithoutTrailingBackslash(config::PixmapsDir));
    edtHighlighters->SetText((inProgramDir ? std::string() : userData + "highlighters;") +
                             WithoutTrailingBackslash(config::HighlightersDir));

    chkSaveConfiguration->SetChecked(settings.configurationSave);
    chkWindowState->SetChecked(settings.mainWindowPositionSave);
    chkFolderTabs->SetChecked(settings.configurationFolderTabsSave);
    chkSearchReplaceHistory->SetChecked(settings.history.saveSearchReplaceHistory);
    cbDirHistory->SetChecked(settings.history.saveDirHistory);
    cbCmdLineHistory->SetChecked(settings.history.saveCmdLineHistory);
    cbFileMaskHistory->SetChecked(settings.history.saveFileMaskHistory);
    // A value of no choice (a damaged file's) shows, and is saved as, the built-in one.
    const auto choice = [](int32_t value, int32_t fallback) { return value == 0 || value == 1 ? value : fallback; };
    // The fallbacks differ: a stored 7 selects entry 1 in this group and entry 0 in the next.
    gbSortOrderConfigurationOption->SetItemIndex(choice(settings.configurationSortOrder, 1));
    gpConfigurationTreeState->SetItemIndex(choice(settings.configurationTreeType, 0));
    // Called directly so that the dependent boxes get the right state whether or not SetChecked
    // raised onChange.
    chkSaveConfigurationChange();
    m_loading = false;
}

TOptionsSaveFlags TfrmOptionsConfiguration::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    if (config::TConfigChain* configuration = OptionsEnvironment().configuration;
        configuration && config::CmdLineConfigDir.empty())
        configuration->useConfigInProgramDirNew = rbProgramDir->Checked();
    // The lock wins over the box: after a failed re-read false is stored even if the box is
    // ticked.
    settings.configurationSave = chkSaveConfiguration->Checked() && !s_saveLocked;
    settings.mainWindowPositionSave = chkWindowState->Checked();
    settings.configurationFolderTabsSave = chkFolderTabs->Checked();
    settings.history.saveSearchReplaceHistory = chkSearchReplaceHistory->Checked();
    settings.history.saveDirHistory = cbDirHistory->Checked();
    settings.history.saveCmdLineHistory = cbCmdLineHistory->Checked();
    settings.history.saveFileMaskHistory = cbFileMaskHistory->Checked();
    // A negative index means that no entry is selected, and the stored value then stays.
    if (gbSortOrderConfigurationOption->ItemIndex() >= 0)
        settings.configurationSortOrder = gbSortOrderConfigurationOption->ItemIndex();
    if (gpConfigurationTreeState->ItemIndex() >= 0)
        settings.configurationTreeType = gpConfigurationTreeState->ItemIndex();
    return 0;
}

void TfrmOptionsConfiguration::chkSaveConfigurationChange()
{
    const bool enabled = chkSaveConfiguration->Checked();
    for (CheckBox* dependent :
         {chkWindowState, chkFolderTabs, cbDirHistory, cbCmdLineHistory, cbFileMaskHistory, chkSearchReplaceHistory})
        dependent->SetEnabled(enabled);
}

void TfrmOptionsConfiguration::gbSortOrderConfigurationOptionClick()
{
    // ResortOptionsTree is given no order, so the setting is stored before the call.
    OptionsSettings().configurationSortOrder = gbSortOrderConfigurationOption->ItemIndex();
    ResortOptionsTree();
}

void TfrmOptionsConfiguration::gpConfigurationTreeStateClick()
{
    OptionsSettings().configurationTreeType = gpConfigurationTreeState->ItemIndex();
    // The page can be in use without the options window, in which case the setting is stored and
    // nothing is redrawn.
    if (TfrmOptions* window = GetOptionsForm())
        window->ApplyTreeState();
}

void TfrmOptionsConfiguration::btnConfigEditClick()
{
    // The join adds no separator, so ConfigDir has to bring its own.
    const std::string fileName = config::ConfigDir + config::kMainConfigFileName;
    // Before the first save there is no file to edit: it is written first, as the program has it.
    if (config::TConfigChain* configuration = OptionsEnvironment().configuration;
        configuration && ::GetFileAttributesW(framework::Widen(fileName).c_str()) == INVALID_FILE_ATTRIBUTES)
        configuration->SaveConfiguration();
    if (OptionsEnvironment().editFile)
        OptionsEnvironment().editFile(fileName);
    // Does not wait for the editor: the user decides when the edited file is ready to be read.
    btnConfigApply->SetEnabled(true);
}

bool TfrmOptionsConfiguration::btnConfigApplyClick()
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    if (configuration == nullptr)
        return false;
    // LoadConfiguration runs only after the file itself was read. If either step fails, the code
    // below the block takes over.
    if (configuration->ReloadMainConfigFile() && configuration->LoadConfiguration())
    {
        // The open pages still show the values from before the read, so the host is told to load
        // them again.
        if (OptionsHost())
            OptionsHost()->ReloadPages();
        btnConfigApply->SetEnabled(false);
        return true;
    }
    // Ending the program here would lose the work of every other window; the faulty file must not be
    // overwritten either, so the run goes on without saving the configuration.
    configuration->settings.configurationSave = false;
    // The lock is tested before it is set, so the first failure shows the message and later ones
    // stay silent.
    if (!s_saveLocked)
        controls::MsgError(rsMsgConfigurationNotReread.Str());
    s_saveLocked = true;
    // Where unticking raises onChange, the dependent boxes are disabled too. The box is then
    // disabled itself, so that the user cannot tick it again on this page.
    chkSaveConfiguration->SetChecked(false);
    chkSaveConfiguration->SetEnabled(false);
    return false;
}

// Lets code outside the page ask for the lock, which is hidden in this file's unnamed namespace.
bool ConfigurationSaveLocked() noexcept
{
    return s_saveLocked;
}

// The lock lasts as long as the process, so without this one test's failed re-read would carry
// over into the next test.
void UnlockConfigurationSaveForTests() noexcept
{
    s_saveLocked = false;
}

} // namespace options
