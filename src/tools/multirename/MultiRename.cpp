/*
 * Renames a list of files by masks, find and replace, and a counter, showing the new names before
 * anything on disk changes. Inputs() gathers the controls into one value, and both the preview and
 * cm_Rename hand it to ComputeNewName together with a file and its position. The preview fills the
 * rows in sight, while cm_Rename computes the whole list first, turns it into a plan, runs the
 * plan through renameFileSystem and writes the final names back. Grid row n stands for item n - 1
 * of m_files throughout, since row 0 is the header. Names loaded from a file, the clipboard or the
 * editor sit in m_loadedNames and travel in the same inputs, matched to files by position.
 */
#include "tools/multirename/MultiRename.h"

#include "config/ConfigKeys.h"
#include "config/FormSessionStorage.h"
#include "config/Histories.h"
#include "controls/ShowMsg.h"
#include "filesources/CommandServices.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/IniPropStorageEx.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SafeSave.h"
#include "foundation/XmlConfig.h"
#include "main/commands/FormCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8Case.h"
#include "tools/multirename/MultiRenameForms.h"
#include "tools/multirename/MultiRenameRegExpr.h"
#include "tools/multirename/MultiRenameWait.h"

#include <windows.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>

namespace multirename
{

using namespace framework;

namespace
{

// Inputs passes the position in this list on as the name or extension style, so the order is part
// of the meaning, not just of the display. Index 0 is what cm_ResetAll selects.
const std::vector<std::string> kCaseStyles{"No change", "UPPERCASE", "lowercase", "First char uppercase",
                                           "First Char Of Every Word Uppercase"};

// Breaks at LF and drops CR, so text with either kind of line break gives the same lines.
// "a\r\n\r\nb" gives "a", "" and "b": an empty line in the middle counts as a name, which matters
// to SetLoadedNames because it compares the number of lines with the number of files.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text)
    {
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else
            line += c;
    }
    // The last line may lack its line break; without this its name would be lost. Text that does
    // end in a break gets no extra empty line, so "a\n" is one name.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The box stacks from the top of its parent. A caller that puts it beside a button sets the
// alignment and bottom spacing again afterwards.
ComboBox& AddCombo(Control& parent, const char* name, ComboStyle style)
{
    ComboBox& box = parent.Add<ComboBox>();
    box.SetName(name);
    box.SetStyle(style);
    box.SetAlign(Align::Top);
    box.GetBorderSpacing().bottom = 4;
    return box;
}

Edit& AddEdit(Control& parent, const char* name, const char* text)
{
    Edit& edit = parent.Add<Edit>();
    edit.SetName(name);
    edit.SetText(text);
    edit.SetAlign(Align::Top);
    edit.GetBorderSpacing().bottom = 4;
    return edit;
}

CheckBox& AddCheck(Control& parent, const char* name, const char* caption, Align align)
{
    CheckBox& box = parent.Add<CheckBox>();
    box.SetName(name);
    box.SetCaption(caption);
    box.SetAutoSize(true);
    box.SetAlign(align);
    box.GetBorderSpacing().right = 6;
    return box;
}

GroupBox& AddGroup(Control& parent, const char* name, const char* caption, int width)
{
    GroupBox& group = parent.Add<GroupBox>();
    group.SetName(name);
    group.SetCaption(caption);
    group.SetAlign(Align::Left);
    group.SetWidth(width);
    group.GetBorderSpacing().right = 6;
    group.GetChildSizing().leftRightSpacing = 6;
    group.GetChildSizing().topBottomSpacing = 4;
    return group;
}

Button& AddButton(Control& parent, const char* name, const char* caption)
{
    Button& button = parent.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAutoSize(true);
    button.GetConstraints().minWidth = 85;
    button.SetAlign(Align::Right);
    button.GetBorderSpacing().left = 6;
    return button;
}

// Accepts what fits a 32-bit signed integer and nothing after the digits. The tests cover
// different cases: "12a" parses as 12 but uses 2 of 3 characters, "3000000000" parses but exceeds
// INT32_MAX, and text without digits or beyond long long makes stoll throw.
bool IsWholeNumber(const std::string& text)
{
    if (text.empty())
        return false;
    try
    {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        return used == text.size() && value >= INT32_MIN && value <= INT32_MAX;
    }
    catch (...)
    {
        return false;
    }
}

// Local time to the second, for the heading of an appended log. In the pattern nn stands for
// minutes, because mm is the month.
std::string NowText()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const rtl::TDateTime value =
        rtl::EncodeDate(now.wYear, now.wMonth, now.wDay) + rtl::EncodeTime(now.wHour, now.wMinute, now.wSecond, 0);
    return rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", value);
}

// Variables and the date of today expanded, as a full path; the date also without a list of variables.
std::string ExpandLogFileName(std::string name)
{
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    const std::string date = foundation::FormatVariableDate(today.wYear, today.wMonth, today.wDay);
    const std::string_view variable = foundation::kTodaysDateVariable;
    // The search goes on behind the inserted date, so replaced text is not looked at again and the
    // loop ends however often the variable occurs.
    for (size_t at = name.find(variable); at != std::string::npos; at = name.find(variable, at + date.size()))
        name.replace(at, variable.size(), date);
    return foundation::ExpandFullPath(name);
}

} // namespace

// 0xFFFFFFFF is the value Windows gives for attributes that could not be read, so any other answer
// means the path is there.
bool TLocalRenameFileSystem::Exists(const std::string& path)
{
    return filesources::FileSystemCalls().FileGetAttr(path, false) != 0xFFFFFFFFu;
}

// Moves one file and tells the caller how it went. Done from the question below is only a
// permission: it leads to the replacing rename, whose own success decides the result.
TMoveOutcome TLocalRenameFileSystem::Move(const std::string& from, const std::string& to, bool mayAskToReplace)
{
    const filesources::TFileSystemCalls& calls = filesources::FileSystemCalls();
    // The plain rename never replaces; only when it fails is the target looked at (a look-up of a
    // missing name is what costs in a big folder).
    if (calls.RenameFile(from, to))
        return TMoveOutcome::Done;
    // On a file system that ignores case, a rename from a.txt to A.TXT finds its own source under
    // the target name. Such a failure is reported as it is, instead of asking whether the file may
    // replace itself.
    if (!mayAskToReplace || rtl::Utf8LowerCase(from) == rtl::Utf8LowerCase(to) || !Exists(to))
        return TMoveOutcome::Failed;
    TMoveOutcome answer = TMoveOutcome::Done;
    // After the answer All, m_replaceAll stays set and answer keeps its initial Done, so later
    // clashes go straight to the replacing rename.
    if (!m_replaceAll)
    {
        // askReplace, when set, takes the place of the message box. It answers with an outcome and
        // leaves m_replaceAll untouched, so it is called again for each clash.
        if (askReplace)
            answer = askReplace(to);
        else
        {
            const filesources::TMyMsgButton button = controls::MsgBox(
                rtl::Format(rsMulRenFileExists.Text(), {to}),
                {filesources::msmbYes, filesources::msmbAll, filesources::msmbNo, filesources::msmbAbort},
                filesources::msmbNo, filesources::msmbAbort);
            m_replaceAll = button == filesources::msmbAll;
            // Yes and All both allow this file, Abort is passed on to end the run, and any other
            // answer, No included, skips just this file.
            answer = button == filesources::msmbYes || button == filesources::msmbAll ? TMoveOutcome::Done
                     : button == filesources::msmbAbort                               ? TMoveOutcome::Abort
                                                                                      : TMoveOutcome::Skipped;
        }
    }
    if (answer != TMoveOutcome::Done)
        return answer;
    return calls.RenameFileReplacing(from, to) ? TMoveOutcome::Done : TMoveOutcome::Failed;
}

// Sets the window up in an order that matters: the controls come first because the histories,
// cm_ResetAll and the presets write into them, the preset comes after the reset so that its values
// win over the defaults, and the session comes last because its stored column widths override
// those of BuildControls.
TfrmMultiRename::TfrmMultiRename(filesources::IFileSourceRef fileSource, std::unique_ptr<filesources::TFiles> files,
                                 std::string presetName)
    : renameFileSystem(std::make_unique<TLocalRenameFileSystem>())
    , m_fileSource(std::move(fileSource))
    , m_files(std::move(files))
    , m_presetName(std::move(presetName))
    , m_regExpr(CreateMultiRenameRegExpr())
{
    // A missing list becomes an empty one, so the other methods use m_files without checking it
    // for null.
    if (!m_files)
        m_files = std::make_unique<filesources::TFiles>();
    // A plain pointer: m_regExpr keeps the ownership and has to live as long as m_context is used
    // for computing names.
    m_context.services.regExpr = m_regExpr.get();
    m_context.services.formatFileFunction = FileFunctionFormatter(m_fileSource);
    m_context.services.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value)
    { return controls::ShowInputQuery(caption, prompt, value); };
    BuildControls();
    // The manager runs the window's keys before its own handler sees what is left.
    hotkeys::RegisterFormWithActions(*this, "MultiRename", *actList);
    // Without stored histories the mask boxes simply start with no earlier masks to offer.
    if (const config::THistories* histories = StoreHistories())
    {
        for (const auto& [box, kind] : {std::pair{cbName, config::HistoryKind::RenameNameMask},
                                        std::pair{cbExt, config::HistoryKind::RenameExtMask}})
        {
            std::vector<std::string> items;
            for (const config::THistoryItem& item : (*histories)[kind])
                items.push_back(item.text);
            box->SetItems(items);
        }
    }
    // False leaves out UpdatePresetCommands, since the presets are loaded only in the lines below.
    cm_ResetAll(false);
    if (HasMultiRenameStore())
        m_presets = LoadPresets(*StoreConfig());
    else
        m_presets = LoadPresets(foundation::TXmlConfig());
    m_presetsBaseline = m_presets;
    // Greater than 0, not 0 or greater: as in cbPresets, index 0 is not a preset to be asked for
    // by name but the place of kLastOnePresetName. An unknown name gives way to LaunchPreset.
    if (!m_presetName.empty() && m_presets.IndexOfName(m_presetName) > 0)
        FillPresetsList(m_presetName);
    else
        FillPresetsList(LaunchPreset(m_presets));
    BuildMenus();
    m_formCommands = &Make<commands::TFormCommands>(*this, actList);
    RestoreSession();
}

// Clears the grid, change, key and show callbacks set in BuildControls and RestoreSession. Their
// lambdas capture this, so a new handler of that kind needs a line here too.
TfrmMultiRename::~TfrmMultiRename()
{
    // The controls outlive this part of the window: what they call back must not reach its lists.
    StringGrid->onResize = nullptr;
    StringGrid->onTopLeftChanged = nullptr;
    StringGrid->onSelection = nullptr;
    StringGrid->onMouseDown = nullptr;
    StringGrid->onMouseUp = nullptr;
    for (ComboBox* box : {cbName, cbExt, cbNameMaskStyle, cmbExtensionStyle, cmbxWidth, cbPresets})
        box->onChange = nullptr;
    for (CheckBox* box : {cbRegExp, cbCaseSens, cbRepExt, cbUseSubs, cbOnlyFirst, cbLog, cbLogAppend})
        box->onChange = nullptr;
    for (Edit* edit : {edFind, edReplace, edPoc, edInterval, fneRenameLogFileFilename})
        edit->onChange = nullptr;
    onKeyDown = nullptr;
    onShow = nullptr;
}

// Ties the window to its stored session. Both hooks are set before RestoreProperties is called, so
// that the column widths are read along with the rest.
void TfrmMultiRename::RestoreSession()
{
    m_sessionStorage = &config::CreateFormSessionStorage(*this, "TfrmMultiRename");
    m_sessionStorage->onRestoreProperties = [this](foundation::TIniPropStorageEx& store)
    {
        for (int col = 0; col < 3; ++col)
        {
            int32_t width = 0;
            const std::string key = Name() + "_lsvwFile_Columns.Item" + std::to_string(col) + "_Width";
            // A missing, unreadable or absurd width (0 or less, 10000 or more) leaves the column
            // as BuildControls set it.
            if (rtl::TryStrToInt(store.ReadString(key, {}), width) && width > 0 && width < 10000)
                StringGrid->SetColWidth(col, width);
        }
    };
    // The key has to be spelled exactly as in the restore hook above, or saved widths would not be
    // found again. For column 0 of a window named frmMultiRename it is
    // "frmMultiRename_lsvwFile_Columns.Item0_Width".
    m_sessionStorage->onSaveProperties = [this](foundation::TIniPropStorageEx& store)
    {
        for (int col = 0; col < 3; ++col)
            store.WriteString(Name() + "_lsvwFile_Columns.Item" + std::to_string(col) + "_Width",
                              std::to_string(StringGrid->ColWidth(col)));
    };
    // After the window is made at its monitor's density, whose units the stored sizes are in.
    HandleNeeded();
    m_sessionStorage->RestoreProperties();
    onShow = [this](Form&)
    {
        // The rows of the "..." buttons as high as their boxes at the window's density.
        for (const auto& [button, box] :
             {std::pair{btnAnyNameMask, cbName}, std::pair{btnAnyExtMask, cbExt}, std::pair{btnPresets, cbPresets}})
        {
            // The system gives a combo box its height: the closed box's window, not the control's.
            RECT closed{};
            ::GetWindowRect(box->Handle(), &closed);
            // When the box has no measurable height, closed stays empty and the row keeps the
            // height it got in BuildControls.
            if (Control* row = button->Parent(); row && closed.bottom > closed.top)
                row->SetHeight(closed.bottom - closed.top);
        }
    };
}

// Replaces both stored mask histories with what the boxes hold now, including the masks cm_Rename
// added through AddToHistory. It runs from onClose, while the controls still exist.
void TfrmMultiRename::SaveSession()
{
    if (config::THistories* histories = StoreHistories())
        for (const auto& [box, kind] : {std::pair{cbName, config::HistoryKind::RenameNameMask},
                                        std::pair{cbExt, config::HistoryKind::RenameExtMask}})
        {
            config::THistoryList& list = (*histories)[kind];
            list.clear();
            for (const std::string& text : box->Items())
                list.push_back({text, 0});
        }
    if (m_sessionStorage)
        m_sessionStorage->SaveProperties();
}

// Takes grid rows, counted from 1. The first pointer is kept aside because the first SetItem
// overwrites its slot. The position goes into ComputeNewName, so a swap can change the new names
// of both files; m_loadedNames keeps its order.
void TfrmMultiRename::SwapFiles(int rowA, int rowB)
{
    filesources::TFile* a = m_files->GetItem(rowA - 1);
    m_files->SetItem(rowA - 1, m_files->GetItem(rowB - 1));
    m_files->SetItem(rowB - 1, a);
    RefreshPreview();
}

// Handles Delete and Shift with Up or Down on the selected file. Setting key to 0 marks it as
// used, so the grid does not act on it as well.
void TfrmMultiRename::GridKeyDown(std::uint16_t& key, unsigned modifiers)
{
    const int row = StringGrid->Row();
    if (row < 1 || row > m_files->GetCount())
        return;
    if (key == VK_DELETE && modifiers == 0)
    {
        key = 0;
        // The file leaves m_files before its row leaves the grid, because RefreshPreview, which
        // scrolling also triggers, takes its last row from the number of files.
        m_files->Delete(row - 1);
        if (m_files->GetCount() == 0)
        {
            // Nothing left to rename: no question about the preset either.
            cbPresets->SetEnabled(true);
            // onClose ends in CloseAction::Free, so nothing of the window is touched after this
            // call.
            Close();
            return;
        }
        StringGrid->DeleteRow(row);
        RefreshPreview();
    }
    else if ((key == VK_UP || key == VK_DOWN) && modifiers == ShiftShift)
    {
        // Worked out before key is cleared, since it depends on it. At either end of the list the
        // key is used up without effect: Shift+Up on row 1 gives 0, which is refused.
        const int other = key == VK_UP ? row - 1 : row + 1;
        key = 0;
        if (other < 1 || other > m_files->GetCount())
            return;
        SwapFiles(row, other);
        // The selection follows the moved file, so repeated presses carry it further. onSelection
        // does not swap again here unless a mouse drag is under way.
        StringGrid->SetRow(other);
    }
}

// Creates the controls and connects them. BuildActions runs before the buttons that look up their
// actions, the item lists are filled before the refresh handlers are attached, and m_files must
// already be set because the grid takes its row count from it.
void TfrmMultiRename::BuildControls()
{
    SetName("frmMultiRename");
    SetCaption("Multi-Rename Tool");
    SetPosition(FormPosition::ScreenCenter);
    SetShowInTaskBar(true);
    SetBorderStyle(BorderStyle::Sizeable);
    SetClientSize(820, 540);
    SetKeyPreview(true);
    BuildActions();
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;

    // Below the grid, top to bottom: the option groups, the log, the buttons.
    Panel& bottom = AddRow(*this, Align::Bottom, 6);
    Panel& options = AddRow(bottom, Align::Top, 0);
    options.SetAutoSize(false);
    options.SetHeight(150);
    gbMaska = &AddGroup(options, "gbMaska", "Mask", 240);
    // A mask box with its "..." button at its right.
    const auto addMask = [this](const char* name, const char* buttonName, Button*& button)
    {
        // The button is aligned to the right and the box takes the rest of the row. The row does
        // not size itself, so its height is copied from the box at the end.
        Panel& row = AddRow(*gbMaska, Align::Top, 0);
        row.SetAutoSize(false);
        row.GetBorderSpacing().bottom = 4;
        button = &row.Add<Button>();
        button->SetName(buttonName);
        button->SetCaption("...");
        button->SetAlign(Align::Right);
        button->SetWidth(Scale96(26));
        button->GetBorderSpacing().left = 2;
        ComboBox& box = AddCombo(row, name, ComboStyle::DropDown);
        box.SetAlign(Align::Client);
        box.GetBorderSpacing().bottom = 0;
        row.SetHeight(box.Height());
        return &box;
    };
    AddLabel(*gbMaska, "lbName", "File &Name", Align::Top);
    cbName = addMask("cbName", "btnAnyNameMask", btnAnyNameMask);
    cbNameMaskStyle = &AddCombo(*gbMaska, "cbNameMaskStyle", ComboStyle::DropDownList);
    AddLabel(*gbMaska, "lbExt", "&Extension", Align::Top);
    cbExt = addMask("cbExt", "btnAnyExtMask", btnAnyExtMask);
    cmbExtensionStyle = &AddCombo(*gbMaska, "cmbExtensionStyle", ComboStyle::DropDownList);
    btnAnyNameMask->onClick = [this](Control&) { ExecuteCommand("cm_AnyNameMask"); };
    btnAnyExtMask->onClick = [this](Control&) { ExecuteCommand("cm_AnyExtMask"); };
    cbNameMaskStyle->SetItems(kCaseStyles);
    cmbExtensionStyle->SetItems(kCaseStyles);

    gbFindReplace = &AddGroup(options, "gbFindReplace", "Find && Replace", 270);
    AddLabel(*gbFindReplace, "lbFind", "&Find...", Align::Top);
    edFind = &AddEdit(*gbFindReplace, "edFind", "");
    AddLabel(*gbFindReplace, "lbReplace", "Re&place...", Align::Top);
    edReplace = &AddEdit(*gbFindReplace, "edReplace", "");
    Panel& switches = AddRow(*gbFindReplace, Align::Top, 2);
    cbRegExp = &AddCheck(switches, "cbRegExp", "Regular e&xpressions", Align::Left);
    cbUseSubs = &AddCheck(switches, "cbUseSubs", "&Use substitution", Align::Left);
    Panel& switches2 = AddRow(*gbFindReplace, Align::Top, 2);
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, the letter a would be read as part of the last escape.
    cbCaseSens = &AddCheck(switches2, "cbCaseSens",
                           "A\xE2\x89\xA0"
                           "a",
                           Align::Left);
    cbCaseSens->SetHint("Case sensitive");
    cbRepExt = &AddCheck(switches2, "cbRepExt", "E", Align::Left);
    cbRepExt->SetHint("Replace also in file extensions");
    cbOnlyFirst = &AddCheck(switches2, "cbOnlyFirst", "1x", Align::Left);
    cbOnlyFirst->SetHint("Replace only once per file");

    gbCounter = &AddGroup(options, "gbCounter", "Counter", 120);
    AddLabel(*gbCounter, "lbStNb", "S&tart Number", Align::Top);
    edPoc = &AddEdit(*gbCounter, "edPoc", "1");
    // Ten characters are enough for 2147483647, the largest value IsWholeNumber accepts.
    edPoc->SetMaxLength(10);
    AddLabel(*gbCounter, "lbInterval", "&Interval", Align::Top);
    edInterval = &AddEdit(*gbCounter, "edInterval", "1");
    edInterval->SetMaxLength(10);
    AddLabel(*gbCounter, "lbWidth", "&Width", Align::Top);
    cmbxWidth = &AddCombo(*gbCounter, "cmbxWidth", ComboStyle::DropDownList);
    cmbxWidth->SetItems({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"});

    gbPresets = &AddGroup(options, "gbPresets", "Presets", 150);
    Panel& presetRow = AddRow(*gbPresets, Align::Top, 0);
    presetRow.SetAutoSize(false);
    btnPresets = &presetRow.Add<Button>();
    btnPresets->SetName("btnPresets");
    btnPresets->SetCaption("...");
    btnPresets->SetHint("Show Preset Menu");
    btnPresets->SetAlign(Align::Right);
    btnPresets->SetWidth(Scale96(26));
    btnPresets->GetBorderSpacing().left = 2;
    btnPresets->onClick = [this](Control&) { ExecuteCommand("cm_ShowPresetsMenu"); };
    cbPresets = &AddCombo(presetRow, "cbPresets", ComboStyle::DropDownList);
    cbPresets->SetAlign(Align::Client);
    cbPresets->GetBorderSpacing().bottom = 0;
    presetRow.SetHeight(cbPresets->Height());
    pmPresets = &Make<PopupMenu>();
    pmPresets->SetName("pmPresets");
    pmDynamicMasks = &Make<PopupMenu>();
    pmDynamicMasks->SetName("pmDynamicMasks");
    pmFloatingMainMaskMenu = &Make<PopupMenu>();
    pmFloatingMainMaskMenu->SetName("pmFloatingMainMaskMenu");
    pmPathToBeRelativeToHelper = &Make<PopupMenu>();
    pmPathToBeRelativeToHelper->SetName("pmPathToBeRelativeToHelper");
    pmEditDirect = &Make<PopupMenu>();
    pmEditDirect->SetName("pmEditDirect");
    // The dialog, the wait for the editor and the opening of menus are held in replaceable
    // functions, and the commands go through them. False here means the user cancelled, and the
    // names then stay as they are.
    askNamesFile = [this](std::string& fileName)
    {
        OpenDialog dialog;
        dialog.filter = "*|*";
        if (!dialog.Execute(this))
            return false;
        fileName = dialog.fileName;
        return true;
    };
    waitForEditor = [this](const std::string& fileName) { return ShowMultiRenameWaitForm(fileName, this); };
    // Menus open 5 pixels in from the lower right corner of the control they belong to, in screen
    // coordinates; the editor menu takes the pointer's position instead.
    popupMenu = [this](PopupMenu& menu, Control& at)
    {
        // The editor menu comes where cm_InvokeEditor put the pointer.
        POINT corner{at.Width() - 5, at.Height() - 5};
        ::ClientToScreen(at.Handle(), &corner);
        if (&menu == pmEditDirect)
            ::GetCursorPos(&corner);
        menu.Popup({corner.x, corner.y}, &at);
    };
    cbPresets->onChange = [this](ComboBox&)
    {
        // Entry 0 and an empty selection (-1) both lead to kLastOnePresetName; from 1 on, the text
        // shown is the preset's name.
        const int item = cbPresets->ItemIndex();
        cm_LoadPreset({"name=" + (item > 0 ? cbPresets->Text() : std::string(kLastOnePresetName))});
    };

    Panel& log = AddRow(bottom, Align::Top, 6);
    cbLog = &AddCheck(log, "cbLog", "&Log result", Align::Left);
    cbLogAppend = &AddCheck(log, "cbLogAppend", "Append", Align::Left);
    fneRenameLogFileFilename = &log.Add<Edit>();
    fneRenameLogFileFilename->SetName("fneRenameLogFileFilename");
    fneRenameLogFileFilename->SetAlign(Align::Left);
    fneRenameLogFileFilename->SetWidth(480);
    btnRelativeRenameLogFile = &log.Add<Button>();
    btnRelativeRenameLogFile->SetName("btnRelativeRenameLogFile");
    btnRelativeRenameLogFile->SetCaption(">>");
    btnRelativeRenameLogFile->SetHint("Invoke Relative Path Menu");
    btnRelativeRenameLogFile->SetAlign(Align::Left);
    btnRelativeRenameLogFile->SetWidth(Scale96(30));
    btnRelativeRenameLogFile->GetBorderSpacing().left = 2;
    btnRelativeRenameLogFile->onClick = [this](Control&)
    {
        // The action is looked up at the click and run only while enabled, a state that
        // UpdateLogControls sets along with the other log controls.
        if (Action* action = actList->Find("actInvokeRelativePath"); action && action->Enabled())
            action->Execute(btnRelativeRenameLogFile);
    };
    btnViewRenameLogFile = &log.Add<Button>();
    btnViewRenameLogFile->SetName("btnViewRenameLogFile");
    btnViewRenameLogFile->SetAction(ActionOf("cm_ViewRenameLogFile"));
    btnViewRenameLogFile->SetAutoSize(true);
    btnViewRenameLogFile->SetAlign(Align::Left);
    btnViewRenameLogFile->GetBorderSpacing().left = 2;

    Panel& buttons = AddRow(bottom, Align::Top, 6);
    // The box of a top-aligned row's spacing is not part of the auto-sized height.
    buttons.GetBorderSpacing().bottom = 12;
    btnClose = &AddButton(buttons, "btnClose", "&Close");
    btnRename = &AddButton(buttons, "btnRename", "&Rename");
    btnRename->SetDefault(true);
    btnEditor = &AddButton(buttons, "btnEditor", "Edit&or");
    btnRestore = &AddButton(buttons, "btnRestore", "Reset &All");
    btnConfig = &AddButton(buttons, "btnConfig", "Confi&guration");
    btnConfig->SetAlign(Align::Left);
    btnConfig->GetBorderSpacing().left = 0;
    for (const auto& [button, command] :
         {std::pair{btnClose, "cm_Close"}, std::pair{btnRename, "cm_Rename"}, std::pair{btnEditor, "cm_InvokeEditor"},
          std::pair{btnRestore, "cm_ResetAll"}, std::pair{btnConfig, "cm_Config"}})
        button->SetAction(ActionOf(command));

    StringGrid = &Add<framework::StringGrid>();
    StringGrid->SetName("StringGrid");
    StringGrid->SetAlign(Align::Client);
    StringGrid->SetColCount(3);
    StringGrid->SetFixedCols(0);
    // One row more than there are files, for the header: 3 files make 4 rows.
    StringGrid->SetRowCount(m_files->GetCount() + 1);
    StringGrid->SetFixedRows(1);
    StringGrid->SetOption(GridRowSelect, true);
    StringGrid->SetOption(GridColSizing, true);
    StringGrid->SetRowTexts(0, {rsMulRenOldFileName.Str(), rsMulRenNewFileName.Str(), rsMulRenFilePath.Str()});
    StringGrid->SetColWidth(0, 200);
    StringGrid->SetColWidth(1, 200);
    StringGrid->SetColWidth(2, 380);

    // The auto parameter lets one lambda serve combo boxes, check boxes and edits alike.
    const auto refresh = [this](auto&)
    {
        Edited();
        RefreshPreview();
    };
    for (ComboBox* box : {cbName, cbExt, cbNameMaskStyle, cmbExtensionStyle, cmbxWidth})
        box->onChange = refresh;
    for (CheckBox* box : {cbCaseSens, cbRepExt, cbUseSubs, cbOnlyFirst})
        box->onChange = refresh;
    edFind->onChange = refresh;
    edReplace->onChange = refresh;
    cbRegExp->onChange = [this](CheckBox&)
    {
        Edited();
        // Substitution depends on regular expressions: switching them off also clears and disables
        // its box, the same state cm_ResetAll leaves.
        cbUseSubs->SetEnabled(cbRegExp->Checked());
        if (!cbRegExp->Checked())
            cbUseSubs->SetChecked(false);
        RefreshPreview();
    };
    for (Edit* edit : {edPoc, edInterval})
        edit->onChange = [this](Edit& changed)
        {
            Edited();
            if (!IsWholeNumber(changed.Text()))
            {
                // Anything that is no whole number, an emptied box included, turns into 1,
                // selected so that the next key typed replaces it. If setting the text brings this
                // handler up again, "1" passes the test and the matter ends there.
                changed.SetText("1");
                changed.SelectAll();
            }
            RefreshPreview();
        };
    cbLog->onChange = [this](CheckBox&)
    {
        Edited();
        UpdateLogControls();
    };
    fneRenameLogFileFilename->onChange = [this](Edit&) { Edited(); };
    // The form sees keys before its controls do because of SetKeyPreview, so this acts only while
    // the grid has the focus; Delete in a mask box must keep deleting text.
    onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift)
    {
        if (ActiveControl() == StringGrid)
            GridKeyDown(key, shift & kKeyModifiers);
    };
    // A drag with the left button carries its row's file along as the selection moves.
    StringGrid->onMouseDown = [this](Control&, const MouseEvent& event)
    {
        const GridCell cell = StringGrid->MouseToCell(event.point);
        // A press on the header, below the last file or with another button starts no drag, and
        // m_dragRow becomes -1, which onSelection refuses.
        m_dragging = event.button == MouseButton::Left && cell.row >= 1 && cell.row <= m_files->GetCount();
        m_dragRow = m_dragging ? cell.row : -1;
    };
    StringGrid->onMouseUp = [this](Control&, const MouseEvent& event)
    {
        if (event.button == MouseButton::Left)
            m_dragging = false;
    };
    StringGrid->onSelection = [this](DrawGrid&, int, int row)
    {
        if (!m_dragging || row == m_dragRow || row < 1 || row > m_files->GetCount() || m_dragRow < 1)
            return;
        // The file changes places with whatever row the selection reaches. Dragging from row 2 by
        // way of 3 to 4 swaps 2 with 3 and then 3 with 4; a jump straight to 4 swaps 2 with 4 and
        // leaves row 3 alone. m_dragRow has to follow, or the next step would start from the wrong
        // file.
        SwapFiles(m_dragRow, row);
        m_dragRow = row;
    };
    // RefreshPreview fills only the rows in sight, so rows that scrolling or a resize brings into
    // view need it called again.
    StringGrid->onTopLeftChanged = [this](DrawGrid&) { RefreshPreview(); };
    StringGrid->onResize = [this](Control&) { RefreshPreview(); };
    // Runs before onClose and can keep the window open, in which case neither the preset nor the
    // session is stored.
    onCloseQuery = [this](Form&, bool& canClose) { canClose = CanLeaveModifiedPreset(); };
    onClose = [this](Form&, CloseAction& action)
    {
        // The next window can start from these settings.
        StorePreset(std::string(kLastOnePresetName));
        SaveSession();
        action = CloseAction::Free;
    };
    SetActiveControl(cbName);
}

// Takes one snapshot of the settings, so that all names of a preview or a run come from the same
// values. Start number and interval stay text here.
TNewNameInputs TfrmMultiRename::Inputs() const
{
    TNewNameInputs inputs;
    inputs.nameMask = cbName->Text();
    inputs.extensionMask = cbExt->Text();
    inputs.startNumber = edPoc->Text();
    inputs.interval = edInterval->Text();
    // The index counts from 0 and the width from 1: entry "01" has index 0 and gives 1, "10" has
    // index 9 and gives 10. Without a selection the index is -1, and max turns that into width 1.
    inputs.width = std::max(0, cmbxWidth->ItemIndex()) + 1;
    inputs.findText = edFind->Text();
    inputs.replaceText = edReplace->Text();
    inputs.regExp = cbRegExp->Checked();
    inputs.caseSensitive = cbCaseSens->Checked();
    inputs.replaceInExtension = cbRepExt->Checked();
    inputs.useSubstitution = cbUseSubs->Checked();
    inputs.onlyFirst = cbOnlyFirst->Checked();
    inputs.nameStyle = std::max(0, cbNameMaskStyle->ItemIndex());
    inputs.extensionStyle = std::max(0, cmbExtensionStyle->ItemIndex());
    inputs.loadedNames = m_loadedNames;
    return inputs;
}

void TfrmMultiRename::RefreshPreview()
{
    // Only the rows in sight: a long list costs nothing until it is scrolled.
    const TNewNameInputs inputs = Inputs();
    bool failed = false;
    // Row 0 is the header, so the range starts at 1 at the earliest. If the grid reports a last
    // visible row of 0 with 5 files, last still becomes 1 and one name is computed, which is
    // enough to notice a failing expression. With no files last is 0 and the loop does not run.
    const int first = std::max(1, StringGrid->TopRow());
    const int last = std::min(m_files->GetCount(), std::max(first, StringGrid->LastVisibleRow()));
    for (int row = first; row <= last; ++row)
    {
        filesources::TFile& file = *m_files->GetItem(row - 1);
        const TNewName name = ComputeNewName(inputs, file, row - 1, m_context);
        // The name is computed before this test, so a failure in one row does not keep the later
        // rows from being filled.
        failed = failed || name.regExprFailed;
        StringGrid->SetRowTexts(row, {file.GetName(), name.name, file.GetPath()});
    }
    // A regular expression that fails in a row in sight blocks the rename until an edit makes the
    // preview succeed.
    ActionOf("cm_Rename")->SetEnabled(!failed);
}

// Puts the controls back to their defaults: masks that keep name and extension, counter 1 by 1, no
// logging. Dropping the loaded names and enabling the mask and counter groups undoes what
// SetLoadedNames did.
void TfrmMultiRename::cm_ResetAll(bool refreshCommands)
{
    cbName->SetText("[N]");
    cbExt->SetText("[E]");
    cbNameMaskStyle->SetItemIndex(0);
    cmbExtensionStyle->SetItemIndex(0);
    edFind->SetText("");
    edReplace->SetText("");
    cbRegExp->SetChecked(false);
    cbUseSubs->SetChecked(false);
    cbUseSubs->SetEnabled(false);
    cbCaseSens->SetChecked(false);
    cbRepExt->SetChecked(true);
    cbOnlyFirst->SetChecked(false);
    edPoc->SetText("1");
    edInterval->SetText("1");
    cmbxWidth->SetItemIndex(0);
    cbLog->SetChecked(false);
    cbLogAppend->SetChecked(false);
    // The log goes beside the first file by default. The name is joined directly to GetPath(),
    // which therefore has to bring its own closing separator.
    fneRenameLogFileFilename->SetText(m_files->GetCount() > 0 ? m_files->GetItem(0)->GetPath() + "default.log"
                                                              : std::string("default.log"));
    m_loadedNames.clear();
    for (GroupBox* group : {gbMaska, gbCounter})
        group->SetEnabled(true);
    cbPresets->SetItemIndex(0);
    UpdateLogControls();
    RefreshPreview();
    if (refreshCommands)
        UpdatePresetCommands();
}

// Works in two modes. With the setting at 1 the log controls are filled from the settings and
// locked; otherwise the file name, append box, path menu and view command are enabled just when
// cbLog is checked.
void TfrmMultiRename::UpdateLogControls()
{
    if (const config::TMainSettings* settings = StoreSettings();
        settings != nullptr && settings->fileOperationsMultiRenameMulRenSaveRenamingLog == 1)
    {
        // One log file for all: by the settings, each day in a folder of its own when asked.
        const bool filling = m_filling;
        m_filling = true;
        cbLog->SetChecked(true);
        cbLogAppend->SetChecked(true);
        std::string name = settings->fileOperationsMultiRenameMulRenLogFilename;
        // The date goes in as a folder between path and name: C:\logs\ren.log becomes C:\logs\,
        // then the date variable, then \ren.log. ExpandLogFileName replaces the variable only
        // afterwards.
        if (settings->fileOperationsMultiRenameMultRenDailyIndividualDirLog)
            name = foundation::ExtractDirPart(name) + foundation::kTodaysDateVariable + "\\" +
                   foundation::ExtractNamePart(name);
        fneRenameLogFileFilename->SetText(ExpandLogFileName(name));
        m_filling = filling;
        cbLog->SetEnabled(false);
        cbLogAppend->SetEnabled(false);
        fneRenameLogFileFilename->SetEnabled(false);
        actList->Find("actInvokeRelativePath")->SetEnabled(false);
        btnRelativeRenameLogFile->SetEnabled(false);
        // The log can be viewed even though its controls are locked.
        ActionOf("cm_ViewRenameLogFile")->SetEnabled(true);
        return;
    }
    cbLog->SetEnabled(true);
    fneRenameLogFileFilename->SetEnabled(cbLog->Checked());
    cbLogAppend->SetEnabled(cbLog->Checked());
    actList->Find("actInvokeRelativePath")->SetEnabled(cbLog->Checked());
    btnRelativeRenameLogFile->SetEnabled(cbLog->Checked());
    ActionOf("cm_ViewRenameLogFile")->SetEnabled(cbLog->Checked());
}

// Takes over a list of new names, one per file in list order. On success the mask and counter
// groups are disabled; on a mismatch the earlier names and controls stay as they were.
bool TfrmMultiRename::SetLoadedNames(std::vector<std::string> names)
{
    // Names and files are matched by position alone, so 5 lines for 6 files are refused rather
    // than applied in part. Empty lines count, including a second line break at the end of the
    // text.
    if (static_cast<int>(names.size()) != m_files->GetCount())
    {
        controls::MsgError(rtl::Format(rsMulRenWrongLinesNumber.Text(), {static_cast<int64_t>(names.size()),
                                                                         static_cast<int64_t>(m_files->GetCount())}));
        return false;
    }
    m_loadedNames = std::move(names);
    for (GroupBox* group : {gbMaska, gbCounter})
        group->SetEnabled(false);
    RefreshPreview();
    return true;
}

void TfrmMultiRename::cm_LoadNamesFromClipboard()
{
    SetLoadedNames(SplitLines(framework::ClipboardText()));
}

namespace
{

const rtl::ResourceString rsMsgFileNotFound{"ulng.rsmsgfilenotfound", "File \"%s\" not found."};

// One name a line; false when the file cannot be read, which the error box has said.
bool ReadNameLines(const std::string& fileName, std::vector<std::string>& names)
{
    try
    {
        // The editor may still have the file open when cm_EditNames reads it back, hence the
        // sharing mode that denies nothing.
        names = SplitLines(foundation::ReadWholeFile(fileName, foundation::FileSharing::DenyNone));
        return true;
    }
    catch (const std::exception& error)
    {
        controls::MsgError(error.what());
        return false;
    }
}

} // namespace

void TfrmMultiRename::cm_LoadNamesFromFile()
{
    std::string fileName;
    std::vector<std::string> names;
    // Each step runs only if the one before it succeeded, so a cancelled dialog or an unreadable
    // file leaves the names in use untouched.
    if (askNamesFile && askNamesFile(fileName) && ReadNameLines(fileName, names))
        SetLoadedNames(std::move(names));
}

// Lets the user edit names as text, one per line, and takes the result back as loaded names. The
// lines start as the computed new names when newNames is set, else as the names loaded earlier,
// else as the present file names.
void TfrmMultiRename::cm_EditNames(bool newNames)
{
    std::vector<std::string> names;
    if (newNames)
    {
        const TNewNameInputs inputs = Inputs();
        // Covers the whole list, not just the rows in sight, because the edited text must have a
        // line for every file.
        for (int i = 0; i < m_files->GetCount(); ++i)
            names.push_back(ComputeNewName(inputs, *m_files->GetItem(i), i, m_context).name);
    }
    else if (!m_loadedNames.empty())
        names = m_loadedNames;
    else
        for (int i = 0; i < m_files->GetCount(); ++i)
            names.push_back(m_files->GetItem(i)->GetName());
    std::string text;
    for (const std::string& name : names)
        text += name + "\r\n";
    // A random number below 100000000 makes it unlikely that a second window writes to the same
    // file.
    const std::string fileName =
        foundation::GetProgramTempDir() + std::to_string(std::random_device{}() % 100000000u) + ".txt";
    try
    {
        foundation::WriteFileFlushed(fileName, text);
    }
    catch (const std::exception& error)
    {
        controls::MsgError(error.what());
        return;
    }
    std::vector<std::string> edited;
    // waitForEditor returns once the editing is over or given up; a false result keeps the present
    // names. The line count is checked in SetLoadedNames, so adding or removing a line gets the
    // edit refused.
    if (waitForEditor && waitForEditor(fileName) && ReadNameLines(fileName, edited))
        SetLoadedNames(std::move(edited));
    // Reached whether the names were taken or not, and only after they have been read.
    foundation::DeleteFile(fileName);
}

void TfrmMultiRename::cm_ViewRenameLogFile()
{
    // The date in the name is expanded at each call, so a name holding the date variable leads to
    // today's log, not to that of an earlier day.
    const std::string name = LogFileName();
    if (!foundation::FileExists(name))
    {
        controls::MsgError(rtl::Format(rsMsgFileNotFound.Text(), {name}));
        return;
    }
    // Where no viewer function has been set, the command does nothing.
    if (const auto& view = filesources::CommandServices().showViewerByGlob)
        view(name);
}

void TfrmMultiRename::cm_InvokeEditor()
{
    // The menu opens at the pointer, which is brought onto the button first.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT button{};
    ::GetWindowRect(btnEditor->Handle(), &button);
    // A pointer already on the button stays where it is. Otherwise it goes 10 pixels in from the
    // right edge at mid-height: a button from 500 to 600 across and 300 to 330 down gives (590,
    // 315).
    if (!::PtInRect(&button, cursor))
        ::SetCursorPos(button.right - 10, (button.top + button.bottom) / 2);
    popupMenu(*pmEditDirect, *btnEditor);
}

// Puts text at the caret of the name mask (target 0) or the extension mask (any other value),
// replacing a selection. In "[N]" with the caret at the end, inserting "[C]" gives "[N][C]" and
// caret 6; with all of "[N]" selected it gives "[C]" and caret 3.
void TfrmMultiRename::InsertMaskText(const std::string& text, int target)
{
    ComboBox& box = target == 0 ? *cbName : *cbExt;
    const std::string before = box.Text();
    // The combo box counts positions in UTF-16 units, so the cutting is done on the wide text; the
    // same numbers applied to UTF-8 bytes would split characters beyond ASCII.
    const std::wstring wide = framework::Widen(before);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(box.Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Keeps 0 <= start <= end <= length, which the two substr calls below rely on; substr throws
    // when its start lies past the end.
    start = std::min<DWORD>(start, static_cast<DWORD>(wide.size()));
    end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(wide.size()));
    const std::wstring inserted = framework::Widen(text);
    const std::wstring after = wide.substr(0, start) + inserted + wide.substr(end);
    box.SetText(framework::Narrow(after));
    const DWORD caret = start + static_cast<DWORD>(inserted.size());
    ::SendMessageW(box.Handle(), CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
    // Inserting "[N]" over a selected "[N]" changes nothing, and the preview is then left alone.
    if (box.Text() != before)
        RefreshPreview();
    if (box.CanFocus())
        box.SetFocus();
}

void TfrmMultiRename::cm_ClearNameMask()
{
    cbName->SetText("");
    RefreshPreview();
    if (cbName->CanFocus())
        cbName->SetFocus();
}

void TfrmMultiRename::cm_ClearExtMask()
{
    cbExt->SetText("");
    RefreshPreview();
    if (cbExt->CanFocus())
        cbExt->SetFocus();
}

void TfrmMultiRename::cm_Close()
{
    Close();
}

// The one place that settles the log's full path, so creating the folder, writing and viewing
// agree. An empty box falls back to default.log beside the first file.
std::string TfrmMultiRename::LogFileName() const
{
    std::string name = fneRenameLogFileFilename->Text();
    if (name.empty() && m_files->GetCount() > 0)
        name = m_files->GetItem(0)->GetPath() + "default.log";
    return ExpandLogFileName(name);
}

void TfrmMultiRename::WriteLog(const std::vector<std::string>& lines)
{
    const std::string name = LogFileName();
    const bool append = cbLogAppend->Checked();
    // Opened by a wide path so that names beyond ASCII work, and in binary mode because text mode
    // would turn each "\r\n" into "\r\r\n". Without append an existing log is emptied.
    std::ofstream out(std::filesystem::path(framework::Widen(name)),
                      append ? std::ios::binary | std::ios::app : std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\r\n";
    // A stream that could not be opened fails every write as well, so one test after the loop
    // covers both cases.
    if (!out)
        controls::MsgError(rtl::Format("Cannot write the log file \"%s\".", {name}));
}

// Works in stages: compute every name, plan, rename, then update list, histories and log. Keeping
// them apart means that a run stopped while names are computed has not yet renamed anything.
void TfrmMultiRename::cm_Rename()
{
    const bool logging = cbLog->Checked();
    std::vector<std::string> logLines;
    if (logging)
    {
        // The folder is made before any file is renamed, since opening the log in WriteLog creates
        // the file but not its folders.
        foundation::ForceDirectories(foundation::ExtractDirPart(LogFileName()));
        // The heading sets runs apart in a log that grows; a log written afresh holds a single run
        // and goes without.
        if (cbLogAppend->Checked())
            logLines.push_back(";" + NowText() + " - " + "Multi-Rename Tool");
    }
    const TNewNameInputs inputs = Inputs();
    m_context.variables.BeginRun();
    std::vector<TRenameItem> items;
    bool stopped = false;
    for (int i = 0; i < m_files->GetCount(); ++i)
    {
        filesources::TFile& file = *m_files->GetItem(i);
        const TNewName name = ComputeNewName(inputs, file, i, m_context);
        // Computing a name can ask the user for a value through inputQuery. A cleared flag
        // afterwards means the run was called off, so the items gathered so far are dropped.
        if (!m_context.variables.renaming)
        {
            stopped = true;
            break;
        }
        // Invalid names are added too, marked as such: the index of an item must stay equal to the
        // index in m_files, as both the error message and the final names depend on it.
        items.push_back({file.GetPath(), file.GetName(), name.name, name.valid && !name.regExprFailed});
    }
    // The run state ends here, before the preview at the bottom computes names again.
    m_context.variables.renaming = false;
    if (!stopped)
    {
        std::random_device seed;
        std::mt19937 random(seed());
        // The order of the three functions is that of the struct's fields: does a path exist, may
        // a duplicate be renamed automatically, and a random number below 2147483647. The last one
        // refers to the local generator, so services must not outlive this block.
        const TRenamePlanServices services{
            [this](const std::string& path) { return renameFileSystem->Exists(path); },
            [](const std::string& full)
            {
                return controls::MsgBox(std::string(rsMulRenWarningDuplicate.Text()) + "\r\n" + full + "\r\n\r\n" +
                                            std::string(rsMulRenAutoRename.Text()),
                                        {filesources::msmbYes, filesources::msmbAbort}, filesources::msmbAbort,
                                        filesources::msmbAbort) == filesources::msmbYes;
            },
            [&random] { return static_cast<uint32_t>(random() % 2147483647u); }};
        const TRenamePlan plan = PlanRename(items, services);
        // problemItem counts from 0 and the message from 1, which makes the number shown the
        // file's row in the grid.
        if (plan.result == TRenamePlanResult::InvalidName)
            controls::MsgError(rtl::Format(rsMulRenInvalidName.Text(),
                                           {static_cast<int64_t>(plan.problemItem + 1), plan.problemName}));
        else if (plan.result == TRenamePlanResult::NoTemporaryName)
            controls::MsgError(rtl::Format(rsMulRenNoTempName.Text(), {items[plan.problemItem].folder}));
        // The results reach the list only now, on this thread, after the whole run.
        const TRenameRunResult run = RunRenamePlan(items, plan, *renameFileSystem);
        for (const TRenameLogEntry& entry : run.log)
            logLines.push_back(std::string(RenameResultText(entry.result)) + foundation::ExtractNamePart(entry.from) +
                               " -> " + foundation::ExtractNamePart(entry.to));
        // finalNames follows the order of items and so that of m_files. The list takes the names
        // the run ended with, which can differ from those computed when a file failed or was
        // skipped.
        for (size_t i = 0; i < run.finalNames.size(); ++i)
            m_files->GetItem(static_cast<int>(i))->SetName(run.finalNames[i]);
        // Masks enter the history only after a plan that was ready to run, so a mask that gave
        // invalid names is not offered again.
        if (plan.result == TRenamePlanResult::Ready)
        {
            cbName->AddToHistory(cbName->Text());
            cbExt->AddToHistory(cbExt->Text());
        }
        if (m_fileSource && !items.empty())
            m_fileSource->ReloadPath(items.front().folder);
    }
    // Reached after a stopped run as well; the log then gets the heading at most.
    if (logging)
    {
        WriteLog(logLines);
        m_lastLog = logLines;
    }
    // Shows the names as they are now, with new ones computed from them by the same settings.
    RefreshPreview();
}

// Takes the list away from the caller, whose pointer is null on return. The window belongs to the
// application and is shown without waiting, so the call returns while it is still open; it frees
// itself on closing through CloseAction::Free.
bool ShowMultiRenameForm(const filesources::IFileSourceRef& fileSource, std::unique_ptr<filesources::TFiles>& files,
                         const std::string& presetName)
{
    TfrmMultiRename& form = Application::Instance().Make<TfrmMultiRename>(fileSource, std::move(files), presetName);
    files.reset();
    form.Show();
    return true;
}

} // namespace multirename
