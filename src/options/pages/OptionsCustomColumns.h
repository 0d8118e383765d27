// The custom-columns page: the column sets of the columns view by file system, one set edited at a
// time in a grid of its columns (title, width, alignment, field contents), its columns' fonts and
// colours, and two real columns views over the current folder, active and inactive, that show the set
// as it is being edited. The edits reach the program's list of sets only by the set buttons or OK.
#pragma once

#include "controls/LUXColorBox.h"
#include "fileviews/ColumnSets.h"
#include "options/OptionsEditor.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Grids.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fileviews
{
class TColumnsFileView;
class TFileView;
} // namespace fileviews

namespace options
{

class TfrmOptionsCustomColumns : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsCustomColumns();

    // The grid's columns.
    enum GridColumn
    {
        kColMarker,
        kColCaption,
        kColWidth,
        kColAlign,
        kColContents,
        kColMove,
        kColDelete,
        kGridColumns
    };
    // The tags of the per-column settings ("All", "R" and the change-for-all mode use them).
    enum Setting
    {
        kFont,
        kTextColor,
        kBackground,
        kBackground2,
        kMarkColor,
        kCursorColor,
        kCursorText,
        kInactiveCursorColor,
        kInactiveMarkColor,
        kUseInvertedSelection,
        kUseInactiveSelColor,
        kAllowOverColor,
        kSettings
    };
    static constexpr int kColorCount = 8;

    void FillFileSystemList();
    void cmbFileSystemChange();
    void FillColumnsList();
    void cbConfigColumnsChange();
    // The set buttons by tag: 1 "Save", 2 "Save as", 3 "New", 4 "Rename".
    void btnSaveConfigColumnsClick(int tag);
    void btnDeleteConfigColumnsClick();
    void UpdatePageInfoFromColumnClass();
    void UpdateColumnClass();
    void AddNewField();
    void BitBtnDeleteFieldClick(int row);
    void MoveColumn(int fromRow, int toRow);
    void LoadCustColumn(int index);
    void btnPrevClick();
    void btnNextClick();
    void btnAllClick(int tag);
    void btnResetClick(int tag);
    void CustomSomethingChanged(int tag);
    void chkUseCustomViewChange();
    void cbApplyChangeForAllColumnsChange();
    void cbUseInactiveSelColorChange();
    void cbUseFrameCursorChange();
    void cbCursorBorderChange();
    void btnFontClick();
    // The field menu below the "+" button of the edited row; MenuFieldsClick is what a chosen item does.
    void btnAddClick();
    void FillFieldMenu();
    void MenuFieldsClick(const filesources::TContentFieldMenuItem& item,
                         const filesources::TContentFieldMenuItem* parent,
                         const filesources::TContentFieldMenuItem* grandParent);
    void OnColumnResized(int column, int width);
    void pnlLeftEnter();
    void pnlRightEnter();
    // Shows the named set (of its file system) when the list has it.
    bool SelectColumnSet(const std::string& name);

    fileviews::TPanelColumnsClass& EditedSet() const noexcept { return *m_editedSet; }
    int CurrentColumn() const noexcept { return m_currentColumn; }
    fileviews::TColumnsFileView* PreviewLeft() const noexcept { return m_previewLeft; }
    fileviews::TColumnsFileView* PreviewRight() const noexcept { return m_previewRight; }
    // The index in the program's list of the selected set; -1 with none.
    int SelectedSetIndex() const;
    // The field menu as last filled (its items' positions are those of the pop-up).
    const filesources::TContentFieldMenuItem& FieldMenu() const noexcept { return m_fieldMenu; }

    // The questions the page asks; tests answer them.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> askName;
    std::function<void(const std::string& message)> showError;

    framework::Label* lblFileSystem;
    framework::ComboBox* cmbFileSystem;
    framework::Label* lblConfigColumns;
    framework::ComboBox* cbConfigColumns;
    framework::Button* btnSaveConfigColumns;
    framework::Button* btnSaveAsConfigColumns;
    framework::Button* btnNewConfig;
    framework::Button* btnRenameConfigColumns;
    framework::Button* btnDeleteConfigColumns;
    framework::CheckBox* chkUseCustomView;
    framework::Button* btnGotoSetDefault;
    framework::StringGrid* stgColumns;
    framework::PopupMenu* pmStringGrid;
    framework::PopupMenu* pmFields;
    framework::ScrollBox* sbSettings;
    framework::CheckBox* cbApplyChangeForAllColumns;
    framework::Label* lblCurrentColumn;
    framework::Button* btnPrev;
    framework::Button* btnNext;
    framework::Edit* edtFont;
    framework::Button* btnFont;
    framework::SpinEdit* sneFontSize;
    // Text, background, background 2, mark, cursor, cursor text, inactive cursor, inactive mark.
    std::array<controls::TLUXColorBoxButton*, kColorCount> colorBoxes{};
    std::array<framework::Label*, kColorCount> colorLabels{};
    controls::TLUXColorBoxButton*& cbForeColor = colorBoxes[0];
    framework::CheckBox* cbUseInvertedSelection;
    framework::CheckBox* cbUseInactiveSelColor;
    framework::CheckBox* cbAllowOverColor;
    // By setting tag.
    std::array<framework::Button*, kSettings> btnReset{};
    std::array<framework::Button*, kSettings> btnAll{};
    framework::Panel* pnlCommon;
    framework::CheckBox* cbCursorBorder;
    controls::TLUXColorBoxButton* cbCursorBorderColor;
    framework::Button* btnResetCursorBorder;
    framework::CheckBox* cbUseFrameCursor;
    framework::Button* btnResetFrameCursor;
    framework::Label* lblPreview;
    framework::Panel* pnlLeft;
    framework::Panel* pnlRight;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    void Done() override;
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildSetRows();
    void BuildGrid();
    void BuildSettings();
    void CreatePreviews();
    void SelectEditor(int col, int row, framework::CellEditor& editor);
    void ShowCurrentColumn();
    void StoreControl(int tag);
    void ApplyToAll(int tag);
    std::string SelectedFileSystem() const;
    config::TColorThemes* Themes() const;
    void RefreshPreviews();
    void EnableSetList(bool unchanged);

    std::unique_ptr<fileviews::TPanelColumnsClass> m_editedSet;
    // The parameters of each grid row's column, in row order.
    std::vector<fileviews::TColPrm> m_rowPrms;
    fileviews::TColumnsFileView* m_previewLeft = nullptr;
    fileviews::TColumnsFileView* m_previewRight = nullptr;
    int m_currentColumn = 0;
    bool m_updatingControls = false;
    bool m_setLoaded = false;
    int m_upDownRow = -1;
    // The field contents the previews were last listed for.
    std::string m_previewFunctions;
    bool m_previewsShown = false;
    filesources::TContentFieldMenuItem m_fieldMenu;
    framework::FontDialog m_fontDialog;
    std::string m_hint;
};

// "Configure custom columns" of a columns view's header: the options window at this page, showing the
// view's set.
void ShowCustomColumnsOptions(const fileviews::TColumnsFileView& view);

// Start-up: the columns views' hook to the page, and the main window's active view that the page
// starts at; an empty one removes both.
void InstallCustomColumnsOptions(std::function<fileviews::TFileView*()> activeView);

} // namespace options
