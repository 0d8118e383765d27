/*
 * Shows a toolbar as live tool bar controls on an options page and edits the items behind them.
 * Init makes an empty top bar, and Load fills it from the page's node in the main configuration. A
 * click makes a button current: SaveCurrentButton first writes the edit fields into the old item,
 * then LoadCurrentButton fills the fields from the new one. Selecting a menu item opens a further
 * bar that works directly on that item's own list, so Save has to store just the top bar. Two thin
 * pages bind this editor to the settings of one bar each, and a last page holds the path style
 * which the editor's file dialogs apply.
 */
#include "options/pages/OptionsToolbar.h"

#include "config/ConfigPaths.h"
#include "config/ForeignManager.h"
#include "controls/ShowMsg.h"
#include "editor/search/EditSearchReplace.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/StringUtils.h"
#include "foundation/TextUtils.h"
#include "main/commands/IFormCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/toolbar/ToolBarExchange.h"
#include "options/ControlSignatures.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsHotkeys.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/DragManager.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace options
{

using namespace framework;
using namespace pages;
using toolbar::TLUXCommandItem;
using toolbar::TLUXMenuItem;
using toolbar::TLUXNormalItem;
using toolbar::TLUXProgramItem;
using toolbar::TLUXSeparatorItem;
using toolbar::TLUXToolBar;
using toolbar::TLUXToolButton;
using toolbar::TLUXToolItem;

namespace
{

const foundation::ResourceString rsOptionsEditorToolbar{"ulng.rsoptionseditortoolbar", "Toolbar"};
const foundation::ResourceString rsOptionsEditorToolbarMiddle{"ulng.rsoptionseditortoolbarmiddle", "Toolbar Middle"};
const foundation::ResourceString rsOptionsEditorToolbarExtra{"ulng.rsoptionseditortoolbarextra", "Toolbar Extra"};
// The order of the four names is fixed by code: the index in the radio group is the item kind that
// NewItemOfKind and LoadCurrentButton use, 0 separator, 1 internal command, 2 external command, 3
// menu. A translation may change the words and the accelerators, not the order or the number of
// parts.
const foundation::ResourceString rsToolItemTypes{"ulng.rstoolitemtypes",
                                                 "S&eparator;Inte&rnal command;E&xternal command;Men&u"};
// The path styles, one text each: the program folder's variable is no text to translate.
const foundation::ResourceString rsToolbarPathAbsolute{"ulng.rstoolbarpathabsolute", "With complete absolute path"};
// FillPlaceholder puts the variable's name in for %s when the combo box is filled.
const foundation::ResourceString rsToolbarPathRelativeTo{"ulng.rstoolbarpathrelativeto", "Path relative to %s"};
const foundation::ResourceString rsToolbarPathRelativeToFollowing{"ulng.rstoolbarpathrelativetofollowing",
                                                                  "Relative to the following"};
const foundation::ResourceString rsMsgNoReplacement{"ulng.rsmsgnoreplacement", "No replacement took place."};
// The number goes in through FillPlaceholder as finished text, not through a printf call.
const foundation::ResourceString rsMsgReplacementCount{"ulng.rsmsgreplacementcount", "Number of replacement: %d"};
const foundation::ResourceString rsMsgToolbarSaved{"ulng.rsmsgtoolbarsaved", "Saved!\nToolbar filename: %s"};
const foundation::ResourceString rsImportedRvToolbar{"ulng.rsimportedrvtoolbar", "Imported RV toolbar"};
const foundation::ResourceString rsImportedVnToolbar{"ulng.rsimportedvntoolbar", "Imported VN toolbar"};
const foundation::ResourceString rsNone{"ulng.rsoptsnone", "<none>"};

// Filter indexes count from 1, so in this list the .BAR entry is number 3.
// miImportFromAnythingClick sets its filterIndex by this order.
const char kToolbarFilter[] = "RV Toolbar files|*.toolbar|.xml Config files|*.xml|VN Toolbar files|*.BAR|Any files|*";
// Without the .xml entry the .BAR filter moves up to number 2, which is what the export dialog
// uses.
const char kToolbarSaveFilter[] = "RV Toolbar files|*.toolbar|VN Toolbar files|*.BAR|Any files|*";

// Tag bits of the exchange entries.
constexpr int kKindMask = 3;
// The kind sits in the two lowest bits and is a number from 0 to 3, not a set of flags: mask with
// kKindMask and compare for equality. Testing a single bit would take a backup (3) for a foreign
// bar (1) as well.
constexpr int kKindForeignMain = 0;
constexpr int kKindForeignBar = 1;
constexpr int kKindOwnFile = 2;
constexpr int kKindBackup = 3;
// The target is two bits that combine: 0 is the top bar, 0x20 the current bar, 0x10 a new sub-bar
// in the top bar and 0x30 a new sub-bar in the current bar.
constexpr int kTargetMask = 0x30;
constexpr int kTargetCurrent = 0x20;
constexpr int kTargetNewBar = 0x10;
constexpr int kReplace = 0x80;

// An item's ID is made as the tool items make theirs.
std::string NewIdText()
{
    // A throwaway item is made just to read its ID, which is a copy by the time the item is gone.
    return TLUXNormalItem().GetID();
}

// The message's one placeholder ("%s" or "%d") replaced by `value`.
std::string FillPlaceholder(std::string format, const std::string& value)
{
    // Returns at the first placeholder replaced, with %s tried before %d, so the inserted value is
    // not scanned again: a file name that holds "%d" survives. A text without a placeholder comes
    // back unchanged and merely lacks the value.
    for (const char* placeholder : {"%s", "%d"})
        if (const size_t at = format.find(placeholder); at != std::string::npos)
            return format.replace(at, 2, value);
    return format;
}

// Null while there is no hotkey manager, or when it has no form named "Main". The hotkey methods
// below test for that before they use it.
hotkeys::THMForm* MainHotkeysForm()
{
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    return manager ? manager->Forms().Find("Main") : nullptr;
}

// Null without a configuration chain in the environment. Load then leaves the top bar empty and
// Save skips the toolbar.
foundation::TXmlConfig* MainConfiguration()
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? configuration->MainConfig() : nullptr;
}

// The fixed width, 90 in the edit rows, makes the fields of stacked rows start at the same column.
// The label is returned for the callers that change its text later, such as the slider values.
Label& AddCaption(Panel& row, const char* name, const char* caption, int width)
{
    Label& label = AddLeft<Label>(row, name, caption);
    label.SetAutoSize(false);
    label.SetWidth(width);
    label.SetLayout(VerticalAlignment::Center);
    return label;
}

// Takes the width that the caption and the right-hand buttons of the row leave over.
Edit& AddClientEdit(Panel& row, const char* name)
{
    Edit& edit = row.Add<Edit>();
    edit.SetName(name);
    edit.SetAlign(Align::Client);
    edit.SetMaxLength(259);
    return edit;
}

Button& AddRightButton(Panel& row, const char* name, const char* caption, int width)
{
    Button& button = row.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAlign(Align::Right);
    button.SetWidth(width);
    button.GetBorderSpacing().left = 4;
    return button;
}

// A row whose controls do not measure themselves (track bars, buttons, labels).
Panel& AddFixedRow(Control& parent, int height)
{
    Panel& row = AddRow(parent);
    row.SetAutoSize(false);
    row.SetHeight(height);
    return row;
}

// Made invisible, as no button is selected yet. ShowEditControls decides from then on which of the
// panels show.
Panel& AddGroupPanel(Control& parent, const char* name)
{
    Panel& panel = AddRow(parent);
    panel.SetName(name);
    panel.SetVisible(false);
    return panel;
}

} // namespace

// Local time in a form that can be part of a file name, hence dashes instead of colons between
// hours, minutes and seconds. The fields are zero-padded to two digits, so that names made this
// way sort by time.
std::string DateTimeStampNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 prints as "01".
    std::snprintf(text, sizeof text, "%d-%2.2d-%2.2d@%2.2d-%2.2d-%2.2d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// One set of replaceable dialogs shared by the toolbar pages. Its entries may be empty, so callers
// test chooseCommand and runFileDialog before calling them.
TToolbarPageDialogs& ToolbarPageDialogs()
{
    static TToolbarPageDialogs s_dialogs;
    return s_dialogs;
}

// Reads the settings afresh at each call, so that a style changed on the path style page counts
// from the next file dialog on. An empty base folder becomes the program folder's variable here.
// Code that needs the base should come through this function instead of reading the setting.
pages::TToolbarPathStyle ToolbarPathStyleOf(const config::TMainSettings& settings)
{
    pages::TToolbarPathStyle style;
    style.filenameStyle = settings.layoutButtonBarFilenameStyle;
    style.pathToBeRelativeTo = settings.layoutButtonBarPathToBeRelativeTo.empty()
                                   ? "%NAVIGATOR_PATH%"
                                   : settings.layoutButtonBarPathToBeRelativeTo;
    style.modifierElements = settings.layoutButtonBarPathModifierElements;
    return style;
}

// ---------------------------------------------------------------------------------------------------
// The editor

TfrmOptionsToolbarBase::TfrmOptionsToolbarBase(const TOptionsEditorClass& editorClass)
    : TOptionsEditor(editorClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;

    GroupBox& appearance = AddGroup(*this, "gbGroupBox", "Appearance");
    appearance.GetBorderSpacing().top = 0;
    pnlSizes = &AddRow(appearance);
    AddCaption(*pnlSizes, "lblBarSize", "&Bar size:", 60);
    trbBarSize = &AddLeft<TrackBar>(*pnlSizes, "trbBarSize");
    // The range is in slider positions, not in pixels. SliderPositionToSize and
    // SizeToSliderPosition convert between the two, and the label next to the slider shows the
    // converted size.
    trbBarSize->SetRange(10, 40);
    trbBarSize->SetWidth(130);
    trbBarSize->GetConstraints().minHeight = 28;
    lblBarSizeValue = &AddCaption(*pnlSizes, "lblBarSizeValue", "", 28);
    AddCaption(*pnlSizes, "lblIconSize", "Ic&on size:", 60);
    trbIconSize = &AddLeft<TrackBar>(*pnlSizes, "trbIconSize");
    // Slider positions again, converted by the same two functions as those of the bar size.
    trbIconSize->SetRange(8, 32);
    trbIconSize->SetWidth(130);
    trbIconSize->GetConstraints().minHeight = 28;
    lblIconSizeValue = &AddCaption(*pnlSizes, "lblIconSizeValue", "", 28);
    Panel& checks = AddRow(appearance);
    cbFlatButtons = &AddLeft<CheckBox>(checks, "cbFlatButtons", "&Flat buttons");
    cbFlatButtons->SetAutoSize(true);
    cbShowCaptions = &AddLeft<CheckBox>(checks, "cbShowCaptions", "Sho&w captions");
    cbShowCaptions->SetAutoSize(true);
    cbReportErrorWithCommands = &AddLeft<CheckBox>(checks, "cbReportErrorWithCommands", "Report errors with commands");
    cbReportErrorWithCommands->SetAutoSize(true);

    // Holds the top bar and the open sub-bars as child controls. There is no separate list of
    // bars: Toolbars() finds them by looking through the children of this panel.
    pnToolbars = &AddRow(*this);
    pnToolbars->SetName("pnToolbars");
    pnToolbars->SetBevelOuter(Bevel::Lowered);
    pnToolbars->GetConstraints().minHeight = 30;

    Panel& buttons = AddFixedRow(*this, 27);
    btnInsertButton = &AddLeft<Button>(buttons, "btnInsertButton", "&Insert new button");
    btnInsertButton->SetWidth(130);
    btnCloneButton = &AddLeft<Button>(buttons, "btnCloneButton", "C&lone button");
    btnCloneButton->SetWidth(100);
    btnDeleteButton = &AddLeft<Button>(buttons, "btnDeleteButton", "&Delete");
    btnDeleteButton->SetWidth(80);
    btnOther = &AddLeft<Button>(buttons, "btnOther", "Other...");
    btnOther->SetWidth(80);

    pnlEditToolbar = &AddRow(*this);
    pnlEditToolbar->SetName("pnlEditToolbar");
    // Its items are set in Init, from the translated list of type names.
    rgToolItemType = &AddLeft<RadioGroup>(*pnlEditToolbar, "rgToolItemType", "Button type");
    rgToolItemType->SetAutoSize(false);
    rgToolItemType->SetWidth(140);
    rgToolItemType->SetHeight(120);
    // Takes the space to the right of the type list. The panels below share it, and
    // ShowEditControls shows those that fit the type of the selected item.
    Panel& fields = pnlEditToolbar->Add<Panel>();
    fields.SetBevelOuter(Bevel::None);
    fields.SetShowCaption(false);
    fields.SetAlign(Align::Client);
    fields.SetAutoSize(true);

    pnlNormal = &AddGroupPanel(fields, "pnlNormal");
    Panel& iconRow = AddRow(*pnlNormal);
    iconRow.GetBorderSpacing().top = 0;
    AddCaption(iconRow, "lblIconFile", "Icon:", 90);
    btnOpenIcon = &AddRightButton(iconRow, "btnOpenIcon", ">>", 28);
    edtIconFileName = &AddClientEdit(iconRow, "edtIconFileName");
    Panel& hintRow = AddRow(*pnlNormal);
    AddCaption(hintRow, "lblToolTip", "Tooltip:", 90);
    btnSuggestionTooltip = &AddRightButton(hintRow, "btnSuggestionTooltip", "Suggest", 70);
    edtToolTip = &AddClientEdit(hintRow, "edtToolTip");
    Panel& keyRow = AddRow(*pnlNormal);
    AddCaption(keyRow, "lblHotkey", "Hot key:", 90);
    btnRemoveHotkey = &AddRightButton(keyRow, "btnRemoveHotkey", "Remove hotke&y", 110);
    btnEditHotkey = &AddRightButton(keyRow, "btnEditHotkey", "Edit hot&key", 100);
    lblHotkeyValue = &AddCaption(keyRow, "lblHotkeyValue", "<none>", 150);
    lblHotkeyValue->GetConstraints().minHeight = 25;

    pnlCommand = &AddGroupPanel(fields, "pnlCommand");
    Panel& commandRow = AddRow(*pnlCommand);
    commandRow.GetBorderSpacing().top = 0;
    AddCaption(commandRow, "lblInternalCommand", "Command:", 90);
    btnOpenCmdDlg = &AddRightButton(commandRow, "btnOpenCmdDlg", "Select", 70);
    cbInternalCommand = &commandRow.Add<ComboBox>();
    cbInternalCommand->SetName("cbInternalCommand");
    cbInternalCommand->SetAlign(Align::Client);
    // A plain list without free text, so the selection is either an entry or index -1.
    // SaveCurrentButton relies on that to tell a command it can store from one the list does not
    // hold.
    cbInternalCommand->SetStyle(ComboStyle::DropDownList);
    cbInternalCommand->SetDropDownCount(20);
    Panel& paramsRow = AddRow(*pnlCommand);
    AddCaption(paramsRow, "lblInternalParameters", "Parameters:", 90);
    // One parameter per line, in the order in which the command item keeps them.
    edtInternalParameters = &paramsRow.Add<Memo>();
    edtInternalParameters->SetName("edtInternalParameters");
    edtInternalParameters->SetAlign(Align::Client);
    edtInternalParameters->GetConstraints().minHeight = 50;
    edtInternalParameters->SetScrollBars(ScrollBars::Vertical);

    pnlProgram = &AddGroupPanel(fields, "pnlProgram");
    Panel& programRow = AddRow(*pnlProgram);
    programRow.GetBorderSpacing().top = 0;
    AddCaption(programRow, "lblExternalCommand", "Command:", 90);
    btnOpenFile = &AddRightButton(programRow, "btnOpenFile", ">>", 28);
    edtExternalCommand = &AddClientEdit(programRow, "edtExternalCommand");
    Panel& programParamsRow = AddRow(*pnlProgram);
    AddCaption(programParamsRow, "lblExternalParameters", "Parameters:", 90);
    edtExternalParameters = &AddClientEdit(programParamsRow, "edtExternalParameters");
    Panel& startRow = AddRow(*pnlProgram);
    AddCaption(startRow, "lblStartPath", "Start path:", 90);
    btnStartPath = &AddRightButton(startRow, "btnStartPath", ">>", 28);
    edtStartPath = &AddClientEdit(startRow, "edtStartPath");

    pnlSeparator = &AddGroupPanel(fields, "pnlSeparator");
    pnlSeparator->SetAutoSize(false);
    pnlSeparator->SetHeight(24);
    AddCaption(*pnlSeparator, "lblStyle", "Style:", 90);
    rbSeparator = &AddLeft<RadioButton>(*pnlSeparator, "rbSeparator", "Separator");
    rbSeparator->SetAutoSize(true);
    rbSpace = &AddLeft<RadioButton>(*pnlSeparator, "rbSpace", "Space");
    rbSpace->SetAutoSize(true);
    rbLineBreak = &AddLeft<RadioButton>(*pnlSeparator, "rbLineBreak", "Line break");
    rbLineBreak->SetAutoSize(true);

    BuildMenus();

    // The icon size follows the bar size, while moving the icon slider alone leaves the bar size
    // as it is. Both labels and the bars are brought up to date here, so the outcome does not
    // depend on whether SetPosition fires the icon slider's own handler.
    trbBarSize->onChange = [this](TrackBar&)
    {
        lblBarSizeValue->SetCaption(std::to_string(SliderPositionToSize(trbBarSize->Position())));
        trbIconSize->SetPosition(IconPositionForBarPosition(trbBarSize->Position()));
        lblIconSizeValue->SetCaption(std::to_string(SliderPositionToSize(trbIconSize->Position())));
        ApplyBarSizes();
    };
    trbIconSize->onChange = [this](TrackBar&)
    {
        lblIconSizeValue->SetCaption(std::to_string(SliderPositionToSize(trbIconSize->Position())));
        ApplyBarSizes();
    };
    // Reaches the bars that are open now. A sub-bar opened later reads the same check box in
    // CreateToolbar.
    cbFlatButtons->onChange = [this](CheckBox&)
    {
        for (TLUXToolBar* bar : Toolbars())
            bar->SetFlat(cbFlatButtons->Checked());
    };
    btnInsertButton->onClick = [this](Control&)
    {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        pmInsertButtonMenu->Popup({cursor.x, cursor.y}, btnInsertButton);
    };
    btnOther->onClick = [this](Control&)
    {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        pmOtherClickToolbar->Popup({cursor.x, cursor.y}, btnOther);
    };
    btnCloneButton->onClick = [this](Control&) { btnCloneButtonClick(); };
    btnDeleteButton->onClick = [this](Control&) { btnDeleteButtonClick(); };
    btnSuggestionTooltip->onClick = [this](Control&) { btnSuggestionTooltipClick(); };
    btnEditHotkey->onClick = [this](Control&) { btnEditHotkeyClick(); };
    btnRemoveHotkey->onClick = [this](Control&) { btnRemoveHotkeyClick(); };
    btnOpenCmdDlg->onClick = [this](Control&) { btnOpenCmdDlgClick(); };
    cbInternalCommand->onSelect = [this](ComboBox&) { cbInternalCommandSelect(); };
    rgToolItemType->onSelectionChanged = [this](RadioGroup&) { rgToolItemTypeSelectionChanged(); };
    // Typing an icon name shows the icon at once instead of at the next save of the fields.
    edtIconFileName->onChange = [this](Edit&)
    {
        // LoadCurrentButton sets m_updatingIconText while it puts the item's own icon into the
        // field, so that filling the field is not taken for an edit.
        if (m_updatingIconText || !m_currentButton)
            return;
        if (auto* normal = dynamic_cast<TLUXNormalItem*>(m_currentButton->ToolItem()))
        {
            normal->Icon = edtIconFileName->Text();
            // Assigning the unchanged glyph size again is what this page relies on to have the new
            // icon shown.
            if (TLUXToolBar* bar = CurrentBar())
                bar->SetGlyphSize(bar->GlyphSize());
        }
    };
    // Variables in the present name are expanded, so that the dialog starts at the real file. The
    // choice then goes back through the configured path style, which may turn it into a relative
    // path. After a cancel the field keeps its text.
    btnOpenIcon->onClick = [this](Control&)
    {
        OpenDialog dialog;
        dialog.fileName = foundation::ExpandPathVariables(edtIconFileName->Text());
        dialog.filter = "Any files|*";
        if (RunFileDialog(dialog))
            edtIconFileName->SetText(
                pages::ApplyToolbarPathStyle(tpkIcon, dialog.fileName, ToolbarPathStyleOf(OptionsSettings())));
    };
    // One choice fills four fields: command, start path, icon and tooltip, replacing what they
    // held. For "app.exe" the tooltip becomes "app", and the icon is the program file itself. A
    // cancelled dialog leaves the four as they were.
    btnOpenFile->onClick = [this](Control&)
    {
        OpenDialog dialog;
        dialog.initialDir = foundation::ExtractDirPart(foundation::ExpandVariables(edtExternalCommand->Text()));
        if (!RunFileDialog(dialog))
            return;
        // Read once after the dialog, so that the three paths follow one and the same style.
        const pages::TToolbarPathStyle style = ToolbarPathStyleOf(OptionsSettings());
        edtExternalCommand->SetText(pages::ApplyToolbarPathStyle(tpkCommand, dialog.fileName, style));
        edtStartPath->SetText(
            pages::ApplyToolbarPathStyle(tpkStartPath, foundation::ExtractDirPart(dialog.fileName), style));
        edtIconFileName->SetText(pages::ApplyToolbarPathStyle(tpkIcon, dialog.fileName, style));
        edtToolTip->SetText(foundation::ExtractNameWithoutExt(foundation::ExtractNamePart(dialog.fileName)));
    };
    btnStartPath->onClick = [this](Control&)
    {
        SelectDirectoryDialog dialog;
        dialog.title = "Select a directory";
        // With an empty field the dialog starts in the folder of the active panel, if the
        // environment offers one. Otherwise it starts in the folder the field names, with its
        // variables expanded.
        dialog.directory = edtStartPath->Text().empty() && OptionsEnvironment().activePanelPath
                               ? OptionsEnvironment().activePanelPath()
                               : foundation::ExpandVariables(edtStartPath->Text());
        if (dialog.Execute(this))
            edtStartPath->SetText(
                pages::ApplyToolbarPathStyle(tpkStartPath, dialog.directory, ToolbarPathStyleOf(OptionsSettings())));
    };
}

// Defined here, where OptionsHotkeys.h makes TfrmEditHotkey a complete type: the unique_ptr member
// needs that to destroy the dialog.
TfrmOptionsToolbarBase::~TfrmOptionsToolbarBase() = default;

void TfrmOptionsToolbarBase::BuildMenus()
{
    // Both menus are built once. What an entry does is packed into its tag, and the click handlers
    // unpack it again, so the tags here and the bit tests in InsertButton and the import and
    // export methods have to change together.
    pmInsertButtonMenu = &Make<PopupMenu>();
    static const char* const kKinds[] = {"for a separator", "for an internal command", "for an external command",
                                         "for a sub-tool bar"};
    static const char* const kPlaces[] = {"as first element", "just prior current selection",
                                          "just after current selection", "as last element"};
    for (int kind = 1; kind <= 4; ++kind)
    {
        MenuItem& sub = pmInsertButtonMenu->Add(kKinds[kind - 1]);
        for (int place = 1; place <= 4; ++place)
        {
            MenuItem& entry = sub.Add(kPlaces[place - 1], [this](MenuItem& item) { InsertButton(item.Tag()); });
            // Kind in the upper four bits, place in the lower four, both counted from 1. "For an
            // internal command" (2) and "just after current selection" (3) give 2 << 4 | 3 = 0x23,
            // which InsertButton takes apart again into 2 and 3.
            entry.SetTag(kind << 4 | place);
        }
    }

    // Named, so that their texts are translated and found by the options filter ("toolbar").
    pmOtherClickToolbar = &Make<PopupMenu>();
    pmOtherClickToolbar->SetName("pmOtherClickToolbar");
    MenuItem& search = pmOtherClickToolbar->Add("Search and replace...");
    // The outer lambda runs just during this method and may refer to `search`. The handler it
    // installs outlives the method, so it keeps the field mask by value.
    const auto replaceEntry = [this, &search](const char* caption, unsigned fields)
    { search.Add(caption, [this, fields](MenuItem&) { miSrcRplClick(fields); }); };
    replaceEntry("in all icon names...", trfIcon);
    replaceEntry("in all commands...", trfCommand);
    replaceEntry("in all parameters...", trfParams);
    replaceEntry("in all starting path...", trfStartPath);
    replaceEntry("in all of all the above...", 15);
    pmOtherClickToolbar->Items().AddSeparator();
    pmOtherClickToolbar->Add("Add toolbar with ALL RV commands", [this](MenuItem&) { miAddAllCmdsClick(); })
        .SetName("miAddAllCmds");
    pmOtherClickToolbar->Items().AddSeparator();

    // The handler reads the tag from the entry clicked, so the tag may be set after the entry is
    // made. The entry is returned for the caller that wants to name it.
    const auto exportEntry = [this](MenuItem& parent, const char* caption, int tag)
    {
        MenuItem& entry = parent.Add(caption, [this](MenuItem& item) { miExportToAnythingClick(item.Tag()); });
        entry.SetTag(tag);
        return &entry;
    };
    const auto importEntry = [this](MenuItem& parent, const char* caption, int tag)
    {
        MenuItem& entry = parent.Add(caption, [this](MenuItem& item) { miImportFromAnythingClick(item.Tag()); });
        entry.SetTag(tag);
        return &entry;
    };
    MenuItem& exports = pmOtherClickToolbar->Add("Export...");
    MenuItem& topExport = exports.Add("Top toolbar...");
    topExport.SetName("miExportTop");
    MenuItem& currentExport = exports.Add("Current toolbar...");
    currentExport.SetName("miExportCurrent");
    // currentBarEntries gathers what makes sense just inside a sub-bar. LoadCurrentButton enables
    // or disables these entries together at each change of selection.
    currentBarEntries.push_back(&currentExport);
    struct ExportRow
    {
        const char* caption;
        int tag;
    };
    // The numbers are kind plus kReplace: 129 is 128 + 1, a single .BAR file whose contents are
    // replaced. In the "Current toolbar" menu kTargetCurrent (32) is added, which makes it 161.
    static const ExportRow kExports[] = {{"to a Toolbar File (.toolbar)", 2},
                                         {"to a \"winnav.ini\" of VN (keep existing)", 0},
                                         {"to a \"winnav.ini\" of VN (erase existing)", 128},
                                         {"to a VN .BAR file (keep existing)", 1},
                                         {"to a VN .BAR file (erase existing)", 129}};
    for (const ExportRow& row : kExports)
    {
        exportEntry(topExport, row.caption, row.tag);
        exportEntry(currentExport, row.caption, row.tag | kTargetCurrent);
    }

    MenuItem& imports = pmOtherClickToolbar->Add("Import...");
    struct ImportSource
    {
        const char* caption;
        int kind;
    };
    static const ImportSource kSources[] = {
        {"from a Toolbar File (.toolbar)", 2}, {"from \"winnav.ini\" of VN...", 0}, {"from a single VN .BAR file", 1}};
    // Adds the same five targets under a source. For kind 1 the tags are 129, 1, 17, 33 and 49.
    // Replacing is offered for the top bar alone, and the last two go to currentBarEntries as
    // well.
    const auto targets = [this, importEntry](MenuItem& source, int kind)
    {
        importEntry(source, "to replace top toolbar", kind | kReplace);
        importEntry(source, "to add to top toolbar", kind);
        importEntry(source, "to add to a new toolbar to top toolbar", kind | kTargetNewBar);
        currentBarEntries.push_back(importEntry(source, "to add to current toolbar", kind | kTargetCurrent));
        currentBarEntries.push_back(
            importEntry(source, "to add to a new toolbar to current toolbar", kind | kTargetCurrent | kTargetNewBar));
    };
    for (const ImportSource& source : kSources)
        targets(imports.Add(source.caption), source.kind);

    MenuItem& backup = pmOtherClickToolbar->Add("Backup...");
    exportEntry(backup, "Save a backup of Toolbar", kKindBackup)->SetName("miExportToolbarBackup");
    MenuItem& restore = backup.Add("Restore a backup of Toolbar");
    restore.SetName("miImportToolbarBackup");
    // A backup is restored through the same five targets as an import, with kind 3.
    targets(restore, kKindBackup);
}

// Runs before Load, which expects the top bar to exist. m_formCommands must be set before items
// are loaded, because each internal command item made here is given it.
void TfrmOptionsToolbarBase::Init()
{
    m_formCommands = FindFormCommands("Main");
    std::vector<std::string> commandNames, descriptions;
    CategoryCommands("Main", commandNames, descriptions);
    {
        // Sorted without regard to case, for the drop-down list. Later code finds a command again
        // through IndexOf and does not depend on the position.
        std::sort(commandNames.begin(), commandNames.end(),
                  [](const std::string& a, const std::string& b) { return rtl::CompareText(a, b) < 0; });
    }
    cbInternalCommand->SetItems(commandNames);
    rgToolItemType->SetItems(SplitItems(rsToolItemTypes.Text()));
    // Until the command chooser exists, the combo box is the only way to a command.
    btnOpenCmdDlg->SetEnabled(static_cast<bool>(ToolbarPageDialogs().chooseCommand));
    m_dragIndex = -1;
    // A null list gives the top bar a list of its own. As the first bar it gets level 1 and stays
    // for the life of the page, since CloseSubToolbars never goes below that level.
    CreateToolbar(nullptr);
}

// CreateToolbar stores the level in the tag: 1 for the top bar, 2 for the sub-bar opened from it,
// and so on down.
int TfrmOptionsToolbarBase::LevelOf(const TLUXToolBar& bar) const
{
    return static_cast<int>(bar.Tag());
}

// A button has no link to its bar other than its parent. The result is null if the parent is not a
// tool bar.
TLUXToolBar* TfrmOptionsToolbarBase::BarOf(const TLUXToolButton& button) const
{
    return dynamic_cast<TLUXToolBar*>(button.Parent());
}

// Returns a fresh list, ordered by level, so the first entry is the top bar whatever the order of
// the child controls. As it is a copy, callers may destroy bars while they walk it.
std::vector<TLUXToolBar*> TfrmOptionsToolbarBase::Toolbars() const
{
    std::vector<TLUXToolBar*> bars;
    for (Control* control : pnToolbars->Controls())
        if (auto* bar = dynamic_cast<TLUXToolBar*>(control))
            bars.push_back(bar);
    std::sort(bars.begin(), bars.end(), [](TLUXToolBar* a, TLUXToolBar* b) { return a->Tag() < b->Tag(); });
    return bars;
}

// Null until Init has made the first bar.
TLUXToolBar* TfrmOptionsToolbarBase::GetTopToolbar() const
{
    const std::vector<TLUXToolBar*> bars = Toolbars();
    return bars.empty() ? nullptr : bars.front();
}

// Null when no button is selected. The reverse matters too: a result that is not null proves that
// m_currentButton is set, which the clone and delete methods use without a second test.
TLUXToolBar* TfrmOptionsToolbarBase::CurrentBar() const
{
    return m_currentButton ? BarOf(*m_currentButton) : nullptr;
}

// Makes a bar below the existing ones. With `items` the bar works on that borrowed list, so edits
// on a sub-bar change the menu item at once and nothing has to be copied back. The slider and
// check box states are read here, so that a new bar looks like those already open.
TLUXToolBar& TfrmOptionsToolbarBase::CreateToolbar(toolbar::TLUXToolBarItems* items)
{
    TLUXToolBar& bar = pnToolbars->Add<TLUXToolBar>();
    bar.SetAlign(Align::Top);
    // The large value puts the bar below the others when the panel stacks its top-aligned
    // children.
    bar.SetTop(100000);
    bar.SetFlat(cbFlatButtons->Checked());
    bar.SetGlyphSize(SliderPositionToSize(trbIconSize->Position()));
    const int size = SliderPositionToSize(trbBarSize->Position());
    bar.SetButtonSize(size, size);
    bar.onToolButtonClick = [this](TLUXToolButton& button) { ToolbarToolButtonClick(button); };
    bar.onLoadButtonGlyph = [](TLUXToolItem& item, int glyphSize, Color) -> Bitmap
    {
        // Separators, items without an icon name and a missing PixMapManager give an empty bitmap,
        // and so does an icon that cannot be loaded.
        auto* normal = dynamic_cast<TLUXNormalItem*>(&item);
        if (!normal || normal->Icon.empty() || !fileviews::icons::PixMapManager)
            return {};
        std::unique_ptr<Bitmap> bitmap = fileviews::icons::PixMapManager->LoadIconBitmap(normal->Icon, glyphSize, true);
        return bitmap ? std::move(*bitmap) : Bitmap();
    };
    bar.onLoadButtonOverlay = [](TLUXToolItem& item, int glyphSize, Color) -> Bitmap
    {
        // Marks menu items alone with the link emblem, so that a button that opens a sub-bar can
        // be told from the rest.
        if (!dynamic_cast<TLUXMenuItem*>(&item) || !fileviews::icons::PixMapManager)
            return {};
        std::unique_ptr<Bitmap> bitmap =
            fileviews::icons::PixMapManager->GetThemeIcon("emblem-symbolic-link", glyphSize);
        return bitmap ? std::move(*bitmap) : Bitmap();
    };
    bar.onToolItemShortcutsHint = [this](TLUXToolBar&, TLUXNormalItem& item) { return ItemHotkeyText(item); };
    // These three handlers decide when a press becomes a drag. The press notes its place, a move
    // with the left button held starts the drag, and the release resets m_dragIndex to -1.
    bar.onToolButtonMouseDown = [this](TLUXToolButton& button, const MouseEvent& event)
    {
        m_dragStart = button.ClientToScreen(event.point);
        m_dragIndex = -1;
    };
    bar.onToolButtonMouseUp = [this](TLUXToolButton&, const MouseEvent&) { m_dragIndex = -1; };
    bar.onToolButtonMouseMove = [this](TLUXToolButton& button, unsigned shift, Point point, int index)
    {
        // A drag index of 0 or more means that the drag has already begun, so further moves must
        // not start it again.
        if ((shift & ShiftLeft) == 0 || m_dragIndex >= 0)
            return;
        const Point screen = button.ClientToScreen(point);
        // More than 10 pixels on either axis is needed, so that a slightly shaky click still
        // selects. From (100, 100) a move to (108, 109) does nothing, while (111, 100) starts the
        // drag.
        if (std::abs(screen.x - m_dragStart.x) > 10 || std::abs(screen.y - m_dragStart.y) > 10)
        {
            m_dragIndex = index;
            button.BeginDrag(DragStart::AfterThreshold, 5);
        }
    };
    // Within one bar the buttons are rearranged while the mouse is still moving. A button from
    // another bar is merely accepted here and moved on the drop. The captured reference denotes
    // the bar object itself, so it is good for as long as the bar that holds the handler.
    bar.onToolButtonDragOver =
        [this, &bar](TLUXToolButton&, framework::DragObject& source, Point, DragState state, bool& accept, int index)
    {
        auto* dragged = dynamic_cast<TLUXToolButton*>(source.Source());
        if (!dragged)
            return;
        if (BarOf(*dragged) != &bar)
        {
            // Another bar of this page takes it before the button; a menu never enters its own sub-bar.
            auto* menu = dynamic_cast<TLUXMenuItem*>(dragged->ToolItem());
            accept = BarOf(*dragged) && (!menu || &bar.Items() != &menu->SubItems);
            return;
        }
        // The dragged button's own index: the drag index follows it, but the button is the truth.
        const int from = static_cast<int>(dragged->Tag());
        if (state != DragState::Leave && index != from)
        {
            MoveButtonWithin(bar, from, index);
            m_dragIndex = index;
        }
        accept = true;
    };
    // Acts just on a button from another bar, as a move within the bar was done while dragging.
    // The button under the mouse becomes the place before which the new one goes.
    bar.onToolButtonDragDrop = [this, &bar](TLUXToolButton& button, framework::DragObject& source, Point)
    {
        auto* dragged = dynamic_cast<TLUXToolButton*>(source.Source());
        if (dragged && BarOf(*dragged) != &bar)
            MoveButtonToBar(*dragged, bar, &button);
    };
    bar.onDragOver = [this, &bar](Control&, framework::DragObject& source, Point, DragState, bool& accept)
    {
        auto* dragged = dynamic_cast<TLUXToolButton*>(source.Source());
        accept = dragged && BarOf(*dragged) != &bar;
    };
    // A drop on the free area of the bar has no button to go before, so null is passed on.
    bar.onDragDrop = [this, &bar](Control&, framework::DragObject& source, Point)
    {
        auto* dragged = dynamic_cast<TLUXToolButton*>(source.Source());
        if (dragged && BarOf(*dragged) != &bar)
            MoveButtonToBar(*dragged, bar, nullptr);
    };
    // The buttons of a borrowed list are made now: the handlers above must be in place.
    if (items)
        bar.UseItems(*items);
    // The new bar is already a child of the panel and counts itself: the first bar gets 1, and a
    // sub-bar opened from it gets 2. This holds because deeper bars are closed before another one
    // opens.
    bar.SetTag(static_cast<intptr_t>(Toolbars().size()));
    pnToolbars->Realign();
    return bar;
}

// `addEmpty` gives an empty menu one internal command, so that there is a button to click and
// edit. The item goes straight into the menu's own list. An import passes false, since it brings
// its own buttons.
TLUXToolBar& TfrmOptionsToolbarBase::CreateSubToolbar(TLUXMenuItem& menu, bool addEmpty)
{
    TLUXToolBar& bar = CreateToolbar(&menu.SubItems);
    if (addEmpty && menu.SubItems.Count() == 0)
        bar.AddButton(std::make_unique<TLUXCommandItem>(m_formCommands));
    return bar;
}

// Keeps the bars down to the level of the current button. With the current button on level 2 and
// four bars open, levels 4 and 3 go. Without a current button only the top bar stays, which is why
// callers that want the sub-bars gone set m_currentButton to null first.
void TfrmOptionsToolbarBase::CloseSubToolbars()
{
    const int keep = m_currentButton && CurrentBar() ? LevelOf(*CurrentBar()) : 1;
    // Walked from the deepest bar upwards, as a deeper bar shows the list of an item in the bar
    // above it.
    std::vector<TLUXToolBar*> bars = Toolbars();
    for (auto it = bars.rbegin(); it != bars.rend(); ++it)
        if (LevelOf(**it) > keep)
        {
            // A borrowed list stays with its menu item.
            (*it)->Clear();
            pnToolbars->DestroyComponent(**it);
        }
    pnToolbars->Realign();
}

void TfrmOptionsToolbarBase::LoadToolbar(TLUXToolBar& bar, const foundation::TXmlConfig& config,
                                         const xml::Element* node, bool addToExisting)
{
    // A missing node leaves the bar as it is, even when it was meant to be replaced.
    if (!node)
        return;
    bar.LoadConfiguration(config, node, toolbar::TLUXToolBarExtendedLoader(m_formCommands), addToExisting);
}

// Only lets the button up. m_currentButton still points to it, and callers that drop the selection
// set it to null themselves.
void TfrmOptionsToolbarBase::ReleaseCurrentButton()
{
    if (m_currentButton)
        m_currentButton->SetDown(false);
}

// Selects a button without saving the fields first. After an insertion or a load they may still
// show another item, so callers that want the typed texts kept run SaveCurrentButton before they
// change the selection.
void TfrmOptionsToolbarBase::PressButton(TLUXToolButton& button)
{
    m_updatingButtonType = true;
    ToolbarToolButtonClick(button);
    m_updatingButtonType = false;
}

void TfrmOptionsToolbarBase::ToolbarToolButtonClick(TLUXToolButton& button)
{
    // Has to come before m_currentButton changes, as SaveCurrentButton writes the fields into
    // whatever item that points to. PressButton sets the flag to skip it.
    if (!m_updatingButtonType)
        SaveCurrentButton();
    if (m_currentButton && m_currentButton != &button)
        m_currentButton->SetDown(false);
    m_currentButton = &button;
    button.SetDown(true);
    LoadCurrentButton();
}

// Counts in the top bar, whichever bar is current. An index out of range changes nothing.
void TfrmOptionsToolbarBase::SelectButton(int index)
{
    TLUXToolBar* top = GetTopToolbar();
    if (!top || index < 0 || index >= top->ButtonCount())
        return;
    SaveCurrentButton();
    ReleaseCurrentButton();
    m_currentButton = top->GetButton(index);
    PressButton(*m_currentButton);
}

// With an empty bar the selection stays as the caller left it.
void TfrmOptionsToolbarBase::SelectLastButton(TLUXToolBar& bar)
{
    if (bar.ButtonCount() > 0)
        PressButton(*bar.GetButton(bar.ButtonCount() - 1));
}

// Joins the item's shortcuts with blanks, for example "Ctrl+1 Alt+1". The hotkey is recognised by
// the name of this page together with the item's ID. Both the hotkey label and the buttons' hints
// use this text.
std::string TfrmOptionsToolbarBase::ItemHotkeyText(TLUXNormalItem& item) const
{
    hotkeys::THMForm* form = MainHotkeysForm();
    if (!form)
        return {};
    std::string text;
    const auto add = [&](hotkeys::THotkeys& hotkeys)
    {
        if (hotkeys::THotkey* hotkey = FindToolItemHotkey(hotkeys, EditorClass().name, item.GetID()))
            for (const std::string& shortcut : hotkey->Shortcuts)
                text += (text.empty() ? "" : " ") + shortcut;
    };
    add(form->Hotkeys);
    // The hotkeys of single controls are consulted just while nothing has been found, so a hotkey
    // set for several controls is listed once.
    for (size_t i = 0; i < form->Controls.Count() && text.empty(); ++i)
        add(form->Controls[i].Hotkeys);
    return text;
}

// The separator panel shows by elimination: a button is selected and none of the three flags is
// set. A menu item passes `normal` alone and gets icon, tooltip and hotkey. With no selection the
// type list and the clone and delete buttons vanish too.
void TfrmOptionsToolbarBase::ShowEditControls(bool normal, bool command, bool program)
{
    pnlNormal->SetVisible(normal);
    pnlCommand->SetVisible(command);
    pnlProgram->SetVisible(program);
    pnlSeparator->SetVisible(m_currentButton && !normal && !command && !program);
    const bool selected = m_currentButton != nullptr;
    btnCloneButton->SetVisible(selected);
    btnDeleteButton->SetVisible(selected);
    rgToolItemType->SetVisible(selected);
}

// Fills the page from the current item and is the counterpart of SaveCurrentButton. It also serves
// the case of no selection: the kind stays -1 and the edit panels are hidden. Sub-bars below the
// current level are closed first, before a menu item opens its own.
void TfrmOptionsToolbarBase::LoadCurrentButton()
{
    CloseSubToolbars();
    int kind = -1;
    bool normal = false, command = false, program = false;
    if (m_currentButton)
    {
        TLUXToolItem* item = m_currentButton->ToolItem();
        if (auto* separator = dynamic_cast<TLUXSeparatorItem*>(item))
        {
            kind = 0;
            rbSeparator->SetChecked(separator->Style == 0);
            rbSpace->SetChecked(separator->Style == 1);
            rbLineBreak->SetChecked(separator->Style == 2);
        }
        else if (auto* normalItem = dynamic_cast<TLUXNormalItem*>(item))
        {
            normal = true;
            m_updatingIconText = true;
            edtIconFileName->SetText(normalItem->Icon);
            m_updatingIconText = false;
            edtToolTip->SetText(HintToEditText(normalItem->Hint));
            // Looked up in the hotkey table at each load, since the item itself does not store its
            // shortcuts.
            const std::string keys = ItemHotkeyText(*normalItem);
            lblHotkeyValue->SetCaption(keys.empty() ? rsNone.Str() : keys);
            btnRemoveHotkey->SetEnabled(!keys.empty());
            if (auto* commandItem = dynamic_cast<TLUXCommandItem*>(item))
            {
                kind = 1;
                command = true;
                // A command that is not in the list gives index -1 and shows as no selection.
                // SaveCurrentButton takes that as a sign to leave the item's command alone.
                cbInternalCommand->SetItemIndex(cbInternalCommand->IndexOf(commandItem->Command()));
                edtInternalParameters->SetLines(commandItem->Params);
            }
            else if (auto* programItem = dynamic_cast<TLUXProgramItem*>(item))
            {
                kind = 2;
                program = true;
                edtExternalCommand->SetText(programItem->Command);
                edtExternalParameters->SetText(programItem->Params);
                edtStartPath->SetText(programItem->StartPath);
            }
            else if (auto* menu = dynamic_cast<TLUXMenuItem*>(item))
            {
                kind = 3;
                // Opens one level. The sub-bar of a nested menu follows when its button is pressed
                // there.
                CreateSubToolbar(*menu, true);
            }
        }
    }
    // Without the flag, showing the type could look like a change of type, and
    // rgToolItemTypeSelectionChanged would replace the item by a new one.
    m_updatingButtonType = true;
    rgToolItemType->SetItemIndex(kind);
    m_updatingButtonType = false;
    ShowEditControls(normal, command, program);
    // On the top bar the "current toolbar" entries would mean the same bar as the "top toolbar"
    // ones, so they are enabled from level 2 on.
    const bool inSubBar = CurrentBar() && LevelOf(*CurrentBar()) > 1;
    for (MenuItem* entry : currentBarEntries)
        entry->SetEnabled(inSubBar);
}

// Writes the fields into the current item. It has to run before the selection moves and before the
// items are read as a whole, for export, signature, search or saving. Without a selection it does
// nothing, and a second call in a row changes nothing more.
void TfrmOptionsToolbarBase::SaveCurrentButton()
{
    if (!m_currentButton)
        return;
    TLUXToolItem* item = m_currentButton->ToolItem();
    if (auto* separator = dynamic_cast<TLUXSeparatorItem*>(item))
    {
        // Mirrors the three checks in LoadCurrentButton: separator 0, space 1, line break 2.
        separator->Style = rbSpace->Checked() ? 1 : rbSeparator->Checked() ? 0 : 2;
        return;
    }
    auto* normal = dynamic_cast<TLUXNormalItem*>(item);
    if (!normal)
        return;
    normal->Icon = edtIconFileName->Text();
    // Undoes HintToEditText, which LoadCurrentButton applied when it filled the field.
    normal->Hint = HintFromEditText(edtToolTip->Text());
    // The page has no caption field: a caption the item brought stays as it is.
    if (auto* command = dynamic_cast<TLUXCommandItem*>(item))
    {
        // A command the list does not hold stays as the item has it.
        if (const int index = cbInternalCommand->ItemIndex(); index >= 0)
            command->SetCommand(cbInternalCommand->Items()[static_cast<size_t>(index)]);
        // Drops one empty line at the end, so that a final line break in the memo does not become
        // an empty parameter: "a", "" is stored as "a". Empty lines in between are kept.
        std::vector<std::string> lines = edtInternalParameters->Lines();
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        command->Params = lines;
    }
    else if (auto* program = dynamic_cast<TLUXProgramItem*>(item))
    {
        program->Command = edtExternalCommand->Text();
        program->Params = edtExternalParameters->Text();
        program->StartPath = edtStartPath->Text();
    }
}

// The kind is the index in the type list. A value outside 0 to 3, such as the -1 of no choice,
// gives null, which callers take as nothing to do.
std::unique_ptr<TLUXToolItem> TfrmOptionsToolbarBase::NewItemOfKind(int kind) const
{
    switch (kind)
    {
    case 0:
        return std::make_unique<TLUXSeparatorItem>();
    case 1:
        return std::make_unique<TLUXCommandItem>(m_formCommands);
    case 2:
        return std::make_unique<TLUXProgramItem>();
    case 3:
        return std::make_unique<TLUXMenuItem>();
    default:
        return nullptr;
    }
}

void TfrmOptionsToolbarBase::rgToolItemTypeSelectionChanged()
{
    // Reacts to the user's choice alone: LoadCurrentButton sets the flag while it shows the type
    // of an item.
    if (m_updatingButtonType || !m_currentButton)
        return;
    TLUXToolBar* bar = CurrentBar();
    if (!bar)
        return;
    std::unique_ptr<TLUXToolItem> item = NewItemOfKind(rgToolItemType->ItemIndex());
    if (!item)
        return;
    // The fields still belong to the old item here. Saving them first lets Assign take over what
    // was just typed, not the state of the last save.
    SaveCurrentButton();
    item->Assign(*m_currentButton->ToolItem());
    const int index = static_cast<int>(m_currentButton->Tag());
    TLUXToolButton* old = m_currentButton;
    m_currentButton = nullptr;
    CloseSubToolbars();
    TLUXToolButton* added = bar->InsertButton(index, std::move(item));
    bar->RemoveButton(old);
    (void)added;
    PressButton(*bar->GetButton(index));
}

// The tag holds kind and place as BuildMenus packed them. With no button selected the new one goes
// to the top bar, and -1 stands for the missing position.
void TfrmOptionsToolbarBase::InsertButton(int tag)
{
    TLUXToolBar* bar = CurrentBar();
    if (m_currentButton)
        SaveCurrentButton();
    else
        bar = GetTopToolbar();
    if (!bar)
        return;
    // The menu's kinds count from 1.
    std::unique_ptr<TLUXToolItem> item = NewItemOfKind((tag >> 4 & 0x0f) - 1);
    if (!item)
        return;
    const int current = m_currentButton ? static_cast<int>(m_currentButton->Tag()) : -1;
    const int index = ToolbarInsertIndex(bar->ButtonCount(), current, tag & 0x0f);
    // These are the menu's numbers, one higher than the kinds of NewItemOfKind: 2 is an internal
    // command and 3 an external one.
    const bool commandKind = (tag >> 4 & 0x0f) == 2;
    const bool programKind = (tag >> 4 & 0x0f) == 3;
    ReleaseCurrentButton();
    m_currentButton = nullptr;
    // A position past the last button cannot be inserted before anything, so the item is appended
    // instead.
    TLUXToolButton* button =
        index >= bar->ButtonCount() ? bar->AddButton(std::move(item)) : bar->InsertButton(index, std::move(item));
    // The new button must be current before the dialogs below run, because they fill the fields of
    // the current item.
    PressButton(*button);
    // The command chooser opens just when its button is enabled, which Init ties to the presence
    // of a chooser. Without one the user picks from the combo box.
    if (commandKind && btnOpenCmdDlg->Enabled())
        btnOpenCmdDlgClick();
    else if (programKind)
        btnOpenFile->Click();
}

void TfrmOptionsToolbarBase::btnCloneButtonClick()
{
    TLUXToolBar* bar = CurrentBar();
    if (!bar)
        return;
    // Saved before Clone, so that the copy carries the texts still in the fields.
    SaveCurrentButton();
    // A button's tag is its index in the bar, and the copy goes right behind it. Cloning button 4
    // of 0 to 4 gives 5, which equals the count, so it is appended.
    const int index = static_cast<int>(m_currentButton->Tag()) + 1;
    std::unique_ptr<TLUXToolItem> clone = m_currentButton->ToolItem()->Clone();
    ReleaseCurrentButton();
    m_currentButton = nullptr;
    TLUXToolButton* button =
        index >= bar->ButtonCount() ? bar->AddButton(std::move(clone)) : bar->InsertButton(index, std::move(clone));
    PressButton(*button);
}

void TfrmOptionsToolbarBase::btnDeleteButtonClick()
{
    TLUXToolBar* bar = CurrentBar();
    if (!bar)
        return;
    const int index = static_cast<int>(m_currentButton->Tag());
    TLUXToolButton* old = m_currentButton;
    m_currentButton = nullptr;
    CloseSubToolbars();
    bar->RemoveButton(old);
    if (bar->ButtonCount() == 0)
    {
        // Nothing is left to select in this bar. Loading with no current button hides the edit
        // panels.
        LoadCurrentButton();
        return;
    }
    // The button that moved up takes the selection, or the new last one. After button 2 of 0 to 2
    // is deleted two are left, and min(2, 1) selects button 1.
    PressButton(*bar->GetButton(std::min(index, bar->ButtonCount() - 1)));
}

// Works from the texts in the fields, not from the stored item, so that the suggestion fits what
// was just typed. It changes the tooltip field alone, and the item gets it with the next
// SaveCurrentButton. Separators and menu items have no suggestion.
void TfrmOptionsToolbarBase::btnSuggestionTooltipClick()
{
    if (!m_currentButton)
        return;
    TLUXToolItem* item = m_currentButton->ToolItem();
    if (dynamic_cast<TLUXCommandItem*>(item))
    {
        std::vector<std::string> lines = edtInternalParameters->Lines();
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        edtToolTip->SetText(SuggestInternalCommandHint(edtToolTip->Text(), lines));
    }
    else if (dynamic_cast<TLUXProgramItem*>(item))
        edtToolTip->SetText(SuggestExternalCommandHint(edtToolTip->Text(), edtExternalCommand->Text(),
                                                       edtExternalParameters->Text(), edtStartPath->Text()));
}

// A newly chosen command brings its own tooltip and icon, which replace the texts in both fields.
void TfrmOptionsToolbarBase::cbInternalCommandSelect()
{
    const int index = cbInternalCommand->ItemIndex();
    if (index < 0)
        return;
    const std::string command = cbInternalCommand->Items()[static_cast<size_t>(index)];
    if (m_formCommands)
        edtToolTip->SetText(HintToEditText(m_formCommands->GetCommandCaption(command, commands::cctShort)));
    // Icons of commands go by the command's name in lower case: "cm_ExecuteToolbarItem" gives
    // "cm_executetoolbaritem".
    edtIconFileName->SetText(rtl::Utf8LowerCase(command));
}

void TfrmOptionsToolbarBase::btnOpenCmdDlgClick()
{
    if (!ToolbarPageDialogs().chooseCommand)
        return;
    if (cbInternalCommand->ItemIndex() < 0 && !cbInternalCommand->Items().empty())
        cbInternalCommand->SetItemIndex(0);
    std::string command = cbInternalCommand->ItemIndex() < 0
                              ? std::string()
                              : cbInternalCommand->Items()[static_cast<size_t>(cbInternalCommand->ItemIndex())];
    // The chooser takes the present command in `command` and leaves its choice in the same
    // variable. False means that no choice was made.
    if (!ToolbarPageDialogs().chooseCommand(command))
        return;
    // A command that the combo box does not hold is ignored, since the item could not be set to it
    // through the list.
    const int index = cbInternalCommand->IndexOf(command);
    if (index < 0)
        return;
    cbInternalCommand->SetItemIndex(index);
    // Called directly, so that tooltip and icon follow a choice from the dialog just as they
    // follow one from the list.
    cbInternalCommandSelect();
}

// Puts together one hotkey for the dialog from what may be spread over the form and several of its
// controls. The command is the same for every toolbar item. The two parameters, page name and item
// ID, say which item it runs.
void TfrmOptionsToolbarBase::btnEditHotkeyClick()
{
    auto* item = m_currentButton ? dynamic_cast<TLUXNormalItem*>(m_currentButton->ToolItem()) : nullptr;
    hotkeys::THMForm* form = MainHotkeysForm();
    if (!item || !form)
        return;
    hotkeys::THotkey hotkey;
    hotkey.Command = "cm_ExecuteToolbarItem";
    hotkey.Params = {ToolBarIdParam(EditorClass().name), ToolItemIdParam(item->GetID())};
    std::vector<std::string> controls;
    if (hotkeys::THotkey* existing = FindToolItemHotkey(form->Hotkeys, EditorClass().name, item->GetID()))
        hotkey.Shortcuts = existing->Shortcuts;
    // The form's own shortcuts win, otherwise those of the first control that has some. The names
    // of the controls that hold the hotkey are collected in either case, for the dialog to show
    // where it applies.
    for (size_t i = 0; i < form->Controls.Count(); ++i)
        if (hotkeys::THotkey* existing =
                FindToolItemHotkey(form->Controls[i].Hotkeys, EditorClass().name, item->GetID()))
        {
            if (hotkey.Shortcuts.empty())
                hotkey.Shortcuts = existing->Shortcuts;
            controls.push_back(form->Controls[i].Name);
        }
    // Made on first use and kept for later calls.
    if (!m_editHotkeyDialog)
        m_editHotkeyDialog = std::make_unique<TfrmEditHotkey>();
    if (m_editHotkeyDialog->Execute(true, "Main", "cm_ExecuteToolbarItem", &hotkey, controls, ehoHideParams))
    {
        // Only noted here. Save writes the hotkey file, and just when this flag is set.
        m_hotkeysChanged = true;
        LoadCurrentButton();
    }
}

void TfrmOptionsToolbarBase::btnRemoveHotkeyClick()
{
    auto* item = m_currentButton ? dynamic_cast<TLUXNormalItem*>(m_currentButton->ToolItem()) : nullptr;
    hotkeys::THMForm* form = MainHotkeysForm();
    if (!item || !form)
        return;
    const auto removeFrom = [&](hotkeys::THotkeys& hotkeys)
    {
        // Searches anew after each removal, as the entry found before is gone by then. The loop
        // also takes out further entries for the same item.
        while (hotkeys::THotkey* hotkey = FindToolItemHotkey(hotkeys, EditorClass().name, item->GetID()))
            hotkeys.Remove(hotkey);
    };
    removeFrom(form->Hotkeys);
    // The form and its controls hold separate lists, so an item's hotkey may sit in more than one
    // of them.
    for (size_t i = 0; i < form->Controls.Count(); ++i)
        removeFrom(form->Controls[i].Hotkeys);
    m_hotkeysChanged = true;
    LoadCurrentButton();
}

// Equal or invalid positions are ignored, so the drag handler can pass on what it gets without
// testing it.
void TfrmOptionsToolbarBase::MoveButtonWithin(TLUXToolBar& bar, int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= bar.ButtonCount() || to >= bar.ButtonCount())
        return;
    bar.MoveButton(from, to);
    bar.Realign();
}

// `before` is the button in the target bar that the moved one goes in front of, or null when it
// was dropped on the free area. A call with the button's own bar as target does nothing, as that
// case belongs to MoveButtonWithin.
void TfrmOptionsToolbarBase::MoveButtonToBar(TLUXToolButton& button, TLUXToolBar& target, TLUXToolButton* before)
{
    TLUXToolBar* source = BarOf(button);
    if (!source || source == &target)
        return;
    // Moving a menu into its own sub-bar would make it its own child.
    if (auto* menu = dynamic_cast<TLUXMenuItem*>(button.ToolItem()); menu && &target.Items() == &menu->SubItems)
        return;
    // A moved current button would shift CurrentBar to another level while the fields stay, so the
    // selection is dropped and the edit panels are hidden.
    if (&button == m_currentButton)
    {
        m_currentButton = nullptr;
        ShowEditControls(false, false, false);
    }
    source->MoveButtonToToolBar(&button, target, before);
}

// Changes the bars on the page alone, and the settings follow in Save. Buttons are square, so one
// slider serves for width and height.
void TfrmOptionsToolbarBase::ApplyBarSizes()
{
    const int size = SliderPositionToSize(trbBarSize->Position());
    const int glyph = SliderPositionToSize(trbIconSize->Position());
    for (TLUXToolBar* bar : Toolbars())
    {
        bar->SetButtonSize(size, size);
        bar->SetGlyphSize(glyph);
    }
    pnToolbars->Realign();
}

// Rewrites the paths in the items, at any depth below the bar. The edit fields are not touched, so
// the caller has to load the current button again, or the next SaveCurrentButton would put the old
// texts back.
void TfrmOptionsToolbarBase::ApplyPathStyleToToolbar(TLUXToolBar& bar)
{
    const pages::TToolbarPathStyle style = ToolbarPathStyleOf(OptionsSettings());
    // A std::function, because the visitor has to call itself by name for the items of a menu.
    const std::function<void(toolbar::TLUXToolBarItems&)> visit = [&](toolbar::TLUXToolBarItems& items)
    {
        for (size_t i = 0; i < items.Count(); ++i)
        {
            if (auto* program = dynamic_cast<TLUXProgramItem*>(&items[i]))
            {
                program->Icon = pages::ApplyToolbarPathStyle(tpkIcon, program->Icon, style);
                program->Command = pages::ApplyToolbarPathStyle(tpkCommand, program->Command, style);
                program->StartPath = pages::ApplyToolbarPathStyle(tpkStartPath, program->StartPath, style);
            }
            else if (auto* menu = dynamic_cast<TLUXMenuItem*>(&items[i]))
            {
                // A menu has just an icon of its own to adapt, and then its sub-items are visited
                // in the same way.
                menu->Icon = pages::ApplyToolbarPathStyle(tpkIcon, menu->Icon, style);
                visit(menu->SubItems);
            }
            else if (auto* command = dynamic_cast<TLUXCommandItem*>(&items[i]))
                command->Icon = pages::ApplyToolbarPathStyle(tpkIcon, command->Icon, style);
        }
    };
    visit(bar.Items());
}

void TfrmOptionsToolbarBase::miSrcRplClick(unsigned fields)
{
    // The typed texts must be in the items before the replacement runs over them.
    SaveCurrentButton();
    TLUXToolBar* top = GetTopToolbar();
    if (!top)
        return;
    std::string search;
    // Proposes the text to search for from the fields of the current button. The first suitable
    // one wins, as `search` is no longer empty after it: icon, command, parameters, start path,
    // then the first parameter line of an internal command.
    const auto propose = [&](unsigned bit, Control& control, const std::string& text)
    {
        if (search.empty() && (fields & bit) != 0 && control.Visible() && control.Parent()->Visible() && !text.empty())
            search = text;
    };
    propose(trfIcon, *edtIconFileName, edtIconFileName->Text());
    propose(trfCommand, *edtExternalCommand, edtExternalCommand->Text());
    propose(trfParams, *edtExternalParameters, edtExternalParameters->Text());
    propose(trfStartPath, *edtStartPath, edtStartPath->Text());
    const std::vector<std::string> lines = edtInternalParameters->Lines();
    propose(trfParams, *edtInternalParameters, lines.empty() ? std::string() : lines.front());
    std::string replace = search;
    bool caseSensitive = false;
    if (!AskSearchReplace(ParentForm(), search, replace, caseSensitive))
        return;
    // Starts from the top bar's items, whichever bar is current, and returns how many replacements
    // were made.
    const int count = ReplaceInToolbarItems(top->Items(), fields, search, replace, caseSensitive);
    // The editor shows the replaced texts, so that no later save puts the old ones back.
    LoadCurrentButton();
    // Icon names may have changed on any open bar, so each one is made to show its icons again.
    for (TLUXToolBar* bar : Toolbars())
        bar->SetGlyphSize(bar->GlyphSize());
    if (count == 0)
    {
        controls::MsgOK(rsMsgNoReplacement.Str());
        return;
    }
    SelectButton(0);
    controls::MsgOK(FillPlaceholder(rsMsgReplacementCount.Str(), std::to_string(count)));
}

// Adds the separator when the configuration folder lacks one: "C:\Cfg" and "C:\Cfg\" both give
// "C:\Cfg\Backup\". The result ends in a backslash, so a file name can be appended directly.
std::string OptionsBackupFolder()
{
    std::string folder = config::ConfigDir;
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder + "Backup\\";
}

std::string TfrmOptionsToolbarBase::BackupFolder() const
{
    return OptionsBackupFolder();
}

// Lets an installed hook stand in for the real dialog. The hook has to do what Execute does: leave
// the choice in the dialog object and return whether there was one.
bool TfrmOptionsToolbarBase::RunFileDialog(FileDialog& dialog)
{
    if (ToolbarPageDialogs().runFileDialog)
        return ToolbarPageDialogs().runFileDialog(dialog);
    return dialog.Execute(this);
}

void TfrmOptionsToolbarBase::miExportToAnythingClick(int tag)
{
    TLUXToolBar* bar = GetTopToolbar();
    // Without a selection there is no current bar, and the top bar is exported instead. Both
    // branches save the fields first, because the export reads the items.
    if ((tag & kTargetCurrent) != 0 && m_currentButton)
    {
        SaveCurrentButton();
        bar = CurrentBar();
    }
    else
        SaveCurrentButton();
    if (!bar)
        return;
    std::string fileName;
    const int kind = tag & kKindMask;
    // The page's own format and the backup just settle the file name here and are written by the
    // common code at the end. The foreign formats go through the exchange and return early.
    if (kind == kKindOwnFile)
    {
        SaveDialog dialog;
        dialog.filter = kToolbarSaveFilter;
        dialog.filterIndex = 1;
        dialog.title = "Enter location and filename where to save a RV Toolbar file";
        dialog.fileName = "New RV Toolbar filename";
        dialog.defaultExt = "toolbar";
        if (!RunFileDialog(dialog))
            return;
        fileName = dialog.fileName;
    }
    else if (kind == kKindBackup)
    {
        const std::string folder = BackupFolder();
        if (!foundation::ForceDirectories(folder))
            return;
        // The test passed in tells which names are taken, which matters for two backups within the
        // same second, as the stamp goes no finer.
        fileName = FreeBackupFileName(folder, DateTimeStampNow(), ".toolbar",
                                      [](const std::string& name) { return foundation::FileExists(name); });
    }
    else
    {
        config::TForeignManager manager = config::SystemForeignManager(OptionsSettings());
        if (kind == kKindForeignMain)
        {
            if (!manager.CheckForeignManagerReady())
                return;
            fileName = manager.MainBarFile();
        }
        else
        {
            SaveDialog dialog;
            dialog.filter = kToolbarSaveFilter;
            // Number 2 in the save filter is the .BAR entry.
            dialog.filterIndex = 2;
            dialog.title = "Enter location and filename where to save a VN Toolbar file";
            dialog.fileName = "New VN Toolbar filename";
            std::string folder = foundation::ExpandFullPath(manager.ToolbarPath());
            // Trailing backslashes are cut, but not down to less than three characters, so that a
            // drive root such as "C:\" keeps its own.
            while (folder.size() > 3 && folder.back() == '\\')
                folder.pop_back();
            dialog.initialDir = folder;
            if (!RunFileDialog(dialog) || dialog.fileName.empty() || !manager.CheckForeignManagerReady())
                return;
            fileName = dialog.fileName;
        }
        toolbar::TToolBarExchange exchange(manager, toolbar::PixMapExchangeIconLoader());
        // The third argument tells whether to replace what the file holds, the fourth whether this
        // is the manager's main file instead of a single bar.
        if (exchange.ExportToolbarToBarFile(bar->Items(), fileName, (tag & kReplace) != 0, kind == kKindForeignMain))
            controls::MsgOK(FillPlaceholder(rsMsgToolbarSaved.Str(), fileName));
        return;
    }
    if (fileName.empty())
        return;
    foundation::TXmlConfig document;
    document.SetFileName(fileName);
    // Written under the same path the page uses in the main configuration, so that an import on
    // this page finds the node again.
    xml::Element* node = document.LocateNode(document.GetRootNode(), ToolbarConfigPath(), true);
    document.EmptyNode(node);
    bar->SaveConfiguration(document, node);
    bool saved = false;
    try
    {
        saved = document.Save();
    }
    catch (const std::exception&)
    {
        // An exception counts as not saved, so that the message below appears after a success
        // alone.
        saved = false;
    }
    if (saved)
        controls::MsgOK(FillPlaceholder(rsMsgToolbarSaved.Str(), fileName));
}

void TfrmOptionsToolbarBase::miImportFromAnythingClick(int tag)
{
    const int kind = tag & kKindMask;
    const bool foreign = kind == kKindForeignMain || kind == kKindForeignBar;
    // Optional because only the foreign kinds need it: the page's own files and backups can be
    // read without that manager being set up.
    std::optional<config::TForeignManager> manager;
    OpenDialog dialog;
    if (foreign)
    {
        manager.emplace(config::SystemForeignManager(OptionsSettings()));
        if (!manager->CheckForeignManagerReady())
            return;
        dialog.fileName = manager->MainBarFile();
    }
    // The main file of the other manager has a known place, so kind 0 needs no dialog. The .BAR
    // import uses that file as the name the dialog starts with.
    if (kind != kKindForeignMain)
    {
        dialog.filter = kToolbarFilter;
        // Number 3 in the open filter is the .BAR entry, number 1 the page's own format.
        dialog.filterIndex = kind == kKindForeignBar ? 3 : 1;
        if (kind == kKindBackup)
        {
            // Creates the folder if it is not there yet, so that the dialog can start in it.
            if (!foundation::ForceDirectories(BackupFolder()))
                return;
            dialog.initialDir = BackupFolder();
            dialog.title = "Enter location and filename of Toolbar to restore";
        }
        else
            dialog.title = foreign ? "Locate \".BAR\" file to import" : "Locate \".toolbar\" file to import";
        if (!RunFileDialog(dialog))
            return;
    }
    const std::string hint = foreign ? rsImportedVnToolbar.Str() : rsImportedRvToolbar.Str();

    foundation::TXmlConfig document;
    std::string_view nodePath = ToolbarConfigPath();
    try
    {
        if (foreign)
        {
            // Converts the foreign file into the same kind of document that a toolbar file gives.
            // The loading code below then needs no second way.
            toolbar::TToolBarExchange exchange(*manager, toolbar::PixMapExchangeIconLoader());
            exchange.ImportBarFileAsMainToolbar(dialog.fileName, document);
            // The conversion fills the main bar's node: the middle bar takes its buttons from there.
            nodePath = "Toolbars/MainToolbar";
        }
        else
            document.LoadFromFile(dialog.fileName);
    }
    catch (const std::exception& error)
    {
        // Nothing on the page has changed up to here, so a file that cannot be read leaves bars
        // and selection as they were.
        controls::MsgError(error.what());
        return;
    }
    // Not created when missing: a file without this page's node ends the import without a change.
    const xml::Element* node = document.LocateNode(document.GetRootNode(), nodePath, false);
    if (!node)
        return;

    SaveCurrentButton();
    TLUXToolBar* target = nullptr;
    const int targetBits = tag & kTargetMask;
    // Tag 49 is kind 1 with target bits 0x30. That is not 0x10, and the 0x20 bit is set, so the
    // current bar becomes the target. The test for 0x10 below then adds a menu item to it and
    // makes that item's sub-bar the target.
    if (targetBits == kTargetNewBar)
    {
        ReleaseCurrentButton();
        m_currentButton = nullptr;
        CloseSubToolbars();
        target = GetTopToolbar();
    }
    else if ((targetBits & kTargetCurrent) != 0)
        target = CurrentBar() ? CurrentBar() : GetTopToolbar();
    else
        target = GetTopToolbar();
    if (!target)
        return;
    if ((targetBits & kTargetNewBar) != 0)
    {
        ReleaseCurrentButton();
        auto menu = std::make_unique<TLUXMenuItem>();
        menu->Icon = "cm_configtoolbars";
        menu->Hint = hint;
        // The plain pointer is taken before the unique_ptr is moved away. The item itself stays at
        // its address, and now belongs to the bar.
        TLUXMenuItem* added = menu.get();
        // The new menu button becomes current before the sub-bars close, so that its own bar is
        // kept and the next level is free for the sub-bar of the menu.
        m_currentButton = target->AddButton(std::move(menu));
        m_currentButton->SetDown(true);
        CloseSubToolbars();
        target = &CreateSubToolbar(*added, false);
    }
    ReleaseCurrentButton();
    m_currentButton = nullptr;
    // The sub-bar being filled stays open: only what lies below it closes.
    LoadToolbar(*target, document, node, (tag & kReplace) == 0);
    if (target == GetTopToolbar())
        CloseSubToolbars();
    SelectLastButton(*target);
}

// Builds a toolbar document from the form's commands and loads it like a stored one, added to the
// buttons already there. NewIdText supplies the IDs for the new items. Nothing is stored until
// Save.
void TfrmOptionsToolbarBase::miAddAllCmdsClick()
{
    TLUXToolBar* top = GetTopToolbar();
    if (!top || !m_formCommands)
        return;
    SaveCurrentButton();
    foundation::TXmlConfig document;
    BuildAllCommandsToolbar(*m_formCommands, document, ToolbarConfigPath(), &NewIdText);
    ReleaseCurrentButton();
    m_currentButton = nullptr;
    CloseSubToolbars();
    LoadToolbar(*top, document, document.LocateNode(document.GetRootNode(), ToolbarConfigPath(), false), true);
    SelectLastButton(*top);
}

// Saves the fields first, so that texts typed but not yet written to the item count as a change.
// Without a top bar the seed passes through unchanged.
uint32_t TfrmOptionsToolbarBase::ComputeToolbarsSignature(uint32_t seed)
{
    SaveCurrentButton();
    TLUXToolBar* top = GetTopToolbar();
    return top ? ToolbarItemsSignature(top->Items(), seed) : seed;
}

uint32_t TfrmOptionsToolbarBase::ExtraSignature(uint32_t seed)
{
    seed = ComputeToolbarsSignature(seed);
    // Each result is the seed of the next control, so the order in the list is part of the value.
    for (Component* control :
         std::initializer_list<Component*>{trbBarSize, trbIconSize, cbFlatButtons, cbReportErrorWithCommands})
        seed = ControlSignature(*control, seed);
    return seed;
}

void TfrmOptionsToolbarBase::Load()
{
    const TBarSettings settings = BarSettings();
    // The bar size goes first: its handler moves the icon slider along, and the stored icon size
    // has to win over that.
    trbBarSize->SetPosition(SizeToSliderPosition(settings.buttonHeight));
    trbIconSize->SetPosition(SizeToSliderPosition(settings.iconSize));
    lblBarSizeValue->SetCaption(std::to_string(SliderPositionToSize(trbBarSize->Position())));
    lblIconSizeValue->SetCaption(std::to_string(SliderPositionToSize(trbIconSize->Position())));
    cbFlatButtons->SetChecked(settings.flatIcons);
    cbShowCaptions->SetChecked(settings.showCaptions);
    cbReportErrorWithCommands->SetChecked(settings.reportErrorWithCommands);
    // Called here as well, so that the bars get their sizes even if the slider positions did not
    // change.
    ApplyBarSizes();

    ReleaseCurrentButton();
    m_currentButton = nullptr;
    // Sub-bars show lists that belong to menu items of the bar above, so they are closed before
    // Clear destroys those items.
    CloseSubToolbars();
    if (TLUXToolBar* top = GetTopToolbar())
    {
        top->Clear();
        // Without a configuration or without a stored node the bar stays empty, and the branch
        // below loads the page with no selection.
        if (const foundation::TXmlConfig* config = MainConfiguration())
            LoadToolbar(*top, *config, config->LocateNode(config->GetRootNode(), ToolbarConfigPath(), false), false);
        if (top->ButtonCount() > 0)
            PressButton(*top->GetButton(0));
        else
            LoadCurrentButton();
    }
    m_hotkeysChanged = false;
}

TOptionsSaveFlags TfrmOptionsToolbarBase::Save()
{
    SaveCurrentButton();
    // The object is const and yet assigned to: its members are references to the settings, so each
    // assignment below changes the setting itself.
    const TBarSettings settings = BarSettings();
    settings.buttonHeight = SliderPositionToSize(trbBarSize->Position());
    settings.iconSize = SliderPositionToSize(trbIconSize->Position());
    settings.flatIcons = cbFlatButtons->Checked();
    settings.showCaptions = cbShowCaptions->Checked();
    settings.reportErrorWithCommands = cbReportErrorWithCommands->Checked();
    if (TLUXToolBar* top = GetTopToolbar())
        if (foundation::TXmlConfig* config = MainConfiguration();
            config && (top->ButtonCount() > 0 || config->LocateNode(config->GetRootNode(), ToolbarConfigPath(), false)))
        {
            // An empty bar that was never stored stays unstored, so that a visit changes no file.
            xml::Element* node = config->LocateNode(config->GetRootNode(), ToolbarConfigPath(), true);
            // Emptied before writing, so that deleted buttons do not remain in the file. The top
            // bar is enough, as the items of sub-bars are held by their menu items.
            config->EmptyNode(node);
            top->SaveConfiguration(*config, node);
        }
    if (m_hotkeysChanged)
    {
        // The hotkey file is rewritten just after a change made here, and the flag is cleared so
        // that a second Save does not write it again.
        m_hotkeysChanged = false;
        if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
            manager->Save(config::ConfigDir + OptionsSettings().nameShortcutFile);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// The main and the middle bar

const TOptionsEditorClass TfrmOptionsToolbar::kClass{
    "TfrmOptionsToolbar",         &rsOptionsEditorToolbar, {}, 32, false, "/configuration.html#ConfigToolbar",
    &MakePage<TfrmOptionsToolbar>};

TfrmOptionsToolbar::TfrmOptionsToolbar()
    : TfrmOptionsToolbarBase(kClass)
{
    SetName("frmOptionsToolbar");
}

// Returns references to the settings of the main bar, through which Load and Save of the base
// class read and write. The order must match the members of TBarSettings, as the values are bound
// by position.
TfrmOptionsToolbarBase::TBarSettings TfrmOptionsToolbar::BarSettings() const
{
    config::TMainSettings& s = OptionsSettings();
    return {s.layoutButtonBarButtonHeight, s.layoutButtonBarIconSize, s.layoutButtonBarFlatIcons,
            s.layoutButtonBarShowCaptions, s.layoutButtonBarReportErrorWithCommands};
}

const TOptionsEditorClass TfrmOptionsToolbarMiddle::kClass{
    "TfrmOptionsToolbarMiddle",          &rsOptionsEditorToolbarMiddle,      {}, 32, false,
    "/configuration.html#ConfigToolbar", &MakePage<TfrmOptionsToolbarMiddle>};

TfrmOptionsToolbarMiddle::TfrmOptionsToolbarMiddle()
    : TfrmOptionsToolbarBase(kClass)
{
    SetName("frmOptionsToolbarMiddle");
}

// The same binding for the middle bar. Together with the class record this is what sets the two
// pages apart in this code.
TfrmOptionsToolbarBase::TBarSettings TfrmOptionsToolbarMiddle::BarSettings() const
{
    config::TMainSettings& s = OptionsSettings();
    return {s.layoutMiddleBarButtonHeight, s.layoutMiddleBarIconSize, s.layoutMiddleBarFlatIcons,
            s.layoutMiddleBarShowCaptions, s.layoutMiddleBarReportErrorWithCommands};
}

// ---------------------------------------------------------------------------------------------------
// The path style

const TOptionsEditorClass TfrmOptionsToolbarExtra::kClass{"TfrmOptionsToolbarExtra",
                                                          &rsOptionsEditorToolbarExtra,
                                                          {},
                                                          32,
                                                          false,
                                                          "/configuration.html#ConfigToolbarEx",
                                                          &MakePage<TfrmOptionsToolbarExtra>};

TfrmOptionsToolbarExtra::TfrmOptionsToolbarExtra()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    GroupBox& group = AddGroup(*this, "gbToolbarOptionsExtra", "Path style of the toolbars' files");
    group.GetBorderSpacing().top = 0;
    Panel& styleRow = AddRow(group);
    // The width of 0 is just a filler, as the label sizes itself to its text from the next
    // statement on.
    lblToolbarFilenameStyle =
        &AddCaption(styleRow, "lblToolbarFilenameStyle",
                    "Way to set paths when adding elements for icons, commands and starting paths:", 0);
    lblToolbarFilenameStyle->SetAutoSize(true);
    Panel& comboRow = AddRow(group);
    cbToolbarFilenameStyle = &AddLeft<ComboBox>(comboRow, "cbToolbarFilenameStyle");
    cbToolbarFilenameStyle->SetStyle(ComboStyle::DropDownList);
    cbToolbarFilenameStyle->SetWidth(300);
    Panel& baseRow = AddRow(group);
    lbPathToBeRelativeTo = &AddCaption(baseRow, "lbPathToBeRelativeTo", "Path to be relative to:", 140);
    dePathToBeRelativeTo = &AddClientEdit(baseRow, "dePathToBeRelativeTo");
    ckbToolbarIcons = &AddTop<CheckBox>(group, "ckbToolbarIcons", "Icons");
    ckbToolbarCommand = &AddTop<CheckBox>(group, "ckbToolbarCommand", "Commands");
    ckbToolbarStartPath = &AddTop<CheckBox>(group, "ckbToolbarStartPath", "Starting paths");
    btnPathToBeRelativeToAll = &AddTop<Button>(group, "btnPathToBeRelativeToAll",
                                               "Apply current settings to all configured filenames and paths");
    btnPathToBeRelativeToAll->SetAutoSize(true);
    cbToolbarFilenameStyle->onChange = [this](ComboBox&) { cbToolbarFilenameStyleChange(); };
    btnPathToBeRelativeToAll->onClick = [this](Control&) { btnPathToBeRelativeToAllClick(); };
}

void TfrmOptionsToolbarExtra::Init()
{
    // The position in the list is the value stored as the style: 0 absolute, 1 relative to the
    // program folder, 2 relative to the folder given. New styles can go at the end alone.
    cbToolbarFilenameStyle->SetItems({rsToolbarPathAbsolute.Str(),
                                      FillPlaceholder(rsToolbarPathRelativeTo.Str(), "%NAVIGATOR_PATH%"),
                                      rsToolbarPathRelativeToFollowing.Str()});
}

void TfrmOptionsToolbarExtra::Load()
{
    const config::TMainSettings& s = OptionsSettings();
    const int style = s.layoutButtonBarFilenameStyle;
    // A stored value outside 0 to 2 shows as the absolute style.
    cbToolbarFilenameStyle->SetItemIndex(style >= 0 && style <= 2 ? style : 0);
    // Taken through ToolbarPathStyleOf, so that an empty setting shows the program folder's
    // variable instead of an empty field.
    dePathToBeRelativeTo->SetText(ToolbarPathStyleOf(s).pathToBeRelativeTo);
    // The elements are bits: 1 for icons, 2 for commands and 4 for starting paths. A stored 5
    // checks icons and starting paths.
    ckbToolbarIcons->SetChecked((s.layoutButtonBarPathModifierElements & 1) != 0);
    ckbToolbarCommand->SetChecked((s.layoutButtonBarPathModifierElements & 2) != 0);
    ckbToolbarStartPath->SetChecked((s.layoutButtonBarPathModifierElements & 4) != 0);
    // Called directly, so that the base folder's row fits the style even if setting the index
    // raised no change event.
    cbToolbarFilenameStyleChange();
}

TOptionsSaveFlags TfrmOptionsToolbarExtra::Save()
{
    config::TMainSettings& s = OptionsSettings();
    // No selection is stored as 0, the absolute style, so that an index of -1 never reaches the
    // settings.
    s.layoutButtonBarFilenameStyle = cbToolbarFilenameStyle->ItemIndex() < 0 ? 0 : cbToolbarFilenameStyle->ItemIndex();
    s.layoutButtonBarPathToBeRelativeTo = dePathToBeRelativeTo->Text();
    // Puts the bits together the way Load takes them apart: icons and starting paths give 1 + 4 =
    // 5.
    s.layoutButtonBarPathModifierElements = (ckbToolbarIcons->Checked() ? 1 : 0) +
                                            (ckbToolbarCommand->Checked() ? 2 : 0) +
                                            (ckbToolbarStartPath->Checked() ? 4 : 0);
    return 0;
}

// A base folder is needed just for the third style. For the others its text is hidden, not
// cleared, and is still there when the style is chosen again.
void TfrmOptionsToolbarExtra::cbToolbarFilenameStyleChange()
{
    const bool relative = cbToolbarFilenameStyle->ItemIndex() == 2;
    lbPathToBeRelativeTo->SetVisible(relative);
    dePathToBeRelativeTo->SetVisible(relative);
}

void TfrmOptionsToolbarExtra::btnPathToBeRelativeToAllClick()
{
    // Has to come first: ApplyPathStyleToToolbar reads the style from the settings, not from the
    // controls of this page.
    Save();
    // Switches to the main bar's page, whose items are then changed in place. The main
    // configuration gets them with that page's own Save.
    IOptionsHost* host = ShowOptions(TfrmOptionsToolbar::kClass);
    auto* page = host ? dynamic_cast<TfrmOptionsToolbar*>(host->FindEditor(TfrmOptionsToolbar::kClass)) : nullptr;
    if (!page)
        return;
    if (TLUXToolBar* top = page->GetTopToolbar())
        page->ApplyPathStyleToToolbar(*top);
    // Shows the rewritten paths in the fields. Otherwise the next SaveCurrentButton would write
    // the old ones back into the item.
    page->LoadCurrentButton();
}

} // namespace options
