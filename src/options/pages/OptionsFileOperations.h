// The file operations page: how progress shows, which operations ask first, buffer sizes, wipe
// passes, comments, errors, the recycle bin and the style of automatic names for duplicates.
#pragma once

#include "options/OptionsEditor.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

namespace options
{

// What the hot-keys page offers the file operations page: the delete keys follow a changed default of
// deleting to the recycle bin.
class IDeleteHotkeysPairing
{
public:
    virtual void AddDeleteWithShiftHotkey(bool useTrash) = 0;

protected:
    ~IDeleteHotkeysPairing() = default;
};

// The class name the pairing page is registered under.
inline constexpr std::string_view kHotkeysPageClassName = "TfrmOptionsHotkeys";

class TfrmOptionsFileOperations : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFileOperations();

    void cbDeleteToTrashChange();

    framework::GroupBox* gbUserInterface;
    framework::Label* lblProgressKind;
    framework::ComboBox* cbProgressKind;
    framework::CheckBox* cbDropReadOnlyFlag;
    framework::CheckBox* cbRenameSelOnlyName;
    framework::CheckBox* cbShowCopyTabSelectPanel;
    framework::CheckBox* cbDeleteToTrash;
    framework::Label* lblConfirmations;
    framework::CheckBox* cbCopyConfirmation;
    framework::CheckBox* cbMoveConfirmation;
    framework::CheckBox* cbDeleteConfirmation;
    framework::CheckBox* cbDeleteToTrashConfirmation;
    framework::CheckBox* cbVerifyChecksumConfirmation;
    framework::CheckBox* cbTestArchiveConfirmation;
    framework::GroupBox* gbExecutingOperations;
    framework::Label* lblBufferSize;
    framework::Edit* edtBufferSize;
    framework::Label* lblHashBufferSize;
    framework::Edit* edtHashBufferSize;
    framework::Label* lblWipePassNumber;
    framework::SpinEdit* seWipePassNumber;
    framework::CheckBox* cbProcessComments;
    framework::CheckBox* cbSkipFileOpError;
    framework::Label* lblTypeOfDuplicatedRename;
    framework::ComboBox* cmbTypeOfDuplicatedRename;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    bool m_loading = false;
};

} // namespace options
