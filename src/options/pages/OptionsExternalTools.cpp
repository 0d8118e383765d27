/*
 * Builds the three pages that configure the viewer, the editor and the differ, each on top of a
 * shared base that edits one external tool record. Load copies the stored record into the controls
 * and into m_options, the change handlers then keep m_options in step with the controls, and Save
 * writes it back as a whole. Each derived page runs the base method first and then moves its own
 * settings directly between its controls and OptionsSettings. Those own settings have no working
 * copy: until Save they exist only in the controls.
 */
#include "options/pages/OptionsExternalTools.h"

#include "editor/window/EditorWindow.h"
#include "foundation/PathVariables.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsMisc.h"
#include "options/pages/PageLayout.h"

#include <string>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsToolViewer{"ulng.rstoolviewer", "Viewer"};
const foundation::ResourceString rsToolEditor{"ulng.rstooleditor", "Editor"};
const foundation::ResourceString rsToolDiffer{"ulng.rstooldiffer", "Differ"};
// The text before the semicolon becomes item 0 and the text after it item 1. Load and Save use
// these indexes as the stored value, so a translation must keep both parts in this order.
const foundation::ResourceString rsOptDifferFramePosition{
    "ulng.rsoptdifferframeposition",
    "Active frame panel on left, inactive on right (legacy);Left frame panel on left, right on right"};

// Centres the caption vertically, so that it lines up with the field that follows it in the same
// row.
Label& AddRowLabel(Panel& row, const char* name, const char* caption)
{
    Label& label = AddLeft<Label>(row, name, caption);
    label.SetLayout(VerticalAlignment::Center);
    return label;
}

} // namespace

// Creates the controls first and attaches the handlers last, because the handlers reach through
// the member pointers and those are unset until the controls exist. The tool given here decides
// which record Load reads and Save overwrites.
TfrmOptionsToolBase::TfrmOptionsToolBase(const TOptionsEditorClass& editorClass, config::TExternalTool tool)
    : TOptionsEditor(editorClass)
    , m_tool(tool)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    cbToolsUseExternalProgram = &AddTop<CheckBox>(*this, "cbToolsUseExternalProgram", "&Use external program");
    lblToolsPath = &AddTop<Label>(*this, "lblToolsPath", "&Path to program to execute");
    Panel& pathRow = AddRow(*this);
    btnRelativeToolPath = &AddPathButton(pathRow, "btnRelativeToolPath");
    fneToolsPath = &AddFileNameBox(pathRow, "fneToolsPath");
    // Ties the label's mnemonic to the file name box, since a label cannot take the focus itself.
    lblToolsPath->SetFocusControl(fneToolsPath);
    lblToolsParameters = &AddTop<Label>(*this, "lblToolsParameters", "A&dditional parameters");
    edtToolsParameters = &AddTop<Edit>(*this, "edtToolsParameters");
    lblToolsParameters->SetFocusControl(edtToolsParameters);
    cbToolsRunInTerminal = &AddTop<CheckBox>(*this, "cbToolsRunInTerminal", "&Execute in terminal");
    cbToolsKeepTerminalOpen =
        &AddTop<CheckBox>(*this, "cbToolsKeepTerminalOpen", "&Keep terminal window open after executing program");
    pmPathHelper = &Make<PopupMenu>();
    pmPathHelper->SetName("pmPathHelper");

    // The two boxes that also enable or disable other controls go through methods. The remaining
    // handlers just copy their value into the matching field of m_options.
    cbToolsUseExternalProgram->onChange = [this](CheckBox&) { cbToolsUseExternalProgramChange(); };
    cbToolsRunInTerminal->onChange = [this](CheckBox&) { cbToolsRunInTerminalChange(); };
    cbToolsKeepTerminalOpen->onChange = [this](CheckBox& box) { m_options.KeepTerminalOpen = box.Checked(); };
    fneToolsPath->Field().onChange = [this](Edit&) { m_options.Path = fneToolsPath->FileName(); };
    edtToolsParameters->onChange = [this](Edit& edit) { m_options.Parameters = edit.Text(); };
    // A program inside the program or configuration folder is kept with its variable, so it moves along.
    fneToolsPath->onAcceptFileName = [](controls::TFileNameEdit&, std::string& fileName)
    {
        fileName = foundation::ReplacePathsWithVariables(fileName);
        return true;
    };
    btnRelativeToolPath->onClick = [this](Control&) { ShowPathHelperMenu(*pmPathHelper, *fneToolsPath, false, *this); };
}

// Brings the enabling in line with the box as it stands after construction. It also writes that
// state into m_options.Enabled, which Load later replaces with the stored value.
void TfrmOptionsToolBase::Init()
{
    cbToolsUseExternalProgramChange();
}

// Fills the controls from the stored record. Setting a control can fire its handler, which writes
// into m_options, so the values come from a separate local copy that no handler touches.
void TfrmOptionsToolBase::Load()
{
    const config::TExternalToolOptions stored = OptionsSettings().externalTools[m_tool];
    m_options = stored;
    cbToolsUseExternalProgram->SetChecked(stored.Enabled);
    fneToolsPath->SetFileName(stored.Path);
    edtToolsParameters->SetText(stored.Parameters);
    cbToolsRunInTerminal->SetChecked(stored.RunInTerminal);
    cbToolsKeepTerminalOpen->SetChecked(stored.KeepTerminalOpen);
    // The handlers run only on a change; the copy and the enabling follow the record in any case.
    m_options = stored;
    cbToolsUseExternalProgramChange();
}

// Replaces the whole record, including the fields of disabled controls. A path typed before the
// external program was switched off is therefore still there when it is switched on again.
TOptionsSaveFlags TfrmOptionsToolBase::Save()
{
    OptionsSettings().externalTools[m_tool] = m_options;
    return 0;
}

// Greys out everything that only matters for an external program. The box itself is not in the
// list, otherwise it could not be ticked again. The disabled controls keep their contents, and
// only Enabled changes in m_options.
void TfrmOptionsToolBase::cbToolsUseExternalProgramChange()
{
    const bool enabled = cbToolsUseExternalProgram->Checked();
    for (Control* control :
         std::initializer_list<Control*>{lblToolsPath, fneToolsPath, btnRelativeToolPath, lblToolsParameters,
                                         edtToolsParameters, cbToolsRunInTerminal, cbToolsKeepTerminalOpen})
        control->SetEnabled(enabled);
    m_options.Enabled = enabled;
}

// Keeping the terminal open only makes sense when there is one, so that box follows this one. Its
// tick survives being disabled, and m_options.KeepTerminalOpen is left alone.
void TfrmOptionsToolBase::cbToolsRunInTerminalChange()
{
    cbToolsKeepTerminalOpen->SetEnabled(cbToolsRunInTerminal->Checked());
    m_options.RunInTerminal = cbToolsRunInTerminal->Checked();
}

// Describes the page to the options window. It holds the address of the resource string and not
// its text, so that string has to live as long as this object, which namespace scope ensures for
// both.
const TOptionsEditorClass TfrmOptionsViewer::kClass{
    "TfrmOptionsViewer",         &rsToolViewer, {}, 22, false, "/configuration.html#ConfigToolsViewer",
    &MakePage<TfrmOptionsViewer>};

TfrmOptionsViewer::TfrmOptionsViewer()
    : TfrmOptionsToolBase(kClass, config::etViewer)
{
    gbInternalViewer = &AddGroup(*this, "gbInternalViewer", "Internal viewer options");
    Panel& row = AddRow(*gbInternalViewer);
    lblNumberColumnsViewer = &AddRowLabel(row, "lblNumberColumnsViewer", "&Number of columns in book viewer");
    seNumberColumnsViewer = &AddLeft<SpinEdit>(row, "seNumberColumnsViewer");
    // The book viewer shows one to three columns. The same range guarantees that the cast to
    // int32_t in Save loses nothing.
    seNumberColumnsViewer->SetRange(1, 3);
    seNumberColumnsViewer->SetWidth(55);
    lblNumberColumnsViewer->SetFocusControl(seNumberColumnsViewer);
}

// The base fills the external program part. The column count is a setting of its own, outside the
// tool record.
void TfrmOptionsViewer::Load()
{
    TfrmOptionsToolBase::Load();
    seNumberColumnsViewer->SetValue(OptionsSettings().viewerNumberOfColumns);
}

TOptionsSaveFlags TfrmOptionsViewer::Save()
{
    TfrmOptionsToolBase::Save();
    OptionsSettings().viewerNumberOfColumns = static_cast<int32_t>(seNumberColumnsViewer->Value());
    return 0;
}

const TOptionsEditorClass TfrmOptionsEditor::kClass{
    "TfrmOptionsEditor",         &rsToolEditor, {}, 10, false, "/configuration.html#ConfigToolsEditor",
    &MakePage<TfrmOptionsEditor>};

// Creates the option boxes from a table whose index is also the index into optionBoxes. The named
// references in the class, Load and Save rely on that same order.
TfrmOptionsEditor::TfrmOptionsEditor()
    : TfrmOptionsToolBase(kClass, config::etEditor)
{
    SetName("frmOptionsEditor");
    gbInternalEditor = &AddGroup(*this, "gbInternalEditor", "Internal editor options");
    struct Box
    {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // The order must match kEditorOptionBits and the references in the header. The array size is
    // fixed by kEditorOptionBoxCount, so a missing row would still compile and leave null pointers
    // for its name, caption and hint.
    static constexpr Box kBoxes[kEditorOptionBoxCount] = {
        {"chkAutoIndent", "Auto Indent",
         "Allows to indent the caret, when new line is created with <Enter>, with the same amount of leading "
         "white space as the preceding line"},
        {"chkGroupUndo", "Group Undo",
         "All continuous changes of the same type will be processed in one call instead of undoing/redoing "
         "each one"},
        {"chkRightEdge", "Right margin:", ""},
        {"chkScrollPastEndLine", "Caret past end of line",
         "Allows caret to go into empty space beyond end-of-line "
         "position"},
        {"chkShowSpecialChars", "Show special characters", "Shows special characters for spaces and tabulations"},
        {"chkSmartTabs", "Smart Tabs",
         "When using <Tab> key, caret will go to the next non-space character of the previous line"},
        {"chkTabIndent", "Tab indents blocks",
         "When active <Tab> and <Shift+Tab> act as block indent, unindent when text is selected"},
        {"chkTabsToSpaces", "Use spaces instead tab characters",
         "Converts tab characters to a specified number of space characters (when entering)"},
        {"chkTrimTrailingSpaces", "Delete trailing spaces",
         "Auto delete trailing spaces, this applies only to "
         "edited lines"},
    };
    for (size_t i = 0; i < kEditorOptionBoxCount; ++i)
    {
        // Index 2 is chkRightEdge. Its row in the table has no hint text, so the branch ends with
        // continue and skips the hint lines below.
        if (i == 2)
        {
            // The right margin's box and its column share a row.
            Panel& row = AddRow(*gbInternalEditor);
            optionBoxes[i] = &AddLeft<CheckBox>(row, kBoxes[i].name, kBoxes[i].caption);
            optionBoxes[i]->SetAutoSize(true);
            seeRightEdge = &AddLeft<SpinEdit>(row, "seeRightEdge");
            seeRightEdge->SetRange(16, 512);
            seeRightEdge->SetWidth(60);
            continue;
        }
        optionBoxes[i] = &AddTop<CheckBox>(*gbInternalEditor, kBoxes[i].name, kBoxes[i].caption);
        optionBoxes[i]->SetHint(kBoxes[i].hint);
        optionBoxes[i]->SetShowHint(true);
    }
    const char* tabHint = "Please note that the \"Smart Tabs\" option takes precedence over the tabulation to be "
                          "performed";
    Panel& tabRow = AddRow(*gbInternalEditor);
    lblTabWidth = &AddRowLabel(tabRow, "lblTabWidth", "Tab width:");
    lblTabWidth->SetHint(tabHint);
    lblTabWidth->SetShowHint(true);
    // A plain text field, unlike the spin edits around it, so it can hold text that is not a
    // number. Save passes the text through TabWidthFromText before storing it.
    edTabWidth = &AddLeft<Edit>(tabRow, "edTabWidth");
    edTabWidth->SetWidth(50);
    edTabWidth->SetHint(tabHint);
    edTabWidth->SetShowHint(true);
    lblTabWidth->SetFocusControl(edTabWidth);
    lblBlockIndent = &AddRowLabel(tabRow, "lblBlockIndent", "Block indent:");
    lblBlockIndent->GetBorderSpacing().left = 12;
    seeBlockIndent = &AddLeft<SpinEdit>(tabRow, "seeBlockIndent");
    seeBlockIndent->SetRange(0, 20);
    seeBlockIndent->SetWidth(55);
    lblBlockIndent->SetFocusControl(seeBlockIndent);
}

// Unpacks the stored option value into one tick per box. The special characters flag is kept in a
// separate setting, where any nonzero value counts as on, and is passed in beside the options.
void TfrmOptionsEditor::Load()
{
    TfrmOptionsToolBase::Load();
    const config::TMainSettings& settings = OptionsSettings();
    const bool specialChars = settings.editorSynEditSpecialChars != 0;
    const TEditorOptionBoxes boxes = EditorOptionBoxesOf(settings.editorSynEditOptions, specialChars);
    for (size_t i = 0; i < kEditorOptionBoxCount; ++i)
        optionBoxes[i]->SetChecked(boxes[i]);
    chkShowSpecialChars->SetEnabled(specialChars);
    edTabWidth->SetText(std::to_string(settings.editorSynEditTabWidth));
    seeBlockIndent->SetValue(settings.editorSynEditBlockIndent);
    seeRightEdge->SetValue(settings.editorSynEditRightEdge);
}

// Writes the settings before it looks for an open editor, because ApplyEditorOptions takes no
// arguments and has to find the new values already stored. Without an open editor, LastEditor
// gives null and nothing more happens.
TOptionsSaveFlags TfrmOptionsEditor::Save()
{
    TfrmOptionsToolBase::Save();
    config::TMainSettings& settings = OptionsSettings();
    TEditorOptionBoxes boxes{};
    for (size_t i = 0; i < kEditorOptionBoxCount; ++i)
        boxes[i] = optionBoxes[i]->Checked();
    // The stored value goes in together with the ticks, so the result is built from the old
    // options and not from the boxes alone.
    settings.editorSynEditOptions = EditorOptionsOf(settings.editorSynEditOptions, boxes);
    settings.editorSynEditTabWidth = TabWidthFromText(edTabWidth->Text());
    // Shows the number that was really stored. If the typed text was not usable as it stood, the
    // field now displays what TabWidthFromText made of it.
    edTabWidth->SetText(std::to_string(settings.editorSynEditTabWidth));
    settings.editorSynEditBlockIndent = static_cast<int32_t>(seeBlockIndent->Value());
    settings.editorSynEditRightEdge = static_cast<int32_t>(seeRightEdge->Value());
    // The open editor the user last worked in shows the new options at once.
    if (editor::window::TfrmEditor* window = editor::window::LastEditor())
        window->ApplyEditorOptions();
    return 0;
}

const TOptionsEditorClass TfrmOptionsDiffer::kClass{
    "TfrmOptionsDiffer",         &rsToolDiffer, {}, 25, false, "/configuration.html#ConfigToolsDiffer",
    &MakePage<TfrmOptionsDiffer>};

// Leaves the radio group empty; Init adds its items.
TfrmOptionsDiffer::TfrmOptionsDiffer()
    : TfrmOptionsToolBase(kClass, config::etDiffer)
{
    rgResultingFramePositionAfterCompare =
        &AddRadioGroup(*this, "rgResultingFramePositionAfterCompare", "Position of frame panel after the comparison:");
}

// The items have to exist before Load can select one of them by index.
void TfrmOptionsDiffer::Init()
{
    TfrmOptionsToolBase::Init();
    rgResultingFramePositionAfterCompare->SetItems(SplitItems(rsOptDifferFramePosition.Text()));
}

// Only a stored 1 selects the second item. Any other value, for example 0 or 7, falls back to the
// first, so one item is always selected after loading.
void TfrmOptionsDiffer::Load()
{
    TfrmOptionsToolBase::Load();
    const int32_t position = OptionsSettings().toolsDifferFramePosAfterComp;
    rgResultingFramePositionAfterCompare->SetItemIndex(position == 1 ? 1 : 0);
}

// An index below zero means that no item is selected. The stored position then stays as it was
// instead of being overwritten with -1.
TOptionsSaveFlags TfrmOptionsDiffer::Save()
{
    TfrmOptionsToolBase::Save();
    if (rgResultingFramePositionAfterCompare->ItemIndex() >= 0)
        OptionsSettings().toolsDifferFramePosAfterComp = rgResultingFramePositionAfterCompare->ItemIndex();
    return 0;
}

} // namespace options
