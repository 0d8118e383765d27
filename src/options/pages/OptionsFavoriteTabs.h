// The favourite-tabs page: the saved tab sets as an editable tree (separators, submenus, renaming,
// deleting, sorting, moving), each set's restore rules, and sets exchanged as legacy ".tab" files.
// Unlike most pages its Save writes "favoritetabs.xml" at once.
#pragma once

#include "config/FavoriteTabs.h"
#include "options/OptionsEditor.h"
#include "options/pages/HotlistRules.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TreeView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace options
{

// What the page asks of the user beyond its controls; tests replace them.
struct TFavoriteTabsPageDialogs
{
    // The open dialog; true with its files chosen.
    std::function<bool(framework::OpenDialog& dialog)> runOpenDialog;
    // The folder dialog; true with the chosen one.
    std::function<bool(std::string& folder)> selectDirectory;
    // The rename box; false for Cancel.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> inputQuery;
};
TFavoriteTabsPageDialogs& FavoriteTabsPageDialogs();

class TfrmOptionsFavoriteTabs : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFavoriteTabs();
    ~TfrmOptionsFavoriteTabs() override;

    void SelectLastLoadedEntry();
    framework::TreeNode* TryToGetExactFavoriteTabs(int index);
    framework::TreeNode* ActualAddFavoriteTabs(config::TFavoriteTabsKind kind, const std::string& name, int where);
    void RefreshTreeView(framework::TreeNode* node);
    // Shows the restore group exactly while the extra options are on.
    void UpdateRestoreGroupVisibility();

    // The menus' work, by the tags of their entries.
    void miInsertAddFavoriteTabsClick(int code);
    void btnRenameClick();
    void miDeleteSelectedEntryClick(int tag);
    void miDeleteAllFavoriteTabsClick();
    void miSortFavoriteTabsClick(int tag);
    void miCutSelectionClick();
    void miPasteSelectionClick();
    void DropOnNode(framework::TreeNode& target);
    void miImportLegacyTabFilesClick(int tag);
    void miExportToLegacyTabsFileClick();
    bool MakeUsUpToDatePriorImportExport();

    config::TFavoriteTabsList& WorkingList() { return *m_working; }
    static config::TFavoriteTabs* EntryOf(const framework::TreeNode& node)
    {
        return static_cast<config::TFavoriteTabs*>(node.Data());
    }

    framework::TreeView* tvFavoriteTabs;
    framework::Panel* pnlButtons;
    framework::Button* btnRename;
    framework::Button* btnInsert;
    framework::Button* btnAdd;
    framework::Button* btnDelete;
    framework::Button* btnImportExport;
    framework::Button* btnSort;
    framework::CheckBox* cbFullExpandTree;
    framework::GroupBox* gpSavedTabsRestorationAction;
    framework::ComboBox* cbTargetPanelLeftSavedTabs;
    framework::ComboBox* cbTargetPanelRightSavedTabs;
    framework::ComboBox* cbExistingTabsToKeep;
    framework::ComboBox* cbSaveDirHistory;
    framework::PopupMenu* pmInsertAddToFavoriteTabs;
    framework::PopupMenu* pmDeleteFavoriteTabs;
    framework::PopupMenu* pmImportExport;
    framework::PopupMenu* pmSortFavoriteTabsList;
    framework::PopupMenu* pmFavoriteTabsTestMenu;
    framework::MenuItem* miPasteSelection;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override;

private:
    void FillTree(const std::vector<config::TFavoriteTabsTreeNode>& nodes, framework::TreeNode* parent);
    std::vector<config::TFavoriteTabsTreeNode> TreeNodes(const framework::TreeNode* first) const;
    void RebuildWorkingList();
    // The working list copied again from the global one and shown.
    void ReloadFromGlobal(const std::vector<foundation::Guid>& select);
    void ApplyFullExpand();
    void SelectionChanged();
    void ComboChanged(framework::ComboBox& box);
    void ClearCutAndPasteList();
    config::TFavoriteTabsList* GlobalList() const;
    pages::TNameOrder NameOrder() const;

    std::unique_ptr<config::TFavoriteTabsList> m_working;
    std::vector<std::unique_ptr<config::TFavoriteTabs>> m_entries;
    pages::TTreeCutList m_cut;
    bool m_updating = false;
};

// Start-up: cm_ConfigFavoriteTabs opens the page at the last loaded set.
void ShowFavoriteTabsOptionsPage();

} // namespace options
