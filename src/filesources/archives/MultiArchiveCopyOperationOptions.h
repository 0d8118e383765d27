// The copy dialog's frame for extracting from an external archiver's archive: what to do with
// existing files. Packing takes nothing from it. Windows only.
#pragma once

#include "controls/FileSourceOperationOptionsUI.h"
#include "controls/LUXComboBox.h"

namespace filesources
{

class TMultiArchiveCopyOperationOptionsUI : public controls::TFileSourceOperationOptionsUI
{
public:
    explicit TMultiArchiveCopyOperationOptionsUI(const IFileSourceRef& fileSource);

    void SaveOptions() override {}
    // "Ask", "Overwrite", "Skip" set 0, 2, 1 on an extract operation.
    void SetOperationOptions(TFileSourceOperation& operation) override;

    controls::TComboBoxAutoWidth* cmbFileExists;
    framework::Label* lblFileExists;
    framework::Panel* pnlComboBoxes;
};

// Start-up: the external-archiver copies name this frame from now on.
void InstallMultiArchiveCopyOptionsUI();
bool MultiArchiveCopyOptionsUIInstalled() noexcept;

} // namespace filesources
