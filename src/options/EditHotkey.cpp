#include "options/EditHotkey.h"

#include "config/HelpPage.h"
#include "controls/ShowMsg.h"
#include "foundation/Keyboard.h"
#include "foundation/StringUtils.h"
#include "options/HotkeysRules.h"
#include "options/OptionsWindow.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <algorithm>
#include <set>

namespace options
{

using namespace framework;

namespace
{

const foundation::ResourceString rsHotkeyAddFor{"ulng.rseditaddhotkey", "Add hotkey for %s"};
const foundation::ResourceString rsHotkeyEditFor{"ulng.rsedithotkey", "Edit hotkey for %s"};
const foundation::ResourceString rsShowHelpFor{"ulng.rsshowhelpfor", "&Show help for %s"};
const foundation::ResourceString rsShortcutInUse{"ulng.rsoptshortcutinuse", "Shortcut in use"};
const foundation::ResourceString rsShortcutAlreadyUsed{"ulng.rsopthotkeysshortcutused", "Shortcut %s is already used."};
const foundation::ResourceString rsChangeItTo{"ulng.rsopthotkeyschangeit", "Change it to %s?"};
const foundation::ResourceString rsNoShortcutWithEnter{"ulng.rshotkeynoshortcutwithenter",
                                                       "No shortcut with \"ENTER\""};
const foundation::ResourceString rsButtonCancel{"ulng.rsdlgbuttoncancel", "&Cancel"};
const foundation::ResourceString rsButtonIgnore{"ulng.rsdlgbuttonignore", "&Ignore"};

constexpr uint16_t kKeyEnter = VK_RETURN;
constexpr uint16_t kKeyEscape = VK_ESCAPE;
constexpr Color kShortcutColor = 255;

bool EnterCloses()
{
    return OptionsSettings().useEnterToCloseHotKeyEditor;
}

SpeedButton& AddSpeedButton(Panel& row, const char* name, const char* caption, const char* hint)
{
    SpeedButton& button = row.Add<SpeedButton>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetHint(hint);
    button.SetShowHint(true);
    button.SetAlign(Align::Left);
    button.SetWidth(24);
    button.GetBorderSpacing().left = 2;
    return button;
}

// A shortcut box keeps Esc (twice it empties the box) and, unless Enter closes the dialog, Enter from
// the dialog's default and cancel buttons.
class TShortcutEdit : public Edit
{
public:
    bool WantsKey(std::uint16_t key, unsigned shift) const override
    {
        if (key == kKeyEscape || (key == kKeyEnter && !EnterCloses()))
            return true;
        return Edit::WantsKey(key, shift);
    }
};

} // namespace

TfrmEditHotkey::TfrmEditHotkey()
{
    SetName("frmEditHotkey");
    SetBorderIcons(BorderIconSystemMenu);
    SetBorderStyle(BorderStyle::Dialog);
    SetPosition(FormPosition::ScreenCenter);
    SetAutoSize(true);
    GetConstraints().minWidth = 420;
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;

    lblShortcuts = &Add<Label>();
    lblShortcuts->SetName("lblShortcuts");
    lblShortcuts->SetCaption("Shortcuts:");
    lblShortcuts->SetAlign(Align::Top);
    Panel& row = Add<Panel>();
    row.SetBevelOuter(Bevel::None);
    row.SetShowCaption(false);
    row.SetAlign(Align::Top);
    row.SetAutoSize(true);
    pnlShortcuts = &row.Add<Panel>();
    pnlShortcuts->SetName("pnlShortcuts");
    pnlShortcuts->SetBevelOuter(Bevel::None);
    pnlShortcuts->SetShowCaption(false);
    pnlShortcuts->SetAlign(Align::Left);
    pnlShortcuts->SetAutoSize(true);
    pnlShortcuts->GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    pnlShortcuts->GetChildSizing().horizontalSpacing = 4;
    btnAddShortcut = &AddSpeedButton(row, "btnAddShortcut", "+", "Add new shortcut to sequence");
    btnRemoveShortcut = &AddSpeedButton(row, "btnRemoveShortcut", "-", "Remove last shortcut from sequence");
    btnSelectFromList =
        &AddSpeedButton(row, "btnSelectFromList", "...", "Select shortcut from list of remaining free available keys");
    pmWithAllShortcuts = &Make<PopupMenu>();
    pmWithAllShortcuts->SetName("pmWithAllShortcuts");

    lblHotKeyConflict = &Add<Label>();
    lblHotKeyConflict->SetName("lblHotKeyConflict");
    lblHotKeyConflict->SetAlign(Align::Top);
    lblHotKeyConflict->SetWordWrap(true);
    lblHotKeyConflict->SetShowHint(true);
    Font conflictFont = lblHotKeyConflict->GetFont();
    conflictFont.SetStyle(FontBold | FontUnderline);
    lblHotKeyConflict->SetFont(conflictFont);
    lblHotKeyConflict->Hide();

    lblParameters = &Add<Label>();
    lblParameters->SetName("lblParameters");
    lblParameters->SetCaption("&Parameters (each in a separate line):");
    lblParameters->SetAlign(Align::Top);
    edtParameters = &Add<Memo>();
    edtParameters->SetName("edtParameters");
    edtParameters->SetAlign(Align::Top);
    edtParameters->SetHeight(70);
    edtParameters->SetWordWrap(false);
    edtParameters->SetScrollBars(ScrollBars::Both);
    lblParameters->SetFocusControl(edtParameters);
    btnShowCommandHelp = &Add<Button>();
    btnShowCommandHelp->SetName("btnShowCommandHelp");
    btnShowCommandHelp->SetAlign(Align::Top);
    btnShowCommandHelp->SetAutoSize(true);

    cgHKControls = &Add<GroupBox>();
    cgHKControls->SetName("cgHKControls");
    cgHKControls->SetCaption("Only for these controls");
    cgHKControls->SetAlign(Align::Top);
    cgHKControls->SetAutoSize(true);
    cgHKControls->GetChildSizing().leftRightSpacing = 8;
    cgHKControls->GetChildSizing().topBottomSpacing = 4;
    cgHKControls->Hide();

    Panel& buttons = Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetShowCaption(false);
    buttons.SetAlign(Align::Top);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 8;
    btnCancel = &buttons.Add<Button>();
    btnCancel->SetName("btnCancel");
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetAlign(Align::Right);
    // Sized by their captions: the row is as tall as they are.
    btnCancel->SetAutoSize(true);
    btnCancel->GetConstraints().minWidth = 90;
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    btnOK = &buttons.Add<Button>();
    btnOK->SetName("btnOK");
    btnOK->SetCaption("&OK");
    btnOK->SetAlign(Align::Right);
    btnOK->SetAutoSize(true);
    btnOK->GetConstraints().minWidth = 90;
    btnOK->GetBorderSpacing().right = 6;
    btnOK->SetDefault(true);
    btnOK->SetModalResult(mrOk);
    SetDefaultButton(btnOK);

    btnAddShortcut->onClick = [this](Control&)
    {
        AddShortcutEdit();
        shortcutEdits.back()->SetFocus();
    };
    btnRemoveShortcut->onClick = [this](Control&) { RemoveLastShortcutEdit(); };
    btnSelectFromList->onClick = [this](Control&)
    {
        POINT point{};
        ::GetCursorPos(&point);
        pmWithAllShortcuts->Popup({point.x, point.y});
    };
    btnShowCommandHelp->onClick = [this](Control&) { config::ShowHelpPage(helpKeyword); };
    onShow = [this](Form&)
    {
        Edit& first = *shortcutEdits.front();
        first.SetFocus();
        first.SetSelection(static_cast<int>(first.Text().size()), 0);
    };
    AddShortcutEdit();
}

TfrmEditHotkey::~TfrmEditHotkey() = default;

void TfrmEditHotkey::AddShortcutEdit()
{
    if (shortcutEdits.size() >= kMaxShortcuts)
        return;
    Edit& edit = pnlShortcuts->Add<TShortcutEdit>();
    edit.SetName("edtShortcut" + std::to_string(shortcutEdits.size() + 1));
    edit.SetWidth(120);
    Font font = edit.GetFont();
    font.SetColor(kShortcutColor);
    edit.SetFont(font);
    edit.SetTabOrder(static_cast<int>(shortcutEdits.size()));
    edit.onKeyDown = [this, &edit](Control&, uint16_t& key, unsigned shift) { edtShortcutKeyDown(edit, key, shift); };
    edit.onKeyPress = [this, &edit](Control&, std::string& character) { edtShortcutKeyPress(edit, character); };
    edit.onKeyUp = [this, &edit](Control&, uint16_t& key, unsigned shift) { edtShortcutKeyUp(edit, key, shift); };
    shortcutEdits.push_back(&edit);
}

void TfrmEditHotkey::RemoveLastShortcutEdit()
{
    if (shortcutEdits.size() <= 1)
        return;
    Edit* last = shortcutEdits.back();
    shortcutEdits.pop_back();
    pnlShortcuts->DestroyComponent(*last);
    UpdateOk();
}

void TfrmEditHotkey::SetShortcuts(const std::vector<std::string>& shortcuts)
{
    // Keys beyond the fifth of a hand-edited file cannot be shown: they are dropped at OK.
    const size_t wanted = std::clamp<size_t>(shortcuts.size(), 1, kMaxShortcuts);
    while (shortcutEdits.size() < wanted)
        AddShortcutEdit();
    while (shortcutEdits.size() > wanted)
        RemoveLastShortcutEdit();
    for (size_t i = 0; i < shortcutEdits.size(); ++i)
        shortcutEdits[i]->SetText(i < shortcuts.size() ? shortcuts[i] : std::string());
}

std::vector<std::string> TfrmEditHotkey::GetShortcuts() const
{
    std::vector<std::string> shortcuts;
    for (const Edit* edit : shortcutEdits)
        if (!edit->Text().empty())
            shortcuts.push_back(edit->Text());
    return shortcuts;
}

std::unique_ptr<hotkeys::THotkey> TfrmEditHotkey::CloneNewHotkey() const
{
    auto hotkey = std::make_unique<hotkeys::THotkey>();
    hotkey->Shortcuts = GetShortcuts();
    hotkey->Params = foundation::SplitToArray(edtParameters->Text(), '\n');
    for (std::string& param : hotkey->Params)
        if (!param.empty() && param.back() == '\r')
            param.pop_back();
    if (!hotkey->Params.empty() && hotkey->Params.back().empty())
        hotkey->Params.pop_back();
    hotkey->Command = m_command;
    return hotkey;
}

hotkeys::THMForm* TfrmEditHotkey::FormHolder() const
{
    return hotkeys::HotMan() ? hotkeys::HotMan()->Forms().Find(m_form) : nullptr;
}

void TfrmEditHotkey::SetControls(const std::vector<std::string>& controls)
{
    for (CheckBox* item : controlItems)
        cgHKControls->DestroyComponent(*item);
    controlItems.clear();
    std::vector<std::string> names;
    if (hotkeys::THMForm* form = FormHolder())
        for (size_t i = 0; i < form->Controls.Count(); ++i)
            names.push_back(form->Controls[i].Name);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
    {
        CheckBox& item = cgHKControls->Add<CheckBox>();
        item.SetName("cgHKControlsItem" + std::to_string(controlItems.size()));
        item.SetCaption(name);
        item.SetAlign(Align::Top);
        item.SetChecked(foundation::StringInArray(controls, name));
        item.onChange = [this](CheckBox&) { CheckHotkeyConflicts(); };
        controlItems.push_back(&item);
    }
    cgHKControls->SetVisible(!names.empty());
}

std::vector<std::string> TfrmEditHotkey::CheckedControls() const
{
    std::vector<std::string> checked;
    for (const CheckBox* item : controlItems)
        if (item->Checked())
            checked.push_back(item->Caption());
    return checked;
}

bool TfrmEditHotkey::Execute(bool editMode, const std::string& form, const std::string& command,
                             const hotkeys::THotkey* hotkey, const std::vector<std::string>& controls,
                             TEditHotkeyOptions options)
{
    m_editMode = editMode;
    m_form = form;
    m_options = options;
    m_oldHotkey.reset();
    if (hotkey != nullptr)
    {
        m_oldHotkey = hotkey->Clone();
        SetShortcuts(hotkey->Shortcuts);
        std::string params;
        for (const std::string& param : hotkey->Params)
            params += param + "\r\n";
        edtParameters->SetText(params);
    }
    else
    {
        SetShortcuts({});
        edtParameters->SetText({});
    }
    m_command = command;
    btnShowCommandHelp->SetCaption(rtl::Format(rsShowHelpFor.Text(), {command}));
    helpKeyword = "/cmds.html#" + command;
    SetControls(controls);
    PopulateHelperMenu();
    SetCaption(rtl::Format((editMode ? rsHotkeyEditFor : rsHotkeyAddFor).Text(), {command}));
    const bool showParams = (options & ehoHideParams) == 0;
    lblParameters->SetVisible(showParams);
    edtParameters->SetVisible(showParams);
    btnShowCommandHelp->SetVisible(showParams);
    UpdateOk();
    ClearConflict();
    lblHotKeyConflict->Hide();
    if (ShowModal() != mrOk)
        return false;
    return ApplyHotkey();
}

void TfrmEditHotkey::UpdateOk()
{
    btnOK->SetEnabled(!GetShortcuts().empty());
}

void TfrmEditHotkey::ClearConflict()
{
    lblHotKeyConflict->SetCaption({});
    lblHotKeyConflict->SetHint({});
    m_typingConflict = false;
}

void TfrmEditHotkey::CheckHotkeyConflicts()
{
    ClearConflict();
    hotkeys::THMForm* form = FormHolder();
    if (form == nullptr)
        return;
    const std::unique_ptr<hotkeys::THotkey> hotkey = CloneNewHotkey();
    const THotkeyConflicts conflicts = options::CheckHotkeyConflicts(form, *hotkey, CheckedControls(), false);
    lblHotKeyConflict->SetCaption(conflicts.Caption);
    lblHotKeyConflict->SetHint(conflicts.Hint);
    lblHotKeyConflict->SetVisible(conflicts.Count > 0);
}

void TfrmEditHotkey::edtShortcutKeyDown(Edit& edit, uint16_t& key, unsigned shift)
{
    if (key == kKeyEnter && EnterCloses())
        return;
    const foundation::TShortCut code =
        foundation::MakeShortcut(static_cast<uint8_t>(key), foundation::GetCurrentShiftState());
    const std::string text = foundation::KeyShortcutToText(code);
    // A second Esc goes on to the key press, which empties the box.
    if (code == kKeyEscape && edit.Text() == text)
        return;
    edit.SetText(text);
    UpdateOk();
    ClearConflict();
    CheckHotkeyConflicts();
    if (!lblHotKeyConflict->Visible())
    {
        const std::string typing =
            TypingConflictAction(static_cast<uint8_t>(key), shift, OptionsSettings().keyTypingActions);
        if (!typing.empty())
        {
            lblHotKeyConflict->SetCaption(typing);
            lblHotKeyConflict->SetHint(typing);
            lblHotKeyConflict->Show();
            m_typingConflict = true;
        }
    }
    key = 0;
}

void TfrmEditHotkey::edtShortcutKeyPress(Edit& edit, std::string& character)
{
    if (character == "\r" && EnterCloses())
        return;
    edit.SetText({});
    UpdateOk();
    character.clear();
}

void TfrmEditHotkey::edtShortcutKeyUp(Edit& edit, uint16_t& key, unsigned)
{
    if (key == kKeyEnter && EnterCloses())
        return;
    const foundation::TShortCut code =
        foundation::MakeShortcut(static_cast<uint8_t>(key), foundation::GetCurrentShiftState());
    const std::string text = foundation::KeyShortcutToText(code);
    if (code != kKeyEscape && !text.empty() && edit.Text() == text)
        FocusAfter(edit);
}

void TfrmEditHotkey::FocusAfter(Edit& edit)
{
    const auto at = std::find(shortcutEdits.begin(), shortcutEdits.end(), &edit);
    if (at != shortcutEdits.end() && at + 1 != shortcutEdits.end())
        (*(at + 1))->SetFocus();
    else if (HWND next = ::GetNextDlgTabItem(Handle(), edit.Handle(), FALSE))
        ::SetFocus(next);
}

void TfrmEditHotkey::ShortcutHelperClick(const std::string& shortcut)
{
    Edit* target = shortcutEdits.back();
    for (Edit* edit : shortcutEdits)
        if (edit->Focused())
            target = edit;
    target->SetText(shortcut);
    UpdateOk();
    CheckHotkeyConflicts();
    FocusAfter(*target);
}

void TfrmEditHotkey::PopulateHelperMenu()
{
    pmWithAllShortcuts->Items().Clear();
    hotkeys::THMForm* form = FormHolder();
    if (form == nullptr)
        return;
    std::set<std::string> used;
    for (size_t i = 0; i < form->Hotkeys.Count(); ++i)
        for (const std::string& shortcut : form->Hotkeys[i].Shortcuts)
            used.insert(rtl::AsciiLowerCase(shortcut));
    const auto addKeys = [&](const std::string& caption, const std::vector<std::string>& keys)
    {
        MenuItem& submenu = pmWithAllShortcuts->Items().Add(caption);
        for (const std::string& key : keys)
            if (!used.count(rtl::AsciiLowerCase(key)))
                submenu.Add(key, [this, key](MenuItem&) { ShortcutHelperClick(key); });
    };
    for (const char* prefix : {"", "Alt+", "Ctrl+", "Shift+", "Ctrl+Shift+", "Shift+Alt+"})
    {
        std::vector<std::string> keys;
        for (int n = 1; n <= 12; ++n)
            keys.push_back(std::string(prefix) + "F" + std::to_string(n));
        addKeys(std::string(prefix) + "Fx...", keys);
    }
    pmWithAllShortcuts->Items().AddSeparator();
    for (const char* prefix : {"Ctrl+", "Shift+", "Ctrl+Shift+", "Shift+Alt+"})
    {
        std::vector<std::string> keys;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            keys.push_back(std::string(prefix) + letter);
        addKeys(std::string(prefix) + "Letter", keys);
    }
    pmWithAllShortcuts->Items().AddSeparator();
    MenuItem& enter = pmWithAllShortcuts->Items().Add(rsNoShortcutWithEnter.Str());
    enter.SetName("miNoShortcutWithEnter");
    enter.SetChecked(EnterCloses());
    enter.onClick = [](MenuItem& item)
    {
        item.SetChecked(!item.Checked());
        OptionsSettings().useEnterToCloseHotKeyEditor = item.Checked();
    };
}

bool TfrmEditHotkey::ApplyHotkey()
{
    const std::unique_ptr<hotkeys::THotkey> hotkey = CloneNewHotkey();
    if (hotkey->Shortcuts.empty())
        return false;
    const std::string keys = foundation::JoinArrayWithSpaces(hotkey->Shortcuts);
    if (!m_typingConflict && !lblHotKeyConflict->Caption().empty())
    {
        const std::string question =
            rtl::Format(rsShortcutAlreadyUsed.Text(), {keys}) + "\n" + rtl::Format(rsChangeItTo.Text(), {m_command});
        if (controls::MsgChoiceBox(
                question, rsShortcutInUse.Str(), controls::TMsgDlgType::Confirmation,
                {controls::MsgBoxCaptions[filesources::msmbYes], controls::MsgBoxCaptions[filesources::msmbNo]}, 0,
                1) != 0)
            return false;
        options::CheckHotkeyConflicts(FormHolder(), *hotkey, CheckedControls(), true);
    }
    if (m_typingConflict &&
        controls::MsgChoiceBox(rtl::Format(rsShortcutAlreadyUsed.Text(), {keys}), rsShortcutInUse.Str(),
                               controls::TMsgDlgType::Warning, {rsButtonCancel.Str(), rsButtonIgnore.Str()}, 0, 0) != 1)
        return false;
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    if (manager == nullptr)
        return false;
    hotkeys::THMForm& form = manager->Forms().FindOrCreate(m_form);
    ApplyHotkeyToForm(form, m_editMode ? m_oldHotkey.get() : nullptr, *hotkey, CheckedControls());
    return true;
}

} // namespace options
