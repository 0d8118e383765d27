/*
 * Builds the file search window in code and keeps its controls in step with m_criteria, a plain
 * state object that holds how the options affect one another. An edit goes through Changed: Pull
 * copies the controls into the criteria, an optional TFindCriteria handler adjusts them, and Push
 * writes the result back while m_pushing holds off the change events this raises. Loading a
 * template, clearing the filter and switching the file source follow the same Pull, change, Push
 * route. The pages must be built before plugins and history are loaded, because Push and the
 * history lists dereference their controls.
 */
#include "tools/search/FindDlg.h"

#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/ShowMsg.h"
#include "foundation/ControlUtils.h"
#include "foundation/ConvEncoding.h"
#include "foundation/Pcre2Library.h"
#include "foundation/RegExpr.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Dialogs.h"
#include "platform/rtl/Utf8.h"
#include "tools/search/ContentSearch.h"
#include "tools/search/SearchTemplate.h"

#include <windows.h>

#include <algorithm>
#include <functional>

namespace search
{

using namespace framework;

namespace
{

// Local wall clock time in whole seconds; the milliseconds are passed as 0. Date and time come
// from a single GetLocalTime call, since two calls around midnight could join the old day with the
// new time. The sum works because a TDateTime counts days and holds the time of day as a fraction:
// 06:00 adds 0.25.
rtl::TDateTime LocalNowValue()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return rtl::EncodeDate(now.wYear, now.wMonth, now.wDay) + rtl::EncodeTime(now.wHour, now.wMinute, now.wSecond, 0);
}

Panel& AddLine(Control& parent, int bottom = 4)
{
    Panel& line = parent.Add<Panel>();
    line.SetBevelOuter(Bevel::None);
    line.SetAlign(Align::Top);
    line.SetAutoSize(true);
    line.GetBorderSpacing().bottom = bottom;
    return line;
}

Label& AddCaption(Control& parent, const char* caption, Align align = Align::Top)
{
    Label& label = parent.Add<Label>();
    label.SetCaption(caption);
    label.SetAlign(align);
    label.SetAutoSize(true);
    label.GetBorderSpacing().bottom = 2;
    label.GetBorderSpacing().right = 6;
    return label;
}

// The name is more than a label: Changed compares it with focusRequest to find the control that
// should get the focus. Renaming a box here without the matching name in the criteria makes that
// request find nothing.
CheckBox& AddCheck(Control& parent, const char* name, const char* caption, Align align = Align::Top)
{
    CheckBox& box = parent.Add<CheckBox>();
    box.SetName(name);
    box.SetCaption(caption);
    box.SetAutoSize(true);
    box.SetAlign(align);
    box.GetBorderSpacing().right = 10;
    box.GetBorderSpacing().bottom = 3;
    return box;
}

// The default combo type serves the editable fields that show a history. Lists with fixed entries,
// such as the units and the search depth, pass plain ComboBox instead.
template <class Combo = controls::TComboBoxWithDelItems>
Combo& AddCombo(Control& parent, const char* name, ComboStyle style, Align align = Align::Top)
{
    Combo& combo = parent.Add<Combo>();
    combo.SetName(name);
    combo.SetStyle(style);
    combo.SetAlign(align);
    combo.GetBorderSpacing().bottom = 4;
    return combo;
}

Button& AddButton(Control& parent, const char* name, const char* caption, Align align = Align::Right)
{
    Button& button = parent.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAutoSize(true);
    button.SetAlign(align);
    button.GetBorderSpacing().left = 6;
    return button;
}

GroupBox& AddGroup(Control& parent, const char* name, const char* caption)
{
    GroupBox& group = parent.Add<GroupBox>();
    group.SetName(name);
    group.SetCaption(caption);
    group.SetAlign(Align::Top);
    group.SetAutoSize(true);
    group.GetBorderSpacing().bottom = 6;
    group.GetChildSizing().leftRightSpacing = 8;
    group.GetChildSizing().topBottomSpacing = 4;
    return group;
}

DateTimePicker& AddPicker(Control& parent, const char* name, DateTimeKind kind)
{
    DateTimePicker& picker = parent.Add<DateTimePicker>();
    picker.SetName(name);
    picker.SetKind(kind);
    picker.SetAlign(Align::Left);
    picker.SetWidth(kind == DateTimeKind::Time ? 100 : 120);
    picker.GetBorderSpacing().right = 12;
    return picker;
}

// The lower bound is always 0, so a negative age or size cannot come from these fields. The
// control works with double, which holds whole numbers of the size used here exactly.
SpinEdit& AddSpin(Control& parent, const char* name, double max)
{
    SpinEdit& spin = parent.Add<SpinEdit>();
    spin.SetName(name);
    spin.SetRange(0, max);
    spin.SetAlign(Align::Left);
    spin.SetWidth(100);
    spin.GetBorderSpacing().right = 12;
    return spin;
}

// Sets the tick only when it differs, but writes enabled and visible each time. A box can
// therefore be ticked and disabled at once; the three values are independent.
void PutCheck(CheckBox& box, const TCheckState& state)
{
    if (box.Checked() != state.checked)
        box.SetChecked(state.checked);
    box.SetEnabled(state.enabled);
    box.SetVisible(state.visible);
}

// Pull has just read this text, so unless a handler changed it the two are equal and the field is
// left alone. That keeps the field being typed in from being rewritten after each keystroke.
void PutText(ComboBox& combo, const TTextState& state)
{
    if (combo.Text() != state.text)
        combo.SetText(state.text);
    combo.SetEnabled(state.enabled);
}

void PutIndex(ComboBox& combo, const TIndexState& state)
{
    if (combo.ItemIndex() != state.itemIndex)
        combo.SetItemIndex(state.itemIndex);
    combo.SetEnabled(state.enabled);
}

// Enabled and editable are separate: a picker may be enabled and still read-only. The control asks
// the opposite question to the state, hence the negation.
void PutPicker(DateTimePicker& picker, const TPickerState& state)
{
    if (picker.Value() != state.value)
        picker.SetValue(state.value);
    picker.SetEnabled(state.enabled);
    picker.SetReadOnly(!state.editable);
}

// The comparison drops the fraction of the control's value: a spin showing 5.7 counts as equal to
// a state of 5 and is not rewritten. Pull truncates the same way, so both directions agree on
// whole numbers.
void PutSpin(SpinEdit& spin, const TSpinState& state)
{
    if (static_cast<int64_t>(spin.Value()) != state.value)
        spin.SetValue(static_cast<double>(state.value));
    spin.SetEnabled(state.enabled);
}

// Turns a compile step that throws into a message: an empty string means it succeeded. Only
// exceptions derived from std::exception are turned into text; others pass on to the caller.
std::string CompileError(const std::function<void()>& compile)
{
    try
    {
        compile();
        return {};
    }
    catch (const std::exception& error)
    {
        const std::string text = error.what();
        // An exception without text must still give a non-empty result, or the failure would read
        // as success.
        return text.empty() ? std::string("error") : text;
    }
}

} // namespace

TfrmFindDlg::TfrmFindDlg(TFindDlgMode mode)
    : m_criteria(FindEncodingNames(foundation::ListTextEncodings()), LocalNowValue())
    , m_mode(mode)
{
    SetName("frmFindDlg");
    SetCaption("Find files");
    SetPosition(FormPosition::ScreenCenter);
    SetBorderStyle(BorderStyle::Sizeable);
    SetClientSize(640, 590);
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;
    // The criteria receive these facts as plain values, ahead of the first Push made by
    // LoadPlugins further down.
    m_criteria.utf8EngineAvailable = foundation::IsPcre2Loaded();
    m_criteria.systemEncoding = foundation::SystemEncodingName();

    pgcSearch = &Add<PageControl>();
    pgcSearch->SetName("pgcSearch");
    pgcSearch->SetAlign(Align::Client);
    tsStandard = &pgcSearch->AddPage("Standard");
    tsAdvanced = &pgcSearch->AddPage("Advanced");
    tsPlugins = &pgcSearch->AddPage("Plugins");
    tsLoadSave = &pgcSearch->AddPage("Load/Save");
    tsResults = &pgcSearch->AddPage("Results");
    for (TabSheet* sheet : {tsStandard, tsAdvanced, tsPlugins, tsLoadSave, tsResults})
    {
        sheet->GetChildSizing().leftRightSpacing = 8;
        sheet->GetChildSizing().topBottomSpacing = 8;
    }
    BuildStandardPage();
    BuildAdvancedPage();
    BuildPluginsPage();
    BuildLoadSavePage();
    BuildResultsPage();
    // After the pages: an accelerator of the page shown comes before the same one of a bottom button.
    Panel& buttons = AddLine(*this, 0);
    // AddLine docks its panel to the top, so the button row has to be moved to the bottom edge
    // here.
    buttons.SetAlign(Align::Bottom);
    buttons.GetBorderSpacing().top = 6;
    btnClose = &AddButton(buttons, "btnClose", "&Close");
    btnStop = &AddButton(buttons, "btnStop", "C&ancel");
    btnStart = &AddButton(buttons, "btnStart", "&Start");
    btnStart->SetDefault(true);
    btnUseTemplate = &AddButton(buttons, "btnUseTemplate", "Use template");
    btnUseTemplate->SetModalResult(mrOk);
    btnSaveTemplate = &AddButton(buttons, "btnSaveTemplate", "&Save");
    btnSaveTemplate->onClick = [this](Control&)
    {
        // SaveTemplate may report a cancelled save by setting mrCancel itself. The result is
        // cleared first so that an old mrCancel is not mistaken for a new one; whatever else
        // remains afterwards becomes mrOk and ends the dialog as saved.
        SetModalResult(mrNone);
        SaveTemplate(false);
        if (GetModalResult() != mrCancel)
            SetModalResult(mrOk);
    };
    for (Button* hidden : {btnUseTemplate, btnSaveTemplate})
        hidden->SetVisible(false);
    btnNewSearch = &AddButton(buttons, "btnNewSearch", "&New search", Align::Left);
    btnLastSearch = &AddButton(buttons, "btnLastSearch", "&Last search", Align::Left);
    for (Button* bottom : {btnClose, btnStop, btnStart, btnNewSearch, btnLastSearch})
        bottom->onKeyDown = [this, bottom](Control&, std::uint16_t& key, unsigned shift)
        {
            // Only a plain Left or Right counts, and only when there are results; with Shift, Ctrl
            // or Alt held, or an empty list, the key keeps its normal effect.
            if ((key == VK_LEFT || key == VK_RIGHT) && (shift & (ShiftShift | ShiftCtrl | ShiftAlt)) == 0 &&
                m_found.Count() > 0)
            {
                // The key is swallowed only while the results page is already showing. From
                // another page it stays set, though FocusResultsFrom is called in both cases.
                if (pgcSearch->ActivePageIndex() == fpResults)
                    key = 0;
                FocusResultsFrom(*bottom);
            }
        };

    BuildActionsAndMenus();
    EnableResultActions(false);
    // Connected after the pages exist, so adding them above cannot run pgcSearchChange on a
    // half-built window.
    pgcSearch->onChange = [this](PageControl&) { pgcSearchChange(); };

    // Handlers ask the user through these callable members instead of opening a dialog themselves.
    // btnEncodingClick and btnAddAttributeClick treat an unset member like a cancelled dialog.
    chooseEncoding = [this](std::vector<TEncodingEntry>& encodings) { return ChooseEncoding(this, encodings); };
    editAttributes = [](std::string& pattern)
    {
        TfrmAttributesEdit editor;
        editor.Reset();
        // The reference to the caller's string stays valid because the editor is local and
        // ShowModal returns only after it closes. Callers must use the string only when the result
        // is true.
        editor.onOk = [&pattern](const std::string& text) { pattern = text; };
        return editor.ShowModal() == mrOk;
    };
    askYesNo = [](const std::string& text) { return controls::MsgYesNo(text); };
    askText = [this](const std::string& caption, const std::string& prompt, std::string& value)
    {
        const bool confirmed = controls::ShowInputQuery(caption, prompt, value);
        // The box may hand the activation back to the main window.
        if (Visible())
            BringToFront();
        return confirmed;
    };
    showInfo = [](const std::string& text) { controls::MsgOK(text); };
    // This makes the first Push, which dereferences controls of the standard, advanced and plugins
    // pages; it must stay below the Build calls. LoadHistory then fills the combos without
    // altering their text.
    LoadPlugins();
    LoadHistory();
    m_criteria.updating = true;
    m_criteria.SetupForFileSource(false);
    m_criteria.updating = false;
    Push();
    SetIdleState();
    if (m_mode != TFindDlgMode::Normal)
        SetupForTemplateMode();
    pgcSearch->SetActivePageIndex(0);
    // The outcome is remembered because the destructor unregisters the form only after a
    // registration that returned something.
    m_hotkeysRegistered = hotkeys::RegisterFormWithActions(*this, "Find files", *actList) != nullptr;
}

void TfrmFindDlg::BuildLoadSavePage()
{
    pnlLoadSaveBottomButtons = &tsLoadSave->Add<Panel>();
    pnlLoadSaveBottomButtons->SetName("pnlLoadSaveBottomButtons");
    pnlLoadSaveBottomButtons->SetBevelOuter(Bevel::None);
    pnlLoadSaveBottomButtons->SetAlign(Align::Bottom);
    pnlLoadSaveBottomButtons->SetAutoSize(true);
    pnlLoadSaveBottomButtons->GetBorderSpacing().top = 6;
    // These buttons are docked to the left, so the gap that AddButton puts on the left side is
    // moved to the right side to separate each from its neighbour.
    const auto button = [this](const char* name, const char* caption)
    {
        Button& made = AddButton(*pnlLoadSaveBottomButtons, name, caption, Align::Left);
        made.GetBorderSpacing().left = 0;
        made.GetBorderSpacing().right = 6;
        return &made;
    };
    btnSearchLoad = button("btnSearchLoad", "L&oad");
    btnSearchSave = button("btnSearchSave", "S&ave");
    btnSearchSaveWithStartingPath = button("btnSearchSaveWithStartingPath", "Sa&ve with \"Start in directory\"");
    btnSearchDelete = button("btnSearchDelete", "&Delete");
    btnSearchLoad->onClick = [this](Control&) { btnSearchLoadClick(); };
    btnSearchSave->onClick = [this](Control&) { btnSearchSaveClick(); };
    btnSearchSaveWithStartingPath->onClick = [this](Control&) { btnSearchSaveWithStartingPathClick(); };
    btnSearchDelete->onClick = [this](Control&) { btnSearchDeleteClick(); };
    Panel& contents = tsLoadSave->Add<Panel>();
    contents.SetBevelOuter(Bevel::Lowered);
    contents.SetAlign(Align::Bottom);
    contents.SetHeight(Scale96(48));
    contents.GetBorderSpacing().top = 6;
    contents.GetChildSizing().leftRightSpacing = 6;
    contents.GetChildSizing().topBottomSpacing = 4;
    lblSearchContents = &contents.Add<Label>();
    lblSearchContents->SetName("lblSearchContents");
    lblSearchContents->SetAlign(Align::Client);
    lblSearchContents->SetWordWrap(true);
    AddCaption(*tsLoadSave, "&Templates:").GetBorderSpacing().bottom = 4;
    lbSearchTemplates = &tsLoadSave->Add<ListBox>();
    lbSearchTemplates->SetName("lbSearchTemplates");
    lbSearchTemplates->SetAlign(Align::Client);
    lbSearchTemplates->onSelectionChange = [this](ListBox&) { lbSearchTemplatesSelectionChange(); };
    lbSearchTemplates->onDblClick = [this](Control&) { LoadSelectedTemplate(); };
}

TfrmFindDlg::~TfrmFindDlg()
{
    // At program end the application frees the windows still listed.
    std::vector<TfrmFindDlg*>& windows = FindWindowList();
    // The erase does nothing if the window is no longer in the list, so it does not matter whether
    // it was removed earlier.
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    StopPluginSearch();
    SetIdleState();
    // Two conditions have to hold: HotMan returns a manager, and the constructor's registration
    // succeeded.
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_hotkeysRegistered)
        manager->UnRegisterForm(*this);
}

void TfrmFindDlg::BuildStandardPage()
{
    gbDirectories = &AddGroup(*tsStandard, "gbDirectories", "Directories");
    lblFindPathStart = &AddCaption(*gbDirectories, "Start in &directory");
    Panel& start = AddLine(*gbDirectories);
    btnChooseFolder = &AddButton(start, "btnChooseFolder", "...");
    btnChooseFolder->SetAutoSize(false);
    btnChooseFolder->SetWidth(28);
    cmbFindPathStart = &AddCombo(start, "cmbFindPathStart", ComboStyle::DropDown, Align::Client);
    btnChooseFolder->onClick = [this](Control&)
    {
        framework::SelectDirectoryDialog dialog;
        dialog.title = "Begin at";
        dialog.directory = cmbFindPathStart->Text();
        if (dialog.Execute(this))
        {
            cmbFindPathStart->SetText(dialog.directory);
            // Called by hand so that the criteria take over the chosen folder whether or not
            // SetText raises a change event. A cancelled dialog gets no further than the test
            // above and leaves the field as it was.
            Changed(nullptr);
        }
    };
    AddCaption(*gbDirectories, "E&xclude subdirectories");
    cmbExcludeDirectories = &AddCombo(*gbDirectories, "cmbExcludeDirectories", ComboStyle::DropDown);
    cmbExcludeDirectories->SetHint("Enter directories names that should be excluded from search separated with \";\"");
    Panel& depth = AddLine(*gbDirectories);
    AddCaption(depth, "Search su&bdirectories:", Align::Left);
    cmbSearchDepth = &AddCombo<ComboBox>(depth, "cmbSearchDepth", ComboStyle::DropDownList, Align::Left);
    cmbSearchDepth->SetWidth(180);
    // The criteria keep only the position in this list, not the text. The order of the names is
    // therefore part of their meaning; the same holds for the unit lists on the advanced page.
    cmbSearchDepth->SetItems(SearchDepthNames());
    cmbSearchDepth->onChange = [this](ComboBox&) { Changed(nullptr); };
    Panel& options = AddLine(*gbDirectories);
    cbFollowSymLinks = &AddCheck(options, "cbFollowSymLinks", "Follow s&ymlinks", Align::Left);
    cbSelectedFiles = &AddCheck(options, "cbSelectedFiles", "Selected directories and files", Align::Left);
    cbOpenedTabs = &AddCheck(options, "cbOpenedTabs", "Opened tabs", Align::Left);
    Bind(*cbFollowSymLinks, nullptr);
    Bind(*cbSelectedFiles, &TFindCriteria::cbSelectedFilesChange);
    Bind(*cbOpenedTabs, &TFindCriteria::cbOpenedTabsChange);

    gbFiles = &AddGroup(*tsStandard, "gbFiles", "Files");
    AddCaption(*gbFiles, "&File mask");
    cmbFindFileMask = &AddCombo(*gbFiles, "cmbFindFileMask", ComboStyle::DropDown);
    AddCaption(*gbFiles, "&Exclude files");
    cmbExcludeFiles = &AddCombo(*gbFiles, "cmbExcludeFiles", ComboStyle::DropDown);
    Panel& names = AddLine(*gbFiles);
    cbPartialNameSearch = &AddCheck(names, "cbPartialNameSearch", "Searc&h for part of file name", Align::Left);
    cbRegExp = &AddCheck(names, "cbRegExp", "&Regular expression", Align::Left);
    cbFindInArchive = &AddCheck(names, "cbFindInArchive", "Search in &archives", Align::Left);
    Bind(*cbPartialNameSearch, &TFindCriteria::cbPartialNameSearchChange);
    Bind(*cbRegExp, &TFindCriteria::cbRegExpChange);
    Bind(*cbFindInArchive, &TFindCriteria::cbFindInArchiveChange);

    gbFindData = &AddGroup(*tsStandard, "gbFindData", "Find Data");
    cbFindText = &AddCheck(*gbFindData, "cbFindText", "Find &text in file");
    cmbFindText = &AddCombo(*gbFindData, "cmbFindText", ComboStyle::DropDown);
    cbReplaceText = &AddCheck(*gbFindData, "cbReplaceText", "Re&place by");
    cmbReplaceText = &AddCombo(*gbFindData, "cmbReplaceText", ComboStyle::DropDown);
    Bind(*cbFindText, &TFindCriteria::cbFindTextChange);
    Bind(*cbReplaceText, &TFindCriteria::cbReplaceTextChange);
    Panel& encoding = AddLine(*gbFindData);
    lblEncoding = &AddCaption(encoding, "Encodin&g:", Align::Left);
    lblEncoding->GetBorderSpacing().top = 4;
    cmbEncoding = &AddCombo<ComboBox>(encoding, "cmbEncoding", ComboStyle::DropDownList, Align::Left);
    cmbEncoding->SetWidth(160);
    // Items are added in the order of the criteria's entries, so an item index is also an index
    // into entries.
    for (const TEncodingEntry& entry : m_criteria.cmbEncoding.entries)
        cmbEncoding->AddItem(entry.text);
    // The encoding does not go through Changed because its handler needs the new index as an
    // argument. Pull leaves the encoding index out, so this call is how a selection made here
    // reaches the criteria; Push then shows whatever index the criteria settled on.
    cmbEncoding->onSelect = [this](ComboBox& combo)
    {
        if (m_pushing)
            return;
        Pull();
        m_criteria.cmbEncodingSelect(combo.ItemIndex());
        Push();
    };
    btnEncoding = &AddButton(encoding, "btnEncoding", "...", Align::Left);
    btnEncoding->SetAutoSize(false);
    btnEncoding->SetWidth(28);
    btnEncoding->onClick = [this](Control&) { btnEncodingClick(); };
    Panel& textOptions = AddLine(*gbFindData);
    cbCaseSens = &AddCheck(textOptions, "cbCaseSens", "Case sens&itive", Align::Left);
    cbTextRegExp = &AddCheck(textOptions, "cbTextRegExp", "Reg&ular expression", Align::Left);
    chkHex = &AddCheck(textOptions, "chkHex", "Hexadeci&mal", Align::Left);
    Panel& textOptions2 = AddLine(*gbFindData);
    cbNotContainingText =
        &AddCheck(textOptions2, "cbNotContainingText", "Find files N&OT containing the text", Align::Left);
    cbOfficeXML = &AddCheck(textOptions2, "cbOfficeXML", "Offi&ce XML (*.docx, *.xlsx, *.odt, *.ods)", Align::Left);
    Bind(*cbCaseSens, nullptr);
    Bind(*cbTextRegExp, &TFindCriteria::cbTextRegExpChange);
    Bind(*chkHex, &TFindCriteria::chkHexChange);
    Bind(*cbNotContainingText, nullptr);
    Bind(*cbOfficeXML, &TFindCriteria::cbOfficeXMLChange);
    // These six fields have no rule of their own in the criteria, so a change only makes the round
    // through Pull and Push.
    for (ComboBox* combo : {static_cast<ComboBox*>(cmbFindPathStart), static_cast<ComboBox*>(cmbExcludeDirectories),
                            static_cast<ComboBox*>(cmbFindFileMask), static_cast<ComboBox*>(cmbExcludeFiles),
                            static_cast<ComboBox*>(cmbFindText), static_cast<ComboBox*>(cmbReplaceText)})
        combo->onChange = [this](ComboBox&) { Changed(nullptr); };
}

void TfrmFindDlg::BuildAdvancedPage()
{
    Panel& dates = AddLine(*tsAdvanced, 6);
    // Makes one row of box and picker and stores both in the members passed by reference, so the
    // members are set once the call returns. The two handlers are separate because ticking the box
    // and editing the value are different events for the criteria.
    const auto dateLine = [&dates, this](const char* checkName, const char* caption, const char* pickerName,
                                         DateTimeKind kind, CheckBox*& box, DateTimePicker*& picker,
                                         void (TFindCriteria::*boxChanged)(), void (TFindCriteria::*pickerChanged)())
    {
        Panel& line = AddLine(dates);
        box = &AddCheck(line, checkName, caption, Align::Left);
        // A fixed width in place of the automatic one puts the pickers of the four rows in one
        // column, whatever the length of the captions.
        box->SetAutoSize(false);
        box->SetWidth(110);
        picker = &AddPicker(line, pickerName, kind);
        Bind(*box, boxChanged);
        // The handler pointer is captured by value: the picker keeps this function long after
        // dateLine and its parameters are gone.
        picker->onChange = [this, pickerChanged](DateTimePicker&) { Changed(pickerChanged); };
    };
    dateLine("cbDateFrom", "&Date from:", "ZVDateFrom", DateTimeKind::Date, cbDateFrom, ZVDateFrom,
             &TFindCriteria::cbDateFromChange, &TFindCriteria::ZVDateFromChange);
    dateLine("cbDateTo", "Dat&e to:", "ZVDateTo", DateTimeKind::Date, cbDateTo, ZVDateTo,
             &TFindCriteria::cbDateToChange, &TFindCriteria::ZVDateToChange);
    dateLine("cbTimeFrom", "&Time from:", "ZVTimeFrom", DateTimeKind::Time, cbTimeFrom, ZVTimeFrom,
             &TFindCriteria::cbTimeFromChange, &TFindCriteria::ZVTimeFromChange);
    dateLine("cbTimeTo", "Ti&me to:", "ZVTimeTo", DateTimeKind::Time, cbTimeTo, ZVTimeTo,
             &TFindCriteria::cbTimeToChange, &TFindCriteria::ZVTimeToChange);

    Panel& older = AddLine(*tsAdvanced, 6);
    cbNotOlderThan = &AddCheck(older, "cbNotOlderThan", "N&ot older than:", Align::Left);
    cbNotOlderThan->SetAutoSize(false);
    cbNotOlderThan->SetWidth(110);
    seNotOlderThan = &AddSpin(older, "seNotOlderThan", 999999999);
    cmbNotOlderThanUnit = &AddCombo<ComboBox>(older, "cmbNotOlderThanUnit", ComboStyle::DropDownList, Align::Left);
    cmbNotOlderThanUnit->SetWidth(120);
    cmbNotOlderThanUnit->SetItems(NotOlderThanUnitNames());
    Bind(*cbNotOlderThan, &TFindCriteria::cbNotOlderThanChange);
    seNotOlderThan->onChange = [this](SpinEdit&) { Changed(&TFindCriteria::seNotOlderThanChange); };
    cmbNotOlderThanUnit->onChange = [this](ComboBox&) { Changed(nullptr); };

    Panel& sizes = AddLine(*tsAdvanced, 6);
    Panel& from = AddLine(sizes);
    cbFileSizeFrom = &AddCheck(from, "cbFileSizeFrom", "S&ize from:", Align::Left);
    cbFileSizeFrom->SetAutoSize(false);
    cbFileSizeFrom->SetWidth(110);
    // The limit is the largest signed 32-bit number, and it applies to the number typed, before
    // any unit. The unit combo is made once, on this row; the row for the upper bound has none of
    // its own.
    seFileSizeFrom = &AddSpin(from, "seFileSizeFrom", 2147483647);
    cmbFileSizeUnit = &AddCombo<ComboBox>(from, "cmbFileSizeUnit", ComboStyle::DropDownList, Align::Left);
    cmbFileSizeUnit->SetWidth(120);
    cmbFileSizeUnit->SetItems(FileSizeUnitNames());
    Panel& to = AddLine(sizes);
    cbFileSizeTo = &AddCheck(to, "cbFileSizeTo", "Si&ze to:", Align::Left);
    cbFileSizeTo->SetAutoSize(false);
    cbFileSizeTo->SetWidth(110);
    seFileSizeTo = &AddSpin(to, "seFileSizeTo", 2147483647);
    Bind(*cbFileSizeFrom, &TFindCriteria::cbFileSizeFromChange);
    Bind(*cbFileSizeTo, &TFindCriteria::cbFileSizeToChange);
    seFileSizeFrom->onChange = [this](SpinEdit&) { Changed(&TFindCriteria::seFileSizeFromChange); };
    seFileSizeTo->onChange = [this](SpinEdit&) { Changed(&TFindCriteria::seFileSizeToChange); };
    cmbFileSizeUnit->onChange = [this](ComboBox&) { Changed(nullptr); };

    AddCaption(*tsAdvanced, "Attri&butes");
    Panel& attributes = AddLine(*tsAdvanced, 8);
    btnAttrsHelp = &AddButton(attributes, "btnAttrsHelp", "&Help");
    btnAddAttribute = &AddButton(attributes, "btnAddAttribute", "&Add");
    edtAttrib = &attributes.Add<Edit>();
    edtAttrib->SetName("edtAttrib");
    edtAttrib->SetAlign(Align::Client);
    edtAttrib->onChange = [this](Edit&) { Changed(nullptr); };
    btnAddAttribute->onClick = [this](Control&) { btnAddAttributeClick(); };

    chkDuplicates = &AddCheck(*tsAdvanced, "chkDuplicates", "Find du&plicate files:");
    Bind(*chkDuplicates, &TFindCriteria::chkDuplicatesChange);
    // The four kinds of comparison share one panel so that Push can enable or disable them
    // together through pnlDuplicates, apart from the enabled state each box has itself.
    pnlDuplicates = &AddLine(*tsAdvanced);
    pnlDuplicates->GetBorderSpacing().left = 20;
    chkDuplicateName = &AddCheck(*pnlDuplicates, "chkDuplicateName", "same name", Align::Left);
    chkDuplicateSize = &AddCheck(*pnlDuplicates, "chkDuplicateSize", "same size", Align::Left);
    chkDuplicateHash = &AddCheck(*pnlDuplicates, "chkDuplicateHash", "same hash", Align::Left);
    chkDuplicateContent = &AddCheck(*pnlDuplicates, "chkDuplicateContent", "same content", Align::Left);
    Bind(*chkDuplicateName, nullptr);
    Bind(*chkDuplicateSize, &TFindCriteria::chkDuplicateSizeChange);
    Bind(*chkDuplicateHash, &TFindCriteria::chkDuplicateHashChange);
    Bind(*chkDuplicateContent, &TFindCriteria::chkDuplicateContentChange);
}

void TfrmFindDlg::BuildPluginsPage()
{
    Panel& plugin = AddLine(*tsPlugins, 8);
    cbUsePlugin = &AddCheck(plugin, "cbUsePlugin", "&Use search plugin:", Align::Left);
    cmbPlugin = &AddCombo<ComboBox>(plugin, "cmbPlugin", ComboStyle::DropDownList, Align::Client);
    Bind(*cbUsePlugin, &TFindCriteria::cbUsePluginChange);
    cmbPlugin->onChange = [this](ComboBox&) { Changed(nullptr); };
    frmContentPlugins = &tsPlugins->Add<TfrmSearchPlugin>();
    frmContentPlugins->SetName("frmContentPlugins");
    frmContentPlugins->SetAlign(Align::Client);
    // This handler belongs to the window, so it has to call the frame's own chkUsePluginsChange
    // before it passes the change on. During a Push the frame part still runs, while Changed
    // returns at once.
    frmContentPlugins->chkUsePlugins->onChange = [this](CheckBox&)
    {
        frmContentPlugins->chkUsePluginsChange();
        Changed(nullptr);
    };
}

// Connects a box to the handler that applies its effect on other options. With nullptr the tick is
// still carried into the criteria, but no rule is run for it. The box must also be listed in
// CheckBoxes, or its tick is not read.
void TfrmFindDlg::Bind(CheckBox& box, void (TFindCriteria::*handler)())
{
    box.onChange = [this, handler](CheckBox&) { Changed(handler); };
}

// The single route from a user's edit to the criteria and back. The Pull comes first so that the
// handler sees the new value along with the current state of the other controls; the Push shows
// what the handler changed elsewhere.
void TfrmFindDlg::Changed(void (TFindCriteria::*handler)())
{
    // Setting a control in Push may raise its change event. Without this test the nested Pull
    // would read controls not yet written and overwrite the new criteria with their old values.
    if (m_pushing)
        return;
    Pull();
    if (handler)
        (m_criteria.*handler)();
    Push();
    // A handler can ask for the focus by leaving a control's name here. This is done after Push,
    // because the control may only just have been enabled and a disabled one would fail CanFocus.
    if (!m_criteria.focusRequest.empty())
    {
        // The controls belong to their group boxes and pages, not to the form: searched through the tree.
        const std::function<Control*(Control&)> find = [&](Control& parent) -> Control*
        {
            for (Control* child : parent.Controls())
            {
                if (child->Name() == m_criteria.focusRequest)
                    return child;
                if (Control* inner = find(*child))
                    return inner;
            }
            return nullptr;
        };
        if (Control* control = find(*this); control && control->CanFocus() && Visible())
            control->SetFocus();
        // Cleared even if no control was found or it could not take the focus, so an old request
        // does not move the focus at a later, unrelated edit.
        m_criteria.focusRequest.clear();
    }
}

// The one table that ties boxes to their states, used by both Pull and Push. A new box has to be
// added here, or its tick is neither read nor shown. The pointers refer to live members, so the
// pages must be built before the call.
std::vector<std::pair<CheckBox*, TCheckState*>> TfrmFindDlg::CheckBoxes()
{
    TFindCriteria& c = m_criteria;
    return {
        {cbFollowSymLinks, &c.cbFollowSymLinks},
        {cbSelectedFiles, &c.cbSelectedFiles},
        {cbOpenedTabs, &c.cbOpenedTabs},
        {cbPartialNameSearch, &c.cbPartialNameSearch},
        {cbRegExp, &c.cbRegExp},
        {cbFindInArchive, &c.cbFindInArchive},
        {cbFindText, &c.cbFindText},
        {cbReplaceText, &c.cbReplaceText},
        {cbCaseSens, &c.cbCaseSens},
        {cbNotContainingText, &c.cbNotContainingText},
        {cbTextRegExp, &c.cbTextRegExp},
        {chkHex, &c.chkHex},
        {cbOfficeXML, &c.cbOfficeXML},
        {cbDateFrom, &c.cbDateFrom},
        {cbDateTo, &c.cbDateTo},
        {cbTimeFrom, &c.cbTimeFrom},
        {cbTimeTo, &c.cbTimeTo},
        {cbNotOlderThan, &c.cbNotOlderThan},
        {cbFileSizeFrom, &c.cbFileSizeFrom},
        {cbFileSizeTo, &c.cbFileSizeTo},
        {chkDuplicates, &c.chkDuplicates},
        {chkDuplicateName, &c.chkDuplicateName},
        {chkDuplicateSize, &c.chkDuplicateSize},
        {chkDuplicateHash, &c.chkDuplicateHash},
        {chkDuplicateContent, &c.chkDuplicateContent},
        {cbUsePlugin, &c.cbUsePlugin},
    };
}

// Copies only what the user can enter: texts, ticks, indexes and values. Enabled, visible and
// editable are decided by the criteria and flow the other way, in Push. The encoding index is left
// out too, since it is passed to cmbEncodingSelect.
void TfrmFindDlg::Pull()
{
    TFindCriteria& c = m_criteria;
    c.cmbFindPathStart.text = cmbFindPathStart->Text();
    c.cmbExcludeDirectories.text = cmbExcludeDirectories->Text();
    c.cmbSearchDepth.itemIndex = cmbSearchDepth->ItemIndex();
    c.cmbFindFileMask.text = cmbFindFileMask->Text();
    c.cmbExcludeFiles.text = cmbExcludeFiles->Text();
    c.cmbFindText.text = cmbFindText->Text();
    c.cmbReplaceText.text = cmbReplaceText->Text();
    for (const auto& [box, state] : CheckBoxes())
        state->checked = box->Checked();
    c.ZVDateFrom.value = ZVDateFrom->Value();
    c.ZVDateTo.value = ZVDateTo->Value();
    c.ZVTimeFrom.value = ZVTimeFrom->Value();
    c.ZVTimeTo.value = ZVTimeTo->Value();
    // The cast cuts off a fraction: 12.9 is taken as 12.
    c.seNotOlderThan.value = static_cast<int64_t>(seNotOlderThan->Value());
    c.cmbNotOlderThanUnit.itemIndex = cmbNotOlderThanUnit->ItemIndex();
    c.seFileSizeFrom.value = static_cast<int64_t>(seFileSizeFrom->Value());
    c.seFileSizeTo.value = static_cast<int64_t>(seFileSizeTo->Value());
    c.cmbFileSizeUnit.itemIndex = cmbFileSizeUnit->ItemIndex();
    c.edtAttrib.text = edtAttrib->Text();
    c.cmbPlugin.itemIndex = cmbPlugin->ItemIndex();
    // Only the on/off tick is mirrored. The conditions inside the frame stay there and are moved
    // by its own Save and Load.
    c.contentPlugins.use = frmContentPlugins->chkUsePlugins->Checked();
}

// Shows the criteria in the controls. m_pushing is a plain flag, not a counter: it is false once
// Push returns, so code that needs the events held off for longer must not call Push in between.
// LoadHistory and SaveHistory raise it themselves for that reason and make no Push meanwhile.
void TfrmFindDlg::Push()
{
    m_pushing = true;
    const TFindCriteria& c = m_criteria;
    PutText(*cmbFindPathStart, c.cmbFindPathStart);
    btnChooseFolder->SetEnabled(c.btnChooseFolder.enabled);
    PutText(*cmbExcludeDirectories, c.cmbExcludeDirectories);
    PutIndex(*cmbSearchDepth, c.cmbSearchDepth);
    PutText(*cmbFindFileMask, c.cmbFindFileMask);
    PutText(*cmbExcludeFiles, c.cmbExcludeFiles);
    PutText(*cmbFindText, c.cmbFindText);
    PutText(*cmbReplaceText, c.cmbReplaceText);
    for (const auto& [box, state] : CheckBoxes())
        PutCheck(*box, *state);
    lblEncoding->SetEnabled(c.lblEncoding.enabled);
    PutIndex(*cmbEncoding, c.cmbEncoding);
    btnEncoding->SetEnabled(c.btnEncoding.enabled);
    btnEncoding->SetVisible(c.btnEncoding.visible);
    PutPicker(*ZVDateFrom, c.ZVDateFrom);
    PutPicker(*ZVDateTo, c.ZVDateTo);
    PutPicker(*ZVTimeFrom, c.ZVTimeFrom);
    PutPicker(*ZVTimeTo, c.ZVTimeTo);
    PutSpin(*seNotOlderThan, c.seNotOlderThan);
    PutIndex(*cmbNotOlderThanUnit, c.cmbNotOlderThanUnit);
    PutSpin(*seFileSizeFrom, c.seFileSizeFrom);
    PutSpin(*seFileSizeTo, c.seFileSizeTo);
    PutIndex(*cmbFileSizeUnit, c.cmbFileSizeUnit);
    if (edtAttrib->Text() != c.edtAttrib.text)
        edtAttrib->SetText(c.edtAttrib.text);
    pnlDuplicates->SetEnabled(c.pnlDuplicates.enabled);
    PutIndex(*cmbPlugin, c.cmbPlugin);
    // The page of an archive's search cannot be hidden in this control: its controls are disabled.
    for (Control* child : tsPlugins->Controls())
        child->SetEnabled(c.tsPlugins.visible);
    // The frame's handler is called explicitly so that its contents follow the tick whether or not
    // SetChecked raises onChange. When the tick already agrees, nothing is done.
    if (frmContentPlugins->chkUsePlugins->Checked() != c.contentPlugins.use)
    {
        frmContentPlugins->chkUsePlugins->SetChecked(c.contentPlugins.use);
        frmContentPlugins->chkUsePluginsChange();
    }
    m_pushing = false;
}

// The record is filled from two places: the criteria write their part, then the plugin frame adds
// its conditions. The Pull makes sure the record holds what the window shows now.
void TfrmFindDlg::FillSearchRecord(TSearchTemplateRec& record, bool withStartPath)
{
    Pull();
    m_criteria.FillSearchRecord(record, withStartPath);
    frmContentPlugins->Save(record);
}

void TfrmFindDlg::LoadSearchRecord(const TSearchTemplateRec& record)
{
    Pull();
    m_criteria.LoadSearchRecord(record);
    Push();
    // The frame's conditions are loaded only while searching in archives is available; otherwise
    // the frame keeps what it had and the page stays the one the criteria hold.
    if (m_criteria.cbFindInArchive.enabled)
    {
        frmContentPlugins->Load(record);
        // Load may have changed the frame's tick, which the criteria do not see until this Pull.
        // The page is then chosen again, because the earlier choice could not take that tick into
        // account.
        Pull();
        m_criteria.page = m_criteria.ChoosePage();
    }
    pgcSearch->SetActivePageIndex(m_criteria.page);
}

// Gathers the clock, settings and histories into one input structure, so the criteria can reset
// themselves without reading any of these. The Pull matters because clearPaths lets the caller
// decide about the paths, and the criteria should start from the ones shown.
void TfrmFindDlg::ClearFilter(bool clearPaths)
{
    Pull();
    TClearFilterInputs inputs;
    inputs.now = LocalNowValue();
    // Without settings both flags keep the defaults of TClearFilterInputs.
    if (const config::TMainSettings* settings = FindSettings())
    {
        inputs.initiallyClearFileMask = settings->fileOperationsInitiallyClearFileMask;
        inputs.partialNameSearch = settings->fileOperationsPartialNameSearch;
    }
    // The emptiness test is needed because front() on an empty vector is undefined. With no
    // history the input stays at its default.
    if (const std::vector<std::string> masks = HistoryTexts(config::HistoryKind::FileMask); !masks.empty())
        inputs.newestFileMask = masks.front();
    if (const std::vector<std::string> texts = HistoryTexts(config::HistoryKind::SearchText); !texts.empty())
        inputs.newestSearchText = texts.front();
    inputs.firstTextSearch = FirstTextSearch();
    m_criteria.ClearFilter(clearPaths, inputs);
    Push();
}

void TfrmFindDlg::SetupForFileSource(bool packerArchive, int32_t capabilities, const std::string& address)
{
    Pull();
    m_criteria.SetupForFileSource(packerArchive, capabilities, address);
    Push();
}

// Refreshes the plugin list. The private copies are replaced only while m_rsxSearchOwner is unset;
// with an owner the present modules stay, and the names are taken from them.
void TfrmFindDlg::LoadPlugins()
{
    // The window searches with copies of its own; the configured list keeps its loaded libraries.
    if (!m_rsxSearchOwner)
        m_rsxModules.Assign(filesources::ConfiguredSearchPlugins());
    TSearchPluginNames names;
    for (int32_t i = 0; i < m_rsxModules.Count(); ++i)
        names.emplace_back(m_rsxModules.GetRsxModule(i)->Name, m_rsxModules.GetRsxModule(i)->Description);
    m_criteria.LoadPlugins(names);
    // The items have to be in place before Push, which sets an index that refers to the new list.
    cmbPlugin->SetItems(m_criteria.pluginEntries);
    Push();
}

namespace
{

// True from program start until a text search of any kind was recorded.
bool s_firstTextSearch = true;

} // namespace

// The answer is shared by all search windows of the process, not kept per window. It goes from
// true to false once and nothing here turns it back.
bool FirstTextSearch() noexcept
{
    return s_firstTextSearch;
}

void TextSearchRecorded() noexcept
{
    s_firstTextSearch = false;
}

// Ties each history field to its stored list, for both LoadHistory and SaveHistory. A field added
// here is loaded and saved without further code, unless it needs a condition like the two text
// fields.
std::vector<std::pair<ComboBox*, config::HistoryKind>> TfrmFindDlg::HistoryCombos()
{
    return {{cmbFindFileMask, config::HistoryKind::FileMask},
            {cmbFindPathStart, config::HistoryKind::SearchDirectories},
            {cmbExcludeDirectories, config::HistoryKind::SearchExcludeDirectories},
            {cmbExcludeFiles, config::HistoryKind::SearchExcludeFiles},
            {cmbFindText, config::HistoryKind::SearchText},
            {cmbReplaceText, config::HistoryKind::ReplaceText}};
}

// Replaces the drop-down lists and leaves the fields' text alone. m_pushing keeps the changes from
// running Changed on each combo in turn.
void TfrmFindDlg::LoadHistory()
{
    m_pushing = true;
    for (const auto& [combo, kind] : HistoryCombos())
    {
        // Kept aside and put back because replacing the items may disturb the text in the field.
        const std::string text = combo->Text();
        combo->SetItems(HistoryTexts(kind));
        combo->SetText(text);
    }
    m_pushing = false;
}

// Adds the current texts to the drop-down lists and copies these to the stored histories. The Pull
// must come first, as the tests below read the ticks from the criteria.
void TfrmFindDlg::SaveHistory()
{
    Pull();
    m_pushing = true;
    for (const auto& [combo, kind] : HistoryCombos())
    {
        const bool text = kind == config::HistoryKind::SearchText;
        // A search or replacement text is recorded only if its box is ticked. With "Find text"
        // off, whatever is left in that field does not enter the history, and the first text
        // search stays unrecorded.
        if ((text && !m_criteria.cbFindText.checked) ||
            (kind == config::HistoryKind::ReplaceText && !m_criteria.cbReplaceText.checked))
            continue;
        // Search texts carry their options as a number beside the text; the other kinds store 0.
        // The number travels as the item's object and is read back through ItemObject below.
        foundation::AddToHistoryList(combo->Text(), *combo, text ? GetTextSearchOptions() : 0);
        if (text)
            TextSearchRecorded();
        if (config::THistories* histories = SearchHistories())
        {
            config::THistoryList& list = (*histories)[kind];
            // The stored list is rebuilt from the combo rather than extended, so an entry deleted
            // from the drop-down disappears here too, and order and options match what is shown.
            // Without a history store only the combo is updated.
            list.clear();
            for (int i = 0; i < static_cast<int>(combo->Items().size()); ++i)
                list.push_back({combo->Items()[static_cast<size_t>(i)], combo->ItemObject(i)});
        }
    }
    m_pushing = false;
}

// Returns true after showing the error, so a caller only has to stop. The criteria decide which
// expressions to test and with which of the two compilers; these do nothing but try to compile.
bool TfrmFindDlg::HasInvalidRegExpr()
{
    Pull();
    TRegExprCompilers compilers;
    // For expressions handled as UTF-16: the UTF-8 text of the field is converted first, and
    // SetExpression is expected to throw on a bad one.
    compilers.wide = [](std::string_view expression)
    {
        return CompileError(
            [expression]
            {
                foundation::TRegExprW regExpr;
                regExpr.SetExpression(rtl::Utf8ToUtf16(expression));
            });
    };
    // For expressions applied to file contents, where the encoding matters. The created expression
    // is thrown away, since only an exception is of interest. Capturing by reference is enough
    // because CompileError runs the function before it returns.
    compilers.text = [](std::string_view encoding, std::string_view expression)
    { return CompileError([&] { CreateContentExpression(encoding, expression, true); }); };
    const std::optional<std::string> message = m_criteria.HasInvalidRegExpr(compilers);
    if (!message)
        return false;
    ShowError(*message);
    return true;
}

void TfrmFindDlg::btnEncodingClick()
{
    Pull();
    // The dialog works on a copy, so cancelling leaves the criteria as they were.
    std::vector<TEncodingEntry> encodings = m_criteria.cmbEncoding.entries;
    if (!chooseEncoding || !chooseEncoding(encodings))
        return;
    // Only the marks go back, matched by position: three entries with the second marked give
    // false, true, false. The chooser must therefore keep the order and number of the entries.
    std::vector<bool> marks;
    for (const TEncodingEntry& entry : encodings)
        marks.push_back(entry.marked);
    m_criteria.EncodingsChosen(marks);
    Push();
}

void TfrmFindDlg::btnAddAttributeClick()
{
    std::string pattern;
    if (!editAttributes || !editAttributes(pattern))
        return;
    // The Pull waits until the editor was confirmed, so a cancelled one changes nothing, and the
    // pattern is added to the text as it stands now.
    Pull();
    // The position is raised to 0 before the cast, since -1 turned into size_t would become the
    // largest possible position.
    m_criteria.AddAttributePattern(pattern, static_cast<size_t>(std::max(0, edtAttrib->SelStart())));
    Push();
}

} // namespace search
