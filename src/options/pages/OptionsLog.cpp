/*
 * Builds two option pages and carries their values between the controls and the settings. Each
 * constructor creates the controls and then attaches the handlers, Load fills the controls and
 * recomputes which are enabled, and Save writes them back. The ignore masks live in the
 * configuration chain, apart from the main settings that hold the switch and the file name. The
 * log page packs its row of check boxes into one integer, so the order of those boxes is part of
 * the stored format. Actions outside the pages, such as reading the active panel or viewing the
 * log, go through optional hooks in OptionsEnvironment.
 */
#include "options/pages/OptionsLog.h"

#include "fileviews/FileView.h"
#include "options/OptionsPageRules.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsMisc.h"
#include "options/pages/PageLayout.h"

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

// The page descriptors below keep the addresses of these strings, so they must live as long as the
// descriptors do.
const foundation::ResourceString rsOptionsEditorIgnoreList{"ulng.rsoptionseditorignorelist", "Ignore list"};
const foundation::ResourceString rsOptionsEditorLog{"ulng.rsoptionseditorlog", "Log"};
} // namespace

std::vector<std::string> SelectedFileNames(const fileviews::TFileView* view, bool fullPaths)
{
    std::vector<std::string> names;
    if (view == nullptr)
        return names;
    // The clone is owned here and freed on return, which is why the names are copied out as
    // strings.
    const std::unique_ptr<filesources::TFiles> files = view->CloneSelectedOrActiveFiles();
    // The test of `files` covers a view that returns no list; the result is then empty, as it is
    // without a view.
    for (int i = 0; files && i < files->GetCount(); ++i)
    {
        const filesources::TFile* file = (*files)[i];
        if (file->IsNameValid())
            names.push_back(fullPaths ? file->GetFullPath() : file->GetName());
    }
    return names;
}

// ---------------------------------------------------------------------------------------------------
// Ignore list

const TOptionsEditorClass TfrmOptionsIgnoreList::kClass{
    "TfrmOptionsIgnoreList",         &rsOptionsEditorIgnoreList, {}, 17, false, "/configuration.html#ConfigIgnore",
    &MakePage<TfrmOptionsIgnoreList>};

// Creates the controls first and attaches handlers last, because chkIgnoreEnableChange
// dereferences the memo, the file box and the buttons.
TfrmOptionsIgnoreList::TfrmOptionsIgnoreList()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    chkIgnoreEnable =
        &AddTop<CheckBox>(*this, "chkIgnoreEnable", "&Ignore (don't show) the following files and folders:");
    chkIgnoreEnable->GetBorderSpacing().top = 0;

    // From the bottom up: the add buttons, the file box, its label; the memo takes the rest.
    Panel& buttons = AddRow(*this);
    buttons.SetAlign(Align::Bottom);
    btnAddSel = &AddLeft<Button>(buttons, "btnAddSel", "A&dd selected names");
    btnAddSel->SetAutoSize(true);
    btnAddSelWithPath = &AddLeft<Button>(buttons, "btnAddSelWithPath", "Add selected names with &full path");
    btnAddSelWithPath->SetAutoSize(true);
    Panel& saveRow = AddRow(*this);
    saveRow.SetAlign(Align::Bottom);
    saveRow.GetBorderSpacing().top = 2;
    btnRelativeSaveIn = &AddPathButton(saveRow, "btnRelativeSaveIn", ">", 25);
    fneSaveIn = &AddFileNameBox(saveRow, "fneSaveIn");
    lblSaveIn = &AddTop<Label>(*this, "lblSaveIn", "&Save in:");
    lblSaveIn->SetAlign(Align::Bottom);
    lblSaveIn->SetFocusControl(fneSaveIn);
    memIgnoreList = &Add<Memo>();
    memIgnoreList->SetName("memIgnoreList");
    memIgnoreList->SetAlign(Align::Client);
    // Without wrapping, a long path stays on one visible line, so what looks like one entry is one
    // entry; the scroll bars reach the rest.
    memIgnoreList->SetWordWrap(false);
    memIgnoreList->SetScrollBars(ScrollBars::Both);
    memIgnoreList->GetBorderSpacing().top = 4;
    memIgnoreList->GetConstraints().minHeight = 120;
    pmPathHelper = &Make<PopupMenu>();
    pmPathHelper->SetName("pmPathHelper");

    chkIgnoreEnable->onChange = [this](CheckBox&) { chkIgnoreEnableChange(); };
    btnAddSel->onClick = [this](Control&) { AddSelected(false); };
    btnAddSelWithPath->onClick = [this](Control&) { AddSelected(true); };
    btnRelativeSaveIn->onClick = [this](Control&) { ShowPathHelperMenu(*pmPathHelper, *fneSaveIn, false, *this); };
}

void TfrmOptionsIgnoreList::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    chkIgnoreEnable->SetChecked(settings.ignoreListEnabled);
    fneSaveIn->SetFileName(settings.ignoreListIgnoreListFile);
    // The chain may be absent. The memo is then shown empty, and Save leaves the masks alone.
    const config::TConfigChain* chain = OptionsEnvironment().configuration;
    memIgnoreList->SetLines(chain ? chain->objects.ignoreList : std::vector<std::string>{});
    // Called directly so that the enabled state matches the box even if setting the check mark
    // raised no change event.
    chkIgnoreEnableChange();
}

TOptionsSaveFlags TfrmOptionsIgnoreList::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.ignoreListEnabled = chkIgnoreEnable->Checked();
    settings.ignoreListIgnoreListFile = fneSaveIn->FileName();
    if (config::TConfigChain* chain = OptionsEnvironment().configuration)
    {
        // Works on a copy of the lines. Only empty lines at the end go: "*.bak", "", "*.tmp", ""
        // is stored as "*.bak", "", "*.tmp", keeping the gap in the middle.
        std::vector<std::string> lines = memIgnoreList->Lines();
        // The memo's last line break leaves an empty line that is no mask.
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        chain->objects.ignoreList = std::move(lines);
    }
    // No save flags are raised by this page.
    return 0;
}

void TfrmOptionsIgnoreList::chkIgnoreEnableChange()
{
    const bool enabled = chkIgnoreEnable->Checked();
    // The switch itself is left out of this list, otherwise it could not be turned on again.
    for (Control* control : std::initializer_list<Control*>{memIgnoreList, lblSaveIn, fneSaveIn, btnAddSel,
                                                            btnAddSelWithPath, btnRelativeSaveIn})
        control->SetEnabled(enabled);
}

// Changes the memo alone; the new entries reach the configuration when Save runs.
void TfrmOptionsIgnoreList::AddSelected(bool fullPaths)
{
    if (!OptionsEnvironment().activePanelSelection)
        return;
    std::vector<std::string> lines = memIgnoreList->Lines();
    // Dropping the empty tail first puts the new names right under the last entry instead of after
    // a gap.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    // Names are appended as they come, without a check against the entries present, so adding the
    // same selection twice lists it twice.
    for (std::string& file : OptionsEnvironment().activePanelSelection(fullPaths))
        lines.push_back(std::move(file));
    memIgnoreList->SetLines(lines);
}

// ---------------------------------------------------------------------------------------------------
// Log

const TOptionsEditorClass TfrmOptionsLog::kClass{
    "TfrmOptionsLog", &rsOptionsEditorLog, {}, 23, false, "/configuration.html#ConfigLog", &MakePage<TfrmOptionsLog>};

TfrmOptionsLog::TfrmOptionsLog()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbLogFile = &AddGroup(*this, "gbLogFile", "File operation log file");
    gbLogFile->GetBorderSpacing().top = 0;
    cbLogFile = &AddTop<CheckBox>(*gbLogFile, "cbLogFile", "C&reate a log file:");
    Panel& fileRow = AddRow(*gbLogFile);
    fileRow.GetBorderSpacing().top = 2;
    btnViewLogFile = &AddPathButton(fileRow, "btnViewLogFile", "View", 45);
    btnViewLogFile->SetHint("View log file content");
    btnRelativeLogFile = &AddPathButton(fileRow, "btnRelativeLogFile", ">", 25);
    fneLogFileName = &AddFileNameBox(fileRow, "fneLogFileName");
    cbIncludeDateInLogFilename =
        &AddTop<CheckBox>(*gbLogFile, "cbIncludeDateInLogFilename", "Include date in log filename");
    Panel& countRow = AddRow(*gbLogFile);
    cbLogFileCount = &AddLeft<CheckBox>(countRow, "cbLogFileCount", "Maximum log file count");
    cbLogFileCount->SetAutoSize(true);
    seLogFileCount = &AddLeft<SpinEdit>(countRow, "seLogFileCount");
    // Zero must stay in the range, since Load shows a count of 0 as an unticked box.
    seLogFileCount->SetRange(0, 9999);
    seLogFileCount->SetWidth(70);

    gbLogFileOp = &AddGroup(*this, "gbLogFileOp", "Log operations");
    gbLogFileStatus = &AddGroup(*this, "gbLogFileStatus", "Operation status");
    struct Box
    {
        const char* name;
        const char* caption;
        bool status;
    };
    // The position in this table is the bit number in the stored options: cbLogCpMvLn is bit 0
    // (1), cbLogVFS bit 4 (16), cbLogCommandLineExecution bit 9 (512). Moving a row changes what
    // saved values mean, so a new option belongs at the end. The status field picks the group box
    // and has no effect on the bit.
    static constexpr Box kBoxes[] = {
        {"cbLogCpMvLn", "Cop&y/Move/Create link/symlink", false},
        {"cbLogDelete", "&Delete", false},
        {"cbLogDirOp", "Crea&te/Delete directories", false},
        {"cbLogArcOp", "&Pack/Unpack", false},
        {"cbLogVFS", "&File system plugins", false},
        {"cbLogSuccess", "Log &successful operations", true},
        {"cbLogErrors", "Log &errors", true},
        {"cbLogInfo", "Log &information messages", true},
        {"cbLogStartShutdown", "Start/shutdown", false},
        {"cbLogCommandLineExecution", "External command line execution", false},
    };
    for (const Box& box : kBoxes)
        logOptionBoxes.push_back(
            &AddTop<CheckBox>(box.status ? *gbLogFileStatus : *gbLogFileOp, box.name, box.caption));
    pmPathHelper = &Make<PopupMenu>();
    pmPathHelper->SetName("pmPathHelper");

    cbLogFile->onChange = [this](CheckBox&) { cbLogFileChange(); };
    cbIncludeDateInLogFilename->onChange = [this](CheckBox&) { cbIncludeDateInLogFilenameChange(); };
    // Guarded by m_loading because the handler rewrites the spin box, which would replace the
    // count that Load has just put there.
    cbLogFileCount->onChange = [this](CheckBox&)
    {
        if (!m_loading)
            cbLogFileCountChange();
    };
    btnRelativeLogFile->onClick = [this](Control&)
    { ShowPathHelperMenu(*pmPathHelper, *fneLogFileName, false, *this); };
    btnViewLogFile->onClick = [](Control&)
    {
        // The hook is looked up at click time, so it may be set after the page is built; without
        // it the button does nothing.
        if (OptionsEnvironment().viewLogFile)
            OptionsEnvironment().viewLogFile();
    };
}

void TfrmOptionsLog::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // Holds off the count handler while the boxes are set from code. The flag must be cleared at
    // the end, or the user's own clicks would be ignored too.
    m_loading = true;
    seLogFileCount->SetValue(settings.logCount);
    cbLogFileCount->SetChecked(settings.logCount > 0);
    cbIncludeDateInLogFilename->SetChecked(settings.logLogFileWithDateInName);
    cbLogFile->SetChecked(settings.logEnabled);
    // Also refreshes the count controls through cbIncludeDateInLogFilenameChange, so the date box
    // must have its value by now.
    cbLogFileChange();
    fneLogFileName->SetFileName(settings.logFileName);
    // Unpacks the integer: 97 is 1 + 32 + 64, which ticks boxes 0, 5 and 6 (copy/move, successes,
    // errors) and clears the others.
    for (size_t bit = 0; bit < logOptionBoxes.size(); ++bit)
        logOptionBoxes[bit]->SetChecked(settings.logOptions & (1 << bit));
    m_loading = false;
}

TOptionsSaveFlags TfrmOptionsLog::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.logEnabled = cbLogFile->Checked();
    // The number comes from the spin box; the tick beside it is not stored, as Load derives it
    // from a count above zero.
    settings.logCount = static_cast<int32_t>(seLogFileCount->Value());
    settings.logLogFileWithDateInName = cbIncludeDateInLogFilename->Checked();
    settings.logFileName = fneLogFileName->FileName();
    // Starts from zero, so a stored bit that has no box on the page is dropped on saving.
    int32_t options = 0;
    for (size_t bit = 0; bit < logOptionBoxes.size(); ++bit)
        if (logOptionBoxes[bit]->Checked())
            options |= 1 << bit;
    settings.logOptions = options;
    return 0;
}

// First link of a chain: the log switch controls the date box, and both together control the
// count.
void TfrmOptionsLog::cbLogFileChange()
{
    cbIncludeDateInLogFilename->SetEnabled(cbLogFile->Checked());
    cbIncludeDateInLogFilenameChange();
}

void TfrmOptionsLog::cbIncludeDateInLogFilenameChange()
{
    // Both marks are tested because a disabled date box keeps its tick; on its own it would leave
    // the count enabled with logging off.
    const bool enabled = cbLogFile->Checked() && cbIncludeDateInLogFilename->Checked();
    cbLogFileCount->SetEnabled(enabled);
    seLogFileCount->SetEnabled(enabled);
}

// Runs for user clicks. The rule gets the new tick and the present number, and its answer replaces
// the number.
void TfrmOptionsLog::cbLogFileCountChange()
{
    seLogFileCount->SetValue(
        LogCountAfterToggle(cbLogFileCount->Checked(), static_cast<int32_t>(seLogFileCount->Value())));
}

} // namespace options
