/*
 * Implements the settings pages for file search and for the multi-rename tool, both working on the
 * object returned by OptionsSettings(). Init fills the choice lists, Load selects the stored
 * values and Save reads the controls back, so Init has to run first. The search page offers
 * template names gathered in Init and uses that same gathered list to turn a stored name into an
 * item and back. The multi-rename page ties its log file controls to a pair of radio buttons and
 * can open the log file, after working out its real path for today.
 */
#include "options/pages/OptionsToolPages.h"

#include "controls/ShowMsg.h"
#include "foundation/FilePrimitives.h"
#include "foundation/LocalClock.h"
#include "foundation/PathVariables.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsMisc.h"
#include "options/pages/PageLayout.h"
#include "options/pages/ToolPagesRules.h"
#include "platform/rtl/Format.h"
#include "tools/search/SearchTemplate.h"

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorFileSearch{"ulng.rsoptionseditorfilesearch", "File search"};
const foundation::ResourceString rsOptionsEditorMultiRename{"ulng.rsoptionseditormultirename", "Multi-Rename Tool"};
// Used here as the first entry of the template list, meaning that no default template is set.
const foundation::ResourceString rsOptHotkeysNoHotkey{"ulng.rsopthotkeysnohotkey", "<none>"};
// The position, 0 to 2, is the stored value. Load checks against the same range, so a further
// choice needs that check changed too.
const foundation::ResourceString rsNewSearchClearFilterOptions{"ulng.rsnewsearchclearfilteroptions",
                                                               "Keep;Clear;Prompt"};
// This list and the next have three items each, which lets Load use one range check for both.
const foundation::ResourceString rsMulRenLaunchBehaviorOptions{
    "ulng.rsmulrenlaunchbehavioroptions", "Last masks under [Last One] preset;Last preset;New fresh masks"};
const foundation::ResourceString rsMulRenExitModifiedPresetOptions{
    "ulng.rsmulrenexitmodifiedpresetoptions",
    "Ignore, just save as the [Last One];Prompt user to confirm if we save it;Save automatically"};
const foundation::ResourceString rsMsgFileNotFound{"ulng.rsmsgfilenotfound", "File \"%s\" not found."};

// Today's date from the local clock, in the form used for path variables. It is worked out anew on
// each call, so a window left open past midnight uses the new day.
std::string TodaysDate()
{
    const rtl::DecodedDateTime today = rtl::DecodeDateTime(foundation::LocalNow());
    return foundation::FormatVariableDate(today.year, today.month, today.day);
}

} // namespace

// Holds the address of the title string and not its text, along with the function that creates the
// page.
const TOptionsEditorClass TfrmOptionsFileSearch::kClass{
    "TfrmOptionsFileSearch",         &rsOptionsEditorFileSearch, {}, 41, false, "/configuration.html#ConfigSearch",
    &MakePage<TfrmOptionsFileSearch>};

// Creates the controls only; the two drop-down lists are empty until Init.
TfrmOptionsFileSearch::TfrmOptionsFileSearch()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbFileSearch = &AddGroup(*this, "gbFileSearch", "File search");
    cbPartialNameSearch = &AddTop<CheckBox>(*gbFileSearch, "cbPartialNameSearch", "&Search for part of file name");
    cbInitiallyClearFileMask = &AddTop<CheckBox>(*gbFileSearch, "cbInitiallyClearFileMask",
                                                 "When launching file search, clear file mask filter");
    Panel& filtersRow = AddRow(*gbFileSearch);
    lblNewSearchFilters =
        &AddLeft<Label>(filtersRow, "lblNewSearchFilters", "Current filters with \"New search\" button:");
    lblNewSearchFilters->SetLayout(VerticalAlignment::Center);
    cbNewSearchFilters = &AddLeft<ComboBox>(filtersRow, "cbNewSearchFilters");
    cbNewSearchFilters->SetStyle(ComboStyle::DropDownList);
    cbNewSearchFilters->SetWidth(120);
    lblNewSearchFilters->SetFocusControl(cbNewSearchFilters);
    cbShowMenuBarInFindFiles =
        &AddTop<CheckBox>(*gbFileSearch, "cbShowMenuBarInFindFiles", "Show menu bar in \"Find files\"");
    Panel& templateRow = AddRow(*gbFileSearch);
    lblSearchDefaultTemplate = &AddLeft<Label>(templateRow, "lblSearchDefaultTemplate", "Default search template:");
    lblSearchDefaultTemplate->SetLayout(VerticalAlignment::Center);
    cbSearchDefaultTemplate = &AddLeft<ComboBox>(templateRow, "cbSearchDefaultTemplate");
    cbSearchDefaultTemplate->SetStyle(ComboStyle::DropDownList);
    cbSearchDefaultTemplate->SetWidth(220);
    lblSearchDefaultTemplate->SetFocusControl(cbSearchDefaultTemplate);
    dbTextSearch = &AddTop<Label>(*gbFileSearch, "dbTextSearch", "Text search in files");
    dbTextSearch->GetBorderSpacing().top = 10;
    // The two radio buttons share a parent and represent one boolean setting: memory mapping or
    // stream.
    rbUseMmapInSearch =
        &AddTop<RadioButton>(*gbFileSearch, "rbUseMmapInSearch", "Use memory mapping for search te&xt in files");
    rbUseStreamInSearch =
        &AddTop<RadioButton>(*gbFileSearch, "rbUseStreamInSearch", "&Use stream for search text in files");
}

void TfrmOptionsFileSearch::Init()
{
    // Filled once: templates saved while the window stays open show when it is opened again.
    m_templateNames.clear();
    const search::TSearchTemplateList& templates = search::SearchTemplates();
    for (int i = 0; i < templates.Count(); ++i)
        m_templateNames.push_back(templates.GetTemplate(i)->GetTemplateName());
    std::vector<std::string> items{rsOptHotkeysNoHotkey.Str()};
    items.insert(items.end(), m_templateNames.begin(), m_templateNames.end());
    cbSearchDefaultTemplate->SetItems(std::move(items));
    cbNewSearchFilters->SetItems(SplitItems(rsNewSearchClearFilterOptions.Text()));
}

// Copies the stored values into the controls. The template is stored by name, so it has to be
// looked up in the names gathered by Init.
void TfrmOptionsFileSearch::Load()
{
    m_loading = true;
    const config::TMainSettings& settings = OptionsSettings();
    cbPartialNameSearch->SetChecked(settings.fileOperationsPartialNameSearch);
    cbInitiallyClearFileMask->SetChecked(settings.fileOperationsInitiallyClearFileMask);
    cbShowMenuBarInFindFiles->SetChecked(settings.fileOperationsShowMenuBarInFindFiles);
    rbUseMmapInSearch->SetChecked(settings.fileOperationsUseMmapInSearch);
    // Set as the exact opposite of the line above, so one of the two is on; Save needs to read
    // only the first.
    rbUseStreamInSearch->SetChecked(!settings.fileOperationsUseMmapInSearch);
    const int32_t action = settings.fileOperationsNewSearchClearFiltersAction;
    // A value outside 0 to 2 is shown as item 0, "Keep". A stored 5 therefore becomes 0 at the
    // next Save.
    cbNewSearchFilters->SetItemIndex(action >= 0 && action <= 2 ? action : 0);
    cbSearchDefaultTemplate->SetItemIndex(
        DefaultTemplateItem(m_templateNames, settings.fileOperationsSearchDefaultTemplate));
    m_loading = false;
}

// Writes the controls into the shared settings and returns no flags.
TOptionsSaveFlags TfrmOptionsFileSearch::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.fileOperationsPartialNameSearch = cbPartialNameSearch->Checked();
    settings.fileOperationsInitiallyClearFileMask = cbInitiallyClearFileMask->Checked();
    settings.fileOperationsShowMenuBarInFindFiles = cbShowMenuBarInFindFiles->Checked();
    settings.fileOperationsUseMmapInSearch = rbUseMmapInSearch->Checked();
    // With nothing selected the index is -1, and the stored choice is kept rather than overwritten
    // with an invalid position.
    if (cbNewSearchFilters->ItemIndex() >= 0)
        settings.fileOperationsNewSearchClearFiltersAction = cbNewSearchFilters->ItemIndex();
    // Turns the item back into a name, using the names as they were when the list was filled, so
    // that positions and names still agree even if templates have changed since.
    settings.fileOperationsSearchDefaultTemplate =
        DefaultTemplateOf(m_templateNames, cbSearchDefaultTemplate->ItemIndex());
    return 0;
}

const TOptionsEditorClass TfrmOptionsMultiRename::kClass{
    "TfrmOptionsMultiRename",          &rsOptionsEditorMultiRename,      {}, 42, false,
    "/multirename.html#configuration", &MakePage<TfrmOptionsMultiRename>};

// Creates the controls and connects the log file ones. The handlers come last because they use
// controls from several rows.
TfrmOptionsMultiRename::TfrmOptionsMultiRename()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    ckbShowMenuBarOnTop = &AddTop<CheckBox>(*this, "ckbShowMenuBarOnTop", "Show menu bar on top ");
    Panel& replaceRow = AddRow(*this);
    lbInvalidCharReplacement =
        &AddLeft<Label>(replaceRow, "lbInvalidCharReplacement", "Replace invalid filename character b&y");
    lbInvalidCharReplacement->SetLayout(VerticalAlignment::Center);
    edInvalidCharReplacement = &AddLeft<Edit>(replaceRow, "edInvalidCharReplacement");
    edInvalidCharReplacement->SetWidth(40);
    lbInvalidCharReplacement->SetFocusControl(edInvalidCharReplacement);
    rgLaunchBehavior = &AddRadioGroup(*this, "rgLaunchBehavior", "Preset at launch");
    rgExitModifiedPreset = &AddRadioGroup(*this, "rgExitModifiedPreset", "Exit with modified preset");

    gbSaveRenamingLog = &AddGroup(*this, "gbSaveRenamingLog", "Rename log");
    rbRenamingLogPerPreset = &AddTop<RadioButton>(*gbSaveRenamingLog, "rbRenamingLogPerPreset", "Per preset");
    rbRenamingLogAppendSameFile =
        &AddTop<RadioButton>(*gbSaveRenamingLog, "rbRenamingLogAppendSameFile", "Append in the same rename log file");
    Panel& fileRow = AddRow(*gbSaveRenamingLog);
    // The indent of 18 here and on the daily check box below marks them as belonging to the radio
    // button above them.
    fileRow.GetBorderSpacing().left = 18;
    btnMulRenLogFilenameView = &AddPathButton(fileRow, "btnMulRenLogFilenameView", "...", 25);
    btnMulRenLogFilenameView->SetHint("View log file content");
    btnMulRenLogFilenameRelative = &AddPathButton(fileRow, "btnMulRenLogFilenameRelative", ">", 25);
    fneMulRenLogFilename = &AddFileNameBox(fileRow, "fneMulRenLogFilename");
    // The extension the file name box works with is given without a dot.
    fneMulRenLogFilename->defaultExt = "log";
    ckbDailyIndividualDirMultRenLog =
        &AddTop<CheckBox>(*gbSaveRenamingLog, "ckbDailyIndividualDirMultRenLog", "Individual directories per day");
    ckbDailyIndividualDirMultRenLog->GetBorderSpacing().left = 18;
    ckbFilenameWithFullPathInLog =
        &AddTop<CheckBox>(*gbSaveRenamingLog, "ckbFilenameWithFullPathInLog", "Log filenames with full path");
    pmPathToBeRelativeToHelper = &Make<PopupMenu>();
    pmPathToBeRelativeToHelper->SetName("pmPathToBeRelativeToHelper");

    // Choosing one radio button also clears the other, so the handler may run for both. It only
    // reads the present state, so a repeated run gives the same result.
    for (RadioButton* button : {rbRenamingLogPerPreset, rbRenamingLogAppendSameFile})
        button->onChange = [this](RadioButton&) { rbRenamingLogAppendSameFileChange(); };
    // The menu is filled and shown for the log file box, so that its path can be written relative
    // to another folder.
    btnMulRenLogFilenameRelative->onClick = [this](Control&)
    { ShowPathHelperMenu(*pmPathToBeRelativeToHelper, *fneMulRenLogFilename, false, *this); };
    btnMulRenLogFilenameView->onClick = [this](Control&) { btnMulRenLogFilenameViewClick(); };
}

void TfrmOptionsMultiRename::Init()
{
    rgLaunchBehavior->SetItems(SplitItems(rsMulRenLaunchBehaviorOptions.Text()));
    rgExitModifiedPreset->SetItems(SplitItems(rsMulRenExitModifiedPresetOptions.Text()));
}

// Shows the stored values. The log setting is split by RenameLogStateOf, the counterpart of
// RenameLogValueOf in Save.
void TfrmOptionsMultiRename::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    ckbShowMenuBarOnTop->SetChecked(settings.fileOperationsMultiRenameMulRenShowMenuBarOnTop);
    edInvalidCharReplacement->SetText(settings.fileOperationsMultiRenameMulRenInvalidCharReplacement);
    // Maps anything outside the three items to the first: 2 stays 2, while 3 and -1 become 0.
    const auto itemOf = [](int32_t value) { return value >= 0 && value <= 2 ? value : 0; };
    rgLaunchBehavior->SetItemIndex(itemOf(settings.fileOperationsMultiRenameMulRenLaunchBehavor));
    rgExitModifiedPreset->SetItemIndex(itemOf(settings.fileOperationsMultiRenameMulRenExitModifiedPreset));
    const TRenameLogState log = RenameLogStateOf(settings.fileOperationsMultiRenameMulRenSaveRenamingLog);
    rbRenamingLogPerPreset->SetChecked(log.perPreset);
    // The second button is the negation of the first, so the pair cannot show both or neither.
    rbRenamingLogAppendSameFile->SetChecked(!log.perPreset);
    fneMulRenLogFilename->SetFileName(settings.fileOperationsMultiRenameMulRenLogFilename);
    ckbDailyIndividualDirMultRenLog->SetChecked(settings.fileOperationsMultiRenameMultRenDailyIndividualDirLog);
    ckbFilenameWithFullPathInLog->SetChecked(settings.fileOperationsMultiRenameMulRenFilenameWithFullPathInLog);
    // Called directly so that the enabled states are right even if setting the buttons raised no
    // change event.
    rbRenamingLogAppendSameFileChange();
}

// Writes the page back. The log file name and the daily folder choice are stored even when "Per
// preset" is selected, so they are still there when the user switches back.
TOptionsSaveFlags TfrmOptionsMultiRename::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.fileOperationsMultiRenameMulRenShowMenuBarOnTop = ckbShowMenuBarOnTop->Checked();
    settings.fileOperationsMultiRenameMulRenInvalidCharReplacement = edInvalidCharReplacement->Text();
    // A radio group without a selection reports -1; the stored value then stays. The same holds
    // for the next group.
    if (rgLaunchBehavior->ItemIndex() >= 0)
        settings.fileOperationsMultiRenameMulRenLaunchBehavor = rgLaunchBehavior->ItemIndex();
    if (rgExitModifiedPreset->ItemIndex() >= 0)
        settings.fileOperationsMultiRenameMulRenExitModifiedPreset = rgExitModifiedPreset->ItemIndex();
    settings.fileOperationsMultiRenameMulRenSaveRenamingLog = RenameLogValueOf(rbRenamingLogPerPreset->Checked());
    settings.fileOperationsMultiRenameMulRenLogFilename = fneMulRenLogFilename->FileName();
    settings.fileOperationsMultiRenameMultRenDailyIndividualDirLog = ckbDailyIndividualDirMultRenLog->Checked();
    settings.fileOperationsMultiRenameMulRenFilenameWithFullPathInLog = ckbFilenameWithFullPathInLog->Checked();
    return 0;
}

// Enables the log file name, its two buttons and the daily folder box only when one common log
// file is used. The full path option is left out on purpose of the loop, so it remains available
// for both kinds of log.
void TfrmOptionsMultiRename::rbRenamingLogAppendSameFileChange()
{
    const bool enabled = rbRenamingLogAppendSameFile->Checked();
    // The list type is written out because the elements are pointers to different control classes,
    // from which no common type would be deduced.
    for (Control* control : std::initializer_list<Control*>{fneMulRenLogFilename, btnMulRenLogFilenameRelative,
                                                            btnMulRenLogFilenameView, ckbDailyIndividualDirMultRenLog})
        control->SetEnabled(enabled);
}

// Opens the log file the tool would use today. It works on what is in the controls at this moment,
// saved or not, and goes from the typed name to the dated one, then to a full path and only then
// to the check on disk.
void TfrmOptionsMultiRename::btnMulRenLogFilenameViewClick()
{
    std::string name =
        RenameLogFileToView(fneMulRenLogFilename->FileName(), ckbDailyIndividualDirMultRenLog->Checked(), TodaysDate());
    // The date is put in by hand: the variable list may not carry today's date yet.
    const std::string_view variable = foundation::kTodaysDateVariable;
    // Searches from the start again after each replacement, so a name that holds the variable
    // twice takes two rounds. The loop ends because the date put in does not contain the variable;
    // a date form that did would make it run forever.
    for (size_t at = name.find(variable); at != std::string::npos; at = name.find(variable))
        name.replace(at, variable.size(), TodaysDate());
    // Comes after the date is in place, so that only the remaining variables are left to expand.
    // The message below then names the full path that was really looked for.
    name = foundation::ExpandFullPath(name);
    if (!foundation::FileExists(name))
        controls::MsgError(rtl::Format(rsMsgFileNotFound.Text(), {name}));
    else if (OptionsEnvironment().viewFile)
        OptionsEnvironment().viewFile(name);
}

} // namespace options
