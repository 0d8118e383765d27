// The directory hot-list pages: the hot list as an editable tree (adding from the panels, deleting,
// moving, sorting, replacing in paths, checking which folders exist, trying the menu), its exchange
// with files, backups and the other file manager through a dialog choosing the entries, and the style
// in which added paths are written.
#pragma once

#include "config/ConfigKeys.h"
#include "config/DirectoryHotlist.h"
#include "config/DirectoryHotlistPresence.h"
#include "options/OptionsEditor.h"
#include "options/pages/HotlistRules.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TreeView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace options
{

// The dialog choosing the entries to export or import: a copy of a tree, "all" or "selected".
class Tfrmhotdirexportimport : public framework::Form
{
public:
    Tfrmhotdirexportimport();

    framework::Label* lblHintHoldControl;
    framework::Label* lbHint;
    framework::TreeView* tvDirectoryHotlistToExportImport;
    framework::Button* btnSelectAll;
    framework::Button* btnSelectionDone;
    framework::Button* btnCancelImportation;
};

// Every node of `source` with its text, data and images, in the same shape, at the end of `target`.
void CopyTTreeViewToAnother(const framework::TreeModel& source, framework::TreeModel& target);

// What the hot-list pages ask of the user and the system beyond their controls; tests replace them.
struct THotlistPageDialogs
{
    // An open or save dialog; true when the user confirmed a file.
    std::function<bool(framework::FileDialog& dialog)> runFileDialog;
    // The folder dialog starting at `folder`; true with the chosen one.
    std::function<bool(std::string& folder)> selectDirectory;
    // The entry dialog shown modally; its modal result (mrAll, mrOk or another).
    std::function<int(Tfrmhotdirexportimport& dialog)> runEntryDialog;
    // The search and replace texts (false for Cancel).
    std::function<bool(std::string& search, std::string& replace, bool& caseSensitive)> searchReplace;
    // The existence scan's probes; the system's when empty.
    std::function<config::HotDirPresenceServices()> presence;
    // Pops up a menu; at `screenPoint` by default.
    std::function<void(framework::PopupMenu& menu, framework::Point screenPoint)> popup;
};
THotlistPageDialogs& HotlistPageDialogs();

// The question of a delete in mode 1 for a submenu: All, Yes (with its content), No, Cancel.
pages::TSubmenuDeleteAnswer AskDeleteSubmenuContent(const framework::TreeNode& submenu);

class TfrmOptionsDirectoryHotlist : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsDirectoryHotlist();
    ~TfrmOptionsDirectoryHotlist() override;

    // The main window's request (cm_WorkWithDirectoryHotlist): 1 add, 2 add the source only, 3 add
    // both, 4 select the closest, 5 show, 6 add the panel's selected folders, 7 select entry `index`.
    void ExecuteHotlistAction(int action, const std::string& sourcePath, const std::string& targetPath, int index);
    void ApplyFilenameStyleToAllEntries();
    void RefreshTreeView(framework::TreeNode* node);
    framework::TreeNode* ActualAddDirectories(config::THotDirKind kind, const std::string& name,
                                              const std::string& path, const std::string& target, int where);

    // The menus' work, by the tags of their entries.
    void actInsertOrAddSomethingExecute(int tag);
    void actDeleteSomethingExecute(int tag);
    void actDeleteAllExecute();
    void actMoveToPreviousExecute();
    void actMoveToNextExecute();
    void actCutExecute();
    void actPasteExecute();
    void actSearchAndReplaceExecute(int tag);
    void miSortDirectoryHotlistClick(int tag);
    void miDetectIfPathExistClick(int tag);
    void miTestResultingHotlistMenuClick();
    void miExportToAnythingClick(int tag);
    void miImportFromAnythingClick(int tag);
    void DropOnNode(framework::TreeNode& target);

    config::TDirectoryHotlist& WorkingList() { return *m_working; }
    bool ScanRunning() const noexcept { return m_scanRunning; }
    std::string BackupFolder() const;
    // The message the test menu shows for an entry.
    static std::string WhereItWouldGoText(const config::THotDir& entry);

    framework::TreeView* tvDirectoryHotlist;
    framework::Panel* pnlBottom;
    framework::Label* lblHotDirName;
    framework::Edit* lbleditHotDirName;
    framework::Label* lblHotDirPath;
    framework::Edit* lbleditHotDirPath;
    framework::Button* btnRelativePath;
    framework::ComboBox* cbSortHotDirPath;
    framework::Label* lblHotDirTarget;
    framework::Edit* lbleditHotDirTarget;
    framework::Button* btnRelativeTarget;
    framework::ComboBox* cbSortHotDirTarget;
    framework::Panel* pnlClient;
    framework::Panel* pnlButtons;
    framework::Button* btnInsert;
    framework::Button* btnAdd;
    framework::Button* btnDelete;
    framework::Button* btnExport;
    framework::Button* btnImport;
    framework::Button* btnBackup;
    framework::Button* btnMiscellaneous;
    framework::Button* btnSort;
    framework::RadioGroup* rgWhereToAdd;
    framework::CheckBox* cbAddTarget;
    framework::CheckBox* cbFullExpandTree;
    framework::CheckBox* cbShowPathInPopup;
    framework::CheckBox* cbShowOnlyValidEnv;
    framework::PopupMenu* pmInsertDirectoryHotlist;
    framework::PopupMenu* pmAddDirectoryHotlist;
    framework::PopupMenu* pmDeleteDirectoryHotlist;
    framework::PopupMenu* pmExportDirectoryHotlist;
    framework::PopupMenu* pmImportDirectoryHotlist;
    framework::PopupMenu* pmBackupDirectoryHotlist;
    framework::PopupMenu* pmMiscellaneousDirectoryHotlist;
    framework::PopupMenu* pmSortDirectoryHotlist;
    framework::PopupMenu* pmPathHelper;
    framework::PopupMenu* pmHotDirTestMenu;
    framework::MenuItem* miSaveBackupHotlist;
    framework::ActionList* actList;
    framework::Action* actDeleteSelectedItem;
    framework::Action* actDeleteSubMenuKeepElem;
    framework::Action* actDeleteSubMenuAndElem;
    framework::Action* actInsertCopyOfEntry;
    framework::Action* actAddCopyOfEntry;
    framework::Action* actPaste;
    std::vector<framework::MenuItem*> submenuSortItems;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override;

private:
    void BuildActionsAndMenus();
    void tvDirectoryHotlistSelectionChanged();
    void EditChanged(framework::Edit& edit);
    void ArrangeFieldRows();
    void ShowPathHelper(framework::Edit& edit);
    void ApplyFullExpand();
    void Popup(framework::PopupMenu& menu, framework::Point screenPoint);
    bool RunFileDialog(framework::FileDialog& dialog);
    int RunEntryDialog(Tfrmhotdirexportimport& dialog);
    pages::TNameOrder NameOrder() const;
    pages::TToolbarPathStyle PathStyle() const;
    config::TDirectoryHotlist* GlobalHotlist() const;
    void SelectOnly(framework::TreeNode* node);
    void FocusNameField();

    std::unique_ptr<config::TDirectoryHotlist> m_working;
    pages::TTreeCutList m_cut;
    bool m_loading = false;
    bool m_scanRunning = false;
    framework::ImageList* m_fallbackImages = nullptr;
};

class TfrmOptionsDirectoryHotlistExtra : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsDirectoryHotlistExtra();

    void btnPathToBeRelativeToAllClick();
    void UpdateVisibility();

    framework::GroupBox* gbDirectoryHotlistOptionsExtra;
    framework::Label* lblApplySettingsFor;
    framework::CheckBox* ckbDirectoryHotlistSource;
    framework::CheckBox* ckbDirectoryHotlistTarget;
    framework::Label* lbWayToSetPaths;
    framework::ComboBox* cbDirectoryHotlistFilenameStyle;
    framework::Label* lbPathToBeRelativeTo;
    framework::Edit* dePathToBeRelativeTo;
    framework::Button* btnPathToBeRelativeToHelper;
    framework::Button* btnPathToBeRelativeToAll;
    framework::PopupMenu* pmPathToBeRelativeToHelper;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

// The path style the hot-list settings ask for.
pages::TToolbarPathStyle HotlistPathStyleOf(const config::TMainSettings& settings);

// Start-up: cm_WorkWithDirectoryHotlist opens the options window at the page and performs the action.
void WorkWithDirectoryHotlistInOptions(int action, const std::string& sourcePath, const std::string& targetPath,
                                       int index);

} // namespace options
