// The tool-tips option page: whether and how the panels show tool tips, and the file types whose
// mask chooses the hint a panel shows for a file, edited on a private copy of the program's list and
// exchanged as ".tooltip" files.
#pragma once

#include "fileviews/FileViewToolTips.h"
#include "options/OptionsEditor.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <memory>
#include <string>

namespace options
{

// The file dialogs of the tool-tips and file-association pages; tests answer them here.
struct TFileTypePageDialogs
{
    // Runs an open or save dialog; true when the user confirmed a file. Unset: the system's.
    std::function<bool(framework::FileDialog& dialog)> runFileDialog;
    // The icon chooser; true with `fileName` set. Unset: controls::ShowOpenIconDialog.
    std::function<bool(std::string& fileName)> openIcon;
};
TFileTypePageDialogs& FileTypePageDialogs();
bool RunFileTypePageDialog(framework::FileDialog& dialog, framework::Control* owner);

class TfrmOptionsToolTips : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsToolTips();

    // True while an edit of the selected file type waits for "A&pply" or "Discard Modifications".
    bool Editing() const noexcept { return m_editing; }
    const fileviews::TFileInfoToolTip& WorkingList() const noexcept { return m_list; }

    void FillListBoxWithToolTipsList();
    void SetActiveButtonsBasedOnToolTipsQuantity();
    void LoadMemoWithThisHint(const std::string& hint);
    std::string LoadThisHintWithThisMemo() const;
    void ActualSaveCurrentToolTips();
    void edtAnyChange();
    void SetConfigurationState(bool browsing);
    void chkShowToolTipChange();
    void lsbCustomFieldsSelectionChange();
    void lsbCustomFieldsDragDrop(framework::Point point);
    void btnApplyToolTipsFileTypeClick();
    void btnAddToolTipsFileTypeClick();
    void btnCopyToolTipsFileTypeClick();
    void btnRenameToolTipsFileTypeClick();
    void btnDeleteToolTipsFileTypeClick();
    void btnTooltipOtherClick();
    void miToolTipsFileTypeDiscardModificationClick();
    void miToolTipsFileTypeSortFileTypeClick();
    void miToolTipsFileTypeExportClick();
    void miToolTipsFileTypeImportClick();
    void btnFieldsListClick();
    void btnFieldsSearchTemplateClick();
    bool isUniqueFileType(const std::string& name);
    void ClearData();
    // What a field of the ">>" menu puts at the memo's caret.
    void InsertField(const std::string& text);

    framework::Label* dbOptions;
    framework::CheckBox* chkShowToolTip;
    framework::Label* lblTooltipShowingMode;
    framework::ComboBox* cbTooltipShowingMode;
    framework::Label* lblToolTipHideTimeOut;
    framework::ComboBox* cbToolTipHideTimeOut;
    framework::Panel* pnlToolTipsListbox;
    framework::Label* lblFileTypes;
    framework::ListBox* lsbCustomFields;
    framework::Splitter* splToolTips;
    framework::Panel* pnlConfigurationToolTips;
    framework::Label* dbConfigurationToolTips;
    framework::Label* lblFieldsMask;
    framework::Edit* edtFieldsMask;
    framework::Button* btnFieldsSearchTemplate;
    framework::Label* lblFieldsList;
    framework::Memo* memFieldsList;
    framework::Button* btnFieldsList;
    framework::Button* btnApplyToolTipsFileType;
    framework::Button* btnAddToolTipsFileType;
    framework::Button* btnCopyToolTipsFileType;
    framework::Button* btnRenameToolTipsFileType;
    framework::Button* btnDeleteToolTipsFileType;
    framework::Button* btnTooltipOther;
    framework::PopupMenu* pmTooltipOther;
    framework::MenuItem* miToolTipsFileTypeDiscardModification;
    framework::MenuItem* miToolTipsFileTypeSortFileType;
    framework::MenuItem* miToolTipsFileTypeExport;
    framework::MenuItem* miToolTipsFileTypeImport;
    framework::PopupMenu* pmFields;

protected:
    void Init() override;
    void Done() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override;

private:
    fileviews::TFileInfoToolTip m_list;
    bool m_updating = true;
    bool m_filling = true;
    bool m_editing = false;
    std::string m_filter;
};

} // namespace options
