// The dialog that captures the key sequence of one hot key for one command of one window category,
// with the command's parameters and the controls the hot key is limited to; conflicts with other hot
// keys and with the typing actions show while the user types, and OK puts the result into the
// hot-key manager's lists at once.
#pragma once

#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <memory>
#include <string>
#include <vector>

namespace options
{

enum TEditHotkeyOption : unsigned
{
    ehoHideParams = 1,
};
using TEditHotkeyOptions = unsigned;

class TfrmEditHotkey : public framework::Form
{
public:
    static constexpr size_t kMaxShortcuts = 5;

    TfrmEditHotkey();
    ~TfrmEditHotkey() override;

    // True when OK applied a hot key to the form's lists.
    bool Execute(bool editMode, const std::string& form, const std::string& command, const hotkeys::THotkey* hotkey,
                 const std::vector<std::string>& controls, TEditHotkeyOptions options);
    std::unique_ptr<hotkeys::THotkey> CloneNewHotkey() const;
    std::vector<std::string> GetShortcuts() const;

    void AddShortcutEdit();
    void RemoveLastShortcutEdit();
    void SetShortcuts(const std::vector<std::string>& shortcuts);
    void CheckHotkeyConflicts();
    void PopulateHelperMenu();

    framework::Label* lblShortcuts;
    framework::Panel* pnlShortcuts;
    framework::SpeedButton* btnAddShortcut;
    framework::SpeedButton* btnRemoveShortcut;
    framework::SpeedButton* btnSelectFromList;
    framework::PopupMenu* pmWithAllShortcuts;
    framework::Label* lblHotKeyConflict;
    framework::Label* lblParameters;
    framework::Memo* edtParameters;
    framework::Button* btnShowCommandHelp;
    framework::GroupBox* cgHKControls;
    std::vector<framework::CheckBox*> controlItems;
    framework::Button* btnOK;
    framework::Button* btnCancel;
    std::vector<framework::Edit*> shortcutEdits;
    // The help page of the command, "/cmds.html#" and its name.
    std::string helpKeyword;

private:
    void edtShortcutKeyDown(framework::Edit& edit, uint16_t& key, unsigned shift);
    void edtShortcutKeyPress(framework::Edit& edit, std::string& character);
    void edtShortcutKeyUp(framework::Edit& edit, uint16_t& key, unsigned shift);
    void ShortcutHelperClick(const std::string& shortcut);
    void FocusAfter(framework::Edit& edit);
    void UpdateOk();
    void ClearConflict();
    void SetControls(const std::vector<std::string>& controls);
    std::vector<std::string> CheckedControls() const;
    bool ApplyHotkey();
    hotkeys::THMForm* FormHolder() const;

    bool m_editMode = false;
    std::string m_form;
    std::string m_command;
    std::unique_ptr<hotkeys::THotkey> m_oldHotkey;
    TEditHotkeyOptions m_options = 0;
    // The conflict shown is a typing action's, not a hot key's.
    bool m_typingConflict = false;
};

} // namespace options
