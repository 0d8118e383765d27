// The synchronisation window: compares the folders of the two panels, shows what differs row by row
// under the filter buttons, lets the user change each row's action, and synchronises or deletes
// after the confirmation each asks. Several may be open at once; each lives until it is closed.
#pragma once

#include "controls/FormCommandsHost.h"
#include "controls/LUXProgressBar.h"
#include "controls/OSForms.h"
#include "filesources/FileSource.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Grids.h"
#include "platform/framework/HeaderControl.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "tools/syncdirs/DirCompare.h"
#include "tools/syncdirs/SyncDirsRows.h"
#include "tools/syncdirs/SyncDirsRun.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace config
{
struct TMainSettings;
struct THistories;
} // namespace config

namespace filesources
{
class TFileSourceOperationMessageBoxesUI;
}

namespace syncdirs
{

// One panel as the window takes it when it opens.
struct TSyncDirsPanel
{
    filesources::IFileSourceRef fileSource;
    std::string address; // empty for the local file system
    std::string path;
    std::vector<std::string> selectedNames;
    bool flatView = false;
};

// The settings the window reads when it opens and writes when it closes, and the shared file-mask
// history; start-up sets them (until then the built-in defaults and a history of the window's own).
void SetSyncDirsServices(config::TMainSettings* settings, config::THistories* histories) noexcept;
bool HasSyncDirsServices() noexcept;
// Start-up: the window's hot-key category "Synchronize Directories" for the command registry.
void RegisterSyncDirsCommands();

class TfrmSyncDirsDlg;

// The result grid: whole rows in several selected ranges, which it paints itself.
class TSyncDirsGrid : public framework::DrawGrid
{
public:
    explicit TSyncDirsGrid(TfrmSyncDirsDlg& owner);
    TRowSelection& Selection() noexcept { return m_selection; }
    const TRowSelection& Selection() const noexcept { return m_selection; }

protected:
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void Selection(int col, int row) override;

private:
    TfrmSyncDirsDlg& m_owner;
    TRowSelection m_selection;
    bool m_mouseDown = false;
    bool m_fromMouse = false;
};

class TfrmSyncDirsDlg
    : public controls::TAloneForm
    , public controls::TFormCommandsHost
    , private ISyncDirsView
{
public:
    TfrmSyncDirsDlg(const TSyncDirsPanel& left, const TSyncDirsPanel& right);
    ~TfrmSyncDirsDlg() override;

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }

    void cm_SelectClear(const commands::TCommandParams& params);
    void cm_SelectDeleteLeft(const commands::TCommandParams& params);
    void cm_SelectDeleteRight(const commands::TCommandParams& params);
    void cm_SelectDeleteBoth(const commands::TCommandParams& params);
    void cm_SelectCopyDefault(const commands::TCommandParams& params);
    void cm_SelectCopyReverse(const commands::TCommandParams& params);
    void cm_SelectCopyLeftToRight(const commands::TCommandParams& params);
    void cm_SelectCopyRightToLeft(const commands::TCommandParams& params);
    void cm_DeleteLeft(const commands::TCommandParams& params);
    void cm_DeleteRight(const commands::TCommandParams& params);
    void cm_DeleteBoth(const commands::TCommandParams& params);

    void btnCompareClick();
    void btnSynchronizeClick();
    void DeleteSelected(bool left, bool right);
    void ToggleAction(int row);
    void SetSelectedAction(TSelectCommand command);
    void CopyToClipboard();
    // A walk, the content thread or an operation runs: every command is refused meanwhile.
    bool Busy() const;

    const TSyncRows& VisibleItems() const noexcept { return m_visibleItems; }
    TDirCompare& Comparison() noexcept { return m_compare; }
    TSyncDirsGrid& Grid() noexcept { return *MainDrawGrid; }
    TSyncRunner* Runner() const noexcept { return m_runner.get(); }
    // The left edges and widths of the seven columns, from the header.
    const std::array<std::pair<int, int>, 7>& Columns() const noexcept { return m_columns; }

    framework::EditButton* edPath1;
    framework::EditButton* edPath2;
    framework::ComboBox* cbExtFilter;
    framework::Button* btnSearchTemplate;
    framework::Panel* pnlFilter;
    framework::Panel* TopPanel;
    framework::Button* btnCompare;
    framework::CheckBox* chkOnlySelected;
    framework::CheckBox* chkAsymmetric;
    framework::CheckBox* chkSubDirs;
    framework::CheckBox* chkByContent;
    framework::CheckBox* chkIgnoreDate;
    framework::GroupBox* gbShow;
    framework::ToggleBox* sbCopyRight;
    framework::ToggleBox* sbEqual;
    framework::ToggleBox* sbNotEqual;
    framework::ToggleBox* sbUnknown;
    framework::ToggleBox* sbCopyLeft;
    framework::ToggleBox* sbDuplicates;
    framework::ToggleBox* sbSingles;
    framework::Button* btnSynchronize;
    framework::Button* btnClose;
    framework::HeaderControl* HeaderDG;
    TSyncDirsGrid* MainDrawGrid;
    framework::StatusBar* StatusBar1;
    framework::Panel* pnlProgress;
    framework::Panel* pnlCopyProgress;
    framework::Label* lblProgress;
    controls::TLUXProgressBar* ProgressBar;
    framework::Panel* pnlDeleteProgress;
    framework::Label* lblProgressDelete;
    controls::TLUXProgressBar* ProgressBarDelete;
    framework::Button* btnAbort;
    framework::Timer* Timer;
    framework::ActionList* ActionList;
    framework::PopupMenu* pmGridMenu;

private:
    friend class TSyncDirsGrid;

    // ISyncDirsView.
    bool IgnoreDate() const override;
    bool Subdirs() const override;
    bool ByContent() const override;
    bool Asymmetric() const override;
    bool OnlySelected() const override;
    std::string MaskText() const override;
    const std::vector<std::string>& SelectedNames() const override { return m_selectedNames; }
    void ProcessMessages() override;
    void SetStatusText(const std::string& text) override;
    void UpdateList() override;
    void BeginCompare() override;
    void EndCompare() override;

    void BuildControls();
    void BuildActions();
    void FormCreate();
    void FormClose();
    void FormCloseQuery(bool& canClose);
    void FormKeyDown(std::uint16_t& key, unsigned shift);
    void FormResize();
    // At the first show: no wider than the screen's work area, with room for the right names.
    void FitToScreen();
    void StartCompare();
    void RecalcHeaderCols();
    void UpdateHeaderTitles();
    void HeaderSectionClick(int section);
    void DrawRow(framework::Canvas& canvas, int row, const framework::Rect& rect);
    void DrawActionIcon(framework::Canvas& canvas, TFileSyncState action, const framework::Rect& cell);
    void GridMouseDown(const framework::MouseEvent& event, bool& handled);
    void GridDblClick();
    void CompareCurrentRow();
    void ViewCurrentFile(bool left);
    void TemplateButtonClick();
    void ChoosePath(bool left);
    void AbortClick();
    void TimerTick();
    void EnableControls(bool enable);
    void UpdateCopyProgress();
    void UpdateDeleteProgress();
    void UpdateStatusBar();
    TSyncFilters Filters() const;
    const TFileSyncRec* CurrentRecord() const;

    TDirCompare m_compare;
    filesources::IFileSourceRef m_fileSourceL;
    filesources::IFileSourceRef m_fileSourceR;
    std::string m_addressL;
    std::string m_addressR;
    std::vector<std::string> m_selectedNames;
    TSyncRows m_visibleItems;
    std::array<std::pair<int, int>, 7> m_columns{};
    std::unique_ptr<filesources::TFileSourceOperationMessageBoxesUI> m_operationUI;
    std::unique_ptr<TSyncRunner> m_runner;
    int m_contentTicks = 0;
    bool m_registered = false;
    bool m_deleting = false;
    bool m_fitted = false;
};

// Opens a window on the two panels; raises std::invalid_argument "ShowSyncDirsDlg: FileView1=nil"
// (or FileView2) when a panel is missing.
TfrmSyncDirsDlg& ShowSyncDirsDlg(const TSyncDirsPanel* left, const TSyncDirsPanel* right);

} // namespace syncdirs
