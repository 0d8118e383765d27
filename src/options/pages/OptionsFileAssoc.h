// The file-association option pages: file types with their icon, extensions and actions, edited on
// a private copy of "extassoc.xml" that only saving the options writes; and the extra page with the
// context-menu items, the offer to add an unknown extension and how chosen paths are written.
#pragma once

#include "config/FileAssociations.h"
#include "controls/FileNameEdit.h"
#include "options/OptionsEditor.h"
#include "options/pages/FileAssocRules.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <memory>
#include <string>
#include <vector>

namespace options
{

class TfrmOptionsFileAssoc : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFileAssoc();
    ~TfrmOptionsFileAssoc() override;

    const config::TExts& Exts() const noexcept { return m_exts; }
    // The picture the type list draws for a type; null without one.
    const framework::Bitmap* TypeIcon(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_icons.size()) ? m_icons[static_cast<size_t>(index)].get()
                                                                      : nullptr;
    }
    // Whether the file read at Load was damaged: a save then keeps it as a ".bak" copy first.
    bool LoadedFileDamaged() const noexcept { return m_damaged; }

    void btnAddNewTypeClick();
    void btnRemoveTypeClick();
    void btnRenameTypeClick();
    void lbFileTypesSelectionChange();
    void lbFileTypesDragDrop(framework::Point point);
    void sbtnIconClick();
    void SetIconFileName(const std::string& name);
    void btnInsertAddExtClick(bool insert);
    void btnEditExtClick();
    void btnRemoveExtClick();
    void InsertAddExtensionToLists(const std::string& answer, int at);
    void lbExtsDragDrop(framework::Point point);
    void lbActionsSelectionChange();
    void lbActionsDragDrop(framework::Point point);
    void btnUpActClick();
    void btnDownActClick();
    void btnCloneActClick();
    void btnRemoveActClick();
    // `item` as numbered in the actions menu (kActionOpen ... + kActionWith, + kActionInsert);
    // `rename` for the action name's button.
    void miActionsClick(int item, bool rename);
    void miCommandsClick(int number);
    void edbActionNameChange();
    void fneCommandChange();
    void edtParamsChange();
    void deStartPathChange();
    void UpdateEnabledStates();
    std::string ApplyFileNameStyle(TFileNameKind kind, const std::string& name) const;
    void ApplyFileNameStyleToAll();
    // After cm_FileAssoc opened the page: the type of `file` selected, or, when no type has its
    // extension and the offer is on, the extension added to a chosen or a new type.
    void MakeUsInPositionToWorkWithActiveFile(const config::IFileInfo* file);
    int SelectedType() const;

    framework::Panel* pnlLeftSettings;
    framework::Panel* pnlRightSettings;
    framework::GroupBox* gbFileTypes;
    framework::ListBox* lbFileTypes;
    framework::Button* btnAddNewType;
    framework::Button* btnRemoveType;
    framework::Button* btnRenameType;
    framework::GroupBox* gbIcon;
    framework::SpeedButton* sbtnIcon;
    framework::Edit* edIconFileName;
    framework::Button* btnIconSelectFilename;
    framework::Button* btnRelativePathIcon;
    framework::GroupBox* gbExts;
    framework::ListBox* lbExts;
    framework::Button* btnInsertExt;
    framework::Button* btnAddExt;
    framework::Button* btnEditExt;
    framework::Button* btnRemoveExt;
    framework::GroupBox* gbActions;
    framework::ListBox* lbActions;
    framework::Button* btnUpAct;
    framework::Button* btnDownAct;
    framework::Button* btnInsertAct;
    framework::Button* btnAddAct;
    framework::Button* btnCloneAct;
    framework::Button* btnRemoveAct;
    framework::GroupBox* gbActionDescription;
    framework::EditButton* edbActionName;
    controls::TFileNameEdit* fneCommand;
    framework::Button* btnCommands;
    framework::Button* btnRelativeCommand;
    framework::Edit* edtParams;
    framework::Button* btnParametersHelper;
    controls::TDirectoryEdit* deStartPath;
    framework::Button* btnStartPathPathHelper;
    framework::Button* btnStartPathVarHelper;
    framework::PopupMenu* pmActions;
    framework::PopupMenu* pmCommands;
    framework::PopupMenu* pmPathHelper;
    framework::PopupMenu* pmFocusShortcuts;

protected:
    void Init() override;
    void Done() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override { return m_exts.ComputeSignature(seed); }

private:
    void FillTypeList(int selected);
    std::unique_ptr<framework::Bitmap> IconOf(const std::string& iconFile, int size) const;
    config::TExtAction* CurrentType();
    config::TExtActionCommand* CurrentAction();
    void ShowActionsMenu(bool insert, bool rename);
    void FillActionList(int selected);
    void FillExtList(int selected);
    void FrameResize();
    void ShowGlyph();

    config::TExts m_exts;
    std::vector<std::unique_ptr<framework::Bitmap>> m_icons; // one a type, may be null
    std::unique_ptr<framework::Bitmap> m_glyph;
    bool m_damaged = false;
    uint32_t m_savedSignature = 0;
    bool m_updatingFields = false;
    bool m_menuInserts = false;
    bool m_menuRenames = false;
    int m_iconSize = 32;
};

class TfrmOptionsFileAssocExtra : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFileAssocExtra();

    void cbExtendedContextMenuChange();
    void cbFileAssocFilenameStyleChange();
    void btnPathToBeRelativeToAllClick();

    framework::CheckBox* cbOfferToAddToFileAssociations;
    framework::CheckBox* cbExtendedContextMenu;
    framework::GroupBox* gbExtendedContextMenuOptions;
    framework::CheckBox* cbDefaultContextActions;
    framework::CheckBox* cbExecuteViaShell;
    framework::CheckBox* cbOpenSystemWithTerminalClose;
    framework::CheckBox* cbOpenSystemWithTerminalStayOpen;
    framework::CheckBox* cbIncludeConfigFileAssoc;
    framework::GroupBox* gbToolbarOptionsExtra;
    framework::Label* lblFileAssocFilenameStyle;
    framework::ComboBox* cbFileAssocFilenameStyle;
    framework::Label* lbPathToBeRelativeTo;
    framework::Panel* pnlPathToBeRelativeTo;
    controls::TDirectoryEdit* dePathToBeRelativeTo;
    framework::Button* btnPathToBeRelativeToHelper;
    framework::CheckBox* ckbFileAssocIcons;
    framework::CheckBox* ckbFileAssocCommand;
    framework::CheckBox* ckbFileAssocStartPath;
    framework::Button* btnPathToBeRelativeToAll;
    framework::PopupMenu* pmPathToBeRelativeToHelper;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

} // namespace options
