/*
 * Narrows the inherited frame to extraction by hiding its configure button and copying the chosen
 * file-exists row into the operation. Installing registers the class under the extract operation's
 * key and then sets a flag that can be queried.
 */
#include "filesources/archives/MultiArchiveCopyOperationOptions.h"

#include "filesources/archives/MultiArchiveCopyOutOperation.h"
#include "filesources/plugins/WfxPluginCopyOptions.h"

#include <atomic>

namespace filesources
{
namespace
{

std::atomic<bool> s_installed{false};

} // namespace

TMultiArchiveCopyOperationOptionsUI::TMultiArchiveCopyOperationOptionsUI(const IFileSourceRef& fileSource)
    : TWcxArchiveCopyOperationOptionsUI(fileSource)
{
    SetName("MultiArchiveCopyOperationOptionsUI");
    btnConfig->SetVisible(false);
}

void TMultiArchiveCopyOperationOptionsUI::SetOperationOptions(TFileSourceOperation& operation)
{
    // Any other kind of operation is left untouched.
    if (auto* out = dynamic_cast<TMultiArchiveCopyOutOperation*>(&operation))
        out->FileExistsOption = WfxFileExistsOptionOfRow(cmbFileExists->ItemIndex(), out->FileExistsOption);
}

void InstallMultiArchiveCopyOptionsUI()
{
    // Static because its address is handed to the registration and must outlive this call.
    static const controls::TOptionsUIClassOf<TMultiArchiveCopyOperationOptionsUI> s_frame;
    RegisterOptionsUIClass(TMultiArchiveCopyOutOperation::kOptionsUIKey, &s_frame);
    s_installed = true;
}

bool MultiArchiveCopyOptionsUIInstalled() noexcept
{
    return s_installed;
}

} // namespace filesources
