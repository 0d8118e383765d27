// The copy dialog's frame for extracting from an external archiver's archive: the packer frame's
// "When file exists" row alone (no plug-in to configure, nothing to encrypt). Packing takes nothing
// from it. Windows only.
#pragma once

#include "filesources/archives/WcxArchiveCopyOperationOptions.h"

namespace filesources
{

class TMultiArchiveCopyOperationOptionsUI : public TWcxArchiveCopyOperationOptionsUI
{
public:
    explicit TMultiArchiveCopyOperationOptionsUI(const IFileSourceRef& fileSource);

    // "Ask", "Overwrite", "Skip" set 0, 2, 1 on an extract operation.
    void SetOperationOptions(TFileSourceOperation& operation) override;
};

// Start-up: the external-archiver copies name this frame from now on.
void InstallMultiArchiveCopyOptionsUI();
bool MultiArchiveCopyOptionsUIInstalled() noexcept;

} // namespace filesources
