#include "filesources/archives/MultiArchiveCopyOperationOptions.h"

#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "filesources/archives/MultiArchiveCopyOutOperation.h"
#include "filesources/plugins/WfxPluginCopyOptions.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringUtils.h"

#include <atomic>

namespace filesources
{

using namespace framework;

namespace
{

const foundation::ResourceString rsFileOpCopyMoveFileExistsOptions{"ulng.rsfileopcopymovefileexistsoptions",
                                                                   "Ask;Overwrite;Skip"};

std::atomic<bool> s_installed{false};

} // namespace

TMultiArchiveCopyOperationOptionsUI::TMultiArchiveCopyOperationOptionsUI(const IFileSourceRef& fileSource)
    : TFileSourceOperationOptionsUI(fileSource)
{
    SetName("MultiArchiveCopyOperationOptionsUI");
    SetAutoSize(true);
    pnlComboBoxes = &Add<Panel>();
    pnlComboBoxes->SetName("pnlComboBoxes");
    pnlComboBoxes->SetBevelOuter(Bevel::None);
    pnlComboBoxes->SetShowCaption(false);
    pnlComboBoxes->SetAlign(Align::Top);
    pnlComboBoxes->SetAutoSize(true);
    ChildSizing& sizing = pnlComboBoxes->GetChildSizing();
    sizing.layout = ChildLayout::LeftToRightThenTopToBottom;
    sizing.controlsPerLine = 2;
    sizing.horizontalSpacing = 8;
    sizing.verticalSpacing = 6;
    lblFileExists = &pnlComboBoxes->Add<Label>();
    lblFileExists->SetName("lblFileExists");
    lblFileExists->SetCaption("When file exists");
    lblFileExists->SetLayout(VerticalAlignment::Center);
    cmbFileExists = &pnlComboBoxes->Add<controls::TComboBoxAutoWidth>();
    cmbFileExists->SetName("cmbFileExists");
    cmbFileExists->SetStyle(ComboStyle::DropDownList);
    cmbFileExists->SetAutoSize(true);
    lblFileExists->SetFocusControl(cmbFileExists);
    cmbFileExists->SetItems(foundation::SplitToArray(rsFileOpCopyMoveFileExistsOptions.Text(), ';'));
    switch (controls::CopyMoveSettings().fileOperationsOptionsFileExists)
    {
    case 0:
        cmbFileExists->SetItemIndex(0);
        break;
    case 1:
        cmbFileExists->SetItemIndex(2);
        break;
    case 2:
        cmbFileExists->SetItemIndex(1);
        break;
    default:
        break;
    }
}

void TMultiArchiveCopyOperationOptionsUI::SetOperationOptions(TFileSourceOperation& operation)
{
    if (auto* out = dynamic_cast<TMultiArchiveCopyOutOperation*>(&operation))
        out->FileExistsOption = WfxFileExistsOptionOfRow(cmbFileExists->ItemIndex(), out->FileExistsOption);
}

void InstallMultiArchiveCopyOptionsUI()
{
    static const controls::TOptionsUIClassOf<TMultiArchiveCopyOperationOptionsUI> s_frame;
    RegisterOptionsUIClass(TMultiArchiveCopyOutOperation::kOptionsUIKey, &s_frame);
    s_installed = true;
}

bool MultiArchiveCopyOptionsUIInstalled() noexcept
{
    return s_installed;
}

} // namespace filesources
