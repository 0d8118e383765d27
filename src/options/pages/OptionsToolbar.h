// The tool-bar pages: an editable copy of the main or the middle tool bar with the sub-bars of the
// menu buttons leading to the selected button, an editor of that button (kind, icon, hint, command,
// program, hot key), bars exchanged with files and backups; and the path style of the file names the
// editor is given.
#pragma once

#include "config/ConfigKeys.h"
#include "main/toolbar/LuxToolBar.h"
#include "options/EditHotkey.h"
#include "options/OptionsEditor.h"
#include "options/pages/ToolbarRules.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace commands
{
class IFormCommands;
}

namespace options
{

// What the pages ask of the user beyond their controls; tests replace them.
struct TToolbarPageDialogs
{
    // Runs an open or save dialog; true when the user confirmed a file.
    std::function<bool(framework::FileDialog& dialog)> runFileDialog;
    // The internal-command chooser: true with `command` set when one was chosen. Empty until the
    // chooser exists: "Select" is then disabled.
    std::function<bool(std::string& command)> chooseCommand;
};
TToolbarPageDialogs& ToolbarPageDialogs();

class TfrmOptionsToolbarBase : public TOptionsEditor
{
public:
    explicit TfrmOptionsToolbarBase(const TOptionsEditorClass& editorClass);
    ~TfrmOptionsToolbarBase() override;

    // The configuration node of the edited bar.
    virtual std::string_view ToolbarConfigPath() const = 0;

    // The main window opens the page at a clicked button this way; out of range does nothing.
    void SelectButton(int index);
    uint32_t ComputeToolbarsSignature(uint32_t seed);
    void LoadCurrentButton();
    void SaveCurrentButton();
    void ApplyPathStyleToToolbar(toolbar::TLUXToolBar& bar);

    toolbar::TLUXToolBar* GetTopToolbar() const;
    // The bars shown, top first.
    std::vector<toolbar::TLUXToolBar*> Toolbars() const;
    toolbar::TLUXToolButton* CurrentButton() const noexcept { return m_currentButton; }
    toolbar::TLUXToolBar* CurrentBar() const;
    void PressButton(toolbar::TLUXToolButton& button);

    // The menus' entries, by their tags.
    void InsertButton(int tag);
    void btnCloneButtonClick();
    void btnDeleteButtonClick();
    void btnSuggestionTooltipClick();
    void btnEditHotkeyClick();
    void btnRemoveHotkeyClick();
    void btnOpenCmdDlgClick();
    void cbInternalCommandSelect();
    void rgToolItemTypeSelectionChanged();
    void miSrcRplClick(unsigned fields);
    void miExportToAnythingClick(int tag);
    void miImportFromAnythingClick(int tag);
    void miAddAllCmdsClick();
    // A pure move within a bar or to another bar (null `target`: to its end), as the drags do it.
    void MoveButtonWithin(toolbar::TLUXToolBar& bar, int from, int to);
    void MoveButtonToBar(toolbar::TLUXToolButton& button, toolbar::TLUXToolBar& target,
                         toolbar::TLUXToolButton* before);
    std::string BackupFolder() const;
    bool HotkeysChanged() const noexcept { return m_hotkeysChanged; }

    framework::Panel* pnlSizes;
    framework::TrackBar* trbBarSize;
    framework::Label* lblBarSizeValue;
    framework::TrackBar* trbIconSize;
    framework::Label* lblIconSizeValue;
    framework::CheckBox* cbFlatButtons;
    framework::CheckBox* cbShowCaptions;
    framework::CheckBox* cbReportErrorWithCommands;
    framework::Panel* pnToolbars;
    framework::Panel* pnlEditToolbar;
    framework::Button* btnInsertButton;
    framework::Button* btnCloneButton;
    framework::Button* btnDeleteButton;
    framework::Button* btnOther;
    framework::RadioGroup* rgToolItemType;
    framework::Panel* pnlNormal;
    framework::Edit* edtIconFileName;
    framework::Button* btnOpenIcon;
    framework::Edit* edtToolTip;
    framework::Button* btnSuggestionTooltip;
    framework::Label* lblHotkeyValue;
    framework::Button* btnEditHotkey;
    framework::Button* btnRemoveHotkey;
    framework::Panel* pnlCommand;
    framework::ComboBox* cbInternalCommand;
    framework::Button* btnOpenCmdDlg;
    framework::Memo* edtInternalParameters;
    framework::Panel* pnlProgram;
    framework::Edit* edtExternalCommand;
    framework::Button* btnOpenFile;
    framework::Edit* edtExternalParameters;
    framework::Edit* edtStartPath;
    framework::Button* btnStartPath;
    framework::Panel* pnlSeparator;
    framework::RadioButton* rbSeparator;
    framework::RadioButton* rbSpace;
    framework::RadioButton* rbLineBreak;
    framework::PopupMenu* pmInsertButtonMenu;
    framework::PopupMenu* pmOtherClickToolbar;
    // The entries that work on the current bar: enabled only while the selection is in a sub-bar.
    std::vector<framework::MenuItem*> currentBarEntries;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override;

    // The five settings of the bar, by reference into the options' settings.
    struct TBarSettings
    {
        int32_t& buttonHeight;
        int32_t& iconSize;
        bool& flatIcons;
        bool& showCaptions;
        bool& reportErrorWithCommands;
    };
    virtual TBarSettings BarSettings() const = 0;

private:
    toolbar::TLUXToolBar& CreateToolbar(toolbar::TLUXToolBarItems* items);
    toolbar::TLUXToolBar& CreateSubToolbar(toolbar::TLUXMenuItem& menu, bool addEmpty);
    void CloseSubToolbars();
    void LoadToolbar(toolbar::TLUXToolBar& bar, const foundation::TXmlConfig& config, const xml::Element* node,
                     bool addToExisting);
    void ToolbarToolButtonClick(toolbar::TLUXToolButton& button);
    void ShowEditControls(bool normal, bool command, bool program);
    void ReleaseCurrentButton();
    // The kinds of the radio group: 0 separator, 1 internal command, 2 program, 3 menu; null for others.
    std::unique_ptr<toolbar::TLUXToolItem> NewItemOfKind(int kind) const;
    void SelectLastButton(toolbar::TLUXToolBar& bar);
    int LevelOf(const toolbar::TLUXToolBar& bar) const;
    toolbar::TLUXToolBar* BarOf(const toolbar::TLUXToolButton& button) const;
    std::string ItemHotkeyText(toolbar::TLUXNormalItem& item) const;
    bool RunFileDialog(framework::FileDialog& dialog);
    void ApplyBarSizes();
    void BuildMenus();

    commands::IFormCommands* m_formCommands = nullptr;
    toolbar::TLUXToolButton* m_currentButton = nullptr;
    std::unique_ptr<TfrmEditHotkey> m_editHotkeyDialog;
    framework::Point m_dragStart{};
    int m_dragIndex = -1;
    bool m_updatingButtonType = false;
    bool m_updatingIconText = false;
    bool m_hotkeysChanged = false;
};

class TfrmOptionsToolbar : public TfrmOptionsToolbarBase
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsToolbar();
    std::string_view ToolbarConfigPath() const override { return "Toolbars/MainToolbar"; }

protected:
    TBarSettings BarSettings() const override;
};

class TfrmOptionsToolbarMiddle : public TfrmOptionsToolbarBase
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsToolbarMiddle();
    std::string_view ToolbarConfigPath() const override { return "Toolbars/MiddleToolbar"; }

protected:
    TBarSettings BarSettings() const override;
};

class TfrmOptionsToolbarExtra : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsToolbarExtra();

    void cbToolbarFilenameStyleChange();
    void btnPathToBeRelativeToAllClick();

    framework::Label* lblToolbarFilenameStyle;
    framework::ComboBox* cbToolbarFilenameStyle;
    framework::Label* lbPathToBeRelativeTo;
    framework::Edit* dePathToBeRelativeTo;
    framework::CheckBox* ckbToolbarIcons;
    framework::CheckBox* ckbToolbarCommand;
    framework::CheckBox* ckbToolbarStartPath;
    framework::Button* btnPathToBeRelativeToAll;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

// The local time as backup names show it: "year-mm-dd@hh-mm-ss".
std::string DateTimeStampNow();
// "Backup" in the configuration folder, with its trailing separator.
std::string OptionsBackupFolder();

// The style the settings ask for; what the main window uses for files dropped on its bars.
pages::TToolbarPathStyle ToolbarPathStyleOf(const config::TMainSettings& settings);

} // namespace options
