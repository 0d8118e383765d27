// The copy dialog's frame for copies into and out of a packer-plug-in archive: what to do with
// existing files, the plug-in's own settings, and, when packing with a plug-in that can, encryption.
// Windows only.
#pragma once

#include "controls/FileSourceOperationOptionsUI.h"
#include "controls/LUXComboBox.h"

#include <cstdint>

namespace filesources
{

class TWcxArchiveFileSource;

class TWcxArchiveCopyOperationOptionsUI : public controls::TFileSourceOperationOptionsUI
{
public:
    explicit TWcxArchiveCopyOperationOptionsUI(const IFileSourceRef& fileSource);

    void SaveOptions() override {}
    // The file-exists choice; packing also gets the encrypt flag when the box is checked (never
    // taken away).
    void SetOperationOptions(TFileSourceOperation& operation) override;
    void btnConfigClick();

    framework::Button* btnConfig;
    framework::CheckBox* cbEncrypt;
    controls::TComboBoxAutoWidth* cmbFileExists;
    framework::Label* lblFileExists;
    framework::Panel* pnlCheckboxes;
    framework::Panel* pnlComboBoxes;

protected:
    TWcxArchiveFileSource* m_source;
};

class TWcxArchiveCopyInOperationOptionsUI : public TWcxArchiveCopyOperationOptionsUI
{
public:
    explicit TWcxArchiveCopyInOperationOptionsUI(const IFileSourceRef& fileSource);
};

// Start-up: the packer-plug-in copies name these frames from now on.
void InstallWcxArchiveCopyOptionsUI();
bool WcxArchiveCopyOptionsUIInstalled() noexcept;

} // namespace filesources
