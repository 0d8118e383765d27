// The keys pages: what typing a letter does in a file panel, and the hot keys of every window that
// has commands, with the setup files they are kept in. Hot-key changes act on the hot-key manager at
// once; a setup file receives them through "Save now", the setup actions and the page's Save.
#pragma once

#include "options/HotkeysRules.h"
#include "options/OptionsEditor.h"
#include "options/pages/OptionsFileOperations.h"
#include "platform/framework/Actions.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Grids.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace commands
{
class IFormCommands;
}

namespace options
{

class TfrmEditHotkey;

// The command table of a window category from an open window of it; null when none is open.
commands::IFormCommands* FindFormCommands(const std::string& formName);
// The names of the commands of a category and their descriptions: from a window of it that is open,
// else from the command table of its class, without descriptions.
void CategoryCommands(const std::string& formName, std::vector<std::string>& names,
                      std::vector<std::string>& descriptions);

// Text widths a grid measured, for its font and density.
struct TTextWidths
{
    HFONT font = nullptr;
    int dpi = 0;
    std::unordered_map<std::string, int> byText;
};

class TfrmOptionsKeyboard : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsKeyboard();

    framework::GroupBox* gbTyping;
    framework::ComboBox* cbNoModifier;
    framework::ComboBox* cbAlt;
    framework::ComboBox* cbCtrlAlt;
    framework::CheckBox* cbLynxLike;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

// The command grid: a hot keys text is red unless its row is selected.
class THotkeysCommandGrid : public framework::StringGrid
{
public:
    // Where the user moved the hot keys' column to.
    int hotkeysColumn = 1;

protected:
    void DrawCellContent(framework::Canvas& canvas, int col, int row, const framework::Rect& rect,
                         unsigned state) override;
};

class TfrmOptionsHotkeys
    : public TOptionsEditor
    , public IDeleteHotkeysPairing
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsHotkeys();
    ~TfrmOptionsHotkeys() override;

    // Shows the category whose shown name is `category` (case ignored); nothing when none has it.
    void SelectCommand(const std::string& category);
    void AddDeleteWithShiftHotkey(bool useTrash) override;

    void FillSCFilesList();
    void FillCategoriesList();
    void FillCommandList(const std::string& filter);
    void FillHotkeyList(const std::string& command);
    void StretchHotkeyColumns();
    // Each column fits its texts; the last fills the width.
    void AutoSizeCommandColumns();
    std::string SelectedFormName() const;
    std::string SelectedCommand() const;
    // The command grid's column showing `field` (0 command, 1 hot keys, 2 description).
    int CommandColumn(int field) const;
    bool Modified() const noexcept { return m_modified; }

    void lbSCFilesListChange();
    void lbxCategoriesChange();
    void edtFilterChange();
    void cbCommandSortOrderChange();
    void stgCommandsSelectCell(int row);
    void stgCommandsHeaderClick(int col);
    void stgHotkeysSelectCell(int row);
    void AddHotkey();
    void EditHotkey();
    void DeleteHotkey();
    bool isOkToContinueRegardingModifiedOrNot();
    bool GetANewSetupName(std::string& name);
    void CopySetup(bool rename);
    void DeleteSetup();
    void RestoreDefault();
    void SaveNow();
    void NextCategory(int step);
    void SelectSortOrder(int order);

    framework::Label* lblSCFilesList;
    framework::ComboBox* lbSCFilesList;
    framework::SpeedButton* btnFileAction;
    framework::Label* lblCategories;
    framework::ComboBox* lbxCategories;
    framework::Label* lblSortOrder;
    framework::ComboBox* cbCommandSortOrder;
    framework::Label* lblFilter;
    framework::Edit* edtFilter;
    framework::Label* lblCommands;
    THotkeysCommandGrid* stgCommands;
    framework::StringGrid* stgHotkeys;
    framework::Button* btnAddHotKey;
    framework::Button* btnEditHotkey;
    framework::Button* btnDeleteHotKey;
    framework::PopupMenu* pmShortcutMenu;
    framework::ActionList* alMainActionList;
    framework::Action* actSaveNow;
    framework::Action* actRename;
    framework::Action* actCopy;
    framework::Action* actDelete;
    framework::Action* actRestoreDefault;
    framework::Action* actAddHotKey;
    framework::Action* actEditHotKey;
    framework::Action* actDeleteHotKey;
    framework::Action* actPreviousCategory;
    framework::Action* actNextCategory;
    framework::Action* actSortByCommand;
    framework::Action* actSortByHotKeysGrouped;
    framework::Action* actSortByHotKeysOnePerLine;
    framework::Action* actPopupFileRelatedMenu;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    // The page's state is the hot-key manager's: its own flag tells of changes, never the window.
    bool SignatureFromControls() override { return false; }

private:
    // One row of the hot-key grid: a copy of its hot key and the controls it is bound to.
    struct THotkeyItem
    {
        std::unique_ptr<hotkeys::THotkey> Hotkey;
        std::vector<std::string> Controls;
    };

    hotkeys::THMForm* SelectedFormHolder() const;
    std::string SetupFilePath(const std::string& fileName) const;
    bool WriteActiveSetup();
    void UpdateCommandsHotkeys();
    void ShowEditHotkeyForm(bool editMode, const std::string& command, const hotkeys::THotkey* hotkey,
                            const std::vector<std::string>& controls);
    void RefillAll();

    std::unique_ptr<TfrmEditHotkey> m_editForm;
    std::vector<std::string> m_hotkeysCategories;
    std::vector<int> m_categoryIndexes; // per item of lbxCategories
    std::vector<TCommandRow> m_rows;    // the command grid's data rows
    std::vector<std::string> CommandRowTexts(const TCommandRow& row) const;
    // What each column of the command grid shows (0 command, 1 hot keys, 2 description): the user
    // may move them.
    std::array<int, 3> m_commandFields{0, 1, 2};
    // Every row of the category, sorted; made again when the category, the order or a key changes.
    TCommandRowsIndex m_rowsIndex;
    std::string m_commandsCategory;
    int m_indexOrder = -1;
    std::string m_shownHotkeysCommand; // whose keys the hot-key grid shows, while they are current
    std::vector<THotkeyItem> m_hotkeyItems;
    TTextWidths m_commandWidths;
    TTextWidths m_hotkeyWidths;
    std::vector<int> m_hotkeysAutoColWidths;
    int m_hotkeysAutoGridWidth = 0;
    bool m_updatingShortcutsFiles = false;
    bool m_filling = false;
    bool m_modified = false;
};

} // namespace options
