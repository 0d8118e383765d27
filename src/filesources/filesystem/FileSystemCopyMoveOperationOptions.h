// The copy/move dialog's frame of options for the local file system: existing files and directories,
// property errors, verification, free space, links, attributes and a file template. It loads the
// settings' values, gives them to the operation the dialog's caller creates, and saves them as the
// new defaults only when the user asks.
#pragma once

#include "controls/FileSourceOperationOptionsUI.h"
#include "controls/LUXButton.h"
#include "controls/LUXComboBox.h"
#include "controls/LUXControls.h"
#include "filesources/SearchTemplate.h"
#include "filesources/filesystem/CopyMoveOptionsRules.h"

#include <functional>
#include <memory>

namespace filesources
{

class TFileSystemCopyMoveOperationOptionsUI : public controls::TFileSourceOperationOptionsUI
{
public:
    explicit TFileSystemCopyMoveOperationOptionsUI(const IFileSourceRef& fileSource);
    ~TFileSystemCopyMoveOperationOptionsUI() override;

    void SaveOptions() override;
    // A copy (copy-in and copy-out included) or a move of the local file system; others stay as they are.
    void SetOperationOptions(TFileSourceOperation& operation) override;

    // The values the controls show now.
    TCopyMoveOptionValues Values() const;

    void btnSearchTemplateClick();
    void cbCopyAttributesChange();
    void cbReserveSpaceChange();

    controls::TLUXPanel* pnlComboBoxes;
    framework::Label* lblFileExists;
    controls::TComboBoxAutoWidth* cmbFileExists;
    framework::Label* lblDirectoryExists;
    controls::TComboBoxAutoWidth* cmbDirectoryExists;
    framework::Label* lblSetPropertyError;
    controls::TComboBoxAutoWidth* cmbSetPropertyError;
    framework::GroupBox* gbFileTemplate;
    controls::TLUXButton* btnSearchTemplate;
    framework::Label* lblTemplateName;
    framework::CheckBox* cbExcludeEmptyDirectories;
    framework::Panel* pnlCheckboxes;
    framework::CheckBox* chkVerify;
    framework::CheckBox* cbCheckFreeSpace;
    framework::CheckBox* cbReserveSpace;
    framework::CheckBox* cbFollowLinks;
    framework::CheckBox* cbCorrectLinks;
    framework::CheckBox* cbCopyAttributes;
    framework::CheckBox* cbDropReadOnlyFlag;
    framework::CheckBox* cbCopyTime;
    framework::CheckBox* cbCopyOwnership;
    framework::CheckBox* cbCopyPermissions;
    framework::CheckBox* chkCopyOnWrite;

protected:
    void ShowValues(const TCopyMoveOptionValues& values);

private:
    std::unique_ptr<TSearchTemplate> m_template;
    TReserveSpaceLink m_reserveSpace;
};

class TFileSystemCopyOperationOptionsUI : public TFileSystemCopyMoveOperationOptionsUI
{
public:
    explicit TFileSystemCopyOperationOptionsUI(const IFileSourceRef& fileSource);
};

class TFileSystemMoveOperationOptionsUI : public TFileSystemCopyMoveOperationOptionsUI
{
public:
    using TFileSystemCopyMoveOperationOptionsUI::TFileSystemCopyMoveOperationOptionsUI;
};

// The template editor of the search subsystem: true when the user confirmed, the template (made when
// there was none) then holds the conditions. Until it is installed no template can be chosen.
using TEditTemplateDialog = std::function<bool(std::unique_ptr<TSearchTemplate>& searchTemplate)>;
void SetEditTemplateDialog(TEditTemplateDialog dialog);
bool HasEditTemplateDialog();
bool ShowEditTemplateDlg(std::unique_ptr<TSearchTemplate>& searchTemplate);

// Start-up: the copy and move operations name these frames from now on.
void InstallCopyMoveOptionsUI();

} // namespace filesources
