#include "tools/multirename/MultiRename.h"

#include "config/ConfigKeys.h"
#include "controls/ShowMsg.h"
#include "filesources/CommandServices.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SafeSave.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Wide.h"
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

const std::vector<std::string> kCaseStyles{"No change", "UPPERCASE", "lowercase", "First char uppercase",
                                           "First Char Of Every Word Uppercase"};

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
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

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
    for (size_t at = name.find(variable); at != std::string::npos; at = name.find(variable, at + date.size()))
        name.replace(at, variable.size(), date);
    return foundation::ExpandFullPath(name);
}

} // namespace

bool TLocalRenameFileSystem::Exists(const std::string& path)
{
    return filesources::FileSystemCalls().FileGetAttr(path, false) != 0xFFFFFFFFu;
}

TMoveOutcome TLocalRenameFileSystem::Move(const std::string& from, const std::string& to, bool mayAskToReplace)
{
    const filesources::TFileSystemCalls& calls = filesources::FileSystemCalls();
    // The plain rename never replaces; only when it fails is the target looked at (a look-up of a
    // missing name is what costs in a big folder).
    if (calls.RenameFile(from, to))
        return TMoveOutcome::Done;
    if (!mayAskToReplace || rtl::Utf8LowerCase(from) == rtl::Utf8LowerCase(to) || !Exists(to))
        return TMoveOutcome::Failed;
    TMoveOutcome answer = TMoveOutcome::Done;
    if (!m_replaceAll)
    {
        if (askReplace)
            answer = askReplace(to);
        else
        {
            const filesources::TMyMsgButton button = controls::MsgBox(
                rtl::Format(rsMulRenFileExists.Text(), {to}),
                {filesources::msmbYes, filesources::msmbAll, filesources::msmbNo, filesources::msmbAbort},
                filesources::msmbNo, filesources::msmbAbort);
            m_replaceAll = button == filesources::msmbAll;
            answer = button == filesources::msmbYes || button == filesources::msmbAll ? TMoveOutcome::Done
                     : button == filesources::msmbAbort                               ? TMoveOutcome::Abort
                                                                                      : TMoveOutcome::Skipped;
        }
    }
    if (answer != TMoveOutcome::Done)
        return answer;
    return calls.RenameFileReplacing(from, to) ? TMoveOutcome::Done : TMoveOutcome::Failed;
}

TfrmMultiRename::TfrmMultiRename(filesources::IFileSourceRef fileSource, std::unique_ptr<filesources::TFiles> files,
                                 std::string presetName)
    : renameFileSystem(std::make_unique<TLocalRenameFileSystem>())
    , m_fileSource(std::move(fileSource))
    , m_files(std::move(files))
    , m_presetName(std::move(presetName))
    , m_regExpr(CreateMultiRenameRegExpr())
{
    if (!m_files)
        m_files = std::make_unique<filesources::TFiles>();
    m_context.services.regExpr = m_regExpr.get();
    m_context.services.formatFileFunction = FileFunctionFormatter(m_fileSource);
    m_context.services.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value)
    { return controls::ShowInputQuery(caption, prompt, value); };
    BuildControls();
    cm_ResetAll();
    if (HasMultiRenameStore())
        m_presets = LoadPresets(*StoreConfig());
    else
        m_presets = LoadPresets(foundation::TXmlConfig());
    m_presetsBaseline = m_presets;
    if (!m_presetName.empty() && m_presets.IndexOfName(m_presetName) > 0)
        FillPresetsList(m_presetName);
    else
        FillPresetsList(LaunchPreset(m_presets));
}

TfrmMultiRename::~TfrmMultiRename() = default;

void TfrmMultiRename::BuildControls()
{
    SetName("frmMultiRename");
    SetCaption("Multi-Rename Tool");
    SetPosition(FormPosition::ScreenCenter);
    SetShowInTaskBar(true);
    SetBorderStyle(BorderStyle::Sizeable);
    SetClientSize(820, 540);
    SetKeyPreview(true);
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;

    // Below the grid, top to bottom: the option groups, the log, the buttons.
    Panel& bottom = AddRow(*this, Align::Bottom, 6);
    Panel& options = AddRow(bottom, Align::Top, 0);
    options.SetAutoSize(false);
    options.SetHeight(150);
    gbMaska = &AddGroup(options, "gbMaska", "Mask", 240);
    AddLabel(*gbMaska, "lbName", "File &Name", Align::Top);
    cbName = &AddCombo(*gbMaska, "cbName", ComboStyle::DropDown);
    cbNameMaskStyle = &AddCombo(*gbMaska, "cbNameMaskStyle", ComboStyle::DropDownList);
    AddLabel(*gbMaska, "lbExt", "&Extension", Align::Top);
    cbExt = &AddCombo(*gbMaska, "cbExt", ComboStyle::DropDown);
    cmbExtensionStyle = &AddCombo(*gbMaska, "cmbExtensionStyle", ComboStyle::DropDownList);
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
    edPoc->SetMaxLength(10);
    AddLabel(*gbCounter, "lbInterval", "&Interval", Align::Top);
    edInterval = &AddEdit(*gbCounter, "edInterval", "1");
    edInterval->SetMaxLength(10);
    AddLabel(*gbCounter, "lbWidth", "&Width", Align::Top);
    cmbxWidth = &AddCombo(*gbCounter, "cmbxWidth", ComboStyle::DropDownList);
    cmbxWidth->SetItems({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"});

    gbPresets = &AddGroup(options, "gbPresets", "Presets", 150);
    cbPresets = &AddCombo(*gbPresets, "cbPresets", ComboStyle::DropDownList);
    pmPresets = &Make<PopupMenu>();
    pmDynamicMasks = &Make<PopupMenu>();
    for (const char* command :
         {"cm_DropDownPresetList", "-", "cm_LoadLastPreset", "cm_LoadPreset1", "cm_LoadPreset2", "cm_LoadPreset3",
          "cm_LoadPreset4", "cm_LoadPreset5", "cm_LoadPreset6", "cm_LoadPreset7", "cm_LoadPreset8", "cm_LoadPreset9",
          "-", "cm_SavePreset", "cm_SavePresetAs", "cm_RenamePreset", "cm_DeletePreset", "cm_SortPresets"})
    {
        if (std::string_view(command) == "-")
        {
            pmPresets->Items().AddSeparator();
            continue;
        }
        MenuItem& item = pmPresets->Add(std::string(command).substr(3),
                                        [this, name = std::string(command)](MenuItem&) { ExecuteCommand(name); });
        item.SetHint(command);
    }
    pmEditDirect = &Make<PopupMenu>();
    for (const auto& [caption, command] :
         {std::pair{"Load Names from File...", "cm_LoadNamesFromFile"}, std::pair{"Edit Names...", "cm_EditNames"},
          std::pair{"Edit Current New Names...", "cm_EditNewNames"}})
        pmEditDirect->Add(caption, [this, name = std::string(command)](MenuItem&) { ExecuteCommand(name); })
            .SetHint(command);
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
    popupMenu = [](PopupMenu& menu, Control& at)
    {
        POINT corner{at.Width() - 5, at.Height() - 5};
        ::ClientToScreen(at.Handle(), &corner);
        menu.Popup({corner.x, corner.y}, &at);
    };
    cbPresets->onChange = [this](ComboBox&)
    {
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

    Panel& buttons = AddRow(bottom, Align::Top, 6);
    // The box of a top-aligned row's spacing is not part of the auto-sized height.
    buttons.GetBorderSpacing().bottom = 12;
    btnClose = &AddButton(buttons, "btnClose", "&Close");
    btnRename = &AddButton(buttons, "btnRename", "&Rename");
    btnRename->SetDefault(true);
    btnRestore = &AddButton(buttons, "btnRestore", "Reset &All");

    StringGrid = &Add<framework::StringGrid>();
    StringGrid->SetName("StringGrid");
    StringGrid->SetAlign(Align::Client);
    StringGrid->SetColCount(3);
    StringGrid->SetFixedCols(0);
    StringGrid->SetRowCount(m_files->GetCount() + 1);
    StringGrid->SetFixedRows(1);
    StringGrid->SetOption(GridRowSelect, true);
    StringGrid->SetOption(GridColSizing, true);
    StringGrid->SetRowTexts(0, {"Old File Name", "New File Name", "File Path"});
    StringGrid->SetColWidth(0, 200);
    StringGrid->SetColWidth(1, 200);
    StringGrid->SetColWidth(2, 380);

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
    btnRename->onClick = [this](Control&) { cm_Rename(); };
    btnClose->onClick = [this](Control&) { cm_Close(); };
    btnRestore->onClick = [this](Control&) { cm_ResetAll(); };
    onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift)
    {
        const unsigned modifiers = shift & kKeyModifiers;
        const char* command = nullptr;
        if (key == VK_F9 && modifiers == 0)
            command = "cm_Rename";
        else if (key == VK_ESCAPE && modifiers == 0)
            command = "cm_Close";
        else if (key == 'R' && modifiers == ShiftCtrl)
            command = "cm_ResetAll";
        else if (key == 'S' && modifiers == ShiftCtrl)
            command = "cm_SavePreset";
        else if (key == VK_F12 && modifiers == 0)
            command = "cm_SavePresetAs";
        else if (key == VK_F2 && modifiers == 0)
            command = "cm_DropDownPresetList";
        else if (key >= '0' && key <= '9' && modifiers == ShiftAlt)
        {
            static const std::array<const char*, 10> presets{
                "cm_LoadLastPreset", "cm_LoadPreset1", "cm_LoadPreset2", "cm_LoadPreset3", "cm_LoadPreset4",
                "cm_LoadPreset5",    "cm_LoadPreset6", "cm_LoadPreset7", "cm_LoadPreset8", "cm_LoadPreset9"};
            command = presets[static_cast<size_t>(key - '0')];
        }
        else if (key >= VK_F1 && key <= VK_F7 && (modifiers == ShiftCtrl || modifiers == (ShiftCtrl | ShiftShift)))
        {
            static const std::array<const char*, 7> groups{"Plgn", "Any", "Name", "Ext", "Date", "Time", "Ctr"};
            m_maskCommand = std::string("cm_") + groups[static_cast<size_t>(key - VK_F1)] +
                            ((modifiers & ShiftShift) != 0 ? "ExtMask" : "NameMask");
            command = m_maskCommand.c_str();
        }
        else if (key == VK_DELETE && modifiers == 0 && ActiveControl() == StringGrid)
        {
            const int row = StringGrid->Row();
            if (row >= 1 && row <= m_files->GetCount())
            {
                key = 0;
                m_files->Delete(row - 1);
                if (m_files->GetCount() == 0)
                {
                    Close();
                    return;
                }
                StringGrid->DeleteRow(row);
                RefreshPreview();
            }
            return;
        }
        if (command != nullptr)
        {
            key = 0;
            ExecuteCommand(command);
        }
    };
    onCloseQuery = [this](Form&, bool& canClose) { canClose = CanLeaveModifiedPreset(); };
    onClose = [this](Form&, CloseAction& action)
    {
        // The next window can start from these settings.
        StorePreset(std::string(kLastOnePresetName));
        action = CloseAction::Free;
    };
    SetActiveControl(cbName);
}

TNewNameInputs TfrmMultiRename::Inputs() const
{
    TNewNameInputs inputs;
    inputs.nameMask = cbName->Text();
    inputs.extensionMask = cbExt->Text();
    inputs.startNumber = edPoc->Text();
    inputs.interval = edInterval->Text();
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
    const TNewNameInputs inputs = Inputs();
    bool failed = false;
    for (int i = 0; i < m_files->GetCount(); ++i)
    {
        filesources::TFile& file = *m_files->GetItem(i);
        const TNewName name = ComputeNewName(inputs, file, i, m_context);
        failed = failed || name.regExprFailed;
        StringGrid->SetRowTexts(i + 1, {file.GetName(), name.name, file.GetPath()});
    }
    btnRename->SetEnabled(!failed);
}

void TfrmMultiRename::cm_ResetAll()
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
    fneRenameLogFileFilename->SetText(m_files->GetCount() > 0 ? m_files->GetItem(0)->GetPath() + "default.log"
                                                              : std::string("default.log"));
    m_loadedNames.clear();
    for (GroupBox* group : {gbMaska, gbCounter})
        group->SetEnabled(true);
    UpdateLogControls();
    RefreshPreview();
}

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
        if (settings->fileOperationsMultiRenameMultRenDailyIndividualDirLog)
            name = foundation::ExtractDirPart(name) + foundation::kTodaysDateVariable + "\\" +
                   foundation::ExtractNamePart(name);
        fneRenameLogFileFilename->SetText(ExpandLogFileName(name));
        m_filling = filling;
        cbLog->SetEnabled(false);
        cbLogAppend->SetEnabled(false);
        fneRenameLogFileFilename->SetEnabled(false);
        return;
    }
    cbLog->SetEnabled(true);
    fneRenameLogFileFilename->SetEnabled(cbLog->Checked());
    cbLogAppend->SetEnabled(cbLog->Checked());
}

bool TfrmMultiRename::SetLoadedNames(std::vector<std::string> names)
{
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
    if (askNamesFile && askNamesFile(fileName) && ReadNameLines(fileName, names))
        SetLoadedNames(std::move(names));
}

void TfrmMultiRename::cm_EditNames(bool newNames)
{
    std::vector<std::string> names;
    if (newNames)
    {
        const TNewNameInputs inputs = Inputs();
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
    if (waitForEditor && waitForEditor(fileName) && ReadNameLines(fileName, edited))
        SetLoadedNames(std::move(edited));
    foundation::DeleteFile(fileName);
}

void TfrmMultiRename::cm_ViewRenameLogFile()
{
    const std::string name = LogFileName();
    if (!foundation::FileExists(name))
    {
        controls::MsgError(rtl::Format(rsMsgFileNotFound.Text(), {name}));
        return;
    }
    if (const auto& view = filesources::CommandServices().showViewerByGlob)
        view(name);
}

void TfrmMultiRename::cm_InvokeEditor()
{
    popupMenu(*pmEditDirect, *btnRestore);
}

void TfrmMultiRename::InsertMaskText(const std::string& text, int target)
{
    ComboBox& box = target == 0 ? *cbName : *cbExt;
    const std::string before = box.Text();
    const std::wstring wide = framework::Widen(before);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(box.Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    start = std::min<DWORD>(start, static_cast<DWORD>(wide.size()));
    end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(wide.size()));
    const std::wstring inserted = framework::Widen(text);
    const std::wstring after = wide.substr(0, start) + inserted + wide.substr(end);
    box.SetText(framework::Narrow(after));
    const DWORD caret = start + static_cast<DWORD>(inserted.size());
    ::SendMessageW(box.Handle(), CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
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
    std::ofstream out(std::filesystem::path(framework::Widen(name)),
                      append ? std::ios::binary | std::ios::app : std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\r\n";
    if (!out)
        controls::MsgError(rtl::Format("Cannot write the log file \"%s\".", {name}));
}

void TfrmMultiRename::cm_Rename()
{
    const bool logging = cbLog->Checked();
    std::vector<std::string> logLines;
    if (logging)
    {
        foundation::ForceDirectories(foundation::ExtractDirPart(LogFileName()));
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
        if (!m_context.variables.renaming)
        {
            stopped = true;
            break;
        }
        items.push_back({file.GetPath(), file.GetName(), name.name, name.valid && !name.regExprFailed});
    }
    m_context.variables.renaming = false;
    if (!stopped)
    {
        std::random_device seed;
        std::mt19937 random(seed());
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
        for (size_t i = 0; i < run.finalNames.size(); ++i)
            m_files->GetItem(static_cast<int>(i))->SetName(run.finalNames[i]);
        if (plan.result == TRenamePlanResult::Ready)
        {
            cbName->AddToHistory(cbName->Text());
            cbExt->AddToHistory(cbExt->Text());
        }
        if (m_fileSource && !items.empty())
            m_fileSource->ReloadPath(items.front().folder);
    }
    if (logging)
    {
        WriteLog(logLines);
        m_lastLog = logLines;
    }
    RefreshPreview();
}

bool ShowMultiRenameForm(const filesources::IFileSourceRef& fileSource, std::unique_ptr<filesources::TFiles>& files,
                         const std::string& presetName)
{
    TfrmMultiRename& form = Application::Instance().Make<TfrmMultiRename>(fileSource, std::move(files), presetName);
    files.reset();
    form.Show();
    return true;
}

} // namespace multirename
