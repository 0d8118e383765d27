// The command chooser: one of a command table's commands picked by category with a filter, showing
// each command's hot key, hint, category and icon. cm_DoAnyCmCommand and the tool-bar page use it.
#pragma once

#include "controls/OSForms.h"
#include "main/commands/CommandChooserLogic.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <memory>
#include <string>

namespace foundation
{
class TIniPropStorageEx;
}

namespace commands
{

class TfrmMainCommandsDlg : public controls::TModalForm
{
public:
    explicit TfrmMainCommandsDlg(const IFormCommands& commands);

    void FormCreate();
    void AttemptToSetupForThisCommand(const std::string& command);
    bool SaveProperties();
    TCommandChooserModel& Model() noexcept { return m_model; }

    framework::Label* lblCategory;
    framework::ListBox* lbCategory;
    framework::ComboBox* cbCategorySortOrNot;
    framework::CheckBox* cbSelectAllCategoryDefault;
    framework::Label* lblFilter;
    framework::Edit* lbledtFilter;
    framework::Panel* pnlHeader;
    framework::Label* lblCommandName;
    framework::Label* lblHotKey;
    framework::Label* lblHint;
    framework::ListBox* lbCommands;
    framework::ComboBox* cbCommandsSortOrNot;
    framework::GroupBox* gbSelection;
    framework::PaintBox* imgCommandIcon;
    framework::Label* lblSelectedCommand;
    framework::Label* lblSelectedCommandHotkey;
    framework::Label* lblSelectedCommandCategory;
    framework::Label* lblSelectedCommandHint;
    framework::Label* lblSelectedCommandHelp;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;

    // The clipboard and the message of a "Selection:" label's click; the program's when unset.
    static void SetClipboardHook(std::function<void(const std::string& text)> hook);

private:
    void ShowCategories();
    void ShowCommands();
    void ShowSelection();
    void PlaceColumns();
    void FilterChanged();
    void FilterKeyDown(std::uint16_t& key, unsigned shift);
    void DrawCommand(int index, framework::Canvas& canvas, const framework::Rect& rect,
                     const framework::ListItemState& state);
    void MarkFocusedLabel();
    void CopyLabel(const framework::Label& label);

    TCommandChooserModel m_model;
    TChooserColumns m_columns;
    foundation::TIniPropStorageEx* m_storage = nullptr;
    bool m_updating = false;
};

// True when closed with OK and a line selected; `chosen` is the line's command (a title line's
// category).
bool ShowMainCommandDlg(const IFormCommands& commands, const std::string& initial, std::string& chosen);

} // namespace commands
