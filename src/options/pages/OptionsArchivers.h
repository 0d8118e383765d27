// The external archivers page: a working copy of the archivers of "multiarc.ini", one edited at a
// time in two tabs and committed to the copy by Apply; Save writes the copy to the file and makes it
// the program's list.
#pragma once

#include "controls/FileNameEdit.h"
#include "filesources/archives/MultiArc.h"
#include "options/OptionsEditor.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace options
{

class TfrmOptionsArchivers final : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsArchivers();

    void lbxArchiverSelectionChange();
    void SetConfigurationState(bool saved);
    void edtAnyChange();
    void chkFileNameOnlyListChange();
    void chkArchiverEnabledChange();
    void ActualSaveCurrentMultiArcItem();
    void SetActiveButtonsBasedOnArchiversQuantity();
    void btnArchiverAddClick();
    void btnArchiverCopyClick();
    void btnArchiverRenameClick();
    void btnArchiverDeleteClick();
    void MoveArchiver(int from, int to);
    void miAutoConfigureClick();
    void miDiscardModificationsClick();
    void miSortArchiversClick();
    void miAdjustEnableAllClick(bool enable);
    void miArchiverExportClick();
    void miArchiverImportClick();
    // The parameter menu's item inserted into `edit` at its caret.
    void InsertParam(framework::Edit& edit, const std::string& caption);
    const filesources::TMultiArcList& WorkingList() const noexcept { return *m_list; }
    // Runs the import and export file dialogs; empty: the system's.
    std::function<bool(framework::FileDialog& dialog)> executeFileDialog;
    // Where "multiarc.ini" is written (the configuration folder's by default).
    static std::string ArchiverFileName();

    framework::Label* lblArchiver;
    framework::ListBox* lbxArchiver;
    framework::CheckBox* chkArchiverEnabled;
    framework::Button* btnArchiverApply;
    framework::Button* btnArchiverAdd;
    framework::Button* btnArchiverCopy;
    framework::Button* btnArchiverRename;
    framework::Button* btnArchiverDelete;
    framework::Button* btnArchiverOther;
    framework::PageControl* pcArchiverCommands;
    framework::TabSheet* tbArchiverGeneral;
    framework::TabSheet* tbArchiverAdditional;
    framework::Edit* edtArchiverDescription;
    controls::TFileNameEdit* edtArchiverArchiver;
    framework::Button* btnArchiverRelativer;
    framework::CheckBox* chkHide;
    framework::Edit* edtArchiverExtension;
    framework::CheckBox* chkFileNameOnlyList;
    framework::Edit* edtArchiverList;
    framework::Edit* edtArchiverListStart;
    framework::Edit* edtArchiverListEnd;
    framework::Memo* memArchiverListFormat;
    framework::Edit* edtArchiverExtract;
    framework::Edit* edtArchiverAdd;
    framework::Edit* edtArchiverDelete;
    framework::Edit* edtArchiverTest;
    framework::Edit* edtArchiverExtractWithoutPath;
    framework::Edit* edtArchiverSelfExtract;
    framework::Edit* edtArchiverPasswordQuery;
    framework::Edit* edtArchiverId;
    framework::Edit* edtArchiverIdPosition;
    framework::Edit* edtArchiverIdSeekRange;
    framework::CheckBox* ckbArchiverUnixPath;
    framework::CheckBox* ckbArchiverWindowsPath;
    framework::CheckBox* ckbArchiverUnixFileAttributes;
    framework::CheckBox* ckbArchiverWindowsFileAttributes;
    framework::CheckBox* chkArchiverMultiArcOutput;
    framework::CheckBox* chkArchiverMultiArcDebug;
    framework::PopupMenu* pmArchiverOther;
    framework::MenuItem* miArchiverAutoConfigure;
    framework::MenuItem* miArchiverDiscardModification;
    framework::MenuItem* miArchiverSortArchivers;
    framework::MenuItem* miArchiverDisableAll;
    framework::MenuItem* miArchiverEnableAll;
    framework::MenuItem* miArchiverExport;
    framework::MenuItem* miArchiverImport;
    framework::PopupMenu* pmArchiverPathHelper;
    framework::PopupMenu* pmArchiverParamHelper;
    // The parameter buttons, each beside its edit.
    std::vector<framework::Button*> paramButtons;

protected:
    void Init() override;
    void Done() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override;

private:
    void FillArchiverList();
    void SetControlsState(bool enabled);
    void ShowSelected();
    // Every control that sits directly on a tab.
    std::vector<framework::Control*> TabControls() const;
    filesources::TMultiArcItem* Selected() const;

    std::unique_ptr<filesources::TMultiArcList> m_list;
    bool m_loading = false;
    bool m_filling = false;
    framework::Edit* m_paramTarget = nullptr;
    uint32_t m_signature = 0;
};

} // namespace options
