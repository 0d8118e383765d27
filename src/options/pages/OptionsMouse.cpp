/*
 * Builds two option pages and moves values between their controls and the main settings. Each
 * constructor creates the controls and, on the mouse page, wires the change handlers; Load fills
 * the controls from OptionsSettings() and Save writes them back into the same object. On the mouse
 * page Init has to run before Load, because the stored button is checked against the list that
 * Init fills. The handlers change only other controls, so the settings stay as they are until Save
 * runs.
 */
#include "options/pages/OptionsMouse.h"

#include "options/OptionsPageRules.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorMouse{"ulng.rsoptionseditormouse", "Mouse"};
const foundation::ResourceString rsOptionsEditorTerminal{"ulng.rsoptionseditorterminal", "Terminal"};
// Init splits this text into the items of cbMouseMode. Save stores the position of the chosen
// item, 0 for the left and 1 for the right button, so a translation has to keep the order.
const foundation::ResourceString rsOptMouseSelectionButton{"ulng.rsoptmouseselectionbutton",
                                                           "Left button;Right button;"};

// Shown on the parameter fields of the two groups that run a command; the group that just starts a
// terminal gets no hint.
const char kParamsHint[] = "{command} should normally be present here to reflect the command to be run in terminal";

} // namespace

// ---------------------------------------------------------------------------------------------------
// Mouse

const TOptionsEditorClass TfrmOptionsMouse::kClass{
    "TfrmOptionsMouse",         &rsOptionsEditorMouse, {}, 27, false, "/configuration.html#ConfigMouse",
    &MakePage<TfrmOptionsMouse>};

// Each handler is attached after the controls it touches exist, since the pointers are unset until
// their Add call.
TfrmOptionsMouse::TfrmOptionsMouse()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbSelection = &AddGroup(*this, "gbSelection", "Selection");
    gbSelection->GetBorderSpacing().top = 0;
    cbSelectionByMouse = &AddTop<CheckBox>(*gbSelection, "cbSelectionByMouse", "&Selection by mouse");
    Panel& modeRow = AddRow(*gbSelection);
    lblMouseMode = &AddLeft<Label>(modeRow, "lblMouseMode", "&Mode:");
    lblMouseMode->SetLayout(VerticalAlignment::Center);
    cbMouseMode = &AddLeft<ComboBox>(modeRow, "cbMouseMode");
    cbMouseMode->SetStyle(ComboStyle::DropDownList);
    cbMouseMode->SetWidth(150);
    lblMouseMode->SetFocusControl(cbMouseMode);
    chkMouseSelectionIconClick = &AddTop<CheckBox>(*gbSelection, "chkMouseSelectionIconClick", "By clic&king on icon");

    gbScrolling = &AddGroup(*this, "gbScrolling", "Scrolling");
    rbScrollLineByLineCursor =
        &AddTop<RadioButton>(*gbScrolling, "rbScrollLineByLineCursor", "Line by line &with cursor movement");
    Panel& linesRow = AddRow(*gbScrolling);
    rbScrollLineByLine = &AddLeft<RadioButton>(linesRow, "rbScrollLineByLine", "&Line by line");
    rbScrollLineByLine->SetAutoSize(true);
    seWheelScrollLines = &AddLeft<SpinEdit>(linesRow, "seWheelScrollLines");
    seWheelScrollLines->SetRange(1, 10);
    seWheelScrollLines->SetWidth(55);
    rbScrollPageByPage = &AddTop<RadioButton>(*gbScrolling, "rbScrollPageByPage", "&Page by page");
    // The three choices are one group although a row holds the middle one.
    rbScrollLineByLine->onChange = [this](RadioButton& button)
    {
        // Only a button that has become checked clears the others. Clearing them changes them too,
        // and without this test those changes would come back and clear the button just chosen.
        if (button.Checked())
        {
            rbScrollLineByLineCursor->SetChecked(false);
            rbScrollPageByPage->SetChecked(false);
        }
    };
    for (RadioButton* other : {rbScrollLineByLineCursor, rbScrollPageByPage})
        other->onChange = [this](RadioButton& button)
        {
            if (button.Checked())
                rbScrollLineByLine->SetChecked(false);
        };

    gbZoom = &AddGroup(*this, "gbZoom", "Zoom");
    chkZoomWithCtrlWheel = &AddTop<CheckBox>(*gbZoom, "chkZoomWithCtrlWheel", "Zoom with Ctrl + Scroll Wheel");

    gbOpenWith = &AddGroup(*this, "gbOpenWith", "Open with");
    rbDoubleClick = &AddTop<RadioButton>(*gbOpenWith, "rbDoubleClick", "Double click");
    rbSingleClickBoth =
        &AddTop<RadioButton>(*gbOpenWith, "rbSingleClickBoth", "Single click (opens files and folders)");
    rbSingleClickFolders = &AddTop<RadioButton>(*gbOpenWith, "rbSingleClickFolders",
                                                "Single click (opens folders, double click for files)");
    chkCursorNoFollow =
        &AddTop<CheckBox>(*gbOpenWith, "chkCursorNoFollow", "The text cursor no longer follows the mouse cursor");

    // Placed at the end because rbDoubleClickChange works on chkCursorNoFollow, which is created
    // after the radio buttons.
    cbSelectionByMouse->onChange = [this](CheckBox&) { cbSelectionByMouseChange(); };
    for (RadioButton* button : {rbDoubleClick, rbSingleClickBoth, rbSingleClickFolders})
        button->onChange = [this](RadioButton&) { rbDoubleClickChange(); };
}

void TfrmOptionsMouse::Init()
{
    std::vector<std::string> items = SplitItems(rsOptMouseSelectionButton.Text());
    // The catalogue text ends in ";": no empty item follows.
    while (!items.empty() && items.back().empty())
        items.pop_back();
    cbMouseMode->SetItems(items);
}

void TfrmOptionsMouse::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    cbSelectionByMouse->SetChecked(settings.mouseSelectionEnabled);
    const int32_t button = settings.mouseSelectionButton;
    // A stored index outside the list falls back to the first item: with two items, 1 is kept,
    // while 2 and -1 become 0.
    cbMouseMode->SetItemIndex(button >= 0 && button < static_cast<int32_t>(cbMouseMode->Items().size()) ? button : 0);
    seWheelScrollLines->SetValue(settings.mouseWheelScrollLines);
    // The setting is a number: any value but 0 ticks the box, and Save writes back 1 or 0.
    chkMouseSelectionIconClick->SetChecked(settings.mouseSelectionIconClick != 0);
    RadioButton* scroll[] = {rbScrollLineByLineCursor, rbScrollLineByLine, rbScrollPageByPage};
    for (RadioButton* radio : scroll)
        radio->SetChecked(false);
    // The result indexes the array above, so it has to lie between 0 and 2 and follow the same
    // order as the numbers in Save.
    scroll[MouseScrollRadioOf(settings.mouseScrollMode)]->SetChecked(true);
    chkZoomWithCtrlWheel->SetChecked(settings.mouseZoomWithCtrlWheel);

    const TMouseOpenState open = MouseOpenStateOf(settings.mouseSingleClickStart);
    RadioButton* modes[] = {rbDoubleClick, rbSingleClickBoth, rbSingleClickFolders};
    for (int i = 0; i < 3; ++i)
        modes[i]->SetChecked(i == open.radio);
    // Comes after the radio buttons: their change handler may enable or clear this box, and the
    // stored state has to win.
    chkCursorNoFollow->SetEnabled(open.cursorEnabled);
    chkCursorNoFollow->SetChecked(open.cursorChecked);
    // Called directly so that the dependent controls match even when SetChecked above changed
    // nothing. With mouse selection off it also clears the icon box loaded earlier.
    cbSelectionByMouseChange();
}

TOptionsSaveFlags TfrmOptionsMouse::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.mouseSelectionEnabled = cbSelectionByMouse->Checked();
    // Without a chosen item the index is -1 and the stored button stays.
    if (cbMouseMode->ItemIndex() >= 0)
        settings.mouseSelectionButton = cbMouseMode->ItemIndex();
    settings.mouseSelectionIconClick = chkMouseSelectionIconClick->Checked() ? 1 : 0;
    settings.mouseWheelScrollLines = static_cast<int32_t>(seWheelScrollLines->Value());
    // If no radio button is checked, none of the branches applies and the stored mode is kept.
    if (rbScrollLineByLineCursor->Checked())
        settings.mouseScrollMode = 0;
    else if (rbScrollLineByLine->Checked())
        settings.mouseScrollMode = 1;
    else if (rbScrollPageByPage->Checked())
        settings.mouseScrollMode = 2;
    settings.mouseZoomWithCtrlWheel = chkZoomWithCtrlWheel->Checked();
    TMouseOpenState open;
    // The number is the position in the modes array of Load; -1 means that none is checked.
    // MouseOpenValueOf gets it together with the value stored so far.
    open.radio = rbDoubleClick->Checked()          ? 0
                 : rbSingleClickBoth->Checked()    ? 1
                 : rbSingleClickFolders->Checked() ? 2
                                                   : -1;
    open.cursorChecked = chkCursorNoFollow->Checked();
    settings.mouseSingleClickStart = MouseOpenValueOf(open, settings.mouseSingleClickStart);
    return 0;
}

// Runs on each change of the box and at the end of Load. Switching selection off drops the tick on
// the icon box, so Save then writes 0 for it, and switching it on again does not bring the tick
// back.
void TfrmOptionsMouse::cbSelectionByMouseChange()
{
    const bool enabled = cbSelectionByMouse->Checked();
    cbMouseMode->SetEnabled(enabled);
    lblMouseMode->SetEnabled(enabled);
    chkMouseSelectionIconClick->SetEnabled(enabled);
    if (!enabled)
        chkMouseSelectionIconClick->SetChecked(false);
}

// Serves all three radio buttons but looks only at rbDoubleClick. Going from a single-click mode
// to double click greys out and clears the box; going back enables it unticked.
void TfrmOptionsMouse::rbDoubleClickChange()
{
    const bool doubleClick = rbDoubleClick->Checked();
    chkCursorNoFollow->SetEnabled(!doubleClick);
    if (doubleClick)
        chkCursorNoFollow->SetChecked(false);
}

// ---------------------------------------------------------------------------------------------------
// Terminal

const TOptionsEditorClass TfrmOptionsTerminal::kClass{
    "TfrmOptionsTerminal",         &rsOptionsEditorTerminal, {}, 24, false, "/configuration.html#ConfigToolsTerminal",
    &MakePage<TfrmOptionsTerminal>};

// Three groups of the same shape come from one local function, which hands the new edits back
// through its reference parameters.
TfrmOptionsTerminal::TfrmOptionsTerminal()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    const auto group = [this](const char* name, const char* caption, const char* commandName, Edit*& command,
                              const char* paramsName, Edit*& params, bool hint)
    {
        GroupBox& box = AddGroup(*this, name, caption);
        const auto field = [&box](const char* labelName, const char* label, const char* editName)
        {
            Panel& row = AddRow(box);
            Label& text = AddLeft<Label>(row, labelName, label);
            text.SetAutoSize(false);
            text.SetWidth(80);
            text.SetLayout(VerticalAlignment::Center);
            Edit& edit = row.Add<Edit>();
            edit.SetName(editName);
            edit.SetAlign(Align::Client);
            text.SetFocusControl(&edit);
            return &edit;
        };
        // The label's name is derived from the edit's: "edRunTermCmd" gives "lbledRunTermCmd".
        command = field((std::string("lbl") + commandName).c_str(), "Command:", commandName);
        params = field((std::string("lbl") + paramsName).c_str(), "Parameters:", paramsName);
        if (hint)
        {
            params->SetHint(kParamsHint);
            params->SetShowHint(true);
        }
        return &box;
    };
    gbRunInTerminalStayOpen = group(
        "gbRunInTerminalStayOpen", "Command for running a command in terminal and stay open:", "edRunInTermStayOpenCmd",
        edRunInTermStayOpenCmd, "edRunInTermStayOpenParams", edRunInTermStayOpenParams, true);
    gbRunInTerminalStayOpen->GetBorderSpacing().top = 0;
    gbRunInTerminalClose = group("gbRunInTerminalClose",
                                 "Command for running a command in terminal and close after:", "edRunInTermCloseCmd",
                                 edRunInTermCloseCmd, "edRunInTermCloseParams", edRunInTermCloseParams, true);
    gbJustRunTerminal = group("gbJustRunTerminal", "Command for just running terminal:", "edRunTermCmd", edRunTermCmd,
                              "edRunTermParams", edRunTermParams, false);
}

void TfrmOptionsTerminal::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    edRunInTermStayOpenCmd->SetText(settings.runInTerminalStayOpenCmd);
    edRunInTermStayOpenParams->SetText(settings.runInTerminalStayOpenParams);
    edRunInTermCloseCmd->SetText(settings.runInTerminalCloseCmd);
    edRunInTermCloseParams->SetText(settings.runInTerminalCloseParams);
    edRunTermCmd->SetText(settings.justRunTerminal);
    edRunTermParams->SetText(settings.justRunTermParams);
}

// The texts are stored as typed, empty ones included, and 0 reports no special consequence such as
// a restart.
TOptionsSaveFlags TfrmOptionsTerminal::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.runInTerminalStayOpenCmd = edRunInTermStayOpenCmd->Text();
    settings.runInTerminalStayOpenParams = edRunInTermStayOpenParams->Text();
    settings.runInTerminalCloseCmd = edRunInTermCloseCmd->Text();
    settings.runInTerminalCloseParams = edRunInTermCloseParams->Text();
    settings.justRunTerminal = edRunTermCmd->Text();
    settings.justRunTermParams = edRunTermParams->Text();
    return 0;
}

} // namespace options
